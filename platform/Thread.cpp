#include "platform/Thread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

Thread::Thread() = default;

Thread::~Thread() { *alive_ = false; }

void Thread::Run() {
  if (running_) return;
  running_ = true;
  QTimer::singleShot(0, [this, alive = alive_] {
    if (!*alive) return;
    Event_Run();
    if (*alive) running_ = false;
  });
}

void Thread::YieldToOthers() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Without a pause the loop would keep a core busy between polls.
  QThread::usleep(200);
}

}  // namespace platform
