#pragma once
#include <cstdint>
#include <string>

// Levels: how a registered player is offered in the turn menus while the roster is on.
constexpr int32_t LevelFixed = 0;   // main, default and computer players: offered regardless
constexpr int32_t LevelAlways = 1;  // "常": offered in every run
constexpr int32_t LevelToday = 2;   // "出": offered in this run only; stored as absent
constexpr int32_t LevelAbsent = 3;  // "欠": not offered; a new player's level

// One player of the roster: a registered human (ID > 0), the main player or the
// default player "人間" (both ID 0), or computer player n (ID -n). A plain value
// holder; names are UTF-8 bytes, taken and answered unchanged (an empty name included).
// A level outside 0 .. 3 can only come from an edited records file: it is kept as it
// is, and counts as present below 3.
class GamePlayerEntryObject {
 public:
  // Named after its ID in decimal; a registered player starts absent, anyone else fixed.
  explicit GamePlayerEntryObject(int32_t id);

  bool IsMacPlayer() const { return ItsID < 0; }
  void SetName(std::string name) { ItsName = std::move(name); }
  const std::string& RefName() const { return ItsName; }
  int32_t RefID() const { return ItsID; }
  void SetLevel(int32_t level) { ItsLevel = level; }
  int32_t RefLevel() const { return ItsLevel; }
  bool IsPresent() const { return ItsLevel < LevelAbsent; }
  // "出" lasts one run: it is stored as "欠".
  int32_t RefSaveLevel() const { return ItsLevel == LevelToday ? LevelAbsent : ItsLevel; }

 private:
  int32_t ItsID;
  std::string ItsName;
  int32_t ItsLevel;
};
