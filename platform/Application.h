#pragma once
// Application-wide state: title, main window, help file and the event loop. The top of the
// platform layer: it starts Qt and installs what the layers below report through (the real
// services, the standard error report).
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/Text.h"

class QLocale;

namespace platform {

class Form;

// Qt's own texts (the labels and buttons of the file dialogs, the standard buttons of message
// boxes, the print dialog) in the language of `locale`, from Qt's translations
// (qtbase_<language>.qm in Qt's translations folder), in place of any installed before. Where
// there is none for the language (C, or the translations not installed), Qt's texts are
// English and nothing fails. Returns whether a translation is installed. The program's own
// texts are Shift-JIS bytes of its own and never pass through a translation.
bool InstallQtTranslation(const QLocale& locale);

class Application {
public:
    // Creates the Qt application, installs the real services (unless some are installed
    // already) and the standard error report. Call once, before any window exists.
    static void Initialize(int& argc, char** argv);
    // Qt's own texts in the language of the user's locale (InstallQtTranslation), from then
    // on; once, later calls do nothing. The program calls it as soon as its main window is
    // up, before anything else can open a dialog; the standard error report calls it before
    // it shows, should an error come sooner.
    static void TranslateQt();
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
