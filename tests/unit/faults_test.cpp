// Every record allocation and every file call made to fail in turn: runs of
// tvk in which call 1, 2, ... of one kind fails, until a run reaches no such
// call. Each faulted run ends normally (no signal), names the failure with the
// system's error text, fails the run when an output could not be written,
// and leaves no half-written output in place of the earlier one.
#include <sys/wait.h>
#include <unistd.h>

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
    const char* text = kind == FaultKind::kAlloc ? "Cannot allocate memory" : "Input/output error";
    // Every run first makes its context (a run that cannot ends at once with
    // its message, checked below), then reads the configuration file and the
    // macro file and records the macro file's six names: a configuration or
    // macro file that cannot be read leaves the defaults standing, and a name
    // that cannot be recorded is left out, both without a message.
    const int silent = kind == FaultKind::kAlloc ? 7 : 2;
    int n = 1;
    for (;; n++) {
      const RunResult r = RunTvk(work_, s.args, kind, n);
      if (!r.reached) break;
      if (kind == FaultKind::kAlloc && n == 1) {
        EXPECT_EQ(r.out, "\n  Error: memory allocation failed\n\n") << s.name;
        EXPECT_EQ(r.status, 1) << s.name;
      }
      const std::string where = std::string(s.name) + ", call " + std::to_string(n) + ":\n" + r.out;
      EXPECT_GE(r.status, 0) << "ended by a signal: " << where;
      const std::string now = output.empty() ? "" : ReadFile(output);
      // The message goes to the report, which may be the output file.
      const std::string shown = r.out + now;
      const bool named = shown.find(text) != std::string::npos ||
                         shown.find("memory allocation failure") != std::string::npos ||
                         shown.find("memory allocation error") != std::string::npos ||
                         shown.find("Memory Allocation LCS Array") != std::string::npos;
      // A notice pattern that cannot be compiled is left out, as one in
      // error is (the notice file's check listing gives the reason).
      const bool pattern_lost = clean.out.find(kNoticeLine) != std::string::npos &&
                                r.out.find(kNoticeLine) == std::string::npos;
      // A call that another takes over (a file found by its next name) leaves
      // the run as it was.
      EXPECT_TRUE(named || n <= silent || pattern_lost || r.out == clean.out)
          << "no message: " << where;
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

  static constexpr const char* kNoticeLine = "Notice #101: gets in src/b.c";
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

// A run on worker threads: each failed allocation, the table of names by
// file and the workers' own included, ends the run soundly; one that leaves
// no room for the workers' tables has the files parsed on the main thread,
// with the report of a run that failed nothing.
TEST(FaultedCalls, AThreadedRunEndsSoundlyOrParsesOnTheMainThread) {
  TempDir tmp;
  const std::string work = tmp.path() + "/work";
  std::filesystem::create_directories(work + "/src");
  std::filesystem::create_directories(tmp.path() + "/home");
  WriteFile(tmp.path() + "/home/tvk.cfg", "TVK CFG Version: 7.75\n");
  WriteFile(work + "/src/a.c", "#define TWICE(x) ((x) * 2)\nint f(int a)\n{\n  return TWICE(a);\n}\n");
  WriteFile(work + "/src/b.c", "int TWICE(int a)\n{\n  if (a) return 1;\n  return 0;\n}\n");
  WriteFile(work + "/src/c.cpp", "class K { public: int g() { return 3; } };\n");
  const std::vector<std::string> args = {"-fa", "src/a.c", "src/b.c", "src/c.cpp"};
  setenv("TVKJOBS", "2", 1);
  const RunResult clean = RunTvk(work, args, FaultKind::kAlloc, 0);
  int same = 0, n = 1;
  for (;; n++) {
    const RunResult r = RunTvk(work, args, FaultKind::kAlloc, n);
    if (!r.reached || n > 5000) break;
    const std::string where = "call " + std::to_string(n) + ":\n" + r.out;
    EXPECT_GE(r.status, 0) << "ended by a signal: " << where;
    const bool named = r.out.find("Cannot allocate memory") != std::string::npos ||
                       r.out.find("memory allocation") != std::string::npos;
    if (r.out == clean.out) same++;
    EXPECT_TRUE(named || n <= 7 || r.out == clean.out) << "no message: " << where;
  }
  unsetenv("TVKJOBS");
  EXPECT_LT(n, 5000);
  EXPECT_GT(same, 0);
}
