#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempPreferencesFolder.h"
#include "toolkit/ApplPreferences.h"
#include "toolkit/ShadowFiler.h"

namespace {

const std::string Settings = "もくせなの設定";
const std::string Shadows = ".shadow-files";
using Codes = std::pair<std::string, std::string>;
const Codes Ours{"PREF", "Qolt"};

platform::FileItem Item(const std::string& name) { return platform::PreferencesFolder()->Child(name); }

// Writes the file the filer hands out the way the preferences store does.
bool Write(ShadowFiler& filer, const std::string& bytes) {
  platform::FileWriter writer;
  if (!filer.CreateFile(writer)) return false;
  writer.Write(bytes);
  return writer.Close() && filer.RefShadowFile().SetCodes("PREF", "Qolt");
}

std::size_t Count(const std::vector<std::string>& steps, const std::string& step) {
  return static_cast<std::size_t>(std::count(steps.begin(), steps.end(), step));
}

TEST(ShadowFiler, ShadowNamesAreCutByWholeCharacters) {
  struct {
    const char* what;
    std::string base;
    int32_t number;
    std::string shadow;
  } cases[] = {
      {"the settings file keeps its 21 bytes", Settings, 1, Settings + "000001"},
      {"27 bytes of 3-byte characters are cut to 24", "あいうえおかきくけ", 1, "あいうえおかきく000001"},
      {"30 ASCII bytes are cut to 25", "abcdefghijklmnopqrstuvwxyz1234", 12,
       "abcdefghijklmnopqrstuvwxy000012"},
      {"exactly 25 bytes stay", std::string(25, 'a'), 900001, std::string(25, 'a') + "900001"},
      {"a 4-byte character across byte 25 goes whole", std::string(23, 'a') + "😀b", 3,
       std::string(23, 'a') + "000003"},
      {"continuation bytes alone never hang over the cut", std::string(30, '\x80'), 1, "000001"},
      {"an empty name gives the number alone", "", 7, "000007"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShadowFiler::ShadowName(c.base, c.number), c.shadow) << c.what;
}

TEST(ShadowFiler, ChoosesTheFirstFreeNameInAPrivateFolder) {
  TempPreferencesFolder folder;
  ShadowFiler filer(Item(Settings));
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusShadowReady);
  EXPECT_TRUE(filer.RefShadowAvail());
  EXPECT_EQ(filer.RefShadowFile().Path(), folder.Path() + "/" + Shadows + "/" + Settings + "000001");
  EXPECT_FALSE(filer.RefShadowFile().Exists()) << "the shadow is chosen, not made";
  struct stat st {};
  ASSERT_EQ(::lstat(folder.PathOf(Shadows).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(filer.VersionInfo(), "2011-11-25,1");
}

TEST(ShadowFiler, TakenNamesAreSkippedWhateverTakesThem) {
  TempPreferencesFolder folder;
  ASSERT_EQ(::mkdir(folder.PathOf(Shadows).c_str(), 0700), 0);
  folder.Plant(Shadows + "/" + Settings + "000001", "00leftover");
  ASSERT_EQ(::symlink("/nonexistent", folder.PathOf(Shadows + "/" + Settings + "000002").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.PathOf(Shadows + "/" + Settings + "000003").c_str(), 0700), 0);
  ShadowFiler filer(Item(Settings));
  EXPECT_EQ(filer.RefShadowFile().Name(), Settings + "000004");

  // A name taken between the choice and the create moves the shadow on.
  folder.Plant(Shadows + "/" + Settings + "000004", "00raced");
  ASSERT_TRUE(Write(filer, "00new"));
  EXPECT_EQ(filer.RefShadowFile().Name(), Settings + "000005");
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Read(Shadows + "/" + Settings + "000001"), "00leftover");
  EXPECT_EQ(folder.Read(Shadows + "/" + Settings + "000004"), "00raced");
}

TEST(ShadowFiler, AFolderHasNothingToReplace) {
  TempPreferencesFolder folder;
  ASSERT_EQ(::mkdir(folder.PathOf("sub").c_str(), 0700), 0);
  ShadowFiler filer(Item("sub"));
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusNone);
  EXPECT_TRUE(filer.RefShadowFile().IsNone());
  platform::FileWriter writer;
  EXPECT_FALSE(filer.CreateFile(writer));
  filer.CleanUp();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub"});
}

// A shadow folder that others could reach is refused; the store then writes the base
// file itself, and whatever sits under the folder's name is left alone.
TEST(ShadowFiler, AnUnsafeShadowFolderIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const TempPreferencesFolder&)> make;
  };
  const std::vector<Case> cases = {
      {"a link to a private folder",
       [](const auto& f) {
         ::mkdir((f.Top() + "/elsewhere").c_str(), 0700);
         ::symlink((f.Top() + "/elsewhere").c_str(), f.PathOf(Shadows).c_str());
       }},
      {"a folder open to others",
       [](const auto& f) {
         ::mkdir(f.PathOf(Shadows).c_str(), 0700);
         ::chmod(f.PathOf(Shadows).c_str(), 0777);
       }},
      {"a file", [](const auto& f) { f.Plant(Shadows, "not a folder", "", ""); }},
      {"a folder of another user",
       [](const auto& f) {
         ::mkdir(f.PathOf(Shadows).c_str(), 0700);
         ::chown(f.PathOf(Shadows).c_str(), 65534, 65534);
       }},
  };
  for (const auto& c : cases) {
    if (std::string(c.what) == "a folder of another user" && ::geteuid() != 0) continue;
    TempPreferencesFolder folder;
    c.make(folder);
    const auto before = folder.Entries();
    ShadowFiler filer(Item(Settings));
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusNoTempFolder) << c.what;
    EXPECT_EQ(filer.RefShadowFile().Name(), Settings) << c.what;

    ApplPreferences prefs(Settings, "Qolt");
    prefs.SetData("direct");
    prefs.Save();
    EXPECT_EQ(folder.Read(Settings), "00direct") << c.what;
    EXPECT_EQ(folder.Codes(Settings), Ours) << c.what;
    prefs.SetData("again");
    prefs.Save();
    EXPECT_EQ(folder.Read(Settings), "00again") << c.what << ": rewritten in place, shorter";
    EXPECT_EQ(folder.Entries(".." "/elsewhere"), std::vector<std::string>{}) << c.what;
  }
}

// ---- Replacing, on every kind of storage

class Replacing : public ::testing::TestWithParam<PreferencesStorage> {
 protected:
  TempPreferencesFolder folder{GetParam()};
  const std::string shadow = Shadows + "/" + Settings + "000001";
};

INSTANTIATE_TEST_SUITE_P(Storage, Replacing, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

TEST_P(Replacing, AFirstSaveMovesTheShadowIntoPlace) {
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  EXPECT_EQ(folder.Read(shadow), "00new");
  filer.CleanUp();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_TRUE(filer.RefShadowFile().IsNone());
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  EXPECT_EQ(Count(folder.Steps, "rename"), 1u);
  EXPECT_EQ(Count(folder.Steps, "exchange"), 0u);
}

TEST_P(Replacing, AnExistingFileIsExchangedAndTheOldContentDiscarded) {
  folder.Plant(Settings, "00old");
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  folder.Steps.clear();
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  EXPECT_EQ(folder.Steps, (std::vector<std::string>{"replace", "sync", "exchange", "sync", "sync",
                                                    "replaced", "delete", "sync", "cleaned"}));
}

TEST_P(Replacing, ARefusedExchangeRenamesOverTheBaseWithoutDeletingIt) {
  folder.Plant(Settings, "00old");
  folder.OnStep = [](std::string_view step) { return step == "exchange" ? EINVAL : 0; };
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  folder.Steps.clear();
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  EXPECT_EQ(folder.Steps,
            (std::vector<std::string>{"replace", "sync", "exchange", "rename", "sync", "sync", "replaced"}))
      << "no moment without the base file: it is never deleted";
}

TEST_P(Replacing, WhenNothingCanReplaceTheBaseItStaysAndTheShadowGoes) {
  folder.Plant(Settings, "00old");
  folder.OnStep = [](std::string_view step) {
    return step == "exchange" || step == "rename" ? EXDEV : 0;
  };
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00old");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
}

TEST_P(Replacing, UnsyncedContentNeverTakesThePlace) {
  folder.Plant(Settings, "00old");
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  folder.OnStep = [](std::string_view step) { return step == "sync" ? EIO : 0; };
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00old");
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
}

TEST_P(Replacing, AnUnwrittenShadowOrAnAbortLeavesTheBase) {
  folder.Plant(Settings, "00old");
  {
    ShadowFiler filer(Item(Settings));
    filer.CleanUp();
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  }
  {
    ShadowFiler filer(Item(Settings));
    ASSERT_TRUE(Write(filer, "00new"));
    filer.Abort();
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusAborted);
    EXPECT_TRUE(filer.RefShadowFile().IsNone());
    EXPECT_FALSE(filer.RefShadowAvail());
  }
  EXPECT_EQ(folder.Read(Settings), "00old");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
}

TEST_P(Replacing, ALinkUnderTheShadowNameIsNotFollowed) {
  const std::string victim = folder.Top() + "/victim";
  {
    std::ofstream(victim) << "precious";
  }
  ASSERT_EQ(::mkdir(folder.PathOf(Shadows).c_str(), 0700), 0);
  ASSERT_EQ(::symlink(victim.c_str(), folder.PathOf(shadow).c_str()), 0);
  folder.Plant(Settings, "00old");

  ApplPreferences prefs(Settings, "Qolt");
  prefs.Restore();
  prefs.SetData("new");
  prefs.Save();

  EXPECT_EQ(folder.Read(Settings), "00new");
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  char target[256] = {};
  ASSERT_GT(::readlink(folder.PathOf(shadow).c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), victim);
  EXPECT_FALSE(folder.Attribute("../victim", "user.type-code").has_value());
}

}  // namespace
