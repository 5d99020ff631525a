/*
 * Forwards the main window's roster calls to the one GamePlayerEntryWindow it makes, and relays
 * player changes outward through PlayerChanged. The window is held by a QPointer, so once Qt
 * deletes it every forwarder sees null. Queries then give a neutral answer ("?" for a name, human
 * for a type, zero for counts, false for flags), and commands do nothing.
 */
#include "roster/GamePlayerEntryInterface.h"

#include "common/MatchTypes.h"
#include "roster/GamePlayerEntryWindow.h"

GamePlayerEntryInterface::GamePlayerEntryInterface() = default;

GamePlayerEntryInterface::~GamePlayerEntryInterface() {
  // The window may outlive us until the shut-down sequence closes it.
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->SetGamePlayerEntryInterface(nullptr);
}

void GamePlayerEntryInterface::PlayerChange(bool changed) {
  if (PlayerChanged) PlayerChanged(*this, changed);
}

void GamePlayerEntryInterface::MakeWindow() {
  // Open runs Initialize before the window is handed out.
  auto* window = new GamePlayerEntryWindow;
  window->Open();
  // The pointer is stored and the back link set only after Open, so nothing raised during Open
  // reaches this facade.
  ItsGamePlayerEntryWindow = window;
  window->SetGamePlayerEntryInterface(this);
  // Created comes before the first PlayerChange, so the main window sets the roster up before it
  // hears of a change.
  if (Created) Created(*this, *window);
  PlayerChange(true);
}

void GamePlayerEntryInterface::GameStart() {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->GameStart();
}

void GamePlayerEntryInterface::GameEnd(int32_t result) {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->GameEnd(result);
}

void GamePlayerEntryInterface::ShowWindow() {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->Show();
}

void GamePlayerEntryInterface::SwapTurns() {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->SwapTurns();
}

bool GamePlayerEntryInterface::IsMirrorPlayer() const {
  return ItsGamePlayerEntryWindow && ItsGamePlayerEntryWindow->IsMirrorSeated();
}

std::string GamePlayerEntryInterface::CurrentPlayerName(int32_t turn) const {
  return ItsGamePlayerEntryWindow ? ItsGamePlayerEntryWindow->RefCurrentPlayerName(turn) : "?";
}

void GamePlayerEntryInterface::EnableMenu() {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->EnableMenus();
}

int32_t GamePlayerEntryInterface::CurrentPlayerType(int32_t turn) const {
  return ItsGamePlayerEntryWindow ? ItsGamePlayerEntryWindow->RefCurrentPlayerType(turn) : PlayerTypeHuman;
}

int32_t GamePlayerEntryInterface::CurrentPlayerWin(int32_t turn) const {
  if (!ItsGamePlayerEntryWindow) return 0;
  // Any turn other than TurnFirst or TurnSecond gives zero wins.
  if (turn == TurnFirst) return ItsGamePlayerEntryWindow->RefCurrentWin0();
  if (turn == TurnSecond) return ItsGamePlayerEntryWindow->RefCurrentWin1();
  return 0;
}

int32_t GamePlayerEntryInterface::CurrentPlayerDraw() const {
  return ItsGamePlayerEntryWindow ? ItsGamePlayerEntryWindow->RefCurrentDraw() : 0;
}

bool GamePlayerEntryInterface::IsGameBusy() const {
  return ItsGamePlayerEntryWindow && ItsGamePlayerEntryWindow->RefGameBusy();
}

bool GamePlayerEntryInterface::IsEntryEnable() const {
  return ItsGamePlayerEntryWindow && ItsGamePlayerEntryWindow->RefEntryEnable();
}

void GamePlayerEntryInterface::ChangeGameType(int32_t type) {
  if (ItsGamePlayerEntryWindow) ItsGamePlayerEntryWindow->ChangeGameType(type);
}

GamePlayerEntryWindow* GamePlayerEntryInterface::RefWindow() const { return ItsGamePlayerEntryWindow; }
