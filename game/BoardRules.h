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

// A player position: TurnFirst or TurnSecond.
constexpr bool IsTurn(int32_t turn) { return turn == TurnFirst || turn == TurnSecond; }

// The cell value of a turn's territory, and of its opponent's.
constexpr int32_t TerritoryOf(int32_t turn) { return -1 - turn; }
constexpr int32_t OpponentTerritoryOf(int32_t turn) { return turn - 2; }

// Calls visit(nx, ny) for each of the four cells beside (x, y) on the board (left,
// right, above, below), (x, y) being on it.
template <typename Visit>
constexpr void ForEachSide(int32_t x, int32_t y, Visit&& visit) {
  if (x > 0) visit(x - 1, y);
  if (x < FieldColumns - 1) visit(x + 1, y);
  if (y > 0) visit(x, y - 1);
  if (y < FieldRows - 1) visit(x, y + 1);
}

// Whether one of the four cells beside (x, y), a cell of the board, holds the value:
// for a move, the mover's territory (the move is legal) or the opponent's (it wins).
constexpr bool TouchesOnASide(const CellGrid& cells, int32_t x, int32_t y, int32_t value) {
  return (x > 0 && cells[x - 1][y] == value) || (x < FieldColumns - 1 && cells[x + 1][y] == value) ||
         (y > 0 && cells[x][y - 1] == value) || (y < FieldRows - 1 && cells[x][y + 1] == value);
}

// Moves (x, y), a cell of the board, on to the next cell its arrow points at. False,
// leaving (x, y) as it was, when that cell is off the board or the value is no arrow.
constexpr bool ToNextCell(int32_t& x, int32_t& y, int32_t arrow) {
  switch (arrow) {
    case CellArrowUp:
      if (y <= 0) return false;
      --y;
      return true;
    case CellArrowRight:
      if (x >= FieldColumns - 1) return false;
      ++x;
      return true;
    case CellArrowDown:
      if (y >= FieldRows - 1) return false;
      ++y;
      return true;
    case CellArrowLeft:
      if (x <= 0) return false;
      --x;
      return true;
    default:
      return false;
  }
}
