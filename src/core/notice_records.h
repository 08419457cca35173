// The occurrences of quality notices recorded in a run, for the notice
// summary. A run over a large tree records tens of millions of them, so a
// record keeps nothing that can be rebuilt: its file, as the index of the
// file's name in a table of the names met (each name held once), its line
// and its notice number. The notice's text comes from its number when the
// record is written. Records are kept in chunks, so that the store never
// copies what it holds as it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class NoticeRecords {
 public:
  // One occurrence as it is read back.
  struct View {
    const char* name;  // the file's name, held by the store
    int32_t line;
    int32_t type;      // the notice number
  };

  NoticeRecords() = default;
  NoticeRecords(NoticeRecords&&) = default;
  NoticeRecords& operator=(NoticeRecords&&) = default;
  NoticeRecords(const NoticeRecords&) = delete;
  NoticeRecords& operator=(const NoticeRecords&) = delete;

  // Appends one occurrence; false (nothing kept) when no memory could be had.
  bool Add(const char* file, int32_t line, int32_t type);
  int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The k-th occurrence in the current order (that of recording until
  // SortByName).
  View At(size_t k) const;
  // Orders the occurrences as adding each, in the current order, to a list
  // kept sorted by file name (strcmp) would: before the first one whose name
  // is not below its own, so that occurrences of one file come out in the
  // reverse of their order before.
  void SortByName();
  void Clear();

  template <typename Fn>
  void ForEach(Fn fn) const {
    for (size_t k = 0; k < static_cast<size_t>(count_); k++) fn(At(k));
  }

 private:
  struct Record {
    uint32_t file;
    int32_t line;
    int32_t type;
  };
  static constexpr size_t kChunkBits = 16;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;

  const Record& RecordAt(size_t k) const { return chunks_[k >> kChunkBits][k & (kChunk - 1)]; }
  uint32_t FileIndex(const char* file);

  std::vector<std::unique_ptr<Record[]>> chunks_;
  int32_t count_ = 0;
  std::deque<std::string> names_;  // a deque: the index holds views of its texts
  std::unordered_map<std::string_view, uint32_t> name_index_;
  uint32_t last_file_ = UINT32_MAX;  // the file of the last record added
  std::vector<uint32_t> order_;      // after SortByName: the records in order
};
