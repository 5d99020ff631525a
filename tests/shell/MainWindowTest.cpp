// The main window's opening order and its answer to being closed.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "shell/Appl.h"
#include "shell/FileTypes.h"
#include "shell/MainWindow.h"
#include "toolkit/PeriodicTimer.h"

namespace {

// Notes what the window found when its controls and then itself opened.
class ProbeMainWindow : public MainWindow {
 public:
  // Keeps whatever handler the field already has for Created and calls it after noting whether an
  // application object exists and is open, so the probe only observes and the window's own
  // handling still runs.
  ProbeMainWindow() {
    auto created = TheGameField()->Created;
    TheGameField()->Created = [this, created](OffscreenCanvas& c) {
      appOpenAtControls = App() && App()->IsOpen();
      if (created) created(c);
    };
  }
  bool appOpenAtControls = false;
  bool appOpenAtOpen = false;
  bool fieldBuffer = false;
  bool panelBuffer = false;
  bool settingsThere = false;
  // Starts at -1 so that a reading of 0 shows that Event_Open really ran and saw the clock
  // stopped.
  int clockModeAtOpen = -1;
  using MainWindow::Event_CancelClose;

 protected:
  // Everything is read before MainWindow::Event_Open runs, so the fields show what existed when
  // the window began to open, not what its own opening code set up.
  void Event_Open() override {
    appOpenAtOpen = App() && App()->IsOpen();
    fieldBuffer = TheGameField()->RefOffscreenAvail();
    panelBuffer = TheGamePanel()->RefOffscreenAvail();
    settingsThere = App() && App()->ItsPrefs != nullptr;
    clockModeAtOpen = GameHeltz()->Mode();
    MainWindow::Event_Open();
  }
};

class MainWindowTest : public ShellFixture {
 protected:
  // Each test starts with an open application that carries the shared menu bar, because the window
  // looks for its settings through App().
  void SetUp() override {
    ShellFixture::SetUp();
    app = std::make_unique<Appl>();
    app->SetMenuBar(Menu::Instance());
    app->Open();
  }
  // Windows are closed while the application object still exists, and only then is it destroyed;
  // the base teardown then closes any window left and releases the menu bar.
  void TearDown() override {
    CloseAllWindows();
    app.reset();
    ShellFixture::TearDown();
  }
  std::unique_ptr<Appl> app;
};

TEST_F(MainWindowTest, BothBuffersAndTheSettingsExistBeforeTheWindowOpens) {
  auto* w = new ProbeMainWindow;
  // The field's buffer does not exist yet, so a true fieldBuffer below means it was made between
  // Open and Event_Open.
  EXPECT_FALSE(w->TheGameField()->RefOffscreenAvail());
  w->Open();
  EXPECT_TRUE(w->fieldBuffer);
  EXPECT_TRUE(w->panelBuffer);
  EXPECT_TRUE(w->settingsThere);
  EXPECT_EQ(w->clockModeAtOpen, 0) << "no tick before the window has opened";
  EXPECT_NE(w->GameHeltz()->Mode(), 0) << "the clock runs once the window is open";
}

// Runs without the fixture because StartUp builds the application itself; the cleanup at the end
// therefore does by hand what the fixture's teardown would do.
TEST(StartUpTest, ApplicationOpensBeforeTheWindowsControlsAndTheWindow) {
  TempPreferencesFolder prefs;
  ProbeMainWindow* probe = nullptr;
  std::unique_ptr<Appl> app = StartUp([&] {
    probe = new ProbeMainWindow;
    probe->Open();
    return probe;
  });
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->appOpenAtControls);
  EXPECT_TRUE(probe->appOpenAtOpen);
  EXPECT_TRUE(probe->fieldBuffer);
  EXPECT_TRUE(probe->panelBuffer);
  EXPECT_EQ(app->RefMenuBar(), Menu::Instance());
  app->Quit();
  // Posted deletions are delivered now, so the objects that quitting left for deletion go before
  // the application object is destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  Menu::ReleaseInstance();
  FileTypes::Release();
}

TEST_F(MainWindowTest, OpensWithoutAnApplicationObjectWithoutCrashing) {
  // With the application object gone, App() has nothing to answer, so the window must open and
  // tick without settings or a sound queue.
  app.reset();
  auto* w = new ProbeMainWindow;
  w->Open();
  EXPECT_FALSE(w->settingsThere);
  w->GameHeltz_PeriodicAction(*w->GameHeltz(), 0);  // no sound queue: the tick still runs
  EXPECT_EQ(w->TheGameField()->RefGamePhase(), PhaseStartupWait);
}

TEST_F(MainWindowTest, ClosingByHandClosesOthersButQuittingLeavesThemToTheApplication) {
  auto* w = new ProbeMainWindow;
  w->Open();
  auto* other = new platform::Window;
  other->SetVisible(false);
  other->Open();

  // Passing true means the application is quitting: the window allows the close (false) but leaves
  // the other window open.
  EXPECT_FALSE(w->Event_CancelClose(true));
  EXPECT_FALSE(other->IsClosed()) << "quitting: the application closes every window itself";

  EXPECT_FALSE(w->Event_CancelClose(false));
  EXPECT_TRUE(other->IsClosed());
  // Only the main window is still listed: asking Event_CancelClose does not close the window that
  // was asked.
  EXPECT_EQ(platform::Application::WindowCount(), 1);
}

}  // namespace
