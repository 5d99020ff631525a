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

#include "game/GameField.h"
#include "game/GamePlayerMac.h"
#include "platform/Executable.h"
#include "platform/Random.h"
#include "platform/Sound.h"
#include "services/ApplServices.h"
#include "services/ResourceCatalogue.h"

#include "AllocationCounter.h"

namespace {

constexpr int Stages = 5;

class BenchField : public GameField {
 public:
  // A computer turn about to run the given stage on the board.
  void Arrange(const CellGrid& board, int32_t turn, int stage) {
    ItsCellArrey = board;
    GamePlayer = {PlayerTypeComputer, PlayerTypeComputer};
    GamePhase = PhaseMove;
    GameTurn = turn;
    CurrentX = CurrentY = -1;
    TouchFlag = false;
    ItsPlayerMac[turn]->YourTurn();
    for (int i = 0; i < stage; ++i) ItsPlayerMac[turn]->Thinking();
  }
  GamePlayerMac& Player(int32_t turn) { return *ItsPlayerMac[turn]; }
  void StartGame() {
    GamePhase = PhaseIdle;
    GameStart();
    while (GamePhase == PhaseStarting) GameStep();
  }
};

struct Case {
  CellGrid board;
  int32_t turn;
};

bool TouchesBoth(const CellGrid& b, int32_t x, int32_t y) {
  bool red = false, blue = false;
  auto look = [&](int32_t nx, int32_t ny) {
    if (nx < 0 || nx > 25 || ny < 0 || ny > 15) return;
    red |= b[nx][ny] == CellTerritoryFirst;
    blue |= b[nx][ny] == CellTerritorySecond;
  };
  look(x - 1, y);
  look(x + 1, y);
  look(x, y - 1);
  look(x, y + 1);
  return red && blue;
}

// Stages 2 to 4 run only when no block touches both territories.
bool Playable(const CellGrid& b) {
  for (int32_t x = 0; x < 26; ++x)
    for (int32_t y = 0; y < 16; ++y)
      if (b[x][y] >= 0 && TouchesBoth(b, x, y)) return false;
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

std::vector<Case> Candidates(BenchField& field) {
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
    field.StartGame();
    for (int tick = 0; tick < 20000 && field.RefGamePhase() != PhaseWon; ++tick) {
      if (field.RefGamePhase() == PhaseTurnStart && Playable(field.RefCells()))
        cases.push_back({field.RefCells(), field.RefGameTurn()});
      field.GameStep();
    }
  }
  platform::SetRandomSource({});
  return cases;
}

double TickSeconds(BenchField& field, const Case& c, int stage) {
  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    field.Arrange(c.board, c.turn, stage);
    const auto start = std::chrono::steady_clock::now();
    field.GameStep();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(end - start).count());
  }
  return best;
}

BenchField* theField = nullptr;
std::vector<Case> worst(Stages);

void BM_GameStepStage(benchmark::State& state) {
  const int stage = int(state.range(0));
  BenchField& field = *theField;
  const Case& c = worst[stage];

  field.Arrange(c.board, c.turn, stage);
  const long beforeThinking = allocation_counter::OnThisThread();
  field.Player(c.turn).Thinking();
  const long thinkingAllocs = allocation_counter::OnThisThread() - beforeThinking;

  long tickAllocs = 0;
  for (auto _ : state) {
    field.Arrange(c.board, c.turn, stage);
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

  BenchField field;
  field.resize(432, 272);
  // With its offscreen picture, as the main window makes it: ticks draw what they change.
  field.Created = [](OffscreenCanvas& canvas) { canvas.CreateOffscreen(8, true); };
  field.Open();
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
  platform::ShutdownSounds();
  return 0;
}
