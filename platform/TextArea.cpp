/*
 * Adapts a QPlainTextEdit to the program's text conventions. Text goes in and out with CR as the
 * line end, every change is reported through TextChange, and the border, scroll bar, wrapping and
 * inactive-selection settings map onto Qt frame, policy and palette properties.
 */
#include "platform/TextArea.h"

#include <QApplication>
#include <QPalette>

namespace platform {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  // textChanged fires for typed edits and for setPlainText alike; when no TextChange is set, the
  // change is simply not reported.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (TextChange) TextChange(*this);
  });
}

QString TextArea::Text() const {
  QString text = toPlainText();
  // toPlainText separates lines with LF, so "a\nb" leaves here as "a\rb".
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text;
}

void TextArea::SetText(const QString& crText) {
  QString text = crText;
  // CRLF pairs are collapsed first so one pair does not become two breaks: "a\r\nb" becomes
  // "a\rb", a single line break.
  text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  // Qt starts a new line at CR as at LF.
  setPlainText(text);
}

void TextArea::SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::SetScrollbars(bool vertical, bool horizontal) {
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Without a horizontal scroll bar, lines wrap at the widget's width.
  setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextArea::SetHideSelection(bool hide) {
  QPalette p = palette();
  const QPalette active = QApplication::palette(this);
  // Hiding paints the inactive highlight in the inactive base colour and its text in the plain
  // text colour, so an unfocused selection looks unselected; showing takes both colours back from
  // the application palette.
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             hide ? p.color(QPalette::Inactive, QPalette::Base)
                  : active.color(QPalette::Inactive, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             hide ? p.color(QPalette::Inactive, QPalette::Text)
                  : active.color(QPalette::Inactive, QPalette::HighlightedText));
  setPalette(p);
}

}  // namespace platform
