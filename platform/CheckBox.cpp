/*
 * Passes every toggled signal on to Action, when one is set.
 */
#include "platform/CheckBox.h"

namespace platform {

CheckBox::CheckBox(QWidget* parent) : Control(parent) {
  connect(this, &QCheckBox::toggled, this, [this] {
    if (Action) Action(*this);
  });
}

}  // namespace platform
