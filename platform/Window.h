#pragma once
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>

class QEventLoop;

namespace platform {

class MenuBar;

// A top-level window. The subclass's constructor applies the design (title, content
// size, frame, placement, visibility, menu bar) and makes its controls as children of
// Content(); whoever makes the window then calls Open, which binds the menu handlers,
// opens every canvas and list box in the order they were made, raises Event_Open and
// shows the window when it is visible by design. A closed window leaves the window
// list at once and is deleted by the event loop afterwards.
class Window : public QMainWindow {
 public:
  // Frame kinds.
  static constexpr int32_t FrameDocument = 0;
  static constexpr int32_t FrameModalDialog = 2;
  // Placements.
  static constexpr int32_t PlacementDefault = 0;
  static constexpr int32_t PlacementParent = 1;      // over the front window
  static constexpr int32_t PlacementMainScreen = 2;  // centred on the main screen

  // A menu handler gets the chosen item's index (MenuItem::NoIndex when it has none)
  // and answers whether it handled the command.
  using MenuHandler = std::function<bool(int32_t index)>;

  Window();
  ~Window() override;

  // The area the controls live in, of the design's content size.
  QWidget* Content() const { return content_; }

  // Design settings.
  void SetTitle(const QString& title);
  QString Title() const { return windowTitle(); }
  // The content area's size; the window is never resizable.
  void SetContentSize(int32_t width, int32_t height);
  int32_t ContentWidth() const;
  int32_t ContentHeight() const;
  void SetFrame(int32_t kind);
  int32_t Frame() const { return frame_; }
  void SetCloseButton(bool on);
  void SetMinimizeButton(bool on);
  void SetPlacement(int32_t placement) { placement_ = placement; }
  int32_t Placement() const { return placement_; }
  // Whether Open shows the window.
  void SetVisible(bool on) { visibleAtOpen_ = on; }
  bool VisibleAtOpen() const { return visibleAtOpen_; }
  void SetBackColor(const QColor& color);
  // The shared bar shown in this window; null for none. Not owned.
  void SetMenuBar(MenuBar* bar);
  MenuBar* RefMenuBar() const { return menuBar_; }

  void Open();
  bool IsOpen() const { return opened_; }
  bool IsClosed() const { return closed_; }
  // Closes by the program's own doing: no Event_CancelClose is asked.
  void Close();
  // Shows the window in front; a minimised one is restored first.
  void Show();
  // Shows the window modal and returns when it has closed.
  void ShowModal();
  void Hide();
  void Activate();
  // Paints at once whatever parts of the window have been invalidated.
  void UpdateNow();

  // Binds a handler to every menu item of a name; it is asked only while this window
  // is in front.
  void AddMenuHandler(const QString& itemName, MenuHandler handler);

 protected:
  virtual void AddMenuHandlers() {}
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  // True keeps the window open. quitting is true when the whole application quits.
  virtual bool Event_CancelClose(bool /*quitting*/) { return false; }
  virtual void Event_Activate() {}
  virtual void Event_Deactivate() {}
  virtual void Event_EnableMenuItems() {}
  // Answer true when the key or click was used.
  virtual bool Event_KeyDown(const QString& /*key*/) { return false; }
  virtual bool Event_MouseDown(int32_t /*x*/, int32_t /*y*/) { return false; }

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  friend class Application;
  void ApplyFlags();
  void Place();
  bool RunMenuShortcut(QKeyEvent* event);

  QWidget* content_;
  MenuBar* menuBar_ = nullptr;
  QHash<QString, MenuHandler> handlers_;
  int32_t frame_ = FrameDocument;
  int32_t placement_ = PlacementDefault;
  bool closeButton_ = true;
  bool minimizeButton_ = true;
  bool visibleAtOpen_ = true;
  bool opened_ = false;
  bool closed_ = false;
  bool placed_ = false;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace platform
