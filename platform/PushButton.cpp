/*
 * Wires the button's clicked signal to Action, and keeps it from being the default button.
 */
#include "platform/PushButton.h"

namespace platform {

PushButton::PushButton(QWidget* parent) : Control(parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Action) Action(*this);
  });
}

}  // namespace platform
