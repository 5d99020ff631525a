/*
 * Keeps a canvas's image in an offscreen picture that subclasses paint into, and copies it to the
 * screen on paint. CreateOffscreen builds the picture and points OffscreenGraphics into it. It
 * then calls OffscreenCreated and PaintOffscreen, then asks for a repaint. DisposeOffscreen and a
 * failed creation clear the picture, sizes and flag together, after which paint fills white.
 */
#include "toolkit/OffscreenCanvas.h"

OffscreenCanvas::OffscreenCanvas(QWidget* parent) : platform::Canvas(parent) {}

OffscreenCanvas::~OffscreenCanvas() {
  // OffscreenGraphics points into the picture, so it is cleared before the picture goes.
  OffscreenGraphics = nullptr;
  OffscreenPicture.reset();
}

void OffscreenCanvas::Event_Open() {
  Initialize();
  if (Created) Created(*this);
}

void OffscreenCanvas::Event_Paint(platform::Graphics& g) { PaintCanvas(g); }

void OffscreenCanvas::CreateOffscreen(int32_t depth, bool oldRenderer) {
  // Any depth other than 1, 8, 16 or 24 becomes 32.
  ItsDepth = (depth == 1 || depth == 8 || depth == 16 || depth == 24) ? depth : 32;
  if (ItsFixedWidth > 0 && ItsFixedHeight > 0) {
    ItsWidth = ItsFixedWidth;
    ItsHeight = ItsFixedHeight;
  } else {
    ItsWidth = Width();
    ItsHeight = Height();
  }
  OffscreenGraphics = nullptr;
  OffscreenPicture = std::make_unique<platform::Picture>(ItsWidth, ItsHeight, ItsDepth);
  // On failure the sizes and flag return to zero, so PaintCanvas falls back to white.
  if (!OffscreenPicture->IsValid()) {
    OffscreenPicture.reset();
    IsOffscreenAveil = false;
    ItsWidth = ItsHeight = ItsDepth = 0;
    return;
  }
  OffscreenGraphics = &OffscreenPicture->GetGraphics();
  OffscreenGraphics->UseOldRenderer = oldRenderer;
  IsOffscreenAveil = true;
  OffscreenCreated();
  PaintOffscreen();
  RefreshPicture(false);
}

void OffscreenCanvas::DisposeOffscreen() {
  ItsDepth = ItsWidth = ItsHeight = 0;
  OffscreenGraphics = nullptr;
  OffscreenPicture.reset();
  IsOffscreenAveil = false;
  OffscreenDisposed();
}

void OffscreenCanvas::RefreshPicture(bool now) {
  Refresh(false);
  if (now) UpdateWindowNow();
}

int32_t OffscreenCanvas::GetMouseLocalX() const { return MouseX() - Left(); }
int32_t OffscreenCanvas::GetMouseLocalY() const { return MouseY() - Top(); }

int32_t OffscreenCanvas::ScaledPosX(int32_t x) const {
  // Maps a widget coordinate to a buffer coordinate: with a buffer 100 wide and a widget 200 wide,
  // x 150 gives 75. The 64-bit product keeps large values from overflowing.
  return Width() == 0 ? 0 : static_cast<int32_t>(int64_t{x} * ItsWidth / Width());
}

int32_t OffscreenCanvas::ScaledPosY(int32_t y) const {
  return Height() == 0 ? 0 : static_cast<int32_t>(int64_t{y} * ItsHeight / Height());
}

bool OffscreenCanvas::IsPointIn(int32_t x, int32_t y) const {
  return x >= 0 && x < Width() && y >= 0 && y < Height();
}

void OffscreenCanvas::PaintCanvas(platform::Graphics& g) {
  if (!IsOffscreenAveil) {
    g.SetForeColor(QColor(255, 255, 255));
    g.FillRect(0, 0, Width(), Height());
  } else if (ItsWidth == Width() && ItsHeight == Height()) {
    g.DrawPicture(OffscreenPicture.get(), 0, 0);
  } else {
    g.DrawPicture(OffscreenPicture.get(), 0, 0, Width(), Height(), 0, 0, ItsWidth, ItsHeight);
  }
}
