/*
 * Tests `platform::Thread`, a cooperative body that runs on the application's main thread from its
 * event loop. `Run` schedules the body and returns. `YieldToOthers` lets queued events run between
 * the body's steps. `LifeToken` lets the body notice that its object was deleted while it yielded.
 * `StepThread` logs each step so the order of body and other events can be checked, and
 * `WaitUntilIdle` waits for `IsRunning` to drop.
 */
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Thread.h"

namespace {

// A body that yields a set number of times, logging around each yield.
class StepThread : public platform::Thread {
 public:
  // This must be set before `Run`, because the body writes to it unchecked.
  std::vector<std::string>* log = nullptr;
  int yields = 3;
  // Counts how many times the body has started, so tests can tell reruns apart.
  int runs = 0;
  // Stays true only if every step ran on the application's main thread.
  bool sawItsOwnThread = true;
  // Runs at each step, before its yield.
  std::function<void(int step)> atStep;

 protected:
  void Event_Run() override {
    ++runs;
    // Held in a local so it can still be read after a yield during which the thread object was
    // destroyed.
    const auto alive = LifeToken();
    for (int i = 0; i < yields; ++i) {
      if (QThread::currentThread() != qApp->thread()) sawItsOwnThread = false;
      log->push_back("body " + std::to_string(i));
      if (atStep) atStep(i);
      YieldToOthers();
      if (!*alive) return;  // deleted meanwhile: leave without touching members
    }
    log->push_back("body ends");
  }
};

// Runs the event loop for up to 5 s until the body is no longer running. It returns false on
// timeout, so the caller's `ASSERT` stops the test.
bool WaitUntilIdle(platform::Thread& t) {
  return QTest::qWaitFor([&] { return !t.IsRunning(); }, 5000);
}

}  // namespace

TEST(CooperativeThread, RunStartsTheBodyLaterOnTheEventLoopNotInsideRun) {
  std::vector<std::string> log;
  StepThread thread;
  thread.log = &log;
  thread.yields = 1;
  // `Run` must return before the body runs, yet `IsRunning` is already true.
  thread.Run();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(thread.IsRunning());
  ASSERT_TRUE(WaitUntilIdle(thread));
  EXPECT_EQ(log, (std::vector<std::string>{"body 0", "body ends"}));
  EXPECT_TRUE(thread.sawItsOwnThread);
}

TEST(CooperativeThread, OtherEventsRunAtTheYieldsAndNeverAlongsideTheBody) {
  std::vector<std::string> log;
  StepThread thread;
  thread.log = &log;
  thread.yields = 2;
  thread.atStep = [&](int step) {
    // A zero-delay event queued at step 0 runs at that step's yield, between "body 0" and "body
    // 1".
    if (step == 0) QTimer::singleShot(0, [&] { log.push_back("other event"); });
  };
  thread.Run();
  ASSERT_TRUE(WaitUntilIdle(thread));
  EXPECT_EQ(log, (std::vector<std::string>{"body 0", "other event", "body 1", "body ends"}));
}

TEST(CooperativeThread, EventsQueuedBesideTheStartDoNotWaitForTheBodysEnd) {
  std::vector<std::string> log;
  StepThread thread;
  thread.log = &log;
  thread.yields = 3;
  thread.Run();
  // Both events are queued after `Run` but before the body starts, and must run at one of its
  // yields rather than after it ends.
  QTimer::singleShot(0, [&] { log.push_back("queued event"); });
  QMetaObject::invokeMethod(qApp, [&] { log.push_back("posted event"); }, Qt::QueuedConnection);
  ASSERT_TRUE(WaitUntilIdle(thread));
  const auto end = std::find(log.begin(), log.end(), "body ends");
  EXPECT_NE(std::find(log.begin(), end, "queued event"), end) << ::testing::PrintToString(log);
  EXPECT_NE(std::find(log.begin(), end, "posted event"), end) << ::testing::PrintToString(log);
}

TEST(CooperativeThread, RunWhileTheBodyRunsRunsItOnceMoreAfterIt) {
  std::vector<std::string> log;
  StepThread thread;
  thread.log = &log;
  thread.yields = 1;
  // The two `Run` calls inside the first run ask for one rerun between them. The `runs > 1` guard
  // stops the rerun from asking again, so the expected count is exactly 2.
  thread.atStep = [&](int) {
    if (thread.runs > 1) return;
    thread.Run();
    thread.Run();  // still one rerun
  };
  thread.Run();
  ASSERT_TRUE(WaitUntilIdle(thread));
  EXPECT_EQ(thread.runs, 2);
}

TEST(CooperativeThread, RunTwiceBeforeTheStartStartsOnce) {
  std::vector<std::string> log;
  StepThread thread;
  thread.log = &log;
  thread.yields = 0;
  thread.Run();
  thread.Run();
  ASSERT_TRUE(WaitUntilIdle(thread));
  // Gives a wrongly scheduled second start time to show up before `runs` is read.
  QTest::qWait(10);
  EXPECT_EQ(thread.runs, 1);
}

TEST(CooperativeThread, AThreadDestroyedBeforeItsStartNeverRuns) {
  std::vector<std::string> log;
  auto thread = std::make_unique<StepThread>();
  thread->log = &log;
  thread->Run();
  thread.reset();
  QTest::qWait(20);
  EXPECT_TRUE(log.empty());
}

TEST(CooperativeThread, AThreadDestroyedDuringItsYieldLeavesSafely) {
  std::vector<std::string> log;
  auto thread = std::make_unique<StepThread>();
  thread->log = &log;
  thread->yields = 5;
  // Each step queues a deletion. The one queued at step 0 runs during the first yield, so only
  // "body 0" is logged and the body must leave through the life-token check.
  thread->atStep = [&](int) { QTimer::singleShot(0, [&] { thread.reset(); }); };
  thread->Run();
  // With the body touching its members after the deletion, the sanitizer would stop here.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !thread; }, 5000));
  QTest::qWait(10);
  EXPECT_EQ(log, (std::vector<std::string>{"body 0"}));
}
