// The set of known macro names, held as 64-bit hashes.
#include "core/macro_names.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "core/faults.h"

namespace {

constexpr size_t kFirstSlots = size_t{1} << 12;
constexpr size_t kBatch = 64;  // queued names entered at a time

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Eight bytes of a name as a number, the first byte lowest on every build.
uint64_t Word(const char* p) {
  uint64_t w = 0;
  memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The last bytes of a name (fewer than eight) as a number.
uint64_t Tail(const char* p, size_t n) {
  uint64_t w = 0;
  for (size_t k = 0; k < n; k++) w |= uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
  return w;
}

// A hash of the name read eight bytes at a time (the same on every build).
uint64_t HashName(std::string_view name) {
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ (name.size() * 0x100000001b3ULL);
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    h = (h ^ Word(name.data() + i)) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  h = Mix(h ^ Tail(name.data() + i, name.size() - i));
  return h != 0 ? h : 1;  // 0 marks an empty slot
}

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPartMapped = size_t{16} << 10;

// A zeroed block: from the heap when smaller than `mapped`, else mapped
// from the system (zero pages, no copy; given back whole when freed); null
// when there is no memory.
void* NewZeroed(size_t bytes, size_t mapped) {
  if (bytes < mapped) return calloc(1, bytes);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void FreeZeroed(void* p, size_t bytes, size_t mapped) {
  if (!p) return;
  if (bytes < mapped) {
    free(p);
  } else {
    munmap(p, bytes);
  }
}

// A zeroed table of n slots, advised into huge pages when large (its
// accesses are random), so that they stay cheap.
uint64_t* NewSlots(size_t n) {
  const size_t bytes = n * sizeof(uint64_t);
  void* p = SysAllocFails() ? nullptr : NewZeroed(bytes, kHugePage);
#ifdef MADV_HUGEPAGE
  if (p && bytes >= kHugePage) madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return static_cast<uint64_t*>(p);
}

void FreeSlots(uint64_t* slots, size_t n) { FreeZeroed(slots, n * sizeof(uint64_t), kHugePage); }

}  // namespace

void MacroNames::Add(std::string_view name) {
  queue_.push_back(HashName(name));
  if (queue_.size() >= kBatch) Flush();
}

bool MacroNames::Contains(std::string_view name) {
  Flush();
  if (!slots_) return false;
  const uint64_t h = HashName(name);
  const size_t mask = size_ - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    if (slots_[i] == h) return true;
    if (slots_[i] == 0) return false;
  }
}

uint64_t MacroNames::Hash(std::string_view name) { return HashName(name); }

void MacroNames::AddHash(uint64_t h) {
  queue_.push_back(h);
  if (queue_.size() >= kBatch) Flush();
}

void MacroNames::Reset() {
  if (size_ > kFirstSlots || queue_.capacity() > kBatch * 4) {
    Clear();
    return;
  }
  if (slots_) memset(slots_, 0, size_ * sizeof(uint64_t));
  queue_.clear();
  count_ = 0;
}

bool MacroNames::ContainsHash(uint64_t h) const {
  if (!slots_) return false;
  const size_t mask = size_ - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    if (slots_[i] == h) return true;
    if (slots_[i] == 0) return false;
  }
}

size_t MacroNames::Size() {
  Flush();
  return count_;
}

void MacroNames::Clear() {
  FreeSlots(slots_, size_);
  slots_ = nullptr;
  size_ = 0;
  queue_.clear();
  queue_.shrink_to_fit();
  count_ = 0;
}

void MacroNames::Flush() {
  if (queue_.empty()) return;
  if (!slots_) {
    slots_ = NewSlots(kFirstSlots);
    if (!slots_) SysOutOfMemory();
    size_ = kFirstSlots;
  }
  // The slots of the batch are fetched from memory ahead of their use.
  const size_t mask = size_ - 1;
  for (uint64_t h : queue_) __builtin_prefetch(&slots_[h & mask]);
  for (uint64_t h : queue_) Insert(h);
  queue_.clear();
}

void MacroNames::Insert(uint64_t h) {
  const size_t mask = size_ - 1;
  size_t i = h & mask;
  while (slots_[i] != 0) {
    if (slots_[i] == h) return;
    i = (i + 1) & mask;
  }
  slots_[i] = h;
  // At most two thirds of the slots are taken.
  if (++count_ * 3 > size_ * 2) Grow();
}

// The table grows fourfold: fewer tables to clear and fewer rehashes over a
// run that meets millions of names.
void MacroNames::Grow() {
  const size_t n = size_ * 4;
  uint64_t* grown = NewSlots(n);
  if (!grown) SysOutOfMemory();
  const size_t mask = n - 1;
  for (size_t k = 0; k < size_; k++) {
    const uint64_t h = slots_[k];
    if (h == 0) continue;
    size_t i = h & mask;
    while (grown[i] != 0) i = (i + 1) & mask;
    grown[i] = h;
  }
  FreeSlots(slots_, size_);
  slots_ = grown;
  size_ = n;
}

// ---- Names by the file that defines them ----

// A part's table: the hashes (0 for an empty slot) and, beside them, the
// first file of each. Slots are read without a lock: a name's file is
// stored before its hash, and a file only ever goes down.
struct FileMacroNames::Table {
  size_t size = 0;        // a power of two
  Table* older = nullptr;  // the table this one replaced, kept for lookups still in it
  uint64_t* hashes = nullptr;
  uint32_t* files = nullptr;
  bool own = false;  // made apart (a grown table): freed with the set

  static size_t Bytes(size_t n) {
    return sizeof(Table) + n * (sizeof(uint64_t) + sizeof(uint32_t));
  }
  // A grown table: header and slots in one block.
  static Table* New(size_t n) {
    void* block = SysAllocFails() ? nullptr : NewZeroed(Bytes(n), kPartMapped);
    if (!block) SysOutOfMemory();
    auto* t = static_cast<Table*>(block);
    t->size = n;
    t->older = nullptr;
    t->hashes = reinterpret_cast<uint64_t*>(t + 1);
    t->files = reinterpret_cast<uint32_t*>(t->hashes + n);
    t->own = true;
    return t;
  }
  // Frees the grown tables of a chain (the first table is the block's).
  static void Free(Table* t) {
    while (t) {
      Table* older = t->older;
      if (t->own) FreeZeroed(t, Bytes(t->size), kPartMapped);
      t = older;
    }
  }
  uint64_t HashAt(size_t i) const {
    return std::atomic_ref<uint64_t>(hashes[i]).load(std::memory_order_acquire);
  }
  uint32_t FileAt(size_t i) const {
    return std::atomic_ref<uint32_t>(files[i]).load(std::memory_order_relaxed);
  }
  // The slot of the hash: its own, or the empty one where it would go.
  size_t Find(uint64_t h) const {
    const size_t mask = size - 1;
    size_t i = h & mask;
    for (uint64_t at = HashAt(i); at != h && at != 0; at = HashAt(i)) i = (i + 1) & mask;
    return i;
  }
  void Put(size_t i, uint64_t h, uint32_t file) {
    std::atomic_ref<uint32_t>(files[i]).store(file, std::memory_order_relaxed);
    std::atomic_ref<uint64_t>(hashes[i]).store(h, std::memory_order_release);
  }
};

struct alignas(64) FileMacroNames::Part {
  std::atomic<Table*> table{nullptr};
  std::mutex lock;  // held by the thread that adds
  size_t count = 0;
  Table first;  // its slots in the block of first tables

  ~Part() { Table::Free(table.load(std::memory_order_relaxed)); }

  // Adds names of one file, keeping the first file of each.
  void Add(const uint64_t* hashes, size_t n, uint32_t file) {
    std::lock_guard<std::mutex> hold(lock);
    Table* t = table.load(std::memory_order_relaxed);
    if (!t) {
      t = &first;
      table.store(t, std::memory_order_release);
    }
    // At most three quarters of the slots are taken.
    while ((count + n) * 4 > t->size * 3) t = Grow(t);
    const size_t mask = t->size - 1;
    constexpr size_t kAhead = 16;
    for (size_t k = 0; k < n && k < kAhead; k++) __builtin_prefetch(&t->hashes[hashes[k] & mask]);
    for (size_t k = 0; k < n; k++) {
      if (k + kAhead < n) __builtin_prefetch(&t->hashes[hashes[k + kAhead] & mask]);
      const size_t i = t->Find(hashes[k]);
      if (t->HashAt(i) == 0) {
        t->Put(i, hashes[k], file);
        count++;
      } else if (file < t->FileAt(i)) {
        std::atomic_ref<uint32_t>(t->files[i]).store(file, std::memory_order_relaxed);
      }
    }
  }

  // A table four times the size with every name; lookups go to it from now
  // on, and those in the old one finish there.
  Table* Grow(Table* old) {
    Table* grown = Table::New(old->size * 4);
    const size_t mask = grown->size - 1;
    for (size_t k = 0; k < old->size; k++) {
      const uint64_t h = old->hashes[k];
      if (h == 0) continue;
      size_t i = h & mask;
      while (grown->hashes[i] != 0) i = (i + 1) & mask;
      grown->hashes[i] = h;
      grown->files[i] = old->files[k];
    }
    grown->older = old;
    table.store(grown, std::memory_order_release);
    return grown;
  }
};

FileMacroNames::FileMacroNames(size_t first_slots)
    : first_slots_(std::max<size_t>(std::bit_ceil(first_slots), 4)) {}

FileMacroNames::~FileMacroNames() {
  delete[] parts_;
  FreeZeroed(first_block_, first_bytes_, kPartMapped);
}

void FileMacroNames::Expect(uint64_t names) {
  // Each part's share, at three quarters of its first table, within bounds:
  // a part of the largest first tables holds about 6,000 names.
  constexpr uint64_t kMostSlots = 8192;
  const uint64_t share = names / kParts * 4 / 3 + 1;
  first_slots_ = std::bit_ceil(std::clamp<uint64_t>(share, 4, kMostSlots));
}

void FileMacroNames::MakeFirstTables() {
  if (!parts_) {
    SysNeedMemory();
    parts_ = new Part[kParts];
  }
  first_bytes_ = kParts * first_slots_ * (sizeof(uint64_t) + sizeof(uint32_t));
  first_block_ = SysAllocFails() ? nullptr : NewZeroed(first_bytes_, kPartMapped);
  if (!first_block_) SysOutOfMemory();
  auto* hashes = static_cast<uint64_t*>(first_block_);
  auto* files = reinterpret_cast<uint32_t*>(hashes + kParts * first_slots_);
  for (size_t k = 0; k < kParts; k++) {
    Table& t = parts_[k].first;
    t.size = first_slots_;
    t.hashes = hashes + k * first_slots_;
    t.files = files + k * first_slots_;
  }
}

void FileMacroNames::Add(const uint64_t* hashes, size_t n, uint32_t file) {
  if (n == 0) return;
  if (!first_made_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(first_lock_);
    if (!first_made_.load(std::memory_order_relaxed)) {
      MakeFirstTables();
      first_made_.store(true, std::memory_order_release);
    }
  }
  if (!any_.load(std::memory_order_relaxed)) any_.store(true, std::memory_order_release);
  // A few names go one by one.
  constexpr size_t kFew = 64;
  if (n < kFew) {
    for (size_t k = 0; k < n; k++) parts_[hashes[k] >> kPartShift].Add(hashes + k, 1, file);
    return;
  }
  // Many go to their parts in one pass per part: each part's lock is taken
  // once and its slots are fetched ahead. Threads start at different parts.
  std::vector<size_t> first(kParts + 1, 0), at;
  std::vector<uint64_t> sorted;
  for (size_t k = 0; k < n; k++) first[(hashes[k] >> kPartShift) + 1]++;
  for (size_t p = 0; p < kParts; p++) first[p + 1] += first[p];
  sorted.resize(n);
  at.assign(first.begin(), first.end() - 1);
  for (size_t k = 0; k < n; k++) sorted[at[hashes[k] >> kPartShift]++] = hashes[k];
  const size_t start = (file * 97u) % kParts;
  for (size_t q = 0; q < kParts; q++) {
    const size_t p = (start + q) % kParts;
    if (first[p] == first[p + 1]) continue;
    parts_[p].Add(sorted.data() + first[p], first[p + 1] - first[p], file);
  }
}

bool FileMacroNames::DefinedBefore(uint64_t h, uint32_t file) const {
  if (!any_.load(std::memory_order_acquire)) return false;
  const Table* t = parts_[h >> kPartShift].table.load(std::memory_order_acquire);
  if (!t) return false;
  const size_t i = t->Find(h);
  return t->HashAt(i) == h && t->FileAt(i) < file;
}
