#pragma once
#include <QPointer>
#include <vector>

#include "platform/MenuItem.h"

class QMenuBar;

namespace platform {

// A menu bar: an item whose children are the menus. One bar may show in several
// windows; each window gets a QMenuBar widget of its own over the same actions. A
// menu-enabling pass runs before any of its menus opens.
class MenuBar : public MenuItem {
 public:
  MenuBar();
  ~MenuBar() override;

  // A new widget showing the bar's menus, for a window to own.
  QMenuBar* MakeWidget();

 protected:
  void ChildAppended(MenuItem& child) override;

 private:
  std::vector<QPointer<QMenuBar>> widgets_;
};

}  // namespace platform
