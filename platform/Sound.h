#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// A sound with a volume from 0 (silent) to 100 (full). Play starts it and returns at
// once, without waiting for the audio system.
class Sound {
 public:
  virtual ~Sound();
  void SetVolume(int volume) { volume_ = volume < 0 ? 0 : volume > 100 ? 100 : volume; }
  int Volume() const { return volume_; }
  virtual void Play() = 0;

  // Null when the file is missing or is not a WAV file.
  static std::unique_ptr<Sound> Open(const QString& path);

 protected:
  int volume_ = 100;
};

// Tests replace how sounds are opened (a recording sound, say); an empty function
// restores the real audio.
void SetSoundOpener(std::function<std::unique_ptr<Sound>(const QString& path)> opener);

// Tests slow the audio thread down as a slow or stuck audio server would: it waits
// `perRequest` before each request it carries out, and `atEnd` before it winds up.
void SlowAudioThreadForTests(std::chrono::microseconds perRequest, std::chrono::milliseconds atEnd);

// Stops the audio thread; sounds still alive afterwards play nothing. Safe to call more
// than once; also runs when the application object goes away. Answers whether the
// thread has ended: one held up in the audio system is given a second, then left, and
// the process must then end without the audio library's teardown (EndProcess).
bool ShutdownSounds();

}  // namespace platform
