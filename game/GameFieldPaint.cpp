#include "game/BoardRules.h"
#include "game/GameField.h"
#include "services/ResourceCatalogue.h"

// The field's drawing: tiles cut from the cell sheet, the frame under them and the
// result banner over them. Every draw is a same-size copy of a sheet rectangle.

namespace {

constexpr int32_t BannerTop = 21;
constexpr int32_t BannerHeight = 230;
constexpr int32_t BannerWidth = 68;
constexpr int32_t BoardLeft = FieldMargin;
constexpr int32_t BoardRight = FieldMargin + FieldColumns * CellSize;  // one past the last pixel

struct BannerCut {
  int32_t destX, sourceX, width;
};

// How much of the winner's banner shows on a tick of the banner phase: it slides out
// of the winner's edge of the board over two ticks and back over the last two.
// Width 0 for no banner.
BannerCut BannerOnTick(int32_t result, int32_t subPhase) {
  int32_t width = 0;
  if (subPhase == 1 || subPhase == 18)
    width = 24;
  else if (subPhase == 2 || subPhase == 17)
    width = 46;
  else if (subPhase >= 3 && subPhase <= 16)
    width = BannerWidth;
  if (result == ResultFirstWon)  // its right-hand part first, against the left edge
    return {BoardLeft, BannerWidth - width, width};
  if (result == ResultSecondWon)  // its left-hand part first, against the right edge
    return {BoardRight - width, BannerWidth, width};
  return {0, 0, 0};
}

}  // namespace

void GameField::PaintOffscreen() {
  if (!OffscreenGraphics) return;
  OffscreenGraphics->DrawPicture(FieldPict(), 0, 0);
  for (int32_t y = 0; y < FieldRows; ++y)
    for (int32_t x = 0; x < FieldColumns; ++x) PaintCell(x, y);
  if (GamePhase == PhaseEndBanner && GameSubPhase > 0) {
    const BannerCut cut = BannerOnTick(GameResult, GameSubPhase);
    if (cut.width > 0)
      OffscreenGraphics->DrawPicture(ResultPict(), cut.destX, BannerTop, cut.width, BannerHeight,
                                     cut.sourceX, 0, cut.width, BannerHeight);
  }
}

void GameField::PaintCell(int32_t x, int32_t y) {
  if (!OffscreenGraphics) return;
  if (!OnBoard(x, y)) return;
  const int32_t value = ItsCellArrey[x][y];
  // A value no tile shows would cut outside the sheet: leave the cell as it was.
  if (value < CellTerritorySecond || value > CellArrowLeft) return;
  const int32_t row = (x == CurrentX && y == CurrentY) ? 1 : 0;
  OffscreenGraphics->DrawPicture(CellPict(), FieldMargin + CellSize * x, FieldMargin + CellSize * y,
                                 CellSize, CellSize, CellSize * (value + 2), CellSize * row,
                                 CellSize, CellSize);
}
