/*
 * Holds the effect volume and a small priority queue of sounds. PushQueue keeps SoundQueue sorted
 * by falling priority, with SoundQueueBound as the last used index. PlayQueue drains it once per
 * call and, while it is empty, replays the sacrifice sound after SacrificeInterval without sound.
 * SetVolume, SetEnable and RestoreData move the enable flag, volume and index together.
 */
#include "toolkit/SoundPlayer.h"

#include "platform/Beep.h"
#include "platform/Clock.h"

namespace {
// Index 0..8 → volume; the code letter of index i is 'A' + i.
constexpr std::array<int32_t, 9> VolumeTable{100, 70, 50, 35, 25, 17, 12, 8, 6};
constexpr int32_t MuteIndex = 9;
}  // namespace

SoundPlayer::SoundPlayer() { Constructor(); }

void SoundPlayer::Constructor() {
  SoundEnable = true;
  SoundVolume = 100;
  SoundVolumeIndex = 0;
  PriorityMode = false;
  SoundQueue.fill(nullptr);
  PriorityQueue.fill(0);
  SoundQueueBound = -1;
}

int32_t SoundPlayer::VolumeOfIndex(int32_t index) {
  return (index >= 0 && index < int32_t(VolumeTable.size())) ? VolumeTable[index] : 0;
}

void SoundPlayer::Play(platform::Sound* s) {
  if (!SoundEnable) return;
  // A missing asset reaches here only as null: nothing to play.
  if (!s) return;
  s->SetVolume(SoundVolume);
  s->Play();
  LastPlayTime = platform::Microseconds();
}

void SoundPlayer::SetEnable(bool on) {
  SoundEnable = on;
  SoundVolume = on ? 100 : 0;
  // Index 99 lies outside the table, so SaveData stores it as the mute code "0".
  SoundVolumeIndex = on ? 0 : 99;
}

void SoundPlayer::Beep() {
  if (SoundEnable) platform::SystemBeep();
}

void SoundPlayer::SetVolume(int32_t index) {
  if (index >= 0 && index < int32_t(VolumeTable.size())) {
    SoundEnable = true;
    SoundVolume = VolumeTable[index];
    SoundVolumeIndex = index;
  } else {
    SoundEnable = false;
    SoundVolume = 0;
    SoundVolumeIndex = MuteIndex;
  }
}

QString SoundPlayer::SaveData() const {
  if (SoundVolumeIndex >= 0 && SoundVolumeIndex < int32_t(VolumeTable.size()))
    return QString(QChar('A' + SoundVolumeIndex));
  return "0";
}

void SoundPlayer::RestoreData(const QString& code) {
  for (int32_t i = 0; i < int32_t(VolumeTable.size()); ++i) {
    // A letter maps to its index, "C" giving volume 50; "0" mutes, and any other text falls back
    // to index 0.
    if (code == QString(QChar('A' + i))) return SetVolume(i);
  }
  if (code == "0") return SetVolume(MuteIndex);
  SetVolume(0);
}

void SoundPlayer::EmptyEntry(int32_t i) {
  SoundQueue[i] = nullptr;
  PriorityQueue[i] = 0;
}

void SoundPlayer::PushQueue(platform::Sound* s, int32_t priority) {
  // A null sound, a priority of 0 or less, or a full queue drops the push.
  if (!s || priority <= 0 || SoundQueueBound >= QueueSize - 1) return;
  int32_t insert = 0;
  for (int32_t i = SoundQueueBound; i >= 0; --i) {
    // Equal or higher priorities stay ahead, so equals play in push order: pushing 6 onto 7, 5
    // shifts the 5 down and lands at index 1.
    if (PriorityQueue[i] >= priority) {
      insert = i + 1;
      break;
    }
    SoundQueue[i + 1] = SoundQueue[i];
    PriorityQueue[i + 1] = PriorityQueue[i];
    insert = i;
  }
  SoundQueue[insert] = s;
  PriorityQueue[insert] = priority;
  ++SoundQueueBound;
}

void SoundPlayer::PlayQueue() {
  if (SoundQueueBound < 0) {
    // In double: a 32-bit product would wrap above 21474 tenths and turn a long
    // interval into a negative one, playing the sound on every idle tick.
    const double idle = double(SacrificeInterval) * 100000.0;
    // Tenths times 100000 give microseconds: an interval of 30 waits 3,000,000 µs since the last
    // played sound.
    if (SacrificeSound && platform::Microseconds() - LastPlayTime > idle)
      Play(SacrificeSound);
    return;
  }
  Play(SoundQueue[0]);
  EmptyEntry(0);
  if (SoundQueueBound == 0) {
    SoundQueueBound = -1;
    return;
  }
  if (!PriorityMode) {
    for (int32_t i = 1; i <= SoundQueueBound; ++i) {
      Play(SoundQueue[i]);
      EmptyEntry(i);
    }
    SoundQueueBound = -1;
    return;
  }
  // Priorities above 6 play now, those below 4 are dropped, and 4 to 6 move to the front for the
  // next call. kept never passes i, so no unread entry is overwritten.
  int32_t kept = 0;
  for (int32_t i = 1; i <= SoundQueueBound; ++i) {
    const int32_t p = PriorityQueue[i];
    if (p > 6) {
      Play(SoundQueue[i]);
      EmptyEntry(i);
    } else if (p < 4) {
      EmptyEntry(i);
    } else {
      platform::Sound* s = SoundQueue[i];
      EmptyEntry(i);
      SoundQueue[kept] = s;
      PriorityQueue[kept] = p;
      ++kept;
    }
  }
  SoundQueueBound = kept - 1;
}

void SoundPlayer::SetSacrifice(platform::Sound* s, int32_t interval) {
  SacrificeSound = s;
  SacrificeInterval = interval;
}
