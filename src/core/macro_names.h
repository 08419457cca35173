// The set of known macro names: the names of the macro file and of every
// #define met in the run. A run over a large tree meets millions of #define
// lines, so the set keeps no text: each distinct name is held as a 64-bit hash
// (two different names share one with a chance of about one in 10^19), eight
// bytes per name in an open-addressing table. Names added are queued and
// entered in batches whose table slots are fetched ahead; a lookup enters the
// queue first, so it sees every name added before it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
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

// The #define names of the run's files, each with the place in the list of
// the first file that defines it, so that a file asks only for the names of
// the files before it, whatever order the files are parsed in. Any thread
// adds (under the lock of the part a name goes to) and looks up (without a
// lock). The table is split into parts by the top bits of the hashes. The
// first tables of the parts are made at the first name, in one block sized
// for the names the run may bring (Expect) and mapped from the system, so
// that only the pages where names go are touched; a part that has no name
// has no table, so a run without #define touches nothing, and a lookup
// there is one load. A part that fills gets a larger table; the smaller
// one stays (a lookup may still be reading it) until the set goes.
class FileMacroNames {
 public:
  // first_slots: the slots of a part's first table (a power of two).
  explicit FileMacroNames(size_t first_slots = 16);
  ~FileMacroNames();
  FileMacroNames(const FileMacroNames&) = delete;
  FileMacroNames& operator=(const FileMacroNames&) = delete;

  // The names the run may bring: the parts' first tables are made for their
  // share of them (before the first name is added; a guess too small only
  // makes parts grow).
  void Expect(uint64_t names);
  // Notes that file `file` defines the names (by their hashes).
  void Add(const uint64_t* hashes, size_t n, uint32_t file);
  // Whether a file before file `file` defines the name. A name added by
  // another thread at the same moment may be missed, never one added
  // before the call began.
  bool DefinedBefore(uint64_t hash, uint32_t file) const;

 private:
  struct Table;
  struct Part;
  static constexpr int kPartShift = 54;  // a part is chosen by the top bits of a hash
  static constexpr size_t kParts = size_t{1} << (64 - kPartShift);
  void MakeFirstTables();
  size_t first_slots_;
  std::atomic<bool> any_{false};  // a name was added
  Part* parts_ = nullptr;  // with the first tables
  // The first tables are made once, by the first thread that adds names
  // (under the lock; a thread that cannot make them throws, and the next
  // one tries again).
  std::mutex first_lock_;
  std::atomic<bool> first_made_{false};
  void* first_block_ = nullptr;  // the first tables of every part
  size_t first_bytes_ = 0;
};

// The #define names a file's parse looks up: those of the macro file, known
// before any file (each refuses a function, as a function-like #define
// does), and those of the run's files, by the file that defines them. The
// macro file's set does not change once the files are read.
struct KnownMacros {
  MacroNames from_macro_file;
  FileMacroNames names, function_names;
};
