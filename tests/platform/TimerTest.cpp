/*
 * Tests `platform::Timer` through `CountingTimer`, which counts each action and can run a hook
 * inside it. As the tests show, mode 0 is off, mode 1 acts once and switches itself off, and mode
 * 2 repeats until switched off. Bad periods become 1 ms, and bad modes become off. A handler may
 * switch its timer off or run the event loop without receiving a nested action, and destroying a
 * running timer stops it.
 */
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/Timer.h"

namespace {

class CountingTimer : public platform::Timer {
 public:
  int actions = 0;
  // Runs inside each action, after the count has been raised.
  std::function<void()> during;

 protected:
  void Event_Action() override {
    ++actions;
    if (during) during();
  }
};

}  // namespace

TEST(Timer, RepeatingModeActsUntilSwitchedOff) {
  CountingTimer timer;
  timer.SetPeriod(5);
  timer.SetMode(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.actions >= 3; }, 5000));
  EXPECT_EQ(timer.Mode(), 2);
  timer.SetMode(0);
  // With the mode set to 0, no action may arrive in the next 50 ms.
  const int seen = timer.actions;
  QTest::qWait(50);
  EXPECT_EQ(timer.actions, seen);
}

TEST(Timer, SingleModeActsOnceAndTurnsItselfOff) {
  CountingTimer timer;
  timer.SetPeriod(5);
  int modeDuringAction = -1;
  // The handler reads mode 0, so single mode is already off by the time the action runs.
  timer.during = [&] { modeDuringAction = timer.Mode(); };
  timer.SetMode(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.actions == 1; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(timer.actions, 1);
  EXPECT_EQ(modeDuringAction, 0);
  EXPECT_EQ(timer.Mode(), 0);
}

TEST(Timer, AHandlerMaySwitchItsTimerOff) {
  CountingTimer timer;
  timer.SetPeriod(5);
  timer.during = [&] { timer.SetMode(0); };
  timer.SetMode(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.actions == 1; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(timer.actions, 1);
}

TEST(Timer, AHandlerThatRunsTheEventLoopGetsNoActionInsideItself) {
  CountingTimer timer;
  timer.SetPeriod(2);
  int depth = 0, deepest = 0;
  timer.during = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // The first action runs the event loop for 30 ms. A `deepest` of 1 proves that no action was
    // started inside it.
    if (timer.actions == 1) QTest::qWait(30);  // fifteen periods inside the first action
    --depth;
  };
  timer.SetMode(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.actions >= 3; }, 5000));
  timer.SetMode(0);
  EXPECT_EQ(deepest, 1);
}

TEST(Timer, BadPeriodsAndModesAreMended) {
  struct Case {
    const char* what;
    int period, mode;
    int heldPeriod, heldMode;
  };
  for (const Case& c : {Case{"a zero period becomes 1 ms", 0, 0, 1, 0},
                        Case{"a negative period becomes 1 ms", -20, 0, 1, 0},
                        Case{"an unknown mode is off", 20, 3, 20, 0},
                        Case{"a negative mode is off", 20, -1, 20, 0}}) {
    CountingTimer timer;
    timer.SetPeriod(c.period);
    timer.SetMode(c.mode);
    EXPECT_EQ(timer.Period(), c.heldPeriod) << c.what;
    EXPECT_EQ(timer.Mode(), c.heldMode) << c.what;
  }
}

TEST(Timer, AnOffTimerNeverActsAndItsPeriodCanChange) {
  CountingTimer timer;
  timer.SetPeriod(5);
  // Changing the period of an off timer must not start it.
  timer.SetPeriod(7);
  QTest::qWait(40);
  EXPECT_EQ(timer.actions, 0);
  EXPECT_EQ(timer.Period(), 7);
}

TEST(Timer, DestroyingARunningTimerStopsIt) {
  auto timer = std::make_unique<CountingTimer>();
  timer->SetPeriod(1);
  timer->SetMode(2);
  // The timer was running with a 1 ms period when destroyed. The 20 ms wait gives any action still
  // queued for it the chance to run.
  timer.reset();
  QTest::qWait(20);  // a pending action of the dead timer would touch freed memory
  SUCCEED();
}
