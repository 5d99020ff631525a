#pragma once
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

class GamePlayerEntryWindow;

// How the main window reaches the roster: the facade makes the one settings window at
// start-up and forwards to it; without a window every query answers a neutral value and
// every command does nothing. Its two events reach the main window: Created once the
// window exists (the main window then sets the roster up), PlayerChanged whenever the
// seated players changed, flagged when a turn's player type changed.
//
// The shut-down sequence closes the window (which writes the records file); the facade
// only forgets it, so it never answers through a window that is gone.
class GamePlayerEntryInterface {
 public:
  GamePlayerEntryInterface();
  virtual ~GamePlayerEntryInterface();
  GamePlayerEntryInterface(const GamePlayerEntryInterface&) = delete;
  GamePlayerEntryInterface& operator=(const GamePlayerEntryInterface&) = delete;

  std::function<void(GamePlayerEntryInterface& sender, bool changed)> PlayerChanged;
  std::function<void(GamePlayerEntryInterface& sender, GamePlayerEntryWindow& window)> Created;

  virtual void PlayerChange(bool changed);
  // Makes the hidden settings window, raises Created and then PlayerChanged(true).
  virtual void MakeWindow();
  virtual void GameStart();
  virtual void GameEnd(int32_t result);
  virtual void ShowWindow();
  virtual void SwapTurns();
  virtual bool IsMirrorPlayer() const;
  virtual std::string CurrentPlayerName(int32_t turn) const;
  virtual void EnableMenu();
  virtual int32_t CurrentPlayerType(int32_t turn) const;
  virtual int32_t CurrentPlayerWin(int32_t turn) const;
  virtual int32_t CurrentPlayerDraw() const;
  virtual bool IsGameBusy() const;
  virtual bool IsEntryEnable() const;
  virtual void ChangeGameType(int32_t type);

  // The settings window; null before MakeWindow and after the window has closed.
  GamePlayerEntryWindow* RefWindow() const;

 private:
  QPointer<GamePlayerEntryWindow> ItsGamePlayerEntryWindow;
};
