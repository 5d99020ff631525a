/*
 * Tests a filer that has preferences written to a numbered shadow file and then puts that shadow
 * in the base file's place. ShadowName and IsShadowName fix the naming rule. Constructing a filer
 * chooses the first free name, normally in a private 0700 folder beside the base. CreateFile makes
 * the shadow, and the caller then writes it, closes it and sets its codes. CleanUp puts the shadow
 * in the base's place, or Abort drops it. TempPreferencesFolder records every filesystem step, and
 * its OnStep hook makes a named step fail with the returned error, so each fallback and refusal is
 * exercised, in the Replacing suite on every storage kind.
 */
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

// Seven 3-byte characters, 21 bytes, so the name needs no cut and still exercises multibyte
// handling.
const std::string Settings = "もくせなの設定";
const std::string Shadows = ".shadow-files";
using Codes = std::pair<std::string, std::string>;
// The type and creator codes that Write sets, compared against what a saved base carries.
const Codes Ours{"PREF", "Qolt"};

platform::FileItem Item(const std::string& name) { return platform::PreferencesFolder()->Child(name); }

// Writes the file the filer hands out the way the preferences store does.
bool Write(ShadowFiler& filer, const std::string& bytes) {
  platform::FileWriter writer;
  if (!filer.CreateFile(writer)) return false;
  writer.Write(bytes);
  return writer.Close() && filer.SetCodes("PREF", "Qolt");
}

std::size_t Count(const std::vector<std::string>& steps, const std::string& step) {
  return static_cast<std::size_t>(std::count(steps.begin(), steps.end(), step));
}

// A shadow name is the base cut to at most 25 bytes at a character boundary, then the number as
// six zero-padded digits. For example, 30 ASCII bytes with number 12 keep the first 25 bytes and
// add "000012". A 4-byte character taking bytes 24 to 27 would cross 25, so it is dropped whole
// and 23 bytes remain. Stray continuation bytes form no character and all go.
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

// Only the exactly cut stem followed by six digits of a number the filer can choose counts. The
// cases accept 000001 and 900001, and they reject 000000, 900002, other digit counts, a non-digit,
// other suffixes, another stem and a leading dot.
TEST(ShadowFiler, ShadowNamesAreRecognisedByStemAndNumber) {
  struct {
    std::string name;
    bool shadow;
  } cases[] = {
      {Settings + "000001", true},
      {Settings + "900001", true},
      {Settings + "900002", false},  // never chosen
      {Settings + "000000", false},
      {Settings + "00001", false},
      {Settings + "0000001", false},
      {Settings + "00000a", false},
      {Settings, false},
      {Settings + "_1", false},
      {Settings + ".damaged-1", false},
      {"もくせなの記録000001", false},
      {"." + Settings + "000001", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ShadowFiler::IsShadowName(Settings, c.name), c.shadow) << c.name;
  const std::string longName = "abcdefghijklmnopqrstuvwxyz1234";
  EXPECT_TRUE(ShadowFiler::IsShadowName(longName, "abcdefghijklmnopqrstuvwxy000012"));
  // The uncut 30-byte base is not the stem, so its name with a number is no shadow.
  EXPECT_FALSE(ShadowFiler::IsShadowName(longName, longName + "000012"));
}

// A fresh folder gets number 000001 inside the private folder. The shadow is only chosen, not
// made, until CreateFile.
TEST(ShadowFiler, ChoosesTheFirstFreeNameInAPrivateFolder) {
  TempPreferencesFolder folder;
  ShadowFiler filer(Item(Settings));
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusShadowReady);
  EXPECT_TRUE(filer.RefShadowAvail());
  EXPECT_EQ(filer.RefShadowFile().Path(), folder.Path() + "/" + Shadows + "/" + Settings + "000001");
  EXPECT_FALSE(filer.RefShadowFile().Exists()) << "the shadow is chosen, not made";
  // lstat, so a link standing under the folder's name would be seen as a link, not as its target.
  struct stat st {};
  ASSERT_EQ(::lstat(folder.PathOf(Shadows).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Only the owner may enter the private folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(filer.VersionInfo(), "2011-11-25,1");
}

// A locked file, a dangling link and a folder each hold a number, so the first free one is 000004.
TEST(ShadowFiler, TakenNamesAreSkippedWhateverTakesThem) {
  TempPreferencesFolder folder;
  ASSERT_EQ(::mkdir(folder.PathOf(Shadows).c_str(), 0700), 0);
  // The shadow of a save still at work elsewhere: it holds its lock.
  folder.Plant(Shadows + "/" + Settings + "000001", "00leftover");
  // The lock stays held for the whole test, marking 000001 as the shadow of a save still in
  // progress.
  const HeldLock living(folder.PathOf(Shadows + "/" + Settings + "000001"));
  ASSERT_TRUE(living.Held());
  ASSERT_EQ(::symlink("/nonexistent", folder.PathOf(Shadows + "/" + Settings + "000002").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.PathOf(Shadows + "/" + Settings + "000003").c_str(), 0700), 0);
  ShadowFiler filer(Item(Settings));
  EXPECT_EQ(filer.RefShadowFile().Name(), Settings + "000004");

  // A name taken between the choice and the create moves the shadow on.
  folder.Plant(Shadows + "/" + Settings + "000004", "00raced");
  // A file planted under 000004 after the choice makes CreateFile move on to 000005 rather than
  // use or overwrite it.
  ASSERT_TRUE(Write(filer, "00new"));
  EXPECT_EQ(filer.RefShadowFile().Name(), Settings + "000005");
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Read(Shadows + "/" + Settings + "000001"), "00leftover");
  EXPECT_EQ(folder.Read(Shadows + "/" + Settings + "000004"), "00raced");

  // The next filer removes the leftover that nobody holds, and only that.
  ShadowFiler next(Item(Settings));
  // The new filer deleted only the unlocked regular leftover, 000004; the held file, the link and
  // the folder stay, and 000004 is free to choose again.
  EXPECT_EQ(folder.Entries(Shadows), (std::vector<std::string>{Settings + "000001", Settings + "000002",
                                                               Settings + "000003"}));
  EXPECT_EQ(next.RefShadowFile().Name(), Settings + "000004");
}

// A folder under the base's name gets no shadow at all. CleanUp still ends in StatusCleanedUp and
// creates nothing, not even the private folder.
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

// A private folder that cannot be used moves the shadow beside the base; one of ours
// that others could reach is closed to them and used. Either way a save replaces the
// base in one step, never in place, and whatever sits under the folder's name is left
// alone.
TEST(ShadowFiler, AnUnusablePrivateFolderPutsTheShadowBesideTheBase) {
  // make prepares whatever occupies the private folder's name; beside says whether the shadow must
  // then sit in the preferences folder itself.
  struct Case {
    const char* what;
    std::function<void(const TempPreferencesFolder&)> make;
    bool beside;
  };
  const std::vector<Case> cases = {
      {"a link to a private folder",
       [](const auto& f) {
         ::mkdir((f.Top() + "/elsewhere").c_str(), 0700);
         ::symlink((f.Top() + "/elsewhere").c_str(), f.PathOf(Shadows).c_str());
       },
       true},
      {"a folder open to others",
       [](const auto& f) {
         ::mkdir(f.PathOf(Shadows).c_str(), 0700);
         ::chmod(f.PathOf(Shadows).c_str(), 0777);
       },
       false},
      {"a folder others may read", [](const auto& f) {
         ::mkdir(f.PathOf(Shadows).c_str(), 0700);
         ::chmod(f.PathOf(Shadows).c_str(), 0755);
       },
       false},
      {"a file", [](const auto& f) { f.Plant(Shadows, "not a folder", "", ""); }, true},
      {"a folder of another user",
       [](const auto& f) {
         ::mkdir(f.PathOf(Shadows).c_str(), 0700);
         ::chown(f.PathOf(Shadows).c_str(), 65534, 65534);
       },
       true},
  };
  for (const auto& c : cases) {
    // Giving the folder to another user needs root, so that case is skipped otherwise.
    if (std::string(c.what) == "a folder of another user" && ::geteuid() != 0) continue;
    TempPreferencesFolder folder;
    c.make(folder);
    folder.Plant(Settings, "00old");
    ShadowFiler filer(Item(Settings));
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusShadowReady) << c.what;
    EXPECT_EQ(filer.RefShadowFile().Name(), Settings + "000001") << c.what;
    EXPECT_EQ(filer.RefShadowFile().Parent()->Path(),
              c.beside ? folder.Path() : folder.PathOf(Shadows)) << c.what;
    // The chosen shadow is dropped so that the following saves go through the store's own filer.
    filer.Abort();

    ApplPreferences prefs(Settings, "Qolt");
    prefs.SetData("a longer text");
    // A longer save followed by a shorter one shows the base holds exactly the last text, with no
    // tail left over.
    prefs.Save();
    EXPECT_EQ(folder.Read(Settings), "00a longer text") << c.what;
    EXPECT_EQ(folder.Codes(Settings), Ours) << c.what;
    prefs.SetData("short");
    prefs.Save();
    EXPECT_EQ(folder.Read(Settings), "00short") << c.what;
    // No "open" step means the base was never opened for writing in place.
    EXPECT_EQ(Count(folder.Steps, "open"), 0u) << c.what << ": written in place";
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{Shadows, Settings})) << c.what;
    // The link's target stays empty, so nothing was written through the link.
    EXPECT_EQ(folder.Entries(".." "/elsewhere"), std::vector<std::string>{}) << c.what;
    struct stat st {};
    // Where the name ends up as our own folder, its mode is 0700 exactly; 07777 also catches
    // set-id and sticky bits.
    if (::lstat(folder.PathOf(Shadows).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
      EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
    }
  }
}

// Only where no file at all can be made in the base's folder is the base written in
// place, and never one that does not exist yet or has another name elsewhere.
TEST(ShadowFiler, InPlaceOnlyWhereTheFolderTakesNoNewFile) {
  TempPreferencesFolder folder;
  folder.Plant(Settings, "00old");
  // A second hard link gives the base another name, and then in-place writing is refused.
  ASSERT_EQ(::link(folder.PathOf(Settings).c_str(), (folder.Top() + "/second-name").c_str()), 0);
  // Every create fails with EACCES, so no shadow can be made anywhere in the folder.
  folder.OnStep = [](std::string_view step) { return step == "create" ? EACCES : 0; };
  {
    ShadowFiler filer(Item(Settings));
    platform::FileWriter writer;
    EXPECT_FALSE(filer.CreateFile(writer)) << "a base with another name";
    filer.Abort();
  }
  ASSERT_EQ(::unlink((folder.Top() + "/second-name").c_str()), 0);
  {
    ShadowFiler filer(Item(Settings));
    ASSERT_TRUE(Write(filer, "00new"));
    // With the single name restored, the save went in place: the status says there is no temp
    // folder, and no shadow was in use.
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusNoTempFolder);
    EXPECT_FALSE(filer.RefShadowAvail());
    filer.CleanUp();
  }
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  {
    // A base that does not exist yet is never created in place.
    ShadowFiler filer(Item("nothing yet"));
    platform::FileWriter writer;
    EXPECT_FALSE(filer.CreateFile(writer));
    filer.Abort();
  }
  EXPECT_FALSE(folder.Read("nothing yet").has_value());
  {
    // Another file took the base's name since the filer found it: never written.
    ShadowFiler filer(Item(Settings));
    folder.Plant("other", "00someone else's");
    // The name now holds a different file than the one the filer found; whatever CreateFile does,
    // that file's content must survive.
    ASSERT_EQ(::rename(folder.PathOf("other").c_str(), folder.PathOf(Settings).c_str()), 0);
    platform::FileWriter writer;
    if (filer.CreateFile(writer)) {
      writer.Write("00new");
      writer.Close();
    }
    filer.Abort();
    EXPECT_EQ(folder.Read(Settings), "00someone else's");
    // Restores the expected base for the final check after the error loop.
    folder.Plant(Settings, "00new");
  }
  // Refused for other reasons (a full disk, a read-only filesystem), nothing is written.
  for (const int error : {ENOSPC, EROFS, EIO}) {
    // Only EACCES leads to in-place writing; a full disk, a read-only filesystem or an I/O error
    // refuse the save outright.
    folder.OnStep = [error](std::string_view step) { return step == "create" ? error : 0; };
    ShadowFiler filer(Item(Settings));
    platform::FileWriter writer;
    EXPECT_FALSE(filer.CreateFile(writer)) << error;
    filer.Abort();
  }
  EXPECT_EQ(folder.Read(Settings), "00new");
}

// The shadow is the filer's from its creation to the end: a file that took its name
// in between is never put in the base's place, nor removed.
TEST(ShadowFiler, OnlyTheShadowItMadeTakesThePlace) {
  // The shadow is swapped for a foreign file after writing; CleanUp neither moves that file over
  // the base nor deletes it.
  TempPreferencesFolder folder;
  folder.Plant(Settings, "00old");
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  const std::string shadow = Shadows + "/" + Settings + "000001";
  ASSERT_EQ(::unlink(folder.PathOf(shadow).c_str()), 0);
  folder.Plant(shadow, "00someone else's");
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00old");
  EXPECT_EQ(folder.Read(shadow), "00someone else's");
}

// ---- Replacing, on every kind of storage

// The steps a folder saw, the looks at names between them aside.
std::vector<std::string> StepsButLooks(const TempPreferencesFolder& folder) {
  // Drops "stat" entries so the comparisons see only steps that change or sync something.
  std::vector<std::string> steps;
  std::copy_if(folder.Steps.begin(), folder.Steps.end(), std::back_inserter(steps),
               [](const std::string& step) { return step != "stat"; });
  return steps;
}

// Each test gets a preferences folder on the storage kind under test; shadow is the path of the
// first shadow name.
class Replacing : public ::testing::TestWithParam<PreferencesStorage> {
 protected:
  TempPreferencesFolder folder{GetParam()};
  const std::string shadow = Shadows + "/" + Settings + "000001";
};

INSTANTIATE_TEST_SUITE_P(Storage, Replacing, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

// With no base, a plain rename puts the shadow in place and nothing is exchanged.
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
  // Where the codes are kept beside the name, they take it first, by a rename of their own.
  EXPECT_EQ(Count(folder.Steps, "rename"), folder.Attributes() ? 1u : 2u);
  EXPECT_EQ(Count(folder.Steps, "exchange"), 0u);
}

TEST_P(Replacing, AnExistingFileIsExchangedAndTheOldContentDiscarded) {
  folder.Plant(Settings, "00old");
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  // Clears the steps of writing, so only CleanUp's steps are compared.
  folder.Steps.clear();
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  const std::vector<std::string> steps = StepsButLooks(folder);
  // Where exchange works, the old content lands under the shadow name and is locked and deleted.
  // Otherwise the refused exchange is followed by a rename over the base.
  if (folder.Exchange()) {
    EXPECT_EQ(steps, (std::vector<std::string>{"replace", "sync", "exchange", "sync", "sync",
                                               "replaced", "lock", "delete", "sync", "cleaned"}));
  } else {
    EXPECT_EQ(steps, (std::vector<std::string>{"replace", "sync", "exchange", "rename", "sync",
                                               "sync", "replaced"}));
  }
}

TEST_P(Replacing, ARefusedExchangeRenamesOverTheBaseWithoutDeletingIt) {
  folder.Plant(Settings, "00old");
  // EINVAL on exchange forces the rename path on every storage.
  folder.OnStep = [](std::string_view step) { return step == "exchange" ? EINVAL : 0; };
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  folder.Steps.clear();
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
  EXPECT_EQ(StepsButLooks(folder),
            (std::vector<std::string>{"replace", "sync", "exchange", "rename", "sync", "sync", "replaced"}))
      << "no moment without the base file: it is never deleted";
}

// A base found missing is made only while its name is free, and a base found is
// replaced only while its name holds it: what took the name meanwhile stays, the shadow
// goes. Also where the filesystem refuses a rename that must not replace, or hard links
// as well.
TEST_P(Replacing, WhatTookTheBasesNameMeanwhileIsNeverReplaced) {
  struct Case {
    const char* what;
    bool found;  // a base there when the filer is made
    bool refuseNoReplace;
    bool refuseLinks;
  };
  const Case cases[] = {
      {"a first save", false, false, false},
      {"a first save, no rename that must not replace", false, true, false},
      {"a first save, no such rename, no hard links", false, true, true},
      {"a base found", true, false, false},
  };
  for (const Case& c : cases) {
    // Each case runs once with the name taken by another file between writing and CleanUp, and
    // once without.
    for (const bool meanwhile : {true, false}) {
      const std::string what = std::string(c.what) + (meanwhile ? ", taken meanwhile" : "");
      TempPreferencesFolder f(GetParam());
      if (c.found) f.Plant(Settings, "00old");
      ShadowFiler filer(Item(Settings));
      ASSERT_TRUE(Write(filer, "00new")) << what;
      if (meanwhile) {
        // Another program's file takes the name, renamed over it as a save does.
        f.Plant("other", "00someone else's", "", "");
        ASSERT_EQ(::rename(f.PathOf("other").c_str(), f.PathOf(Settings).c_str()), 0);
      }
      // The first rename fails with EINVAL, standing for a rename that must not replace being
      // refused; later renames succeed. refuseLinks also makes hard links fail with EPERM.
      int renames = 0;
      f.OnStep = [&](std::string_view step) {
        if (step == "rename" && c.refuseNoReplace && ++renames == 1) return EINVAL;
        return step == "link" && c.refuseLinks ? EPERM : 0;
      };
      filer.CleanUp();
      // Cleared so that the checks' own reads are not refused.
      f.OnStep = nullptr;
      // RefReplaced is true exactly when the shadow took the name.
      EXPECT_EQ(filer.RefReplaced(), !meanwhile) << what;
      EXPECT_EQ(f.Read(Settings), meanwhile ? "00someone else's" : "00new") << what;
      EXPECT_EQ(f.Entries(Shadows), std::vector<std::string>{}) << what;
    }
  }
}

// With both exchange and rename failing with EXDEV, the base keeps its old content and codes while
// the shadow is still removed.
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

// A failing sync after the write keeps the unsynced shadow from ever replacing the base.
TEST_P(Replacing, UnsyncedContentNeverTakesThePlace) {
  folder.Plant(Settings, "00old");
  ShadowFiler filer(Item(Settings));
  ASSERT_TRUE(Write(filer, "00new"));
  folder.OnStep = [](std::string_view step) { return step == "sync" ? EIO : 0; };
  filer.CleanUp();
  EXPECT_EQ(folder.Read(Settings), "00old");
  EXPECT_EQ(folder.Entries(Shadows), std::vector<std::string>{});
}

// CleanUp with no shadow written leaves the base; Abort after writing drops the shadow and clears
// the file and availability.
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

// A link planted under the first shadow name points outside the folder; a save must write neither
// through it nor remove it.
TEST_P(Replacing, ALinkUnderTheShadowNameIsNotFollowed) {
  const std::string victim = folder.Top() + "/victim";
  {
    // The stream closes at the end of the block, so the file is complete before the link is made.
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
  // readlink adds no terminator; the zeroed buffer and the size minus one keep the result
  // terminated.
  ASSERT_GT(::readlink(folder.PathOf(shadow).c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), victim);
  // No type code was set on the link's target.
  EXPECT_FALSE(folder.Attribute("../victim", "user.type-code").has_value());
}

}  // namespace
