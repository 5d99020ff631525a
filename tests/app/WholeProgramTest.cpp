// The whole program: start-up, the game tick, the Game menu's start, settings at quit.
#include "ProgramFixture.h"

namespace {

// Checks the state right after fixture start-up: one application, one main window, and a menu bar
// they share. It also checks the 432×302 content split into a 432×272 field with a 30-pixel panel
// below it at y 272 (272 + 30 = 302), each with an offscreen picture ready.
TEST_F(WholeProgramTest, StartsWithWindowMenuBarAndBothBuffers) {
  EXPECT_EQ(platform::Application::Instance(), app.get());
  EXPECT_TRUE(app->IsOpen());
  EXPECT_EQ(app->ItsPrefs->GetData(), "011");
  EXPECT_EQ(window->Title(), "もくせな");
  EXPECT_EQ(window->ContentWidth(), 432);
  EXPECT_EQ(window->ContentHeight(), 302);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->RefMenuBar(), Menu::Instance());
  EXPECT_EQ(app->RefMenuBar(), Menu::Instance());
  EXPECT_EQ(Field()->geometry(), QRect(0, 0, 432, 272));
  EXPECT_EQ(Panel()->geometry(), QRect(0, 272, 432, 30));
  EXPECT_TRUE(Field()->RefOffscreenAvail());
  EXPECT_TRUE(Panel()->RefOffscreenAvail());
  EXPECT_EQ(MainWindow::Instance(), window) << "one main window";
  EXPECT_EQ(FileTypes::pPrefsData->Name, "PrefsData");
  EXPECT_EQ(FileTypes::pPrefsData->MacCreator, ApplCreator);
}

// Counts panel starts through a wrapper that forwards to whatever StartGame handler was installed
// before, so the program's own handling still runs.
TEST_F(WholeProgramTest, StartIsRefusedBeforeTheFifthTickAndAcceptedAfter) {
  int panelStarts = 0;
  auto forward = Panel()->StartGame;
  Panel()->StartGame = [&, forward](GamePanel& p) {
    ++panelStarts;
    if (forward) forward(p);
  };
  // On ticks one to four, none of the three ways to start (menu item, Ctrl+T, start button)
  // reaches the panel or moves the field out of its start-up wait.
  for (int tick = 1; tick <= 4; ++tick) {
    SCOPED_TRACE(tick);
    Tick();
    EXPECT_FALSE(ChooseFromMenu("GameMenuStart")) << "勝負 is disabled";
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    ClickStartButton();
    EXPECT_EQ(panelStarts, 0) << "the start button does not respond";
    EXPECT_EQ(Field()->RefGamePhase(), PhaseStartupWait);
  }
  // The fifth tick ends the wait. Only after it does the same button press reach the panel and
  // move the field to its starting phase.
  Tick();
  EXPECT_EQ(Field()->RefGamePhase(), PhaseIdle);
  // Item states are refreshed with EnableMenuItems before they are read, as every menu check here
  // does.
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(Item("GameMenuStart")->Enabled());
  ClickStartButton();
  EXPECT_EQ(panelStarts, 1);
  EXPECT_EQ(Field()->RefGamePhase(), PhaseStarting);
}

// Five ticks first, so the seat menus respond. Item 1 of the first turn menu puts the computer in
// the first seat too, and the second seat already holds it.
TEST_F(WholeProgramTest, ComputerAgainstComputerPlaysToTheResult) {
  Tick(5);
  // "Mac" takes the first seat too, from the first player's turn menu.
  ASSERT_TRUE(ChooseFromMenu("GamePlayerEntryMenu0", 1));
  ASSERT_EQ(Field()->RefPlayer(TurnFirst), PlayerTypeComputer);
  ASSERT_EQ(Field()->RefPlayer(TurnSecond), PlayerTypeComputer);
  // The enabled look is captured before the game, so any later difference means the button is
  // drawn disabled.
  const QImage enabledLook = StartButtonLook();
  std::vector<int32_t> results;
  // The same forwarding wrapper as for StartGame: results are collected while the main window
  // still receives GameEnded.
  auto forward = Field()->GameEnded;
  Field()->GameEnded = [&, forward](GameField& f, int32_t result) {
    results.push_back(result);
    if (forward) forward(f, result);
  };
  PaintWatch watch;
  Field()->installEventFilter(&watch);

  QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(Field()->RefGamePhase(), PhaseStarting) << "Ctrl+T starts a game";
  EXPECT_NE(StartButtonLook(), enabledLook) << "the start button shows disabled in the game";
  platform::Application::EnableMenuItems();
  EXPECT_FALSE(Item("GameMenuStart")->Enabled());

  bool bannerSeen = false;
  bool paintedBeforeSound = true;
  int ticks = 0;
  // The 20000-tick cap keeps a game that never ends from looping forever; the assertion after the
  // loop then fails instead.
  while (Field()->RefGamePhase() != PhaseIdle && ticks < 20000) {
    const int paintsBefore = watch.paints;
    const size_t soundsBefore = RecordingSound::Log().size();
    Tick();
    ++ticks;
    if (Field()->RefGamePhase() == PhaseEndBanner) bannerSeen = true;
    // A tick that drew and played: the picture was on screen before the sound started.
    if (watch.paints > paintsBefore && RecordingSound::Log().size() > soundsBefore &&
        watch.soundsAtLastPaint > soundsBefore)
      paintedBeforeSound = false;
    // While the game is running, every tick must leave the button looking disabled, not only the
    // first one.
    if (Field()->RefGamePhase() != PhaseIdle) {
      EXPECT_NE(StartButtonLook(), enabledLook) << "tick " << ticks;
    }
  }
  ASSERT_EQ(Field()->RefGamePhase(), PhaseIdle) << "the game ended";
  EXPECT_TRUE(bannerSeen);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0] == ResultFirstWon || results[0] == ResultSecondWon);
  EXPECT_TRUE(paintedBeforeSound);
  EXPECT_GT(watch.paints, 0) << "every tick's picture reaches the screen within the tick";
  // The step sound must be among the names played during the game.
  const auto names = RecordingSound::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "StepSnd"), names.end());
  EXPECT_EQ(StartButtonLook(), enabledLook) << "enabled again after the game";
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(Item("GameMenuStart")->Enabled());
  Field()->removeEventFilter(&watch);
}

// First run: there is no settings file until Ctrl+Q, which closes every window and writes "00011"
// with type PREF and the application's creator. The second run changes nothing, and the unchanged
// inode shows that the file was not replaced.
TEST_F(WholeProgramTest, QuitWritesTheSettingsOnceAndAnUnchangedRunLeavesThem) {
  EXPECT_FALSE(prefs->Read(SettingsFile).has_value());
  QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(platform::Application::WindowCount(), 0);
  EXPECT_EQ(prefs->Read(SettingsFile), "00011");
  EXPECT_EQ(prefs->Codes(SettingsFile), (std::pair<std::string, std::string>{"PREF", ApplCreator}));
  Finish();

  // The inode is taken between the two runs, after Finish has ended the first.
  const ino_t written = Inode(SettingsPath());
  Start();
  Tick(5);
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  Finish();
  EXPECT_EQ(prefs->Read(SettingsFile), "00011");
  EXPECT_EQ(Inode(SettingsPath()), written) << "a run that changed nothing rewrote the file";
}

// Ten volume items: the one in use is checked and disabled, and all others are enabled. At start
// that is item 0. Choosing item 9 moves the mark and the disabled state to it, and the stored
// settings change from "00011" to "00010".
TEST_F(WholeProgramTest, MuteIsStoredAndTheVolumeItemInUseIsMarked) {
  platform::Application::EnableMenuItems();
  for (int32_t i = 0; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Item("GameMenuSoundVol", i)->Checked(), i == 0);
    EXPECT_EQ(Item("GameMenuSoundVol", i)->Enabled(), i != 0);
  }
  // The sound log is cleared first, so any sound played by the choice itself would show up.
  RecordingSound::Log().clear();
  ASSERT_TRUE(ChooseFromMenu("GameMenuSoundVol", 9));
  EXPECT_TRUE(RecordingSound::Log().empty()) << "mute plays nothing";
  platform::Application::EnableMenuItems();
  for (int32_t i = 0; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Item("GameMenuSoundVol", i)->Checked(), i == 9);
    EXPECT_EQ(Item("GameMenuSoundVol", i)->Enabled(), i != 9);
  }
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  EXPECT_EQ(prefs->Read(SettingsFile), "00010");
}

// The hidden roster settings window from the fixture's start is the second window. A close event
// on the main window must leave none, with the roster records and the settings both written.
TEST_F(WholeProgramTest, ClosingTheMainWindowClosesTheOthersAndQuits) {
  // The roster's settings window, hidden, is the other window.
  ASSERT_EQ(platform::Application::WindowCount(), 2);
  EXPECT_FALSE(prefs->Read(RecordsFile).has_value());

  QCloseEvent byHand;
  QApplication::sendEvent(window, &byHand);

  EXPECT_EQ(platform::Application::WindowCount(), 0);
  EXPECT_EQ(prefs->Read(RecordsFile), "000\t0\t0\r1\t0\t権兵衛\t0\r") << "the settings window saved as it closed";
  EXPECT_EQ(prefs->Read(SettingsFile), "00011") << "the application quit and saved";
}

TEST_F(WholeProgramTest, RealClockBringsTheFieldToIdle) {
  // Hands timing to the window's own timer instead of the test's Tick and waits up to 10 s for the
  // field to report start available.
  window->GameHeltz()->Setup(20, 100);
  window->GameHeltz()->TimerStart(0);
  // Not a timing check: only that the real clock drives the field on its own.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Field()->RefStartAvail(); }, 10000));
  window->GameHeltz()->TimerStop();
}

// TogglePlayer with turns -1, 0, 1 and 2 pops up menus only for 0 and 1. A click at (10,15) on the
// left icon pops up turn 0's menu again.
TEST_F(WholeProgramTest, PlayerIconsPopUpOnlyTheTwoTurnMenus) {
  Tick(5);
  std::vector<QString> shown;
  // The test chooser records each menu's name and picks nothing, so no seat changes and the field
  // stays idle.
  platform::MenuItem::SetPopUpChooserForTests([&](platform::MenuItem& menu) {
    shown.push_back(menu.Name());
    return nullptr;
  });
  ASSERT_TRUE(Panel()->TogglePlayer);
  for (int32_t turn : {-1, 0, 1, 2}) Panel()->TogglePlayer(*Panel(), turn);
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(10, 15));
  // Restored before the test returns, so the lambda holding a reference to the local vector is
  // never called afterwards.
  platform::MenuItem::SetPopUpChooserForTests([](platform::MenuItem&) { return nullptr; });
  EXPECT_EQ(shown, (std::vector<QString>{"GameMenuTurn0", "GameMenuTurn1", "GameMenuTurn0"}));
  EXPECT_EQ(Field()->RefGamePhase(), PhaseIdle);
}

// Compares the panel after tick 4 and after tick 5 in the 30×30 squares at x 0 and x 402 (402 + 30
// = 432, the panel's width). The icons appear only once the field is ready.
TEST_F(WholeProgramTest, ThePanelShowsThePersonAndTheComputerOnceTheFieldIsReady) {
  auto Shown = [&] { return Panel()->RefOffscreenPicture()->Image().copy(); };
  Tick(4);
  const QImage waiting = Shown();
  Tick();
  const QImage ready = Shown();
  EXPECT_NE(waiting.copy(0, 0, 30, 30), ready.copy(0, 0, 30, 30)) << "the left icon appears";
  EXPECT_NE(waiting.copy(402, 0, 30, 30), ready.copy(402, 0, 30, 30)) << "the right icon appears";
  // Redrawing with a person first and the computer second leaves the ready picture unchanged,
  // which shows those are the default seats.
  Panel()->SetPlayer(PlayerTypeHuman, PlayerTypeComputer);
  EXPECT_EQ(Shown(), ready) << "a person first, the computer player second";
}

// Each pair is split into tens and units, giving the first and second type: 10 gives 1 and 0, 1
// gives 0 and 1, 11 gives 1 and 1, 0 gives 0 and 0.
TEST_F(WholeProgramTest, FieldPlayerPairsReachThePanelSplitIntoTheTwoTypes) {
  struct Case {
    int32_t pair;
    int32_t first;
    int32_t second;
  };
  std::vector<QImage> looks;
  for (const Case& c : std::vector<Case>{{10, 1, 0}, {1, 0, 1}, {11, 1, 1}, {0, 0, 0}}) {
    SCOPED_TRACE(c.pair);
    window->TheGameField_PlayerChanged(*Field(), c.pair);
    const QImage handled = Panel()->RefOffscreenPicture()->Image().copy();
    // Drawing the expected split directly must give exactly the picture the handler produced.
    Panel()->SetPlayer(c.first, c.second);
    EXPECT_EQ(Panel()->RefOffscreenPicture()->Image(), handled);
    looks.push_back(handled);
  }
  // Cases 10 and 1 are mirror images, so if the handler swapped the digits each would draw the
  // other's look; their pictures must differ for that to be visible.
  EXPECT_NE(looks[0], looks[1]) << "the two turns' icons differ, so a swap would show";
}

}  // namespace
