#include "forms/WindowSet.h"

#include "forms/Kipedit.h"
#include "forms/UKipt112.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/Application.h"
#include "platform/Errors.h"

Tkiptestmain* kiptestmain = nullptr;
TAboutBox* AboutBox = nullptr;
TForm2* Form2 = nullptr;
TForm1* Form1 = nullptr;

namespace forms {

void CreateWindowSet() {
    platform::Application::SetTitle(platform::sj("KipKip TEST ver1.3"));
    // Each window's creation handler runs through the guard: an error in it is reported and
    // creation goes on with the window as the handler left it.
    kiptestmain = new Tkiptestmain;
    platform::Guarded([] { kiptestmain->FormCreate(); });
    kiptestmain->Show();
    AboutBox = new TAboutBox;
    Form2 = new TForm2;
    platform::Guarded([] { Form2->FormCreate(); });
    Form1 = new TForm1;
    platform::Guarded([] { Form1->FormCreate(); });
}

void DestroyWindowSet() {
    delete Form1;
    Form1 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    delete kiptestmain;  // its destroy handler lets go of the line list
    kiptestmain = nullptr;
}

}  // namespace forms
