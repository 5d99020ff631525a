#include "platform/TextField.h"

#include <QPalette>
#include <limits>

namespace platform {

TextField::TextField(QWidget* parent) : Control(parent) {
  setFrame(true);
  // Qt's own limit is 32767 characters.
  setMaxLength(std::numeric_limits<int>::max());
  QPalette colours = palette();
  // A disabled field keeps the style's dimmed colours.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Base, Qt::white);
    colours.setColor(group, QPalette::Text, Qt::black);
  }
  setPalette(colours);
}

}  // namespace platform
