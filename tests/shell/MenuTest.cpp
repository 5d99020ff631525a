// The menu bar as built, and the items the system's own handlers never enable.
#include <QAction>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/MenuItem.h"
#include "shell/Appl.h"
#include "shell/Menu.h"

namespace {

// One menu item flattened by Walk, with the fields the test compares.
struct Entry {
  std::string path;  // menu name / item name [/ sub item name]
  std::string text;
  std::string shortcut;
  bool autoEnable;
  // MenuItem::NoIndex for an item outside an indexed group; items of the same name in one group
  // differ only by this index.
  int32_t index;
};

// Depth first, each item before its children, so the list comes out in the order the menu shows,
// top to bottom; children's paths add "/" and their own name to the parent's path.
void Walk(const platform::MenuItem& item, const std::string& prefix, std::vector<Entry>& out) {
  for (int32_t i = 0; i < item.Count(); ++i) {
    const platform::MenuItem* child = item.Item(i);
    const std::string path = prefix + child->Name().toStdString();
    out.push_back({path, child->Text().toStdString(), child->KeyboardShortcut().toStdString(),
                   child->AutoEnable(), child->Index()});
    Walk(*child, path + "/", out);
  }
}

// n copies of "■"; n = 0 gives an empty string.
std::string Squares(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "■";
  return s;
}

class MenuTest : public ShellFixture {};

TEST_F(MenuTest, BarHoldsEveryItemInOrderWithItsDesign) {
  constexpr int32_t X = platform::MenuItem::NoIndex;
  std::vector<Entry> expected = {
      {"UntitledMenu7", "ファイル", "", true, X},
      {"UntitledMenu7/FileClose", "閉じる", "Cmd+W", false, X},
      {"UntitledMenu7/UntitledMenu8", "-", "", true, X},
      {"UntitledMenu7/FileQuit", "終了", "Cmd+Q", true, X},
      {"UntitledMenu5", "編集", "", true, X},
      {"UntitledMenu5/EditUndo", "取り消し", "Cmd+Z", false, X},
      {"UntitledMenu5/UntitledMenu6", "-", "", true, X},
      {"UntitledMenu5/EditCut", "カット", "Cmd+X", false, X},
      {"UntitledMenu5/EditCopy", "コピー", "Cmd+C", false, X},
      {"UntitledMenu5/EditPaste", "ペースト", "Cmd+V", false, X},
      {"UntitledMenu5/EditClear", "消去", "", false, X},
      {"UntitledMenu1", "ゲーム", "", true, X},
      {"UntitledMenu1/GameMenuStart", "勝負", "Cmd+T", false, X},
      {"UntitledMenu1/UntitledMenu4", "-", "", true, X},
      {"UntitledMenu1/GameMenuTurn0", "先手", "", true, X},
      {"UntitledMenu1/GameMenuTurn1", "後手", "", true, X},
      {"UntitledMenu1/GameMenuTurnX", "交替", "", false, X},
      {"UntitledMenu1/GameMenuTurnD", "起動時", "", true, X},
      {"UntitledMenu1/GameMenuTurnD/GameMenuPlayerD", "人間先手", "", false, 0},
      {"UntitledMenu1/GameMenuTurnD/GameMenuPlayerD", "Mac先手", "", false, 1},
      {"UntitledMenu1/GameMenuTurnD/GameMenuPlayerD", "人間対人間", "", false, 2},
      {"UntitledMenu1/UntitledMenu3", "-", "", true, X},
      {"UntitledMenu1/GameMenuPlayerEntry", "対戦設定...", "", false, X},
      {"UntitledMenu1/UntitledMenu2", "-", "", true, X},
      {"UntitledMenu1/GameMenuSound", "効果音", "", true, X},
  };
  // Ten volume items: item i shows 9 − i squares, so index 0 shows nine, index 8 one, and index 9
  // shows the mute text instead.
  for (int32_t i = 0; i <= 9; ++i)
    expected.push_back({"UntitledMenu1/GameMenuSound/GameMenuSoundVol",
                        i == 9 ? "消音" : Squares(9 - i), "", false, i});
  expected.push_back({"UntitledMenu0", "help", "", true, X});
  expected.push_back({"UntitledMenu0/AppleAbout", "もくせなについて...", "", true, X});
  expected.push_back({"UntitledMenu0/HelpApp", "もくせなの説明...", "", true, X});

  std::vector<Entry> built;
  Walk(*Menu::Instance(), "", built);
  // The sizes must match before the loop, or it could read past the end of the shorter vector.
  ASSERT_EQ(built.size(), expected.size());
  for (size_t i = 0; i < built.size(); ++i) {
    // Names the entry in any failure message below, since the paths of indexed items repeat.
    SCOPED_TRACE(expected[i].path + " " + expected[i].text);
    EXPECT_EQ(built[i].path, expected[i].path);
    EXPECT_EQ(built[i].text, expected[i].text);
    EXPECT_EQ(built[i].shortcut, expected[i].shortcut);
    EXPECT_EQ(built[i].autoEnable, expected[i].autoEnable);
    EXPECT_EQ(built[i].index, expected[i].index);
  }
}

// Shortcuts given as "Cmd+" appear as "Ctrl+" both in the key sequence and after a tab in the
// action's text; a "-" item becomes a separator with empty action text but keeps "-" as its own
// Text().
TEST_F(MenuTest, ShortcutsShowAsCtrlAndSpecialKindsAreKept) {
  Menu* bar = Menu::Instance();
  EXPECT_EQ(bar->Find("GameMenuStart")->ShortcutSequence(), "Ctrl+T");
  EXPECT_TRUE(bar->Find("FileClose")->Action()->text().endsWith("\tCtrl+W"));
  EXPECT_TRUE(bar->Find("UntitledMenu8")->Action()->isSeparator());
  EXPECT_TRUE(bar->Find("UntitledMenu8")->Action()->text().isEmpty()) << "no stray dash shows";
  EXPECT_EQ(bar->Find("UntitledMenu8")->Text(), "-");
  EXPECT_NE(dynamic_cast<platform::QuitMenuItem*>(bar->Find("FileQuit")), nullptr);
  EXPECT_NE(dynamic_cast<platform::AppleMenuItem*>(bar->Find("AppleAbout")), nullptr);
}

TEST_F(MenuTest, OneInstanceBuiltOnce) {
  Menu* first = Menu::Instance();
  EXPECT_EQ(Menu::Instance(), first);
  // Four menus; the Game menu has ten direct children: Start, three separators, the three turn
  // items, Player Entry and Sound, plus the start-up turn item whose three choices sit one level
  // down.
  EXPECT_EQ(first->Count(), 4);
  EXPECT_EQ(first->Child("UntitledMenu1")->Count(), 10);
}

TEST_F(MenuTest, VolumeAccessorFindsItemsOfTheApplicationsBarOnly) {
  // Both accessors go through the application's menu bar, so with no application object they
  // answer nullptr.
  EXPECT_EQ(GameMenuSoundVol(0), nullptr) << "no application object yet";
  EXPECT_EQ(FileClose(), nullptr);
  Appl app;
  app.SetMenuBar(Menu::Instance());
  EXPECT_EQ(GameMenuSoundVol(0)->Text().toStdString(), Squares(9));
  EXPECT_EQ(GameMenuSoundVol(8)->Text().toStdString(), Squares(1));
  EXPECT_EQ(GameMenuSoundVol(9)->Text(), "消音");
  // Only indices 0 to 9 exist; 10 and −1 find nothing.
  EXPECT_EQ(GameMenuSoundVol(10), nullptr);
  EXPECT_EQ(GameMenuSoundVol(-1), nullptr);
  EXPECT_EQ(FileClose(), Menu::Instance()->Find("FileClose"));
}

// A front window that enables everything it may: the Game menu's own items.
class BusyWindow : public platform::Window {
 protected:
  // Enables only GameMenuStart, so any other item found enabled after the pass was enabled by
  // someone else.
  void Event_EnableMenuItems() override {
    Menu::Instance()->Find("GameMenuStart")->Enable();
  }
};

// After a menu pass, items with autoEnable false stay disabled unless a handler enables them in
// that very pass, while items with autoEnable true come out enabled.
TEST_F(MenuTest, EveryPassLeavesEditItemsAndCloseDisabled) {
  Appl app;
  app.SetMenuBar(Menu::Instance());
  app.Open();
  auto* w = new BusyWindow;
  w->SetMenuBar(Menu::Instance());
  w->Open();
  Menu* bar = Menu::Instance();
  // Items are enabled beforehand so that finding them disabled afterwards shows the pass reset
  // them.
  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "FileClose"})
    bar->Find(name)->Enable();  // stale state from anywhere

  platform::Application::EnableMenuItems();

  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "FileClose"})
    EXPECT_FALSE(bar->Find(name)->Enabled()) << name;
  EXPECT_TRUE(bar->Find("GameMenuStart")->Enabled());
  EXPECT_TRUE(bar->Find("FileQuit")->Enabled());
  EXPECT_TRUE(bar->Find("AppleAbout")->Enabled());
  EXPECT_TRUE(bar->Find("GameMenuTurn0")->Enabled());
  // GameMenuTurnX has autoEnable false and the window enables only Start, so it stays disabled.
  EXPECT_FALSE(bar->Find("GameMenuTurnX")->Enabled()) << "no handler enabled it in this pass";
  EXPECT_FALSE(bar->Find("GameMenuPlayerD", 0)->Enabled());
}

}  // namespace
