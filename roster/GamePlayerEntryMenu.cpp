#include "roster/GamePlayerEntryMenu.h"

#include "roster/GamePlayerEntryWindow.h"

void GamePlayerEntryMenu::Setup(GamePlayerEntryWindow* owner, int32_t turn) {
  ItsOwner = owner;
  ItsTurn = turn;
}

bool GamePlayerEntryMenu::Event_Action() {
  // Seating may rebuild the menus and so destroy this item: nothing of it is read after.
  if (ItsOwner) ItsOwner->SelectedMenu(ItsTurn, Index());
  return true;
}
