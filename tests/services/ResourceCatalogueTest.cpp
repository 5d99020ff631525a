/*
 * Tests the resource catalogue's sound, picture and cursor accessors against files written into a
 * temporary Resources folder beside a fake executable's bin folder. The fixture installs a sound
 * opener that counts every open by file base name and returns LoggedSound objects that record
 * their own destruction. With those two records, a test can tell how often a file was read and in
 * what order sounds were freed. Each test starts and ends with ForgetAllForTests, and TearDown
 * also reinstalls RecordingSound as the opener and clears the executable path. The tests pin down
 * three caching rules: a sound is tried once, a missing picture or cursor is looked for again
 * until it loads, and ReleaseAtExit drops sounds and cursors but keeps pictures.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"
#include "support/RecordingSound.h"

namespace {

// Counts how often each sound file is opened and notes the order in which the opened
// sounds are destroyed.
struct SoundLog {
  // Keyed by the complete base name, so "StepSnd.wav" counts under "StepSnd". The count rises even
  // when the file is absent and the opener returns null.
  std::map<std::string, int> opens;
  // Names are appended in destructor order, and the exit test compares the whole vector against
  // the expected release order.
  std::vector<std::string> destroyed;
};

// Holds a reference to the log, so the fixture's sounds_ must outlive every LoggedSound the
// catalogue keeps.
class LoggedSound : public RecordingSound {
 public:
  LoggedSound(std::string name, SoundLog& log) : RecordingSound(std::move(name)), log_(log) {}
  ~LoggedSound() override { log_.destroyed.push_back(Name()); }

 private:
  SoundLog& log_;
};

// A program laid out as <root>/bin/mokusena beside <root>/Resources, which starts
// empty; the catalogue forgets everything before and after each test.
class ResourceCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath("bin");
    QDir(root_.path()).mkpath("Resources");
    resources_ = QDir(root_.filePath("Resources"));
    // Set before anything asks for the Resources folder, because the tests show that folder is
    // derived from this path.
    platform::SetExecutableFileForTests(root_.filePath("bin/mokusena"));
    ResourceCatalogue::ForgetAllForTests();
    // The open is counted before the isFile check, so a failed attempt still shows up in opens,
    // which the "never tried again" test relies on.
    platform::SetSoundOpener([this](const QString& path) -> std::unique_ptr<platform::Sound> {
      const QFileInfo file(path);
      const std::string name = file.completeBaseName().toStdString();
      ++sounds_.opens[name];
      if (!file.isFile()) return nullptr;
      return std::make_unique<LoggedSound>(name, sounds_);
    });
  }

  void TearDown() override {
    ResourceCatalogue::ForgetAllForTests();
    // The installed lambda captures this fixture, so the default opener is put back before the
    // fixture goes away.
    RecordingSound::InstallAsOpener();
    platform::SetExecutableFileForTests({});
  }

  // The default bytes only make the file exist; the test opener checks isFile and never reads the
  // content.
  void PutFile(const QString& name, const QByteArray& bytes = "RIFF....WAVE") {
    QFile file(resources_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  void PutPicture(const QString& name, int w, int h, QColor color = Qt::red) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(resources_.filePath(name)));
  }

  // The hot spot travels in the PNG's HotSpotX/HotSpotY text keys, and the file name comes from
  // CursorFileName so the numbering scheme stays in one place.
  void PutCursor(int number, int hotX, int hotY) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setText("HotSpotX", QString::number(hotX));
    image.setText("HotSpotY", QString::number(hotY));
    ASSERT_TRUE(image.save(resources_.filePath(ResourceCatalogue::CursorFileName(number))));
  }

  void Remove(const QString& name) { ASSERT_TRUE(resources_.remove(name)); }

  QTemporaryDir root_;
  QDir resources_;
  SoundLog sounds_;
};

TEST_F(ResourceCatalogueTest, ResourcesFolderIsTwoFoldersUpFromTheProgram) {
  // For example, the root /tmp/r with /tmp/r/bin/mokusena as the program gives /tmp/r/Resources.
  EXPECT_EQ(QDir(root_.path()).filePath("Resources"), ResourceCatalogue::ResourcesFolder());
  // Named even where nothing exists on disk; the files then show up as missing.
  platform::SetExecutableFileForTests("/no/such/place/bin/mokusena");
  EXPECT_EQ(QString("/no/such/place/Resources"), ResourceCatalogue::ResourcesFolder());
  EXPECT_EQ(nullptr, CellPict());
}

TEST_F(ResourceCatalogueTest, SoundIsOpenedOnceAndSharedByEveryCaller) {
  PutFile("StepSnd.wav");
  platform::Sound* first = StepSnd();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, StepSnd());
  EXPECT_EQ(first, StepSnd());
  // Three calls and one open: the first result is cached and handed to every later caller.
  EXPECT_EQ(1, sounds_.opens["StepSnd"]);
}

TEST_F(ResourceCatalogueTest, SoundMissingAtItsFirstCallStaysSilentForTheRun) {
  EXPECT_EQ(nullptr, BeepSnd());
  PutFile("BeepSnd.wav");
  // The file now exists, yet the cached failure from the first call still wins.
  EXPECT_EQ(nullptr, BeepSnd());
  EXPECT_EQ(nullptr, BeepSnd());
  EXPECT_EQ(1, sounds_.opens["BeepSnd"]) << "a failed sound is never tried again";
  // Each sound keeps its own state: another one still loads.
  PutFile("End0Snd.wav");
  EXPECT_NE(nullptr, End0Snd());
}

TEST_F(ResourceCatalogueTest, EverySoundReadsItsOwnFile) {
  const std::vector<std::pair<std::string, platform::Sound* (*)()>> sounds{
      {"SoundVolSnd", SoundVolSnd}, {"SilenceSnd", SilenceSnd}, {"StepSnd", StepSnd},
      {"BeepSnd", BeepSnd},         {"End0Snd", End0Snd},       {"End1Snd", End1Snd}};
  // All six files are written before any accessor runs, so a wrong file name would still find some
  // sound.
  for (const auto& [name, accessor] : sounds) PutFile(QString::fromStdString(name) + ".wav");
  for (const auto& [name, accessor] : sounds) {
    // LoggedSound derives from RecordingSound, and its Name is the base name the opener saw, which
    // proves the file each accessor opened.
    auto* sound = dynamic_cast<RecordingSound*>(accessor());
    ASSERT_NE(nullptr, sound) << name;
    EXPECT_EQ(name, sound->Name());
  }
}

TEST_F(ResourceCatalogueTest, MissingPictureIsLookedForAgainThenCached) {
  // Two nulls before any file exists; the later successful load shows that a miss is not cached.
  EXPECT_EQ(nullptr, CellPict());
  EXPECT_EQ(nullptr, CellPict());
  PutFile("CellPict.png", "not a picture at all");
  EXPECT_EQ(nullptr, CellPict()) << "a file that is no picture counts as missing";
  PutPicture("CellPict.png", 96, 32);
  platform::Picture* pict = CellPict();
  ASSERT_NE(nullptr, pict);
  EXPECT_EQ(96, pict->Width());
  EXPECT_EQ(32, pict->Height());

  // Once loaded it is never read again: a changed file, a removed file or a program
  // that has moved away all leave the same picture.
  PutPicture("CellPict.png", 10, 10, Qt::blue);
  EXPECT_EQ(pict, CellPict());
  EXPECT_EQ(96, CellPict()->Width());
  Remove("CellPict.png");
  platform::SetExecutableFileForTests("/no/such/place/bin/mokusena");
  EXPECT_EQ(pict, CellPict());
}

TEST_F(ResourceCatalogueTest, EveryPictureReadsItsOwnFile) {
  const std::vector<std::pair<QString, platform::Picture* (*)()>> pictures{
      {"IconPict", IconPict},       {"QuillmoorPict", QuillmoorPict},
      {"TargetSystemPict", TargetSystemPict},
      {"FieldPict", FieldPict},     {"CellPict", CellPict},
      {"ResultPict", ResultPict},   {"PanelPict", PanelPict},
      {"PlayerPict", PlayerPict},   {"TurnPict", TurnPict},
      {"ButtonPictD", ButtonPictD}, {"ButtonPictN", ButtonPictN},
      {"ButtonPictR", ButtonPictR}, {"ButtonPictM", ButtonPictM}};
  // Each file gets a width of its own, so a mix-up of names shows.
  for (size_t i = 0; i < pictures.size(); ++i) PutPicture(pictures[i].first + ".png", 10 + i, 4);
  for (size_t i = 0; i < pictures.size(); ++i) {
    platform::Picture* pict = pictures[i].second();
    ASSERT_NE(nullptr, pict) << pictures[i].first.toStdString();
    // For example, FieldPict is the fourth entry, so its file is 13 pixels wide.
    EXPECT_EQ(static_cast<int>(10 + i), pict->Width()) << pictures[i].first.toStdString();
  }
}

TEST_F(ResourceCatalogueTest, MissingCursorIsAskedForAgainThenCached) {
  EXPECT_EQ(nullptr, ButtonCursor());
  EXPECT_EQ(nullptr, ButtonCursor());
  // Cursor number 170 belongs to ButtonCursor, as the table in the next test also shows.
  PutCursor(170, 11, 2);
  platform::MouseCursor* cursor = ButtonCursor();
  ASSERT_NE(nullptr, cursor);
  EXPECT_EQ(QPoint(11, 2), cursor->Cursor().hotSpot());
  Remove(ResourceCatalogue::CursorFileName(170));
  EXPECT_EQ(cursor, ButtonCursor());
}

TEST_F(ResourceCatalogueTest, CursorsAreFoundByTheirNumbers) {
  const std::vector<std::pair<int, platform::MouseCursor* (*)()>> cursors{
      {168, Player0Cursor}, {169, Player1Cursor}, {170, ButtonCursor},
      {171, PlayerMacTCursor}, {172, PlayerMacUCursor}};
  // The hot spot x is the number minus 160, so 168 gives 8 and 172 gives 12, and each cursor
  // proves it read its own file.
  for (const auto& [number, accessor] : cursors) PutCursor(number, number - 160, 3);
  for (const auto& [number, accessor] : cursors) {
    ASSERT_NE(nullptr, accessor()) << number;
    EXPECT_EQ(QPoint(number - 160, 3), accessor()->Cursor().hotSpot()) << number;
  }
}

TEST_F(ResourceCatalogueTest, HotSpotOffThePictureFallsBackToItsCentre) {
  // The point (40, -5) lies outside the 32x32 picture, so the expected hot spot is the centre (16,
  // 16).
  PutCursor(168, 40, -5);
  ASSERT_NE(nullptr, Player0Cursor());
  EXPECT_EQ(QPoint(16, 16), Player0Cursor()->Cursor().hotSpot());
}

TEST_F(ResourceCatalogueTest, ExitReleasesSoundsInOrderThenCursorsAndKeepsPictures) {
  const char* soundNames[] = {"SoundVolSnd", "SilenceSnd", "StepSnd",
                              "BeepSnd",     "End0Snd",    "End1Snd"};
  for (const char* name : soundNames) PutFile(QString(name) + ".wav");
  for (int number = 168; number <= 172; ++number) PutCursor(number, 1, 1);
  PutPicture("FieldPict.png", 432, 272);
  // Loaded in an order of their own, so the release order cannot be the load order.
  for (auto* accessor : {End1Snd, StepSnd, SilenceSnd, End0Snd, BeepSnd, SoundVolSnd})
    ASSERT_NE(nullptr, accessor());
  for (auto* accessor : {PlayerMacUCursor, Player0Cursor, ButtonCursor, Player1Cursor,
                         PlayerMacTCursor})
    ASSERT_NE(nullptr, accessor());
  platform::Picture* field = FieldPict();
  ASSERT_NE(nullptr, field);

  ResourceCatalogue::ReleaseAtExit();

  // The expected order is the declaration order of soundNames, which differs from the load order
  // above.
  EXPECT_EQ(std::vector<std::string>(std::begin(soundNames), std::end(soundNames)),
            sounds_.destroyed);
  // The sounds stay tried: nothing is read again.
  for (auto* accessor : {SoundVolSnd, SilenceSnd, StepSnd, BeepSnd, End0Snd, End1Snd})
    EXPECT_EQ(nullptr, accessor());
  // Exactly one open each, even though every accessor has now answered null after the release.
  for (const char* name : soundNames) EXPECT_EQ(1, sounds_.opens[name]) << name;
  // The cursor caches are empty: with their files gone, nothing comes back.
  for (int number = 168; number <= 172; ++number)
    Remove(ResourceCatalogue::CursorFileName(number));
  for (auto* accessor : {Player0Cursor, Player1Cursor, ButtonCursor, PlayerMacTCursor,
                         PlayerMacUCursor})
    EXPECT_EQ(nullptr, accessor());
  // The pictures are still held.
  Remove("FieldPict.png");
  // The same pointer comes back although the file was removed, so the picture was never released.
  EXPECT_EQ(field, FieldPict());
}

}  // namespace
