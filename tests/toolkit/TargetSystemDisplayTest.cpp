/*
 * Checks that the badge control copies columns 0..15 of rows 32..39 of whatever picture
 * BadgePicture returns to its own top-left corner, pixel for pixel, and touches nothing else. Each
 * source pixel's colour is derived from its position, so every painted pixel shows which source
 * pixel it came from. Everything not drawn keeps the Untouched fill.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/Picture.h"
#include "toolkit/TargetSystemDisplay.h"

namespace {

// Every pixel of the source tells where it came from.
QRgb SourceColour(int x, int y) { return qRgb(x * 12, y * 5, 90); }

std::unique_ptr<platform::Picture> CodedPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, SourceColour(x, y));
  return std::make_unique<platform::Picture>(image);
}

// Makes the protected Event_Paint public so it can paint onto an offscreen Graphics.
class PaintableBadge : public TargetSystemDisplay {
 public:
  using TargetSystemDisplay::Event_Paint;
};

constexpr QRgb Untouched = qRgb(1, 2, 3);

// Paints the badge onto a target of the given size filled with Untouched.
QImage PaintOnto(PaintableBadge& badge, int width, int height) {
  platform::Picture target(width, height, 32);
  platform::Graphics& g = target.GetGraphics();
  g.SetForeColor(QColor(Untouched));
  g.FillRect(0, 0, width, height);
  badge.Event_Paint(g);
  // The painter is ended before the image is read, so all painting is finished first.
  g.Painter().end();
  return target.Image().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(TargetSystemDisplay, ShowsRows32To39OfTheFirst16ColumnsOneToOne) {
  auto picture = CodedPicture(40, 48);
  PaintableBadge badge;
  badge.BadgePicture = [&] { return picture.get(); };
  const QImage shown = PaintOnto(badge, 16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(shown.pixel(x, y), SourceColour(x, 32 + y)) << "at " << x << "," << y;
}

TEST(TargetSystemDisplay, ALargerControlGetsTheBadgeInItsCornerAndNothingElsewhere) {
  auto picture = CodedPicture(40, 48);
  PaintableBadge badge;
  badge.BadgePicture = [&] { return picture.get(); };
  const QImage shown = PaintOnto(badge, 40, 30);
  EXPECT_EQ(shown.pixel(15, 7), SourceColour(15, 39));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (x >= 16 || y >= 8) {
        ASSERT_EQ(shown.pixel(x, y), Untouched) << "at " << x << "," << y;
      }
}

// With a 10 × 35 picture, (9,2) maps to source (9,34). (12,2) lies past the picture's width and
// (3,5) maps to row 37, past its height; both stay Untouched.
TEST(TargetSystemDisplay, NoPictureOrATooSmallOneNeverCrashesAndDrawsOnlyWhatExists) {
  PaintableBadge badge;
  EXPECT_EQ(PaintOnto(badge, 16, 8).pixel(0, 0), Untouched) << "nothing connected";

  badge.BadgePicture = [] { return nullptr; };
  EXPECT_EQ(PaintOnto(badge, 16, 8).pixel(8, 4), Untouched) << "the picture is missing";

  // 10 × 35: only columns 0..9 of rows 32..34 exist.
  auto small = CodedPicture(10, 35);
  badge.BadgePicture = [&] { return small.get(); };
  const QImage shown = PaintOnto(badge, 16, 8);
  EXPECT_EQ(shown.pixel(9, 2), SourceColour(9, 34));
  EXPECT_EQ(shown.pixel(12, 2), Untouched);
  EXPECT_EQ(shown.pixel(3, 5), Untouched);
}

// Goes through the real widget paint. The two grabs call BadgePicture twice, so the picture is
// fetched on every paint and never cached.
TEST(TargetSystemDisplay, TheWidgetPaintsTheBadgeOnScreenAndAsksForThePictureEachTime) {
  auto picture = CodedPicture(16, 40);
  int asked = 0;
  TargetSystemDisplay badge;
  badge.resize(16, 8);
  badge.BadgePicture = [&] {
    ++asked;
    return picture.get();
  };
  const QImage first = badge.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(first.pixel(0, 0), SourceColour(0, 32));
  EXPECT_EQ(first.pixel(15, 7), SourceColour(15, 39));
  badge.grab();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(badge.VersionInfo(), "2011-12-22,1");
}
