#include "roster/RecordsText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "roster/GamePlayerEntryModel.h"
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

  explicit Fields(std::string_view line) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      if (count < FieldsUsed) field[count] = line.substr(start, tab - start);
      ++count;
      if (tab == std::string_view::npos) return;
      start = tab + 1;
    }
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

// The lines the reading below takes for records. Room is made for these alone: a text
// of blank or damaged lines must not cost memory for every line end.
std::size_t CountRecordLines(std::string_view text) {
  std::size_t count = 0;
  std::string_view line;
  for (Lines lines(text); lines.Next(line);)
    if (line.size() >= 2 && line[0] == TagRecord[0] && line[1] == '\t') ++count;
  return count;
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
  // A count of the record lines is cheap next to growing the array and index twice.
  model.ReserveGameRecords(CountRecordLines(text));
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
