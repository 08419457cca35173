// Opening inputs (regular files only, never blocking) and replacing outputs
// (a complete new file renamed over its target), and the run's own outputs
// as the file list meets them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/core.h"
#include "core/faults.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

int EntriesIn(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    n++;
  }
  return n;
}

TEST(OpenRegularFile, OnlyRegularFilesOpenAndNothingBlocks) {
  TempDir dir;
  WriteFile(dir.File("a.c"), "int a;\n");
  ASSERT_EQ(mkfifo(dir.File("p.c").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.File("z.c").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("p.c").c_str(), dir.File("lp.c").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("d.c").c_str(), 0755), 0);
  // A socket cannot be opened at all; it is still named as no regular file.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = dir.File("s.c");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  memcpy(addr.sun_path, sock_path.c_str(), sock_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    std::string path;
    const char* mode;
    int err;  // 0: opens
  } cases[] = {
      {dir.File("a.c"), "rb", 0},
      {dir.File("a.c"), "r+b", 0},
      {dir.File("p.c"), "rb", kNotRegularFile},
      {dir.File("p.c"), "r+b", kNotRegularFile},
      {dir.File("lp.c"), "rb", kNotRegularFile},
      {dir.File("z.c"), "rb", kNotRegularFile},
      {"/dev/null", "rb", kNotRegularFile},
      {dir.File("d.c"), "rb", EISDIR},
      {dir.File("missing.c"), "rb", ENOENT},
      {sock_path, "rb", kNotRegularFile},
  };
  for (const Case& c : cases) {
    errno = 0;
    FILE* f = OpenRegularFile(c.path.c_str(), c.mode);
    if (c.err == 0) {
      ASSERT_NE(f, nullptr) << c.path;
      char buf[16] = {};
      EXPECT_EQ(fread(buf, 1, sizeof buf, f), 7u);
      fclose(f);
    } else {
      EXPECT_EQ(f, nullptr) << c.path;
      EXPECT_EQ(errno, c.err) << c.path;
      if (f) fclose(f);
    }
  }
  // Created for writing: a regular file only, truncated; nothing blocks.
  const struct {
    std::string path;
    int err;
  } created[] = {{dir.File("a.c"), 0}, {dir.File("new.c"), 0}, {dir.File("p.c"), kNotRegularFile},
                 {dir.File("lp.c"), kNotRegularFile}, {"/dev/null", kNotRegularFile},
                 {dir.File("d.c"), EISDIR}};
  for (const auto& c : created) {
    errno = 0;
    FILE* f = CreateRegularFile(c.path.c_str());
    EXPECT_EQ(f != nullptr, c.err == 0) << c.path;
    if (f) {
      fclose(f);
      EXPECT_EQ(ReadFile(c.path), "");
    } else {
      EXPECT_EQ(errno, c.err) << c.path;
    }
  }
  // The descriptor form gives the size of the file it opened.
  int64_t size = -1;
  const int fd = OpenRegularFd(dir.File("new.c").c_str(), O_RDONLY, &size);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(size, 0);
  close(fd);
  WriteFile(dir.File("a.c"), "int a;\n");
  const int fd2 = OpenRegularFd(dir.File("a.c").c_str(), O_RDONLY, &size);
  ASSERT_GE(fd2, 0);
  EXPECT_EQ(size, 7);
  close(fd2);
  errno = 0;
  EXPECT_EQ(OpenRegularFd(sock_path.c_str(), O_RDONLY, &size), -1);
  EXPECT_EQ(errno, kNotRegularFile);
  close(sock);
  EXPECT_STREQ(SysErrorText(kNotRegularFile), "Not a regular file");
  EXPECT_STREQ(SysErrorText(ENOENT), "No such file or directory");
}

TEST(Replacement, TheTargetChangesOnlyWhenTheNewFileIsComplete) {
  TempDir dir;
  const std::string target = dir.File("work.dat");
  WriteFile(target, "earlier\n");
  Replacement r;
  ASSERT_TRUE(BeginReplacement(&r, target, 0644));
  EXPECT_EQ(r.temp.compare(0, target.size(), target), 0);  // beside the target
  FILE* f = fdopen(r.fd, "wb");
  fputs("complete\n", f);
  EXPECT_EQ(ReadFile(target), "earlier\n");
  ASSERT_TRUE(EndReplacement(&r, f, 0));
  EXPECT_EQ(ReadFile(target), "complete\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(Replacement, AFailedWriteLeavesTheTargetAndNoNewFile) {
  TempDir dir;
  const std::string target = dir.File("work.dat");
  WriteFile(target, "earlier\n");
  bool ok = true;
  int err = 0;
  testfiles::WithFileSizeLimit(4096, [&] {
    Replacement r;
    ASSERT_TRUE(BeginReplacement(&r, target, 0644));
    FILE* f = fdopen(r.fd, "wb");
    for (int i = 0; i < 1000; i++) fputs("a line of the new work file\n", f);
    ok = EndReplacement(&r, f, 0);
    err = errno;
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(ReadFile(target), "earlier\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1);
  // An error met before the end fails the replacement too.
  Replacement r;
  ASSERT_TRUE(BeginReplacement(&r, target, 0644));
  EXPECT_FALSE(EndReplacement(&r, nullptr, ENOSPC));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(ReadFile(target), "earlier\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(Replacement, ALinkAtTheTargetIsReplacedAndOtherKindsAreRefused) {
  TempDir dir;
  WriteFile(dir.File("victim"), "precious\n");
  ASSERT_EQ(symlink(dir.File("victim").c_str(), dir.File("link.dat").c_str()), 0);
  Replacement r;
  ASSERT_TRUE(BeginReplacement(&r, dir.File("link.dat"), 0644));
  ASSERT_EQ(write(r.fd, "new\n", 4), 4);
  ASSERT_TRUE(EndReplacement(&r, nullptr, 0));
  EXPECT_EQ(ReadFile(dir.File("victim")), "precious\n");
  EXPECT_EQ(ReadFile(dir.File("link.dat")), "new\n");

  ASSERT_EQ(mkfifo(dir.File("fifo.dat").c_str(), 0600), 0);
  EXPECT_FALSE(BeginReplacement(&r, dir.File("fifo.dat"), 0644));
  EXPECT_EQ(errno, kNotRegularFile);
  EXPECT_FALSE(BeginReplacement(&r, dir.File("nodir/x.dat"), 0644));
  EXPECT_EQ(errno, ENOENT);
  // A name too long for one more suffix still gets a new file beside it.
  const std::string longest = dir.File(std::string(255, 'w'));
  ASSERT_TRUE(BeginReplacement(&r, longest, 0644));
  ASSERT_TRUE(EndReplacement(&r, nullptr, 0));
  EXPECT_EQ(ReadFile(longest), "");
}

// A run that is killed leaves its new file beside the target; the next
// replacement of that target removes it (never reading it or writing through
// a link planted under its name), and so for a name too long for the suffix.
TEST(Replacement, ANewFileLeftByAKilledRunIsReplacedByTheNextOne) {
  TempDir dir;
  for (const std::string& target : {dir.File("work.dat"), dir.File(std::string(255, 'w'))}) {
    WriteFile(target, "earlier\n");
    Replacement killed;
    ASSERT_TRUE(BeginReplacement(&killed, target, 0644));
    ASSERT_EQ(write(killed.fd, "half", 4), 4);
    close(killed.fd);  // the run ends here
    EXPECT_EQ(EntriesIn(dir.path()), 2) << target.size();
    Replacement r;
    ASSERT_TRUE(BeginReplacement(&r, target, 0644));
    EXPECT_EQ(r.temp, killed.temp) << "the same new file's name";
    ASSERT_EQ(write(r.fd, "complete\n", 9), 9);
    ASSERT_TRUE(EndReplacement(&r, nullptr, 0));
    EXPECT_EQ(ReadFile(target), "complete\n");
    EXPECT_EQ(EntriesIn(dir.path()), 1) << target.size();
    ASSERT_EQ(unlink(target.c_str()), 0);
  }
  // A link under the new file's name goes; what it points to stays.
  const std::string target = dir.File("work.dat");
  WriteFile(dir.File("victim"), "precious\n");
  Replacement probe;
  ASSERT_TRUE(BeginReplacement(&probe, target, 0644));
  AbandonReplacement(&probe, nullptr);
  ASSERT_EQ(symlink(dir.File("victim").c_str(), probe.temp.empty() ? (target + ".tvk-tmp").c_str()
                                                                    : probe.temp.c_str()),
            0);
  Replacement r;
  ASSERT_TRUE(BeginReplacement(&r, target, 0644));
  ASSERT_EQ(write(r.fd, "new\n", 4), 4);
  ASSERT_TRUE(EndReplacement(&r, nullptr, 0));
  EXPECT_EQ(ReadFile(dir.File("victim")), "precious\n");
  EXPECT_EQ(ReadFile(target), "new\n");
  // A directory under that name is nothing this program made: refused.
  ASSERT_EQ(mkdir((target + ".tvk-tmp").c_str(), 0755), 0);
  EXPECT_FALSE(BeginReplacement(&r, target, 0644));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadFile(target), "new\n");
}

// A finished new file is put in place only while it is still the one written:
// a file another run put under that name meanwhile is never renamed over the
// target.
TEST(Replacement, OnlyTheFileWrittenIsPutInPlace) {
  TempDir dir;
  const std::string target = dir.File("work.dat");
  WriteFile(target, "earlier\n");
  Replacement r;
  ASSERT_TRUE(BeginReplacement(&r, target, 0644));
  ASSERT_EQ(write(r.fd, "mine\n", 5), 5);
  const std::string temp = r.temp;
  ASSERT_EQ(FinishReplacement(&r, nullptr, 0, false), 0);
  EXPECT_EQ(ReadFile(target), "earlier\n") << "finished is not yet in place";
  ASSERT_EQ(unlink(temp.c_str()), 0);
  WriteFile(temp, "another run's\n");
  EXPECT_EQ(CommitReplacement(&r), EEXIST);
  EXPECT_EQ(ReadFile(target), "earlier\n");
  // A failed finish removes the new file; nothing is left to commit.
  Replacement f;
  ASSERT_EQ(unlink(temp.c_str()), 0);
  ASSERT_TRUE(BeginReplacement(&f, target, 0644));
  EXPECT_EQ(FinishReplacement(&f, nullptr, ENOSPC, false), ENOSPC);
  EXPECT_EQ(EntriesIn(dir.path()), 1);
  EXPECT_EQ(ReadFile(target), "earlier\n");
}

TEST(RunOutputs, AReportFileOfTheRunIsNoSourceAndAnEarlierOneIsLeftAlone) {
  TempDir dir;
  const std::string made = dir.File("made.c"), earlier = dir.File("earlier.c");
  WriteFile(earlier, "int kept;\n");
  GPtr G = testfiles::NewDefaultG();
  FILE* saved = gTVKOUT;
  ASSERT_EQ(OpenReportFile(made.c_str(), G.get()), 0);
  fputs("first\n", gTVKOUT);
  // A second report file that was there before the run waits for the list.
  ASSERT_EQ(OpenReportFile(earlier.c_str(), G.get()), 0);
  fputs("second\n", gTVKOUT);
  EXPECT_EQ(ReadFile(earlier), "int kept;\n");
  EXPECT_EQ(ReadFile(made), "first\n");

  struct stat st;
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_TRUE(SkipRunOutput(st, G.get()));
  ASSERT_EQ(stat(earlier.c_str(), &st), 0);
  EXPECT_TRUE(SkipRunOutput(st, G.get()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartReportFile(G.get()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\n  Error: The report file " + earlier + " is also a source file of this run\n"
            "         It is left as it was.\n\n");
  EXPECT_EQ(G->run->run_failed, 1);
  EXPECT_EQ(ReadFile(earlier), "int kept;\n");
  EXPECT_EQ(gTVKOUT, stdout);
  gTVKOUT = saved;
}

TEST(RunOutputs, AnEarlierReportFileThatIsNoSourceGetsTheWholeReport) {
  TempDir dir;
  const std::string earlier = dir.File("report.txt");
  WriteFile(earlier, "an old report, longer than the new one\n");
  GPtr G = testfiles::NewDefaultG();
  FILE* saved = gTVKOUT;
  ASSERT_EQ(OpenReportFile(earlier.c_str(), G.get()), 0);
  fputs("header\n", gTVKOUT);
  struct stat st;
  ASSERT_EQ(stat(dir.path().c_str(), &st), 0);
  EXPECT_FALSE(SkipRunOutput(st, G.get()));  // some other file
  EXPECT_EQ(StartReportFile(G.get()), 1);
  fputs("body\n", gTVKOUT);
  EXPECT_EQ(FinishReport(G.get()), 1);
  EXPECT_EQ(ReadFile(earlier), "header\nbody\n");
  EXPECT_EQ(G->run->run_failed, 0);
  gTVKOUT = saved;
}

// A second report file takes the report from the first one, which keeps
// what was written before: both were there before the run.
TEST(RunOutputs, ASecondEarlierReportFileTakesTheRest) {
  TempDir dir;
  const std::string one = dir.File("one.txt"), two = dir.File("two.txt");
  WriteFile(one, "one, from before\n");
  WriteFile(two, "two, from before\n");
  GPtr G = testfiles::NewDefaultG();
  FILE* saved = gTVKOUT;
  ASSERT_EQ(OpenReportFile(one.c_str(), G.get()), 0);
  fputs("header\n", gTVKOUT);
  ASSERT_EQ(OpenReportFile(two.c_str(), G.get()), 0);
  fputs("rest\n", gTVKOUT);
  EXPECT_EQ(StartReportFile(G.get()), 1);
  fputs("body\n", gTVKOUT);
  EXPECT_EQ(FinishReport(G.get()), 1);
  EXPECT_EQ(ReadFile(one), "header\n");
  EXPECT_EQ(ReadFile(two), "rest\nbody\n");
  EXPECT_EQ(G->run->run_failed, 0);
  gTVKOUT = saved;
}

TEST(RunOutputs, WorkFilesThatAreSourcesAreNotedButStillRead) {
  TempDir dir;
  const std::string work = dir.File("a.c");
  WriteFile(work, "int a;\n");
  GPtr G = testfiles::NewDefaultG();
  AddRunOutput(work, RunState::kWorkOutput, G.get());
  AddRunOutput(dir.File("missing.dat"), RunState::kBaselineOutput, G.get());
  EXPECT_EQ(G->run->run_outputs.size(), 1u);
  EXPECT_FALSE(OutputIsInput(RunState::kWorkOutput, G.get()));
  struct stat st;
  ASSERT_EQ(stat(work.c_str(), &st), 0);
  EXPECT_FALSE(SkipRunOutput(st, G.get()));
  EXPECT_TRUE(OutputIsInput(RunState::kWorkOutput, G.get()));
  EXPECT_FALSE(OutputIsInput(RunState::kBaselineOutput, G.get()));
}

TEST(RunOutputs, AReportThatCannotBeWrittenFailsTheRun) {
  GPtr G = testfiles::NewDefaultG();
  FILE* saved = gTVKOUT;
  testing::internal::CaptureStderr();
  ASSERT_EQ(OpenReportFile("/dev/full", G.get()), 0);
  fputs("text\n", gTVKOUT);
  EXPECT_EQ(FinishReport(G.get()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\n  Error: Cannot write the report to /dev/full\n         No space left on device\n\n");
  EXPECT_EQ(G->run->run_failed, 1);
  EXPECT_EQ(gTVKOUT, stdout);
  gTVKOUT = saved;
}

// ---- Failures of the calls themselves ----

TEST(FileCalls, NoNameOpensNothing) {
  errno = 0;
  EXPECT_EQ(OpenRegularFile(nullptr, "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  Replacement r;
  EXPECT_FALSE(BeginReplacement(&r, "", 0644));
  EXPECT_EQ(errno, ENOENT);
}

// A new file that is gone, or that a failed rename leaves, never reaches its
// target; the new file is removed.
TEST(FileCalls, ACommitWithoutItsNewFileOrRenameLeavesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("work.dat");
  WriteFile(target, "earlier\n");
  const std::pair<int, bool> cases[] = {{ENOENT, true}, {EIO, false}};  // new file removed
  for (const auto& [err, removed] : cases) {
    Replacement r;
    ASSERT_TRUE(BeginReplacement(&r, target, 0644));
    ASSERT_EQ(FinishReplacement(&r, nullptr, 0, false), 0);
    if (removed) unlink(r.temp.c_str());
    if (!removed) ArmFault(FaultKind::kFile, 1);  // the rename
    EXPECT_EQ(CommitReplacement(&r), err);
    EXPECT_FALSE(FaultPending(FaultKind::kFile));
    EXPECT_EQ(ReadFile(target), "earlier\n");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
  }
}

// A report file whose writes failed is reported when the next report file
// takes its place, and the run fails; an earlier file that cannot be opened
// again is refused with the system's error.
TEST(FileCalls, ReportFileFailuresAreReported) {
  TempDir dir;
  GPtr G = testfiles::NewDefaultG();
  FILE* saved = gTVKOUT;
  ASSERT_EQ(OpenReportFile("/dev/full", G.get()), 0);
  fputs("text\n", gTVKOUT);
  const std::string next = dir.File("next.txt");
  testing::internal::CaptureStderr();
  ASSERT_EQ(OpenReportFile(next.c_str(), G.get()), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error: Cannot write the report to /dev/full"), std::string::npos) << err;
  EXPECT_EQ(G->run->run_failed, 1);
  EXPECT_EQ(FinishReport(G.get()), 1);

  const std::string earlier = dir.File("earlier.txt");
  WriteFile(earlier, "old\n");
  ArmFault(FaultKind::kFile, 1);
  EXPECT_EQ(OpenReportFile(earlier.c_str(), G.get()), EIO);
  EXPECT_EQ(ReadFile(earlier), "old\n");
  gTVKOUT = saved;
}

}  // namespace
