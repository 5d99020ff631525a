#pragma once
#include <functional>

namespace platform {

// Microseconds since an arbitrary origin, monotonic.
double Microseconds();

// Tests replace the clock; an empty function restores the real one.
void SetMicrosecondClock(std::function<double()> clock);

}  // namespace platform
