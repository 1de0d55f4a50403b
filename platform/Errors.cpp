#include "platform/Errors.h"

#include <cstdio>
#include <utility>

namespace platform {

EInvalidOperation::EInvalidOperation() : questions::Error(sj("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません")) {}

Bytes ErrorReportText(const Bytes& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace {
ErrorReporter& reporter() {
    static ErrorReporter r;
    return r;
}
}  // namespace

void SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void ShowErrorReport(const Bytes& message) {
    const Bytes text = ErrorReportText(message);
    if (reporter()) {
        reporter()(text);
        return;
    }
    // Before start-up has installed a reporter there is no window to show it in.
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Guarded(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        // Reporting must not throw either: a failure here would end the program.
        try {
            ShowErrorReport(e.what());
        } catch (...) {}
    } catch (...) {
        try {
            ShowErrorReport(sj("予期しないエラーが発生しました"));
        } catch (...) {}
    }
}

}  // namespace platform
