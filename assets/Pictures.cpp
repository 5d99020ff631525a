#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "Generator.h"
#include "Palette.h"

// Draws the thirteen pictures. Sheets the game cuts into tiles (cells, banners,
// icons, markers) are laid out exactly as the drawing code takes them; pictures drawn
// over a background with no transparency of their own are kept opaque, so that they
// load as plain 32-bit pictures and draw as straight copies.

namespace {

using namespace palette;

// The board, the panel and the start button's place on it.
constexpr int FieldWidth = 432, FieldHeight = 272, Margin = 8, Tile = 16;
constexpr int PanelWidth = 432, PanelHeight = 30;
constexpr int BannerWidth = 68, BannerHeight = 230;
constexpr int ButtonX = 196, ButtonY = 6, ButtonWidth = 40, ButtonHeight = 18;
constexpr int IconSize = 20;
constexpr int MarkerWidth = 25, MarkerHeight = 20;

QImage Opaque(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Black);
  return image;
}

QImage Transparent(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QFont TextFont(int pixels, bool bold) {
  QFont font(FontFamily);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t,
                          a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// A warm wash on the left fading to a cool one on the right: each side's colour near
// its own territory.
void SideTint(QPainter& p, const QRect& r, int alpha) {
  QLinearGradient tint(r.left(), 0, r.right(), 0);
  tint.setColorAt(0.0, WithAlpha(Red, alpha));
  tint.setColorAt(0.45, WithAlpha(Red, 0));
  tint.setColorAt(0.55, WithAlpha(Blue, 0));
  tint.setColorAt(1.0, WithAlpha(Blue, alpha));
  p.fillRect(r, tint);
}

// ---- cell tiles ------------------------------------------------------------------

// The up arrow, pixel by pixel; the other three are its exact quarter turns.
constexpr std::array<const char*, Tile> UpArrow{
    "................",
    "................",
    ".......##.......",
    "......####......",
    ".....######.....",
    "....########....",
    "...##########...",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "......####......",
    "................",
    "................",
};

bool ArrowPixel(int direction, int x, int y) {
  const int last = Tile - 1;
  int ux = x, uy = y;  // the pixel of the up arrow that lands on (x, y)
  switch (direction) {
    case 1: ux = y; uy = last - x; break;         // right
    case 2: ux = last - x; uy = last - y; break;  // down
    case 3: ux = last - y; uy = x; break;         // left
    default: break;
  }
  return UpArrow[uy][ux] == '#';
}

struct TileLook {
  QColor face, faceLow, light, dark, ink, inkShade;
};

// A raised tile: light top and left edge, dark bottom and right edge, a face shaded
// from top to bottom.
void PaintTileBase(QPainter& p, int x0, int y0, const TileLook& look) {
  QLinearGradient face(0, y0 + 1, 0, y0 + Tile - 2);
  face.setColorAt(0, look.face);
  face.setColorAt(1, look.faceLow);
  p.fillRect(x0, y0, Tile, Tile, face);
  p.fillRect(x0, y0, Tile, 1, look.light);
  p.fillRect(x0, y0, 1, Tile, look.light);
  p.fillRect(x0, y0 + Tile - 1, Tile, 1, look.dark);
  p.fillRect(x0 + Tile - 1, y0, 1, Tile, look.dark);
}

void PaintArrowTile(QPainter& p, int x0, int y0, int direction, const TileLook& look) {
  PaintTileBase(p, x0, y0, look);
  // A one-pixel shade under and right of the arrow lifts it off the face.
  for (int y = 0; y < Tile; ++y)
    for (int x = 0; x < Tile; ++x)
      if (!ArrowPixel(direction, x, y) && x > 0 && y > 0 && ArrowPixel(direction, x - 1, y - 1))
        p.fillRect(x0 + x, y0 + y, 1, 1, look.inkShade);
  for (int y = 0; y < Tile; ++y)
    for (int x = 0; x < Tile; ++x)
      if (ArrowPixel(direction, x, y)) p.fillRect(x0 + x, y0 + y, 1, 1, look.ink);
}

// Territory is one field of colour, not a pile of blocks: only a faint seam between
// cells and a small stud in the middle give it grain.
void PaintTerritoryTile(QPainter& p, int x0, int y0, const QColor& face, const QColor& seam,
                        const QColor& stud) {
  p.fillRect(x0, y0, Tile, Tile, face);
  p.fillRect(x0, y0 + Tile - 1, Tile, 1, seam);
  p.fillRect(x0 + Tile - 1, y0, 1, Tile, seam);
  p.fillRect(x0 + 6, y0 + 7, 3, 1, stud);
  p.fillRect(x0 + 7, y0 + 6, 1, 3, stud);
}

// The cell just taken: a bright ring round a lighter face of the new owner's colour.
void PaintTakenTile(QPainter& p, int x0, int y0, const QColor& face, const QColor& ring,
                    const QColor& inner) {
  p.fillRect(x0, y0, Tile, Tile, face);
  p.setPen(ring);
  p.drawRect(x0, y0, Tile - 1, Tile - 1);
  p.setPen(inner);
  p.drawRect(x0 + 1, y0 + 1, Tile - 3, Tile - 3);
  p.setPen(Qt::NoPen);
  p.fillRect(x0 + 6, y0 + 6, 4, 4, WithAlpha(White, 150));
}

QImage CellPict() {
  QImage image = Opaque(6 * Tile, 2 * Tile);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Row 0: at rest.
  PaintTerritoryTile(p, 0, 0, Blue, Mix(Blue, BlueDark, 0.45), Mix(Blue, BlueLight, 0.45));
  PaintTerritoryTile(p, Tile, 0, Red, Mix(Red, RedDark, 0.45), Mix(Red, RedLight, 0.45));
  const TileLook stone{StoneLight, Stone, White, StoneDark, Ink, Mix(Stone, StoneDark, 0.55)};
  for (int d = 0; d < 4; ++d) PaintArrowTile(p, (2 + d) * Tile, 0, d, stone);
  // Row 1: the cell being removed.
  PaintTakenTile(p, 0, Tile, BlueGlow, White, Mix(BlueGlow, Blue, 0.35));
  PaintTakenTile(p, Tile, Tile, RedGlow, GoldLight, Mix(RedGlow, Red, 0.35));
  const TileLook gold{GoldLight, Gold, White, GoldDark, HotInk, Mix(Gold, GoldDark, 0.6)};
  for (int d = 0; d < 4; ++d) PaintArrowTile(p, (2 + d) * Tile, Tile, d, gold);
  return image;
}

// ---- the field's frame -------------------------------------------------------------

void Rivet(QPainter& p, double cx, double cy) {
  QRadialGradient g(cx - 0.6, cy - 0.6, 2.4);
  g.setColorAt(0, FrameShine.lighter(150));
  g.setColorAt(1, FrameRim);
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(cx, cy), 2.2, 2.2);
}

QImage FieldPict() {
  QImage image = Opaque(FieldWidth, FieldHeight);
  QPainter p(&image);
  QLinearGradient back(0, 0, 0, FieldHeight);
  back.setColorAt(0, FrameTop);
  back.setColorAt(1, FrameBottom);
  p.fillRect(image.rect(), back);
  SideTint(p, image.rect(), 110);
  // Outer rim, and a shine along the top and left.
  p.setPen(FrameRim);
  p.drawRect(0, 0, FieldWidth - 1, FieldHeight - 1);
  p.setPen(FrameShine);
  p.drawLine(1, 1, FieldWidth - 2, 1);
  p.drawLine(1, 1, 1, FieldHeight - 2);
  // The board sits in a well: dark above and left, lit below and right.
  const QRect board(Margin, Margin, FieldWidth - 2 * Margin, FieldHeight - 2 * Margin);
  p.fillRect(board, FrameRim);
  p.setPen(FrameRim);
  p.drawLine(board.left() - 1, board.top() - 1, board.right() + 1, board.top() - 1);
  p.drawLine(board.left() - 1, board.top() - 1, board.left() - 1, board.bottom() + 1);
  p.setPen(FrameShine);
  p.drawLine(board.left() - 1, board.bottom() + 1, board.right() + 1, board.bottom() + 1);
  p.drawLine(board.right() + 1, board.top() - 1, board.right() + 1, board.bottom() + 1);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (double x : {3.5, FieldWidth - 3.5})
    for (double y : {3.5, FieldHeight - 3.5}) Rivet(p, x, y);
  // The sides' colours along the margins, level with the territories.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    const int y = FieldHeight / 2 - 40 + i * 32;
    p.setBrush(Mix(Red, FrameBottom, 0.25));
    p.drawEllipse(QPointF(4, y + 8), 1.6, 1.6);
    p.setBrush(Mix(Blue, FrameBottom, 0.15));
    p.drawEllipse(QPointF(FieldWidth - 4, y + 8), 1.6, 1.6);
  }
  return image;
}

// ---- result banners --------------------------------------------------------------

void Star(QPainter& p, QPointF centre, double outer, const QColor& fill, const QColor& edge) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2 == 0) ? outer : outer * 0.45;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  p.setPen(QPen(edge, 1.0));
  p.setBrush(fill);
  p.drawPath(star);
}

void Banner(QPainter& p, int x0, const QString& text, const QColor& light, const QColor& face,
            const QColor& dark) {
  const QRectF r(x0, 0, BannerWidth, BannerHeight);
  QLinearGradient cloth(x0, 0, x0 + BannerWidth, 0);
  cloth.setColorAt(0.0, dark);
  cloth.setColorAt(0.25, face);
  cloth.setColorAt(0.5, light);
  cloth.setColorAt(0.75, face);
  cloth.setColorAt(1.0, dark);
  p.fillRect(r, cloth);
  // Gold border with a fine inner line.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(GoldDark);
  p.drawRect(QRect(x0, 0, BannerWidth, 1));
  p.drawRect(QRect(x0, BannerHeight - 1, BannerWidth, 1));
  p.drawRect(QRect(x0, 0, 1, BannerHeight));
  p.drawRect(QRect(x0 + BannerWidth - 1, 0, 1, BannerHeight));
  p.setBrush(Gold);
  p.drawRect(QRect(x0 + 1, 1, BannerWidth - 2, 2));
  p.drawRect(QRect(x0 + 1, BannerHeight - 3, BannerWidth - 2, 2));
  p.drawRect(QRect(x0 + 1, 1, 2, BannerHeight - 2));
  p.drawRect(QRect(x0 + BannerWidth - 3, 1, 2, BannerHeight - 2));
  p.setPen(GoldLight);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(x0 + 5, 5, BannerWidth - 11, BannerHeight - 11));
  p.setRenderHint(QPainter::Antialiasing, true);
  const double cx = x0 + BannerWidth / 2.0;
  Star(p, {cx, 20}, 9, Gold, GoldDark);
  Star(p, {cx, BannerHeight - 20.0}, 9, Gold, GoldDark);
  // The words run down the banner, one character under the other.
  p.setFont(TextFont(34, true));
  const double top = 36, step = (BannerHeight - 2 * top) / text.size();
  for (int i = 0; i < text.size(); ++i) {
    const QRectF cell(x0 + 4, top + i * step, BannerWidth - 8, step);
    p.setPen(WithAlpha(Black, 150));
    p.drawText(cell.translated(1.5, 1.5), Qt::AlignCenter, text.mid(i, 1));
    p.setPen(White);
    p.drawText(cell, Qt::AlignCenter, text.mid(i, 1));
  }
}

QImage ResultPict() {
  QImage image = Opaque(2 * BannerWidth, BannerHeight);
  QPainter p(&image);
  Banner(p, 0, QStringLiteral("先手の勝ち"), RedLight, Red, RedDark);
  Banner(p, BannerWidth, QStringLiteral("後手の勝ち"), BlueLight, Blue, BlueDark);
  return image;
}

// ---- the panel and its start button ----------------------------------------------

QImage PanelPict() {
  QImage image = Opaque(PanelWidth, PanelHeight);
  QPainter p(&image);
  QLinearGradient back(0, 0, 0, PanelHeight);
  back.setColorAt(0, PanelTop);
  back.setColorAt(1, PanelBottom);
  p.fillRect(image.rect(), back);
  SideTint(p, image.rect(), 90);
  p.fillRect(0, 0, PanelWidth, 1, FrameShine);
  p.fillRect(0, PanelHeight - 1, PanelWidth, 1, FrameRim);
  // Recessed seats for the icons and the two name plates.
  p.setRenderHint(QPainter::Antialiasing, true);
  auto seat = [&](QRectF r, double radius) {
    p.setPen(QPen(WithAlpha(FrameShine, 120), 1));
    p.setBrush(WithAlpha(FrameRim, 150));
    p.drawRoundedRect(r, radius, radius);
  };
  seat(QRectF(4.5, 4.5, IconSize + 3, IconSize + 3), 4);
  seat(QRectF(PanelWidth - IconSize - 7.5, 4.5, IconSize + 3, IconSize + 3), 4);
  seat(QRectF(56.5, 2.5, 138, PanelHeight - 5), 5);
  seat(QRectF(237.5, 2.5, 138, PanelHeight - 5), 5);
  return image;
}

enum class ButtonLook { Disabled, Normal, Pushed };

QImage StartButton(ButtonLook look) {
  // Opaque, with the panel's own pixels round the rounded corners, so the button
  // shows the same whichever of its pictures is drawn over which.
  const QImage panel = PanelPict();
  QImage image = panel.copy(ButtonX, ButtonY, ButtonWidth, ButtonHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF body(0.5, 0.5, ButtonWidth - 1, ButtonHeight - 1);
  QLinearGradient face(0, 0, 0, ButtonHeight);
  QColor edge = ButtonEdge, label = ButtonLabel;
  int shift = 0;
  switch (look) {
    case ButtonLook::Disabled:
      face.setColorAt(0, DisabledFace.lighter(115));
      face.setColorAt(1, DisabledFace);
      edge = DisabledEdge;
      label = DisabledLabel;
      break;
    case ButtonLook::Normal:
      face.setColorAt(0, ButtonFaceLight);
      face.setColorAt(0.5, ButtonFace);
      face.setColorAt(1, ButtonFacePushed);
      break;
    case ButtonLook::Pushed:
      face.setColorAt(0, ButtonFacePushed.darker(115));
      face.setColorAt(1, ButtonFace);
      shift = 1;
      break;
  }
  p.setPen(QPen(edge, 1));
  p.setBrush(face);
  p.drawRoundedRect(body, 5, 5);
  if (look == ButtonLook::Normal) {
    p.setPen(QPen(WithAlpha(White, 170), 1));
    p.drawLine(QPointF(5, 1.5), QPointF(ButtonWidth - 5, 1.5));
  }
  p.setFont(TextFont(12, true));
  p.setPen(label);
  p.drawText(QRectF(shift, shift, ButtonWidth, ButtonHeight), Qt::AlignCenter,
             QStringLiteral("勝負"));
  return image;
}

// Dark where the button answers the mouse: the button's own rounded shape.
QImage ButtonMask() {
  QImage image = Opaque(ButtonWidth, ButtonHeight);
  image.fill(White);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Black);
  p.drawRoundedRect(QRect(0, 0, ButtonWidth, ButtonHeight), 5, 5);
  return image;
}

// ---- player icons and turn markers -------------------------------------------------

void Badge(QPainter& p, QPointF origin, const QColor& light, const QColor& face,
           const QColor& dark) {
  QLinearGradient g(origin.x(), origin.y(), origin.x(), origin.y() + IconSize);
  g.setColorAt(0, light);
  g.setColorAt(0.6, face);
  g.setColorAt(1, dark);
  p.setPen(QPen(dark.darker(130), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(origin.x() + 0.5, origin.y() + 0.5, IconSize - 1, IconSize - 1), 4, 4);
}

void Person(QPainter& p, QPointF o) {
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(Black, 80));
  p.drawEllipse(QPointF(o.x() + 10.5, o.y() + 7.5), 3.6, 3.6);
  p.drawRoundedRect(QRectF(o.x() + 4.5, o.y() + 12.5, 12, 7), 4, 4);
  p.setBrush(White);
  p.drawEllipse(QPointF(o.x() + 10, o.y() + 7), 3.6, 3.6);
  QPainterPath body;
  body.moveTo(o.x() + 3.5, o.y() + 18.5);
  body.cubicTo(o.x() + 3.5, o.y() + 12, o.x() + 16.5, o.y() + 12, o.x() + 16.5, o.y() + 18.5);
  body.closeSubpath();
  p.drawPath(body);
}

void Computer(QPainter& p, QPointF o) {
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(Black, 80));
  p.drawRoundedRect(QRectF(o.x() + 3.5, o.y() + 4.5, 14, 10), 1.5, 1.5);
  p.setBrush(White);
  p.drawRoundedRect(QRectF(o.x() + 3, o.y() + 4, 14, 10), 1.5, 1.5);
  p.drawRect(QRectF(o.x() + 8.5, o.y() + 14, 3, 2));
  p.drawRoundedRect(QRectF(o.x() + 5.5, o.y() + 15.5, 9, 2), 1, 1);
  p.setBrush(Screen);
  p.drawRect(QRectF(o.x() + 4.5, o.y() + 5.5, 11, 7));
  p.setPen(QPen(ScreenGlow, 1));
  p.drawLine(QPointF(o.x() + 6, o.y() + 7.5), QPointF(o.x() + 11, o.y() + 7.5));
  p.drawLine(QPointF(o.x() + 6, o.y() + 10.5), QPointF(o.x() + 13, o.y() + 10.5));
}

// Column 0 the left (first) player, column 1 the right; row 0 a person, row 1 the
// computer player.
QImage PlayerPict() {
  QImage image = Transparent(2 * IconSize, 2 * IconSize);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int type = 0; type < 2; ++type) {
    for (int side = 0; side < 2; ++side) {
      const QPointF o(side * IconSize, type * IconSize);
      if (side == 0)
        Badge(p, o, RedLight, Red, RedDark);
      else
        Badge(p, o, BlueLight, Blue, BlueDark);
      if (type == 0)
        Person(p, o);
      else
        Computer(p, o);
    }
  }
  return image;
}

// A gold pointer aimed at the player who is to move: row 0 points left at the left
// icon, row 1 right at the right icon.
QImage TurnPict() {
  QImage left = Transparent(MarkerWidth, MarkerHeight);
  {
    QPainter p(&left);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cy = MarkerHeight / 2.0;
    for (int i = 2; i >= 1; --i) {  // fading chevrons trailing the pointer
      const double x = 12 + i * 5.0;
      p.setPen(QPen(WithAlpha(Gold, 220 - i * 70), 2.0, Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF{{x + 3.5, cy - 5}, {x, cy}, {x + 3.5, cy + 5}});
    }
    QPolygonF head{{1.5, cy}, {12.5, cy - 7.5}, {12.5, cy + 7.5}};
    QLinearGradient g(0, cy - 7, 0, cy + 7);
    g.setColorAt(0, GoldLight);
    g.setColorAt(1, Gold);
    p.setPen(QPen(GoldDark, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPolygon(head);
  }
  QImage image = Transparent(MarkerWidth, 2 * MarkerHeight);
  QPainter p(&image);
  p.drawImage(0, 0, left);
  p.drawImage(0, MarkerHeight, left.mirrored(true, false));
  return image;
}

// ---- About window ---------------------------------------------------------------

// The program's icon: a little board, red and blue territories round arrow blocks.
QImage IconPict() {
  QImage image = Transparent(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(FrameRim, 1));
  QLinearGradient back(0, 0, 0, 32);
  back.setColorAt(0, FrameTop);
  back.setColorAt(1, FrameBottom);
  p.setBrush(back);
  p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int cell = 6, origin = 4;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int x = origin + col * cell, y = origin + row * cell;
      QColor face = Stone;
      if (col == 0) face = Red;
      if (col == 3) face = Blue;
      if (col == 1 && row == 1) face = Red;  // a block just taken by the left side
      if (col == 2 && row == 2) face = Gold;
      p.fillRect(x, y, cell, cell, face);
      p.fillRect(x, y, cell, 1, face.lighter(125));
      p.fillRect(x, y + cell - 1, cell, 1, face.darker(140));
      p.fillRect(x + cell - 1, y, 1, cell, face.darker(140));
      if (face == Stone || face == Gold) {
        // A 5 x 5 arrow, up or right by turns.
        static constexpr const char* Up[5] = {"..#..", ".###.", "#####", "..#..", "..#.."};
        const QColor ink = face == Gold ? HotInk : Ink;
        const bool up = (row + col) % 2 == 0;
        for (int v = 0; v < 5; ++v)
          for (int u = 0; u < 5; ++u)
            if ((up ? Up[v][u] : Up[4 - u][v]) == '#') p.fillRect(x + u, y + v, 1, 1, ink);
      }
    }
  }
  return image;
}

// The maker's picture: a quill over a moor at dusk.
QImage QuillmoorPict() {
  QImage image = Transparent(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
  p.setClipPath(frame);
  QLinearGradient sky(0, 0, 0, 32);
  sky.setColorAt(0, Dusk);
  sky.setColorAt(0.75, DuskLight);
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(GoldLight);
  p.drawEllipse(QPointF(23, 8), 3.5, 3.5);
  QPainterPath far;
  far.moveTo(0, 24);
  far.cubicTo(8, 18, 16, 22, 32, 19);
  far.lineTo(32, 32);
  far.lineTo(0, 32);
  p.setBrush(MoorDark);
  p.drawPath(far);
  QPainterPath near;
  near.moveTo(0, 28);
  near.cubicTo(10, 23, 22, 29, 32, 25);
  near.lineTo(32, 32);
  near.lineTo(0, 32);
  p.setBrush(Moor);
  p.drawPath(near);
  // The quill, leaning right, its nib on the moor.
  QPainterPath vane;
  vane.moveTo(9, 27);
  vane.cubicTo(8, 16, 16, 6, 26, 3);
  vane.cubicTo(22, 10, 18, 20, 9, 27);
  p.setBrush(Quill);
  p.setPen(QPen(WithAlpha(Ink, 160), 0.8));
  p.drawPath(vane);
  p.setPen(QPen(Ink, 1.0));
  p.drawLine(QPointF(8, 29), QPointF(22, 8));
  p.setClipping(false);
  p.setPen(QPen(FrameRim, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  return image;
}

// Badges of 16 x 8 in a column, each naming a system in a 3 x 5 pixel font; this
// build's badge is the one at y 32.
constexpr int GlyphWidth = 3, GlyphHeight = 5;

// 3 x 5 glyphs, rows top to bottom.
struct TinyGlyph {
  char c;
  const char* rows[GlyphHeight];
};
constexpr TinyGlyph TinyFont[] = {
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
};

void TinyText(QPainter& p, int x, int y, const char* text, const QColor& color) {
  for (; *text; ++text, x += GlyphWidth + 1) {
    for (const TinyGlyph& g : TinyFont) {
      if (g.c != *text) continue;
      for (int row = 0; row < GlyphHeight; ++row)
        for (int col = 0; col < GlyphWidth; ++col)
          if (g.rows[row][col] == '#') p.fillRect(x + col, y + row, 1, 1, color);
    }
  }
}

QImage TargetSystemPict() {
  struct Row {
    const char* name;
    QColor face;
  };
  const Row rows[] = {{"PPC", MetalDark}, {"X86", MetalDark}, {"A32", MetalDark},
                      {"A64", MetalDark}, {"X64", Blue}};
  QImage image = Transparent(16, 8 * 5);
  QPainter p(&image);
  for (int i = 0; i < 5; ++i) {
    const int y = 8 * i;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(rows[i].face.darker(160), 1));
    p.setBrush(rows[i].face);
    p.drawRoundedRect(QRectF(0.5, y + 0.5, 15, 7), 2, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    TinyText(p, 3, y + 1, rows[i].name, White);
  }
  return image;
}

}  // namespace

std::vector<GeneratedPicture> MakePictures() {
  return {
      {"CellPict.png", CellPict()},
      {"FieldPict.png", FieldPict()},
      {"ResultPict.png", ResultPict()},
      {"PanelPict.png", PanelPict()},
      {"PlayerPict.png", PlayerPict()},
      {"TurnPict.png", TurnPict()},
      {"ButtonPictD.png", StartButton(ButtonLook::Disabled)},
      {"ButtonPictN.png", StartButton(ButtonLook::Normal)},
      {"ButtonPictR.png", StartButton(ButtonLook::Pushed)},
      {"ButtonPictM.png", ButtonMask()},
      {"IconPict.png", IconPict()},
      {"QuillmoorPict.png", QuillmoorPict()},
      {"TargetSystemPict.png", TargetSystemPict()},
  };
}
