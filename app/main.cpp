// KipKip TEST: a timed four-choice quiz with result logs and a question file editor.
#include "app/CommandLine.h"
#include "forms/UKipt112.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Form.h"

int main(int argc, char** argv) {
    const questions::FilePath startFile = app::ReadCommandLine(argc, argv);
    platform::Application::Initialize(argc, argv);
    // An error while the windows are made, outside any handler, is shown with the standard
    // error report and ends the program (with 0), instead of ending it silently.
    bool created = false;
    platform::Guarded([&] {
        forms::CreateWindowSet();
        created = true;
    });
    if (!created) {
        forms::DestroyWindowSet();
        return 0;
    }
    // Qt's texts in the user's language (a file given on the command line may already bring
    // up a dialog). Not before the main window: that is the first thing a user waits for.
    platform::Application::TranslateQt();
    if (!startFile.empty()) platform::Guarded([&] { kiptestmain->OpenFile(startFile); });
    platform::Application::Run();
    forms::DestroyWindowSet();
    return 0;
}
