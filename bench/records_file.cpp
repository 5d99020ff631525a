// The records file of a club-sized roster, loaded at start-up and saved at quit:
// N players and 10 N records (every player against the computer player and against
// nine others). Loading is the store's read plus the reading of the text into a fresh
// roster; saving is the writing of the text plus the store's save, forced to write.
// Run with 10,000 and 100,000 players to see that the time grows linearly.
//
// `records_file --write-club=N` instead writes the club's file of N players into the
// Preferences folder ($XDG_CONFIG_HOME), for measuring start-up with it
// (bench/measure-startup.sh, PREFS).

#include <QApplication>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "roster/GamePlayerEntryModel.h"
#include "roster/RecordsText.h"
#include "toolkit/ApplPreferences.h"

namespace {

const std::string Name = "もくせなの記録";

std::string ClubText(int players) {
  GamePlayerEntryModel m;
  m.Initialize();
  m.DefineMacPlayer("Mac");
  m.SetEntryEnable(true);
  for (int i = 1; i <= players; ++i) {
    const PlayerEntry p = m.NewHumanPlayer();
    p->SetName("選手" + std::to_string(i));
    p->SetLevel(1 + i % 3);
  }
  for (int i = 1; i <= players; ++i) {
    m.LoadRecord(i, -1, 0, i % 50, i % 30, 0);
    for (int k = 1; k <= 9; ++k) m.LoadRecord(i, 1 + (i + k * 7) % players, 0, k, i % 11, i % 2);
  }
  return WriteRecordsText(m);
}

// The roster as start-up makes it (initialised, "Mac" defined), then loaded from text.
struct LoadedRoster : GamePlayerEntryModel {
  explicit LoadedRoster(std::string_view text) {
    Initialize();
    DefineMacPlayer("Mac");
    ReadRecordsText(*this, text);
  }
};

// A Preferences folder of its own for the run, holding the club's file.
class Folder {
 public:
  explicit Folder(const std::string& text) {
    path_ = std::filesystem::temp_directory_path() / ("records-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    ApplPreferences store(Name, "Qolt");
    store.SetData(text);
    store.Save();
  }
  ~Folder() { std::filesystem::remove_all(path_); }

 private:
  std::filesystem::path path_;
};

void BM_LoadRecordsFile(benchmark::State& state) {
  const std::string text = ClubText(static_cast<int>(state.range(0)));
  Folder folder(text);
  for (auto _ : state) {
    ApplPreferences store(Name, "Qolt");
    store.Restore();
    const LoadedRoster roster(store.GetData());
    benchmark::DoNotOptimize(roster.GameRecords().size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadRecordsFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveRecordsFile(benchmark::State& state) {
  const std::string text = ClubText(static_cast<int>(state.range(0)));
  Folder folder(text);
  ApplPreferences store(Name, "Qolt");
  store.Restore();
  const LoadedRoster roster(store.GetData());
  store.SetSaveMode(1);
  for (auto _ : state) {
    store.SetData(WriteRecordsText(roster));
    store.Save();
  }
}
BENCHMARK(BM_SaveRecordsFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The text alone, without the disk.
void BM_ReadRecordsText(benchmark::State& state) {
  const std::string text = ClubText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const LoadedRoster roster(text);
    benchmark::DoNotOptimize(roster.GameRecords().size());
  }
}
BENCHMARK(BM_ReadRecordsText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteRecordsText(benchmark::State& state) {
  const std::string text = ClubText(static_cast<int>(state.range(0)));
  const LoadedRoster roster(text);
  for (auto _ : state) benchmark::DoNotOptimize(WriteRecordsText(roster));
}
BENCHMARK(BM_WriteRecordsText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view WriteClub = "--write-club=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, WriteClub.size()) != WriteClub) continue;
    const int players = std::atoi(argv[i] + WriteClub.size());
    if (players < 1) return 2;
    ApplPreferences store(Name, "Qolt");
    store.SetData(ClubText(players));
    store.Save();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
