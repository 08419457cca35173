// The set of known macro names, held as 64-bit hashes.
#include "core/macro_names.h"

#include <sys/mman.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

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

// A zeroed table of n slots: mapped from the system (zero pages, no copy)
// and advised into huge pages when large; null when there is no memory.
uint64_t* NewSlots(size_t n) {
  const size_t bytes = n * sizeof(uint64_t);
  if (bytes < kHugePage) return static_cast<uint64_t*>(calloc(n, sizeof(uint64_t)));
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return static_cast<uint64_t*>(p);
}

void FreeSlots(uint64_t* slots, size_t n) {
  if (!slots) return;
  const size_t bytes = n * sizeof(uint64_t);
  if (bytes < kHugePage) {
    free(slots);
  } else {
    munmap(slots, bytes);
  }
}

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
    if (!slots_) throw std::bad_alloc();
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
  if (!grown) throw std::bad_alloc();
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
