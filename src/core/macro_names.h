// The set of known macro names: the names of the macro file and of every
// #define met in the run. A run over a large tree meets millions of #define
// lines, so the set keeps no text: each distinct name is held as a 64-bit hash
// (two different names share one with a chance of about one in 10^19), eight
// bytes per name in an open-addressing table. Names added are queued and
// entered in batches whose table slots are fetched ahead; a lookup enters the
// queue first, so it sees every name added before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class MacroNames {
 public:
  MacroNames() = default;
  MacroNames(const MacroNames&) = delete;
  MacroNames& operator=(const MacroNames&) = delete;
  ~MacroNames() { Clear(); }

  void Add(std::string_view name);
  bool Contains(std::string_view name);
  // The hash by which a name is held, and a lookup by it that enters no
  // queued name (the caller has entered them: Size() does).
  static uint64_t Hash(std::string_view name);
  bool ContainsHash(uint64_t hash) const;
  // A name given by its hash; the lookup of one after entering the queue.
  void AddHash(uint64_t hash);
  bool ContainsEntered(uint64_t hash) {
    Flush();
    return ContainsHash(hash);
  }
  // Empties the set; a small table is kept for the next names.
  void Reset();
  // Distinct names held.
  size_t Size();
  void Clear();

 private:
  void Flush();
  void Insert(uint64_t hash);
  void Grow();

  // The table: a power of two of slots, 0 for an empty one. Large tables are
  // mapped from the system directly, in huge pages where it has them, so
  // that their random accesses stay cheap.
  uint64_t* slots_ = nullptr;
  size_t size_ = 0;
  std::vector<uint64_t> queue_;  // hashes not entered yet
  size_t count_ = 0;
};
