/*
 * Tests the field's model and rules through FieldHarness. The model tests cover the opening board
 * and wait, when StatusReady and PlayerChanged are raised, how MakeField turns random draws into
 * arrows, how ClearField colours the board after a result, and which calls are ignored. The rules
 * tests map presses to cells, restrict the first move to column 1, and check that presses which
 * are not the mover's change nothing. Each case builds its own harness, scripts the random source
 * or loads a board, ticks to the moment it needs, and reads the field's state and the harness log.
 */
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "BoardFixture.h"
#include "game/GamePlayerMac.h"

namespace {

constexpr std::string_view Plain = "R^^^^^^^^^^^^^^^^^^^^^^^^B";

// Cell (0, 0) and cell (25, 15) are blocks the first player may take, so a press
// there shows which cell it reached.
constexpr BoardText CornerBoard = {
    ">R^^^^^^^^^^^^^^^^^^^^^^^B", Plain, Plain, Plain, Plain, Plain, Plain, Plain,
    Plain, Plain, Plain, Plain, Plain, Plain, Plain,
    "R^^^^^^^^^^^^^^^^^^^^^^^R<"};

// Row 7: (1, 7) touches both territories.
constexpr BoardText FirstMoveBoard = {
    Plain, Plain, Plain, Plain, Plain, Plain, Plain,
    "R>B^^^^^^^^^^^^^^^^^^^^^^B",
    Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain};

// Counts exact matches; Entries strips the tick, so whole names can be compared.
int Count(const std::vector<std::string>& entries, const std::string& entry) {
  return int(std::count(entries.begin(), entries.end(), entry));
}

}  // namespace

// A new harness has not ticked yet: columns 0 to 12 are red and 13 to 25 blue, the start-up wait
// is at sub-phase 4, and both turns are held by computers whose players exist.
TEST(GameFieldModel, OpeningShowsTheHalvesAndWaitsWithComputersAtBothTurns) {
  FieldHarness h;
  const auto& cells = h.field.RefCells();
  for (int32_t x = 0; x < FieldColumns; ++x)
    for (int32_t y = 0; y < FieldRows; ++y)
      ASSERT_EQ(cells[x][y], x < 13 ? CellTerritoryFirst : CellTerritorySecond) << x << "," << y;
  EXPECT_EQ(h.field.RefGamePhase(), PhaseStartupWait);
  EXPECT_EQ(h.field.RefGameSubPhase(), 4);
  EXPECT_EQ(h.field.RefGameTurn(), TurnNone);
  EXPECT_EQ(h.field.RefGameResult(), ResultNone);
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  EXPECT_EQ(h.field.RefPlayer(TurnFirst), PlayerTypeComputer);
  EXPECT_EQ(h.field.RefPlayer(TurnSecond), PlayerTypeComputer);
  EXPECT_NE(h.field.ItsPlayerMac[TurnFirst], nullptr);
  EXPECT_NE(h.field.ItsPlayerMac[TurnSecond], nullptr);
}

// Each of the first four ticks is preceded by a GameStart and a SetPlayer, and all of these calls
// are ignored. StatusReady comes on tick 5 and not again in the 20 ticks after. Inside the handler
// a start is available, and the first player is still the computer.
TEST(GameFieldModel, StatusReadyComesOnceOnTheFifthStepAndNothingStartsBefore) {
  FieldHarness h;
  bool availInHandler = false;
  h.field.StatusReady = [&](GameField& sender) {
    EXPECT_EQ(&sender, &h.field);
    availInHandler = sender.RefStartAvail();
    h.log.push_back(std::to_string(h.tick) + " StatusReady");
  };
  for (int i = 0; i < 4; ++i) {
    h.field.GameStart();
    h.field.SetPlayer(TurnFirst, PlayerTypeHuman);
    EXPECT_FALSE(h.field.RefStartAvail());
    h.Tick();
  }
  EXPECT_TRUE(h.log.empty()) << h.log.front();
  h.Ticks(20);
  EXPECT_EQ(h.log, std::vector<std::string>{"5 StatusReady"});
  EXPECT_TRUE(availInHandler);
  EXPECT_EQ(h.field.RefPlayer(TurnFirst), PlayerTypeComputer);
}

// Only the 24 inner columns take draws, 24 × 16 = 384 in all; columns 0 and 25 stay territory.
TEST(GameFieldModel, MakeFieldTakesOneDrawPerInnerCellRowByRow) {
  FieldHarness h;
  const BoardText arrows = {
      "R><^v<<>>vv^^^><>v<^v^v>vB", "Rv^^^^^^^^^^^^^^^^^^^^^^>B", Plain, Plain, Plain, Plain,
      Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain,
      "R<<<<<<<<<<<<<<<<<<<<<<<vB"};
  const CellGrid wanted = ParseBoard(arrows);
  // DrawsForBoard gives the draws that lay out exactly these arrows.
  h.random.Push(DrawsForBoard(wanted));
  const int before = h.random.Taken();
  h.field.MakeField();
  EXPECT_EQ(h.random.Taken() - before, 384);
  EXPECT_EQ(DrawBoard(h.field.RefCells()), DrawBoard(wanted));
}

// As the case names give it, a draw is scaled by 10000 and truncated, and the result picks the
// arrow: 1.5 truncates to 1, right; 9999 gives left; 5000 gives up. A draw of 1, a draw below 0 or
// NaN must still yield a block, here up.
TEST(GameFieldModel, EveryDrawBecomesABlockOfItsArrow) {
  const double below1 = std::nextafter(1.0, 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double draw;
    int32_t arrow;
  } cases[] = {
      {"zero is up", 0.0, CellArrowUp},
      {"1.5 / 10000 truncates to right", 0.00015, CellArrowRight},
      {"2.9 / 10000 truncates to down", 0.00029, CellArrowDown},
      {"the largest draw gives 9999, left", below1, CellArrowLeft},
      {"a half gives 5000, up", 0.5, CellArrowUp},
      {"a draw of 1 from a faulty source still makes a block", 1.0, CellArrowUp},
      {"a negative draw still makes a block", -0.3, CellArrowUp},
      {"not a number still makes a block", nan, CellArrowUp},
  };
  for (const auto& c : cases) {
    FieldHarness h;
    // One draw is enough: the source repeats its last value, so all 384 inner cells get the same
    // arrow.
    h.random.Push(c.draw);
    h.field.MakeField();
    for (int32_t y = 0; y < FieldRows; ++y) {
      ASSERT_EQ(h.field.RefGameCell(0, y), CellTerritoryFirst) << c.name;
      ASSERT_EQ(h.field.RefGameCell(25, y), CellTerritorySecond) << c.name;
      for (int32_t x = 1; x < 25; ++x) ASSERT_EQ(h.field.RefGameCell(x, y), c.arrow) << c.name;
    }
  }
}

// No result keeps the halves, with blue from column 13. A first-player win makes all 26 columns
// red, and a second-player win makes them all blue.
TEST(GameFieldModel, ClearFieldFollowsTheLastResult) {
  const struct {
    int32_t result;
    int32_t firstBlueColumn;
  } cases[] = {{ResultNone, 13}, {ResultFirstWon, 26}, {ResultSecondWon, 0}};
  for (const auto& c : cases) {
    FieldHarness h;
    // An arrowed board goes in first, so the test sees ClearField overwrite every cell.
    h.field.ItsCellArrey = ParseBoard(FirstMoveBoard);
    h.field.GameResult = c.result;
    h.field.ClearField();
    for (int32_t x = 0; x < FieldColumns; ++x)
      for (int32_t y = 0; y < FieldRows; ++y)
        ASSERT_EQ(h.field.RefGameCell(x, y), x < c.firstBlueColumn ? CellTerritoryFirst : CellTerritorySecond)
            << "result " << c.result << " at " << x << "," << y;
  }
}

TEST(GameFieldModel, SetPlayerWhileIdleRaisesThePairOnEveryCall) {
  FieldHarness h;
  // Five ticks end the start-up wait; from then on each SetPlayer raises PlayerChanged.
  h.Ticks(5);
  h.ClearLog();
  h.field.SetPlayer(TurnFirst, PlayerTypeHuman);
  h.field.SetPlayer(TurnSecond, PlayerTypeHuman);
  h.field.SetPlayer(TurnFirst, PlayerTypeComputer);
  h.field.SetPlayer(TurnSecond, PlayerTypeComputer);
  // Repeats the call before it and still raises PlayerChanged with the same argument.
  h.field.SetPlayer(TurnSecond, PlayerTypeComputer);
  h.field.SetPlayer(TurnSecond, PlayerTypeHuman);
  EXPECT_EQ(h.Entries("PlayerChanged"),
            (std::vector<std::string>{"PlayerChanged 1", "PlayerChanged 0", "PlayerChanged 10",
                                      "PlayerChanged 11", "PlayerChanged 11", "PlayerChanged 10"}));
  EXPECT_EQ(h.field.RefPlayer(TurnFirst), PlayerTypeComputer);
  EXPECT_EQ(h.field.RefPlayer(TurnSecond), PlayerTypeHuman);
}

TEST(GameFieldModel, PlayersAndStartAreFixedFromGameStartToGameEnded) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
  h.field.GameStart();
  h.ClearLog();
  // This second GameStart, and the SetPlayer and GameStart calls before each of the twelve ticks,
  // are all ignored. There is no PlayerChanged and no StatusChanged, only one GameStarted, and the
  // first player stays human.
  h.field.GameStart();
  // Through the whole game, whatever phase it is in.
  for (int i = 0; i < 12; ++i) {
    h.field.SetPlayer(TurnFirst, PlayerTypeComputer);
    h.field.GameStart();
    h.Tick();
  }
  EXPECT_EQ(h.Entries("PlayerChanged"), std::vector<std::string>{});
  EXPECT_EQ(h.Entries("StatusChanged"), std::vector<std::string>{});
  EXPECT_EQ(Count(h.Entries("GameStarted"), "GameStarted"), 1);
  EXPECT_EQ(h.field.RefPlayer(TurnFirst), PlayerTypeHuman);
}

TEST(GameFieldModel, ArgumentsOutsideTheirRangesAreIgnored) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
  h.ClearLog();
  // Turns 2 and -1 and player types 2, -1 and 1000 change nothing and log nothing. Reading a
  // player with such a turn gives PlayerTypeNone, and cells off the 26 × 16 board read as
  // CellOutside.
  for (auto [turn, type] : std::vector<std::pair<int32_t, int32_t>>{
           {2, PlayerTypeHuman}, {-1, PlayerTypeHuman}, {TurnFirst, 2}, {TurnSecond, -1}, {TurnFirst, 1000}}) {
    h.field.SetPlayer(turn, type);
  }
  EXPECT_EQ(h.log, std::vector<std::string>{});
  EXPECT_EQ(h.field.RefPlayer(TurnFirst), PlayerTypeHuman);
  EXPECT_EQ(h.field.RefPlayer(2), PlayerTypeNone);
  EXPECT_EQ(h.field.RefPlayer(-1), PlayerTypeNone);
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {26, 0}, {0, -1}, {0, 16}, {1000000, -1000000}})
    EXPECT_EQ(h.field.RefGameCell(x, y), CellOutside) << x << "," << y;

  h.StartWithBoard(FirstMoveBoard);
  h.Tick();  // the first turn begins
  // Presses off the board, and one with a type neither turn has, are dropped without a beep, and
  // no cell becomes current.
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 7}, {26, 7}, {1, -1}, {1, 16}})
    h.field.MouseClick(x, y, PlayerTypeHuman);
  h.field.MouseClick(1, 5, 7);  // a player type no turn has
  h.Tick();
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  EXPECT_EQ(h.Entries("sound"), std::vector<std::string>{});
}

// A press at pixel p reaches cell (p − 8) / 16: (39, 24) gives (31 / 16, 16 / 16) = (1, 1), and
// 423 gives 415 / 16 = 25. Pixels at 7, at x 424 and at y 264 lie in the 8-pixel margin. On
// CornerBoard the corner presses are legal, so a reached cell shows as current.
TEST(GameFieldRules, PressesMapToCellsAndTheMarginIsIgnored) {
  const struct {
    const char* name;
    int px, py;
    int32_t cellX, cellY;  // -1: no move
  } cases[] = {
      {"(8, 8) is cell (0, 0)", 8, 8, 0, 0},
      {"(423, 263) is cell (25, 15)", 423, 263, 25, 15},
      {"(39, 24) is cell (1, 1)", 39, 24, 1, 1},
      {"x 7 is margin", 7, 8, -1, -1},
      {"x 424 is margin", 424, 263, -1, -1},
      {"y 7 is margin", 8, 7, -1, -1},
      {"y 264 is margin", 423, 264, -1, -1},
  };
  for (const auto& c : cases) {
    FieldHarness h;
    h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
    h.StartWithBoard(CornerBoard);
    h.Tick();
    // Event_MouseDown returns false for every press, whether it maps to a cell or not, and margin
    // presses cause no beep.
    EXPECT_FALSE(h.field.Event_MouseDown(c.px, c.py)) << c.name;
    EXPECT_EQ(h.field.RefCurrentX(), c.cellX) << c.name;
    EXPECT_EQ(h.field.RefCurrentY(), c.cellY) << c.name;
    h.Tick();
    EXPECT_EQ(h.Entries("sound BeepSnd"), std::vector<std::string>{}) << c.name;
  }
}

TEST(GameFieldRules, APressOnTheControlReachesTheBoard) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeComputer);
  h.StartWithBoard(FirstMoveBoard);
  h.Tick();
  // Shown so that QTest's click is delivered to the widget; pixel (29, 155) maps to cell (1, 9).
  h.field.show();
  QTest::mouseClick(&h.field, Qt::LeftButton, {}, QPoint(8 + 16 + 5, 8 + 16 * 9 + 3));
  EXPECT_EQ(h.field.RefCurrentX(), 1);
  EXPECT_EQ(h.field.RefCurrentY(), 9);
}

// At the first move only a column-1 block is taken. It becomes current without removing anything,
// and the next tick sounds StepSnd. Every other press leaves no current cell, and the next tick
// sounds BeepSnd.
TEST(GameFieldRules, AtTheFirstMoveOnlyColumnOneIsLegal) {
  const struct {
    const char* name;
    int32_t x, y;
    bool accepted;
  } cases[] = {
      {"a block of column 1", 1, 3, true},
      {"a block of column 1 that touches both territories", 1, 7, true},
      {"a block of column 2 beeps", 2, 3, false},
      {"its own territory beeps", 0, 3, false},
      {"the opponent's territory beeps", 25, 3, false},
      {"a block of column 24 beeps", 24, 3, false},
  };
  for (const auto& c : cases) {
    FieldHarness h;
    h.ReachIdle(PlayerTypeHuman, PlayerTypeComputer);
    h.StartWithBoard(FirstMoveBoard);
    h.Tick();
    const CellGrid before = h.field.RefCells();
    h.field.MouseClick(c.x, c.y, PlayerTypeHuman);
    EXPECT_EQ(h.field.RefCurrentX(), c.accepted ? c.x : -1) << c.name;
    EXPECT_EQ(h.field.RefCurrentY(), c.accepted ? c.y : -1) << c.name;
    EXPECT_EQ(DrawBoard(h.field.RefCells()), DrawBoard(before)) << c.name << ": nothing removed yet";
    h.Tick();
    EXPECT_EQ(h.Entries("sound"), std::vector<std::string>{c.accepted ? "sound StepSnd" : "sound BeepSnd"})
        << c.name;
  }
}

TEST(GameFieldRules, PressesThatAreNotTheMoversMoveAreSilent) {
  // Before the game, while it starts, during the computer's turn, while a chain runs,
  // and between a chain's end and the next turn's start.
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeComputer);
  // Presses a block in column 1, one in column 2 and one in column 24: a legal first move, an
  // illegal one and the second player's side.
  auto press = [&] {
    h.field.MouseClick(1, 3, PlayerTypeHuman);
    h.field.MouseClick(2, 3, PlayerTypeHuman);
    h.field.MouseClick(24, 3, PlayerTypeHuman);
  };
  press();
  h.field.GameStart();
  press();
  h.Tick();
  press();
  h.Tick();  // the board is laid out
  h.field.LoadBoard(FirstMoveBoard);
  press();
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  h.Tick();  // TurnChanged 0
  h.field.MouseClick(1, 1, PlayerTypeHuman);  // '^' at row 1: two blocks, (1,1) and (1,0)
  h.Tick();
  // The first tick removes (1, 1) and makes (1, 0) current.
  EXPECT_EQ(h.field.RefCurrentY(), 0);
  press();  // while the chain runs
  EXPECT_EQ(h.field.RefCurrentX(), 1);
  h.Tick();
  EXPECT_EQ(h.field.RefGamePhase(), PhaseTurnEnd);
  press();  // after the last block, before the turn passes
  h.Tick();
  press();
  h.Tick();  // TurnChanged 1: the computer's turn
  press();
  h.Tick();
  press();
  EXPECT_EQ(h.Entries("sound BeepSnd"), std::vector<std::string>{});
  // The only sounds are the two blocks of the one accepted chain, and the cells pressed all along
  // are still up arrows.
  EXPECT_EQ(h.Entries("sound StepSnd").size(), 2u);
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}, {24, 3}})
    EXPECT_EQ(h.field.RefGameCell(x, y), CellArrowUp) << x << "," << y;
}

TEST(GameFieldRules, WithBothTurnsHumanAPressCountsForTheTurnToMove) {
  FieldHarness h;
  h.ReachIdle(PlayerTypeHuman, PlayerTypeHuman);
  h.StartWithBoard(FirstMoveBoard);
  h.Tick();
  h.field.MouseClick(1, 0, PlayerTypeHuman);  // '^' on row 0: one block
  h.Ticks(3);                                   // removal, turn end, TurnChanged 1
  EXPECT_EQ(h.field.RefGameTurn(), TurnSecond);
  // After red's one-block move, this red-side press beeps; the blue-side press next is taken, and
  // its first block turns blue on the next tick.
  h.field.MouseClick(1, 3, PlayerTypeHuman);  // red's side: not the second player's
  EXPECT_EQ(h.field.RefCurrentX(), -1);
  h.field.MouseClick(24, 3, PlayerTypeHuman);
  EXPECT_EQ(h.field.RefCurrentX(), 24);
  h.Tick();
  EXPECT_EQ(h.field.RefGameCell(24, 3), CellTerritorySecond);
  EXPECT_EQ(h.Entries("sound"), (std::vector<std::string>{"sound StepSnd", "sound BeepSnd", "sound StepSnd"}));
}
