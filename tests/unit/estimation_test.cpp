// Estimation report: the function totals and the size factors per function,
// parameter, return point and unit of complexity, in text and HTML.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "report/report.h"
#include "report_capture.h"
#include "test_files.h"

namespace {

using report_test::kDashRule;
using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;

// Appends one function record to the list from which ShowEstimation builds its totals; the tests
// then compare the captured report with figures worked out by hand. Name, file and line are the
// same for each record, so the totals must count records and not distinct names. The lines member
// just repeats loc. Parameters, returns and complexity matter most here, because their totals
// become the divisors of the factors.
void AddFunction(GlobalData* G, int loc, int eloc, int lloc, int comments, int64_t params,
                 int returns, int cyclo) {
  AddListNode(0, {.name = "f", .parameters = "()", .file = "a.c", .line = 1, .params = params,
      .loc = loc, .eloc = eloc, .lloc = lloc, .comments = comments, .lines = loc, .cyclo = cyclo,
      .returns = returns}, &G->run->function_list, G);
}

// 10 functions: 250 LOC, 200 eLOC, 150 lLOC, 50 comments, 15 parameters,
// 10 returns, 30 cyclomatic complexity.
GPtr TenFunctions() {
  GPtr G = NewDefaultG();
  // Half of the functions have 3 parameters and the rest none, which gives 5 * 3 = 15. The
  // parameter total thus differs from the function count, and so do their factors: 250 / 15 =
  // 16.67 against 250 / 10 = 25.00. Returns also total 10, so the factors per return equal those
  // per function.
  for (int i = 0; i < 10; i++) AddFunction(G.get(), 25, 20, 15, 5, i < 5 ? 3 : 0, 1, 3);
  return G;
}

// Renders the report in the format G's flags select at the time of the call, so a test can change
// a flag and render the same functions again.
std::string Estimation(GlobalData* G) { return CaptureReport([&] { ShowEstimation(G); }); }

// The count must not be negative: converted to the string's unsigned size it would become huge.
std::string Blanks(int n) { return std::string(n, ' '); }

// The last figure is derived, not stored in a record: 15 parameters + 10 returns + 30 cyclomatic =
// 55. Spacing counts too, as the report is compared character by character.
const char kTotalsText[] =
    "  Total Function Count ..:         10\n"
    "  Total Function LOC ....:        250  Total Function eLOC ...:        200\n"
    "  Total Function lLOC ...:        150  Total Function Comments:         50\n"
    "  Total Func. Parameters :         15  Total Function Returns :         10\n"
    "  Total Cylco. Complexity:         30  Total Function Complex.:         55\n"
    "\n";

// Each block divides one size total by the same six divisors: 10 functions, 15 parameters, 10
// returns, 25 for the interface (15 + 10), 30 cyclomatic and 55 for both together. For LOC that
// makes 250 / 25 = 10.00, 250 / 30 = 8.33 and 250 / 55 = 4.55; eLOC starts from 200 and lLOC from
// 150.
TEST(Estimation, Text) {
  GPtr G = TenFunctions();
  const std::string want =
      "\n" + kDashRule + Blanks(26) + "~~ Estimation Analysis ~~\n" + "\n" + Blanks(30) +
      "Functional Basis\n\n" + kTotalsText + Blanks(27) + "LOC Estimation Factors\n\n" +
      "  Lines of Code, LOC, per Function ...........................:      25.00\n"
      "  Lines of Code, LOC, per Function Input Parameter ...........:      16.67\n"
      "  Lines of Code, LOC, per Function Return State ..............:      25.00\n"
      "  LOC per Function Interface Complexity (Parameters + Return) :      10.00\n"
      "  LOC per Function Cyclomatic Complexity .....................:       8.33\n"
      "  LOC per Function Complexity (Cyclomatic+Interface Complex.) :       4.55\n"
      "\n" +
      Blanks(27) + "eLOC Estimation Factors\n\n" +
      "  Effective Lines of Code, eLOC, per Function ................:      20.00\n"
      "  Effective Lines of Code, eLOC, per Function Input Parameter :      13.33\n"
      "  Effective Lines of Code, eLOC, per Function Return State ...:      20.00\n"
      "  eLOC per Function Interface Complexity (Parameters + Return):       8.00\n"
      "  eLOC per Function Cyclomatic Complexity ....................:       6.67\n"
      "  eLOC per Function Complexity (Cyclomatic+Interface Complex.):       3.64\n"
      "\n" +
      Blanks(27) + "lLOC Estimation Factors\n\n" +
      "  Logical Lines of Code, lLOC, per Function ..................:      15.00\n"
      "  Logical Lines of Code, lLOC, per Function Input Parameter ..:      10.00\n"
      "  Logical Lines of Code, lLOC, per Function Return State .....:      15.00\n"
      "  lLOC per Function Interface Complexity (Parameters + Return):       6.00\n"
      "  lLOC per Function Cyclomatic Complexity ....................:       5.00\n"
      "  lLOC per Function Complexity (Cyclomatic+Interface Complex.):       2.73\n";
  EXPECT_EQ(Estimation(G.get()), want);
  // CSV and XML runs get the text form.
  G->setup->csv_flag = 1;
  // The same context is rendered again, so this also requires that a first report leaves the
  // totals as they were.
  EXPECT_EQ(Estimation(G.get()), want);
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(Estimation(G.get()), want);
}

TEST(Estimation, Html) {
  GPtr G = TenFunctions();
  G->setup->html_flag = 1;
  const std::string h = "<b><font color=\"#993300\">";
  // Centres on column 38 by the length of the bare title, leaving the markup out of the count.
  // "Functional Basis" has 16 characters and gets 38 - 8 = 30 blanks; "eLOC Estimation Factors"
  // has 23, halved to 11, and gets 27. These are the indents of the text form.
  auto centred = [&](const std::string& title) {
    return Blanks(38 - static_cast<int>(title.size()) / 2) + h + title + "</font></b>\n\n";
  };
  // The figures are those of the text form; the markup around them differs by line. The main title
  // keeps its blanks and its line end inside the font element, while section titles have their
  // blanks before it. Labels are matched to the letter, so a change of wording or dots in the
  // report needs the same change here.
  EXPECT_EQ(Estimation(G.get()),
            "\n" + kDashRule + h + Blanks(26) + "~~ Estimation Analysis ~~\n</font></b>\n" +
                centred("Functional Basis") +
                "  <b>Total Function Count</b> ..:         10\n"
                "  <b>Total Function LOC</b> ....:        250  <b>Total Function eLOC</b> ...:"
                "        200\n"
                "  <b>Total Function lLOC</b> ...:        150  <b>Total Function Comments</b>:"
                "         50\n"
                "  <b>Total Func. Parameters</b> :         15  <b>Total Function Returns</b> :"
                "         10\n"
                "  <b>Total Cylco. Complexity</b>:         30  <b>Total Function Complex.</b>:"
                "         55\n"
                "\n" +
                centred("LOC Estimation Factors") +
                "  <b>Lines of Code, LOC, per Function</b> ...........................:      25.00\n"
                "  <b>Lines of Code, LOC, per Function Input Parameter</b> ...........:      16.67\n"
                "  <b>Lines of Code, LOC, per Function Return State</b> ..............:      25.00\n"
                "  <b>LOC per Function Interface Complexity (Parameters + Return)</b> :      10.00\n"
                "  <b>LOC per Function Cyclomatic Complexity</b> .....................:       8.33\n"
                "  <b>LOC per Function Complexity (Cyclomatic+Interface Complex.) </b>:       4.55\n"
                "\n" +
                centred("eLOC Estimation Factors") +
                "  <b>Effective Lines of Code, eLOC, per Function</b> ................:      20.00\n"
                "  <b>Effective Lines of Code, eLOC, per Function Input Parameter</b> :      13.33\n"
                "  <b>Effective Lines of Code, eLOC, per Function Return State</b> ...:      20.00\n"
                "  <b>eLOC per Function Interface Complexity (Parameters + Return)</b>:       8.00\n"
                "  <b>eLOC per Function Cyclomatic Complexity</b> ....................:       6.67\n"
                "  <b>eLOC per Function Complexity (Cyclomatic+Interface Complex.)</b>:       3.64\n"
                "\n" +
                centred("lLOC Estimation Factors") +
                "  <b>Logical Lines of Code, lLOC, per Function</b> ..................:      15.00\n"
                "  <b>Logical Lines of Code, lLOC, per Function Input Parameter</b> ..:      10.00\n"
                "  <b>Logical Lines of Code, lLOC, per Function Return State</b> .....:      15.00\n"
                "  <b>llOC per Function Interface Complexity (Parameters + Return)</b>:       6.00\n"
                "  <b>lLOC per Function Cyclomatic Complexity</b> ....................:       5.00\n"
                "  <b>lLOC per Function Complexity (Cyclomatic+Interface Complex.)</b>:       2.73\n");
}

TEST(Estimation, DivisorsBelowOneGiveZero) {
  GPtr G = NewDefaultG();
  AddFunction(G.get(), 4, 3, 2, 0, 0, 0, 0);
  AddFunction(G.get(), 3, 3, 1, 0, 0, 0, 0);
  AddFunction(G.get(), 3, 2, 1, 0, 0, 0, 0);
  const std::string out = Estimation(G.get());
  // The number of dots, or the blank before the colon, ties these fragments to the LOC block,
  // since the eLOC and lLOC labels are padded differently.
  EXPECT_NE(out.find("per Function ...........................:       3.33\n"), std::string::npos);
  EXPECT_NE(out.find("per Function Input Parameter ...........:       0.00\n"), std::string::npos);
  EXPECT_NE(out.find("(Cyclomatic+Interface Complex.) :       0.00\n"), std::string::npos);
  // Searches the whole report, so the eLOC and lLOC blocks are covered as well.
  EXPECT_EQ(out.find("inf"), std::string::npos);
  EXPECT_EQ(out.find("nan"), std::string::npos);
  // The two lLOC lines of the HTML form whose wording follows the divisor.
  G->setup->html_flag = 1;
  const std::string html = Estimation(G.get());
  // Three dots follow this label when the return total is 0; with the 10 returns of the Html test
  // there are five.
  EXPECT_NE(html.find("  <b>Logical Lines of Code, lLOC, per Function Return State</b> ...:"
                      "       0.00\n"),
            std::string::npos);
  EXPECT_NE(html.find("  <b>lLOC per Function Interface Complexity (Parameters + Return)</b>:"
                      "       0.00\n"),
            std::string::npos);
  EXPECT_EQ(html.find("llOC"), std::string::npos);
}

// A zero return total must not zero the interface factor, because the divisor is the sum: 10 / (4
// + 0) = 2.50. Adding the cyclomatic 1 gives 10 / 5 = 2.00. Only the factor per return state,
// whose own divisor is 0, falls to 0.00.
TEST(Estimation, ParametersAloneMakeTheInterface) {
  GPtr G = NewDefaultG();
  AddFunction(G.get(), 10, 10, 10, 0, 4, 0, 1);
  const std::string out = Estimation(G.get());
  EXPECT_NE(out.find("LOC per Function Interface Complexity (Parameters + Return) :       2.50\n"),
            std::string::npos);
  EXPECT_NE(out.find("(Cyclomatic+Interface Complex.) :       2.00\n"), std::string::npos);
  EXPECT_NE(out.find("Return State ..............:       0.00\n"), std::string::npos);
}

// An empty function list suppresses the whole report, including the rule and the title, in both
// forms.
TEST(Estimation, NothingWithoutFunctions) {
  GPtr G = NewDefaultG();
  EXPECT_EQ(Estimation(G.get()), "");
  G->setup->html_flag = 1;
  EXPECT_EQ(Estimation(G.get()), "");
}

}  // namespace
