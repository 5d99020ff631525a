/*
 * Checks a picture of buttons that lays per-button normal or pushed pictures over a base picture,
 * placed at an offset in its host. It hit-tests points against mask pictures and tracks one held
 * press through mouse down, move and up. The OneButton fixture builds one enabled button whose
 * mask covers the left half of the base. MouseState drives the handlers while setting the canvas's
 * test hook for the system mouse button, so a move sees the pressed state a real mouse would
 * report. Tests read the answered button index (-1 for none), the changed flag from RefUpdated and
 * pixels of the composite from GetPicture, which clears that flag, so RefUpdated must be read
 * first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "toolkit/ButtonPicture.h"

namespace {

using platform::Picture;

constexpr int OffX = 196, OffY = 6;    // where the panel places its start button
constexpr int BaseW = 40, BaseH = 20;  // base, normal and pushed pictures

const QRgb BaseGray = qRgb(128, 128, 128);
const QRgb NormalGreen = qRgb(0, 200, 0);
const QRgb PushedRed = qRgb(220, 0, 0);

// Builds an opaque picture of one colour. Base, normal and pushed get distinct colours, so a
// single pixel of the composite shows which layer is on top.
std::unique_ptr<Picture> Solid(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return std::make_unique<Picture>(image);
}

// A white picture with a black rectangle: the dark part is the hit area.
std::unique_ptr<Picture> Mask(int w, int h, QRect dark) {
  // Format_RGB32 has no alpha, so the mask is opaque white everywhere except the black rectangle.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).fillRect(dark, Qt::black);
  return std::make_unique<Picture>(image);
}

// One button whose hit area is the left half of the base.
struct OneButton {
  std::unique_ptr<Picture> base = Solid(BaseW, BaseH, BaseGray);
  std::unique_ptr<Picture> normal = Solid(BaseW, BaseH, NormalGreen);
  std::unique_ptr<Picture> pushed = Solid(BaseW, BaseH, PushedRed);
  // QRect(0, 0, 20, BaseH) darkens local x 0 to 19 over the full height, the left half of the
  // 40-pixel base.
  std::unique_ptr<Picture> mask = Mask(BaseW, BaseH, QRect(0, 0, 20, BaseH));
  // The pictures are declared first, so they exist before buttons takes raw pointers to them.
  // Members are destroyed in reverse order, so they also outlive it.
  ButtonPicture buttons{base.get(), OffX, OffY, 8, true};

  OneButton() {
    buttons.AddButton(normal.get(), pushed.get(), mask.get());
    // A button just added is neither drawn nor hit until it is enabled, so the fixture enables
    // index 0 at once.
    buttons.ButtonEnable(0);
  }
  // The composite's colour at a point in the host's coordinates. Fetching the
  // composite clears its changed flag, so check RefUpdated first.
  QRgb Look(int x = OffX + 2, int y = OffY + 2) {
    // The composite is in the base's own coordinates, so the host point is shifted back by the
    // offset. The default point (198, 8) maps to local (2, 2), inside the hit area.
    return buttons.GetPicture()->Pixel(x - OffX, y - OffY).rgb();
  }
};

// Points in the host's coordinates.
constexpr QPoint On{OffX + 5, OffY + 10};       // in the hit area
// Local (15, 3), still left of x 20.
constexpr QPoint OnToo{OffX + 15, OffY + 3};    // also in it
// Local (30, 10): on the 40-wide base but right of the dark half.
constexpr QPoint Beside{OffX + 30, OffY + 10};  // on the base, outside the hit area
constexpr QPoint Outside{10, 10};               // beyond the base picture

struct Op {
  enum Kind { Down, Move, Up } kind;
  QPoint at;
};

class MouseState {
 public:
  // Hands std::nullopt back to the test hook when the helper goes out of scope, so a forced button
  // state does not carry into the next row or test.
  ~MouseState() { platform::Canvas::SetMouseButtonDownForTests(std::nullopt); }
  // Runs one operation with the system's button state as a real mouse would have it.
  int32_t Apply(ButtonPicture& b, const Op& op) {
    switch (op.kind) {
      case Op::Down:
        down_ = true;
        platform::Canvas::SetMouseButtonDownForTests(true);
        return b.MouseDown(op.at.x(), op.at.y());
      case Op::Up:
        down_ = false;
        platform::Canvas::SetMouseButtonDownForTests(false);
        return b.MouseUp(op.at.x(), op.at.y());
      case Op::Move:
        // A move reports the button down only between a Down and an Up, matching what the picture
        // was told.
        platform::Canvas::SetMouseButtonDownForTests(down_);
        return b.MouseMove(op.at.x(), op.at.y());
    }
    // Unreached for the three kinds; -2 differs from every answer the tests expect.
    return -2;
  }

 private:
  bool down_ = false;
};

}  // namespace

TEST(ButtonPicture, PressTrackingTable) {
  struct Row {
    std::string name;
    std::vector<Op> before;
    Op event;
    int32_t result;
    QRgb look;
    bool redrawn;
  };
  // Each row starts from a fresh fixture, replays its before ops and then checks one event. For
  // example, "dragging back onto it": Down at On answers 0 and shows red, a move to Beside shows
  // green, and the checked move back to On shows red again with a redraw.
  const std::vector<Row> rows = {
      {"press on the button holds it and shows it pushed", {}, {Op::Down, On}, 0, PushedRed, true},
      {"press beside it answers -1 and redraws all normal", {}, {Op::Down, Beside}, -1,
       NormalGreen, true},
      {"press beyond the base answers -1", {}, {Op::Down, Outside}, -1, NormalGreen, true},
      {"dragging off the held button shows it normal", {{Op::Down, On}}, {Op::Move, Beside}, 0,
       NormalGreen, true},
      {"dragging back onto it shows it pushed again",
       {{Op::Down, On}, {Op::Move, Beside}}, {Op::Move, On}, 0, PushedRed, true},
      {"moving about on the held button redraws nothing", {{Op::Down, On}}, {Op::Move, OnToo}, 0,
       PushedRed, false},
      {"moving about off the held button redraws nothing and still answers it",
       {{Op::Down, On}, {Op::Move, Beside}}, {Op::Move, Outside}, 0, NormalGreen, false},
      {"release over the held button answers it", {{Op::Down, On}}, {Op::Up, OnToo}, 0,
       NormalGreen, true},
      {"release over it after dragging off and back answers it",
       {{Op::Down, On}, {Op::Move, Outside}, {Op::Move, On}}, {Op::Up, On}, 0, NormalGreen, true},
      {"release beside the held button answers -1", {{Op::Down, On}}, {Op::Up, Beside}, -1,
       NormalGreen, true},
      {"release beyond the base after dragging off answers -1",
       {{Op::Down, On}, {Op::Move, Beside}}, {Op::Up, Outside}, -1, NormalGreen, true},
      {"hovering with no press answers the button under the mouse", {}, {Op::Move, On}, 0,
       NormalGreen, false},
      {"hovering beside it answers -1", {}, {Op::Move, Beside}, -1, NormalGreen, false},
      {"a drag that began beside the button answers -1 over it", {{Op::Down, Beside}},
       {Op::Move, On}, -1, NormalGreen, false},
      {"after that drag is released, hovering answers the button again",
       {{Op::Down, Beside}, {Op::Up, Beside}}, {Op::Move, On}, 0, NormalGreen, false},
      {"release with nothing held answers -1 and redraws nothing", {}, {Op::Up, On}, -1,
       NormalGreen, false},
      {"release of a press that missed answers -1 even over the button", {{Op::Down, Beside}},
       {Op::Up, On}, -1, NormalGreen, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OneButton f;
    MouseState mouse;
    for (const Op& op : row.before) mouse.Apply(f.buttons, op);
    f.buttons.GetPicture();  // clears the changed flag
    // Only the last event is checked. redrawn reflects that event alone, because GetPicture
    // cleared the flag after the replayed ops.
    EXPECT_EQ(mouse.Apply(f.buttons, row.event), row.result);
    EXPECT_EQ(f.buttons.RefUpdated(), row.redrawn);
    // Look comes after RefUpdated because fetching the composite clears the flag.
    EXPECT_EQ(f.Look(), row.look);
  }
}

// The mask covers the whole base, so only the enabled state decides whether the press hits.
TEST(ButtonPicture, AButtonJustAddedIsNeitherDrawnNorHit) {
  auto base = Solid(BaseW, BaseH, BaseGray);
  auto normal = Solid(BaseW, BaseH, NormalGreen);
  auto pushed = Solid(BaseW, BaseH, PushedRed);
  auto mask = Mask(BaseW, BaseH, QRect(0, 0, BaseW, BaseH));
  ButtonPicture b(base.get(), OffX, OffY, 8, true);
  b.AddButton(normal.get(), pushed.get(), mask.get());
  EXPECT_EQ(b.MouseDown(On.x(), On.y()), -1);
  EXPECT_EQ(b.MouseUp(On.x(), On.y()), -1);
  // Before enabling, the composite shows the gray base alone.
  EXPECT_EQ(b.GetPicture()->Pixel(5, 5).rgb(), BaseGray);
  b.ButtonEnable(0);
  EXPECT_EQ(b.GetPicture()->Pixel(5, 5).rgb(), NormalGreen);
  EXPECT_EQ(b.MouseDown(On.x(), On.y()), 0);
}

// Disabling removes the pushed picture at once, but the press stays held.
TEST(ButtonPicture, DisablingTheHeldButtonShowsTheBaseAtOnceAndItsReleaseAnswersMinusOne) {
  OneButton f;
  MouseState mouse;
  ASSERT_EQ(mouse.Apply(f.buttons, {Op::Down, On}), 0);
  ASSERT_EQ(f.Look(), PushedRed);
  f.buttons.ButtonDisable(0);
  EXPECT_TRUE(f.buttons.RefUpdated());
  EXPECT_EQ(f.Look(), BaseGray);
  // While the press is still held, a move answers 0; the release then answers -1, so the disabled
  // button never completes a click.
  EXPECT_EQ(mouse.Apply(f.buttons, {Op::Move, OnToo}), 0);  // still held
  EXPECT_EQ(mouse.Apply(f.buttons, {Op::Up, On}), -1);
  EXPECT_EQ(f.Look(), BaseGray);
}

TEST(ButtonPicture, EnablingWhileHeldRedrawsWithNoButtonPushed) {
  OneButton f;
  MouseState mouse;
  ASSERT_EQ(mouse.Apply(f.buttons, {Op::Down, On}), 0);
  // Enabling an already enabled button while it is held still rebuilds the composite, which shows
  // it unpushed.
  f.buttons.ButtonEnable(0);
  EXPECT_EQ(f.Look(), NormalGreen);
}

TEST(ButtonPicture, OverlappingMasksHitTheFirstAddedWhileTheLaterIsDrawnOnTop) {
  auto base = Solid(BaseW, BaseH, BaseGray);
  const QRgb blue = qRgb(0, 0, 220), darkBlue = qRgb(0, 0, 90);
  auto normal0 = Solid(BaseW, BaseH, NormalGreen);
  auto pushed0 = Solid(BaseW, BaseH, PushedRed);
  auto mask0 = Mask(BaseW, BaseH, QRect(0, 0, 25, BaseH));  // x 0 .. 24
  auto normal1 = Solid(BaseW, BaseH, blue);
  auto pushed1 = Solid(BaseW, BaseH, darkBlue);
  // The masks overlap at local x 15 to 24.
  auto mask1 = Mask(BaseW, BaseH, QRect(15, 0, 25, BaseH));  // x 15 .. 39
  ButtonPicture b(base.get(), OffX, OffY, 8, true);
  b.AddButton(normal0.get(), pushed0.get(), mask0.get());
  b.AddButton(normal1.get(), pushed1.get(), mask1.get());
  b.ButtonEnable(0);
  b.ButtonEnable(1);

  struct Case {
    int localX;
    int32_t hit;
  };
  // Points 15 and 24 lie in both masks and answer 0, the first added; point 25 is in mask 1 only
  // and answers 1.
  for (const Case c : {Case{5, 0}, Case{15, 0}, Case{24, 0}, Case{25, 1}, Case{39, 1}}) {
    SCOPED_TRACE(c.localX);
    EXPECT_EQ(b.MouseDown(OffX + c.localX, OffY + 5), c.hit);
    // Each press is released so the next one starts with nothing held.
    b.MouseUp(OffX + c.localX, OffY + 5);
  }
  // Button 0 held and pushed, yet button 1's normal picture lies over it.
  ASSERT_EQ(b.MouseDown(OffX + 20, OffY + 5), 0);
  EXPECT_EQ(b.GetPicture()->Pixel(20, 5).rgb(), blue);
  b.MouseUp(OffX + 20, OffY + 5);

  b.ButtonDisable(0);
  // With button 0 disabled, x 20 in the overlap falls through to button 1.
  EXPECT_EQ(b.MouseDown(OffX + 20, OffY + 5), 1);
}

TEST(ButtonPicture, TheHitAreaIsWhereTheOneBitMaskCopyIsDark) {
  struct Case {
    std::string name;
    QColor maskColor;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"black", QColor(0, 0, 0), true},
      {"dark grey", QColor(100, 100, 100), true},
      {"dark blue", QColor(0, 0, 120), true},
      {"white", QColor(255, 255, 255), false},
      {"light grey", QColor(200, 200, 200), false},
      {"bright red (full value)", QColor(255, 0, 0), false},
      {"transparent black", QColor(0, 0, 0, 0), false},
  };
  auto base = Solid(BaseW, BaseH, BaseGray);
  auto normal = Solid(BaseW, BaseH, NormalGreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ARGB32 is used so that fully transparent black can be tried as a mask colour.
    QImage image(BaseW, BaseH, QImage::Format_ARGB32);
    image.fill(c.maskColor);
    auto mask = std::make_unique<Picture>(image);
    ButtonPicture b(base.get(), OffX, OffY, 8, true);
    // The normal picture serves as both looks because only the hit is checked.
    b.AddButton(normal.get(), normal.get(), mask.get());
    b.ButtonEnable(0);
    // The table fixes the outcomes: black, dark grey and dark blue hit; white, light grey,
    // full-value red and transparent black miss.
    EXPECT_EQ(b.MouseDown(On.x(), On.y()), c.hit ? 0 : -1);
  }
}

TEST(ButtonPicture, OnlyPointsInsideBothTheBaseAndTheMaskHit) {
  auto base = Solid(BaseW, BaseH, BaseGray);
  auto normal = Solid(BaseW, BaseH, NormalGreen);
  // The mask reaches 20 pixels right of and 10 below the base, all dark; points there still miss.
  auto wideMask = Mask(BaseW + 20, BaseH + 10, QRect(0, 0, BaseW + 20, BaseH + 10));
  // A 10×10 dark mask: local (9, 9) hits, while (15, 15) is on the base but beyond the mask and
  // misses.
  auto smallMask = Mask(10, 10, QRect(0, 0, 10, 10));
  struct Case {
    std::string name;
    const Picture* mask;
    QPoint local;
    int32_t hit;
  };
  const std::vector<Case> cases = {
      {"inside both", wideMask.get(), {BaseW - 1, BaseH - 1}, 0},
      {"in the mask right of the base", wideMask.get(), {BaseW, 5}, -1},
      {"in the mask below the base", wideMask.get(), {5, BaseH}, -1},
      {"left of the base", wideMask.get(), {-1, 5}, -1},
      {"above the base", wideMask.get(), {5, -1}, -1},
      {"inside a small mask", smallMask.get(), {9, 9}, 0},
      {"on the base beyond a small mask", smallMask.get(), {15, 15}, -1},
      {"no mask at all", nullptr, {5, 5}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonPicture b(base.get(), OffX, OffY, 8, true);
    b.AddButton(normal.get(), normal.get(), c.mask);
    b.ButtonEnable(0);
    EXPECT_EQ(b.MouseDown(OffX + c.local.x(), OffY + c.local.y()), c.hit);
  }
}

TEST(ButtonPicture, PaintButtonDrawsTheCompositeAtItsOffsetAndClearsTheChangedFlag) {
  OneButton f;
  Picture target(300, 40, 32);
  platform::Graphics& g = target.GetGraphics();
  g.SetForeColor(QColor(1, 2, 3));
  // The target is filled with (1, 2, 3) so any pixel the button leaves untouched can be told
  // apart.
  g.FillRect(0, 0, 300, 40);
  // A fresh fixture starts with the flag set.
  ASSERT_TRUE(f.buttons.RefUpdated());
  f.buttons.PaintButton(g);
  EXPECT_FALSE(f.buttons.RefUpdated());
  EXPECT_EQ(target.Pixel(OffX, OffY).rgb(), NormalGreen);
  EXPECT_EQ(target.Pixel(OffX + BaseW - 1, OffY + BaseH - 1).rgb(), NormalGreen);
  // One pixel past each corner of the 40×20 composite keeps the fill, so only the base's area is
  // drawn.
  EXPECT_EQ(target.Pixel(OffX - 1, OffY).rgb(), qRgb(1, 2, 3));
  EXPECT_EQ(target.Pixel(OffX + BaseW, OffY + BaseH).rgb(), qRgb(1, 2, 3));
  EXPECT_EQ(f.buttons.VersionInfo(), "2012-05-23,1");
}

TEST(ButtonPicture, MissingPicturesDrawAndHitNothing) {
  Picture target(300, 40, 32);
  target.GetGraphics().SetForeColor(QColor(1, 2, 3));
  target.GetGraphics().FillRect(0, 0, 300, 40);
  auto mask = Mask(BaseW, BaseH, QRect(0, 0, BaseW, BaseH));
  ButtonPicture noBase(nullptr, OffX, OffY, 8, true);
  noBase.AddButton(nullptr, nullptr, mask.get());
  noBase.ButtonEnable(0);
  noBase.ButtonEnable(7);  // never added: ignored
  // With no base, nothing hits even though the mask is dark everywhere.
  EXPECT_EQ(noBase.MouseDown(On.x(), On.y()), -1);
  EXPECT_EQ(noBase.MouseMove(On.x(), On.y()), -1);
  EXPECT_EQ(noBase.MouseUp(On.x(), On.y()), -1);
  noBase.PaintButton(target.GetGraphics());
  // The null base leaves the target's fill in place.
  EXPECT_EQ(target.Pixel(OffX + 5, OffY + 5).rgb(), qRgb(1, 2, 3));

  // A base without button pictures shows the base alone.
  auto base = Solid(BaseW, BaseH, BaseGray);
  ButtonPicture noLooks(base.get(), OffX, OffY, 8, true);
  noLooks.AddButton(nullptr, nullptr, mask.get());
  noLooks.ButtonEnable(0);
  // A press without button pictures still hits, but the composite shows the base alone.
  EXPECT_EQ(noLooks.MouseDown(On.x(), On.y()), 0);
  EXPECT_EQ(noLooks.GetPicture()->Pixel(5, 5).rgb(), BaseGray);
}
