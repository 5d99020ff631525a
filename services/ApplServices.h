#pragma once
#include <memory>

#include "platform/Application.h"
#include "toolkit/ApplPreferences.h"
#include "toolkit/SoundPlayer.h"

// The part of the application object that the game may reach: the process-wide
// services, both null until the application object opens. The shell's Appl derives
// from it; App() answers the one instance (null before it exists).
class ApplServices : public platform::Application {
 public:
  ApplServices();
  ~ApplServices() override;

  std::unique_ptr<ApplPreferences> ItsPrefs;
  std::unique_ptr<SoundPlayer> ItsSoundPlayer;
};

ApplServices* App();
