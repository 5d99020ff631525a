#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "platform/Sound.h"

// The sound effects' queue and volume. Code running inside a game tick queues sounds
// with a priority; once per tick PlayQueue starts them, highest priority first. While
// nothing is queued a silent "sacrifice" sound keeps the audio path awake. The volume
// is an index 0..9 kept between runs as one character, the volume code.
class SoundPlayer {
 public:
  static constexpr int32_t QueueSize = 16;

  SoundPlayer();
  virtual ~SoundPlayer() = default;

  virtual QString VersionInfo() const { return "2012-05-19,1"; }
  virtual void Play(platform::Sound* s);
  virtual void SetEnable(bool on);
  virtual bool RefEnable() const { return SoundEnable; }
  virtual void Beep();
  virtual void SetVolume(int32_t index);
  virtual int32_t RefVolume() const { return SoundVolumeIndex; }
  virtual QString SaveData() const;
  virtual void RestoreData(const QString& code);
  virtual void Constructor();
  virtual void PushQueue(platform::Sound* s, int32_t priority);
  virtual void PlayQueue();
  virtual void SetSacrifice(platform::Sound* s, int32_t interval);
  virtual void SetPriorityMode(bool on) { PriorityMode = on; }

  // The volume on the sound object's scale for a volume index; 0 for mute.
  static int32_t VolumeOfIndex(int32_t index);

  int32_t SacrificeInterval = 0;  // tenths of a second

 protected:
  bool SoundEnable = true;
  int32_t SoundVolume = 100;
  int32_t SoundVolumeIndex = 0;
  std::array<platform::Sound*, QueueSize> SoundQueue{};
  int32_t SoundQueueBound = -1;
  platform::Sound* SacrificeSound = nullptr;
  double LastPlayTime = 0;
  std::array<int32_t, QueueSize> PriorityQueue{};
  bool PriorityMode = false;

 private:
  void EmptyEntry(int32_t i);
};
