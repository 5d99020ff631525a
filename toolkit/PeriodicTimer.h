#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Timer.h"

class PeriodicThread;

// A clock that raises PeriodicAction once per action interval on a fixed schedule.
// It is polled more often than the interval (by the platform timer, or by a
// cooperative PeriodicThread) and on each poll compares the microsecond clock with the
// time the next action is due, so the schedule never drifts. A short backlog is worked
// off one action per poll; an action ending more than five intervals late restarts the
// schedule; a clock that stands still or goes back falls back to counting polls.
class PeriodicTimer : public platform::Timer {
 public:
  PeriodicTimer();
  ~PeriodicTimer() override;

  std::function<void(PeriodicTimer& sender)> PeriodicStart;
  // loadRate: the previous action's duration in percent of the interval, negated when
  // that action ended more than five intervals after it was due.
  std::function<void(PeriodicTimer& sender, int32_t loadRate)> PeriodicAction;
  std::function<void(PeriodicTimer& sender)> PeriodicStop;

  void Event_Action() override;
  virtual void TimerStart(int32_t skipCount);
  virtual void TimerStop();
  virtual QString VersionInfo() const { return "2012-05-27,1"; }
  virtual void Setup(int32_t period, int32_t interval);
  virtual void SetLowLoadMode(bool on);
  virtual void TimerSync();

 protected:
  virtual void TimingTest();

 public:
  virtual void ExternalTrigger();
  virtual void SetThreadMode(bool on);
  virtual int32_t RefStatus() const { return ItsStatus; }
  virtual bool RefThreadMode() const { return ItsThreadMode; }

 protected:
  int32_t ItsInterval = 0;
  double LastTime = 0;
  int32_t ActionCounter = 0;
  int32_t ItsPeriod = 0;
  bool LowLoadMode = false;
  int32_t ItsLoadRate = 0;
  bool ItsLoadStatus = false;
  bool ForceSyncFlag = false;
  std::unique_ptr<PeriodicThread> ItsPeriodicThread;
  bool ItsThreadMode = false;
  int32_t ItsStatus = 0;
  int32_t ItsSuspendCounter = 0;

 private:
  // Runs one due action; false when its handler stopped, restarted or destroyed the
  // clock, and the poll must then leave the new state alone.
  bool RunAction();
  void MeasureLoad(double start, double end);

  // Moves on every start and stop, so a poll can tell that its handler did either.
  uint32_t runNumber_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
