/*
 * Declares a static text label over QLabel whose font, colour, wrapping and selectability are set
 * through calls of its own.
 */
#pragma once
#include <QColor>
#include <QLabel>
#include <QString>

#include "platform/ControlStyle.h"

namespace platform {

// A one-line or wrapping static text.
class Label : public QLabel {
 public:
  explicit Label(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  void SetTextFont(const QString& family, int size, bool bold = false) {
    // The font goes through ControlStyle's shared helper.
    ApplyTextFont(*this, family, size, bold);
  }
  void SetTextColor(const QColor& color);
  void SetMultiline(bool on) { setWordWrap(on); }
  void SetSelectable(bool on);
};

}  // namespace platform
