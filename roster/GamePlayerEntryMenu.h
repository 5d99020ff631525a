#pragma once
#include <QPointer>
#include <cstdint>

#include "platform/MenuItem.h"

class GamePlayerEntryWindow;

// One player of a turn menu: its Index is the player's entry in the player set, and
// choosing it seats that player at the item's turn.
class GamePlayerEntryMenu : public platform::MenuItem {
 public:
  using MenuItem::MenuItem;

  void Setup(GamePlayerEntryWindow* owner, int32_t turn);

 protected:
  bool Event_Action() override;

 private:
  QPointer<GamePlayerEntryWindow> ItsOwner;
  int32_t ItsTurn = 0;
};
