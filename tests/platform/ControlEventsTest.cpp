// The controls' events: a change made by code raises the control's event exactly as the
// same change made by the user does, since the windows rely on their handlers running
// after their own changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/Window.h"

using platform::CheckBox;
using platform::ListBox;
using platform::PopupMenu;
using platform::PushButton;
using platform::TextField;

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

// One control of each kind with an event, every event written to one log with the
// state the handler would read.
struct Form {
  // Declared first because members are initialised in declaration order, so the window and its
  // content exist before the controls below are created inside it.
  platform::Window window;
  PushButton* button = new PushButton(window.Content());
  CheckBox* check = new CheckBox(window.Content());
  PopupMenu* popup = new PopupMenu(window.Content());
  ListBox* list = new ListBox(window.Content());
  // Every handler appends one entry here, in the order the events were raised.
  std::vector<std::string> log;

  Form() {
    window.SetContentSize(400, 260);
    button->setGeometry(10, 10, 60, 20);
    button->SetCaption(QString::fromUtf8("閉じる"));
    check->setGeometry(10, 40, 80, 20);
    check->SetCaption(QString::fromUtf8("削除可"));
    popup->setGeometry(10, 70, 50, 20);
    popup->SetItems({QString::fromUtf8("常"), QString::fromUtf8("出"), QString::fromUtf8("欠")});
    // Items and index are set before the handlers are attached, so building the form leaves the
    // log empty.
    popup->SetListIndex(0);
    list->setGeometry(10, 100, 300, 150);
    list->SetColumnCount(2);
    // Three rows with an empty second column and no row selected, which State shows as list -1 of
    // 3.
    for (const char* name : {"main", "second", "third"}) list->AddRow({name, ""});

    // Each handler reads the control it is passed, so each entry records the value as the handler
    // sees it when the event is raised.
    button->Action = [this](PushButton&) { log.push_back("button Action"); };
    check->Action = [this](CheckBox& c) {
      log.push_back(std::string("check Action ") + (c.Value() ? "ticked" : "unticked"));
    };
    popup->Change = [this](PopupMenu& p) {
      log.push_back("popup Change " + std::to_string(p.ListIndex()) + " " + Utf8(p.Text()));
    };
    list->Change = [this](ListBox& l) {
      log.push_back("list Change " + std::to_string(l.ListIndex()) + " of " +
                    std::to_string(l.RowCount()));
    };
    // The window is shown and the test waits until it is exposed, so the simulated clicks and keys
    // reach the controls.
    window.Open();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The centre of the row's rectangle in viewport coordinates, which is where ClickRow sends the
  // click.
  QPoint RowCentre(int row) const { return list->visualItemRect(list->topLevelItem(row)).center(); }
  // With the control key held, the click toggles the row's selection, which the cases use to
  // deselect a row.
  void ClickRow(int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, RowCentre(row));
  }
  void ClickCheck() {
    QStyleOptionButton option;
    option.initFrom(check);
    // Asks the widget's style where the indicator square is, so the click lands on the box itself
    // and not on the caption.
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, {}, box.center());
  }
  void Key(QWidget* control, Qt::Key key) {
    // Keys go to the focused widget, so the focus is set first.
    control->setFocus();
    QTest::keyClick(control, key);
  }

  // What the user sees of every control, to show that both paths end alike.
  std::string State() const {
    // The untouched form gives unticked; popup 0 常; list -1 of 3, the state most cases expect.
    return std::string(check->Value() ? "ticked" : "unticked") + "; popup " +
           std::to_string(popup->ListIndex()) + " " + Utf8(popup->Text()) + "; list " +
           std::to_string(list->ListIndex()) + " of " + std::to_string(list->RowCount());
  }
};

using Step = std::function<void(Form&)>;

struct Case {
  const char* what;
  Step before;  // brings both forms to the same start, its events not recorded
  Step byUser;  // empty when the user has no way to make the change
  Step byCode;
  // The log entries the step alone must raise, in order.
  std::vector<std::string> events;
  // State() after the step, which both paths must reach.
  std::string state;
};

// Changes a user cannot make (emptying or shrinking a list, showing no pop-up item,
// the pop-up's quiet setter) are checked by code alone.
const std::vector<Case>& Cases() {
  // Built once on the first call and shared by every run of the test.
  static const std::vector<Case> cases = {
      {"a press raises Action once",
       {},
       [](Form& f) { QTest::mouseClick(f.button, Qt::LeftButton); },
       [](Form& f) { f.button->click(); },
       {"button Action"},
       "unticked; popup 0 常; list -1 of 3"},
      {"a disabled button raises nothing",
       [](Form& f) { f.button->SetEnabled(false); },
       [](Form& f) { QTest::mouseClick(f.button, Qt::LeftButton); },
       [](Form& f) { f.button->click(); },
       {},
       "unticked; popup 0 常; list -1 of 3"},
      {"ticking the check box raises Action with the new value",
       {},
       [](Form& f) { f.ClickCheck(); },
       [](Form& f) { f.check->SetValue(true); },
       {"check Action ticked"},
       "ticked; popup 0 常; list -1 of 3"},
      {"unticking the check box raises Action with the new value",
       [](Form& f) { f.check->SetValue(true); },
       [](Form& f) { f.ClickCheck(); },
       [](Form& f) { f.check->SetValue(false); },
       {"check Action unticked"},
       "unticked; popup 0 常; list -1 of 3"},
      {"setting the value the check box has raises nothing",
       {},
       {},
       [](Form& f) { f.check->SetValue(false); },
       {},
       "unticked; popup 0 常; list -1 of 3"},
      {"choosing another pop-up item raises Change",
       {},
       [](Form& f) { f.Key(f.popup, Qt::Key_Down); },
       [](Form& f) { f.popup->SetListIndex(1); },
       {"popup Change 1 出"},
       "unticked; popup 1 出; list -1 of 3"},
      {"choosing the pop-up's item again raises nothing",
       {},
       [](Form& f) { f.Key(f.popup, Qt::Key_Up); },  // already at the first item
       [](Form& f) { f.popup->SetListIndex(0); },
       {},
       "unticked; popup 0 常; list -1 of 3"},
      {"showing no pop-up item raises Change",
       {},
       {},
       [](Form& f) { f.popup->SetListIndex(-1); },
       {"popup Change -1 "},
       "unticked; popup -1 ; list -1 of 3"},
      {"a pop-up index past the items shows none and raises Change",
       {},
       {},
       [](Form& f) { f.popup->SetListIndex(3); },
       {"popup Change -1 "},
       "unticked; popup -1 ; list -1 of 3"},
      {"the pop-up's quiet setter changes the item and raises nothing",
       {},
       {},
       [](Form& f) { f.popup->SetListIndexWithoutChange(2); },
       {},
       "unticked; popup 2 欠; list -1 of 3"},
      {"the pop-up's quiet setter also shows no item silently",
       {},
       {},
       [](Form& f) { f.popup->SetListIndexWithoutChange(-1); },
       {},
       "unticked; popup -1 ; list -1 of 3"},
      {"selecting a row raises Change",
       {},
       [](Form& f) { f.ClickRow(1); },
       [](Form& f) { f.list->SetListIndex(1); },
       {"list Change 1 of 3"},
       "unticked; popup 0 常; list 1 of 3"},
      {"moving the selection to the next row raises Change",
       [](Form& f) { f.list->SetListIndex(0); },
       [](Form& f) { f.Key(f.list, Qt::Key_Down); },
       [](Form& f) { f.list->SetListIndex(1); },
       {"list Change 1 of 3"},
       "unticked; popup 0 常; list 1 of 3"},
      {"selecting the selected row again raises nothing",
       [](Form& f) { f.list->SetListIndex(2); },
       [](Form& f) { f.ClickRow(2); },
       [](Form& f) { f.list->SetListIndex(2); },
       {},
       "unticked; popup 0 常; list 2 of 3"},
      {"deselecting the selected row raises Change",
       [](Form& f) { f.list->SetListIndex(1); },
       [](Form& f) { f.ClickRow(1, Qt::ControlModifier); },
       [](Form& f) { f.list->SetListIndex(-1); },
       {"list Change -1 of 3"},
       "unticked; popup 0 常; list -1 of 3"},
      {"a row index past the rows selects none",
       [](Form& f) { f.list->SetListIndex(1); },
       [](Form& f) { f.ClickRow(1, Qt::ControlModifier); },
       [](Form& f) { f.list->SetListIndex(3); },
       {"list Change -1 of 3"},
       "unticked; popup 0 常; list -1 of 3"},
      {"emptying a list with a selected row raises Change once",
       [](Form& f) { f.list->SetListIndex(1); },
       {},
       [](Form& f) { f.list->DeleteAllRows(); },
       {"list Change -1 of 0"},
       "unticked; popup 0 常; list -1 of 0"},
      {"emptying a list with no selection still raises Change",
       {},
       {},
       [](Form& f) { f.list->DeleteAllRows(); },
       {"list Change -1 of 0"},
       "unticked; popup 0 常; list -1 of 0"},
      {"emptying an empty list still raises Change",
       [](Form& f) { f.list->DeleteAllRows(); },
       {},
       [](Form& f) { f.list->DeleteAllRows(); },
       {"list Change -1 of 0"},
       "unticked; popup 0 常; list -1 of 0"},
      {"removing the selected row raises Change and selects no other row",
       [](Form& f) { f.list->SetListIndex(1); },
       {},
       [](Form& f) { f.list->RemoveRow(1); },
       {"list Change -1 of 2"},
       "unticked; popup 0 常; list -1 of 2"},
      {"removing the row a deselection left current selects no other row",
       [](Form& f) {
         // The click selects row 1 and the control-click deselects it, leaving row 1 current with
         // nothing selected; the events from this are cleared before the step.
         f.ClickRow(1);
         f.ClickRow(1, Qt::ControlModifier);
       },
       {},
       [](Form& f) { f.list->RemoveRow(1); },
       {},
       "unticked; popup 0 常; list -1 of 2"},
      {"removing a row above the selected one keeps that row selected",
       [](Form& f) { f.list->SetListIndex(2); },
       {},
       [](Form& f) { f.list->RemoveRow(0); },
       {},
       "unticked; popup 0 常; list 1 of 2"},
      {"adding and rewriting rows leave the selection alone",
       [](Form& f) { f.list->SetListIndex(0); },
       {},
       [](Form& f) {
         // Adds a row with one value to a two-column list, then rewrites the first cell of row 0;
         // neither raises Change, and row 0 stays selected.
         f.list->AddRow({"fourth"});
         f.list->SetCell(0, 0, "renamed");
       },
       {},
       "unticked; popup 0 常; list 0 of 4"},
  };
  return cases;
}

TEST(ControlEvents, ACodeChangeRaisesTheEventAsTheUsersChangeDoes) {
  // Each path runs on a fresh Form, so the user path never starts from the state the code path
  // left.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // The code path runs first; the user path is checked only when byUser is set.
    const std::vector<std::pair<const char*, Step>> paths = {{"by code", c.byCode},
                                                             {"by the user", c.byUser}};
    for (const auto& [path, step] : paths) {
      if (!step) continue;
      SCOPED_TRACE(path);
      Form form;
      // The log is cleared after the before step, so only the events raised by the step are
      // compared.
      if (c.before) c.before(form);
      form.log.clear();
      step(form);
      // A missing or extra event fails here even when the end state matches.
      EXPECT_EQ(form.log, c.events);
      EXPECT_EQ(form.State(), c.state);
    }
  }
}

TEST(ControlEvents, AHandlerThatRebuildsTheListRunsAfterEveryRebuild) {
  // The way a window rebuilds a dependent list from another list's change: each rebuild
  // must bring the dependent list's own handler round, even from an empty list.
  Form form;
  // Created inside the form's content. Its Change only counts, so the total shows how many
  // rebuilds raised it.
  auto* records = new ListBox(form.window.Content());
  records->SetColumnCount(2);
  int recordChanges = 0;
  records->Change = [&](ListBox&) { ++recordChanges; };
  // Each rebuild empties the records and then adds as many rows as the selected index, so at -1 or
  // 0 nothing is added.
  form.list->Change = [&](ListBox& l) {
    records->DeleteAllRows();
    for (int i = 0; i < l.ListIndex(); ++i) records->AddRow({QString::number(i)});
  };
  form.list->SetListIndex(0);  // a player with no records: the list stays empty
  form.list->SetListIndex(2);
  form.ClickRow(1);
  form.list->SetListIndex(-1);
  // Index 0 empties the already empty list (1) and adds no rows. Index 2 empties it (2) and adds
  // two rows. The click on row 1 empties it (3) and adds one row. Index -1 empties it (4) and adds
  // none. Adding rows raises nothing, so the count is 4 and the list ends empty.
  EXPECT_EQ(recordChanges, 4);
  EXPECT_EQ(records->RowCount(), 0);
}

TEST(ControlEvents, NewPopupItemsComeWithNoneSelected) {
  // A pop-up with no parent that is never shown; only its index, text and item count are checked.
  PopupMenu popup;
  int changes = 0;
  popup.Change = [&](PopupMenu&) { ++changes; };
  // Items given to a pop-up with nothing selected leave it at -1 with empty text and raise no
  // Change.
  popup.SetItems({"a", "b"});
  EXPECT_EQ(popup.ListIndex(), -1);
  EXPECT_EQ(popup.Text(), "");
  EXPECT_EQ(changes, 0);
  popup.SetListIndex(1);
  popup.SetItems({"x", "y", "z"});  // the selection goes with the old items
  // One Change comes from SetListIndex(1) and one from the new items dropping that selection.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(popup.ListIndex(), -1);
  EXPECT_EQ(popup.ItemCount(), 3);
}

TEST(ControlEvents, ReturnNeverPressesAButtonEvenInADialog) {
  // Qt makes any button of a dialog its default while it has the focus, and the first
  // one the default when none is.
  QDialog dialog;
  auto* field = new TextField(&dialog);
  auto* button = new PushButton(&dialog);
  button->setGeometry(0, 30, 60, 20);
  int presses = 0;
  button->Action = [&](PushButton&) { ++presses; };
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  field->setFocus();
  // Return in the text field, and then Return on the focused button, must press nothing.
  QTest::keyClick(field, Qt::Key_Return);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(presses, 0);
  // The dialog is still visible, so Return did not close it either.
  EXPECT_TRUE(dialog.isVisible());
  // Space on the focused button still presses it, exactly once.
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(presses, 1);
}

}  // namespace
