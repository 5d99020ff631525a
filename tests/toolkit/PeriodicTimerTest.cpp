#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/TestClock.h"
#include "toolkit/PeriodicThread.h"
#include "toolkit/PeriodicTimer.h"

namespace {

class ProbeTimer : public PeriodicTimer {
 public:
  using PeriodicTimer::TimingTest;
};

// One clock, one timer and a log of its actions; the test polls by hand at chosen
// clock readings, in milliseconds after the start.
class PeriodicTimerTest : public ::testing::Test {
 protected:
  static constexpr double Start = 1'000'000.0;

  TestClock clock{Start};
  ProbeTimer timer;
  std::vector<double> actionTimes;  // ms after the start, read when the handler began
  std::vector<int32_t> rates;
  // Runs inside each action, after it is logged.
  std::function<void()> during;

  void SetUp() override {
    timer.PeriodicAction = [this](PeriodicTimer& sender, int32_t rate) {
      EXPECT_EQ(&sender, &timer);
      actionTimes.push_back(Ms());
      rates.push_back(rate);
      if (during) during();
    };
  }

  double Ms() const { return (clock.Now() - Start) / 1000.0; }

  // One poll at the given time; answers whether it ran an action.
  bool PollAt(double ms) {
    clock.Set(Start + ms * 1000.0);
    const size_t before = actionTimes.size();
    timer.TimingTest();
    EXPECT_LE(actionTimes.size(), before + 1) << "two actions in the poll at " << ms;
    return actionTimes.size() > before;
  }

  // Polls at first, first + step, ... up to last; answers the polls that ran an action.
  std::vector<double> PollEvery(double first, double step, double last) {
    std::vector<double> acted;
    for (double t = first; t <= last + 1e-9; t += step)
      if (PollAt(t)) acted.push_back(t);
    return acted;
  }

  void Start20x100(int32_t skip = 0) {
    timer.Setup(20, 100);
    timer.TimerStart(skip);
  }
};

TEST_F(PeriodicTimerTest, ActionsComeAtTheFirstPollAfterEachMultipleOfTheInterval) {
  struct Case {
    const char* name;
    double first, step;
  };
  for (const Case& c : {Case{"polls off the grid", 7, 20}, Case{"polls on the grid", 20, 20},
                        Case{"irregular step", 13, 13}, Case{"slow polls", 33, 33},
                        Case{"fast polls", 0.25, 0.5}}) {
    SCOPED_TRACE(c.name);
    TestClock local{Start};
    ProbeTimer t;
    std::vector<double> times;
    t.PeriodicAction = [&](PeriodicTimer&, int32_t) { times.push_back((local.Now() - Start) / 1000); };
    t.Setup(20, 100);
    t.TimerStart(0);
    std::vector<double> polls, expected;
    for (double p = c.first; p <= 1000; p += c.step) polls.push_back(p);
    // A poll exactly at a multiple is not yet after it: the test is strict.
    for (int k = 1; k * 100 < polls.back(); ++k)
      for (double p : polls)
        if (p > k * 100) {
          expected.push_back(p);
          break;
        }
    for (double p : polls) {
      local.Set(Start + p * 1000);
      t.Event_Action();
    }
    EXPECT_EQ(times, expected);
  }
}

TEST_F(PeriodicTimerTest, ABacklogIsWorkedOffOneActionPerPollThenTheScheduleHolds) {
  Start20x100();
  EXPECT_EQ(PollEvery(10, 20, 110), (std::vector<double>{110}));
  // The polls stop; the actions due at 200, 300, 400 and 500 fall behind.
  EXPECT_EQ(PollEvery(530, 20, 810), (std::vector<double>{530, 550, 570, 590, 610, 710, 810}));
  EXPECT_EQ(rates, std::vector<int32_t>(8, 0));
}

TEST_F(PeriodicTimerTest, AnActionEndingMoreThanFiveIntervalsLateRestartsTheSchedule) {
  struct Case {
    const char* name;
    double lateAtEnd;  // ms after it was due
    int32_t nextRate;
    double nextAction;
  };
  // The first action is due at 100 and runs in the poll at 110.
  for (const Case& c : {Case{"501 ms late is an overload", 501, -491, 702},
                        Case{"500 ms late is not", 500, 490, 601}}) {
    SCOPED_TRACE(c.name);
    actionTimes.clear();
    rates.clear();
    timer.TimerStop();
    clock.Set(Start);
    Start20x100();
    during = [&] { clock.Set(Start + (100 + c.lateAtEnd) * 1000); };
    ASSERT_TRUE(PollAt(110));
    during = nullptr;
    const auto acted = PollEvery(c.lateAtEnd + 101, 1, 800);
    ASSERT_FALSE(acted.empty());
    EXPECT_EQ(acted.front(), c.nextAction);
    EXPECT_EQ(rates[1], c.nextRate);
  }
}

TEST_F(PeriodicTimerTest, TheOverloadMarkLastsOneActionOnly) {
  Start20x100();
  during = [&] { clock.AdvanceMs(600); };
  ASSERT_TRUE(PollAt(110));  // ends at 710
  during = nullptr;
  PollEvery(711, 20, 1100);
  ASSERT_GE(rates.size(), 3u);
  EXPECT_EQ(rates[1], -600);
  EXPECT_EQ(rates[2], 0);
}

TEST_F(PeriodicTimerTest, EachActionCarriesThePreviousActionsDurationInPercentRoundedDown) {
  struct Case {
    const char* name;
    double durationMs;
    int32_t rate;
  };
  for (const Case& c : {Case{"37 ms", 37, 37}, Case{"0.4 ms", 0.4, 0}, Case{"99.99 ms", 99.99, 99},
                        Case{"longer than the interval", 250, 250},
                        Case{"a 30-day clock jump: held at the 32-bit limit, and overloaded",
                             30.0 * 24 * 3600 * 1000, -INT32_MAX}}) {
    SCOPED_TRACE(c.name);
    actionTimes.clear();
    rates.clear();
    timer.TimerStop();
    clock.Set(Start);
    Start20x100();
    during = [&] { clock.AdvanceMs(c.durationMs); };
    ASSERT_TRUE(PollAt(110));
    during = nullptr;
    PollEvery(400, 20, 500);
    ASSERT_GE(rates.size(), 2u);
    EXPECT_EQ(rates[0], 0) << "the first action after a start";
    EXPECT_EQ(rates[1], c.rate);
  }
}

TEST_F(PeriodicTimerTest, AStopClearsTheLoadRateAndTheOverloadMark) {
  Start20x100();
  during = [&] { clock.AdvanceMs(700); };
  ASSERT_TRUE(PollAt(110));
  during = nullptr;
  timer.TimerStop();
  clock.Set(Start + 2'000'000);
  timer.TimerStart(0);
  EXPECT_EQ(PollEvery(2010, 20, 2110), (std::vector<double>{2110}));
  EXPECT_EQ(rates.back(), 0);
}

TEST_F(PeriodicTimerTest, SkippedActionsRaiseNothingAndKeepTheSchedule) {
  Start20x100(3);
  EXPECT_EQ(PollEvery(10, 20, 590), (std::vector<double>{410, 510}));
  EXPECT_EQ(rates, (std::vector<int32_t>{0, 0}));
}

TEST_F(PeriodicTimerTest, AStandingClockFallsBackToCountingPolls) {
  struct Case {
    const char* name;
    bool lowLoad;
    std::vector<int> actingPolls;  // 1-based poll numbers
  };
  // Period 20 × 6 polls > 100, while 20 × 5 is not; in low-load mode the timer's
  // period is the interval itself.
  for (const Case& c : {Case{"period 20", false, {6, 12, 18}}, Case{"low-load", true, {2, 4, 6, 8, 10, 12, 14, 16, 18}}}) {
    SCOPED_TRACE(c.name);
    clock.Set(Start);
    ProbeTimer t;
    int polls = 0;
    std::vector<int> acting;
    t.PeriodicAction = [&](PeriodicTimer&, int32_t) { acting.push_back(polls); };
    t.SetLowLoadMode(c.lowLoad);
    t.Setup(20, 100);
    t.TimerStart(0);
    EXPECT_EQ(t.Period(), c.lowLoad ? 100 : 20);
    for (polls = 1; polls <= 18; ++polls) t.TimingTest();
    EXPECT_EQ(acting, c.actingPolls);
  }
}

TEST_F(PeriodicTimerTest, AClockGoingBackRestartsTheScheduleFromThatPollsReading) {
  Start20x100();
  EXPECT_EQ(PollEvery(10, 20, 310), (std::vector<double>{110, 210, 310}));
  // Back by a second: every reading is now below the schedule point, so polls count,
  // and the sixth since the last action acts and restarts the schedule from its
  // reading (-540); the next is due at -440.
  EXPECT_EQ(PollEvery(-640, 20, -300), (std::vector<double>{-540, -420, -320}));
}

TEST_F(PeriodicTimerTest, TimerSyncMattersOnlyInsideAnAction) {
  struct Case {
    const char* name;
    bool inside;
    double secondAction;
  };
  // The first action runs at 110 and takes 30 ms.
  for (const Case& c : {Case{"inside: next due one interval after the action ended", true, 250},
                        Case{"between polls: no effect", false, 210}}) {
    SCOPED_TRACE(c.name);
    actionTimes.clear();
    timer.TimerStop();
    clock.Set(Start);
    Start20x100();
    during = [&] {
      clock.AdvanceMs(30);
      if (c.inside) timer.TimerSync();
    };
    ASSERT_TRUE(PollAt(110));
    during = nullptr;
    if (!c.inside) timer.TimerSync();
    const auto acted = PollEvery(150, 20, 290);
    ASSERT_FALSE(acted.empty());
    EXPECT_EQ(acted.front(), c.secondAction);
  }
}

TEST_F(PeriodicTimerTest, StartAndStopRaiseTheirEventsAndStepThroughTheStatuses) {
  std::vector<std::string> log;
  timer.PeriodicStart = [&](PeriodicTimer& s) {
    EXPECT_EQ(&s, &timer);
    log.push_back("start " + std::to_string(s.RefStatus()));
  };
  timer.PeriodicStop = [&](PeriodicTimer& s) {
    EXPECT_EQ(&s, &timer);
    log.push_back("stop " + std::to_string(s.RefStatus()));
  };
  EXPECT_EQ(timer.RefStatus(), 0);
  EXPECT_EQ(timer.VersionInfo(), "2012-05-27,1");
  Start20x100();
  EXPECT_EQ(timer.RefStatus(), 1);
  EXPECT_EQ(timer.Mode(), 2);
  EXPECT_EQ(timer.Period(), 20);
  timer.TimerStop();
  EXPECT_EQ(timer.RefStatus(), 0);
  EXPECT_EQ(timer.Mode(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"start 9", "stop 9"}));
}

TEST_F(PeriodicTimerTest, CallsInTheWrongStateAreIgnored) {
  int starts = 0, stops = 0;
  timer.PeriodicStart = [&](PeriodicTimer&) { ++starts; };
  timer.PeriodicStop = [&](PeriodicTimer&) { ++stops; };
  timer.TimerStop();
  EXPECT_EQ(stops, 0) << "stop while stopped";
  Start20x100();
  clock.AdvanceMs(50);
  timer.TimerStart(0);
  timer.Setup(5, 1000);
  timer.SetLowLoadMode(true);
  timer.SetThreadMode(true);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(timer.Period(), 20);
  EXPECT_FALSE(timer.RefThreadMode());
  clock.Set(Start + 150'000);
  timer.ExternalTrigger();  // only the thread's polls count in thread mode
  EXPECT_TRUE(actionTimes.empty());
  // Neither the second start nor the Setup moved the schedule.
  EXPECT_EQ(PollEvery(110, 100, 310), (std::vector<double>{110, 210, 310}));
}

TEST_F(PeriodicTimerTest, PeriodAndIntervalAreMendedAtStart) {
  struct Case {
    int32_t period, interval;
    int timerPeriod;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{-5, 100, 1}, Case{50, 20, 20}, Case{20, -3, 1}}) {
    SCOPED_TRACE(std::to_string(c.period) + ", " + std::to_string(c.interval));
    timer.TimerStop();
    timer.Setup(c.period, c.interval);
    timer.TimerStart(0);
    EXPECT_EQ(timer.Period(), c.timerPeriod);
  }
  // Interval 0 became 1 ms: an action at each poll more than 1 ms after the last due.
  timer.TimerStop();
  clock.Set(Start);
  timer.Setup(0, 0);
  timer.TimerStart(0);
  EXPECT_EQ(PollEvery(0.5, 0.5, 3.5), (std::vector<double>{1.5, 2.5, 3.5}));
}

// A handler that stops, restarts or destroys its own clock leaves the poll nothing to
// finish: the new state must survive it.
TEST_F(PeriodicTimerTest, AHandlerMayStopRestartOrDestroyItsClock) {
  Start20x100();
  during = [&] {
    clock.AdvanceMs(40);
    timer.TimerStop();
  };
  ASSERT_TRUE(PollAt(110));
  during = nullptr;
  EXPECT_EQ(timer.RefStatus(), 0);
  timer.TimerStart(0);  // at 150
  EXPECT_EQ(PollEvery(160, 20, 260), (std::vector<double>{260})) << "scheduled from the restart";
  EXPECT_EQ(rates.back(), 0) << "the stop's cleared rate is kept";

  during = [&] {
    timer.TimerStop();
    timer.TimerStart(0);  // at 360
  };
  ASSERT_TRUE(PollAt(360));
  during = nullptr;
  EXPECT_EQ(PollEvery(380, 20, 480), (std::vector<double>{480}));

  auto owned = std::make_unique<PeriodicTimer>();
  int actions = 0;
  owned->PeriodicAction = [&](PeriodicTimer&, int32_t) {
    ++actions;
    owned.reset();
  };
  owned->Setup(20, 100);
  owned->TimerStart(0);
  clock.AdvanceMs(150);
  owned->Event_Action();
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(owned, nullptr);
}

// Thread mode. The thread polls through the event loop, so these tests let it run under
// a clock that moves 0.25 ms on every reading: the outcome depends on the readings
// alone, never on the machine's speed.
class SteppingClock {
 public:
  SteppingClock() {
    platform::SetMicrosecondClock([this] { return now_ += 250; });
  }
  ~SteppingClock() { platform::SetMicrosecondClock({}); }
  double Peek() const { return now_; }

 private:
  double now_ = 1'000'000;
};

// Runs the event loop until done() holds; gives up after ten seconds so that a clock
// that never polls fails the test instead of hanging it.
template <class Done>
void RunEventsUntil(Done done) {
  QElapsedTimer bail;
  bail.start();
  while (!done() && bail.elapsed() < 10'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::usleep(100);
  }
}

TEST(PeriodicTimerThreadMode, TheThreadPollsOnTheIntervalsScheduleUntilStopped) {
  SteppingClock clock;
  PeriodicTimer timer;
  timer.SetThreadMode(true);
  EXPECT_TRUE(timer.RefThreadMode());
  timer.Setup(20, 100);
  std::vector<double> late;  // ms after the due time
  const double start = clock.Peek();
  timer.PeriodicAction = [&](PeriodicTimer& t, int32_t) {
    const double ms = (clock.Peek() - start) / 1000;
    late.push_back(ms - 100.0 * late.size() - 100);
    if (late.size() == 4 || ms > 5000) t.TimerStop();
  };
  timer.TimerStart(0);
  EXPECT_EQ(timer.RefStatus(), 2);
  EXPECT_EQ(timer.Mode(), 0) << "the platform timer stays off";
  RunEventsUntil([&] { return timer.RefStatus() == 0; });
  ASSERT_EQ(late.size(), 4u);
  // Polls come about once a millisecond; each action at the first one after its due time.
  for (double l : late) {
    EXPECT_GT(l, 0);
    EXPECT_LE(l, 2);
  }
}

TEST(PeriodicTimerThreadMode, TheFirstPollComes15MsAfterTheStart) {
  SteppingClock clock;
  PeriodicTimer timer;
  timer.SetThreadMode(true);
  timer.Setup(1, 1);
  const double start = clock.Peek();
  double first = -1;
  timer.PeriodicAction = [&](PeriodicTimer& t, int32_t) {
    first = (clock.Peek() - start) / 1000;
    t.TimerStop();
  };
  timer.TimerStart(0);
  RunEventsUntil([&] { return timer.RefStatus() == 0; });
  EXPECT_GT(first, 15);
  EXPECT_LE(first, 16.5);
}

TEST(PeriodicTimerThreadMode, AStopAndStartInsideAnActionKeepsThePollsComing) {
  SteppingClock clock;
  PeriodicTimer timer;
  timer.SetThreadMode(true);
  timer.Setup(20, 100);
  int actions = 0;
  timer.PeriodicAction = [&](PeriodicTimer& t, int32_t) {
    if (++actions == 2) {
      t.TimerStop();
      t.TimerStart(0);
    }
    if (actions == 4) t.TimerStop();
  };
  timer.TimerStart(0);
  RunEventsUntil([&] { return timer.RefStatus() == 0; });
  EXPECT_EQ(actions, 4);
}

TEST(PeriodicTimerThreadMode, DroppingTheThreadModeReturnsToThePlatformTimer) {
  PeriodicTimer timer;
  timer.SetThreadMode(true);
  timer.SetThreadMode(false);
  EXPECT_FALSE(timer.RefThreadMode());
  timer.Setup(5, 10);
  int actions = 0;
  timer.PeriodicAction = [&](PeriodicTimer& t, int32_t) {
    if (++actions == 3) t.TimerStop();
  };
  timer.TimerStart(0);
  EXPECT_EQ(timer.RefStatus(), 1);
  EXPECT_EQ(timer.Mode(), 2);
  RunEventsUntil([&] { return timer.RefStatus() == 0; });
  EXPECT_EQ(actions, 3);
}

TEST(PeriodicTimerThreadMode, AHandlerMayDestroyTheClockWhileItsThreadPolls) {
  SteppingClock clock;
  auto timer = std::make_unique<PeriodicTimer>();
  timer->SetThreadMode(true);
  timer->Setup(20, 100);
  timer->PeriodicAction = [&](PeriodicTimer&, int32_t) { timer.reset(); };
  timer->TimerStart(0);
  RunEventsUntil([&] { return timer == nullptr; });
  EXPECT_EQ(timer, nullptr);
  // The thread's body must have ended without touching the dead objects.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

TEST(PeriodicTimerThreadMode, AHandlerMayDestroyTheClockOnThePlatformTimerToo) {
  auto timer = std::make_unique<PeriodicTimer>();
  timer->Setup(1, 2);
  int actions = 0;
  timer->PeriodicAction = [&](PeriodicTimer&, int32_t) {
    ++actions;
    timer.reset();
  };
  timer->TimerStart(0);
  RunEventsUntil([&] { return timer == nullptr; });
  EXPECT_EQ(timer, nullptr);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(actions, 1);
}

TEST(PeriodicThread, VersionAndANoOwnerRunDoNothing) {
  PeriodicThread thread;
  EXPECT_EQ(thread.VersionInfo(), "2012-05-25,1");
  thread.Run();
  RunEventsUntil([&] { return !thread.IsRunning(); });
  EXPECT_FALSE(thread.IsRunning());
}

}  // namespace
