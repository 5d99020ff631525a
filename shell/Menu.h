#pragma once
#include <cstdint>

#include "platform/MenuBar.h"

// The program's one menu bar: "ファイル", "編集", "ゲーム" and "help", built item by item
// when first asked for. It only holds the items; the application object, the main
// window, the Help window and the roster handle their commands and enable them.
class Menu : public platform::MenuBar {
 public:
  // The one bar, made on first use.
  static Menu* Instance();
  // Drops the bar at exit (and between tests); the next Instance builds a new one.
  static void ReleaseInstance();

  Menu();

 protected:
  void Untitled1();  // File
  void Untitled2();  // Edit
  void Untitled3();  // Game
  void Untitled4();  // help
};

// Items of the application object's menu bar; null when it has none of that name.
platform::MenuItem* GameMenuSoundVol(int32_t index);
platform::MenuItem* FileClose();
