#pragma once
// The whole program, started as main starts it, offscreen, with a fresh Preferences
// folder. Ticks are driven by calling the clock's handler, so that every count is exact.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameField.h"
#include "game/GamePanel.h"
#include "game/GameTypes.h"
#include "platform/Application.h"
#include "platform/Executable.h"
#include "platform/MenuItem.h"
#include "shell/Appl.h"
#include "shell/FileTypes.h"
#include "shell/MainWindow.h"
#include "shell/Menu.h"
#include "services/ResourceCatalogue.h"
#include "support/RecordingSound.h"
#include "support/TempPreferencesFolder.h"
#include "toolkit/PeriodicTimer.h"
#include "support/GeneratedResources.h"

inline ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Counts paint events of a widget and notes how many sounds had started at the last one.
class PaintWatch : public QObject {
 public:
  int paints = 0;
  size_t soundsAtLastPaint = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      soundsAtLastPaint = RecordingSound::Log().size();
    }
    return false;
  }
};

class WholeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseGeneratedResources()) << "run through ctest, which names the Resources folder";
    ResourceCatalogue::ForgetAllForTests();
    Start();
  }
  void TearDown() override {
    if (app) app->Quit();
    Finish();
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests({});
  }

  void Start() {
    RecordingSound::Log().clear();
    app = StartUp();
    window = MainWindow::Instance();
    // The test is the clock: the real one would add ticks whenever events are processed.
    window->GameHeltz()->TimerStop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  // What main does after the event loop, short of stopping the audio thread.
  void Finish() {
    EndRun(std::move(app));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
  }

  GameField* Field() const { return window->TheGameField(); }
  GamePanel* Panel() const { return window->TheGamePanel(); }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) window->GameHeltz_PeriodicAction(*window->GameHeltz(), 0);
  }
  platform::MenuItem* Item(const char* name, int32_t index = platform::MenuItem::NoIndex) {
    return index == platform::MenuItem::NoIndex ? Menu::Instance()->Find(name)
                                                : Menu::Instance()->Find(name, index);
  }
  // The user opens the menu and chooses the item: the pass runs first.
  bool ChooseFromMenu(const char* name, int32_t index = platform::MenuItem::NoIndex) {
    platform::Application::EnableMenuItems();
    return Item(name, index)->Choose();
  }
  void ClickStartButton() {
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(216, 15));
  }
  QImage StartButtonLook() const {
    return Panel()->RefOffscreenPicture()->Image().copy(196, 6, 40, 18);
  }
  // While the field waits for a person's move, presses a block that touches the mover's
  // territory, the one nearest the opponent; answers whether it pressed.
  bool PressAMove() {
    const int32_t turn = Field()->RefGameTurn();
    if (Field()->RefGamePhase() != PhaseMove || Field()->RefCurrentX() != -1 ||
        (turn != TurnFirst && turn != TurnSecond) || Field()->RefPlayer(turn) != PlayerTypeHuman)
      return false;
    const CellGrid& cells = Field()->RefCells();
    const int32_t own = -1 - turn;
    auto ownAt = [&](int32_t x, int32_t y) {
      return x >= 0 && x < FieldColumns && y >= 0 && y < FieldRows && cells[x][y] == own;
    };
    int32_t bestX = -1, bestY = -1;
    for (int32_t x = 0; x < FieldColumns; ++x)
      for (int32_t y = 0; y < FieldRows; ++y) {
        if (cells[x][y] < 0) continue;
        if (!ownAt(x - 1, y) && !ownAt(x + 1, y) && !ownAt(x, y - 1) && !ownAt(x, y + 1)) continue;
        const bool nearer = bestX < 0 || (turn == TurnFirst ? x > bestX : x < bestX);
        if (nearer) bestX = x, bestY = y;
      }
    if (bestX < 0) return false;
    QTest::mouseClick(Field(), Qt::LeftButton, {},
                      QPoint(FieldMargin + bestX * CellSize + CellSize / 2, FieldMargin + bestY * CellSize + CellSize / 2));
    return Field()->RefCurrentX() == bestX;
  }
  // Starts a game with the start button and plays it to its end, pressing for every
  // person seated; answers the result (ResultNone when it did not end).
  int32_t PlayAGame(int maxTicks = 20000) {
    int32_t result = ResultNone;
    auto forward = Field()->GameEnded;
    Field()->GameEnded = [&, forward](GameField& f, int32_t r) {
      result = r;
      if (forward) forward(f, r);
    };
    ClickStartButton();
    for (int t = 0; t < maxTicks && result == ResultNone; ++t) {
      PressAMove();
      Tick();
    }
    Field()->GameEnded = forward;
    return result;
  }

  static constexpr const char* RecordsFile = "もくせなの記録";
  std::string SettingsPath() const { return prefs->PathOf(SettingsFile); }

  std::unique_ptr<TempPreferencesFolder> prefs = std::make_unique<TempPreferencesFolder>();
  std::unique_ptr<Appl> app;
  MainWindow* window = nullptr;
};
