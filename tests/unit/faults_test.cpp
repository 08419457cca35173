// Every allocation and every file call made to fail in turn: runs of tvk in
// which call 1, 2, ... of one kind fails, until a run reaches no such call.
// Each faulted run ends normally (no signal) within a time limit. One whose
// allocation failed gives the report of the run that failed nothing, or the
// memory error and status 1; one whose file call failed names the failure
// with the system's error text and fails the run when an output could not
// be written. None leaves a half-written output in place of the earlier one.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/faults.h"
#include "core/notice_records.h"
#include "analysis/udqn_regex.h"
#include "test_files.h"
#include "tvk_child.h"

namespace {

using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

using RunResult = testfiles::ChildRun;

// The message of a run that memory failed ("... failed" when its context
// could not be made, "... failure" else).
constexpr const char* kMemoryError = "Error: memory allocation fail";

// Runs tvk with `args` in `dir` in a child process, with call n of `kind`
// failing (n = 0: none).
RunResult RunTvk(const std::string& dir, const std::vector<std::string>& args, FaultKind kind, int n) {
  return testfiles::RunTvkChild(dir, args, [&] { ArmFault(kind, n); });
}

struct Scenario {
  const char* name;
  std::vector<std::string> args;
  const char* output;  // an output file that must be whole or as before
  bool replaced;       // the output is written beside its target and renamed
};

class FaultRuns : public testing::TestWithParam<FaultKind> {
 protected:
  void SetUp() override {
    root_ = tmp_.path();
    work_ = root_ + "/work";
    std::filesystem::create_directories(work_ + "/src/sub");
    std::filesystem::create_directories(root_ + "/home");
    WriteFile(root_ + "/home/tvk.cfg",
              "TVK CFG Version: 7.75\nTVK user defined quality notice file : udqn.cfg\n");
    WriteFile(root_ + "/home/udqn.cfg",
              "UDQN Begin\nUDQN Identifier : 101\nActive : Yes\nSources : c cpp h\n"
              "Context : Code\nPattern : gets\\(\nSummary : gets\nMessage : gets in _FILE_\n"
              "UDQN End\n");
    WriteFile(work_ + "/src/a.cpp",
              "namespace n {\nclass Base { public: virtual int f(int a); };\n"
              "class D : public Base { public: int f(int a) { return a; } };\n"
              "int Base::f(int a)\n{\n  if (a) return 1;\n  return 0;\n}\n}\n");
    WriteFile(work_ + "/src/b.c",
              "#include <stdio.h>\nint g(char *b)\n{\n  gets(b);\n  return 2;\n}\n");
    WriteFile(work_ + "/src/sub/c.h", "struct s { int x; };\nint h(void);\n");
  }

  // Fails call 1, 2, ... of the test's kind until a run does not reach the
  // armed call; checks every faulted run. Returns the number of faulted runs.
  int FailEachCall(const Scenario& s) {
    const FaultKind kind = GetParam();
    const std::string output = s.output ? work_ + "/" + s.output : "";
    const RunResult clean = RunTvk(work_, s.args, kind, 0);
    EXPECT_EQ(clean.out.find("Error"), std::string::npos) << s.name << ":\n" << clean.out;
    const std::string before = output.empty() ? "" : ReadFile(output);
    // Every run first makes its context (a run that cannot ends at once with
    // its message, checked below), then reads the configuration file and the
    // macro file: one that cannot be read leaves the defaults standing,
    // without a message.
    const int silent = 2;
    int n = 1;
    for (;; n++) {
      const RunResult r = RunTvk(work_, s.args, kind, n);
      if (!r.reached) break;
      if (kind == FaultKind::kAlloc && n == 1) {
        EXPECT_EQ(r.out, "\n  Error: memory allocation failed\n\n") << s.name;
        EXPECT_EQ(r.status, 1) << s.name;
      }
      const std::string where = std::string(s.name) + ", call " + std::to_string(n) + ":\n" + r.out;
      EXPECT_EQ(r.signal, 0) << "ended by a signal: " << where;
      const std::string now = output.empty() ? "" : ReadFile(output);
      const bool same = r.out == clean.out && r.status == clean.status;
      if (kind == FaultKind::kAlloc) {
        // Memory that cannot be had: a fallback makes up for it, or the run
        // ends with the memory error and status 1.
        EXPECT_TRUE(same || (r.status == 1 && r.out.find(kMemoryError) != std::string::npos))
            << "no fixed outcome: " << where;
      } else {
        // The message goes to the report, which may be the output file. A
        // call that another takes over (a file found by its next name)
        // leaves the run as it was.
        const std::string shown = r.out + now;
        EXPECT_TRUE(shown.find("Input/output error") != std::string::npos || n <= silent ||
                    r.out == clean.out)
            << "no message: " << where;
      }
      if (!output.empty()) {
        // The earlier file, or a whole new one: never a part of one.
        // A report written over an existing file in place may be cut short
        // by a failed write: the run then says so and fails.
        EXPECT_TRUE(now == before || (!now.empty() && now.back() == '\n') ||
                    (!s.replaced && r.status == 1))
            << "output cut short: " << where;
        for (const auto& e : std::filesystem::recursive_directory_iterator(work_)) {
          EXPECT_EQ(e.path().string().find(".tvk-tmp"), std::string::npos) << where;
        }
      }
      if (n > 5000) {
        ADD_FAILURE() << s.name << ": no end to the calls";
        break;
      }
    }
    return n - 1;
  }

  // A work file old.dat with its fingerprints, and base.dat of the same sources.
  void MakeBaselines() {
    std::vector<std::string> old = kBaseline;
    old[1] = "-wFile dat old.dat";
    ASSERT_EQ(RunTvk(work_, old, GetParam(), 0).status, 0);
    ASSERT_EQ(RunTvk(work_, kBaseline, GetParam(), 0).status, 0);
  }

  const std::vector<std::string> kBaseline = {"-wd", "-wFile dat base.dat", "-wcreate .",
                                              "src/b.c", "src/sub/c.h"};
  TempDir tmp_;
  std::string root_, work_;
};

TEST_P(FaultRuns, EachCallOfAFullAnalysis) {
  EXPECT_GT(FailEachCall({"analysis", {"-n", "-fa", "-c", "-i", "-rc,cpp,h src"}, nullptr, false}), 0);
}

TEST_P(FaultRuns, EachCallOfAWorkFileWithFingerprints) {
  MakeBaselines();
  EXPECT_GT(FailEachCall({"work file", kBaseline, "base.dat", true}), 0);
}

TEST_P(FaultRuns, EachCallOfAReportFile) {
  ASSERT_EQ(RunTvk(work_, {"-O", "rep.txt", "src/b.c"}, GetParam(), 0).status, 0);
  EXPECT_GT(FailEachCall({"report file", {"-O", "rep.txt", "src/b.c"}, "rep.txt", false}), 0);
}

TEST_P(FaultRuns, EachCallOfADifferential) {
  MakeBaselines();
  EXPECT_GT(FailEachCall({"differential", {"-wd", "-wx old.dat, base.dat"}, nullptr, false}), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultRuns,
                         testing::Values(FaultKind::kAlloc, FaultKind::kFile),
                         [](const testing::TestParamInfo<FaultKind>& i) {
                           return i.param == FaultKind::kAlloc ? std::string("Allocation")
                                                               : std::string("FileCall");
                         });

// The first allocation of each of these calls fails: the call says so and
// leaves its store as it was; the next call succeeds.
TEST(FaultedCalls, PatternCompileSaysOutOfMemory) {
  std::string error;
  ArmFault(FaultKind::kAlloc, 1);
  EXPECT_EQ(UdqnRegcomp("gets\\(", 0, &error), nullptr);
  EXPECT_FALSE(FaultPending(FaultKind::kAlloc));
  EXPECT_EQ(error, "out of memory");
  UdqnRegex* re = UdqnRegcomp("gets\\(", 0, &error);
  EXPECT_NE(re, nullptr);
  UdqnRegfree(re);
}

TEST(FaultedCalls, NoticeStoreKeepsItsRecords) {
  NoticeRecords store;
  ArmFault(FaultKind::kAlloc, 1);  // the first file name
  EXPECT_FALSE(store.Add("a.c", 1, 17));
  EXPECT_FALSE(FaultPending(FaultKind::kAlloc));
  EXPECT_EQ(store.size(), 0);
  ArmFault(FaultKind::kAlloc, 2);  // the first block of records
  EXPECT_FALSE(store.Add("a.c", 1, 17));
  EXPECT_FALSE(FaultPending(FaultKind::kAlloc));
  EXPECT_EQ(store.size(), 0);
  ASSERT_TRUE(store.Add("a.c", 2, 20));
  ASSERT_EQ(store.size(), 1);
  EXPECT_STREQ(store.At(0).name, "a.c");
  EXPECT_EQ(store.At(0).line, 2);
}

}  // namespace

// Each allocation of a run failed in turn, on the main thread alone and with
// two workers, every run under a time limit: one that failed on a worker
// (the worker leaves its file to the main thread) gives the report of the
// run that failed nothing; one that failed on the main thread gives that
// report too, where a fallback made up for the allocation, or else ends
// with the memory error and status 1. None is cut short, hangs or aborts.
class FailedAllocations : public testing::TestWithParam<const char*> {};

TEST_P(FailedAllocations, EachGivesTheReportOrTheError) {
  TempDir tmp;
  const std::string work = tmp.path() + "/work";
  std::filesystem::create_directories(work + "/src");
  std::filesystem::create_directories(tmp.path() + "/home");
  WriteFile(tmp.path() + "/home/tvk.cfg", "TVK CFG Version: 7.75\n");
  WriteFile(work + "/src/a.c", "#define TWICE(x) ((x) * 2)\nint f(int a)\n{\n  return TWICE(a);\n}\n");
  WriteFile(work + "/src/b.c", "int TWICE(int a)\n{\n  if (a) return 1;\n  return 0;\n}\n");
  WriteFile(work + "/src/c.cpp", "class K { public: int g() { return 3; } };\n");
  const std::vector<std::string> args = {"-n", "-fa", "src/a.c", "src/b.c", "src/c.cpp"};
  setenv("TVKJOBS", GetParam(), 1);
  const RunResult clean = RunTvk(work, args, FaultKind::kAlloc, 0);
  ASSERT_EQ(clean.signal, 0);
  ASSERT_EQ(clean.out.find("Error"), std::string::npos) << clean.out;
  int on_workers = 0, errors = 0, n = 1;
  for (;; n++) {
    const RunResult r = RunTvk(work, args, FaultKind::kAlloc, n);
    if (!r.reached || n > 5000) break;
    const std::string where = "call " + std::to_string(n) + ":\n" + r.out;
    ASSERT_EQ(r.signal, 0) << (r.signal == SIGALRM ? "hung: " : "ended by a signal: ") << where;
    const bool same = r.out == clean.out && r.status == clean.status;
    if (r.off_main) {
      on_workers++;
      EXPECT_TRUE(same) << "a worker's failure changed the run: " << where;
    } else if (!same) {
      errors++;
      EXPECT_EQ(r.status, 1) << where;
      EXPECT_NE(r.out.find(kMemoryError), std::string::npos) << where;
    }
  }
  unsetenv("TVKJOBS");
  EXPECT_LT(n, 5000);
  EXPECT_GT(errors, 0);
  EXPECT_EQ(on_workers > 0, strcmp(GetParam(), "1") != 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, FailedAllocations, testing::Values("1", "2"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return std::string(strcmp(i.param, "1") == 0 ? "MainThreadAlone"
                                                                        : "TwoWorkers");
                         });
