// The heaviest GameStep ticks of a computer turn: one benchmark per thinking stage,
// each on the board (out of many adversarial ones: long snaking chains, crowds of
// blocks the opponent could take next, snapshots of real games) that made that stage
// slowest. Also counts heap allocations during the tick and during Thinking alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <chrono>
#include <random>
#include <vector>

#include "game/BoardRules.h"
#include "game/GamePlayerMac.h"
#include "platform/EndProcess.h"
#include "platform/Executable.h"
#include "platform/Random.h"
#include "services/ApplServices.h"
#include "services/ResourceCatalogue.h"
#include "tests/game/FieldUnderTest.h"

#include "AllocationCounter.h"

namespace {

constexpr int Stages = 5;

// A computer turn about to run the given stage on the board.
void Arrange(FieldUnderTest& field, const CellGrid& board, int32_t turn, int stage) {
  field.ItsCellArrey = board;
  field.GamePlayer = {PlayerTypeComputer, PlayerTypeComputer};
  field.GamePhase = PhaseMove;
  field.GameTurn = turn;
  field.CurrentX = field.CurrentY = -1;
  field.TouchFlag = false;
  field.ItsPlayerMac[turn]->YourTurn();
  for (int i = 0; i < stage; ++i) field.ItsPlayerMac[turn]->Thinking();
}

void StartGame(FieldUnderTest& field) {
  field.GamePhase = PhaseIdle;
  field.GameStart();
  while (field.GamePhase == PhaseStarting) field.GameStep();
}

struct Case {
  CellGrid board;
  int32_t turn;
};

// Stages 2 to 4 run only when no block touches both territories.
bool Playable(const CellGrid& b) {
  for (int32_t x = 0; x < FieldColumns; ++x)
    for (int32_t y = 0; y < FieldRows; ++y)
      if (b[x][y] >= 0 && TouchesOnASide(b, x, y, CellTerritoryFirst) &&
          TouchesOnASide(b, x, y, CellTerritorySecond))
        return false;
  return true;
}

CellGrid Snake(bool vertical) {
  CellGrid b{};
  for (int32_t y = 0; y < 16; ++y) {
    b[0][y] = CellTerritoryFirst;
    b[25][y] = CellTerritorySecond;
  }
  if (!vertical) {
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 1; x <= 24; ++x) {
        const bool right = y % 2 == 0;
        const bool turn = right ? x == 24 : x == 1;
        b[x][y] = turn ? CellArrowDown : right ? CellArrowRight : CellArrowLeft;
      }
  } else {
    for (int32_t x = 1; x <= 24; ++x)
      for (int32_t y = 0; y < 16; ++y) {
        const bool down = x % 2 == 1;
        const bool turn = down ? y == 15 : y == 0;
        b[x][y] = turn ? CellArrowRight : down ? CellArrowDown : CellArrowUp;
      }
  }
  return b;
}

std::vector<Case> Candidates(FieldUnderTest& field) {
  std::vector<Case> cases;
  std::mt19937_64 engine(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (bool vertical : {false, true})
    for (int32_t turn : {TurnFirst, TurnSecond}) cases.push_back({Snake(vertical), turn});
  // Snakes with territory sprinkled in: many exposed blocks and candidates on long chains.
  for (double p : {0.03, 0.06, 0.1, 0.15, 0.25}) {
    int made = 0;
    for (int attempt = 0; attempt < 4000 && made < 30; ++attempt) {
      CellGrid b = Snake(attempt % 2 == 1);
      for (int32_t x = 1; x <= 24; ++x)
        for (int32_t y = 0; y < 16; ++y)
          if (uniform(engine) < p) b[x][y] = uniform(engine) < 0.5 ? CellTerritoryFirst : CellTerritorySecond;
      if (!Playable(b)) continue;
      cases.push_back({b, int32_t(made % 2)});
      ++made;
    }
  }
  // Every turn of real games between computer players.
  platform::SetRandomSource([&] { return uniform(engine); });
  for (int game = 0; game < 30; ++game) {
    StartGame(field);
    for (int tick = 0; tick < 20000 && field.RefGamePhase() != PhaseWon; ++tick) {
      if (field.RefGamePhase() == PhaseTurnStart && Playable(field.RefCells()))
        cases.push_back({field.RefCells(), field.RefGameTurn()});
      field.GameStep();
    }
  }
  platform::SetRandomSource({});
  return cases;
}

double TickSeconds(FieldUnderTest& field, const Case& c, int stage) {
  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    Arrange(field, c.board, c.turn, stage);
    const auto start = std::chrono::steady_clock::now();
    field.GameStep();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(end - start).count());
  }
  return best;
}

FieldUnderTest* theField = nullptr;
std::vector<Case> worst(Stages);

void BM_GameStepStage(benchmark::State& state) {
  const int stage = int(state.range(0));
  FieldUnderTest& field = *theField;
  const Case& c = worst[stage];

  Arrange(field, c.board, c.turn, stage);
  const long beforeThinking = allocation_counter::OnThisThread();
  field.ItsPlayerMac[c.turn]->Thinking();
  const long thinkingAllocs = allocation_counter::OnThisThread() - beforeThinking;

  long tickAllocs = 0;
  for (auto _ : state) {
    Arrange(field, c.board, c.turn, stage);
    const long before = allocation_counter::OnThisThread();
    const auto start = std::chrono::steady_clock::now();
    field.GameStep();
    const auto end = std::chrono::steady_clock::now();
    tickAllocs += allocation_counter::OnThisThread() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["thinking_allocs"] = double(thinkingAllocs);
  state.counters["tick_allocs"] = benchmark::Counter(double(tickAllocs), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_GameStepStage)->DenseRange(0, Stages - 1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The real assets where the build lays them out, as the program finds them.
  platform::SetExecutableFileForTests(QDir(QCoreApplication::applicationDirPath()).filePath("../app/bin/mokusena"));
  ApplServices services;
  services.ItsSoundPlayer = std::make_unique<SoundPlayer>();
  services.ItsSoundPlayer->SetEnable(false);

  FieldUnderTest field;
  field.OpenWithBuffer();
  theField = &field;

  const std::vector<Case> cases = Candidates(field);
  for (int stage = 0; stage < Stages; ++stage) {
    double slowest = -1;
    for (const Case& c : cases) {
      const double t = TickSeconds(field, c, stage);
      if (t > slowest) {
        slowest = t;
        worst[stage] = c;
      }
    }
  }
  std::printf("%zu adversarial boards searched for the slowest tick of each stage\n", cases.size());

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The catalogue's sounds must go while the application still exists.
  ResourceCatalogue::ReleaseAtExit();
  platform::EndProcess(0);
}
