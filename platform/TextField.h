#pragma once
#include <QLineEdit>
#include <QString>

#include "platform/ControlStyle.h"

namespace platform {

// A one-line text field: bordered, black text on white, editable, of any length. Its
// text is kept exactly as typed or set, tabs and line breaks included.
class TextField : public QLineEdit {
 public:
  explicit TextField(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }

  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on) { setEnabled(on); }
  void SetTextFont(const QString& family, int size, bool bold = false) {
    ApplyTextFont(*this, family, size, bold);
  }
  void SetTabStop(bool on) { ApplyTabStop(*this, on); }
};

}  // namespace platform
