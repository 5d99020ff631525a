/*
 * Drives PeriodicTimer's schedule from polls, the platform timer's or the thread's. ItsStatus is 0
 * idle, 1 on the platform timer, 2 on the thread, and 9 while starting or stopping. Starts, stops
 * and setup calls made from the start and stop handlers are therefore ignored. runNumber_ and
 * alive_ let a poll see that its action stopped, restarted or destroyed the timer.
 */
#include "toolkit/PeriodicTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Clock.h"
#include "toolkit/PeriodicThread.h"

PeriodicTimer::PeriodicTimer() = default;

PeriodicTimer::~PeriodicTimer() { *alive_ = false; }

void PeriodicTimer::Event_Action() { TimingTest(); }

void PeriodicTimer::TimerStart(int32_t skipCount) {
  if (ItsStatus != 0) return;
  ItsStatus = 9;
  ++runNumber_;
  if (PeriodicStart) PeriodicStart(*this);
  ItsSuspendCounter = skipCount;
  LastTime = platform::Microseconds();
  ForceSyncFlag = false;
  ActionCounter = 0;
  // The poll period is held between 1 ms and the interval; low-load mode polls once per interval.
  if (ItsInterval < 1) ItsInterval = 1;
  if (ItsPeriod < 1)
    ItsPeriod = 1;
  else if (ItsPeriod > ItsInterval)
    ItsPeriod = ItsInterval;
  SetPeriod(LowLoadMode ? ItsInterval : ItsPeriod);
  if (ItsThreadMode && ItsPeriodicThread) {
    ItsPeriodicThread->Run();
    ItsStatus = 2;
  } else {
    SetMode(2);
    ItsStatus = 1;
  }
}

void PeriodicTimer::TimerStop() {
  if (ItsStatus != 1 && ItsStatus != 2) return;
  const bool onThread = ItsStatus == 2;
  ItsStatus = 9;
  ++runNumber_;
  if (onThread)
    ItsPeriodicThread->StopThread();
  else
    SetMode(0);
  ItsLoadRate = 0;
  ItsLoadStatus = false;
  if (PeriodicStop) PeriodicStop(*this);
  ItsStatus = 0;
}

void PeriodicTimer::Setup(int32_t period, int32_t interval) {
  if (ItsStatus != 0) return;
  ItsPeriod = period;
  ItsInterval = interval;
}

void PeriodicTimer::SetLowLoadMode(bool on) {
  if (ItsStatus == 0) LowLoadMode = on;
}

void PeriodicTimer::TimerSync() {
  if (ItsStatus > 0) ForceSyncFlag = true;
}

void PeriodicTimer::ExternalTrigger() {
  if (ItsStatus == 2) TimingTest();
}

void PeriodicTimer::SetThreadMode(bool on) {
  if (ItsStatus != 0) return;
  ItsThreadMode = on;
  if (on) {
    ItsPeriodicThread = std::make_unique<PeriodicThread>();
    ItsPeriodicThread->Priority = 10;
    ItsPeriodicThread->SetOwner(this);
  } else {
    ItsPeriodicThread.reset();
  }
}

bool PeriodicTimer::RunAction() {
  // Skipped actions still count as run, so the schedule moves past them.
  if (ItsSuspendCounter > 0) {
    --ItsSuspendCounter;
    return true;
  }
  if (!PeriodicAction) return true;
  const auto alive = alive_;
  const uint32_t run = runNumber_;
  PeriodicAction(*this, ItsLoadStatus ? -ItsLoadRate : ItsLoadRate);
  return *alive && runNumber_ == run;
}

void PeriodicTimer::MeasureLoad(double start, double end) {
  // Held below the 32-bit limit: a clock that jumps during an action (a suspended
  // machine) must not make the conversion overflow.
  const double rate = std::floor(std::max((end - start) / 10 / ItsInterval, 0.0));
  // Microseconds divided by 10 and by the interval in milliseconds give percent: a 5,000 µs action
  // at a 20 ms interval gives 25.
  ItsLoadRate = static_cast<int32_t>(std::min(rate, double(INT32_MAX)));
}

void PeriodicTimer::TimingTest() {
  ForceSyncFlag = false;
  if (ActionCounter < INT32_MAX) ++ActionCounter;
  const double now = platform::Microseconds();
  if (LastTime < now) {
    // With a 20 ms interval and LastTime at 1,000,000 µs, due is 1,020,000. A poll at 1,020,300
    // runs the action, and LastTime becomes due, not now, so lateness never accumulates.
    const double due = LastTime + ItsInterval * 1000.0;
    if (!(due < now)) return;
    if (!RunAction()) return;
    const double t = platform::Microseconds();
    MeasureLoad(now, t);
    if (due + ItsInterval * 5000.0 < t) {
      ItsLoadStatus = true;
      ForceSyncFlag = true;
    } else {
      ItsLoadStatus = false;
    }
    LastTime = ForceSyncFlag ? t : due;
    ActionCounter = 0;
    return;
  }
  // The clock stood still or went back since the schedule point: count polls instead.
  if (!(ItsInterval < int64_t{Period()} * ActionCounter)) return;
  if (!RunAction()) return;
  const double t = platform::Microseconds();
  MeasureLoad(now, t);
  LastTime = ForceSyncFlag ? platform::Microseconds() : now;
  ActionCounter = 0;
}
