#pragma once
// Scripted stand-ins for the outside world, installed by the test main for every test.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "platform/Services.h"
#include "support/Files.h"  // the files the scripted dialogs answer with

struct FakeServices : platform::Services {
    // Answers for the next file dialogs, in order: the path as Qt's dialog gives it, or
    // std::nullopt for "cancelled". A dialog with no scripted answer is cancelled.
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<platform::FileDialogRequest> dialogs;
    std::vector<platform::MessageBoxRequest> messages;
    // Answers for the next Yes/No questions, in order (true: Yes); a question with no scripted
    // answer is answered No. The questions asked, in order.
    std::deque<bool> yesNoAnswers;
    std::vector<platform::MessageBoxRequest> yesNoQuestions;
    // Answers for the next save-changes questions, in order; a question with no scripted
    // answer is answered Cancel. The questions asked, in order.
    std::deque<platform::SaveChoice> saveAnswers;
    std::vector<platform::MessageBoxRequest> saveQuestions;
    // Runs while a message box is "open" (to tick the timer behind it, say).
    std::function<void(const platform::MessageBoxRequest&)> whileMessageOpen;
    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, int>> helpRequests;
    std::vector<std::pair<std::string, std::string>> shellRequests;
    int64_t now = 1700000000;
    std::string date = "2026/12/16";

    void Reset();
    // Texts of the error reports shown so far.
    std::vector<std::string> Errors() const;

    bool RunFileDialog(const platform::FileDialogRequest& request, QString& path) override;
    void ShowMessage(const platform::MessageBoxRequest& request) override;
    bool AskYesNo(const platform::MessageBoxRequest& request) override;
    platform::SaveChoice AskSaveChanges(const platform::MessageBoxRequest& request) override;
    void PlaySound(const std::string& fileName) override;
    void ShowHelp(const std::string& fileName, int command, platform::Form* owner) override;
    void ShellExecute(const std::string& verb, const std::string& target) override;
    int64_t Now() override { return now; }
    std::string ShortDate() override { return date; }
};

// The instance the test main installed.
FakeServices& fake();

// Shorthand for a CP932 constant written as UTF-8.
inline std::string S(const char* utf8) { return platform::sj(utf8); }
// The path Qt's dialog gives for a file whose name on disk is `native`.
QString DialogPath(const std::string& native);

// The user's data and settings folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME) moved to fresh
// temporary ones, so that no test or benchmark reads or writes the user's study history or
// settings. FreshUserData gives the next test an empty history and the default settings.
void UsePrivateUserFolders();
void FreshUserData();
// Runs the windows on Qt's offscreen platform, with `runtimeDir` (made, and private to the
// user) as the runtime folder Qt wants, unless the environment already names them; the
// user's folders private too (UsePrivateUserFolders). Call it before the application object
// is made.
void UseOffscreenPlatform(const std::string& runtimeDir);
// A file's name on disk, as a FilePath.
inline questions::FilePath Native(const std::string& native) {
    return questions::FilePath::FromNative(native);
}
