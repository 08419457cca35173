// The store of notice occurrences (see notice_records.h).
#include "core/notice_records.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/faults.h"

uint32_t NoticeRecords::FileIndex(const char* file) {
  // Occurrences come file after file: the last file answers most of them.
  if (last_file_ != UINT32_MAX && strcmp(names_[last_file_].c_str(), file) == 0) return last_file_;
  auto it = name_index_.find(std::string_view(file));
  if (it != name_index_.end()) return last_file_ = it->second;
  if (names_.size() >= UINT32_MAX - 1) return UINT32_MAX;
  SysNeedMemory();
  names_.emplace_back(file);
  const auto index = static_cast<uint32_t>(names_.size() - 1);
  name_index_.emplace(std::string_view(names_.back()), index);
  return last_file_ = index;
}

bool NoticeRecords::Add(const char* file, int32_t line, int32_t type) {
  if (!file || count_ == INT32_MAX) return false;
  try {
    const uint32_t index = FileIndex(file);
    if (index == UINT32_MAX) return false;
    const size_t k = static_cast<size_t>(count_);
    if ((k >> kChunkBits) >= chunks_.size()) {
      SysNeedMemory();
      chunks_.emplace_back(new Record[kChunk]);
    }
    if (!order_.empty()) order_.push_back(static_cast<uint32_t>(k));
    chunks_[k >> kChunkBits][k & (kChunk - 1)] = Record{index, line, type};
  } catch (const std::bad_alloc&) {
    NoteMemoryFailure();
    return false;
  }
  count_ += 1;
  return true;
}

NoticeRecords::View NoticeRecords::At(size_t k) const {
  const Record& r = RecordAt(order_.empty() ? k : order_[k]);
  return View{names_[r.file].c_str(), r.line, r.type};
}

void NoticeRecords::SortByName() {
  if (count_ < 2) return;
  // The rank of each name in strcmp order.
  std::vector<uint32_t> by_name(names_.size());
  for (uint32_t i = 0; i < by_name.size(); i++) by_name[i] = i;
  std::sort(by_name.begin(), by_name.end(),
            [this](uint32_t a, uint32_t b) { return strcmp(names_[a].c_str(), names_[b].c_str()) < 0; });
  std::vector<uint32_t> rank(names_.size());
  for (uint32_t r = 0; r < by_name.size(); r++) rank[by_name[r]] = r;
  // Each record goes before the others of its name already placed: the
  // current order reversed, then sorted by name, keeping that order.
  if (order_.empty()) {
    order_.resize(static_cast<size_t>(count_));
    for (uint32_t k = 0; k < order_.size(); k++) order_[k] = k;
  }
  std::reverse(order_.begin(), order_.end());
  std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    return rank[RecordAt(a).file] < rank[RecordAt(b).file];
  });
}

void NoticeRecords::Clear() {
  chunks_.clear();
  count_ = 0;
  name_index_.clear();
  names_.clear();
  last_file_ = UINT32_MAX;
  order_.clear();
  order_.shrink_to_fit();
}
