#include <QPointer>
#include <memory>

#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryMenu.h"
#include "roster/GamePlayerEntryWindow.h"

// The turn menus: one item per player-set entry in each, rebuilt with the set.

void GamePlayerEntryWindow::SetupMenus(platform::MenuItem* menu0, platform::MenuItem* menu1,
                                       int32_t flag0, int32_t flag1) {
  ItsPlayerMenu0 = menu0;
  ItsPlayerMenu1 = menu1;
  SetCurrentPlayerIndex(TurnFirst, 0);
  SetCurrentPlayerIndex(TurnSecond, 0);
  if (!MakePlayerMenus()) return;
  // The computer player goes where the start-up choice says; entry 0 is always human.
  for (int32_t i = 1; i < RefPlayerCount(); ++i) {
    if (!PlayerSet()[i]->IsMacPlayer()) continue;
    if (flag0 == 1) SetCurrentPlayerIndex(TurnFirst, i);
    if (flag1 == 1) SetCurrentPlayerIndex(TurnSecond, i);
    return;
  }
}

bool GamePlayerEntryWindow::MakePlayerMenus() {
  if (RefGameBusy() || !ItsPlayerMenu0 || !ItsPlayerMenu1) return false;
  if (!MakePlayerSet()) return false;
  for (platform::MenuItem* menu : {ItsPlayerMenu0, ItsPlayerMenu1})
    for (int32_t k = menu->Count() - 1; k >= 0; --k) menu->Remove(k);
  for (int32_t i = 0; i < RefPlayerCount(); ++i) {
    const QString text = QString::fromStdString(RefPlayerName(i));
    int32_t turn = TurnFirst;
    for (platform::MenuItem* menu : {ItsPlayerMenu0, ItsPlayerMenu1}) {
      auto item = std::make_unique<GamePlayerEntryMenu>(text);
      item->SetName(turn == TurnFirst ? "GamePlayerEntryMenu0" : "GamePlayerEntryMenu1");
      item->SetIndex(i);
      item->SetAutoEnable(false);
      // As a pass would leave it: only EnableMenus enables the items not seated.
      item->SetEnabled(false);
      item->Setup(this, turn++);
      menu->Append(std::move(item));
    }
  }
  // The pass marks and enables the new items; its own rebuild finds nothing to do.
  platform::Application::EnableMenuItems();
  return true;
}

void GamePlayerEntryWindow::EnableMenus() {
  MakePlayerMenus();
  if (!ItsPlayerMenu0 || !ItsPlayerMenu1) return;
  for (int32_t i = 0; i < RefPlayerCount(); ++i) {
    int32_t turn = TurnFirst;
    for (platform::MenuItem* menu : {ItsPlayerMenu0, ItsPlayerMenu1}) {
      platform::MenuItem* item = menu->Item(i);
      const bool seated = i == RefCurrentPlayerIndex(turn++);
      if (!item) continue;
      item->SetChecked(seated);
      // The seated item is never enabled here: a pass leaves it disabled.
      if (!seated) item->SetEnabled(!RefGameBusy());
    }
  }
}

void GamePlayerEntryWindow::SelectedMenu(int32_t turn, int32_t index) {
  bool changed = false;
  if (SeatPlayer(turn, index, changed) && ItsGamePlayerEntryInterface)
    ItsGamePlayerEntryInterface->PlayerChange(changed);
}

void GamePlayerEntryWindow::SwapTurns() {
  bool changed = false;
  if (SwapSeats(changed) && ItsGamePlayerEntryInterface) ItsGamePlayerEntryInterface->PlayerChange(changed);
}

void GamePlayerEntryWindow::SetGamePlayerEntryInterface(GamePlayerEntryInterface* facade) {
  ItsGamePlayerEntryInterface = facade;
}
