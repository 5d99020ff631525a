/*
 * Composes push buttons into one offscreen picture: a white clear, then the base, then each
 * enabled button's normal picture or, for the pressed one, its pushed picture. Hit tests use
 * one-bit copies of the masks, made when each button is added. MouseDown, MouseMove and MouseUp
 * track a single press through CurrentButton, CurrentPosition and MouseOnButton, and redraw only
 * when the pressed look changes. IsPictureUpdated is set on every redraw and cleared by GetPicture
 * or PaintButton.
 */
#include "toolkit/ButtonPicture.h"

#include <QColor>
#include <QImage>

#include "platform/Canvas.h"

namespace {

// The one-bit copy of a mask: pixels darker than half brightness (HSV value) become
// black, all others white; transparent pixels count as white.
std::unique_ptr<platform::Picture> OneBitCopy(const platform::Picture* mask) {
  if (!mask || !mask->IsValid()) return nullptr;
  QImage flat(mask->Width(), mask->Height(), QImage::Format_RGB32);
  // The white background makes transparent mask pixels read as white.
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, mask->Image());
  }
  for (int y = 0; y < flat.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < flat.width(); ++x)
      line[x] = QColor(line[x]).valueF() < 0.5 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  auto copy = std::make_unique<platform::Picture>(flat.width(), flat.height(), 1);
  if (!copy->IsValid()) return nullptr;
  platform::Graphics& g = copy->GetGraphics();
  g.UseOldRenderer = true;
  g.Painter().drawImage(0, 0, flat);
  return copy;
}

}  // namespace

ButtonPicture::ButtonPicture(const platform::Picture* base, int32_t offsetX, int32_t offsetY,
                             int32_t depth, bool oldRenderer)
    : ItsBasePicture(base), OffsetX(offsetX), OffsetY(offsetY) {
  if (base && base->IsValid()) {
    ItsWidth = base->Width();
    ItsHeight = base->Height();
  }
  // Any depth other than 8 or 16 becomes 32.
  ItsDepth = (depth == 8 || depth == 16) ? depth : 32;
  // Without a base there is no composite: nothing is drawn and nothing is hit.
  if (ItsWidth > 0 && ItsHeight > 0) {
    ItsPicture = std::make_unique<platform::Picture>(ItsWidth, ItsHeight, ItsDepth);
    if (ItsPicture->IsValid()) {
      ItsGraphics = &ItsPicture->GetGraphics();
      ItsGraphics->UseOldRenderer = oldRenderer;
    }
  }
  // Draws the base once with nothing pressed, so the first GetPicture already has content.
  MakePicture(-1);
  // Taken from the live button state, so a drag already under way when the buttons are made counts
  // as begun elsewhere.
  CurrentMouse = platform::Canvas::MouseButtonDown();
}

ButtonPicture::~ButtonPicture() {
  ItsGraphics = nullptr;
  ItsPicture.reset();
}

const platform::Picture* ButtonPicture::GetPicture() {
  IsPictureUpdated = false;
  return ItsPicture.get();
}

void ButtonPicture::AddButton(const platform::Picture* normal, const platform::Picture* pushed,
                              const platform::Picture* mask) {
  ItsNormalPicture.push_back(normal);
  ItsPushedPicture.push_back(pushed);
  ItsMask.push_back(OneBitCopy(mask));
  ButtonEnabled.push_back(false);
  NumberOfButtons = static_cast<int32_t>(ButtonEnabled.size());
}

void ButtonPicture::MakePicture(int32_t pushed) {
  IsPictureUpdated = true;
  if (!ItsGraphics) return;
  // Cleared first so that a base with transparent parts never keeps an old look.
  ItsGraphics->SetForeColor(QColor(255, 255, 255));
  ItsGraphics->FillRect(0, 0, ItsWidth, ItsHeight);
  ItsGraphics->DrawPicture(ItsBasePicture, 0, 0);
  for (int32_t i = 0; i < NumberOfButtons; ++i) {
    if (!ButtonEnabled[i]) continue;
    ItsGraphics->DrawPicture(i == pushed ? ItsPushedPicture[i] : ItsNormalPicture[i], 0, 0);
  }
}

int32_t ButtonPicture::MouseTest(int32_t x, int32_t y) const {
  // Subtracting in 64 bits cannot overflow, even for x = INT32_MIN with a positive offset.
  const int64_t lx = int64_t{x} - OffsetX;
  const int64_t ly = int64_t{y} - OffsetY;
  if (lx < 0 || lx >= ItsWidth || ly < 0 || ly >= ItsHeight) return -1;
  // Buttons are tried in adding order; the first enabled one whose mask is dark at the point wins.
  for (int32_t i = 0; i < NumberOfButtons; ++i) {
    const platform::Picture* mask = ItsMask[i].get();
    if (!ButtonEnabled[i] || !mask) continue;
    // A mask smaller than the base does not reach past its own edge.
    if (lx >= mask->Width() || ly >= mask->Height()) continue;
    if (mask->Pixel(static_cast<int>(lx), static_cast<int>(ly)).valueF() < 0.5) return i;
  }
  return -1;
}

int32_t ButtonPicture::MouseDown(int32_t x, int32_t y) {
  CurrentMouse = true;
  CurrentButton = CurrentPosition = MouseTest(x, y);
  MouseOnButton = CurrentButton >= 0;
  MakePicture(CurrentButton);
  return CurrentButton;
}

int32_t ButtonPicture::MouseUp(int32_t x, int32_t y) {
  CurrentMouse = false;
  CurrentPosition = MouseTest(x, y);
  // Without a press on a button, release answers -1, though CurrentPosition is still updated.
  if (CurrentButton < 0) return -1;
  // A press counts only when it is released over the same button it began on.
  const int32_t result = CurrentPosition == CurrentButton ? CurrentButton : -1;
  CurrentButton = -1;
  MouseOnButton = false;
  MakePicture(-1);
  return result;
}

int32_t ButtonPicture::MouseMove(int32_t x, int32_t y) {
  const bool wasDown = CurrentMouse;
  CurrentMouse = platform::Canvas::MouseButtonDown();
  CurrentPosition = MouseTest(x, y);
  if (CurrentButton < 0) {
    // A drag that began beside every button never lights one up.
    if (CurrentMouse && wasDown) return -1;
    return CurrentPosition;
  }
  // The composite is redrawn only when the pointer crosses onto or off the pressed button.
  if (MouseOnButton && CurrentPosition != CurrentButton) {
    MakePicture(-1);
    MouseOnButton = false;
  } else if (!MouseOnButton && CurrentPosition == CurrentButton) {
    MakePicture(CurrentButton);
    MouseOnButton = true;
  }
  return CurrentButton;
}

void ButtonPicture::ButtonEnable(int32_t i) {
  if (i < 0 || i >= NumberOfButtons) return;
  ButtonEnabled[i] = true;
  MakePicture(-1);
}

void ButtonPicture::ButtonDisable(int32_t i) {
  if (i < 0 || i >= NumberOfButtons) return;
  ButtonEnabled[i] = false;
  MakePicture(-1);
}

void ButtonPicture::PaintButton(platform::Graphics& g) {
  // The composite is drawn at the fixed offset, which matches how MouseTest maps points back.
  g.DrawPicture(ItsPicture.get(), OffsetX, OffsetY);
  IsPictureUpdated = false;
}
