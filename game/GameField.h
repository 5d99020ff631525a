#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/GameTypes.h"
#include "toolkit/OffscreenCanvas.h"

class GamePlayerMac;
namespace platform {
class MouseCursor;
class Sound;
}

// The playing field: the 26 x 16 cells, who plays each turn, the rules that decide
// which moves are legal and who has won, and the tick-driven machine (GameStep) that
// runs a game from the start sequence to the result banner. Presses on the board and
// the computer players' choices both arrive as MouseClick. The field calls nobody but
// its own computer players; everything else learns what happened through the events.
class GameField : public OffscreenCanvas {
 public:
  explicit GameField(QWidget* parent = nullptr);
  ~GameField() override;

  // Events, raised synchronously with the field first.
  std::function<void(GameField& sender, int32_t turn)> TurnChanged;
  std::function<void(GameField& sender, int32_t pair)> PlayerChanged;
  std::function<void(GameField& sender)> StatusChanged;
  std::function<void(GameField& sender)> StatusReady;
  std::function<void(GameField& sender)> GameStarted;
  std::function<void(GameField& sender, int32_t result)> GameEnded;

  // A press on a cell becomes a human move; always false (no drag, no release).
  bool Event_MouseDown(int x, int y) override;
  // One GameTick of the machine.
  virtual void GameStep();
  // Starts a new game; only while idle.
  virtual void GameStart();
  // Hands in a move for the turn to move; an illegal one by the mover queues the beep.
  virtual void MouseClick(int32_t x, int32_t y, int32_t type);
  // Seats a player type at a turn; only while idle.
  virtual void SetPlayer(int32_t turn, int32_t type);
  virtual bool RefStartAvail() const;
  virtual int32_t RefPlayer(int32_t turn) const;
  // CellOutside for a cell off the board.
  virtual int32_t RefGameCell(int32_t x, int32_t y) const;

  // Read-only views of the machine's state, for whoever must check it.
  int32_t RefGamePhase() const { return GamePhase; }
  int32_t RefGameSubPhase() const { return GameSubPhase; }
  int32_t RefGameTurn() const { return GameTurn; }
  int32_t RefGameResult() const { return GameResult; }
  int32_t RefCurrentX() const { return CurrentX; }
  int32_t RefCurrentY() const { return CurrentY; }
  bool RefTouchFlag() const { return TouchFlag; }
  const CellGrid& RefCells() const { return ItsCellArrey; }

 protected:
  void Initialize() override;
  // Draws the whole image: background, every cell, and the result banner while it
  // runs. Does nothing while there is no offscreen buffer.
  void PaintOffscreen() override;
  virtual void MakeField();
  // Draws one cell, highlighted when it is (CurrentX, CurrentY). Does nothing while
  // there is no offscreen buffer.
  virtual void PaintCell(int32_t x, int32_t y);
  virtual void ClearField();

  CellGrid ItsCellArrey{};
  int32_t GameTurn = TurnNone;
  int32_t CurrentX = -1;
  int32_t CurrentY = -1;
  int32_t GamePhase = PhaseStartupWait;
  int32_t GameSubPhase = 4;
  bool TouchFlag = false;
  std::array<int32_t, 2> GamePlayer{PlayerTypeComputer, PlayerTypeComputer};
  std::array<std::unique_ptr<GamePlayerMac>, 2> ItsPlayerMac;
  int32_t GameResult = ResultNone;

 private:
  void StepStartupWait();
  void StepStarting();
  void StepTurnStart();
  void StepMove();
  void StepTurnEnd();
  void StepWon();
  void StepEndBanner();
  void RemovalStep();
  void RedrawBoard();
  void QueueSound(platform::Sound* sound);
  // Sets the cursor only when it changes: Qt allocates on every setCursor, and a tick
  // that keeps the cursor must not.
  void ShowCursor(const platform::MouseCursor* cursor);
};
