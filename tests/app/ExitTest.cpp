// The program's end with its audio thread held up far beyond its one-second wait, in a
// child, since the exit is final: the settings and the records are on disk by then,
// and the process ends promptly, with status 0.
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "platform/Sound.h"
#include "services/ResourceCatalogue.h"
#include "shell/Appl.h"
#include "shell/MainWindow.h"
#include "shell/Menu.h"
#include "support/ChildRun.h"
#include "support/GeneratedResources.h"
#include "support/RecordingSound.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(Exit, WithTheAudioThreadHeldUpTheFilesAreWrittenAndTheExitIsPromptAndClean) {
  ASSERT_FALSE(GeneratedResourcesFolder().isEmpty()) << "run through ctest, which names the Resources folder";
  QTemporaryDir preferences;
  ASSERT_TRUE(preferences.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", preferences.path());
  const QByteArray output = RunChild("ExitChild", "MOKUSENA_EXIT_CHILD", "1", env);
  // The one-second wait and the exit itself, with ample room for a busy machine (this
  // detects an exit held up by the thread; it measures nothing); the thread is held up
  // for thirty.
  const double seconds = ExitSeconds(output);
  EXPECT_GE(seconds, 0);
  EXPECT_LE(seconds, 10);

  EXPECT_EQ(Read(preferences.filePath(SettingsFile)), "00010") << "muted";
  EXPECT_EQ(Read(preferences.filePath("もくせなの記録")), QByteArray("000\t0\t0\r1\t0\t権兵衛\t0\r"));
}

TEST(ExitChild, DISABLED_RunsOnlyInTheChild) {
  if (qEnvironmentVariableIsEmpty("MOKUSENA_EXIT_CHILD")) GTEST_SKIP();
  ASSERT_TRUE(UseGeneratedResources());
  platform::SetSoundOpener({});
  ResourceCatalogue::ForgetAllForTests();
  platform::SlowAudioThreadForTests(std::chrono::milliseconds(2), std::chrono::seconds(30));
  std::unique_ptr<Appl> app = StartUp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow::Instance()));
  // A volume plays its sound at once; then mute, which the settings keep.
  platform::Application::EnableMenuItems();
  ASSERT_TRUE(Menu::Instance()->Find("GameMenuSoundVol", 4)->Choose());
  ASSERT_TRUE(Menu::Instance()->Find("GameMenuSoundVol", 9)->Choose());
  platform::Application::EnableMenuItems();
  ASSERT_TRUE(Menu::Instance()->Find("FileQuit")->Choose());
  EndRun(std::move(app));
  RecordingSound::InstallAsOpener();
  // The test program's main stops the audio thread next, as the program's does.
  PrintExitBegins();
}

}  // namespace
