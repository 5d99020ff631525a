#pragma once
#include <memory>
#include <string>

#include "platform/Window.h"
#include "roster/GamePlayerEntryModel.h"

class ApplPreferences;

// The settings window "対戦設定" and the roster it edits. Made hidden once at start-up,
// it lives for the whole run: its Open initialises the roster, and its Close, at
// shut-down, writes the records file. Its definitions are split by concern: the model
// (GamePlayerEntryModel), the records file (GamePlayerEntryWindowRecords.cpp).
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

 protected:
  void Event_Open() override;
  void Event_Close() override;

 private:
  std::unique_ptr<ApplPreferences> ItsApplPreferences;
  bool IsEnvironmentAvail = false;
};
