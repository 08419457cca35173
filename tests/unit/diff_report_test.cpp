// The differential report in every form on one small pair of baselines,
// byte for byte (tests/data/diff/), and its tables piece by piece.
//
// TVK_E2E_UPDATE=1 rewrites the expected files instead of comparing them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <regex>
#include <string>

#include "diff/diff.h"
#include "diff_support.h"
#include "report_capture.h"
#include "test_files.h"

namespace {

using difftest::Record;
using testfiles::CaptureReport;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

std::string Header(long long created, int blanks) {
  return StrPrintf(
      "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n%lld\n"
      "Ignore Blank Lines: %d\nIgnore White Space: 1\n",
      created, blanks);
}

// Two baselines a week apart: src/a.c changed, src/b.c the same, src/gone.c
// removed, src/<new>&'x'.c new, src/size.c grew by a few bytes only.
class DiffReport : public testing::Test {
 protected:
  void SetUp() override {
    const std::string& d = dir_.path();
    mkdir((d + "/o.dat.dif").c_str(), 0700);
    mkdir((d + "/n.dat.dif").c_str(), 0700);
    WriteFile(dir_.File("o.dat"),
              Header(981173106, 1) +
                  "src/a.c| 981173106 1000 20 16 5 3 28 10 4 1 6 2 o.dat.dif/src_a_c.dif\n"
                  "src/b.c| 981173106 300 6 5 1 0 7 4 1 0 2 1 o.dat.dif/src_b_c.dif\n"
                  "src/gone.c| 981173106 200 5 4 2 0 7 3 2 1 1 1 o.dat.dif/src_gone_c.dif\n"
                  "src/size.c| 981173106 50 1 1 0 0 1 1 0 0 0 0 o.dat.dif/src_size_c.dif\n");
    WriteFile(
        dir_.File("n.dat"),
        Header(981777906, 1) +
            "src/a.c| 981777906 1100 22 17 6 3 31 11 5 2 7 3 n.dat.dif/src_a_c.dif\n"
            "src/b.c| 981173106 300 6 5 1 0 7 4 1 0 2 1 n.dat.dif/src_b_c.dif\n"
            "src/<new>&'x'.c| 981777906 90 3 3 1 0 4 2 1 0 1 1 n.dat.dif/src__new_&'x'_c.dif\n"
            "src/size.c| 981777906 58 1 1 0 0 1 1 0 0 0 0 n.dat.dif/src_size_c.dif\n");
    // src/a.c: a comment line added, one logical line changed.
    WriteFile(dir_.File("o.dat.dif/src_a_c.dif"), Record(1, 'C', 10) + Record(2, 'L', 20) +
                                                      Record(3, 'N', 30) + Record(4, 'G', 40) +
                                                      Record(5, 'g', 50) + Record(6, 'N', 60));
    WriteFile(dir_.File("n.dat.dif/src_a_c.dif"),
              Record(1, 'C', 10) + Record(2, 'C', 15) + Record(3, 'L', 20) + Record(4, 'N', 30) +
                  Record(5, 'G', 41) + Record(6, 'g', 50) + Record(7, 'N', 60));
    const std::string b = Record(1, 'L', 1) + Record(2, 'G', 2);
    WriteFile(dir_.File("o.dat.dif/src_b_c.dif"), b);
    WriteFile(dir_.File("n.dat.dif/src_b_c.dif"), b);
    WriteFile(dir_.File("o.dat.dif/src_size_c.dif"), Record(1, 'G', 3));
    WriteFile(dir_.File("n.dat.dif/src_size_c.dif"), Record(1, 'G', 3.5));
  }

  testfiles::GPtr Context() {
    auto G = NewDefaultG();
    G->setup->workdiff_cfg_file = dir_.File("tvk_workdiff.cfg");
    MakeDiffCfgFile(G->setup->workdiff_cfg_file.c_str(), G.get());
    // Switches as -w sets them; no header lines that change from run to run.
    G->setup->totals_flag = G->setup->report_flag = G->setup->totals_no_file_names_flag = 1;
    G->setup->no_header_flag = G->setup->no_config_flag = G->setup->no_command_flag = 1;
    return G;
  }

  std::string Extract(GlobalData* G) {
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    std::string out = CaptureReport([&] { ExtractWork("o.dat", "n.dat", G, 1); });
    std::filesystem::current_path(cwd);
    // The run date of the CSV and XML headers.
    out = std::regex_replace(out, std::regex("Date Processed,[^\n]*\n"), "Date Processed,@NOW@\n");
    out = std::regex_replace(out, std::regex("<date>[A-Z][a-z]{2} [^<]*</date>\n<command"),
                             "<date>@NOW@</date>\n<command");
    out = std::regex_replace(out, std::regex("(<version>7.75</version>\n)<date>[^<]*</date>"),
                             "$1<date>@NOW@</date>");
    return out;
  }

  // Compares with tests/data/diff/<name>, or writes it with TVK_E2E_UPDATE=1.
  static void ExpectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(TVK_TEST_DATA) + "/diff/" + name;
    if (testfiles::UpdateExpected()) {
      std::filesystem::create_directories(std::string(TVK_TEST_DATA) + "/diff");
      WriteFile(path, actual);
      return;
    }
    EXPECT_EQ(actual, ReadFile(path)) << "expected in " << path;
  }

  TempDir dir_;
};

bool HaveXmllint() { return system("command -v xmllint >/dev/null 2>&1") == 0; }

// xmllint's messages about a document, empty when it is well-formed.
std::string Xmllint(const std::string& doc) {
  char path[] = "/tmp/tvk-diff-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "no temporary file";
  if (write(fd, doc.data(), doc.size()) != static_cast<ssize_t>(doc.size())) return "short write";
  close(fd);
  std::string messages;
  FILE* p = popen((std::string("xmllint --noout --nonet ") + path + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) messages += buf;
  int status = p ? pclose(p) : -1;
  unlink(path);
  return status == 0 ? messages : messages + "xmllint failed";
}

struct Form4 {
  const char* name;
  int Settings::*flag;  // null: text
};
const Form4 kForms[] = {{"text", nullptr},
                        {"html", &Settings::html_flag},
                        {"csv", &Settings::csv_flag},
                        {"xml", &Settings::xml_flag}};

TEST_F(DiffReport, SizeModeInEveryForm) {
  for (const Form4& f : kForms) {
    auto G = Context();
    if (f.flag) G->setup->*f.flag = 1;
    G->setup->work_productivity_flag = G->setup->work_basis_flag = G->setup->work_glossary_flag = 1;
    const std::string out = Extract(G.get());
    ExpectGolden(std::string("size.") + f.name, out);
    if (f.flag == &Settings::xml_flag && HaveXmllint()) {
      EXPECT_EQ(Xmllint(out), "");
    }
    if (f.flag == &Settings::html_flag && HaveXmllint()) {
      EXPECT_EQ(Xmllint(out + "</pre></body></html>"), "");
    }
  }
}

TEST_F(DiffReport, CodeModeInEveryForm) {
  for (const Form4& f : kForms) {
    auto G = Context();
    if (f.flag) G->setup->*f.flag = 1;
    G->setup->code_diff_flag = G->setup->show_diff_details_flag = G->setup->work_glossary_flag = 1;
    G->setup->show_added_lines = G->setup->show_removed_lines = 1;
    G->setup->work_productivity_flag = 1;
    const std::string out = Extract(G.get());
    ExpectGolden(std::string("code.") + f.name, out);
    if (f.flag == &Settings::xml_flag && HaveXmllint()) {
      EXPECT_EQ(Xmllint(out), "");
    }
    if (f.flag == &Settings::html_flag && HaveXmllint()) {
      EXPECT_EQ(Xmllint(out + "</pre></body></html>"), "");
    }
  }
}

// File sizes take no column of the report, but their totals are kept: sizes
// at the ends of their range neither wrap the totals nor change the report.
TEST_F(DiffReport, SizesAtTheEndsOfTheirRangeLeaveTheReportAsItWas) {
  auto extract_all = [&] {
    std::string all;
    for (const Form4& f : kForms) {
      for (int code = 0; code < 2; code++) {
        auto G = Context();
        if (f.flag) G->setup->*f.flag = 1;
        G->setup->code_diff_flag = code;
        G->setup->work_productivity_flag = G->setup->work_glossary_flag = 1;
        all += Extract(G.get());
      }
    }
    return all;
  };
  const std::string before = extract_all();
  for (const char* name : {"o.dat", "n.dat"}) {
    std::string text = ReadFile(dir_.File(name));
    const bool older = name[0] == 'o';
    for (const char* row : {"src/a.c| ", "src/b.c| ", "src/gone.c| ", "src/size.c| ",
                            "src/<new>&'x'.c| "}) {
      size_t at = text.find(row);
      if (at == std::string::npos) continue;
      at = text.find(' ', text.find(' ', at) + 1) + 1;  // the size, after the date
      const size_t end = text.find(' ', at);
      text.replace(at, end - at, older ? "9223372036854775807" : "-9223372036854775807");
    }
    WriteFile(dir_.File(name), text);
  }
  EXPECT_EQ(extract_all(), before);
}

TEST_F(DiffReport, HiddenKindsAndNoFileTable) {
  auto G = Context();
  G->setup->skip_new_flag = G->setup->skip_equal_flag = G->setup->totals_work_flag = 1;
  G->setup->code_diff_flag = G->setup->dif_deterministic_flag = 1;
  G->setup->show_equal_lines = 1;
  ExpectGolden("hidden.text", Extract(G.get()));
}

TEST_F(DiffReport, MissingOlderWorkFileStillEndsTheReport) {
  auto G = Context();
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  std::string out = CaptureReport([&] { ExtractWork("none.dat", "n.dat", G.get(), 1); });
  std::filesystem::current_path(cwd);
  ExpectGolden("missing.text", out);
}

TEST_F(DiffReport, OlderWorkFileMadeLaterIsWarnedAbout) {
  WriteFile(dir_.File("late.dat"), Header(981777907, 1));
  auto G = Context();
  G->setup->work_productivity_flag = 1;
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  std::string out = CaptureReport([&] { ExtractWork("late.dat", "n.dat", G.get(), 1); });
  std::filesystem::current_path(cwd);
  EXPECT_NE(out.find("\n  Warning: The older work file was created after the present work file.\n\n"
                     "  Older Work File: late.dat\n"),
            std::string::npos);
  EXPECT_NE(
      out.find("  Time Delta:           -1 Seconds\n                0:00:00:-1 Days:Hrs:Min:Sec\n"),
      std::string::npos);
  EXPECT_NE(out.find("\n  Productivity Estimate cannot be calculated on Man Hours < 1.0\n"),
            std::string::npos);
}

TEST(DiffTables, ColumnHeaderAndItsUnderline) {
  auto G = report_test::NewContext();
  for (int k = 1; k < kRepCfgFields; k++) G->setup->diff_fields[k].on = 0;
  for (const DiffField& f : kDiffFields) G->setup->diff_fields[f.rep].on = 1;
  EXPECT_EQ(
      CaptureReport([&] { DiffDataHeader(G.get(), kHeaderFiles); }),
      "  State    LOC    eLOC    lLOC Comment  Blanks   Lines  Fcount   Cyclo   Inter Complex "
      "Quality    eLOC% File\n  " +
          std::string(106, '-') + "\n");
  EXPECT_EQ(G->run->diff_underline, std::string(106, '-'));
  EXPECT_EQ(
      CaptureReport([&] { DiffDataHeader(G.get(), kHeaderProfile); }),
      "  State    LOC    eLOC    lLOC Comment  Blanks   Lines  Fcount   Cyclo   Inter Complex "
      "Quality Av.eLOC%   Files\n  " +
          std::string(109, '-') + "\n");
  EXPECT_EQ(
      CaptureReport([&] { DiffDataHeader(G.get(), kHeaderProductivity); }),
      "  State    LOC    eLOC    lLOC Comment  Blanks   Lines  Fcount   Cyclo   Inter Complex "
      "Quality Av.eLOC%\n  " +
          std::string(101, '-') + "\n");
  G->setup->csv_flag = 1;
  EXPECT_EQ(
      CaptureReport([&] { DiffDataHeader(G.get(), kHeaderFiles); }),
      "State,LOC,eLOC,lLOC,Comment,Blanks,Lines,Fcount,Cyclo,Inter,Complex,Quality,eLOC%,File\n");
  EXPECT_EQ(
      CaptureReport([&] { DiffDataHeader(G.get(), kHeaderProductivity); }),
      "State,LOC,eLOC,lLOC,Comment,Blanks,Lines,Fcount,Cyclo,Inter,Complex,Quality,Av.eLOC%\n");
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(CaptureReport([&] { DiffDataHeader(G.get(), kHeaderFiles); }), "");
  // A short header gets the default underline.
  G->setup->xml_flag = 0;
  for (const DiffField& f : kDiffFields) G->setup->diff_fields[f.rep].on = 0;
  G->setup->diff_fields[kRepLoc].on = 1;
  EXPECT_EQ(CaptureReport([&] { DiffDataHeader(G.get(), kHeaderFiles); }),
            "  State    LOC File\n  " + std::string(72, '-') + "\n");
  G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { DiffDataHeader(G.get(), kHeaderFiles); }),
            "<b>  State    LOC File\n</b>  " + std::string(72, '-') + "\n");
}

TEST(DiffTables, FieldRowsMatchTheReportFieldNames) {
  const char* names[kDiffFieldCount] = {"LOC_COUNT",
                                        "ELOC_COUNT",
                                        "LLOC_COUNT",
                                        "COMMENT_LINE_COUNT",
                                        "BLANK_LINE_COUNT",
                                        "PHYSICAL_LINE_COUNT",
                                        "FUNCTION_COUNT",
                                        "CYCLOMATIC_COMPLEXITY",
                                        "INTERFACE_COMPLEXITY",
                                        "TOTAL_COMPLEXITY",
                                        "QUALITY_NOTICE_COUNT",
                                        "ELOC_PERCENT_DIFF"};
  for (int f = 0; f < kDiffFieldCount; f++) EXPECT_STREQ(RepCfgStr[kDiffFields[f].rep], names[f]);
}

TEST(DiffTables, LongNamesWrapInTextAndStayWholeInCsv) {
  auto G = report_test::NewContext();
  G->setup->diff_fields[kRepLoc].on = 1;
  const std::string name(100, 'n');
  NodeData row{};
  row.name = const_cast<char*>(name.c_str());
  row.returns = kStateNew;
  row.loc = 7;
  EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }),
            "  New        7 " + name.substr(0, 40) + "\n" + std::string(56, ' ') +
                name.substr(40, 40) + "\n" + std::string(56, ' ') + name.substr(80) + "\n");
  G->setup->csv_flag = 1;
  EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }), "New,      7," + name + "\n");
  // Hidden rows and -Tw write nothing but still reach the profile.
  G->setup->csv_flag = 0;
  row.nested = kHiddenRow;
  EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }), "");
  row.nested = 0;
  G->setup->totals_work_flag = 1;
  EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }), "");
  EXPECT_EQ(G->run->diff_profile[0].sums.files, 4);
  EXPECT_EQ(G->run->diff_profile[0].sums.loc, 28);
}

// In HTML each row's state label takes its state's colour; a state of no
// row kind (unprocessed) has none.
TEST(DiffTables, HtmlRowsInTheColourOfTheirState) {
  auto G = report_test::NewContext();
  G->setup->html_flag = 1;
  G->setup->html_equal_code_color = "#E";
  G->setup->html_modified_code_color = "#M";
  G->setup->html_removed_code_color = "#R";
  G->setup->html_new_code_color = "#N";
  G->setup->html_total_color = "#T";
  NodeData row{};
  row.name = const_cast<char*>("a.c");
  const struct {
    int state;
    const char* head;
  } cases[] = {
      {kStateEqu, "<font color=\"#E\"><b>  Equ </b></font>"},
      {kStateMod, "<font color=\"#M\"><b>  Mod </b></font>"},
      {kStateRem, "<font color=\"#R\"><b>  Rem </b></font>"},
      {kStateNew, "<font color=\"#N\"><b>  New </b></font>"},
      {kStateTot, "<font color=\"#T\"><b>  Tot </b></font>"},
      {0, "<font color=\"\"><b>  Unp </b></font>"},
  };
  for (const auto& c : cases) {
    row.returns = c.state;
    EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }),
              std::string(c.head) + " <font color=\"\">a.c</font>\n")
        << c.state;
  }
}

// A row of no profile kind (unprocessed) adds to no profile row.
TEST(DiffTables, ARowOfNoKindAddsToNoProfileRow) {
  auto G = report_test::NewContext();
  WorkDiffProfile(5.0f, 0, 10, 8, 6, 2, 1, 3, 1, 2, 5, 1, 12, ' ', G.get());
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(G->run->diff_profile[k].sums.files, 0) << k;
    EXPECT_EQ(G->run->diff_profile[k].sums.loc, 0) << k;
  }
  WorkDiffProfile(5.0f, kStateRem, 10, 8, 6, 2, 1, 3, 1, 2, 5, 1, 12, ' ', G.get());
  EXPECT_EQ(G->run->diff_profile[1].sums.files, 1);
  EXPECT_EQ(G->run->diff_profile[1].sums.loc, 10);
}

TEST(DiffTables, ModifiedRowIsADifElementInCodeMode) {
  auto G = report_test::NewContext();
  G->setup->xml_flag = G->setup->code_diff_flag = 1;
  G->setup->diff_fields[kRepLoc].on = G->setup->diff_fields[kRepElocPct].on = 1;
  NodeData row{};
  row.name = const_cast<char*>("a&b.c");
  row.returns = kStateMod;
  row.loc = 3;
  row.func_count = 12.5f;
  EXPECT_EQ(CaptureReport([&] { DiffDataShow(&row, G.get()); }),
            "<dif>\n<file>a&amp;b.c</file>\n<loc>3</loc>\n"
            "<eloc_change_percent>12.50</eloc_change_percent>\n</dif>\n");
}

TEST(DiffTables, PercentBlockEndsWithAnEmptyLineOnlyWithQuality) {
  auto G = report_test::NewContext();
  G->setup->diff_fields[kRepLoc].on = 1;
  double pct[kDiffFieldCount] = {-16.666};
  EXPECT_EQ(CaptureReport([&] { DiffLine(G.get(), pct); }), "  LOC       -16.67 %\n");
  G->setup->diff_fields[kRepNotices].on = 1;
  EXPECT_EQ(CaptureReport([&] { DiffLine(G.get(), pct); }),
            "  LOC       -16.67 %\n  Quality     0.00 %\n\n");
}

TEST(WorkTime, AWeekBetweenTheBaselines) {
  auto G = NewDefaultG();
  WorkTime w = ComputeWorkTime(1000, 1000 + 604800, G.get());
  EXPECT_DOUBLE_EQ(w.calendar_days, 7.0);
  EXPECT_DOUBLE_EQ(w.work_days, 5.0);
  EXPECT_DOUBLE_EQ(w.man_hours, 40.0);
  EXPECT_DOUBLE_EQ(w.man_days, 5.0);
  EXPECT_DOUBLE_EQ(w.man_weeks, 1.0);
  EXPECT_DOUBLE_EQ(w.man_months, 0.25);
  EXPECT_NEAR(w.man_years, 0.0204, 0.0001);
  EXPECT_EQ(WorkTimeDhms(w), "7:00:00:00");
  EXPECT_EQ(WorkTimeDhms(ComputeWorkTime(0, 90061, G.get())), "1:01:01:01");
  // Extreme creation times of a damaged work file stay defined.
  WorkTime far = ComputeWorkTime(INT64_MIN, INT64_MAX, G.get());
  EXPECT_GT(far.days, 0);
  // A setting of 0 divides as the C library divides.
  G->setup->work_hours_per_man_day = 0;
  EXPECT_TRUE(std::isinf(ComputeWorkTime(0, 604800, G.get()).man_days));
}

TEST(WorkTime, ProductivityPerManHour) {
  auto G = report_test::NewContext();
  G->setup->work_productivity_flag = 1;
  G->setup->work_hours_per_shift = 8;
  G->setup->work_shifts_per_day = 1;
  G->setup->work_days_per_week = 5;
  G->setup->work_seconds_per_hour = 3600;
  G->setup->work_hours_per_man_day = 8;
  G->setup->work_hours_per_man_week = 40;
  G->setup->work_hours_per_man_month = 160;
  G->setup->work_hours_per_man_year = 1960;
  G->setup->diff_fields[kRepLoc].on = 1;
  G->run->diff_totals.loc = 400;
  WorkTime w = ComputeWorkTime(0, 604800, G.get());
  std::string out = CaptureReport([&] { ProductivityEstimate(w, G.get()); });
  EXPECT_NE(out.find("  Tot       10    Per Man Hour\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Tot      400    Per Man Week\n"), std::string::npos) << out;
  G->setup->xml_flag = 1;
  G->setup->work_productivity_flag = 0;  // XML writes the estimate without -wp
  EXPECT_EQ(
      CaptureReport([&] { ProductivityEstimate(w, G.get()); }),
      "<productivity_estimate>\n<totals_man_hour>\n<loc>     10</loc>\n</totals_man_hour>\n"
      "<totals_man_days>\n<loc>     80</loc>\n</totals_man_days>\n"
      "<totals_man_week>\n<loc>    400</loc>\n</totals_man_week>\n"
      "<totals_man_month>\n<loc>   1600</loc>\n</totals_man_month>\n</productivity_estimate>\n");
}

}  // namespace
