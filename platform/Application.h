#pragma once
// Application-wide state: title, main window, help file and the event loop. The top of the
// platform layer: it starts Qt and installs what the layers below report through (the real
// services, the standard error report).
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/Text.h"

namespace platform {

class Form;

class Application {
public:
    // Creates the Qt application, installs the real services (unless some are installed
    // already) and the standard error report. Call once, before any window exists.
    static void Initialize(int& argc, char** argv);
    static void SetTitle(const Bytes& title);
    static const Bytes& Title();
    // The first window created becomes the main window (Form::Main).
    static Form* MainForm();
    static void ResetMainForm();  // tests: before a new window set is made
    static int Run();
    static void Terminate();

    static void SetHelpFile(const Bytes& name);
    static const Bytes& HelpFile();
    // Asks the help viewer (through the services) with a command and data.
    static void HelpCommand(int command, int data);

    // Where the program's own data files (sounds, help, samples) are: the folders searched
    // after the current folder.
    static std::vector<std::string> DataDirs();
};

}  // namespace platform
