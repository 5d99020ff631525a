#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "roster/GamePlayerEntryModel.h"
#include "roster/GamePlayerEntryWindowDeletes.h"

class ApplPreferences;
class GamePlayerEntryInterface;
namespace platform {
class CheckBox;
class ListBox;
class MenuItem;
class PopupMenu;
class PushButton;
class Rectangle;
class TextField;
}  // namespace platform

// The settings window "対戦設定" and the roster it edits. Made hidden once at start-up,
// it lives for the whole run: its Open initialises the roster, and its Close, at
// shut-down, writes the records file. Its definitions are split by concern: the model
// (GamePlayerEntryModel), the form and its handlers (GamePlayerEntryWindowForm.cpp),
// the record list (GamePlayerEntryWindowRecordList.cpp, rows from RecordRows), the
// records file (GamePlayerEntryWindowRecords.cpp), the turn menus
// (GamePlayerEntryWindowMenus.cpp), the delete buttons' rules
// (GamePlayerEntryWindowDeletes.h).
//
// Row i of the roster list is always roster player i, and row k of the record list the
// record at ItsGameRecordSelection[k]: every handler that changes one changes the other.
// The handlers rely on the controls raising their events after changes made by code as
// after the user's, except the level pop-up, which a row selection sets silently so that
// merely selecting a player never rewrites its mark or level.
//
// "削除可" permits one deletion: whatever changes a selection, rebuilds the record list
// or sends the window to the back unticks it. The three delete buttons show
// EnabledDeleteButtons of the lists and "削除可", from the window's making on, and each
// delete handler asks the same before it acts.
//
// The window has no close box. A close asked for from outside (the window manager) only
// hides it until shut-down, so the facade never holds a dead window and the records
// file is still written at the end. It shows the application's menu bar, taken when the
// window is made; made without an application, it has none.
class GamePlayerEntryWindow : public platform::Window, public GamePlayerEntryModel {
 public:
  static constexpr const char* RecordsFileName = "もくせなの記録";

  GamePlayerEntryWindow();
  ~GamePlayerEntryWindow() override;

  // Loads the records file into the roster, once, at start-up, then fills the form. A
  // file name that is empty or a creator that is not four bytes sets nothing up, and
  // nothing is ever written then.
  void SetupData(const std::string& fileName, const std::string& creator);
  // Writes the roster to the records file, when it changed since it was read.
  void SavePrefs();
  // Sets "有効" from the roster and fills the roster list, nothing selected.
  void SetupControls();

  // Hides the window, then notes the game in progress.
  void GameStart() override;
  // Lists the records of the selected roster player, afresh.
  void MakeGameRecordSelection() override;
  // Entry k is the record shown in row k of the record list.
  const std::vector<int32_t>& RefGameRecordSelection() const { return ItsGameRecordSelection; }

  bool RefEnvironmentAvail() const { return IsEnvironmentAvail; }

  // ---- The controls

  platform::Rectangle* Rectangle2() const { return rectangle2_; }
  platform::PushButton* DelRecordButton() const { return delRecordButton_; }
  platform::PushButton* DelAllRecordButton() const { return delAllRecordButton_; }
  platform::Rectangle* Rectangle1() const { return rectangle1_; }
  platform::PushButton* EntryDnButton() const { return entryDnButton_; }
  platform::PushButton* EntryUpButton() const { return entryUpButton_; }
  platform::PushButton* NewEntryButton() const { return newEntryButton_; }
  platform::PushButton* DelEntryButton() const { return delEntryButton_; }
  platform::PushButton* UpdateNameButton() const { return updateNameButton_; }
  platform::PopupMenu* EntryLevelPopup() const { return entryLevelPopup_; }
  platform::TextField* EntryNameField() const { return entryNameField_; }
  platform::PushButton* CloseButton() const { return closeButton_; }
  platform::CheckBox* EntryEnableCheck() const { return entryEnableCheck_; }
  platform::ListBox* PlayerEntryBox() const { return playerEntryBox_; }
  platform::CheckBox* AllowDeleteCheck() const { return allowDeleteCheck_; }
  platform::ListBox* GameRecordBox() const { return gameRecordBox_; }

  // ---- The turn menus

  // Keeps the two turn menus, builds them, and seats the first computer player at each
  // turn whose start-up flag is 1 (entry 0 at the others).
  void SetupMenus(platform::MenuItem* menu0, platform::MenuItem* menu1, int32_t flag0, int32_t flag1);
  // Rebuilds both menus with the player set, when it was rebuilt; then asks for a
  // menu-enabling pass. True when it rebuilt.
  bool MakePlayerMenus();
  // Marks each turn's seated player (checked, left disabled) and enables the others
  // between games.
  void EnableMenus();
  // A turn menu's item was chosen: seats it and tells the facade.
  void SelectedMenu(int32_t turn, int32_t index);
  void SwapTurns();
  void SetGamePlayerEntryInterface(GamePlayerEntryInterface* facade);

 protected:
  // ---- The form
  void Layout();
  void CreateControls();
  void _CreateControls0();

  // ---- Handlers, each raised by the control it is named after
  virtual void DelRecordButton_Action(platform::PushButton& sender);
  virtual void DelAllRecordButton_Action(platform::PushButton& sender);
  virtual void EntryDnButton_Action(platform::PushButton& sender);
  virtual void EntryUpButton_Action(platform::PushButton& sender);
  virtual void NewEntryButton_Action(platform::PushButton& sender);
  virtual void DelEntryButton_Action(platform::PushButton& sender);
  virtual void UpdateNameButton_Action(platform::PushButton& sender);
  virtual void EntryLevelPopup_Change(platform::PopupMenu& sender);
  virtual void CloseButton_Action(platform::PushButton& sender);
  virtual void EntryEnableCheck_Action(platform::CheckBox& sender);
  virtual void PlayerEntryBox_Change(platform::ListBox& sender);
  virtual void AllowDeleteCheck_Action(platform::CheckBox& sender);
  virtual void GameRecordBox_Open(platform::ListBox& sender);
  virtual bool GameRecordBox_SortColumn(platform::ListBox& sender, int column);
  virtual void GameRecordBox_Change(platform::ListBox& sender);

  void Event_Deactivate() override;
  void Event_Close() override;
  void Event_Open() override;
  void Event_Activate() override;
  // Refuses, and hides the window, unless the application quits.
  bool Event_CancelClose(bool quitting) override;

 private:
  // The selected roster row; -1 for none.
  int32_t SelectedEntry() const;
  // Exchanges roster entries and rows `from` and `to` (neither the main player), and
  // selects `to`.
  void MoveEntry(int32_t from, int32_t to);
  // The delete buttons' rules applied to the controls as they are now.
  DeleteButtons AllowedDeletes() const;
  // Enables the delete buttons as AllowedDeletes answers: after each list's Change,
  // "削除可"'s Action and a rebuild of the record list, whose rows come after its Change.
  void EnableDeleteButtons();

  std::unique_ptr<ApplPreferences> ItsApplPreferences;
  bool IsEnvironmentAvail = false;
  std::vector<int32_t> ItsGameRecordSelection;
  platform::MenuItem* ItsPlayerMenu0 = nullptr;  // not owned: items of the menu bar
  platform::MenuItem* ItsPlayerMenu1 = nullptr;
  GamePlayerEntryInterface* ItsGamePlayerEntryInterface = nullptr;  // the facade that owns us

  // Owned by the window's content, as Qt children.
  platform::Rectangle* rectangle2_ = nullptr;
  platform::PushButton* delRecordButton_ = nullptr;
  platform::PushButton* delAllRecordButton_ = nullptr;
  platform::Rectangle* rectangle1_ = nullptr;
  platform::PushButton* entryDnButton_ = nullptr;
  platform::PushButton* entryUpButton_ = nullptr;
  platform::PushButton* newEntryButton_ = nullptr;
  platform::PushButton* delEntryButton_ = nullptr;
  platform::PushButton* updateNameButton_ = nullptr;
  platform::PopupMenu* entryLevelPopup_ = nullptr;
  platform::TextField* entryNameField_ = nullptr;
  platform::PushButton* closeButton_ = nullptr;
  platform::CheckBox* entryEnableCheck_ = nullptr;
  platform::ListBox* playerEntryBox_ = nullptr;
  platform::CheckBox* allowDeleteCheck_ = nullptr;
  platform::ListBox* gameRecordBox_ = nullptr;
};
