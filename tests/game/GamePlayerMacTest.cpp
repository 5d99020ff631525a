/*
 * Tests the computer player stage by stage. The first stages build tables from the board: cell
 * statuses, point values and candidate marks. Walks then fill in depths and progress values, a
 * scoring walk turns each candidate into a score, and a scan picks the best score from a random
 * start row. PlayerUnderTest opens the protected stages and tables and can write chains by hand.
 * FieldHarness supplies a field that records moves and a random source fed through Push. The last
 * tests drive YourTurn and repeated Thinking calls, checking after how many calls a move or a beep
 * comes.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "game/GamePlayerMac.h"
#include "platform/Beep.h"

namespace {

// A computer player whose stages and tables a test may reach.
class PlayerUnderTest : public GamePlayerMac {
 public:
  using GamePlayerMac::GamePlayerMac;
  using GamePlayerMac::CellPointArrey;
  using GamePlayerMac::CellSelectArrey;
  using GamePlayerMac::CellStatusArrey;
  using GamePlayerMac::InitCellArrey;
  using GamePlayerMac::MakeCellArrey;
  using GamePlayerMac::SelectCell;
  using GamePlayerMac::TraceCells1;
  using GamePlayerMac::TraceCells2;

  // Every cell its own territory and no candidate: a blank page for hand-set chains.
  void ClearTables() {
    // The status is derived from ItsTurn, so the same blank page serves either turn. PointOwn in
    // every point cell means a walk that steps off a hand-set chain lands in its own territory.
    for (auto& column : CellStatusArrey) column.fill(-1 - ItsTurn);
    for (auto& column : CellPointArrey) column.fill(PointOwn);
    for (auto& column : CellSelectArrey) column.fill(SelectNone);
  }
  void Set(int32_t x, int32_t y, char arrow, int32_t point) {
    // The block's status is the arrow's index in ^>v<: up 0, right 1, down 2, left 3. As the
    // chains below trace them, '^' leads to y - 1 and 'v' to y + 1.
    CellStatusArrey[x][y] = std::string_view("^>v<").find(arrow);
    CellPointArrey[x][y] = point;
  }
  // Territory cells take a territory status instead of an arrow.
  void SetTerritory(int32_t x, int32_t y, int32_t cell, int32_t point) {
    CellStatusArrey[x][y] = cell;
    CellPointArrey[x][y] = point;
  }
};

// The middle of the row-th sixteenth of [0, 1). Multiplied by 16 it gives row + 0.5, which rounds
// down to row.
double RowDraw(int row) { return (row + 0.5) / 16.0; }

struct Played {
  int32_t x, y;
  bool operator==(const Played&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Played& p) { return os << "(" << p.x << ", " << p.y << ")"; }

std::vector<Played> One(int32_t x, int32_t y) { return {Played{x, y}}; }

// Checks that every recorded move was made as a computer player, and returns only the positions.
std::vector<Played> Moves(const RecordingField& field) {
  std::vector<Played> moves;
  for (const auto& m : field.moves) {
    EXPECT_EQ(m.type, PlayerTypeComputer);
    moves.push_back({m.x, m.y});
  }
  return moves;
}

}  // namespace

TEST(GamePlayerMacScores, TheWorkedExampleScoresTwoAThousandAndFiveHundredFour) {
  FieldHarness h;
  PlayerUnderTest player(h.field, TurnFirst);
  player.ClearTables();
  // P at (3, 7): back to (4, 7) after (4, 8).
  player.Set(3, 7, '>', 503);
  player.Set(4, 7, '>', 504);
  player.Set(5, 7, 'v', 2);
  player.Set(5, 8, '<', 505);
  player.Set(4, 8, '^', 504);
  // Q at (3, 12): its 999 block points into the opponent's territory.
  player.Set(3, 12, '>', 503);
  player.Set(4, 12, '>', 1);
  player.Set(5, 12, '>', 999);
  player.SetTerritory(6, 12, CellTerritorySecond, GamePlayerMac::PointOpponent);
  // R at (1, 4): ends in its own territory at (4, 1).
  player.Set(1, 4, '>', 501);
  player.Set(2, 4, '>', 502);
  player.Set(3, 4, '>', 503);
  player.Set(4, 4, '^', 504);
  player.Set(4, 3, '^', 504);
  player.Set(4, 2, '^', 504);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 7}, {3, 12}, {1, 4}})
    player.CellSelectArrey[x][y] = GamePlayerMac::SelectCandidate;

  // P meets the danger depth 2 and loops back to (4, 7), so it scores 2. Q passes depth 1, then a
  // 999 block pointing into the opponent's territory, so it scores 1000. R stays safe and enters
  // its own territory at (4, 1), so it keeps its largest progress value, 504.
  EXPECT_TRUE(player.TraceCells2());
  EXPECT_EQ(player.CellSelectArrey[3][7], 2);
  EXPECT_EQ(player.CellSelectArrey[3][12], 1000);
  EXPECT_EQ(player.CellSelectArrey[1][4], 504);

  // 1000 is the single best score, so every start row picks Q.
  for (int r = 0; r < 16; ++r) {
    h.field.moves.clear();
    h.random.Push(RowDraw(r));
    player.SelectCell();
    EXPECT_EQ(Moves(h.field), One(3, 12)) << "start row " << r;
  }
}

TEST(GamePlayerMacScores, TheStartRowDecidesBetweenEqualBestScores) {
  FieldHarness h;
  PlayerUnderTest player(h.field, TurnFirst);
  player.ClearTables();
  // The expected picks fit a scan that runs rows upward from the start row, wraps after 15 and
  // keeps the first best score it meets. Starting anywhere in 3 .. 14 reaches row 14 first; any
  // other start reaches row 2 first.
  player.CellSelectArrey[4][2] = 509;
  player.CellSelectArrey[7][14] = 509;
  player.CellSelectArrey[9][14] = 509;  // same row, later column: never first
  player.CellSelectArrey[20][8] = 508;
  for (int r = 0; r < 16; ++r) {
    h.field.moves.clear();
    h.random.Push(RowDraw(r));
    player.SelectCell();
    const Played wanted = (r >= 3 && r <= 14) ? Played{7, 14} : Played{4, 2};
    EXPECT_EQ(Moves(h.field), std::vector<Played>{wanted}) << "start row " << r;
  }
  // The scan's start row comes from u x 16 rounded down.
  h.field.moves.clear();
  // 13/16 gives exactly row 13, so the scan meets row 14 before row 2. A value just below 3/16
  // gives 2.999..., which is row 2, so the scan meets (4, 2) first.
  h.random.Push(13.0 / 16.0);
  player.SelectCell();
  EXPECT_EQ(Moves(h.field), One(7, 14));
  h.field.moves.clear();
  h.random.Push(std::nextafter(3.0 / 16.0, 0.0));
  player.SelectCell();
  EXPECT_EQ(Moves(h.field), One(4, 2));
}

TEST(GamePlayerMacScores, TheOrderOfTheScoringRules) {
  // A straight chain from the candidate at (1, 5) to the right; each entry is a cell's
  // point value, territory where it is +-1000. The walk then enters its own territory.
  const struct {
    const char* name;
    std::vector<int32_t> points;
    int32_t score;
  } cases[] = {
      {"a safe chain keeps its largest progress value", {503, 510, 505}, 510},
      {"a danger depth after a win does not lower it", {501, 999, 3}, 999},
      {"a 999 block after a danger depth still wins", {501, 3, 999}, 999},
      {"a 999 block pointing into the opponent scores 1000", {501, 999, 1000}, 1000},
      {"progress after a danger does not raise the score", {501, 7, 524}, 7},
      {"depths 7 then 4 score 4", {501, 7, 4}, 4},
      {"depths 4 then 7 score 4", {501, 4, 7}, 4},
      {"its own territory ends the walk unchanged", {501, 510, -1000, 520, 999}, 510},
      {"the opponent's territory ends the walk", {501, 1000, 3}, 1000},
      {"a danger depth of 1 lowers a 500 candidate", {1}, 1},
      {"the largest danger depth 498 still counts as danger", {520, 498}, 498},
  };
  for (const auto& c : cases) {
    FieldHarness h;
    PlayerUnderTest player(h.field, TurnFirst);
    player.ClearTables();
    // Cells go at x = i + 1 in row 5. The cell after the last one stays the cleared table's own
    // territory, which ends any walk that gets that far.
    for (size_t i = 0; i < c.points.size(); ++i) {
      const int32_t v = c.points[i];
      // Territory cells get the matching status as well as the point value, just as a built table
      // would hold them.
      if (v == GamePlayerMac::PointOwn)
        player.SetTerritory(int32_t(i) + 1, 5, CellTerritoryFirst, v);
      else if (v == GamePlayerMac::PointOpponent)
        player.SetTerritory(int32_t(i) + 1, 5, CellTerritorySecond, v);
      else
        player.Set(int32_t(i) + 1, 5, '>', v);
    }
    player.CellSelectArrey[1][5] = GamePlayerMac::SelectCandidate;
    player.TraceCells2();
    EXPECT_EQ(player.CellSelectArrey[1][5], c.score) << c.name;
  }
}

// The field is columns 0 .. 25 and rows 0 .. 15. Each walk keeps its largest progress value, 509
// and 512, once its arrow leads off the field.
TEST(GamePlayerMacScores, AWalkEndsAtTheEdgeOfTheField) {
  FieldHarness h;
  PlayerUnderTest player(h.field, TurnFirst);
  player.ClearTables();
  // Up column 1 from (1, 2) to (1, 0), whose arrow points off the field.
  player.Set(1, 2, '^', 503);
  player.Set(1, 1, '^', 507);
  player.Set(1, 0, '^', 509);
  player.CellSelectArrey[1][2] = GamePlayerMac::SelectCandidate;
  // Right along row 15 to (25, 15), a block in the outer column pointing off the field.
  player.Set(23, 15, '>', 510);
  player.Set(24, 15, '>', 511);
  player.Set(25, 15, '>', 512);
  player.CellSelectArrey[23][15] = GamePlayerMac::SelectCandidate;
  player.TraceCells2();
  EXPECT_EQ(player.CellSelectArrey[1][2], 509);
  EXPECT_EQ(player.CellSelectArrey[23][15], 512);
}

TEST(GamePlayerMacStages, CandidatesExposedBlocksDangerDepthsAndProgress) {
  // Blue's pocket at (11, 4) exposes (10, 4); the opponent's chain from it runs
  // (10,4) (9,4) (8,4) (7,4) (7,3) (7,2) and stops at red's territory at (7, 1).
  FieldHarness h;
  // Each string is one row y and each character one column x, so row 4 has blue's B at x 11 and
  // left arrows at x 8 .. 10.
  h.field.LoadBoard({"RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
                     "RRRRR^^^^^^RRRRRRRRRRRRRRB", "RRRRR^^^^^^RRRRRRRRRRRRRRB",
                     "RRRRR^^^<<<BRRRRRRRRRRRRRB", "RRRRR^^^^^^RRRRRRRRRRRRRRB",
                     "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
                     "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
                     "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
                     "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
                     "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB"});
  PlayerUnderTest player(h.field, TurnFirst);
  player.MakeCellArrey();
  player.InitCellArrey();
  // Before the walks, the exposed block, blue's cell and a red cell hold PointExposed,
  // PointOpponent and PointOwn. (5, 2) and (10, 5), each next to red cells, are candidates, while
  // the inner block and the exposed block are not.
  EXPECT_EQ(player.CellPointArrey[10][4], GamePlayerMac::PointExposed);
  EXPECT_EQ(player.CellPointArrey[11][4], GamePlayerMac::PointOpponent);
  EXPECT_EQ(player.CellPointArrey[0][0], GamePlayerMac::PointOwn);
  EXPECT_EQ(player.CellSelectArrey[5][2], GamePlayerMac::SelectCandidate);
  EXPECT_EQ(player.CellSelectArrey[10][5], GamePlayerMac::SelectCandidate);
  EXPECT_EQ(player.CellSelectArrey[8][4], GamePlayerMac::SelectNone);  // inner block
  EXPECT_EQ(player.CellSelectArrey[10][4], GamePlayerMac::SelectNone);
  // In the expected table, the depths rise away from the exposed block along the opponent's chain:
  // 1 at (9, 4), 2 at (8, 4), 3 at (7, 4) and 4 at (7, 3), while the exposed block itself shows
  // 999. Cells outside the depth marks carry progress values, such as 505 in column 5 and 510 at
  // (10, 2).
  EXPECT_TRUE(player.TraceCells1());
  const int32_t wanted[4][6] = {
      {505, 6, 5, 6, 509, 510},
      {505, 5, 4, 3, 2, 1},
      {505, 4, 3, 2, 1, 999},
      {505, 506, 4, 3, 2, 1},
  };
  for (int y = 2; y <= 5; ++y)
    for (int x = 5; x <= 10; ++x)
      EXPECT_EQ(player.CellPointArrey[x][y], wanted[y - 2][x - 5]) << x << "," << y;
  // Building and tracing the tables plays no move.
  EXPECT_TRUE(h.field.moves.empty());
}

TEST(GamePlayerMacStages, ADepthMarkKeepsTheSmallestDepthOverAllWalks) {
  // Two exposed blocks. The walk from (10,3) marks (9,3) and (10,2) with 1; the later
  // walk from (10,4) runs (10,5) (9,5) (9,4) (9,3) (9,2) and passes them deeper, which
  // must not raise their marks.
  FieldHarness h;
  constexpr std::string_view Red = "RRRRRRRRRRRRRRRRRRRRRRRRRB";
  h.field.LoadBoard({Red, Red, "RRRRRRRR^^^RRRRRRRRRRRRRRB", "RRRRRRRR^^^BRRRRRRRRRRRRRB",
                     "RRRRRRRR^^vBRRRRRRRRRRRRRB", "RRRRRRRR^^<RRRRRRRRRRRRRRB",
                     "RRRRRRRR^^^RRRRRRRRRRRRRRB", Red, Red, Red, Red, Red, Red, Red, Red, Red});
  PlayerUnderTest player(h.field, TurnFirst);
  player.MakeCellArrey();
  player.InitCellArrey();
  player.TraceCells1();
  // (9, 3) and (10, 2) keep the 1 from the first walk, though the second walk reaches (9, 3)
  // later. Both exposed blocks show 999.
  const int32_t wanted[5][3] = {
      {6, 2, 1},
      {5, 1, 999},
      {4, 1, 999},
      {3, 2, 1},
      {508, 3, 2},
  };
  for (int y = 2; y <= 6; ++y)
    for (int x = 8; x <= 10; ++x)
      EXPECT_EQ(player.CellPointArrey[x][y], wanted[y - 2][x - 8]) << x << "," << y;
}

TEST(GamePlayerMacStages, ProgressValuesRunTowardTheOpponentsEdge) {
  const struct {
    int32_t turn;
    BoardText board;
  } cases[] = {
      // Red: (24, 0) touches both territories, (1, 5) only red's.
      {TurnFirst,
       {"RRRRRRRRRRRRRRRRRRRRRRRR^B", "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
        "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB", "R^RRRRRRRRRRRRRRRRRRRRRRRB",
        "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
        "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
        "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB", "RRRRRRRRRRRRRRRRRRRRRRRRRB",
        "RRRRRRRRRRRRRRRRRRRRRRRRRB"}},
      // Blue, mirrored: (1, 0) touches both, (24, 5) only blue's.
      {TurnSecond,
       {"R^BBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB",
        "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBB^B",
        "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB",
        "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB",
        "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB", "RBBBBBBBBBBBBBBBBBBBBBBBBB",
        "RBBBBBBBBBBBBBBBBBBBBBBBBB"}},
  };
  for (const auto& c : cases) {
    FieldHarness h;
    h.field.LoadBoard(c.board);
    PlayerUnderTest player(h.field, c.turn);
    player.MakeCellArrey();
    player.InitCellArrey();
    player.TraceCells1();
    // The expected values fit 500 + x for the first turn and 525 - x for the second: 524 at x 24
    // and 501 at x 1 for red, mirrored for blue. Touching both territories at once does not change
    // the value.
    EXPECT_EQ(player.CellPointArrey[24][c.turn == TurnFirst ? 0 : 5], c.turn == TurnFirst ? 524 : 501);
    EXPECT_EQ(player.CellPointArrey[1][c.turn == TurnFirst ? 5 : 0], c.turn == TurnFirst ? 501 : 524);
  }
}

TEST(GamePlayerMacStages, OfTwoInstantWinsTheLastInTheScanIsPlayedOnTheSecondCall) {
  // (6, 3) and (2, 9) both touch red and blue.
  FieldHarness h;
  constexpr std::string_view Plain = "R^^^^^^^^^^^^^^^^^^^^^^^^B";
  // (6, 3) lies between R at x 5 and B at x 7, and (2, 9) lies between R at x 1 and B at x 3.
  h.field.LoadBoard({Plain, Plain, Plain, "R^^^^R^B^^^^^^^^^^^^^^^^^B", Plain, Plain, Plain, Plain, Plain,
                     "RR^B^^^^^^^^^^^^^^^^^^^^^B", Plain, Plain, Plain, Plain, Plain, Plain});
  PlayerUnderTest player(h.field, TurnFirst);
  player.YourTurn();
  // The first call plays nothing. The second plays (2, 9), which comes later in the row scan than
  // (6, 3), and leaves the phase at 2.
  player.Thinking();
  EXPECT_TRUE(h.field.moves.empty());
  player.Thinking();
  EXPECT_EQ(Moves(h.field), One(2, 9));
  EXPECT_EQ(player.RefThinkingPhase(), 2);
}

TEST(GamePlayerMacStages, AnOrdinaryMoveComesOnTheFifthCallAndWithoutACandidateOneBeep) {
  int beeps = 0;
  FieldHarness h;
  // Counts beeps instead of sounding them.
  platform::SetSystemBeepHandler([&] { ++beeps; });
  constexpr std::string_view Plain = "R^^^^^^^^^^^^^^^^^^^^^^^^B";
  // Every row has red at x 0, blue at x 25 and arrows between, so blue's move lands in column 24,
  // next to its own territory.
  h.field.LoadBoard({Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain,
                     Plain, Plain, Plain, Plain});
  PlayerUnderTest player(h.field, TurnSecond);
  player.YourTurn();
  for (int call = 1; call <= 4; ++call) {
    player.Thinking();
    EXPECT_TRUE(h.field.moves.empty()) << "call " << call;
  }
  player.Thinking();
  ASSERT_EQ(h.field.moves.size(), 1u);
  EXPECT_EQ(h.field.moves[0].x, 24);
  EXPECT_EQ(player.RefThinkingPhase(), 5);

  // Nothing borders blue's territory: no move, one beep, then silence until YourTurn.
  h.field.moves.clear();
  constexpr std::string_view Red = "RRRRRRRRRRRRRRRRRRRRRRRRRR";
  // Only (25, 0) is blue and every other cell is red, so there is no block left to play.
  h.field.LoadBoard({"RRRRRRRRRRRRRRRRRRRRRRRRRB", Red, Red, Red, Red, Red, Red, Red, Red, Red, Red, Red,
                     Red, Red, Red, Red});
  // Twelve calls in each round still give exactly one beep per YourTurn, and the phase stays at 9.
  for (int round = 1; round <= 2; ++round) {
    player.YourTurn();
    for (int call = 1; call <= 12; ++call) player.Thinking();
    EXPECT_EQ(beeps, round);
    EXPECT_EQ(player.RefThinkingPhase(), 9);
  }
  EXPECT_TRUE(h.field.moves.empty());
}
