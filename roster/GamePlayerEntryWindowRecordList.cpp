// The record list: the selected player's records, and their deletion.
#include <iterator>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "roster/GamePlayerEntryWindow.h"
#include "roster/RecordRows.h"

void GamePlayerEntryWindow::MakeGameRecordSelection() {
  ItsGameRecordSelection.clear();
  platform::ListBox* box = GameRecordBox();
  // Emptying raises the list's Change, which unticks "削除可".
  box->DeleteAllRows();
  const std::vector<RecordRow> rows = MakeRecordRows(*this, SelectedEntry());
  ItsGameRecordSelection.reserve(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ItsGameRecordSelection.push_back(rows[k].record);
    box->AddRow(RecordRowCells(*this, rows[k], static_cast<int32_t>(k)));
  }
  EnableDeleteButtons();
}

void GamePlayerEntryWindow::GameRecordBox_Open(platform::ListBox& sender) {
  using platform::ListBox;
  const struct {
    ListBox::Alignment alignment;
    int offset;
  } columns[] = {{ListBox::AlignRight, -3},  {ListBox::AlignDefault, 3}, {ListBox::AlignDefault, 3},
                 {ListBox::AlignCenter, 0},  {ListBox::AlignRight, -3},  {ListBox::AlignRight, -3},
                 {ListBox::AlignRight, -3}};
  for (int column = 0; column < static_cast<int>(std::size(columns)); ++column) {
    sender.SetColumnAlignment(column, columns[column].alignment);
    sender.SetColumnAlignmentOffset(column, columns[column].offset);
  }
}

bool GamePlayerEntryWindow::GameRecordBox_SortColumn(platform::ListBox&, int) {
  // The list keeps its order: a heading click is answered and does nothing.
  return true;
}

void GamePlayerEntryWindow::GameRecordBox_Change(platform::ListBox&) {
  AllowDeleteCheck()->SetValue(false);
  EnableDeleteButtons();
}

void GamePlayerEntryWindow::DelRecordButton_Action(platform::PushButton&) {
  if (!AllowedDeletes().record) return;
  platform::ListBox* box = GameRecordBox();
  const int32_t r = box->ListIndex();
  box->SetListIndex(-1);
  if (static_cast<std::size_t>(r) >= ItsGameRecordSelection.size()) return;
  RemoveGameRecords({ItsGameRecordSelection[r]});
  MakeGameRecordSelection();
}

void GamePlayerEntryWindow::DelAllRecordButton_Action(platform::PushButton&) {
  // Every listed record at once, then one rebuild: the same records go as when they
  // are taken one row at a time, without a rebuild per row.
  if (!AllowedDeletes().allRecords) return;
  const std::vector<int32_t> listed = ItsGameRecordSelection;
  RemoveGameRecords(listed);
  MakeGameRecordSelection();
}
