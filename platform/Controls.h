#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <functional>
#include <vector>

namespace platform {

// Text settings shared by the controls below. "System" (or an empty family) means
// the platform's own interface font; sizes are in pixels, the unit of Graphics.
void ApplyTextFont(QWidget& control, const QString& family, int size, bool bold = false);

// A one-line or wrapping static text.
class Label : public QLabel {
 public:
  explicit Label(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  void SetTextFont(const QString& family, int size, bool bold = false) {
    ApplyTextFont(*this, family, size, bold);
  }
  void SetTextColor(const QColor& color);
  void SetMultiline(bool on) { setWordWrap(on); }
  void SetSelectable(bool on);
};

// A tab panel whose tabs each show the controls placed on them. Change is raised
// whenever the shown tab changes, whether the user clicked a tab or code called
// SetValue, so both take the same path.
class TabPanel : public QTabWidget {
 public:
  explicit TabPanel(QWidget* parent = nullptr);

  std::function<void(TabPanel& sender)> Change;

  // One tab per caption; the design text separates them with CR.
  void SetCaptions(const QString& crSeparated);
  int PanelCount() const { return count(); }
  QString Caption(int panel) const { return tabText(panel); }

  int Value() const { return currentIndex(); }
  // An index outside the tabs is ignored.
  void SetValue(int panel);

  void SetTextFont(const QString& family, int size) { ApplyTextFont(*this, family, size); }
  void SetSmallTabs(bool on);

  // Puts a control on a tab at a rectangle given in the coordinates of the widget the
  // panel sits on (the form), as forms are designed; it stays there whatever the tab
  // bar's height.
  void Place(QWidget* control, int panel, const QRect& inForm);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QPointer<QWidget> control;
    int panel;
    QRect inForm;
  };
  void PlaceAll();
  std::vector<Placement> placed_;
};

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
