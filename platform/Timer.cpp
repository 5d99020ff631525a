#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace platform {

Timer::Timer() {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Fired(); });
}

Timer::~Timer() { *alive_ = false; }

void Timer::SetPeriod(int ms) {
  period_ = ms < 1 ? 1 : ms;
  if (mode_ != 0) Arm();
}

void Timer::SetMode(int mode) {
  mode_ = (mode == 1 || mode == 2) ? mode : 0;
  Arm();
}

void Timer::Arm() {
  if (mode_ == 0) {
    timer_.stop();
    return;
  }
  origin_ = Clock::now();
  ticks_ = 1;
  timer_.start(period_);
}

void Timer::Fired() {
  if (mode_ == 1) {
    mode_ = 0;
  } else if (mode_ == 2) {
    // The next grid point after now; the ones missed meanwhile are given up, so a
    // late tick never brings a burst.
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(Clock::now() - origin_).count();
    ticks_ = std::max(ticks_ + 1, static_cast<long long>(std::floor(elapsedMs / period_)) + 1);
    // Rounded up: QTimer counts whole milliseconds and must not fire before the point.
    const double waitMs = double(ticks_) * period_ - elapsedMs;
    timer_.start(std::max(0, static_cast<int>(std::ceil(waitMs))));
  }
  // A handler that runs a nested event loop must not get a second action inside the
  // first; that tick is skipped instead.
  if (acting_) return;
  acting_ = true;
  const auto alive = alive_;
  Event_Action();
  if (*alive) acting_ = false;
}

}  // namespace platform
