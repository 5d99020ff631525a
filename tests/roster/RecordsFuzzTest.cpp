#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RosterFixture.h"
#include "roster/RecordsText.h"

namespace {

// Everything the text of a roster says, in one line.
std::string Describe(const GamePlayerEntryModel& m) {
  std::string s = std::to_string(m.RefEntryEnable()) + " " + std::to_string(m.RefLastID()) + "|";
  for (const PlayerEntry& p : m.HumanPlayers())
    s += std::to_string(p->RefID()) + ":" + p->RefName() + ":" + std::to_string(p->RefLevel()) + " ";
  s += "|";
  for (const GamePlayerEntryRecord& r : m.GameRecords())
    for (int32_t v : {r.RefID0(), r.RefID1(), r.RefType(), r.RefWin0(), r.RefWin1(), r.RefDraw()})
      s += std::to_string(v) + ",";
  return s;
}

const char* const Numbers[] = {"2147483647", "2147483648", "-2147483648", "-2147483649",
                               "99999999999999999999", "0", "-1", "1", "3", "2", "1e9", "&H7FFFFFFF"};

// A seeded mutator of valid records texts: bytes flipped, inserted and deleted, lines
// duplicated and cut, numbers swapped for ones near the 32-bit limits.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  std::string Valid() {
    std::string text = "0\t" + std::to_string(Pick(2)) + "\t" + std::to_string(Pick(40)) + "\r";
    const int players = Pick(6), records = Pick(8);
    text += "1\t0\t権兵衛\t0\r";
    for (int i = 1; i <= players; ++i)
      text += "1\t" + std::to_string(i) + "\tP" + std::to_string(i) + "\t" + std::to_string(Pick(4)) + "\r";
    for (int i = 0; i < records; ++i)
      text += "2\t" + std::to_string(Pick(players + 2) - 1) + "\t" + std::to_string(Pick(players + 2) - 1) +
              "\t0\t" + std::to_string(Pick(100)) + "\t" + std::to_string(Pick(100)) + "\t" +
              std::to_string(Pick(3)) + "\r";
    return text;
  }

  std::string Mutate(std::string text) {
    const int edits = 1 + Pick(6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = Pick(static_cast<int>(text.size()));
      switch (Pick(7)) {
        case 0: text[at] = static_cast<char>(text[at] ^ (1 << Pick(8))); break;
        case 1: text.insert(at, 1, "\t\r\n0123-x\xE6"[Pick(10)]); break;
        case 2: text.erase(at, 1 + Pick(4)); break;
        case 3: {  // duplicate the line around `at`
          const std::size_t start = text.rfind('\r', at) == std::string::npos ? 0 : text.rfind('\r', at) + 1;
          const std::size_t end = text.find('\r', at);
          const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
          text.insert(start, line);
          break;
        }
        case 4: text.resize(at); break;  // cut
        case 5: {  // a number near the limits in place of a field
          const std::size_t tab = text.find('\t', at);
          if (tab == std::string::npos) break;
          const std::size_t end = text.find_first_of("\t\r", tab + 1);
          text.replace(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1,
                       Numbers[Pick(std::size(Numbers))]);
          break;
        }
        case 6: text.insert(at, "\r\n"); break;
      }
    }
    return text;
  }

 private:
  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  std::mt19937 rng_;
};

}  // namespace

// Run under the sanitizers by the test command: any overflow, out-of-range read or
// crash in the reader stops it.
TEST(RecordsFuzz, DamagedTextsNeverCrashAndWrittenTextsReadBackExactly) {
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    Mutator m(seed);
    const std::string text = m.Mutate(m.Valid());
    Roster fuzzed;
    ReadRecordsText(fuzzed, text);
    fuzzed.Play(0);  // bookkeeping on whatever was loaded
    const std::string written = WriteRecordsText(fuzzed);

    Roster first, second;
    ReadRecordsText(first, written);
    const std::string rewritten = WriteRecordsText(first);
    ReadRecordsText(second, rewritten);
    ASSERT_EQ(rewritten, written) << "seed " << seed;
    ASSERT_EQ(Describe(second), Describe(first)) << "seed " << seed;
  }
}
