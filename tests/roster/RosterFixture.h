#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "roster/GamePlayerEntryModel.h"

// A roster as start-up leaves it before the records file is read: initialised, with
// the computer player "Mac" defined. Players and seats are named by player names, so
// a test reads like the turn menus.
class Roster : public GamePlayerEntryModel {
 public:
  Roster() {
    Initialize();
    DefineMacPlayer("Mac");
  }

  using GamePlayerEntryModel::SetCurrentPlayerIndex;

  PlayerEntry Add(int32_t id, const std::string& name, int32_t level) {
    auto player = std::make_shared<GamePlayerEntryObject>(id);
    player->SetName(name);
    player->SetLevel(level);
    AppendHumanPlayer(player);
    return player;
  }

  // The player set's names, comma-separated.
  std::string Set() const {
    std::string names;
    for (const PlayerEntry& p : PlayerSet()) names += (names.empty() ? "" : ",") + p->RefName();
    return names;
  }

  // "first/second" by name.
  std::string Seats() const { return RefCurrentPlayerName(0) + "/" + RefCurrentPlayerName(1); }

  // Seats the players of these names (the first of each name in the player set).
  void Seat(const std::string& first, const std::string& second) {
    SetCurrentPlayerIndex(0, IndexOf(first));
    SetCurrentPlayerIndex(1, IndexOf(second));
  }

  int32_t IndexOf(const std::string& name) const {
    for (int32_t i = 0; i < RefPlayerCount(); ++i)
      if (PlayerSet()[i]->RefName() == name) return i;
    ADD_FAILURE() << name << " is not in the player set " << Set();
    return 0;
  }

  void Rebuild() {
    MarkEntryChanged();
    MakePlayerSet();
  }

  void Play(int32_t result) {
    GameStart();
    GameEnd(result);
  }

  // "win0/win1/draw" of a record, or "none".
  std::string Record(int32_t id0, int32_t id1, int32_t type = 0) const {
    const int32_t k = SarchRecord(id0, id1, type);
    if (k < 0) return "none";
    const GamePlayerEntryRecord& r = GameRecords()[k];
    return std::to_string(r.RefWin0()) + "/" + std::to_string(r.RefWin1()) + "/" +
           std::to_string(r.RefDraw());
  }
};
