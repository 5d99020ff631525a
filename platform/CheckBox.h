#pragma once
#include <QCheckBox>
#include <QString>
#include <functional>

#include "platform/ControlStyle.h"

namespace platform {

// A check box. Action is raised on every change of its value, whether the user clicked
// it or code called SetValue, so both take the same path; setting the value it already
// has changes nothing and raises nothing.
class CheckBox : public Control<QCheckBox> {
 public:
  explicit CheckBox(QWidget* parent = nullptr);

  std::function<void(CheckBox& sender)> Action;

  bool Value() const { return isChecked(); }
  void SetValue(bool on) { setChecked(on); }

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

};

}  // namespace platform
