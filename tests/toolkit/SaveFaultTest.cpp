// Saves interrupted the hard way: the saving process killed at each step, a disk that
// fills up, a folder the user may not write, a step that fails. Whatever happens, the
// file holds the old content or the new one, whole and with its codes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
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

// ---- Killed at each step

struct Kill {
  const char* name;
  const char* step;          // the step at which the process dies
  bool existing;             // whether there is an old file to replace
  bool refuseExchange;       // the filesystem refuses the exchange
  bool newContent;           // what the file must hold afterwards
};

void PrintTo(const Kill& k, std::ostream* os) { *os << k.name; }

class KilledWhileSaving
    : public ::testing::TestWithParam<std::tuple<PreferencesStorage, Kill>> {};

TEST_P(KilledWhileSaving, LeavesTheOldOrTheNewFileWholeWithItsCodes) {
  const auto& [storage, kill] = GetParam();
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
    {"AtDeletingTheShadow", "delete", true, false, true},
    {"AfterTheShadowIsDeleted", "cleaned", true, false, true},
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

TEST(SaveFault, AFullDiskLeavesTheOldFile) {
  for (const bool direct : {false, true}) {
    TempPreferencesFolder folder;
    if (direct) folder.Plant(Shadows, "blocks the shadow folder", "", "");
    SaveText("old");
    ASSERT_EQ(folder.Read(Settings), "00old");
    const int status = InChild([] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{64, 64};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SaveText(std::string(1000, 'n'));
    });
    EXPECT_TRUE(WIFEXITED(status)) << "direct " << direct;
    EXPECT_EQ(folder.Read(Settings), "00old") << "direct " << direct;
    EXPECT_EQ(folder.Codes(Settings), Ours) << "direct " << direct;
    if (!direct) {
      EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
    }
  }
}

// ---- A folder the user may not write (as an unprivileged user: root writes anywhere)

TEST(SaveFault, AReadOnlyFolderLeavesTheOldFile) {
  for (const bool withShadowFolder : {true, false}) {
    TempPreferencesFolder folder;
    folder.Plant(Settings, "00old");
    if (withShadowFolder) ::mkdir(folder.PathOf(Shadows).c_str(), 0700);
    ::chmod(folder.PathOf(Settings).c_str(), withShadowFolder ? 0600 : 0400);
    const bool root = ::geteuid() == 0;
    if (root) {
      std::error_code error;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Top(), error))
        ::lchown(entry.path().c_str(), 65534, 65534);
      ::chown(folder.Top().c_str(), 65534, 65534);
    }
    ::chmod(folder.Path().c_str(), 0500);
    const int status = InChild([&] {
      if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      SaveText("new");
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(folder.Read(Settings), "00old") << "shadow folder " << withShadowFolder;
    EXPECT_EQ(folder.Codes(Settings), Ours);
    EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  }
}

}  // namespace
