#pragma once
#include <QStringList>
#include <cstdint>
#include <vector>

class GamePlayerEntryModel;

// The rows of the record list: the records of one roster player against every other
// player still on the roster, told from that player's side, by opponent (humans in
// roster order, then the computer players), then game type, then the player's turn
// (first before second). Games against oneself and against players no longer on the
// roster are left out.
//
// Each row carries its opponent's display order itself, so a game type outside
// 0 .. 999 (an edited records file) still lists the right opponent.
struct RecordRow {
  int32_t record = 0;    // index into the model's records
  int32_t opponent = 0;  // the opponent's display order
  int32_t type = 0;      // the record's game type
  int32_t turn = 0;      // the listed player's turn in the record
};

// The rows for roster player `selected` (-1, or any index outside the roster: none).
std::vector<RecordRow> MakeRecordRows(const GamePlayerEntryModel& model, int32_t selected);

// The cells of row k: "No.", "対戦相手", "ゲーム", "手番", "勝", "負", "引分".
QStringList RecordRowCells(const GamePlayerEntryModel& model, const RecordRow& row, int32_t k);
