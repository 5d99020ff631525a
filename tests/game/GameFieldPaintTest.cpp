/*
 * Checks what the field draws into its 8-bit offscreen picture, pixel for pixel, against the cell,
 * frame and result sheets loaded from the generated Resources folder. The fixture opens the field
 * with its buffer and lays MixedBoard on it. Each test then sets the phase, result, sub-phase or
 * current cell directly and calls PaintOffscreen or PaintCell before reading the picture back as
 * 32-bit RGB. The sheets are converted the same way, so images compare equal only when their
 * pixels do. A last test points the executable at an empty folder, so that no sheets load, and
 * checks that drawing then changes nothing and does not fail.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"
#include "support/GeneratedResources.h"

// The field's drawing checked on the real offscreen picture, against the real
// generated sheets: every pixel that should come from a sheet is compared with it.

namespace {

// Mixes every arrow and both territories, including a block in column 0 and red territory in
// column 24 of the last row, so a wrong tile anywhere shows in the whole-image test.
constexpr BoardText MixedBoard = {
    "R<^>v<^>v<^>v<^>v<^>v<^>vB",
    "R>v<^>v<^>v<^>v<^>v<^>v<^B",
    "RRv^^>>vv<<^^>>vv<<^^>>vBB",
    "R^^^^^^^^^^^^^^^^^^^^^^^^B",
    "R>>>>>>>>>>>>>>>>>>>>>>>>B",
    "RvvvvvvvvvvvvvvvvvvvvvvvvB",
    "R<<<<<<<<<<<<<<<<<<<<<<<<B",
    "RRRRRRRRRRRR>BBBBBBBBBBBBB",
    "R^>v<^>v<^>v<^>v<^>v<^>v<B",
    "R<v>^<v>^<v>^<v>^<v>^<v>^B",
    "R^^vv^^vv^^vv^^vv^^vv^^vvB",
    "R>><<>><<>><<>><<>><<>><<B",
    "RR^^^^^^^^^^^^^^^^^^^^^^BB",
    "RRR>>>>>>>>>>>>>>>>>>>>BBB",
    "R^^^^^^^^^^^^^^^^^^^^^^^^B",
    "<^>v<^>v<^>v<^>v<^>v<^>vRB",
};

// Converts a sheet to the same 32-bit format that Shown returns, so QImage equality compares
// pixels and not formats.
QImage Sheet(platform::Picture* (*accessor)()) {
  return accessor()->Image().convertToFormat(QImage::Format_RGB32);
}

// Picks a cell's tile from the cell sheet: the column is the cell value plus 2, in CellSize steps;
// row 0 holds the tile at rest and row 1 the highlighted one.
QImage Tile(int32_t value, int row) {
  return Sheet(CellPict).copy(CellSize * (value + 2), CellSize * row, CellSize, CellSize);
}

// The real generated assets, as the build lays them out.
class FieldPaintTest : public ::testing::Test {
 protected:
  // Fails early outside ctest, because the sheets come from the Resources folder it names; the
  // catalogue is emptied first so that pictures cached by an earlier test are loaded again.
  void SetUp() override {
    ASSERT_TRUE(UseGeneratedResources()) << "run through ctest, which names the Resources folder";
    ResourceCatalogue::ForgetAllForTests();
    ASSERT_NE(nullptr, CellPict());
    ASSERT_NE(nullptr, FieldPict());
    ASSERT_NE(nullptr, ResultPict());
    // The board is set after opening, so nothing has drawn it yet; each test paints before it
    // looks.
    field.OpenWithBuffer();
    ASSERT_NE(nullptr, field.RefOffscreenPicture());
    field.ItsCellArrey = ParseBoard(MixedBoard);
  }
  // Empties the catalogue and resets the executable path, so the next test, including the one
  // pointed at an empty folder, starts from nothing.
  void TearDown() override {
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests({});
  }

  QImage At(int x, int y, int w = CellSize, int h = CellSize) const {
    return field.Shown().copy(x, y, w, h);
  }

  FieldUnderTest field;
};

// The destination is 8 + 16 × the cell index: cell 25 lands at 8 + 400 = 408 and row 15 at 248.
// Source row 16 is used only for the highlighted cases.
TEST_F(FieldPaintTest, EachCellTakesTheTileOfItsValueAndHighlight) {
  struct Case {
    const char* what;
    int32_t x, y, value;
    bool current;
    int destX, destY, sourceX, sourceY;
  };
  const Case cases[] = {
      {"first cell, left arrow", 0, 0, CellArrowLeft, false, 8, 8, 80, 0},
      {"last cell, red territory", 25, 15, CellTerritoryFirst, false, 408, 248, 16, 0},
      {"last cell highlighted blue", 25, 15, CellTerritorySecond, true, 408, 248, 0, 16},
      {"up arrow highlighted", 12, 7, CellArrowUp, true, 200, 120, 32, 16},
      {"right arrow at rest", 1, 14, CellArrowRight, false, 24, 232, 48, 0},
      {"down arrow highlighted", 24, 0, CellArrowDown, true, 392, 8, 64, 16},
      {"red territory highlighted", 0, 15, CellTerritoryFirst, true, 8, 248, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Repaints the whole picture first, so the previous case's change is undone and "before" holds
    // the board alone.
    field.PaintOffscreen();
    field.ItsCellArrey[c.x][c.y] = c.value;
    // -1 means no current cell, so the cell is drawn at rest.
    field.CurrentX = c.current ? c.x : -1;
    field.CurrentY = c.current ? c.y : -1;
    QImage before = field.Shown();
    field.PaintCell(c.x, c.y);
    EXPECT_EQ(Sheet(CellPict).copy(c.sourceX, c.sourceY, CellSize, CellSize),
              At(c.destX, c.destY));
    // Nothing outside the cell moved.
    QImage after = field.Shown();
    // Both pictures get the painted cell covered by the same magenta square, so their comparison
    // sees only what lies outside that cell.
    QPainter blank(&before);
    blank.fillRect(c.destX, c.destY, CellSize, CellSize, Qt::magenta);
    blank.end();
    QPainter blankAfter(&after);
    blankAfter.fillRect(c.destX, c.destY, CellSize, CellSize, Qt::magenta);
    blankAfter.end();
    EXPECT_EQ(before, after);
  }
}

// Makes (13, 7) the current cell, so exactly one tile of the whole picture must come from the
// highlighted row.
TEST_F(FieldPaintTest, WholeImageIsTheFrameUnderEveryCell) {
  field.CurrentX = 13;
  field.CurrentY = 7;
  field.PaintOffscreen();
  const QImage shown = field.Shown();
  const QImage frame = Sheet(FieldPict);
  // The 8-pixel margin is the frame's own.
  for (const QRect& margin : {QRect(0, 0, 432, 8), QRect(0, 264, 432, 8), QRect(0, 0, 8, 272),
                              QRect(424, 0, 8, 272)})
    EXPECT_EQ(frame.copy(margin), shown.copy(margin));
  // ASSERT stops at the first wrong cell, and the message draws the board so that cell's arrow can
  // be seen.
  for (int32_t y = 0; y < FieldRows; ++y) {
    for (int32_t x = 0; x < FieldColumns; ++x) {
      const int row = (x == 13 && y == 7) ? 1 : 0;
      ASSERT_EQ(Tile(field.ItsCellArrey[x][y], row), shown.copy(8 + 16 * x, 8 + 16 * y, 16, 16))
          << "cell " << x << "," << y << "\n"
          << DrawBoard(field.ItsCellArrey);
    }
  }
}

// By the cases, the banner is 230 pixels high at y 21. It grows 22 pixels per sub-phase from 24 to
// 68, holds at 68 through sub-phase 16, and shrinks again on 17 and 18. A first-player win slides
// out from x 8 and shows the sheet's part ending at x 68 (source 44 at width 24). A second-player
// win slides out leftward from the edge at 424 and shows the sheet from x 68 on.
TEST_F(FieldPaintTest, BannerSlidesOutOfTheWinnersEdgeOverTheCells) {
  struct Case {
    int32_t result, subPhase;
    int destX, sourceX, width;
  };
  const Case cases[] = {
      {ResultFirstWon, 1, 8, 44, 24},    {ResultFirstWon, 2, 8, 22, 46},
      {ResultFirstWon, 3, 8, 0, 68},     {ResultFirstWon, 16, 8, 0, 68},
      {ResultFirstWon, 17, 8, 22, 46},   {ResultFirstWon, 18, 8, 44, 24},
      {ResultSecondWon, 1, 400, 68, 24}, {ResultSecondWon, 2, 378, 68, 46},
      {ResultSecondWon, 9, 356, 68, 68}, {ResultSecondWon, 17, 378, 68, 46},
      {ResultSecondWon, 18, 400, 68, 24},
  };
  // The reference picture without a banner: PhaseMove draws only the cells, and the pixels around
  // each case's banner must match it.
  field.GamePhase = PhaseMove;
  field.PaintOffscreen();
  const QImage cells = field.Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result << " sub-phase " << c.subPhase);
    field.GamePhase = PhaseEndBanner;
    field.GameResult = c.result;
    field.GameSubPhase = c.subPhase;
    field.PaintOffscreen();
    const QImage shown = field.Shown();
    EXPECT_EQ(Sheet(ResultPict).copy(c.sourceX, 0, c.width, 230), shown.copy(c.destX, 21, c.width, 230));
    // Just beside and just above and below it, the board shows.
    for (const QRect& beside : {QRect(c.destX - 1, 21, 1, 230), QRect(c.destX + c.width, 21, 1, 230),
                                QRect(c.destX, 20, c.width, 1), QRect(c.destX, 251, c.width, 1)})
      EXPECT_EQ(cells.copy(beside), shown.copy(beside));
  }
}

// Sub-phase 0 or 19, a phase other than PhaseEndBanner, or no result must each leave the picture
// equal to the cells alone.
TEST_F(FieldPaintTest, NoBannerOutsideItsTicks) {
  struct Case {
    const char* what;
    int32_t phase, subPhase, result;
  };
  const Case cases[] = {
      {"banner phase, sub-phase 0", PhaseEndBanner, 0, ResultFirstWon},
      {"banner phase, sub-phase 0, second player", PhaseEndBanner, 0, ResultSecondWon},
      {"won, not yet the banner phase", PhaseWon, 5, ResultFirstWon},
      {"idle after a game", PhaseIdle, 5, ResultSecondWon},
      {"past the last tick", PhaseEndBanner, 19, ResultFirstWon},
      {"no winner", PhaseEndBanner, 5, ResultNone},
  };
  field.GamePhase = PhaseMove;
  field.PaintOffscreen();
  const QImage cells = field.Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    field.GamePhase = c.phase;
    field.GameSubPhase = c.subPhase;
    field.GameResult = c.result;
    field.PaintOffscreen();
    EXPECT_EQ(cells, field.Shown());
  }
}

// Off-board coordinates, the value 4 and CellOutside must all leave every pixel as it was.
TEST_F(FieldPaintTest, CellsOffTheBoardOrOfNoKnownValueLeaveThePictureAlone) {
  field.PaintOffscreen();
  const QImage before = field.Shown();
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {26, 0}, {0, 16}, {1000, 1000}}) field.PaintCell(x, y);
  field.ItsCellArrey[5][5] = 4;
  field.PaintCell(5, 5);
  field.ItsCellArrey[6][5] = CellOutside;
  field.PaintCell(6, 5);
  EXPECT_EQ(before, field.Shown());
}

// Points the executable into an empty folder's bin, so the catalogue, emptied next, finds no
// sheets.
TEST(FieldPaintWithout, NoBufferOrNoPicturesDrawsNothingAndNeverFails) {
  QTemporaryDir empty;
  QDir(empty.path()).mkpath("bin");
  platform::SetExecutableFileForTests(QDir(empty.path()).filePath("bin/mokusena"));
  ResourceCatalogue::ForgetAllForTests();
  {
    // This field is never opened, so there is no offscreen picture and painting must return
    // without drawing.
    FieldUnderTest unopened;  // no buffer yet
    unopened.PaintOffscreen();
    unopened.PaintCell(0, 0);
    EXPECT_EQ(nullptr, unopened.RefOffscreenPicture());
  }
  {
    FieldUnderTest opened;  // a buffer, but the sheets are missing
    opened.OpenWithBuffer();
    ASSERT_NE(nullptr, opened.RefOffscreenPicture());
    // The opened buffer before any sheet has been drawn; painting the banner must leave it
    // unchanged.
    const QImage blank = opened.Shown();
    opened.GamePhase = PhaseEndBanner;
    opened.GameSubPhase = 5;
    opened.GameResult = ResultFirstWon;
    opened.PaintOffscreen();
    EXPECT_EQ(blank, opened.Shown());
  }
  // Restores the catalogue and the executable path for the tests that follow.
  ResourceCatalogue::ForgetAllForTests();
  platform::SetExecutableFileForTests({});
}

}  // namespace
