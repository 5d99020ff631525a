/*
 * Counts the games of one ordered pair under one type. SetRecord overwrites the three counters,
 * while ResistRecord and MergeRecord add with saturation.
 */
#include "roster/GamePlayerEntryRecord.h"

#include <limits>

#include "common/MatchTypes.h"

namespace {
int32_t SaturatedSum(int32_t a, int32_t b) {
  int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // On overflow the true sum lies beyond the limit on the side of b's sign: 2147483647 + 1 answers
  // 2147483647, and -2147483648 + (-1) answers -2147483648.
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
}  // namespace

void GamePlayerEntryRecord::ResistRecord(int32_t result) {
  if (result == ResultFirstWon) RecordWin0 = SaturatedSum(RecordWin0, 1);
  else if (result == ResultSecondWon) RecordWin1 = SaturatedSum(RecordWin1, 1);
  else RecordDraw = SaturatedSum(RecordDraw, 1);
}

void GamePlayerEntryRecord::SetRecord(int32_t win0, int32_t win1, int32_t draw) {
  RecordWin0 = win0;
  RecordWin1 = win1;
  RecordDraw = draw;
}

void GamePlayerEntryRecord::MergeRecord(int32_t win0, int32_t win1, int32_t draw) {
  RecordWin0 = SaturatedSum(RecordWin0, win0);
  RecordWin1 = SaturatedSum(RecordWin1, win1);
  RecordDraw = SaturatedSum(RecordDraw, draw);
}
