// The settings window "対戦設定" driven as a user drives it: clicks on rows, buttons,
// check boxes and headings, keys in the level pop-up, names typed through the input
// method or pasted. Each window is made, loaded and shown as start-up and the Game
// menu make and show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/ApplCreator.h"
#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/MenuBar.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryWindow.h"
#include "roster/GamePlayerEntryWindowDeletes.h"
#include "support/TempPreferencesFolder.h"

namespace {

// The preference file that Start fills and that a closing window writes back.
const std::string Records = "もくせなの記録";

// 権兵衛, A (常), B (出), C (欠), last ID 7; records in this order: A first against B,
// B first against A, A against Mac, A against itself, 権兵衛 against Mac.
const std::string Club =
    "0\t1\t7\r"
    "1\t0\t権兵衛\t0\r"
    "1\t1\tA\t1\r"
    "1\t2\tB\t2\r"
    "1\t3\tC\t3\r"
    "2\t1\t2\t0\t3\t1\t0\r"
    "2\t2\t1\t0\t2\t5\t0\r"
    "2\t1\t-1\t0\t4\t2\t1\r"
    "2\t1\t1\t0\t1\t1\t0\r"
    "2\t0\t-1\t0\t1\t0\t0\r";

// Converts widget text for comparison with this file's UTF-8 string literals.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// Found by GoogleTest beside DeleteButtons, so that a failure names the buttons.
void PrintTo(const DeleteButtons& b, std::ostream* out) {
  *out << "player 削除 " << (b.player ? "on" : "off") << ", record 削除 " << (b.record ? "on" : "off") << ", 全削除 "
       << (b.allRecords ? "on" : "off");
}

namespace {

// Public, so that a table of cases can act through it.
class SettingsWindowTest : public ::testing::Test {
 public:
  // Every test starts with Club loaded and shown; TearDown closes the window, which writes the
  // file into the test's own preferences folder.
  void SetUp() override { Start(Club); }
  void TearDown() override { Shut(); }

  // Start-up: the window made and opened hidden, "Mac" defined, the records file
  // loaded; then shown from the Game menu. An empty text plants no file.
  void Start(const std::string& planted) {
    // Shut comes before Plant, so the old window's write on close cannot overwrite the text
    // planted next.
    Shut();
    // The stored text carries "00" ahead of the records lines, as the file written back in
    // OneTickDeletesOnePlayer begins "000", which is "00" followed by the header tag 0.
    if (!planted.empty()) prefs.Plant(Records, "00" + planted);
    // w is a QPointer, so it turns null once the window has been deleted.
    w = new GamePlayerEntryWindow;
    w->Open();
    w->DefineMacPlayer("Mac");
    w->SetupData(Records, ApplCreator);
    // Cleared as the turn menus' first build would, so that a test sees new marks.
    w->MakePlayerSet();
    w->Show();
    // Waits for the window to become active, since the clicks and the deactivation checks depend
    // on it being the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // Shut-down: closing writes the records file.
  void Shut() {
    if (w) w->Close();
    // Runs pending deferred deletions at once, so a window deleted after closing is gone and w
    // reads null before the next Start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // ---- What the user does

  static void ClickRow(platform::ListBox* box, int row, Qt::KeyboardModifiers keys = {}) {
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the row's
    // centre.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, keys,
                      box->visualItemRect(box->topLevelItem(row)).center());
  }
  // A row of the roster list; -1 deselects the selected row (a Ctrl-click on it).
  void Select(int row) {
    // With nothing selected, -1 does nothing.
    if (row >= 0)
      ClickRow(w->PlayerEntryBox(), row);
    else if (w->PlayerEntryBox()->ListIndex() >= 0)
      ClickRow(w->PlayerEntryBox(), w->PlayerEntryBox()->ListIndex(), Qt::ControlModifier);
  }
  void SelectRecord(int row) { ClickRow(w->GameRecordBox(), row); }
  static void Press(platform::PushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static void Tick(platform::CheckBox* check) {
    QStyleOptionButton option;
    option.initFrom(check);
    // Clicks the centre of the indicator square rather than the widget's, so the click lands on
    // the box whatever width the caption has.
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, {}, box.center());
  }
  void TickAllowDelete() { Tick(w->AllowDeleteCheck()); }
  // The level pop-up moved by the arrow keys, as far as it lets itself be moved.
  void ChooseLevel(int index) {
    platform::PopupMenu* popup = w->EntryLevelPopup();
    popup->setFocus();
    // At most four key presses, each moving one item toward the target. A pop-up that refuses the
    // keys, such as the disabled one for the main player, therefore ends the loop rather than
    // hanging it.
    for (int guard = 0; guard < 4 && popup->ListIndex() != index; ++guard)
      QTest::keyClick(popup, popup->ListIndex() < index ? Qt::Key_Down : Qt::Key_Up);
  }
  // Clears the name field and types the text, as an input method hands it in.
  void TypeName(const QString& text) {
    platform::TextField* field = w->EntryNameField();
    field->setFocus();
    // Ctrl+A then Backspace clears the field through the keyboard, so the field's own editing
    // handling runs.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    if (text.isEmpty()) return;
    QInputMethodEvent commit;
    // Sends the whole text as one input-method commit, the way composed Japanese text arrives,
    // rather than key by key.
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
  }
  void PasteName(const QString& text) {
    TypeName({});
    QGuiApplication::clipboard()->setText(text);
    // Pasting puts TAB and line breaks into the field as they are;
    // RenamingTakesTheTextAsStoredTheMainPlayerIncluded relies on this.
    QTest::keySequence(w->EntryNameField(), QKeySequence::Paste);
  }
  void ClickHeading(int column) {
    QHeaderView* heading = w->GameRecordBox()->header();
    // The middle of the column's section in header viewport coordinates, centred vertically.
    const QPoint at(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                    heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
  }

  // ---- What the user sees

  // The editing controls, the buttons, "削除可" and the record list's length.
  std::string Controls() const {
    // Puts the whole visible state into one string, so a case compares it in one expectation and a
    // failure prints all of it.
    auto on = [](const QWidget* c) { return c->isEnabled() ? " on" : " off"; };
    const platform::PopupMenu* popup = w->EntryLevelPopup();
    // The level shows "-" when the pop-up has no current item (ListIndex below 0).
    return "name '" + Utf8(w->EntryNameField()->Text()) + "'" + on(w->EntryNameField()) + "; 変更" +
           on(w->UpdateNameButton()) + "; level " + (popup->ListIndex() < 0 ? "-" : Utf8(popup->Text())) +
           on(popup) + "; ↑" + on(w->EntryUpButton()) + "; ↓" + on(w->EntryDnButton()) + "; 新規" +
           on(w->NewEntryButton()) + "; player 削除" + on(w->DelEntryButton()) + "; 削除可 " +
           (w->AllowDeleteCheck()->Value() ? "ticked" : "unticked") + "; 全削除" + on(w->DelAllRecordButton()) +
           "; record 削除" + on(w->DelRecordButton()) + "; records " + std::to_string(w->GameRecordBox()->RowCount());
  }
  DeleteButtons ShownDeleteButtons() const {
    // The delete buttons' enabled states as shown, compared elsewhere with EnabledDeleteButtons
    // applied to ShownDeleteState.
    return {.player = w->DelEntryButton()->isEnabled(),
            .record = w->DelRecordButton()->isEnabled(),
            .allRecords = w->DelAllRecordButton()->isEnabled()};
  }
  DeleteState ShownDeleteState() const {
    // The inputs those rules take, read from the widgets as they are now.
    return {.playerSelection = w->PlayerEntryBox()->ListIndex(),
            .playerRows = w->PlayerEntryBox()->RowCount(),
            .recordSelection = w->GameRecordBox()->ListIndex(),
            .recordRows = w->GameRecordBox()->RowCount(),
            .allowDelete = w->AllowDeleteCheck()->Value()};
  }
  // The roster list, a row "name mark" each, a no-break space shown as "_".
  std::vector<std::string> RosterRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < w->PlayerEntryBox()->RowCount(); ++i) {
      QString mark = w->PlayerEntryBox()->Cell(i, 1);
      // A 欠 mark loaded from the file carries a trailing no-break space, while one set by the
      // pop-up or given to a new player does not; the "_" makes the difference visible.
      mark.replace(QChar(0x00A0), QLatin1Char('_'));
      rows.push_back(Utf8(w->PlayerEntryBox()->Cell(i, 0)) + " " + Utf8(mark));
    }
    return rows;
  }
  // The roster in the model, "id name level" each.
  std::vector<std::string> Roster() const {
    std::vector<std::string> players;
    for (const PlayerEntry& p : w->HumanPlayers())
      players.push_back(std::to_string(p->RefID()) + " " + p->RefName() + " " + std::to_string(p->RefLevel()));
    return players;
  }
  // Each row's seven cells joined by "|", for example "1|B||先＿|3|1|0", where the third cell is
  // empty.
  std::vector<std::string> RecordRows() const {
    std::vector<std::string> rows;
    const platform::ListBox* box = w->GameRecordBox();
    for (int k = 0; k < box->RowCount(); ++k) {
      QStringList cells;
      for (int c = 0; c < box->ColumnCount(); ++c) cells << box->Cell(k, c);
      rows.push_back(Utf8(cells.join('|')));
    }
    return rows;
  }
  // The records in the model, "id0,id1" each, in order.
  std::vector<std::string> Pairs() const {
    // Covers every record in the model, listed or not, so deletions can be checked on the data
    // itself.
    std::vector<std::string> pairs;
    for (const GamePlayerEntryRecord& r : w->GameRecords())
      pairs.push_back(std::to_string(r.RefID0()) + "," + std::to_string(r.RefID1()));
    return pairs;
  }

  // Gives each test its own preferences folder, so the records file read and written belongs to
  // that test alone.
  TempPreferencesFolder prefs;
  // A QPointer, so a test can check whether the window has been deleted.
  QPointer<GamePlayerEntryWindow> w;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SettingsWindowTest, TheFormAsDesigned) {
  // Closes the window made by SetUp, so the next one is made after the application's menu bar has
  // been set.
  Shut();
  // With the application's menu bar, which the window shows.
  platform::Application app;
  platform::MenuBar bar;
  app.SetMenuBar(&bar);
  Start(Club);
  EXPECT_EQ(w->Title(), "対戦設定");
  EXPECT_EQ(w->ContentWidth(), 500);
  EXPECT_EQ(w->ContentHeight(), 320);
  // The same minimum and maximum size means a fixed size.
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
  EXPECT_EQ(w->RefMenuBar(), &bar);
  ASSERT_NE(w->menuBar(), nullptr);
  EXPECT_TRUE(w->menuBar()->isVisible());
  EXPECT_EQ(w->Placement(), platform::Window::PlacementParent);
  EXPECT_EQ(w->Frame(), platform::Window::FrameDocument);
  const Qt::WindowFlags flags = w->windowFlags();
  // The title bar offers no close, minimise or maximise button.
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w->isFullScreen());

  struct Control {
    const char* name;
    QWidget* widget;
    QRect geometry;
    const char* caption;
    bool enabled;
    bool tabStop;
  };
  // Each control's geometry, caption, enabled state after loading with nothing selected, and
  // whether it is a tab stop, listed in the order the content widget's children were made.
  const std::vector<Control> controls = {
      {"Rectangle2", w->Rectangle2(), {210, 120, 280, 41}, "", true, false},
      {"DelRecordButton", w->DelRecordButton(), {360, 130, 55, 20}, "削除", false, false},
      {"DelAllRecordButton", w->DelAllRecordButton(), {428, 130, 55, 20}, "全削除", false, false},
      {"Rectangle1", w->Rectangle1(), {199, 10, 221, 100}, "", true, false},
      {"EntryDnButton", w->EntryDnButton(), {258, 80, 25, 20}, "↓", false, false},
      {"EntryUpButton", w->EntryUpButton(), {220, 80, 25, 20}, "↑", false, false},
      {"NewEntryButton", w->NewEntryButton(), {310, 80, 40, 20}, "新規", true, false},
      {"DelEntryButton", w->DelEntryButton(), {363, 80, 40, 20}, "削除", false, false},
      {"UpdateNameButton", w->UpdateNameButton(), {372, 20, 38, 20}, "変更", false, false},
      {"EntryLevelPopup", w->EntryLevelPopup(), {215, 50, 50, 20}, "", false, false},
      {"EntryNameField", w->EntryNameField(), {215, 19, 150, 22}, "", false, true},
      {"CloseButton", w->CloseButton(), {430, 15, 60, 20}, "閉じる", true, true},
      {"EntryEnableCheck", w->EntryEnableCheck(), {430, 45, 50, 20}, "有効", true, true},
      {"PlayerEntryBox", w->PlayerEntryBox(), {10, 10, 190, 140}, "", true, false},
      {"AllowDeleteCheck", w->AllowDeleteCheck(), {430, 75, 60, 20}, "削除可", true, true},
      {"GameRecordBox", w->GameRecordBox(), {10, 160, 480, 150}, "", true, false},
  };
  // Made in this order, so each control lies above the rectangle around it.
  std::vector<QWidget*> made;
  // Only widget children are collected, in creation order, which is also their stacking order: a
  // control made after its rectangle is drawn above it.
  for (QObject* child : w->Content()->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) made.push_back(widget);
  ASSERT_EQ(made.size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(made[i], c.widget);
    EXPECT_EQ(c.widget->geometry(), c.geometry);
    EXPECT_TRUE(c.widget->isVisible());
    // After loading, with nothing selected.
    EXPECT_EQ(c.widget->isEnabled(), c.enabled);
    const Qt::FocusPolicy focus = c.widget->focusPolicy();
    // A tab stop is a control whose focus policy accepts Tab, that is StrongFocus or TabFocus.
    EXPECT_EQ(focus == Qt::StrongFocus || focus == Qt::TabFocus, c.tabStop);
    if (auto* button = dynamic_cast<QAbstractButton*>(c.widget)) {
      EXPECT_EQ(Utf8(button->text()), c.caption);
      EXPECT_EQ(button->font().pixelSize(), 12);
      // Only the two arrow buttons are bold.
      EXPECT_EQ(button->font().bold(), c.widget == w->EntryUpButton() || c.widget == w->EntryDnButton());
      EXPECT_FALSE(button->font().italic() || button->font().underline());
    }
    if (auto* push = dynamic_cast<QPushButton*>(c.widget)) {
      // No push button is default or auto-default, so pressing Return in the window presses none
      // of them.
      EXPECT_FALSE(push->isDefault() || push->autoDefault());
    }
  }
  for (QWidget* text : std::vector<QWidget*>{w->EntryLevelPopup(), w->EntryNameField(), w->PlayerEntryBox(),
                                             w->GameRecordBox()})
    EXPECT_EQ(text->font().pixelSize(), 12);
  for (platform::Rectangle* r : {w->Rectangle1(), w->Rectangle2()}) {
    EXPECT_EQ(r->FillColor(), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(r->BorderColor(), QColor(0xBB, 0xBB, 0xBB));
  }
  const platform::PopupMenu* popup = w->EntryLevelPopup();
  ASSERT_EQ(popup->ItemCount(), 3);
  EXPECT_EQ(Utf8(popup->itemText(0) + popup->itemText(1) + popup->itemText(2)), "常出欠");

  const platform::ListBox* roster = w->PlayerEntryBox();
  EXPECT_TRUE(roster->isHeaderHidden());
  EXPECT_EQ(roster->ColumnCount(), 2);
  EXPECT_EQ(roster->columnWidth(0), 150);
  const platform::ListBox* records = w->GameRecordBox();
  EXPECT_FALSE(records->isHeaderHidden());
  ASSERT_EQ(records->ColumnCount(), 7);
  QStringList headings;
  for (int c = 0; c < 7; ++c) headings << records->headerItem()->text(c);
  EXPECT_EQ(Utf8(headings.join('|')), "No.|対戦相手|ゲーム|手番|勝|負|引分");
  // The widths of the first six record columns; the seventh is not checked.
  const int widths[] = {40, 155, 80, 40, 55, 55};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(records->columnWidth(c), widths[c]) << c;
  using platform::ListBox;
  // Right-aligned columns have an offset of -3, default ones 3 and the centred turn column 0.
  const std::pair<ListBox::Alignment, int> looks[] = {
      {ListBox::AlignRight, -3}, {ListBox::AlignDefault, 3}, {ListBox::AlignDefault, 3}, {ListBox::AlignCenter, 0},
      {ListBox::AlignRight, -3}, {ListBox::AlignRight, -3},  {ListBox::AlignRight, -3}};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(records->ColumnAlignment(c), looks[c].first) << c;
    EXPECT_EQ(records->ColumnAlignmentOffset(c), looks[c].second) << c;
  }

  // The tab key goes round the four tab stops only.
  w->EntryNameField()->setEnabled(true);
  w->EntryNameField()->setFocus();
  std::vector<QWidget*> visited;
  // Four Tabs from the name field should visit the other three tab stops in order and come back to
  // it.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(visited, (std::vector<QWidget*>{w->CloseButton(), w->EntryEnableCheck(), w->AllowDeleteCheck(),
                                            w->EntryNameField()}));
  // Closes the window while the local application and menu bar still exist.
  Shut();
}

TEST_F(SettingsWindowTest, LoadingFillsTheRosterListWithNamesAndMarks) {
  // Club's levels 1, 2 and 3 show as 常, 出 and 欠; the main player has an empty mark, and the loaded
  // 欠 has its trailing no-break space.
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "A 常", "B 出", "C 欠_"}));
  EXPECT_TRUE(w->EntryEnableCheck()->Value());
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), -1);
  Start("0\t0\t0\r1\t0\t権兵衛\t0\r");
  // A header whose second field is 0 leaves 有効 unticked.
  EXPECT_FALSE(w->EntryEnableCheck()->Value());
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 "}));
}

// The enabled states follow the roster selection, "削除可" and the record selection.
TEST_F(SettingsWindowTest, EnableRules) {
  using Steps = std::function<void(SettingsWindowTest&)>;
  struct Case {
    const char* what;
    Steps steps;
    const char* controls;
  };
  // The state with no roster row selected, shared by two cases.
  const char* const none =
      "name '' off; 変更 off; level - off; ↑ off; ↓ off; 新規 on; player 削除 off; 削除可 unticked; "
      "全削除 off; record 削除 off; records 0";
  // "records n" counts the rows listed for the selected player: 1 for the main player (against the
  // computer player), 3 for A (against B twice and against the computer player, but not its game
  // against itself), 2 for B and 0 for C.
  const std::vector<Case> cases = {
      {"nothing selected: only 新規 to use", [](SettingsWindowTest&) {}, none},
      {"deselecting clears the editing controls",
       [](SettingsWindowTest& t) {
         t.Select(2);
         t.Select(-1);
       },
       none},
      {"the main player: name and 変更; 常 shown but fixed", [](SettingsWindowTest& t) { t.Select(0); },
       "name '権兵衛' on; 変更 on; level 常 off; ↑ off; ↓ off; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 1"},
      {"the first registered player cannot go up", [](SettingsWindowTest& t) { t.Select(1); },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 3"},
      {"a middle player goes both ways", [](SettingsWindowTest& t) { t.Select(2); },
       "name 'B' on; 変更 on; level 出 on; ↑ on; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 2"},
      {"the last player cannot go down", [](SettingsWindowTest& t) { t.Select(3); },
       "name 'C' on; 変更 on; level 欠 on; ↑ on; ↓ off; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 0"},
      {"削除可 with nothing selected enables nothing", [](SettingsWindowTest& t) { t.TickAllowDelete(); },
       "name '' off; 変更 off; level - off; ↑ off; ↓ off; 新規 on; player 削除 off; 削除可 ticked; "
       "全削除 off; record 削除 off; records 0"},
      {"削除可 on the main player enables 全削除 only",
       [](SettingsWindowTest& t) {
         t.Select(0);
         t.TickAllowDelete();
       },
       "name '権兵衛' on; 変更 on; level 常 off; ↑ off; ↓ off; 新規 off; player 削除 off; 削除可 ticked; "
       "全削除 on; record 削除 off; records 1"},
      {"削除可 on a player, no record selected",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.TickAllowDelete();
       },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 on; 削除可 ticked; "
       "全削除 on; record 削除 off; records 3"},
      {"削除可 on a player without records enables only the player's 削除",
       [](SettingsWindowTest& t) {
         t.Select(3);
         t.TickAllowDelete();
       },
       "name 'C' on; 変更 on; level 欠 on; ↑ on; ↓ off; 新規 off; player 削除 on; 削除可 ticked; "
       "全削除 off; record 削除 off; records 0"},
      {"削除可 after a record is selected enables all three",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.SelectRecord(0);
         t.TickAllowDelete();
       },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 on; 削除可 ticked; "
       "全削除 on; record 削除 on; records 3"},
      {"unticking by hand disables what ticking enabled",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.SelectRecord(0);
         t.TickAllowDelete();
         t.TickAllowDelete();
       },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 3"},
      {"selecting a record unticks 削除可",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.TickAllowDelete();
         t.SelectRecord(1);
       },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 3"},
      {"selecting another player unticks 削除可",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.SelectRecord(0);
         t.TickAllowDelete();
         t.Select(2);
       },
       "name 'B' on; 変更 on; level 出 on; ↑ on; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 2"},
      {"a rebuild of the record list unticks 削除可",
       [](SettingsWindowTest& t) {
         t.Select(1);
         t.TickAllowDelete();
         t.w->MakeGameRecordSelection();  // as a game's end does
       },
       "name 'A' on; 変更 on; level 常 on; ↑ off; ↓ on; 新規 off; player 削除 off; 削除可 unticked; "
       "全削除 off; record 削除 off; records 3"},
  };
  // Each case restarts from Club, so none inherits a selection or a tick from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Club);
    c.steps(*this);
    EXPECT_EQ(Controls(), c.controls);
  }
}

// The delete buttons' rules alone, for the states the table above reaches and lists
// without rows.
TEST(DeleteButtonRules, TheTickEnablesEachDeletionThatHasSomethingToTake) {
  // EnabledDeleteButtons as a function of the state alone. Unticked, it enables nothing. Ticked,
  // player 削除 needs a selected row other than row 0, 全削除 needs at least one listed record, and
  // record 削除 needs a selected record.
  struct Case {
    const char* what;
    DeleteState state;
    DeleteButtons enabled;
  };
  // Fields left out of a DeleteState take its defaults, which these cases read as nothing
  // selected.
  const DeleteButtons none{};
  const DeleteButtons all{.player = true, .record = true, .allRecords = true};
  const Case cases[] = {
      {"unticked: none, whatever is selected",
       {.playerSelection = 1, .playerRows = 4, .recordSelection = 0, .recordRows = 3, .allowDelete = false},
       none},
      {"ticked with nothing selected", {.playerRows = 4, .allowDelete = true}, none},
      {"ticked on the main player: 全削除 only",
       {.playerSelection = 0, .playerRows = 4, .recordRows = 1, .allowDelete = true},
       {.allRecords = true}},
      {"ticked on a player, no record selected",
       {.playerSelection = 1, .playerRows = 4, .recordRows = 3, .allowDelete = true},
       {.player = true, .allRecords = true}},
      {"ticked on a player without records",
       {.playerSelection = 3, .playerRows = 4, .allowDelete = true},
       {.player = true}},
      {"ticked after a record is selected",
       {.playerSelection = 1, .playerRows = 4, .recordSelection = 0, .recordRows = 3, .allowDelete = true},
       all},
      {"ticked on the last player and its last record",
       {.playerSelection = 3, .playerRows = 4, .recordSelection = 2, .recordRows = 3, .allowDelete = true},
       all},
      {"lists without rows enable nothing, whatever their selections say",
       {.playerSelection = 1, .playerRows = 0, .recordSelection = 0, .recordRows = 0, .allowDelete = true},
       none},
  };
  for (const Case& c : cases) EXPECT_EQ(EnabledDeleteButtons(c.state), c.enabled) << c.what;
}

// Whatever the user does, in whatever order, the delete buttons show the rules for the
// lists and "削除可" as they are then.
TEST_F(SettingsWindowTest, TheDeleteButtonsAlwaysShowTheRulesForWhatIsShown) {
  // Eight fixed seeds make any failure repeatable. Each seed runs 150 random actions and, after
  // each one, compares the shown buttons with the rules applied to the shown state.
  for (unsigned seed = 1; seed <= 8; ++seed) {
    Start(Club);
    std::mt19937 random(seed);
    for (int step = 0; step < 150; ++step) {
      const int players = w->PlayerEntryBox()->RowCount();
      const int records = w->GameRecordBox()->RowCount();
      std::string did;
      switch (random() % 8) {
        case 0:
        case 1: {
          // A row from -1 to players - 1, where -1 deselects.
          const int row = static_cast<int>(random() % (players + 1)) - 1;
          Select(row);
          did = "row " + std::to_string(row);
          break;
        }
        case 2: {
          // With no record row to click, continue skips both the action and the check for this
          // step.
          if (records == 0) continue;
          const int row = static_cast<int>(random() % records);
          SelectRecord(row);
          did = "record " + std::to_string(row);
          break;
        }
        case 3:
        case 4:
          TickAllowDelete();
          did = "削除可";
          break;
        case 5: {
          // Presses one of the three delete buttons whether it is enabled or not; a click on a
          // disabled widget does not reach its handler.
          platform::PushButton* const deletes[] = {w->DelEntryButton(), w->DelRecordButton(), w->DelAllRecordButton()};
          const unsigned k = random() % 3;
          Press(deletes[k]);
          did = "delete button " + std::to_string(k);
          break;
        }
        case 6: {
          platform::PushButton* const others[] = {w->NewEntryButton(), w->EntryUpButton(), w->EntryDnButton()};
          Press(others[random() % 3]);
          did = "新規, ↑ or ↓";
          break;
        }
        case 7:
          w->MakeGameRecordSelection();  // as a game's end does
          did = "record list rebuilt";
          break;
      }
      // An ASSERT stops at the first mismatch; the message gives the seed, the step and the action
      // needed to replay it.
      ASSERT_EQ(ShownDeleteButtons(), EnabledDeleteButtons(ShownDeleteState()))
          << "seed " << seed << ", step " << step << ", " << did << ": " << Controls();
    }
  }
}

// A press that reaches a disabled delete button through code does nothing: each
// handler asks the rules before it acts.
TEST_F(SettingsWindowTest, APressOnADisabledDeleteButtonDoesNothing) {
  using Button = platform::PushButton* (GamePlayerEntryWindow::*)() const;
  // Each case sets up a state in which the rules disable the button, then enables it just for the
  // press, so the click reaches the handler. The handler must check the rules again and change
  // nothing.
  struct Case {
    const char* what;
    int player;  // the rows selected, -1 for none
    int record;
    bool tick;
    Button button;
  };
  const Button player = &GamePlayerEntryWindow::DelEntryButton;
  const Button record = &GamePlayerEntryWindow::DelRecordButton;
  const Button all = &GamePlayerEntryWindow::DelAllRecordButton;
  const Case cases[] = {
      {"the player's 削除 without the tick", 2, -1, false, player},
      {"the player's 削除 on the main player", 0, -1, true, player},
      {"the player's 削除 with nothing selected", -1, -1, true, player},
      {"the record's 削除 without the tick", 1, 1, false, record},
      {"the record's 削除 with no record selected", 1, -1, true, record},
      {"全削除 without the tick", 1, -1, false, all},
      {"全削除 with no records listed", 3, -1, true, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Club);
    Select(c.player);
    if (c.record >= 0) SelectRecord(c.record);
    if (c.tick) TickAllowDelete();
    platform::PushButton* button = (w->*c.button)();
    ASSERT_FALSE(button->isEnabled());
    const std::string before = Controls();
    // Enabled only around the press and disabled again, so Controls compares the same button
    // states as before.
    button->SetEnabled(true);
    Press(button);
    button->SetEnabled(false);
    EXPECT_EQ(Controls(), before) << "selections, 削除可 and the lists as they were";
    // Club's four players and five records are untouched, and nothing marks the player set.
    EXPECT_EQ(Roster(), (Strings{"0 権兵衛 0", "1 A 1", "2 B 2", "3 C 3"}));
    EXPECT_EQ(Pairs(), (Strings{"1,2", "2,1", "1,-1", "1,1", "0,-1"}));
    EXPECT_FALSE(w->RefEntryChanged());
  }
}

TEST_F(SettingsWindowTest, NewGivesTheNextIDItsNumberAndAbsenceAndSelectsIt) {
  // Club's last ID is 7, so 新規 adds ID 8, named "8", at level 3 (欠), and selects it at row 4.
  Press(w->NewEntryButton());
  EXPECT_EQ(Roster().back(), "8 8 3");
  EXPECT_EQ(w->RefLastID(), 8);
  EXPECT_EQ(RosterRows().back(), "8 欠") << "no no-break space here";
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), 4);
  EXPECT_EQ(Controls(),
            "name '8' on; 変更 on; level 欠 on; ↑ on; ↓ off; 新規 off; player 削除 off; 削除可 unticked; "
            "全削除 off; record 削除 off; records 0");
  EXPECT_TRUE(w->RefEntryChanged());

  // Deleted, its ID is not given again.
  TickAllowDelete();
  // Deleting player 8 leaves the last ID at 8, so the next new player gets 9.
  Press(w->DelEntryButton());
  Press(w->NewEntryButton());
  EXPECT_EQ(Roster().back(), "9 9 3");
  EXPECT_EQ(RosterRows().size(), 5u);

  // Once every ID is spent, 新規 adds nothing.
  Select(-1);
  // With the last ID at INT32_MAX there is no next ID, so 新規 adds no row and selects nothing.
  w->SetLastID(INT32_MAX);
  Press(w->NewEntryButton());
  EXPECT_EQ(RosterRows().size(), 5u);
  EXPECT_EQ(Roster().size(), 5u);
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), -1);
}

TEST_F(SettingsWindowTest, RenamingTakesTheTextAsStoredTheMainPlayerIncluded) {
  Select(2);
  TypeName("ビー");
  EXPECT_EQ(Roster()[2], "2 B 2") << "nothing changes before 変更";
  Press(w->UpdateNameButton());
  EXPECT_EQ(Roster()[2], "2 ビー 2");
  EXPECT_EQ(RosterRows()[2], "ビー 出");
  EXPECT_TRUE(w->RefEntryChanged());

  // An empty name is applied as well.
  TypeName("");
  Press(w->UpdateNameButton());
  EXPECT_EQ(Roster()[2], "2  2");
  EXPECT_EQ(RosterRows()[2], " 出") << "an empty name is kept";

  // A TAB or a line break would split the records file: they become spaces.
  PasteName("x\ty\nz\r!");
  EXPECT_EQ(Utf8(w->EntryNameField()->Text()), "x\ty\nz\r!") << "the field takes the text as pasted";
  Press(w->UpdateNameButton());
  // TAB, LF and CR each become a space, so "x\ty\nz\r!" is stored as "x y z !".
  EXPECT_EQ(Roster()[2], "2 x y z ! 2");
  EXPECT_EQ(RosterRows()[2], "x y z ! 出");

  // Clears the change mark, so the next check sees only the main player's rename.
  w->MakePlayerSet();
  Select(0);
  TypeName("主");
  Press(w->UpdateNameButton());
  EXPECT_EQ(Roster()[0], "0 主 0");
  EXPECT_EQ(RosterRows()[0], "主 ");
  EXPECT_TRUE(w->RefEntryChanged()) << "the main player's name reaches the turn menus too";

  Shut();
  // Closing wrote the file, so the renamed lines can be found in it.
  const auto saved = prefs.Read(Records);
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("1\t0\t主\t0\r"), std::string::npos);
  EXPECT_NE(saved->find("1\t2\tx y z !\t3\r"), std::string::npos) << *saved;
}

TEST_F(SettingsWindowTest, TheLevelPopupSetsLevelAndMarkWhileSelectingChangesNothing) {
  Select(3);
  // Selecting fills the pop-up without writing the level back.
  EXPECT_EQ(RosterRows()[3], "C 欠_") << "selecting a row rewrites no mark";
  EXPECT_FALSE(w->RefEntryChanged()) << "nor marks the player set";
  // Index 0 is level 1, shown as 常.
  ChooseLevel(0);
  EXPECT_EQ(Roster()[3], "3 C 1");
  EXPECT_EQ(RosterRows()[3], "C 常");
  EXPECT_TRUE(w->RefEntryChanged());
  ChooseLevel(2);
  EXPECT_EQ(Roster()[3], "3 C 3");
  // A 欠 set by the pop-up has no trailing no-break space, unlike the one loaded from the file.
  EXPECT_EQ(RosterRows()[3], "C 欠") << "the pop-up writes 欠 bare";

  // The main player's level cannot be changed.
  w->MakePlayerSet();
  Select(0);
  // The main player's pop-up is disabled, so the keys do nothing and ChooseLevel gives up after
  // four presses.
  ChooseLevel(2);
  EXPECT_EQ(w->EntryLevelPopup()->ListIndex(), 0);
  EXPECT_EQ(Roster()[0], "0 権兵衛 0");
  EXPECT_FALSE(w->RefEntryChanged());

  // Levels outside 1 .. 3 from an edited file show no item and no mark, and stay.
  Start("0\t1\t9\r1\t0\t権兵衛\t0\r1\t8\tE\t7\r1\t9\tF\t0\r");
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "E ", "F "}));
  w->MakePlayerSet();
  for (int row : {1, 2}) {
    Select(row);
    EXPECT_EQ(w->EntryLevelPopup()->ListIndex(), -1) << row;
    EXPECT_TRUE(w->EntryLevelPopup()->isEnabled()) << row;
  }
  EXPECT_EQ(Roster(), (Strings{"0 権兵衛 0", "8 E 7", "9 F 0"}));
  EXPECT_FALSE(w->RefEntryChanged());
}

TEST_F(SettingsWindowTest, ArrowsCarryBothCellsAndTheSelectionButNeverTheMainPlayer) {
  Select(3);
  // C moves above B in both the list and the model; the selection follows to row 2 and the name
  // field still shows C.
  Press(w->EntryUpButton());
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "A 常", "C 欠_", "B 出"})) << "the marks as they were written";
  EXPECT_EQ(Roster(), (Strings{"0 権兵衛 0", "1 A 1", "3 C 3", "2 B 2"}));
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), 2);
  EXPECT_EQ(Utf8(w->EntryNameField()->Text()), "C");
  Press(w->EntryUpButton());
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "C 欠_", "A 常", "B 出"}));
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), 1);
  EXPECT_FALSE(w->EntryUpButton()->isEnabled()) << "nobody goes above the main player";
  Press(w->EntryDnButton());
  Press(w->EntryDnButton());
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "A 常", "B 出", "C 欠_"}));
  EXPECT_EQ(w->PlayerEntryBox()->ListIndex(), 3);
  EXPECT_FALSE(w->EntryDnButton()->isEnabled());
  // Reordering does not set RefEntryChanged.
  EXPECT_FALSE(w->RefEntryChanged()) << "a new order waits for the next change that marks the set";

  // Whatever the buttons' states, the ends and the main player stay put.
  const Strings before = RosterRows();
  // Arrows are forced on at row 0 (both arrows), row 1 (up only) and row 3 (down only), which are
  // exactly the moves the rules forbid; none of the presses moves anything.
  for (int row : {0, 1, 3}) {
    Select(row);
    for (platform::PushButton* arrow : {w->EntryUpButton(), w->EntryDnButton()}) {
      // Row 1 may legally move down, so that press is skipped.
      if (row == 1 && arrow == w->EntryDnButton()) continue;
      // Row 3 may legally move up, so that press is skipped.
      if (row == 3 && arrow == w->EntryUpButton()) continue;
      arrow->SetEnabled(true);
      Press(arrow);
    }
  }
  EXPECT_EQ(RosterRows(), before);
  EXPECT_EQ(Roster(), (Strings{"0 権兵衛 0", "1 A 1", "2 B 2", "3 C 3"}));
}

TEST_F(SettingsWindowTest, OneTickDeletesOnePlayer) {
  Select(2);
  // The button is still disabled, so this press deletes nothing.
  Press(w->DelEntryButton());
  EXPECT_EQ(Roster().size(), 4u) << "disabled until 削除可 is ticked";
  TickAllowDelete();
  Press(w->DelEntryButton());
  EXPECT_EQ(Roster(), (Strings{"0 権兵衛 0", "1 A 1", "3 C 3"}));
  EXPECT_EQ(RosterRows(), (Strings{"権兵衛 ", "A 常", "C 欠_"}));
  // After a deletion, nothing is selected and 削除可 is unticked.
  EXPECT_EQ(Controls(),
            "name '' off; 変更 off; level - off; ↑ off; ↓ off; 新規 on; player 削除 off; 削除可 unticked; "
            "全削除 off; record 削除 off; records 0");
  EXPECT_TRUE(w->RefEntryChanged());
  EXPECT_EQ(Pairs().size(), 5u) << "B's records stay until the file is written";
  Select(1);
  // Records against B are still in the model but are no longer listed, so A's list shows only its
  // game against the computer player.
  EXPECT_EQ(RecordRows(), (Strings{"1|Mac||先＿|4|2|1"})) << "no row against B any more";

  Shut();
  const auto saved = prefs.Read(Records);
  ASSERT_TRUE(saved);
  // The written file drops records 1,2 and 2,1, which name the deleted player 2, and keeps every
  // other line.
  EXPECT_EQ(*saved,
            "000\t1\t7\r1\t0\t権兵衛\t0\r1\t1\tA\t1\r1\t3\tC\t3\r"
            "2\t1\t-1\t0\t4\t2\t1\r2\t1\t1\t0\t1\t1\t0\r2\t0\t-1\t0\t1\t0\t0\r")
      << "the deleted player's records are gone from the file";
}

TEST_F(SettingsWindowTest, OneTickDeletesOneRecord) {
  Select(1);
  // A's listed records: first against B, then B first against A, then against the computer player.
  EXPECT_EQ(RecordRows(), (Strings{"1|B||先＿|3|1|0", "2|B||＿後|5|2|0", "3|Mac||先＿|4|2|1"}));
  SelectRecord(1);
  TickAllowDelete();
  Press(w->DelRecordButton());
  EXPECT_EQ(Pairs(), (Strings{"1,2", "1,-1", "1,1", "0,-1"}));
  EXPECT_EQ(RecordRows(), (Strings{"1|B||先＿|3|1|0", "2|Mac||先＿|4|2|1"}));
  // List rows map to model indices: after model record 1 (2,1) is deleted, A's rows point to index
  // 0 (1,2) and index 1 (1,-1).
  EXPECT_EQ(w->RefGameRecordSelection(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(w->GameRecordBox()->ListIndex(), -1);
  EXPECT_FALSE(w->AllowDeleteCheck()->Value());
  EXPECT_FALSE(w->DelRecordButton()->isEnabled());
  EXPECT_FALSE(w->DelAllRecordButton()->isEnabled());
  // Deleting a record does not set the player-set change mark.
  EXPECT_FALSE(w->RefEntryChanged()) << "records do not reach the player set";

  // A selection after the tick unticks it: the next press finds the button off.
  SelectRecord(0);
  TickAllowDelete();
  // Selecting this record unticks 削除可, so the press below finds the button disabled and the count
  // stays at four.
  SelectRecord(1);
  Press(w->DelRecordButton());
  EXPECT_EQ(Pairs().size(), 4u);
}

TEST_F(SettingsWindowTest, OneTickDeletesEveryListedRecordAndNoOther) {
  Select(1);
  TickAllowDelete();
  Press(w->DelAllRecordButton());
  // 全削除 removes only the three records listed for A, leaving 1,1 and 0,-1.
  EXPECT_EQ(Pairs(), (Strings{"1,1", "0,-1"})) << "the game against itself was not listed, so it stays";
  EXPECT_TRUE(RecordRows().empty());
  EXPECT_TRUE(w->RefGameRecordSelection().empty());
  EXPECT_FALSE(w->AllowDeleteCheck()->Value());
  EXPECT_FALSE(w->DelAllRecordButton()->isEnabled());
  EXPECT_FALSE(w->DelRecordButton()->isEnabled());
  Select(0);
  // The main player's record 0,-1 is still listed, against the computer player, with 1/0/0.
  EXPECT_EQ(RecordRows(), (Strings{"1|Mac||先＿|1|0|0"}));
}

TEST_F(SettingsWindowTest, AHeadingClickSortsNothing) {
  Select(1);
  const Strings before = RecordRows();
  for (int column = 0; column < 7; ++column) ClickHeading(column);
  EXPECT_EQ(RecordRows(), before);
  // The row-to-record map stays {0, 1, 2}: no column sorts.
  EXPECT_EQ(w->RefGameRecordSelection(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SettingsWindowTest, GoingToTheBackUnticksAndClearsBothSelections) {
  Select(1);
  SelectRecord(0);
  TickAllowDelete();
  // Typed but not applied with 変更.
  TypeName("未確定");
  ASSERT_TRUE(w->DelRecordButton()->isEnabled());

  // Activating another window deactivates the settings window. That clears both selections,
  // unticks 削除可 and drops the name that was never applied.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(Controls(),
            "name '' off; 変更 off; level - off; ↑ off; ↓ off; 新規 on; player 削除 off; 削除可 unticked; "
            "全削除 off; record 削除 off; records 0");
  EXPECT_EQ(Roster()[1], "1 A 1") << "a name not applied with 変更 is gone";

  // Ticked with nothing selected, it unticks all the same.
  w->Activate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // The tick here comes with nothing selected.
  TickAllowDelete();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(w->AllowDeleteCheck()->Value());
}

TEST_F(SettingsWindowTest, DuringAGameTheWindowHidesAndWillNotComeToTheFront) {
  // The main window, in front while the game runs.
  QWidget main;
  auto toMain = [&] {
    main.show();
    main.activateWindow();
    return QTest::qWaitForWindowActive(&main);
  };
  // GameStart hides the window.
  w->GameStart();
  EXPECT_FALSE(w->isVisible()) << "a game's start hides it";
  ASSERT_TRUE(toMain());
  w->Show();
  // Shown while a game runs, the window hides itself again; qWaitFor gives it time to do so.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); })) << "in front during a game, it hides again";
  // After GameEnd, Show leaves the window visible and active.
  w->GameEnd(0);
  ASSERT_TRUE(toMain());
  w->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  EXPECT_TRUE(w->isVisible()) << "between games it stays";
}

TEST_F(SettingsWindowTest, ACloseFromOutsideOnlyHidesAndQuittingStillWritesTheRecords) {
  Shut();
  platform::Application app;
  GamePlayerEntryInterface facade;
  // The Created callback loads the window the way Start does, but for the window the facade makes.
  facade.Created = [](GamePlayerEntryInterface&, GamePlayerEntryWindow& window) {
    window.DefineMacPlayer("Mac");
    window.SetupData(Records, ApplCreator);
  };
  facade.MakeWindow();
  w = facade.RefWindow();
  ASSERT_TRUE(w);
  facade.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  Select(1);
  TypeName("閉じても");
  Press(w->UpdateNameButton());

  QCloseEvent fromWindowManager;
  // A close event from outside only hides the window: it stays, is not closed, writes nothing and
  // remains the facade's only window.
  QApplication::sendEvent(w, &fromWindowManager);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w) << "still there";
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->IsClosed());
  EXPECT_EQ(facade.RefWindow(), w.data());
  EXPECT_EQ(platform::Application::WindowCount(), 1);
  EXPECT_EQ(prefs.Read(Records).value_or("").find("閉じても"), std::string::npos) << "nothing written yet";
  // Showing it again brings back the same window with the rename still in place.
  facade.ShowWindow();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(RosterRows()[1], "閉じても 常");

  // Quitting closes the window for real: it is deleted, the facade no longer holds it, and the
  // records file now contains the rename.
  EXPECT_TRUE(app.Quit());
  EXPECT_EQ(platform::Application::WindowCount(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w) << "quitting closed it";
  EXPECT_EQ(facade.RefWindow(), nullptr);
  const auto saved = prefs.Read(Records);
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("1\t1\t閉じても\t1\r"), std::string::npos) << *saved;
}
