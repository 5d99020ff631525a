#pragma once
#include <cstdint>

#include "game/GameTypes.h"

// The rules of the board that the field, its drawing and the computer player all
// apply. Inline and allocation-free: the computer player's stages run them for every
// cell on every thinking tick.

// A cell of the 26 x 16 board.
constexpr bool OnBoard(int32_t x, int32_t y) {
  return x >= 0 && x < FieldColumns && y >= 0 && y < FieldRows;
}

// A cell a chain can reach: between the two home columns, which are always territory.
constexpr bool BetweenHomeColumns(int32_t x, int32_t y) {
  return x >= 1 && x < FieldColumns - 1 && y >= 0 && y < FieldRows;
}

// A player position: TurnFirst or TurnSecond.
constexpr bool IsTurn(int32_t turn) { return turn == TurnFirst || turn == TurnSecond; }

// The cell value of a turn's territory, and of its opponent's.
constexpr int32_t TerritoryOf(int32_t turn) { return -1 - turn; }
constexpr int32_t OpponentTerritoryOf(int32_t turn) { return turn - 2; }

// How many columns x lies from the turn's home column (0 for the first, 25 for the
// second) toward the opponent's.
constexpr int32_t ColumnsFromHome(int32_t turn, int32_t x) {
  return turn == TurnFirst ? x : FieldColumns - 1 - x;
}

// Calls visit(nx, ny) for each of the four cells beside (x, y) that lie on the board:
// above, right, below, left.
template <typename Visit>
constexpr void ForEachSide(int32_t x, int32_t y, Visit&& visit) {
  if (y > 0) visit(x, y - 1);
  if (x < FieldColumns - 1) visit(x + 1, y);
  if (y < FieldRows - 1) visit(x, y + 1);
  if (x > 0) visit(x - 1, y);
}

// Whether one of the four cells beside (x, y) holds the value: for a move, the
// mover's territory (the move is legal) or the opponent's (the move wins).
constexpr bool TouchesOnASide(const CellGrid& cells, int32_t x, int32_t y, int32_t value) {
  return (y > 0 && cells[x][y - 1] == value) || (x < FieldColumns - 1 && cells[x + 1][y] == value) ||
         (y < FieldRows - 1 && cells[x][y + 1] == value) || (x > 0 && cells[x - 1][y] == value);
}

struct CellPlace {
  int32_t x, y;
};

// The cell the arrow of a block at (x, y) points at, on the board or not; a value that
// is no arrow points at the cell itself.
constexpr CellPlace NextCell(int32_t x, int32_t y, int32_t arrow) {
  switch (arrow) {
    case CellArrowUp: return {x, y - 1};
    case CellArrowRight: return {x + 1, y};
    case CellArrowDown: return {x, y + 1};
    case CellArrowLeft: return {x - 1, y};
    default: return {x, y};
  }
}
