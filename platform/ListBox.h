#pragma once
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "platform/ControlStyle.h"

namespace platform {

// A list of rows of text cells in fixed columns, with or without a heading row. At
// most one row is selected, and none need be.
//
// Change is raised whenever the selected row changes: chosen by the user, set by
// SetListIndex, or removed by RemoveRow; and after every DeleteAllRows, even when no row
// was selected, so code that rebuilds the list finds its handler run as after a user's
// change. Adding or removing other rows moves the selected row's index and raises
// nothing.
//
// The list never sorts itself: a heading click raises SortColumn and nothing else.
// Open is raised once, when the window holding the list opens and before the window's
// own Event_Open: the place to set the columns' alignments.
//
// The user cannot resize the columns or drag rows; there are no grid lines, no
// horizontal scroll bar, and always a vertical one.
class ListBox : public Control<QTreeWidget> {
 public:
  enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

  explicit ListBox(QWidget* parent = nullptr);

  std::function<void(ListBox& sender)> Open;
  std::function<void(ListBox& sender)> Change;
  // Answers whether the handler dealt with the click; the list stays as it is either way.
  std::function<bool(ListBox& sender, int column)> SortColumn;

  // Columns without a heading row.
  void SetColumnCount(int count);
  // A heading row, one column for each heading.
  void SetHeadings(const QStringList& headings);
  int ColumnCount() const { return columnCount(); }
  // Widths in pixels of the columns from the first; the last column always takes the
  // rest of the list's width, whatever is given for it.
  void SetColumnWidths(const std::vector<int>& widths);
  // The default alignment is left.
  Alignment ColumnAlignment(int column) const;
  void SetColumnAlignment(int column, Alignment alignment);
  // Moves the column's texts by this many pixels from where the alignment puts them,
  // positive to the right.
  int ColumnAlignmentOffset(int column) const;
  void SetColumnAlignmentOffset(int column, int pixels);

  int RowCount() const { return topLevelItemCount(); }
  // Appends a row, cell 0 first; missing cells are empty, cells beyond the columns
  // are dropped.
  void AddRow(const QStringList& cells);
  // A row outside the list is ignored.
  void RemoveRow(int row);
  void DeleteAllRows();
  // The row that the last AddRow appended, followed while rows before it go; -1 when
  // there is none.
  int LastIndex() const { return lastIndex_; }
  // Empty for a cell outside the list; writing one is ignored.
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);

  // The selected row, -1 for none.
  int ListIndex() const;
  // -1, or any row outside the list, selects none. The selected row is scrolled into
  // view.
  void SetListIndex(int row);


 private:
  friend class Window;
  void RaiseOpen();
  void ApplyColumnWidths();
  void NoteSelection();

  struct ColumnLook {
    Alignment alignment = AlignDefault;
    int offset = 0;
  };
  std::vector<ColumnLook> looks_;  // as far as any column was set
  std::vector<int> widths_;
  // Only compared, never read through: the row may have gone since.
  const QTreeWidgetItem* selected_ = nullptr;
  bool rebuilding_ = false;  // rows are going: Qt's word on the selection waits
  bool opened_ = false;
  int lastIndex_ = -1;
};

}  // namespace platform
