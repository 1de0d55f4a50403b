#include "platform/Errors.h"

#include "platform/Form.h"
#include "platform/Services.h"

namespace platform {

EInvalidOperation::EInvalidOperation()
    : questions::Error(sj("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません")) {}

Bytes ErrorReportText(const Bytes& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorReport(const Bytes& message) {
    MessageBoxRequest r;
    r.caption = Application::Title();
    r.text = ErrorReportText(message);
    r.icon = MsgIcon::Error;
    r.owner = nullptr;
    services().ShowMessage(r);
}

void Guarded(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        // Reporting must not throw either: a failure here would end the program.
        try {
            ShowErrorReport(e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowErrorReport(sj("予期しないエラーが発生しました"));
        } catch (...) {
        }
    }
}

}  // namespace platform
