#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <functional>

#include "platform/ControlStyle.h"

namespace platform {

// A multi-line plain text area. Its text uses CR as the line end, as every text of
// the program does; Qt's own line breaks never leak out of Text(). TextChange is
// raised for every change of the text, typed or set by code.
class TextArea : public QPlainTextEdit {
 public:
  explicit TextArea(QWidget* parent = nullptr);

  std::function<void(TextArea& sender)> TextChange;

  QString Text() const;
  void SetText(const QString& crText);

  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }
  void SetTextFont(const QString& family, int size) { ApplyTextFont(*this, family, size); }
  void SetBorder(bool on);
  // Without a horizontal scroll bar the lines wrap at the area's width.
  void SetScrollbars(bool vertical, bool horizontal);
  // When off, the tab key moves the focus instead of typing a tab.
  void SetAcceptTabs(bool on) { setTabChangesFocus(!on); }
  // Whether a selection stays visible while the area is not the active one.
  void SetHideSelection(bool hide);
  void SetFocusRing(bool on) { setAttribute(Qt::WA_MacShowFocusRect, on); }
};

}  // namespace platform
