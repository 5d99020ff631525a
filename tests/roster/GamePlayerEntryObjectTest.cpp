/*
 * Tests the roster's two value types. A player entry's level decides whether it is present and
 * what level it saves, and a pair record counts wins per turn and draws, clamping at the 32-bit
 * limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/MatchTypes.h"
#include "roster/GamePlayerEntryObject.h"
#include "roster/GamePlayerEntryRecord.h"

namespace {
constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
}  // namespace

// A player made from an ID alone is named by that ID in decimal. ID 0 and negative IDs start at
// LevelFixed and are present, while a positive ID starts absent.
TEST(GamePlayerEntryObject, ANewPlayerIsNamedAfterItsIDAndRegisteredOnesStartAbsent) {
  struct Case {
    int32_t id;
    const char* name;
    int32_t level;
    bool present, mac;
  } cases[] = {{7, "7", LevelAbsent, false, false},
               {0, "0", LevelFixed, true, false},
               {-1, "-1", LevelFixed, true, true}};
  for (const Case& c : cases) {
    GamePlayerEntryObject p(c.id);
    EXPECT_EQ(p.RefID(), c.id);
    EXPECT_EQ(p.RefName(), c.name);
    EXPECT_EQ(p.RefLevel(), c.level) << c.id;
    EXPECT_EQ(p.IsPresent(), c.present) << c.id;
    EXPECT_EQ(p.IsMacPlayer(), c.mac) << c.id;
  }
}

// RefSaveLevel is the level written out. LevelToday saves as LevelAbsent, so a today player reads
// back absent, while every other level, including -4 and 9, is kept as given.
TEST(GamePlayerEntryObject, TodaysPlayersAreStoredAbsentAndOddLevelsAreKept) {
  struct Case {
    int32_t level;
    bool present;
    int32_t saved;
  } cases[] = {{LevelToday, true, LevelAbsent}, {LevelAlways, true, LevelAlways},
               {LevelAbsent, false, LevelAbsent}, {LevelFixed, true, LevelFixed},
               {-4, true, -4}, {9, false, 9}};
  for (const Case& c : cases) {
    GamePlayerEntryObject p(3);
    p.SetLevel(c.level);
    EXPECT_EQ(p.IsPresent(), c.present) << c.level;
    EXPECT_EQ(p.RefSaveLevel(), c.saved) << c.level;
    EXPECT_EQ(p.RefLevel(), c.level);
  }
  GamePlayerEntryObject p(3);
  p.SetName("");
  EXPECT_EQ(p.RefName(), "") << "an empty name is kept";
}

// ResistRecord counts ResultFirstWon for turn 0, ResultSecondWon for turn 1, and anything else,
// such as ResultNone or 2, as a draw. SetRecord replaces the counts, and MergeRecord adds to them:
// 4+1, 5+2, 6+3.
TEST(GamePlayerEntryRecord, CountsWinsOfEachTurnAndEverythingElseAsADraw) {
  GamePlayerEntryRecord r(4, -1, 0);
  EXPECT_EQ(r.RefWin0() + r.RefWin1() + r.RefDraw(), 0);
  for (int32_t result : {ResultFirstWon, ResultSecondWon, ResultSecondWon, ResultNone, 2})
    r.ResistRecord(result);
  EXPECT_EQ(r.RefWin0(), 1);
  EXPECT_EQ(r.RefWin1(), 2);
  EXPECT_EQ(r.RefDraw(), 2);
  EXPECT_EQ(r.RefID0(), 4);
  EXPECT_EQ(r.RefID1(), -1);
  EXPECT_EQ(r.RefType(), 0);

  r.SetRecord(4, 5, 6);
  r.MergeRecord(1, 2, 3);
  EXPECT_EQ(r.RefWin0(), 5);
  EXPECT_EQ(r.RefWin1(), 7);
  EXPECT_EQ(r.RefDraw(), 9);
  r.SetRecord(1, 2, 3);
  EXPECT_EQ(r.RefWin0(), 1);
  EXPECT_EQ(r.RefWin1(), 2);
  EXPECT_EQ(r.RefDraw(), 3);
}

// Adding clamps at both limits: Max-5 plus Max stays Max, and Min+5 plus Min stays Min. Sums in
// range, such as 10 + -20 or Max + Min = -1, come out exact.
TEST(GamePlayerEntryRecord, CountersStopAtThe32BitLimitsInsteadOfWrapping) {
  GamePlayerEntryRecord r(1, 2, 0);
  r.SetRecord(Max, Max - 1, Max);
  r.ResistRecord(ResultFirstWon);
  r.ResistRecord(ResultSecondWon);
  r.ResistRecord(ResultSecondWon);
  r.ResistRecord(7);
  EXPECT_EQ(r.RefWin0(), Max);
  EXPECT_EQ(r.RefWin1(), Max);
  EXPECT_EQ(r.RefDraw(), Max);

  r.SetRecord(Max - 5, Min + 5, 10);
  r.MergeRecord(Max, Min, -20);
  EXPECT_EQ(r.RefWin0(), Max);
  EXPECT_EQ(r.RefWin1(), Min);
  EXPECT_EQ(r.RefDraw(), -10) << "in range, an edited negative count still adds";
  r.MergeRecord(Min, Max, 0);
  EXPECT_EQ(r.RefWin0(), -1);
  EXPECT_EQ(r.RefWin1(), -1);
}
