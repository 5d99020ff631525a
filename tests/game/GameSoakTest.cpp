/*
 * Plays 200 whole games between two computer players on random boards from a fixed seed, ticking
 * the field one step at a time and checking the rules after each tick. The helpers work the rules
 * out again on a 26 by 16 grid: non-negative cells are blocks, and a player's territory value is
 * minus one minus its turn. At each turn start the board is copied, and the test works out whether
 * any legal move wins and whether any cell touches both territories. The move, its thinking ticks,
 * the touch flag and every cell change are then checked against that copy.
 */
#include <gtest/gtest.h>
#include <random>

#include "BoardFixture.h"
#include "platform/Executable.h"
#include "platform/Random.h"
#include "services/ResourceCatalogue.h"

// Whole games between two computer players over many random boards, checking after
// every tick what must always hold.

namespace {

bool IsBlock(int32_t v) { return v >= 0; }

// A move is legal on a block that shares an edge with the mover's territory; the bounds checks
// keep every neighbour read inside columns 0..25 and rows 0..15.
bool Legal(const CellGrid& cells, int32_t turn, int32_t x, int32_t y) {
  const int32_t own = -1 - turn;
  return IsBlock(cells[x][y]) && ((x > 0 && cells[x - 1][y] == own) || (x < 25 && cells[x + 1][y] == own) ||
                                  (y > 0 && cells[x][y - 1] == own) || (y < 15 && cells[x][y + 1] == own));
}

// The chain a move sets off, played out on a copy of the board: does it win?
bool ChainWins(CellGrid cells, int32_t turn, int32_t x, int32_t y) {
  const int32_t own = -1 - turn;
  // Turn 0 gives -2, which is turn 1's territory, and turn 1 gives -1.
  const int32_t opponent = turn - 2;
  bool wins = false;
  for (;;) {
    // Each block is claimed before its neighbours are checked, and then the chain follows that
    // block's arrow. It stops when the next cell leaves columns 1..24 or rows 0..15, or is no
    // longer a block, so it cannot loop back over cells it has claimed.
    const int32_t arrow = cells[x][y];
    cells[x][y] = own;
    wins |= (x > 0 && cells[x - 1][y] == opponent) || (x < 25 && cells[x + 1][y] == opponent) ||
            (y > 0 && cells[x][y - 1] == opponent) || (y < 15 && cells[x][y + 1] == opponent);
    const int32_t nx = x + (arrow == CellArrowRight) - (arrow == CellArrowLeft);
    const int32_t ny = y + (arrow == CellArrowDown) - (arrow == CellArrowUp);
    if (nx < 1 || nx > 24 || ny < 0 || ny > 15 || !IsBlock(cells[nx][ny])) return wins;
    x = nx;
    y = ny;
  }
}

bool TouchesBoth(const CellGrid& cells, int32_t turn, int32_t x, int32_t y) {
  return Legal(cells, turn, x, y) && Legal(cells, 1 - turn, x, y);
}

}  // namespace

TEST(GameSoak, ComputerAgainstComputerOverManyBoards) {
  constexpr int Games = 200;
  std::mt19937_64 engine(20260314);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  platform::SetRandomSource([&] { return uniform(engine); });
  platform::SetExecutableFileForTests("/nonexistent/bin/mokusena");
  ResourceCatalogue::ForgetAllForTests();

  RecordingField field;
  std::vector<int32_t> turnsRaised;
  std::vector<int32_t> results;
  field.TurnChanged = [&](GameField&, int32_t turn) { turnsRaised.push_back(turn); };
  field.GameEnded = [&](GameField&, int32_t result) { results.push_back(result); };
  field.resize(432, 272);
  field.Open();
  for (int i = 0; i < 5; ++i) field.GameStep();
  ASSERT_TRUE(field.RefStartAvail());

  int winsAvailable = 0;
  int64_t ticks = 0;
  for (int game = 0; game < Games; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    field.GameStart();
    while (field.RefGamePhase() == PhaseStarting) field.GameStep();
    const CellGrid& cells = field.RefCells();
    for (int32_t y = 0; y < 16; ++y) {
      ASSERT_EQ(cells[0][y], CellTerritoryFirst);
      ASSERT_EQ(cells[25][y], CellTerritorySecond);
      for (int32_t x = 1; x < 25; ++x) ASSERT_TRUE(IsBlock(cells[x][y]));
    }

    CellGrid turnBoard{};  // the board when the current turn began
    bool winnable = false;
    bool instant = false;
    int thinkingTicks = 0;
    size_t movesBefore = 0;
    const size_t resultsBefore = results.size();
    // Ticks until GameEnded adds a result; the cap turns a hung game into a failure.
    for (int tick = 0; results.size() == resultsBefore; ++tick) {
      ASSERT_LT(tick, 10000) << "the game never ended";
      const CellGrid before = cells;
      const int32_t phase = field.RefGamePhase();
      const int32_t turn = field.RefGameTurn();
      const bool touchBefore = field.RefTouchFlag();
      const size_t raisedBefore = turnsRaised.size();
      field.GameStep();
      ++ticks;

      // At a turn start the flags are worked out once on a copy of the board, since the move is
      // judged against the board as the turn began.
      if (turnsRaised.size() > raisedBefore && turnsRaised.back() != TurnNone) {
        ASSERT_EQ(turnsRaised.back(), turn);
        turnBoard = cells;
        winnable = instant = false;
        for (int32_t x = 0; x < 26; ++x) {
          for (int32_t y = 0; y < 16; ++y) {
            if (!Legal(turnBoard, turn, x, y)) continue;
            winnable |= ChainWins(turnBoard, turn, x, y);
            instant |= TouchesBoth(turnBoard, turn, x, y);
          }
        }
        winsAvailable += winnable;
        thinkingTicks = 0;
        movesBefore = field.moves.size();
      }
      if (phase == PhaseMove && field.moves.size() == movesBefore) ++thinkingTicks;
      if (phase == PhaseMove && field.moves.size() > movesBefore) {
        ++thinkingTicks;
        ASSERT_EQ(field.moves.size(), movesBefore + 1);
        const auto move = field.moves.back();
        movesBefore = field.moves.size();
        ASSERT_EQ(move.type, PlayerTypeComputer);
        ASSERT_TRUE(Legal(turnBoard, turn, move.x, move.y)) << move.x << "," << move.y;
        // Every move-phase tick counts, up to and including the one that adds the move: 2 when
        // some cell touches both territories, 5 otherwise.
        EXPECT_EQ(thinkingTicks, instant ? 2 : 5);
        if (winnable) {
          ASSERT_TRUE(ChainWins(turnBoard, turn, move.x, move.y))
              << "missed a win with " << move.x << "," << move.y << "\n" << DrawBoard(turnBoard);
        }
      }
      // On leaving the move phase, the touch flag must match whether the move's chain reached the
      // opponent's territory.
      if (phase == PhaseMove && field.RefGamePhase() == PhaseTurnEnd) {
        const auto move = field.moves.back();
        ASSERT_EQ(field.RefTouchFlag(), ChainWins(turnBoard, turn, move.x, move.y));
      }

      // How the cells may change in one tick.
      int removed = 0;
      const bool touchedNow = !touchBefore && field.RefTouchFlag();
      for (int32_t x = 0; x < 26; ++x) {
        for (int32_t y = 0; y < 16; ++y) {
          const int32_t was = before[x][y];
          const int32_t now = cells[x][y];
          if (was == now) continue;
          // Only the move phase changes cells, and each changed cell becomes the mover's
          // territory. At most one block changes per tick, and the opponent's territory changes
          // only in the tick the touch flag becomes set.
          ASSERT_EQ(phase, PhaseMove) << "a cell changed outside a move at " << x << "," << y;
          ASSERT_EQ(now, -1 - turn) << x << "," << y;
          if (IsBlock(was)) {
            ++removed;
          } else {
            ASSERT_TRUE(touchedNow && was == turn - 2) << "territory changed hands without a win";
          }
        }
      }
      ASSERT_LE(removed, 1);
    }
    ASSERT_TRUE(results.back() == ResultFirstWon || results.back() == ResultSecondWon);
    ASSERT_EQ(field.RefGameResult(), results.back());
    for (const auto& column : cells)
      for (int32_t v : column) ASSERT_NE(v, results.back() - 2) << "the loser's territory survived";
    ASSERT_TRUE(field.RefStartAvail());
  }
  for (int32_t turn : turnsRaised) ASSERT_TRUE(turn == TurnFirst || turn == TurnSecond || turn == TurnNone);
  EXPECT_EQ(int(results.size()), Games);
  EXPECT_GT(winsAvailable, Games / 2);  // the rule under test did come up
  RecordProperty("ticks", std::to_string(ticks));

  // The hooks are cleared so later tests get the defaults back.
  platform::SetRandomSource({});
  platform::SetExecutableFileForTests({});
  ResourceCatalogue::ForgetAllForTests();
}
