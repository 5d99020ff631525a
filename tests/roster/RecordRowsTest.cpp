// The rows of the record list, computed from a roster without any window.
#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <string>
#include <vector>

#include "RosterFixture.h"
#include "roster/RecordRows.h"

namespace {

// The list as a user reads it: one line per row, cells joined by "|".
std::vector<std::string> Listed(const GamePlayerEntryModel& model, int32_t selected) {
  std::vector<std::string> lines;
  const std::vector<RecordRow> rows = MakeRecordRows(model, selected);
  for (std::size_t k = 0; k < rows.size(); ++k)
    lines.push_back(RecordRowCells(model, rows[k], static_cast<int32_t>(k)).join("|").toStdString());
  return lines;
}

using Lines = std::vector<std::string>;

// 権兵衛 (row 0), A (1, 常), B (2, 欠), C (3, 出); records of A from both sides, against
// the computer player and against itself.
class RecordRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r.Add(1, "A", LevelAlways);
    r.Add(2, "B", LevelAbsent);
    r.Add(3, "C", LevelToday);
    r.LoadRecord(1, -1, 0, 4, 2, 1);  // A first against Mac
    r.LoadRecord(2, 1, 0, 1, 3, 0);   // B first against A
    r.LoadRecord(1, 1, 0, 5, 5, 0);   // A against itself
    r.LoadRecord(3, 2, 0, 9, 9, 9);   // without A
    r.LoadRecord(1, 2, 0, 3, 1, 0);   // A first against B
    r.LoadRecord(0, 1, 0, 2, 0, 0);   // 権兵衛 first against A
  }
  Roster r;
};

}  // namespace

TEST_F(RecordRowsTest, ByOpponentHumansInRosterOrderThenMacThenFirstBeforeSecond) {
  EXPECT_EQ(Listed(r, 1), (Lines{
                              "1|権兵衛||＿後|0|2|0",
                              "2|B||先＿|3|1|0",
                              "3|B||＿後|3|1|0",
                              "4|Mac||先＿|4|2|1",
                          }))
      << "B is at 欠 and still listed; the game against itself is not";
  const std::vector<RecordRow> rows = MakeRecordRows(r, 1);
  std::vector<int32_t> records;
  for (const RecordRow& row : rows) records.push_back(row.record);
  EXPECT_EQ(records, (std::vector<int32_t>{5, 4, 1, 0})) << "each row names the record it shows";
}

TEST_F(RecordRowsTest, EachSideCountsItsOwnWinsAndLosses) {
  EXPECT_EQ(Listed(r, 2), (Lines{"1|A||先＿|1|3|0", "2|A||＿後|1|3|0", "3|C||＿後|9|9|9"}));
  EXPECT_EQ(Listed(r, 0), (Lines{"1|A||先＿|2|0|0"}));
}

TEST_F(RecordRowsTest, TheOrderFollowsTheRosterNotThePlayerSet) {
  r.ExchangeHumanPlayers(2, 3);  // C above B
  r.Add(4, "D", LevelAbsent);
  r.LoadRecord(4, 1, 0, 0, 1, 0);
  EXPECT_EQ(Listed(r, 1), (Lines{"1|権兵衛||＿後|0|2|0", "2|B||先＿|3|1|0", "3|B||＿後|3|1|0",
                                 "4|D||＿後|1|0|0", "5|Mac||先＿|4|2|1"}));
  r.ExchangeHumanPlayers(3, 4);  // D above B
  EXPECT_EQ(Listed(r, 1)[1], "2|D||＿後|1|0|0");
}

TEST_F(RecordRowsTest, RowsAgainstPlayersNoLongerThereAreLeftOut) {
  r.RemoveHumanPlayer(2);  // B
  EXPECT_EQ(Listed(r, 1), (Lines{"1|権兵衛||＿後|0|2|0", "2|Mac||先＿|4|2|1"}));
  EXPECT_TRUE(Listed(r, 2).empty()) << "row 2 is C now, who met only B";
  r.RemoveHumanPlayer(2);
  r.LoadRecord(1, -2, 0, 1, 1, 1);  // a computer player this run does not define
  r.LoadRecord(1, 3, 0, 1, 1, 1);   // an ID nobody has any more
  EXPECT_EQ(Listed(r, 1), (Lines{"1|権兵衛||＿後|0|2|0", "2|Mac||先＿|4|2|1"}));
}

TEST_F(RecordRowsTest, NothingIsListedWithoutAPlayerOrWithoutRecords) {
  for (int32_t selected : {-1, 4, 99}) EXPECT_TRUE(MakeRecordRows(r, selected).empty()) << selected;
  Roster empty;
  EXPECT_TRUE(MakeRecordRows(empty, 0).empty());
}

TEST_F(RecordRowsTest, AnEmptyNameGivesAnEmptyCellAndTheGameTypeNamesItsColumn) {
  r.HumanPlayers()[2]->SetName("");
  r.DefineGameType("普通\r速い");
  r.LoadRecord(1, 2, 1, 0, 0, 0);
  EXPECT_EQ(Listed(r, 1), (Lines{"1|権兵衛|普通|＿後|0|2|0", "2||普通|先＿|3|1|0", "3||普通|＿後|3|1|0",
                                 "4||速い|先＿|0|0|0", "5|Mac|普通|先＿|4|2|1"}));
}

// A hand-edited type outside 0 .. 999 would push the opponent out of the sort key's
// integer part; carried apart, the opponent stays right and types still sort.
TEST_F(RecordRowsTest, OddGameTypesListTheRightOpponent) {
  Roster odd;
  odd.Add(1, "A", LevelAlways);
  odd.Add(2, "B", LevelAlways);
  odd.LoadRecord(1, 2, 1000, 1, 0, 0);
  odd.LoadRecord(1, -1, -5, 2, 0, 0);
  odd.LoadRecord(2, 1, 2500, 3, 0, 0);
  odd.LoadRecord(1, 2, -2147483647 - 1, 4, 0, 0);
  odd.LoadRecord(1, 0, 2147483647, 5, 0, 0);
  EXPECT_EQ(Listed(odd, 1), (Lines{"1|権兵衛||先＿|5|0|0", "2|B||先＿|4|0|0", "3|B||先＿|1|0|0",
                                   "4|B||＿後|0|3|0", "5|Mac||先＿|2|0|0"}));
}

// For the game types the program makes, the rows are those of a key o + t/1000 (plus
// half a step for the second turn) sorted by exchanges, as the list was first defined.
TEST(RecordRows, MatchTheKeySortForGameTypesUpTo999) {
  std::mt19937 random(12345);
  for (int round = 0; round < 50; ++round) {
    Roster r;
    const int players = 1 + static_cast<int>(random() % 8);
    for (int id = 1; id <= players; ++id) r.Add(id, "P" + std::to_string(id), LevelAlways);
    const int records = static_cast<int>(random() % 40);
    for (int i = 0; i < records; ++i) {
      const auto pick = [&] { return static_cast<int32_t>(random() % (players + 3)) - 1; };  // -1 .. players+1
      r.LoadRecord(pick(), pick(), static_cast<int32_t>(random() % 3 == 0 ? random() % 1000 : 0),
                   static_cast<int32_t>(random() % 9), static_cast<int32_t>(random() % 9), 0);
    }
    for (int32_t selected = 0; selected <= players; ++selected) {
      const int32_t me = r.HumanPlayers()[selected]->RefID();
      std::vector<int32_t> selection;
      std::vector<double> keys;
      for (std::size_t k = 0; k < r.GameRecords().size(); ++k) {
        const GamePlayerEntryRecord& rec = r.GameRecords()[k];
        int32_t o;
        double key;
        if (rec.RefID0() == me) {
          if (rec.RefID1() == me) continue;
          o = r.GetEntryOrder(rec.RefID1());
          key = o + rec.RefType() * 0.001;
        } else if (rec.RefID1() == me) {
          o = r.GetEntryOrder(rec.RefID0());
          key = (o + rec.RefType() * 0.001) + 0.0005;
        } else {
          continue;
        }
        if (o < 0) continue;
        selection.push_back(static_cast<int32_t>(k));
        keys.push_back(key);
      }
      for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
          if (keys[j] < keys[i]) {
            std::swap(keys[i], keys[j]);
            std::swap(selection[i], selection[j]);
          }
      std::vector<int32_t> rows;
      for (const RecordRow& row : MakeRecordRows(r, selected)) rows.push_back(row.record);
      ASSERT_EQ(rows, selection) << "round " << round << ", player " << selected;
    }
  }
}
