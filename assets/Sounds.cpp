/*
 * Turns note lists and a seeded noise knock into WAV bytes in memory. Phrase renders each note
 * through AddNote into one growing buffer: an attack ramp, exponential decay and a closing fade,
 * summed over four harmonics. Step sweeps a sine's pitch under a short noise burst. Wav clamps
 * every sample and writes it after a 44-byte header, and MakeSounds pairs each result with its
 * file name.
 */
#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "Generator.h"
#include "Tones.h"

// Synthesises the six sounds as 16-bit mono PCM WAV files.

namespace {

using Samples = std::vector<double>;  // -1 .. 1

Samples Silence(double seconds) {
  return Samples(static_cast<size_t>(seconds * tones::SampleRate), 0.0);
}

void AddNote(Samples& out, const tones::Note& note, const tones::Voice& voice) {
  const int rate = tones::SampleRate;
  const size_t first = static_cast<size_t>(note.start * rate);
  const size_t count = static_cast<size_t>(note.length * rate);
  // Notes may start anywhere and overlap. The buffer grows to the end of the latest note, and
  // overlapping samples are added together rather than replaced.
  if (out.size() < first + count) out.resize(first + count, 0.0);
  // Dividing by the summed harmonic weights keeps the raw wave's peak at or below 1 before level
  // and envelope apply.
  double norm = 0;
  for (double h : voice.harmonics) norm += h;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double attack = std::min(1.0, t / voice.attack);
    // Falls linearly to 0 over the last FadeOut seconds so the note stops without a click.
    const double release = std::min(1.0, (note.length - t) / tones::FadeOut);
    const double envelope = attack * std::exp(-t / voice.decay) * std::max(0.0, release);
    double wave = 0;
    // Reads exactly four weights: the fundamental and the next three partials.
    for (int h = 0; h < 4; ++h)
      wave += voice.harmonics[h] * std::sin(2 * std::numbers::pi * note.pitch * (h + 1) * t);
    out[first + i] += note.level * envelope * wave / norm;
  }
}

Samples Phrase(const std::vector<tones::Note>& notes, const tones::Voice& voice) {
  Samples out;
  for (const auto& note : notes) AddNote(out, note, voice);
  return out;
}

// A knock: a falling sine with a burst of noise at its start, fading fast. The noise is
// seeded so that every build makes the same file.
Samples Step() {
  Samples out = Silence(tones::StepLength);
  std::mt19937 noise(168);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double phase = 0;
  const double n = static_cast<double>(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / tones::SampleRate;
    // Glides exponentially from StepPitchStart to StepPitchEnd as i/n runs 0 to 1. Phase is
    // accumulated rather than taken as pitch times t, so the sweep stays continuous.
    const double pitch =
        tones::StepPitchStart * std::pow(tones::StepPitchEnd / tones::StepPitchStart, i / n);
    phase += 2 * std::numbers::pi * pitch / tones::SampleRate;
    const double envelope = std::exp(-t / tones::StepDecay) *
                            std::min(1.0, (tones::StepLength - t) / tones::FadeOut);
    // A 2 ms time constant leaves the noise click nearly gone after about 10 ms.
    const double click = std::exp(-t / 0.002) * uniform(noise);
    out[i] = tones::StepLevel * envelope *
             ((1 - tones::StepNoise) * std::sin(phase) + tones::StepNoise * click);
  }
  return out;
}

QByteArray Wav(const Samples& samples) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  out.writeRawData("RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: a 36-byte header rest plus the data.
  out << uint32_t(36 + dataSize);
  out.writeRawData("WAVE", 4);
  out.writeRawData("fmt ", 4);
  out << uint32_t(16) << uint16_t(1) << uint16_t(1)  // PCM, mono
      << uint32_t(tones::SampleRate) << uint32_t(tones::SampleRate * 2) << uint16_t(2)
      << uint16_t(16);
  out.writeRawData("data", 4);
  out << dataSize;
  for (double s : samples) {
    const double clipped = std::clamp(s, -1.0, 1.0);
    // Scaling by 32767 maps -1 and 1 to -32767 and 32767, symmetric about zero.
    out << static_cast<int16_t>(std::lround(clipped * 32767));
  }
  return bytes;
}

}  // namespace

std::vector<GeneratedSound> MakeSounds() {
  return {
      {"StepSnd.wav", Wav(Step())},
      {"BeepSnd.wav", Wav(Phrase(tones::BeepNotes, tones::Reed))},
      {"End0Snd.wav", Wav(Phrase(tones::End0Notes, tones::Bell))},
      {"End1Snd.wav", Wav(Phrase(tones::End1Notes, tones::Organ))},
      {"SoundVolSnd.wav", Wav(Phrase(tones::SoundVolNotes, tones::Bell))},
      {"SilenceSnd.wav", Wav(Silence(tones::SilenceLength))},
  };
}
