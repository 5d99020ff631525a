#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "common/ApplCreator.h"
#include "services/ApplServices.h"

// The settings file and the settings string's default: the first player human, the
// second the computer, full volume. Its creator code is ApplCreator.
inline constexpr const char* SettingsFile = "もくせなの設定";
inline constexpr const char* DefaultSettings = "011";

// The application object. It opens before the main window, making the settings store
// (restored and completed with the default) and the sound queue (at the stored volume),
// and writes the settings back when the program quits. It handles the commands that
// work whichever window is in front: About, Help and the sound volume.
class Appl : public ApplServices {
 public:
  Appl();
  ~Appl() override;

  virtual bool _AppleAbout_Action();
  virtual bool _HelpApp_Action();
  // index: the volume index of the chosen item, 0 loudest .. 8 softest, 9 mute.
  virtual bool _GameMenuSoundVol_Action(int32_t index);
  virtual void Constructor() {}

 protected:
  void Event_Close() override;
  void Event_Open() override;
  void Event_EnableMenuItems() override;
};

// The start-up sequence up to the event loop: the file types, the application object
// with the shared menu bar and its three commands, the application object's Open, then
// the main window, which opens its controls and then itself. Answers the application
// object, which lives until the process ends. Tests may make the main window in a form
// of their own.
class MainWindow;
std::unique_ptr<Appl> StartUp(const std::function<MainWindow*()>& makeDefaultView = {});

// What main does once the event loop has ended, by which time the settings and the
// records were written as the windows closed: releases the catalogue's sounds and
// cursors, the menu bar, the file types and the application object. Stopping the audio
// thread comes after it, last.
void EndRun(std::unique_ptr<Appl> app);

// Binds the application's commands: "AppleAbout", "HelpApp", "GameMenuSoundVol".
void _ApplicationAddMenuHandlers(Appl& app);
