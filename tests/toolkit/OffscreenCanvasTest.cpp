/*
 * Checks a widget that keeps an optional offscreen picture and paints it, scaled, into itself.
 * HookCanvas logs which overridden hooks run and in what order, paints its buffer one fixed colour
 * and exposes the protected size and depth fields. Tests grab the widget's rendering to read
 * pixels. They cover the hook order on open, white painting without a buffer, depth mending,
 * repeated creation, a fixed buffer size stretched to the widget, the coordinate helpers, and
 * mouse positions under a menu bar.
 */
#include <QCursor>
#include <gtest/gtest.h>

#include <memory>

#include "platform/MenuBar.h"
#include "platform/Window.h"
#include "toolkit/OffscreenCanvas.h"

namespace {
// Records the hooks in the order they ran.
class HookCanvas : public OffscreenCanvas {
 public:
  std::vector<std::string> calls;
  using OffscreenCanvas::ItsDepth;
  using OffscreenCanvas::ItsFixedHeight;
  using OffscreenCanvas::ItsFixedWidth;
  using OffscreenCanvas::ItsHeight;
  using OffscreenCanvas::ItsWidth;

 protected:
  void Initialize() override { calls.push_back("Initialize"); }
  void OffscreenCreated() override { calls.push_back("OffscreenCreated"); }
  // The whole buffer is filled with (10, 20, 30), so any grabbed pixel shows whether the buffer
  // reached the screen.
  void PaintOffscreen() override {
    calls.push_back("PaintOffscreen");
    OffscreenGraphics->SetForeColor(QColor(10, 20, 30));
    OffscreenGraphics->FillRect(0, 0, ItsWidth, ItsHeight);
  }
  void OffscreenDisposed() override { calls.push_back("OffscreenDisposed"); }
};

// Converting to RGB32 lets pixels compare directly with qRgb values.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
}  // namespace

TEST(OffscreenCanvas, OpenRunsInitializeThenCreatedAndTheHandlerMakesTheBuffer) {
  HookCanvas canvas;
  canvas.resize(432, 272);
  canvas.Created = [&](OffscreenCanvas& sender) {
    EXPECT_EQ(&sender, &canvas);
    canvas.calls.push_back("Created");
    // The buffer is made from inside the Created handler, so OffscreenCreated and PaintOffscreen
    // follow Created within Open.
    sender.CreateOffscreen(8, true);
  };
  canvas.Open();
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"Initialize", "Created", "OffscreenCreated",
                                                    "PaintOffscreen"}));
  EXPECT_TRUE(canvas.RefOffscreenAvail());
  EXPECT_EQ(canvas.ItsWidth, 432);
  EXPECT_EQ(canvas.ItsHeight, 272);
  EXPECT_EQ(canvas.ItsDepth, 8);
  // The bottom-right corner shows the buffer colour, so the buffer covers the full 432×272 widget.
  EXPECT_EQ(Grab(canvas).pixel(431, 271), qRgb(10, 20, 30));
}

TEST(OffscreenCanvas, PaintsWhiteWithoutABufferAndAfterDispose) {
  HookCanvas canvas;
  canvas.resize(40, 30);
  EXPECT_EQ(Grab(canvas).pixel(5, 5), qRgb(255, 255, 255));
  canvas.CreateOffscreen(32, false);
  EXPECT_EQ(Grab(canvas).pixel(5, 5), qRgb(10, 20, 30));
  canvas.DisposeOffscreen();
  EXPECT_FALSE(canvas.RefOffscreenAvail());
  // Disposing also zeroes the recorded width.
  EXPECT_EQ(canvas.ItsWidth, 0);
  EXPECT_EQ(canvas.calls.back(), "OffscreenDisposed");
  EXPECT_EQ(Grab(canvas).pixel(5, 5), qRgb(255, 255, 255));
}

TEST(OffscreenCanvas, DepthsOutsideTheKnownOnesBecome32) {
  HookCanvas canvas;
  canvas.resize(10, 10);
  // Depths 1, 8, 16, 24 and 32 are kept; 12, 0 and -8 become 32.
  for (auto [asked, held] : std::vector<std::pair<int, int>>{{1, 1}, {8, 8}, {16, 16}, {24, 24},
                                                             {32, 32}, {12, 32}, {0, 32}, {-8, 32}}) {
    canvas.CreateOffscreen(asked, false);
    EXPECT_EQ(canvas.ItsDepth, held) << "asked " << asked;
  }
}

TEST(OffscreenCanvas, ASecondCreateRunsTheHooksAgain) {
  HookCanvas canvas;
  canvas.resize(10, 10);
  canvas.CreateOffscreen(8, true);
  // No OffscreenDisposed shows up between the two creations.
  canvas.CreateOffscreen(8, true);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"OffscreenCreated", "PaintOffscreen",
                                                    "OffscreenCreated", "PaintOffscreen"}));
}

TEST(OffscreenCanvas, AFixedBufferSizeIsPaintedStretchedAndPositionsScale) {
  HookCanvas canvas;
  canvas.resize(432, 272);
  // A buffer half the widget's size. ScaledPosX(100) gives 100 × 216 / 432 = 50, and
  // ScaledPosY(271) gives 271 × 136 / 272 = 135.5, answered as 135.
  canvas.ItsFixedWidth = 216;
  canvas.ItsFixedHeight = 136;
  canvas.CreateOffscreen(8, true);
  EXPECT_EQ(canvas.ItsWidth, 216);
  EXPECT_EQ(canvas.ItsHeight, 136);
  EXPECT_EQ(canvas.ScaledPosX(100), 50);
  EXPECT_EQ(canvas.ScaledPosY(271), 135);
  const QImage shown = Grab(canvas);
  // The buffer is stretched over the whole widget, so even far pixels show its colour.
  EXPECT_EQ(shown.pixel(431, 271), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(300, 200), qRgb(10, 20, 30));
}

TEST(OffscreenCanvas, CoordinateHelpersAtTheirEdges) {
  HookCanvas canvas;
  // With a zero-size widget, both scaled positions answer 0.
  canvas.resize(0, 0);
  EXPECT_EQ(canvas.ScaledPosX(100), 0);
  EXPECT_EQ(canvas.ScaledPosY(100), 0);
  canvas.resize(50, 20);
  // IsPointIn accepts 0 to width − 1 and 0 to height − 1 only.
  EXPECT_TRUE(canvas.IsPointIn(0, 0));
  EXPECT_TRUE(canvas.IsPointIn(49, 19));
  EXPECT_FALSE(canvas.IsPointIn(50, 0));
  EXPECT_FALSE(canvas.IsPointIn(0, 20));
  EXPECT_FALSE(canvas.IsPointIn(-1, 5));
  EXPECT_EQ(canvas.VersionInfo(), "2012-05-03,1");
}

// The main window shows a menu bar above its content: the mouse must still read in the
// control's own coordinates, wherever the control sits in the content.
TEST(OffscreenCanvas, TheMouseReadsInTheControlsCoordinatesBelowAMenuBar) {
  platform::MenuBar bar;
  bar.Append(std::make_unique<platform::MenuItem>("ファイル"));
  platform::Window window;
  window.SetContentSize(200, 120);
  window.SetMenuBar(&bar);
  HookCanvas canvas;
  canvas.setParent(window.Content());
  canvas.setGeometry(10, 20, 100, 50);
  window.Show();
  ASSERT_GT(window.Content()->y(), 0) << "the bar sits above the content";
  EXPECT_EQ(canvas.Left(), 10);
  EXPECT_EQ(canvas.Top(), 20);
  for (const QPoint local : {QPoint(0, 0), QPoint(5, 7), QPoint(99, 49)}) {
    // MouseX and MouseY read in the parent content's coordinates (Left or Top plus the local
    // offset); the GetMouseLocal pair reads in the control's own coordinates.
    QCursor::setPos(canvas.mapToGlobal(local));
    EXPECT_EQ(canvas.MouseX(), 10 + local.x());
    EXPECT_EQ(canvas.MouseY(), 20 + local.y());
    EXPECT_EQ(canvas.GetMouseLocalX(), local.x());
    EXPECT_EQ(canvas.GetMouseLocalY(), local.y());
  }
}
