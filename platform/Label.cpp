/*
 * Builds the label as unselectable, left-aligned, vertically centred plain text, and recolours it
 * through a copy of its palette.
 */
#include "platform/Label.h"

#include <QPalette>

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent) {
  // Plain text shows any markup in a caption exactly as written.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetSelectable(false);
}

void Label::SetTextColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

void Label::SetSelectable(bool on) {
  setTextInteractionFlags(on ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

}  // namespace platform
