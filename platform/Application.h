#pragma once
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

class MenuBar;
class MenuItem;
class Window;

// The application object over the running QApplication: one per run. It is opened
// before the first window and closed once, when the program quits. It holds the menu
// bar and the menu handlers that work whichever window is in front, and keeps the
// window list (hidden windows included, front window first).
class Application {
 public:
  using MenuHandler = std::function<bool(int32_t index)>;

  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();

  void Open();
  // Raises Event_Close once; later calls do nothing.
  void Close();
  bool IsOpen() const { return opened_; }
  // Runs the event loop until the program quits; answers its exit code.
  int Run();
  // Asks every window whether it may close (quitting); if none refuses, closes them
  // all, closes the application and ends the event loop. Answers false when refused.
  bool Quit();

  // When on, the program quits as soon as its last window has closed.
  bool AutoQuit() const { return autoQuit_; }
  void SetAutoQuit(bool on) { autoQuit_ = on; }

  // Not owned.
  void SetMenuBar(MenuBar* bar) { menuBar_ = bar; }
  MenuBar* RefMenuBar() const { return menuBar_; }
  // Binds a handler to every menu item of a name, whichever window is in front.
  void AddMenuHandler(const QString& itemName, MenuHandler handler);

  // The window list: every window made and not yet closed, hidden ones included, the
  // front window first.
  static int32_t WindowCount();
  // Null when i is out of range.
  static Window* WindowAt(int32_t i);
  // The first visible window of the list; null when none shows.
  static Window* FrontWindow();

  // The menu-enabling pass: every item of the bar in use is enabled or disabled by its
  // AutoEnable, then the application's and the front window's handlers run.
  static void EnableMenuItems();
  // The bar of the front window, else the application's; null when none.
  static MenuBar* MenuBarInUse();
  // Asks the front window's handler bound to the item's name, then the application's.
  static bool DispatchMenuCommand(const QString& itemName, int32_t index);

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  virtual void Event_EnableMenuItems() {}

 private:
  friend class Window;
  friend class MenuBar;
  static void RegisterWindow(Window* w);
  static void UnregisterWindow(Window* w);
  static void BringToFront(Window* w);
  static void WindowClosed();
  static void ForgetMenuBar(MenuBar* bar);

  MenuBar* menuBar_ = nullptr;
  QHash<QString, MenuHandler> handlers_;
  bool autoQuit_ = false;
  bool opened_ = false;
  bool closed_ = false;
  bool running_ = false;
  bool quitting_ = false;
  bool quitRequested_ = false;
};

}  // namespace platform
