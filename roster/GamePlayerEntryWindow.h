#pragma once
#include <memory>
#include <string>

#include "platform/Window.h"
#include "roster/GamePlayerEntryModel.h"

class ApplPreferences;
class GamePlayerEntryInterface;
namespace platform {
class MenuItem;
}

// The settings window "対戦設定" and the roster it edits. Made hidden once at start-up,
// it lives for the whole run: its Open initialises the roster, and its Close, at
// shut-down, writes the records file. Its definitions are split by concern: the model
// (GamePlayerEntryModel), the records file (GamePlayerEntryWindowRecords.cpp), the turn
// menus (GamePlayerEntryWindowMenus.cpp).
class GamePlayerEntryWindow : public platform::Window, public GamePlayerEntryModel {
 public:
  static constexpr const char* RecordsFileName = "もくせなの記録";
  static constexpr const char* RecordsCreator = "Qolt";

  GamePlayerEntryWindow();
  ~GamePlayerEntryWindow() override;

  // Loads the records file into the roster, once, at start-up. A file name that is
  // empty or a creator that is not four bytes sets nothing up, and nothing is ever
  // written then.
  void SetupData(const std::string& fileName, const std::string& creator);
  // Writes the roster to the records file, when it changed since it was read.
  void SavePrefs();

  // Hides the window, then notes the game in progress.
  void GameStart() override;

  bool RefEnvironmentAvail() const { return IsEnvironmentAvail; }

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
  void Event_Open() override;
  void Event_Close() override;

 private:
  std::unique_ptr<ApplPreferences> ItsApplPreferences;
  bool IsEnvironmentAvail = false;
  platform::MenuItem* ItsPlayerMenu0 = nullptr;  // not owned: items of the menu bar
  platform::MenuItem* ItsPlayerMenu1 = nullptr;
  GamePlayerEntryInterface* ItsGamePlayerEntryInterface = nullptr;  // the facade that owns us
};
