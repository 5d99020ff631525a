/*
 * Checks the strip at the bottom of the game window in two ways: it builds the strip from
 * solid-colour pictures, and it drives it with synthetic mouse events. Because every picture is
 * one solid colour, any pixel read back from the offscreen picture names the picture drawn there.
 * The fixture writes the pictures into a temporary Resources folder, points the executable path
 * beside it, empties the resource catalogue, and then lays out and opens the panel. TearDown
 * deletes the panel before emptying the catalogue again. The panel's callbacks append lines to
 * events, so each test compares the actions raised, and the Panel subclass lifts protected state
 * into view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/GamePanel.h"
#include "game/GameTypes.h"
#include "platform/Executable.h"
#include "services/ResourceCatalogue.h"

namespace {

// Colours of the pictures the fixture draws, so that a pixel tells what was drawn.
const QRgb Backdrop = qRgb(20, 20, 20);
// The 40 by 40 player picture is four 20-pixel squares. The Human colours fill the top row and the
// Mac colours the bottom row, with left-side colours in the left column and right-side ones in the
// right column, so one sampled pixel tells both the type and the side drawn.
const QRgb HumanLeft = qRgb(255, 0, 0), HumanRight = qRgb(0, 255, 0);
const QRgb MacLeft = qRgb(0, 0, 255), MacRight = qRgb(255, 255, 0);
// The turn picture is 25 by 40: its top half is the first player's marker and its bottom half is
// the second player's.
const QRgb MarkerFirst = qRgb(255, 0, 255), MarkerSecond = qRgb(0, 255, 255);
const QRgb ButtonBase = qRgb(128, 128, 128);
// ButtonBase goes into the D picture, ButtonNormal into N and ButtonPushed into R. The tests read
// the base while clicks are refused, normal while they are accepted and pushed while the button is
// held down.
const QRgb ButtonNormal = qRgb(0, 160, 0);
const QRgb ButtonPushed = qRgb(200, 0, 0);

// The start button covers panel x 196 .. 235; the wide variant is 220 wide so that
// its hit area also reaches x 402: its mask is dark at 196 .. 235 and 396 .. 415.
constexpr int ButtonW = 40, WideButtonW = 220, ButtonH = 20;
// Both on-button points lie inside panel x 196 .. 235 and on the mask's dark part. x 300 is past
// the button's right edge and on white mask pixels, even in the wide variant.
constexpr QPoint OnButton{210, 15};
constexpr QPoint OnButtonToo{220, 12};
constexpr QPoint BesideButton{300, 15};

// ASSERT_TRUE here returns only from Save, so a failed write is reported but SetUp carries on.
void Save(const QImage& image, const QString& path) { ASSERT_TRUE(image.save(path, "PNG")); }

// RGB32 keeps every pixel opaque, so pixels read back compare equal to the qRgb constants.
QImage Filled(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Exposes what the tests look at.
class Panel : public GamePanel {
 public:
  using GamePanel::ActiveButton;
  using GamePanel::DisplayName;
  using GamePanel::ItsPlayerName;
  using GamePanel::ItsRate;
  using GamePanel::RecordText;
  // StringWidth measured through this graphics matches what the drawing measures. It dereferences
  // OffscreenGraphics, so it is usable only once the fixture's Created handler has made the
  // buffer.
  platform::Graphics& TextGraphics() {
    // The drawing sets this font on the offscreen graphics before any text.
    OffscreenGraphics->SetTextFont(TextFont);
    OffscreenGraphics->SetTextSize(TextSize);
    return *OffscreenGraphics;
  }
  // Reads the offscreen picture rather than the screen, so checks do not wait for the window to
  // repaint.
  QRgb PixelAt(int x, int y) const { return RefOffscreenPicture()->Pixel(x, y).rgb(); }
};

class GamePanelTest : public ::testing::Test {
 protected:
  // The wide-button fixture overrides this. SetUp asks it twice: once for the picture width and
  // once for the second dark mask run.
  virtual bool WideButton() const { return false; }
  void SetUp() override {
    // Every picture below is written under this temporary folder and removed with it.
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    root.mkpath("bin");
    root.mkpath("Resources");
    // Resources sits beside bin, the folder that the executable path set below points into.
    const QString res = root.filePath("Resources") + "/";
    // 432 by 30 matches the panel's geometry, so any pixel that no other picture covers reads
    // Backdrop.
    Save(Filled(432, 30, Backdrop), res + "PanelPict.png");
    QImage player(40, 40, QImage::Format_RGB32);
    {
      QPainter p(&player);
      p.fillRect(0, 0, 20, 20, HumanLeft);
      p.fillRect(20, 0, 20, 20, HumanRight);
      p.fillRect(0, 20, 20, 20, MacLeft);
      p.fillRect(20, 20, 20, 20, MacRight);
    }
    Save(player, res + "PlayerPict.png");
    QImage turn(25, 40, QImage::Format_RGB32);
    {
      QPainter p(&turn);
      p.fillRect(0, 0, 25, 20, MarkerFirst);
      p.fillRect(0, 20, 25, 20, MarkerSecond);
    }
    Save(turn, res + "TurnPict.png");
    // The D, N and R pictures share the mask's size, so the mask's dark pixels line up with what
    // is shown.
    const int w = WideButton() ? WideButtonW : ButtonW;
    Save(Filled(w, ButtonH, ButtonBase), res + "ButtonPictD.png");
    Save(Filled(w, ButtonH, ButtonNormal), res + "ButtonPictN.png");
    Save(Filled(w, ButtonH, ButtonPushed), res + "ButtonPictR.png");
    QImage mask = Filled(w, ButtonH, qRgb(255, 255, 255));
    {
      QPainter p(&mask);
      // Mask x 0 .. 39 is panel x 196 .. 235. The wide mask's second dark run at 200 .. 219 lands
      // on panel x 396 .. 415, which is why a click at x 402 starts a game in the wide test.
      p.fillRect(0, 0, 40, ButtonH, Qt::black);
      if (WideButton()) p.fillRect(200, 0, 20, ButtonH, Qt::black);
    }
    Save(mask, res + "ButtonPictM.png");
    // Tests compare only the cursor pointer, never its pixels, so a plain black square serves.
    Save(Filled(16, 16, qRgb(0, 0, 0)), res + ResourceCatalogue::CursorFileName(170));
    platform::SetExecutableFileForTests(root.filePath("bin/mokusena"));
    // Dropping cached resources makes this test load the pictures just written, not ones cached by
    // an earlier test whose folder is gone.
    ResourceCatalogue::ForgetAllForTests();

    // Laid out and opened as the main window does it.
    window.resize(432, 302);
    panel = new Panel;
    panel->setParent(&window);
    // The panel fills the window's bottom 30 rows (272 + 30 = 302), so y 200 in panel coordinates
    // lies outside it.
    panel->setGeometry(0, 272, 432, 30);
    panel->Created = [](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); };
    // Each handler first checks that the sender is this panel. A click on the left icon records
    // TogglePlayer 0 and one on the right icon TogglePlayer 1.
    panel->TogglePlayer = [this](GamePanel& sender, int32_t turn) {
      EXPECT_EQ(&sender, panel);
      events.push_back("TogglePlayer " + std::to_string(turn));
    };
    panel->StartGame = [this](GamePanel& sender) {
      EXPECT_EQ(&sender, panel);
      events.push_back("StartGame");
    };
    window.show();
    panel->Open();
  }

  void TearDown() override {
    delete panel;  // before the catalogue drops the pictures it borrows
    // Resetting the catalogue and the executable path leaves the next test no paths into the
    // deleted temporary folder.
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests(QString());
  }

  // Press, Drag and Release go through QTest in panel coordinates. Click is a press and a release
  // at one point with no move between them.
  void Press(QPoint p) { QTest::mousePress(panel, Qt::LeftButton, {}, p); }
  void Drag(QPoint p) { QTest::mouseMove(panel, p); }
  void Release(QPoint p) { QTest::mouseRelease(panel, Qt::LeftButton, {}, p); }
  void Click(QPoint p) {
    Press(p);
    Release(p);
  }
  // The mouse rests at p, with no button down; the panel sees it move there.
  void Hover(QPoint p) {
    // The cursor is moved first, so any code that asks for the cursor position sees the same point
    // as the event.
    RestAt(p);
    // The move is built by hand with no button held, so the panel sees a plain hover rather than a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), panel->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
  }
  void RestAt(QPoint p) { QCursor::setPos(panel->mapToGlobal(p)); }
  // One pixel inside the button tells which of the three button pictures is shown.
  QRgb ButtonLook() const { return panel->PixelAt(OnButton.x(), OnButton.y()); }

  // Members are destroyed in reverse order, so the temporary folder outlives the window.
  QTemporaryDir dir;
  QWidget window;
  Panel* panel = nullptr;
  // Filled by the panel's callbacks; tests clear it before each step they check.
  std::vector<std::string> events;
};

class GamePanelWideButtonTest : public GamePanelTest {
 protected:
  // Makes SetUp write 220-wide button pictures whose mask has a second dark run.
  bool WideButton() const override { return true; }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(GamePanelTest, BeforeAnythingIsSetOnlyTheBackgroundAndTheBaseOfTheButtonShow) {
  EXPECT_EQ(panel->PixelAt(10, 10), Backdrop);     // no left icon
  EXPECT_EQ(panel->PixelAt(415, 10), Backdrop);    // no right icon
  EXPECT_EQ(panel->PixelAt(40, 10), Backdrop);     // no turn marker
  EXPECT_EQ(panel->PixelAt(125, 10), Backdrop);    // no texts
  EXPECT_EQ(ButtonLook(), ButtonBase);             // the button is disabled
  EXPECT_EQ(panel->PixelAt(195, 10), Backdrop);    // left of the button
  // Clicks have never been accepted, so no zone is active yet.
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneNone);
}

TEST_F(GamePanelWideButtonTest, ClicksGoToTheZoneTheirXLiesIn) {
  panel->SetOperationAvail(true);
  struct Case {
    std::string name;
    QPoint at;
    Events raised;
  };
  // Y plays no part in the zone. x 0 .. 29 is the left icon, 403 .. 431 the right icon, and
  // everything between is the button's zone, where only dark mask pixels start a game. So x 30
  // raises nothing, while x 402, on the wide mask's second dark run, starts one.
  const std::vector<Case> cases = {
      {"x 29 is the left icon", {29, 15}, {"TogglePlayer 0"}},
      {"x 29 at the top edge", {29, 1}, {"TogglePlayer 0"}},
      {"x 29 at the bottom edge", {29, 29}, {"TogglePlayer 0"}},
      {"x 0", {0, 10}, {"TogglePlayer 0"}},
      {"x 403 is the right icon", {403, 15}, {"TogglePlayer 1"}},
      {"x 403 at the top edge", {403, 0}, {"TogglePlayer 1"}},
      {"x 431", {431, 29}, {"TogglePlayer 1"}},
      {"x 30 goes to the button, which is not there", {30, 15}, {}},
      {"x 402 goes to the button, which is there", {402, 15}, {"StartGame"}},
      {"on the button", OnButton, {"StartGame"}},
      {"beside the button", BesideButton, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that each click is judged on its own events.
    events.clear();
    Click(c.at);
    EXPECT_EQ(events, c.raised);
  }
}

TEST_F(GamePanelTest, ClicksAreRefusedUntilAcceptedAndAgainOnceWithdrawn) {
  // Clicks both icons and presses the button, checking the button's look mid-press before
  // releasing.
  auto tryEverything = [&] {
    Click({10, 15});
    Click({420, 15});
    Press(OnButton);
    EXPECT_EQ(ButtonLook(), ButtonBase) << "a refused press must not show the button pushed";
    Release(OnButton);
  };
  tryEverything();
  EXPECT_EQ(events, Events{});

  panel->SetOperationAvail(true);
  EXPECT_EQ(ButtonLook(), ButtonNormal);
  // Withdrawing after accepting must return to refusing, with the base look back.
  panel->SetOperationAvail(false);
  EXPECT_EQ(ButtonLook(), ButtonBase);
  tryEverything();
  EXPECT_EQ(events, Events{});
}

TEST_F(GamePanelTest, PressDragOffAndReleaseOutsideStartsNothing) {
  panel->SetOperationAvail(true);
  Press(OnButton);
  EXPECT_EQ(ButtonLook(), ButtonPushed);
  // Leaving the button while held shows it normal rather than pushed, though the press is still
  // held.
  Drag(BesideButton);
  EXPECT_EQ(ButtonLook(), ButtonNormal);
  Drag({300, 200});  // below the panel
  Release({300, 200});
  EXPECT_EQ(events, Events{});
  EXPECT_EQ(ButtonLook(), ButtonNormal);
}

TEST_F(GamePanelTest, PressDragOffAndBackThenReleaseStartsExactlyOneGame) {
  panel->SetOperationAvail(true);
  Press(OnButton);
  Drag(BesideButton);
  Drag({100, 15});
  EXPECT_EQ(ButtonLook(), ButtonNormal);
  // Coming back onto the button while still held shows it pushed again, so the release there
  // counts.
  Drag(OnButtonToo);
  EXPECT_EQ(ButtonLook(), ButtonPushed);
  Drag(OnButton);
  Release(OnButton);
  EXPECT_EQ(events, Events{"StartGame"});
  EXPECT_EQ(ButtonLook(), ButtonNormal);
}

TEST_F(GamePanelTest, ClicksWithdrawnDuringAPressLeaveNoHoldBehind) {
  panel->SetOperationAvail(true);
  Press(OnButton);
  // Withdrawing mid-press ends the hold, so the release afterwards raises nothing, even on the
  // button.
  panel->SetOperationAvail(false);
  EXPECT_EQ(ButtonLook(), ButtonBase);
  Release(OnButton);
  EXPECT_EQ(events, Events{});

  // Back between games: the old press is over, so hovering neither lights the button
  // up nor counts beside it as on it.
  panel->SetOperationAvail(true);
  // BesideButton must read as no zone, with no cursor set.
  Hover(BesideButton);
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneNone);
  EXPECT_EQ(panel->RefMouseCursor(), nullptr);
  Hover(OnButton);
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneStartButton);
  EXPECT_EQ(ButtonLook(), ButtonNormal);
  Click(OnButton);
  EXPECT_EQ(events, Events{"StartGame"});
}

TEST_F(GamePanelTest, TheCursorFollowsTheZoneUnderTheMouse) {
  Hover({10, 15});
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneNone) << "clicks not accepted yet";
  EXPECT_EQ(panel->RefMouseCursor(), nullptr);

  panel->SetOperationAvail(true);
  struct Case {
    QPoint at;
    int32_t zone;
  };
  // The cases alternate between zones and no zone, so each hover must both set and clear the
  // cursor.
  for (const Case c : {Case{{10, 15}, GamePanel::ZoneLeftPlayer},
                       Case{BesideButton, GamePanel::ZoneNone},
                       Case{{420, 3}, GamePanel::ZoneRightPlayer},
                       Case{OnButton, GamePanel::ZoneStartButton},
                       Case{{30, 15}, GamePanel::ZoneNone}}) {
    SCOPED_TRACE(c.at.x());
    Hover(c.at);
    EXPECT_EQ(panel->ActiveButton, c.zone);
    EXPECT_EQ(panel->RefMouseCursor(), c.zone == GamePanel::ZoneNone ? nullptr : ButtonCursor());
  }
  // Guards against ButtonCursor() being null, which would let every cursor comparison above pass
  // trivially.
  ASSERT_NE(ButtonCursor(), nullptr);
}

TEST_F(GamePanelTest, AvailabilityChangesTheZoneWhereTheMouseRestsWithoutAMovement) {
  // Only the cursor moves and no event reaches the panel, so the zone has to come from
  // SetOperationAvail reading where the mouse rests.
  RestAt(OnButton);
  panel->SetOperationAvail(true);
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneStartButton);
  EXPECT_EQ(panel->RefMouseCursor(), ButtonCursor());
  panel->SetOperationAvail(false);
  EXPECT_EQ(panel->ActiveButton, GamePanel::ZoneNone);
  EXPECT_EQ(panel->RefMouseCursor(), nullptr);
}

TEST_F(GamePanelTest, IconsAndTurnMarkerFollowPlayerTypesAndTurn) {
  struct Case {
    std::string name;
    int32_t type0, type1, turn;
    QRgb left, right, markerFirst, markerSecond;
  };
  // The last two cases pass types and a turn outside the known values. A side with such a type
  // shows no icon and an unknown turn shows no marker, so those samples read Backdrop.
  const std::vector<Case> cases = {
      {"person against computer, first to move", PlayerTypeHuman, PlayerTypeComputer, TurnFirst,
       HumanLeft, MacRight, MarkerFirst, Backdrop},
      {"computer against person, second to move", PlayerTypeComputer, PlayerTypeHuman,
       TurnSecond, MacLeft, HumanRight, Backdrop, MarkerSecond},
      {"no types yet, no one to move", PlayerTypeNone, PlayerTypeNone, TurnNone, Backdrop,
       Backdrop, Backdrop, Backdrop},
      {"one type only, an unknown turn", PlayerTypeNone, PlayerTypeHuman, 5, Backdrop, HumanRight,
       Backdrop, Backdrop},
      {"a type far beyond the picture", INT32_MAX, -7, TurnNone, Backdrop, Backdrop, Backdrop,
       Backdrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetPlayer(c.type0, c.type1);
    panel->SetTurn(c.turn);
    // The two samples per picture are opposite corners. The icons cover x 6 .. 25 and 406 .. 425,
    // the first marker 30 .. 54 and the second marker 377 .. 401, all over rows 6 .. 25.
    EXPECT_EQ(panel->PixelAt(6, 6), c.left);
    EXPECT_EQ(panel->PixelAt(25, 25), c.left);
    EXPECT_EQ(panel->PixelAt(406, 6), c.right);
    EXPECT_EQ(panel->PixelAt(425, 25), c.right);
    EXPECT_EQ(panel->PixelAt(30, 6), c.markerFirst);
    EXPECT_EQ(panel->PixelAt(54, 25), c.markerFirst);
    EXPECT_EQ(panel->PixelAt(377, 6), c.markerSecond);
    EXPECT_EQ(panel->PixelAt(401, 25), c.markerSecond);
  }
}

TEST_F(GamePanelTest, PercentagesAndRecordTexts) {
  struct Case {
    int32_t win0, win1;
    int32_t rate0, rate1;
    QString text0, text1;
  };
  // Rates round down, so 2 and 1 wins give 200 / 3 = 66 and 100 / 3 = 33. A total of zero shows -
  // and a rate of 0 on both sides. With -1 and 3 wins the total is 2, so the raw rates -50 and 150
  // are held to 0 and 100.
  const std::vector<Case> cases = {
      {2, 1, 66, 33, "2 勝（66%）", "1 勝（33%）"},
      {1, 2, 33, 66, "1 勝（33%）", "2 勝（66%）"},
      {3, 0, 100, 0, "3 勝（100%）", "0 勝（0%）"},
      {1, 1, 50, 50, "1 勝（50%）", "1 勝（50%）"},
      {0, 0, 0, 0, "-", "-"},
      // 100 × a count and the sum of two counts overflow 32 bits here.
      {2000000000, 2000000000, 50, 50, "2000000000 勝（50%）", "2000000000 勝（50%）"},
      {INT32_MAX, 0, 100, 0, "2147483647 勝（100%）", "0 勝（0%）"},
      // Counts from a damaged records file: rates stay within 0 .. 100.
      {-5, 5, 0, 0, "-", "-"},
      {-1, 3, 0, 100, "-1 勝（0%）", "3 勝（100%）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.win0) + " and " + std::to_string(c.win1));
    panel->SetGameRecord("あ", "い", c.win0, c.win1);
    EXPECT_EQ(panel->ItsRate[0], c.rate0);
    EXPECT_EQ(panel->ItsRate[1], c.rate1);
    EXPECT_EQ(panel->RecordText(0), c.text0);
    EXPECT_EQ(panel->RecordText(1), c.text1);
  }
}

namespace {
// The box of pixels in [x0, x1) × [y0, y1) that differ from the background.
QRect InkBox(const Panel& panel, int x0, int x1, int y0, int y1) {
  // A default QRect is null, and uniting it with the first differing pixel gives that pixel's box,
  // so an area with no ink stays null.
  QRect box;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (panel.PixelAt(x, y) != Backdrop) box |= QRect(x, y, 1, 1);
  return box;
}

// The most strongly drawn pixel in a box: the text colour itself, not its edge.
QRgb Ink(const Panel& panel, const QRect& box) {
  // Comparing channel sums picks the pixel farthest from the dark Backdrop. Antialiased edges
  // blend toward Backdrop, so the brightest pixel is the full text colour.
  QRgb best = Backdrop;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb p = panel.PixelAt(x, y);
      if (qRed(p) + qGreen(p) + qBlue(p) > qRed(best) + qGreen(best) + qBlue(best)) best = p;
    }
  return best;
}
}  // namespace

TEST_F(GamePanelTest, TextsAreDrawnCentredOnlyWhileANameIsSetAndOnlyForSidesWithAType) {
  panel->SetPlayer(PlayerTypeHuman, PlayerTypeComputer);
  // Types and records are set but both names are empty, so neither area draws any text, record
  // lines included.
  panel->SetGameRecord("", "", 4, 1);
  EXPECT_TRUE(InkBox(*panel, 56, 196, 0, 30).isNull()) << "no names: no texts at all";
  EXPECT_TRUE(InkBox(*panel, 236, 377, 0, 30).isNull());

  // Only the right name is set, yet the left record appears. The texts therefore depend on any
  // name being set rather than on each side's own name.
  panel->SetGameRecord("", "ながいなまえ", 0, 0);
  // The left name is empty, but its record text "-" is drawn under it.
  const QRect leftRecord = InkBox(*panel, 56, 196, 15, 30);
  ASSERT_FALSE(leftRecord.isNull());
  EXPECT_NEAR(leftRecord.center().x(), 125, 2);
  EXPECT_TRUE(InkBox(*panel, 56, 196, 0, 14).isNull());
  const QRect rightName = InkBox(*panel, 236, 377, 0, 14);
  ASSERT_FALSE(rightName.isNull());
  EXPECT_NEAR((rightName.left() + rightName.right()) / 2.0, 307, 2);
  // The right name is drawn in a light blue and the left one in a light red.
  EXPECT_EQ(Ink(*panel, rightName), qRgb(204, 204, 255));

  panel->SetGameRecord("さきて", "", 0, 0);
  const QRect leftName = InkBox(*panel, 56, 196, 0, 14);
  ASSERT_FALSE(leftName.isNull());
  EXPECT_NEAR((leftName.left() + leftName.right()) / 2.0, 125, 2);
  EXPECT_EQ(Ink(*panel, leftName), qRgb(255, 204, 204));

  // Clearing the left type blanks the whole left area while the right record stays.
  panel->SetPlayer(PlayerTypeNone, PlayerTypeComputer);
  EXPECT_TRUE(InkBox(*panel, 56, 196, 0, 30).isNull()) << "no type on the left: no texts there";
  EXPECT_FALSE(InkBox(*panel, 236, 377, 15, 30).isNull());
}

TEST_F(GamePanelTest, NamesAreShortenedTo140PixelsByWholeCharacters) {
  platform::Graphics& g = panel->TextGraphics();
  // If the CJK glyph is not exactly TextSize wide, some other font is drawing and the width
  // searches below would prove nothing.
  ASSERT_EQ(g.StringWidth("漢"), GamePanel::TextSize) << "the CJK font is not installed";

  // A name exactly 140 pixels wide, found with the drawing's own (fractional) metrics.
  const QStringList fillers = {"i", "l", "a", "m", "W", "1", " "};
  QString exact;
  // Brute-force search over a kanji count and two runs of fillers with different widths, stopping
  // at the first name that measures exactly NameWidth.
  for (int kanji = 0; kanji <= 11 && exact.isEmpty(); ++kanji)
    for (const QString& first : fillers)
      for (const QString& second : fillers)
        for (int n = 0; n <= 20 && exact.isEmpty(); ++n)
          for (int m = 0; m <= 20 && exact.isEmpty(); ++m) {
            const QString name = QString("漢").repeated(kanji) + first.repeated(n) + second.repeated(m);
            if (g.StringWidth(name) == GamePanel::NameWidth) exact = name;
          }
  ASSERT_FALSE(exact.isEmpty());
  // The limit is inclusive: a name exactly NameWidth wide is shown unchanged.
  EXPECT_EQ(Panel::DisplayName(g, exact), exact);

  struct Case {
    std::string name;
    QString text;
  };
  std::vector<Case> cases = {
      {"one pixel too wide", exact + "i"},
      {"kanji only", QString("山田花子").repeated(5)},
      {"characters outside the basic plane", QString("𠮷野家𩸽").repeated(6)},
      {"only characters outside the basic plane", QString("𠮷").repeated(20)},
      {"letters outside the basic plane", QString("𝐀𝐁𝐂").repeated(12)},
      {"combining voiced marks", QString("か\u3099き\u3099く\u3099").repeated(8)},
      {"mixed scripts", "Alexander ギルバート・アーチボルト三世"},
      {"a very long name", QString("名").repeated(20000)},
  };
  // A name where dropping one UTF-16 unit, half of a character outside the basic
  // plane, would already fit: a cut by units rather than characters splits it here.
  // Half of this character is only a fraction of a pixel narrower than all of it.
  const QString wide = "😀";
  for (int k = 0; k <= 11 && cases.size() == 8; ++k)
    for (const QString& first : fillers)
      for (const QString& second : fillers)
        for (int n = 0; n <= 20 && cases.size() == 8; ++n)
          for (int m = 0; m <= 20 && cases.size() == 8; ++m) {
            const QString prefix = wide.repeated(k) + first.repeated(n) + second.repeated(m);
            // The name fits with only the high surrogate kept but not with the whole character, so
            // a cut that counts UTF-16 units would keep half of it.
            if (g.StringWidth(prefix + wide.front() + "..") <= GamePanel::NameWidth &&
                g.StringWidth(prefix + wide + "..") > GamePanel::NameWidth)
              cases.push_back({"half a character would fit", prefix + wide.repeated(3)});
          }
  // EXPECT rather than ASSERT, so the other eight cases still run when the font offers no such
  // name.
  EXPECT_EQ(cases.size(), 9u) << "no name splits a surrogate pair with this font; "
                                 "the unit-cut case is not exercised";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(g.StringWidth(c.text), GamePanel::NameWidth);
    const QString shown = Panel::DisplayName(g, c.text);
    // The shown name is a prefix of the name followed by two dots, within NameWidth.
    ASSERT_TRUE(shown.endsWith(".."));
    const QString kept = shown.chopped(2);
    EXPECT_TRUE(c.text.startsWith(kept));
    EXPECT_LE(g.StringWidth(shown), GamePanel::NameWidth);
    // Cut at a character boundary: never inside a surrogate pair or before a mark.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, c.text);
    boundaries.setPosition(kept.size());
    EXPECT_TRUE(boundaries.isAtBoundary()) << "cut at " << kept.size();
    // A lone surrogate does not survive the UTF-8 round trip, so equality shows that no pair was
    // split.
    EXPECT_EQ(QString::fromUtf8(kept.toUtf8()), kept);
    // Nothing more was dropped than needed: one more character would not fit.
    boundaries.setPosition(kept.size());
    // This is the next grapheme boundary beyond the cut. Keeping the text up to it plus the dots
    // must overflow, which proves no more was dropped than needed.
    const qsizetype next = boundaries.toNextBoundary();
    ASSERT_GT(next, kept.size());
    EXPECT_GT(g.StringWidth(c.text.left(next) + ".."), GamePanel::NameWidth);
  }

  const QString longName = QString("山田花子").repeated(5);
  panel->SetGameRecord(longName, "", 0, 0);
  EXPECT_EQ(panel->ItsPlayerName[0], longName) << "the stored name is never shortened";
}

TEST_F(GamePanelTest, ANameAFractionOfAPixelTooWideIsShortened) {
  platform::Graphics& g = panel->TextGraphics();
  // Fractional metrics give the true width, while whole-pixel metrics round it, so a width of
  // 140.3 reads as 140.
  const QFontMetricsF metrics(g.Painter().font());
  const QFontMetrics wholePixels(g.Painter().font());
  // Names a whole-pixel measure rounds down to 140 (140.3 pixels and the like).
  int tried = 0;
  for (int kanji = 0; kanji <= 11; ++kanji)
    for (const QString filler : {"i", "l", "a", "m", " "})
      for (int n = 0; n <= 40; ++n) {
        const QString name = QString("漢").repeated(kanji) + filler.repeated(n);
        const double width = metrics.horizontalAdvance(name);
        // Only names strictly between 140 and 140.5 pixels are tried: they are too wide, yet round
        // to NameWidth.
        if (width <= GamePanel::NameWidth || width >= GamePanel::NameWidth + 0.5) continue;
        SCOPED_TRACE(testing::Message() << qPrintable(name) << ", " << width << " pixels");
        // The ASSERT confirms the rounding that makes these names the hard case.
        ASSERT_EQ(wholePixels.horizontalAdvance(name), GamePanel::NameWidth);
        const QString shown = Panel::DisplayName(g, name);
        EXPECT_TRUE(shown.endsWith(".."));
        EXPECT_LE(g.StringWidth(shown), GamePanel::NameWidth);
        ++tried;
      }
  // Fails rather than passing silently when the font yields no such name.
  EXPECT_GT(tried, 0) << "no name between 140 and 140.5 pixels with this font";
}

// There is no window, no Open and no Created handler here, so the panel never gets an offscreen
// buffer. Every setter must cope with that, and the picture stays null.
TEST(GamePanelBeforeItsBuffer, SettersDoNothingHarmful) {
  GamePanel panel;
  panel.SetTurn(TurnFirst);
  panel.SetPlayer(PlayerTypeHuman, PlayerTypeHuman);
  panel.SetGameRecord("a", "b", 1, 2);
  panel.SetOperationAvail(true);
  EXPECT_EQ(panel.RefOffscreenPicture(), nullptr);
}
