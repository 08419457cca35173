// Quality profile: rows of the notices raised, the total, the density per
// thousand lines, in every form; no division by a zero count.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"
#include "report_capture.h"
#include "test_files.h"
#include "xml_check.h"

namespace {

using report_test::kDashRule;
using report_test::kUnderscoreRule;
using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;

// Both titles of the report, the profile's and the density's, are expected with this same indent
// although their lengths differ.
const std::string kTitleIndent(24, ' ');

// 3 notices of type 7 and 1 of type 12 in 400 LOC (300 eLOC, 200 lLOC).
GPtr Project(int64_t n7 = 3, int64_t n12 = 1) {
  // eLOC is 400 - 80 - 20 = 300 and lLOC is 210 statements less the 10 for headers = 200. With the
  // default 4 notices the densities per 1000 lines are 10.0, 13.3 and 20.0, the figures the tests
  // of all four forms expect.
  GPtr G = NewDefaultG();
  G->notice_count[7] = n7;
  G->notice_count[12] = n12;
  G->loc_count = 400;
  G->brace_lines = 80;
  G->paren_lines = 20;
  G->statement_count = 210;
  G->for_count = G->for_header_count = 10;  // classic for headers
  return G;
}

std::string Profile(GlobalData* G) { return CaptureReport([&] { ShowQualityProfile(G); }); }

// Takes the notice's wording from the program's own table, so the expected rows follow a change of
// wording.
std::string Title(GlobalData* G, int n) { return GetNoticeStr(n, G); }

// A row's percentage is its share of all notices, 3 / 4 = 75.00. The density percentage is notices
// per line: 4 / 300 = 1.33%, the same ratio as 13.3 per thousand.
TEST(QualityProfile, Text) {
  GPtr G = Project();
  EXPECT_EQ(Profile(G.get()),
            "\n" + kDashRule + kTitleIndent + "~~ Project Quality Profile ~~\n\n" +
                "  Type  Count Percent  Quality Notice\n" + kUnderscoreRule +
                "  7         3   75.00  " + Title(G.get(), 7) + "\n" +
                "  12        1   25.00  " + Title(G.get(), 12) + "\n" + kUnderscoreRule +
                "            4  100.00  Total Quality Notices\n\n" + kTitleIndent +
                "~~ Quality Notice Density ~~\n\n  Basis: 1000 (K)\n\n"
                "  Quality Notices/K LOC   =       10.0 (  1.00%)\n"
                "  Quality Notices/K eLOC  =       13.3 (  1.33%)\n"
                "  Quality Notices/K lLOC  =       20.0 (  2.00%)\n");
}

TEST(QualityProfile, NoNoticeAndNoLines) {
  GPtr G = Project(0, 0);
  // lLOC becomes 10 - 10 = 0, so its density line must be left out, while eLOC is still 300 and
  // its line must appear with 0.0.
  G->statement_count = G->for_header_count;  // no logical line
  const std::string out = Profile(G.get());
  // With no rows the two rules stand directly one after the other, and the total is written as
  // 100.00 percent, not as the quotient 0 / 0.
  EXPECT_NE(out.find(kUnderscoreRule + kUnderscoreRule +
                     "            0  100.00  Total Quality Notices\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  Quality Notices/K eLOC  =        0.0 (  0.00%)\n"), std::string::npos);
  EXPECT_EQ(out.find("lLOC  ="), std::string::npos);
  // No line at all: no density line in any form, nothing divided by zero.
  GPtr E = NewDefaultG();
  // Two notices but no lines: the rows and the total have something to print, and only the
  // densities lack a divisor.
  E->notice_count[3] = 2;
  // The first letter picks the form, and the empty string, whose first character is the
  // terminator, picks text. All three flags are set on each pass, so no form carries over into the
  // next.
  for (const char* form : {"", "H", "C", "X"}) {
    E->setup->html_flag = form[0] == 'H';
    E->setup->csv_flag = form[0] == 'C';
    E->setup->xml_flag = form[0] == 'X';
    const std::string none = Profile(E.get());
    EXPECT_EQ(none.find("LOC"), std::string::npos) << form << none;
    // printf writes a floating-point division by zero as inf or nan, so these two searches would
    // find one in the output.
    EXPECT_EQ(none.find("inf"), std::string::npos) << form;
    EXPECT_EQ(none.find("nan"), std::string::npos) << form;
  }
}

// Notice titles go through HTML_esc, since they are plain text placed inside markup. The opening
// tags in h stand before both section titles.
TEST(QualityProfile, Html) {
  GPtr G = Project();
  G->setup->html_flag = 1;
  const std::string h = "<b><font color=\"#993300\">";
  EXPECT_EQ(Profile(G.get()),
            "\n" + kDashRule + h + kTitleIndent + "~~ Project Quality Profile ~~\n</font></b>\n" +
                "  <b>Type  Count Percent  Quality Notice</b>\n" + kUnderscoreRule +
                "  <b><font color=\"#CC0000\">7   </font></b> <b><font color=\"#0000FF\">     3"
                "</font></b>  <b><font color=\"#663300\"> 75.00</font></b>  <b>" +
                HTML_esc(Title(G.get(), 7)) + "</b>\n" +
                "  <b><font color=\"#CC0000\">12  </font></b> <b><font color=\"#0000FF\">     1"
                "</font></b>  <b><font color=\"#663300\"> 25.00</font></b>  <b>" +
                HTML_esc(Title(G.get(), 12)) + "</b>\n" + kUnderscoreRule +
                "      <b><font color=\"#0000FF\">      4</font></b>  <b><font "
                "color=\"#663300\">100.00</font></b>  <b><b>Total Quality Notices</b></b>\n\n" +
                h + kTitleIndent + "~~ Quality Notice Density ~~\n</font></b>\n  Basis: 1000 (K)\n\n"
                "  <b>Quality Notices/K LOC   =</b>       10.0 (  1.00%)\n"
                "  <b>Quality Notices/K eLOC  =</b>       13.3 (  1.33%)\n"
                "  <b>Quality Notices/K lLOC  =</b>       20.0 (  2.00%)\n");
}

TEST(QualityProfile, Csv) {
  GPtr G = Project();
  G->setup->csv_flag = 1;
  G->setup->html_flag = 1;  // CSV is tested first
  // The type is padded to two characters and the count to seven, and the percentage follows the
  // comma unpadded at 100.00. Titles are expected unescaped here, unlike in HTML and XML.
  EXPECT_EQ(Profile(G.get()),
            "\nProject Quality Profile\n\nType,Count,Percent,Quality Notice\n"
            "7 ,      3, 75.00," +
                Title(G.get(), 7) + "\n12,      1, 25.00," + Title(G.get(), 12) +
                "\n\n,      4,100.00,Total Quality Notices\n\n"
                "Quality Notice (QN) Density\nBasis,1000,(K)\n,,  %\n"
                "QN/K LOC,10.0,1.00\nQN/K eLOC,13.3,1.33\nQN/K lLOC,20.0,2.00\n");
  // Without notices the total follows the heading after one blank line, again with a fixed 100.00.
  GPtr E = Project(0, 0);
  E->setup->csv_flag = 1;
  const std::string none = Profile(E.get());
  EXPECT_NE(none.find("Type,Count,Percent,Quality Notice\n\n,      0,100.00,"), std::string::npos);
}

// The total appears twice: in total_notices ahead of the rows, and as a closing notice element of
// type All that has the same fields as the others.
TEST(QualityProfile, Xml) {
  GPtr G = Project();
  G->setup->xml_flag = 1;
  const std::string doc = Profile(G.get());
  EXPECT_EQ(doc,
            "<report>\n<name>Project Quality Profile</name>\n<total_notices>4</total_notices>\n"
            "<notice>\n<type>7</type>\n<count>3</count>\n<percent>75.00</percent>\n"
            "<description>" +
                xml_encode(Title(G.get(), 7)) +
                "</description>\n</notice>\n"
                "<notice>\n<type>12</type>\n<count>1</count>\n<percent>25.00</percent>\n"
                "<description>" +
                xml_encode(Title(G.get(), 12)) +
                "</description>\n</notice>\n"
                "<notice>\n<type>All</type>\n<count>4</count>\n<percent>100.00</percent>\n"
                "<description>Total Quality Notices</description>\n</notice>\n"
                "<notice_density>\n"
                "<quality_notice_count_per_k_loc>10.0</quality_notice_count_per_k_loc>\n"
                "<quality_notice_percent_loc>1.00</quality_notice_percent_loc>\n"
                "<quality_notice_count_per_k_eloc>13.3</quality_notice_count_per_k_eloc>\n"
                "<quality_notice_percent_eloc>1.33</quality_notice_percent_eloc>\n"
                "<quality_notice_count_per_k_lloc>20.0</quality_notice_count_per_k_lloc>\n"
                "<quality_notice_percent_lloc>2.00</quality_notice_percent_lloc>\n"
                "</notice_density>\n</report>\n");
  // The parse by xmllint runs only where the tool is present; the exact comparison above applies
  // either way.
  if (xmlcheck::HaveXmllint()) {
    EXPECT_EQ(xmlcheck::Xmllint(xmlcheck::XmlDocument(doc)), "");
  }
}

TEST(QualityProfile, EveryNoticeNumberInOrder) {
  GPtr G = NewDefaultG();
  // Gives every third number no notice, so rows and gaps alternate over the whole range.
  for (int n = 1; n < kNoticeSlots; n++) G->notice_count[n] = n % 3;  // 0, 1 or 2
  G->loc_count = 1000;
  const std::string out = Profile(G.get());
  size_t at = 0;
  int rows = 0;
  for (int n = 1; n < kNoticeSlots; n++) {
    // The search starts at the previous row found, so a row printed out of order is not found and
    // the assertion below stops the test. Numbers with a count of 0 are skipped without a check.
    const size_t pos = out.find(StrPrintf("  %-4d %6d  ", n, n % 3), at);
    if (n % 3 == 0) continue;
    ASSERT_NE(pos, std::string::npos) << n;
    at = pos;
    rows++;
  }
  // The numbers run from 1 to 58: 20 of them leave remainder 1 and 19 leave remainder 2, which
  // makes 39 rows and 20 + 2 * 19 = 58 notices. Both literals must change when kNoticeSlots does.
  EXPECT_EQ(rows, 39);
  EXPECT_NE(out.find("           58  100.00  Total Quality Notices\n"), std::string::npos);
}

}  // namespace
