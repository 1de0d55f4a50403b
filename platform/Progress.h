#pragma once
// A long piece of work that shows how far it has come and can be cancelled: a progress
// window over the owner, shown only when the work lasts long enough to need one.
#include <cstdint>
#include <memory>

#include "platform/Text.h"

class QProgressDialog;

namespace platform {

class Form;

class Progress {
public:
    // `total` steps; the window, captioned `caption` and saying `text`, appears once the work
    // has lasted `showAfterMs`, or looks as if it will. Work that cannot stop half way has no
    // Cancel button (`cancellable` false).
    Progress(Form& owner, const Bytes& caption, const Bytes& text, int64_t total, bool cancellable = true,
             int showAfterMs = kShowAfterMs);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    static constexpr int kShowAfterMs = 400;

    // `done` steps of the total are done. The window answers the user meanwhile; false once
    // the user has cancelled (its button, Escape, its close box).
    bool Step(int64_t done);
    bool Cancelled() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
    int64_t total_;
    int shownValue_ = -1;
    int64_t lastUpdateMs_ = -1;
};

}  // namespace platform
