/*
 * Gives a monotonic time in microseconds from the steady clock, or from a function installed by
 * tests, which takes precedence while set.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {
namespace {
std::function<double()>& TestClock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double Microseconds() {
  if (auto& clock = TestClock()) return clock();
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

void SetMicrosecondClock(std::function<double()> clock) { TestClock() = std::move(clock); }

}  // namespace platform
