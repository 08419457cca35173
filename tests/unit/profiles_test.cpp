// Language profile and language summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Writes the counts into the group's row of lang_totals from the left; the expected reports below
// show the order to be LOC, eLOC, lLOC, comments, blanks, lines. The list must not be longer than
// the row, and slots past a shorter list keep the value they had.
void SetGroup(GlobalData* G, int group, std::initializer_list<int64_t> counts) {
  int k = 0;
  for (int64_t c : counts) G->run->lang_totals[group][k++] = c;
}

// 3 C files of 300 LOC and 1 header file of 100 LOC; 5 blank lines in an Other file.
std::unique_ptr<GlobalData> ProfileContext() {
  auto G = NewContext();
  SetGroup(G.get(), kGroupHeader, {100, 90, 50, 20, 10, 150});
  SetGroup(G.get(), kGroupC, {300, 270, 150, 60, 30, 450});
  SetGroup(G.get(), kGroupOther, {0, 0, 0, 0, 5, 0});
  // The project counts must equal the sums of the group rows, or the percentages no longer add up
  // to a whole. eLOC has no field here: it is LOC less brace and paren lines, 400 - 30 - 10 = 360,
  // which is 90 + 270. Blanks are 10 + 30 + 5 = 45.
  G->loc_count = 400;
  G->brace_lines = 30;
  G->paren_lines = 10;
  G->statement_count = 200;
  G->comment_count = 80;
  G->blank_count = 45;
  G->line_no = 600;
  G->run->c_file_count = 3;
  G->run->c_header_file_count = 1;
  G->run->other_file_count = 1;
  return G;
}

// A percentage is the group's count over the project's count, to one decimal: header LOC is 100 /
// 400 = 25.0 and header blanks are 10 / 45 = 22.2. Other has no LOC but still gets a row, since
// its 5 blanks are a count (5 / 45 = 11.1); groups whose counts are all zero get none.
TEST(LanguageProfile, TextRowsWithAnyCount) {
  auto G = ProfileContext();
  EXPECT_EQ(CaptureReport([&] { ShowLanguageProfile(G.get()); }),
            "\n" + kDashRule + Centred("~~ Total Language Profile ~~") +
                "\n"
                "  Language   LOC %    eLOC %    lLOC %    Comments %   Blanks %    Lines %\n"
                "  *.h*        25.0      25.0      25.0          25.0       22.2       25.0\n"
                "  *.c         75.0      75.0      75.0          75.0       66.7       75.0\n"
                "  Other        0.0       0.0       0.0           0.0       11.1        0.0\n");
}

// Runs one context through HTML, CSV and XML by switching flags, so the steps depend on their
// order: the flags left on by one step decide what the next one shows.
TEST(LanguageProfile, OtherForms) {
  auto G = ProfileContext();
  G->setup->html_flag = 1;
  EXPECT_EQ(
      CaptureReport([&] { ShowLanguageProfile(G.get()); }),
      "\n" + kDashRule + "<b><font color=\"#993300\">" + Centred("~~ Total Language Profile ~~") +
          "</font></b>\n"
          "  <b>Language   LOC %    eLOC %    lLOC %    Comments %   Blanks %    Lines %</b>\n"
          "  <b>*.h*  </b>      25.0      25.0      25.0          25.0       22.2       25.0\n"
          "  <b>*.c   </b>      75.0      75.0      75.0          75.0       66.7       75.0\n"
          "  <b>Other </b>       0.0       0.0       0.0           0.0       11.1        0.0\n");
  G->setup->csv_flag = 1;  // CSV is tested first
  const std::string csv = CaptureReport([&] { ShowLanguageProfile(G.get()); });
  EXPECT_EQ(csv,
            "Total Language Profile (%)\n"
            ",Language,,,LOC,eLOC,lLOC,Comments,Blanks,Lines\n"
            ",  *.h*,,, 25.0, 25.0, 25.0, 25.0, 22.2, 25.0\n"
            ",   *.c,,, 75.0, 75.0, 75.0, 75.0, 66.7, 75.0\n"
            ", Other,,,  0.0,  0.0,  0.0,  0.0, 11.1,  0.0\n");
  // Starts after the title line and expects four rows, the heading and three groups, of ten fields
  // each: an empty one, the name, two empty ones and six values. This keeps the headings above
  // their own values.
  EXPECT_EQ(CsvRowFields(csv, csv.find('\n') + 1), std::vector<size_t>(4, 10u));
  // CSV wins over the other flags, so it has to be off again before the XML form can appear.
  G->setup->csv_flag = G->setup->html_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(
      CaptureReport([&] { ShowLanguageProfile(G.get()); }),
      "<report>\n<name>Total Language Profile</name>\n"
      "<language>\n<extension>*.h*</extension>\n<loc_percent>25.0</loc_percent>\n"
      "<eloc_percent>25.0</eloc_percent>\n<lloc_percent>25.0</lloc_percent>\n"
      "<comment_percent>25.0</comment_percent>\n<blank_line_percent>22.2</blank_line_percent>\n"
      "<lines_percent>25.0</lines_percent>\n</language>\n"
      "<language>\n<extension>*.c</extension>\n<loc_percent>75.0</loc_percent>\n"
      "<eloc_percent>75.0</eloc_percent>\n<lloc_percent>75.0</lloc_percent>\n"
      "<comment_percent>75.0</comment_percent>\n<blank_line_percent>66.7</blank_line_percent>\n"
      "<lines_percent>75.0</lines_percent>\n</language>\n"
      "<language>\n<extension>Other</extension>\n<loc_percent>0.0</loc_percent>\n"
      "<eloc_percent>0.0</eloc_percent>\n<lloc_percent>0.0</lloc_percent>\n"
      "<comment_percent>0.0</comment_percent>\n<blank_line_percent>11.1</blank_line_percent>\n"
      "<lines_percent>0.0</lines_percent>\n</language>\n"
      "</report>\n");
}

TEST(LanguageProfile, RowOrderAndZeroProjectCounts) {
  auto G = NewContext();
  // C# before Java in the profile; a zero project count gives 0.0.
  SetGroup(G.get(), kGroupJava, {0, 0, 0, 0, 0, 3});
  // The groups are filled in another order than the rows are expected in; each call writes only
  // its own group's row, so the order of the rows comes from the report alone.
  SetGroup(G.get(), kGroupCSharp, {0, 0, 0, 0, 0, 1});
  SetGroup(G.get(), kGroupCpp, {0, 0, 0, 0, 0, 4});
  // Lines is the one column with a project count above zero: 4 / 8 = 50.0 for C++, 1 / 8 = 12.5
  // for C# and 3 / 8 = 37.5 for Java.
  G->line_no = 8;
  const std::string out = CaptureReport([&] { ShowLanguageProfile(G.get()); });
  // The searched heading end is 8 characters long, newline included, so the comparison starts at
  // the first row and leaves out the title and heading.
  EXPECT_EQ(out.substr(out.find("Lines %\n") + 8),
            "  *.c*         0.0       0.0       0.0           0.0        0.0       50.0\n"
            "  *.cs         0.0       0.0       0.0           0.0        0.0       12.5\n"
            "  *.java       0.0       0.0       0.0           0.0        0.0       37.5\n");
}

// Unlike the profile, the text summary puts Java before C# and gives a group with nothing but
// blanks no block. Five groups are filled and four blocks are expected.
TEST(LanguageSummary, TextBlocksJavaBeforeCSharp) {
  auto G = NewContext();
  DefaultDivisors(G.get());
  SetGroup(G.get(), kGroupHeader, {100, 90, 50, 20, 10, 150});
  SetGroup(G.get(), kGroupC, {300, 270, 150, 60, 30, 450});
  SetGroup(G.get(), kGroupJava, {106, 100, 53, 0, 0, 120});
  SetGroup(G.get(), kGroupCSharp, {53, 53, 53, 0, 0, 60});
  SetGroup(G.get(), kGroupOther, {0, 0, 0, 0, 7, 0});  // blanks alone: no block
  // These file counts are the divisors of the per-file averages. The averages are whole numbers
  // cut off, not rounded: Java lLOC is 53 / 2 = 26.
  G->run->c_header_file_count = 1;
  G->run->c_file_count = 3;
  G->run->java_file_count = 2;
  G->run->csharp_file_count = 1;
  G->setup->function_points_flag = 1;
  // Function points are the group's total, not its average, over the group's divisor: C LOC gives
  // 300 / 128 = 2.3 and Java eLOC 100 / 53 = 1.9. The header block shows 0.0 in all three places
  // although it has 100 LOC.
  EXPECT_EQ(CaptureReport([&] { ShowLanguageSummary(G.get()); }),
            "\n" + kDashRule + Centred("~~ Language Summary ~~") +
                "\n  Header Include Files *.h*\n"
                "  LOC 100      eLOC 90       lLOC 50       Comment 20       Lines      150\n"
                "  Average per File, metric/1 files\n"
                "  LOC 100      eLOC 90       lLOC 50       Comment 20       Lines      150\n"
                "  Function Points         FP(LOC) 0.0     FP(eLOC) 0.0    FP(lLOC)     0.0\n"
                "\n  C Source Files *.c\n"
                "  LOC 300      eLOC 270      lLOC 150      Comment 60       Lines      450\n"
                "  Average per File, metric/3 files\n"
                "  LOC 100      eLOC 90       lLOC 50       Comment 20       Lines      150\n"
                "  Function Points         FP(LOC) 2.3     FP(eLOC) 2.1    FP(lLOC)     1.2\n"
                "\n  Java Source File *.jav*\n"
                "  LOC 106      eLOC 100      lLOC 53       Comment 0        Lines      120\n"
                "  Average per File, metric/2 files\n"
                "  LOC 53       eLOC 50       lLOC 26       Comment 0        Lines       60\n"
                "  Function Points         FP(LOC) 2.0     FP(eLOC) 1.9    FP(lLOC)     1.0\n"
                "\n  C# Source File *.cs\n"
                "  LOC 53       eLOC 53       lLOC 53       Comment 0        Lines       60\n"
                "  Average per File, metric/1 files\n"
                "  LOC 53       eLOC 53       lLOC 53       Comment 0        Lines       60\n"
                "  Function Points         FP(LOC) 1.0     FP(eLOC) 1.0    FP(lLOC)     1.0\n");
}

// Sets neither a file count nor function_points_flag, and the expected block is just the heading
// and the totals line, with no average and no function points. The tags sit around the labels
// only, so the padding of the numbers stays as in the text form.
TEST(LanguageSummary, HtmlHeadings) {
  auto G = NewContext();
  SetGroup(G.get(), kGroupCpp, {10, 10, 10, 10, 0, 10});
  G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowLanguageSummary(G.get()); }),
            "\n" + kDashRule + "<b><font color=\"#993300\">" + Centred("~~ Language Summary ~~") +
                "</font></b>"
                "\n  <b>C++ Source Files <i>*.c*</i></b>\n"
                "  <b>LOC</b> 10       <b>eLOC</b> 10       <b>lLOC</b> 10       <b>Comment</b> 10 "
                "      <b>Lines</b>       10\n");
}

std::unique_ptr<GlobalData> CsvSummaryContext() {
  auto G = NewContext();
  DefaultDivisors(G.get());
  SetGroup(G.get(), kGroupHeader, {10, 9, 5, 2, 1, 15});
  SetGroup(G.get(), kGroupC, {256, 200, 128, 60, 30, 400});
  SetGroup(G.get(), kGroupJava, {53, 53, 53, 0, 0, 70});
  SetGroup(G.get(), kGroupCSharp, {106, 106, 106, 0, 0, 130});
  // Sums of the four group rows above: LOC 10 + 256 + 53 + 106 = 425, and eLOC 425 - 57 brace
  // lines = 368 = 9 + 200 + 53 + 106. The total row is expected to show these, so a changed group
  // needs changed sums.
  G->loc_count = 425;
  G->brace_lines = 57;
  G->statement_count = 292;
  G->comment_count = 62;
  G->blank_count = 31;
  G->line_no = 615;
  // Project function points, set by hand to fit the rows: LOC 2.0 + 1.0 + 2.0 = 5.0, eLOC 1.5625 +
  // 1.0 + 2.0, lLOC 1.0 + 1.0 + 2.0 = 4.0. The CSV total row prints these fields, 4.56 as 4.6; the
  // XML total does not use them.
  G->fp_loc = 5.0;
  G->fp_eloc = 4.56;
  G->fp_lloc = 4.0;
  G->setup->csv_flag = 1;
  return G;
}

// CSV lists C# before Java, the reverse of the text summary. Count and function points share one
// field, as in 256/2.0, so the flag changes the content of three columns but not their number.
TEST(LanguageSummary, CsvWithFunctionPoints) {
  auto G = CsvSummaryContext();
  G->setup->function_points_flag = 1;
  const std::string out = CaptureReport([&] { ShowLanguageSummary(G.get()); });
  EXPECT_EQ(out,
            "\nLanguages\n"
            ", , , , LOC/FP,eLOC/FP,lLOC/FP,Comments,Blanks,Lines\n"
            " ,Header Include Files *.h*, , , 10/0.0       ,9/0.0       ,5/0.0       ,2,1,15\n"
            " ,C Source Files *.c, , , 256/2.0       ,200/1.6       ,128/1.0       ,60,30,400\n"
            " ,C# Source File *.cs, , , 106/2.0       ,106/2.0       ,106/2.0       ,0,0,130\n"
            " ,Java Source File *.java, , , 53/1.0       ,53/1.0       ,53/1.0       ,0,0,70\n"
            " ,Total All Languages, , ,425/5.0       ,368/4.6       ,292/4.0       ,62,31,615\n");
  // The offset 10 is the length of the title with its newline. Six rows follow, the heading, four
  // groups and the total, and each must have ten fields.
  EXPECT_EQ(CsvRowFields(out, out.find("Languages\n") + 10), std::vector<size_t>(6, 10u));
}

TEST(LanguageSummary, CsvWithoutFunctionPointsAndDivisorBelowOne) {
  auto G = CsvSummaryContext();
  // With the flag off the first three values are bare counts. Spacing is part of the expected
  // text: the header row has a space before its first count and the other rows have none.
  const std::string out = CaptureReport([&] { ShowLanguageSummary(G.get()); });
  EXPECT_EQ(out,
            "\nLanguages\n"
            ", , , , LOC,eLOC,lLOC,Comments,Blanks,Lines\n"
            " ,Header Include Files *.h*, , , 10,9,5,2,1,15\n"
            " ,C Source Files *.c, , ,256,200,128,60,30,400\n"
            " ,C# Source File *.cs, , ,106,106,106,0,0,130\n"
            " ,Java Source File *.java, , ,53,53,53,0,0,70\n"
            " ,Total All Languages, , ,425,368,292,62,31,615\n");
  EXPECT_EQ(CsvRowFields(out, out.find("Languages\n") + 10), std::vector<size_t>(6, 10u));
  G->setup->function_points_flag = 1;
  // The second index picks the measure: 0 for LOC, 1 for eLOC, 2 for lLOC. A divisor of 0 or -3
  // must give 0.0 rather than an infinite or negative value, while the untouched lLOC divisor
  // still gives 128 / 128 = 1.0.
  G->setup->fp_per_loc[kGroupC][0] = 0;
  G->setup->fp_per_loc[kGroupC][1] = -3;
  EXPECT_NE(CaptureReport([&] {
              ShowLanguageSummary(G.get());
            }).find(" ,C Source Files *.c, , , 256/0.0       ,200/0.0       ,128/1.0       ,"),
            std::string::npos);
}

// The XML total row sums the rows written before it, over the whole run;
// each run starts from zero, so two runs in one process write the same.
TEST(LanguageSummary, XmlTotalIsTheRunningSumOfRows) {
  // Builds a fresh context on each call, which the last check needs. csv_flag is turned off
  // because CSV would win over XML.
  auto XmlContext = [] {
    auto G = CsvSummaryContext();
    G->setup->csv_flag = 0;
    G->setup->xml_flag = 1;
    // Makes the Java lLOC points 0.0, so the rows add up to 3.0 while fp_lloc stays at 4.0. The
    // expected 3.0 thus shows that the total comes from the rows and not from that field.
    G->setup->fp_per_loc[kGroupJava][2] = 0;
    return G;
  };
  auto G = XmlContext();
  // Builds one language element. The function points are passed as finished strings, so the
  // expected rounding is spelled out in the test and not computed by it.
  auto element = [](const char* ext, int loc, int eloc, int lloc, int comments, int blanks,
                    int lines, const char* fl, const char* fe, const char* fll) {
    return std::string("<language>\n<extension>") + ext + "</extension>\n<loc>" +
           std::to_string(loc) + "</loc>\n<eloc>" + std::to_string(eloc) + "</eloc>\n<lloc>" +
           std::to_string(lloc) + "</lloc>\n<comments>" + std::to_string(comments) +
           "</comments>\n<blanks>" + std::to_string(blanks) + "</blanks>\n<lines>" +
           std::to_string(lines) + "</lines>\n<function_points_loc>" + fl +
           "</function_points_loc>\n<function_points_eloc>" + fe +
           "</function_points_eloc>\n<function_points_lloc>" + fll +
           "</function_points_lloc>\n</language>\n";
  };
  const std::string rows =
      element("Header Files *.h*", 10, 9, 5, 2, 1, 15, "0.0", "0.0", "0.0") +
      element("C Files *.c", 256, 200, 128, 60, 30, 400, "2.0", "1.6", "1.0") +
      element("C Sharp Files *.cs", 106, 106, 106, 0, 0, 130, "2.0", "2.0", "2.0") +
      element("Java Files *.jav*", 53, 53, 53, 0, 0, 70, "1.0", "1.0", "0.0");
  // Sums: 0 + 2.0 + 2.0 + 1.0 = 5.0; 0 + 1.5625 + 2.0 + 1.0 = 4.5625; 0 + 1.0 + 2.0 + 0 = 3.0.
  const std::string first =
      "<report>\n<name>Language Metrics</name>\n" + rows +
      element("Total All Languages", 425, 368, 292, 62, 31, 615, "5.0", "4.6", "3.0") +
      "</report>\n";
  // Only the function points go on adding up when the same context is reported twice: 5.0 + 5.0 =
  // 10.0, 4.5625 + 4.5625 = 9.125, shown as 9.1, and 3.0 + 3.0 = 6.0. The counts in the total row
  // stay the same.
  const std::string second =
      "<report>\n<name>Language Metrics</name>\n" + rows +
      element("Total All Languages", 425, 368, 292, 62, 31, 615, "10.0", "9.1", "6.0") +
      "</report>\n";
  // These two calls must share G and keep their order, since the first leaves its sums behind for
  // the second.
  EXPECT_EQ(CaptureReport([&] { ShowLanguageSummary(G.get()); }), first);
  EXPECT_EQ(CaptureReport([&] { ShowLanguageSummary(G.get()); }), second);
  // Another run in the same process starts again from zero.
  auto H = XmlContext();
  EXPECT_EQ(CaptureReport([&] { ShowLanguageSummary(H.get()); }), first);
}

}  // namespace
