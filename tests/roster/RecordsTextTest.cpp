/*
 * Checks the text that stores the roster. Reading splits the text into lines at CR, CR LF or LF,
 * splits each line at TABs, and reads it by its first field: 0 for the header, 1 for a player, 2
 * for a game record. Writing turns a roster back into that text. Each read goes into a fresh
 * Roster, which already holds main player 0 named 権兵衛, so every described roster starts with it.
 * The checks compare Describe's one-line summary, record counts, vector capacity, the last ID and
 * the written text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RosterFixture.h"
#include "roster/RecordsText.h"

namespace {

// The roster after reading a text at start-up, told in one line:
// "on|off last=N | id:name:level ... | id0,id1,type:win0/win1/draw ...".
std::string Describe(const GamePlayerEntryModel& m) {
  // Players are listed in HumanPlayers order and records in GameRecords order, so each case also
  // checks the order that reading leaves.
  std::string s = std::string(m.RefEntryEnable() ? "on" : "off") + " last=" + std::to_string(m.RefLastID()) + " |";
  for (const PlayerEntry& p : m.HumanPlayers())
    s += " " + std::to_string(p->RefID()) + ":" + p->RefName() + ":" + std::to_string(p->RefLevel());
  s += " |";
  for (const GamePlayerEntryRecord& r : m.GameRecords())
    s += " " + std::to_string(r.RefID0()) + "," + std::to_string(r.RefID1()) + "," +
         std::to_string(r.RefType()) + ":" + std::to_string(r.RefWin0()) + "/" +
         std::to_string(r.RefWin1()) + "/" + std::to_string(r.RefDraw());
  return s;
}

// Uses a fresh Roster on each call, so no case sees another case's players or records.
std::string Read(const std::string& text) {
  Roster r;
  ReadRecordsText(r, text);
  return Describe(r);
}

}  // namespace

TEST(RecordsText, ReadsLineByLineSkippingWhatItCannotUse) {
  // Worked rows: under "an unknown tag", only a first field of exactly 0, 1 or 2 counts, so lines
  // starting "3", "01" or " 1" are dropped. "only 1 switches the roster on" leaves the header 0,
  // 2, 9 off but still sets last=9. "ID 0 renames the main player" takes the name ボス but keeps
  // level 0 instead of the line's 3. A player line with only an ID gives an empty name and level
  // 0.
  struct Case {
    const char* name;
    std::string text;
    // The Describe line expected after reading text.
    std::string roster;
  } cases[] = {
      {"the default text", "0\t0\t0\r", "off last=0 | 0:権兵衛:0 |"},
      {"no final CR", "0\t1\t2\r1\t1\tX\t1", "on last=2 | 0:権兵衛:0 1:X:1 |"},
      {"empty lines", "0\t1\t2\r\r\r1\t1\tX\t1\r\r", "on last=2 | 0:権兵衛:0 1:X:1 |"},
      {"a line without a TAB", "0\t1\t2\r1\r1 1 X 1\r1\t1\tX\t1\r", "on last=2 | 0:権兵衛:0 1:X:1 |"},
      {"an unknown tag", "0\t1\t2\r3\t1\tX\t1\r01\t1\tX\t1\r 1\t1\tX\t1\r", "on last=2 | 0:権兵衛:0 |"},
      {"a player line with two fields", "1\t5\r", "off last=5 | 0:権兵衛:0 5::0 |"},
      {"ID 0 renames the main player and keeps its level", "1\t0\tボス\t3\r",
       "off last=0 | 0:ボス:0 |"},
      {"a negative player ID is skipped", "1\t-1\tMac2\t0\r", "off last=0 | 0:権兵衛:0 |"},
      {"only 1 switches the roster on", "0\t2\t9\r", "off last=9 |"
                                                     " 0:権兵衛:0 |"},
      {"any header saying 1 switches it on; the last one sets the ID", "0\t1\t4\r0\t0\t3\r",
       "on last=3 | 0:権兵衛:0 |"},
      {"levels are kept as read", "1\t1\tA\t2\r1\t2\tB\t-4\r1\t3\tC\tx\r",
       "off last=3 | 0:権兵衛:0 1:A:2 2:B:-4 3:C:0 |"},
      {"repeated record lines are added together",
       "2\t1\t-1\t0\t3\t1\t0\r2\t1\t-1\t0\t1\t1\t2\r", "off last=1 | 0:権兵衛:0 | 1,-1,0:4/2/2"},
      {"numbers read as the settings do", "2\t1x\t -1\t0.9\t3e1\t&H10\tz\r",
       "off last=1 | 0:権兵衛:0 | 1,-1,0:30/16/0"},
      {"missing record fields read as 0", "2\t4\r", "off last=4 | 0:権兵衛:0 | 4,0,0:0/0/0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.roster) << c.name;
}

// The same roster written with CR, CR LF or bare LF must read the same. In a text that contains
// CR, an LF does not end a line: it stays inside the field and is stored as a space, so "A\nB"
// becomes the name "A B".
TEST(RecordsText, HandEditedLineEndsAreReadWhole) {
  const std::string roster = "on last=2 | 0:権兵衛:0 1:X:1 2:Y:3 | 1,-1,0:4/2/0";
  EXPECT_EQ(Read("0\t1\t2\r1\t0\t権兵衛\t0\r1\t1\tX\t1\r1\t2\tY\t3\r2\t1\t-1\t0\t4\t2\t0\r"), roster);
  EXPECT_EQ(Read("0\t1\t2\r\n1\t0\t権兵衛\t0\r\n1\t1\tX\t1\r\n1\t2\tY\t3\r\n2\t1\t-1\t0\t4\t2\t0\r\n"), roster)
      << "CR LF";
  EXPECT_EQ(Read("0\t1\t2\n1\t0\t権兵衛\t0\n1\t1\tX\t1\n1\t2\tY\t3\n2\t1\t-1\t0\t4\t2\t0"), roster)
      << "LF alone, in a text without CR";
  EXPECT_EQ(Read("0\t1\t2\r1\t1\tA\nB\t1\r"), "on last=2 | 0:権兵衛:0 1:A B:1 |")
      << "an LF inside a CR text is part of a name, and stored as a space";
}

// A records file of blank lines once reserved a record and index slots for every line
// end: 60 MB of CR took over a gigabyte. Room is made for the record lines alone.
TEST(RecordsText, MakesRoomOnlyForTheRecordLinesItHolds) {
  // 100000 bare line ends of each kind; the CR LF text has 50000 pairs, so it is also 100000
  // characters long.
  const std::string crs(100000, '\r'), lfs(100000, '\n');
  std::string crlfs;
  for (int i = 0; i < 50000; ++i) crlfs += "\r\n";
  // Two distinct record lines (1 against -1, and 2 against 1, both type 0), each making one
  // record.
  const std::string a = "2\t1\t-1\t0\t1\t0\t0", b = "2\t2\t1\t0\t0\t1\t0";
  struct Case {
    const char* name;
    std::string text;
    std::size_t recordLines;  // each of a triple of its own
  } cases[] = {
      {"bare CRs", crs, 0},
      {"bare LFs", lfs, 0},
      {"CR LFs", crlfs, 0},
      {"a header and players among CRs", "0\t1\t2" + crs + "1\t1\tA\t1" + crs + "1\t2\tB\t1\r", 0},
      {"records among CRs", crs + a + crs + b + crs, 2},
      {"records among CR LFs", "0\t1\t2\r\n" + crlfs + a + "\r\n" + crlfs + b, 2},
      {"records among LFs", lfs + a + lfs + b + "\n", 2},
      {"the first line a record", a + "\r" + b + crs, 2},
      {"lines that only look like records",
       crs + "2\r20\t1\t2\r 2\t1\t2\r2 \t1\r1\t2\tB\n2\t1\r\n\n2\t1\t2\r" + crlfs + "\n2\t3\t4", 0},
  };
  // A capacity no larger than the record count shows that no room was reserved for each line end;
  // with zero record lines the capacity must be 0.
  for (const Case& c : cases) {
    Roster r;
    ReadRecordsText(r, c.text);
    EXPECT_EQ(r.GameRecords().size(), c.recordLines) << c.name;
    EXPECT_LE(r.GameRecords().capacity(), c.recordLines) << c.name;
  }
  Roster r;
  ReadRecordsText(r, crs + a + "\r" + a + "\r" + b + "\r");
  // Reading a twice merges its single wins into 2/0/0, while b stays 0/1/0, and the capacity stays
  // within the three record lines read.
  EXPECT_EQ(Describe(r), "off last=2 | 0:権兵衛:0 | 1,-1,0:2/0/0 2,1,0:0/1/0")
      << "repeated record lines still add together";
  EXPECT_LE(r.GameRecords().capacity(), 3u);

  // Repeated record lines merge into one record each: 60 MB of "2", TAB, CR once made
  // room for twenty million records. Room follows the records kept, at most twice them
  // (what growing record by record may leave), however the repeats are spelled.
  const auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string a1 = a + "\r", b1 = b + "\r";
  // padded opens with four spellings of the triple 1,-1,0: a plus sign, a leading blank, a minus
  // zero and a trailing blank.
  std::string counters, fractions, padded = "2\t+1\t-1\t0\r2\t 1\t-1\t0\r2\t1\t-1\t-0\r2\t1\t-1\t0 \r",
                                   exponents, saturated, eachTwice;
  for (int i = 0; i < 100000; ++i) {
    // counters: the triple 1,-1,0 100000 times with win0 = i, so every line merges into one record
    // whatever its counters.
    counters += "2\t1\t-1\t0\t" + std::to_string(i) + "\t0\t0\r";
    // fractions: "0.i" and "1.i" truncate to 0 and 1, just as "0.9" read as type 0 above, so both
    // lines of each pair name the triple 1,-1,0.
    fractions += "2\t1\t-1\t0." + std::to_string(i) + "\r2\t1." + std::to_string(i) + "\t-1\t0\r";
  }
  for (int i = 1; i <= 200; ++i) {
    padded += "2\t" + std::string(i, '0') + "1\t-1\t" + std::string(i, '0') + "\r";
    // exponents: "1" followed by i zeros, times e-i, is exactly 1, so each line is type 1 and
    // merges with the plain "2\t1\t-1\t1" line placed before them.
    exponents += "2\t1\t-1\t1" + std::string(i, '0') + "e-" + std::to_string(i) + "\r";
    // saturated: every ID above 2147483647 is clamped to the 32-bit maximum, so 200 different
    // numbers give one triple.
    saturated += "2\t" + std::to_string(2147483647LL + i) + "\t-1\t0\r";
  }
  for (int i = 1; i <= 1000; ++i) {
    // eachTwice: 1000 distinct triples, each line written twice in a row, so 1000 records are
    // expected with a capacity of at most 2000.
    const std::string line = "2\t" + std::to_string(i) + "\t-1\t0\t1\t0\t0\r";
    eachTwice += line + line;
  }
  struct Repeats {
    const char* name;
    std::string text;
    std::size_t records;
  } repeats[] = {
      {"a bare record line, CR", times("2\t\r", 100000), 1},
      {"a bare record line, LF", times("2\t\n", 100000), 1},
      {"one whole line", times(a1, 100000), 1},
      {"two lines taking turns", times(a1 + b1, 50000), 2},
      {"one triple, the counters changing", counters, 1},
      {"one triple, fractions", fractions, 1},
      {"0,0,0 with fields left empty", "2\t\t\t\r2\t0\t\t\r2\t\t0\t\r2\t\t\t0\r2\t0\t0\t\r2\t0\t0\t0\r", 1},
      {"one triple, signs, blanks and leading zeros", padded, 1},
      {"one triple, the type 1 with an exponent", "2\t1\t-1\t1\r" + exponents, 1},
      {"one ID beyond 32 bits, spelled many ways", saturated, 1},
      {"one triple among its spellings", a1 + fractions + padded + "2\t1\t-1\r" + a1, 1},
      {"every record twice", eachTwice, 1000},
  };
  for (const Repeats& c : repeats) {
    Roster kept;
    ReadRecordsText(kept, c.text);
    EXPECT_EQ(kept.GameRecords().size(), c.records) << c.name;
    // For the 100000-line repeats, this bounds the capacity at 2 or 4 rather than the line count.
    EXPECT_LE(kept.GameRecords().capacity(), 2 * c.records) << c.name;
  }
}

// After reading, the last ID is the largest of the header value and every player and record ID,
// and is never below 0. For example, header 1 with player 3 gives 3, and records naming 1, 12, -5
// and -9 give 12.
TEST(RecordsText, TheLastIDCoversEveryIDLoaded) {
  struct Case {
    const char* name;
    std::string text;
    int32_t last;
  } cases[] = {
      {"the header's value when it is the highest", "0\t0\t9\r1\t3\tA\t1\r", 9},
      {"a low header", "0\t0\t1\r1\t3\tA\t1\r", 3},
      {"a missing header", "1\t3\tA\t1\r", 3},
      {"a negative header", "0\t0\t-7\r", 0},
      {"IDs in records", "0\t0\t2\r2\t1\t12\t0\t1\t0\t0\r2\t-5\t-9\t0\t1\t0\t0\r", 12},
      {"a header at the 32-bit limit", "0\t0\t99999999999\r", std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    Roster r;
    ReadRecordsText(r, c.text);
    EXPECT_EQ(r.RefLastID(), c.last) << c.name;
  }
  Roster r;
  ReadRecordsText(r, "0\t0\t0\r1\t2147483647\tTop\t1\r");
  // Player 2147483647 uses the top of the 32-bit range, so NewHumanPlayer has no higher ID to give
  // and returns null.
  EXPECT_EQ(r.NewHumanPlayer(), nullptr) << "no ID left after the largest one";
}

// Merged counters saturate: 2147483000 + 2000 clamps to 2147483647, -2147483000 + -2000 clamps to
// -2147483648, and 5 + -5 gives 0.
TEST(RecordsText, SaturatesCountersWhenMergingNearTheLimit) {
  EXPECT_EQ(Read("2\t1\t2\t0\t2147483000\t-2147483000\t5\r2\t1\t2\t0\t2000\t-2000\t-5\r"),
            "off last=2 | 0:権兵衛:0 | 1,2,0:2147483647/-2147483648/0");
}

// Players are written in roster order 0, 3, 1, 4, not in ID order; LevelToday and LevelAbsent both
// appear as 3 here, and the empty name stays an empty field. The records naming player 7 or
// computer player -2 are left out of the text, while 1 against -1 and 0 against 0 are written.
TEST(RecordsText, WritesPlayersInRosterOrderAndOnlyRecordsOfExistingPlayers) {
  Roster r;
  r.SetEntryEnable(true);
  r.SetLastID(4);
  r.HumanPlayers()[0]->SetName("権兵衛");
  r.Add(3, "C", LevelToday);
  r.Add(1, "A", -4);
  r.Add(4, "", LevelAbsent);
  r.LoadRecord(1, -1, 0, 4, 2, 0);
  r.LoadRecord(3, 7, 0, 1, 1, 1);   // 7 names nobody
  r.LoadRecord(-2, 0, 0, 1, 0, 0);  // no computer player -2
  // The main player against itself is still written, since player 0 exists.
  r.LoadRecord(0, 0, 0, 0, 1, 0);
  EXPECT_EQ(WriteRecordsText(r),
            "0\t1\t4\r"
            "1\t0\t権兵衛\t0\r"
            "1\t3\tC\t3\r"
            "1\t1\tA\t-4\r"
            "1\t4\t\t3\r"
            "2\t1\t-1\t0\t4\t2\t0\r"
            "2\t0\t0\t0\t0\t1\t0\r");
}

// StoredPlayerName turns each TAB, CR and LF into one space and leaves every other character
// alone, so "line\r\nend" becomes "line  end" with two spaces.
TEST(RecordsText, NamesNeverSplitTheirFieldOrLine) {
  EXPECT_EQ(StoredPlayerName("a\tb\rc\nd"), "a b c d");
  EXPECT_EQ(StoredPlayerName("名前 そのまま"), "名前 そのまま");
  Roster r;
  r.Add(1, "tab\there", LevelAlways);
  r.HumanPlayers()[0]->SetName("line\r\nend");
  const std::string text = WriteRecordsText(r);
  EXPECT_EQ(text, "0\t0\t0\r1\t0\tline  end\t0\r1\t1\ttab here\t1\r");
  Roster back;
  ReadRecordsText(back, text);
  EXPECT_EQ(back.HumanPlayers()[1]->RefName(), "tab here");
  // Reading the text back raises the last ID from the header's 0 to 1, because player 1 was
  // loaded.
  EXPECT_EQ(WriteRecordsText(back), "0\t0\t1\r1\t0\tline  end\t0\r1\t1\ttab here\t1\r")
      << "read back whole; the last ID now covers player 1";
}
