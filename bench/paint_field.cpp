// The field's drawing on every tick: a whole redraw (frame, 416 tiles, the banner) and
// one cell, on the real generated sheets. Build the assets first (target
// mokusena_assets); the program reads them from <build>/app/Resources.

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"
#include "tests/game/FieldUnderTest.h"

namespace {

// A board in the middle of a game: arrows everywhere between the two territories.
void Prepare(FieldUnderTest& field) {
  field.OpenWithBuffer();
  for (int32_t x = 0; x < FieldColumns; ++x)
    for (int32_t y = 0; y < FieldRows; ++y)
      field.ItsCellArrey[x][y] = x == 0 ? CellTerritoryFirst
                                 : x == FieldColumns - 1 ? CellTerritorySecond
                                                         : (x * 7 + y * 3) % 4;
  field.CurrentX = 10;
  field.CurrentY = 5;
}

void BM_PaintOffscreen(benchmark::State& state) {
  FieldUnderTest field;
  Prepare(field);
  for (auto _ : state) {
    field.PaintOffscreen();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintOffscreen);

void BM_PaintOffscreenWithBanner(benchmark::State& state) {
  FieldUnderTest field;
  Prepare(field);
  field.GamePhase = PhaseEndBanner;
  field.GameSubPhase = 8;
  field.GameResult = ResultSecondWon;
  for (auto _ : state) {
    field.PaintOffscreen();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintOffscreenWithBanner);

void BM_PaintCell(benchmark::State& state) {
  FieldUnderTest field;
  Prepare(field);
  for (auto _ : state) {
    field.PaintCell(10, 5);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintCell);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // This program lies in <build>/bench; the game's assets in <build>/app/Resources.
  const QDir here(QCoreApplication::applicationDirPath());
  platform::SetExecutableFileForTests(here.filePath("../app/bin/paint_field"));
  if (!CellPict() || !FieldPict() || !ResultPict()) {
    std::fprintf(stderr, "paint_field: no sheets in %s; build mokusena_assets first\n",
                 qPrintable(ResourceCatalogue::ResourcesFolder()));
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
