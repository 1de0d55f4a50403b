// KipKip TEST: a timed four-choice quiz with result logs and a question file editor.
#include <QFileInfo>

#include "app/CommandLine.h"
#include "app/WindowSet.h"
#include "forms/UKipt112.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    app::AnswerInformationOptions(argc, argv);
    platform::Application::Initialize(argc, argv);
    const QString startFile = app::ParseCommandLine();
    // An error while the windows are made, outside any handler, is shown with the standard
    // error report and ends the program (with 0), instead of ending it silently.
    bool created = false;
    platform::Guarded([&] {
        app::CreateWindowSet();
        created = true;
    });
    if (!created) {
        app::DestroyWindowSet();
        return 0;
    }
    if (!startFile.isEmpty()) {
        // Named relative to where the program was started; the caption shows the whole path.
        const questions::FilePath path = platform::PathFromQt(QFileInfo(startFile).absoluteFilePath());
        platform::Guarded([&] { kiptestmain->OpenFile(path); });
    }
    platform::Application::Run();
    app::DestroyWindowSet();
    return 0;
}
