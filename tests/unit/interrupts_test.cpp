// Runs stopped at every step: a code-differential baseline (-wd) killed, or
// interrupted with SIGINT or SIGTERM, at each file call leaves the earlier
// baseline or the new one, whole, never a mix, and a later differential
// tells the changed file from the others; an interrupted run removes every
// new file it made and ends with the signal's own status; so does a
// conversion (-D), whose sources stay whole. Also the table of new files
// that an interrupted run removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/interrupts.h"
#include "diff/diff.h"
#include "test_files.h"
#include "tvk_child.h"

namespace {

namespace fs = std::filesystem;
using testfiles::ChildRun;
using testfiles::ReadFile;
using testfiles::RunTvkChild;
using testfiles::TempDir;
using testfiles::WriteFile;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Runs fn in a child process and returns its wait status.
int InChild(const std::function<int()>& fn) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int ws = 0;
  waitpid(pid, &ws, 0);
  return ws;
}

TEST(Interrupts, AnInterruptedRunRemovesWhatItNotedAndEndsWithTheSignal) {
  for (const int sig : {SIGINT, SIGTERM}) {
    TempDir d;
    const std::string kept = d.File("kept");
    const int ws = InChild([&] {
      InstallInterruptCleanup();
      // More than one chunk of the table, some forgotten again.
      for (int i = 0; i < 300; i++) {
        const std::string path = d.File("new" + std::to_string(i));
        const int64_t ticket = NoteTemporary(path.c_str());
        if (ticket < 0) return 2;
        WriteFile(path, "x");
        if (i % 3 == 0) ForgetTemporary(ticket);
      }
      WriteFile(kept, "mine");
      if (NotedTemporaries() != 200) return 3;
      kill(getpid(), sig);
      return 4;  // not reached
    });
    ASSERT_TRUE(WIFSIGNALED(ws)) << "status " << ws;
    EXPECT_EQ(WTERMSIG(ws), sig);
    int left = 0;
    for (const auto& e : fs::directory_iterator(d.path())) left += !e.path().empty();
    EXPECT_EQ(left, 100 + 1) << "the forgotten files and the one never noted stay";
    EXPECT_EQ(ReadFile(kept), "mine");
  }
}

// A signal the process was started to ignore stays ignored; a place freed at
// the end of the table is taken again.
TEST(Interrupts, AnIgnoredSignalStaysIgnored) {
  const int ws = InChild([] {
    signal(SIGINT, SIG_IGN);
    InstallInterruptCleanup();
    raise(SIGINT);
    const int64_t a = NoteTemporary("/nonexistent/a");
    ForgetTemporary(a);
    const int64_t b = NoteTemporary("/nonexistent/b");
    ForgetTemporary(b);
    return a == b && NotedTemporaries() == 0 ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 0);
}

// ---- Whole runs stopped at each file call ----

class StoppedRuns : public testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path();
    work_ = root_ + "/work";
    fs::create_directories(work_ + "/src");
    fs::create_directories(root_ + "/home");
    WriteFile(root_ + "/home/tvk.cfg", "TVK CFG Version: 7.75\n");
  }

  ChildRun Run(const std::vector<std::string>& args, int n = 0, int sig = 0) {
    return RunTvkChild(work_, args, [&] {
      if (n > 0) ArmFaultSignal(FaultKind::kFile, n, sig);
    });
  }

  // Every file of the work directory whose name ends in ".tvk-tmp".
  std::vector<std::string> NewFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(work_)) {
      const std::string p = e.path().string();
      if (p.size() > 8 && p.compare(p.size() - 8, 8, ".tvk-tmp") == 0) left.push_back(p);
    }
    return left;
  }

  TempDir tmp_;
  std::string root_, work_;
};

// ---- A code-differential baseline ----

class StoppedBaselines : public StoppedRuns {
 protected:
  void SetUp() override {
    StoppedRuns::SetUp();
    for (int i = 1; i <= 2; i++) {
      WriteFile(work_ + "/src/f" + std::to_string(i) + ".c",
                "int f" + std::to_string(i) + "(int a)\n{\n  return a;\n}\n");
    }
    // The older baseline of the differentials, then the earlier baseline
    // that the runs replace (workfile.dat is its copy).
    ASSERT_EQ(Run(Baseline("old.dat")).status, 0);
    ASSERT_EQ(Run(Baseline("base.dat")).status, 0);
    WriteFile(work_ + "/src/f1.c", "int f1(int a)\n{\n  return a + 1;\n}\n");
    old_[0] = State("base.dat");
    old_[1] = State("workfile.dat");
    Save(root_ + "/earlier");
    ASSERT_EQ(Run(Baseline("base.dat")).status, 0);
    new_ = State("base.dat");
    EXPECT_EQ(State("workfile.dat"), new_);
    EXPECT_NE(new_, old_[0]);
    Restore(root_ + "/earlier");
  }

  static std::vector<std::string> Baseline(const std::string& name) {
    return {"-wd", "-wFile dat " + name, "-wcreate .", "src/f1.c", "src/f2.c"};
  }

  // A work file and the fingerprint files it names, as one text: each
  // record with what its fingerprint file holds (the time of creation and
  // the names of the fingerprint files left out).
  std::string State(const std::string& name) const {
    std::istringstream in(ReadFile(work_ + "/" + name));
    std::string line, out;
    for (int k = 0; std::getline(in, line); k++) {
      WorkRecord r;
      if (k < 6 || !ParseWorkLine(line, &r) || r.dif_path.empty()) {
        if (k != 3) out += line + "\n";
        continue;
      }
      const std::string dif = work_ + "/" + r.dif_path;
      out += line.substr(0, line.size() - r.dif_path.size()) + "\n  ";
      out += Exists(dif) ? std::to_string(std::hash<std::string>{}(ReadFile(dif))) + "\n" : "missing\n";
    }
    return out.empty() ? "no file" : out;
  }

  // The baseline outputs of the work directory, saved to and restored from dir.
  void Save(const std::string& dir) const {
    fs::create_directories(dir);
    for (const char* name : {"base.dat", "base.dat.dif", "workfile.dat"}) {
      fs::copy(work_ + "/" + name, dir + "/" + name, fs::copy_options::recursive);
    }
  }
  void Restore(const std::string& dir) const {
    for (const auto& e : fs::directory_iterator(work_)) {
      const std::string name = e.path().filename().string();
      if (name != "src" && name.compare(0, 3, "old") != 0) fs::remove_all(e.path());
    }
    for (const char* name : {"base.dat", "base.dat.dif", "workfile.dat"}) {
      fs::copy(dir + "/" + name, work_ + "/" + name, fs::copy_options::recursive);
    }
  }

  // The files of base.dat.dif that neither base.dat nor workfile.dat names.
  std::vector<std::string> Unnamed() const {
    std::vector<std::string> named, out;
    for (const char* w : {"base.dat", "workfile.dat"}) {
      std::vector<std::string> paths;
      WorkFileFingerprintPaths(work_ + "/" + w, &paths);
      named.insert(named.end(), paths.begin(), paths.end());
    }
    for (const auto& e : fs::directory_iterator(work_ + "/base.dat.dif")) {
      const std::string rel = "base.dat.dif/" + e.path().filename().string();
      if (std::find(named.begin(), named.end(), rel) == named.end()) out.push_back(rel);
    }
    return out;
  }

  // Checks the baseline after a stopped run; true when it is the new one.
  bool CheckWhole(const std::string& where) {
    const std::string base = State("base.dat"), copy = State("workfile.dat");
    const bool is_new = base == new_;
    EXPECT_TRUE(is_new || base == old_[0]) << "base.dat is a mix: " << where << base;
    EXPECT_TRUE(copy == new_ || copy == old_[1]) << "workfile.dat is a mix: " << where << copy;
    // The differential against the older baseline: the changed file only
    // once the new baseline is in place (once for each baseline met: the
    // state above fixes what it shows).
    if (!differentials_.insert(ReadFile(work_ + "/base.dat").substr(kCreationLineEnd)).second) {
      return is_new;
    }
    const ChildRun diff = Run({"-xNOHEADER", "-wd", "-wx old.dat, base.dat"});
    EXPECT_EQ(diff.status, 0) << where << diff.out;
    EXPECT_EQ(diff.out.find("Error"), std::string::npos) << where << diff.out;
    bool dif_row = false;
    std::istringstream rows(diff.out);
    for (std::string row; std::getline(rows, row);) {
      dif_row = dif_row || (row.compare(0, 6, "  Dif ") == 0 && row.find(" src/f1.c") != std::string::npos);
    }
    EXPECT_EQ(dif_row, is_new) << where << diff.out;
    return is_new;
  }

  std::string old_[2];
  std::string new_;
  std::set<std::string> differentials_;  // the baselines a differential was run on
  // Where the lines after the time of creation begin (a fixed-width time).
  static constexpr size_t kCreationLineEnd =
      sizeof "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n1797000000\n" - 1;
};

// SIGKILL at each file call: the earlier baseline or the new one, whole; the
// next run puts the new one in place and leaves nothing else behind.
TEST_F(StoppedBaselines, KilledAtEachStep) {
  int n = 1, olds = 0, news = 0;
  for (;; n++) {
    const ChildRun r = Run(Baseline("base.dat"), n, SIGKILL);
    const std::string where = "call " + std::to_string(n) + "\n";
    if (!r.reached) {
      EXPECT_EQ(r.status, 0) << where << r.out;
      break;
    }
    ASSERT_EQ(r.signal, SIGKILL) << where << r.out;
    (CheckWhole(where) ? news : olds)++;
    ASSERT_EQ(Run(Baseline("base.dat")).status, 0) << where;
    EXPECT_EQ(State("base.dat"), new_) << where;
    EXPECT_EQ(State("workfile.dat"), new_) << where;
    EXPECT_EQ(Unnamed(), std::vector<std::string>{}) << where;
    EXPECT_EQ(NewFilesLeft(), std::vector<std::string>{}) << where;
    Restore(root_ + "/earlier");
    if (n > 2000) {
      ADD_FAILURE() << "no end to the calls";
      break;
    }
  }
  EXPECT_GT(olds, 10);
  EXPECT_GT(news, 0);
}

// SIGINT or SIGTERM (in turn) at each file call: the run ends with the
// signal, every new file it made is gone (those of the baseline it replaced
// may wait for the next run), and the baseline is the earlier one or the new
// one, whole.
TEST_F(StoppedBaselines, InterruptedAtEachStep) {
  int n = 1, news = 0;
  for (;; n++) {
    const int sig = n % 2 ? SIGINT : SIGTERM;
    const ChildRun r = Run(Baseline("base.dat"), n, sig);
    const std::string where = strsignal(sig) + (" at call " + std::to_string(n)) + "\n";
    if (!r.reached) break;
    ASSERT_EQ(r.signal, sig) << where << r.out;
    news += CheckWhole(where);
    EXPECT_EQ(NewFilesLeft(), std::vector<std::string>{}) << where;
    // Files that no baseline names are the replaced baseline's only.
    for (const std::string& f : Unnamed()) {
      EXPECT_EQ(FingerprintGeneration(f.substr(f.find('/') + 1)), 1) << f << " " << where;
    }
    Restore(root_ + "/earlier");
    if (n > 2000) break;
  }
  EXPECT_GT(n, 10);
  EXPECT_GT(news, 0);
}

// ---- A run on worker threads ----

// A work file made on worker threads, interrupted at each file call (the
// sources' opens are made by the workers): the new work file never stays
// beside its target, and the run ends with the signal.
TEST_F(StoppedRuns, InterruptedOnWorkerThreads) {
  std::vector<std::string> args = {"-wFile dat base.dat", "-wcreate ."};
  for (int i = 0; i < 12; i++) {
    const std::string name = "src/s" + std::to_string(i) + ".c";
    WriteFile(work_ + "/" + name, "int s" + std::to_string(i) + "(void)\n{\n  return 1;\n}\n");
    args.push_back(name);
  }
  ASSERT_EQ(Run(args).status, 0);
  const std::string before = ReadFile(work_ + "/base.dat");
  setenv("TVKJOBS", "4", 1);
  int n = 1;
  for (;; n++) {
    const ChildRun r = Run(args, n, n % 2 ? SIGTERM : SIGINT);
    if (!r.reached) break;
    const std::string where = "call " + std::to_string(n) + "\n" + r.out;
    EXPECT_EQ(r.signal, n % 2 ? SIGTERM : SIGINT) << where;
    EXPECT_EQ(NewFilesLeft(), std::vector<std::string>{}) << where;
    const std::string now = ReadFile(work_ + "/base.dat");
    // The same sources: the new file differs only in its time of creation.
    EXPECT_EQ(now.size(), before.size()) << where;
    if (n > 2000) break;
  }
  unsetenv("TVKJOBS");
  EXPECT_GT(n, 12);
}

// ---- A conversion ----

// -Dt -Du interrupted (SIGINT and SIGTERM in turn) or killed at each file
// call: every source is as it was or wholly converted; an interrupted run
// leaves no new file, a killed one leaves one that the next conversion
// replaces; a file of the source's name and ".tmp" is never touched.
TEST_F(StoppedRuns, ConversionStoppedAtEachStep) {
  const std::string text = "\tint a;\r\n\tint b;\r\n";
  const std::string done = "  int a;\n  int b;\n";
  const std::vector<std::string> args = {"-Dt", "-Du", "src/g1.c", "src/g2.c", "src/g3.c"};
  WriteFile(work_ + "/src/g1.c.tmp", "not the program's\n");
  for (const bool kill : {false, true}) {
    int n = 1;
    for (;; n++) {
      const int sig = kill ? SIGKILL : n % 2 ? SIGINT : SIGTERM;
      for (const char* g : {"g1", "g2", "g3"}) WriteFile(work_ + "/src/" + g + ".c", text);
      const ChildRun r = Run(args, n, sig);
      const std::string where = strsignal(sig) + (" at call " + std::to_string(n)) + "\n" + r.out;
      if (!r.reached) {
        EXPECT_EQ(r.status, 0) << where;
        break;
      }
      EXPECT_EQ(r.signal, sig) << where;
      for (const char* g : {"g1", "g2", "g3"}) {
        const std::string now = ReadFile(work_ + "/src/" + g + ".c");
        EXPECT_TRUE(now == text || now == done) << g << " " << where;
      }
      EXPECT_EQ(ReadFile(work_ + "/src/g1.c.tmp"), "not the program's\n") << where;
      if (!kill) {
        EXPECT_EQ(NewFilesLeft(), std::vector<std::string>{}) << where;
      }
      // The next conversion finishes the work and leaves nothing behind.
      EXPECT_EQ(Run(args).status, 0) << where;
      for (const char* g : {"g1", "g2", "g3"}) {
        EXPECT_EQ(ReadFile(work_ + "/src/" + g + ".c"), done) << g << " " << where;
      }
      EXPECT_EQ(NewFilesLeft(), std::vector<std::string>{}) << where;
      if (n > 2000) break;
    }
    EXPECT_GT(n, 6) << kill;
  }
}

}  // namespace
