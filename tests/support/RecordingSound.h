#pragma once
#include <QString>
#include <string>
#include <vector>

#include "platform/Sound.h"

// A sound that plays nothing and records each start, with its name and volume, in one
// log shared by every recording sound. The test main installs it as the way sounds
// are opened, so catalogue sounds record too (named after their file, "StepSnd").
class RecordingSound : public platform::Sound {
 public:
  struct Start {
    std::string name;
    int volume;
    bool operator==(const Start&) const = default;
  };

  explicit RecordingSound(std::string name) : name_(std::move(name)) {}
  void Play() override { Log().push_back({name_, Volume()}); }
  const std::string& Name() const { return name_; }

  static std::vector<Start>& Log();
  // The names started so far, in order.
  static std::vector<std::string> Names();

  // Opens a recording sound for a path whose file exists, named after its base name.
  static void InstallAsOpener();

 private:
  std::string name_;
};
