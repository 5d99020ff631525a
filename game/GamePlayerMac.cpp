#include "game/GamePlayerMac.h"

#include <cmath>
#include <cstdlib>

#include "game/BoardRules.h"
#include "game/GameField.h"
#include "platform/Beep.h"
#include "platform/Random.h"

namespace {
constexpr int32_t LastColumn = FieldColumns - 1;
}  // namespace

GamePlayerMac::GamePlayerMac(GameField& field, int32_t turn) : ItsTurn(turn), ItsField(field) {}

void GamePlayerMac::ResetPlayer() {}

void GamePlayerMac::YourTurn() { ThinkingPhase = 0; }

void GamePlayerMac::Thinking() {
  switch (ThinkingPhase) {
    case 0:
      MakeCellArrey();
      ThinkingPhase = 1;
      break;
    case 1:
      ThinkingPhase = 2;
      InitCellArrey();
      break;
    case 2:
      if (TraceCells1()) ThinkingPhase = 3;
      break;
    case 3:
      if (TraceCells2()) ThinkingPhase = 4;
      break;
    case 4:
      ThinkingPhase = 5;
      SelectCell();
      break;
    case 5:
      // Only reached when stage 4 found nothing to play; a running game never gets here.
      platform::SystemBeep();
      ThinkingPhase = 9;
      break;
    default:
      break;
  }
}

void GamePlayerMac::MakeCellArrey() {
  const int32_t own = TerritoryOf(ItsTurn);
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 0; x < FieldColumns; ++x) {
      const int32_t v = ItsField.RefGameCell(x, y);
      CellStatusArrey[x][y] = v;
      CellPointArrey[x][y] = v == own ? PointOwn : v < 0 ? PointOpponent : 0;
      CellSelectArrey[x][y] = SelectNone;
    }
  }
}

void GamePlayerMac::InitCellArrey() {
  int32_t winX = -1;
  int32_t winY = -1;
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 0; x < FieldColumns; ++x) {
      if (CellPointArrey[x][y] != 0) continue;
      bool touchesOwn = false;
      bool touchesOpponent = false;
      ForEachSide(x, y, [&](int32_t nx, int32_t ny) {
        const int32_t w = CellPointArrey[nx][ny];
        touchesOwn |= w == PointOwn;
        touchesOpponent |= w == PointOpponent;
      });
      if (touchesOwn) {
        CellSelectArrey[x][y] = SelectCandidate;
        if (touchesOpponent) {
          winX = x;
          winY = y;
        }
      } else if (touchesOpponent) {
        CellPointArrey[x][y] = PointExposed;
      }
    }
  }
  if (winX >= 0) ItsField.MouseClick(winX, winY, PlayerTypeComputer);
}

bool GamePlayerMac::TraceCells1() {
  // Danger depths: along each chain the opponent could set off by removing a 999
  // block, every block beside the chain is marked with the chain cell's place in it.
  for (int32_t sy = 0; sy < FieldRows; ++sy) {
    for (int32_t sx = 1; sx < LastColumn; ++sx) {
      if (CellPointArrey[sx][sy] != PointExposed) continue;
      MapTableReset();
      MapTableSet(sx, sy);
      int32_t x = sx;
      int32_t y = sy;
      for (int32_t d = 1;; ++d) {
        const int32_t v = CellPointArrey[x][y];
        if (std::abs(v) < PointOpponent) {
          // The four sides, the home columns excepted: they hold no blocks to mark.
          auto mark = [&](int32_t nx, int32_t ny) {
            if (nx < 1 || nx >= LastColumn || ny < 0 || ny >= FieldRows) return;
            int32_t& w = CellPointArrey[nx][ny];
            if (std::abs(w) < PointExposed && (w == 0 || d < w)) w = d;
          };
          mark(x, y - 1);
          mark(x + 1, y);
          mark(x, y + 1);
          mark(x - 1, y);
        }
        if (std::abs(v) >= PointExposed && d > 1) break;
        if (!WalkOn(x, y)) break;
      }
    }
  }
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 1; x < LastColumn; ++x) {
      // Progress counts the columns from the player's own home column.
      if (CellPointArrey[x][y] == 0)
        CellPointArrey[x][y] = ItsTurn == TurnFirst ? PointProgressBase + x
                                                    : PointProgressBase + (LastColumn - x);
    }
  }
  return true;
}

bool GamePlayerMac::TraceCells2() {
  for (int32_t sy = 0; sy < FieldRows; ++sy) {
    for (int32_t sx = 1; sx < LastColumn; ++sx) {
      int32_t& s = CellSelectArrey[sx][sy];
      if (s < 0) continue;
      MapTableReset();
      MapTableSet(sx, sy);
      int32_t x = sx;
      int32_t y = sy;
      for (;;) {
        const int32_t v = CellPointArrey[x][y];
        // The order of these tests is what makes a win outrank a danger met on the
        // same chain, and a danger outrank any progress after it.
        if (v < PointProgressBase) {
          if (v > 0 && s < PointExposed && v < s) s = v;
        } else if (v < PointExposed) {
          if (s >= PointProgressBase && s < v) s = v;
        } else if (s < v) {
          s = v;
        }
        if (std::abs(v) > PointExposed) break;
        if (!WalkOn(x, y)) break;
      }
    }
  }
  return true;
}

void GamePlayerMac::SelectCell() {
  int32_t best = -1;
  int32_t bestX = -1;
  int32_t bestY = -1;
  double u = platform::Rnd();
  if (!(u >= 0.0 && u < 1.0)) u = 0.0;  // a source out of range must not pick a row off the board
  const int32_t r = static_cast<int32_t>(u * 16.0);
  for (int32_t i = 0; i < FieldRows; ++i) {
    const int32_t y = (i + r) % FieldRows;
    for (int32_t x = 0; x < FieldColumns; ++x) {
      const int32_t s = CellSelectArrey[x][y];
      if (s >= 0 && s > best) {
        best = s;
        bestX = x;
        bestY = y;
      }
    }
  }
  if (bestX >= 0) ItsField.MouseClick(bestX, bestY, PlayerTypeComputer);
}

void GamePlayerMac::MapTableReset() {
  for (auto& column : MapTable) column.fill(0);
}

bool GamePlayerMac::MapTableTest(int32_t x, int32_t y) {
  if (!OnBoard(x, y)) return false;
  if (MapTable[x][y] < 1) {
    MapTable[x][y] = 1;
    return true;
  }
  return false;
}

void GamePlayerMac::MapTableSet(int32_t x, int32_t y) {
  if (OnBoard(x, y)) MapTable[x][y] = 1;
}

bool GamePlayerMac::WalkOn(int32_t& x, int32_t& y) {
  // The walk enters whatever the arrow points at, territory included: the stages
  // decide there whether the chain would stop. Off the board it stays in place.
  ToNextCell(x, y, CellStatusArrey[x][y]);
  return MapTableTest(x, y);
}
