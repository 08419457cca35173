// Work files: the name, the header, the record lines written and read back,
// and the reader's handling of malformed, truncated and binary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "diff/diff.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

const char kHeader[] =
    "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n1234567890\n"
    "Ignore Blank Lines: 1\nIgnore White Space: 0\n";

std::vector<NodeData> Rows(const Llist& list) {
  std::vector<NodeData> rows;
  for (LlistNode* n = list.head; n; n = n->next) rows.push_back(*static_cast<NodeData*>(n->data));
  return rows;
}

time_t Local(int year, int month, int day) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  return mktime(&t);
}

TEST(WorkFile, DatedNameOnlyForTheDefaultName) {
  auto G = NewDefaultG();
  const time_t day = Local(2009, 9, 2);
  struct Case {
    const char* name;
    const char* path;
    const char* want;
  } cases[] = {
      {"workfile.dat", "", "WorkFile_09022009.dat"},
      {"workfile.dat", "out", "out/WorkFile_09022009.dat"},
      {"workfile.dat", "out/", "out/WorkFile_09022009.dat"},
      {"workfile.dat", "./base", "./base/WorkFile_09022009.dat"},
      {"workfile.dat", "\\share", "\\share/WorkFile_09022009.dat"},
      {"workfile.dat", " out", "WorkFile_09022009.dat"},
      {"workfile.dat", "-x", "WorkFile_09022009.dat"},
      {"base/mine.dat", "base", "base/mine.dat"},
  };
  for (const Case& c : cases) {
    G->setup->work_file_name = c.name;
    G->setup->work_file_path = c.path;
    EXPECT_EQ(WorkFileName(day, G.get()), c.want) << c.name << " in [" << c.path << "]";
  }
  G->setup->work_file_name = "workfile.dat";
  G->setup->work_file_path = "";
  EXPECT_EQ(WorkFileName(Local(2100, 1, 31), G.get()), "WorkFile_01312100.dat");
}

// The baseline copy goes beside the work file path when the path starts with
// a letter, a digit, '.' or '/'; otherwise into the current directory.
TEST(WorkFile, BaselineCopyName) {
  auto G = NewDefaultG();
  const std::pair<const char*, const char*> cases[] = {
      {"", "workfile.dat"},          {"base", "base/workfile.dat"},
      {"base/", "base/workfile.dat"}, {"./b", "./b/workfile.dat"},
      {"/abs", "/abs/workfile.dat"},  {"9", "9/workfile.dat"},
      {"\\share", "workfile.dat"},   {" out", "workfile.dat"},
      {"-x", "workfile.dat"},
  };
  for (const auto& [path, want] : cases) {
    G->setup->work_file_path = path;
    EXPECT_EQ(BaselineCopyName(G.get()), want) << "[" << path << "]";
  }
}

TEST(WorkFile, CreatedWithItsHeaderAndAnnounced) {
  TempDir dir;
  auto G = NewDefaultG();
  G->setup->work_file_name = dir.File("base.dat");
  G->setup->ignore_diff_blank_lines = 1;
  G->setup->ignore_diff_white_space = 0;
  const time_t before = time(nullptr);
  FILE* fp = nullptr;
  std::string shown = CaptureReport([&] { fp = CreateWorkFile(G.get()); });
  ASSERT_NE(fp, nullptr);
  // The file takes its name only once it is complete.
  struct stat st;
  EXPECT_NE(stat(dir.File("base.dat").c_str(), &st), 0);
  G->run->work_file = fp;
  ASSERT_EQ(CommitWorkFile(G.get()), 1);
  EXPECT_EQ(G->run->work_file, nullptr);
  EXPECT_EQ(G->run->run_failed, 0);
  EXPECT_EQ(shown, "\n  Creating Work File: " + dir.File("base.dat") + "\n");
  std::string text = ReadFile(dir.File("base.dat"));
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Tavrosk Work File");
  EXPECT_EQ(lines[1], "DO NOT EDIT - This is a Generated File");
  EXPECT_EQ(lines[2], "7.75");
  EXPECT_GE(std::stoll(lines[3]), static_cast<long long>(before));
  EXPECT_LE(std::stoll(lines[3]), static_cast<long long>(time(nullptr)));
  EXPECT_EQ(lines[4], "Ignore Blank Lines: 1");
  EXPECT_EQ(lines[5], "Ignore White Space: 0");
}

TEST(WorkFile, AnnouncementInHtmlWrappedAndNoneInCsvOrXml) {
  TempDir dir;
  auto G = NewDefaultG();
  G->setup->html_flag = 1;
  G->setup->html_header_color = "#123456";
  const std::string name = dir.File(std::string(60, 'w') + "<x>.dat");
  G->setup->work_file_name = name;
  FILE* fp = nullptr;
  std::string shown = CaptureReport([&] { fp = CreateWorkFile(G.get()); });
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  std::string wrapped;
  for (size_t k = 0; k < name.size(); k += 52) {
    if (k) wrapped += "\n" + std::string(22, ' ');
    wrapped += name.substr(k, 52);
  }
  std::string escaped;
  for (char c : wrapped) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  EXPECT_EQ(shown, "  <b><font color=\"#123456\">Creating Work File</font></b>: " + escaped + "\n");
  for (int* flag : {&G->setup->csv_flag, &G->setup->xml_flag}) {
    G->setup->html_flag = G->setup->csv_flag = G->setup->xml_flag = 0;
    *flag = 1;
    EXPECT_EQ(CaptureReport([&] { fclose(CreateWorkFile(G.get())); }), "");
  }
}

TEST(WorkFile, CreateFailureIsReported) {
  auto G = NewDefaultG();
  G->setup->work_file_name = "/nonexistent-dir/x.dat";
  FILE* fp = reinterpret_cast<FILE*>(1);
  testing::internal::CaptureStderr();
  std::string out = CaptureReport([&] { fp = CreateWorkFile(G.get()); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\n  Error: Cannot create the work file /nonexistent-dir/x.dat\n"
            "         No such file or directory\n\n");
  EXPECT_EQ(fp, nullptr);
  EXPECT_EQ(out, "\n  Create File Error: /nonexistent-dir/x.dat - No such file or directory\n");
}

// The names of a directory's entries, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    names.push_back(e.path().string().substr(dir.size() + 1));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Record lines that cannot be written (a full disk) fail the work file: the
// earlier one is kept as it was, and nothing is left beside it.
TEST(WorkFile, RecordLinesThatCannotBeWrittenKeepTheEarlierFile) {
  TempDir dir;
  const std::string name = dir.File("base.dat");
  WriteFile(name, "earlier\n");
  auto G = NewDefaultG();
  G->setup->work_file_name = name;
  CaptureReport([&] { G->run->work_file = CreateWorkFile(G.get()); });
  ASSERT_NE(G->run->work_file, nullptr);
  testfiles::WithFileSizeLimit(1024, [&] {
    for (int i = 0; i < 100; i++) {
      WorkLine(G->run->work_file, "a_source_file_of_some_length.c", 981173106, 1234, 10, 8, 3, 2, 15,
               6, 4, 1, 7, 2, "", G.get());
    }
  });
  EXPECT_EQ(G->run->work_file_errno, EFBIG);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CommitWorkFile(G.get()), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "\n  Error: Cannot write the work file " + name + "\n         " + strerror(EFBIG) +
                     "\n         The earlier file is kept as it was.\n\n");
  EXPECT_EQ(G->run->run_failed, 1);
  EXPECT_EQ(ReadFile(name), "earlier\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"base.dat"});
}

// A run that ends while a line-fingerprint file is being written leaves the
// earlier work file and fingerprint file as they were; so does a work file
// that was never made, whose finished fingerprint files are dropped. The new
// fingerprint file is one that the earlier work file does not name.
TEST(WorkFile, AbandonedWithAFingerprintFileOpenOrFinished) {
  TempDir dir;
  const std::string name = dir.File("base.dat");
  const std::string earlier = std::string(kHeader) + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 base.dat.dif/a_c.dif\n";
  WriteFile(name, earlier);
  ASSERT_EQ(mkdir(dir.File("base.dat.dif").c_str(), 0700), 0);
  const std::string dif = dir.File("base.dat.dif/a_c.dif");
  WriteFile(dif, "old");
  for (const bool finished : {false, true}) {
    auto G = NewDefaultG();
    G->setup->work_file_name = name;
    CaptureReport([&] { G->run->work_file = CreateWorkFile(G.get()); });
    ASSERT_NE(G->run->work_file, nullptr);
    WorkDiffDataPathName(G.get());
    EXPECT_EQ(G->run->dif_generation, 2);
    WorkDiffDataFileName("a_c", G.get());
    EXPECT_EQ(G->dif_file_path, dir.File("base.dat.dif/a_c.2.dif"));
    EXPECT_EQ(G->dif_rel_path, "base.dat.dif/a_c.2.dif");
    WorkDiffDataFileCreate(G.get());
    ASSERT_NE(G->dif_file, nullptr);
    WorkDiffDataLineWrite(G->dif_file, 'L', "int a;\n", G.get());
    if (finished) {
      WorkDiffDataFileClose(G.get());
      ASSERT_EQ(G->run->dif_finished.size(), 1u);
      // The work file is gone before its commit.
      fclose(G->run->work_file);
      unlink(G->run->work_file_temp.c_str());
      G->run->work_file = nullptr;
      EXPECT_EQ(CommitWorkFile(G.get()), 0);
    } else {
      AbandonWorkFile(G.get());
    }
    EXPECT_EQ(G->run->work_file, nullptr);
    EXPECT_EQ(G->dif_file, nullptr);
    EXPECT_TRUE(G->run->dif_finished.empty());
    EXPECT_EQ(ReadFile(name), earlier);
    EXPECT_EQ(ReadFile(dif), "old");
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{"base.dat", "base.dat.dif", "base.dat.dif/a_c.dif"}))
        << finished;
  }
}

TEST(WorkFile, RecordLinesInTheirExactForm) {
  auto G = NewDefaultG();
  G->setup->base_dir = ".";
  std::string with = testfiles::Capture([&](FILE* f) {
    WorkLine(f, "src/a b.c", 4102444800, 1234, 10, 8, 3, 2, 15, 6, 4, 1, 7, 2,
             "base.dat.dif/src_a_b_c.dif", G.get());
  });
  EXPECT_EQ(with, "src/a b.c| 4102444800 1234 10 8 3 2 15 6 4 1 7 2 base.dat.dif/src_a_b_c.dif\n");
  std::string without = testfiles::Capture([&](FILE* f) {
    WorkLine(f, "a.c", 981173106, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", G.get());
  });
  EXPECT_EQ(without, "a.c| 981173106 0 0 0 0 0 0 0 0 0 0 0 \n");
}

TEST(WorkFile, EveryFieldReadsBackAsWritten) {
  auto G = NewDefaultG();
  G->setup->base_dir = ".";
  std::string line = testfiles::Capture([&](FILE* f) {
    WorkLine(f, "my dir/a b.cpp", 4102444800, 5000000000L, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
             "w.dat.dif/my_dir_a_b_cpp.dif", G.get());
  });
  line.pop_back();  // the reader gets the line without its line feed
  WorkRecord r;
  ASSERT_TRUE(ParseWorkLine(line, &r));
  EXPECT_EQ(r.name, "my dir/a b.cpp");
  EXPECT_EQ(r.mtime, 4102444800);
  EXPECT_EQ(r.size, 5000000000L);
  EXPECT_EQ(r.loc, 11);
  EXPECT_EQ(r.eloc, 12);
  EXPECT_EQ(r.comments, 13);
  EXPECT_EQ(r.blanks, 14);
  EXPECT_EQ(r.lines, 15);
  EXPECT_EQ(r.lloc, 16);
  EXPECT_EQ(r.cyclo, 17);
  EXPECT_EQ(r.notices, 18);
  EXPECT_EQ(r.inter, 19);
  EXPECT_EQ(r.functions, 20);
  EXPECT_EQ(r.total, 17 + 19);
  EXPECT_EQ(r.dif_path, "w.dat.dif/my_dir_a_b_cpp.dif");
}

TEST(WorkFile, RelativeNames) {
  auto G = NewDefaultG();
  struct Case {
    int relative;
    const char* base;
    const char* name;
    const char* want;
  } cases[] = {
      {1, "/p", "/p/src/a.c", "src/a.c"}, {1, "/p", "/q/p/a.c", "/q/p/a.c"},
      {1, "/p", "/pq/a.c", "/pq/a.c"},  // another directory that begins alike
      {1, "/p", "/p\\a.c", "a.c"},        {1, ".", "./src/a.c", "./src/a.c"},
      {1, ".", "src/a.c", "src/a.c"},     {1, "", "/src/a.c", "src/a.c"},
      {1, "", "src/a.c", "src/a.c"},      {1, "/", "/src/a.c", "src/a.c"},
      {1, "..", "../x/a.c", "x/a.c"},     {0, "/p", "/p/src/a.c", "/p/src/a.c"},
  };
  for (const Case& c : cases) {
    G->setup->relative_work_files = c.relative;
    G->setup->base_dir = c.base;
    EXPECT_EQ(WorkRelativeName(c.name, G.get()), c.want) << c.base << " " << c.name;
  }
}

TEST(WorkFile, NameWithALineEndIsLeftOut) {
  auto G = NewDefaultG();
  std::string report;
  std::string written = testfiles::Capture([&](FILE* f) {
    report = CaptureReport(
        [&] { WorkLine(f, "a\nb.c", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "", G.get()); });
  });
  EXPECT_EQ(written, "");
  EXPECT_NE(report.find("Warning: The file name holds a line end"), std::string::npos);
}

TEST(WorkFile, SplittingRecordLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;
    const char* path;
  } cases[] = {
      {"src/main.c@@/main/4| 1 2 3 4 5 6 7 8 9 10 11 12 ", true, "src/main.c", ""},
      {"src/main.c@x@@y| 1 2 3 4 5 6 7 8 9 10 11 12 ", true, "src/main.c@x@@y", ""},
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11 12 d.dif\r", true, "a.c", "d.dif\r"},
      {"a.c|1 2 3 4 5 6 7 8 9 10 11 12", true, "a.c", ""},
      {"dir.x/a.c| -1 2 3 4 5 6 7 8 9 10 11 12  p q", true, "dir.x/a.c", "p q"},
      {"a|b.c| 1 2 3 4 5 6 7 8 9 10 11 12 ", true, "a|b.c", ""},
      {"a.c 1 2 3 4 5 6 7 8 9 10 11 12", false, "", ""},        // no '|'
      {"| 1 2 3 4 5 6 7 8 9 10 11 12", false, "", ""},          // '|' first
      {"Makefile| 1 2 3 4 5 6 7 8 9 10 11 12", false, "", ""},  // no '.'
      {".c| 1 2 3 4 5 6 7 8 9 10 11 12", false, "", ""},        // '.' first
      {"a.b c| 1 2 3 4 5 6 7 8 9 10 11 12", false, "", ""},     // blank after '.'
      {"a.c| 1 2 3 4 5 6 7 8 9 10 11", false, "", ""},          // eleven figures
      {"a.c| 1 2 3 x 5 6 7 8 9 10 11 12", false, "", ""},
      {"a.c| 1 2 3 4294967296 5 6 7 8 9 10 11 12", false, "", ""},  // beyond 32 bits
      {"a.c| 1 99999999999999999999 3 4 5 6 7 8 9 10 11 12", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    WorkRecord r;
    EXPECT_EQ(ParseWorkLine(c.line, &r), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(r.name, c.name) << c.line;
    EXPECT_EQ(r.dif_path, c.path) << c.line;
  }
  WorkRecord r;
  std::string with_nul("a.c| 1 2 3 4 5 6 7 8 9 10 11 12 x\0y", 35);
  EXPECT_FALSE(ParseWorkLine(with_nul, &r));
}

struct Loaded {
  int result = 0;
  int64_t created = 0;
  int blank = 0, white = 0;
  std::string report;
  std::vector<NodeData> rows;
};

Loaded Load(const std::string& path, GlobalData* G) {
  Loaded l;
  Llist list{};
  l.report = CaptureReport(
      [&] { l.result = LoadWorkFile(path.c_str(), &l.created, &list, &l.blank, &l.white, G); });
  l.rows = Rows(list);
  std::vector<std::string> names;
  for (NodeData& r : l.rows) r.name = strdup(r.name);  // keep the texts past the list
  for (NodeData& r : l.rows) r.dif_path = r.dif_path ? strdup(r.dif_path) : nullptr;
  LlistDestroy(&list, NodeDataFree);
  return l;
}

void Free(Loaded& l) {
  for (NodeData& r : l.rows) {
    free(r.name);
    free(r.dif_path);
  }
}

TEST(WorkFile, LoadsRecordsInNameOrderWithTheirFigures) {
  TempDir dir;
  const std::string path = dir.File("w.dat");
  WriteFile(path, std::string(kHeader) +
                      "src/b.c| 4102444800 200 20 18 5 4 30 9 6 2 5 3 w.dat.dif/src_b_c.dif\n"
                      "src/a.c| 981173106 100 10 8 3 2 15 6 4 1 7 2 \n");
  auto G = NewDefaultG();
  Loaded l = Load(path, G.get());
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.report, "");
  EXPECT_EQ(l.created, 1234567890);
  EXPECT_EQ(l.blank, 1);
  EXPECT_EQ(l.white, 0);
  ASSERT_EQ(l.rows.size(), 2u);
  const NodeData& a = l.rows[0];
  EXPECT_STREQ(a.name, "src/a.c");
  EXPECT_EQ(a.date, 981173106);
  EXPECT_EQ(a.params, 100);
  EXPECT_EQ(a.loc, 10);
  EXPECT_EQ(a.eloc, 8);
  EXPECT_EQ(a.comments, 3);
  EXPECT_EQ(a.blanks, 2);
  EXPECT_EQ(a.lines, 15);
  EXPECT_EQ(a.lloc, 6);
  EXPECT_EQ(a.cyclo, 4);
  EXPECT_EQ(a.public_methods, 1);
  EXPECT_EQ(a.protected_methods, 7);
  EXPECT_EQ(a.private_methods, 11);
  EXPECT_EQ(a.public_attributes, 2);
  EXPECT_EQ(a.returns, 0);
  EXPECT_EQ(a.func_count, 0.0f);
  EXPECT_STREQ(a.dif_path, "");
  EXPECT_STREQ(l.rows[1].name, "src/b.c");
  EXPECT_EQ(l.rows[1].date, 4102444800);  // past 2038
  EXPECT_STREQ(l.rows[1].dif_path, "w.dat.dif/src_b_c.dif");
  Free(l);
}

TEST(WorkFile, HeaderOnlyLoadsAnEmptyList) {
  TempDir dir;
  WriteFile(dir.File("w.dat"), kHeader);
  auto G = NewDefaultG();
  Loaded l = Load(dir.File("w.dat"), G.get());
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.report, "");
  EXPECT_TRUE(l.rows.empty());
}

TEST(WorkFile, LastRecordWithoutLineEndKeepsItsPath) {
  TempDir dir;
  WriteFile(dir.File("w.dat"),
            std::string(kHeader) + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 w.dat.dif/a_c.dif");
  auto G = NewDefaultG();
  Loaded l = Load(dir.File("w.dat"), G.get());
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_STREQ(l.rows[0].dif_path, "w.dat.dif/a_c.dif");
  Free(l);
}

TEST(WorkFile, VersionCheck) {
  TempDir dir;
  auto G = NewDefaultG();
  auto header = [](const char* version) {
    return StrPrintf(
        "Tavrosk Work File\nDO NOT EDIT\n%s\n1\nIgnore Blank Lines: 1\nIgnore White Space: 1\n",
        version);
  };
  WriteFile(dir.File("v710.dat"), header("7.10"));
  EXPECT_EQ(Load(dir.File("v710.dat"), G.get()).report, "");
  WriteFile(dir.File("v690.dat"), header("6.90"));
  const std::string path = dir.File("v690.dat");
  EXPECT_EQ(Load(path, G.get()).report,
            "\n  WARNING: Work file version does not match the current version\n"
            "           of TVK .  Reprocess the work file with this version of TVK\n"
            "           Work File: " +
                path +
                "\n"
                "             Version: 6.90 \n"
                "             Program: TVK\n"
                "             Version: 7.75\n\n");
  G->setup->xml_flag = 1;
  EXPECT_EQ(Load(path, G.get()).report,
            "<warning>Work file version does not match the current version of TVK</warning>\n");
  G->setup->xml_flag = 0;
  WriteFile(dir.File("huge.dat"), header("1e999"));
  EXPECT_NE(Load(dir.File("huge.dat"), G.get()).report.find("Version: 0.00"), std::string::npos);
}

TEST(WorkFile, MissingFile) {
  auto G = NewDefaultG();
  Loaded l = Load("/nonexistent/w.dat", G.get());
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.report,
            "  Error: Loading Work File: /nonexistent/w.dat\n"
            "         Use the -wc option to create a base work file\n"
            "         No such file or directory\n");
}

TEST(WorkFile, MalformedLinesAreSkippedWithOneWarning) {
  TempDir dir;
  const std::string path = dir.File("w.dat");
  std::string text = std::string(kHeader) + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 \n" + "garbage\n" +
                     "\n" + "b.c| 1 2 3\n" + std::string(100000, 'x') +
                     ".c| 1 2 3 4 5 6 7 8 9 10 11 12\n" +
                     std::string("c.c| 1 2 3 4 5 6 7 8 9 10 11 12 \0\n", 34) +
                     "d.c| 1 2 3 4 5 6 7 8 9 10 11 12 \n";
  WriteFile(path, text);
  auto G = NewDefaultG();
  Loaded l = Load(path, G.get());
  EXPECT_EQ(l.result, 1);
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_STREQ(l.rows[0].name, "a.c");
  EXPECT_STREQ(l.rows[1].name, "d.c");
  EXPECT_EQ(l.report, "\n  Warning: Work File: " + path +
                          "\n           4 lines are no work file records and were skipped\n\n");
  Free(l);
}

TEST(WorkFile, TruncatedAndBinaryFilesLoadWithoutHarm) {
  TempDir dir;
  auto G = NewDefaultG();
  // Truncated inside the header: the settings keep the caller's values.
  WriteFile(dir.File("t.dat"),
            "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n12");
  Loaded t = Load(dir.File("t.dat"), G.get());
  EXPECT_EQ(t.result, 1);
  EXPECT_EQ(t.created, 12);
  EXPECT_EQ(t.blank, 0);
  EXPECT_TRUE(t.rows.empty());
  // Binary bytes: warned about, nothing loaded, nothing read out of bounds.
  std::string bin;
  for (int k = 0; k < 5000; k++) bin.push_back(static_cast<char>((k * 37 + 11) % 256));
  WriteFile(dir.File("b.dat"), bin);
  Loaded b = Load(dir.File("b.dat"), G.get());
  EXPECT_EQ(b.result, 1);
  EXPECT_TRUE(b.rows.empty());
  EXPECT_NE(b.report.find("WARNING: Work file version"), std::string::npos);
  // An empty file.
  WriteFile(dir.File("e.dat"), "");
  EXPECT_EQ(Load(dir.File("e.dat"), G.get()).result, 1);
  // Header values out of range.
  WriteFile(dir.File("r.dat"),
            "T\nD\n7.75\n99999999999999999999999\nIgnore Blank Lines: 99999999999\nIgnore White "
            "Space: x\n");
  Loaded r = Load(dir.File("r.dat"), G.get());
  EXPECT_EQ(r.created, LLONG_MAX);
  EXPECT_EQ(r.blank, 1);
  EXPECT_EQ(r.white, 0);
}

TEST(WorkFile, LastPieceBeginningWithAControlCharacterEndsTheFile) {
  TempDir dir;
  WriteFile(dir.File("w.dat"), std::string(kHeader) + "a.c| 1 2 3 4 5 6 7 8 9 10 11 12 \n\x01junk");
  auto G = NewDefaultG();
  Loaded l = Load(dir.File("w.dat"), G.get());
  EXPECT_EQ(l.rows.size(), 1u);
  EXPECT_EQ(l.report, "");
  Free(l);
}

}  // namespace
