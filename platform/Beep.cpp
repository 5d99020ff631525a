/*
 * Plays the system alert, or calls the handler tests have set instead, so they can count beeps.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace platform {
namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void SystemBeep() {
  if (auto& handler = Handler()) return handler();
  QApplication::beep();
}

void SetSystemBeepHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace platform
