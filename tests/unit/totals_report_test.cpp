// Totals dispatcher, LOC summaries, averages, file and memory summaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// A project of 3 files: 300 LOC (25 brace or parenthesis lines), 150
// statements (10 for), 60 comments, 1,012 lines.
std::unique_ptr<GlobalData> ProjectContext() {
  auto G = NewContext();
  // The figures are chosen so that the derived ones are easy to check: eLOC is 300 - 20 - 5 = 275,
  // and lLOC is 140, ten below the 150 statements for the ten for headers.
  G->loc_count = 300;
  G->brace_lines = 20;
  G->paren_lines = 5;
  G->statement_count = 150;
  G->for_count = G->for_header_count = 10;  // classic for headers
  G->comment_count = 60;
  G->blank_count = 40;
  G->line_no = 1012;
  G->run->files_processed = 3;
  // The function points are set directly instead of being worked out from the counts. They print
  // with one decimal: 2.34 as 2.3 and 1.09 as 1.1. As a double, 2.15 lies just under its decimal
  // value and so prints as 2.1, not 2.2.
  G->fp_loc = 2.34;
  G->fp_eloc = 2.15;
  G->fp_lloc = 1.09;
  return G;
}

const char kLoc[] = "  LOC 300      eLOC 275      lLOC 140      Comment 60       Lines     1012\n";
// Each average drops its fraction: 275 / 3 = 91.67 gives 91, 140 / 3 = 46.67 gives 46 and 1012 / 3
// = 337.33 gives 337.
const char kAvg[] =
    "  Average per File, metric/3 files\n"
    "  LOC 100      eLOC 91       lLOC 46       Comment 20       Lines      337\n";
const char kFP[] = "  Function Points         FP(LOC) 2.3     FP(eLOC) 2.1    FP(lLOC)     1.1\n";

// Checks only the names and order that TotalReportPlan returns for a set of switches; no report is
// written here.
TEST(TotalReport, FixedOrderOfTheSelectedReports) {
  using Plan = std::vector<std::string>;
  // The order of this list is part of what is checked, since the plans are compared element by
  // element. The directory and project summaries are left out because the cases below append them.
  const Plan all = {
      "function summary",  "class summary",   "interface summary", "inheritance tree",
      "namespace summary", "quality profile", "notice summary",    "language profile and summary"};
  struct Case {
    const char* name;
    void (*set)(GlobalData*);
    Plan want;
  } cases[] = {
      {"-Ta", [](GlobalData* G) { G->setup->totals_all_flag = 1; },
       [&] {
         // Copies the shared list and adds to the copy, so the case can extend it without changing
         // what the next case starts from.
         Plan p = all;
         p.push_back("project summary");
         return p;
       }()},
      {"-Ta -F", [](GlobalData* G) { G->setup->totals_all_flag = G->setup->list_input_flag = 1; },
       [&] {
         Plan p = all;
         // The input list flag adds the directory summary, and its place is before the project
         // summary, which stays last.
         p.push_back("directory summary");
         p.push_back("project summary");
         return p;
       }()},
      {"-Ts -Tf",
       [](GlobalData* G) { G->setup->totals_summary_flag = G->setup->totals_functions_flag = 1; },
       {"function summary", "project summary"}},
      {"-Ti -Tp",
       [](GlobalData* G) { G->setup->totals_tree_only_flag = G->setup->totals_profile_flag = 1; },
       {"inheritance tree", "quality profile"}},
      {"-Tp", [](GlobalData* G) { G->setup->totals_profile_flag = 1; }, {"quality profile"}},
      {"-To",
       [](GlobalData* G) {
         G->setup->totals_classes_flag = G->setup->totals_interfaces_flag = G->setup->totals_namespaces_flag = 1;
       },
       {"class summary", "interface summary", "namespace summary"}},
      {"-TL -Tq",
       [](GlobalData* G) { G->setup->totals_language_flag = G->setup->totals_notice_summary_flag = 1; },
       {"notice summary", "language profile and summary"}},
      {"-TN", [](GlobalData* G) { G->setup->totals_no_file_names_flag = 1; }, {}},
      {"-TN -F",
       [](GlobalData* G) { G->setup->totals_no_file_names_flag = G->setup->list_input_flag = 1; },
       {"directory summary"}},
  };
  // Every case gets a context of its own, so no switch carries over from the case before. The main
  // totals flag is set for all of them, and the -TN case shows that it selects no report by
  // itself.
  for (const Case& c : cases) {
    auto G = NewContext();
    G->setup->totals_flag = 1;
    c.set(G.get());
    const std::vector<const char*> got = TotalReportPlan(G.get());
    // The plan holds C string pointers; building strings from them makes the comparison go by
    // content and not by address.
    EXPECT_EQ(Plan(got.begin(), got.end()), c.want) << c.name;
  }
}

TEST(TotalReport, WritesTheLanguageReportsBeforeTheProjectSummary) {
  auto G = ProjectContext();
  G->setup->totals_flag = G->setup->report_flag = 1;
  // Gives the C group a row of figures that agrees with the project counters, so the language
  // reports have something to show.
  G->run->lang_totals[kGroupC][kColLoc] = 300;
  G->run->lang_totals[kGroupC][kColLines] = 1012;
  G->run->c_file_count = 3;
  G->setup->totals_summary_flag = G->setup->totals_language_flag = 1;
  const std::string out = CaptureReport([&] { ShowTotalReport(G.get()); });
  const size_t profile = out.find("~~ Total Language Profile ~~");
  const size_t summary = out.find("~~ Language Summary ~~");
  const size_t project = out.find("~~ Total Project Summary ~~");
  // These checks must stop the test before the order is compared: npos is the largest size_t, so a
  // missing later title would otherwise pass as coming after the earlier one.
  ASSERT_NE(profile, std::string::npos);
  ASSERT_NE(summary, std::string::npos);
  ASSERT_NE(project, std::string::npos);
  EXPECT_LT(profile, summary);
  EXPECT_LT(summary, project);
  // Same context with only the summary switch cleared, so the missing project title can be put
  // down to that switch.
  G->setup->totals_summary_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ShowTotalReport(G.get()); }).find("Total Project Summary"),
            std::string::npos);
}

TEST(TotalSummary, ProjectText) {
  auto G = ProjectContext();
  G->setup->report_flag = G->setup->function_points_flag = 1;
  G->skipped_lines = 4;
  // The arguments 1, 1 ask for the project form, against 0, 0 for a single file. The averages come
  // with the project form, the function point line needs its own flag, and the count of skipped
  // lines closes the text with a blank line.
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }),
            kDashRule + Centred("~~ Total Project Summary ~~") + "\n" + kLoc + kAvg + kFP +
                "  Total physical lines skipped from skip token match: 4\n\n");
}

TEST(TotalSummary, FileTextRuleOnlyWithFunctionsOrNotices) {
  auto G = ProjectContext();
  G->setup->report_flag = 1;
  // The function flag alone does not bring the rule: with no function and no notice counted, the
  // output starts at the title.
  G->setup->function_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 0, 0); }),
            Centred("~~ Total File Summary ~~") + "\n" + kLoc);
  G->notice_total = 2;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 0, 0); }),
            kDashRule + Centred("~~ Total File Summary ~~") + "\n" + kLoc);
  // The notices are taken away again so that the single function is the only reason left for the
  // rule.
  G->notice_total = 0;
  G->function_begin_count = 1;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 0, 0); }).substr(0, kDashRule.size()),
            kDashRule);
  // Without the report flag both title and rule go, although a function is still counted; the line
  // of figures remains.
  G->setup->report_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 0, 0); }), kLoc);
}

TEST(TotalSummary, ProjectHtml) {
  auto G = ProjectContext();
  G->setup->report_flag = G->setup->html_flag = 1;
  G->skipped_lines = 4;
  // The function points flag is not set in this context, so no such line stands between the
  // averages and the skipped lines.
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }),
            kDashRule + "<b><font color=\"#993300\">" + Centred("~~ Total Project Summary ~~") +
                "</font></b>\n"
                "  <b>LOC</b> 300      <b>eLOC</b> 275      <b>lLOC</b> 140      <b>Comment</b> 60 "
                "      <b>Lines</b>     1012\n"
                "  <b>Average per File</b>, metric/3 files\n"
                "  <b>LOC</b> 100      <b>eLOC</b> 91       <b>lLOC</b> 46       <b>Comment</b> 20 "
                "      <b>Lines</b>      337\n"
                "  <B>Total physical lines skipped from skip token match:</B> 4\n\n");
}

TEST(TotalSummary, ProjectCsvHasNoTitleAndNoRule) {
  auto G = ProjectContext();
  // The report flag is on, so it is the CSV form that leaves out the title and the rule. The LOC
  // rows carry bare numbers, while the function point row keeps the padding of its values.
  G->setup->report_flag = G->setup->csv_flag = G->setup->function_points_flag = 1;
  G->skipped_lines = 4;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }),
            "LOC,300,eLOC,275,lLOC,140,Comment,60,Lines,1012\n"
            "Avg LOC,100,eLOC,91,lLOC,46,Comment,20,Lines,337\n"
            "FP(LOC),2.3    ,FP(eLOC),2.1    ,FP(lLOC),    1.1\n"
            "  Total physical lines skipped from skip token match: 4\n\n");
}

TEST(TotalSummary, XmlTotalsOnlyForTheProject) {
  auto G = ProjectContext();
  G->setup->xml_flag = G->setup->totals_flag = 1;
  G->skipped_lines = 4;
  // The function point elements are written although the function points flag was not set here.
  // The ratio is 60 comments / 275 eLOC = 0.218, shown as 0.22.
  const char* totals =
      "<totals>\n<loc>300</loc>\n<eloc>275</eloc>\n<lloc>140</lloc>\n<comments>60</comments>\n"
      "<lines>1012</lines>\n<comment_per_eloc>0.22</comment_per_eloc>\n"
      "<function_point_loc>2.3</function_point_loc>\n"
      "<function_point_eloc>2.1</function_point_eloc>\n"
      "<function_point_lloc>1.1</function_point_lloc>\n<lines_skipped>4</lines_skipped>\n</"
      "totals>\n";
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }), totals);
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 0, 0); }), "");
  // The 20 brace lines and 5 parenthesis lines use up all 25 lines, so the 60 comments would be
  // divided by zero.
  G->loc_count = 25;  // eLOC 0: ratio 0.00
  EXPECT_NE(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }).find("<comment_per_eloc>0.00<"),
            std::string::npos);
}

TEST(TotalSummary, CsvWithXmlAndFunctionListing) {
  auto G = ProjectContext();
  // Unlike the XML case above, the totals flag stays off. With CSV and XML both on, the output is
  // this CSV block and holds no XML totals.
  G->setup->xml_flag = G->setup->csv_flag = G->setup->function_points_flag = 1;
  G->skipped_lines = 4;
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }),
            "\nTotal,Skipped,Lines,4\n"
            "Function,Point,Totals\n"
            "FP LOC,       2.3,FP eLOC,       2.1,FP lLOC,       1.1,\n\n"
            "Project,Totals\n"
            "LOC,300,eLOC,275,lLOC,140,Comment,60,Lines,1012,Comment/eLOC,0.22\n\n");
  // -l without CSV or XML writes nothing, also for the project.
  G->setup->xml_flag = G->setup->csv_flag = 0;
  G->setup->list_functions_flag = 1;
  // Function points and skipped lines are still set in this context, and the function listing
  // keeps them out too.
  EXPECT_EQ(CaptureReport([&] { ShowTotalSummary(G.get(), 1, 1); }), "");
}

// The counts are passed as LOC, eLOC, lLOC, comments and lines, then the number of files they are
// divided by.
TEST(LOCFileAvg, TruncatesTowardZeroAndClamps) {
  auto G = NewContext();
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(10, 10, 10, 10, 1012, 3, G.get()); }),
            "  Average per File, metric/3 files\n"
            "  LOC 3        eLOC 3        lLOC 3        Comment 3        Lines      337\n");
  // 2999 / 1000 gives 2, not 3. The lines show the direction of the rounding for negative numbers:
  // -7 / 1000 becomes 0, where rounding down would give -1.
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(2999, -5, -1, 0, -7, 1000, G.get()); }),
            "  Average per File, metric/1000 files\n"
            "  LOC 2        eLOC 0        lLOC 0        Comment 0        Lines        0\n");
  // The line average is not clamped at 0: -7 / 2 is cut to -3, where rounding down would give -4.
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(0, 0, 0, 0, -7, 2, G.get()); }),
            "  Average per File, metric/2 files\n"
            "  LOC 0        eLOC 0        lLOC 0        Comment 0        Lines       -3\n");
  // A file count of 0 or less writes nothing at all, so there is no division by zero and no
  // average with a negative divisor.
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(10, 10, 10, 10, 10, 0, G.get()); }), "");
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(10, 10, 10, 10, 10, -1, G.get()); }), "");
  G->setup->csv_flag = 1;
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(10, 20, 30, 40, 50, 10, G.get()); }),
            "Avg LOC,1,eLOC,2,lLOC,3,Comment,4,Lines,5\n");
  G->setup->html_flag = 1;  // -H -C: HTML
  EXPECT_EQ(CaptureReport([&] { LOCFileAvg(10, 20, 30, 40, 50, 10, G.get()); }),
            "  <b>Average per File</b>, metric/10 files\n"
            "  <b>LOC</b> 1        <b>eLOC</b> 2        <b>lLOC</b> 3        <b>Comment</b> 4    "
            "    <b>Lines</b>        5\n");
}

// The six counters add up to 3 + 1 + 2 + 1 + 1 + 1 = 9, the total file count the summaries show.
// That total does not follow files_processed, which stays at 3 from the project context, and the
// other files come out as 0.
std::unique_ptr<GlobalData> FileCountContext() {
  auto G = ProjectContext();
  G->run->c_file_count = 3;
  G->run->c_header_file_count = 1;
  G->run->cpp_file_count = 2;
  G->run->cpp_header_file_count = 1;
  G->run->csharp_file_count = 1;
  G->run->java_file_count = 1;
  return G;
}

TEST(FileSummary, Text) {
  auto G = FileCountContext();
  EXPECT_EQ(CaptureReport([&] { ShowFileSummary(G.get()); }),
            "\n" + kDashRule + Centred("~~ File Summary ~~") +
                "\n"
                "  C Source Files *.c ....:          3  C/C++ Include Files *.h:          1\n"
                "  C++ Source Files *.c* .:          2  C++ Include Files *.h* :          1\n"
                "  C# Source Files *.cs ..:          1  Java Source File *.jav*:          1\n"
                "  Other File Count ......:          0  Total File Count ......:          9\n");
  G->setup->totals_file_details_flag = 1;
  // Compares only the start of the output: the leading newline, the rule and the first 40
  // characters of the title line, hence 41. The details that follow are not checked here.
  EXPECT_EQ(CaptureReport([&] { ShowFileSummary(G.get()); }).substr(0, kDashRule.size() + 41),
            "\n" + kDashRule + Centred("~~ File Detail Summary ~~").substr(0, 40));
}

TEST(FileSummary, Html) {
  auto G = FileCountContext();
  G->setup->html_flag = 1;
  // The HTML form differs from the text in layout as well as in tags: the other files and the
  // total each get a line of their own, and the label reads "Other Source Files".
  EXPECT_EQ(CaptureReport([&] { ShowFileSummary(G.get()); }),
            "\n" + kDashRule + "<b><font color=\"#993300\">" + Centred("~~ File Summary ~~") +
                "</font></b>\n"
                "  <b>C Source Files <i>*.c</i></b> ....:          3"
                "  <b>C/C++ Include Files <i>*.h</i></b>:          1\n"
                "  <b>C++ Source Files <i>*.c*</i></b> .:          2"
                "  <b>C++ Include Files <i>*.h*</i></b> :          1\n"
                "  <b>C# Source Files <i>*.cs</i></b> ..:          1"
                "  <b>Java Source File <i>*.jav*</i></b>:          1\n"
                "  <b>Other Source Files</b> ....:          0\n"
                "  <b>Total File Count</b> ......:          9\n");
}

TEST(FileSummary, CsvRowsOfTwoFields) {
  auto G = FileCountContext();
  G->setup->csv_flag = 1;
  const std::string out = CaptureReport([&] { ShowFileSummary(G.get()); });
  EXPECT_EQ(out,
            "File Summary\n"
            "\nC Source Files *.c,         3\n"
            "C/C++ Include Files *.h,         1\n"
            "C++ Source Files *.c*,         2\n"
            "C++ Include Files *.h*,         1\n"
            "C# Source Files *.cs,         1\n"
            "Java Source File *.jav*,         1\n"
            "Other File Count,         0\n"
            "Total File Count,         9\n");
  // The first pair of newlines ends the heading, so adding 2 lands on the first data row. From
  // there eight rows must have two fields each.
  EXPECT_EQ(CsvRowFields(out, out.find("\n\n") + 2), std::vector<size_t>(8, 2u));
}

TEST(FileSummary, XmlForcesFunctionPointsAndWritesTotals) {
  auto G = FileCountContext();
  // The context leaves the function points flag off, which is what makes the check at the end
  // meaningful. The totals flag is on, as it is where the project summary writes the same totals
  // block.
  G->setup->xml_flag = G->setup->totals_flag = 1;
  EXPECT_EQ(
      CaptureReport([&] { ShowFileSummary(G.get()); }),
      "<report>\n<name>File Summary</name>\n"
      "<totals>\n<loc>300</loc>\n<eloc>275</eloc>\n<lloc>140</lloc>\n<comments>60</comments>\n"
      "<lines>1012</lines>\n<comment_per_eloc>0.22</comment_per_eloc>\n"
      "<function_point_loc>2.3</function_point_loc>\n"
      "<function_point_eloc>2.1</function_point_eloc>\n"
      "<function_point_lloc>1.1</function_point_lloc>\n<lines_skipped>0</lines_skipped>\n"
      "</totals>\n"
      "<file_counts>\n<c_file_count>3</c_file_count>\n"
      "<c_include_file_count>1</c_include_file_count>\n<cpp_file_count>2</cpp_file_count>\n"
      "<cpp_include_file_count>1</cpp_include_file_count>\n"
      "<csharp_file_count>1</csharp_file_count>\n<java_file_count>1</java_file_count>\n"
      "<other_file_count>0</other_file_count>\n<total_file_count>9</total_file_count>\n"
      "</file_counts>\n</report>\n");
  // The flag stays set after the call, so an XML file summary changes the settings for the reports
  // that run after it on the same context.
  EXPECT_EQ(G->setup->function_points_flag, 1);
}

TEST(MemorySummary, TextAndHtmlForms) {
  auto G = NewContext();
  // With all counters at zero there is no output, not even the title.
  EXPECT_EQ(CaptureReport([&] { ShowMemorySummary(G.get()); }), "");
  G->alloc_count = 2;
  G->free_count = 1;
  const std::string text =
      "\n" + kDashRule + Centred("~~ Memory Allocation/De-allocation Summary ~~") +
      "\n"
      "  Memory alloc count ....:          2  Memory free count .....:          1\n"
      "  Memory new count ......:          0  Memory delete count ...:          0\n";
  EXPECT_EQ(CaptureReport([&] { ShowMemorySummary(G.get()); }), text);
  G->setup->csv_flag = 1;  // CSV and XML runs get the text form
  EXPECT_EQ(CaptureReport([&] { ShowMemorySummary(G.get()); }), text);
  // CSV is cleared before XML is set, so that each of the two is shown to fall back to the text
  // form by itself.
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowMemorySummary(G.get()); }), text);
  G->setup->xml_flag = 0;
  G->setup->html_flag = 1;
  // Only the delete count is left above zero, which shows that it is enough to bring the report
  // even with no allocations counted.
  G->alloc_count = G->free_count = 0;
  G->delete_count = 5;
  EXPECT_EQ(CaptureReport([&] { ShowMemorySummary(G.get()); }),
            "\n" + kDashRule + "<b><font color=\"#993300\">" +
                Centred("~~ Memory Allocation/De-allocation Summary ~~") +
                "</font></b>\n"
                "  <b>Memory alloc count</b> ....:          0  <b>Memory free count</b> .....:     "
                "     0\n"
                "  <b>Memory new count</b> ......:          0  <b>Memory delete count</b> ...:     "
                "     5\n");
}

}  // namespace
