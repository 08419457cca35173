// The worker threads a run takes: a number TVKJOBS names is taken as it
// stands (no more workers than files); by default only as many as the files
// pay for, and none (the serial run, 1) where they are few or small; under a
// limit on the address space, no more than it has room for. Few descriptors
// change nothing of a run on workers.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_path.h"
#include "test_files.h"
#include "tvk_child.h"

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

constexpr uint64_t kMiB8 = 8 * kMiB;

TEST(WorkerCounts, WithinALimitOnTheAddressSpace) {
  // A quarter of the address space for the workers' stacks.
  EXPECT_EQ(WorkersInAddressSpace(8, 100 * kMiB, kMiB8), 3);
  EXPECT_EQ(WorkersInAddressSpace(256, 250 * kMiB, kMiB8), 7);
  EXPECT_EQ(WorkersInAddressSpace(8, 4096 * kMiB, kMiB8), 8);
  EXPECT_EQ(WorkersInAddressSpace(8, 40 * kMiB, kMiB8), 1);
  // The main heap alone, then one more heap of 64 MiB for each 256 MiB.
  EXPECT_EQ(HeapsInAddressSpace(250 * kMiB), 1);
  EXPECT_EQ(HeapsInAddressSpace(1024 * kMiB), 5);
}

// A tree of files that a run on eight workers parses side by side.
void ManyFiles(const std::string& dir) {
  for (int d = 0; d < 4; d++) {
    std::filesystem::create_directories(dir + "/d" + std::to_string(d));
    for (int f = 0; f < 10; f++) {
      std::string text = "#include <stdio.h>\n";
      for (int k = 0; k < 60; k++) {
        text += "int f" + std::to_string(k) + "(int a)\n{\n  if (a > " + std::to_string(f) +
                ") return a;\n  return 0;\n}\n";
      }
      testfiles::WriteFile(dir + "/d" + std::to_string(d) + "/f" + std::to_string(f) + ".c", text);
    }
  }
}

// With 5 to 12 descriptors, a run on eight workers gives the report of the
// serial run with as many: a file that a worker cannot open for want of
// one is opened again on the main thread at its commit, while no worker
// holds one open.
TEST(FewDescriptors, EightWorkersGiveTheSerialReport) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // A sanitizer's runtime opens a pipe of its own as each thread starts
  // (to check memory before it reads it), which the workers' files leave
  // it no room for.
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  testfiles::TempDir tmp;
  const std::string work = tmp.path() + "/work";
  std::filesystem::create_directories(tmp.path() + "/home");
  testfiles::WriteFile(tmp.path() + "/home/tvk.cfg", "TVK CFG Version: 7.75\n");
  ManyFiles(work + "/src");
  const std::vector<std::string> args = {"-n", "-fa", "-Ta", "-rc src"};
  const auto run = [&](const char* jobs, rlim_t descriptors) {
    return testfiles::RunTvkChild(work, args, [&] {
      setenv("TVKJOBS", jobs, 1);
      // Standard input, output and error, and no other descriptor.
      for (int fd = 3; fd < 1024; fd++) close(fd);
      struct rlimit few;
      getrlimit(RLIMIT_NOFILE, &few);
      few.rlim_cur = descriptors;
      setrlimit(RLIMIT_NOFILE, &few);
    });
  };
  const testfiles::ChildRun full = run("1", 1024);
  ASSERT_EQ(full.signal, 0);
  ASSERT_NE(full.out.find("Total File Count ......:         40"), std::string::npos) << full.out;
  for (rlim_t n = 5; n <= 12; n++) {
    const testfiles::ChildRun serial = run("1", n);
    const testfiles::ChildRun eight = run("8", n);
    EXPECT_EQ(serial.out, full.out) << n << " descriptors";
    EXPECT_EQ(eight.signal, 0) << n << " descriptors";
    EXPECT_EQ(eight.status, serial.status) << n << " descriptors";
    EXPECT_EQ(eight.out, serial.out) << n << " descriptors";
  }
}

}  // namespace
