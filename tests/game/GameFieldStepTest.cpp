/*
 * Drives a field through FieldHarness one tick at a time and checks the exact timeline of events,
 * sounds and cursors it produces. Boards are swapped in just before a turn begins, so each test
 * controls which chain a press starts. The tests follow a chain as it removes one block per tick
 * and ends at territory, at an edge or at a block it already removed. They also follow a touch
 * that wins the game, the wait for the end banner, and the layout of the next game. Other cases
 * check the computer's choice of move, that the cursor is set only when it changes, and that play
 * goes on with no sounds or cursors to load.
 */
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "game/GamePlayerMac.h"
#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"

namespace {

// Red territory in column 0, blue in column 25 and up arrows between, so a press in a plain row
// runs straight up to the top edge.
constexpr std::string_view Plain = "R^^^^^^^^^^^^^^^^^^^^^^^^B";

// std::stoi reads the leading tick of a "tick name" entry and stops at the space.
std::vector<std::string> UpToTick(const std::vector<std::string>& log, int last) {
  std::vector<std::string> kept;
  for (const auto& entry : log)
    if (std::stoi(entry) <= last) kept.push_back(entry);
  return kept;
}

// Scans every column of the grid; a board of one colour counts 26 × 16 = 416.
int CountCells(const CellGrid& cells, int32_t value) {
  int n = 0;
  for (const auto& column : cells)
    for (int32_t v : column) n += v == value;
  return n;
}

// Red's chain from (1, 3): (1,3) (2,3) (3,3) (3,4) (2,4), then (2,3) is territory.
constexpr BoardText FiveBlockBoard = {
    Plain, Plain, Plain,
    "R>>v^^^^^^^^^^^^^^^^^^^^^B",
    "R^^<^^^^^^^^^^^^^^^^^^^^^B",
    Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain};

// Red wins with (1, 7): it touches blue at (2, 7).
constexpr BoardText RedWinsAtOnce = {
    Plain, Plain, Plain, Plain, Plain, Plain, Plain,
    "R<B^^^^^^^^^^^^^^^^^^^^^^B",
    Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain};

// Blue wins with (24, 7): it touches the red pocket at (23, 7).
constexpr BoardText BlueWinsAtOnce = {
    Plain, Plain, Plain, Plain, Plain, Plain, Plain,
    "R^^^^^^^^^^^^^^^^^^^^^^R<B",
    Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain};

// Counts the times a widget's cursor is set: Qt reports every setCursor and unsetCursor,
// changed or not, with a CursorChange event.
class CursorSets : public QObject {
 public:
  // Installs itself on the watched object at construction, so counting starts at once.
  explicit CursorSets(QObject& watched) { watched.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::CursorChange) ++count;
    // Returning false lets the event reach the widget as usual.
    return false;
  }
};

}  // namespace

// On each tick, exactly one CursorChange must be seen when the cursor pointer differs from before,
// and none when it does not. The loop stops at idle or after 20000 ticks. With a human first
// player it stops at the first move, which no one makes here.
TEST(GameFieldStep, TheCursorIsSetOnlyOnTicksThatChangeIt) {
  struct Case {
    const char* what;
    int32_t first, second;
  };
  // A human first: the start sets the first player's cursor, and the first turn keeps
  // it. Two computers: every tick that sets the cursor changes it.
  const std::vector<Case> cases = {
      {"a human against the computer", PlayerTypeHuman, PlayerTypeComputer},
      {"the computer against itself", PlayerTypeComputer, PlayerTypeComputer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldHarness h;
    h.ReachIdle(c.first, c.second);
    CursorSets sets(h.field);
    h.field.GameStart();
    int changes = 0;
    for (int i = 0; i < 20000 && h.field.RefGamePhase() != PhaseIdle; ++i) {
      const platform::MouseCursor* before = h.field.RefMouseCursor();
      sets.count = 0;
      h.Tick();
      const bool changed = h.field.RefMouseCursor() != before;
      // The tick in the message names the tick that broke the rule.
      ASSERT_EQ(sets.count, changed ? 1 : 0) << "tick " << h.tick;
      changes += changed;
      if (c.first == PlayerTypeHuman && h.field.RefGamePhase() == PhaseMove) {
        EXPECT_EQ(h.field.RefMouseCursor(), Player0Cursor());
        break;  // the human's move is not made here
      }
    }
    // At least one tick must have changed the cursor, so the per-tick check above was not vacuous.
    EXPECT_GT(changes, 0);
  }
}

TEST(GameFieldStep, FirstGameTimelineWithAHumanAgainstTheComputer) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeComputer);
  // Resets the tick so the log below counts from GameStart; TurnChanged 0 then comes on tick 3.
  h.tick = 0;
  h.ClearLog();
  h.field.GameStart();
  EXPECT_FALSE(h.field.RefStartAvail());
  h.Ticks(2);
  EXPECT_EQ(h.field.RefMouseCursor(), Player0Cursor());
  // Swapped in after the layout ticks and before the first turn begins, so the human's chain is
  // the known five-block one.
  h.field.LoadBoard(FiveBlockBoard);
  h.field.MouseClick(1, 3, PlayerTypeHuman);  // before TurnChanged: not taken, no beep
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  h.Tick();
  EXPECT_EQ(h.field.RefMouseCursor(), Player0Cursor());
  // This press is taken: the next tick removes (1, 3), sounds StepSnd on tick 4 and moves the
  // current cell along the chain.
  h.field.MouseClick(1, 3, PlayerTypeHuman);
  h.Tick();
  // The next block of the chain is the current cell, shown highlighted.
  EXPECT_EQ(h.field.RefCurrentX(), 2);
  EXPECT_EQ(h.field.RefCurrentY(), 3);
  // Four more ticks, 5 to 8, remove the other four blocks; the turn then ends with no current
  // cell.
  h.Ticks(4);
  EXPECT_EQ(h.field.RefGamePhase(), PhaseTurnEnd);
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  // The turn passes on tick 10, and the computer's thinking cursor shows.
  h.Ticks(2);
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacTCursor());
  h.Ticks(4);
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacTCursor());
  // After four thinking ticks, 11 to 14, its phase is 4; tick 15 makes the move and switches to
  // the other computer cursor.
  EXPECT_EQ(h.field.ItsPlayerMac[TurnSecond]->RefThinkingPhase(), 4);
  h.Tick();
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacUCursor());
  // Three moves are logged: the early press that was refused, the one that was taken, and the
  // computer's. RecordingField logs every call, taken or not.
  ASSERT_EQ(h.field.moves.size(), 3u);
  EXPECT_EQ(h.field.moves.back().type, PlayerTypeComputer);

  // Tick 9 holds no entry; it falls between the chain's end and TurnChanged 1. The computer's
  // first block sounds on tick 15.
  EXPECT_EQ(UpToTick(h.log, 15),
            (std::vector<std::string>{"0 StatusChanged", "1 GameStarted", "3 TurnChanged 0",
                                      "4 sound StepSnd", "5 sound StepSnd", "6 sound StepSnd",
                                      "7 sound StepSnd", "8 sound StepSnd", "10 TurnChanged 1",
                                      "15 sound StepSnd"}));
  // Both cursors must exist, or the equality checks above could hold between two nulls.
  EXPECT_NE(Player0Cursor(), nullptr);
  EXPECT_NE(PlayerMacUCursor(), nullptr);
}

// Both handlers are replaced so the log shows GameEnded and StatusChanged with their ticks. Each
// handler also records whether a new game may start at the moment it runs.
TEST(GameFieldStep, EndOfAGameAndTheStartOfTheNextInTheWinnersColour) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
  bool availAtGameEnded = true;
  bool availAtStatusChanged = false;
  h.field.GameEnded = [&](GameField& f, int32_t result) {
    availAtGameEnded = f.RefStartAvail();
    h.log.push_back(std::to_string(h.tick) + " GameEnded " + std::to_string(result));
  };
  h.field.StatusChanged = [&](GameField& f) {
    availAtStatusChanged = f.RefStartAvail();
    h.log.push_back(std::to_string(h.tick) + " StatusChanged");
  };

  // Game 1: red wins with its first block; the press waits a few ticks first.
  h.StartWithBoard(RedWinsAtOnce);
  // Ticks pass after the start before the press; the log is then cleared so that ticks count from
  // the press.
  h.Ticks(4);
  h.tick = 0;
  h.ClearLog();
  h.field.MouseClick(1, 7, PlayerTypeHuman);
  h.Tick();  // R = 1: the last (and only) block
  // The touch recolours every blue cell red at once.
  EXPECT_TRUE(h.field.RefTouchFlag());
  EXPECT_EQ(CountCells(h.field.RefCells(), CellTerritorySecond), 0);
  EXPECT_EQ(h.field.RefMouseCursor(), Player0Cursor());
  h.Ticks(2);
  // Two ticks on, at tick 3, the turn becomes none, the cursor is cleared and End0Snd plays.
  EXPECT_EQ(h.field.RefMouseCursor(), nullptr);
  EXPECT_EQ(h.field.RefGameTurn(), TurnNone);
  // Nineteen ticks later, at tick 22, the banner phase is at sub-phase 0. Tick 23 raises GameEnded
  // 0 while a start is still unavailable, and then StatusChanged once it is available.
  h.Ticks(19);
  EXPECT_EQ(h.field.RefGamePhase(), PhaseEndBanner);
  EXPECT_EQ(h.field.RefGameSubPhase(), 0);
  h.Tick();
  EXPECT_EQ(h.log, (std::vector<std::string>{"1 sound StepSnd", "3 TurnChanged -1", "3 sound End0Snd",
                                             "23 GameEnded 0", "23 StatusChanged"}));
  EXPECT_FALSE(availAtGameEnded);
  EXPECT_TRUE(availAtStatusChanged);
  EXPECT_EQ(h.field.RefGameResult(), ResultFirstWon);

  // Game 2 starts from an all-red board; blue wins it.
  h.tick = 0;
  h.ClearLog();
  h.field.GameStart();
  for (int t = 1; t <= 6; ++t) {
    h.Tick();
    const int reds = CountCells(h.field.RefCells(), CellTerritoryFirst);
    // Ticks 1 to 3 still show the winner's colour (26 × 16 = 416 red cells), and ticks 4 and 5
    // show the halves (13 × 16 = 208). Tick 6 shows the new arrows, with only column 0 red. The
    // result stays ResultFirstWon through tick 3.
    const int wanted = t <= 3 ? 416 : t <= 5 ? 13 * 16 : 16;
    EXPECT_EQ(reds, wanted) << "tick " << t;
    EXPECT_EQ(h.field.RefGameResult(), t <= 3 ? ResultFirstWon : ResultNone) << "tick " << t;
  }
  // Loaded on tick 6, so tick 7 raises TurnChanged 0 on this board.
  h.field.LoadBoard(BlueWinsAtOnce);
  h.Tick();
  // Row 0's '^' runs off the top, so the chain is one block, removed on tick 8. The turn then
  // ends, and TurnChanged 1 follows on tick 10.
  h.field.MouseClick(1, 0, PlayerTypeHuman);
  h.Ticks(3);
  EXPECT_EQ(h.field.RefMouseCursor(), Player1Cursor());
  // Blue's (24, 7) touches the red pocket on tick 11. TurnChanged -1 and End1Snd come on tick 13,
  // and GameEnded 1 twenty ticks later, on tick 33.
  h.field.MouseClick(24, 7, PlayerTypeHuman);
  h.Ticks(25);
  EXPECT_EQ(h.log, (std::vector<std::string>{"0 StatusChanged", "1 GameStarted", "7 TurnChanged 0",
                                             "8 sound StepSnd", "10 TurnChanged 1", "11 sound StepSnd",
                                             "13 TurnChanged -1", "13 sound End1Snd", "33 GameEnded 1",
                                             "33 StatusChanged"}));

  // Game 3 starts from an all-blue board.
  h.field.GameStart();
  h.Tick();
  EXPECT_EQ(CountCells(h.field.RefCells(), CellTerritorySecond), 416);
}

// In each case the chain removes c.blocks blocks, one per tick, each turning red and sounding
// StepSnd once. The turn then ends, and TurnChanged 1 follows two ticks later.
TEST(GameFieldStep, ChainsEndAtTerritoryAtTheEdgeAndBesideTheOuterColumns) {
  const struct {
    const char* name;
    BoardText board;
    int32_t x, y;
    int blocks;
  } cases[] = {
      {"an arrow into its own territory takes one block",
       {Plain, Plain, Plain, Plain, Plain, "R<^^^^^^^^^^^^^^^^^^^^^^^B", Plain, Plain, Plain, Plain,
        Plain, Plain, Plain, Plain, Plain, Plain},
       1, 5, 1},
      {"an arrow off the top takes one block",
       {Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain,
        Plain, Plain, Plain},
       1, 0, 1},
      {"an arrow off the bottom takes one block",
       {Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain,
        Plain, Plain, "Rv^^^^^^^^^^^^^^^^^^^^^^^B"},
       1, 15, 1},
      {"a chain stops at a block it removed itself",
       {Plain, Plain, Plain, "R>v^^^^^^^^^^^^^^^^^^^^^^B", "R^<^^^^^^^^^^^^^^^^^^^^^^B", Plain,
        Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain},
       1, 3, 4},
      {"column 1 pointing left ends the chain even onto a block in column 0",
       {Plain, Plain, Plain, Plain, "RR^^^^^^^^^^^^^^^^^^^^^^^B", "><^^^^^^^^^^^^^^^^^^^^^^^B", Plain,
        Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain},
       1, 5, 1},
  };
  // The fourth case runs from (1,3) right to (2,3), down to (2,4), left to (1,4), then up to
  // (1,3), which is already removed: four blocks in all.
  for (const auto& c : cases) {
    FieldHarness h;
    h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
    h.StartWithBoard(c.board);
    h.Tick();
    const int redsBefore = CountCells(h.field.RefCells(), CellTerritoryFirst);
    // Counts ticks from the press, so a four-block chain expects TurnChanged 1 on tick 6.
    h.tick = 0;
    h.ClearLog();
    h.field.MouseClick(c.x, c.y, PlayerTypeHuman);
    h.Ticks(c.blocks);
    EXPECT_EQ(h.field.RefGamePhase(), PhaseTurnEnd) << c.name;
    EXPECT_EQ(CountCells(h.field.RefCells(), CellTerritoryFirst) - redsBefore, c.blocks) << c.name;
    h.Ticks(2);
    EXPECT_EQ(h.TickOf("TurnChanged 1"), c.blocks + 2) << c.name;
    EXPECT_EQ(h.Entries("sound StepSnd").size(), size_t(c.blocks)) << c.name;
  }
}

// Row 5 holds '>' from column 1 to 24 and a '<' block in column 25. The 24 ticks remove columns 1
// to 24, and the chain stops before column 25, which keeps its arrow; no territory is touched.
TEST(GameFieldStep, AChainAcrossTheBoardStopsBeforeABlockInColumn25) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
  h.StartWithBoard({Plain, Plain, Plain, Plain, Plain, "R>>>>>>>>>>>>>>>>>>>>>>>><", Plain, Plain,
                    Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain});
  h.Tick();
  h.field.MouseClick(1, 5, PlayerTypeHuman);
  h.Ticks(24);
  EXPECT_EQ(h.field.RefGamePhase(), PhaseTurnEnd);
  EXPECT_EQ(h.field.RefGameCell(24, 5), CellTerritoryFirst);
  EXPECT_EQ(h.field.RefGameCell(25, 5), CellArrowLeft);
  EXPECT_FALSE(h.field.RefTouchFlag());
}

TEST(GameFieldStep, AWinningChainRecoloursOnceAndRemovesItsRemainingBlocks) {
  // Red's chain (1,5) (2,5) (3,5) (4,5) (4,6) (3,6) (2,6); (3,5) touches the blue
  // pocket at (3,4).
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeComputer);
  h.StartWithBoard({Plain, Plain, Plain, Plain, "R^^B^^^^^^^^^^^^^^^^^^^^^B", "R>>>v^^^^^^^^^^^^^^^^^^^^B",
                    "R^^<<^^^^^^^^^^^^^^^^^^^^B", Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain,
                    Plain});
  h.Tick();
  h.tick = 0;
  h.ClearLog();
  h.field.MouseClick(1, 5, PlayerTypeHuman);
  // Two ticks remove (1,5) and (2,5); blue still has its 16 edge cells plus the pocket, 17 in all.
  h.Ticks(2);
  EXPECT_FALSE(h.field.RefTouchFlag());
  EXPECT_EQ(CountCells(h.field.RefCells(), CellTerritorySecond), 17);
  // Removing (3,5) touches the pocket, so every blue cell turns red in that one tick, while (4,5)
  // is still an arrow.
  h.Tick();
  EXPECT_TRUE(h.field.RefTouchFlag());
  EXPECT_EQ(CountCells(h.field.RefCells(), CellTerritorySecond), 0);
  EXPECT_EQ(h.field.RefGameCell(3, 4), CellTerritoryFirst);
  EXPECT_EQ(h.field.RefGameCell(4, 5), CellArrowDown);
  // The four remaining blocks go over four ticks, each turning red; (1,6) is not on the chain and
  // stays an arrow.
  h.Ticks(4);
  EXPECT_EQ(h.field.RefGamePhase(), PhaseTurnEnd);
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{4, 5}, {4, 6}, {3, 6}, {2, 6}})
    EXPECT_EQ(h.field.RefGameCell(x, y), CellTerritoryFirst) << x << "," << y;
  EXPECT_EQ(h.field.RefGameCell(1, 6), CellArrowUp);
  // Seven blocks end at tick 7, so TurnChanged -1 comes on tick 9 and GameEnded twenty ticks
  // later, on 29. The log was cleared after TurnChanged 0, so -1 is the only turn change logged.
  h.Ticks(22);
  EXPECT_EQ(h.Entries("sound StepSnd").size(), 7u);
  EXPECT_EQ(h.TickOf("TurnChanged -1"), 9);
  EXPECT_EQ(h.TickOf("GameEnded 0"), 29);
  EXPECT_EQ(h.Entries("TurnChanged"), std::vector<std::string>{"TurnChanged -1"});
}

TEST(GameFieldStep, TheComputerTakesAnInstantWinOnItsSecondTick) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeComputer, PlayerTypeHuman);
  h.StartWithBoard({Plain, Plain, Plain, Plain, Plain, Plain, Plain, "R<B^^^^^^^^^^^^^^^^^^^^^^B", Plain,
                    Plain, Plain, Plain, Plain, Plain, Plain, Plain});
  // Starting the count at 2 makes this log line up with the first game's timeline, with
  // TurnChanged 0 on tick 3.
  h.tick = 2;
  h.ClearLog();
  h.Tick();
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacTCursor());
  // Tick 4: still thinking, and no move made yet.
  h.Tick();
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacTCursor());
  EXPECT_TRUE(h.field.moves.empty());
  // Tick 5: after two thinking phases the computer plays the instant win at (1, 7), and its block
  // sounds on the same tick.
  h.Tick();
  EXPECT_EQ(h.field.RefMouseCursor(), PlayerMacUCursor());
  ASSERT_EQ(h.field.moves.size(), 1u);
  EXPECT_EQ(h.field.moves[0].x, 1);
  EXPECT_EQ(h.field.moves[0].y, 7);
  EXPECT_EQ(h.field.ItsPlayerMac[TurnFirst]->RefThinkingPhase(), 2);
  // TurnChanged -1 and End0Snd come on tick 7, and GameEnded twenty ticks later.
  h.Ticks(30);
  EXPECT_EQ(h.log, (std::vector<std::string>{"3 TurnChanged 0", "5 sound StepSnd", "7 TurnChanged -1",
                                             "7 sound End0Snd", "27 GameEnded 0", "27 StatusChanged"}));
}

TEST(GameFieldStep, WithoutSoundsOrCursorsTheGameStillRuns) {
  FieldHarness h;
  // Points the executable at a path that does not exist and empties the catalogue, so no sound or
  // cursor can load.
  platform::SetExecutableFileForTests("/nonexistent/bin/mokusena");
  ResourceCatalogue::ForgetAllForTests();
  h.ReachIdle(PlayerTypeComputer, PlayerTypeComputer);
  h.field.GameStart();
  // Two computers play the game through; no sound is logged, the cursor stays null and exactly one
  // GameEnded is raised.
  h.PlayToEnd();
  EXPECT_EQ(h.Entries("sound"), std::vector<std::string>{});
  EXPECT_EQ(h.field.RefMouseCursor(), nullptr);
  EXPECT_EQ(h.Entries("GameEnded").size(), 1u);
}
