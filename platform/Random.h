#pragma once
#include <functional>

namespace platform {

// A uniform random double in [0, 1).
double Rnd();

// Tests replace the source with a fixed sequence; an empty function restores the
// real generator (seeded from the clock once per run).
void SetRandomSource(std::function<double()> source);

}  // namespace platform
