#pragma once
#include <QString>

#include "platform/Thread.h"

class PeriodicTimer;

// The polling thread of a PeriodicTimer's thread mode: about once a millisecond
// (the first time 15 ms after its start) it gives its owner a poll, and yields to the
// rest of the program in between. The owner owns the thread.
class PeriodicThread : public platform::Thread {
 public:
  void Event_Run() override;
  virtual QString VersionInfo() const { return "2012-05-25,1"; }
  virtual void SetOwner(PeriodicTimer* owner) { ItsOwner = owner; }
  virtual void StopThread() { ItsEndFlag = true; }

 protected:
  PeriodicTimer* ItsOwner = nullptr;
  double ItsLastTime = 0;
  double ItsNextTime = 0;
  bool ItsEndFlag = false;
};
