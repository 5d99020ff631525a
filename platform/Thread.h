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

  // A Run while the body is still running (it was told to end and has not yet seen
  // it) runs the body once more after it returns, so a quick stop and start is kept.
  void Run();
  bool IsRunning() const { return running_ || scheduled_; }
  int Priority = 5;

 protected:
  virtual void Event_Run() {}
  // Delivers the pending events of the program, then returns to the body.
  void YieldToOthers();
  // False once the thread object is destroyed. The body keeps a copy and looks at it
  // after every call that runs other code (YieldToOthers, its callbacks), since that
  // code may delete the thread; it must then return without touching any member.
  std::shared_ptr<const bool> LifeToken() const { return alive_; }

 private:
  void Schedule();
  bool running_ = false;
  bool scheduled_ = false;
  bool rerun_ = false;
  // Cleared by the destructor, so a start still pending for a dead thread is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
