#include <gtest/gtest.h>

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
  void PaintOffscreen() override {
    calls.push_back("PaintOffscreen");
    OffscreenGraphics->SetForeColor(QColor(10, 20, 30));
    OffscreenGraphics->FillRect(0, 0, ItsWidth, ItsHeight);
  }
  void OffscreenDisposed() override { calls.push_back("OffscreenDisposed"); }
};

QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
}  // namespace

TEST(OffscreenCanvas, OpenRunsInitializeThenCreatedAndTheHandlerMakesTheBuffer) {
  HookCanvas canvas;
  canvas.resize(432, 272);
  canvas.Created = [&](OffscreenCanvas& sender) {
    EXPECT_EQ(&sender, &canvas);
    canvas.calls.push_back("Created");
    sender.CreateOffscreen(8, true);
  };
  canvas.Open();
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"Initialize", "Created", "OffscreenCreated",
                                                    "PaintOffscreen"}));
  EXPECT_TRUE(canvas.RefOffscreenAvail());
  EXPECT_EQ(canvas.ItsWidth, 432);
  EXPECT_EQ(canvas.ItsHeight, 272);
  EXPECT_EQ(canvas.ItsDepth, 8);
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
  EXPECT_EQ(canvas.ItsWidth, 0);
  EXPECT_EQ(canvas.calls.back(), "OffscreenDisposed");
  EXPECT_EQ(Grab(canvas).pixel(5, 5), qRgb(255, 255, 255));
}

TEST(OffscreenCanvas, DepthsOutsideTheKnownOnesBecome32) {
  HookCanvas canvas;
  canvas.resize(10, 10);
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
  canvas.CreateOffscreen(8, true);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"OffscreenCreated", "PaintOffscreen",
                                                    "OffscreenCreated", "PaintOffscreen"}));
}

TEST(OffscreenCanvas, AFixedBufferSizeIsPaintedStretchedAndPositionsScale) {
  HookCanvas canvas;
  canvas.resize(432, 272);
  canvas.ItsFixedWidth = 216;
  canvas.ItsFixedHeight = 136;
  canvas.CreateOffscreen(8, true);
  EXPECT_EQ(canvas.ItsWidth, 216);
  EXPECT_EQ(canvas.ItsHeight, 136);
  EXPECT_EQ(canvas.ScaledPosX(100), 50);
  EXPECT_EQ(canvas.ScaledPosY(271), 135);
  const QImage shown = Grab(canvas);
  EXPECT_EQ(shown.pixel(431, 271), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(300, 200), qRgb(10, 20, 30));
}

TEST(OffscreenCanvas, CoordinateHelpersAtTheirEdges) {
  HookCanvas canvas;
  canvas.resize(0, 0);
  EXPECT_EQ(canvas.ScaledPosX(100), 0);
  EXPECT_EQ(canvas.ScaledPosY(100), 0);
  canvas.resize(50, 20);
  EXPECT_TRUE(canvas.IsPointIn(0, 0));
  EXPECT_TRUE(canvas.IsPointIn(49, 19));
  EXPECT_FALSE(canvas.IsPointIn(50, 0));
  EXPECT_FALSE(canvas.IsPointIn(0, 20));
  EXPECT_FALSE(canvas.IsPointIn(-1, 5));
  EXPECT_EQ(canvas.VersionInfo(), "2012-05-03,1");
}
