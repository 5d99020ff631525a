/*
 * Handles the field's changes outside the tick machine: setting up, building a random board,
 * taking in moves, seating players and resetting the board's colours. Initialize returns the
 * machine to the startup wait. MouseClick only records a legal first cell in CurrentX and
 * CurrentY, and the tick machine then uses it up. SetPlayer and GameStart act only while the phase
 * is idle, and sounds are handed to the application's sound player.
 */
#include "game/GameField.h"

#include "game/BoardRules.h"
#include "game/GamePlayerMac.h"
#include "platform/Random.h"
#include "services/ApplServices.h"
#include "services/ResourceCatalogue.h"

namespace {
bool IsPlayerType(int32_t type) { return type == PlayerTypeHuman || type == PlayerTypeComputer; }
}  // namespace

GameField::GameField(QWidget* parent) : OffscreenCanvas(parent) { ClearField(); }

GameField::~GameField() = default;

void GameField::Initialize() {
  // The players are made once; opening again must not replace them under a game.
  if (!ItsPlayerMac[TurnFirst]) ItsPlayerMac[TurnFirst] = std::make_unique<GamePlayerMac>(*this, TurnFirst);
  if (!ItsPlayerMac[TurnSecond])
    ItsPlayerMac[TurnSecond] = std::make_unique<GamePlayerMac>(*this, TurnSecond);
  // The players are kept but the board and seats are reset, and GameSubPhase 4 makes the startup
  // wait last five ticks before the field goes idle.
  GameResult = ResultNone;
  ClearField();
  GamePlayer = {PlayerTypeComputer, PlayerTypeComputer};
  GameTurn = TurnNone;
  CurrentX = CurrentY = -1;
  GamePhase = PhaseStartupWait;
  GameSubPhase = 4;
}

bool GameField::Event_MouseDown(int x, int y) {
  const int right = FieldMargin + FieldColumns * CellSize;
  const int bottom = FieldMargin + FieldRows * CellSize;
  // Integer division maps pixels to cells, so x = FieldMargin + 2 * CellSize + 3 gives column 2,
  // and presses on the margin are dropped.
  if (x >= FieldMargin && x < right && y >= FieldMargin && y < bottom)
    MouseClick((x - FieldMargin) / CellSize, (y - FieldMargin) / CellSize, PlayerTypeHuman);
  return false;
}

void GameField::MakeField() {
  // Column 0 and the last column are the two territories. Each cell between them gets a block from
  // 0 to 3 from the random source; for example, r = 0.73456 gives n = 7345, which is block 1.
  for (int32_t y = 0; y < FieldRows; ++y) {
    ItsCellArrey[0][y] = CellTerritoryFirst;
    for (int32_t x = 1; x < FieldColumns - 1; ++x) {
      const double r = platform::Rnd();
      // A source outside [0, 1) must still leave a block, never some other value.
      const int32_t n = (r >= 0.0 && r < 1.0) ? static_cast<int32_t>(r * 10000.0) : 0;
      ItsCellArrey[x][y] = n % 4;
    }
    ItsCellArrey[FieldColumns - 1][y] = CellTerritorySecond;
  }
}

void GameField::GameStart() {
  if (!RefStartAvail()) return;
  GamePhase = PhaseStarting;
  GameSubPhase = 5;
  if (StatusChanged) StatusChanged(*this);
}

void GameField::MouseClick(int32_t x, int32_t y, int32_t type) {
  // A move is taken only during PhaseMove, only from the player type seated at the turn to move,
  // and only while no cell is pending, so a click during a running chain is ignored.
  if (GamePhase != PhaseMove || !IsTurn(GameTurn) || GamePlayer[GameTurn] != type || CurrentX != -1)
    return;
  if (!OnBoard(x, y)) return;
  if (ItsCellArrey[x][y] < 0) {
    QueueSound(BeepSnd());
    return;
  }
  // The first cell must be a block that touches the mover's own territory on a side.
  if (!TouchesOnASide(ItsCellArrey, x, y, TerritoryOf(GameTurn))) {
    QueueSound(BeepSnd());
    return;
  }
  // StepMove picks up this pending cell on the next tick.
  CurrentX = x;
  CurrentY = y;
}

void GameField::SetPlayer(int32_t turn, int32_t type) {
  if (!RefStartAvail()) return;
  if (!IsTurn(turn) || !IsPlayerType(type)) return;
  GamePlayer[turn] = type;
  // The pair packs both types as first * 10 + second, so a human first and a computer second gives
  // 1.
  if (PlayerChanged) PlayerChanged(*this, GamePlayer[TurnFirst] * 10 + GamePlayer[TurnSecond]);
}

bool GameField::RefStartAvail() const { return GamePhase == PhaseIdle; }

int32_t GameField::RefPlayer(int32_t turn) const {
  return IsTurn(turn) ? GamePlayer[turn] : PlayerTypeNone;
}

int32_t GameField::RefGameCell(int32_t x, int32_t y) const {
  return OnBoard(x, y) ? ItsCellArrey[x][y] : CellOutside;
}

void GameField::ClearField() {
  // The board is split by column: all of it goes to the first player's territory after a first win
  // and all to the second's after a second win. Otherwise columns below FieldColumns / 2 (13 of
  // 26) are the first's and the rest the second's.
  const int32_t boundary = GameResult == ResultFirstWon    ? FieldColumns
                           : GameResult == ResultSecondWon ? 0
                                                           : FieldColumns / 2;
  for (int32_t x = 0; x < FieldColumns; ++x)
    ItsCellArrey[x].fill(x < boundary ? CellTerritoryFirst : CellTerritorySecond);
}

void GameField::QueueSound(platform::Sound* sound) {
  ApplServices* app = App();
  // A missing application, sound player or sound drops the sound without any notice.
  if (app && app->ItsSoundPlayer && sound) app->ItsSoundPlayer->PushQueue(sound, SoundPriorityNormal);
}
