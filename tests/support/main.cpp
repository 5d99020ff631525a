#include <QApplication>
#include <gtest/gtest.h>

#include "platform/MenuItem.h"
#include "platform/EndProcess.h"
#include "support/ChildRun.h"
#include "support/RecordingSound.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  MarkTeardownInChildren();
  RecordingSound::InstallAsOpener();
  // No test may wait in a pop-up menu's own event loop: a pop-up is dismissed unless a
  // test chooses for the user.
  platform::MenuItem::SetPopUpChooserForTests([](platform::MenuItem&) { return nullptr; });
  platform::EndProcess(RUN_ALL_TESTS());
}
