#pragma once
// Scripted stand-ins for the outside world, installed by the test main for every test.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

struct FakeServices : platform::Services {
    // Answers for the next file dialogs, in order: a path (CP932 bytes) or std::nullopt
    // for "cancelled". A dialog with no scripted answer is cancelled.
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<platform::FileDialogRequest> dialogs;
    std::vector<platform::MessageBoxRequest> messages;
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

    bool RunFileDialog(const platform::FileDialogRequest& request, std::string& path) override;
    void ShowMessage(const platform::MessageBoxRequest& request) override;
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
// A fresh empty folder for one test's files, removed when the test program ends.
std::string TempDir();
// Whole file as bytes ("" when it does not exist), and writing bytes to a file.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
