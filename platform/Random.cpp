/*
 * Gives uniform doubles from a clock-seeded Mersenne Twister, unless a test source is set, which
 * then answers every call.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace platform {
namespace {
std::function<double()>& TestSource() {
  static std::function<double()> source;
  return source;
}
}  // namespace

double Rnd() {
  if (auto& source = TestSource()) return source();
  // The engine is made and seeded on the first real draw only.
  static std::mt19937_64 engine(
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static std::uniform_real_distribution<double> uniform(0.0, 1.0);
  return uniform(engine);
}

void SetRandomSource(std::function<double()> source) { TestSource() = std::move(source); }

}  // namespace platform
