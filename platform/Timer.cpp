#include "platform/Timer.h"

namespace platform {

Timer::Timer() {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (mode_ == 1) mode_ = 0;
    Event_Action();
  });
}

Timer::~Timer() = default;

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
  timer_.setSingleShot(mode_ == 1);
  timer_.start(period_);
}

}  // namespace platform
