#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Sound.h"
#include "support/ChildRun.h"
#include "support/RecordingSound.h"

// These tests use the real audio path. The test machines have no audio device and no
// audio server, which is the case that must never block: Play hands the work to the
// audio thread and returns, and shutting the audio thread down returns even though
// the effects never became ready. A hang here ends in the test's timeout.

namespace {

QByteArray Wav(int frames) {
  auto le32 = [](uint32_t v) {
    const char b[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
  };
  auto le16 = [](uint16_t v) {
    const char b[] = {char(v), char(v >> 8)};
    return QByteArray(b, 2);
  };
  QByteArray pcm;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(4000 * std::sin(i / 10.0));
    pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
  }
  return QByteArray("RIFF") + le32(36 + pcm.size()) + "WAVE" + "fmt " + le32(16) + le16(1) +
         le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(pcm.size()) +
         pcm;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// For a child, which opens sounds the real way from then on: a WAV file in `dir`.
QString RealSoundFile(const QTemporaryDir& dir) {
  platform::SetSoundOpener({});
  const QString path = dir.filePath("a.wav");
  WriteFile(path, Wav(1000));
  return path;
}

// Opens sounds the real way for the life of the fixture, in a folder of test files.
class RealSoundTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  void SetUp() override { platform::SetSoundOpener({}); }
  void TearDown() override { RecordingSound::InstallAsOpener(); }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    WriteFile(path, bytes);
    return path;
  }
};

}  // namespace

TEST_F(RealSoundTest, OnlyAnExistingWavFileOpens) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool opens;
  };
  for (const Case& c : {Case{"a WAV file", Wav(100), true},
                        Case{"a header alone still opens", Wav(0), true},
                        Case{"an empty file", QByteArray(), false},
                        Case{"a truncated header", QByteArray("RIFF\0\0\0\0WA", 10), false},
                        Case{"another RIFF type", QByteArray("RIFF\0\0\0\0AVI LIST", 16), false},
                        Case{"a PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false}}) {
    const QString path = Write("case.wav", c.bytes);
    EXPECT_EQ(platform::Sound::Open(path) != nullptr, c.opens) << c.what;
  }
  EXPECT_EQ(platform::Sound::Open(dir.filePath("missing.wav")), nullptr);
  EXPECT_EQ(platform::Sound::Open(dir.path()), nullptr) << "a folder";
}

TEST_F(RealSoundTest, VolumeIsHeldBetween0And100) {
  auto sound = platform::Sound::Open(Write("v.wav", Wav(10)));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Volume(), 100);
  for (auto [asked, held] : std::vector<std::pair<int, int>>{
           {0, 0}, {35, 35}, {100, 100}, {101, 100}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 100}}) {
    sound->SetVolume(asked);
    EXPECT_EQ(sound->Volume(), held) << "asked " << asked;
  }
}

TEST_F(RealSoundTest, PlayWithoutAnAudioDeviceReturnsAndSoundsComeAndGo) {
  std::vector<std::unique_ptr<platform::Sound>> sounds;
  for (int i = 0; i < 4; ++i) sounds.push_back(platform::Sound::Open(Write(QString("s%1.wav").arg(i), Wav(2000))));
  // Far more plays than the audio thread's request list holds, with no one draining.
  for (int round = 0; round < 200; ++round)
    for (auto& s : sounds) {
      s->SetVolume(round % 101);
      s->Play();
    }
  QTest::qWait(50);
  // Destroyed with plays possibly still pending on the audio thread.
  sounds.clear();
  auto late = platform::Sound::Open(Write("late.wav", Wav(10)));
  late->Play();
  late.reset();
  QTest::qWait(20);
  SUCCEED();
}

// Shutting the audio thread down is final for the process, so it runs in a child.
TEST(SoundShutdown, ShutdownReturnsAndLaterSoundsPlayNothing) {
  RunChild("SoundShutdownChild", "MOKUSENA_SOUND_SHUTDOWN_CHILD", "1");
}

TEST(SoundShutdownChild, DISABLED_RunsOnlyInTheChild) {
  if (qEnvironmentVariableIsEmpty("MOKUSENA_SOUND_SHUTDOWN_CHILD")) GTEST_SKIP();
  QTemporaryDir dir;
  const QString path = RealSoundFile(dir);
  auto before = platform::Sound::Open(path);
  ASSERT_NE(before, nullptr);
  before->Play();
  platform::ShutdownSounds();
  platform::ShutdownSounds();  // twice is harmless
  // A sound made or played after the shutdown is inert, and goes away cleanly.
  before->Play();
  auto after = platform::Sound::Open(path);
  ASSERT_NE(after, nullptr);
  after->Play();
  after.reset();
  before.reset();
  RecordingSound::InstallAsOpener();
}

// Writes `count` WAV files of different lengths into `dir`, so that each effect made
// from one of them has a sample of its own to load.
void WriteWavFiles(const QTemporaryDir& dir, int count, int frames = 400, int moreFramesEach = 40) {
  for (int i = 0; i < count; ++i)
    WriteFile(dir.filePath(QString("e%1.wav").arg(i)), Wav(frames + moreFramesEach * i));
}

// Sums up many children's exits, and names the first that was not clean.
void ExpectEveryExitClean(const std::vector<ChildExit>& exits, int runs, double promptExit) {
  int hung = 0, crashed = 0, failed = 0, tornDown = 0;
  double longest = 0;
  const ChildExit* first = nullptr;
  for (const ChildExit& e : exits) {
    hung += e.hung;
    crashed += e.crashed;
    failed += !e.hung && !e.crashed && e.code != 0;
    tornDown += TeardownRan(e.output);
    longest = std::max(longest, e.seconds);
    if (!e.Clean(promptExit) && !first) first = &e;
  }
  std::printf("%zu exits: %d hung, %d crashed, %d with a status other than 0, %d ran the libraries' teardown; "
              "the longest %.2f s\n",
              exits.size(), hung, crashed, failed, tornDown, longest);
  EXPECT_EQ(exits.size(), size_t(runs));
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(crashed, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(tornDown, 0);
  EXPECT_LE(longest, promptExit);
  if (first)
    ADD_FAILURE() << "run " << first->run << ": "
                  << (first->hung      ? std::string("hung")
                      : first->crashed ? std::string("crashed")
                                       : "status " + std::to_string(first->code))
                  << ", exit took " << first->seconds << " s\n"
                  << first->output.right(3000).toStdString();
}

// From a child's last step to its end: the audio thread's one-second wait and the exit
// itself, with ample room for a busy machine (this detects an exit held up by the
// thread; it measures nothing), and far below the thirty seconds of a held-up exit.
constexpr double PromptExit = 10;
// A child that has not ended this long after its start hangs.
constexpr std::chrono::seconds ChildDeadline(90);

// The exit, when the audio thread has not finished. Each child makes, plays and destroys
// many effects, each from a file of its own (so that each destruction frees a sample
// in Qt's cache), then ends at once, with the audio thread slowed down: before each
// request it carries out, before it winds up, or both, so that at the exit it is still
// at work, ends just about when the one-second wait runs out, or is held up far beyond
// it. A child that ends while Qt's teardown runs under its audio thread crashes now
// and then; so every exit here must be clean, with status 0, and prompt.
TEST(SoundExit, EveryExitIsCleanAndPromptWhateverTheAudioThreadIsDoing) {
  constexpr int Runs = 200;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteWavFiles(dir, 150);
  // The slowing-down of run i: microseconds before each request, milliseconds before
  // the thread winds up.
  const auto exits = RunChildren("SoundExitChild", "MOKUSENA_SOUND_EXIT_CHILD", Runs, 12, ChildDeadline, [&](int i) {
    const int perRequest[] = {100, 300, 1000};
    const int atEnd = i % 4 == 0 ? 0 : i % 4 == 3 ? 30000 : 984 + (i * 7) % 24;
    return QString("%1 %2 %3").arg(dir.path()).arg(perRequest[i % 3]).arg(atEnd);
  });
  ExpectEveryExitClean(exits, Runs, PromptExit);
}

// The exit while Qt's sample loader is still at work. Qt's teardown at exit waits for
// the loader while holding a lock that the loader may be waiting for, and then the exit
// never ends; so no exit may run that teardown, and each must end promptly. Each child
// makes and plays many long sounds and ends soon after, while their samples load: half
// of them through Sound, its audio thread at full speed; half with effects of their own
// on the main thread, left loading as the process ends.
TEST(SoundExit, NoExitHangsWhileSamplesAreStillLoading) {
  constexpr int Runs = 60;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteWavFiles(dir, 24, 500000, 1000);
  const auto pause = [](int i) { return i % 20 * 5; };
  auto exits = RunChildren("SoundExitChild", "MOKUSENA_SOUND_EXIT_CHILD", Runs, 12, ChildDeadline,
                           [&](int i) { return QString("%1 0 0 %2").arg(dir.path()).arg(pause(i)); });
  const auto loading = RunChildren("SoundLoaderExitChild", "MOKUSENA_SOUND_LOADER_EXIT_CHILD", Runs, 12,
                                   ChildDeadline, [&](int i) { return QString("%1 %2").arg(dir.path()).arg(pause(i)); });
  exits.insert(exits.end(), loading.begin(), loading.end());
  ExpectEveryExitClean(exits, 2 * Runs, PromptExit);
}

TEST(SoundLoaderExitChild, DISABLED_RunsOnlyInTheChild) {
  const QStringList args = qEnvironmentVariable("MOKUSENA_SOUND_LOADER_EXIT_CHILD").split(' ');
  if (args.size() != 2) GTEST_SKIP();
  const QDir folder(args[0]);
  for (const QString& file : folder.entryList({"*.wav"})) {
    // Never deleted: deleting one waits for the loader.
    auto* effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(folder.filePath(file)));
    effect->play();
  }
  QTest::qWait(args[1].toInt());
  PrintExitBegins();
}

TEST(SoundExitChild, DISABLED_RunsOnlyInTheChild) {
  const QStringList args = qEnvironmentVariable("MOKUSENA_SOUND_EXIT_CHILD").split(' ');
  if (args.size() < 3) GTEST_SKIP();
  platform::SetSoundOpener({});
  const std::chrono::microseconds perRequest(args[1].toInt());
  platform::SlowAudioThreadForTests(perRequest, std::chrono::milliseconds(args[2].toInt()));
  // Given, the pause in milliseconds between making every effect and the end.
  const int pause = args.size() > 3 ? args[3].toInt() : -1;
  const QDir folder(args[0]);
  const QStringList files = folder.entryList({"*.wav"});
  std::vector<std::unique_ptr<platform::Sound>> first, second;
  auto makeAndPlay = [&](std::vector<std::unique_ptr<platform::Sound>>& sounds, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
      sounds.push_back(platform::Sound::Open(folder.filePath(files[i])));
      ASSERT_NE(sounds.back(), nullptr);
      sounds.back()->Play();
    }
  };
  if (pause < 0) {
    // The first half is made and played in full; the second keeps the audio thread busy
    // while both are destroyed, so that the thread still has effects to destroy as the
    // program ends.
    makeAndPlay(first, 0, files.size() / 2);
    QTest::qWait(20 + int(3 * perRequest.count() * first.size() / 1000));
    makeAndPlay(second, files.size() / 2, files.size());
  } else {
    // Every effect is made and played, and the program ends while their samples load.
    makeAndPlay(first, 0, files.size());
    QTest::qWait(pause);
  }
  first.clear();
  second.clear();
  RecordingSound::InstallAsOpener();
  PrintExitBegins();
}

// A failed test keeps its program's status, whether or not the exit waits for the
// audio thread.
TEST(SoundExit, AFailedTestEndsTheProgramWithAStatusOtherThan0) {
  for (const char* atEnd : {"0", "4000"}) {
    QProcess child;
    StartChildRun(child, "SoundExitStatusChild", "MOKUSENA_SOUND_EXIT_STATUS_CHILD", atEnd);
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << atEnd << " ms at the end\n" << output;
    EXPECT_EQ(child.exitCode(), 1) << atEnd << " ms at the end\n" << output;
  }
}

TEST(SoundExitStatusChild, DISABLED_FailsOnPurpose) {
  const QString atEnd = qEnvironmentVariable("MOKUSENA_SOUND_EXIT_STATUS_CHILD");
  if (atEnd.isEmpty()) GTEST_SKIP();
  platform::SlowAudioThreadForTests(std::chrono::microseconds(0), std::chrono::milliseconds(atEnd.toInt()));
  QTemporaryDir dir;
  auto sound = platform::Sound::Open(RealSoundFile(dir));
  ASSERT_NE(sound, nullptr);
  sound->Play();
  RecordingSound::InstallAsOpener();
  ADD_FAILURE() << "on purpose";
}
