// The tab and line-end conversion of source files in place, and the
// whole-file copy.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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

enum Mode { kTabs = 1, kUnix = 2, kDos = 4 };

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The new file a conversion writes beside its source.
std::string Own(const std::string& path) { return path + ".tvk-tmp"; }

struct Converted {
  int rc = -1;
  std::string messages;  // the report after the file heading
  std::string file;      // the source afterwards
  bool tmp_kept = false;
  int run_failed = 0;    // the run will end with status 1
};

GPtr ConvertG(int modes, int tab_width) {
  GPtr G = testfiles::NewDefaultG();
  G->setup->decharacter_flag = G->setup->report_flag = 1;
  G->setup->detab_flag = (modes & kTabs) != 0;
  G->setup->unix_lines_flag = (modes & kUnix) != 0;
  G->setup->dos_lines_flag = (modes & kDos) != 0;
  G->setup->tab_width = tab_width;
  return G;
}

// Converts path as the driver does (opened for reading and writing).
Converted ConvertPath(const std::string& path, int modes, int tab_width = 2) {
  GPtr G = ConvertG(modes, tab_width);
  Converted r;
  FILE* f = fopen(path.c_str(), "r+b");
  if (!f) f = fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr) << path;
  if (!f) return r;
  std::string out = CaptureReport([&] { r.rc = DeFile(f, path.c_str(), G.get()); });
  r.run_failed = G->run->run_failed;
  // The file heading ends with a rule and an empty line.
  size_t heading = out.find("__\n\n");
  r.messages = heading == std::string::npos ? out : out.substr(heading + 4);
  r.file = ReadFile(path);
  r.tmp_kept = Exists(Own(path));
  return r;
}

Converted Convert(const std::string& text, int modes, int tab_width = 2) {
  TempDir dir;
  const std::string path = dir.File("src.c");
  WriteFile(path, text);
  return ConvertPath(path, modes, tab_width);
}

const std::string kTabsLine = "  Removing Tabs '\\t' from file\n";
const std::string kUnixLine = "  Removing Carriage Returns '\\r' from file\n";
const std::string kDosLine = "  Adding Carriage Returns '\\r' to file\n";

std::string Detab(const std::string& text, int width, int64_t* tabs = nullptr) {
  DetabState state;
  std::string out;
  int64_t n = 0;
  Detab_line(text, out, width, state, n);
  if (tabs) *tabs = n;
  return out;
}

TEST(Detab, TabsOutsideStringLiteralsBecomeBlanks) {
  struct Case {
    std::string in;
    int width;
    std::string out;
    int64_t tabs;
  } cases[] = {
      {"\tint a;\n", 4, "    int a;\n", 1},
      {"a\t\"x\ty\"\tb\n", 4, "a    \"x\ty\"    b\n", 2},
      {"s = \"q\\\"\tstill in\";\tx\n", 1, "s = \"q\\\"\tstill in\"; x\n", 1},  // escaped quote
      {"s = \"q\\\\\"\tx\n", 2, "s = \"q\\\\\"  x\n", 1},  // a quote after a double backslash closes
      {"\"\\\"\t\n", 2, "\"\\\"\t\n", 0},                   // an escaped quote right after the opening one
      {"a\t\tb\n", 0, "ab\n", 2},                             // width below 1: tabs are dropped
      {"a\tb\n", -3, "ab\n", 1},
      {std::string("\t\0\t", 3), 1, std::string(" \0 ", 3), 2},
  };
  for (const Case& c : cases) {
    int64_t tabs = 0;
    EXPECT_EQ(Detab(c.in, c.width, &tabs), c.out) << c.in;
    EXPECT_EQ(tabs, c.tabs) << c.in;
  }
}

TEST(Detab, TheStringStateAndTheEscapeLookBackCarryAcrossPieces) {
  DetabState state;
  std::string out;
  int64_t tabs = 0;
  Detab_line("x = \"open\n", out, 2, state, tabs);
  Detab_line("\tstill inside\\", out, 2, state, tabs);  // a piece ending in a backslash
  Detab_line("\"\tinside\"\tout\n", out, 2, state, tabs);
  EXPECT_EQ(out, "x = \"open\n\tstill inside\\\"\tinside\"  out\n");
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(state.in_string, 0);
}

TEST(DeFile, TabsInAndOutOfStrings) {
  Converted r = Convert("\tif (a)\t{ s = \"a\tb\"; }\n", kTabs, 4);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.file, "    if (a)    { s = \"a\tb\"; }\n");
  EXPECT_EQ(r.messages, kTabsLine + "  Complete - Lines = 1, Tabs Replaced = 2\n");
  EXPECT_FALSE(r.tmp_kept);

  r = Convert("s = \"\t\";\tx;\n", kTabs, 4);
  EXPECT_EQ(r.file, "s = \"\t\";    x;\n");
  EXPECT_EQ(r.messages, kTabsLine + "  Complete - Lines = 1, Tabs Replaced = 1\n");
}

TEST(DeFile, TheStringStateStartsAfreshForEveryFile) {
  Converted first = Convert("s = \"open\n", kTabs, 1);
  Converted second = Convert("\tx\n", kTabs, 1);
  EXPECT_EQ(second.file, " x\n");
}

TEST(DeFile, LineEndConversions) {
  struct Case {
    std::string in;
    int modes;
    std::string out;
    std::string messages;
  } cases[] = {
      {"a\r\nb\r\nlast", kUnix, "a\nb\nlast", kUnixLine + "  Complete - Lines = 3\n"},
      {"a\rb\r\n", kUnix, "a\rb\n", kUnixLine + "  Complete - Lines = 1\n"},  // only the ending return
      {"a\r\n\r\rx\r", kUnix, "a\n\r\rx\r", kUnixLine + "  Complete - Lines = 2\n"},
      {"a\nb\nc", kDos, "a\r\nb\r\nc", kDosLine + "  Complete - Lines = 3\n"},
      {"a\r\nb\r\n", kDos, "a\r\nb\r\n", kDosLine + "  Complete - Lines = 2\n"},  // already DOS
      {"a\r\nb\n", kDos, "a\r\nb\r\n", kDosLine + "  Complete - Lines = 2\n"},
      // A piece that holds a carriage return anywhere is left alone.
      {"a\r\rb\n", kDos, "a\r\rb\n", kDosLine + "  Complete - Lines = 1\n"},
      {"a\rb\nc\n", kDos, "a\rb\nc\r\n", kDosLine + "  Complete - Lines = 2\n"},
      {"\ta\r\n", kTabs | kUnix, "  a\n",
       kTabsLine + kUnixLine + "  Complete - Lines = 1, Tabs Replaced = 1\n"},
      {"\ta\n\"\t\"\n", kTabs | kDos, "  a\r\n\"\t\"\r\n",
       kTabsLine + kDosLine + "  Complete - Lines = 2, Tabs Replaced = 1\n"},
      {"\tlast", kTabs, "  last", kTabsLine + "  Complete - Lines = 1, Tabs Replaced = 1\n"},
  };
  for (const Case& c : cases) {
    Converted r = Convert(c.in, c.modes);
    EXPECT_EQ(r.rc, 1) << c.in;
    EXPECT_EQ(r.file, c.out) << c.in;
    EXPECT_EQ(r.messages, c.messages) << c.in;
    EXPECT_FALSE(r.tmp_kept);
  }
}

TEST(DeFile, UnixAndDosTogetherConvertNothing) {
  Converted r = Convert("a\r\nb\n", kUnix | kDos | kTabs);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.file, "a\r\nb\n");
  EXPECT_EQ(r.messages, "  Error: Cannot De-Dos and Make Dos at the same time\n");
  EXPECT_FALSE(r.tmp_kept);
  EXPECT_EQ(r.run_failed, 0);  // nothing was tried
}

TEST(DeFile, ACarriageReturnAndLineFeedSplitAcrossPiecesIsOneLineEnd) {
  // 4,094 characters and the return fill one 4,096-byte piece; the line feed
  // comes in the next.
  const std::string line = std::string(4094, 'x') + "\r\n";
  Converted r = Convert(line + line, kUnix);
  EXPECT_EQ(r.file, std::string(4094, 'x') + "\n" + std::string(4094, 'x') + "\n");
  EXPECT_EQ(r.messages, kUnixLine + "  Complete - Lines = 4\n");
  r = Convert(line, kDos);
  EXPECT_EQ(r.file, line);
  // A return that ends a piece but no line is kept.
  const std::string mid = std::string(4094, 'y') + "\rz\r\n";
  r = Convert(mid, kUnix);
  EXPECT_EQ(r.file, std::string(4094, 'y') + "\rz\n");
}

TEST(DeFile, NulBytesAndVeryLongLinesPassUnchanged) {
  const std::string nul("a\0b\r\n\0\0\r\n\t\0\n", 12);
  Converted r = Convert(nul, kUnix);
  EXPECT_EQ(r.file, std::string("a\0b\n\0\0\n\t\0\n", 10));
  r = Convert(nul, kTabs);
  EXPECT_EQ(r.file, std::string("a\0b\r\n\0\0\r\n  \0\n", 13));

  std::string big(100000, 'v');
  for (size_t i = 0; i < big.size(); i += 1000) big[i] = '\t';
  r = Convert(big + "\r\n", kTabs | kUnix, 3);
  std::string want;
  for (char c : big) want += c == '\t' ? std::string("   ") : std::string(1, c);
  EXPECT_EQ(r.file, want + "\n");
  // 100,002 bytes in pieces of at most 4,095.
  EXPECT_EQ(r.messages, kTabsLine + kUnixLine + "  Complete - Lines = 25, Tabs Replaced = 100\n");
}

TEST(DeFile, ATemporaryFileLeftByAnEarlierFailureIsReplaced) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  WriteFile(path, "\tx\n");
  WriteFile(Own(path), "kept from an earlier run\n");
  Converted r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.run_failed, 0);
  EXPECT_EQ(r.file, "  x\n");
  EXPECT_FALSE(r.tmp_kept);
  EXPECT_EQ(r.messages, kTabsLine + "  Complete - Lines = 1, Tabs Replaced = 1\n");
  // A directory under the name is no result of a conversion: it stays, and
  // the source too.
  WriteFile(path, "\tx\n");
  ASSERT_EQ(mkdir(Own(path).c_str(), 0755), 0);
  r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.run_failed, 1);
  EXPECT_EQ(r.file, "\tx\n");
  EXPECT_EQ(r.messages, kTabsLine + "\n  Error: Cannot open the specified file: " + Own(path) +
                            "\n  File exists\n\n");
}

// A file named like the source with ".tmp" is no file of the program's: a
// conversion that succeeds, fails, or has nothing to convert leaves it as it
// is, and so does one whose own new file was left by an earlier failure.
TEST(DeFile, AFileOfTheSourceNameAndTmpIsNeverTouched) {
  TempDir dir;
  const std::string path = dir.File("g.c");
  const std::string theirs = path + ".tmp";
  struct Case {
    const char* what;
    std::string source;
    bool left_before;  // a new file of an earlier failed run is there
    rlim_t limit;      // a file-size limit (0: none)
    int rc;
  } cases[] = {
      {"converted", "\tx\n", false, 0, 1},
      {"after an earlier failure", "\tx\n", true, 0, 1},
      {"empty", "", false, 0, 1},
      {"a failed write", "\t" + std::string(20000, 'w') + "\n", false, 5000, 0},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.source);
    WriteFile(theirs, "int mine;\n");
    ASSERT_EQ(chmod(theirs.c_str(), 0640), 0);
    if (c.left_before) WriteFile(Own(path), "half");
    Converted r;
    if (c.limit) {
      testfiles::WithFileSizeLimit(c.limit, [&] { r = ConvertPath(path, kTabs | kUnix); });
    } else {
      r = ConvertPath(path, kTabs | kUnix);
    }
    EXPECT_EQ(r.rc, c.rc) << c.what;
    EXPECT_EQ(ReadFile(theirs), "int mine;\n") << c.what;
    struct stat st;
    ASSERT_EQ(stat(theirs.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << c.what;
    EXPECT_EQ(r.messages.find(".tmp\n"), std::string::npos) << c.what << r.messages;
    unlink(Own(path).c_str());
  }
}

TEST(DeFile, ALinkPlantedUnderTheTemporaryNameIsNotFollowed) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  const std::string victim = dir.File("victim");
  WriteFile(path, "\tx\n");
  WriteFile(victim, "precious\n");
  ASSERT_EQ(symlink(victim.c_str(), Own(path).c_str()), 0);
  Converted r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(ReadFile(victim), "precious\n");
  EXPECT_EQ(r.file, "  x\n");
  EXPECT_FALSE(Exists(Own(path)));
  // A dangling link goes the same way, and nothing is made where it pointed.
  ASSERT_EQ(unlink(victim.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), Own(path).c_str()), 0);
  WriteFile(path, "\tx\n");
  r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 1);
  EXPECT_FALSE(Exists(victim));
  EXPECT_EQ(r.file, "  x\n");
}

// Converts path, whose temporary file cannot be created, and checks that the
// source stays as it was.
void ExpectCreateRefused(const std::string& path, const std::string& reason) {
  Converted r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.file, "\tx\n");
  EXPECT_EQ(r.messages, kTabsLine + "\n  Error: Cannot open the specified file: " + Own(path) +
                            "\n  " + reason + "\n\n");
}

// A source whose name and ".tvk-tmp" pass the file-name limit is converted
// through a short name of the program's own beside it.
TEST(DeFile, ASourceNameTooLongForTheUsualNewName) {
  TempDir dir;
  const std::string path = dir.File(std::string(252, 'n'));
  WriteFile(path, "\tx\n");
  Converted r = ConvertPath(path, kTabs);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.file, "  x\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1) << "nothing left beside the source";
}

TEST(DeFile, AReadOnlyDirectory) {
  TempDir dir;
  const std::string sub = dir.File("ro");
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const std::string path = sub + "/s.c";
  WriteFile(path, "\tx\n");
  chmod(sub.c_str(), 0555);
  FILE* probe = fopen((sub + "/probe").c_str(), "wb");
  if (probe) {
    fclose(probe);
    unlink((sub + "/probe").c_str());
    chmod(sub.c_str(), 0755);
    GTEST_SKIP() << "this user can write into a read-only directory (the e2e case runs it unprivileged)";
  }
  ExpectCreateRefused(path, "Permission denied");
  chmod(sub.c_str(), 0755);
}

TEST(DeFile, AFailedWriteKeepsTheSourceAndThePartialResult) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  const std::string text(20000, 'w');
  WriteFile(path, "\t" + text + "\n");
  Converted r;
  testfiles::WithFileSizeLimit(5000, [&] { r = ConvertPath(path, kTabs); });
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.run_failed, 1);
  EXPECT_EQ(r.file, "\t" + text + "\n");
  EXPECT_TRUE(r.tmp_kept);
  EXPECT_EQ(r.messages, kTabsLine +
                            "\n  Error: Failure to write the converted file.\n"
                            "         Source file unchanged, partial result in file: " +
                            Own(path) + "\n         File too large\n\n");
}

TEST(DeFile, AFailedReadKeepsTheTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("d.c");
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  Converted r = ConvertPath(path, kUnix);
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.tmp_kept);
  EXPECT_EQ(r.messages, kUnixLine +
                            "\n  Error: Failure to read source file.\n"
                            "         Source file unchanged, partial result in file: " +
                            Own(path) + "\n         Is a directory\n\n");
}

// Each file call of a conversion failed in turn: the failure is named, the
// run fails, and the source is either as it was or wholly converted.
TEST(DeFile, EachFailedFileCallIsReportedAndLeavesAWholeSource) {
  TempDir dir;
  const std::string path = dir.File("t.c");
  int n = 1;
  for (;; n++) {
    WriteFile(path, "\tint a;\n\tint b;\n");
    ArmFault(FaultKind::kFile, n);
    Converted r = ConvertPath(path, kTabs);
    const bool reached = !FaultPending(FaultKind::kFile);
    ArmFault(FaultKind::kFile, 0);
    if (!reached) break;
    EXPECT_EQ(r.run_failed, 1) << "call " << n << r.messages;
    EXPECT_NE(r.messages.find("Input/output error"), std::string::npos) << n << r.messages;
    EXPECT_TRUE(r.file == "\tint a;\n\tint b;\n" || r.file == "  int a;\n  int b;\n") << n;
  }
  EXPECT_GT(n, 2);
}

TEST(DeFile, AnEmptySourceIsConvertedToNothingAndLeavesNothingBehind) {
  TempDir dir;
  const std::string path = dir.File("empty.c");
  WriteFile(path, "");
  for (int modes : {int{kTabs}, int{kUnix}, int{kDos}, kTabs | kDos}) {
    Converted r = ConvertPath(path, modes);
    EXPECT_EQ(r.rc, 1) << modes;
    EXPECT_EQ(r.run_failed, 0) << modes;
    EXPECT_FALSE(r.tmp_kept) << modes;
    EXPECT_EQ(r.file, "") << modes;
    EXPECT_FALSE(Exists(Own(path))) << modes;
  }
  // A source whose conversion is empty (tabs only, a tab width of 0) is
  // replaced by the empty result.
  WriteFile(path, "\t\t");
  Converted r = ConvertPath(path, kTabs, 0);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.file, "");
  EXPECT_FALSE(r.tmp_kept);
}

TEST(DeFile, TheSourceIsReplacedWholeByRenameWithItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  const std::string text = "\tx\n" + std::string(300000, 'y') + "\n";
  WriteFile(path, text);
  chmod(path.c_str(), 0604);
  // A reader that holds the source open sees it whole: the source is never
  // truncated or written in place, only replaced by the complete result.
  FILE* held = fopen(path.c_str(), "rb");
  ASSERT_NE(held, nullptr);
  Converted r = ConvertPath(path, kTabs | kDos);
  std::string seen;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, held)) > 0;) seen.append(buf, n);
  fclose(held);
  EXPECT_EQ(seen, text);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.run_failed, 0);
  EXPECT_EQ(r.file, "  x\r\n" + std::string(300000, 'y') + "\r\n");
  EXPECT_FALSE(r.tmp_kept);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
}

TEST(DeFile, ALinkGivenAsTheSourceIsResolvedAndKept) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("links").c_str(), 0755), 0);
  const std::string real = dir.File("real/r.c");
  const std::string link = dir.File("links/l.c");
  WriteFile(real, "\tx\n");
  ASSERT_EQ(symlink("../real/r.c", link.c_str()), 0);
  Converted r = ConvertPath(link, kTabs);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(ReadFile(real), "  x\n");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(Exists(Own(real)));
  EXPECT_FALSE(Exists(Own(link)));
  // A failure keeps the temporary file beside the real file, where the
  // result could replace it.
  WriteFile(real, "\t" + std::string(20000, 'w') + "\n");
  testfiles::WithFileSizeLimit(5000, [&] { r = ConvertPath(link, kTabs); });
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.run_failed, 1);
  EXPECT_TRUE(Exists(Own(real)));
  EXPECT_FALSE(Exists(Own(link)));
}

TEST(DeFile, TheFileFiguresAreTakenForTheHeading) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  WriteFile(path, "12345\n");
  GPtr G = ConvertG(kUnix, 2);
  G->run->total_bytes = 10;
  FILE* f = fopen(path.c_str(), "r+b");
  std::string out = CaptureReport([&] { DeFile(f, path.c_str(), G.get()); });
  EXPECT_EQ(G->run->total_bytes, 16);
  EXPECT_EQ(G->file_size, 6u);
  EXPECT_NE(out.find("File: " + path), std::string::npos);
}

// Without a stream or a name nothing is converted and nothing is written;
// a stream given without a name is closed.
TEST(DeFile, NothingWithoutAStreamOrAName) {
  TempDir dir;
  const std::string path = dir.File("s.c");
  WriteFile(path, "\tx;\n");
  GPtr G = ConvertG(kTabs, 2);
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(DeFile(nullptr, path.c_str(), G.get()), 0); }), "");
  const int before = dup(0);
  ASSERT_GE(before, 0);
  close(before);
  FILE* f = fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(DeFile(f, nullptr, G.get()), 0); }), "");
  const int after = dup(0);
  EXPECT_EQ(after, before);  // the stream's descriptor is free again
  close(after);
  EXPECT_EQ(ReadFile(path), "\tx;\n");
  EXPECT_FALSE(Exists(Own(path)));
  EXPECT_EQ(G->run->run_failed, 0);
}

TEST(FileCopy, CopiesEveryByteAndCreatesWithMode0660) {
  TempDir dir;
  std::string data;
  for (int i = 0; i < 10000; i++) data += static_cast<char>(i * 7);
  WriteFile(dir.File("src"), data);
  const mode_t old_mask = umask(0);
  int64_t n = -2;
  std::string out = CaptureReport([&] { n = FileCopy(dir.File("dst").c_str(), dir.File("src").c_str()); });
  umask(old_mask);
  EXPECT_EQ(n, 10000);
  EXPECT_EQ(out, "");
  EXPECT_EQ(ReadFile(dir.File("dst")), data);
  struct stat st;
  ASSERT_EQ(stat(dir.File("dst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  // An existing destination is truncated first.
  WriteFile(dir.File("big"), std::string(20000, 'b'));
  EXPECT_EQ(FileCopy(dir.File("big").c_str(), dir.File("src").c_str()), 10000);
  EXPECT_EQ(ReadFile(dir.File("big")), data);
  WriteFile(dir.File("empty"), "");
  EXPECT_EQ(FileCopy(dir.File("big").c_str(), dir.File("empty").c_str()), 0);
}

TEST(FileCopy, Failures) {
  TempDir dir;
  WriteFile(dir.File("src"), "data\n");
  const std::string missing = dir.File("missing");
  const std::string nodir = dir.File("no/dst");
  struct Case {
    const char* dest;
    const char* src;
    std::string message;
  } cases[] = {
      {nullptr, "x", "\n  Error: Invalid file pointer\n"},
      {"x", nullptr, "\n  Error: Invalid file pointer\n"},
      {"dst", missing.c_str(), "\n  Error: Failed to open the file " + missing + "\n  No such file or directory"},
      {nodir.c_str(), "src", "\n  Error: Failed to create/open the file " + nodir +
                                 "\n         No such file or directory\n"},
      {"/dev/full", "src", "\n  Error: Failed to create/open the file /dev/full\n         Not a regular file\n"},
      {"dst", "/dev/zero", "\n  Error: Failed to open the file /dev/zero\n  Not a regular file"},
  };
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const Case& c : cases) {
    int64_t n = 0;
    std::string out = CaptureReport([&] { n = FileCopy(c.dest, c.src); });
    EXPECT_EQ(n, -1) << c.message;
    EXPECT_EQ(out, c.message);
  }
  // A file is never copied onto itself (it would be emptied).
  int64_t n = 0;
  std::string out = CaptureReport([&] { n = FileCopy("./src", dir.File("src").c_str()); });
  EXPECT_EQ(n, -1);
  EXPECT_EQ(ReadFile(dir.File("src")), "data\n");
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(FileCopy, AFailedCopyLeavesTheDestinationAsItWas) {
  TempDir dir;
  const std::string src = dir.File("work.dat"), dst = dir.File("workfile.dat");
  WriteFile(src, std::string(20000, 'n'));
  WriteFile(dst, "the earlier baseline\n");
  int64_t n = 0;
  std::string out;
  testfiles::WithFileSizeLimit(8192, [&] {
    out = CaptureReport([&] { n = FileCopy(dst.c_str(), src.c_str()); });
  });
  EXPECT_EQ(n, -1);
  EXPECT_EQ(ReadFile(dst), "the earlier baseline\n");
  EXPECT_EQ(out, "\n  Error: Failed to write the file " + dst + "\n         File too large\n");
  // Nothing is left beside it.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 2);
}

// Each file call of a copy failed in turn: the copy fails with a message
// and the destination keeps the earlier baseline.
TEST(FileCopy, EachFailedFileCallLeavesTheDestination) {
  TempDir dir;
  const std::string src = dir.File("work.dat"), dst = dir.File("workfile.dat");
  WriteFile(src, "the new work file\n");
  int n = 1;
  for (;; n++) {
    WriteFile(dst, "the earlier baseline\n");
    int64_t copied = 0;
    ArmFault(FaultKind::kFile, n);
    const std::string out = CaptureReport([&] { copied = FileCopy(dst.c_str(), src.c_str()); });
    const bool reached = !FaultPending(FaultKind::kFile);
    ArmFault(FaultKind::kFile, 0);
    if (!reached) break;
    EXPECT_EQ(copied, -1) << "call " << n;
    EXPECT_NE(out.find("Input/output error"), std::string::npos) << n << out;
    EXPECT_EQ(ReadFile(dst), "the earlier baseline\n") << n;
  }
  EXPECT_GT(n, 2);
}

TEST(FileCopy, ALinkAtTheDestinationIsReplacedNotWrittenThrough) {
  TempDir dir;
  WriteFile(dir.File("src"), "copy\n");
  WriteFile(dir.File("victim"), "precious\n");
  ASSERT_EQ(symlink(dir.File("victim").c_str(), dir.File("dst").c_str()), 0);
  EXPECT_EQ(FileCopy(dir.File("dst").c_str(), dir.File("src").c_str()), 5);
  EXPECT_EQ(ReadFile(dir.File("victim")), "precious\n");
  EXPECT_EQ(ReadFile(dir.File("dst")), "copy\n");
  struct stat st;
  ASSERT_EQ(lstat(dir.File("dst").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(FileCopy, PathsAreEscapedInAnHtmlReport) {
  GPtr G = testfiles::NewDefaultG();
  G->setup->html_flag = 1;
  std::string out = CaptureReport([&] { FileCopy("d", "/nonexistent/<a&b>", G.get()); });
  EXPECT_EQ(out, "\n  Error: Failed to open the file /nonexistent/&lt;a&amp;b&gt;\n  No such file or directory");
}

}  // namespace
