/*
 * Checks the roster model through the Roster fixture, whose Set() and Seats() render the player
 * set and the two seats as names. It covers how the player set is rebuilt from the entry switch,
 * the player levels and the computer players, and how seats are kept by ID across rebuilds. It
 * also covers how results are counted per ordered pair of IDs and game type. Most tests follow one
 * order of calls: add players, set the switch, Rebuild, Seat, change something, then Rebuild
 * again. The switch and roster edits take effect only at a rebuild.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RosterFixture.h"
#include "common/MatchTypes.h"

// A freshly made model has one null human slot and one game type. Initialize fills slot 0 with the
// main player (ID 0, LevelFixed) and makes a separate default player that also has ID 0. The
// player set then holds only that default player, because no computer players are defined yet.
TEST(GamePlayerEntryModel, AsMadeAndAfterInitialize) {
  GamePlayerEntryModel made;
  EXPECT_EQ(made.HumanPlayers().size(), 1u);
  EXPECT_EQ(made.HumanPlayers()[0], nullptr) << "one empty slot until Initialize";
  EXPECT_TRUE(made.PlayerSet().empty());
  EXPECT_EQ(made.GameTypes().size(), 1u);
  EXPECT_FALSE(made.RefEntryChanged());
  EXPECT_EQ(made.RefDefaultPlayer(), nullptr);
  EXPECT_EQ(made.RefCurrentPlayerName(0), "");
  EXPECT_EQ(made.RefCurrentPlayerType(1), PlayerTypeHuman);
  EXPECT_EQ(made.RefCurrentWin0(), 0);

  GamePlayerEntryModel m;
  m.Initialize();
  ASSERT_EQ(m.HumanPlayers().size(), 1u);
  EXPECT_EQ(m.HumanPlayers()[0]->RefID(), 0);
  EXPECT_EQ(m.HumanPlayers()[0]->RefName(), "権兵衛");
  EXPECT_EQ(m.HumanPlayers()[0]->RefLevel(), LevelFixed);
  EXPECT_EQ(m.RefDefaultPlayer()->RefName(), "人間");
  EXPECT_EQ(m.RefDefaultPlayer()->RefID(), 0);
  ASSERT_EQ(m.PlayerSet().size(), 1u);
  EXPECT_EQ(m.PlayerSet()[0], m.RefDefaultPlayer());
  EXPECT_EQ(m.RefCurrentPlayerIndex(0), 0);
  EXPECT_EQ(m.RefCurrentPlayerIndex(1), 0);
  EXPECT_FALSE(m.RefEntryChanged()) << "marked, then cleared by the first rebuild";
  EXPECT_FALSE(m.RefEntryEnable());
  EXPECT_FALSE(m.RefCurrentEnable());
  EXPECT_FALSE(m.RefGameBusy());
  EXPECT_EQ(m.RefLastID(), 0);
  EXPECT_EQ(m.GameTypes(), std::vector<std::string>{""});
  EXPECT_TRUE(m.MacPlayers().empty());
  EXPECT_TRUE(m.GameRecords().empty());
}

// Each case adds its players in order, sets the switch and rebuilds. With the switch off, the set
// is the default player and then the computer. With it on, the set is the main player, each
// present human in roster order, then the computer. Levels -4 and 0 count as present and 9 does
// not, and RefCurrentEnable follows the switch once rebuilt.
TEST(GamePlayerEntryModel, ThePlayerSetFollowsTheSwitchAndTheLevels) {
  struct Case {
    const char* name;
    bool on;
    std::vector<std::pair<const char*, int32_t>> players;
    const char* set;
  } cases[] = {
      {"off: the default player and the computer", false, {{"X", 1}}, "人間,Mac"},
      {"on: main player, present players in roster order, computer", true,
       {{"X", LevelAlways}, {"Y", LevelToday}, {"Z", LevelAbsent}}, "権兵衛,X,Y,Mac"},
      {"odd levels from an edited file: below 3 present", true, {{"N", -4}, {"F", 0}, {"H", 9}},
       "権兵衛,N,F,Mac"},
      {"on with nobody present", true, {{"Z", LevelAbsent}}, "権兵衛,Mac"},
  };
  for (const Case& c : cases) {
    Roster r;
    int32_t id = 0;
    // IDs start at 1 because ID 0 is the main player's.
    for (const auto& [name, level] : c.players) r.Add(++id, name, level);
    r.SetEntryEnable(c.on);
    r.Rebuild();
    EXPECT_EQ(r.Set(), c.set) << c.name;
    EXPECT_EQ(r.RefCurrentEnable(), c.on) << c.name;
    EXPECT_EQ(r.RefPlayerCount(), static_cast<int32_t>(r.PlayerSet().size()));
  }
}

// MakePlayerSet returns whether it rebuilt, and it rebuilds only when the entry mark is set and no
// game is running. Turning the switch on without marking changes nothing, and a marked rebuild
// asked for during a game is refused.
TEST(GamePlayerEntryModel, RebuildsOnlyWhenMarkedAndNeverDuringAGame) {
  Roster r;
  r.MakePlayerSet();
  r.Add(1, "X", LevelAlways);
  r.SetEntryEnable(true);
  EXPECT_FALSE(r.MakePlayerSet()) << "not marked";
  EXPECT_EQ(r.Set(), "人間,Mac");
  r.MarkEntryChanged();
  r.GameStart();
  EXPECT_FALSE(r.MakePlayerSet()) << "a game runs";
  EXPECT_EQ(r.Set(), "人間,Mac");
  r.GameEnd(ResultFirstWon);
  // The mark outlived the game, so the rebuild refused during play runs now that GameEnd has
  // cleared the busy state.
  EXPECT_TRUE(r.MakePlayerSet());
  EXPECT_EQ(r.Set(), "権兵衛,X,Mac");
  EXPECT_FALSE(r.MakePlayerSet()) << "the mark is cleared";
}

// Seats are remembered by player ID, not by index. After a change and a rebuild, each seat returns
// to the player with the same ID if that player is still in the set, and otherwise falls to entry
// 0 of the new set. Entry 0 is the main player when the switch is on and the default player when
// it is off. The base set is 権兵衛, X, Y, Mac.
TEST(GamePlayerEntryModel, SeatsAreKeptByIDAcrossRebuilds) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::function<void(Roster&)> change;
    const char* seats;
  } cases[] = {
      {"a seated player made absent gives the seat to entry 0; the other follows its player",
       "Y", "Mac", [](Roster& r) { r.HumanPlayers()[2]->SetLevel(LevelAbsent); },
       "権兵衛/Mac"},
      {"a player moving up keeps its seat", "Y", "X",
       [](Roster& r) { r.ExchangeHumanPlayers(1, 2); }, "Y/X"},
      {"switching the roster off hands the main player's seat to the default player",
       "権兵衛", "X", [](Roster& r) { r.SetEntryEnable(false); }, "人間/人間"},
      {"a deleted player's seat goes to entry 0", "X", "Y",
       [](Roster& r) { r.RemoveHumanPlayer(1); }, "権兵衛/Y"},
  };
  for (const Case& c : cases) {
    Roster r;
    r.Add(1, "X", LevelAlways);
    r.Add(2, "Y", LevelToday);
    r.SetEntryEnable(true);
    r.Rebuild();
    r.Seat(c.first, c.second);
    c.change(r);
    r.Rebuild();
    EXPECT_EQ(r.Seats(), c.seats) << c.name;
  }
}

// With the switch off the set is 人間 then Mac, so Mac sits at index 1. After switching on and
// rebuilding, the set is 権兵衛, X, Mac, so turn 1 follows Mac's ID to index 2, and turn 0 goes to
// the main player at index 0.
TEST(GamePlayerEntryModel, SwitchingTheRosterOnMovesMacAndTheDefaultPlayersSeat) {
  Roster r;
  r.Add(1, "X", LevelAlways);
  r.Rebuild();
  r.Seat("人間", "Mac");
  EXPECT_EQ(r.RefCurrentPlayerIndex(1), 1);
  r.SetEntryEnable(true);
  r.Rebuild();
  EXPECT_EQ(r.Seats(), "権兵衛/Mac");
  EXPECT_EQ(r.RefCurrentPlayerIndex(1), 2) << "Mac moved to the end, and its seat with it";
  EXPECT_EQ(r.RefCurrentPlayerType(0), PlayerTypeHuman);
  EXPECT_EQ(r.RefCurrentPlayerType(1), PlayerTypeComputer);
}

// Two entries share ID 4 and both enter the set. Rebuilding resolves each seat by ID to the later
// entry B, and ID lookups agree: SarchPlayerEntry finds B, and GetEntryOrder gives B's index 2.
TEST(GamePlayerEntryModel, EqualIDsFromAnEditedFileSeatTheLastOfThem) {
  Roster r;
  r.Add(4, "A", LevelAlways);
  r.Add(4, "B", LevelAlways);
  r.SetEntryEnable(true);
  r.Rebuild();
  r.Seat("A", "A");
  r.Rebuild();
  EXPECT_EQ(r.Seats(), "B/B");
  EXPECT_EQ(r.SarchPlayerEntry(4)->RefName(), "B");
  EXPECT_EQ(r.GetEntryOrder(4), 2);
}

// RemoveHumanPlayer drops the roster's pointer, but the player set still holds one. Seats and
// names therefore keep answering for X until the next rebuild releases it, and the seat then falls
// to entry 0.
TEST(GamePlayerEntryModel, ADeletedPlayerStaysValidInThePlayerSetUntilTheNextRebuild) {
  Roster r;
  r.Add(1, "X", LevelAlways);
  r.SetEntryEnable(true);
  r.Rebuild();
  r.Seat("X", "Mac");
  std::weak_ptr<GamePlayerEntryObject> x = r.HumanPlayers()[1];
  r.RemoveHumanPlayer(1);
  EXPECT_EQ(r.SarchPlayerEntry(1), nullptr) << "gone from the roster";
  EXPECT_FALSE(x.expired()) << "still held by the player set";
  EXPECT_EQ(r.Seats(), "X/Mac");
  EXPECT_EQ(r.RefPlayerName(1), "X");
  r.Rebuild();
  EXPECT_TRUE(x.expired());
  EXPECT_EQ(r.Seats(), "権兵衛/Mac");
}

// A GameEnd with no GameStart before it counts nothing. Each ordered pair (first ID, second ID)
// and game type keeps its own wins per turn and draws. Swapping the seats selects another record,
// so the current counters restart at zero, and a player seated at both turns gets a record for the
// pair (1, 1).
TEST(GamePlayerEntryModel, CountsAGameOnceForTheOrderedPairAfterAStart) {
  Roster r;
  r.Add(1, "X", LevelAlways);
  r.SetEntryEnable(true);
  r.Rebuild();
  r.Seat("X", "Mac");

  r.GameEnd(ResultFirstWon);
  EXPECT_EQ(r.Record(1, -1), "none") << "no GameStart came before";
  r.Play(ResultFirstWon);
  r.Play(ResultSecondWon);
  // This GameEnd follows a game that has already ended, so it adds nothing to 1/1/0.
  r.GameEnd(ResultSecondWon);
  EXPECT_EQ(r.Record(1, -1), "1/1/0") << "a second GameEnd is ignored";
  EXPECT_EQ(r.RefCurrentWin0(), 1);
  EXPECT_EQ(r.RefCurrentWin1(), 1);

  r.Play(ResultNone);
  r.Play(7);
  EXPECT_EQ(r.Record(1, -1), "1/1/2") << "other results are draws";
  EXPECT_EQ(r.RefCurrentDraw(), 2);

  r.Seat("Mac", "X");
  EXPECT_EQ(r.RefCurrentWin0(), 0) << "the reversed pair has a record of its own";
  EXPECT_EQ(r.RefCurrentWin1(), 0);
  r.Play(ResultSecondWon);
  EXPECT_EQ(r.Record(-1, 1), "0/1/0");
  EXPECT_EQ(r.Record(1, -1), "1/1/2");

  r.Seat("X", "X");
  r.Play(ResultFirstWon);
  EXPECT_EQ(r.Record(1, 1), "1/0/0") << "a player at both turns";
  // The three records are (1, -1), (-1, 1) and (1, 1).
  EXPECT_EQ(r.GameRecords().size(), 3u);
}

// Counting follows RefCurrentEnable, which is the switch as of the last rebuild, not
// RefEntryEnable. Ticking the switch on counts nothing until Rebuild, and ticking it off keeps
// counting until Rebuild. Once off and rebuilt, no record grows and the current counters read
// zero.
TEST(GamePlayerEntryModel, TheSwitchCountsOnlyFromTheNextRebuild) {
  Roster r;
  r.Add(1, "X", LevelAlways);
  r.Rebuild();
  r.Seat("人間", "Mac");
  r.SetEntryEnable(true);
  EXPECT_TRUE(r.RefEntryEnable());
  EXPECT_FALSE(r.RefCurrentEnable());
  r.Play(ResultFirstWon);
  EXPECT_TRUE(r.GameRecords().empty()) << "ticked, not yet rebuilt: not counted";
  EXPECT_EQ(r.RefCurrentWin0(), 0);
  r.Rebuild();
  r.Play(ResultFirstWon);
  EXPECT_EQ(r.Record(0, -1), "1/0/0");
  EXPECT_EQ(r.RefCurrentWin0(), 1);

  r.SetEntryEnable(false);
  r.Play(ResultFirstWon);
  EXPECT_EQ(r.Record(0, -1), "2/0/0") << "switched off, not yet rebuilt: still counted";
  r.Rebuild();
  r.Play(ResultFirstWon);
  EXPECT_EQ(r.Record(0, -1), "2/0/0");
  EXPECT_EQ(r.RefCurrentWin0(), 0) << "counters answer only while counting";
}

// A ChangeGameType made while a game runs does not apply to that game. The game started under type
// 2 is recorded as type 2, and the current type still reads 2 after GameEnd.
TEST(GamePlayerEntryModel, TheGameTypeChangesOnlyBetweenGames) {
  Roster r;
  r.SetEntryEnable(true);
  r.Rebuild();
  r.Seat("権兵衛", "Mac");
  r.ChangeGameType(2);
  r.GameStart();
  r.ChangeGameType(5);
  r.GameEnd(ResultSecondWon);
  EXPECT_EQ(r.RefCurrentGameType(), 2);
  EXPECT_EQ(r.Record(0, -1, 2), "0/1/0");
}

// DefineMacPlayer splits on CR, gives the k-th computer the ID -(k+1), and names an empty entry
// after its number, so "Mac\r\rDeep" yields Mac, Mac-2, Deep. It also sets the entry mark. The
// seat type of Deep, the third computer, reads 3.
TEST(GamePlayerEntryModel, DefinesComputerPlayersFromCRSeparatedNames) {
  Roster r;
  r.DefineMacPlayer("Mac\r\rDeep");
  ASSERT_EQ(r.MacPlayers().size(), 3u);
  const char* names[] = {"Mac", "Mac-2", "Deep"};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(r.MacPlayers()[k]->RefID(), -(k + 1));
    EXPECT_EQ(r.MacPlayers()[k]->RefName(), names[k]);
  }
  EXPECT_TRUE(r.RefEntryChanged());
  r.MakePlayerSet();
  EXPECT_EQ(r.Set(), "人間,Mac,Mac-2,Deep");
  r.Seat("人間", "Deep");
  EXPECT_EQ(r.RefCurrentPlayerType(1), 3);

  r.DefineMacPlayer("");
  ASSERT_EQ(r.MacPlayers().size(), 1u) << "an empty list is one unnamed computer player";
  EXPECT_EQ(r.MacPlayers()[0]->RefName(), "Mac-1");

  r.DefineGameType("A\r\rC");
  EXPECT_EQ(r.GameTypes(), (std::vector<std::string>{"A", "", "C"}));
}

// Out-of-range indexes give RefPlayerName an empty answer, and an empty name gives a single space,
// while RefCurrentPlayerName returns the stored name. GetEntryOrder maps an ID to its index in
// roster order followed by the computers, so Mac after three humans is 3, and unknown IDs,
// INT32_MIN included, give -1. SarchRecord gives the index for (first, second, type), or -1.
TEST(GamePlayerEntryModel, LookUpsAnswerAtTheirBoundaries) {
  Roster r;
  r.Add(1, "X", LevelAlways);
  r.Add(2, "", LevelAlways);
  r.SetEntryEnable(true);
  r.Rebuild();  // 権兵衛, X, "", Mac
  EXPECT_EQ(r.RefPlayerName(-1), "");
  EXPECT_EQ(r.RefPlayerName(r.RefPlayerCount()), "");
  EXPECT_EQ(r.RefPlayerName(2), " ") << "an empty name in a menu item";
  EXPECT_EQ(r.RefPlayerName(3), "Mac");
  r.Seat("", "Mac");
  EXPECT_EQ(r.RefCurrentPlayerName(0), "") << "the stored name, unchanged";

  EXPECT_EQ(r.GetEntryOrder(-1), 3);
  EXPECT_EQ(r.EntryOrderToEntry(3)->RefName(), "Mac");
  EXPECT_EQ(r.EntryOrderToEntry(4), nullptr);
  EXPECT_EQ(r.EntryOrderToEntry(-1), nullptr);
  EXPECT_EQ(r.GetEntryOrder(0), 0);
  EXPECT_EQ(r.GetEntryOrder(9), -1);
  EXPECT_EQ(r.GetEntryOrder(-2), -1);
  EXPECT_EQ(r.GetEntryOrder(std::numeric_limits<int32_t>::min()), -1);
  EXPECT_EQ(r.SarchPlayerEntry(0), r.HumanPlayers()[0].get()) << "the main player, not 人間";
  EXPECT_EQ(r.SarchPlayerEntry(-1), r.MacPlayers()[0].get());
  EXPECT_EQ(r.SarchPlayerEntry(-2), nullptr);

  r.LoadRecord(1, 2, 0, 1, 0, 0);
  EXPECT_EQ(r.SarchRecord(1, 2, 0), 0);
  EXPECT_EQ(r.SarchRecord(2, 1, 0), -1) << "the pair is ordered";
  EXPECT_EQ(r.SarchRecord(1, 2, 1), -1);
}

// Exchanges and removals keep ID lookups current. Swapping 1 and 4, then removing index 2, leaves
// P4 at 1, P1 at 3, P2 gone and Mac at 5. RemoveGameRecords ignores duplicates and out-of-range
// indexes, so {3, 0, 3, 99, -1} removes only P1's and P4's records, and P5's record shifts down to
// 2. LoadRecord on an existing key adds to it.
TEST(GamePlayerEntryModel, IndexesFollowMovesDeletionsAndRecordRemovals) {
  Roster r;
  for (int32_t id = 1; id <= 5; ++id) r.Add(id, "P" + std::to_string(id), LevelAlways);
  for (int32_t id = 1; id <= 5; ++id) r.LoadRecord(id, -1, 0, id, 0, 0);
  r.ExchangeHumanPlayers(1, 4);  // 0 P4 P2 P3 P1 P5
  r.RemoveHumanPlayer(2);        // 0 P4 P3 P1 P5
  EXPECT_EQ(r.GetEntryOrder(4), 1);
  EXPECT_EQ(r.GetEntryOrder(1), 3);
  EXPECT_EQ(r.GetEntryOrder(2), -1);
  EXPECT_EQ(r.GetEntryOrder(-1), 5);
  r.ExchangeHumanPlayers(0, 1);
  r.RemoveHumanPlayer(0);
  EXPECT_EQ(r.HumanPlayers()[0]->RefName(), "権兵衛") << "the main player never moves or goes";
  EXPECT_EQ(r.AppendHumanPlayer(std::make_shared<GamePlayerEntryObject>(9)), 5);
  EXPECT_EQ(r.GetEntryOrder(9), 5);

  r.RemoveGameRecords({3, 0, 3, 99, -1});
  ASSERT_EQ(r.GameRecords().size(), 3u);
  EXPECT_EQ(r.SarchRecord(1, -1, 0), -1);
  EXPECT_EQ(r.SarchRecord(4, -1, 0), -1);
  EXPECT_EQ(r.Record(2, -1), "2/0/0");
  EXPECT_EQ(r.Record(5, -1), "5/0/0");
  EXPECT_EQ(r.SarchRecord(5, -1, 0), 2);
  r.LoadRecord(5, -1, 0, 1, 1, 1);
  EXPECT_EQ(r.Record(5, -1), "6/1/1") << "merged into the moved record";
}

// NewHumanPlayer takes LastID + 1, so 6 gives 7, names the player by that number, starts it absent
// and appends it. Once LastID reaches INT32_MAX it returns null, adds nothing and leaves LastID
// there.
TEST(GamePlayerEntryModel, NewPlayersTakeTheNextIDUntilNoneIsLeft) {
  Roster r;
  r.SetLastID(6);
  const PlayerEntry p = r.NewHumanPlayer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->RefID(), 7);
  EXPECT_EQ(p->RefName(), "7");
  EXPECT_EQ(p->RefLevel(), LevelAbsent);
  EXPECT_EQ(r.HumanPlayers().back(), p);
  EXPECT_EQ(r.RefLastID(), 7);

  r.SetLastID(std::numeric_limits<int32_t>::max() - 1);
  ASSERT_NE(r.NewHumanPlayer(), nullptr);
  const std::size_t players = r.HumanPlayers().size();
  EXPECT_EQ(r.NewHumanPlayer(), nullptr) << "no ID is left";
  EXPECT_EQ(r.HumanPlayers().size(), players);
  EXPECT_EQ(r.RefLastID(), std::numeric_limits<int32_t>::max());
}

// The keys (i % 97, -(i / 97), i % 3) are distinct for every i, because the first two fields
// determine i. (96, -31) would need i = 31 × 97 + 96 = 3103, which is never loaded. After the odd
// indexes are removed, each even i sits at i / 2.
TEST(GamePlayerEntryModel, EveryRecordIsFoundAsTheIndexGrowsAndShrinks) {
  Roster r;
  for (int32_t i = 0; i < 3000; ++i) r.LoadRecord(i % 97, -(i / 97), i % 3, i, 0, 0);
  std::vector<int32_t> odd;
  for (int32_t i = 0; i < 3000; ++i) {
    ASSERT_EQ(r.SarchRecord(i % 97, -(i / 97), i % 3), i);
    if (i % 2) odd.push_back(i);
  }
  EXPECT_EQ(r.SarchRecord(96, -31, 0), -1);
  r.RemoveGameRecords(odd);
  for (int32_t i = 0; i < 3000; ++i)
    ASSERT_EQ(r.SarchRecord(i % 97, -(i / 97), i % 3), i % 2 ? -1 : i / 2) << i;
}
