#pragma once
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/Window.h"
#include "toolkit/TargetSystemDisplay.h"

// The small modal window naming the program: icon, name and version, rights notice
// and the target-system badge. Any key or click on it closes it. The icon shows the
// maker's picture while the mouse is over it.
class AboutWindow : public platform::Window {
 public:
  // The About window not yet closed, else a new one with its controls made; the
  // caller shows it (ShowModal).
  static AboutWindow* Instance();

  AboutWindow();

  platform::Label* AppName() const { return appName_; }
  platform::Label* AppCopy() const { return appCopy_; }
  platform::Canvas* AppIcon() const { return appIcon_; }
  TargetSystemDisplay* TheTargetSystemDisplay() const { return targetSystemDisplay_; }

  static constexpr const char* NameAndVersion = "もくせな 10.0.0";
  static constexpr const char* RightsNotice = "© 2026 北窓工房";

 protected:
  virtual void Layout();
  virtual void CreateControls();
  virtual void _CreateControls0();
  virtual void AppIcon_MouseExit(platform::Canvas& sender);
  virtual void AppIcon_MouseEnter(platform::Canvas& sender);
  bool Event_KeyDown(const QString& key) override;
  bool Event_MouseDown(int32_t x, int32_t y) override;

 private:
  platform::Label* appName_ = nullptr;
  platform::Label* appCopy_ = nullptr;
  platform::Canvas* appIcon_ = nullptr;
  TargetSystemDisplay* targetSystemDisplay_ = nullptr;
};
