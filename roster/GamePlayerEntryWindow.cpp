/*
 * Ties the settings window's life to the roster. Opening initialises it, and the close at
 * shut-down saves it; a close asked for outside quitting only hides the window. Activation during
 * a game hides it again, deactivation spends "削除可" and clears both selections, and starting a game
 * hides the window before the model notes the game.
 */
#include "roster/GamePlayerEntryWindow.h"

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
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

// Setting the lists to -1 raises their Change handlers as a user's change would; the roster list's
// handler then empties and disables the editing controls.
void GamePlayerEntryWindow::Event_Deactivate() {
  AllowDeleteCheck()->SetValue(false);
  PlayerEntryBox()->SetListIndex(-1);
  GameRecordBox()->SetListIndex(-1);
}

DeleteButtons GamePlayerEntryWindow::AllowedDeletes() const {
  return EnabledDeleteButtons({.playerSelection = PlayerEntryBox()->ListIndex(),
                               .playerRows = PlayerEntryBox()->RowCount(),
                               .recordSelection = GameRecordBox()->ListIndex(),
                               .recordRows = GameRecordBox()->RowCount(),
                               .allowDelete = AllowDeleteCheck()->Value()});
}

void GamePlayerEntryWindow::EnableDeleteButtons() {
  const DeleteButtons enabled = AllowedDeletes();
  DelEntryButton()->SetEnabled(enabled.player);
  DelRecordButton()->SetEnabled(enabled.record);
  DelAllRecordButton()->SetEnabled(enabled.allRecords);
}

// The hide comes first, so the window is already out of sight when the model marks the game busy.
void GamePlayerEntryWindow::GameStart() {
  Hide();
  GamePlayerEntryModel::GameStart();
}
