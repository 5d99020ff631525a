#pragma once
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Application.h"
#include "platform/Executable.h"
#include "platform/Window.h"
#include "shell/Menu.h"
#include "services/ResourceCatalogue.h"
#include "support/RecordingSound.h"
#include "support/TempPreferencesFolder.h"
#include "support/GeneratedResources.h"

// A fresh Preferences folder, the real generated assets, an empty sound log and a
// fresh menu bar for each test; every window left open is closed and deleted after it.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseGeneratedResources()) << "run through ctest, which names the Resources folder";
    ResourceCatalogue::ForgetAllForTests();
    RecordingSound::Log().clear();
  }
  void TearDown() override {
    CloseAllWindows();
    Menu::ReleaseInstance();
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests({});
  }

  static void CloseAllWindows() {
    while (platform::Application::WindowCount() > 0) platform::Application::WindowAt(0)->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<TempPreferencesFolder> prefs = std::make_unique<TempPreferencesFolder>();
};
