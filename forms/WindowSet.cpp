#include "forms/WindowSet.h"

#include <memory>

#include "forms/History.h"
#include "forms/Kipedit.h"
#include "forms/OpenDocument.h"
#include "forms/QuizRound.h"
#include "forms/SheetForm.h"
#include "forms/StudyRecorder.h"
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
namespace {

// What the windows share, made before them and gone after them.
struct Shared {
    OpenDocument document;
    QuizRound round{document};
    StudyRecorder history;
    std::unique_ptr<THistoryForm> historyWindow;
    std::unique_ptr<TSheetForm> sheetWindow;
};
Shared* shared = nullptr;

// The other windows are reached when asked for, never before they exist.
QuizLinks quizLinks(Shared& s) {
    QuizLinks links;
    links.showResults = [] {
        if (Form2) Form2->Show();
    };
    links.showEditor = [] {
        if (Form1) Form1->Show();
    };
    links.showAbout = [] {
        if (AboutBox) AboutBox->Show();
    };
    links.log = [](const LogEntry& entry) {
        if (Form2) Form2->AppendEntry(entry);
    };
    links.showHistory = [&s] {
        if (!s.historyWindow)
            s.historyWindow = std::make_unique<THistoryForm>(
                s.history, [&s] { return s.document.Lines(); }, [] { kiptestmain->OfferWeakest(); });
        s.historyWindow->ShowNow();
    };
    links.showSheet = [&s] {
        if (!s.sheetWindow) s.sheetWindow = std::make_unique<TSheetForm>(s.document, s.round, s.history);
        s.sheetWindow->ShowNow();
    };
    links.historyWindow = [&s] { return s.historyWindow.get(); };
    links.sheetWindow = [&s] { return s.sheetWindow.get(); };
    return links;
}

}  // namespace

void CreateWindowSet() {
    platform::Application::SetTitle(platform::sj("KipKip TEST ver1.3"));
    shared = new Shared;
    Shared& s = *shared;
    // Each window's creation handler runs through the guard: an error in it is reported and
    // creation goes on with the window as the handler left it.
    kiptestmain = new Tkiptestmain(s.document, s.round, s.history, quizLinks(s));
    platform::Guarded([] { kiptestmain->FormCreate(); });
    kiptestmain->Show();
    AboutBox = new TAboutBox([] {
        if (kiptestmain) kiptestmain->Show();
    });
    Form2 = new TForm2(s.round);
    platform::Guarded([] { Form2->FormCreate(); });
    Form1 = new TForm1(s.document, s.round, s.history,
                       []() -> RecentFiles* { return kiptestmain ? &kiptestmain->Recent() : nullptr; });
    platform::Guarded([] { Form1->FormCreate(); });
}

void DestroyWindowSet() {
    if (shared) {
        shared->sheetWindow.reset();
        shared->historyWindow.reset();
    }
    delete Form1;
    Form1 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    delete kiptestmain;  // its destroy handler lets go of the line list
    kiptestmain = nullptr;
    delete shared;
    shared = nullptr;
}

}  // namespace forms
