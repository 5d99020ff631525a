// The list box's layout and the ways a user can and cannot change it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ListBox.h"
#include "platform/Window.h"

using platform::ListBox;

namespace {

// A list in a shown window, as a window's form makes it.
struct Shown {
  // Members are built in declaration order, so `window` already exists when `Content()` is called
  // here, and the list goes in as a child of the window's content area.
  platform::Window window;
  ListBox* list = new ListBox(window.Content());

  // The default rectangle fits inside the 500 by 320 content set below; a test that needs a
  // smaller list, or a second one, passes its own rectangle.
  explicit Shown(QRect place = {10, 160, 480, 150}) {
    window.SetContentSize(500, 320);
    list->setGeometry(place);
    list->SetTextFont("System", 12);
  }
  // Layout checks need the window exposed, because a column that takes the rest depends on the
  // viewport's real width. The `ASSERT` only leaves this function, so a caller that goes on after
  // a failed exposure tests an unshown list.
  void Show() {
    window.Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Collects one column's text over every row in row order, so a test can compare a whole column
  // at once, for example to show that rows were not reordered.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < list->RowCount(); ++row)
      cells.push_back(list->Cell(row, column).toStdString());
    return cells;
  }
  // Gives the cell's rectangle in viewport coordinates, the space used both for mouse clicks on
  // rows and for reading pixels from a grab of the viewport.
  QRect CellRect(int row, int column) const {
    return list->visualRect(list->model()->index(row, column));
  }
  // Gives the middle of a heading section in header-viewport coordinates. This keeps the click
  // away from the dividers at either edge, so it lands on the heading rather than on a resize
  // handle.
  QPoint HeadingPoint(int column) const {
    QHeaderView* h = list->header();
    return {h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2};
  }
};

// Six widths for seven headings. They sum to 40+155+80+40+55+55 = 425, which is why the test below
// subtracts 425 to get the width of the seventh column.
const std::vector<int> RecordWidths = {40, 155, 80, 40, 55, 55};

// Seven headings against six set widths, so the last heading's column is the one left to take the
// remaining width.
QStringList RecordHeadings() {
  return {"No.",
          QString::fromUtf8("対戦相手"),
          QString::fromUtf8("ゲーム"),
          QString::fromUtf8("手番"),
          QString::fromUtf8("勝"),
          QString::fromUtf8("負"),
          QString::fromUtf8("引分")};
}

// Reads the current width of every column, in order, for comparing against an expected vector.
std::vector<int> Widths(const ListBox& list) {
  std::vector<int> widths;
  for (int c = 0; c < list.ColumnCount(); ++c) widths.push_back(list.columnWidth(c));
  return widths;
}

TEST(ListBox, FixedColumnsWithTheLastTakingTheRest) {
  Shown records;
  records.list->SetHeadings(RecordHeadings());
  records.list->SetColumnWidths(RecordWidths);
  // This list sets two columns but no headings, and gives only the first a width of 150; its
  // header is expected to stay hidden.
  Shown roster({10, 10, 190, 140});
  roster.list->SetColumnCount(2);
  roster.list->SetColumnWidths({150});
  records.Show();
  roster.Show();

  // The last column gets whatever the viewport leaves after the fixed 425. For example, a
  // 460-pixel-wide viewport would leave 35.
  const int recordsRest = records.list->viewport()->width() - 425;
  EXPECT_GT(recordsRest, 0);
  std::vector<int> expected = RecordWidths;
  expected.push_back(recordsRest);
  EXPECT_EQ(Widths(*records.list), expected);
  EXPECT_TRUE(records.list->header()->isVisible());
  EXPECT_EQ(records.list->headerItem()->text(6), QString::fromUtf8("引分"));

  // With one width given for two columns, the second column is the viewport width minus 150.
  EXPECT_EQ(Widths(*roster.list), (std::vector<int>{150, roster.list->viewport()->width() - 150}));
  EXPECT_FALSE(roster.list->header()->isVisible());

  // The headings stay when the rows go.
  records.list->AddRow({"1"});
  // Clearing the rows must keep both the heading texts and the column widths, which are checked
  // against the same `expected` as before.
  records.list->DeleteAllRows();
  EXPECT_EQ(records.list->headerItem()->text(0), "No.");
  EXPECT_EQ(Widths(*records.list), expected);
}

TEST(ListBox, TheUserCannotResizeColumnsAndNoHorizontalScrollBarShows) {
  Shown records;
  records.list->SetHeadings(RecordHeadings());
  records.list->SetColumnWidths(RecordWidths);
  // Thirty rows overflow the 150-pixel height, so a vertical scroll bar is needed. The
  // 80-character cell is far wider than its 155-pixel column, yet no horizontal scroll bar may
  // appear.
  for (int i = 0; i < 30; ++i)
    records.list->AddRow({QString::number(i), QString(80, QChar(u'長')), "x", "x", "1", "2", "3"});
  records.Show();
  const std::vector<int> before = Widths(*records.list);

  QWidget* heading = records.list->header()->viewport();
  // The first divider sits at x = 40 in the header viewport, the right edge of the 40-wide first
  // column.
  const int divider = RecordWidths[0];  // between the first two headings
  QTest::mousePress(heading, Qt::LeftButton, {}, {divider, 8});
  QTest::mouseMove(heading, {divider + 60, 8});
  QTest::mouseRelease(heading, Qt::LeftButton, {}, {divider + 60, 8});
  QTest::mouseDClick(heading, Qt::LeftButton, {}, {divider, 8});  // fit to contents
  EXPECT_EQ(Widths(*records.list), before);

  EXPECT_TRUE(records.list->verticalScrollBar()->isVisible());
  EXPECT_FALSE(records.list->horizontalScrollBar()->isVisible());
  // A row selected by code comes into view, as a new last row must.
  records.list->SetListIndex(29);
  // Selecting the last row by code must scroll it fully inside the viewport, not merely mark it.
  EXPECT_TRUE(records.list->viewport()->rect().contains(records.CellRect(29, 0)));
  // An empty list shows its vertical scroll bar too, so the last column keeps its width.
  records.list->DeleteAllRows();
  // Lets the scroll-bar visibility settle after the rows go, before it is checked.
  QApplication::processEvents();
  EXPECT_TRUE(records.list->verticalScrollBar()->isVisible());
  EXPECT_EQ(Widths(*records.list), before);
}

// The leftmost and rightmost columns of text ink in a cell, in viewport coordinates.
struct Ink {
  // -1 means no dark pixel was found in the cell.
  int left = -1, right = -1;
  int Centre2() const { return left + right; }  // twice the centre, to stay whole
};

// Grabs the viewport and scans the cell column by column, left to right. In each column it stops
// at the first pixel darker than mid-grey, so `left` is the first inked column and `right` the
// last. A cell with no ink keeps -1 in both.
Ink InkIn(const Shown& s, int row, int column) {
  const QImage image = s.list->viewport()->grab().toImage();
  const QRect cell = s.CellRect(row, column);
  Ink ink;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
  return ink;
}

TEST(ListBox, TextsSitByTheirColumnsAlignmentAndOffset) {
  Shown s({10, 10, 300, 100});
  s.list->SetColumnCount(3);
  s.list->SetColumnWidths({100, 100});
  // The empty third column takes the rest, so columns 0 and 1 are each exactly 100 pixels wide.
  s.list->AddRow({"88", "88", ""});
  s.Show();
  // Sets only column 0's alignment and offset, then measures the ink in row 0, column 0. Column 0
  // keeps whatever was set last.
  auto inkWith = [&](ListBox::Alignment alignment, int offset) {
    s.list->SetColumnAlignment(0, alignment);
    s.list->SetColumnAlignmentOffset(0, offset);
    return InkIn(s, 0, 0);
  };
  const QRect cell = s.CellRect(0, 0);
  const Ink left = inkWith(ListBox::AlignLeft, 0);
  const Ink right = inkWith(ListBox::AlignRight, 0);
  // These baselines check that left-aligned ink lies in the cell's left half and right-aligned ink
  // in its right half, so the exact comparisons below mean something.
  ASSERT_GE(left.left, cell.left());
  ASSERT_LT(left.right, cell.center().x());
  ASSERT_GT(right.left, cell.center().x());
  ASSERT_LE(right.right, cell.right());

  const Ink defaulted = inkWith(ListBox::AlignDefault, 0);
  EXPECT_EQ(defaulted.left, left.left);
  // A positive offset moves left-aligned text right by exactly that many pixels. `AlignDefault`
  // behaves as left, offset included.
  EXPECT_EQ(inkWith(ListBox::AlignLeft, 3).left, left.left + 3);
  EXPECT_EQ(inkWith(ListBox::AlignDefault, 3).left, left.left + 3);
  EXPECT_EQ(inkWith(ListBox::AlignRight, -3).right, right.right - 3);
  // `Centre2` and `cell.left() + cell.right()` are both doubled centres, so a tolerance of 2 means
  // the centred ink is within one pixel of the cell's centre.
  EXPECT_NEAR(inkWith(ListBox::AlignCenter, 0).Centre2(), cell.left() + cell.right(), 2);
  // Each column keeps its own.
  EXPECT_EQ(InkIn(s, 0, 1).left, left.left + 100);
}

// Column 0 is right-aligned and pulled in by 3, and column 1 is pushed in by 3, to show that the
// selection fill ignores where each text sits.
TEST(ListBox, ASelectedRowIsFilledEdgeToEdgeWhereverItsTextsSit) {
  Shown s({10, 10, 300, 100});
  s.list->SetColumnCount(3);
  s.list->SetColumnWidths({100, 100});
  s.list->SetColumnAlignment(0, ListBox::AlignRight);
  s.list->SetColumnAlignmentOffset(0, -3);
  s.list->SetColumnAlignmentOffset(1, 3);
  s.list->AddRow({"88", "88", ""});
  s.list->AddRow({"88", "88", ""});
  s.Show();
  s.list->SetListIndex(0);
  const QImage image = s.list->viewport()->grab().toImage();
  // The empty third cell carries no ink, so its centre shows the plain selection colour.
  const QRect empty = s.CellRect(0, 2);
  const QRgb selected = image.pixel(empty.center());
  // The unselected row must look different, or the edge checks below would pass without any
  // selection being drawn.
  ASSERT_NE(selected, image.pixel(s.CellRect(1, 2).center()));
  for (int column : {0, 1}) {
    SCOPED_TRACE(column);
    const QRect cell = s.CellRect(0, column);
    // One pixel in from each edge, at mid-height, must already be the selection colour in both
    // text columns.
    EXPECT_EQ(image.pixel(cell.left() + 1, cell.center().y()), selected);
    EXPECT_EQ(image.pixel(cell.right() - 1, cell.center().y()), selected);
  }
  EXPECT_GE(InkIn(s, 0, 0).left, 0);  // the text is still drawn on the selection
}

TEST(ListBox, AHeadingClickIsAnsweredByTheHookAndNeverSorts) {
  struct Case {
    const char* what;
    bool hooked;
    bool answer;
  };
  // Three cases: a hook that answers handled, a hook that answers not handled, and no hook at all.
  // In none of them may the rows be sorted.
  for (const Case& c : {Case{"answered handled", true, true},
                        Case{"answered not handled", true, false}, Case{"no hook", false, false}}) {
    SCOPED_TRACE(c.what);
    Shown s;
    s.list->SetHeadings({"No.", "name"});
    s.list->SetColumnWidths({40});
    for (const char* name : {"b", "c", "a"}) s.list->AddRow({"1", name});
    std::vector<int> clicked;
    if (c.hooked)
      s.list->SortColumn = [&](ListBox&, int column) {
        clicked.push_back(column);
        return c.answer;
      };
    int changes = 0;
    // The selection is set before `Change` is hooked, so only a change caused by the heading
    // clicks would be counted.
    s.list->SetListIndex(1);
    s.list->Change = [&](ListBox&) { ++changes; };
    s.Show();
    for (int column : {1, 0, 1})
      QTest::mouseClick(s.list->header()->viewport(), Qt::LeftButton, {}, s.HeadingPoint(column));
    // The hook receives each clicked column in click order, whatever it answers. The rows stay b,
    // c, a, and the selection stays on row 1 without firing `Change`.
    EXPECT_EQ(clicked, (c.hooked ? std::vector<int>{1, 0, 1} : std::vector<int>{}));
    EXPECT_EQ(s.Column(1), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(s.list->ListIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(s.list->header()->isSortIndicatorShown());
  }
}

TEST(ListBox, OneRowAtATimeIsSelectedAndRowsStayInPlace) {
  Shown s;
  s.list->SetColumnCount(1);
  for (const char* name : {"a", "b", "c", "d"}) s.list->AddRow({name});
  s.Show();
  QWidget* rows = s.list->viewport();
  auto centre = [&](int row) { return s.CellRect(row, 0).center(); };
  auto selectedCount = [&] { return s.list->selectedItems().size(); };

  QTest::mouseClick(rows, Qt::LeftButton, {}, centre(0));
  // A shift-click would extend a range in a multi-selection list; here it only moves the single
  // selection to row 2.
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, centre(2));
  EXPECT_EQ(s.list->ListIndex(), 2);
  EXPECT_EQ(selectedCount(), 1);
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, centre(1));
  EXPECT_EQ(s.list->ListIndex(), 1);
  EXPECT_EQ(selectedCount(), 1);

  // A drag from one row to another neither widens the selection nor moves the row.
  QTest::mousePress(rows, Qt::LeftButton, {}, centre(0));
  // Moves in 4-pixel steps from row 0's centre down to row 3's, so the view sees a real drag
  // rather than a jump.
  for (int y = centre(0).y(); y <= centre(3).y(); y += 4)
    QTest::mouseMove(rows, {centre(0).x(), y});
  QTest::mouseRelease(rows, Qt::LeftButton, {}, centre(3));
  EXPECT_EQ(selectedCount(), 1);
  EXPECT_EQ(s.Column(0), (std::vector<std::string>{"a", "b", "c", "d"}));

  // Nor can a row be opened for editing.
  QTest::mouseDClick(rows, Qt::LeftButton, {}, centre(2));
  // No `QLineEdit` child after the double-click means no editor was opened.
  EXPECT_TRUE(s.list->findChildren<QLineEdit*>().isEmpty());
}

// Uses a list that is never shown, so only the row and cell data are tested.
TEST(ListBox, RowsAndCells) {
  ListBox list;
  list.SetColumnCount(3);
  // `LastIndex` is -1 before any row is added.
  EXPECT_EQ(list.LastIndex(), -1);
  list.AddRow({"a0", "a1"});              // a missing cell is empty
  list.AddRow({"b0", "b1", "b2", "b3"});  // a cell past the columns is dropped
  list.AddRow({"c0"});
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.LastIndex(), 2);
  EXPECT_EQ(list.Cell(0, 2), "");
  EXPECT_EQ(list.Cell(1, 2), "b2");

  // Writes outside the rows or columns are ignored. Reads there give an empty string, and the row
  // count stays 3.
  list.SetCell(2, 1, "c1");
  list.SetCell(2, 3, "past the columns");
  list.SetCell(3, 0, "past the rows");
  list.SetCell(-1, 0, "before the rows");
  EXPECT_EQ(list.Cell(2, 1), "c1");
  EXPECT_EQ(list.Cell(2, 3), "");
  EXPECT_EQ(list.Cell(3, 0), "");
  EXPECT_EQ(list.Cell(-1, 0), "");
  EXPECT_EQ(list.RowCount(), 3);

  // Removing row 0 moves the last appended row from index 2 to index 1.
  list.RemoveRow(0);  // the last row appended moves up with the rest
  EXPECT_EQ(list.LastIndex(), 1);
  EXPECT_EQ(list.Cell(1, 1), "c1");
  list.RemoveRow(5);
  list.RemoveRow(-1);
  EXPECT_EQ(list.RowCount(), 2);
  // Removing the tracked row itself gives -1 even though row "b" remains. Then adding "d0" appends
  // it at index 1, which becomes the new last index.
  list.RemoveRow(1);
  EXPECT_EQ(list.LastIndex(), -1);
  list.AddRow({"d0"});
  EXPECT_EQ(list.LastIndex(), 1);
  list.DeleteAllRows();
  EXPECT_EQ(list.LastIndex(), -1);
  EXPECT_EQ(list.RowCount(), 0);
}

// The journal records the order in which the list's `Open` hook and the window's own `Event_Open`
// run.
class FormWithList : public platform::Window {
 public:
  std::vector<std::string> journal;
  ListBox* list = new ListBox(Content());

  FormWithList() {
    SetVisible(false);
    list->SetColumnCount(2);
    // The hook changes column 0's alignment through `sender`, so the check at the end shows the
    // hook was called with this list.
    list->Open = [this](ListBox& sender) {
      journal.push_back("list open");
      sender.SetColumnAlignment(0, ListBox::AlignRight);
    };
  }

 protected:
  void Event_Open() override {
    journal.push_back("window open");
    list->AddRow({"1", "x"});
  }
};

// Two `Open` calls leave one entry of each in the journal, with the list's entry first.
TEST(ListBox, OpenIsRaisedOnceWhenItsWindowOpensBeforeTheWindowsOwn) {
  FormWithList form;
  EXPECT_TRUE(form.journal.empty());
  form.Open();
  form.Open();
  EXPECT_EQ(form.journal, (std::vector<std::string>{"list open", "window open"}));
  EXPECT_EQ(form.list->ColumnAlignment(0), ListBox::AlignRight);
}

}  // namespace
