// What starting a sound costs the event loop. Run it through run-sound-bench.sh, which
// brings up a private audio server with a null sink; without a server the sounds are
// silent and the figures say little.
//
// The per-call figures are the time Sound::Play holds the calling thread; the audio
// work itself happens on the audio thread. For contrast, DirectEffectPlay starts a
// QSoundEffect on the calling thread, which is what Sound avoids. "allocations" counts
// the allocations the timed calls made on the calling thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EndProcess.h"
#include "platform/Sound.h"

#include "AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir* soundDir = nullptr;

// A short 16-bit mono tone, 44.1 kHz.
QString WriteTone(const QString& name, double hz, int ms) {
  const int rate = 44100;
  const int frames = rate * ms / 1000;
  QByteArray pcm;
  pcm.reserve(frames * 2);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
    pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
  }
  auto le32 = [](uint32_t v) {
    const char b[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
  };
  auto le16 = [](uint16_t v) {
    const char b[] = {char(v), char(v >> 8)};
    return QByteArray(b, 2);
  };
  QByteArray wav = QByteArray("RIFF") + le32(36 + pcm.size()) + "WAVE" + "fmt " + le32(16) + le16(1) +
                   le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" +
                   le32(pcm.size()) + pcm;
  const QString path = QDir(soundDir->path()).filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(wav);
  return path;
}

// Lets the event loop and the audio thread run for a while, outside the timed part.
void Idle(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QThread::usleep(500);
  }
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Report(benchmark::State& state, std::vector<double>& samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  state.counters["max_us"] = samples.back();
}

struct Sounds {
  std::vector<std::unique_ptr<platform::Sound>> list;
  Sounds() {
    const double tones[] = {440, 660, 880, 1320};
    for (int i = 0; i < 4; ++i)
      list.push_back(platform::Sound::Open(WriteTone(QString("tone%1.wav").arg(i), tones[i], 80)));
    Idle(500);  // the effects load on the audio thread
  }
};

Sounds& TheSounds() {
  static Sounds sounds;
  return sounds;
}

void OnePlay(benchmark::State& state) {
  platform::Sound* s = TheSounds().list[0].get();
  if (!s) return state.SkipWithError("the sound did not open");
  std::vector<double> samples;
  samples.reserve(state.max_iterations);
  long allocated = 0;
  for (auto _ : state) {
    s->SetVolume(70);
    const long before = allocation_counter::OnThisThread();
    const auto start = Clock::now();
    s->Play();
    const auto took = Clock::now() - start;
    allocated += allocation_counter::OnThisThread() - before;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    samples.push_back(Micros(took));
    Idle(5);
  }
  Report(state, samples);
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(OnePlay)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// Four different sounds started in one tick, as a busy game tick does.
void FourPlaysInOneTick(benchmark::State& state) {
  auto& sounds = TheSounds().list;
  for (auto& s : sounds)
    if (!s) return state.SkipWithError("a sound did not open");
  std::vector<double> samples;
  samples.reserve(state.max_iterations);
  long allocated = 0;
  for (auto _ : state) {
    const long before = allocation_counter::OnThisThread();
    const auto start = Clock::now();
    for (auto& s : sounds) {
      s->SetVolume(50);
      s->Play();
    }
    const auto took = Clock::now() - start;
    allocated += allocation_counter::OnThisThread() - before;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    samples.push_back(Micros(took));
    Idle(100);  // one tick
  }
  Report(state, samples);
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(FourPlaysInOneTick)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// The naive way, for contrast: QSoundEffect::play on the calling thread.
void DirectEffectPlay(benchmark::State& state) {
  QSoundEffect effect;
  effect.setSource(QUrl::fromLocalFile(WriteTone("direct.wav", 550, 80)));
  for (int i = 0; i < 200 && effect.status() != QSoundEffect::Ready; ++i) Idle(10);
  if (effect.status() != QSoundEffect::Ready)
    return state.SkipWithError("the effect did not load (no audio server?)");
  std::vector<double> samples;
  for (auto _ : state) {
    effect.setVolume(0.5);
    const auto start = Clock::now();
    effect.play();
    const auto took = Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    samples.push_back(Micros(took));
    Idle(100);
  }
  Report(state, samples);
}
BENCHMARK(DirectEffectPlay)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  soundDir = &dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheSounds().list.clear();
  // The process ends without running destructors.
  dir.remove();
  platform::EndProcess(0);
}
