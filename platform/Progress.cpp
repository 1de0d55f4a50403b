#include "platform/Progress.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>

#include "platform/Form.h"
#include "platform/QtText.h"

namespace platform {

namespace {
// The bar counts in thousandths, whatever the total: its range is an int.
constexpr int kScale = 1000;
// Between two looks at the window's events: often enough that Cancel answers at once, seldom
// enough that looking costs nothing beside the work.
constexpr int64_t kLookEveryMs = 30;

int64_t clockMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}
}  // namespace

Progress::Progress(Form& owner, const Bytes& caption, const Bytes& text, int64_t total, bool cancellable,
                   int showAfterMs)
    : dialog_(std::make_unique<QProgressDialog>(owner.Window())), total_(total > 0 ? total : 1) {
    dialog_->setWindowTitle(ToQ(caption));
    dialog_->setLabelText(ToQ(text));
    if (cancellable) {
        dialog_->setCancelButtonText(QString::fromUtf8("キャンセル"));
    } else {
        // A null text, not only no button: Qt would make its own button again, translated,
        // at the next change of language otherwise. No close box either.
        dialog_->setCancelButtonText(QString());
        dialog_->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    dialog_->setRange(0, kScale);
    dialog_->setMinimumDuration(showAfterMs);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Modal, so that setValue lets the window answer the user, and nothing else is started
    // meanwhile.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setValue(0);
    shownValue_ = 0;
}

Progress::~Progress() = default;

bool Progress::Step(int64_t done) {
    const int value = static_cast<int>(std::min<int64_t>(done, total_) * kScale / total_);
    const int64_t now = clockMs();
    if (value != shownValue_ &&
        (lastUpdateMs_ < 0 || now - lastUpdateMs_ >= kLookEveryMs || value == kScale)) {
        shownValue_ = value;
        lastUpdateMs_ = now;
        dialog_->setValue(value);  // shows the window when due, and handles its events
    }
    return !dialog_->wasCanceled();
}

bool Progress::Cancelled() const { return dialog_->wasCanceled(); }

}  // namespace platform
