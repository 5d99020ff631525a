#include "roster/GamePlayerEntryWindow.h"

#include "toolkit/ApplPreferences.h"

GamePlayerEntryWindow::GamePlayerEntryWindow() {
  SetTitle("対戦設定");
  SetContentSize(500, 320);
  SetVisible(false);
}

GamePlayerEntryWindow::~GamePlayerEntryWindow() = default;

void GamePlayerEntryWindow::Event_Open() { Initialize(); }

void GamePlayerEntryWindow::Event_Close() { SavePrefs(); }

void GamePlayerEntryWindow::GameStart() {
  Hide();
  GamePlayerEntryModel::GameStart();
}
