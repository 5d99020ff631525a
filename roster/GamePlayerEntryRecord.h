#pragma once
#include <cstdint>

// The games of one ordered pair of players under one game type: (A, B) and (B, A) are
// two records, and a player may meet itself. The counters stop at the 32-bit limits
// instead of wrapping: years of games, or an edited file, must not turn a count
// negative.
class GamePlayerEntryRecord {
 public:
  GamePlayerEntryRecord(int32_t id0, int32_t id1, int32_t type)
      : ItsID0(id0), ItsID1(id1), ItsType(type) {}

  // Counts one game: ResultFirstWon, ResultSecondWon, anything else a draw.
  void ResistRecord(int32_t result);
  int32_t RefID0() const { return ItsID0; }
  int32_t RefID1() const { return ItsID1; }
  int32_t RefType() const { return ItsType; }
  int32_t RefWin0() const { return RecordWin0; }
  int32_t RefWin1() const { return RecordWin1; }
  int32_t RefDraw() const { return RecordDraw; }
  void SetRecord(int32_t win0, int32_t win1, int32_t draw);
  void MergeRecord(int32_t win0, int32_t win1, int32_t draw);

 private:
  int32_t ItsID0;  // held TurnFirst
  int32_t ItsID1;  // held TurnSecond
  int32_t ItsType;
  int32_t RecordWin0 = 0;
  int32_t RecordWin1 = 0;
  int32_t RecordDraw = 0;
};
