/*
 * Builds the About window and reuses it while it stays open: Instance makes a new one only when
 * none exists or the last was closed. The constructor sets the frame first and then places the two
 * labels, the icon canvas and the badge in the content area. The icon canvas passes its hover
 * events through two callbacks to the window's handlers, which swap its backdrop between two
 * catalogue pictures. Any key or mouse press closes the window.
 */
#include "shell/AboutWindow.h"

#include <QPointer>
#include <functional>

#include "services/ResourceCatalogue.h"

namespace {

// Held weakly: QPointer turns null once the window object is deleted, so Instance also makes a new
// window after deletion, not only after Close.
QPointer<AboutWindow> openAbout;

// The icon canvas, with its hover events raised to the window like any control's.
class IconCanvas : public platform::Canvas {
 public:
  using platform::Canvas::Canvas;
  std::function<void(platform::Canvas& sender)> MouseEnter;
  std::function<void(platform::Canvas& sender)> MouseExit;

 protected:
  // Each callback starts empty, so a canvas with no handler bound ignores hover.
  void Event_MouseEnter() override {
    if (MouseEnter) MouseEnter(*this);
  }
  void Event_MouseExit() override {
    if (MouseExit) MouseExit(*this);
  }
};

// The window's white shows wherever a picture is missing or transparent.
void EraseBackground(QWidget& control) {
  // With opaque painting off, whatever lies beneath shows through unpainted or transparent pixels;
  // NoFocus keeps the canvas from taking keyboard focus.
  control.setAttribute(Qt::WA_OpaquePaintEvent, false);
  control.setFocusPolicy(Qt::NoFocus);
}

void ApplyLabelDesign(platform::Label& label, const QString& text) {
  label.SetText(text);
  label.SetTextFont("System", 12);
  label.SetTextColor(Qt::black);
  label.SetMultiline(false);
  label.SetSelectable(false);
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

AboutWindow* AboutWindow::Instance() {
  if (!openAbout || openAbout->IsClosed()) openAbout = new AboutWindow;
  return openAbout;
}

AboutWindow::AboutWindow() {
  Layout();
  CreateControls();
}

void AboutWindow::Layout() {
  SetTitle(QString::fromUtf8("もくせなについて"));
  SetContentSize(200, 80);
  SetFrame(FrameModalDialog);
  SetCloseButton(false);
  SetMinimizeButton(false);
  SetPlacement(PlacementParent);
  SetBackColor(QColor(0xFF, 0xFF, 0xFF));
  SetVisible(true);
}

void AboutWindow::CreateControls() { _CreateControls0(); }

void AboutWindow::_CreateControls0() {
  appName_ = new platform::Label(Content());
  appName_->setObjectName("AppName");
  appName_->setGeometry(64, 24, 100, 16);
  ApplyLabelDesign(*appName_, QString::fromUtf8(NameAndVersion));

  appCopy_ = new platform::Label(Content());
  appCopy_->setObjectName("AppCopy");
  appCopy_->setGeometry(16, 56, 180, 16);
  ApplyLabelDesign(*appCopy_, QString::fromUtf8(RightsNotice));

  auto* icon = new IconCanvas(Content());
  appIcon_ = icon;
  icon->setObjectName("AppIcon");
  icon->setGeometry(16, 16, 32, 32);
  icon->SetBackdrop(IconPict());
  EraseBackground(*icon);
  // Both handlers get the canvas itself as sender and set its backdrop directly. Exit restores the
  // icon picture and enter swaps in the other one.
  icon->MouseExit = [this](platform::Canvas& sender) { AppIcon_MouseExit(sender); };
  icon->MouseEnter = [this](platform::Canvas& sender) { AppIcon_MouseEnter(sender); };

  targetSystemDisplay_ = new TargetSystemDisplay(Content());
  targetSystemDisplay_->setObjectName("TheTargetSystemDisplay");
  targetSystemDisplay_->setGeometry(180, 3, 16, 8);
  // The badge asks for its picture through a function rather than holding it. The catalogue
  // retries a picture that failed to load, so a later call may succeed where an earlier one
  // returned null.
  targetSystemDisplay_->BadgePicture = [] { return TargetSystemPict(); };
  EraseBackground(*targetSystemDisplay_);
}

void AboutWindow::AppIcon_MouseExit(platform::Canvas& sender) { sender.SetBackdrop(IconPict()); }

void AboutWindow::AppIcon_MouseEnter(platform::Canvas& sender) {
  sender.SetBackdrop(QuillmoorPict());
}

bool AboutWindow::Event_KeyDown(const QString&) {
  Close();
  return false;
}

bool AboutWindow::Event_MouseDown(int32_t, int32_t) {
  Close();
  return false;
}
