#include "platform/Thread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

Thread::Thread() = default;

Thread::~Thread() { *alive_ = false; }

void Thread::Run() {
  if (running_) {
    rerun_ = true;
    return;
  }
  if (scheduled_) return;
  Schedule();
}

void Thread::Schedule() {
  scheduled_ = true;
  // A real 1 ms timer, not a zero one: Qt delivers a zero timer as a posted event, and
  // the events already posted beside it would then wait, unseen by every yield, until
  // the body ended.
  QTimer::singleShot(1, Qt::PreciseTimer, [this, alive = alive_] {
    if (!*alive) return;
    scheduled_ = false;
    do {
      rerun_ = false;
      running_ = true;
      Event_Run();
      if (!*alive) return;
      running_ = false;
    } while (rerun_);
  });
}

void Thread::YieldToOthers() {
  // A nested event loop does not deliver the events queued behind a posted event that
  // is being delivered, so a yield reached from inside one would leave them waiting.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Without a pause the loop would keep a core busy between polls.
  QThread::usleep(200);
}

}  // namespace platform
