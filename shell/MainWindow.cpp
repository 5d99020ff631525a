/*
 * Builds and wires the main window. The constructor lays out the field and the panel, makes the
 * timer and the roster facade, and only then binds each field, panel, timer and roster callback to
 * a virtual handler, so no handler can see a part that is still null. Open refills the settings
 * defaults, has the roster make its window, then starts the timer; Close stops it. A close that is
 * not part of quitting also closes every other window.
 */
#include "shell/MainWindow.h"

#include <QPointer>
#include <vector>

#include "game/GameField.h"
#include "game/GamePanel.h"
#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "roster/GamePlayerEntryInterface.h"
#include "shell/Appl.h"
#include "shell/Menu.h"
#include "toolkit/PeriodicTimer.h"

namespace {
// Weak pointer: Instance reuses the window only while the object exists and is not closed, so a
// closed main window is replaced, not reopened.
QPointer<MainWindow> theMainWindow;

constexpr int32_t OffscreenDepth = 8;
constexpr int32_t PollPeriod = 20;       // ms
constexpr int32_t ActionInterval = 100;  // ms: one GameTick
}  // namespace

MainWindow* MainWindow::Instance() {
  if (theMainWindow && !theMainWindow->IsClosed()) return theMainWindow;
  theMainWindow = new MainWindow;
  theMainWindow->Open();
  return theMainWindow;
}

MainWindow::MainWindow() {
  SetMenuBar(Menu::Instance());
  SetTitle("もくせな");
  SetContentSize(Width, Height);
  SetFrame(FrameDocument);
  SetPlacement(PlacementMainScreen);
  SetVisible(true);

  theGamePanel_ = new GamePanel(Content());
  // The panel sits under the field: the field takes rows 0 to 271 and the panel 272 to 301, so
  // Height 302 = FieldHeight 272 + PanelHeight 30.
  theGamePanel_->setGeometry(0, FieldHeight, Width, PanelHeight);
  theGameField_ = new GameField(Content());
  theGameField_->setGeometry(0, 0, Width, FieldHeight);
  gameHeltz_ = new PeriodicTimer;
  gameHeltz_->SetPeriod(PollPeriod);
  gameHeltz_->SetMode(0);
  theGamePlayerEntry_ = std::make_unique<GamePlayerEntryInterface>();

  theGamePanel_->StartGame = [this](GamePanel& s) { TheGamePanel_StartGame(s); };
  theGamePanel_->Created = [this](OffscreenCanvas& s) { TheGamePanel_Created(s); };
  theGamePanel_->TogglePlayer = [this](GamePanel& s, int32_t turn) {
    TheGamePanel_TogglePlayer(s, turn);
  };
  theGameField_->StatusReady = [this](GameField& s) { TheGameField_StatusReady(s); };
  theGameField_->StatusChanged = [this](GameField& s) { TheGameField_StatusChanged(s); };
  theGameField_->PlayerChanged = [this](GameField& s, int32_t pair) {
    TheGameField_PlayerChanged(s, pair);
  };
  theGameField_->TurnChanged = [this](GameField& s, int32_t turn) {
    TheGameField_TurnChanged(s, turn);
  };
  theGameField_->Created = [this](OffscreenCanvas& s) { TheGameField_Created(s); };
  theGameField_->GameStarted = [this](GameField& s) { TheGameField_GameStarted(s); };
  theGameField_->GameEnded = [this](GameField& s, int32_t result) { TheGameField_GameEnded(s, result); };
  gameHeltz_->PeriodicAction = [this](PeriodicTimer& s, int32_t load) {
    GameHeltz_PeriodicAction(s, load);
  };
  theGamePlayerEntry_->Created = [this](GamePlayerEntryInterface& s, GamePlayerEntryWindow& w) {
    TheGamePlayerEntry_Created(s, w);
  };
  theGamePlayerEntry_->PlayerChanged = [this](GamePlayerEntryInterface& s, bool changed) {
    TheGamePlayerEntry_PlayerChanged(s, changed);
  };
}

// Only the timer is deleted here: it was made without a parent, while the panel and field get
// Content() as parent and the roster facade is held by unique_ptr.
MainWindow::~MainWindow() { delete gameHeltz_; }

platform::MenuItem* MainWindow::BarItem(const char* name, int32_t index) const {
  // A window without a bar gives null for every item, so every caller checks the item before use.
  if (!RefMenuBar()) return nullptr;
  // An index below zero looks the item up by name alone. GameMenuPlayerD never passes one, because
  // it answers null for negative indices.
  return index < 0 ? RefMenuBar()->Find(QString::fromUtf8(name))
                   : RefMenuBar()->Find(QString::fromUtf8(name), index);
}

platform::MenuItem* MainWindow::GameMenuTurn0() const { return BarItem("GameMenuTurn0"); }
platform::MenuItem* MainWindow::GameMenuTurn1() const { return BarItem("GameMenuTurn1"); }
platform::MenuItem* MainWindow::GameMenuStart() const { return BarItem("GameMenuStart"); }
platform::MenuItem* MainWindow::GameMenuTurnX() const { return BarItem("GameMenuTurnX"); }
platform::MenuItem* MainWindow::GameMenuPlayerD(int32_t index) const {
  return index < 0 ? nullptr : BarItem("GameMenuPlayerD", index);
}
platform::MenuItem* MainWindow::GameMenuPlayerEntry() const { return BarItem("GameMenuPlayerEntry"); }

void MainWindow::Event_Open() {
  // The defaults are applied again before the roster reads the start-up seats from settings
  // positions 1 and 2 in TheGamePlayerEntry_Created.
  if (ApplServices* app = App(); app && app->ItsPrefs) app->ItsPrefs->DefaultData(DefaultSettings);
  // Raises Created and PlayerChanged, answered here before it returns.
  theGamePlayerEntry_->MakeWindow();
  // The timer starts only after the roster's window exists and has reported its seats.
  gameHeltz_->Setup(PollPeriod, ActionInterval);
  gameHeltz_->TimerStart(0);
}

void MainWindow::Event_Close() {
  // No tick may reach a field whose window is gone.
  gameHeltz_->TimerStop();
}

bool MainWindow::Event_CancelClose(bool quitting) {
  // When quitting, the application closes every window itself.
  if (quitting) return false;
  // Windows are collected as weak pointers before any Close. Closing one may delete another or
  // shift WindowAt's indices, so the list is fixed first and a window already gone is skipped.
  std::vector<QPointer<platform::Window>> others;
  for (int32_t i = 0; i < platform::Application::WindowCount(); ++i)
    if (platform::Window* w = platform::Application::WindowAt(i); w != this) others.emplace_back(w);
  for (const QPointer<platform::Window>& w : others)
    if (w) w->Close();
  // Never cancels: the main window's own close always goes ahead.
  return false;
}

void MainWindow::GameHeltz_PeriodicAction(PeriodicTimer&, int32_t) {
  // GameStep can reach handlers that close this window. The weak pointer catches deletion and
  // IsClosed catches a plain close, and either one stops the tick before repainting.
  QPointer<MainWindow> self(this);
  theGameField_->GameStep();
  if (!self || IsClosed()) return;
  // Paints now rather than waiting for the event loop.
  UpdateNow();
  // Sounds start only once the step's picture is on screen.
  if (ApplServices* app = App(); app && app->ItsSoundPlayer) app->ItsSoundPlayer->PlayQueue();
}

void MainWindow::TheGamePanel_StartGame(GamePanel&) { theGameField_->GameStart(); }

void MainWindow::TheGamePanel_Created(OffscreenCanvas& sender) {
  sender.CreateOffscreen(OffscreenDepth, true);
}

void MainWindow::TheGamePanel_TogglePlayer(GamePanel&, int32_t turn) {
  // A turn other than 0 or 1 pops up nothing.
  platform::MenuItem* menu = turn == 0 ? GameMenuTurn0() : turn == 1 ? GameMenuTurn1() : nullptr;
  if (menu) menu->PopUp();
}

void MainWindow::TheGameField_StatusReady(GameField&) {
  // The field takes player types from now on: the roster's seats reach it before the
  // panel is enabled.
  ChangePlayer(true);
  ShowStartAvail();
}

void MainWindow::TheGameField_StatusChanged(GameField&) { ShowStartAvail(); }

void MainWindow::ShowStartAvail() {
  theGamePanel_->SetOperationAvail(theGameField_->RefStartAvail());
  // Asks for a full enabling pass, because start availability decides which Game menu items are
  // enabled.
  platform::Application::EnableMenuItems();
}

// Example: pair 1 gives first 0 and second 1, and pair 10 gives first 1 and second 0.
void MainWindow::TheGameField_PlayerChanged(GameField&, int32_t pair) {
  // Both truncate toward zero, as the pair is built: first * 10 + second.
  theGamePanel_->SetPlayer(pair / 10, pair % 10);
}

void MainWindow::TheGameField_TurnChanged(GameField&, int32_t turn) {
  theGamePanel_->SetTurn(turn);
}

void MainWindow::TheGameField_Created(OffscreenCanvas& sender) {
  sender.CreateOffscreen(OffscreenDepth, true);
}
