#pragma once
#include <cstdint>
#include <vector>

#include "roster/GamePlayerEntryRecord.h"

// Finds a record's position in the record array by its triple (first ID, second ID,
// game type) in constant time: an open-addressing table of positions, the keys read
// from the array itself. Years of records load without a node allocated per record.
// The array holds at most one record per triple; after records are removed (positions
// shift) the index is rebuilt.
class RecordIndex {
 public:
  // The position of the record of the triple; -1 when none.
  int32_t Find(const std::vector<GamePlayerEntryRecord>& records, int32_t id0, int32_t id1,
               int32_t type) const;
  // Indexes records[position], a record whose triple is not indexed yet.
  void Add(const std::vector<GamePlayerEntryRecord>& records, int32_t position);
  void Rebuild(const std::vector<GamePlayerEntryRecord>& records);
  // Room for this many records without growing.
  void Reserve(const std::vector<GamePlayerEntryRecord>& records, std::size_t count) { Grow(records, count); }
  // A triple's hash, well mixed in every bit.
  static uint64_t Hash(int32_t id0, int32_t id1, int32_t type);

 private:
  void Grow(const std::vector<GamePlayerEntryRecord>& records, std::size_t count);
  void Insert(uint64_t hash, int32_t position);

  // A position with the hash's high half, so that a probe reads a record only when the
  // hashes agree.
  struct Slot {
    int32_t position;
    uint32_t tag;
  };
  std::vector<Slot> slots_;  // position -1 marks a free slot
  std::size_t count_ = 0;
};
