// Inheritance tree report: every form byte for byte, the figures, notices 40
// and 41, the silent walk of -Tp, and escaped names.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "report/report.h"
#include "report_capture.h"
#include "test_files.h"
#include "tree_support.h"
#include "xml_check.h"

namespace {

using report_test::Centred;
using report_test::kDashRule;
using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;
using treetest::AddClass;
using treetest::BuildTree;

// A (a root) with B and C; D derives from B.
GPtr Example() {
  // The classes are added with each base before its derived classes, so no entry is left lost.
  // Depths are A 0, B 1, C 1 and D 2.
  GPtr G = NewDefaultG();
  AddClass(G.get(), "A", nullptr, "a.cpp", 1);
  AddClass(G.get(), "B", "A", "a.cpp", 5);
  AddClass(G.get(), "C", "A", "a.cpp", 9);
  AddClass(G.get(), "D", "B", "a.cpp", 13);
  BuildTree(G.get());
  return G;
}

// The cycle A : B, B : A leaves A as a lost child.
GPtr WithLostChild() {
  // A shows up twice in a report of this forest: as a root with B below it, and as a lost entry
  // whose parent is B. The class totals still count two classes.
  GPtr G = NewDefaultG();
  AddClass(G.get(), "A", "B", "a.cpp", 1);
  AddClass(G.get(), "B", "A", "a.cpp", 2);
  BuildTree(G.get());
  return G;
}

// Runs the report with its output captured, so a test can compare the whole text. The figures it
// computes remain in G->run->tree_figures and can be checked afterwards.
std::string Report(GlobalData* G) { return CaptureReport([&] { ReportInheritanceTree(G); }); }

// Shared by the text and HTML tests; the HTML form wraps the centred title in tags and so builds
// its own heading from the same parts.
const std::string kTextTitle = "\n" + kDashRule + Centred("~~ Class Inheritance Tree ~~");
const char kTextLegend[] =
    "\n  D - Depth where base class depth = 0\n  C - Number of direct child classes\n"
    "  P - Number of direct parents, Multiple Inheritance > 1\n";

TEST(TreeReport, TextOfTheExample) {
  GPtr G = Example();
  EXPECT_EQ(Report(G.get()), kTextTitle + kTextLegend +
                                 "\n  + A [D0.C2]\n"
                                 "    - B [D1.C1.P1]\n"
                                 "      - D [D2.C0.P1]\n"
                                 "    - C [D1.C0.P1]\n"
                                 "\n"
                                 "  Total Classes        : 4\n"
                                 "  Total Base Classes   : 1\n"
                                 "  Total Derived Classes: 3\n"
                                 "  Derived/Based Ratio  : 3.00  \n"
                                 "\n"
                                 "  Maximum Depth of Inheritance: 2\n"
                                 "  Average Depth of Inheritance: 1.00  \n"
                                 "\n"
                                 "  Maximum Number of Direct Child Classes: 2\n"
                                 "  Average Number of Direct Child Classes: 0.75  \n");
  // The depths 0, 1, 2 and 1 sum to 4, and the child counts 2, 1, 0 and 0 to 3. Divided by four
  // classes they give the averages 1.00 and 0.75 in the text above.
  const auto& f = G->run->tree_figures;
  EXPECT_EQ(f.max_depth, 2);
  EXPECT_EQ(f.depth_sum, 4);
  EXPECT_EQ(f.max_children, 2);
  EXPECT_EQ(f.children_sum, 3);
}

// The cycle's closing link appears only in the second section. Both averages are one half: a depth
// sum of 1 and a child sum of 1, each over two classes.
TEST(TreeReport, TextWithLostChildren) {
  GPtr G = WithLostChild();
  EXPECT_EQ(Report(G.get()), kTextTitle + kTextLegend +
                                 "\n  + A [D0.C1]\n"
                                 "    - B [D1.C0.P1]\n"
                                 "\n"
                                 "  Total Classes        : 2\n"
                                 "  Total Base Classes   : 1\n"
                                 "  Total Derived Classes: 1\n"
                                 "  Derived/Based Ratio  : 1.00  \n"
                                 "\n"
                                 "  Maximum Depth of Inheritance: 1\n"
                                 "  Average Depth of Inheritance: 0.50  \n"
                                 "\n"
                                 "  Maximum Number of Direct Child Classes: 1\n"
                                 "  Average Number of Direct Child Classes: 0.50  \n" +
                                 "\n" + kDashRule +
                                 Centred("~~ Parents Not Found - Inheritance Tree ~~") +
                                 "\n  Lost Child Node: A  Parent: B\n");
}

// Roots and children are marked up differently: a root has its name coloured and its figures in
// spans, while a child has only its dash in bold and its name plain. Each node ends with a break
// tag and, within a tree, no newline.
TEST(TreeReport, Html) {
  GPtr G = WithLostChild();
  G->setup->html_flag = 1;
  EXPECT_EQ(Report(G.get()),
            "\n" + kDashRule + "<b><font color=\"#993300\">" +
                Centred("~~ Class Inheritance Tree ~~") + "</font></b>" + kTextLegend +
                "\n  <b>+ <font color=\"#FF3300\">A</font></b> [<span><font "
                "color=\"#333300\">D0</font></span>.<span><font color=\"#CC6600\">C1</font></span>]"
                "<br />"
                "    <b>-</b> B [<font color=\"#333300\">D1</font>.<font color=\"#CC6600\">C0</font>"
                ".P1]<br />"
                "\n"
                "  <b>Total Classes        :</b> 2\n"
                "  <b>Total Base Classes   :</b> 1\n"
                "  <b>Total Derived Classes:</b> 1\n"
                "  <b>Derived/Based Ratio  :</b> 1.00  \n"
                "\n"
                "  <b>Maximum Depth of Inheritance:</b> 1\n"
                "  <b>Average Depth of Inheritance:</b> 0.50  \n"
                "\n"
                "  <b>Maximum Number of Direct Child Classes:</b> 1\n"
                "  <b>Average Number of Direct Child Classes:</b> 0.50  \n" +
                "\n" + kDashRule + "<b><font color=\"#993300\">" +
                Centred("~~ Parents Not Found - Inheritance Tree ~~") + "</font></b>\n" +
                "  <b>Lost Child Node</b>: A  Parent: B\n");
}

TEST(TreeReport, Csv) {
  GPtr G = Example();
  // E goes below D to give a fourth level. The tree built by Example does not know it, so the old
  // forest is destroyed and a new one is built from the class list, which now has five records.
  AddClass(G.get(), "E", "D", "a.cpp", 20);
  LlistDestroy(&G->run->tree_list, TreeDataFree);
  BuildTree(G.get());
  G->setup->csv_flag = 1;
  // The level is the number of leading commas, so E at depth 3 starts in the fourth column. The
  // averages come from depths 0, 1, 2, 3 and 1 (7 / 5 = 1.40) and child counts 2, 1, 1, 0 and 0 (4
  // / 5 = 0.80).
  EXPECT_EQ(Report(G.get()),
            "\nClass Inheritance Tree\n"
            "\nD - Depth where base class depth = 0\nC - Number of direct child classes\n"
            "P - Number of direct parents, Multiple Inheritance > 1\n"
            "\n'+ A,[D0.C2]\n"
            ",- B,[D1.C1.P1]\n"
            ",,- D,[D2.C1.P1]\n"
            ",,,- E,[D3.C0.P1]\n"
            ",- C,[D1.C0.P1]\n"
            "\n"
            "Total Classes,5\n"
            "Total Base Classes,1\n"
            "Total Derived Classes,4\n"
            "Derived/Based Ratio,4.00  \n"
            "Maximum Depth of Inheritance,3\n"
            "Average Depth of Inheritance,1.40  \n"
            "Maximum Number of Direct Child Classes,2\n"
            "Average Number of Direct Child Classes,0.80  \n");
  GPtr L = WithLostChild();
  L->setup->csv_flag = 1;
  const std::string lost = Report(L.get());
  // Only the tail is compared, from the last average through the lost section. If that label were
  // missing, find would return npos and substr would throw, which also fails the test.
  EXPECT_EQ(lost.substr(lost.find("Average Number")),
            "Average Number of Direct Child Classes,0.50  \n\n" + kDashRule +
                "Parents Not Found - Inheritance Tree\nLost Child Node,A,parent,B\n");
}

// Class names holding commas (template arguments) or quotes stay one field.
TEST(TreeReport, CsvNamesWithCommasAreQuoted) {
  GPtr G = NewDefaultG();
  AddClass(G.get(), "Map<K,V>", nullptr, "a.cpp", 1);
  // The comma in the clause stands inside angle brackets, so Map<K,V> is one base and the row
  // reads P1.
  AddClass(G.get(), "Q\"x", "Map<K,V>", "a.cpp", 5);
  BuildTree(G.get());
  G->setup->csv_flag = 1;
  const std::string got = Report(G.get());
  // The quotes enclose the marker and the name together, and a quote inside the name is doubled.
  // The level commas and the figures stay outside the quoted field.
  EXPECT_NE(got.find("\n\"'+ Map<K,V>\",[D0.C1]\n,\"- Q\"\"x\",[D1.C0.P1]\n"), std::string::npos)
      << got;
  GPtr L = NewDefaultG();
  // Another two-class cycle, this time with a comma in both names, so that the name and the parent
  // in the lost row each need quoting.
  AddClass(L.get(), "A<x,y>", "B<p,q>", "a.cpp", 1);
  AddClass(L.get(), "B<p,q>", "A<x,y>", "a.cpp", 2);
  BuildTree(L.get());
  L->setup->csv_flag = 1;
  const std::string lost = Report(L.get());
  EXPECT_NE(lost.find("Lost Child Node,\"A<x,y>\",parent,\"B<p,q>\"\n"), std::string::npos) << lost;
}

TEST(TreeReport, Xml) {
  GPtr G = WithLostChild();
  G->setup->xml_flag = 1;
  // The classes form a flat list in tree order: a child is not nested in its parent's element, and
  // its depth tells the level. The parent element holds a count, so the root A has none, whereas
  // in a lost_child_node it holds the parent's name.
  EXPECT_EQ(Report(G.get()),
            "<report>\n<name>Class Inheritance Tree</name>\n"
            "<legend>\n<depth>Depth where base class = 0</depth>\n"
            "<children>Number of direct child classes</children>\n"
            "<parents>Number of direct parents, Multiple inheritance &gt; 1</parents>\n"
            "</legend>\n"
            "<inheritance_tree>\n"
            "<class>\n<name>A</name>\n<depth>0</depth>\n<children>1</children>\n</class>\n"
            "<class>\n<name>B</name>\n<depth>1</depth>\n<children>0</children>\n"
            "<parent>1</parent>\n</class>\n"
            "</inheritance_tree>\n"
            "<totals>\n<classes>2</classes>\n<base_classes>1</base_classes>\n"
            "<derived_classes>1</derived_classes>\n"
            "<derived_to_base_ratio>1.00</derived_to_base_ratio>\n"
            "<max_depth_inheritance_tree>1</max_depth_inheritance_tree>\n"
            "<avg_depth_inheritance_tree>0.50</avg_depth_inheritance_tree>\n"
            "<max_number_direct_children>1</max_number_direct_children>\n"
            "<avg_number_direct_children>0.50</avg_number_direct_children>\n</totals>\n"
            "\n" + kDashRule +
            "<parents_not_found_tree>\n"
            "<lost_child_node>\n<name>A</name>\n<parent>B</parent>\n</lost_child_node>\n"
            "</parents_not_found_tree>\n"
            "</report>\n");
}

TEST(TreeReport, ClassUnderTwoBasesCountsOnceButSumsTwice) {
  // D is placed under both bases and is printed twice, with P2 in each place.
  GPtr G = NewDefaultG();
  AddClass(G.get(), "B1");
  AddClass(G.get(), "B2");
  AddClass(G.get(), "D", "B1,B2");
  BuildTree(G.get());
  const std::string out = Report(G.get());
  EXPECT_NE(out.find("\n  + B1 [D0.C1]\n    - D [D1.C0.P2]\n\n  + B2 [D0.C1]\n    - D [D1.C0.P2]\n"),
            std::string::npos)
      << out;
  // D is one class in the class counts, but each of its two places adds to the sums: depth 1 + 1 =
  // 2, and one child for each base. The average depth is thus 2 / 3, printed as 0.67.
  const auto& f = G->run->tree_figures;
  EXPECT_EQ(f.classes, 3);
  EXPECT_EQ(f.derived_classes, 1);
  EXPECT_EQ(f.base_classes, 2);
  EXPECT_EQ(f.depth_sum, 2);
  EXPECT_EQ(f.children_sum, 2);
  EXPECT_NE(out.find("  Average Depth of Inheritance: 0.67  \n"), std::string::npos);
}

TEST(TreeReport, NothingWithoutClassesOrTree) {
  GPtr G = Example();
  // The struct is copied shallowly and put back after the check, so the records are reachable from
  // G again. Meanwhile the tree still stands, which makes the empty class list the sole reason for
  // the empty report.
  Llist saved = G->run->class_list;
  G->run->class_list = Llist{};
  EXPECT_EQ(Report(G.get()), "");
  G->run->class_list = saved;
  GPtr E = NewDefaultG();
  AddClass(E.get(), "A");
  EXPECT_EQ(Report(E.get()), "");  // no tree built
}

TEST(TreeReport, SilentWalkWithQualityProfile) {
  // The letter picks the output form. In the empty string form[0] is the terminating zero, which
  // matches no letter, so that round runs the plain text form.
  for (const char* form : {"", "H", "C", "X"}) {
    GPtr G = Example();
    G->setup->html_flag = form[0] == 'H';
    G->setup->csv_flag = form[0] == 'C';
    G->setup->xml_flag = G->setup->totals_flag = form[0] == 'X';
    // This flag silences the tree report in all four forms. The walk itself must still happen, as
    // the figures checked below are filled by it.
    G->setup->totals_profile_flag = 1;
    EXPECT_EQ(Report(G.get()), "") << form;
    EXPECT_EQ(G->run->tree_figures.classes, 4);
    EXPECT_EQ(G->run->tree_figures.max_depth, 2);
  }
}

TEST(TreeReport, SkipsNodesWithoutAName) {
  GPtr G = Example();
  // A root whose name begins with a blank is passed over.
  auto* blank = static_cast<TreeData*>(calloc(1, sizeof(TreeData)));
  // The leading blank is what makes the walk skip this node. The record is zeroed, so it has no
  // parent, no children and depth 0.
  blank->name = strdup(" Hidden");
  LlistInsert(&G->run->tree_list, G->run->tree_list.head, blank, 0);
  const std::string out = Report(G.get());
  EXPECT_EQ(out.find("Hidden"), std::string::npos);
  // Still 0 + 1 + 2 + 1: the four classes of the example are walked as before.
  EXPECT_EQ(G->run->tree_figures.depth_sum, 4);
}

// Whether the notice emitters count what they raise.
bool EmittersCount() {
  GPtr G = NewDefaultG();
  // Both the notices and the two general flags are switched on before emitting. The captured text
  // is thrown away, since only the counters matter here.
  G->setup->notice_enable[40] = G->setup->notice_enable[41] = 1;
  G->setup->notices_flag = G->setup->totals_flag = 1;
  CaptureReport([&] {
    EmitInheritanceDepthNotice("f.cpp", 1, G.get());
    EmitNumberOfChildrenNotice("f.cpp", 1, G.get());
  });
  return G->notice_count[40] == 1 && G->notice_count[41] == 1;
}

// A chain of `depth` + 1 classes and a root with `children` children.
GPtr Shaped(int depth, int children) {
  GPtr G = NewDefaultG();
  AddClass(G.get(), "L0");
  // L0 is a root and each class derives from the one before, so the last stands exactly at
  // `depth`. For depth 4 the chain is L0 to L4.
  for (int i = 1; i <= depth; i++) {
    AddClass(G.get(), StrPrintf("L%d", i).c_str(), StrPrintf("L%d", i - 1).c_str());
  }
  AddClass(G.get(), "P");
  for (int i = 0; i < children; i++) AddClass(G.get(), StrPrintf("K%d", i).c_str(), "P");
  BuildTree(G.get());
  // The loop starts at 1, leaving slot 0 as it is. The caller sets totals_flag and the profile
  // flag itself, because they decide how the report runs.
  for (int n = 1; n < kNoticeSlots; n++) G->setup->notice_enable[n] = 1;
  G->setup->notices_flag = 1;
  return G;
}

TEST(TreeReport, DepthAndChildrenNoticesAreStrict) {
  // Without this, the zero counts expected below would prove nothing: emitters that never count
  // would give them too.
  ASSERT_TRUE(EmittersCount());  // the emitters count what they raise
  const struct {
    int depth, children;
    // Notice 40 is raised for each class deeper than 4: none in a chain ending at depth 4, L5 at
    // depth 5, L5 and L6 at depth 6. Notice 41 needs more than 10 direct children, so P with 10
    // raises none and with 11 raises one.
    int64_t n40, n41;
  } cases[] = {{4, 10, 0, 0}, {5, 10, 1, 0}, {6, 11, 2, 1}};
  for (const auto& c : cases) {
    for (int silent = 0; silent < 2; silent++) {
      // The shape is built anew for each round because the notice counts add up in G. Both the
      // printed and the silent walk must give the same numbers.
      GPtr G = Shaped(c.depth, c.children);
      G->setup->totals_flag = 1;
      G->setup->totals_profile_flag = silent;
      Report(G.get());
      EXPECT_EQ(G->notice_count[40], c.n40) << c.depth;
      EXPECT_EQ(G->notice_count[41], c.n41) << c.children;
    }
  }
}

TEST(TreeReport, HostileNamesStayWellFormed) {
  if (!xmlcheck::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  GPtr G = NewDefaultG();
  // Between them the names hold all five characters that XML reserves: ampersand, both angle
  // brackets, and both kinds of quote.
  AddClass(G.get(), "Base<&\"'>", nullptr, "<f&>.cpp");
  AddClass(G.get(), "D<a&b>", "Base<&\"'>", "<f&>.cpp");
  // This pair derives from each other, so one of them ends up lost and the names in the lost
  // section are tested as well.
  AddClass(G.get(), "L<'x'>", "Q<&>", "<f&>.cpp");
  AddClass(G.get(), "Q<&>", "L<'x'>", "<f&>.cpp");
  BuildTree(G.get());
  // Guards the test's own setup: with no lost entry, the checks below would pass without ever
  // seeing that section.
  ASSERT_GT(G->run->lost_child_list.count, 0);
  G->setup->xml_flag = G->setup->totals_flag = 1;
  const std::string xml = Report(G.get());
  // An empty result means xmllint had no complaint. The report is wrapped into a document first,
  // and on failure the text itself is printed.
  EXPECT_EQ(xmlcheck::Xmllint(xmlcheck::XmlDocument(xml)), "") << xml;
  EXPECT_NE(xml.find("<name>D&lt;a&amp;b&gt;</name>"), std::string::npos);
  // The same forest is reported a second time, so the XML flags must be cleared before HTML is
  // chosen.
  G->setup->xml_flag = G->setup->totals_flag = 0;
  G->setup->html_flag = 1;
  const std::string html = Report(G.get());
  EXPECT_EQ(xmlcheck::Xmllint(xmlcheck::HtmlPage(html)), "") << html;
  EXPECT_NE(html.find("<b>-</b> D&lt;a&amp;b&gt; ["), std::string::npos);
}

}  // namespace

namespace {

// The totals dispatcher: -Ti writes the tree; with -Tp as well it walks the
// tree silently and the quality profile that follows counts notice 40.
TEST(TreeReport, TotalsWithTreeAndProfile) {
  for (int profile = 0; profile < 2; profile++) {
    GPtr G = Example();
    G->setup->totals_flag = G->setup->notices_flag = 1;
    G->setup->totals_tree_only_flag = 1;
    G->setup->totals_profile_flag = profile;
    // The limit is strict: B and C at depth 1 stay within it and D alone exceeds it, so notice 40
    // is raised exactly once.
    G->setup->max_inheritance_depth = 1;  // D stands at depth 2
    for (int n = 1; n < kNoticeSlots; n++) G->setup->notice_enable[n] = 1;
    const std::string out = CaptureReport([&] { ShowTotalReport(G.get()); });
    // Exactly one of the two sections may appear in each round: the tree without the profile flag,
    // the quality profile with it.
    EXPECT_EQ(out.find("~~ Class Inheritance Tree ~~") != std::string::npos, profile == 0);
    EXPECT_EQ(out.find("~~ Project Quality Profile ~~") != std::string::npos, profile == 1);
    // Holds in both rounds, so the tree is walked even when it is not printed.
    EXPECT_EQ(G->run->tree_figures.classes, 4);
    if (profile) {
      // All notices are enabled, yet the single count of 40 makes up 100 percent, so no other
      // notice was counted in this profile.
      EXPECT_NE(out.find(StrPrintf("  40        1  100.00  %s\n", GetNoticeStr(40, G.get()))),
                std::string::npos)
          << out;
    }
  }
}

}  // namespace
