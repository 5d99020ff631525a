#pragma once
#include <vector>

// Every tone the generated sounds are made of: pitches, lengths and timbres in one
// place. Times are in seconds, pitches in hertz, levels from 0 to 1.
namespace tones {

constexpr int SampleRate = 22050;

// The voice of a note: how much of each harmonic, and how fast it fades.
struct Voice {
  double harmonics[4];  // levels of partials 1..4
  double attack;        // seconds to full level
  double decay;         // seconds for the level to fall to 1/e
};

struct Note {
  double start;
  double pitch;
  double length;
  double level;
};

// A bell-like voice for the winning phrases and the volume sample; a soft organ for
// the second player's phrase; a buzzy reed for the refusal.
constexpr Voice Bell{{1.0, 0.35, 0.18, 0.08}, 0.004, 0.45};
constexpr Voice Organ{{1.0, 0.5, 0.25, 0.12}, 0.015, 0.9};
constexpr Voice Reed{{1.0, 0.0, 0.45, 0.0}, 0.005, 0.25};

// A removed block: a short wooden knock, its pitch falling from Start to End.
constexpr double StepPitchStart = 1250.0;
constexpr double StepPitchEnd = 520.0;
constexpr double StepLength = 0.07;
constexpr double StepDecay = 0.018;
constexpr double StepNoise = 0.25;  // the share of the click that is noise
constexpr double StepLevel = 0.8;

// A refused click: two low notes, the second lower.
inline const std::vector<Note> BeepNotes{
    {0.00, 311.13, 0.09, 0.55},
    {0.10, 233.08, 0.14, 0.55},
};

// The first player's win: a rising major arpeggio that lands on the octave.
inline const std::vector<Note> End0Notes{
    {0.00, 523.25, 0.16, 0.55},  // C5
    {0.14, 659.25, 0.16, 0.55},  // E5
    {0.28, 783.99, 0.16, 0.55},  // G5
    {0.42, 1046.50, 0.90, 0.65}, // C6
    {0.42, 659.25, 0.90, 0.30},  // E5 under it
};

// The second player's win: a different key and rhythm, a turn before the top note.
inline const std::vector<Note> End1Notes{
    {0.00, 392.00, 0.12, 0.55},  // G4
    {0.12, 493.88, 0.12, 0.55},  // B4
    {0.24, 587.33, 0.12, 0.55},  // D5
    {0.36, 523.25, 0.12, 0.50},  // C5
    {0.48, 587.33, 0.12, 0.55},  // D5
    {0.60, 783.99, 0.95, 0.65},  // G5
    {0.60, 493.88, 0.95, 0.30},  // B4 under it
};

// The volume sample: one clear chime.
inline const std::vector<Note> SoundVolNotes{
    {0.00, 880.00, 0.35, 0.6},
    {0.00, 1318.51, 0.35, 0.2},
};

// The keep-alive sound: this long, and silent.
constexpr double SilenceLength = 0.1;

// Every sound fades out over its last few milliseconds so it never ends in a click.
constexpr double FadeOut = 0.008;

}  // namespace tones
