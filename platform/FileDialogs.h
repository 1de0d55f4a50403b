#pragma once
// The open and save dialogs, run through the services (Services.h).
#include "platform/Text.h"
#include "questions/FilePath.h"

namespace platform {

class Form;

class FileDialog {
public:
    Bytes Filter;
    Bytes DefaultExt;
    // The file system's name, never text (questions/FilePath.h).
    questions::FilePath FileName;
    Bytes Title;
    // The folder the dialog starts in when FileName names none.
    questions::FilePath InitialDir;
    // Runs the dialog; on confirmation FileName holds the chosen path.
    bool Execute();

protected:
    // The owner is only handed on to the services, which place the dialog over it.
    FileDialog(Form& owner, bool save) : owner_(owner), save_(save) {}

private:
    Form& owner_;
    bool save_;
};

class OpenDialog : public FileDialog {
public:
    explicit OpenDialog(Form& owner) : FileDialog(owner, false) {}
};

class SaveDialog : public FileDialog {
public:
    explicit SaveDialog(Form& owner) : FileDialog(owner, true) {}
};

}  // namespace platform
