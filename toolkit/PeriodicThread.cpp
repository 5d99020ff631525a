/*
 * Runs a PeriodicTimer's polls on its own thread, roughly once a millisecond, until stopped.
 */
#include "toolkit/PeriodicThread.h"

#include "platform/Clock.h"
#include "toolkit/PeriodicTimer.h"

void PeriodicThread::Event_Run() {
  if (!ItsOwner) return;
  const auto alive = LifeToken();
  ItsLastTime = platform::Microseconds();
  ItsNextTime = ItsLastTime + 15000;
  ItsEndFlag = false;
  while (!ItsEndFlag) {
    const double now = platform::Microseconds();
    // A clock that went back also polls at once and restarts the 1 ms spacing.
    if (ItsNextTime < now || now < ItsLastTime) {
      ItsOwner->ExternalTrigger();
      if (!*alive) return;
      ItsLastTime = now;
      ItsNextTime = now + 1000;
    }
    YieldToOthers();
    if (!*alive) return;
  }
}
