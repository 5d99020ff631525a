// The main window's opening order and its answer to being closed.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "shell/Appl.h"
#include "shell/MainWindow.h"
#include "toolkit/PeriodicTimer.h"

namespace {

// Notes what the window found when its own Open ran.
class ProbeMainWindow : public MainWindow {
 public:
  bool fieldBuffer = false;
  bool panelBuffer = false;
  bool settingsThere = false;
  int clockModeAtOpen = -1;
  using MainWindow::Event_CancelClose;

 protected:
  void Event_Open() override {
    fieldBuffer = TheGameField()->RefOffscreenAvail();
    panelBuffer = TheGamePanel()->RefOffscreenAvail();
    settingsThere = App() && App()->ItsPrefs != nullptr;
    clockModeAtOpen = GameHeltz()->Mode();
    MainWindow::Event_Open();
  }
};

class MainWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    app = std::make_unique<Appl>();
    app->SetMenuBar(Menu::Instance());
    app->Open();
  }
  void TearDown() override {
    CloseAllWindows();
    app.reset();
    ShellFixture::TearDown();
  }
  std::unique_ptr<Appl> app;
};

TEST_F(MainWindowTest, BothBuffersAndTheSettingsExistBeforeTheWindowOpens) {
  auto* w = new ProbeMainWindow;
  EXPECT_FALSE(w->TheGameField()->RefOffscreenAvail());
  w->Open();
  EXPECT_TRUE(w->fieldBuffer);
  EXPECT_TRUE(w->panelBuffer);
  EXPECT_TRUE(w->settingsThere);
  EXPECT_EQ(w->clockModeAtOpen, 0) << "no tick before the window has opened";
  EXPECT_NE(w->GameHeltz()->Mode(), 0) << "the clock runs once the window is open";
}

TEST_F(MainWindowTest, OpensWithoutAnApplicationObjectWithoutCrashing) {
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

  EXPECT_FALSE(w->Event_CancelClose(true));
  EXPECT_FALSE(other->IsClosed()) << "quitting: the application closes every window itself";

  EXPECT_FALSE(w->Event_CancelClose(false));
  EXPECT_TRUE(other->IsClosed());
  EXPECT_EQ(platform::Application::WindowCount(), 1);
}

}  // namespace
