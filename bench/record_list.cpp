// The record list of the settings window for a player who met 10,000 opponents from
// both sides: 20,000 rows. Rebuilt into the real list box of the shown window, which
// already holds them (as when the same player is selected again or a game's end
// rebuilds it), with and without the drawing that follows; and "全削除" of all of them,
// the records put back between runs. Goal: each under 100 ms.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "roster/GamePlayerEntryWindow.h"

namespace {

constexpr int Opponents = 10000;

// The player in roster row 1 has met every other registered player as first and as
// second player; nobody else has records.
class Club {
 public:
  Club() : window_(new GamePlayerEntryWindow) {
    window_->Open();
    window_->DefineMacPlayer("Mac");
    for (int i = 0; i <= Opponents; ++i) window_->NewHumanPlayer()->SetName("選手" + std::to_string(i + 1));
    PutRecordsBack();
    window_->SetupControls();
    window_->Show();
    window_->PlayerEntryBox()->SetListIndex(1);
    QCoreApplication::processEvents();
  }
  ~Club() { window_->Close(); }

  GamePlayerEntryWindow& operator*() const { return *window_; }
  GamePlayerEntryWindow* operator->() const { return window_; }

  void PutRecordsBack() {
    for (int32_t id = 2; id <= Opponents + 1; ++id) {
      window_->LoadRecord(1, id, 0, id % 7, id % 5, 0);
      window_->LoadRecord(id, 1, 0, id % 3, id % 11, id % 2);
    }
  }

 private:
  GamePlayerEntryWindow* window_;
};

void BM_RebuildRecordList(benchmark::State& state) {
  Club club;
  const bool drawn = state.range(0) != 0;
  for (auto _ : state) {
    club->MakeGameRecordSelection();
    if (drawn) QCoreApplication::processEvents();
  }
  if (club->GameRecordBox()->RowCount() != 2 * Opponents) state.SkipWithError("wrong number of rows");
  state.counters["rows"] = club->GameRecordBox()->RowCount();
}
BENCHMARK(BM_RebuildRecordList)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeleteAllListedRecords(benchmark::State& state) {
  Club club;
  const bool drawn = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (club->GameRecordBox()->RowCount() == 0) {
      club.PutRecordsBack();
      club->MakeGameRecordSelection();
    }
    club->AllowDeleteCheck()->SetValue(true);
    if (!club->DelAllRecordButton()->isEnabled()) state.SkipWithError("全削除 is off");
    QCoreApplication::processEvents();
    state.ResumeTiming();
    club->DelAllRecordButton()->click();
    if (drawn) QCoreApplication::processEvents();
  }
  if (!club->GameRecords().empty()) state.SkipWithError("records left");
}
BENCHMARK(BM_DeleteAllListedRecords)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
