/*
 * Checks SoundPlayer's priority queue, its volume table and saved volume codes, its priority mode
 * and its idle "sacrifice" sound. Every sound is a RecordingSound, whose shared log records each
 * start as a name and a volume. The fixture's PlayQueue helper clears that log, runs one PlayQueue
 * and returns the names started. Timing cases move the fixture's TestClock by hand, and the idle
 * interval is measured against it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Beep.h"
#include "support/RecordingSound.h"
#include "support/TestClock.h"
#include "toolkit/SoundPlayer.h"

namespace {

using Names = std::vector<std::string>;

class SoundPlayerTest : public ::testing::Test {
 protected:
  TestClock clock;
  SoundPlayer player;
  RecordingSound a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"}, silence{"silence"}, sample{"sample"};

  // The log is shared by every RecordingSound, so it is cleared before each test rather than per
  // sound.
  void SetUp() override { RecordingSound::Log().clear(); }

  // The names started by one PlayQueue.
  Names PlayQueue() {
    RecordingSound::Log().clear();
    player.PlayQueue();
    return RecordingSound::Names();
  }
};

TEST_F(SoundPlayerTest, QueuedSoundsPlayHighestPriorityFirstAndInPushOrderAmongEquals) {
  struct Case {
    const char* name;
    std::vector<int32_t> priorities;  // for a, b, c, d, e in turn
    Names played;
  };
  // Trace of "new one between": a and e (both 9) play in push order, then c and d (5), then b (1).
  for (const Case& t : {Case{"5, 7, 5", {5, 7, 5}, {"b", "a", "c"}},
                        Case{"equal priorities", {5, 5, 5, 5}, {"a", "b", "c", "d"}},
                        Case{"rising", {1, 2, 3, 4}, {"d", "c", "b", "a"}},
                        Case{"new one between", {9, 1, 5, 5, 9}, {"a", "e", "c", "d", "b"}},
                        Case{"one sound", {3}, {"a"}}}) {
    SCOPED_TRACE(t.name);
    RecordingSound* sounds[] = {&a, &b, &c, &d, &e};
    for (size_t i = 0; i < t.priorities.size(); ++i) player.PushQueue(sounds[i], t.priorities[i]);
    EXPECT_EQ(PlayQueue(), t.played);
    // A second call starting nothing shows that one PlayQueue drains the whole queue.
    EXPECT_EQ(PlayQueue(), Names{}) << "the queue is empty afterwards";
  }
}

// Sixteen entries fill the queue; the later pushes of a (9) and b (1) are both refused, and the
// queue is not reordered to make room.
TEST_F(SoundPlayerTest, TheSeventeenthPushIsDroppedWhateverItsPriority) {
  std::vector<std::unique_ptr<RecordingSound>> sixteen;
  Names expected;
  for (int i = 0; i < 16; ++i) {
    sixteen.push_back(std::make_unique<RecordingSound>("s" + std::to_string(i)));
    expected.push_back("s" + std::to_string(i));
    player.PushQueue(sixteen.back().get(), 5);
  }
  player.PushQueue(&a, 9);
  player.PushQueue(&b, 1);
  EXPECT_EQ(PlayQueue(), expected);
  player.PushQueue(&a, 9);
  EXPECT_EQ(PlayQueue(), Names{"a"}) << "room again after the queue was played";
}

// A null sound and every priority of 0 or less are refused; 1 is the lowest accepted.
TEST_F(SoundPlayerTest, PushesOfNoSoundOrOfAPriorityBelowOneAreDropped) {
  player.PushQueue(nullptr, 5);
  player.PushQueue(&a, 0);
  player.PushQueue(&b, -1);
  player.PushQueue(&c, INT32_MIN);
  player.PushQueue(&d, 1);
  EXPECT_EQ(PlayQueue(), Names{"d"});
}

// Index i saves as the letter 'A'+i and starts sounds at volumes[i], so index 3 saves "D" and
// plays at 35. Muting with index 9 before RestoreData shows that the code alone brings the index
// back.
TEST_F(SoundPlayerTest, TheVolumeTableHoldsBothWays) {
  const int volumes[] = {100, 70, 50, 35, 25, 17, 12, 8, 6};
  for (int32_t i = 0; i < 9; ++i) {
    const std::string code(1, char('A' + i));
    SCOPED_TRACE(code);
    player.SetVolume(i);
    EXPECT_TRUE(player.RefEnable());
    EXPECT_EQ(player.RefVolume(), i);
    EXPECT_EQ(player.SaveData().toStdString(), code);
    RecordingSound::Log().clear();
    player.Play(&a);
    EXPECT_EQ(RecordingSound::Log(), (std::vector<RecordingSound::Start>{{"a", volumes[i]}}));

    player.SetVolume(9);
    player.RestoreData(QString::fromStdString(code));
    EXPECT_EQ(player.RefVolume(), i);
    EXPECT_TRUE(player.RefEnable());
  }
}

// Any index outside 0..8 mutes: the index reads back as 9, the saved code is "0", and Play starts
// nothing. Restoring "0" mutes as well.
TEST_F(SoundPlayerTest, AVolumeOutsideTheTableMutesAsIndexNine) {
  for (int32_t index : {9, -1, 10, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(index);
    player.SetVolume(0);
    player.SetVolume(index);
    EXPECT_FALSE(player.RefEnable());
    EXPECT_EQ(player.RefVolume(), 9);
    EXPECT_EQ(player.SaveData(), "0");
    RecordingSound::Log().clear();
    player.Play(&a);
    EXPECT_TRUE(RecordingSound::Log().empty());
  }
  player.SetVolume(3);
  player.RestoreData("0");
  EXPECT_FALSE(player.RefEnable());
  EXPECT_EQ(player.RefVolume(), 9);
}

// Every code that is not one the table saves, the empty one included, restores index 0 and full
// volume 100.
TEST_F(SoundPlayerTest, AnUnknownVolumeCodeSelectsFullVolume) {
  for (const char* code : {"", "1", "AB", "a", "J", "00", " A", "\xef\xbc\xa1"}) {
    SCOPED_TRACE(code);
    player.SetVolume(9);
    player.RestoreData(QString::fromUtf8(code));
    EXPECT_TRUE(player.RefEnable());
    EXPECT_EQ(player.RefVolume(), 0);
    RecordingSound::Log().clear();
    player.Play(&a);
    EXPECT_EQ(RecordingSound::Log(), (std::vector<RecordingSound::Start>{{"a", 100}}));
  }
}

// Disabling reads back as index 99, not 9, yet still saves "0". Enabling again returns to index 0,
// not to the 4 set before.
TEST_F(SoundPlayerTest, SetEnableSwitchesBetweenFullVolumeAndIndex99) {
  player.SetVolume(4);
  player.SetEnable(false);
  EXPECT_FALSE(player.RefEnable());
  EXPECT_EQ(player.RefVolume(), 99);
  EXPECT_EQ(player.SaveData(), "0");
  player.Play(&a);
  EXPECT_TRUE(RecordingSound::Log().empty());
  player.SetEnable(true);
  EXPECT_EQ(player.RefVolume(), 0);
  player.Play(&a);
  EXPECT_EQ(RecordingSound::Log(), (std::vector<RecordingSound::Start>{{"a", 100}}));
}

// Each PlayQueue plays the head plus every entry above 6, keeps entries of 4 to 6, and drops the
// rest. Here a and b play, c is kept and d (3) is dropped.
TEST_F(SoundPlayerTest, PriorityModePlaysAboveSixKeepsFourToSixAndDropsTheRest) {
  player.SetPriorityMode(true);
  player.PushQueue(&c, 5);
  player.PushQueue(&d, 3);
  player.PushQueue(&a, 9);
  player.PushQueue(&b, 7);
  EXPECT_EQ(PlayQueue(), (Names{"a", "b"}));
  EXPECT_EQ(PlayQueue(), Names{"c"}) << "a kept entry plays as the next head";
  EXPECT_EQ(PlayQueue(), Names{});

  // a (6) plays only because it is the head; b and c are kept and d is dropped.
  player.PushQueue(&a, 6);
  player.PushQueue(&b, 4);
  player.PushQueue(&c, 5);
  player.PushQueue(&d, 2);
  EXPECT_EQ(PlayQueue(), Names{"a"});
  player.PushQueue(&e, 8);  // goes ahead of the kept ones
  EXPECT_EQ(PlayQueue(), (Names{"e"}));
  EXPECT_EQ(PlayQueue(), Names{"c"});
  EXPECT_EQ(PlayQueue(), Names{"b"}) << "the last kept one plays as the head";
  EXPECT_EQ(PlayQueue(), Names{});
}

// Interval 5 means 500 ms here. With a tick every 100 ms, the silence first sounds at 600 ms, and
// counting restarts from that start, so the next one comes at 1200 ms.
TEST_F(SoundPlayerTest, TheSacrificeSoundPlaysOnIdleTicksMoreThanItsIntervalAfterTheLastStart) {
  player.SetSacrifice(&silence, 5);
  EXPECT_EQ(PlayQueue(), Names{"silence"}) << "nothing has played yet";
  // One tick every 100 ms: 500 ms after the last start is not yet more than 500.
  Names ticks;
  for (int i = 1; i <= 12; ++i) {
    clock.AdvanceMs(100);
    ticks.push_back(PlayQueue().empty() ? "." : "S");
  }
  EXPECT_EQ(ticks, (Names{".", ".", ".", ".", ".", "S", ".", ".", ".", ".", ".", "S"}));

  // A queued sound, and the volume menu's sample played directly, restart the count.
  clock.AdvanceMs(300);
  player.PushQueue(&a, 5);
  EXPECT_EQ(PlayQueue(), Names{"a"});
  clock.AdvanceMs(500);
  EXPECT_EQ(PlayQueue(), Names{});
  player.Play(&sample);
  clock.AdvanceMs(500);
  EXPECT_EQ(PlayQueue(), Names{});
  // One microsecond past 500 ms is enough to count as "more than".
  clock.AdvanceUs(1);
  EXPECT_EQ(PlayQueue(), Names{"silence"});
}

// At volume 9 the queued a and b are discarded without a start, so the last start stays at time 0.
// Once sound is back on, the next idle tick plays the silence at once.
TEST_F(SoundPlayerTest, WithSoundOffTheQueueEmptiesSilentlyAndTheIdleCountIsNotRenewed) {
  player.SetSacrifice(&silence, 5);
  player.PlayQueue();  // starts the silence at the start time
  player.SetVolume(9);
  player.PushQueue(&a, 5);
  player.PushQueue(&b, 7);
  clock.AdvanceMs(300);
  EXPECT_EQ(PlayQueue(), Names{});
  clock.AdvanceMs(300);
  EXPECT_EQ(PlayQueue(), Names{}) << "the sacrifice test passes, but nothing sounds";
  player.SetVolume(2);
  EXPECT_EQ(PlayQueue(), Names{"silence"}) << "the queue was emptied; the count was not renewed";
}

// A null sacrifice sound disables idle play. Interval 0 plays on any tick where the clock has
// moved since the last start.
TEST_F(SoundPlayerTest, NoSacrificeSoundMeansSilentIdleTicks) {
  player.SetSacrifice(&silence, 5);
  player.SetSacrifice(nullptr, 5);
  clock.AdvanceMs(10'000);
  EXPECT_EQ(PlayQueue(), Names{});
  player.SetSacrifice(&silence, 0);
  EXPECT_EQ(PlayQueue(), Names{"silence"});
  EXPECT_EQ(PlayQueue(), Names{}) << "interval 0 needs the clock to move";
  clock.AdvanceUs(1);
  EXPECT_EQ(PlayQueue(), Names{"silence"});
}

// 30,000 units of 100 ms is 3,000,000 ms, or 3,000,000,000 µs, which is above the 32-bit signed
// maximum of 2,147,483,647. The checks around the 50-minute mark show it still counts as 50
// minutes.
TEST_F(SoundPlayerTest, ALongSacrificeIntervalDoesNotWrapIntoEveryTick) {
  player.SetSacrifice(&silence, 30'000);  // 50 minutes: past the 32-bit product
  player.Play(&sample);
  clock.AdvanceMs(100);
  EXPECT_EQ(PlayQueue(), Names{});
  clock.AdvanceMs(50 * 60'000 - 100);
  EXPECT_EQ(PlayQueue(), Names{});
  clock.AdvanceUs(1);
  EXPECT_EQ(PlayQueue(), Names{"silence"});
}

// Constructor returns to index 0, normal mode and an empty queue. It keeps the interval and the
// last start, so 400 ms later nothing is due yet.
TEST_F(SoundPlayerTest, ConstructorResetsVolumeAndQueueButKeepsTheSacrifice) {
  EXPECT_EQ(player.VersionInfo(), "2012-05-19,1");
  player.SetSacrifice(&silence, 5);
  player.PlayQueue();
  player.SetVolume(9);
  player.SetPriorityMode(true);
  player.PushQueue(&a, 5);
  player.Constructor();
  EXPECT_TRUE(player.RefEnable());
  EXPECT_EQ(player.RefVolume(), 0);
  EXPECT_EQ(player.SacrificeInterval, 5);
  clock.AdvanceMs(400);
  EXPECT_EQ(PlayQueue(), Names{}) << "queue empty, last start kept";
  player.PushQueue(&a, 5);
  player.PushQueue(&b, 2);
  EXPECT_EQ(PlayQueue(), (Names{"a", "b"})) << "back in normal mode";
}

// Both SetVolume(9) and SetEnable(false) silence Beep. The handler is reset so later tests do not
// count beeps.
TEST_F(SoundPlayerTest, BeepSoundsOnlyWhileSoundIsOn) {
  int beeps = 0;
  platform::SetSystemBeepHandler([&] { ++beeps; });
  player.Beep();
  player.SetVolume(9);
  player.Beep();
  player.SetEnable(false);
  player.Beep();
  platform::SetSystemBeepHandler({});
  EXPECT_EQ(beeps, 1);
}

// Play(nullptr) starts nothing and so does not renew the count; 600 ms after the silence it is due
// again.
TEST_F(SoundPlayerTest, PlayingNoSoundDoesNothing) {
  player.SetSacrifice(&silence, 5);
  player.PlayQueue();
  clock.AdvanceMs(600);
  player.Play(nullptr);
  EXPECT_EQ(PlayQueue(), Names{"silence"}) << "no start, so no renewed count";
}

}  // namespace
