/*
 * Drives the roster's window through whole runs against a temporary preferences folder and checks
 * the records file left on disk. Each RosterRun opens the window hidden, defines the computer
 * player Mac and loads the file. Destroying a RosterRun closes the window, which saves, and
 * flushes deferred deletions before the file is read back. The cases cover a first run, a load and
 * save round trip, an unchanged roster, short texts and other line ends, a bad name or creator, a
 * damaged file, and a read error.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QPointer>
#include <cerrno>
#include <string>
#include <vector>

#include "common/ApplCreator.h"
#include "roster/GamePlayerEntryWindow.h"
#include "support/TempPreferencesFolder.h"

namespace {

const std::string Records = "もくせなの記録";

// The worked example: roster on, last ID 2, 権兵衛, X (ID 1, always), Y (ID 2, today),
// and X's games as first player against Mac, 4 won and 2 lost.
const std::string Example =
    "0\t1\t2\r"
    "1\t0\t権兵衛\t0\r"
    "1\t1\tX\t1\r"
    "1\t2\tY\t3\r"
    "2\t1\t-1\t0\t4\t2\t0\r";

// One run of the roster's window as start-up and shut-down drive it: made and opened
// hidden, "Mac" defined, the records file loaded; closed at the end, which saves.
class RosterRun {
 public:
  RosterRun() {
    window_ = new GamePlayerEntryWindow;
    window_->Open();
    window_->DefineMacPlayer("Mac");
    window_->SetupData(Records, ApplCreator);
  }
  ~RosterRun() { Quit(); }
  GamePlayerEntryWindow& operator*() { return *window_; }
  GamePlayerEntryWindow* operator->() { return window_; }
  // Deferred deletions are delivered here, so if closing scheduled the window's deletion, the
  // QPointer reads null afterwards and a later Quit skips Close.
  void Quit() {
    if (window_) window_->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private:
  QPointer<GamePlayerEntryWindow> window_;
};

}  // namespace

// With no file present, the run writes the two header bytes, a settings line with the switch off
// and last ID 0, and the main player's line. UTF-8 makes that 2 + 6 + 4 + 9 + 3 = 24 bytes. The
// file is tagged with the preferences type and the application creator.
TEST(RecordsFile, AFirstRunWritesTheMainPlayerAlone) {
  TempPreferencesFolder prefs;
  {
    RosterRun run;
    EXPECT_TRUE(run->RefEnvironmentAvail());
    EXPECT_FALSE(run->isVisible()) << "made hidden";
    EXPECT_TRUE(run->RefEntryChanged()) << "marked for the turn menus' first build";
  }
  const auto bytes = prefs.Read(Records);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "000\t0\t0\r1\t0\t権兵衛\t0\r");
  EXPECT_EQ(bytes->size(), 24u);
  EXPECT_EQ(prefs.Codes(Records), std::make_pair(std::string("PREF"), std::string(ApplCreator)));
}

// Y is planted with level 2 and loads as LevelToday. It is saved as 3, the level saved for today's
// players, so the output equals Example exactly.
TEST(RecordsFile, TheWorkedExampleLoadsAndSavesWithOnlyTodaysLevelChanged) {
  TempPreferencesFolder prefs;
  std::string planted = Example;
  // The pattern "1\tY..." spans 7 bytes, so only Y's level digit changes.
  planted.replace(planted.find("1\t2\tY\t3"), 7, "1\t2\tY\t2");
  prefs.Plant(Records, "00" + planted);
  {
    RosterRun run;
    EXPECT_TRUE(run->RefEntryEnable());
    EXPECT_EQ(run->RefLastID(), 2);
    ASSERT_EQ(run->HumanPlayers().size(), 3u);
    EXPECT_EQ(run->HumanPlayers()[2]->RefLevel(), LevelToday);
    EXPECT_EQ(run->SarchRecord(1, -1, 0), 0);
  }
  EXPECT_EQ(prefs.Read(Records), "00" + Example);
}

TEST(RecordsFile, AnUnchangedRosterLeavesTheFileUntouched) {
  TempPreferencesFolder prefs;
  prefs.Plant(Records, "00" + Example);
  {
    RosterRun run;
    // Clearing Steps after the load leaves only the shut-down's file operations, and for an
    // unchanged roster these must include no create.
    prefs.Steps.clear();
  }
  for (const std::string& step : prefs.Steps) EXPECT_NE(step, "create") << "nothing was written";
  EXPECT_EQ(prefs.Read(Records), "00" + Example);
}

// A stored text under 6 bytes is not read at all, and the defaults are saved. CR LF and LF texts
// are read and saved with CR. In the last case the main player's line is added, the record against
// ID 7 is dropped, and the last ID is written as 7.
TEST(RecordsFile, ShortTextsAreNotReadAndHandEditedLineEndsAreKept) {
  struct Case {
    const char* name;
    std::string stored;
    std::string saved;
  } cases[] = {
      {"5 bytes are not read", "0\t1\t7", "0\t0\t0\r1\t0\t権兵衛\t0\r"},
      {"6 bytes are", "0\t1\t7\r", "0\t1\t7\r1\t0\t権兵衛\t0\r"},
      {"CR LF lines are all read, and written back with CR",
       "0\t1\t2\r\n1\t0\t権兵衛\t0\r\n1\t1\tX\t1\r\n1\t2\tY\t3\r\n2\t1\t-1\t0\t4\t2\t0\r\n", Example},
      {"so are LF lines", "0\t1\t2\n1\t0\t権兵衛\t0\n1\t1\tX\t1\n1\t2\tY\t3\n2\t1\t-1\t0\t4\t2\t0\n",
       Example},
      {"a record naming nobody is dropped; ones against Mac stay",
       "0\t0\t1\r1\t1\tX\t1\r2\t1\t7\t0\t1\t1\t1\r2\t-1\t1\t0\t2\t0\t0\r",
       "0\t0\t7\r1\t0\t権兵衛\t0\r1\t1\tX\t1\r2\t-1\t1\t0\t2\t0\t0\r"},
  };
  for (const Case& c : cases) {
    TempPreferencesFolder prefs;
    prefs.Plant(Records, "00" + c.stored);
    { RosterRun run; }
    EXPECT_EQ(prefs.Read(Records), "00" + c.saved) << c.name;
  }
}

// SetupData with an empty name, a 3-character creator or a 5-character creator leaves the
// environment unavailable and the mark unset. No file is written, even after closing.
TEST(RecordsFile, NothingIsSetUpWithoutAProperNameAndCreator) {
  TempPreferencesFolder prefs;
  for (const auto& [name, creator] : {std::pair<std::string, std::string>{"", ApplCreator},
                                      {Records, "Qol"}, {Records, "Qolts"}}) {
    auto* window = new GamePlayerEntryWindow;
    window->Open();
    window->SetupData(name, creator);
    EXPECT_FALSE(window->RefEnvironmentAvail());
    EXPECT_FALSE(window->RefEntryChanged());
    window->Close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(prefs.Entries().empty()) << "nothing written";
}

TEST(RecordsFile, AGameStartHidesTheWindow) {
  TempPreferencesFolder prefs;
  RosterRun run;
  run->Show();
  EXPECT_TRUE(run->isVisible());
  run->GameStart();
  EXPECT_FALSE(run->isVisible());
  EXPECT_TRUE(run->RefGameBusy());
}

// The file's codes match but its first two bytes are not the header, so it is read as empty. Its
// bytes are copied unchanged to the name with ".damaged-1" added before the defaults replace it.
TEST(RecordsFile, ADamagedFileIsKeptAsideByteForByteBeforeTheDefaultsAreWritten) {
  TempPreferencesFolder prefs;
  const std::string damaged = "\x01\x02" + Example;  // ours by its codes, not by its header
  prefs.Plant(Records, damaged);
  {
    RosterRun run;
    EXPECT_EQ(run->HumanPlayers().size(), 1u) << "read as empty: the defaults";
  }
  EXPECT_EQ(prefs.Read(Records + ".damaged-1"), damaged);
  EXPECT_EQ(prefs.Read(Records), "000\t0\t0\r1\t0\t権兵衛\t0\r");
}

// A read error at start is no damage: that run shows the defaults but leaves the file as
// it was, and the next run has every player back.
TEST(RecordsFile, AReadErrorAtStartLosesNoRecords) {
  TempPreferencesFolder prefs;
  prefs.Plant(Records, "00" + Example);
  // Every read step fails with EIO. The hook is cleared inside the run, so only the start-up read
  // fails; the file stays as planted, and no other entry appears in the folder.
  prefs.OnStep = [](std::string_view step) { return step == "read" ? EIO : 0; };
  {
    RosterRun run;
    prefs.OnStep = nullptr;
    EXPECT_EQ(run->HumanPlayers().size(), 1u) << "nothing read: the defaults";
  }
  EXPECT_EQ(prefs.Read(Records), "00" + Example);
  EXPECT_EQ(prefs.Entries(), std::vector<std::string>{Records});
  {
    RosterRun run;
    EXPECT_EQ(run->HumanPlayers().size(), 3u);
  }
  EXPECT_EQ(prefs.Read(Records), "00" + Example);
}
