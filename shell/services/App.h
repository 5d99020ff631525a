#pragma once
#include <memory>

#include "platform/Application.h"
#include "toolkit/SoundPlayer.h"

// The part of the application object that the game may reach: the process-wide
// services. The shell's Appl derives from it; App() answers the one instance (null
// before it exists).
class ApplServices : public platform::Application {
 public:
  ApplServices();
  ~ApplServices() override;

  std::unique_ptr<SoundPlayer> ItsSoundPlayer;
};

ApplServices* App();
