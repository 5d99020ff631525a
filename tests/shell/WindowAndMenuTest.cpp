// The platform's windows, menu bar and menu-enabling pass, as the shell relies on them.
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/Window.h"

using platform::Application;
using platform::MenuBar;
using platform::MenuItem;
using platform::Window;

namespace {

// Shared log of events from the application, windows, canvases and items; cleared in SetUp and
// compared whole, so both the order and the count of entries matter.
std::vector<std::string> journal;

// Delivers posted deferred deletions now, so closed windows are destroyed before the test moves
// on, rather than in some later event loop that a test never runs.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Counts Event_Close calls, so a test can tell that the application closed exactly once.
class TestApp : public Application {
 public:
  int closes = 0;

 protected:
  void Event_Close() override { ++closes; }
  void Event_EnableMenuItems() override { journal.push_back("app pass"); }
};

// Logs its own opening, so a test can see that a window's controls open before the window.
class ProbeCanvas : public platform::Canvas {
 public:
  using Canvas::Canvas;

 protected:
  void Event_Open() override { journal.push_back("canvas open"); }
};

class TestWindow : public Window {
 public:
  // Sets a fixed content size of 100 by 50 and the visibility before anything opens, and puts one
  // ProbeCanvas into the content area, so every TestWindow logs a "canvas open" before its own
  // "open".
  explicit TestWindow(std::string name, bool visible = true) : name_(std::move(name)) {
    SetContentSize(100, 50);
    SetVisible(visible);
    new ProbeCanvas(Content());
  }
  bool refuseClose = false;
  std::vector<bool> cancelCloseFlags;
  std::vector<std::string> keys;

 protected:
  void Event_Open() override { journal.push_back(name_ + " open"); }
  void Event_Close() override { journal.push_back(name_ + " close"); }
  // Each call records its quitting flag; returning true refuses the close, as refuseClose tells
  // it.
  bool Event_CancelClose(bool quitting) override {
    cancelCloseFlags.push_back(quitting);
    return refuseClose;
  }
  void Event_EnableMenuItems() override { journal.push_back(name_ + " pass"); }
  // Returns true, taking the key; the recorded keys show which shortcuts went unused by the menu.
  bool Event_KeyDown(const QString& key) override {
    keys.push_back(key.toStdString());
    return true;
  }

 private:
  std::string name_;
};

// An item whose own action answers as told.
class OwnActionItem : public MenuItem {
 public:
  bool answer = false;

 protected:
  // When the answer is true the item has handled its own action and no menu handler is asked, as
  // the test at the end of CommandGoesToItemThenFrontWindowThenApplication shows.
  bool Event_Action() override {
    journal.push_back("item action");
    return answer;
  }
};

// The parent takes ownership through Append; the raw pointer it returns stays valid as long as the
// parent keeps the item.
MenuItem* AddItem(MenuItem& parent, const QString& name, const QString& text, bool autoEnable,
                  const QString& shortcut = {}) {
  auto item = std::make_unique<MenuItem>();
  item->SetName(name);
  item->SetAutoEnable(autoEnable);
  item->SetText(text);
  item->SetKeyboardShortcut(shortcut);
  return parent.Append(std::move(item));
}

class WindowAndMenuTest : public ::testing::Test {
 protected:
  // One Game menu holding Start, which has a Cmd+T shortcut and is enabled only by hand
  // (autoEnable false), and Always, which the pass enables by itself.
  void SetUp() override {
    journal.clear();
    menu = AddItem(bar, "Menu", "Game", true);
    start = AddItem(*menu, "Start", "Start", false, "Cmd+T");
    always = AddItem(*menu, "Always", "Always", true);
    app.SetMenuBar(&bar);
  }
  void TearDown() override {
    while (Application::WindowCount() > 0) Application::WindowAt(0)->Close();
    FlushDeletes();
  }

  TestApp app;
  MenuBar bar;
  MenuItem* menu = nullptr;
  MenuItem* start = nullptr;
  MenuItem* always = nullptr;
};

// The journal must read "canvas open" before "w open", and the window becomes visible only once it
// is open; a window made with visible set to false stays hidden after Open.
TEST_F(WindowAndMenuTest, ControlsOpenBeforeTheirWindowWhichThenShows) {
  auto* w = new TestWindow("w");
  EXPECT_FALSE(w->isVisible());
  w->Open();
  EXPECT_EQ(journal, (std::vector<std::string>{"canvas open", "w open"}));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->ContentWidth(), 100);
  EXPECT_EQ(w->ContentHeight(), 50);

  auto* hidden = new TestWindow("hidden", false);
  hidden->Open();
  EXPECT_FALSE(hidden->isVisible());
}

// The window opened last is WindowAt(0) and the front window; the hidden window is still counted,
// and indices outside 0..2 answer nullptr.
TEST_F(WindowAndMenuTest, WindowListHoldsHiddenWindowsFrontFirst) {
  auto* a = new TestWindow("a");
  auto* hidden = new TestWindow("hidden", false);
  auto* b = new TestWindow("b");
  a->Open();
  hidden->Open();
  b->Open();
  EXPECT_EQ(Application::WindowCount(), 3);
  EXPECT_EQ(Application::WindowAt(0), b);
  EXPECT_EQ(Application::FrontWindow(), b);
  EXPECT_EQ(Application::WindowAt(3), nullptr);
  EXPECT_EQ(Application::WindowAt(-1), nullptr);

  // After a is activated and then closed, the front passes back to b.
  a->Activate();
  EXPECT_EQ(Application::FrontWindow(), a);
  a->Close();
  EXPECT_EQ(Application::WindowCount(), 2);
  EXPECT_EQ(Application::FrontWindow(), b);
  EXPECT_TRUE(a->IsClosed());
  FlushDeletes();
}

// In the pass, items enabled only by hand are disabled, auto-enabled items are enabled, then the
// application's handler is asked and then the front window's; the back window is never asked.
TEST_F(WindowAndMenuTest, PassDisablesManualItemsThenAsksApplicationThenFrontWindowOnly) {
  auto* back = new TestWindow("back");
  auto* front = new TestWindow("front");
  back->Open();
  front->Open();
  start->SetEnabled(true);
  always->SetEnabled(false);
  journal.clear();

  Application::EnableMenuItems();

  EXPECT_FALSE(start->Enabled());
  EXPECT_TRUE(always->Enabled());
  EXPECT_EQ(journal, (std::vector<std::string>{"app pass", "front pass"}));
}

// A command tries the front window's handler first; that handler answers false, so the
// application's handler runs next and the back window is never asked. Start has no index, so the
// handler gets −1.
TEST_F(WindowAndMenuTest, CommandGoesToItemThenFrontWindowThenApplication) {
  std::vector<std::string> heard;
  auto* back = new TestWindow("back");
  auto* front = new TestWindow("front");
  back->AddMenuHandler("Start", [&](int32_t) { heard.push_back("back"); return true; });
  front->AddMenuHandler("Start", [&](int32_t i) { heard.push_back("front " + std::to_string(i)); return false; });
  app.AddMenuHandler("Start", [&](int32_t) { heard.push_back("app"); return true; });
  back->Open();
  front->Open();

  start->SetEnabled(true);
  EXPECT_TRUE(start->Choose());
  // The front handler answers false and the application's handler answers true, so the command
  // stops after the application.
  EXPECT_EQ(heard, (std::vector<std::string>{"front -1", "app"}));

  heard.clear();
  start->SetEnabled(false);
  EXPECT_FALSE(start->Choose()) << "a disabled item is not chosen";
  EXPECT_TRUE(heard.empty());

  auto own = std::make_unique<OwnActionItem>();
  own->SetName("Start");
  own->answer = true;
  // Append gives back the same object as a MenuItem*, so the static_cast down to OwnActionItem is
  // sound.
  OwnActionItem* ownItem = static_cast<OwnActionItem*>(menu->Append(std::move(own)));
  EXPECT_TRUE(ownItem->Choose());
  EXPECT_TRUE(heard.empty()) << "an item that handles its own action asks no handler";
}

// A window whose enabling handler enables one item.
class EnablingWindow : public TestWindow {
 public:
  explicit EnablingWindow(MenuItem* item) : TestWindow("e"), item_(item) {}

 protected:
  void Event_EnableMenuItems() override { item_->Enable(); }

 private:
  MenuItem* item_;
};

// Ctrl+T first runs a menu pass, and only an item enabled by that pass acts. In w nobody enables
// Start, so the pass overrules the stale enable, no handler runs and the key goes to the window;
// in e its own pass enables Start, its handler runs once and the key is taken by the menu.
TEST_F(WindowAndMenuTest, ShortcutRunsPassFirstAndActsOnlyWhenEnabled) {
  int starts = 0;
  auto* w = new TestWindow("w");
  w->AddMenuHandler("Start", [&](int32_t) { ++starts; return true; });
  w->Open();
  start->SetEnabled(true);  // stale state that the pass must overrule
  QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(w->keys.size(), 1u) << "an unused shortcut reaches the window as a key";

  auto* e = new EnablingWindow(start);
  e->AddMenuHandler("Start", [&](int32_t) { ++starts; return true; });
  e->Open();
  QTest::keyClick(e, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(e->keys.empty()) << "a key used by the menu does not reach the window";
  QTest::keyClick(e, Qt::Key_T);
  EXPECT_EQ(starts, 1) << "the plain key is no shortcut";
}

// A Qt close event asks Event_CancelClose with quitting false; a refusal leaves the window open,
// so the two sends give the flags {false, false} and only the second one closes it.
TEST_F(WindowAndMenuTest, ClosingByHandAsksCancelCloseWhichMayRefuse) {
  auto* w = new TestWindow("w");
  w->Open();
  w->refuseClose = true;
  QCloseEvent refused;
  QApplication::sendEvent(w, &refused);
  EXPECT_FALSE(w->IsClosed());
  w->refuseClose = false;
  QCloseEvent accepted;
  QApplication::sendEvent(w, &accepted);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->cancelCloseFlags, (std::vector<bool>{false, false}));
  EXPECT_EQ(Application::WindowCount(), 0);
}

// With auto-quit on, the application closes when its last window closes, hidden windows included,
// and a later explicit Close does not call Event_Close a second time.
TEST_F(WindowAndMenuTest, AutoQuitClosesApplicationOnceWhenLastWindowCloses) {
  app.Open();
  app.SetAutoQuit(true);
  auto* a = new TestWindow("a");
  auto* hidden = new TestWindow("hidden", false);
  a->Open();
  hidden->Open();
  a->Close();
  EXPECT_EQ(app.closes, 0) << "a hidden window still counts";
  hidden->Close();
  EXPECT_EQ(app.closes, 1);
  app.Close();
  EXPECT_EQ(app.closes, 1);
}

// Quit asks the windows with quitting true; a refusal by b stops the quit, so both windows stay
// open and the application stays open. Window a is asked in both calls, hence two true flags.
TEST_F(WindowAndMenuTest, QuitAsksEveryWindowWithQuittingFlagAndStopsAtRefusal) {
  app.Open();
  auto* a = new TestWindow("a");
  auto* b = new TestWindow("b", false);
  a->Open();
  b->Open();
  b->refuseClose = true;
  EXPECT_FALSE(app.Quit());
  EXPECT_EQ(Application::WindowCount(), 2);
  EXPECT_EQ(app.closes, 0);

  b->refuseClose = false;
  journal.clear();
  EXPECT_TRUE(app.Quit());
  EXPECT_EQ(Application::WindowCount(), 0);
  EXPECT_EQ(a->cancelCloseFlags, (std::vector<bool>{true, true}));
  EXPECT_EQ(app.closes, 1);
  // Two entries, "a close" and "b close": the windows were not asked again through any other path,
  // and no pass ran.
  EXPECT_EQ(journal.size(), 2u);  // each window's own close, nothing asked again
}

// Find searches the whole tree by name and index, and NoIndex does not match items that have an
// index; Child looks only at direct children.
TEST_F(WindowAndMenuTest, FindByNameAndIndexAcrossTheTree) {
  MenuItem* sub = AddItem(*menu, "Sub", "Sub", true);
  for (int32_t i = 0; i < 3; ++i) {
    MenuItem* item = AddItem(*sub, "Vol", QString::number(i), false);
    item->SetIndex(i);
  }
  EXPECT_EQ(bar.Find("Vol", 2)->Text(), "2");
  EXPECT_EQ(bar.Find("Vol", 3), nullptr);
  EXPECT_EQ(bar.Find("Vol", MenuItem::NoIndex), nullptr);
  EXPECT_EQ(bar.Find("Start"), start);
  EXPECT_EQ(menu->Child("Vol"), nullptr) << "Child looks one level down only";
  EXPECT_EQ(bar.Find("nothing"), nullptr);
  EXPECT_EQ(start->PopUp(), nullptr) << "an item without children pops up nothing";

  // Remove(7) is out of range and removes nothing; Remove(0) drops the first item, and the items
  // are not renumbered, so the new first item keeps index 1.
  sub->Remove(0);
  sub->Remove(7);
  EXPECT_EQ(sub->Count(), 2);
  EXPECT_EQ(sub->Item(0)->Index(), 1);
}

// The check mark follows only SetChecked: triggering the item's action does not toggle it.
TEST_F(WindowAndMenuTest, CheckMarkIsTheProgramsNotFlippedByChoosing) {
  start->SetEnabled(true);
  start->SetChecked(true);
  start->Action()->trigger();
  EXPECT_TRUE(start->Checked());
  EXPECT_TRUE(start->Action()->isChecked());
  start->SetChecked(false);
  EXPECT_FALSE(start->Action()->isChecked());
}

}  // namespace
