/*
 * Implements the label, tab panel and text area controls over their Qt widgets. Text crosses the
 * interface with CR line breaks and is converted to and from Qt's LF. A tab panel keeps each
 * placed control with its rectangle in form coordinates. It moves them all again after showing or
 * resizing, whenever the pages may have moved.
 */
#include "platform/Controls.h"

#include <QApplication>
#include <QPalette>
#include <QTabBar>

namespace platform {

void ApplyTextFont(QWidget& control, const QString& family, int size, bool bold) {
  QFont font = QApplication::font();
  if (!family.isEmpty() && family != QLatin1String("System")) font.setFamily(family);
  if (size > 0) font.setPixelSize(size);
  font.setBold(bold);
  control.setFont(font);
}

Label::Label(QWidget* parent) : QLabel(parent) {
  // Plain text, so a caption that contains markup characters shows as typed.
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

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (Change) Change(*this);
  });
}

void TabPanel::SetCaptions(const QString& crSeparated) {
  // Each CR-separated caption becomes one page; an empty string still gives one untitled page.
  for (const QString& caption : crSeparated.split(QLatin1Char('\r'))) {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    addTab(page, caption);
  }
}

void TabPanel::SetValue(int panel) {
  // An index out of range is ignored and the current page stays.
  if (panel >= 0 && panel < count()) setCurrentIndex(panel);
}

void TabPanel::SetSmallTabs(bool on) {
  // Tabs that do not expand take only their text's width, and eliding is off so captions are never
  // cut short.
  tabBar()->setExpanding(!on);
  tabBar()->setElideMode(Qt::ElideNone);
}

void TabPanel::Place(QWidget* control, int panel, const QRect& inForm) {
  if (!control || panel < 0 || panel >= count()) return;
  // The page becomes the control's parent, so the control shows only while its page does.
  control->setParent(widget(panel));
  placed_.push_back({control, panel, inForm});
  PlaceAll();
  control->show();
}

void TabPanel::PlaceAll() {
  for (const Placement& p : placed_) {
    QWidget* page = widget(p.panel);
    // An entry whose control now has another parent is skipped but kept in the list.
    if (!p.control || !page || p.control->parentWidget() != page) continue;
    // Example: with a page at (4, 30) on the form, a rectangle at (20, 50) places the control at
    // (16, 20) on the page.
    QWidget* form = parentWidget() ? parentWidget() : this;
    const QPoint pageOnForm = page->mapTo(form, QPoint(0, 0));
    p.control->setGeometry(p.inForm.translated(-pageOnForm));
  }
}

// The pages get their final place only when the panel is laid out, which Qt does on
// showing and resizing; the controls follow afterwards.
void TabPanel::showEvent(QShowEvent* event) {
  QTabWidget::showEvent(event);
  PlaceAll();
}

void TabPanel::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  PlaceAll();
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (TextChange) TextChange(*this);
  });
}

QString TextArea::Text() const {
  QString text = toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text;
}

void TextArea::SetText(const QString& crText) {
  QString text = crText;
  // CRLF pairs become single CRs first, so that they do not make two line breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  // Qt starts a new line at CR as at LF.
  setPlainText(text);
}

void TextArea::SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::SetScrollbars(bool vertical, bool horizontal) {
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Without a horizontal bar, lines wrap at the widget's width instead.
  setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextArea::SetHideSelection(bool hide) {
  QPalette p = palette();
  const QPalette active = QApplication::palette(this);
  // Hiding paints the inactive selection in the base and text colours, so it vanishes when the
  // control loses focus. Showing takes the colours back from the application palette.
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             hide ? p.color(QPalette::Inactive, QPalette::Base)
                  : active.color(QPalette::Inactive, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             hide ? p.color(QPalette::Inactive, QPalette::Text)
                  : active.color(QPalette::Inactive, QPalette::HighlightedText));
  setPalette(p);
}

}  // namespace platform
