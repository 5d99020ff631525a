#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

namespace platform {

class Picture;

// A drawing context: over a picture (its own, lasting painter) or over a screen
// painter handed to a paint event. Drawing a null picture draws nothing.
class Graphics {
 public:
  explicit Graphics(QPainter& screen);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  ~Graphics();

  QPainter& Painter() { return *painter_; }

  void DrawPicture(const Picture* picture, int x, int y);
  // The source rectangle (sx, sy, sw, sh) of the picture into the destination
  // rectangle (x, y, w, h); equal sizes draw one to one.
  void DrawPicture(const Picture* picture, int x, int y, int w, int h, int sx, int sy, int sw,
                   int sh);

  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& color) { foreColor_ = color; }
  void FillRect(int x, int y, int w, int h);

  void SetTextFont(const QString& family);
  void SetTextSize(int pixels);
  void SetBold(bool bold);
  // The text's advance in the current font, in fractional pixels.
  double StringWidth(const QString& text) const;
  // Draws text with its baseline at y.
  void DrawString(const QString& text, int x, int y);

  // The colour of one pixel; only a picture's graphics can answer, a screen's gives
  // black.
  QColor Pixel(int x, int y) const;

  bool UseOldRenderer = false;  // one renderer here: kept, not acted on

 private:
  friend class Picture;
  explicit Graphics(QImage& image);
  void ApplyFont();

  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_;
  QImage* image_ = nullptr;
  QColor foreColor_{Qt::black};
  QFont font_;
};

// A picture of a depth: 1, 8, 16, 24 or 32 bits per pixel are asked for; every
// depth is held as 32-bit RGB, the format QPainter draws fastest, and the depth asked
// for is remembered.
class Picture {
 public:
  Picture(int width, int height, int depth);
  explicit Picture(QImage image);  // a loaded picture, converted once
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Null when the file is missing or cannot be read as a picture.
  static std::unique_ptr<Picture> Open(const QString& path);

  bool IsValid() const { return !image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  int Depth() const { return depth_; }

  // The picture's drawing context, made on first use and kept with the picture.
  Graphics& GetGraphics();
  const QImage& Image() const { return image_; }
  QColor Pixel(int x, int y) const;

 private:
  QImage image_;
  int depth_;
  std::unique_ptr<Graphics> graphics_;
};

}  // namespace platform
