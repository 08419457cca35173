// The worker threads a run takes: a number TVKJOBS names is taken as it
// stands (no more workers than files); by default only as many as the files
// pay for, and none (the serial run, 1) where they are few or small.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/file_path.h"

namespace {

constexpr uint64_t kKiB = 1024, kMiB = 1024 * kKiB;

struct Case {
  const char* title;
  int limit;      // the threads the run may use
  bool chosen;    // TVKJOBS named the number
  size_t files;
  uint64_t bytes;
  int want;
};

const Case kCases[] = {
    {"TVKJOBS is taken as it stands", 8, true, 10, 100, 8},
    {"TVKJOBS=1 is the serial run", 1, true, 5000, 500 * kMiB, 1},
    {"TVKJOBS, no more workers than files", 8, true, 3, 100 * kMiB, 3},
    {"TVKJOBS, one file", 8, true, 1, 100 * kMiB, 1},
    {"no file", 8, false, 0, 0, 1},
    {"one file of any size", 8, false, 1, 500 * kMiB, 1},
    {"ten small files", 8, false, 10, 158 * kKiB, 1},
    {"many tiny files", 8, false, 4000, 400 * kKiB, 1},
    {"just enough source for two", 8, false, 50, 1 * kMiB, 2},
    {"two large files", 8, false, 2, 200 * kMiB, 2},
    {"a mid-sized tree", 8, false, 945, 7 * kMiB, 8},
    {"a large tree", 8, false, 55000, 1200 * kMiB, 8},
    {"a large tree, four processors", 4, false, 55000, 1200 * kMiB, 4},
    {"a large tree, one processor", 1, false, 55000, 1200 * kMiB, 1},
    {"as many workers as the source pays for", 8, false, 300, 3 * kMiB, 6},
};

class WorkerCounts : public testing::TestWithParam<Case> {};

TEST_P(WorkerCounts, FollowTheWork) {
  const Case& c = GetParam();
  EXPECT_EQ(WorkerCount(c.limit, c.chosen, c.files, c.bytes), c.want) << c.title;
}

INSTANTIATE_TEST_SUITE_P(Table, WorkerCounts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.title; *p; ++p) {
                             name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

}  // namespace
