// KipKip TEST: a timed four-choice quiz with result logs and a question file editor.
#include "app/CommandLine.h"
#include "app/WindowSet.h"
#include "platform/Form.h"

int main(int argc, char** argv) {
    platform::Application::Initialize(argc, argv);
    const QString startFile = app::ParseCommandLine();
    app::CreateWindowSet();
    platform::Application::Run();
    app::DestroyWindowSet();
    return 0;
}
