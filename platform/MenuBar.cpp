/*
 * Builds QMenuBar widgets for windows over the bar's shared menu actions. The widgets are tracked
 * through guarded pointers, so menus appended later reach every live widget, and a destroyed bar
 * empties whatever widgets remain.
 */
#include "platform/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/Application.h"

namespace platform {

MenuBar::MenuBar() = default;

MenuBar::~MenuBar() {
  Application::ForgetMenuBar(this);
  for (const QPointer<QMenuBar>& widget : widgets_)
    if (widget) widget->clear();
}

QMenuBar* MenuBar::MakeWidget() {
  auto* widget = new QMenuBar;
  // Only menus the program builds: no platform-native bar that would hide them.
  widget->setNativeMenuBar(false);
  for (int32_t i = 0; i < Count(); ++i) widget->addAction(Item(i)->Action());
  // Widgets that their windows have already deleted are dropped before the new one is kept.
  std::erase_if(widgets_, [](const QPointer<QMenuBar>& w) { return w.isNull(); });
  widgets_.emplace_back(widget);
  return widget;
}

void MenuBar::ChildAppended(MenuItem& child) {
  QMenu* menu = child.MakeSubmenu();
  QObject::connect(menu, &QMenu::aboutToShow, [] { Application::EnableMenuItems(); });
  for (const QPointer<QMenuBar>& widget : widgets_)
    if (widget) widget->addAction(child.Action());
}

}  // namespace platform
