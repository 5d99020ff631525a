// The form of the settings window: its design, its controls, and the handlers of the
// roster's half (the record list's are in GamePlayerEntryWindowRecordList.cpp).
#include <QString>

#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"
#include "roster/GamePlayerEntryWindow.h"
#include "roster/RecordsText.h"

namespace {

// One font, size and panel colouring shared by every control of the form.
constexpr const char* SystemFont = "System";
constexpr int TextSize = 12;
const QColor PanelFill(0xEE, 0xEE, 0xEE);
const QColor PanelBorder(0xBB, 0xBB, 0xBB);

// The level pop-up's items, for levels 1, 2 and 3.
const QStringList LevelItems{QStringLiteral("常"), QStringLiteral("出"), QStringLiteral("欠")};

// The mark the roster list shows as it is filled: "欠" carries a no-break space there
// (and only there: "新規" and the pop-up write it bare).
QString FilledMark(int32_t level) {
  // A level outside 1 .. 3, such as the main player's fixed 0 or one from an edited file, shows an
  // empty mark.
  switch (level) {
    case LevelAlways: return QStringLiteral("常");
    case LevelToday: return QStringLiteral("出");
    case LevelAbsent: return QStringLiteral("欠\u00A0");
    default: return {};
  }
}

// The content widget becomes the control's parent and owner; left and top place it inside the
// content.
template <typename Control>
Control* Make(QWidget* content, int left, int top, int width, int height) {
  auto* control = new Control(content);
  control->setGeometry(left, top, width, height);
  return control;
}

template <typename Control>
void Caption(Control* control, const char* caption, bool bold = false) {
  control->SetCaption(QString::fromUtf8(caption));
  control->SetTextFont(SystemFont, TextSize, bold);
}

// Gives a grouping rectangle its light fill and grey border, so it reads as a panel behind the
// buttons laid over it.
void Panel(platform::Rectangle* rectangle) {
  rectangle->SetFillColor(PanelFill);
  rectangle->SetBorderColor(PanelBorder);
}

}  // namespace

// Sets the frame and behaviour before any control exists; the window starts hidden and is shown
// only on demand.
void GamePlayerEntryWindow::Layout() {
  SetTitle("対戦設定");
  SetContentSize(500, 320);
  SetFrame(FrameDocument);
  SetPlacement(PlacementParent);
  SetVisible(false);
  // No title-bar buttons: the window is closed only at shut-down, and a minimised one
  // would stay minimised when shown again. The frame never offers maximising.
  SetCloseButton(false);
  SetMinimizeButton(false);
  // Without an application instance the window gets no menu bar.
  if (platform::Application* app = platform::Application::Instance()) SetMenuBar(app->RefMenuBar());
}

void GamePlayerEntryWindow::CreateControls() { _CreateControls0(); }

// Builds every control at a fixed place in the 500 × 320 content, then decides which take the tab
// key. It wires each control's event to its handler and finally sets the delete buttons from the
// rules.
void GamePlayerEntryWindow::_CreateControls0() {
  QWidget* c = Content();
  using platform::CheckBox;
  using platform::ListBox;
  using platform::PopupMenu;
  using platform::PushButton;

  // Each panel is made before the buttons on it: Qt stacks later siblings above earlier ones, so
  // the buttons draw over it.
  rectangle2_ = Make<platform::Rectangle>(c, 210, 120, 280, 41);
  Panel(rectangle2_);
  delRecordButton_ = Make<PushButton>(c, 360, 130, 55, 20);
  Caption(delRecordButton_, "削除");
  delAllRecordButton_ = Make<PushButton>(c, 428, 130, 55, 20);
  Caption(delAllRecordButton_, "全削除");

  rectangle1_ = Make<platform::Rectangle>(c, 199, 10, 221, 100);
  Panel(rectangle1_);
  entryDnButton_ = Make<PushButton>(c, 258, 80, 25, 20);
  Caption(entryDnButton_, "↓", true);
  entryUpButton_ = Make<PushButton>(c, 220, 80, 25, 20);
  Caption(entryUpButton_, "↑", true);
  newEntryButton_ = Make<PushButton>(c, 310, 80, 40, 20);
  Caption(newEntryButton_, "新規");
  delEntryButton_ = Make<PushButton>(c, 363, 80, 40, 20);
  Caption(delEntryButton_, "削除");
  updateNameButton_ = Make<PushButton>(c, 372, 20, 38, 20);
  Caption(updateNameButton_, "変更");
  // The pop-up's item index is the level minus 1. Setting it without Change keeps the handler from
  // writing a level while no player is selected.
  entryLevelPopup_ = Make<PopupMenu>(c, 215, 50, 50, 20);
  entryLevelPopup_->SetTextFont(SystemFont, TextSize);
  entryLevelPopup_->SetItems(LevelItems);
  entryLevelPopup_->SetListIndexWithoutChange(0);
  entryNameField_ = Make<platform::TextField>(c, 215, 19, 150, 22);
  entryNameField_->SetTextFont(SystemFont, TextSize);

  closeButton_ = Make<PushButton>(c, 430, 15, 60, 20);
  Caption(closeButton_, "閉じる");
  entryEnableCheck_ = Make<CheckBox>(c, 430, 45, 50, 20);
  Caption(entryEnableCheck_, "有効");
  playerEntryBox_ = Make<ListBox>(c, 10, 10, 190, 140);
  playerEntryBox_->SetTextFont(SystemFont, TextSize);
  // Column 0 holds the name, 150 wide, and column 1 the level mark.
  playerEntryBox_->SetColumnCount(2);
  playerEntryBox_->SetColumnWidths({150});
  allowDeleteCheck_ = Make<CheckBox>(c, 430, 75, 60, 20);
  Caption(allowDeleteCheck_, "削除可");
  gameRecordBox_ = Make<ListBox>(c, 10, 160, 480, 150);
  gameRecordBox_->SetTextFont(SystemFont, TextSize);
  gameRecordBox_->SetHeadings({"No.", "対戦相手", "ゲーム", "手番", "勝", "負", "引分"});
  gameRecordBox_->SetColumnWidths({40, 155, 80, 40, 55, 55});

  // Of the controls that take the focus, only these four are reached by the tab key.
  for (PushButton* b : {delRecordButton_, delAllRecordButton_, entryDnButton_, entryUpButton_,
                        newEntryButton_, delEntryButton_, updateNameButton_})
    b->SetTabStop(false);
  entryLevelPopup_->SetTabStop(false);
  playerEntryBox_->SetTabStop(false);
  gameRecordBox_->SetTabStop(false);
  entryNameField_->SetTabStop(true);
  closeButton_->SetTabStop(true);
  entryEnableCheck_->SetTabStop(true);
  allowDeleteCheck_->SetTabStop(true);

  // Each binding captures this and calls a virtual handler, so a subclass's overrides receive the
  // events.
  delRecordButton_->Action = [this](PushButton& s) { DelRecordButton_Action(s); };
  delAllRecordButton_->Action = [this](PushButton& s) { DelAllRecordButton_Action(s); };
  entryDnButton_->Action = [this](PushButton& s) { EntryDnButton_Action(s); };
  entryUpButton_->Action = [this](PushButton& s) { EntryUpButton_Action(s); };
  newEntryButton_->Action = [this](PushButton& s) { NewEntryButton_Action(s); };
  delEntryButton_->Action = [this](PushButton& s) { DelEntryButton_Action(s); };
  updateNameButton_->Action = [this](PushButton& s) { UpdateNameButton_Action(s); };
  entryLevelPopup_->Change = [this](PopupMenu& s) { EntryLevelPopup_Change(s); };
  closeButton_->Action = [this](PushButton& s) { CloseButton_Action(s); };
  entryEnableCheck_->Action = [this](CheckBox& s) { EntryEnableCheck_Action(s); };
  playerEntryBox_->Change = [this](ListBox& s) { PlayerEntryBox_Change(s); };
  allowDeleteCheck_->Action = [this](CheckBox& s) { AllowDeleteCheck_Action(s); };
  gameRecordBox_->Open = [this](ListBox& s) { GameRecordBox_Open(s); };
  gameRecordBox_->SortColumn = [this](ListBox& s, int column) { return GameRecordBox_SortColumn(s, column); };
  gameRecordBox_->Change = [this](ListBox& s) { GameRecordBox_Change(s); };
  // Both lists are still empty, so every rule needs rows that are not there and all three delete
  // buttons start disabled.
  EnableDeleteButtons();
}

int32_t GamePlayerEntryWindow::SelectedEntry() const { return PlayerEntryBox()->ListIndex(); }

// Rebuilds the roster list from scratch so that row i shows roster player i. A level 0, as a
// player made with ID 0 has, shows no mark.
void GamePlayerEntryWindow::SetupControls() {
  EntryEnableCheck()->SetValue(RefEntryEnable());
  platform::ListBox* box = PlayerEntryBox();
  box->DeleteAllRows();
  const std::vector<PlayerEntry>& roster = HumanPlayers();
  for (std::size_t i = 0; i < roster.size(); ++i) {
    box->AddRow({QString::fromStdString(roster[i]->RefName())});
    box->SetCell(box->LastIndex(), 1, FilledMark(roster[i]->RefLevel()));
  }
  // Clearing the selection raises Change, which empties the editing controls and the record list.
  box->SetListIndex(-1);
}

// ---- The roster's controls

void GamePlayerEntryWindow::PlayerEntryBox_Change(platform::ListBox&) {
  // Puts the form in step with the selection. With no row, only 新規 is enabled; a row loads its
  // name and level and enables moves within bounds. With 5 rows, row 1 can go down but not up, row
  // 4 up but not down, and row 0 neither.
  const int32_t s = SelectedEntry();
  if (s < 0) {
    EntryNameField()->SetText({});
    EntryNameField()->SetEnabled(false);
    UpdateNameButton()->SetEnabled(false);
    EntryLevelPopup()->SetListIndexWithoutChange(-1);
    EntryLevelPopup()->SetEnabled(false);
    NewEntryButton()->SetEnabled(true);
    EntryUpButton()->SetEnabled(false);
    EntryDnButton()->SetEnabled(false);
  } else {
    const GamePlayerEntryObject& player = *HumanPlayers()[s];
    EntryNameField()->SetText(QString::fromStdString(player.RefName()));
    EntryNameField()->SetEnabled(true);
    UpdateNameButton()->SetEnabled(true);
    // The pop-up only shows the level here; its own handler would set it.
    const int32_t level = player.RefLevel();
    // Row 0 is the main player, whose fixed level has no item, so the pop-up shows 常 but stays
    // disabled. Level 2 selects item 1, 出.
    EntryLevelPopup()->SetListIndexWithoutChange(s == 0 ? 0 : level - 1);
    EntryLevelPopup()->SetEnabled(s >= 1);
    NewEntryButton()->SetEnabled(false);
    EntryUpButton()->SetEnabled(s > 1);
    EntryDnButton()->SetEnabled(s > 0 && s < PlayerEntryBox()->RowCount() - 1);
  }
  // Any selection change spends "削除可". The record list is rebuilt before the delete buttons are
  // set, so the buttons see its new rows.
  AllowDeleteCheck()->SetValue(false);
  MakeGameRecordSelection();
  EnableDeleteButtons();
}

// The new row shows the ID as its name, as the new player is named, and a bare 欠 mark. Selecting
// the row raises Change, which loads it into the form.
void GamePlayerEntryWindow::NewEntryButton_Action(platform::PushButton&) {
  // Null once every ID is spent: nothing to add then.
  const PlayerEntry player = NewHumanPlayer();
  if (!player) return;
  platform::ListBox* box = PlayerEntryBox();
  box->AddRow({QString::number(player->RefID())});
  box->SetCell(box->LastIndex(), 1, QStringLiteral("欠"));
  box->SetListIndex(box->LastIndex());
  MarkEntryChanged();
}

void GamePlayerEntryWindow::DelEntryButton_Action(platform::PushButton&) {
  // Re-checks the rule instead of trusting the button's state, so row 0, or an unticked "削除可",
  // never deletes.
  if (!AllowedDeletes().player) return;
  const int32_t s = SelectedEntry();
  // Unticking before anything else makes the permission last for this one deletion only.
  AllowDeleteCheck()->SetValue(false);
  // The editing controls and the record list let go of the row while it still exists.
  PlayerEntryBox()->SetListIndex(-1);
  // The model and the list drop the same index, keeping row i equal to roster player i for the
  // rows after it.
  RemoveHumanPlayer(s);
  PlayerEntryBox()->RemoveRow(s);
  MarkEntryChanged();
}

// The name reaches the roster and the row's name cell together. Only "no selection" is refused, so
// row 0, the main player, may be renamed.
void GamePlayerEntryWindow::UpdateNameButton_Action(platform::PushButton&) {
  const int32_t s = SelectedEntry();
  if (s < 0) return;
  // The records file has no escapes: a TAB or a line break would split the name.
  const std::string name = StoredPlayerName(EntryNameField()->Text().toStdString());
  HumanPlayers()[s]->SetName(name);
  PlayerEntryBox()->SetCell(s, 0, QString::fromStdString(name));
  MarkEntryChanged();
}

// Item k maps to level k + 1, so 欠 (item 2) gives level 3, and the row's mark takes the pop-up's
// text. Row 0 is skipped, which keeps the main player's level fixed.
void GamePlayerEntryWindow::EntryLevelPopup_Change(platform::PopupMenu& sender) {
  const int32_t s = SelectedEntry();
  if (s < 1) return;
  HumanPlayers()[s]->SetLevel(sender.ListIndex() + 1);
  PlayerEntryBox()->SetCell(s, 1, sender.Text());
  MarkEntryChanged();
}

// This guard repeats the button's enable rule, so row 1 never swaps into row 0.
void GamePlayerEntryWindow::EntryUpButton_Action(platform::PushButton&) {
  const int32_t s = SelectedEntry();
  if (s > 1) MoveEntry(s, s - 1);
}

void GamePlayerEntryWindow::EntryDnButton_Action(platform::PushButton&) {
  // The bounds match the enable rule: row 0 never moves, and the last row has nothing below it.
  const int32_t s = SelectedEntry();
  if (s > 0 && s < PlayerEntryBox()->RowCount() - 1) MoveEntry(s, s + 1);
}

// Swaps both cells of the two rows by hand to mirror ExchangeHumanPlayers. Selecting `to` then
// raises Change, which reloads the form, unticks "削除可" and rebuilds the record list.
void GamePlayerEntryWindow::MoveEntry(int32_t from, int32_t to) {
  ExchangeHumanPlayers(from, to);
  platform::ListBox* box = PlayerEntryBox();
  for (int column : {0, 1}) {
    const QString other = box->Cell(to, column);
    box->SetCell(to, column, box->Cell(from, column));
    box->SetCell(from, column, other);
  }
  // The selection follows the moved player.
  box->SetListIndex(to);
}

// Refreshes the turn menus' enabled state, then only hides the window, which lives on until
// shut-down.
void GamePlayerEntryWindow::CloseButton_Action(platform::PushButton&) {
  EnableMenus();
  Hide();
}

void GamePlayerEntryWindow::EntryEnableCheck_Action(platform::CheckBox& sender) {
  // Marking the roster changed makes the next rebuild of the player set take the new flag.
  SetEntryEnable(sender.Value());
  MarkEntryChanged();
}

// Ticking or unticking only re-evaluates the three buttons; each delete handler checks the rule
// again before acting.
void GamePlayerEntryWindow::AllowDeleteCheck_Action(platform::CheckBox&) { EnableDeleteButtons(); }
