/*
 * Holds the player-entry state: the human roster, whose entry 0 is the main player; a default
 * player used while the roster is off; the computer players; and the player set built from them.
 * Each turn's seat is an index into that set, and win and draw records are kept per player-ID pair
 * and game type. MakePlayerSet rebuilds the set only when IsEntryChanged is set and no game runs,
 * keeping seats by ID. GameEnd files results only for a set built from the roster. Humans are
 * found by ID through a lazily rebuilt map, records through recordIndex_, which must be told of
 * every append and removal.
 */
#include "roster/GamePlayerEntryModel.h"

#include <algorithm>
#include <limits>

#include "common/MatchTypes.h"

namespace {
// The fields of a CR-separated list, empty ones included; "" is one empty field.
std::vector<std::string> SplitAtCR(const std::string& text) {
  // Example: "a\r\rb" gives "a", "", "b", and "a\r" gives "a", "".
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cr = text.find('\r', start);
    // With no CR left, npos takes the rest of the text.
    fields.push_back(text.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
    if (cr == std::string::npos) return fields;
    start = cr + 1;
  }
}

// Turns index two-element arrays, so any other value is rejected before it is used as an index.
bool ValidTurn(int32_t turn) { return turn == TurnFirst || turn == TurnSecond; }
}  // namespace

// As the window is made, before its Open initialises it: one empty roster slot and one
// game type.
GamePlayerEntryModel::GamePlayerEntryModel() : ItsHumanPlayerArrey(1), ItsGameTypeArrey(1) {}

GamePlayerEntryModel::~GamePlayerEntryModel() = default;

void GamePlayerEntryModel::Initialize() {
  IsEntryEnable = false;
  IsCurrentEnable = false;
  // The default and main players both have ID 0.
  DefaultPlayer = std::make_shared<GamePlayerEntryObject>(0);
  DefaultPlayer->SetName(DefaultPlayerName);
  auto mainPlayer = std::make_shared<GamePlayerEntryObject>(0);
  mainPlayer->SetName(MainPlayerName);
  ItsHumanPlayerArrey.at(0) = std::move(mainPlayer);
  // Entry 0 was replaced, so the ID map must be rebuilt.
  humanIndexStale_ = true;
  // The next NewHumanPlayer gets ID 1.
  ItsLastID = 0;
  // SplitAtCR always yields at least one field, so the game type list is never empty here.
  ItsGameTypeArrey.at(0).clear();
  IsGameBusy = false;
  // Busy and changed have just been reset, so MakePlayerSet rebuilds now, and both seats go to
  // entry 0 with the first game type.
  IsEntryChanged = true;
  if (MakePlayerSet()) {
    CurrentPlayerIndex = {0, 0};
    CurrentGameType = 0;
  }
}

bool GamePlayerEntryModel::MakePlayerSet() {
  // While a game runs, IsEntryChanged stays set, so the rebuild happens at the first call after
  // the game ends.
  if (IsGameBusy || !IsEntryChanged) return false;
  IsEntryChanged = false;
  // Seats are remembered as IDs because indices into the old set mean nothing in the new one; an
  // empty seat counts as ID 0.
  int32_t seated[2] = {0, 0};
  for (int32_t turn : {TurnFirst, TurnSecond})
    if (const GamePlayerEntryObject* player = CurrentPlayer(turn)) seated[turn] = player->RefID();

  ItsPlayerSet.clear();
  auto offer = [this](const PlayerEntry& p) {
    if (p) ItsPlayerSet.push_back(p);  // a slot is empty only before Initialize
  };
  // With the roster on, the main player is always offered, then each present human in roster
  // order; with it off, only the default player is. Computer players follow in both cases.
  if (IsEntryEnable) {
    offer(ItsHumanPlayerArrey.front());
    for (std::size_t i = 1; i < ItsHumanPlayerArrey.size(); ++i)
      if (ItsHumanPlayerArrey[i] && ItsHumanPlayerArrey[i]->IsPresent()) offer(ItsHumanPlayerArrey[i]);
  } else {
    offer(DefaultPlayer);
  }
  // Records are kept and read only while this flag is set; it changes only when the set is
  // rebuilt.
  IsCurrentEnable = IsEntryEnable;
  for (const PlayerEntry& mac : ItsMacPlayerArrey) offer(mac);

  // A seated player still offered keeps its seat, the last of equal IDs winning; one no
  // longer offered gives the seat to entry 0. The main and the default player share
  // ID 0, so switching the roster hands a seat from one to the other.
  CurrentPlayerIndex = {0, 0};
  // Example: set [main 0, Ann 3, Mac-1 -1] with seats 3 and -1 gives indices 1 and 2; if Ann is no
  // longer present, no ID matches 3 and the first seat falls to 0.
  for (int32_t i = 0; i < RefPlayerCount(); ++i) {
    const int32_t id = ItsPlayerSet[i]->RefID();
    if (id == seated[TurnFirst]) CurrentPlayerIndex[TurnFirst] = i;
    if (id == seated[TurnSecond]) CurrentPlayerIndex[TurnSecond] = i;
  }
  return true;
}

void GamePlayerEntryModel::DefineMacPlayer(const std::string& names) {
  const std::vector<std::string> fields = SplitAtCR(names);
  ItsMacPlayerArrey.clear();
  // Computer k, counting from 1, gets ID -k, and an empty name becomes "Mac-k"; "" alone makes one
  // computer named "Mac-1".
  for (std::size_t k = 1; k <= fields.size(); ++k) {
    auto mac = std::make_shared<GamePlayerEntryObject>(-static_cast<int32_t>(k));
    mac->SetName(fields[k - 1].empty() ? "Mac-" + std::to_string(k) : fields[k - 1]);
    ItsMacPlayerArrey.push_back(std::move(mac));
  }
  // The new computers reach the player set at the next MakePlayerSet.
  IsEntryChanged = true;
}

void GamePlayerEntryModel::DefineGameType(const std::string& names) {
  ItsGameTypeArrey = SplitAtCR(names);
}

int32_t GamePlayerEntryModel::RefCurrentPlayerIndex(int32_t turn) const {
  return ValidTurn(turn) ? CurrentPlayerIndex[turn] : 0;
}

std::string GamePlayerEntryModel::RefPlayerName(int32_t index) const {
  if (index < 0 || index >= RefPlayerCount()) return {};
  const std::string& name = ItsPlayerSet[index]->RefName();
  // An unnamed player comes back as one space, so callers always get non-empty text for a valid
  // index.
  return name.empty() ? " " : name;
}

void GamePlayerEntryModel::ChangeGameType(int32_t type) {
  // Ignored while a game runs, so a result is filed under the type it was played at.
  if (!IsGameBusy) CurrentGameType = type;
}

void GamePlayerEntryModel::GameStart() { IsGameBusy = true; }

void GamePlayerEntryModel::GameEnd(int32_t result) {
  // A GameEnd without a running game, including a second one in a row, does nothing.
  if (!IsGameBusy) return;
  IsGameBusy = false;
  // Games played with the default set are not recorded.
  if (!IsCurrentEnable) return;
  const GamePlayerEntryObject* first = CurrentPlayer(TurnFirst);
  const GamePlayerEntryObject* second = CurrentPlayer(TurnSecond);
  if (!first || !second) return;
  // Records are keyed by the ordered pair and type, so swapped seats count toward a different
  // record.
  int32_t k = SarchRecord(first->RefID(), second->RefID(), CurrentGameType);
  if (k < 0) {
    k = static_cast<int32_t>(ItsGameRecordArrey.size());
    ItsGameRecordArrey.emplace_back(first->RefID(), second->RefID(), CurrentGameType);
    recordIndex_.Add(ItsGameRecordArrey, k);
  }
  ItsGameRecordArrey[k].ResistRecord(result);
  MakeGameRecordSelection();
}

GamePlayerEntryObject* GamePlayerEntryModel::CurrentPlayer(int32_t turn) const {
  if (!ValidTurn(turn)) return nullptr;
  const int32_t index = CurrentPlayerIndex[turn];
  // An index beyond the current set gives null rather than another player.
  if (index < 0 || index >= RefPlayerCount()) return nullptr;
  return ItsPlayerSet[index].get();
}

std::string GamePlayerEntryModel::RefCurrentPlayerName(int32_t turn) const {
  const GamePlayerEntryObject* player = CurrentPlayer(turn);
  return player ? player->RefName() : std::string();
}

int32_t GamePlayerEntryModel::RefCurrentPlayerType(int32_t turn) const {
  const GamePlayerEntryObject* player = CurrentPlayer(turn);
  if (!player || !player->IsMacPlayer()) return PlayerTypeHuman;
  // A computer's type is k from its ID -k, so Mac-2 is type 2; humans and empty seats are
  // PlayerTypeHuman.
  return -player->RefID();
}

bool GamePlayerEntryModel::SeatPlayer(int32_t turn, int32_t index, bool& typeChanged) {
  // Refused while a game runs or for a bad turn or index; typeChanged is then left untouched.
  if (IsGameBusy || !ValidTurn(turn) || index < 0 || index >= RefPlayerCount()) return false;
  const int32_t old = RefCurrentPlayerType(turn);
  CurrentPlayerIndex[turn] = index;
  typeChanged = old != RefCurrentPlayerType(turn);
  return true;
}

bool GamePlayerEntryModel::SwapSeats(bool& typeChanged) {
  // After the swap, typeChanged is true exactly when the two turns differ in type: human against
  // Mac-1 gives true, two humans give false.
  if (IsGameBusy || IsMirrorSeated()) return false;
  std::swap(CurrentPlayerIndex[TurnFirst], CurrentPlayerIndex[TurnSecond]);
  typeChanged = RefCurrentPlayerType(TurnFirst) != RefCurrentPlayerType(TurnSecond);
  return true;
}

int32_t GamePlayerEntryModel::SarchRecord(int32_t id0, int32_t id1, int32_t type) const {
  return recordIndex_.Find(ItsGameRecordArrey, id0, id1, type);
}

int32_t GamePlayerEntryModel::HumanIndex(int32_t id) const {
  // Rebuilt only when marked stale; among equal IDs the later index overwrites, so the last one
  // wins.
  if (humanIndexStale_) {
    humanIndexById_.clear();
    for (std::size_t i = 0; i < ItsHumanPlayerArrey.size(); ++i)
      if (ItsHumanPlayerArrey[i]) humanIndexById_[ItsHumanPlayerArrey[i]->RefID()] = static_cast<int32_t>(i);
    humanIndexStale_ = false;
  }
  const auto found = humanIndexById_.find(id);
  return found == humanIndexById_.end() ? -1 : found->second;
}

GamePlayerEntryObject* GamePlayerEntryModel::SarchPlayerEntry(int32_t id) const {
  const int32_t order = GetEntryOrder(id);
  return order < 0 ? nullptr : EntryOrderToEntry(order);
}

int32_t GamePlayerEntryModel::GetEntryOrder(int32_t id) const {
  // Non-negative IDs are humans, negative ones computers.
  if (id >= 0) return HumanIndex(id);
  // Computer player k has ID -k, in order; int64 so that INT32_MIN cannot overflow.
  const int64_t k = -static_cast<int64_t>(id) - 1;
  // The entry's own ID is checked as well, so an ID that does not match its slot gives -1. Entry
  // order puts humans first: with 3 humans, ID -2 has order 4.
  if (k >= static_cast<int64_t>(ItsMacPlayerArrey.size()) || ItsMacPlayerArrey[k]->RefID() != id)
    return -1;
  return static_cast<int32_t>(ItsHumanPlayerArrey.size() + k);
}

GamePlayerEntryObject* GamePlayerEntryModel::EntryOrderToEntry(int32_t order) const {
  if (order < 0) return nullptr;
  const std::size_t humans = ItsHumanPlayerArrey.size();
  if (static_cast<std::size_t>(order) < humans) return ItsHumanPlayerArrey[order].get();
  const std::size_t k = static_cast<std::size_t>(order) - humans;
  return k < ItsMacPlayerArrey.size() ? ItsMacPlayerArrey[k].get() : nullptr;
}

const GamePlayerEntryRecord* GamePlayerEntryModel::CurrentRecord() const {
  // Without a roster-built set, no record is read and every count answers 0.
  if (!IsCurrentEnable) return nullptr;
  const GamePlayerEntryObject* first = CurrentPlayer(TurnFirst);
  const GamePlayerEntryObject* second = CurrentPlayer(TurnSecond);
  if (!first || !second) return nullptr;
  const int32_t k = SarchRecord(first->RefID(), second->RefID(), CurrentGameType);
  return k < 0 ? nullptr : &ItsGameRecordArrey[k];
}

int32_t GamePlayerEntryModel::RefCurrentWin0() const {
  const GamePlayerEntryRecord* record = CurrentRecord();
  return record ? record->RefWin0() : 0;
}

int32_t GamePlayerEntryModel::RefCurrentWin1() const {
  const GamePlayerEntryRecord* record = CurrentRecord();
  return record ? record->RefWin1() : 0;
}

int32_t GamePlayerEntryModel::RefCurrentDraw() const {
  const GamePlayerEntryRecord* record = CurrentRecord();
  return record ? record->RefDraw() : 0;
}

// ---- Changes of the roster and the records

int32_t GamePlayerEntryModel::AppendHumanPlayer(PlayerEntry player) {
  const auto index = static_cast<int32_t>(ItsHumanPlayerArrey.size());
  // The newest of equal IDs is the one found, so the index only needs the new entry.
  if (!humanIndexStale_ && player) humanIndexById_[player->RefID()] = index;
  ItsHumanPlayerArrey.push_back(std::move(player));
  return index;
}

PlayerEntry GamePlayerEntryModel::NewHumanPlayer() {
  // IDs never wrap: at the maximum, null is returned and nothing is added.
  if (ItsLastID == std::numeric_limits<int32_t>::max()) return nullptr;
  ++ItsLastID;
  auto player = std::make_shared<GamePlayerEntryObject>(ItsLastID);
  AppendHumanPlayer(player);
  return player;
}

void GamePlayerEntryModel::RemoveHumanPlayer(int32_t index) {
  // Entry 0, the main player, can never be removed; out-of-range indices are ignored.
  // IsEntryChanged is not set here, so the offered set changes only when the caller marks it.
  if (index < 1 || index >= static_cast<int32_t>(ItsHumanPlayerArrey.size())) return;
  ItsHumanPlayerArrey.erase(ItsHumanPlayerArrey.begin() + index);
  humanIndexStale_ = true;
}

void GamePlayerEntryModel::ExchangeHumanPlayers(int32_t a, int32_t b) {
  const auto n = static_cast<int32_t>(ItsHumanPlayerArrey.size());
  // Entry 0 never moves, and equal or out-of-range indices do nothing.
  if (a < 1 || b < 1 || a >= n || b >= n || a == b) return;
  std::swap(ItsHumanPlayerArrey[a], ItsHumanPlayerArrey[b]);
  humanIndexStale_ = true;
}

void GamePlayerEntryModel::LoadRecord(int32_t id0, int32_t id1, int32_t type, int32_t win0,
                                      int32_t win1, int32_t draw) {
  const int32_t k = SarchRecord(id0, id1, type);
  // A key already present merges the loaded counts into its record, so duplicate lines combine.
  if (k >= 0) {
    ItsGameRecordArrey[k].MergeRecord(win0, win1, draw);
    return;
  }
  ItsGameRecordArrey.emplace_back(id0, id1, type);
  ItsGameRecordArrey.back().SetRecord(win0, win1, draw);
  recordIndex_.Add(ItsGameRecordArrey, static_cast<int32_t>(ItsGameRecordArrey.size()) - 1);
}

void GamePlayerEntryModel::ReserveGameRecords(std::size_t more) {
  // Both are sized ahead so that a loop of LoadRecord calls does not reallocate.
  ItsGameRecordArrey.reserve(ItsGameRecordArrey.size() + more);
  recordIndex_.Reserve(ItsGameRecordArrey, ItsGameRecordArrey.size() + more);
}

void GamePlayerEntryModel::RemoveGameRecords(const std::vector<int32_t>& indices) {
  std::vector<bool> doomed(ItsGameRecordArrey.size(), false);
  // Out-of-range and repeated indices are ignored, and their order does not matter.
  for (int32_t i : indices)
    if (i >= 0 && static_cast<std::size_t>(i) < doomed.size()) doomed[i] = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ItsGameRecordArrey.size(); ++i)
    if (!doomed[i]) ItsGameRecordArrey[kept++] = ItsGameRecordArrey[i];
  // When nothing was removed, the index is left as it is.
  if (kept == ItsGameRecordArrey.size()) return;
  ItsGameRecordArrey.erase(ItsGameRecordArrey.begin() + static_cast<std::ptrdiff_t>(kept),
                           ItsGameRecordArrey.end());
  // Positions have shifted, so the index is rebuilt whole.
  recordIndex_.Rebuild(ItsGameRecordArrey);
}
