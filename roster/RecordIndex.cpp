/*
 * Keeps a power-of-two table of record positions, probed linearly from the hash's low bits and
 * tagged with its high half. Add and Rebuild fill it, Grow keeps it at most half full, and Find
 * checks the record array only on a tag match, so positions must match that array.
 */
#include "roster/RecordIndex.h"

namespace {
constexpr int32_t Free = -1;
}

uint64_t RecordIndex::Hash(int32_t id0, int32_t id1, int32_t type) {
  // splitmix64's finaliser over the three values packed together.
  uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(id0)) << 32 | static_cast<uint32_t>(id1)) ^
               (static_cast<uint64_t>(static_cast<uint32_t>(type)) * 0x9E3779B97F4A7C15ull);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

int32_t RecordIndex::Find(const std::vector<GamePlayerEntryRecord>& records, int32_t id0, int32_t id1,
                          int32_t type) const {
  // An index never grown has no slots, and answering here keeps the mask below from wrapping
  // round.
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  const uint64_t hash = Hash(id0, id1, type);
  const auto tag = static_cast<uint32_t>(hash >> 32);
  // The probe always ends at a free slot, because Grow keeps at least twice as many slots as
  // entries.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot.position == Free) return -1;
    if (slot.tag != tag) continue;
    const GamePlayerEntryRecord& r = records[slot.position];
    if (r.RefID0() == id0 && r.RefID1() == id1 && r.RefType() == type) return slot.position;
  }
}

// From empty, the first Add grows to 16 slots; the ninth needs 18 and grows to 32.
void RecordIndex::Add(const std::vector<GamePlayerEntryRecord>& records, int32_t position) {
  // At most half full, so a probe meets a free slot soon.
  if ((count_ + 1) * 2 > slots_.size()) Grow(records, count_ + 1);
  const GamePlayerEntryRecord& r = records[position];
  Insert(Hash(r.RefID0(), r.RefID1(), r.RefType()), position);
  ++count_;
}

void RecordIndex::Rebuild(const std::vector<GamePlayerEntryRecord>& records) {
  slots_.clear();
  count_ = 0;
  // After the clear, Grow always allocates: for 20 records the size goes 16, 32, then 64.
  Grow(records, records.size());
  for (std::size_t p = 0; p < records.size(); ++p) {
    const GamePlayerEntryRecord& r = records[p];
    Insert(Hash(r.RefID0(), r.RefID1(), r.RefType()), static_cast<int32_t>(p));
  }
  count_ = records.size();
}

void RecordIndex::Grow(const std::vector<GamePlayerEntryRecord>& records, std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  // A request the current table already covers leaves it as it is, so Reserve never shrinks it.
  if (size <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot{Free, 0});
  for (const Slot& slot : old)
    if (slot.position != Free) {
      const GamePlayerEntryRecord& r = records[slot.position];
      Insert(Hash(r.RefID0(), r.RefID1(), r.RefType()), slot.position);
    }
}

void RecordIndex::Insert(uint64_t hash, int32_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].position != Free) i = (i + 1) & mask;
  // Takes the first free slot without looking for the same triple, so each triple must be added
  // only once.
  slots_[i] = Slot{position, static_cast<uint32_t>(hash >> 32)};
}
