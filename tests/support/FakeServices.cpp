/*
 * Each request is recorded before it is answered, so a test can look up what was asked even when
 * nothing was scripted. The three kinds of question take their answers from the front of separate
 * queues, and an empty queue gives the answer that changes nothing. Sounds, help and shell
 * requests are only noted down. The remaining functions redirect the environment variables that
 * decide where user data, settings and runtime files go.
 */
#include "support/FakeServices.h"

#include <QFile>
#include <QSettings>

#include <cstdlib>
#include <filesystem>

// Assigns over the same object, so references to it stay good while scripts, records, the hook,
// the clock and the date return to their initial values.
void FakeServices::Reset() { *this = FakeServices(); }

std::vector<std::string> FakeServices::Errors() const {
    std::vector<std::string> out;
    for (const auto& m : messages)
        if (m.icon == platform::MsgIcon::Error) out.push_back(m.text);
    return out;
}

// `path` is written only when true is returned. A scripted std::nullopt is used up like any other
// answer: with {nullopt, "a"} the first dialog is cancelled and the second gives "a".
bool FakeServices::RunFileDialog(const platform::FileDialogRequest& request, QString& path) {
    dialogs.push_back(request);
    if (dialogAnswers.empty()) return false;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (!answer) return false;
    path = *answer;
    return true;
}

void FakeServices::ShowMessage(const platform::MessageBoxRequest& request) {
    messages.push_back(request);
    if (whileMessageOpen) {
        // The copy keeps the running function alive if the hook replaces or clears
        // whileMessageOpen. It is handed the caller's request, not the element in `messages`,
        // which a nested box could move as the vector grows.
        auto hook = whileMessageOpen;  // the hook may show another box
        hook(request);
    }
}

bool FakeServices::AskYesNo(const platform::MessageBoxRequest& request) {
    yesNoQuestions.push_back(request);
    if (yesNoAnswers.empty()) return false;
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return yes;
}

platform::SaveChoice FakeServices::AskSaveChanges(const platform::MessageBoxRequest& request) {
    saveQuestions.push_back(request);
    if (saveAnswers.empty()) return platform::SaveChoice::Cancel;
    const platform::SaveChoice choice = saveAnswers.front();
    saveAnswers.pop_front();
    return choice;
}

void FakeServices::PlaySound(const std::string& fileName) { sounds.push_back(fileName); }

void FakeServices::ShowHelp(const std::string& fileName, int command, platform::Form*) {
    helpRequests.emplace_back(fileName, command);
}

void FakeServices::ShellExecute(const std::string& verb, const std::string& target) {
    shellRequests.emplace_back(verb, target);
}

QString DialogPath(const std::string& native) { return QFile::decodeName(QByteArray::fromStdString(native)); }

void UsePrivateUserFolders() {
    const std::string dir = TempDir();
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
}

void FreshUserData() {
    setenv("XDG_DATA_HOME", (TempDir() + "/data").c_str(), 1);
    // Only the data folder is replaced here; the settings folder stays the same, so its contents
    // are cleared through QSettings.
    QSettings(QStringLiteral("kiptest"), QStringLiteral("kiptest")).clear();
}

void UseOffscreenPlatform(const std::string& runtimeDir) {
    UsePrivateUserFolders();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    std::filesystem::create_directories(runtimeDir);
    // Replacing the mode, rather than adding to it, also removes access for group and others: a
    // folder made as 0755 ends up 0700.
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
}
