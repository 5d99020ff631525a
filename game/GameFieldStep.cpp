/*
 * Runs a game one tick at a time: GameStep passes each tick to the handler for the current phase,
 * and each handler either counts GameSubPhase down or moves to the next phase. Play goes from the
 * startup wait to idle, then on GameStart through the starting sequence. It then repeats turn
 * start, move and turn end until a move touches the opponent's territory, and finishes with the
 * win and a banner countdown back to idle. A move removes one block of its chain per tick.
 */
#include "game/BoardRules.h"
#include "game/GameField.h"
#include "game/GamePlayerMac.h"
#include "services/ResourceCatalogue.h"

// The machine's turn and current cell are kept in range by the machine; they are
// checked anyway (IsTurn, OnBoard) so that a corrupted state stalls the game instead
// of reaching outside the arrays.

void GameField::GameStep() {
  switch (GamePhase) {
    case PhaseStartupWait: StepStartupWait(); break;
    case PhaseStarting: StepStarting(); break;
    case PhaseTurnStart: StepTurnStart(); break;
    case PhaseMove: StepMove(); break;
    case PhaseTurnEnd: StepTurnEnd(); break;
    case PhaseWon: StepWon(); break;
    case PhaseEndBanner: StepEndBanner(); break;
    default: break;  // idle
  }
}

void GameField::StepStartupWait() {
  // Starting from the 4 set by Initialize, this counts down on four ticks and goes idle on the
  // fifth.
  if (GameSubPhase > 0) {
    --GameSubPhase;
    return;
  }
  GamePhase = PhaseIdle;
  if (StatusReady) StatusReady(*this);
}

void GameField::StepStarting() {
  // GameStart sets 5. After a finished game the board shows the winner's colour through subphases
  // 5 to 3, the split board at 2 and 1, and the new field at 0, six ticks in all. The first game
  // jumps from 5 straight to 0 and takes two ticks.
  switch (GameSubPhase) {
    case 5:
      if (GameStarted) GameStarted(*this);
      if (GameResult == ResultNone) {
        GameSubPhase = 0;
      } else {
        ClearField();  // the whole board in the last winner's colour
        RedrawBoard();
        GameSubPhase = 4;
      }
      break;
    case 2:
      // The result is cleared before ClearField so that it draws the even split rather than the
      // winner's colour again.
      GameResult = ResultNone;
      ClearField();
      RedrawBoard();
      GameSubPhase = 1;
      break;
    case 0:
      MakeField();
      // Only computer seats are reset, and the first turn always opens the game.
      for (int32_t turn : {TurnFirst, TurnSecond}) {
        if (GamePlayer[turn] == PlayerTypeComputer && ItsPlayerMac[turn]) ItsPlayerMac[turn]->ResetPlayer();
      }
      GameResult = ResultNone;
      GameTurn = TurnFirst;
      ShowCursor(Player0Cursor());
      CurrentX = CurrentY = -1;
      TouchFlag = false;
      RedrawBoard();
      GamePhase = PhaseTurnStart;
      break;
    default:
      // 4, 3 and 1 only count down; anything else cannot arise and counts down too.
      GameSubPhase = GameSubPhase > 0 ? GameSubPhase - 1 : 0;
      break;
  }
  RefreshPicture(false);
}

void GameField::StepTurnStart() {
  if (!IsTurn(GameTurn)) return;
  if (GamePlayer[GameTurn] == PlayerTypeHuman) {
    ShowCursor(GameTurn == TurnFirst ? Player0Cursor() : Player1Cursor());
  } else {
    ShowCursor(PlayerMacTCursor());
    if (ItsPlayerMac[GameTurn]) ItsPlayerMac[GameTurn]->YourTurn();
  }
  if (TurnChanged) TurnChanged(*this, GameTurn);
  GamePhase = PhaseMove;
}

void GameField::StepMove() {
  if (!IsTurn(GameTurn)) return;
  // A computer player thinks on each tick until it hands in a cell. From the tick a cell is
  // pending, whichever player type chose it, each tick removes one block of the chain.
  if (GamePlayer[GameTurn] == PlayerTypeComputer && CurrentX < 0 && ItsPlayerMac[GameTurn]) {
    ItsPlayerMac[GameTurn]->Thinking();
    if (CurrentX >= 0) ShowCursor(PlayerMacUCursor());
  }
  if (CurrentX >= 0 && OnBoard(CurrentX, CurrentY)) RemovalStep();
}

void GameField::RemovalStep() {
  const int32_t cx = CurrentX;
  const int32_t cy = CurrentY;
  const int32_t own = TerritoryOf(GameTurn);
  const int32_t opponent = OpponentTerritoryOf(GameTurn);
  // No arrow, or one pointing off the board: the chain ends below.
  int32_t nx = cx;
  int32_t ny = cy;
  // The next cell is read from the arrow before the cell is overwritten with territory, which
  // would lose the arrow; for example, an arrow right at (5, 3) gives (6, 3).
  const bool onward = ToNextCell(nx, ny, ItsCellArrey[cx][cy]);
  QueueSound(StepSnd());
  ItsCellArrey[cx][cy] = own;
  if (IsOffscreenAveil) PaintCell(cx, cy);

  // The first removed block that touches the opponent's territory decides the game: every opponent
  // cell becomes the mover's, and TouchFlag stops later blocks of the chain from checking again.
  if (!TouchFlag) {
    if (TouchesOnASide(ItsCellArrey, cx, cy, opponent)) {
      TouchFlag = true;
      for (int32_t y = 0; y < FieldRows; ++y) {
        for (int32_t x = 0; x < FieldColumns; ++x) {
          if (ItsCellArrey[x][y] != opponent) continue;
          ItsCellArrey[x][y] = own;
          if (IsOffscreenAveil) PaintCell(x, y);
        }
      }
    }
  }

  // The chain never leaves columns 1 to 24, and it stops at territory, which includes
  // every block it has already removed.
  if (onward && nx >= 1 && nx < FieldColumns - 1 && ItsCellArrey[nx][ny] >= 0) {
    CurrentX = nx;
    CurrentY = ny;
    if (IsOffscreenAveil) PaintCell(nx, ny);
  } else {
    CurrentX = CurrentY = -1;
    GamePhase = PhaseTurnEnd;
  }
  RefreshPicture(false);
}

void GameField::StepTurnEnd() {
  if (!IsTurn(GameTurn)) return;
  // With no touch the turn passes (0 to 1, 1 to 0). With a touch the mover's turn value becomes
  // the result, since TurnFirst and ResultFirstWon are both 0.
  if (!TouchFlag) {
    GameTurn = (GameTurn + 1) % 2;
    GamePhase = PhaseTurnStart;
  } else {
    GameResult = GameTurn;
    GamePhase = PhaseWon;
  }
}

void GameField::StepWon() {
  QueueSound(GameResult == ResultFirstWon ? End0Snd() : End1Snd());
  GameTurn = TurnNone;
  ShowCursor(nullptr);
  if (TurnChanged) TurnChanged(*this, TurnNone);
  GamePhase = PhaseEndBanner;
  // A value of 19 gives nineteen banner ticks, and the first decrement paints subphase 18, where
  // the banner starts sliding out.
  GameSubPhase = 19;
}

void GameField::StepEndBanner() {
  // Each tick repaints with the decremented value, so the repaint at 0 clears the banner and the
  // following tick ends the game.
  if (GameSubPhase > 0) {
    --GameSubPhase;
    RedrawBoard();
    RefreshPicture(false);
    return;
  }
  if (GameEnded) GameEnded(*this, GameResult);
  GamePhase = PhaseIdle;
  GameSubPhase = 0;
  if (StatusChanged) StatusChanged(*this);
}

void GameField::RedrawBoard() {
  // Without an offscreen buffer nothing is painted, but the phases still advance.
  if (IsOffscreenAveil) PaintOffscreen();
}

void GameField::ShowCursor(const platform::MouseCursor* cursor) {
  if (RefMouseCursor() != cursor) SetMouseCursor(cursor);
}
