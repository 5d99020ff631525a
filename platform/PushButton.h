#pragma once
#include <QPushButton>
#include <QString>
#include <functional>

#include "platform/ControlStyle.h"

namespace platform {

// A push button. Action is raised once for each press (a click, or the space key while
// it has the focus; never while disabled). It is never the default button of its
// window, nor made one by taking the focus, so the return key never presses it.
class PushButton : public Control<QPushButton> {
 public:
  explicit PushButton(QWidget* parent = nullptr);

  std::function<void(PushButton& sender)> Action;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

};

}  // namespace platform
