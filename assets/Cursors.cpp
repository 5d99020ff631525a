#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Generator.h"
#include "Palette.h"

// Draws the five cursors, 32 x 32 each. Every shape has a dark outline inside a light
// halo so it reads on the pale blocks and on the dark frame alike.

namespace {

using namespace palette;

constexpr int Size = 32;

QImage Blank() {
  QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void Outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 220), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(shape);
  p.setPen(QPen(Black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(shape);
}

// The player's pointer in the player's colour; the hot spot is its tip.
GeneratedCursor PlayerPointer(int number, const QColor& light, const QColor& face) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath arrow;
  arrow.moveTo(2, 2);
  arrow.lineTo(2, 21);
  arrow.lineTo(6.8, 16.6);
  arrow.lineTo(10.2, 24.2);
  arrow.lineTo(13.8, 22.6);
  arrow.lineTo(10.4, 15.2);
  arrow.lineTo(16.6, 15.2);
  arrow.closeSubpath();
  QLinearGradient fill(2, 2, 14, 22);
  fill.setColorAt(0, light);
  fill.setColorAt(1, face);
  Outlined(p, arrow, fill);
  return {number, image, QPoint(2, 2)};
}

// A pointing hand over the panel's icons and button; the hot spot is the fingertip.
GeneratedCursor Hand(int number) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  auto rounded = [](QRectF r, double radius) {
    QPainterPath part;
    part.addRoundedRect(r, radius, radius);
    return part;
  };
  QPainterPath hand = rounded(QRectF(9, 2, 5, 16), 2.5);  // index finger
  for (const QRectF& bent : {QRectF(13.5, 10, 4.5, 8), QRectF(17.5, 11, 4.5, 7.5),
                             QRectF(21.5, 12, 3.5, 6.5)})
    hand = hand.united(rounded(bent, 2.2));
  hand = hand.united(rounded(QRectF(9, 14, 16, 11), 4));  // palm
  QPainterPath thumb;
  thumb.moveTo(10, 20);
  thumb.lineTo(5, 14.5);
  thumb.cubicTo(3.5, 13, 2, 15, 3.2, 16.8);
  thumb.lineTo(9, 25);
  thumb.closeSubpath();
  hand = hand.united(thumb).simplified();
  Outlined(p, hand, Skin);
  // Where the bent fingers part.
  p.setPen(QPen(QColor(0, 0, 0, 120), 0.8));
  for (double x : {13.75, 17.75, 21.75}) p.drawLine(QPointF(x, 12), QPointF(x, 15));
  return {number, image, QPoint(11, 2)};
}

// The computer is thinking: an hourglass; the hot spot is its middle.
GeneratedCursor Hourglass(int number) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath glass;
  glass.moveTo(10, 6);
  glass.lineTo(22, 6);
  glass.cubicTo(22, 12, 17, 14, 17, 16);
  glass.cubicTo(17, 18, 22, 20, 22, 26);
  glass.lineTo(10, 26);
  glass.cubicTo(10, 20, 15, 18, 15, 16);
  glass.cubicTo(15, 14, 10, 12, 10, 6);
  glass.closeSubpath();
  Outlined(p, glass, QColor(230, 240, 255, 235));
  // Sand running from the top bulb into a heap below.
  p.setPen(Qt::NoPen);
  p.setBrush(Gold);
  QPainterPath top;
  top.moveTo(12.5, 10);
  top.lineTo(19.5, 10);
  top.cubicTo(18.5, 12.5, 16.5, 14, 16, 15.5);
  top.cubicTo(15.5, 14, 13.5, 12.5, 12.5, 10);
  p.drawPath(top);
  p.drawRect(QRectF(15.6, 15.5, 0.8, 6));
  QPainterPath heap;
  heap.moveTo(11, 25);
  heap.cubicTo(12, 21, 20, 21, 21, 25);
  heap.closeSubpath();
  p.drawPath(heap);
  // Caps.
  QPainterPath caps;
  caps.addRoundedRect(QRectF(7, 3, 18, 3.5), 1.5, 1.5);
  caps.addRoundedRect(QRectF(7, 25.5, 18, 3.5), 1.5, 1.5);
  QLinearGradient wood(0, 0, Size, 0);
  wood.setColorAt(0, MetalDark);
  wood.setColorAt(0.5, Metal);
  wood.setColorAt(1, MetalDark);
  Outlined(p, caps, wood);
  return {number, image, QPoint(16, 16)};
}

// The computer has chosen its move: a screen with a tick; the hot spot is its middle.
GeneratedCursor ComputerReady(int number) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath body;
  body.setFillRule(Qt::WindingFill);
  body.addRoundedRect(QRectF(4, 5, 24, 17), 2.5, 2.5);
  body.addRect(QRectF(13.5, 22, 5, 3));
  body.addRoundedRect(QRectF(9, 25, 14, 3), 1.5, 1.5);
  body = body.simplified();
  Outlined(p, body, Metal);
  p.setPen(Qt::NoPen);
  p.setBrush(Screen);
  p.drawRect(QRectF(6.5, 7.5, 19, 12));
  p.setPen(QPen(ScreenGlow, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF{{10.5, 13.5}, {14.5, 17}, {21.5, 9.5}});
  return {number, image, QPoint(16, 14)};
}

}  // namespace

std::vector<GeneratedCursor> MakeCursors() {
  return {
      PlayerPointer(168, RedLight, Red),
      PlayerPointer(169, BlueLight, Blue),
      Hand(170),
      Hourglass(171),
      ComputerReady(172),
  };
}
