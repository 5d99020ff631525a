#pragma once
#include <QString>

class QWidget;

namespace platform {

// What every control shares.

// "System" (or an empty family) means the platform's own interface font; sizes are in
// pixels, the unit of Graphics.
void ApplyTextFont(QWidget& control, const QString& family, int size, bool bold = false);

// A tab stop takes the focus by the tab key and by a click; any other control that can
// take the focus takes it only by a click, so the tab key passes it by.
void ApplyTabStop(QWidget& control, bool on);

// The operations every control of a form answers, over its Qt widget.
template <typename QtWidget>
class Control : public QtWidget {
 public:
  using QtWidget::QtWidget;

  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool on) { this->setEnabled(on); }
  void SetTextFont(const QString& family, int size, bool bold = false) {
    ApplyTextFont(*this, family, size, bold);
  }
  void SetTabStop(bool on) { ApplyTabStop(*this, on); }
};

}  // namespace platform
