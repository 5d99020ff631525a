/*
 * Adapts a Qt widget to the Event_ callbacks. Painting draws the backdrop first, then Event_Paint.
 * Only left-button presses, drags and releases are passed on, in the widget's own coordinates. A
 * press answered with true sets tracking_, and that flag lets the following drag and release
 * through. Moves with no button held go to Event_MouseMove.
 */
#include "platform/Canvas.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

#include "platform/MouseCursor.h"

namespace platform {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  // Tracking is on so that moves with no button held reach Event_MouseMove.
  setMouseTracking(true);
  // The widget paints every pixel itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::Open() {
  if (opened_) return;
  opened_ = true;
  Event_Open();
}

const QWidget* Canvas::ContentArea() const {
  // A main window's own coordinates include its menu bar; its content starts below.
  if (const auto* main = qobject_cast<const QMainWindow*>(window()))
    if (const QWidget* content = main->centralWidget(); content && content->isAncestorOf(this))
      return content;
  // For any other window, or for a canvas outside the central widget, positions are measured from
  // the window itself.
  return window();
}

int Canvas::Left() const { return mapTo(ContentArea(), QPoint(0, 0)).x(); }

int Canvas::Top() const { return mapTo(ContentArea(), QPoint(0, 0)).y(); }

int Canvas::MouseX() const { return ContentArea()->mapFromGlobal(QCursor::pos()).x(); }

int Canvas::MouseY() const { return ContentArea()->mapFromGlobal(QCursor::pos()).y(); }

namespace {
std::optional<bool>& TestMouseButtonDown() {
  static std::optional<bool> down;
  return down;
}
}  // namespace

bool Canvas::MouseButtonDown() {
  // A value set by tests takes precedence over the system's button state.
  if (TestMouseButtonDown()) return *TestMouseButtonDown();
  return QApplication::mouseButtons() != Qt::NoButton;
}

void Canvas::SetMouseButtonDownForTests(std::optional<bool> down) { TestMouseButtonDown() = down; }

void Canvas::Refresh(bool) { update(); }

void Canvas::UpdateWindowNow() { window()->repaint(); }

void Canvas::SetMouseCursor(const MouseCursor* cursor) {
  cursor_ = cursor;
  if (cursor)
    setCursor(cursor->Cursor());
  else
    unsetCursor();
}

void Canvas::SetBackdrop(const Picture* picture) {
  backdrop_ = picture;
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Graphics g(painter);
  if (backdrop_) g.DrawPicture(backdrop_, 0, 0);
  Event_Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // The answer decides whether the drag and release that follow are delivered.
  tracking_ = Event_MouseDown(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->buttons() & Qt::LeftButton) {
    if (tracking_) Event_MouseDrag(p.x(), p.y());
  } else {
    Event_MouseMove(p.x(), p.y());
  }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  // Clearing tracking_ first means a second release with no new press is ignored.
  if (event->button() != Qt::LeftButton || !tracking_) return;
  tracking_ = false;
  const QPoint p = event->position().toPoint();
  Event_MouseUp(p.x(), p.y());
}

void Canvas::enterEvent(QEnterEvent*) { Event_MouseEnter(); }

void Canvas::leaveEvent(QEvent*) { Event_MouseExit(); }

}  // namespace platform
