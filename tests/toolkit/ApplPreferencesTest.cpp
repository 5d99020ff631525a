/*
 * Tests the ApplPreferences store: first the byte-position accessors on its in-memory text, then
 * saving and restoring its file under a temporary XDG_CONFIG_HOME on every storage
 * AllPreferencesStorages offers. File tests plant bytes and codes directly through
 * TempPreferencesFolder. They drive Restore and Save through Prefs, then check the file's bytes,
 * codes and the folder's entries. Failures come from OnStep answering an errno for named file
 * steps. A file holds the two header bytes "00" before its text, so the text "011" is stored as
 * "00011".
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempPreferencesFolder.h"
#include "toolkit/ApplPreferences.h"

namespace {

// A name of multibyte UTF-8 characters, so every path, backup and sidecar name carries non-ASCII
// bytes.
const std::string Settings = "もくせなの設定";
using Codes = std::pair<std::string, std::string>;
// The type and creator the store gives its files, and also Plant's defaults, so a planted file
// counts as the store's own unless a test says otherwise.
const Codes Ours{"PREF", "Qolt"};

// The store with its protected text and file search in reach.
class Prefs : public ApplPreferences {
 public:
  explicit Prefs(std::string name = Settings) : ApplPreferences(std::move(name), "Qolt") {}
  using ApplPreferences::MacFileMake;
  using ApplPreferences::SavedData;
};

// A fresh store reads the file again, so the answer shows what is on disk, not what another store
// holds in memory.
std::string Restored(const std::string& name = Settings) {
  Prefs p(name);
  p.Restore();
  return p.GetData();
}

// ---- Accessors, in memory

struct Edit {
  const char* name;
  std::string before;
  std::function<bool(ApplPreferences&)> edit;  // its answer, or true when it has none
  std::string after;
  // The expected return of edit; Does always answers true, so only the DefaultData cases set it.
  bool answer = true;
};

class Accessors : public ::testing::TestWithParam<Edit> {};

TEST_P(Accessors, ChangeTheTextByBytePosition) {
  const Edit& e = GetParam();
  ApplPreferences p("unused", "Qolt");
  p.SetData(e.before);
  EXPECT_EQ(e.edit(p), e.answer);
  EXPECT_EQ(p.GetData(), e.after);
}

// Wraps an edit that returns nothing so it fits Edit and answers true.
auto Does(std::function<void(ApplPreferences&)> f) {
  return [f](ApplPreferences& p) {
    f(p);
    return true;
  };
}

const std::string Kanji = "設定";  // two characters, six bytes

// Positions are 1-based byte offsets. SetPartData leaves the text alone when the piece would run
// past its end, so "AB" at 3 of "011" changes nothing. SetTailData at one past the end grows "01"
// into "01ZZZ", yet two past the end is ignored. DefaultData writes only the missing bytes, so "1"
// with "011" gives "111", and answers false when nothing is missing. SetPartInteger zero-pads and
// keeps the rightmost digits: 1234 in width 2 gives "34".
INSTANTIATE_TEST_SUITE_P(
    ApplPreferences, Accessors,
    ::testing::Values(
        Edit{"SetPartDataOverwritesInPlace", "011", Does([](auto& p) { p.SetPartData("A", 3); }), "01A"},
        Edit{"SetPartDataNeverLengthens", "011", Does([](auto& p) { p.SetPartData("AB", 3); }), "011"},
        Edit{"SetPartDataAtTheWholeText", "011", Does([](auto& p) { p.SetPartData("abc", 1); }), "abc"},
        Edit{"SetPartDataJustPastTheEndIsIgnored", "011", Does([](auto& p) { p.SetPartData("A", 4); }), "011"},
        Edit{"SetPartDataOfNothingPastTheEnd", "011", Does([](auto& p) { p.SetPartData("", 4); }), "011"},
        Edit{"SetPartDataFarPastTheEndIsIgnored", "011",
             Does([](auto& p) { p.SetPartData("A", 2147483647); }), "011"},
        Edit{"SetPartDataAtZeroIsIgnored", "011", Does([](auto& p) { p.SetPartData("A", 0); }), "011"},
        Edit{"SetPartDataAtNegativeIsIgnored", "011",
             Does([](auto& p) { p.SetPartData("A", -2147483647 - 1); }), "011"},
        Edit{"SetPartDataCountsBytesNotCharacters", Kanji + "1",
             Does([](auto& p) { p.SetPartData("0", 7); }), Kanji + "0"},
        Edit{"DefaultDataCompletesAShortText", "01", [](auto& p) { return p.DefaultData("011"); }, "011"},
        Edit{"DefaultDataFillsAnEmptyText", "", [](auto& p) { return p.DefaultData("011"); }, "011"},
        Edit{"DefaultDataKeepsExistingBytes", "1", [](auto& p) { return p.DefaultData("011"); }, "111"},
        Edit{"DefaultDataLeavesAFullText", "011", [](auto& p) { return p.DefaultData("011"); }, "011",
             false},
        Edit{"DefaultDataLeavesALongerText", "0110", [](auto& p) { return p.DefaultData("011"); },
             "0110", false},
        Edit{"SetPartIntegerPadsToTheWidth", "xxxx", Does([](auto& p) { p.SetPartInteger(42, 1, 3); }),
             "042x"},
        Edit{"SetPartIntegerKeepsTheRightmostDigits", "xx",
             Does([](auto& p) { p.SetPartInteger(1234, 1, 2); }), "34"},
        Edit{"SetPartIntegerWiderThanTenDigits", "xxxxxxxxxxxx",
             Does([](auto& p) { p.SetPartInteger(7, 1, 12); }), "0000000007xx"},
        Edit{"SetPartIntegerOfTheLowestValue", "xxxxxxxxxxxx",
             Does([](auto& p) { p.SetPartInteger(-2147483647 - 1, 1, 11); }), "-2147483648x"},
        Edit{"SetPartIntegerOfWidthZeroChangesNothing", "xx",
             Does([](auto& p) { p.SetPartInteger(5, 1, 0); }), "xx"},
        Edit{"SetPartBooleanWritesOneAndZero", "ab",
             Does([](auto& p) { p.SetPartBoolean(true, 1), p.SetPartBoolean(false, 2); }), "10"},
        Edit{"SetPartColorWritesUpperCaseHex", "xxxxxx",
             Does([](auto& p) { p.SetPartColor(QColor(255, 16, 0), 1); }), "FF1000"},
        Edit{"SetPartColorNeverLengthens", "xxxxx",
             Does([](auto& p) { p.SetPartColor(QColor(255, 16, 0), 1); }), "xxxxx"},
        Edit{"SetTailDataReplacesTheRest", "0110", Does([](auto& p) { p.SetTailData("Z", 3); }), "01Z"},
        Edit{"SetTailDataMayGrow", "01", Does([](auto& p) { p.SetTailData("ZZZ", 3); }), "01ZZZ"},
        Edit{"SetTailDataPastTheEndIsIgnored", "0", Does([](auto& p) { p.SetTailData("Z", 3); }), "0"},
        Edit{"SetTailDataAtZeroIsIgnored", "01", Does([](auto& p) { p.SetTailData("Z", 0); }), "01"}),
    [](const auto& info) { return std::string(info.param.name); });

// GetPartData cuts its length at the end of the text. It gives empty for a start of zero, below
// zero or past the end, and for a negative length.
TEST(ApplPreferences, ReadsByBytePosition) {
  ApplPreferences p("unused", "Qolt");
  p.SetData("0110");
  EXPECT_EQ(p.GetPartData(3, 1), "1");
  EXPECT_EQ(p.GetPartData(3, 5), "10") << "fewer bytes where the text ends";
  EXPECT_EQ(p.GetPartData(5, 1), "") << "empty beyond the end";
  EXPECT_EQ(p.GetPartData(2147483647, 2147483647), "");
  EXPECT_EQ(p.GetPartData(0, 2), "");
  EXPECT_EQ(p.GetPartData(-5, 2), "");
  EXPECT_EQ(p.GetPartData(1, -1), "");
  EXPECT_EQ(p.GetTailData(2), "110");
  EXPECT_EQ(p.GetTailData(5), "");
  EXPECT_EQ(p.GetTailData(0), "");

  // A "0" reads as False, a "1" as True, and a position past the end as True.
  EXPECT_FALSE(p.GetPartBoolean(1));
  EXPECT_TRUE(p.GetPartBoolean(2));
  EXPECT_TRUE(p.GetPartBoolean(5)) << "beyond the end reads as True";

  // Traced by position: 1 gives "042", 42, and width 4 stops at the x; 5 gives -17; 9 stops at the
  // dot, 12; 14 reads "&H1F" as hexadecimal 31; 19 reads "9e2" as 900; 23 reads eleven nines, held
  // at 2147483647; 35 ("abc") and 60 (past the end) give 0.
  p.SetData("042x-17 12.9 &H1F 9e2 99999999999 abc");
  struct {
    int32_t pos, width, value;
  } numbers[] = {{1, 3, 42}, {1, 4, 42}, {5, 3, -17}, {9, 4, 12}, {14, 4, 31},
                 {19, 3, 900}, {23, 11, 2147483647}, {35, 3, 0}, {60, 2, 0}};
  for (const auto& n : numbers)
    EXPECT_EQ(p.GetPartInteger(n.pos, n.width), n.value) << n.pos << "," << n.width;

  // GetPartColor reads six hex digits as red, green and blue: at 7, "ff10zz" gives 255, 16, 0 with
  // zz as 0; at 5, "00ff10" gives 0, 255, 16; fewer than six bytes give black.
  p.SetData("FF1000ff10zz");
  EXPECT_EQ(p.GetPartColor(1), QColor(255, 16, 0));
  EXPECT_EQ(p.GetPartColor(7), QColor(255, 16, 0)) << "lower case reads, zz is not hexadecimal";
  EXPECT_EQ(p.GetPartColor(8), QColor(0, 0, 0)) << "five bytes left";
  EXPECT_EQ(p.GetPartColor(5), QColor(0, 255, 16));
  p.SetData("FF100");
  EXPECT_EQ(p.GetPartColor(1), QColor(0, 0, 0)) << "five bytes give black";
  // Only the green pair "01" is checked, since "1G" is not two hex digits.
  p.SetData("1G0102");
  EXPECT_EQ(p.GetPartColor(1).green(), 1);
}

TEST(ApplPreferences, AnIntegerWrittenReadsBack) {
  ApplPreferences p("unused", "Qolt");
  p.SetData("xxxx");
  p.SetPartInteger(42, 1, 3);
  EXPECT_EQ(p.GetPartInteger(1, 3), 42);
  p.SetPartColor(QColor(1, 128, 254), 1);  // too long: nothing changes
  EXPECT_EQ(p.GetData(), "042x");
}

// ---- The file, on every kind of storage

class PreferencesFile : public ::testing::TestWithParam<PreferencesStorage> {
 protected:
  // Made before the test body runs, so XDG_CONFIG_HOME and the step hook are in place before any
  // store looks for its file.
  TempPreferencesFolder folder{GetParam()};
};

// Runs every file test once per storage, named after it, such as Disk or TmpfsLikeFat.
INSTANTIATE_TEST_SUITE_P(Storage, PreferencesFile, ::testing::ValuesIn(AllPreferencesStorages()),
                         [](const auto& info) { return info.param.name; });

TEST_P(PreferencesFile, FirstSaveMakesTheFileWithHeaderAndCodes) {
  Prefs p;
  p.Restore();
  EXPECT_EQ(p.GetData(), "");
  p.DefaultData("011");
  p.Save();
  // The file holds the header bytes "00" and then the text.
  EXPECT_EQ(folder.Read(Settings), "00011");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(Restored(), "011");

  // What a user finds: the file (with its codes beside it where the filesystem keeps
  // no attributes) and the empty private folder for shadows.
  std::vector<std::string> expected = {".shadow-files", Settings};
  // The sidecar "." + Settings + ".codes" sorts between ".shadow-files" and Settings: its first
  // byte is the dot, and its second is above 's'.
  if (!folder.Attributes()) expected.insert(expected.begin() + 1, "." + Settings + ".codes");
  EXPECT_EQ(folder.Entries(), expected);
  EXPECT_EQ(folder.Entries(".shadow-files"), std::vector<std::string>{});
  struct stat st {};
  ASSERT_EQ(::stat(folder.PathOf(".shadow-files").c_str(), &st), 0);
  // The shadow folder and the file are open to their owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(folder.PathOf(Settings).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_P(PreferencesFile, ReplacingKeepsEveryByteExactly) {
  folder.Plant(Settings, "00old text");
  std::string all;
  // Every byte value, both line endings and a trailing NUL must come back unchanged, so nothing on
  // the way translates newlines or stops at a NUL.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string data = "a\r\nb\n" + all + "もくせな" + std::string(1, '\0');
  Prefs p;
  p.Restore();
  EXPECT_EQ(p.GetData(), "old text");
  p.SetData(data);
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00" + data);
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_EQ(Restored(), data);
  EXPECT_EQ(folder.Entries(".shadow-files"), std::vector<std::string>{});
}

TEST_P(PreferencesFile, ShortOrForeignHeadersReadEmpty) {
  struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"0", ""}, {"00", ""}, {"XY1", ""}, {"0O1", ""}, {"001", "1"}, {"0000", "00"}};
  for (const auto& c : cases) {
    folder.Plant(Settings, c.bytes);
    EXPECT_EQ(Restored(), c.text) << "file holding \"" << c.bytes << "\"";
  }
}

TEST_P(PreferencesFile, ForeignItemsAreSkippedAndNeverTouched) {
  // One foreign item under each of the first names: another creator, another type,
  // no codes, a folder, a link (to a file that carries our codes).
  folder.Plant(Settings, "00creator", "PREF", "Othr");
  folder.Plant(Settings + "_1", "00type", "TEXT", "Qolt");
  folder.Plant(Settings + "_2", "00none", "", "");
  ASSERT_EQ(::mkdir(folder.PathOf(Settings + "_3").c_str(), 0700), 0);
  folder.Plant("target", "00target");
  // The link points at a file carrying our codes, yet it is still passed over.
  ASSERT_EQ(::symlink(folder.PathOf("target").c_str(), folder.PathOf(Settings + "_4").c_str()), 0);

  Prefs p;
  p.Restore();
  EXPECT_EQ(p.GetData(), "");
  // MacFileMake(false) finds none of ours from Settings through _4; MacFileMake(true) names the
  // first free one, _5.
  EXPECT_TRUE(p.MacFileMake(false).IsNone());
  EXPECT_EQ(p.MacFileMake(true).Name(), Settings + "_5");
  p.SetData("mine");
  p.Save();
  EXPECT_EQ(folder.Read(Settings + "_5"), "00mine");
  EXPECT_EQ(Restored(), "mine");

  EXPECT_EQ(folder.Read(Settings), "00creator");
  EXPECT_EQ(folder.Read(Settings + "_1"), "00type");
  EXPECT_EQ(folder.Read(Settings + "_2"), "00none");
  EXPECT_EQ(folder.Read("target"), "00target");
  EXPECT_EQ(folder.Codes(Settings), (Codes{"PREF", "Othr"}));
}

TEST_P(PreferencesFile, TheFirstFreeNameEndsTheSearch) {
  // Only _1 exists; Settings itself is free, so the search ends there and never reads _1.
  folder.Plant(Settings + "_1", "00second");
  Prefs p;
  p.Restore();
  EXPECT_EQ(p.GetData(), "");
  p.SetData("first");
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00first");
  EXPECT_EQ(folder.Read(Settings + "_1"), "00second");
}

TEST_P(PreferencesFile, ForeignFirstNameSavesToTheAlternativeAndReadsItBack) {
  folder.Plant(Settings, "00theirs", "PREF", "Othr");
  Prefs p;
  p.Restore();
  p.DefaultData("011");
  p.Save();
  EXPECT_EQ(folder.Read(Settings + "_1"), "00011");
  EXPECT_EQ(folder.Codes(Settings + "_1"), Ours);
  EXPECT_EQ(folder.Read(Settings), "00theirs");
  EXPECT_EQ(Restored(), "011");
}

TEST_P(PreferencesFile, WritesOnlyWhenTheTextDiffers) {
  folder.Plant(Settings, "00abc");
  Prefs p;
  p.Restore();
  // A file changed behind the store's back shows whether a save wrote.
  folder.Plant(Settings, "00outside");
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00outside") << "unchanged text";
  p.SetData("ABC");
  p.SetData("abc");
  p.Save();
  // Save compares with the text read at Restore, not with the edits between, so changing and
  // changing back writes nothing.
  EXPECT_EQ(folder.Read(Settings), "00outside") << "changed and changed back";
  // Save mode 1 writes even when the text equals the one read.
  p.SetSaveMode(1);
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00abc") << "save mode writes the same text again";

  Prefs q;
  q.Restore();
  q.SetData("abcd");
  q.Save();
  EXPECT_EQ(folder.Read(Settings), "00abcd");
  folder.Plant(Settings, "00outside");
  q.Save();
  // After q wrote "abcd", its SavedData is still the "abc" it read, so a second save writes again
  // over the outside change.
  EXPECT_EQ(folder.Read(Settings), "00abcd") << "the text read is not renewed by a save";
  EXPECT_EQ(q.SavedData, "abc");
}

TEST_P(PreferencesFile, TwoStoresOnDifferentFilesAreIndependent) {
  Prefs settings(Settings), records("もくせなの記録");
  settings.SetData("011");
  records.SetData("0\tline\n");
  settings.Save();
  records.Save();
  EXPECT_EQ(Restored(Settings), "011");
  EXPECT_EQ(Restored("もくせなの記録"), "0\tline\n");
}

// An answer that the codes may not be read is lasting: the file is no file the store can
// use, and it writes "_1" beside it, as for a file with other codes. An error that may
// pass leaves it unknown whose file it is, and the save is dropped.
TEST_P(PreferencesFile, CodesWeMayNotReadMakeAnAlternativeAndAPassingErrorDropsTheSave) {
  // Without attributes the codes are read from the sidecar, so the failing step has another name.
  const std::string codesRead = folder.Attributes() ? "xattr" : "codes read";
  const struct {
    int error;
    bool alternative;
  } cases[] = {{EACCES, true}, {EPERM, true},  {EIO, false},   {EINTR, false},
               {EAGAIN, false}, {ENOMEM, false}, {ESTALE, false}};
  for (const auto& c : cases) {
    // A fresh folder for each case, since a save may leave _1 behind.
    TempPreferencesFolder f(GetParam());
    f.Plant(Settings, "00mine");
    Prefs p;
    p.SetData("new");
    int reads = 0;
    // Only the first codes read fails; later reads go through.
    f.OnStep = [&](std::string_view step) { return step == codesRead && ++reads == 1 ? c.error : 0; };
    // Save answers true when it wrote, here to _1 for EACCES and EPERM, and false for the passing
    // errors, which leave no _1.
    EXPECT_EQ(p.Save(), c.alternative) << c.error;
    f.OnStep = nullptr;
    EXPECT_EQ(f.Read(Settings), "00mine") << c.error;
    EXPECT_EQ(f.Codes(Settings), Ours) << c.error;
    if (c.alternative) {
      EXPECT_EQ(f.Read(Settings + "_1"), "00new") << c.error;
      EXPECT_EQ(f.Codes(Settings + "_1"), Ours) << c.error;
    } else {
      EXPECT_FALSE(f.Read(Settings + "_1").has_value()) << c.error;
    }
  }
}

// ---- A file of ours whose text is not ours to read

// It reads as empty; before a save replaces it, its bytes are kept, whole, under a
// backup name that neither the search nor the shadows ever use. A file too short to
// hold any text has nothing to lose and is simply replaced.
TEST_P(PreferencesFile, AFileThatCannotBeReadIsKeptAsideBeforeTheFirstSave) {
  struct Case {
    const char* what;
    std::string bytes;
    bool kept;
  };
  // Bytes after a foreign two-byte header are worth keeping; two or fewer bytes hold no text, so
  // nothing is kept.
  const Case cases[] = {
      {"another header", "XY1 years of records", true},
      {"a header in another case", "0O1", true},
      {"the header alone", "00", false},
      {"one byte", "0", false},
      {"two bytes, not the header", "XY", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    TempPreferencesFolder f(GetParam());
    f.Plant(Settings, c.bytes);
    Prefs p;
    p.Restore();
    EXPECT_EQ(p.GetData(), "") << c.what;
    p.DefaultData("011");
    p.Save();
    EXPECT_EQ(f.Read(Settings), "00011") << c.what;
    EXPECT_EQ(f.Codes(Settings), Ours) << c.what;
    EXPECT_EQ(Restored(), "011") << c.what;
    const std::string backup = ApplPreferences::BackupName(Settings, 1);
    EXPECT_EQ(backup, Settings + ".damaged-1");
    if (c.kept) {
      EXPECT_EQ(f.Read(backup), c.bytes) << c.what;
    } else {
      EXPECT_FALSE(f.Read(backup).has_value()) << c.what;
    }
    std::vector<std::string> expected = {".shadow-files", Settings};
    if (c.kept) expected.push_back(backup);
    if (!f.Attributes()) expected.insert(expected.begin() + 1, "." + Settings + ".codes");
    EXPECT_EQ(f.Entries(), expected) << c.what;
  }
}

// An error while reading the bytes says nothing about them: the run reads nothing and
// saves nothing to that file, and the next run, undisturbed, reads it as it was.
TEST_P(PreferencesFile, AReadErrorAtStartIsNoDamage) {
  for (const int error : {EIO, ENOMEM, EINTR}) {
    TempPreferencesFolder f(GetParam());
    f.Plant(Settings, "00011 and more");
    const std::vector<std::string> before = f.Entries();
    Prefs p;
    // Every read of the bytes fails with this error, during Restore only.
    f.OnStep = [&](std::string_view step) { return step == "read" ? error : 0; };
    p.Restore();
    f.OnStep = nullptr;
    EXPECT_EQ(p.GetData(), "") << error;
    p.DefaultData("011");
    // Save answers false, so the default text never replaces bytes that were not read.
    EXPECT_FALSE(p.Save()) << error;
    EXPECT_EQ(f.Read(Settings), "00011 and more") << error;
    EXPECT_EQ(f.Codes(Settings), Ours) << error;
    EXPECT_EQ(f.Entries(), before) << error << ": no backup, no alternative";
    EXPECT_EQ(Restored(), "011 and more") << error;
  }
}

TEST_P(PreferencesFile, AFileOverTheSizeLimitIsKeptAsideWithoutBeingRead) {
  folder.Plant(Settings, "00");
  // Grows the file with zero bytes to one past the limit; its header is still "00", so only the
  // size marks it as unreadable.
  ASSERT_EQ(::truncate(folder.PathOf(Settings).c_str(), ApplPreferences::MaxFileBytes + 1), 0);
  struct stat before {};
  ASSERT_EQ(::stat(folder.PathOf(Settings).c_str(), &before), 0);
  Prefs p;
  p.Restore();
  EXPECT_EQ(p.GetData(), "");
  p.SetData("x");
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00x");
  struct stat after {};
  ASSERT_EQ(::stat(folder.PathOf(ApplPreferences::BackupName(Settings, 1)).c_str(), &after), 0);
  // Where links work the backup shares the inode, seen in st_ino; otherwise only the sizes are
  // compared.
  if (folder.Links()) {
    EXPECT_EQ(after.st_ino, before.st_ino) << "a second link, not a copy";
  }
  EXPECT_EQ(after.st_size, before.st_size);
}

TEST_P(PreferencesFile, EveryDamagedFileGetsABackupNameOfItsOwn) {
  // An earlier backup, and something else under the next backup name.
  folder.Plant(ApplPreferences::BackupName(Settings, 1), "first damaged");
  // A dangling link occupies backup name 2, so the search for a free backup name must pass it and
  // leave it a link.
  ASSERT_EQ(::symlink("/nonexistent", folder.PathOf(ApplPreferences::BackupName(Settings, 2)).c_str()), 0);
  folder.Plant(Settings, "second damaged");
  Prefs p;
  p.Restore();
  p.SetData("new");
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00new");
  EXPECT_EQ(folder.Read(ApplPreferences::BackupName(Settings, 1)), "first damaged");
  EXPECT_EQ(folder.Read(ApplPreferences::BackupName(Settings, 3)), "second damaged");
  char target[64] = {};
  EXPECT_GT(::readlink(folder.PathOf(ApplPreferences::BackupName(Settings, 2)).c_str(), target, 63), 0);
  // A second save of the same store replaces its own file as usual.
  p.SetData("newer");
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "00newer");
  // Once the file holds our header the store replaces it without another backup.
  EXPECT_FALSE(folder.Read(ApplPreferences::BackupName(Settings, 4)).has_value());
}

TEST_P(PreferencesFile, WhenTheFileCannotBeKeptAsideTheSaveIsDropped) {
  folder.Plant(Settings, "XYyears of records");
  Prefs p;
  p.Restore();
  p.SetData("new");
  // With both link and create failing, neither a second link nor a copy can keep the bytes aside.
  folder.OnStep = [](std::string_view step) { return step == "link" || step == "create" ? EIO : 0; };
  p.Save();
  EXPECT_EQ(folder.Read(Settings), "XYyears of records");
  EXPECT_EQ(folder.Codes(Settings), Ours);
  EXPECT_FALSE(folder.Read(ApplPreferences::BackupName(Settings, 1)).has_value());
  EXPECT_EQ(folder.Entries(".shadow-files"), std::vector<std::string>{});
  // Once that works, the next save keeps the bytes aside and goes through.
  folder.OnStep = nullptr;
  p.Save();
  EXPECT_EQ(folder.Read(ApplPreferences::BackupName(Settings, 1)), "XYyears of records");
  EXPECT_EQ(folder.Read(Settings), "00new");
}

// Where the filesystem makes no hard links (FAT), the bytes are copied aside, every one
// of them, under the backup name; a copy that cannot be completed is not left there, nor
// under its temporary name.
TEST_P(PreferencesFile, WithoutHardLinksTheDamagedBytesAreCopiedAside) {
  std::string damaged = "XY";
  // Starts with "XY" so the header is foreign; 300000 varied bytes make a partial copy easy to
  // tell from a whole one.
  for (int i = 0; damaged.size() < 300000; ++i) damaged.push_back(static_cast<char>(i * 7 + i / 256));
  const std::string backup = ApplPreferences::BackupName(Settings, 1);
  // Each copy step fails in turn; the empty name fails none, so that case must save.
  for (const char* failing : {"create", "write", "sync", "rename", ""}) {
    TempPreferencesFolder f(GetParam());
    f.Plant(Settings, damaged);
    Prefs p;
    p.Restore();
    p.SetData("new");
    bool copying = false;
    // Every link is refused with EPERM to force the copy, and only steps after that refusal may
    // fail, so earlier steps of the same names go through.
    f.OnStep = [&](std::string_view step) {
      if (step == "link") {
        copying = true;
        return EPERM;
      }
      return copying && step == failing ? EIO : 0;
    };
    const bool saved = p.Save();
    f.OnStep = nullptr;
    // A failed copy leaves neither the backup nor a temporary file, so the listing holds only the
    // shadow folder, the file and perhaps its sidecar.
    if (*failing) {
      EXPECT_FALSE(saved) << failing;
      EXPECT_EQ(f.Read(Settings), damaged) << failing;
      EXPECT_FALSE(f.Read(backup).has_value()) << failing;
      std::vector<std::string> expected = {".shadow-files", Settings};
      if (!f.Attributes()) expected.insert(expected.begin() + 1, "." + Settings + ".codes");
      EXPECT_EQ(f.Entries(), expected) << failing;
    } else {
      EXPECT_TRUE(saved);
      EXPECT_EQ(f.Read(Settings), "00new");
      EXPECT_EQ(f.Read(backup), damaged);
    }
    EXPECT_EQ(f.Codes(Settings), Ours) << failing;
  }
}

TEST(PreferencesFolder, IsMadeWhenMissingAndBadNamesFindNothing) {
  TempPreferencesFolder folder;
  const std::string deeper = folder.Top() + "/not/yet/there";
  ::setenv("XDG_CONFIG_HOME", deeper.c_str(), 1);
  Prefs p;
  p.SetData("011");
  p.Save();
  std::ifstream in(deeper + "/" + Settings, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "00011");

  ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
  // Names that are empty, climb out or hold a slash are refused: nothing is written or read, and
  // the Preferences folder stays empty, without even the shadow folder.
  for (const std::string bad : {"", "..", "../escape", "a/b"}) {
    Prefs q(bad);
    q.SetData("x");
    q.Save();
    q.Restore();
    EXPECT_EQ(q.GetData(), "") << bad;
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
  EXPECT_FALSE(std::ifstream(folder.Top() + "/escape"));
}

TEST(PreferencesFolder, ARelativeConfigHomeIsIgnored) {
  TempPreferencesFolder folder;
  const std::string home = folder.Top() + "/home";
  ::mkdir(home.c_str(), 0700);
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  Prefs p;
  p.SetData("1");
  p.Save();
  ::setenv("HOME", savedHome.c_str(), 1);
  std::ifstream in(home + "/.config/" + Settings, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "001");
}

}  // namespace
