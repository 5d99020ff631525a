/*
 * Builds the program's single menu bar on first request and keeps it in a file-scope pointer until
 * ReleaseInstance destroys it. The constructor adds the four top menus in a fixed order. Each menu
 * is added through Add, then looked up by name so its items can be appended under it. Items that
 * form a group share one name and are told apart by index: 0 to 2 for the start-up choices and 0
 * to 9 for the volumes. The free lookups go through the application object's bar rather than
 * Instance, so they answer null when there is no application or no bar.
 */
#include "shell/Menu.h"

#include <memory>

#include "platform/Application.h"

namespace {
// Owning the bar here lets ReleaseInstance destroy it and lets the next Instance build a fresh
// tree.
std::unique_ptr<Menu> theMenu;

constexpr int32_t NoIndex = platform::MenuItem::NoIndex;

// Makes one entry and appends it under parent.
template <typename Kind = platform::MenuItem>
void Add(platform::MenuItem* parent, const char* name, bool autoEnable, const QString& text,
         const char* shortcut = "", int32_t index = NoIndex) {
  // Kind lets the quit and about entries go through the same steps as a subclass, while every
  // other entry is a plain MenuItem.
  auto item = std::make_unique<Kind>();
  item->SetName(QString::fromUtf8(name));
  item->SetAutoEnable(autoEnable);
  // Grouped entries share a name, so the index is the only way to tell them apart.
  if (index != NoIndex) item->SetIndex(index);
  item->SetText(text);
  item->SetKeyboardShortcut(QString::fromUtf8(shortcut));
  // The parent takes ownership, and item is empty after the move.
  parent->Append(std::move(item));
}

// With NoIndex the name-only Find is used; any other index picks the entry of that name and index.
platform::MenuItem* ApplicationItem(const char* name, int32_t index) {
  platform::Application* app = platform::Application::Instance();
  platform::MenuBar* bar = app ? app->RefMenuBar() : nullptr;
  if (!bar) return nullptr;
  return index == NoIndex ? bar->Find(QString::fromUtf8(name))
                          : bar->Find(QString::fromUtf8(name), index);
}
}  // namespace

Menu* Menu::Instance() {
  // The first call runs the constructor, which builds the whole tree.
  if (!theMenu) theMenu = std::make_unique<Menu>();
  return theMenu.get();
}

void Menu::ReleaseInstance() { theMenu.reset(); }

// The call order sets the order of the top menus: file, edit, game, then help.
Menu::Menu() {
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
}

void Menu::Untitled1() {
  Add(this, "UntitledMenu7", true, "ファイル");
  // Child finds the menu just added by its name, so names at one level must differ.
  MenuItem* file = Child("UntitledMenu7");
  Add(file, "FileClose", false, "閉じる", "Cmd+W");
  Add(file, "UntitledMenu8", true, "-");
  Add<platform::QuitMenuItem>(file, "FileQuit", true, "終了", "Cmd+Q");
}

void Menu::Untitled2() {
  Add(this, "UntitledMenu5", true, "編集");
  MenuItem* edit = Child("UntitledMenu5");
  Add(edit, "EditUndo", false, "取り消し", "Cmd+Z");
  Add(edit, "UntitledMenu6", true, "-");
  Add(edit, "EditCut", false, "カット", "Cmd+X");
  Add(edit, "EditCopy", false, "コピー", "Cmd+C");
  Add(edit, "EditPaste", false, "ペースト", "Cmd+V");
  Add(edit, "EditClear", false, "消去");
}

void Menu::Untitled3() {
  Add(this, "UntitledMenu1", true, "ゲーム");
  MenuItem* game = Child("UntitledMenu1");
  Add(game, "GameMenuStart", false, "勝負", "Cmd+T");
  Add(game, "UntitledMenu4", true, "-");
  Add(game, "GameMenuTurn0", true, "先手");
  Add(game, "GameMenuTurn1", true, "後手");
  Add(game, "GameMenuTurnX", false, "交替");
  Add(game, "GameMenuTurnD", true, "起動時");
  Add(game, "UntitledMenu3", true, "-");
  Add(game, "GameMenuPlayerEntry", false, "対戦設定...");
  Add(game, "UntitledMenu2", true, "-");
  Add(game, "GameMenuSound", true, "効果音");

  // The turn menus are filled by the roster; they hold a submenu from the start so
  // that they show as menus even while empty.
  game->Child("GameMenuTurn0")->MakeSubmenu();
  game->Child("GameMenuTurn1")->MakeSubmenu();

  // The three start-up choices share one name; their indexes 0, 1 and 2 are what the program and
  // tests look them up by.
  MenuItem* startup = game->Child("GameMenuTurnD");
  Add(startup, "GameMenuPlayerD", false, "人間先手", "", 0);
  Add(startup, "GameMenuPlayerD", false, "Mac先手", "", 1);
  Add(startup, "GameMenuPlayerD", false, "人間対人間", "", 2);

  // Loudest first: 9 - i squares for volume index i, then mute.
  MenuItem* sound = game->Child("GameMenuSound");
  // For example, i = 0 gives nine squares, i = 8 gives one square, and index 9 is mute.
  for (int32_t i = 0; i <= 8; ++i)
    Add(sound, "GameMenuSoundVol", false, QString(9 - i, QChar(0x25A0)), "", i);
  Add(sound, "GameMenuSoundVol", false, "消音", "", 9);
}

void Menu::Untitled4() {
  Add(this, "UntitledMenu0", true, "help");
  MenuItem* help = Child("UntitledMenu0");
  Add<platform::AppleMenuItem>(help, "AppleAbout", true, "もくせなについて...");
  Add(help, "HelpApp", true, "もくせなの説明...");
}

platform::MenuItem* GameMenuSoundVol(int32_t index) {
  // Only the volume items carry an index of 0 .. 9; NoIndex would find nothing anyway.
  if (index == NoIndex) return nullptr;
  return ApplicationItem("GameMenuSoundVol", index);
}

// Like GameMenuSoundVol, this reads the application object's bar, so it is null before that bar
// exists.
platform::MenuItem* FileClose() { return ApplicationItem("FileClose", NoIndex); }
