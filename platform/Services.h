#pragma once
// Everything that talks to the world outside the windows goes through Services, so that
// tests can replace it with a scripted fake. The real ones (RealServices.h) are installed by
// Application::Initialize.
#include <cstdint>
#include <memory>

#include "platform/Text.h"
#include "questions/FilePath.h"

class QString;

namespace platform {

using questions::FilePath;

class Form;

// The help command for the contents of a help file.
constexpr int HELP_CONTENTS = 3;

struct FileDialogRequest {
    bool save = false;
    Bytes title;          // empty: the platform's default title
    Bytes filter;         // "desc|pattern|desc|pattern..." as the controls hold it
    Bytes defaultExt;     // without the dot; added to a typed name that has none
    FilePath fileName;    // initial file name (may hold a folder)
    FilePath initialDir;  // the folder to start in when fileName names none
    Form* owner = nullptr;
};

enum class MsgIcon { None, Error, Information, Question };

struct MessageBoxRequest {
    Bytes caption;
    Bytes text;
    MsgIcon icon = MsgIcon::None;
    Form* owner = nullptr;  // nullptr: application-modal
};

// The answers to "save the changes first?".
enum class SaveChoice { Save, Discard, Cancel };

class Services {
public:
    virtual ~Services() = default;
    // Returns true and sets `path` to the chosen file, as Qt's dialog gives it, when the user
    // confirms.
    virtual bool RunFileDialog(const FileDialogRequest& request, QString& path) = 0;
    // Shows a modal message box with one OK button; returns when it is closed.
    virtual void ShowMessage(const MessageBoxRequest& request) = 0;
    // Shows a modal question with the buttons Yes and No; true when the user answers Yes.
    // Services with nobody to ask answer No, the answer that leaves everything as it was.
    virtual bool AskYesNo(const MessageBoxRequest& request) {
        (void)request;
        return false;
    }
    // Asks whether to save changes before they would be lost, with the buttons 保存, 保存しない
    // and キャンセル. Services with nobody to ask answer Cancel, which leaves everything as it was.
    virtual SaveChoice AskSaveChanges(const MessageBoxRequest& request) {
        (void)request;
        return SaveChoice::Cancel;
    }
    // Plays a wave file found by bare name, synchronously; the default event sound when
    // the file is missing. Never fails.
    virtual void PlaySound(const Bytes& fileName) = 0;
    // Asks the help viewer for the contents of a help file found by bare name.
    virtual void ShowHelp(const Bytes& fileName, int command, Form* owner) = 0;
    // Performs a verb ("OPEN") on a target (an address), passed as one argument.
    virtual void ShellExecute(const Bytes& verb, const Bytes& target) = 0;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t Now() = 0;
    // Today's date in the locale's short format.
    virtual Bytes ShortDate() = 0;
};

// The installed services; std::logic_error when none are (before start-up).
Services& services();
// Installs a new implementation; returns the old one.
std::unique_ptr<Services> SetServices(std::unique_ptr<Services> s);

// A path as Qt holds it <-> the file system's bytes. Names are never text: this is the only
// conversion they go through, and it is the one Qt itself uses to open files.
FilePath PathFromQt(const QString& path);
QString PathToQt(const FilePath& path);

}  // namespace platform
