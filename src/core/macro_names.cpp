// The set of known macro names, held as 64-bit hashes.
#include "core/macro_names.h"

#include <bit>
#include <cstring>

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
uint64_t Word(const char* p, size_t n) {
  uint64_t w = 0;
  memcpy(&w, p, n);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// A hash of the name read eight bytes at a time (the same on every build).
uint64_t HashName(std::string_view name) {
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ (name.size() * 0x100000001b3ULL);
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) h = Mix(h ^ Word(name.data() + i, 8)) + 0x9e3779b97f4a7c15ULL;
  h = Mix(h ^ Word(name.data() + i, name.size() - i));
  return h != 0 ? h : 1;  // 0 marks an empty slot
}

}  // namespace

void MacroNames::Add(std::string_view name) {
  queue_.push_back(HashName(name));
  if (queue_.size() >= kBatch) Flush();
}

bool MacroNames::Contains(std::string_view name) {
  Flush();
  if (slots_.empty()) return false;
  const uint64_t h = HashName(name);
  const size_t mask = slots_.size() - 1;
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
  slots_.clear();
  slots_.shrink_to_fit();
  queue_.clear();
  count_ = 0;
}

void MacroNames::Flush() {
  if (queue_.empty()) return;
  if (slots_.empty()) slots_.assign(kFirstSlots, 0);
  // The slots of the batch are fetched from memory ahead of their use.
  const size_t mask = slots_.size() - 1;
  for (uint64_t h : queue_) __builtin_prefetch(&slots_[h & mask]);
  for (uint64_t h : queue_) Insert(h);
  queue_.clear();
}

void MacroNames::Insert(uint64_t h) {
  const size_t mask = slots_.size() - 1;
  size_t i = h & mask;
  while (slots_[i] != 0) {
    if (slots_[i] == h) return;
    i = (i + 1) & mask;
  }
  slots_[i] = h;
  // At most two thirds of the slots are taken.
  if (++count_ * 3 > slots_.size() * 2) Grow();
}

void MacroNames::Grow() {
  std::vector<uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (uint64_t h : old) {
    if (h == 0) continue;
    size_t i = h & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = h;
  }
}
