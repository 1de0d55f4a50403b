#pragma once
// A window's timer: runs OnTimer every interval while enabled.
#include <functional>

#include "platform/Control.h"

class QTimer;

namespace platform {

class Timer {
public:
    explicit Timer(OwnerWindow& owner, int intervalMs = 1000);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts a fresh interval; enabling an enabled one changes
    // nothing; disabling stops the ticks.
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;
    QTimer* Object() const { return timer_; }

private:
    void Tick();
    QTimer* timer_;
    bool enabled_ = false;
    int interval_;
};

}  // namespace platform
