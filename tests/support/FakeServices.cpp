#include "support/FakeServices.h"

#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void FakeServices::Reset() { *this = FakeServices(); }

std::vector<std::string> FakeServices::Errors() const {
    std::vector<std::string> out;
    for (const auto& m : messages)
        if (m.icon == platform::MsgIcon::Error) out.push_back(m.text);
    return out;
}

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

void FakeServices::PlaySound(const std::string& fileName) { sounds.push_back(fileName); }

void FakeServices::ShowHelp(const std::string& fileName, int command, platform::Form*) {
    helpRequests.emplace_back(fileName, command);
}

void FakeServices::ShellExecute(const std::string& verb, const std::string& target) {
    shellRequests.emplace_back(verb, target);
}

namespace {
std::filesystem::path& root() {
    static std::filesystem::path r = [] {
        char templ[] = "/tmp/kiptest-tests-XXXXXX";
        const char* d = mkdtemp(templ);
        return std::filesystem::path(d ? d : "/tmp");
    }();
    return r;
}
struct RootCleaner {
    // Touching root() first makes it outlive this object at exit.
    RootCleaner() { root(); }
    ~RootCleaner() {
        std::error_code ec;
        if (root() != "/tmp") std::filesystem::remove_all(root(), ec);
    }
} cleaner;
}  // namespace

QString DialogPath(const std::string& native) { return QFile::decodeName(QByteArray::fromStdString(native)); }

std::string TempDir() {
    static int n = 0;
    auto dir = root() / ("t" + std::to_string(++n));
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
