// The records file of a club-sized roster, loaded at start-up and saved at quit:
// N players and 10 N records (every player against the computer player and against
// nine others). Loading is the store's read plus the reading of the text into a fresh
// roster; saving is the writing of the text plus the store's save, forced to write.
// Run with 10,000 and 100,000 players to see that the time grows linearly.
//
// `records_file --write-club=N --into=FOLDER` instead writes the club's file of N
// players into FOLDER, for measuring start-up with it (bench/measure-startup.sh, PREFS).
// FOLDER must exist and hold no records file yet (no file under the records file's name
// or its "_1", "_2" ... alternatives, whatever its codes): a user's records are never
// replaced, nor a made-up club left beside them. The answer is 0 only once the file is
// saved.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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

// Saves the text as the records file of the Preferences folder `folder` (an absolute
// path) names.
bool SaveInto(const std::filesystem::path& folder, const std::string& text) {
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ApplPreferences store(Name, "Qolt");
  store.SetData(text);
  return store.Save();
}

// A Preferences folder of its own for the run, holding the club's file: made new by
// mkdtemp, so no folder someone else made first is used or removed.
class Folder {
 public:
  explicit Folder(const std::string& text) {
    std::string path = (std::filesystem::temp_directory_path() / "records-bench-XXXXXX").string();
    if (!::mkdtemp(path.data())) return;
    path_ = path;
    ready_ = SaveInto(path_, text);
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool Ready(benchmark::State& state) const {
    if (!ready_) state.SkipWithError("no Preferences folder of the run's own, or its file unsaved");
    return ready_;
  }

 private:
  std::filesystem::path path_;
  bool ready_ = false;
};

void BM_LoadRecordsFile(benchmark::State& state) {
  const std::string text = ClubText(static_cast<int>(state.range(0)));
  Folder folder(text);
  if (!folder.Ready(state)) return;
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
  if (!folder.Ready(state)) return;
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

// The records file's name or one of the alternatives the store moves on to ("_1", "_2" ...).
bool IsRecordsFileName(std::string_view name) {
  if (!name.starts_with(Name)) return false;
  const std::string_view rest = name.substr(Name.size());
  return rest.empty() ||
         (rest.size() > 1 && rest[0] == '_' && rest.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

// The club's file of `players` players into `folder`, for --write-club: 0 once saved.
int WriteClub(int players, const std::filesystem::path& folder) {
  std::error_code error;
  // The store falls back to ~/.config for a relative $XDG_CONFIG_HOME.
  const std::filesystem::path into = std::filesystem::absolute(folder, error);
  if (error || !std::filesystem::is_directory(into, error)) {
    std::fprintf(stderr, "records_file: not a folder: %s\n", folder.c_str());
    return 1;
  }
  for (std::filesystem::directory_iterator entry(into, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (IsRecordsFileName(name)) {
      std::fprintf(stderr, "records_file: %s already holds a records file: %s\n", folder.c_str(),
                   name.c_str());
      return 1;
    }
  }
  if (error) {
    std::fprintf(stderr, "records_file: cannot list %s\n", folder.c_str());
    return 1;
  }
  if (!SaveInto(into, ClubText(players))) {
    std::fprintf(stderr, "records_file: the records file was not saved in %s\n", folder.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view WriteClubOption = "--write-club=", IntoOption = "--into=";
  std::optional<std::string_view> players, into;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(WriteClubOption)) players = arg.substr(WriteClubOption.size());
    else if (arg.starts_with(IntoOption)) into = arg.substr(IntoOption.size());
  }
  if (players || into) {
    int count = 0;
    const char* end = players ? players->data() + players->size() : nullptr;
    const bool counted = players && std::from_chars(players->data(), end, count).ptr == end;
    if (!counted || count < 1 || !into || into->empty() || argc != 3) {
      std::fprintf(stderr, "usage: records_file --write-club=N --into=FOLDER\n");
      return 2;
    }
    return WriteClub(count, std::filesystem::path(*into));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
