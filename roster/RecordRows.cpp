/*
 * Builds the record list's rows for one roster player and formats each row's cells. MakeRecordRows
 * scans every record, keeps those where exactly one side is the player, and sorts them.
 * RecordRowCells then reads the record again by its index and shows the numbers from the player's
 * side.
 */
#include "roster/RecordRows.h"

#include <algorithm>
#include <tuple>

#include "common/MatchTypes.h"
#include "roster/GamePlayerEntryModel.h"

std::vector<RecordRow> MakeRecordRows(const GamePlayerEntryModel& model, int32_t selected) {
  std::vector<RecordRow> rows;
  const std::vector<PlayerEntry>& roster = model.HumanPlayers();
  // An out-of-range index or an empty roster slot gives no rows.
  if (selected < 0 || static_cast<std::size_t>(selected) >= roster.size() || !roster[selected]) return rows;
  const int32_t me = roster[selected]->RefID();
  const std::vector<GamePlayerEntryRecord>& records = model.GameRecords();
  for (std::size_t r = 0; r < records.size(); ++r) {
    const GamePlayerEntryRecord& record = records[r];
    int32_t opponent;
    int32_t turn;
    // The player's turn follows from which side holds its ID, and the opponent is the other side.
    if (record.RefID0() == me) {
      if (record.RefID1() == me) continue;
      opponent = model.GetEntryOrder(record.RefID1());
      turn = TurnFirst;
    } else if (record.RefID1() == me) {
      opponent = model.GetEntryOrder(record.RefID0());
      turn = TurnSecond;
    } else {
      continue;
    }
    // An opponent whose display order is negative is skipped.
    if (opponent < 0) continue;
    rows.push_back({static_cast<int32_t>(r), opponent, record.RefType(), turn});
  }
  // The roster holds one record per triple, so no two rows compare equal on the first
  // three; the record index only makes the order total.
  std::sort(rows.begin(), rows.end(), [](const RecordRow& a, const RecordRow& b) {
    return std::tie(a.opponent, a.type, a.turn, a.record) < std::tie(b.opponent, b.type, b.turn, b.record);
  });
  return rows;
}

QStringList RecordRowCells(const GamePlayerEntryModel& model, const RecordRow& row, int32_t k) {
  const GamePlayerEntryRecord& record = model.GameRecords()[row.record];
  const GamePlayerEntryObject* opponent = model.EntryOrderToEntry(row.opponent);
  const std::vector<std::string>& types = model.GameTypes();
  // When the player moved second, the two win counts swap: with win0 3 and win1 5, the row shows 5
  // won and 3 lost.
  const bool first = row.turn == TurnFirst;
  // k counts from 0, and widening it before adding 1 keeps the number from overflowing.
  return {QString::number(int64_t{k} + 1),
          opponent ? QString::fromStdString(opponent->RefName()) : QString(),
          row.type >= 0 && static_cast<std::size_t>(row.type) < types.size()
              ? QString::fromStdString(types[row.type])
              : QString(),
          first ? QStringLiteral("先＿") : QStringLiteral("＿後"),
          QString::number(first ? record.RefWin0() : record.RefWin1()),
          QString::number(first ? record.RefWin1() : record.RefWin0()),
          QString::number(record.RefDraw())};
}
