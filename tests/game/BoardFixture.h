#pragma once
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FieldUnderTest.h"
#include "game/GameTypes.h"
#include "services/ApplServices.h"

// Boards written as they look on screen: 16 lines of 26 characters, R red territory,
// B blue territory, ^ > v < the arrows of blocks.
using BoardText = std::array<std::string_view, FieldRows>;

CellGrid ParseBoard(const BoardText& lines);
// The same notation back, one line per row, for failure messages.
std::string DrawBoard(const CellGrid& cells);

// The random draws that make MakeField lay out the arrows of a board (columns 1 to
// 24, row by row); what the board holds elsewhere is not drawn.
std::vector<double> DrawsForBoard(const CellGrid& cells);

// A field whose state a test may read and set, and which logs the moves handed in.
class RecordingField : public FieldUnderTest {
 public:
  void LoadBoard(const BoardText& lines) { ItsCellArrey = ParseBoard(lines); }

  // The computer's moves as handed in, for tests that check what it chose.
  struct Move {
    int32_t x, y, type;
  };
  std::vector<Move> moves;
  void MouseClick(int32_t x, int32_t y, int32_t type) override {
    moves.push_back({x, y, type});
    GameField::MouseClick(x, y, type);
  }
};

// A random source playing a script of draws, then repeating its last value.
class ScriptedRandom {
 public:
  ScriptedRandom();
  ~ScriptedRandom();
  void Push(double u) { draws_.push_back(u); }
  void Push(const std::vector<double>& draws) { draws_.insert(draws_.end(), draws.begin(), draws.end()); }
  int Taken() const { return taken_; }

 private:
  std::deque<double> draws_;
  double last_ = 0.0;
  int taken_ = 0;
};

// An opened field driven tick by tick as the main window drives it, with the sound
// queue of a stand-in application, a Resources folder of recording sounds and real
// cursors, and every event, sound and system beep logged as "tick name [argument]".
class FieldHarness {
 public:
  FieldHarness();
  ~FieldHarness();

  void Tick();
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Runs the start-up wait out (five ticks) and seats the given players.
  void ReachIdle(int32_t first, int32_t second);
  // GameStart, then ticks until the new board is laid out and the first turn is about
  // to begin; the board is then replaced by the given one.
  void StartWithBoard(const BoardText& lines);
  // Ticks until the field raises GameEnded (or gives up after many ticks).
  void PlayToEnd();

  // The entries of the log that begin with the name, without the tick.
  std::vector<std::string> Entries(const std::string& name) const;
  // The tick of the first entry that is exactly "name" or "name argument".
  int TickOf(const std::string& entry) const;
  void ClearLog() { log.clear(); }

  RecordingField field;
  std::vector<std::string> log;
  int tick = 0;
  int systemBeeps = 0;
  ScriptedRandom random;

 private:
  QTemporaryDir folder_;
  std::unique_ptr<ApplServices> app_;
  size_t soundsSeen_ = 0;
};
