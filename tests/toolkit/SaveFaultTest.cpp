// Saves interrupted the hard way: the saving process killed at each step, a disk that
// fills up, a folder the user may not write, a step that fails. Whatever happens, the
// file holds the old content or the new one, whole and with its codes.
#include <QCoreApplication>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "support/TempPreferencesFolder.h"
#include "toolkit/ApplPreferences.h"

namespace {

const std::string Settings = "もくせなの設定";
const std::string Shadows = ".shadow-files";
using Codes = std::pair<std::string, std::string>;
const Codes Ours{"PREF", "Qolt"};
// A file of ours whose text is not ours to read.
const std::string Damaged = "XXdamaged";

// Runs `body` in a child process and answers its wait status. The child never returns
// into the test framework.
int InChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

void SaveText(const std::string& text) {
  ApplPreferences prefs(Settings, "Qolt");
  prefs.Restore();
  prefs.SetData(text);
  prefs.Save();
}

std::string Restored() {
  ApplPreferences prefs(Settings, "Qolt");
  prefs.Restore();
  return prefs.GetData();
}

// The store as a run uses it: read, change, then save with `arm` run just before, so
// that only the save's own file steps are counted or faulted.
void SaveWith(const std::string& text, const std::function<void()>& arm) {
  ApplPreferences prefs(Settings, "Qolt");
  prefs.Restore();
  prefs.SetData(text);
  arm();
  prefs.Save();
}

std::size_t Count(const std::vector<std::string>& steps, const std::string& step) {
  return static_cast<std::size_t>(std::count(steps.begin(), steps.end(), step));
}

// Where the shadow goes: the private folder as the store makes it, one a user or a
// backup tool opened to others, or beside the base, when something else holds the
// private folder's name.
enum class Place { PrivateFolder, LoosenedPrivateFolder, BesideTheBase };

const char* PlaceName(Place place) {
  switch (place) {
    case Place::PrivateFolder: return "private folder";
    case Place::LoosenedPrivateFolder: return "loosened private folder";
    case Place::BesideTheBase: return "beside the base";
  }
  return "";
}

void PreparePlace(const TempPreferencesFolder& folder, Place place) {
  if (place == Place::LoosenedPrivateFolder) {
    ::mkdir(folder.PathOf(Shadows).c_str(), 0700);
    ::chmod(folder.PathOf(Shadows).c_str(), 0777);
  } else if (place == Place::BesideTheBase) {
    folder.Plant(Shadows, "not a folder", "", "");
  }
}

// The start of the name of a temporary file of the codes kept beside the file, and of
// one of a copy of the file (where there are no hard links to keep its bytes by).
const std::string CodesTemporary = "." + Settings + ".codes~";
const std::string CopyTemporary = "." + Settings + ".copy~";

bool StartsWith(const std::string& name, const std::string& start) { return name.compare(0, start.size(), start) == 0; }

// Names only an unfinished save leaves: a shadow (the file name and six digits) in the
// private folder or beside the file, or a temporary file of the codes kept beside it or
// of a copy of it.
std::vector<std::string> Leftovers(const TempPreferencesFolder& folder) {
  std::vector<std::string> found;
  for (const std::string& name : folder.Entries(Shadows)) found.push_back(Shadows + "/" + name);
  for (const std::string& name : folder.Entries()) {
    const bool shadow = name.size() == Settings.size() + 6 && StartsWith(name, Settings) &&
                        name.find_first_not_of("0123456789", Settings.size()) == std::string::npos;
    if (shadow || StartsWith(name, CodesTemporary) || StartsWith(name, CopyTemporary)) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Whether some backup name holds the damaged file's bytes, every one of them.
bool KeptWhole(const TempPreferencesFolder& folder) {
  for (int n = 1; n < 100; ++n)
    if (folder.Read(ApplPreferences::BackupName(Settings, n)) == Damaged) return true;
  return false;
}

// The backup names that hold anything but the damaged file's bytes, every one of them.
std::vector<std::string> PartialBackups(const TempPreferencesFolder& folder) {
  std::vector<std::string> partial;
  for (const std::string& name : folder.Entries())
    if (StartsWith(name, Settings + ".damaged-") && folder.Read(name) != Damaged) partial.push_back(name);
  return partial;
}

// ---- Killed at each step

struct Kill {
  const char* name;
  const char* step;          // the step at which the process dies
  bool existing;             // whether there is an old file to replace
  bool refuseExchange;       // the filesystem refuses the exchange
  bool newContent;           // what the file must hold afterwards
  bool afterExchange = false;  // a step only a filesystem with the exchange reaches
};

void PrintTo(const Kill& k, std::ostream* os) { *os << k.name; }

class KilledWhileSaving
    : public ::testing::TestWithParam<std::tuple<PreferencesStorage, Kill>> {};

TEST_P(KilledWhileSaving, LeavesTheOldOrTheNewFileWholeWithItsCodes) {
  const auto& [storage, kill] = GetParam();
  if (kill.afterExchange && !storage.exchange) GTEST_SKIP() << "no exchange on this storage";
  TempPreferencesFolder folder(storage);
  if (kill.existing) SaveText("old content");
  if (kill.refuseExchange)
    folder.OnStep = [](std::string_view step) { return step == "exchange" ? EINVAL : 0; };

  const int status = InChild([&] {
    auto refuse = folder.OnStep;
    folder.OnStep = [&](std::string_view step) {
      if (step == kill.step) ::raise(SIGKILL);
      return refuse ? refuse(step) : 0;
    };
    SaveText("new content");
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "the step \"" << kill.step << "\" was never reached";

  if (kill.newContent) {
    EXPECT_EQ(folder.Read(Settings), "00new content");
  } else if (kill.existing) {
    EXPECT_EQ(folder.Read(Settings), "00old content");
  } else {
    EXPECT_FALSE(folder.Read(Settings).has_value());
  }
  if (kill.newContent || kill.existing) {
    EXPECT_EQ(folder.Codes(Settings), Ours);
  }

  // The next run reads it, and its save goes through despite the leftovers.
  folder.OnStep = nullptr;
  EXPECT_EQ(Restored(), kill.newContent ? "new content" : kill.existing ? "old content" : "");
  SaveText("next run");
  EXPECT_EQ(folder.Read(Settings), "00next run");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(Restored(), "next run");
}

const Kill Kills[] = {
    {"BeforeTheShadowIsMade", "create", true, false, false},
    {"WhileWritingTheShadow", "write", true, false, false},
    {"BeforeTheShadowGetsItsCodes", "codes", true, false, false},
    {"AfterTheShadowIsWritten", "replace", true, false, false},
    {"AtTheExchange", "exchange", true, false, false},
    {"AfterTheExchange", "replaced", true, false, true},
    {"AtDeletingTheShadow", "delete", true, false, true, true},
    {"AfterTheShadowIsDeleted", "cleaned", true, false, true, true},
    {"FirstSaveAfterTheShadowIsWritten", "replace", false, false, false},
    {"FirstSaveAtTheMove", "rename", false, false, false},
    {"FirstSaveAfterTheMove", "replaced", false, false, true},
    {"RefusedExchangeAtTheRename", "rename", true, true, false},
    {"RefusedExchangeAfterTheRename", "replaced", true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Step, KilledWhileSaving,
                         ::testing::Combine(::testing::ValuesIn(AllPreferencesStorages()),
                                            ::testing::ValuesIn(Kills)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// No hook at all: the saving process dies at whatever moment the clock picks.
class KilledAtRandom : public ::testing::TestWithParam<PreferencesStorage> {};

TEST_P(KilledAtRandom, NeverLeavesAMixOrAnEmptyFile) {
  TempPreferencesFolder folder(GetParam());
  const std::string a(3000, 'a'), b(5000, 'b');
  SaveText("start");
  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 0;; ++i) SaveText(i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto bytes = folder.Read(Settings);
    ASSERT_TRUE(bytes.has_value()) << "round " << round;
    EXPECT_TRUE(*bytes == "00start" || *bytes == "00" + a || *bytes == "00" + b)
        << "round " << round << ": " << bytes->size() << " bytes";
    EXPECT_EQ(folder.Codes(Settings), Ours) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, KilledAtRandom, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

// ---- Every step of a save, killed there or failing there

struct Situation {
  const char* name;
  Place place;
  bool existing;          // an old file to replace, or a first save
  bool damaged = false;   // the old file is ours but holds no text of ours
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

const Situation Situations[] = {
    {"FirstSave", Place::PrivateFolder, false},
    {"Replacing", Place::PrivateFolder, true},
    {"LoosenedFolderFirstSave", Place::LoosenedPrivateFolder, false},
    {"LoosenedFolderReplacing", Place::LoosenedPrivateFolder, true},
    {"BesideTheBaseFirstSave", Place::BesideTheBase, false},
    {"BesideTheBaseReplacing", Place::BesideTheBase, true},
    {"ReplacingADamagedFile", Place::PrivateFolder, true, true},
    {"LoosenedFolderReplacingADamagedFile", Place::LoosenedPrivateFolder, true, true},
    {"BesideTheBaseReplacingADamagedFile", Place::BesideTheBase, true, true},
};

class InterruptedAtEveryStep
    : public ::testing::TestWithParam<std::tuple<PreferencesStorage, Situation>> {
 protected:
  const PreferencesStorage& storage = std::get<0>(GetParam());
  const Situation& situation = std::get<1>(GetParam());

  std::string OldBytes() const { return situation.damaged ? Damaged : "00old content"; }

  void Prepare(const TempPreferencesFolder& folder) const {
    PreparePlace(folder, situation.place);
    if (situation.existing) folder.Plant(Settings, OldBytes());
  }

  // The file steps of one undisturbed save in this situation, in order.
  std::vector<std::string> Rehearse() const {
    TempPreferencesFolder rehearsal(storage);
    Prepare(rehearsal);
    SaveWith("new content", [&] { rehearsal.Steps.clear(); });
    EXPECT_EQ(rehearsal.Read(Settings), "00new content");
    return rehearsal.Steps;
  }

  // What any interrupted save must leave: the old file or the new one, whole and with
  // its codes (or, on a first save, no file at all); a damaged file's bytes whole, in the
  // file or kept aside. The next save then goes through, not in place, and leaves no
  // leftover behind.
  void ExpectOldOrNewThenACleanSave(TempPreferencesFolder& folder, const std::string& what) const {
    EXPECT_EQ(PartialBackups(folder), std::vector<std::string>{}) << what;
    if (const auto bytes = folder.Read(Settings)) {
      EXPECT_TRUE(*bytes == "00new content" || (situation.existing && *bytes == OldBytes()))
          << what << ": " << *bytes;
      EXPECT_EQ(folder.Codes(Settings), Ours) << what;
      if (situation.damaged && *bytes == "00new content") {
        EXPECT_TRUE(KeptWhole(folder)) << what << ": the damaged bytes are lost";
      }
    } else {
      EXPECT_FALSE(situation.existing) << what << ": the file is gone";
    }
    folder.OnStep = nullptr;
    folder.Steps.clear();
    SaveText("next run");
    EXPECT_EQ(folder.Read(Settings), "00next run") << what;
    EXPECT_EQ(folder.Codes(Settings), Ours) << what;
    EXPECT_EQ(Restored(), "next run") << what;
    EXPECT_EQ(Count(folder.Steps, "open"), 0u) << what << ": written in place";
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << what;
    EXPECT_EQ(PartialBackups(folder), std::vector<std::string>{}) << what;
    if (situation.damaged) {
      EXPECT_TRUE(KeptWhole(folder)) << what << ": the damaged bytes are lost";
    }
  }
};

TEST_P(InterruptedAtEveryStep, KilledThere) {
  const std::vector<std::string> steps = Rehearse();
  ASSERT_GT(steps.size(), 3u);
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    const std::string what = "killed at step " + std::to_string(k) + " (" + steps[k - 1] + ")";
    TempPreferencesFolder folder(storage);
    Prepare(folder);
    const int status = InChild([&] {
      SaveWith("new content", [&] {
        folder.OnStep = [k, n = std::size_t{0}](std::string_view) mutable {
          if (++n == k) ::raise(SIGKILL);
          return 0;
        };
      });
    });
    ASSERT_TRUE(KilledBySigkill(status)) << what << " was never reached";
    ExpectOldOrNewThenACleanSave(folder, what);
  }
}

// An I/O error at each step; and at each lock, also the answer that another process
// holds it.
TEST_P(InterruptedAtEveryStep, FailingThere) {
  const std::vector<std::string> steps = Rehearse();
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    std::vector<int> errors = {EIO};
    if (steps[k - 1] == "lock") errors.push_back(EAGAIN);
    for (const int error : errors) {
      const std::string what = "failing at step " + std::to_string(k) + " (" + steps[k - 1] +
                               ") with " + std::strerror(error);
      TempPreferencesFolder folder(storage);
      Prepare(folder);
      SaveWith("new content", [&] {
        folder.OnStep = [k, error, n = std::size_t{0}](std::string_view) mutable {
          return ++n == k ? error : 0;
        };
      });
      EXPECT_EQ(Count(folder.Steps, "open"), 0u) << what << ": written in place";
      ExpectOldOrNewThenACleanSave(folder, what);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Save, InterruptedAtEveryStep,
                         ::testing::Combine(::testing::ValuesIn(AllPreferencesStorages()),
                                            ::testing::ValuesIn(Situations)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// ---- Errors while looking for the file

// An error while looking for the file (EIO, say) is no answer: not at the codes of a
// name on the way (the store cannot tell whether that file is its own), not at a look at
// a name (it may be there), not at the folder's making or opening. Injected at each such
// call of a load, then of a save, in turn: no other name ever takes the text, a file of
// someone else's is never touched, the file holds its old bytes or the new ones, and a
// damaged file is never replaced unkept.
struct LookCase {
  const char* name;
  std::string ours;           // the name of the store's file
  std::string oldBytes;       // what it holds
  Codes strangers = {};       // codes of someone else's file under the first name, if any
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

const LookCase LookCases[] = {
    {"OurFile", Settings, "00old"},
    {"OurDamagedFile", Settings, Damaged},
    {"OurFileAfterAStrangers", Settings + "_1", "00old", {"PREF", "Othr"}},
    {"OurFileAfterOneWithoutCodes", Settings + "_1", "00old", {"", ""}},
};

// Every name in the folder, with the bytes of those that are files.
std::map<std::string, std::optional<std::string>> Snapshot(const TempPreferencesFolder& folder) {
  std::map<std::string, std::optional<std::string>> all;
  for (const std::string& name : folder.Entries()) {
    std::error_code error;
    all[name] = std::filesystem::is_directory(folder.PathOf(name), error) ? std::nullopt : folder.Read(name);
  }
  return all;
}

class AnErrorWhileLooking
    : public ::testing::TestWithParam<std::tuple<PreferencesStorage, LookCase>> {};

TEST_P(AnErrorWhileLooking, NoOtherNameTakesTheTextAndNothingIsLost) {
  const auto& [storage, c] = GetParam();
  const std::string codesRead = storage.attributes ? "xattr" : "codes read";
  for (const std::string& failing : {codesRead, std::string("stat"), std::string("mkdir"),
                                     std::string("open folder")}) {
    for (const bool inTheLoad : {true, false}) {
      for (int k = 1;; ++k) {
        const std::string what = std::string(inTheLoad ? "load" : "save") + ", " + failing + " " + std::to_string(k);
        TempPreferencesFolder folder(storage);
        if (c.ours != Settings) folder.Plant(Settings, "00foreign", c.strangers.first, c.strangers.second);
        folder.Plant(c.ours, c.oldBytes);
        const auto before = Snapshot(folder);

        int calls = 0;
        const auto failingStep = [&](std::string_view step) { return step == failing && ++calls == k ? EIO : 0; };
        ApplPreferences prefs(Settings, "Qolt");
        if (inTheLoad) folder.OnStep = failingStep;
        prefs.Restore();
        const std::string restored = prefs.GetData();
        const bool failedInTheLoad = calls >= k;
        folder.OnStep = nullptr;
        if (!inTheLoad) folder.OnStep = failingStep;
        prefs.SetData("new");
        const bool saved = prefs.Save();
        folder.OnStep = nullptr;
        if (calls < k) {
          EXPECT_GT(k, 1) << what << ": never reached";
          break;
        }

        if (failedInTheLoad) {
          EXPECT_EQ(restored, "") << what << ": read a file it could not tell was ours";
          EXPECT_FALSE(saved) << what << ": saved after a load that read nothing";
        }
        const auto after = Snapshot(folder);
        for (const auto& [name, bytes] : before) {
          ASSERT_TRUE(after.count(name)) << what << ": " << name << " is gone";
          if (name != c.ours) {
            EXPECT_EQ(after.at(name), bytes) << what << ": " << name;
          }
        }
        for (const auto& [name, bytes] : after) {
          const bool kept = name.compare(0, c.ours.size() + 9, c.ours + ".damaged-") == 0;
          EXPECT_TRUE(before.count(name) || name == Shadows || kept) << what << ": wrote " << name;
        }
        EXPECT_EQ(after.at(c.ours), saved ? "00new" : c.oldBytes) << what;
        EXPECT_EQ(folder.Codes(c.ours), Ours) << what;
        if (c.oldBytes == Damaged && saved) {
          EXPECT_TRUE(KeptWhole(folder)) << what;
        }

        // The next run, undisturbed, reads the file and saves as usual.
        ApplPreferences next(Settings, "Qolt");
        next.Restore();
        EXPECT_EQ(next.GetData(), saved ? "new" : c.oldBytes == Damaged ? "" : "old") << what;
        next.SetData("newer");
        EXPECT_TRUE(next.Save()) << what;
        EXPECT_EQ(folder.Read(c.ours), "00newer") << what;
        EXPECT_FALSE(folder.Read(c.ours == Settings ? Settings + "_1" : Settings + "_2").has_value()) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, AnErrorWhileLooking,
                         ::testing::Combine(::testing::ValuesIn(AllPreferencesStorages()),
                                            ::testing::ValuesIn(LookCases)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// ---- A second program reading while the first one saves

class ReadWhileSaving : public ::testing::TestWithParam<PreferencesStorage> {};

TEST_P(ReadWhileSaving, TheFileNeverShowsWithoutItsCodesOrHalfWritten) {
  TempPreferencesFolder folder(GetParam());
  const std::string a(100, 'a'), b(3000, 'b');
  int stop[2], report[2];
  ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::close(stop[1]);
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    long counts[2] = {0, 0};  // reads of an existing file, and bad ones among them
    char byte;
    while (::read(stop[0], &byte, 1) != 0) {
      struct stat st {};
      if (::lstat(folder.PathOf(Settings).c_str(), &st) != 0) continue;
      ++counts[0];
      const auto codes = folder.Codes(Settings);
      const auto bytes = folder.Read(Settings);
      if (codes != Ours || !bytes || (*bytes != "00" + a && *bytes != "00" + b)) ++counts[1];
    }
    const ssize_t written = ::write(report[1], counts, sizeof counts);
    ::_exit(written == sizeof counts ? 0 : 1);
  }
  ::close(stop[0]);
  ::close(report[1]);
  for (int i = 0; i < 300; ++i) SaveText(i % 2 ? a : b);
  ::close(stop[1]);
  long counts[2] = {0, 0};
  const ssize_t got = ::read(report[0], counts, sizeof counts);
  ::close(report[0]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof counts));
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[1], 0) << "of " << counts[0] << " reads";
}

INSTANTIATE_TEST_SUITE_P(Storage, ReadWhileSaving, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

// ---- Leftovers of saves that died

class LeftoverShadows : public ::testing::TestWithParam<PreferencesStorage> {};

TEST_P(LeftoverShadows, TheNextSaveRemovesThemAll) {
  for (const Place place : {Place::PrivateFolder, Place::BesideTheBase}) {
    TempPreferencesFolder folder(GetParam());
    PreparePlace(folder, place);
    SaveText("old content");
    for (int i = 0; i < 5; ++i) {
      const int status = InChild([&] {
        folder.OnStep = [](std::string_view step) {
          if (step == "replace") ::raise(SIGKILL);
          return 0;
        };
        SaveText("new content");
      });
      ASSERT_TRUE(KilledBySigkill(status));
    }
    // One more, killed before its shadow is complete.
    const int status = InChild([&] {
      folder.OnStep = [](std::string_view step) {
        if (step == "sync") ::raise(SIGKILL);
        return 0;
      };
      SaveText("new content");
    });
    ASSERT_TRUE(KilledBySigkill(status));
    // Each save removes what the ones before it left: only the last one's shadow is there.
    EXPECT_EQ(Leftovers(folder).size(), 1u);
    EXPECT_EQ(folder.Read(Settings), "00old content");
    // And many more, from saves killed where locks were not to be had; and temporary
    // files of the codes kept beside the file, from first saves killed while writing them
    // (the codes are there by now, so no save writes them again).
    const std::string prefix = place == Place::BesideTheBase ? "" : Shadows + "/";
    for (int n = 100; n < 150; ++n) folder.Plant(prefix + Settings + "000" + std::to_string(n), "00dead");
    for (const char* random : {"Ab3dE6gH", "zzzzzzzz"}) {
      folder.Plant(CodesTemporary + random, "PREF\nQolt\n", "", "");
      folder.Plant(CopyTemporary + random, "XXdam", "", "");
    }

    folder.OnStep = nullptr;
    SaveText("good");
    EXPECT_EQ(folder.Read(Settings), "00good");
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << (place == Place::BesideTheBase);
  }
}

TEST_P(LeftoverShadows, ALivingSaveKeepsItsShadow) {
  for (const Place place : {Place::PrivateFolder, Place::BesideTheBase}) {
    TempPreferencesFolder folder(GetParam());
    PreparePlace(folder, place);
    SaveText("old");
    const std::string prefix = place == Place::BesideTheBase ? "" : Shadows + "/";
    const std::string living = prefix + Settings + "000001", dead = prefix + Settings + "000002";
    const std::string livingCodes = CodesTemporary + "Living00", deadCodes = CodesTemporary + "Dead0000";
    const std::string livingCopy = CopyTemporary + "Living00", deadCopy = CopyTemporary + "Dead0000";
    folder.Plant(living, "00living");
    folder.Plant(dead, "00dead");
    folder.Plant(livingCodes, "PREF\nQolt\n", "", "");
    folder.Plant(deadCodes, "PREF\nQolt\n", "", "");
    folder.Plant(livingCopy, "XXdam", "", "");
    folder.Plant(deadCopy, "XXdam", "", "");
    {
      const HeldLock lock(folder.PathOf(living)), codesLock(folder.PathOf(livingCodes)),
          copyLock(folder.PathOf(livingCopy));
      ASSERT_TRUE(lock.Held() && codesLock.Held() && copyLock.Held());
      SaveText("new");
      EXPECT_EQ(folder.Read(Settings), "00new");
      std::vector<std::string> expected{living, livingCodes, livingCopy};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Leftovers(folder), expected);
      EXPECT_EQ(folder.Read(living), "00living");
    }
    SaveText("newer");
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
  }
}

// Opening a leftover to try its lock never follows a link and never waits: what is not
// a regular file of ours is left where it is, and nothing is read from it.
TEST_P(LeftoverShadows, LinksFifosAndOthersFilesAreSkipped) {
  for (const Place place : {Place::PrivateFolder, Place::BesideTheBase}) {
    TempPreferencesFolder folder(GetParam());
    PreparePlace(folder, place);
    SaveText("old");
    const std::string victim = folder.Top() + "/victim";
    {
      std::ofstream(victim) << "precious";
    }
    const std::string prefix = folder.PathOf(place == Place::BesideTheBase ? "" : Shadows + "/");
    ASSERT_EQ(::symlink(victim.c_str(), (prefix + Settings + "000001").c_str()), 0);
    ASSERT_EQ(::mkfifo((prefix + Settings + "000002").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((prefix + Settings + "000003").c_str(), 0700), 0);
    std::size_t planted = 3;
    if (::geteuid() == 0) {
      {
        std::ofstream(prefix + Settings + "000004") << "someone else's";
      }
      ASSERT_EQ(::chown((prefix + Settings + "000004").c_str(), 65534, 65534), 0);
      ++planted;
    }
    const int status = InChild([] {
      ::alarm(20);  // a save that waits on the FIFO dies of it
      SaveText("new");
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save hung or died";
    EXPECT_EQ(folder.Read(Settings), "00new");
    EXPECT_EQ(Leftovers(folder).size(), planted);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  }
}

TEST_P(LeftoverShadows, AFolderWhereLocksFailKeepsThem) {
  TempPreferencesFolder folder(GetParam());
  SaveText("old");
  folder.Plant(Shadows + "/" + Settings + "000001", "00dead");
  folder.Plant(Shadows + "/" + Settings + "000002", "00dead");
  folder.OnStep = [](std::string_view step) { return step == "lock" ? ENOLCK : 0; };
  SaveText("new");
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(Leftovers(folder).size(), 2u);
  folder.OnStep = nullptr;
  SaveText("newer");
  EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Storage, LeftoverShadows, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

// ---- Failing steps, in process

class FailingSave : public ::testing::TestWithParam<PreferencesStorage> {};

TEST_P(FailingSave, LeavesTheOldFileAndNoShadow) {
  struct {
    const char* step;
    int error;
  } faults[] = {{"create", EROFS}, {"write", ENOSPC}, {"sync", EIO}, {"codes", EIO}};
  for (const auto& f : faults) {
    TempPreferencesFolder folder(GetParam());
    folder.Plant(Settings, "00old");
    folder.OnStep = [&](std::string_view step) { return step == f.step ? f.error : 0; };
    SaveText("new");
    EXPECT_EQ(folder.Read(Settings), "00old") << f.step;
    EXPECT_EQ(folder.Codes(Settings), Ours) << f.step;
    EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{}) << f.step;
    folder.OnStep = nullptr;
    EXPECT_EQ(Restored(), "old") << f.step;

    // The same fault on a first save leaves no file at all rather than a broken one.
    TempPreferencesFolder empty(GetParam());
    empty.OnStep = [&](std::string_view step) { return step == f.step ? f.error : 0; };
    SaveText("new");
    EXPECT_EQ(empty.Entries(), std::vector<std::string>{Shadows}) << f.step;
    EXPECT_EQ(empty.Entries(Shadows), std::vector<std::string>{}) << f.step;
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, FailingSave, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

// ---- A full disk, for real: the file-size limit of a child process

// With or without the means to claim space before writing, wherever the shadow goes.
TEST(SaveFault, AFullDiskLeavesTheOldFile) {
  for (const Place place : {Place::PrivateFolder, Place::LoosenedPrivateFolder, Place::BesideTheBase}) {
    for (const bool claimable : {true, false}) {
      const std::string what = std::string(PlaceName(place)) +
                               (claimable ? "" : ", space cannot be claimed");
      TempPreferencesFolder folder;
      PreparePlace(folder, place);
      SaveText("old");
      ASSERT_EQ(folder.Read(Settings), "00old");
      const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        folder.OnStep = [claimable](std::string_view step) {
          return step == "allocate" && !claimable ? EOPNOTSUPP : 0;
        };
        SaveText(std::string(1000, 'n'));
      });
      EXPECT_TRUE(WIFEXITED(status)) << what;
      EXPECT_EQ(folder.Read(Settings), "00old") << what;
      EXPECT_EQ(folder.Codes(Settings), Ours) << what;
      EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << what;
    }
  }
}

// The same, injected: no block left for the content, or no inode for a new file.
TEST(SaveFault, NoSpaceOrNoInodeLeavesTheOldFileAndNothingElse) {
  for (const PreferencesStorage& storage : AllPreferencesStorages()) {
    for (const Place place : {Place::PrivateFolder, Place::LoosenedPrivateFolder, Place::BesideTheBase}) {
      for (const char* full : {"write", "create"}) {
        const std::string what = storage.name + ", " + PlaceName(place) + ", " + full;
        TempPreferencesFolder folder(storage);
        PreparePlace(folder, place);
        SaveText("old");
        folder.Steps.clear();
        folder.OnStep = [full](std::string_view step) {
          return step == full || step == "allocate" ? ENOSPC : 0;
        };
        SaveText("new");
        EXPECT_EQ(folder.Read(Settings), "00old") << what;
        EXPECT_EQ(folder.Codes(Settings), Ours) << what;
        EXPECT_EQ(Count(folder.Steps, "open"), 0u) << what << ": written in place";
        EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << what;
      }
    }
  }
}

// ---- A folder the user may not write (as an unprivileged user: root writes anywhere)

// Runs `body` in a child process as a user whom permissions bind: as nobody, owning
// the test's folders, when the tests run as root. Names in `rootsOwn` stay root's.
int InChildAsAnUnprivilegedUser(const TempPreferencesFolder& folder, const std::function<void()>& body,
                                const std::vector<std::string>& rootsOwn = {}) {
  const bool root = ::geteuid() == 0;
  if (root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Top(), error))
      ::lchown(entry.path().c_str(), 65534, 65534);
    ::chown(folder.Top().c_str(), 65534, 65534);
    for (const std::string& name : rootsOwn) ::lchown(folder.PathOf(name).c_str(), 0, 0);
  }
  return InChild([&] {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    body();
  });
}

// A file the user made read-only is still replaced whole, and its old content does
// not stay behind as a shadow nobody can remove.
TEST(SaveFault, AReadOnlyFileIsReplacedWithoutALeftover) {
  for (const PreferencesStorage& storage : AllPreferencesStorages()) {
    TempPreferencesFolder folder(storage);
    SaveText("old");
    ::chmod(folder.PathOf(Settings).c_str(), 0400);
    const int status = InChildAsAnUnprivilegedUser(folder, [] {
      SaveText("new");
      SaveText("newer");
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << storage.name;
    EXPECT_EQ(folder.Read(Settings), "00newer") << storage.name;
    EXPECT_EQ(folder.Codes(Settings), Ours) << storage.name;
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << storage.name;
  }
}

// A file under the name that the user may not read (a run as root with the user's HOME
// left it), a socket, or codes kept beside it that the user may not read: a lasting
// answer about that file, not an error that may pass. It is left alone, the save writes
// "_1" beside it, and the next run reads that.
TEST(SaveFault, AFileWeMayNotReadOrASocketGetsAnAlternative) {
  const bool root = ::geteuid() == 0;
  // Unreadable to the user: root's and closed to others, or closed to its owner.
  const auto closeToTheUser = [root](const TempPreferencesFolder& f, const std::string& name) {
    ::chmod(f.PathOf(name).c_str(), root ? 0600 : 0000);
  };
  struct Case {
    const char* what;
    std::function<void(const TempPreferencesFolder&)> make;
    std::vector<std::string> rootsOwn;  // names that stay root's
    bool onlyWithoutAttributes = false;
  };
  const Case cases[] = {
      {"a file of root's with our codes",
       [&](const auto& f) {
         f.Plant(Settings, "00root's");
         closeToTheUser(f, Settings);
       },
       {Settings}},
      {"a socket",
       [](const auto& f) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, f.PathOf(Settings).c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       {}},
      {"codes beside it of root's",
       [&](const auto& f) {
         f.Plant(Settings, "00mine");
         closeToTheUser(f, "." + Settings + ".codes");
       },
       {"." + Settings + ".codes"}, true},
  };
  for (const PreferencesStorage& storage : AllPreferencesStorages()) {
    for (const Case& c : cases) {
      if (c.onlyWithoutAttributes && storage.attributes) continue;
      const std::string what = storage.name + ", " + c.what;
      TempPreferencesFolder folder(storage);
      c.make(folder);
      const auto before = folder.Read(Settings);
      const int status = InChildAsAnUnprivilegedUser(
          folder,
          [] {
            SaveText("new");
            if (Restored() != "new") ::_exit(4);
          },
          c.rootsOwn);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": " << status;
      EXPECT_EQ(folder.Read(Settings + "_1"), "00new") << what;
      EXPECT_EQ(folder.Codes(Settings + "_1"), Ours) << what;
      EXPECT_EQ(folder.Read(Settings), before) << what;
    }
  }
}

// Where no file can be made in the folder, the base is written in place: the last
// resort, never for a file that does not exist yet or one whose text could not be read.
TEST(SaveFault, AReadOnlyFolderLeavesTheOldFile) {
  struct Case {
    const char* what;
    bool shadowFolder;
    std::optional<std::string> bytes;  // the file before, if any
    mode_t mode;
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"a private folder to write the shadow in", true, "00old", 0600, "00old"},
      {"a read-only file", false, "00old", 0400, "00old"},
      {"a writable file: in place", false, "00old", 0600, "00new"},
      {"a file whose text could not be read", false, "XYold", 0600, "XYold"},
      {"no file yet", false, std::nullopt, 0600, std::nullopt},
  };
  for (const Case& c : cases) {
    TempPreferencesFolder folder;
    if (c.bytes) {
      folder.Plant(Settings, *c.bytes);
      ::chmod(folder.PathOf(Settings).c_str(), c.mode);
    }
    if (c.shadowFolder) ::mkdir(folder.PathOf(Shadows).c_str(), 0700);
    ::chmod(folder.Path().c_str(), 0500);
    const int status = InChildAsAnUnprivilegedUser(folder, [] { SaveText("new"); });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(folder.Read(Settings), c.after) << c.what;
    if (c.after) {
      EXPECT_EQ(folder.Codes(Settings), Ours) << c.what;
    }
    EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{}) << c.what;
  }
}

// The cases above hand their folders to another user. They must pass wherever the tests
// run, also from inside a folder that user cannot enter (a build in a home folder closed
// to others, or in a folder from mktemp -d): run them again as a child there.
TEST(SaveFault, TheUnprivilegedCasesPassFromInsideAFolderClosedToOthers) {
  std::string closed = std::filesystem::current_path().string() + "/closed-XXXXXX";
  ASSERT_NE(::mkdtemp(closed.data()), nullptr);
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  QProcess child;
  child.setWorkingDirectory(QString::fromStdString(closed));
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=SaveFault.AReadOnlyFileIsReplacedWithoutALeftover:"
               "SaveFault.AReadOnlyFolderLeavesTheOldFile:"
               "SaveFault.AFileWeMayNotReadOrASocketGetsAnAlternative"});
  ASSERT_TRUE(child.waitForStarted(60000));
  const bool ended = child.waitForFinished(300000);
  if (!ended) child.kill();
  const std::string output = child.readAll().toStdString();
  std::error_code error;
  std::filesystem::remove_all(closed, error);
  ASSERT_TRUE(ended) << output;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(child.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 3 tests"), std::string::npos) << output;
}

}  // namespace
