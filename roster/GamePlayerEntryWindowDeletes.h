#pragma once
#include <cstdint>

// What the settings window's three delete buttons depend on: the selected row of each
// list (-1 for none), each list's length, and "削除可".
struct DeleteState {
  int32_t playerSelection = -1;  // row 0 is the main player
  int32_t playerRows = 0;
  int32_t recordSelection = -1;
  int32_t recordRows = 0;
  bool allowDelete = false;
};

// Which of them are enabled.
struct DeleteButtons {
  bool player = false;      // the player's "削除"
  bool record = false;      // the record's "削除"
  bool allRecords = false;  // "全削除"
  bool operator==(const DeleteButtons&) const = default;
};

// "削除可" enables each deletion that has something to take: the selected player, but
// never the main player; the selected record; every listed record.
constexpr DeleteButtons EnabledDeleteButtons(const DeleteState& s) {
  if (!s.allowDelete) return {};
  return {.player = s.playerRows > 0 && s.playerSelection >= 1,
          .record = s.recordRows > 0 && s.recordSelection >= 0,
          .allRecords = s.recordRows > 0};
}
