/*
 * Helpers for driving a GameField without a window. They convert board text to a cell grid and
 * back, and build draw lists for a scripted random source. A harness builds a temporary program
 * folder with empty sounds and small cursor images, points the executable path into it, and
 * records every field event as a "tick event" line. Tick advances the field one step, plays queued
 * sounds and appends newly recorded sounds to the same log, so Entries and TickOf can tell what
 * happened and on which tick. The destructor undoes every global hook the constructor sets.
 */
#include "BoardFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/Beep.h"
#include "platform/Executable.h"
#include "platform/Random.h"
#include "services/ResourceCatalogue.h"
#include "support/RecordingSound.h"

// Text is read row by row as lines[y] but stored as cells[x][y]. A short row is reported and
// padded with 'R' so parsing can continue. An unknown character is reported and leaves that cell
// at the value-initialised 0.
CellGrid ParseBoard(const BoardText& lines) {
  CellGrid cells{};
  for (int32_t y = 0; y < FieldRows; ++y) {
    EXPECT_EQ(lines[y].size(), size_t(FieldColumns)) << "row " << y;
    for (int32_t x = 0; x < FieldColumns; ++x) {
      const char c = x < int32_t(lines[y].size()) ? lines[y][x] : 'R';
      switch (c) {
        case 'R': cells[x][y] = CellTerritoryFirst; break;
        case 'B': cells[x][y] = CellTerritorySecond; break;
        case '^': cells[x][y] = CellArrowUp; break;
        case '>': cells[x][y] = CellArrowRight; break;
        case 'v': cells[x][y] = CellArrowDown; break;
        case '<': cells[x][y] = CellArrowLeft; break;
        default: ADD_FAILURE() << "unknown cell '" << c << "' at " << x << "," << y;
      }
    }
  }
  return cells;
}

std::string DrawBoard(const CellGrid& cells) {
  std::string text;
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 0; x < FieldColumns; ++x) {
      const int32_t v = cells[x][y];
      // The inverse of ParseBoard: values 0 to 3 index "^>v<", so the arrow constants must follow
      // that order, and any other value draws '?'.
      text += v == CellTerritoryFirst ? 'R' : v == CellTerritorySecond ? 'B'
            : v >= 0 && v <= 3        ? "^>v<"[v]
                                      : '?';
    }
    text += '\n';
  }
  return text;
}

// One draw for each cell except the first and last column of each row, taken row by row. A cell
// that is not an arrow counts as 0. For example, x 1, y 0 with arrow 2 gives (4 + 2 + 0.5) / 10000
// = 0.00065.
std::vector<double> DrawsForBoard(const CellGrid& cells) {
  std::vector<double> draws;
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 1; x < FieldColumns - 1; ++x) {
      const int32_t arrow = cells[x][y] >= 0 ? cells[x][y] : 0;
      // 4k + arrow, not just the arrow: the field must take the remainder.
      draws.push_back((4.0 * (x + y) + arrow + 0.5) / 10000.0);
    }
  }
  return draws;
}

// Every draw is counted in taken_. Once the script runs out, the last draw is repeated; before any
// script, last_ is returned as initialised.
ScriptedRandom::ScriptedRandom() {
  platform::SetRandomSource([this] {
    ++taken_;
    if (!draws_.empty()) {
      last_ = draws_.front();
      draws_.pop_front();
    }
    return last_;
  });
}

// Clears the source so that later draws never call into this destroyed object.
ScriptedRandom::~ScriptedRandom() { platform::SetRandomSource({}); }

FieldHarness::FieldHarness() {
  const QDir root(folder_.path());
  root.mkpath("bin");
  root.mkpath("Resources");
  const QDir resources(root.filePath("Resources"));
  // Opening for writing creates each sound file empty; only the files' presence is needed.
  for (const char* name : {"StepSnd.wav", "BeepSnd.wav", "End0Snd.wav", "End1Snd.wav"}) {
    QFile file(resources.filePath(name));
    file.open(QIODevice::WriteOnly);
  }
  for (int number : {168, 169, 171, 172}) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.save(resources.filePath(ResourceCatalogue::CursorFileName(number)));
  }
  // Puts bin/mokusena beside Resources, the same layout that resource lookups resolve from the
  // executable's folder. The catalogue is then forgotten so it reloads from here.
  platform::SetExecutableFileForTests(root.filePath("bin/mokusena"));
  ResourceCatalogue::ForgetAllForTests();
  RecordingSound::Log().clear();
  platform::SetSystemBeepHandler([this] {
    ++systemBeeps;
    log.push_back(std::to_string(tick) + " SystemBeep");
  });

  app_ = std::make_unique<ApplServices>();
  app_->ItsSoundPlayer = std::make_unique<SoundPlayer>();

  auto note = [this](const std::string& what) { log.push_back(std::to_string(tick) + " " + what); };
  field.TurnChanged = [note](GameField&, int32_t turn) { note("TurnChanged " + std::to_string(turn)); };
  field.PlayerChanged = [note](GameField&, int32_t pair) { note("PlayerChanged " + std::to_string(pair)); };
  field.StatusChanged = [note](GameField&) { note("StatusChanged"); };
  field.StatusReady = [note](GameField&) { note("StatusReady"); };
  field.GameStarted = [note](GameField&) { note("GameStarted"); };
  field.GameEnded = [note](GameField&, int32_t result) { note("GameEnded " + std::to_string(result)); };
  // The same 432×272 size the field has in the main window.
  field.resize(432, 272);
  field.Open();
}

FieldHarness::~FieldHarness() {
  app_.reset();
  platform::SetSystemBeepHandler({});
  platform::SetExecutableFileForTests({});
  ResourceCatalogue::ForgetAllForTests();
}

// soundsSeen_ carries over from tick to tick, so each recorded sound is logged once, stamped with
// the tick that played it.
void FieldHarness::Tick() {
  ++tick;
  field.GameStep();
  App()->ItsSoundPlayer->PlayQueue();
  auto& sounds = RecordingSound::Log();
  for (; soundsSeen_ < sounds.size(); ++soundsSeen_)
    log.push_back(std::to_string(tick) + " sound " + sounds[soundsSeen_].name);
}

// Five ticks pass the start-up wait before the seats are set, as in the whole program.
void FieldHarness::ReachIdle(int32_t first, int32_t second) {
  Ticks(5);
  field.SetPlayer(TurnFirst, first);
  field.SetPlayer(TurnSecond, second);
}

// Allows at most 10 ticks to reach a turn's start; the board is loaded only then, so the field
// plays on it from that turn.
void FieldHarness::StartWithBoard(const BoardText& lines) {
  field.GameStart();
  for (int i = 0; i < 10 && field.RefGamePhase() != PhaseTurnStart; ++i) Tick();
  ASSERT_EQ(field.RefGamePhase(), PhaseTurnStart);
  field.LoadBoard(lines);
}

void FieldHarness::PlayToEnd() {
  // Stops at the first "GameEnded 0" or "GameEnded 1" in the log, or after 20000 ticks if neither
  // appears.
  for (int i = 0; i < 20000 && TickOf("GameEnded 0") < 0 && TickOf("GameEnded 1") < 0; ++i) Tick();
}

// Drops the tick prefix and matches name as a prefix, so "GameEnded" finds "GameEnded 1".
std::vector<std::string> FieldHarness::Entries(const std::string& name) const {
  std::vector<std::string> found;
  for (const auto& entry : log) {
    const auto rest = entry.substr(entry.find(' ') + 1);
    if (rest.rfind(name, 0) == 0) found.push_back(rest);
  }
  return found;
}

// Needs the whole event to match and returns the first tick that has it, or -1 when none does.
int FieldHarness::TickOf(const std::string& wanted) const {
  for (const auto& entry : log) {
    const auto space = entry.find(' ');
    if (entry.substr(space + 1) == wanted) return std::stoi(entry.substr(0, space));
  }
  return -1;
}
