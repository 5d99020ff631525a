#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Sound.h"
#include "support/RecordingSound.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  RecordingSound::InstallAsOpener();
  const int result = RUN_ALL_TESTS();
  platform::ShutdownSounds();
  return result;
}
