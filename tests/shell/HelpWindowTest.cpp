/*
 * Tests the Help window: its frame and six tabs with their read-only text areas, the formatting
 * rules of the HelpTexts strings, and how the HelpApp and FileClose commands open, raise, restore
 * and close it. Each test runs with an application object that has the program's menu bar and
 * handlers installed, and an OtherWindow open as the main window. That second window gives the
 * front-window and menu-enabling checks something to compare against. HelpWindow::Instance both
 * makes the window and returns an existing one, and the window is visible on return. TearDown
 * closes every open window, flushes deferred deletes, and detaches the menu bar before releasing
 * the Menu singleton.
 */
#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "platform/Window.h"
#include "shell/Appl.h"
#include "shell/HelpTexts.h"
#include "shell/HelpWindow.h"
#include "shell/Menu.h"

namespace {

// Runs pending DeferredDelete events so objects scheduled for deletion are destroyed before the
// next step looks for windows.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Stands in for the main window: a plain document window showing the menu bar.
class OtherWindow : public platform::Window {
 public:
  // It shows the same menu bar, so a Ctrl+W sent to it goes through the same FileClose item as one
  // sent to the Help window.
  OtherWindow() {
    SetTitle("other");
    SetContentSize(200, 100);
    SetMenuBar(Menu::Instance());
  }
};

// The application object with the program's menu bar and its handlers, and a main
// window in front.
class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetMenuBar(Menu::Instance());
    _ApplicationAddMenuHandlers(app_);
    main_ = new OtherWindow;
    main_->Open();
  }

  void TearDown() override {
    while (platform::Application::WindowCount() > 0) platform::Application::WindowAt(0)->Close();
    FlushDeletes();
    // The bar is detached before the Menu singleton it points to is released.
    app_.SetMenuBar(nullptr);
    Menu::ReleaseInstance();
  }

  // Counts open windows whose dynamic type is HelpWindow, so a duplicate window would show as a
  // count of 2.
  static int HelpWindowsOpen() {
    int count = 0;
    for (int i = 0; i < platform::Application::WindowCount(); ++i)
      if (dynamic_cast<HelpWindow*>(platform::Application::WindowAt(i))) ++count;
    return count;
  }

  // The vector's order matches the tab indices 0..5.
  static std::vector<platform::TextArea*> Areas(HelpWindow& w) {
    return {w.EditField1(), w.EditField2(), w.EditField3(),
            w.EditField4(), w.EditField5(), w.EditField6()};
  }

  Appl app_;
  OtherWindow* main_ = nullptr;
};

// U+3000 is the full-width space that every paragraph starts with and no line may end with.
const QChar IdeographicSpace(0x3000);

}  // namespace

TEST_F(HelpWindowTest, DesignTabsAndTheirTextAreas) {
  HelpWindow* help = HelpWindow::Instance();
  EXPECT_EQ(help->Title(), QString::fromUtf8("もくせなの説明"));
  EXPECT_EQ(help->ContentWidth(), 400);
  EXPECT_EQ(help->ContentHeight(), 370);
  EXPECT_EQ(help->Frame(), platform::Window::FrameDocument);
  EXPECT_TRUE(help->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(help->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(help->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(help->isVisible());

  platform::TabPanel* tabs = help->TabPanel1();
  // Starting at y 1 with a height of 369, the panel fills the rest of the 400x370 content.
  EXPECT_EQ(tabs->geometry(), QRect(0, 1, 400, 369));
  const QStringList captions =
      QString::fromUtf8("目的 操作 解説 履歴 使用条件 感謝").split(' ');
  ASSERT_EQ(tabs->PanelCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->Caption(i), captions[i]) << i;
  EXPECT_EQ(tabs->Value(), 0) << "opens on 目的";

  const auto areas = Areas(*help);
  for (int shown = 0; shown < 6; ++shown) {
    tabs->SetValue(shown);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "tab " << shown << ", area " << i);
      ASSERT_NE(areas[i], nullptr);
      EXPECT_EQ(areas[i]->objectName(), QString("EditField%1").arg(i + 1));
      // Switching tabs must hide every other tab's area.
      EXPECT_EQ(areas[i]->isVisible(), i == shown) << "each tab shows only its own area";
    }
    // The area's origin is mapped into content coordinates, so its nesting inside the tab panel
    // does not matter.
    EXPECT_EQ(QRect(areas[shown]->mapTo(help->Content(), QPoint(0, 0)), areas[shown]->size()),
              QRect(6, 23, 388, 342));
  }
}

TEST_F(HelpWindowTest, TheTabChangesByClickAndByCodeTakeTheSamePath) {
  HelpWindow* help = HelpWindow::Instance();
  platform::TabPanel* tabs = help->TabPanel1();
  std::vector<int> changes;
  // Records each value the panel reports, whether it changed by code or by click.
  tabs->Change = [&](platform::TabPanel& sender) {
    EXPECT_EQ(&sender, tabs);
    changes.push_back(sender.Value());
  };
  tabs->SetValue(2);
  QTabBar* bar = tabs->tabBar();
  // Clicks the centre of the fifth tab's rectangle, as a user would.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
  tabs->SetValue(9);  // no such tab
  // Tab 9 does not exist: no third entry appears and the value stays 4, so the bad SetValue is
  // ignored without firing Change.
  EXPECT_EQ(changes, (std::vector<int>{2, 4}));
  EXPECT_EQ(tabs->Value(), 4);
}

TEST_F(HelpWindowTest, TheAreasHoldTheTextsReadOnlyAndScrollVertically) {
  HelpWindow* help = HelpWindow::Instance();
  const auto areas = Areas(*help);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    platform::TextArea* area = areas[i];
    EXPECT_EQ(area->Text(), HelpTexts::Text(i));
    EXPECT_TRUE(area->ReadOnly());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With tabChangesFocus, the Tab key moves focus instead of inserting a tab, so the Tab
    // keystroke below cannot edit the text.
    EXPECT_TRUE(area->tabChangesFocus());
  }

  // Typing, pasting over a selection and deleting change nothing.
  help->TabPanel1()->SetValue(1);
  platform::TextArea* area = help->EditField2();
  area->setFocus();
  area->selectAll();
  QTest::keyClicks(area, "abc");
  QTest::keyClick(area, Qt::Key_Delete);
  QTest::keyClick(area, Qt::Key_Backspace);
  QTest::keyClick(area, Qt::Key_Return);
  QTest::keyClick(area, Qt::Key_Tab);
  // Pastes over the whole selection made above.
  area->paste();
  EXPECT_EQ(area->Text(), HelpTexts::Text(1));

  // The longest text is taller than its area and wraps rather than scrolling sideways.
  QCoreApplication::processEvents();
  // Checked only after processEvents, once layout has given the area its real size.
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

TEST_F(HelpWindowTest, EachTextFollowsTheParagraphAndLineRules) {
  for (int i = 0; i < HelpTexts::Count; ++i) {
    SCOPED_TRACE(testing::Message() << "text " << i);
    const QString text = HelpTexts::Text(i);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains('\n')) << "lines end with CR only";
    EXPECT_TRUE(text.endsWith('\r'));
    EXPECT_FALSE(text.endsWith("\r\r")) << "no empty line at the end";
    EXPECT_FALSE(text.startsWith('\r'));
    EXPECT_FALSE(text.contains("\r\r\r")) << "one empty line between paragraphs";
    const QStringList paragraphs = text.chopped(1).split("\r\r");
    for (const QString& paragraph : paragraphs)
      EXPECT_TRUE(paragraph.startsWith(IdeographicSpace)) << paragraph.toStdString();
    for (const QString& line : text.chopped(1).split('\r'))
      EXPECT_FALSE(line.endsWith(' ') || line.endsWith(IdeographicSpace)) << line.toStdString();
    // The program is always named in corner brackets.
    const QString name = QString::fromUtf8("もくせな");
    // Walks every occurrence of the name by restarting one character past the last match.
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
      EXPECT_EQ(text.mid(at - 1, 1), QString::fromUtf8("「")) << "at " << at;
      EXPECT_EQ(text.mid(at + name.size(), 1), QString::fromUtf8("」")) << "at " << at;
    }
  }
  // Indices outside 0..Count-1 give empty text rather than failing.
  EXPECT_TRUE(HelpTexts::Text(-1).isEmpty());
  EXPECT_TRUE(HelpTexts::Text(HelpTexts::Count).isEmpty());
}

TEST_F(HelpWindowTest, TheHistoryListsSixVersionsNewestFirstEndingAtTheAboutVersion) {
  // The pattern is a full-width space, a date as YYYY.MM.DD, another full-width space, then a
  // three-part version number.
  const QRegularExpression versionLine(
      QString::fromUtf8("^　(\\d{4})\\.(\\d{2})\\.(\\d{2})　(\\d+)\\.(\\d+)\\.(\\d+)$"));
  QStringList versions, dates;
  for (const QString& paragraph : HelpTexts::Text(3).chopped(1).split("\r\r")) {
    const QStringList lines = paragraph.split('\r');
    const auto match = versionLine.match(lines.first());
    ASSERT_TRUE(match.hasMatch()) << lines.first().toStdString();
    versions << QString("%1.%2.%3").arg(match.captured(4), match.captured(5), match.captured(6));
    // Joined as YYYYMMDD, the dates order correctly by plain string comparison.
    dates << match.captured(1) + match.captured(2) + match.captured(3);
    EXPECT_GE(lines.size(), 2) << "at least one change per version";
    for (int k = 1; k < lines.size(); ++k)
      EXPECT_TRUE(lines[k].startsWith(QString(2, IdeographicSpace))) << "indented change line";
  }
  ASSERT_EQ(versions.size(), 6);
  // The newest version equals the one the About window shows after the program's name.
  EXPECT_EQ(versions.first(), "10.0.0");
  EXPECT_EQ(versions.last(), "1.0.0");
  for (int k = 1; k < dates.size(); ++k) EXPECT_GT(dates[k - 1], dates[k]) << "newest first";
}

TEST_F(HelpWindowTest, TheAcknowledgementsNameEachProductWithItsVersionAndMaker) {
  const QStringList paragraphs = HelpTexts::Text(5).chopped(1).split("\r\r");
  ASSERT_EQ(paragraphs.size(), 2) << "a leading line, then the list";
  const QStringList lines = paragraphs[1].split('\r');
  ASSERT_GE(lines.size(), 2);
  const QRegularExpression product(QString::fromUtf8("^　\\S.* \\d+(\\.\\d+)*（[^（）]+）$"));
  // Checks every line but the last, which follows a different pattern.
  for (int k = 0; k + 1 < lines.size(); ++k)
    EXPECT_TRUE(product.match(lines[k]).hasMatch()) << "name, version, (maker): "
                                                    << lines[k].toStdString();
  const QRegularExpression computerAndSystem(
      QString::fromUtf8("^　.+（[^（）]+）.+（[^（）]+）$"));
  // The last line must hold two parenthesised parts.
  EXPECT_TRUE(computerAndSystem.match(lines.last()).hasMatch()) << lines.last().toStdString();
}

TEST_F(HelpWindowTest, ASecondCommandBringsTheSameWindowToTheFront) {
  HelpWindow* help = HelpWindow::Instance();
  EXPECT_EQ(platform::Application::FrontWindow(), help);
  // Puts the main window in front, so the Help window has to be raised again.
  main_->Activate();
  EXPECT_EQ(platform::Application::FrontWindow(), main_);

  HelpWindow* again = HelpWindow::Instance();
  // Show on the existing instance raises it without opening a second Help window.
  again->Show();
  EXPECT_EQ(again, help);
  EXPECT_EQ(HelpWindowsOpen(), 1);
  EXPECT_EQ(platform::Application::FrontWindow(), help);
}

TEST_F(HelpWindowTest, TheHelpCommandOpensOneWindowAndLaterBringsItToTheFront) {
  platform::MenuItem* command = Menu::Instance()->Find("HelpApp");
  ASSERT_NE(command, nullptr);
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(command->Choose());
  // After the command, the front window must be the Help window.
  HelpWindow* help = dynamic_cast<HelpWindow*>(platform::Application::FrontWindow());
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());

  main_->Activate();
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(command->Choose());
  EXPECT_EQ(platform::Application::FrontWindow(), help);
  EXPECT_EQ(HelpWindowsOpen(), 1);
}

TEST_F(HelpWindowTest, TheHelpCommandRestoresAMinimisedWindowInFront) {
  platform::MenuItem* command = Menu::Instance()->Find("HelpApp");
  ASSERT_NE(command, nullptr);
  platform::Application::EnableMenuItems();
  ASSERT_TRUE(command->Choose());
  HelpWindow* help = dynamic_cast<HelpWindow*>(platform::Application::FrontWindow());
  ASSERT_NE(help, nullptr);
  // Tab 3 marks this window, so a freshly made one would show up as tab 0 later.
  help->TabPanel1()->SetValue(3);

  help->showMinimized();
  main_->Activate();
  ASSERT_TRUE(help->isMinimized());
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(command->Choose());
  EXPECT_FALSE(help->isMinimized());
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(platform::Application::FrontWindow(), help);
  EXPECT_EQ(HelpWindowsOpen(), 1);
  // The minimised window is restored in place rather than replaced.
  EXPECT_EQ(help->TabPanel1()->Value(), 3) << "the same window, not a new one";
}

TEST_F(HelpWindowTest, CtrlWClosesItOnlyWhileItIsInFront) {
  HelpWindow* help = HelpWindow::Instance();
  QPointer<HelpWindow> guarded(help);

  main_->Activate();
  platform::Application::EnableMenuItems();
  // FileClose is enabled only while the Help window is in front.
  EXPECT_FALSE(FileClose()->Enabled()) << "with the main window in front";
  // Ctrl+W sent to the main window must close neither window.
  QTest::keyClick(main_, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(help->IsClosed());
  EXPECT_FALSE(main_->IsClosed());

  help->Show();
  platform::Application::EnableMenuItems();
  EXPECT_TRUE(FileClose()->Enabled()) << "with the Help window in front";
  QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
  // After Ctrl+W the window may already be deleted, which the QPointer shows as null.
  EXPECT_TRUE(!guarded || guarded->IsClosed());
  EXPECT_EQ(HelpWindowsOpen(), 0);
  EXPECT_FALSE(main_->IsClosed());

  platform::Application::EnableMenuItems();
  EXPECT_FALSE(FileClose()->Enabled()) << "once it has gone";
}

TEST_F(HelpWindowTest, TheMenuItemClosesItAndANewWindowOpensOnTheFirstTab) {
  HelpWindow* first = HelpWindow::Instance();
  first->TabPanel1()->SetValue(3);
  platform::Application::EnableMenuItems();
  FileClose()->Choose();
  EXPECT_TRUE(first->IsClosed());
  // Deleting the closed window here makes the next Instance build a new one.
  FlushDeletes();

  HelpWindow* second = HelpWindow::Instance();
  EXPECT_FALSE(second->IsClosed());
  // A new Help window opens on the first tab, not on the tab the closed one showed.
  EXPECT_EQ(second->TabPanel1()->Value(), 0);
  EXPECT_EQ(HelpWindowsOpen(), 1);
}
