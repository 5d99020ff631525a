#pragma once
#include <cstdint>

#include "game/GameTypes.h"

class GameField;

// The computer player of one turn. Each Thinking call runs one stage: copy the board,
// find the removable blocks (playing at once one that touches both territories), mark
// the chains the opponent could set off next, score every removable block by the
// chain its removal would set off, and hand the best one to the field through
// MouseClick. A chain reaching a block next to the opponent's territory wins; one
// passing next to an opponent's chain is dangerous; any other scores by how far
// toward the opponent it reaches. All its tables are part of the object: thinking
// never allocates.
class GamePlayerMac {
 public:
  GamePlayerMac(GameField& field, int32_t turn);
  virtual ~GamePlayerMac() = default;
  GamePlayerMac(const GamePlayerMac&) = delete;
  GamePlayerMac& operator=(const GamePlayerMac&) = delete;

  virtual void ResetPlayer();
  virtual void YourTurn();
  virtual void Thinking();

  int32_t RefThinkingPhase() const { return ThinkingPhase; }

  // Marks of CellPointArrey.
  static constexpr int32_t PointOwn = -1000;
  static constexpr int32_t PointOpponent = 1000;
  static constexpr int32_t PointExposed = 999;  // the opponent may remove it next turn
  static constexpr int32_t PointProgressBase = 500;
  // Marks of CellSelectArrey.
  static constexpr int32_t SelectNone = -1;
  static constexpr int32_t SelectCandidate = 500;

 protected:
  virtual void MakeCellArrey();
  virtual void InitCellArrey();
  virtual bool TraceCells1();
  virtual void SelectCell();
  virtual bool TraceCells2();
  virtual void MapTableReset();
  virtual bool MapTableTest(int32_t x, int32_t y);
  virtual void MapTableSet(int32_t x, int32_t y);

  int32_t ItsTurn;
  GameField& ItsField;
  CellGrid CellStatusArrey{};
  CellGrid CellPointArrey{};
  CellGrid CellSelectArrey{};
  int32_t ThinkingPhase = 0;
  CellGrid MapTable{};

 private:
  // One step of a chain walk from (x, y) by its CellStatusArrey arrow; false when
  // the walk ends (a revisit, which includes staying in place).
  bool WalkOn(int32_t& x, int32_t& y);
};
