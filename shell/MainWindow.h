#pragma once
#include <cstdint>
#include <memory>

#include "platform/Window.h"

class GameField;
class GamePanel;
class GamePlayerEntryInterface;
class GamePlayerEntryWindow;
class OffscreenCanvas;
class PeriodicTimer;
namespace platform {
class MenuItem;
}

// The main window "もくせな": the field on top, the panel under it, the game clock that
// drives both, and the roster facade. Field, panel and roster never call each other:
// every link between them runs through a handler here. Each GameTick advances the field
// one step, shows the result on screen at once and then plays the sounds queued during
// the step. The roster's side (seats, names and records, the Game menu) is in
// MainWindowRoster.cpp.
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
  GamePlayerEntryInterface* TheGamePlayerEntry() const { return theGamePlayerEntry_.get(); }

  // Items of the bar installed on this window; null when it has none of the name.
  platform::MenuItem* GameMenuTurn0() const;
  platform::MenuItem* GameMenuTurn1() const;
  platform::MenuItem* GameMenuStart() const;
  platform::MenuItem* GameMenuTurnX() const;
  platform::MenuItem* GameMenuPlayerD(int32_t index) const;
  platform::MenuItem* GameMenuPlayerEntry() const;

  virtual void TheGamePanel_StartGame(GamePanel& sender);
  virtual void TheGamePanel_Created(OffscreenCanvas& sender);
  virtual void TheGamePanel_TogglePlayer(GamePanel& sender, int32_t turn);
  virtual void TheGameField_StatusReady(GameField& sender);
  virtual void TheGameField_StatusChanged(GameField& sender);
  virtual void TheGameField_PlayerChanged(GameField& sender, int32_t pair);
  virtual void TheGameField_TurnChanged(GameField& sender, int32_t turn);
  virtual void TheGameField_Created(OffscreenCanvas& sender);
  virtual void TheGameField_GameStarted(GameField& sender);
  virtual void TheGameField_GameEnded(GameField& sender, int32_t result);
  virtual void GameHeltz_PeriodicAction(PeriodicTimer& sender, int32_t loadRate);
  virtual void TheGamePlayerEntry_Created(GamePlayerEntryInterface& sender, GamePlayerEntryWindow& window);
  virtual void TheGamePlayerEntry_PlayerChanged(GamePlayerEntryInterface& sender, bool changed);

  virtual bool _GameMenuStart_Action();
  virtual bool _GameMenuTurnX_Action();
  virtual bool _GameMenuPlayerD_Action(int32_t index);
  virtual bool _GameMenuPlayerEntry_Action();
  // Passes the seated players' types to the field when `changed`, and refreshes the
  // panel's names and records in every case.
  virtual void ChangePlayer(bool changed);
  // The seated players' names and win counts in the panel while the roster is on;
  // nothing while it is off.
  virtual void GameRecordDisplay();

 protected:
  void AddMenuHandlers() override;
  void Event_Activate() override;
  void Event_EnableMenuItems() override;
  void Event_Open() override;
  void Event_Close() override;
  bool Event_CancelClose(bool quitting) override;

 private:
  platform::MenuItem* BarItem(const char* name, int32_t index = -1) const;
  // The panel's controls follow the field's readiness; the menu follows at once.
  void ShowStartAvail();

  GamePanel* theGamePanel_ = nullptr;
  GameField* theGameField_ = nullptr;
  PeriodicTimer* gameHeltz_ = nullptr;  // owned
  std::unique_ptr<GamePlayerEntryInterface> theGamePlayerEntry_;
};
