#pragma once
#include <QTimer>

namespace platform {

// A timer control: a period in ms and a mode (0 off, 1 single, 2 repeating); while
// it runs the platform calls Event_Action once per period on the event loop.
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
  void Arm();
  QTimer timer_;
  int period_ = 1000;
  int mode_ = 0;
};

}  // namespace platform
