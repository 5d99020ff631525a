#pragma once
#include <QColor>
#include <QWidget>

namespace platform {

// A filled rectangle with a 1-pixel border just inside its edges. It only draws: clicks
// on it go on to the window, and it never takes the focus.
class Rectangle : public QWidget {
 public:
  explicit Rectangle(QWidget* parent = nullptr);

  QColor FillColor() const { return fill_; }
  void SetFillColor(const QColor& color);
  QColor BorderColor() const { return border_; }
  void SetBorderColor(const QColor& color);

  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on) { setEnabled(on); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_ = Qt::white;
  QColor border_ = Qt::black;
};

}  // namespace platform
