/*
 * Tests the About window: its layout and controls, closing by any key or click while shown
 * modally, the pictures it paints, the icon's hover swap, and the About menu command. The fixture
 * builds the same bin/Resources layout as the catalogue tests and clears the catalogue around each
 * test, so pictures come from the files each test writes. Make records the window in a QPointer so
 * TearDown can close one left open and then flush deferred deletes. ShowModalAndDo posts the
 * test's action into the modal loop and arms a three-second watchdog, so a window that never
 * closes fails the test instead of blocking it.
 */
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Executable.h"
#include "shell/AboutWindow.h"
#include "shell/Appl.h"
#include "shell/Menu.h"
#include "services/ResourceCatalogue.h"

namespace {

// Distinct flat colours let pixel checks tell the icon from the maker's picture, and both from the
// white background.
constexpr QRgb IconColour = qRgb(200, 30, 30);
constexpr QRgb MakerColour = qRgb(30, 160, 40);
constexpr QRgb White = qRgb(255, 255, 255);

// Rows 32..39 of the badge picture tell where each pixel came from; the rows above
// are one flat colour that must never show.
QRgb BadgeColour(int x, int y) { return qRgb(x * 10, 100 + y, 220); }

// A program laid out as <root>/bin/mokusena beside <root>/Resources, with the three
// pictures of the About window, or none.
class AboutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath("bin");
    QDir(root_.path()).mkpath("Resources");
    platform::SetExecutableFileForTests(root_.filePath("bin/mokusena"));
    ResourceCatalogue::ForgetAllForTests();
  }

  void TearDown() override {
    // Closes the window only if it still exists and is open; a deleted window reads as null
    // through the QPointer.
    if (AboutWindow* left = open_.data(); left && !left->IsClosed()) left->Close();
    // Runs pending deferred deletions so a closed window is destroyed here rather than lingering
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResourceCatalogue::ForgetAllForTests();
    platform::SetExecutableFileForTests({});
  }

  void PutPictures() {
    const QDir resources(root_.filePath("Resources"));
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(IconColour);
    ASSERT_TRUE(icon.save(resources.filePath("IconPict.png")));
    QImage maker(32, 32, QImage::Format_RGB32);
    maker.fill(MakerColour);
    ASSERT_TRUE(maker.save(resources.filePath("QuillmoorPict.png")));
    // The badge is 16x40 with rows 0..31 black, so any black pixel on screen would show the wrong
    // strip was drawn.
    QImage badge(16, 40, QImage::Format_RGB32);
    badge.fill(qRgb(0, 0, 0));
    for (int y = 32; y < 40; ++y)
      for (int x = 0; x < 16; ++x) badge.setPixel(x, y, BadgeColour(x, y));
    ASSERT_TRUE(badge.save(resources.filePath("TargetSystemPict.png")));
  }

  AboutWindow* Make() {
    // Instance hands back the current window, and open_ follows it so TearDown can find it.
    open_ = AboutWindow::Instance();
    return open_;
  }

  // Shows the window modally, runs `act` once the modal loop is running, and answers
  // whether ShowModal came back by the window's own closing. A watchdog closes a
  // window that stays open, so a fault fails the test instead of hanging it.
  bool ShowModalAndDo(AboutWindow* window, std::function<void(AboutWindow&)> act) {
    // The action and the watchdog may run after the window has deleted itself; through the
    // QPointer they then see null instead of a dangling pointer.
    QPointer<AboutWindow> guarded(window);
    bool watchdogFired = false;
    // A zero-delay timer fires only once an event loop runs, here ShowModal's own loop, so the
    // action sees the window already shown and modal.
    QTimer::singleShot(0, [guarded, act] {
      if (guarded) act(*guarded);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      watchdogFired = true;
      if (guarded) guarded->Close();
    });
    // The watchdog gives three seconds; a watchdog close counts as failure through watchdogFired.
    watchdog.start(3000);
    window->ShowModal();
    // True only if the watchdog stayed quiet and the window is either deleted or reports itself
    // closed.
    return !watchdogFired && (!guarded || guarded->IsClosed());
  }

  QImage Shown(AboutWindow& window) {
    // The grab is converted to RGB32 so pixel() values compare directly with the qRgb constants.
    return window.Content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir root_;
  QPointer<AboutWindow> open_;
};

}  // namespace

TEST_F(AboutWindowTest, DesignAndControlsAsLaidOut) {
  PutPictures();
  AboutWindow* window = Make();
  EXPECT_EQ(window->Title(), QString::fromUtf8("もくせなについて"));
  EXPECT_EQ(window->ContentWidth(), 200);
  EXPECT_EQ(window->ContentHeight(), 80);
  EXPECT_EQ(window->Frame(), platform::Window::FrameModalDialog);
  EXPECT_EQ(window->Placement(), platform::Window::PlacementParent);

  struct Expected {
    const char* name;
    QWidget* control;
    QRect rect;
  };
  // These are content coordinates: the badge at (180, 3), 16x8, sits inside the 200x80 content
  // near its top right.
  for (const Expected& e : {Expected{"AppName", window->AppName(), QRect(64, 24, 100, 16)},
                            Expected{"AppCopy", window->AppCopy(), QRect(16, 56, 180, 16)},
                            Expected{"AppIcon", window->AppIcon(), QRect(16, 16, 32, 32)},
                            Expected{"TheTargetSystemDisplay", window->TheTargetSystemDisplay(),
                                     QRect(180, 3, 16, 8)}}) {
    ASSERT_NE(e.control, nullptr) << e.name;
    // Each control must also be findable by its object name as a child of the content.
    EXPECT_EQ(window->Content()->findChild<QWidget*>(e.name), e.control) << e.name;
    EXPECT_EQ(e.control->geometry(), e.rect) << e.name;
    EXPECT_EQ(e.control->focusPolicy(), Qt::NoFocus) << e.name << " takes no focus";
  }
  EXPECT_EQ(window->AppName()->Text(), QString::fromUtf8("もくせな 10.0.0"));
  // Each label is one line that fits its width whole.
  for (platform::Label* label : {window->AppName(), window->AppCopy()}) {
    EXPECT_FALSE(label->Text().isEmpty());
    EXPECT_FALSE(label->Text().contains('\r') || label->Text().contains('\n'));
    // The label's text must fit its width without clipping.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->Text()), label->width())
        << label->Text().toStdString();
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
  }
  EXPECT_EQ(AboutWindow::Instance(), window) << "a second call finds the same window";
}

TEST_F(AboutWindowTest, AKeyOrAClickClosesItAndTheModalShowingReturnsThen) {
  PutPictures();
  struct Case {
    const char* what;
    std::function<void(AboutWindow&)> act;
  };
  // The cases cover keys, a click on the background, a click on the last content pixel (199, 79),
  // and a click landing on a label.
  const Case cases[] = {
      {"a letter key", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_A); }},
      {"escape", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"return", [](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }},
      {"a click on the background",
       [](AboutWindow& w) { QTest::mouseClick(w.Content(), Qt::LeftButton, {}, QPoint(100, 45)); }},
      {"a click on the bottom right corner",
       [](AboutWindow& w) { QTest::mouseClick(w.Content(), Qt::LeftButton, {}, QPoint(199, 79)); }},
      {"a click on the name",
       [](AboutWindow& w) { QTest::mouseClick(w.AppName(), Qt::LeftButton, {}, QPoint(5, 5)); }},
  };
  // Tracked, not compared by address: a new window may take the place of a deleted one.
  QPointer<AboutWindow> previous;
  for (const Case& c : cases) {
    AboutWindow* window = Make();
    // On the first pass previous is null, so only later passes test that a new window is handed
    // out.
    EXPECT_NE(window, previous.data()) << c.what << ": a closed About window is never handed out again";
    bool wasModalAndVisible = false;
    EXPECT_TRUE(ShowModalAndDo(window, [&](AboutWindow& w) {
      wasModalAndVisible = w.isVisible() && w.isModal();
      c.act(w);
    })) << c.what;
    EXPECT_TRUE(wasModalAndVisible) << c.what;
    previous = window;
    // The closed window is deleted before the next Make, which must then build a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AboutWindowTest, ShowsTheIconAndTheBadgeOnWhite) {
  PutPictures();
  AboutWindow* window = Make();
  QImage shown;
  ASSERT_TRUE(ShowModalAndDo(window, [&](AboutWindow& w) {
    shown = Shown(w);
    w.Close();
  }));
  // The 32x32 icon at (16, 16) covers 16..47, so (48, 30) is just past it.
  EXPECT_EQ(shown.pixel(16, 16), IconColour);
  EXPECT_EQ(shown.pixel(47, 47), IconColour);
  EXPECT_EQ(shown.pixel(48, 30), White);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(shown.pixel(180 + x, 3 + y), BadgeColour(x, 32 + y)) << x << "," << y;
  // These pixels lie just left of, below and above the badge rectangle.
  EXPECT_EQ(shown.pixel(179, 5), White);
  EXPECT_EQ(shown.pixel(185, 11), White);
  EXPECT_EQ(shown.pixel(185, 2), White);
}

TEST_F(AboutWindowTest, TheIconSwapsToTheMakersPictureWhileTheMouseIsOverIt) {
  PutPictures();
  AboutWindow* window = Make();
  window->Open();
  platform::Canvas* icon = window->AppIcon();
  // Backdrop is compared with the catalogue's own pointer, so the window uses the cached picture
  // rather than a copy.
  EXPECT_EQ(icon->Backdrop(), IconPict());
  // Two rounds show that the swap works again after a leave.
  for (int round = 0; round < 2; ++round) {
    // The enter event is sent straight to the icon; no real pointer movement is involved.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(icon, &enter);
    EXPECT_EQ(icon->Backdrop(), QuillmoorPict()) << "round " << round;
    EXPECT_EQ(icon->grab().toImage().pixel(10, 10), MakerColour) << "round " << round;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(icon, &leave);
    EXPECT_EQ(icon->Backdrop(), IconPict()) << "round " << round;
    EXPECT_EQ(icon->grab().toImage().pixel(10, 10), IconColour) << "round " << round;
  }
}

TEST_F(AboutWindowTest, MissingPicturesLeaveTheIconAndTheBadgeWhite) {
  // No PutPictures here, so every picture accessor answers null.
  AboutWindow* window = Make();
  QImage shown, hovered;
  ASSERT_TRUE(ShowModalAndDo(window, [&](AboutWindow& w) {
    shown = Shown(w);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w.AppIcon(), &enter);
    hovered = Shown(w);
    w.Close();
  }));
  // Two points fall inside the icon's rectangle and two inside the badge's.
  for (QPoint p : {QPoint(20, 20), QPoint(47, 47), QPoint(180, 3), QPoint(195, 10)}) {
    EXPECT_EQ(shown.pixel(p), White) << p.x() << "," << p.y();
    EXPECT_EQ(hovered.pixel(p), White) << p.x() << "," << p.y();
  }
}

TEST_F(AboutWindowTest, TheAboutCommandReturnsOnlyOnceTheWindowHasClosed) {
  PutPictures();
  Appl app;
  app.SetMenuBar(Menu::Instance());
  // Registers the handlers so choosing AppleAbout reaches the code that shows the About window.
  _ApplicationAddMenuHandlers(app);
  platform::MenuItem* command = Menu::Instance()->Find("AppleAbout");
  ASSERT_NE(command, nullptr);

  QPointer<AboutWindow> shown;
  bool watchdogFired = false;
  // Posted so it runs inside the modal loop the command enters; Instance there must return the
  // window already being shown.
  QTimer::singleShot(0, [&] {
    shown = AboutWindow::Instance();  // the one being shown, not a new one
    open_ = shown;
    EXPECT_TRUE(shown->isVisible() && shown->isModal());
    QTest::keyClick(shown.data(), Qt::Key_Space);
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    watchdogFired = true;
    if (shown) shown->Close();
  });
  watchdog.start(3000);
  platform::Application::EnableMenuItems();
  // Choose returns only after the modal loop has ended, so the checks below see the state after
  // closing.
  EXPECT_TRUE(command->Choose());
  EXPECT_FALSE(watchdogFired);
  EXPECT_TRUE(!shown || shown->IsClosed());
  EXPECT_EQ(platform::Application::WindowCount(), 0);

  // The bar is detached from the application before the Menu singleton is released.
  app.SetMenuBar(nullptr);
  Menu::ReleaseInstance();
}
