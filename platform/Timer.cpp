/*
 * Runs OnTimer from a Qt timer: each timeout reaches Tick, which calls the handler through
 * Guarded, and only while enabled_ is set.
 */
#include "platform/Timer.h"

#include <QTimer>

#include "platform/Errors.h"

namespace platform {

Timer::Timer(OwnerWindow& owner, int intervalMs)
    : timer_(new QTimer(owner.TimerParent())), interval_(intervalMs) {
    // Qt's default coarse timers may be off by 5% of the interval.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
}

Timer::~Timer() { delete timer_; }

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;  // enabling an enabled timer must not restart its interval
    enabled_ = on;
    if (on) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

void Timer::Tick() {
    if (enabled_ && OnTimer) Guarded(OnTimer);
}

}  // namespace platform
