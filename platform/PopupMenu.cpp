#include "platform/PopupMenu.h"

namespace platform {

PopupMenu::PopupMenu(QWidget* parent) : Control(parent) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!quiet_ && Change) Change(*this);
  });
}

void PopupMenu::SetItems(const QStringList& texts) {
  const bool hadSelection = currentIndex() >= 0;
  // Qt selects the first item the moment there is one; the items come in unselected.
  quiet_ = true;
  clear();
  addItems(texts);
  setCurrentIndex(-1);
  quiet_ = false;
  if (hadSelection && Change) Change(*this);
}

void PopupMenu::SetListIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void PopupMenu::SetListIndexWithoutChange(int index) {
  quiet_ = true;
  SetListIndex(index);
  quiet_ = false;
}

}  // namespace platform
