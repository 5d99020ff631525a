/*
 * Applies the shared control settings: a font built on the application font, and a focus policy
 * that makes a control a tab stop or not.
 */
#include "platform/ControlStyle.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void ApplyTextFont(QWidget& control, const QString& family, int size, bool bold) {
  QFont font = QApplication::font();
  if (!family.isEmpty() && family != QLatin1String("System")) font.setFamily(family);
  // A size of zero or less keeps the application font's size.
  if (size > 0) font.setPixelSize(size);
  font.setBold(bold);
  control.setFont(font);
}

void ApplyTabStop(QWidget& control, bool on) {
  control.setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace platform
