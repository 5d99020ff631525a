#pragma once
#include <QLineEdit>
#include <QString>

#include "platform/ControlStyle.h"

namespace platform {

// A one-line text field: bordered, black text on white, editable, of any length. Its
// text is kept exactly as typed or set, tabs and line breaks included.
class TextField : public Control<QLineEdit> {
 public:
  explicit TextField(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }

};

}  // namespace platform
