// A settings file of ours that holds no text of ours, and a program killed at each rename
// of its quit: the file is there every time, its damaged bytes or the new settings, and
// the damaged bytes are kept whole once the new ones took the name. The next run, left
// alone, leaves a valid file. The program runs in a child, the same test program asked
// to run only the child test below, so that a kill ends the child and not the test.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "common/ApplCreator.h"
#include "platform/Files.h"
#include "shell/Appl.h"
#include "shell/MainWindow.h"
#include "support/ChildRun.h"
#include "support/GeneratedResources.h"
#include "support/TempPreferencesFolder.h"
#include "toolkit/ApplPreferences.h"

namespace {

const std::string Damaged = "XXdamaged";
const std::string Records = "もくせなの記録";
const std::pair<std::string, std::string> Ours{"PREF", ApplCreator};

struct ProgramRun {
  bool killed = false;
  bool exitedCleanly = false;
  std::string output;
};

// Runs the program in a child on the Preferences folder in use; killAt > 0 kills it on
// entering its killAt-th rename.
ProgramRun RunProgram(int killAt) {
  QProcess child;
  StartChildRun(child, "DamagedSettingsAtQuitChild", "MOKUSENA_QUIT_CHILD_KILL_AT", QString::number(killAt));
  ProgramRun run;
  if (!child.waitForStarted(60000)) return run;
  const bool ended = child.waitForFinished(120000);
  if (!ended) child.kill();
  run.output = child.readAll().toStdString();
  run.killed = ended && child.exitStatus() == QProcess::CrashExit;
  run.exitedCleanly = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  return run;
}

bool KeptWhole(const TempPreferencesFolder& prefs) {
  for (int n = 1; n < 10; ++n)
    if (prefs.Read(ApplPreferences::BackupName(SettingsFile, n)) == Damaged) return true;
  return false;
}

TEST(DamagedSettingsAtQuit, TheFileIsThereWhereverTheQuitIsKilledAndTheNextRunMendsIt) {
  int kills = 0;
  for (int n = 1;; ++n) {
    const std::string what = "killed at rename " + std::to_string(n);
    TempPreferencesFolder prefs;
    prefs.Plant(SettingsFile, Damaged);
    const ProgramRun killed = RunProgram(n);
    if (!killed.killed) {
      // No n-th rename: the quit went through whole.
      ASSERT_TRUE(killed.exitedCleanly) << what << ":\n" << killed.output;
      EXPECT_EQ(prefs.Read(SettingsFile), "00011");
      break;
    }
    ++kills;
    const auto bytes = prefs.Read(SettingsFile);
    ASSERT_TRUE(bytes.has_value()) << what << ": the settings file is gone";
    EXPECT_TRUE(*bytes == Damaged || *bytes == "00011") << what << ": " << *bytes;
    EXPECT_EQ(prefs.Codes(SettingsFile), Ours) << what;
    if (*bytes == "00011") {
      EXPECT_TRUE(KeptWhole(prefs)) << what << ": the damaged bytes are lost";
    }

    const ProgramRun next = RunProgram(0);
    ASSERT_TRUE(next.exitedCleanly) << what << ", then a run:\n" << next.output;
    EXPECT_EQ(prefs.Read(SettingsFile), "00011") << what << ", then a run";
    EXPECT_EQ(prefs.Codes(SettingsFile), Ours) << what << ", then a run";
    EXPECT_TRUE(KeptWhole(prefs)) << what << ", then a run";
    const auto records = prefs.Read(Records);
    ASSERT_TRUE(records.has_value()) << what << ", then a run";
    EXPECT_EQ(records->compare(0, 2, "00"), 0) << what << ", then a run";
    EXPECT_EQ(prefs.Codes(Records), Ours) << what << ", then a run";
  }
  // The settings file's keeping and replacing, and the records file's first save.
  EXPECT_GE(kills, 2);
}

// The program as main runs it, quit by its shortcut. It saves both files as it quits.
TEST(DamagedSettingsAtQuitChild, DISABLED_RunsOnlyInTheChild) {
  if (qEnvironmentVariableIsEmpty("MOKUSENA_QUIT_CHILD_KILL_AT")) GTEST_SKIP();
  const int killAt = qEnvironmentVariableIntValue("MOKUSENA_QUIT_CHILD_KILL_AT");
  ASSERT_TRUE(UseGeneratedResources());
  int renames = 0;
  platform::SetFileStepHookForTests([&](std::string_view step) {
    if ((step == "rename" || step == "exchange") && ++renames == killAt) ::raise(SIGKILL);
    return 0;
  });
  std::unique_ptr<Appl> app = StartUp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow::Instance()));
  QTest::keyClick(MainWindow::Instance(), Qt::Key_Q, Qt::ControlModifier);
  EndRun(std::move(app));
  platform::SetFileStepHookForTests({});
}

}  // namespace
