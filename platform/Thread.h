#pragma once
#include <memory>

namespace platform {

// A cooperative thread. Run schedules Event_Run on the event loop; the body gives the
// rest of the program its turn at each YieldToOthers, so the body and every other
// handler never run at the same time and need no locks.
class Thread {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  void Run();
  bool IsRunning() const { return running_; }
  int Priority = 5;

 protected:
  virtual void Event_Run() {}
  // Delivers the pending events of the program, then returns to the body.
  void YieldToOthers();

 private:
  bool running_ = false;
  // Cleared by the destructor, so a start still pending for a dead thread is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
