// Project summaries of functions, classes, interfaces and namespaces, the sort
// banner and the file detail list: every form byte for byte against reviewed
// reports, and the rules of the statistics case by case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "report_capture.h"
#include "summary_fixtures.h"

namespace {

using namespace summary_test;

// ---- Fixtures ----

const Rec kMain = {.name = "main", .file = "src/a.c", .loc = 40, .eloc = 30, .lloc = 20,
                   .comments = 15, .blanks = 5, .lines = 50, .cyclo = 4, .params = 2,
                   .returns = 1, .parameters = "(int argc, char** argv)"};
const Rec kHelper = {.name = "util::helper", .file = "src/b.java", .loc = 10, .eloc = 8,
                     .lloc = 6, .comments = 2, .blanks = 1, .lines = 12, .cyclo = 1, .params = 0,
                     .returns = 2, .parameters = "(void)"};

// The order matters: without a sort key the rows follow insertion, and
// SummariesOnlyModeDropsTheRowsAlone takes the row of main as the start of the row blocks.
void AddFunctions(GlobalData* G) {
  AddFunction(G, kMain);
  AddFunction(G, kHelper);
}

// A class with a template and bases, a nested struct, a top-level struct with
// a template and a nested class.
void AddClasses(GlobalData* G) {
  // This mark belongs to the whole run and stands beside the nested mark of the single records.
  // TitleAndNoteFollowTheNestedClassFlag leaves it alone and expects a report without the parent
  // metrics title.
  G->nested_class_flag = 1;
  // The methods add up to 4 + 1 + 2 = 7, one more than func_count, so the larger-of-both rule
  // picks the methods for this record.
  Add(G, &G->run->class_list,
      {.name = "Shape", .file = "src/s.cpp", .loc = 100, .eloc = 80, .lloc = 50, .comments = 20,
       .blanks = 10, .lines = 130, .cyclo = 12, .params = 5, .returns = 3, .func_count = 6.0f,
       .pub_m = 4, .prot_m = 1, .priv_m = 2, .pub_a = 1, .prot_a = 2, .priv_a = 3,
       .template_text = "template <class T>", .inheritance = "public Base"});
  // Both nested and struct_flag are set, so this record takes the nested struct wording, while
  // Pt::Inner below covers the nested class.
  Add(G, &G->run->class_list,
      {.name = "Shape::Point", .file = "src/s.cpp", .loc = 20, .eloc = 15, .lloc = 10,
       .comments = 5, .blanks = 2, .lines = 25, .cyclo = 2, .params = 1, .returns = 1,
       .func_count = 1.0f, .pub_m = 1, .priv_a = 2, .nested = 1, .struct_flag = 1});
  // No method and no comment, so this record feeds zeros into the minimum figures and has a
  // comment ratio of 0.00.
  Add(G, &G->run->class_list,
      {.name = "Pt", .file = "src/p.h", .loc = 6, .eloc = 4, .lloc = 3, .comments = 0,
       .blanks = 1, .lines = 8, .pub_a = 2, .struct_flag = 1, .template_text = "template <int N>"});
  Add(G, &G->run->class_list,
      {.name = "Pt::Inner", .file = "src/p.h", .loc = 3, .eloc = 2, .lloc = 1, .comments = 1,
       .lines = 4, .pub_m = 1, .nested = 1});
}

// The stored names carry the prefix "Interface-". Text rows cut it off and leave out records that
// lack it, while CSV rows print the name as stored, so new fixtures need the prefix to show up as
// text rows.
void AddInterfaces(GlobalData* G) {
  Add(G, &G->run->interface_list,
      {.name = "Interface-IShape", .file = "src/I.java", .loc = 10, .eloc = 8, .lloc = 3,
       .comments = 4, .blanks = 1, .lines = 12, .params = 2, .func_count = 2.0f, .pub_m = 2});
  Add(G, &G->run->interface_list,
      {.name = "Interface-IShape.IInner", .file = "src/I.java", .loc = 3, .eloc = 2, .lloc = 1,
       .lines = 3, .pub_m = 1, .nested = 1});
}

// In a namespace record nested is a count of the classes in it, not a yes/no mark: the text report
// prints it as Total Classes/Structs. The two records also take both sides of the larger-of-both
// rule, since geo has 5 functions against 2 methods and org.app has 3 methods and no function
// count.
void AddNamespaces(GlobalData* G) {
  Add(G, &G->run->namespace_list,
      {.name = "geo", .file = "src/s.cpp", .loc = 120, .eloc = 95, .lloc = 60, .comments = 25,
       .blanks = 12, .lines = 155, .cyclo = 14, .params = 6, .returns = 4, .func_count = 5.0f,
       .pub_m = 1, .priv_m = 1, .pub_a = 1, .prot_a = 2, .priv_a = 3, .nested = 2});
  Add(G, &G->run->namespace_list,
      {.name = "org.app", .file = "src/App.java", .loc = 30, .eloc = 25, .lloc = 12,
       .comments = 10, .blanks = 3, .lines = 40, .cyclo = 3, .params = 2, .returns = 1,
       .pub_m = 3, .nested = 1});
}

// Three files with 10, 11 and 0 functions and 40 notices in all.
void AddFiles(GlobalData* G) {
  Llist* l = &G->run->file_list;
  AddFileNode({.name = "src/a.c", .size = 1000, .language = 1, .loc = 40, .eloc = 30, .lloc = 20,
      .comments = 15, .blanks = 5, .lines = 50, .func_count = 10, .params = 3, .returns = 2,
      .cyclo = 9, .notices = 20, .fp_loc = 0.3, .fp_eloc = 0.2, .fp_lloc = 0.1}, l, 0, G);
  // Together with src/a.c this makes 21 functions, 40 notices and 61 eLOC. The last two do not
  // divide evenly by 3 files or by 21 functions, which is what makes the rounding up visible.
  AddFileNode({.name = "src/b.c", .size = 2001, .language = 1, .loc = 41, .eloc = 31, .lloc = 21,
      .comments = 16, .blanks = 6, .lines = 51, .func_count = 11, .params = 4, .returns = 3,
      .cyclo = 10, .notices = 20, .fp_loc = 0.4, .fp_eloc = 0.3, .fp_lloc = 0.2}, l, 0, G);
  // A file without functions still counts in the divisor of the per-file averages, so 21 functions
  // give 21 / 3 = 7 per file and not 10.5.
  AddFileNode({.name = "src/c.c", .size = 3, .language = 1, .lines = 1}, l, 0, G);
}

// Prints one block per file in list order and then the closing blocks. The null call has to come
// last, as the reviewed reports end with the totals and averages.
void ShowFileDetails(GlobalData* G) {
  for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
    // The cast is unchecked, so the list walked here must hold FileData records.
    FileDetailShow(static_cast<FileData*>(n->data), G);
  }
  // A null file asks for the totals and, when there are files, the averages.
  FileDetailShow(nullptr, G);
}

// ---- Reviewed reports ----

struct Scenario {
  // Names the reviewed report on disk as well as the trace of a failure, so renaming a scenario
  // means renaming its .out file.
  const char* name;
  // Letters of the output forms: H for HTML, C for CSV, X for XML, and an empty string for text.
  const char* forms;
  // Sets options, adds records and prints, on a G that RunScenario has just made. Options that
  // steer the report must be set before the summary call inside.
  std::function<void(GlobalData*)> run;
};

const Scenario kScenarios[] = {
    {"function_text", "", [](GlobalData* G) { AddFunctions(G); ShowProjectFunctionSummary(G); }},
    {"function_html_sorted", "H",
     [](GlobalData* G) {
       // Key 2 sorts by LOC, and without the descending flag the order is ascending. util::helper
       // with 10 LOC therefore comes before main with 40, the reverse of the insertion order, so
       // the report proves that sorting took place.
       G->setup->sort_key = 2;
       G->setup->sort_flag = 1;
       AddFunctions(G);
       ShowProjectFunctionSummary(G);
     }},
    {"function_csv", "C", [](GlobalData* G) { AddFunctions(G); ShowProjectFunctionSummary(G); }},
    {"function_xml", "X", [](GlobalData* G) { AddFunctions(G); ShowProjectFunctionSummary(G); }},
    {"class_text", "", [](GlobalData* G) { AddClasses(G); ShowProjectClassSummary(G); }},
    {"class_html", "H", [](GlobalData* G) { AddClasses(G); ShowProjectClassSummary(G); }},
    {"class_csv", "C", [](GlobalData* G) { AddClasses(G); ShowProjectClassSummary(G); }},
    {"class_xml", "X", [](GlobalData* G) { AddClasses(G); ShowProjectClassSummary(G); }},
    {"interface_text", "", [](GlobalData* G) { AddInterfaces(G); ShowProjectInterSummary(G); }},
    {"interface_html", "H", [](GlobalData* G) { AddInterfaces(G); ShowProjectInterSummary(G); }},
    {"interface_csv", "C", [](GlobalData* G) { AddInterfaces(G); ShowProjectInterSummary(G); }},
    {"interface_xml", "X", [](GlobalData* G) { AddInterfaces(G); ShowProjectInterSummary(G); }},
    {"namespace_text", "",
     [](GlobalData* G) { AddNamespaces(G); ShowProjectNamespaceSummary(G); }},
    {"namespace_html", "H",
     [](GlobalData* G) { AddNamespaces(G); ShowProjectNamespaceSummary(G); }},
    {"namespace_csv", "C",
     [](GlobalData* G) { AddNamespaces(G); ShowProjectNamespaceSummary(G); }},
    {"namespace_xml", "X",
     [](GlobalData* G) { AddNamespaces(G); ShowProjectNamespaceSummary(G); }},
    {"file_detail_text", "", [](GlobalData* G) { AddFiles(G); ShowFileDetails(G); }},
    {"file_detail_html", "H", [](GlobalData* G) { AddFiles(G); ShowFileDetails(G); }},
    {"file_detail_csv", "C", [](GlobalData* G) { AddFiles(G); ShowFileDetails(G); }},
    {"file_detail_xml", "X", [](GlobalData* G) { AddFiles(G); ShowFileDetails(G); }},
};

// The scenario class_csv, for instance, maps to summaries/class_csv.out below the test data
// directory.
std::string GoldenPath(const char* name) {
  return std::string(TVK_TEST_DATA) + "/summaries/" + name + ".out";
}

// Each call builds its own G, so neither the records nor the sort settings of one scenario reach
// the next, and the scenarios can run in any order.
std::string RunScenario(const Scenario& s) {
  GPtr G = NewSummaryG(s.forms);
  return Report([&] { s.run(G.get()); });
}

// A reviewed report holds "@@quality F Q E@@" lines where the quality line of
// the file detail list stands; they expand to what FileMethodNotices writes.
std::string ExpandQualityLines(const std::string& golden, const char* forms) {
  // The G gets the same forms as the scenario, so that the expanded quality lines come out in the
  // form of the surrounding report.
  GPtr G = NewSummaryG(forms);
  std::string out;
  // Start of the text not yet copied to out; it moves past each mark once that mark is expanded.
  size_t from = 0;
  // The tag "@@quality " is 10 characters long, hence the + 10 below, which points at the first
  // number.
  for (size_t at; (at = golden.find("@@quality ", from)) != std::string::npos;) {
    // The closing mark includes its newline, so end + 3 is the start of the next line. Each mark
    // in a reviewed report must be closed in this way, at the end of its line.
    const size_t end = golden.find("@@\n", at + 10);
    int funcs = 0, notices = 0, eloc = 0;
    // Reads functions, notices and eLOC in this order and stops at the closing mark. A number that
    // does not parse leaves its variable at 0.
    sscanf(golden.c_str() + at + 10, "%d %d %d", &funcs, &notices, &eloc);
    out += golden.substr(from, at - from);
    // This output replaces the mark together with the newline after it, so the line break in the
    // result is the one FileMethodNotices writes itself.
    out += Report([&] { FileMethodNotices(funcs, notices, eloc, G.get()); });
    from = end + 3;
  }
  // Adds the text after the last mark. A report without marks skips the loop with from at 0 and
  // comes back unchanged.
  return out + golden.substr(from);
}

// The reports were checked line by line against the formats they follow.
// TVK_E2E_UPDATE=1 rewrites them (review the difference before keeping
// it; reports with quality-line marks are kept as they are).
TEST(SummaryReports, EveryFormMatchesItsReviewedReport) {
  const bool update = testfiles::UpdateExpected();
  for (const Scenario& s : kScenarios) {
    // The loop shares one test body, so a failure is only traceable to its scenario by this name.
    SCOPED_TRACE(s.name);
    const std::string got = RunScenario(s);
    const std::string golden = testfiles::ReadFile(GoldenPath(s.name));
    // Writing the raw output over a report with marks would freeze the current quality lines into
    // it and lose the marks, so such reports have to be edited by hand.
    if (update && golden.find("@@quality") == std::string::npos) {
      testfiles::WriteFile(GoldenPath(s.name), got);
    }
    // The file is read a second time because the update above may have just replaced it; the
    // golden string still holds the old text.
    EXPECT_EQ(ExpandQualityLines(testfiles::ReadFile(GoldenPath(s.name)), s.forms), got);
  }
}

TEST(SummaryReports, HtmlAndXmlFormsAreWellFormed) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  for (const Scenario& s : kScenarios) {
    const std::string forms = s.forms;
    // Text and CSV scenarios have no markup to check.
    if (forms != "H" && forms != "X") continue;
    SCOPED_TRACE(s.name);
    const std::string body = RunScenario(s);
    // The reports are fragments without a single root element, which a well-formed document needs,
    // so each gets a wrapper of its form first.
    const std::string doc = forms == "H" ? "<html><body><pre>" + body + "</pre></body></html>"
                                         : "<zelvo>" + body + "</zelvo>";
    // An empty string means that xmllint had no complaint; otherwise its messages appear in the
    // failure.
    EXPECT_EQ("", Xmllint(doc));
  }
}

// ---- Sort banner ----

TEST(SortBanner, NamesEveryKeyInEveryForm) {
  // The index is the sort key, so the order is part of the test, and slot 0 stands for no sorting.
  // The names are compared byte for byte with the banner and must be spelled as it writes them.
  const char* const kNames[] = {"",
                                "Name",
                                "LOC",
                                "eLOC",
                                "lLOC",
                                "Cylcomatic Complexity",
                                "Work State",
                                "Function Count",
                                "Quality Notice Count",
                                "File Date",
                                "File Size"};
  for (int key = 0; key <= 10; key++) {
    for (int down = 0; down <= 1; down++) {
      SCOPED_TRACE(testing::Message() << "key " << key << " descending " << down);
      for (const char* forms : {"", "H", "C", "X"}) {
        GPtr G = NewSummaryG(forms);
        G->setup->sort_key = key;
        G->setup->sort_descend_flag = down;
        const std::string got = Report([&] { ShowSortMethod(G.get()); });
        // Without a sort key there is no banner in any form, not even an empty line or element.
        if (key == 0) {
          EXPECT_EQ("", got);
          continue;
        }
        const std::string name = kNames[key];
        const std::string dir = down ? "Descending" : "Ascending";
        const std::string text = "Sorted By: " + name + " - " + dir;
        std::string want;
        // For the text form forms is empty, so forms[0] is the terminating zero and the default
        // branch applies.
        switch (forms[0]) {
          case 'H': {
            // Indented as the longer text with the colon and two dashes.
            const std::string visible = "Sorted By: " + name + " - - " + dir;
            // Centres the banner around column 38. For LOC ascending the longer text has 28
            // characters, which gives 38 - 14 = 24 blanks, one fewer than in the text form. The
            // cast to long keeps the subtraction signed, so that a long text would fall back to 1
            // blank instead of wrapping to a huge count.
            const size_t blanks = std::max<long>(1, 38 - static_cast<long>(visible.size()) / 2);
            want = "\n" + std::string(blanks, ' ') + "<b><font color=\"#993300\">Sorted By " +
                   name + " - " + dir + "</font></b>\n";
            break;
          }
          // The CSV banner is the plain text without any indentation.
          case 'C': want = text + "\n"; break;
          case 'X':
            want = "<sort_mode>" + name + "</sort_mode>\n<sort_direction>" + dir +
                   "</sort_direction>\n";
            break;
          default:
            // Same centring as in HTML, but measured on the text that is really printed: 26
            // characters for LOC ascending give 25 blanks.
            want = std::string(std::max<long>(1, 38 - static_cast<long>(text.size()) / 2), ' ') +
                   text + "\n";
        }
        EXPECT_EQ(want, got);
      }
    }
  }
}

TEST(SortBanner, LocAscendingAndDescendingInText) {
  GPtr G = NewSummaryG();
  G->setup->sort_key = 2;
  // 26 characters: 38 - 13 blanks.
  EXPECT_EQ(std::string(25, ' ') + "Sorted By: LOC - Ascending\n",
            Report([&] { ShowSortMethod(G.get()); }));
  // One character longer than Ascending, but 27 / 2 is again 13 in integer division, so the
  // indentation stays at 25.
  G->setup->sort_descend_flag = 1;
  EXPECT_EQ(std::string(25, ' ') + "Sorted By: LOC - Descending\n",
            Report([&] { ShowSortMethod(G.get()); }));
}

// ---- Function summary ----

TEST(FunctionSummary, NothingWithoutFunctionsOrWithForcedAnalysis) {
  for (const char* forms : {"", "H", "C", "X"}) {
    GPtr G = NewSummaryG(forms);
    EXPECT_EQ("", Report([&] { ShowProjectFunctionSummary(G.get()); }));
    // The same G now has functions, so the empty report below can only come from the forced flag
    // and not from an empty list.
    AddFunctions(G.get());
    G->setup->function_forced_flag = 1;
    EXPECT_EQ("", Report([&] { ShowProjectFunctionSummary(G.get()); }));
  }
}

TEST(FunctionSummary, SummariesOnlyModeDropsTheRowsAlone) {
  // A full report from the same records serves as the reference, so this test needs no stored text
  // of its own.
  GPtr full = NewSummaryG();
  AddFunctions(full.get());
  const std::string all = Report([&] { ShowProjectFunctionSummary(full.get()); });
  GPtr G = NewSummaryG();
  G->setup->totals_summaries_only_flag = 1;
  AddFunctions(G.get());
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  EXPECT_FALSE(Contains(got, "Function: main"));
  EXPECT_TRUE(Contains(got, "~~ Project Functional Metrics ~~"));
  // What remains is the report without the two row blocks.
  const size_t rows_begin = all.find("  Function: main");
  // The cut ends at the totals heading, so it takes out the blocks of both functions and whatever
  // lies between them.
  const size_t rows_end = all.find("  Total: Functions");
  // Stops the test here if the row is missing, because the substr calls below would otherwise work
  // with npos.
  ASSERT_NE(std::string::npos, rows_begin);
  // Full equality also proves that the totals still count the functions whose rows were dropped.
  EXPECT_EQ(all.substr(0, rows_begin) + all.substr(rows_end), got);
}

TEST(FunctionSummary, OneFunctionIsItsOwnTotalAverageMaximumAndMinimum) {
  GPtr G = NewSummaryG("C");
  AddFunction(G.get(), kMain);
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  // After LOC, eLOC, lLOC, comments, ratio and lines come parameters 2, returns 1, their sum 3 as
  // interface complexity, cyclomatic 4, and 3 + 4 = 7 as functional complexity.
  EXPECT_TRUE(Contains(got, "Function,Total,,40,30,20,15,0.50,50,2,1,3,4,7\n"));
  EXPECT_TRUE(Contains(got, "Function,Average,,40.00,30.00,20.00,15.00,0.50,50.00,2.00,1.00,"
                            "3.00,4.00,7.00\n"));
  EXPECT_TRUE(Contains(got, "Function,Maximum,,40,30,20,15,0.50,50,2,1,3,4,7\n"));
  EXPECT_TRUE(Contains(got, "Function,Minimum,,40,30,20,15,0.50,50,2,1,3,4,7\n"));
}

TEST(FunctionSummary, CommentRatiosSumAverageAndBound) {
  // 15/30 = 0.50 and 2/8 = 0.25; a third function without eLOC gives 0.0,
  // which becomes the minimum.
  GPtr G = NewSummaryG("C");
  AddFunctions(G.get());
  std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  // The ratio in the Total row is the sum of the ratios, 0.50 + 0.25 = 0.75, and not 17 comments
  // over 38 eLOC, which would be 0.45.
  EXPECT_TRUE(Contains(got, "Function,Total,,50,38,26,17,0.75,"));
  // The average divides that sum by the number of functions: 0.75 / 2 = 0.375, printed as 0.38.
  EXPECT_TRUE(Contains(got, "Function,Average,,25.00,19.00,13.00,8.50,0.38,"));
  EXPECT_TRUE(Contains(got, "Function,Maximum,,40,30,20,15,0.50,"));
  EXPECT_TRUE(Contains(got, "Function,Minimum,,10,8,6,2,0.25,"));
  GPtr Z = NewSummaryG("C");
  AddFunctions(Z.get());
  AddFunction(Z.get(), {.name = "empty", .loc = 1, .comments = 3, .lines = 1});
  got = Report([&] { ShowProjectFunctionSummary(Z.get()); });
  EXPECT_TRUE(Contains(got, "Function,empty,,1,0,0,3,0.00,"));
  // Each column finds its minimum on its own: LOC 1 comes from the function empty, while comments
  // 2 comes from util::helper.
  EXPECT_TRUE(Contains(got, "Function,Minimum,,1,0,0,2,0.00,"));
}

// Function a has an interface figure of 3 and b one of 2. Text and XML take the extremes of these
// figures, 3 and 2. CSV adds the extremes of the two columns instead, which gives 3 + 2 = 5 and 0
// + 0 = 0, figures that no single function has.
TEST(FunctionSummary, InterfaceExtremeOfTheFunctionsAgainstSumOfExtremes) {
  for (const char* forms : {"", "C", "X"}) {
    GPtr G = NewSummaryG(forms);
    AddFunction(G.get(), {.name = "a", .loc = 1, .params = 3, .returns = 0});
    AddFunction(G.get(), {.name = "b", .loc = 1, .params = 0, .returns = 2});
    const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
    switch (forms[0]) {
      case 'C':
        // Parameters 3, Returns 2, Interface 5, Cyclomatic 0, Functional 5.
        EXPECT_TRUE(Contains(got, "Function,Maximum,,1,0,0,0,0.00,0,3,2,5,0,5\n")) << got;
        EXPECT_TRUE(Contains(got, "Function,Minimum,,1,0,0,0,0.00,0,0,0,0,0,0\n")) << got;
        break;
      case 'X':
        EXPECT_TRUE(Contains(got, "<max_interface_complexity>3</max_interface_complexity>\n"));
        EXPECT_TRUE(Contains(got, "<min_interface_complexity>2</min_interface_complexity>\n"));
        break;
      default:
        EXPECT_TRUE(Contains(got, "  Max Interface Comp. ...:          3\n")) << got;
        EXPECT_TRUE(Contains(got, "  Min Interface Comp. ...:          2\n")) << got;
    }
  }
}

TEST(FunctionSummary, NegativeFiguresNeverBecomeExtremes) {
  GPtr G = NewSummaryG();
  AddFunction(G.get(), {.name = "a", .loc = -5, .eloc = 3, .lines = 4});
  AddFunction(G.get(), {.name = "b", .loc = 7, .eloc = 2, .lines = 9});
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  EXPECT_TRUE(Contains(got, "  Max LOC ...............:          7\n"));
  // The minimum shows 0 although one function has -5. The eLOC minimum of 2 in the next check
  // shows that 0 is not simply what a minimum starts from.
  EXPECT_TRUE(Contains(got, "  Min LOC ...............:          0\n"));
  EXPECT_TRUE(Contains(got, "  Min eLOC ..............:          2  Min lLOC"));
  // The total does take the negative figure: -5 + 7 = 2.
  EXPECT_TRUE(Contains(got, "  Total LOC .............:          2  "));
}

TEST(FunctionSummary, HtmlWithXmlLeavesOutTheFunctionPointLineAndItsRule) {
  // Both letters at once switch on two forms for the same report.
  GPtr G = NewSummaryG("HX");
  AddFunctions(G.get());
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  const std::string total_line =
      "  <b>LOC</b> 50       <b>eLOC</b> 38       <b>lLOC</b> 26       <b>InCmp</b> 5        "
      "<b>CycloCmp</b>       5\n\n";
  const size_t at = got.find(total_line);
  ASSERT_NE(std::string::npos, at) << got;
  // Compares the 25 characters of the opening title tags right after the totals line, so nothing,
  // neither the function point line nor a rule, can stand between them.
  EXPECT_EQ(0u, got.compare(at + total_line.size(), 25, "<b><font color=\"#993300\">"));
  // The statistics keep their function point figures.
  EXPECT_TRUE(Contains(got, "  <b>Total Function Pts LOC :</b>        0.5\n"));
}

TEST(FunctionSummary, CommasOfNamesAndParametersInCsvStayChanged) {
  GPtr G = NewSummaryG("C");
  AddFunction(G.get(), {.name = "T::operator,", .loc = 3, .eloc = 2, .lines = 3,
                        .params = 2, .parameters = "(A a, B b)"});
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  // In the name a comma becomes a blank, in the parameters a semicolon, which keeps the row at its
  // 14 columns without quotes.
  EXPECT_TRUE(Contains(got, "Function,T::operator ,(A a; B b),3,2,0,0,0.00,3,2,0,2,0,2\n")) << got;
  // The replacement happens in the stored record and not in a copy, so code that reads the record
  // after a CSV report sees the changed text.
  const NodeData* rec = static_cast<NodeData*>(G->run->function_list.head->data);
  EXPECT_STREQ("T::operator ", rec->name);
  EXPECT_STREQ("(A a; B b)", rec->parameters);
}

TEST(FunctionSummary, RowsFollowTheSortKey) {
  // Names, sizes and complexities in different orders.
  const Rec recs[] = {
      {.name = "beta", .loc = 30, .eloc = 10, .lloc = 5, .cyclo = 2},
      {.name = "alpha", .loc = 10, .eloc = 30, .lloc = 20, .cyclo = 9},
      {.name = "Gamma", .loc = 20, .eloc = 20, .lloc = 1, .cyclo = 5},
  };
  // Names sort by byte value, so the capital in Gamma puts it before alpha. No record sets
  // func_count, so key 7 finds only ties and the insertion order must survive.
  struct Case {
    int key;
    int down;
    std::vector<std::string> order;
  } cases[] = {
      {0, 0, {"beta", "alpha", "Gamma"}}, {1, 0, {"Gamma", "alpha", "beta"}},
      {1, 1, {"Gamma", "alpha", "beta"}},  // names stay ascending
      {2, 0, {"alpha", "Gamma", "beta"}}, {2, 1, {"beta", "Gamma", "alpha"}},
      {3, 0, {"beta", "Gamma", "alpha"}}, {4, 1, {"alpha", "beta", "Gamma"}},
      {5, 0, {"beta", "Gamma", "alpha"}}, {7, 0, {"beta", "alpha", "Gamma"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "-k" << c.key << (c.down ? " -kd" : ""));
    // The functions were added in insertion order; the summary re-sorts.
    GPtr G = NewSummaryG();
    for (const Rec& r : recs) AddFunction(G.get(), r);
    // The key is set only after the records are in, so the expected order depends on the sort
    // within the summary call.
    G->setup->sort_key = c.key;
    G->setup->sort_descend_flag = c.down;
    const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
    std::vector<std::string> order;
    for (const std::string& line : Lines(got)) {
      // The label "  Function: " is 12 characters long; size - 13 takes off the label and the
      // newline at the end of the line.
      if (line.rfind("  Function: ", 0) == 0) order.push_back(line.substr(12, line.size() - 13));
    }
    EXPECT_EQ(c.order, order);
    // The banner must appear for each key above 0, even when sorting leaves the rows where they
    // were.
    EXPECT_EQ(c.key > 0, Contains(got, "Sorted By: "));
  }
}

TEST(FunctionSummary, RecordsWithoutAnItemNameAreLeftOutOfTheRowsOnly) {
  GPtr G = NewSummaryG("C");
  // Names starting with a letter, an underscore or a tilde get a row; those starting with a digit,
  // a blank, a minus or a byte outside ASCII do not. The escape \xe9 ends before the t because t
  // is not a hexadecimal digit.
  for (const char* name : {"1st", " blank", "_under", "~Dtor", "ok", "-x", "\xe9t\xe9"}) {
    AddFunction(G.get(), {.name = name, .loc = 2, .lines = 2});
  }
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  std::vector<std::string> rows;
  for (const std::string& line : Lines(got)) {
    // Takes the text from after "Function," up to the next comma, so the statistics rows are
    // collected as well and must be in the expected list.
    if (line.rfind("Function,", 0) == 0) rows.push_back(line.substr(9, line.find(',', 9) - 9));
  }
  EXPECT_EQ((std::vector<std::string>{"_under", "~Dtor", "ok", "Total", "Average", "Maximum",
                                      "Minimum"}),
            rows);
  EXPECT_TRUE(Contains(got, "Count,7\n"));
  // Seven records of 2 LOC each make 14, including the four without a row.
  EXPECT_TRUE(Contains(got, "Function,Total,,14,"));  // every record counts
}

// (The time of such re-sorts at a million records is measured by
// bench/lists.sh.)
TEST(FunctionSummary, HugeListsResortAndReportInOrder) {
  GPtr G = NewSummaryG("C");
  constexpr int kCount = 200000;
  for (int i = 0; i < kCount; i++) {
    const std::string name = StrPrintf("f%d", i);
    // Since 7919 shares no factor with 1000, the LOC values run through 0 to 999 in scattered
    // order, each 200 times. The largest product, 199999 * 7919, is about 1.58 billion and fits an
    // int; a kCount much above 271000 would overflow it.
    AddFunction(G.get(), {.name = name.c_str(), .loc = (i * 7919) % 1000, .eloc = i % 13});
  }
  G->setup->sort_key = 2;
  G->setup->sort_descend_flag = 1;
  const std::string got = Report([&] { ShowProjectFunctionSummary(G.get()); });
  EXPECT_TRUE(Contains(got, "Count,200000\n"));
  // Descending by LOC: the first row has the largest LOC.
  const size_t first = got.find("Functional Complexity\n") + 22;
  // The offset 22 skips the last header title and its newline, so row is the first line after the
  // header.
  const std::string row = got.substr(first, got.find('\n', first) - first);
  EXPECT_EQ(0u, row.find("Function,f")) << row;
  // The empty parameters field before the number pins 999 to the LOC column.
  EXPECT_NE(std::string::npos, row.find(",,999,")) << row;
}

// ---- Class and interface summaries ----

TEST(ClassSummary, NestedRecordsCountButTheirFiguresStayWithTheParent) {
  GPtr G = NewSummaryG("X");
  Add(G.get(), &G->run->class_list, {.name = "Outer", .loc = 30, .lines = 40, .pub_m = 2});
  Add(G.get(), &G->run->class_list,
      {.name = "Outer::Inner", .loc = 10, .lines = 12, .pub_m = 1, .nested = 1});
  const std::string got = Report([&] { ShowProjectClassSummary(G.get()); });
  EXPECT_TRUE(Contains(got, "<total_all_parent_classes_structs>\n")) << got;
  // The count covers both records, but methods shows 2 and not 3, because the method of
  // Outer::Inner is taken as part of Outer.
  EXPECT_TRUE(Contains(got, "<class_struct_count>2</class_struct_count>\n"
                            "<nested_count>1</nested_count>\n"
                            "<methods>2</methods>\n"));
  EXPECT_TRUE(Contains(got, "<loc>30</loc>\n<eloc>0</eloc>"));
  // The parent total of 30 is divided by both records, nested ones included: 30 / 2 = 15.
  EXPECT_TRUE(Contains(got, "<average_loc>15.00</average_loc>\n"));
  // Unlike the totals, the minimum does look at nested records, so it is 10 here and not 30.
  EXPECT_TRUE(Contains(got, "<min_loc>10</min_loc>\n"));
  EXPECT_TRUE(Contains(got, "<min_lines>12</min_lines>\n"));
}

TEST(ClassSummary, TheMethodsFigureIsTheLargerOfMethodsAndFunctions) {
  GPtr G = NewSummaryG();
  // A has 6.9 functions against 4 methods, and B has 1 against 0. The total is 7, with the
  // fraction dropped and not rounded to 8.
  Add(G.get(), &G->run->class_list,
      {.name = "A", .loc = 1, .func_count = 6.9f, .pub_m = 3, .priv_m = 1});
  Add(G.get(), &G->run->class_list, {.name = "B", .loc = 1, .func_count = 1.0f});
  const std::string got = Report([&] { ShowProjectClassSummary(G.get()); });
  EXPECT_TRUE(Contains(got, "  Total Classes/Structs .:          2  Total Methods .........:"
                            "          7\n"))
      << got;
  // The average starts from the whole number 7, giving 7 / 2 = 3.50; the unrounded 7.9 would give
  // 3.95.
  EXPECT_TRUE(Contains(got, "  Avg Physical Lines ....:       0.00  Avg Methods ...........:"
                            "       3.50\n"));
  // The CSV Total row keeps the plain sum of the method counts.
  GPtr C = NewSummaryG("C");
  Add(C.get(), &C->run->class_list,
      {.name = "A", .loc = 1, .func_count = 6.0f, .pub_m = 3, .priv_m = 1});
  Add(C.get(), &C->run->class_list, {.name = "B", .loc = 1, .func_count = 1.0f});
  // Here the methods column is 3 public + 1 private = 4, although the function counts add up to 7.
  EXPECT_TRUE(Contains(Report([&] { ShowProjectClassSummary(C.get()); }),
                       "Class,Total,2,0,0,0,0.00,0,0,0,0,0,0,4,3,0,1,0,0,0,0\n"));
}

TEST(ClassSummary, TextAveragesAreSinglePrecisionAndXmlDouble) {
  // A sum of 3 over 40 records: 0.075 is 0.08 in single precision and 0.07 in
  // double precision.
  for (const char* forms : {"", "H", "X"}) {
    GPtr G = NewSummaryG(forms);
    // The first three records have 1 line and 1 LOC, the other 37 have none. The result lies on
    // the edge between two roundings, so other counts would no longer tell the two precisions
    // apart.
    for (int i = 0; i < 40; i++) {
      const std::string name = StrPrintf("C%d", i);
      Add(G.get(), &G->run->class_list,
          {.name = name.c_str(), .loc = i < 3 ? 1 : 0, .lines = i < 3 ? 1 : 0});
    }
    const std::string got = Report([&] { ShowProjectClassSummary(G.get()); });
    SCOPED_TRACE(forms);
    switch (forms[0]) {
      case 'H':
        // Avg Physical Lines is a double-precision average in HTML, Avg LOC not.
        EXPECT_TRUE(Contains(got, "  <b>Avg Physical Lines ....:</b>       0.07"));
        EXPECT_TRUE(Contains(got, "  <b>Avg LOC ...............:</b>       0.08"));
        break;
      case 'X':
        EXPECT_TRUE(Contains(got, "<average_loc>0.07</average_loc>\n"));
        break;
      default:
        EXPECT_TRUE(Contains(got, "  Avg Physical Lines ....:       0.08"));
        EXPECT_TRUE(Contains(got, "  Avg LOC ...............:       0.08"));
    }
  }
}

TEST(ClassSummary, TitleAndNoteFollowTheNestedClassFlag) {
  GPtr G = NewSummaryG();
  Add(G.get(), &G->run->class_list, {.name = "A", .loc = 1});
  std::string got = Report([&] { ShowProjectClassSummary(G.get()); });
  EXPECT_FALSE(Contains(got, "Parent LOC Metrics"));
  EXPECT_TRUE(Contains(got, "  Total: All Classes/Structs\n"));
  EXPECT_TRUE(Contains(got, "  Total Classes/Structs .:          1  Total Methods"));
  // The text statistics have no title; the HTML ones have.
  EXPECT_FALSE(Contains(got, "Project Class/Struct Analysis"));
  GPtr H = NewSummaryG("H");
  Add(H.get(), &H->run->class_list, {.name = "A", .loc = 1});
  EXPECT_TRUE(Contains(Report([&] { ShowProjectClassSummary(H.get()); }),
                       "~~ Project Class/Struct Analysis ~~\n</font></b>\n"));
}

TEST(ClassSummary, EmptyListsWriteNothing) {
  for (const char* forms : {"", "H", "C", "X"}) {
    GPtr G = NewSummaryG(forms);
    // All three summaries write into one capture, so output from any of them fails the check.
    EXPECT_EQ("", Report([&] {
                ShowProjectClassSummary(G.get());
                ShowProjectInterSummary(G.get());
                ShowProjectNamespaceSummary(G.get());
              }));
  }
}

TEST(InterfaceSummary, RowsShowTheNameAfterThePrefixAndCsvTypesThemClass) {
  GPtr G = NewSummaryG();
  AddInterfaces(G.get());
  // A name without the prefix gets no row but still counts, which is why the total below is 3.
  Add(G.get(), &G->run->interface_list, {.name = "NoPrefix", .loc = 1});
  std::string got = Report([&] { ShowProjectInterSummary(G.get()); });
  EXPECT_TRUE(Contains(got, "  Interface: IShape\n"));
  EXPECT_TRUE(Contains(got, "  Nested Interface: IShape.IInner\n"));
  EXPECT_FALSE(Contains(got, "NoPrefix"));
  EXPECT_TRUE(Contains(got, "  Total Interfaces ......:          3\n"
                            "  Total Nested Interfaces:          1  Total Methods"));
  GPtr C = NewSummaryG("C");
  AddInterfaces(C.get());
  got = Report([&] { ShowProjectInterSummary(C.get()); });
  // The leading newline ties the match to the start of a row; the name keeps its prefix here,
  // unlike in the text form.
  EXPECT_TRUE(Contains(got, "\nClass,Interface-IShape,10,"));
  EXPECT_TRUE(Contains(got, "\nClass,Total,"));
  EXPECT_TRUE(Contains(got, "\nClass,Minimum,"));
}

// ---- Namespace summary ----

TEST(NamespaceSummary, FunctionsFigureAndCommasInNames) {
  GPtr G = NewSummaryG("C");
  // The methods are 1 + 1 = 2, fewer than the 5 functions, so a row that takes the method sum and
  // one that takes the larger figure differ visibly.
  Add(G.get(), &G->run->namespace_list,
      {.name = "a,b", .loc = 4, .func_count = 5.0f, .pub_m = 1, .prot_m = 1, .nested = 3});
  const std::string got = Report([&] { ShowProjectNamespaceSummary(G.get()); });
  // The row shows the method sum (no C++ function reached a namespace); the
  // Total row the larger of methods and functions. The name, with its comma,
  // is one quoted field.
  EXPECT_TRUE(Contains(got, "Namespace/Package,\"a,b\",4,0,0,0,0.00,0,0,0,0,0,0,3,2,1,1,0,0,0,0,0\n"))
      << got;
  EXPECT_TRUE(Contains(got, "Namespace/Package,Total,4,0,0,0,0.00,0,0,0,0,0,0,3,5,1,1,0,"));
  // The Maximum row follows the single rows and shows 2 methods, not the 5 of the Total row.
  EXPECT_TRUE(Contains(got, "Namespace/Package,Maximum,4,0,0,0,0.00,0,0,0,0,0,0,3,2,1,1,0,"));
  GPtr T = NewSummaryG();
  Add(T.get(), &T->run->namespace_list,
      {.name = "n", .loc = 4, .func_count = 5.0f, .pub_m = 1, .prot_m = 1, .nested = 3});
  EXPECT_TRUE(Contains(Report([&] { ShowProjectNamespaceSummary(T.get()); }),
                       "  Total Classes/Structs .:          3  Total Methods .........:"
                       "          5\n"));
}

// ---- File detail list ----

TEST(FileDetail, AveragesRoundUpAndTheQualityLineCarriesThem) {
  GPtr G = NewSummaryG();
  AddFiles(G.get());
  const std::string got = Report([&] { ShowFileDetails(G.get()); });
  // 21 functions over 3 files is 7; 40 notices over 3 files 13.33, so 14; eLOC
  // 61 / 3 = 20.33, so 21. Per function: notices 40 / 21 -> 2, eLOC 61 / 21 -> 3.
  const std::string per_file = Report([&] { FileMethodNotices(7, 14, 21, G.get()); });
  const std::string per_func = Report([&] { FileMethodNotices(1, 2, 3, G.get()); });
  const std::string totals = Report([&] { FileMethodNotices(21, 40, 61, G.get()); });
  // The complexity total is the sum of its three parts, 7 + 5 + 19 = 31.
  EXPECT_TRUE(Contains(got, "\n  Total All 3 Files\n\n" + totals +
                                "  Complexity   Param 7       Return 5      Cyclo Vg 19      Total"
                                "       31\n"));
  // The complexity parts are rounded up first and added afterwards: 7/3, 5/3 and 19/3 become 3, 2
  // and 7, which makes 12, whereas 31/3 rounded up would be 11. Function points are rounded up to
  // whole numbers too, so 0.7 / 3 shows as 1.0.
  EXPECT_TRUE(Contains(got, "\n  Average per File\n\n" + per_file +
                                "  Complexity   Param 3       Return 2      Cyclo Vg 7       Total"
                                "       12\n"
                                "  LOC 27       eLOC 21       lLOC 14       Comment 11       Lines"
                                "       34\n"
                                "  Function Points         FP(LOC) 1.0     FP(eLOC) 1.0    "
                                "FP(lLOC)     1.0\n"));
  // The divisor is now 21 functions. Each complexity part rounds up to 1 and the total is their
  // sum 3, not 31 / 21 rounded up, which would be 2.
  EXPECT_TRUE(Contains(got, "\n  Average per Function\n\n" + per_func +
                                "  Complexity   Param 1       Return 1      Cyclo Vg 1       Total"
                                "        3\n"
                                "  LOC 4        eLOC 3        lLOC 2        Comment 2        Lines"
                                "        5\n"));
}

TEST(FileDetail, NineOverFourIsThreeAndEightOverFourTwo) {
  GPtr G = NewSummaryG("C");
  // One file with 6 LOC and three with 1 make 9, and 9 / 4 = 2.25 rounds up to 3. The eLOC sum of
  // 8 divides evenly and must stay at 2, which catches rounding that simply adds one.
  for (int i = 0; i < 4; i++) {
    const std::string name = StrPrintf("f%d.c", i);
    AddFileNode({.name = name.c_str(), .size = 1, .language = 1, .loc = i == 0 ? 6 : 1,
        .eloc = 2}, &G->run->file_list, 0, G.get());
  }
  const std::string got = Report([&] { ShowFileDetails(G.get()); });
  EXPECT_TRUE(Contains(got, "\nTotal All 4,Files\n"));
  EXPECT_TRUE(Contains(got, "LOC,9,eLOC,8,lLOC,0,Comment,0,Lines,0\n"));
  EXPECT_TRUE(Contains(got, "\nAverage Per File\n"));
  EXPECT_TRUE(Contains(got, "LOC,3,eLOC,2,lLOC,0,Comment,0,Lines,0\n"));
  EXPECT_FALSE(Contains(got, "Average Per Function"));  // no functions
}

TEST(FileDetail, WithoutFilesOnlyTheTotalsBlock) {
  GPtr G = NewSummaryG();
  const std::string got = Report([&] { FileDetailShow(nullptr, G.get()); });
  // Position 0 means that the totals block is the first output, with nothing before it.
  EXPECT_EQ(0u, got.find("\n  Total All 0 Files\n"));
  EXPECT_FALSE(Contains(got, "Average"));
}

TEST(FileDetail, HugeSizesAndCountsAddUpWithoutOverflow) {
  GPtr G = NewSummaryG("X");
  const int64_t big = 5000000000LL;  // a file of 5 GB
  // Each LOC value fits a 32-bit int, but their sum of 3999999998 does not, so a total kept in an
  // int would spoil the average of 1999999999.
  AddFileNode({.name = "a.c", .size = big, .language = 1,
      .loc = 2000000000}, &G->run->file_list, 0, G.get());
  AddFileNode({.name = "b.c", .size = big, .language = 1,
      .loc = 1999999998}, &G->run->file_list, 0, G.get());
  const std::string got = Report([&] { ShowFileDetails(G.get()); });
  // The byte total of 10000000000 is checked only where long has 64 bits.
  if (sizeof(long) == 8) {
    EXPECT_TRUE(Contains(got, "<name>Total All 2 Files</name>\n<bytes>10000000000</bytes>\n"))
        << got;
  }
  // The average of the two files comes from the wide total.
  EXPECT_TRUE(Contains(got, "<loc>1999999999</loc>\n")) << got;
}

// ---- CSV columns ----

TEST(SummaryCsv, EveryRowHasTheColumnsOfItsHeader) {
  struct Case {
    // Plain function pointers, so a fixture must have exactly this signature to join the table.
    void (*fill)(GlobalData*);
    void (*show)(GlobalData*);
    // Start of the rows to check. Interface rows carry the type Class in CSV, so two of the cases
    // share this prefix and the column count.
    const char* type;
    size_t columns;
  } cases[] = {
      {AddFunctions, ShowProjectFunctionSummary, "Function,", 14},
      {AddClasses, ShowProjectClassSummary, "Class,", 21},
      {AddInterfaces, ShowProjectInterSummary, "Class,", 21},
      {AddNamespaces, ShowProjectNamespaceSummary, "Namespace/Package,", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GPtr G = NewSummaryG("C");
    c.fill(G.get());
    const std::string got = Report([&] { c.show(G.get()); });
    size_t rows = 0;
    for (const std::string& line : Lines(got)) {
      // Header lines start with "Type,Name," and are measured by the same column count as the
      // rows.
      if (line.rfind("Type,Name,", 0) == 0 || line.rfind(c.type, 0) == 0) {
        // Namespace names keep their commas; none of these has one.
        EXPECT_EQ(c.columns, report_test::CsvFields(line.substr(0, line.size() - 1))) << line;
        rows++;
      }
    }
    // At least one header, two records and the four statistics rows, Total, Average, Maximum and
    // Minimum. Without this bound the test would pass even if no line matched.
    EXPECT_GE(rows, 1u + 2u + 4u);
  }
}

}  // namespace
