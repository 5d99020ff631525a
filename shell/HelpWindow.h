#pragma once
#include <array>

#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

// The window of six tabs of fixed explanatory text. There is at most one; a second
// Help command brings it to the front, restored first when it was minimised. While it
// is in front it owns the File menu's "閉じる", the only place that item is ever enabled.
class HelpWindow : public platform::Window {
 public:
  // The Help window not yet closed, else a new one, made and opened (shown).
  static HelpWindow* Instance();

  HelpWindow();


  platform::TabPanel* TabPanel1() const { return tabPanel1_; }
  platform::TextArea* EditField1() const { return editFields_[0]; }
  platform::TextArea* EditField2() const { return editFields_[1]; }
  platform::TextArea* EditField3() const { return editFields_[2]; }
  platform::TextArea* EditField4() const { return editFields_[3]; }
  platform::TextArea* EditField5() const { return editFields_[4]; }
  platform::TextArea* EditField6() const { return editFields_[5]; }

 protected:
  virtual void Layout();
  virtual void CreateControls();
  virtual void _CreateControls0();
  void AddMenuHandlers() override;
  void Event_EnableMenuItems() override;
  virtual bool _FileClose_Action();

 private:
  platform::TabPanel* tabPanel1_ = nullptr;
  std::array<platform::TextArea*, 6> editFields_{};
};
