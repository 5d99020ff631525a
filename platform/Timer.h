#pragma once
#include <QTimer>
#include <chrono>
#include <memory>

namespace platform {

// A timer control: a period in ms and a mode (0 off, 1 single, 2 repeating); while
// it runs the platform calls Event_Action once per period on the event loop.
//
// The repeating mode keeps its ticks on a grid anchored at the start: a late tick does
// not move the later ones (a plain repeating QTimer that falls a period behind starts a
// new grid from the late tick, which shifts every later tick for good).
class Timer {
 public:
  Timer();
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Period() const { return period_; }
  void SetPeriod(int ms);
  int Mode() const { return mode_; }
  void SetMode(int mode);

 protected:
  virtual void Event_Action() {}

 private:
  using Clock = std::chrono::steady_clock;
  void Arm();
  void Fired();
  QTimer timer_;
  int period_ = 1000;
  int mode_ = 0;
  Clock::time_point origin_;
  long long ticks_ = 0;  // the grid point the pending single shot aims at
  bool acting_ = false;
  // Cleared by the destructor: a handler may destroy its own timer.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
