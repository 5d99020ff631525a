#include "roster/RecordsText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <vector>

#include "roster/GamePlayerEntryModel.h"
#include "roster/RecordIndex.h"
#include "toolkit/NumberText.h"

namespace {

constexpr char TagHeader[] = "0";
constexpr char TagPlayer[] = "1";
constexpr char TagRecord[] = "2";
constexpr std::size_t FieldsUsed = 7;

// The first fields of a line, split at TAB; a missing field reads as the empty text.
struct Fields {
  std::array<std::string_view, FieldsUsed> field{};
  std::size_t count = 0;

  // A byte loop: fields are a few characters, too short to gain from a search call.
  explicit Fields(std::string_view line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\t') continue;
      if (count < FieldsUsed) field[count] = std::string_view(line.data() + start, i - start);
      ++count;
      start = i + 1;
    }
    if (count < FieldsUsed) field[count] = std::string_view(line.data() + start, line.size() - start);
    ++count;
  }
  // Counted from 1.
  std::string_view operator[](std::size_t k) const { return k - 1 < FieldsUsed ? field[k - 1] : ""; }
  int32_t Number(std::size_t k) const { return ValInt32((*this)[k]); }
};

// Splits a text into lines by the line ends it uses.
class Lines {
 public:
  explicit Lines(std::string_view text)
      : text_(text), end_(text.find('\r') == std::string_view::npos ? '\n' : '\r') {}

  bool Next(std::string_view& line) {
    if (text_.empty()) return false;
    const std::size_t end = text_.find(end_);
    line = text_.substr(0, end);
    if (end == std::string_view::npos) {
      text_ = {};
    } else {
      std::size_t skip = end + 1;
      if (end_ == '\r' && skip < text_.size() && text_[skip] == '\n') ++skip;  // CR LF
      text_.remove_prefix(skip);
    }
    return true;
  }

 private:
  std::string_view text_;
  char end_;
};

// A line the reading below takes for a record.
bool IsRecordLine(std::string_view line) {
  return line.size() >= 2 && line[0] == TagRecord[0] && line[1] == '\t';
}

// A record line's triple when its three fields are plain integers (an optional "-" and
// up to nine digits, each ended by TAB, the third also by the line's end): these read
// the same here as in the reading below. Other spellings ("1.5", " 1", "1e0", a missing
// field) are left out.
bool PlainTriple(std::string_view line, int32_t (&triple)[3]) {
  std::size_t i = 2;
  for (int field = 0; field < 3; ++field) {
    if (field > 0) {
      if (i == line.size() || line[i] != '\t') return false;
      ++i;
    }
    const bool negative = i < line.size() && line[i] == '-';
    const std::size_t first = negative ? ++i : i;
    int32_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < 9; ++i)
      value = value * 10 + (line[i] - '0');
    if (i == first) return false;
    triple[field] = negative ? -value : value;
  }
  return i == line.size() || line[i] == '\t';
}

// How many records to make room for before reading the text, never more than twice
// the records it makes: repeated record lines merge into one record, and a text of one
// record line repeated must not cost memory for every line. A triple whose bit in a
// bitmap of hashes is still clear has certainly not come before, so the lines that set
// a bit are a floor under the records. Once they are half the record lines or more,
// there is room for every record line; otherwise for the floor, and the arrays grow as
// records are added.
std::size_t RoomForRecords(std::string_view text) {
  std::size_t lines = 0;
  std::string_view line;
  for (Lines all(text); all.Next(line);)
    if (IsRecordLine(line)) ++lines;
  const std::size_t enough = (lines + 1) / 2;
  std::size_t bits = 64;
  while (bits < 2 * lines) bits *= 2;
  std::vector<uint64_t> seen(bits / 64);
  std::size_t fresh = 0;
  for (Lines all(text); fresh < enough && all.Next(line);) {
    int32_t triple[3];
    if (!IsRecordLine(line) || !PlainTriple(line, triple)) continue;
    const std::size_t bit = RecordIndex::Hash(triple[0], triple[1], triple[2]) & (bits - 1);
    uint64_t& word = seen[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (word & mask) continue;
    word |= mask;
    ++fresh;
  }
  return fresh >= enough ? lines : fresh;
}

void AppendNumber(std::string& out, int32_t value) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

}  // namespace

std::string StoredPlayerName(std::string_view name) {
  std::string stored(name);
  std::replace_if(stored.begin(), stored.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return stored;
}

void ReadRecordsText(GamePlayerEntryModel& model, std::string_view text) {
  // Counting ahead is cheap next to growing the array and index step by step.
  model.ReserveGameRecords(RoomForRecords(text));
  int32_t lastID = model.RefLastID();
  int32_t highestID = 0;
  std::string_view line;
  for (Lines lines(text); lines.Next(line);) {
    const Fields fields(line);
    if (fields.count < 2) continue;
    const std::string_view tag = fields[1];
    if (tag == TagHeader) {
      if (fields[2] == "1") model.SetEntryEnable(true);
      lastID = fields.Number(3);
    } else if (tag == TagPlayer) {
      const int32_t id = fields.Number(2);
      if (id == 0) {
        if (const PlayerEntry& mainPlayer = model.HumanPlayers().front())
          mainPlayer->SetName(StoredPlayerName(fields[3]));
      } else if (id > 0) {
        auto player = std::make_shared<GamePlayerEntryObject>(id);
        player->SetName(StoredPlayerName(fields[3]));
        player->SetLevel(fields.Number(4));
        model.AppendHumanPlayer(std::move(player));
        highestID = std::max(highestID, id);
      }
    } else if (tag == TagRecord) {
      const int32_t id0 = fields.Number(2), id1 = fields.Number(3);
      model.LoadRecord(id0, id1, fields.Number(4), fields.Number(5), fields.Number(6), fields.Number(7));
      highestID = std::max({highestID, id0, id1});
    }
  }
  // A damaged or hand-edited header must not let a new player take an ID that already
  // names a player or a record.
  model.SetLastID(std::max({lastID, 0, highestID}));
}

std::string WriteRecordsText(const GamePlayerEntryModel& model) {
  std::string text;
  text.reserve(64 + model.HumanPlayers().size() * 24 + model.GameRecords().size() * 24);
  text.append(TagHeader).append("\t").append(model.RefEntryEnable() ? "1" : "0").append("\t");
  AppendNumber(text, model.RefLastID());
  text += '\r';
  for (const PlayerEntry& player : model.HumanPlayers()) {
    if (!player) continue;
    text.append(TagPlayer).append("\t");
    AppendNumber(text, player->RefID());
    text.append("\t").append(StoredPlayerName(player->RefName())).append("\t");
    AppendNumber(text, player->RefSaveLevel());
    text += '\r';
  }
  for (const GamePlayerEntryRecord& record : model.GameRecords()) {
    if (!model.SarchPlayerEntry(record.RefID0()) || !model.SarchPlayerEntry(record.RefID1()))
      continue;
    text.append(TagRecord);
    for (int32_t value : {record.RefID0(), record.RefID1(), record.RefType(), record.RefWin0(),
                          record.RefWin1(), record.RefDraw()}) {
      text += '\t';
      AppendNumber(text, value);
    }
    text += '\r';
  }
  return text;
}
