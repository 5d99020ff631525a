/*
 * Implements the list over a flat QTreeWidget. The constructor strips tree behaviour, fixes the
 * column sizes and installs a delegate that draws each cell's text by the alignment and offset
 * kept for its column in looks_. Column widths are applied again whenever the column count or the
 * widths change. Selection changes all go to NoteSelection, which compares the selected item with
 * the one last reported and raises Change only when they differ; rebuilding_ silences it while
 * rows are being taken out. lastIndex_ follows the last appended row through removals.
 */
#include "platform/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

namespace platform {
namespace {

// AlignDefault and AlignLeft both fall to the default branch, and so does any other value.
Qt::Alignment HorizontalOf(ListBox::Alignment alignment) {
  switch (alignment) {
    case ListBox::AlignCenter:
      return Qt::AlignHCenter;
    case ListBox::AlignRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

// Draws a cell as the style does, but places its text by the column's alignment and
// offset. The background and selection still fill the whole cell, so a moved text
// leaves no gap in a selected row.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListBox& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = cell.text;
    // With its text cleared, the style paints the background, selection and focus but no text; the
    // text is drawn below at the shifted place.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty()) return;

    cell.text = text;
    // This is the style's own text rectangle, moved sideways by the column's offset: an offset of
    // 4 moves a right-aligned text 4 pixels right.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                               .translated(list_.ColumnAlignmentOffset(index.column()), 0);
    const bool enabled = cell.state & QStyle::State_Enabled;
    // Disabled wins first; otherwise the group follows whether the window is active.
    const QPalette::ColorGroup group = !enabled                              ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    // Clipping to the cell keeps a text pushed by an offset from spilling into the next column.
    painter->setClipRect(option.rect);
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, role));
    // The text is elided to the shifted rectangle's width, so it stays on one line.
    painter->drawText(
        textRect,
        HorizontalOf(list_.ColumnAlignment(index.column())) | Qt::AlignVCenter | Qt::TextSingleLine,
        cell.fontMetrics.elidedText(text, cell.textElideMode, textRect.width()));
    painter->restore();
  }

 private:
  ListBox& list_;
};

}  // namespace

// SelectRows together with allColumnsShowFocus makes a selection and its focus span the whole row.
ListBox::ListBox(QWidget* parent) : Control(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setDragEnabled(false);
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::StyledPanel);
  // The delegate is parented to the list, so Qt deletes it with the list.
  setItemDelegate(new CellDelegate(*this));

  QHeaderView* heading = header();
  heading->setSectionsMovable(false);
  heading->setSectionsClickable(true);
  heading->setSortIndicatorShown(false);
  heading->setHighlightSections(false);
  heading->setStretchLastSection(true);
  // Fixed sections keep the user from resizing columns; only the last one stretches.
  heading->setSectionResizeMode(QHeaderView::Fixed);
  heading->setMinimumSectionSize(0);  // a narrow last column keeps to the list's edge
  // The heading stays hidden until SetHeadings gives the list a heading row.
  setHeaderHidden(true);
  setColumnCount(1);

  // A click only reaches the handler; with sorting off, the rows keep their order.
  connect(heading, &QHeaderView::sectionClicked, this, [this](int column) {
    if (SortColumn) SortColumn(*this, column);
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { NoteSelection(); });
}

// Open is raised a single time, however often this is called.
void ListBox::RaiseOpen() {
  if (opened_) return;
  opened_ = true;
  if (Open) Open(*this);
}

void ListBox::SetColumnCount(int count) {
  // A count of zero or less still gives one column.
  setColumnCount(std::max(1, count));
  setHeaderHidden(true);
  ApplyColumnWidths();
}

void ListBox::SetHeadings(const QStringList& headings) {
  setColumnCount(std::max<int>(1, headings.size()));
  setHeaderLabels(headings);
  setHeaderHidden(false);
  ApplyColumnWidths();
}

void ListBox::SetColumnWidths(const std::vector<int>& widths) {
  widths_ = widths;
  ApplyColumnWidths();
}

// Only the columns before the last take their set widths, never below zero. For example, with
// three columns and widths {50, 80, 200}, columns 0 and 1 become 50 and 80, and 200 is ignored.
void ListBox::ApplyColumnWidths() {
  const int last = columnCount() - 1;
  const int fixed = std::min<int>(static_cast<int>(widths_.size()), last);
  for (int column = 0; column < fixed; ++column)
    header()->resizeSection(column, std::max(0, widths_[column]));
  // Qt stretches the last column over the rest but never below the width it had
  // before, a hundred pixels by default.
  header()->resizeSection(last, 0);
}

ListBox::Alignment ListBox::ColumnAlignment(int column) const {
  return column >= 0 && column < static_cast<int>(looks_.size()) ? looks_[column].alignment
                                                                 : AlignDefault;
}

void ListBox::SetColumnAlignment(int column, Alignment alignment) {
  if (column < 0) return;
  // New entries keep their defaults, so a column that was never set stays left-aligned with no
  // offset.
  if (column >= static_cast<int>(looks_.size())) looks_.resize(column + 1);
  looks_[column].alignment = alignment;
  // Repaints, so the delegate draws with the new look.
  viewport()->update();
}

int ListBox::ColumnAlignmentOffset(int column) const {
  return column >= 0 && column < static_cast<int>(looks_.size()) ? looks_[column].offset : 0;
}

void ListBox::SetColumnAlignmentOffset(int column, int pixels) {
  if (column < 0) return;
  if (column >= static_cast<int>(looks_.size())) looks_.resize(column + 1);
  looks_[column].offset = pixels;
  viewport()->update();
}

void ListBox::AddRow(const QStringList& cells) {
  auto* item = new QTreeWidgetItem(cells.mid(0, columnCount()));
  // Rows can be selected, but not edited or expanded.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
  addTopLevelItem(item);
  // A new row is always last, so its index is the count less one.
  lastIndex_ = topLevelItemCount() - 1;
}

void ListBox::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // In single selection Qt selects the next row when the current one goes; here the
  // selection goes with its row.
  if (currentIndex().isValid() && currentIndex().row() == row)
    selectionModel()->clearCurrentIndex();
  // Qt tells of the selection's loss while the row is half gone; the handler hears
  // of it once the row has gone.
  rebuilding_ = true;
  // The item is deleted only when this pointer leaves scope, after NoteSelection has compared
  // pointers.
  std::unique_ptr<QTreeWidgetItem> removed(takeTopLevelItem(row));
  rebuilding_ = false;
  // Keeps lastIndex_ on the same row. With lastIndex_ at 5, removing row 2 makes it 4, removing
  // row 5 forgets it, and removing row 7 leaves it at 5.
  if (lastIndex_ == row)
    lastIndex_ = -1;
  else if (lastIndex_ > row)
    --lastIndex_;
  // Reports the loss of the selection only now, when the removed row was the selected one.
  NoteSelection();
}

void ListBox::DeleteAllRows() {
  // Qt empties the list without a word; the change is raised here, once, whatever was
  // selected before.
  rebuilding_ = true;
  clear();
  rebuilding_ = false;
  // Forgets the reported row, so that a later selection counts as a change.
  selected_ = nullptr;
  lastIndex_ = -1;
  if (Change) Change(*this);
}

QString ListBox::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item && column >= 0 && column < columnCount() ? item->text(column) : QString();
}

void ListBox::SetCell(int row, int column, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item && column >= 0 && column < columnCount()) item->setText(column, text);
}

int ListBox::ListIndex() const {
  // In single selection, the first selected row is the only one.
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::SetListIndex(int row) {
  if (row < 0 || row >= RowCount()) {
    selectionModel()->clear();
  } else {
    QTreeWidgetItem* item = topLevelItem(row);
    // In this mode, making the item current also selects its whole row.
    setCurrentItem(item);
    scrollToItem(item);
  }
  // The selection signal may already have reported the change; because NoteSelection compares with
  // selected_, this second call then raises nothing.
  NoteSelection();
}

void ListBox::NoteSelection() {
  // RemoveRow and DeleteAllRows report the change themselves once the rows are gone.
  if (rebuilding_) return;
  const int row = ListIndex();
  const QTreeWidgetItem* now = row >= 0 ? topLevelItem(row) : nullptr;
  // Items are compared rather than indices, so rows added or removed before the selected one raise
  // no Change.
  if (now == selected_) return;
  selected_ = now;
  if (Change) Change(*this);
}

}  // namespace platform
