// A soak of the periodic clock on the real Qt timer, set up as the game sets it up
// (poll 20 ms, action every 100 ms). Each action's lateness is measured against its
// ideal time, start + n intervals; the drift is the last action's lateness. Run once
// idle and once with a spinning thread on every core.
//
// Counters: lateness median/p99/max in ms, drift_ms, actions, lost (actions the schedule
// owed by the end but never ran), doubled (polls that ran two actions), overloads
// (actions reported with a negative load rate).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "toolkit/PeriodicTimer.h"

namespace {

constexpr int32_t Period = 20;
constexpr int32_t Interval = 100;

// Counts the actions of each poll, and shows the schedule point (right after the
// start, the start time itself).
class SoakTimer : public PeriodicTimer {
 public:
  double StartTime() const { return LastTime; }
  int actionsThisPoll = 0;
  int doubled = 0;
  void Event_Action() override {
    actionsThisPoll = 0;
    PeriodicTimer::Event_Action();
    if (actionsThisPoll > 1) ++doubled;
  }
};

// Keeps every core busy until it goes away.
class Spinners {
 public:
  explicit Spinners(unsigned n) {
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        volatile uint64_t x = 0;
        while (!stop_.load(std::memory_order_relaxed)) x = x + 1;
      });
  }
  ~Spinners() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

double At(std::vector<double>& sorted, double q) {
  return sorted[std::min(sorted.size() - 1, size_t(std::floor(q * double(sorted.size()))))];
}

void Soak(benchmark::State& state, bool loaded) {
  const int actions = int(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<Spinners> load;
    if (loaded) load = std::make_unique<Spinners>(std::max(1u, std::thread::hardware_concurrency()));

    SoakTimer timer;
    std::vector<double> lateness;  // ms
    lateness.reserve(actions);
    int overloads = 0;
    double start = 0;
    QEventLoop loop;
    timer.PeriodicAction = [&](PeriodicTimer&, int32_t loadRate) {
      const double now = platform::Microseconds();
      ++timer.actionsThisPoll;
      if (loadRate < 0) ++overloads;
      const double ideal = start + double(lateness.size() + 1) * Interval * 1000.0;
      lateness.push_back((now - ideal) / 1000.0);
      if (int(lateness.size()) == actions) loop.quit();
    };
    timer.Setup(Period, Interval);
    timer.TimerStart(0);
    start = timer.StartTime();
    // A lost schedule must not hang the benchmark.
    QTimer::singleShot(actions * Interval * 2, &loop, &QEventLoop::quit);
    loop.exec();
    const double end = platform::Microseconds();
    timer.TimerStop();
    load.reset();

    const double owed = std::floor((end - start) / (Interval * 1000.0));
    state.counters["actions"] = double(lateness.size());
    state.counters["lost"] = std::max(0.0, owed - double(lateness.size()));
    state.counters["doubled"] = timer.doubled;
    state.counters["overloads"] = overloads;
    if (lateness.empty()) {
      state.SkipWithError("no action ran");
      return;
    }
    state.counters["drift_ms"] = lateness.back();
    std::sort(lateness.begin(), lateness.end());
    state.counters["median_ms"] = At(lateness, 0.5);
    state.counters["p99_ms"] = At(lateness, 0.99);
    state.counters["max_ms"] = lateness.back();
    state.counters["min_ms"] = lateness.front();
  }
}

// 300 actions: 30 s each.
BENCHMARK_CAPTURE(Soak, idle, false)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Soak, every_core_busy, true)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
