#pragma once
#include "platform/Clock.h"

// Replaces the microsecond clock for the life of the object; tests move it by hand.
class TestClock {
 public:
  explicit TestClock(double start = 1'000'000.0) : now_(start) {
    platform::SetMicrosecondClock([this] { return now_; });
  }
  ~TestClock() { platform::SetMicrosecondClock({}); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  double Now() const { return now_; }
  void Set(double microseconds) { now_ = microseconds; }
  void AdvanceMs(double ms) { now_ += ms * 1000.0; }
  void AdvanceUs(double us) { now_ += us; }

 private:
  double now_;
};
