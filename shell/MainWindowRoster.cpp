// The main window's side of the roster: setting the roster up at start-up, the seated
// players' types for the field and their names and records for the panel, the start
// and the end of each game reported to the roster, and the Game menu.
#include <iterator>
#include <string>

#include "common/ApplCreator.h"
#include "common/MatchTypes.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "platform/MenuItem.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryWindow.h"
#include "shell/Appl.h"
#include "shell/MainWindow.h"

namespace {
ApplPreferences* Settings() {
  ApplServices* app = App();
  return app ? app->ItsPrefs.get() : nullptr;
}

// The "起動時" items, by index: the start-up seats they store at position 1.
constexpr const char* StartupPlayerTypes[] = {"01", "10", "00"};
}  // namespace

void MainWindow::TheGamePlayerEntry_Created(GamePlayerEntryInterface&, GamePlayerEntryWindow& window) {
  window.DefineMacPlayer("Mac");
  window.SetupData(GamePlayerEntryWindow::RecordsFileName, ApplCreator);
  const ApplPreferences* settings = Settings();
  window.SetupMenus(GameMenuTurn0(), GameMenuTurn1(), settings ? settings->GetPartInteger(1, 1) : 0,
                    settings ? settings->GetPartInteger(2, 1) : 0);
}

void MainWindow::TheGamePlayerEntry_PlayerChanged(GamePlayerEntryInterface&, bool changed) {
  ChangePlayer(changed);
}

void MainWindow::ChangePlayer(bool changed) {
  if (changed) {
    // The field ignores these during its start-up wait and during a game.
    theGameField_->SetPlayer(TurnFirst, theGamePlayerEntry_->CurrentPlayerType(TurnFirst));
    theGameField_->SetPlayer(TurnSecond, theGamePlayerEntry_->CurrentPlayerType(TurnSecond));
  }
  GameRecordDisplay();
}

void MainWindow::GameRecordDisplay() {
  if (!theGamePlayerEntry_->IsEntryEnable()) {
    theGamePanel_->SetGameRecord({}, {}, 0, 0);
    return;
  }
  const QString first = QString::fromStdString(theGamePlayerEntry_->CurrentPlayerName(TurnFirst));
  const QString second = QString::fromStdString(theGamePlayerEntry_->CurrentPlayerName(TurnSecond));
  const int32_t win0 = theGamePlayerEntry_->CurrentPlayerWin(TurnFirst);
  const int32_t win1 = theGamePlayerEntry_->CurrentPlayerWin(TurnSecond);
  theGamePanel_->SetGameRecord(first, second, win0, win1);
}

void MainWindow::Event_Activate() { GameRecordDisplay(); }

void MainWindow::TheGameField_GameStarted(GameField&) { theGamePlayerEntry_->GameStart(); }

void MainWindow::TheGameField_GameEnded(GameField&, int32_t result) {
  theGamePlayerEntry_->GameEnd(result);
  GameRecordDisplay();
}

// ---- The Game menu

void MainWindow::AddMenuHandlers() {
  AddMenuHandler("GameMenuStart", [this](int32_t) { return _GameMenuStart_Action(); });
  AddMenuHandler("GameMenuTurnX", [this](int32_t) { return _GameMenuTurnX_Action(); });
  AddMenuHandler("GameMenuPlayerD", [this](int32_t index) { return _GameMenuPlayerD_Action(index); });
  AddMenuHandler("GameMenuPlayerEntry", [this](int32_t) { return _GameMenuPlayerEntry_Action(); });
}

bool MainWindow::_GameMenuStart_Action() {
  theGameField_->GameStart();
  return true;
}

bool MainWindow::_GameMenuTurnX_Action() {
  theGamePlayerEntry_->SwapTurns();
  return true;
}

bool MainWindow::_GameMenuPlayerD_Action(int32_t index) {
  // This run's seats stay; the choice reaches the settings file at quit.
  if (index >= 0 && index < static_cast<int32_t>(std::size(StartupPlayerTypes)))
    if (ApplPreferences* settings = Settings()) settings->SetPartData(StartupPlayerTypes[index], 1);
  return true;
}

bool MainWindow::_GameMenuPlayerEntry_Action() {
  theGamePlayerEntry_->ShowWindow();
  return true;
}

void MainWindow::Event_EnableMenuItems() {
  const bool canStart = theGameField_->RefStartAvail() && !theGamePlayerEntry_->IsGameBusy();
  platform::MenuItem* turn0 = GameMenuTurn0();
  platform::MenuItem* turn1 = GameMenuTurn1();
  if (turn0)
    turn0->SetText("先手（" + QString::fromStdString(theGamePlayerEntry_->CurrentPlayerName(TurnFirst)) + "）");
  if (turn1)
    turn1->SetText("後手（" + QString::fromStdString(theGamePlayerEntry_->CurrentPlayerName(TurnSecond)) + "）");
  theGamePlayerEntry_->EnableMenu();
  // Between the field accepting a start and its GameStarted the roster is not busy yet;
  // a seat chosen then would be refused by the field and the game counted for a pair
  // that did not play it.
  if (!canStart)
    for (platform::MenuItem* menu : {turn0, turn1})
      for (int32_t i = 0; menu && i < menu->Count(); ++i) menu->Item(i)->SetEnabled(false);
  if (platform::MenuItem* entry = GameMenuPlayerEntry())
    entry->SetEnabled(!theGamePlayerEntry_->IsGameBusy());
  if (canStart) {
    if (platform::MenuItem* start = GameMenuStart()) start->Enable();
    if (!theGamePlayerEntry_->IsMirrorPlayer())
      if (platform::MenuItem* swap = GameMenuTurnX()) swap->Enable();
  }
  const std::string startup = Settings() ? Settings()->GetPartData(1, 2) : std::string();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(StartupPlayerTypes)); ++i) {
    platform::MenuItem* item = GameMenuPlayerD(i);
    if (!item) continue;
    item->Enable();
    item->SetChecked(startup == StartupPlayerTypes[i]);
  }
}
