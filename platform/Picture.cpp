/*
 * Draws onto pictures and screens through one painter, and holds pictures as 32-bit images. A
 * Graphics over a screen borrows the paint event's painter; one over a picture owns a painter on
 * the picture's image for as long as the picture lives. Font changes are kept in font_ and pushed
 * to the painter, so StringWidth measures with the font DrawString draws with. Picture converts
 * every image it is given once, and makes its Graphics on first use.
 */
#include "platform/Picture.h"

#include <QFontMetricsF>

namespace platform {

// The screen painter is borrowed, not owned; font_ starts from the painter's font so that
// measuring and drawing agree from the start.
Graphics::Graphics(QPainter& screen) : painter_(&screen) { font_ = painter_->font(); }

// ownPainter_ is declared before painter_, so it already exists when painter_ takes its address.
Graphics::Graphics(QImage& image)
    : ownPainter_(std::make_unique<QPainter>(&image)), painter_(ownPainter_.get()), image_(&image) {
  font_ = painter_->font();
}

Graphics::~Graphics() = default;

void Graphics::DrawPicture(const Picture* picture, int x, int y) {
  if (!picture || !picture->IsValid()) return;
  painter_->drawImage(x, y, picture->Image());
}

void Graphics::DrawPicture(const Picture* picture, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh) {
  if (!picture || !picture->IsValid()) return;
  // For example, w = h = 20 with sw = sh = 10 scales the source to twice its size, while equal
  // sizes copy pixels without scaling.
  if (w == sw && h == sh)
    painter_->drawImage(QPoint(x, y), picture->Image(), QRect(sx, sy, sw, sh));
  else
    painter_->drawImage(QRect(x, y, w, h), picture->Image(), QRect(sx, sy, sw, sh));
}

void Graphics::FillRect(int x, int y, int w, int h) { painter_->fillRect(x, y, w, h, foreColor_); }

void Graphics::SetTextFont(const QString& family) {
  font_.setFamily(family);
  ApplyFont();
}

void Graphics::SetTextSize(int pixels) {
  // A size of zero or less keeps the old pixel size, but the font is still reapplied.
  if (pixels > 0) font_.setPixelSize(pixels);
  ApplyFont();
}

void Graphics::SetBold(bool bold) {
  font_.setBold(bold);
  ApplyFont();
}

void Graphics::ApplyFont() { painter_->setFont(font_); }

double Graphics::StringWidth(const QString& text) const {
  return QFontMetricsF(font_).horizontalAdvance(text);
}

void Graphics::DrawString(const QString& text, int x, int y) {
  // SetForeColor only stores the colour, so the pen is set on each call.
  painter_->setPen(foreColor_);
  painter_->drawText(x, y, text);
}

QColor Graphics::Pixel(int x, int y) const {
  // A screen's graphics has no image_, and coordinates off the picture also give black.
  if (!image_ || !image_->valid(x, y)) return QColor(Qt::black);
  return QColor(image_->pixel(x, y));
}

namespace {
int KnownDepth(int depth) {
  switch (depth) {
    // Any other depth, such as 4 or 0, is remembered as 32.
    case 1: case 8: case 16: case 24: return depth;
    default: return 32;
  }
}
}  // namespace

Picture::Picture(int width, int height, int depth) : depth_(KnownDepth(depth)) {
  if (width > 0 && height > 0) {
    // A width or height of zero or less leaves image_ null, so IsValid answers false.
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (!image_.isNull()) image_.fill(Qt::white);
  }
}

Picture::Picture(QImage image) : depth_(KnownDepth(image.depth())) {
  // Keep an alpha channel only where the file has one, in the premultiplied form
  // QPainter draws without converting.
  image_ = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// Ends the picture's painter before image_ goes, whatever the order of the members.
Picture::~Picture() { graphics_.reset(); }

std::unique_ptr<Picture> Picture::Open(const QString& path) {
  QImage image;
  if (!image.load(path)) return nullptr;
  auto picture = std::make_unique<Picture>(std::move(image));
  if (!picture->IsValid()) return nullptr;
  return picture;
}

Graphics& Picture::GetGraphics() {
  // The Graphics points at image_, so it is kept with the picture and never outlives it.
  if (!graphics_) graphics_.reset(new Graphics(image_));
  return *graphics_;
}

QColor Picture::Pixel(int x, int y) const {
  if (!image_.valid(x, y)) return QColor(Qt::black);
  return QColor(image_.pixel(x, y));
}

}  // namespace platform
