/*
 * Runs the life cycle of a top-level window. Construction registers it with Application. Open
 * binds the menu handlers, opens child canvases and list boxes, raises Event_Open and shows the
 * window. Close raises Event_Close, leaves the window list, ends any modal loop and schedules
 * deletion. Qt's close, activation, key and mouse events are routed into the Event_ hooks, and
 * Ctrl key combinations are first matched against the menu bar in use. Because a hook may close or
 * delete the window, Open, Close and ShowModal check closed_ and a QPointer after each call out.
 */
#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"

namespace platform {
namespace {
// Depth-first search over the menu tree in menu order: each item's own shortcut is tested before
// its submenu. Only the first chord of a sequence is compared, so "Ctrl+K, Ctrl+S" is found by
// Ctrl+K. Returns null when nothing matches.
MenuItem* FindByShortcut(MenuItem& item, const QKeyCombination& combo) {
  for (int32_t i = 0; i < item.Count(); ++i) {
    MenuItem* child = item.Item(i);
    const QString sequence = child->ShortcutSequence();
    if (!sequence.isEmpty()) {
      const QKeySequence keys(sequence);
      if (!keys.isEmpty() && keys[0] == combo) return child;
    }
    if (MenuItem* found = FindByShortcut(*child, combo)) return found;
  }
  return nullptr;
}
}  // namespace

// content_ is a child of the window, so Qt deletes it along with the window.
Window::Window() : content_(new QWidget(this)) {
  setCentralWidget(content_);
  // The window takes exactly the size of its menu bar and content.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ApplyFlags();
  Application::RegisterWindow(this);
}

Window::~Window() { Application::UnregisterWindow(this); }

void Window::SetTitle(const QString& title) { setWindowTitle(title); }

void Window::SetContentSize(int32_t width, int32_t height) {
  // Negative sizes clamp to zero; adjustSize then refits the fixed-size window around the menu bar
  // and content.
  content_->setFixedSize(width < 0 ? 0 : width, height < 0 ? 0 : height);
  adjustSize();
}

int32_t Window::ContentWidth() const { return content_->width(); }
int32_t Window::ContentHeight() const { return content_->height(); }

void Window::SetFrame(int32_t kind) {
  frame_ = kind;
  ApplyFlags();
}

void Window::SetCloseButton(bool on) {
  closeButton_ = on;
  ApplyFlags();
}

void Window::SetMinimizeButton(bool on) {
  minimizeButton_ = on;
  ApplyFlags();
}

// CustomizeWindowHint drops the default title-bar buttons, so only the listed hints appear: a
// modal dialog gets no close or minimise button, and a document window gets just the ones switched
// on.
void Window::ApplyFlags() {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (frame_ == FrameModalDialog) {
    flags |= Qt::Dialog;
  } else {
    flags |= Qt::Window;
    if (closeButton_) flags |= Qt::WindowCloseButtonHint;
    if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  }
  // Visibility is read before setWindowFlags, which hides the window.
  const bool shown = isVisible();
  setWindowFlags(flags);
  if (shown) show();  // Qt hides a window whose flags change
}

void Window::SetBackColor(const QColor& color) {
  QPalette p = content_->palette();
  p.setColor(QPalette::Window, color);
  content_->setPalette(p);
  content_->setAutoFillBackground(true);
}

void Window::SetMenuBar(MenuBar* bar) {
  if (bar == menuBar_) return;
  menuBar_ = bar;
  setMenuBar(bar ? bar->MakeWidget() : nullptr);
  adjustSize();
}

void Window::Open() {
  // Open runs at most once and never after Close.
  if (opened_ || closed_) return;
  opened_ = true;
  AddMenuHandlers();
  QPointer<Window> self(this);
  // Every control opens before its window.
  for (QWidget* child : content_->findChildren<QWidget*>()) {
    if (auto* canvas = dynamic_cast<Canvas*>(child)) canvas->Open();
    if (auto* list = dynamic_cast<ListBox*>(child)) list->RaiseOpen();
    // A control's open handler may close or delete the window; the loop then stops at once, and
    // Event_Open is not raised.
    if (!self || closed_) return;
  }
  Event_Open();
  if (self && !closed_ && visibleAtOpen_) Show();
}

void Window::Close() {
  if (closed_) return;
  closed_ = true;
  QPointer<Window> self(this);
  // Event_Close is raised only for a window that was opened.
  if (opened_) Event_Close();
  // Event_Close may have deleted the window; nothing more is touched then.
  if (!self) return;
  Application::UnregisterWindow(this);
  hide();
  // Quitting the loop lets ShowModal return.
  if (modalLoop_) modalLoop_->quit();
  // Deletion waits for the event loop, so callers still on the stack may use the object until
  // then.
  deleteLater();
  Application::WindowClosed();
}

void Window::Place() {
  // Placement happens only at the first show; later shows keep wherever the window has been moved.
  if (placed_) return;
  placed_ = true;
  QRect area;
  if (placement_ == PlacementParent) {
    Window* front = Application::FrontWindow();
    if (front && front != this) area = front->frameGeometry();
  }
  // PlacementParent with no other front window falls back to centring on the primary screen;
  // PlacementDefault leaves the position to the system.
  if (area.isNull() && placement_ != PlacementDefault) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  }
  if (area.isNull()) return;
  // The size hint and the current size are combined by taking the larger of each, so a window that
  // is not yet laid out is still centred by its full size.
  QRect mine(QPoint(0, 0), sizeHint().expandedTo(size()));
  mine.moveCenter(area.center());
  move(mine.topLeft());
}

void Window::Show() {
  if (closed_) return;
  Place();
  // A minimised window asked to show comes back as it was, not as a task-bar entry.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (isVisible()) raise();  // a window being shown comes up in front anyway
  show();
  activateWindow();
  Application::BringToFront(this);
}

void Window::ShowModal() {
  if (closed_) return;
  QPointer<Window> self(this);
  if (isVisible()) hide();
  setWindowModality(Qt::ApplicationModal);
  // Open runs with visibleAtOpen_ cleared so that it does not show the window modeless; the design
  // value is then restored, and Show displays the window as modal.
  if (!opened_) {
    const bool visible = visibleAtOpen_;
    visibleAtOpen_ = false;
    Open();
    if (!self || closed_) return;
    visibleAtOpen_ = visible;
  }
  Show();
  if (closed_) return;
  QEventLoop loop;
  modalLoop_ = &loop;
  // Blocks until Close quits the loop; self guards the reset in case the window is gone by then.
  loop.exec();
  if (self) self->modalLoop_ = nullptr;
}

void Window::Hide() { hide(); }

void Window::Activate() {
  if (closed_) return;
  raise();
  activateWindow();
  Application::BringToFront(this);
}

void Window::UpdateNow() {
  // Canvases mark themselves dirty; the repaint request waits in the queue of the
  // top-level window until delivered here.
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void Window::AddMenuHandler(const QString& itemName, MenuHandler handler) {
  handlers_.insert(itemName, std::move(handler));
}

bool Window::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      // Activation events that arrive before Open or after Close do not reach the hooks.
      if (opened_ && !closed_) {
        Application::BringToFront(this);
        Event_Activate();
      }
      break;
    case QEvent::WindowDeactivate:
      if (opened_ && !closed_) Event_Deactivate();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

void Window::closeEvent(QCloseEvent* event) {
  // Qt never closes the window itself: Close does, so that the list and the
  // application hear of it.
  event->ignore();
  if (closed_) return;
  // A close from the title bar asks Event_CancelClose with quitting false; an answer of true keeps
  // the window open.
  if (!Event_CancelClose(false)) Close();
}

bool Window::RunMenuShortcut(QKeyEvent* event) {
  // Modal windows never run menu shortcuts.
  if (windowModality() != Qt::NonModal) return false;
  const Qt::KeyboardModifiers mods =
      event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  if (!(mods & Qt::ControlModifier)) return false;
  const QKeyCombination combo(mods, Qt::Key(event->key()));
  MenuBar* bar = Application::MenuBarInUse();
  // This first search only checks that some item owns the key, so the enabling pass runs just for
  // keys that could choose a menu item.
  if (!bar || !FindByShortcut(*bar, combo)) return false;
  Application::EnableMenuItems();
  // The pass may have rebuilt parts of the bar: look again.
  bar = Application::MenuBarInUse();
  MenuItem* item = bar ? FindByShortcut(*bar, combo) : nullptr;
  // A disabled item takes nothing: false lets the key go on to Event_KeyDown.
  if (!item || !item->Enabled()) return false;
  item->Choose();
  return true;
}

void Window::keyPressEvent(QKeyEvent* event) {
  QPointer<Window> self(this);
  if (RunMenuShortcut(event)) {
    event->accept();
    return;
  }
  // The enabling pass ran other code, which may have closed or deleted the window.
  if (!self || closed_) return;
  // A modifier pressed alone is no key of its own.
  switch (event->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt:
    case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_Super_L: case Qt::Key_Super_R:
      event->ignore();
      return;
    default:
      break;
  }
  if (Event_KeyDown(event->text()))
    event->accept();
  else
    event->ignore();
}

void Window::mousePressEvent(QMouseEvent* event) {
  // Window coordinates are mapped into content_, so (0,0) is the content's top-left below the menu
  // bar.
  const QPoint p = content_->mapFrom(this, event->position().toPoint());
  if (Event_MouseDown(p.x(), p.y()))
    event->accept();
  else
    event->ignore();
}

}  // namespace platform
