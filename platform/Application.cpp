#include "platform/Application.h"

#include <QApplication>
#include <algorithm>
#include <vector>

#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/Window.h"

namespace platform {
namespace {
Application* theApplication = nullptr;
// Front first. Windows register themselves when made and leave when closed or deleted.
std::vector<Window*>& Windows() {
  static std::vector<Window*> list;
  return list;
}

void ResetItems(MenuItem& item) {
  for (int32_t i = 0; i < item.Count(); ++i) {
    MenuItem* child = item.Item(i);
    child->SetEnabled(child->AutoEnable());
    ResetItems(*child);
  }
}
}  // namespace

Application::Application() {
  if (!theApplication) theApplication = this;
}

Application::~Application() {
  if (theApplication == this) theApplication = nullptr;
}

Application* Application::Instance() { return theApplication; }

void Application::Open() {
  if (opened_) return;
  opened_ = true;
  Event_Open();
}

void Application::Close() {
  if (!opened_ || closed_) return;
  closed_ = true;
  Event_Close();
}

int Application::Run() {
  if (quitRequested_) return 0;
  // Quitting after the last window is ours to decide (AutoQuit), not Qt's.
  QApplication::setQuitOnLastWindowClosed(false);
  running_ = true;
  const int result = QApplication::exec();
  running_ = false;
  Close();
  // Closed windows wait for the loop to delete them; it will not run again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}

bool Application::Quit() {
  if (quitting_) return true;
  quitting_ = true;
  const std::vector<Window*> windows = Windows();
  for (Window* w : windows) {
    if (w->Event_CancelClose(true)) {
      quitting_ = false;
      return false;
    }
  }
  // A window's Close may close others; take them one at a time from the list.
  while (!Windows().empty()) Windows().front()->Close();
  Close();
  quitRequested_ = true;
  // Leaving exec is only possible while it runs; exit() outside it would make every
  // later event loop return at once.
  if (running_) QCoreApplication::exit(0);
  return true;
}

void Application::AddMenuHandler(const QString& itemName, MenuHandler handler) {
  handlers_.insert(itemName, std::move(handler));
}

int32_t Application::WindowCount() { return static_cast<int32_t>(Windows().size()); }

Window* Application::WindowAt(int32_t i) {
  if (i < 0 || i >= WindowCount()) return nullptr;
  return Windows()[static_cast<size_t>(i)];
}

Window* Application::FrontWindow() {
  for (Window* w : Windows())
    if (w->isVisible()) return w;
  return nullptr;
}

MenuBar* Application::MenuBarInUse() {
  if (Window* front = FrontWindow(); front && front->RefMenuBar()) return front->RefMenuBar();
  return theApplication ? theApplication->menuBar_ : nullptr;
}

void Application::EnableMenuItems() {
  MenuBar* appBar = theApplication ? theApplication->menuBar_ : nullptr;
  Window* front = FrontWindow();
  MenuBar* windowBar = front ? front->RefMenuBar() : nullptr;
  if (appBar) ResetItems(*appBar);
  if (windowBar && windowBar != appBar) ResetItems(*windowBar);
  if (theApplication) theApplication->Event_EnableMenuItems();
  // The application's handler may have closed or hidden the window.
  if (front && front == FrontWindow()) front->Event_EnableMenuItems();
}

bool Application::DispatchMenuCommand(const QString& name, int32_t index) {
  if (Window* front = FrontWindow()) {
    // A copy: the handler may rebind handlers while it runs.
    const MenuHandler handler = front->handlers_.value(name);
    if (handler && handler(index)) return true;
  }
  if (theApplication) {
    const MenuHandler handler = theApplication->handlers_.value(name);
    if (handler && handler(index)) return true;
  }
  return false;
}

void Application::RegisterWindow(Window* w) { Windows().push_back(w); }

void Application::UnregisterWindow(Window* w) {
  auto& list = Windows();
  std::erase(list, w);
}

void Application::BringToFront(Window* w) {
  auto& list = Windows();
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end() || it == list.begin()) return;
  list.erase(it);
  list.insert(list.begin(), w);
}

void Application::WindowClosed() {
  if (theApplication && theApplication->autoQuit_ && Windows().empty()) theApplication->Quit();
}

void Application::ForgetMenuBar(MenuBar* bar) {
  if (theApplication && theApplication->menuBar_ == bar) theApplication->menuBar_ = nullptr;
  for (Window* w : Windows())
    if (w->menuBar_ == bar) w->menuBar_ = nullptr;
}

}  // namespace platform
