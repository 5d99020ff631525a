#pragma once
#include <cstdint>

#include "platform/Window.h"

class GameField;
class GamePanel;
class OffscreenCanvas;
class PeriodicTimer;
namespace platform {
class MenuItem;
}

// The main window "もくせな": the field on top, the panel under it, and the game clock
// that drives both. Field and panel never call each other: every link between them
// runs through a handler here. Each GameTick advances the field one step, shows the
// result on screen at once and then plays the sounds queued during the step.
//
// The roster facade and its side of the window (the turn menus, the players' names and
// records, the start and end of a game reported to the roster, the remaining Game menu
// commands) come with the roster; until then both seats keep the computer player the
// field starts with.
class MainWindow : public platform::Window {
 public:
  static constexpr int32_t Width = 432;
  static constexpr int32_t Height = 302;
  static constexpr int32_t FieldHeight = 272;
  static constexpr int32_t PanelHeight = 30;

  // The open main window, or a new one, made and opened.
  static MainWindow* Instance();

  MainWindow();
  ~MainWindow() override;

  GamePanel* TheGamePanel() const { return theGamePanel_; }
  GameField* TheGameField() const { return theGameField_; }
  PeriodicTimer* GameHeltz() const { return gameHeltz_; }

  // Items of the bar installed on this window; null when it has none of the name.
  platform::MenuItem* GameMenuTurn0() const;
  platform::MenuItem* GameMenuTurn1() const;
  platform::MenuItem* GameMenuStart() const;

  virtual void TheGamePanel_StartGame(GamePanel& sender);
  virtual void TheGamePanel_Created(OffscreenCanvas& sender);
  virtual void TheGamePanel_TogglePlayer(GamePanel& sender, int32_t turn);
  virtual void TheGameField_StatusReady(GameField& sender);
  virtual void TheGameField_StatusChanged(GameField& sender);
  virtual void TheGameField_PlayerChanged(GameField& sender, int32_t pair);
  virtual void TheGameField_TurnChanged(GameField& sender, int32_t turn);
  virtual void TheGameField_Created(OffscreenCanvas& sender);
  virtual void GameHeltz_PeriodicAction(PeriodicTimer& sender, int32_t loadRate);

  virtual bool _GameMenuStart_Action();

 protected:
  void AddMenuHandlers() override;
  void Event_EnableMenuItems() override;
  void Event_Open() override;
  void Event_Close() override;
  bool Event_CancelClose(bool quitting) override;

 private:
  platform::MenuItem* BarItem(const char* name) const;
  // The panel's controls follow the field's readiness; the menu follows at once.
  void ShowStartAvail();

  GamePanel* theGamePanel_ = nullptr;
  GameField* theGameField_ = nullptr;
  PeriodicTimer* gameHeltz_ = nullptr;  // owned
};
