#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/MatchTypes.h"
#include "roster/GamePlayerEntryObject.h"
#include "roster/GamePlayerEntryRecord.h"
#include "roster/RecordIndex.h"

using PlayerEntry = std::shared_ptr<GamePlayerEntryObject>;

// The roster's model: which players exist, which of them the turn menus offer (the
// player set), who sits at each turn, whether a game runs, and the records of every
// ordered pair. The settings window is this model with a form around it.
//
// The player set is rebuilt only by MakePlayerSet, and only when marked changed and no
// game runs; edits reach it at the next rebuild. It shares its players with the roster,
// so a player deleted from the roster stays valid in the set until then. Seats are
// indices into the set, re-found by player ID at every rebuild.
//
// Players are found by ID and records by their triple through indexes kept beside the
// arrays, so loading and saving years of records grows linearly. Every change of the
// arrays goes through the operations below, which keep the indexes right.
class GamePlayerEntryModel {
 public:
  static constexpr const char* MainPlayerName = "権兵衛";
  static constexpr const char* DefaultPlayerName = "人間";

  GamePlayerEntryModel();
  virtual ~GamePlayerEntryModel();
  GamePlayerEntryModel(const GamePlayerEntryModel&) = delete;
  GamePlayerEntryModel& operator=(const GamePlayerEntryModel&) = delete;

  // The roster as a fresh window holds it: the main player alone, switched off, the
  // default player seated at both turns.
  void Initialize();
  // Rebuilds the player set when it is marked changed and no game runs; true when it did.
  bool MakePlayerSet();
  // Replaces the computer players: one per CR-separated name, IDs -1, -2 ...; an empty
  // name becomes "Mac-" and its number.
  void DefineMacPlayer(const std::string& names);
  // Replaces the game-type names, one per CR-separated field, empty ones included.
  void DefineGameType(const std::string& names);
  int32_t RefCurrentPlayerIndex(int32_t turn) const;
  // A player-set entry's name for a menu item: " " for an empty name, "" out of range.
  std::string RefPlayerName(int32_t index) const;
  void ChangeGameType(int32_t type);
  virtual void GameStart();
  // Ends the game in progress and, while results are counted, counts it for the seated
  // ordered pair: ResultFirstWon, ResultSecondWon, anything else a draw.
  void GameEnd(int32_t result);
  std::string RefCurrentPlayerName(int32_t turn) const;
  // PlayerTypeHuman, or n for computer player n.
  int32_t RefCurrentPlayerType(int32_t turn) const;
  int32_t RefPlayerCount() const { return static_cast<int32_t>(ItsPlayerSet.size()); }
  bool RefGameBusy() const { return IsGameBusy; }
  // The index of the record of the triple; -1 when none.
  int32_t SarchRecord(int32_t id0, int32_t id1, int32_t type) const;
  // Rebuilds the record list; the window shows it.
  virtual void MakeGameRecordSelection() {}
  // A computer player for id < 0, else a registered player (the main player for 0,
  // never the default player); the last of several; null when none.
  GamePlayerEntryObject* SarchPlayerEntry(int32_t id) const;
  // Display order: a human's roster index; a computer player's after every human;
  // -1 when no player has the ID.
  int32_t GetEntryOrder(int32_t id) const;
  GamePlayerEntryObject* EntryOrderToEntry(int32_t order) const;
  bool RefEntryEnable() const { return IsEntryEnable; }
  // The seated pair's counters while results are counted; 0 otherwise.
  int32_t RefCurrentWin0() const;
  int32_t RefCurrentWin1() const;
  int32_t RefCurrentDraw() const;
  bool RefCurrentEnable() const { return IsCurrentEnable; }

  // ---- Seats, chosen from the turn menus between games

  // Seats player-set entry `index` at `turn` (the entry already seated included). False,
  // and nothing changed, during a game or for an index outside the set; otherwise
  // typeChanged tells whether the turn's player type changed.
  bool SeatPlayer(int32_t turn, int32_t index, bool& typeChanged);
  // Exchanges the two seats. False, and nothing changed, during a game or while both
  // hold the same entry; otherwise typeChanged tells whether the two types differ.
  bool SwapSeats(bool& typeChanged);
  // Both turns hold the same entry.
  bool IsMirrorSeated() const { return CurrentPlayerIndex[TurnFirst] == CurrentPlayerIndex[TurnSecond]; }

  // ---- The roster's content, read and changed (settings window, records file)

  const std::vector<PlayerEntry>& HumanPlayers() const { return ItsHumanPlayerArrey; }
  const std::vector<PlayerEntry>& MacPlayers() const { return ItsMacPlayerArrey; }
  const std::vector<PlayerEntry>& PlayerSet() const { return ItsPlayerSet; }
  const PlayerEntry& RefDefaultPlayer() const { return DefaultPlayer; }
  const std::vector<std::string>& GameTypes() const { return ItsGameTypeArrey; }
  const std::vector<GamePlayerEntryRecord>& GameRecords() const { return ItsGameRecordArrey; }
  int32_t RefLastID() const { return ItsLastID; }
  void SetLastID(int32_t id) { ItsLastID = id; }
  bool RefEntryChanged() const { return IsEntryChanged; }
  void MarkEntryChanged() { IsEntryChanged = true; }
  void SetEntryEnable(bool on) { IsEntryEnable = on; }
  int32_t RefCurrentGameType() const { return CurrentGameType; }

  // Appends a registered player; answers its roster index.
  int32_t AppendHumanPlayer(PlayerEntry player);
  // Registers a new player under the next ID (ItsLastID + 1), named after it and absent.
  // Null, and nothing changed, once no ID is left.
  PlayerEntry NewHumanPlayer();
  // Index 0, the main player, is never removed or moved.
  void RemoveHumanPlayer(int32_t index);
  void ExchangeHumanPlayers(int32_t a, int32_t b);

  // A loaded record line: the first of a triple sets the counters, later ones add.
  void LoadRecord(int32_t id0, int32_t id1, int32_t type, int32_t win0, int32_t win1, int32_t draw);
  // Room for this many more records, ahead of loading them.
  void ReserveGameRecords(std::size_t more);
  // Removes the records at these indices (any order, repeats ignored) in one pass.
  void RemoveGameRecords(const std::vector<int32_t>& indices);

 protected:
  // The entry seated at a turn; null only before Initialize.
  GamePlayerEntryObject* CurrentPlayer(int32_t turn) const;
  // Seats: between rebuilds only the seat operations change them, to valid indices.
  void SetCurrentPlayerIndex(int32_t turn, int32_t index) { CurrentPlayerIndex[turn] = index; }

 private:
  bool IsEntryEnable = false;
  std::vector<PlayerEntry> ItsHumanPlayerArrey;
  std::vector<PlayerEntry> ItsMacPlayerArrey;
  int32_t ItsLastID = 0;
  bool IsEntryChanged = false;
  std::vector<PlayerEntry> ItsPlayerSet;
  std::vector<std::string> ItsGameTypeArrey;
  PlayerEntry DefaultPlayer;
  std::array<int32_t, 2> CurrentPlayerIndex{0, 0};
  int32_t CurrentGameType = 0;
  bool IsGameBusy = false;
  std::vector<GamePlayerEntryRecord> ItsGameRecordArrey;
  bool IsCurrentEnable = false;

  int32_t HumanIndex(int32_t id) const;
  const GamePlayerEntryRecord* CurrentRecord() const;

  // The last roster index of each registered ID; rebuilt after removals and moves.
  mutable std::unordered_map<int32_t, int32_t> humanIndexById_;
  mutable bool humanIndexStale_ = true;
  RecordIndex recordIndex_;
};
