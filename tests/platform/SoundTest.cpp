#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Sound.h"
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

// Opens sounds the real way for the life of the fixture, in a folder of test files.
class RealSoundTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  void SetUp() override { platform::SetSoundOpener({}); }
  void TearDown() override { RecordingSound::InstallAsOpener(); }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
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

// Shutting the audio thread down is final for the process, so it runs in a child: the
// same test program, asked to run only the child test below.
TEST(SoundShutdown, ShutdownReturnsAndLaterSoundsPlayNothing) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MOKUSENA_SOUND_SHUTDOWN_CHILD", "1");
  // Samples still loading when the audio thread stops are left to the exit, inside Qt.
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=SoundShutdownChild.*", "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForStarted(60000));
  const bool ended = child.waitForFinished(120000);
  if (!ended) child.kill();
  const QByteArray output = child.readAll();
  ASSERT_TRUE(ended) << "the child hung:\n" << output.toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(SoundShutdownChild, DISABLED_RunsOnlyInTheChild) {
  if (qEnvironmentVariableIsEmpty("MOKUSENA_SOUND_SHUTDOWN_CHILD")) GTEST_SKIP();
  platform::SetSoundOpener({});
  QTemporaryDir dir;
  const QString path = dir.filePath("a.wav");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Wav(1000));
  }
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
