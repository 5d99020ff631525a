/*
 * Checks the generated resources against what the drawing and sound code take from them. The
 * fixture requires the Resources folder named by ctest and resets the resource catalogue before
 * and after each test. After each test it also clears the executable file. Pictures are checked
 * for size, pixel format and colour content, and cursors for their hot spots. Sounds are parsed
 * from disk by ReadWave and measured for length and loudness.
 */
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"
#include "support/GeneratedResources.h"

// The generated assets as the build lays them out: each exists, loads through the
// catalogue and covers at least what the drawing code cuts from it.

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseGeneratedResources()) << "run through ctest, which names the Resources folder";
    folder_ = QDir(GeneratedResourcesFolder());
    ASSERT_TRUE(folder_.exists()) << folder_.path().toStdString();
    ResourceCatalogue::ForgetAllForTests();
  }
  void TearDown() override {
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests({});
  }
  QDir folder_;
};

// Pairs an asset's file name with the accessor that loads it; width and height are lower bounds,
// so larger pictures pass.
struct PictureNeed {
  const char* name;
  platform::Picture* (*accessor)();
  int width, height;  // the least size the drawing takes from it
};

TEST_F(AssetsTest, EveryPictureLoadsAndCoversWhatIsDrawnFromIt) {
  const PictureNeed needs[] = {
      {"FieldPict", FieldPict, 432, 272},    // drawn whole under the 432 x 272 field
      {"CellPict", CellPict, 96, 32},        // 6 x 2 tiles of 16
      {"ResultPict", ResultPict, 136, 230},  // two banners of 68 x 230
      {"PanelPict", PanelPict, 432, 30},     // drawn whole under the 432 x 30 panel
      {"PlayerPict", PlayerPict, 40, 40},    // 2 x 2 icons of 20
      {"TurnPict", TurnPict, 25, 40},        // 2 markers of 25 x 20
      {"IconPict", IconPict, 32, 32},
      {"QuillmoorPict", QuillmoorPict, 32, 32},
      {"TargetSystemPict", TargetSystemPict, 16, 40},  // the badge at (0, 32), 16 x 8
      {"ButtonPictD", ButtonPictD, 1, 1},
      {"ButtonPictN", ButtonPictN, 1, 1},
      {"ButtonPictR", ButtonPictR, 1, 1},
      {"ButtonPictM", ButtonPictM, 1, 1},
  };
  for (const auto& need : needs) {
    SCOPED_TRACE(need.name);
    // ASSERT_NE returns from the whole test, so a picture that fails to load hides the checks on
    // every picture listed after it.
    EXPECT_TRUE(folder_.exists(QString(need.name) + ".png"));
    const platform::Picture* pict = need.accessor();
    ASSERT_NE(nullptr, pict);
    EXPECT_GE(pict->Width(), need.width);
    EXPECT_GE(pict->Height(), need.height);
  }
}

// The board's sheets are drawn hundreds of times a second: they must load without an
// alpha channel, as plain 32-bit pictures that draw as straight copies.
TEST_F(AssetsTest, BoardSheetsAreOpaque) {
  // Format_RGB32 keeps 32 bits per pixel with the alpha byte unused.
  for (auto* accessor : {FieldPict, CellPict, ResultPict, PanelPict}) {
    ASSERT_NE(nullptr, accessor());
    EXPECT_EQ(QImage::Format_RGB32, accessor()->Image().format());
  }
}

TEST_F(AssetsTest, StartButtonPicturesShareTheBaseSizeAndFitThePanel) {
  // The D picture sets the size that the N, R and M pictures must match.
  const platform::Picture* base = ButtonPictD();
  ASSERT_NE(nullptr, base);
  for (auto* accessor : {ButtonPictN, ButtonPictR, ButtonPictM}) {
    ASSERT_NE(nullptr, accessor());
    EXPECT_EQ(base->Width(), accessor()->Width());
    EXPECT_EQ(base->Height(), accessor()->Height());
  }
  // Placed at (196, 6) of the 432 x 30 panel, between the two name plates.
  EXPECT_LE(196 + base->Width(), 432);
  EXPECT_LE(6 + base->Height(), 30);
  // The mask answers the mouse where it is dark and nowhere else.
  const platform::Picture* mask = ButtonPictM();
  // A pixel counts as dark when its HSV value is below half, e.g. a grey of 100/255 (about 0.39).
  // More than half the mask must be dark and at least one pixel light.
  int dark = 0, light = 0;
  for (int y = 0; y < mask->Height(); ++y)
    for (int x = 0; x < mask->Width(); ++x) (mask->Pixel(x, y).valueF() < 0.5 ? dark : light)++;
  // Integer division, e.g. a 20 x 10 mask needs more than 100 dark pixels.
  EXPECT_GT(dark, mask->Width() * mask->Height() / 2);
  EXPECT_GT(light, 0) << "the rounded corners do not answer";
  // The three looks differ from each other.
  EXPECT_NE(ButtonPictD()->Image(), ButtonPictN()->Image());
  EXPECT_NE(ButtonPictN()->Image(), ButtonPictR()->Image());
}

// Averages each channel over the w x h block whose corner is at (x0, y0), rounding to the nearest
// integer; the block must lie on the picture.
QColor MeanColour(const platform::Picture& pict, int x0, int y0, int w, int h) {
  double r = 0, g = 0, b = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const QColor c = pict.Pixel(x, y);
      r += c.red(), g += c.green(), b += c.blue();
    }
  const double n = w * h;
  return QColor(std::lround(r / n), std::lround(g / n), std::lround(b / n));
}

// Euclidean distance in RGB, from 0 for equal colours up to about 441.7 for black against white;
// pure red against pure blue gives about 360.6.
double Distance(const QColor& a, const QColor& b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

TEST_F(AssetsTest, CellTilesShowEachSideAndTheRemovedCellPlainly) {
  const platform::Picture* cells = CellPict();
  ASSERT_NE(nullptr, cells);
  // Tiles are 16 pixels square: row 0 holds the resting tiles, with the second player's at column
  // 0 and the first player's at column 1, and row 1 holds their highlighted forms.
  const QColor blue = MeanColour(*cells, 0, 0, 16, 16);
  const QColor red = MeanColour(*cells, 16, 0, 16, 16);
  // The mean red must exceed the mean blue by more than 80, e.g. (200, 40, 60) passes.
  EXPECT_GT(red.red(), red.blue() + 80) << "the first player's territory is warm";
  EXPECT_GT(blue.blue(), blue.red() + 80) << "the second player's territory is cool";
  for (int column = 0; column < 6; ++column) {
    SCOPED_TRACE(column);
    EXPECT_GT(Distance(MeanColour(*cells, 16 * column, 0, 16, 16),
                       MeanColour(*cells, 16 * column, 16, 16, 16)),
              60.0)
        << "the highlighted tile stands out from the tile at rest";
  }
  // The four arrows are four different tiles.
  for (int a = 2; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      EXPECT_NE(cells->Image().copy(16 * a, 0, 16, 16), cells->Image().copy(16 * b, 0, 16, 16));
}

TEST_F(AssetsTest, EveryCursorLoadsWithItsHotSpotOnThePicture) {
  for (auto* accessor :
       {Player0Cursor, Player1Cursor, ButtonCursor, PlayerMacTCursor, PlayerMacUCursor}) {
    const platform::MouseCursor* cursor = accessor();
    ASSERT_NE(nullptr, cursor);
    const QPixmap pixmap = cursor->Cursor().pixmap();
    const QPoint hot = cursor->Cursor().hotSpot();
    EXPECT_FALSE(pixmap.isNull());
    // A QRect built from a point and a size spans 0 to width - 1, so a hot spot at the pixmap's
    // width falls outside it.
    EXPECT_TRUE(QRect(QPoint(0, 0), pixmap.size()).contains(hot));
  }
}

// The header and samples of a 16-bit PCM mono WAV file.
struct Wave {
  // ok turns true only when a data chunk follows an accepted fmt chunk, while rate is taken from
  // any fmt chunk, accepted or not.
  bool ok = false;
  int rate = 0;
  std::vector<int16_t> samples;
};

// Gives ok false when the file cannot be opened, is shorter than the 44-byte header or lacks the
// RIFF and WAVE tags.
Wave ReadWave(const QString& path) {
  Wave wave;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return wave;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return wave;
  const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
  const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a little-endian 32-bit
  // size before its data.
  int at = 12;
  bool format = false;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const qint64 size = u32(at + 4);
    // A chunk claiming more bytes than remain ends the walk and returns whatever was read so far.
    if (at + 8 + size > bytes.size()) return wave;
    if (id == "fmt ") {
      // The fields sit at fixed offsets in the chunk data: format tag at 0 (1 is PCM), channels at
      // 2, sample rate at 4 and bits per sample at 14, so only 16-bit mono PCM is accepted.
      format = size >= 16 && u16(at + 8) == 1 && u16(at + 10) == 1 && u16(at + 22) == 16;
      wave.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data" && format) {
      for (qint64 i = 0; i + 1 < size; i += 2)
        wave.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + at + 8 + i));
      wave.ok = true;
    }
    // A chunk of odd size is followed by a pad byte, e.g. a 5-byte chunk advances the walk by 8 +
    // 5 + 1 = 14.
    at += 8 + static_cast<int>(size) + static_cast<int>(size % 2);
  }
  return wave;
}

int Peak(const Wave& wave) {
  int peak = 0;
  // Taking abs of an int lets -32768 give 32768, which int16_t cannot hold.
  for (int16_t s : wave.samples) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

TEST_F(AssetsTest, EverySoundIsAPlayableWaveOfSensibleLength) {
  struct SoundNeed {
    const char* name;
    platform::Sound* (*accessor)();
    double shortest, longest;  // seconds
    bool silent;
  };
  const SoundNeed needs[] = {
      {"StepSnd", StepSnd, 0.02, 0.15, false},  // one per removed block, ten a second
      {"BeepSnd", BeepSnd, 0.05, 0.5, false},
      {"End0Snd", End0Snd, 0.5, 3.0, false},
      {"End1Snd", End1Snd, 0.5, 3.0, false},
      {"SoundVolSnd", SoundVolSnd, 0.1, 1.0, false},
      {"SilenceSnd", SilenceSnd, 0.01, 0.5, true},
  };
  for (const auto& need : needs) {
    SCOPED_TRACE(need.name);
    const Wave wave = ReadWave(folder_.filePath(QString(need.name) + ".wav"));
    ASSERT_TRUE(wave.ok);
    ASSERT_GT(wave.rate, 0);
    // For example, 4410 samples at 44100 Hz last 0.1 s.
    const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
    EXPECT_GE(seconds, need.shortest);
    EXPECT_LE(seconds, need.longest);
    // The silent sound must be all zero samples; each other sound must peak above 8000, about a
    // quarter of the 32767 full scale.
    if (need.silent)
      EXPECT_EQ(0, Peak(wave));
    else
      EXPECT_GT(Peak(wave), 8000) << "clearly audible";
    // The file is parsed straight from disk, so this separately checks that the catalogue loads it
    // too.
    EXPECT_NE(nullptr, need.accessor());
  }
  // Compares the whole sample sequences of the two end sounds, so they must differ in at least one
  // sample or in length.
  EXPECT_NE(ReadWave(folder_.filePath("End0Snd.wav")).samples,
            ReadWave(folder_.filePath("End1Snd.wav")).samples)
      << "each side has its own victory phrase";
}

}  // namespace
