// Line-fingerprint files: the 13-byte records, the per-line writer, the flat
// file names, the directory and the loader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "diff/diff.h"
#include "diff_support.h"
#include "test_files.h"

namespace {

using difftest::Record;
using testfiles::CaptureReport;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

TEST(Fingerprints, RecordIsThirteenLittleEndianBytes) {
  const std::string r = Record(0x01020304, 'G', 146.5);
  // 146.5 = 0x4062500000000000
  const unsigned char want[13] = {0x04, 0x03, 0x02, 0x01, 'G',  0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x50, 0x62, 0x40};
  EXPECT_EQ(r, std::string(reinterpret_cast<const char*>(want), 13));
  DiffData d = DecodeDiffRecord(reinterpret_cast<const unsigned char*>(r.data()));
  EXPECT_EQ(d.line, 0x01020304);
  EXPECT_EQ(d.type, 'G');
  EXPECT_EQ(d.code, 146.5);
  d = DecodeDiffRecord(reinterpret_cast<const unsigned char*>(Record(-7, '\xff', -0.25).data()));
  EXPECT_EQ(d.line, -7);
  EXPECT_EQ(d.type, '\xff');
  EXPECT_EQ(d.code, -0.25);
}

TEST(Fingerprints, WriterWeightsEachCountedCharacterByItsRank) {
  auto G = NewDefaultG();
  struct Case {
    const char* line;
    int white;
    double want;
  } cases[] = {
      {"ab\n", 0, 97.0 / 1 + 98.0 / 2},
      {"ba\n", 0, 98.0 / 1 + 97.0 / 2},
      {"a = b\n", 1, 97.0 / 1 + 61.0 / 2 + 98.0 / 3},
      {"a=b\n", 1, 97.0 / 1 + 61.0 / 2 + 98.0 / 3},
      {"a b", 0, 97.0 / 1 + 32.0 / 2 + 98.0 / 3},
      {"\t\n", 0, 0.0},
      {"", 1, 0.0},
      {"\x0b\xe9x\r\n", 0, 11.0 / 1 + 120.0 / 2},
  };
  for (const Case& c : cases) {
    G->setup->ignore_diff_white_space = c.white;
    G->line_no = 42;
    std::string bytes =
        testfiles::Capture([&](FILE* f) { WorkDiffDataLineWrite(f, 'L', c.line, G.get()); });
    EXPECT_EQ(bytes, Record(42, 'L', c.want)) << c.line;
  }
}

TEST(Fingerprints, WriterWithoutAFileReportsEveryLine) {
  auto G = NewDefaultG();
  G->dif_file_path = "w.dat.dif/a_c.dif";
  std::string out = CaptureReport([&] {
    WorkDiffDataLineWrite(nullptr, 'L', "x\n", G.get());
    WorkDiffDataLineWrite(nullptr, 'C', "y\n", G.get());
  });
  const std::string one = "\n  Write File Error: w.dat.dif/a_c.dif - Bad file descriptor\n";
  EXPECT_EQ(out, one + one);
}

TEST(Fingerprints, FlatNames) {
  auto G = NewDefaultG();
  struct Case {
    int relative;
    const char* start;
    const char* name;
    const char* want;
  } cases[] = {
      {0, "/home/ann/proj", "/home/ann/proj/src/io.c", "home_ann_proj_src_io_c"},
      {1, "/home/ann/proj", "/home/ann/proj/src/io.c", "src_io_c"},
      {1, "/home/ann/proj", "/home/ann/other/io.c", "home_ann_other_io_c"},
      {1, "/x", "my dir\\a b.cpp", "my_dir_a_b_cpp"},
      {1, "/x", "./a.c", "__a_c"},
  };
  for (const Case& c : cases) {
    G->setup->relative_work_files = c.relative;
    G->setup->start_dir = c.start;
    G->file_name = c.name;
    G->run->dif_flat_names.clear();
    char buf[2048];
    MungDataFilename(buf, sizeof buf, G.get());
    EXPECT_STREQ(buf, c.want) << c.name;
  }
}

TEST(Fingerprints, FlatNamesNeverCollideWithinARun) {
  auto G = NewDefaultG();
  G->setup->relative_work_files = 0;
  char buf[2048];
  std::vector<std::string> got;
  for (const char* name : {"src/a.c", "src_a.c", "src.a.c", "src_a_c_2"}) {
    G->file_name = name;
    MungDataFilename(buf, sizeof buf, G.get());
    got.push_back(buf);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"src_a_c", "src_a_c_2", "src_a_c_3", "src_a_c_2_2"}));
}

TEST(Fingerprints, FlatNamesFitTheDirectorysNameLimit) {
  auto G = NewDefaultG();
  G->setup->relative_work_files = 0;
  std::string name = "/" + std::string(150, 'd') + "/" + std::string(146, 'f') + ".c";  // 300
  ASSERT_EQ(name.size(), 300u);
  G->file_name = name;
  char buf[2048];
  MungDataFilename(buf, sizeof buf, G.get());
  // The end of the name, short enough that ".dif" still fits in 255.
  std::string flat = std::string(150, 'd') + "_" + std::string(146, 'f') + "_c";
  EXPECT_EQ(std::string(buf), flat.substr(flat.size() - 251));
  MungDataFilename(buf, sizeof buf, G.get());  // the same source again
  EXPECT_EQ(strlen(buf), 251u);
  EXPECT_EQ(std::string(buf).substr(249), "_2");
  // Names that fit stay whole.
  G->file_name = std::string(251, 'n');
  MungDataFilename(buf, sizeof buf, G.get());
  EXPECT_EQ(std::string(buf), std::string(251, 'n'));
  // A small buffer is never overrun.
  G->file_name = "abcdef.c";
  char small[4];
  MungDataFilename(small, sizeof small, G.get());
  EXPECT_STREQ(small, "abc");
}

TEST(Fingerprints, DirectoryNamedAfterTheWorkFileAndMadeOnce) {
  TempDir dir;
  auto G = NewDefaultG();
  G->setup->work_file_name = dir.File("WorkFile_09022009.dat");
  WorkDiffDataPathName(G.get());
  EXPECT_EQ(G->run->dif_dir, dir.File("WorkFile_09022009.dat.dif"));
  EXPECT_EQ(G->run->dif_dir_rel, "WorkFile_09022009.dat.dif");
  struct stat st;
  ASSERT_EQ(stat(G->run->dif_dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_GT(G->run->dif_name_max, 0);
  // Later calls change nothing; an existing directory is accepted.
  G->setup->work_file_name = "elsewhere.dat";
  WorkDiffDataPathName(G.get());
  EXPECT_EQ(G->run->dif_dir, dir.File("WorkFile_09022009.dat.dif"));
  auto G2 = NewDefaultG();
  G2->setup->work_file_name = dir.File("WorkFile_09022009.dat");
  WorkDiffDataPathName(G2.get());
  EXPECT_EQ(G2->run->dif_dir_made, 1);
  // A work file named without a directory.
  G2->run->dif_dir_made = 0;
  G2->setup->work_file_name = "plain.dat";
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  WorkDiffDataPathName(G2.get());
  std::filesystem::current_path(cwd);
  EXPECT_EQ(G2->run->dif_dir, "plain.dat.dif");
  EXPECT_EQ(G2->run->dif_dir_rel, "plain.dat.dif");
}

const char kWorkHeader[] =
    "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n1\n"
    "Ignore Blank Lines: 1\nIgnore White Space: 1\n";

// The names of a generation, and a name read back as its generation (0: no
// fingerprint file's name).
TEST(Fingerprints, GenerationNames) {
  EXPECT_EQ(FingerprintFileName("src_a_c", 1), "src_a_c.dif");
  EXPECT_EQ(FingerprintFileName("src_a_c", 2), "src_a_c.2.dif");
  EXPECT_EQ(FingerprintFileName("src_a_c", 12), "src_a_c.12.dif");
  const std::pair<const char*, int> cases[] = {
      {"src_a_c.dif", 1},      {"src_a_c.2.dif", 2},  {"x_2.dif", 1},      {"x.123.dif", 123},
      {"x.1.dif", 0},          {"x.0.dif", 0},        {"x.02.dif", 0},     {"x.2a.dif", 0},
      {".dif", 0},             {".2.dif", 0},         {"x..dif", 0},       {"x.2.3.dif", 0},
      {"x.dif.tvk-tmp", 0},    {"x.dat", 0},          {"x.12345678.dif", 0}, {"dif", 0},
  };
  for (const auto& [name, generation] : cases) {
    EXPECT_EQ(FingerprintGeneration(name), generation) << name;
  }
}

// A run writes the first generation that neither the work file it replaces
// nor the baseline copy names, wherever those files name it from; a flat
// name keeps room for the generation within the name limit.
TEST(Fingerprints, TheFirstGenerationNoBaselineNames) {
  TempDir dir;
  const std::string header = kWorkHeader;
  ASSERT_EQ(mkdir(dir.File("b.dat.dif").c_str(), 0700), 0);
  struct Case {
    const char* work;      // records of b.dat ("" for no file)
    const char* baseline;  // records of workfile.dat
    int want;
  } cases[] = {
      {"", "", 1},
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.dif\n", "", 2},
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.2.dif\n",
       "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.dif\n", 3},
      // Named through another spelling of the same directory.
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 ./b.dat.dif/a_c.dif\n", "", 2},
      // Files of another work file's directory are no concern.
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 old.dat.dif/a_c.dif\n",
       "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 old.dat.dif/a_c.2.dif\n", 1},
      // A work file without fingerprint files.
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 \n", "", 1},
  };
  for (const Case& c : cases) {
    unlink(dir.File("b.dat").c_str());
    unlink(dir.File("workfile.dat").c_str());
    if (*c.work) WriteFile(dir.File("b.dat"), header + c.work);
    if (*c.baseline) WriteFile(dir.File("workfile.dat"), header + c.baseline);
    auto G = NewDefaultG();
    G->setup->work_file_name = dir.File("b.dat");
    G->setup->work_file_path = dir.path();
    WorkDiffDataPathName(G.get());
    EXPECT_EQ(G->run->dif_generation, c.want) << c.work << c.baseline;
  }
  // Room for ".2" within the limit.
  WriteFile(dir.File("b.dat"), header + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.dif\n");
  auto G = NewDefaultG();
  G->setup->work_file_name = dir.File("b.dat");
  G->setup->work_file_path = dir.path();
  WorkDiffDataPathName(G.get());
  ASSERT_EQ(G->run->dif_generation, 2);
  G->setup->relative_work_files = 0;
  G->file_name = std::string(300, 'f');
  char buf[2048];
  MungDataFilename(buf, sizeof buf, G.get());
  EXPECT_EQ(FingerprintFileName(buf, G->run->dif_generation).size(), static_cast<size_t>(G->run->dif_name_max));
}

// Once the work file and its copy are in place, the files of generations
// that neither names go, and new files left by a run that did not finish;
// anything else of the directory stays. When either file cannot be read,
// nothing goes.
TEST(Fingerprints, TheSweepRemovesOnlyWhatNoBaselineNames) {
  TempDir dir;
  const std::string header = kWorkHeader;
  ASSERT_EQ(mkdir(dir.File("b.dat.dif").c_str(), 0700), 0);
  const char* names[] = {"a_c.dif", "gone_c.dif", "a_c.2.dif", "a_c.3.dif", "a_c.3.dif.tvk-tmp",
                         ".0123456789abcdef.tvk-tmp", "notes.txt", "a.c.dif", "keep.tvk-tmp"};
  for (const char* n : names) WriteFile(dir.File("b.dat.dif/") + n, "x");
  ASSERT_EQ(mkdir(dir.File("b.dat.dif/sub.4.dif").c_str(), 0700), 0);
  WriteFile(dir.File("b.dat"), header + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.2.dif\n");
  auto G = NewDefaultG();
  G->setup->work_file_name = dir.File("b.dat");
  G->setup->work_file_path = dir.path();
  G->run->dif_dir = dir.File("b.dat.dif");
  G->run->dif_dir_made = 1;
  // The copy cannot be read: nothing goes.
  ASSERT_EQ(mkdir(dir.File("workfile.dat").c_str(), 0700), 0);
  SweepFingerprintFiles(G.get());
  for (const char* n : names) EXPECT_TRUE(std::filesystem::exists(dir.File("b.dat.dif/") + n)) << n;
  rmdir(dir.File("workfile.dat").c_str());
  // The copy names the first generation.
  WriteFile(dir.File("workfile.dat"), header + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 b.dat.dif/a_c.dif\n");
  SweepFingerprintFiles(G.get());
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(G->run->dif_dir)) {
    left.push_back(e.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.c.dif", "a_c.2.dif", "a_c.dif", "gone_c.dif",
                                            "keep.tvk-tmp", "notes.txt", "sub.4.dif"}));
}

TEST(FingerprintsDeathTest, DirectoryThatCannotBeMadeEndsTheRun) {
  auto G = NewDefaultG();
  G->setup->work_file_name = "/nonexistent-dir/w.dat";
  EXPECT_EXIT(
      {
        gTVKOUT = stderr;
        WorkDiffDataPathName(G.get());
      },
      testing::ExitedWithCode(1),
      "  Directory Create Error: /nonexistent-dir/w.dat.dif\n"
      "                          No such file or directory\n"
      "                          Check permission on the parent directory\n");
}

struct Loaded {
  DiffLoad how;
  std::vector<DiffData> lines;
  std::string report;
};

Loaded Load(const char* stored, const std::string& work_file, GlobalData* G) {
  Loaded l;
  l.report = CaptureReport([&] { l.how = LoadDiffData(stored, work_file.c_str(), &l.lines, G); });
  return l;
}

TEST(Fingerprints, LoaderFindsTheFileBesideTheWorkFile) {
  TempDir dir;
  mkdir(dir.File("w.dat.dif").c_str(), 0700);
  WriteFile(dir.File("w.dat.dif/a_c.dif"), Record(1, 'L', 1.5) + Record(3, 'C', 2.5));
  auto G = NewDefaultG();
  for (const char* stored : {"w.dat.dif/a_c.dif", "w.dat.dif/a_c.dif\n", "w.dat.dif/a_c.dif\r\n",
                             "w.dat.dif/a_c.dif\r"}) {
    Loaded l = Load(stored, dir.File("w.dat"), G.get());
    EXPECT_EQ(l.how, DiffLoad::kLoaded) << stored;
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[1].line, 3);
    EXPECT_EQ(l.lines[1].type, 'C');
    EXPECT_EQ(l.lines[1].code, 2.5);
    EXPECT_EQ(l.report, "");
  }
  // An absolute stored path is opened as it stands.
  const std::string absolute = dir.File("w.dat.dif/a_c.dif");
  EXPECT_EQ(Load(absolute.c_str(), "/elsewhere/w.dat", G.get()).how, DiffLoad::kLoaded);
  // A relative stored path is tried against the current directory last.
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(Load("w.dat.dif/a_c.dif", "/elsewhere/w.dat", G.get()).how, DiffLoad::kLoaded);
  std::filesystem::current_path(cwd);
}

TEST(Fingerprints, MissingFileIsReported) {
  TempDir dir;
  auto G = NewDefaultG();
  Loaded l = Load("w.dat.dif/none.dif", dir.File("w.dat"), G.get());
  EXPECT_EQ(l.how, DiffLoad::kFailed);
  const std::string cwd = std::filesystem::current_path();
  EXPECT_EQ(l.report,
            "  Error: Loading Work Differential File: " + cwd +
                "/w.dat.dif/none.dif\n"
                "         Check the differential directory associated with the work file\n"
                "         Current Working Directory: " +
                cwd +
                "\n"
                "         Work File: " +
                dir.File("w.dat") +
                "\n"
                "         No such file or directory\n");
  // An empty stored path (a work file made without -wd) names no file.
  EXPECT_EQ(Load("", dir.File("w.dat"), G.get()).how, DiffLoad::kFailed);
}

TEST(Fingerprints, EmptyAndTruncatedFiles) {
  TempDir dir;
  auto G = NewDefaultG();
  WriteFile(dir.File("e.dif"), "");
  Loaded e = Load("e.dif", dir.File("w.dat"), G.get());
  EXPECT_EQ(e.how, DiffLoad::kEmpty);
  EXPECT_EQ(e.report, "");
  EXPECT_TRUE(e.lines.empty());

  WriteFile(dir.File("t.dif"),
            Record(1, 'L', 1.0) + Record(2, 'G', 2.0) + Record(3, 'N', 3.0).substr(0, 6));
  Loaded t = Load("t.dif", dir.File("w.dat"), G.get());
  EXPECT_EQ(t.how, DiffLoad::kLoaded);
  EXPECT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.report,
            "  Warning: Work Differential File: " + dir.File("t.dif") +
                "\n           ends in an incomplete record of 6 bytes, which is ignored\n");

  WriteFile(dir.File("s.dif"), "abc");
  Loaded s = Load("s.dif", dir.File("w.dat"), G.get());
  EXPECT_EQ(s.how, DiffLoad::kEmpty);
  EXPECT_NE(s.report.find("incomplete record of 3 bytes"), std::string::npos);
}

TEST(Fingerprints, LargeFileLoadsEveryRecord) {
  TempDir dir;
  std::string text;
  for (int k = 1; k <= 20000; k++) text += Record(k, "LNGC"[k % 4], k * 0.5);
  WriteFile(dir.File("big.dif"), text);
  auto G = NewDefaultG();
  Loaded l = Load("big.dif", dir.File("w.dat"), G.get());
  ASSERT_EQ(l.lines.size(), 20000u);
  EXPECT_EQ(l.lines[19999].line, 20000);
  EXPECT_EQ(l.lines[19999].code, 10000.0);
}

TEST(Fingerprints, DebugListingOfALoadedFile) {
  TempDir dir;
  WriteFile(dir.File("d.dif"), Record(1, 'L', 146.5) + Record(2, ' ', 0.0) + Record(3, '<', 1.0));
  auto G = NewDefaultG();
  G->setup->diffdebug_flag = 1;
  EXPECT_EQ(Load("d.dif", dir.File("w.dat"), G.get()).report, "  File Start: " + dir.File("d.dif") +
                                                                  "\n" +
                                                                  "  1     - L 146.50000000000000\n"
                                                                  "  3     - < 1.00000000000000\n"
                                                                  "  File End:\n");
}

}  // namespace
