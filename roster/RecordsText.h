#pragma once
#include <string>
#include <string_view>

class GamePlayerEntryModel;

// The records text: lines of TAB-separated fields, each line ending in CR, tagged
// "0" (header: roster switch, last ID), "1" (a registered player: ID, name, level) and
// "2" (a record: first ID, second ID, game type, first's wins, second's wins, draws).
// No escapes exist, so a stored name never holds a TAB, CR or LF.

// Roster off, last ID 0, no players, no records. A stored text shorter than this is
// not read at all.
inline constexpr std::string_view DefaultRecordsText = "0\t0\t0\r";

// A name as the roster keeps it: every TAB, CR and LF replaced by a space, so that it
// cannot split its field or its line.
std::string StoredPlayerName(std::string_view name);

// Adds what the text holds to the model. Unusable lines are skipped one by one; numbers
// read as the settings file reads them. Lines end in CR, CR LF, or, in a text holding
// no CR at all, LF. Afterwards the last ID is at least every ID loaded, so no new player
// can be given an ID that is already in use.
void ReadRecordsText(GamePlayerEntryModel& model, std::string_view text);

// The model's text: the header, every registered player in roster order (the main
// player first), and each record whose two players exist.
std::string WriteRecordsText(const GamePlayerEntryModel& model);
