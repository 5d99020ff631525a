#pragma once
#include <QWidget>
#include <optional>

#include "platform/Picture.h"

namespace platform {

class MouseCursor;

// A canvas control. Its owner calls Open once when the window opens; the platform
// then delivers paint and mouse events to the Event_ methods, in the control's own
// coordinates. A press answered with true brings the drag and release that follow.
class Canvas : public QWidget {
 public:
  explicit Canvas(QWidget* parent = nullptr);

  void Open();
  bool IsOpen() const { return opened_; }

  // The position in the coordinates of the window's content, below any menu bar.
  int Left() const;
  int Top() const;
  int Width() const { return width(); }
  int Height() const { return height(); }
  // The mouse position now, in the same coordinates as Left and Top.
  int MouseX() const;
  int MouseY() const;
  static bool MouseButtonDown();
  // Synthetic test events do not reach the system's button state: tests say it here.
  // Empty asks the system again.
  static void SetMouseButtonDownForTests(std::optional<bool> down);

  // Asks for a repaint; the background is never erased here, the whole control is
  // always drawn.
  void Refresh(bool eraseBackground = false);
  // Has the control's window paint pending updates at once.
  void UpdateWindowNow();

  // Null shows the standard cursor.
  void SetMouseCursor(const MouseCursor* cursor);
  const MouseCursor* RefMouseCursor() const { return cursor_; }

  // A picture drawn under everything else; null for none.
  void SetBackdrop(const Picture* picture);
  const Picture* Backdrop() const { return backdrop_; }

 protected:
  virtual void Event_Open() {}
  virtual void Event_Paint(Graphics&) {}
  virtual bool Event_MouseDown(int, int) { return false; }
  virtual void Event_MouseDrag(int, int) {}
  virtual void Event_MouseUp(int, int) {}
  virtual void Event_MouseMove(int, int) {}
  virtual void Event_MouseEnter() {}
  virtual void Event_MouseExit() {}

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  const QWidget* ContentArea() const;

  bool opened_ = false;
  bool tracking_ = false;  // a press was answered with true
  const MouseCursor* cursor_ = nullptr;
  const Picture* backdrop_ = nullptr;
};

}  // namespace platform
