#include "platform/Application.h"

#include <QApplication>

namespace platform {
namespace {
Application* theApplication = nullptr;
}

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
  if (!opened_) return;
  opened_ = false;
  Event_Close();
}

int Application::Run() { return QApplication::exec(); }

void Application::Quit() { QApplication::quit(); }

void Application::SetAutoQuit(bool on) {
  autoQuit_ = on;
  QApplication::setQuitOnLastWindowClosed(on);
}

}  // namespace platform
