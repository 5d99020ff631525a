/*
 * Paints a filled widget with a one-pixel outline; each colour setter schedules a repaint.
 */
#include "platform/Rectangle.h"

#include <QPainter>

namespace platform {

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // paintEvent covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Rectangle::SetFillColor(const QColor& color) {
  fill_ = color;
  update();
}

void Rectangle::SetBorderColor(const QColor& color) {
  border_ = color;
  update();
}

void Rectangle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  if (width() > 0 && height() > 0) {
    painter.setPen(QPen(border_, 0));
    // For a 10 by 10 widget the outline runs from 0 to 9, inside the edges.
    painter.drawRect(0, 0, width() - 1, height() - 1);
  }
}

}  // namespace platform
