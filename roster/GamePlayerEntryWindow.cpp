#include "roster/GamePlayerEntryWindow.h"

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "toolkit/ApplPreferences.h"

GamePlayerEntryWindow::GamePlayerEntryWindow() {
  Layout();
  CreateControls();
}

GamePlayerEntryWindow::~GamePlayerEntryWindow() = default;

void GamePlayerEntryWindow::Event_Open() { Initialize(); }

void GamePlayerEntryWindow::Event_Close() { SavePrefs(); }

bool GamePlayerEntryWindow::Event_CancelClose(bool quitting) {
  if (quitting) return false;
  Hide();
  return true;
}

void GamePlayerEntryWindow::Event_Activate() {
  // A game in progress never has the settings window in front.
  if (RefGameBusy()) Hide();
}

void GamePlayerEntryWindow::Event_Deactivate() {
  AllowDeleteCheck()->SetValue(false);
  PlayerEntryBox()->SetListIndex(-1);
  GameRecordBox()->SetListIndex(-1);
}

void GamePlayerEntryWindow::GameStart() {
  Hide();
  GamePlayerEntryModel::GameStart();
}
