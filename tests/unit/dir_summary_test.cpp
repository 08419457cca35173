// Directory summary: directory records, the sums of their files and the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "filelist_support.h"
#include "report/report.h"

namespace {

using tvktest::NewContext;
using testfiles::CaptureReport;

// The tests register directories with AddDirMetricsNode, add file sizes with Add_File2DirMetrics,
// then check either the list in the context, copied into this struct, or the exact text
// ShowTotalDirSummary writes. Records fills the members by position, so their order here must
// match its initializer.
struct Sums {
  std::string name;
  int64_t files;
  int32_t loc, eloc, lloc, comments, lines;
};

// Walks the list from its head without sorting, so the result shows the order the list itself
// keeps. The file count of a directory record is held in params.
std::vector<Sums> Records(const GlobalData* G) {
  std::vector<Sums> out;
  for (LlistNode* n = G->run->dir_metrics_list.head; n; n = n->next) {
    auto* r = static_cast<NodeData*>(n->data);
    out.push_back({r->name, r->params, r->loc, r->eloc, r->lloc, r->comments, r->lines});
    EXPECT_EQ(r->blanks, 0);
    EXPECT_EQ(r->cyclo, 0);
  }
  return out;
}

// The names go in unsorted and must come out in character order: "/src/lib" precedes "/src2"
// because '/' is a lower character than '2'.
TEST(DirSummary, RecordsInNameOrder) {
  auto G = NewContext();
  for (const char* d : {"/src/lib", "/other", "/src", "/src2"}) {
    EXPECT_EQ(AddDirMetricsNode(d, G.get()), 1);
  }
  std::vector<std::string> names;
  for (const Sums& s : Records(G.get())) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"/other", "/src", "/src/lib", "/src2"}));
}

TEST(DirSummary, EachFileGoesToTheFirstPrefixRecord) {
  auto G = NewContext();
  for (const char* d : {"/src/lib", "/src", "/other"}) AddDirMetricsNode(d, G.get());
  struct File {
    const char* path;
    int32_t loc, eloc, lloc, comments, lines;
  } files[] = {
      {"/src/a.c", 10, 8, 6, 2, 15},
      {"/src/lib/b.c", 100, 80, 60, 20, 150},  // the shorter path sorts first
      {"/src2/c.c", 1, 1, 1, 1, 1},            // characters, not path components
      {"/other/d.c", 5, 4, 3, 2, 7},
      {"/nowhere/e.c", 9, 9, 9, 9, 9},         // counted nowhere
      {"src/f.c", 9, 9, 9, 9, 9},
      {"/src", 1000, 1000, 1000, 1000, 1000},  // directory "" : no record is a prefix of it
  };
  for (const File& f : files) {
    Add_File2DirMetrics(f.path, f.loc, f.eloc, f.lloc, f.comments, f.lines, G.get());
  }
  std::vector<Sums> r = Records(G.get());
  // Fatal on a mismatch, because the lines below index r without a check.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "/other");
  EXPECT_EQ(r[0].files, 1);
  EXPECT_EQ(r[0].loc, 5);
  EXPECT_EQ(r[1].name, "/src");
  EXPECT_EQ(r[1].files, 3);
  EXPECT_EQ(r[1].loc, 111);
  EXPECT_EQ(r[1].eloc, 89);
  EXPECT_EQ(r[1].lloc, 67);
  EXPECT_EQ(r[1].comments, 23);
  EXPECT_EQ(r[1].lines, 166);
  EXPECT_EQ(r[2].name, "/src/lib");
  EXPECT_EQ(r[2].files, 0);
  EXPECT_EQ(r[2].loc, 0);
}

// An empty name is a prefix of any directory, so even "b.c", which has no slash, is counted.
TEST(DirSummary, EmptyNameTakesEveryFile) {
  auto G = NewContext();
  AddDirMetricsNode("", G.get());  // a directory line naming "/"
  Add_File2DirMetrics("/x/a.c", 1, 1, 1, 1, 1, G.get());
  Add_File2DirMetrics("b.c", 1, 1, 1, 1, 1, G.get());
  EXPECT_EQ(Records(G.get())[0].files, 2);
}

// With an empty list neither the rule nor the title is written, even in report mode.
TEST(DirSummary, NoRecordsNoSummary) {
  auto G = NewContext();
  G->setup->report_flag = 1;
  EXPECT_EQ(CaptureReport([&] {
              Add_File2DirMetrics("/src/a.c", 1, 1, 1, 1, 1, G.get());
              ShowTotalDirSummary(G.get());
            }),
            "");
}

// The summary of two records: /a&b with two files, /z<1> with none.
struct SummaryRun {
  tvktest::Context G = NewContext();
  std::string loc1, loc2;  // what LOCLine writes for each record in the format

  std::string Run() {
    AddDirMetricsNode("/z<1>", G.get());
    AddDirMetricsNode("/a&b", G.get());
    Add_File2DirMetrics("/a&b/x.c", 10, 8, 6, 4, 20, G.get());
    Add_File2DirMetrics("/a&b/y/z.c", 1, 1, 1, 1, 2, G.get());
    loc1 = CaptureReport([&] { LOCLine(11, 9, 7, 5, 22, G.get()); });
    loc2 = CaptureReport([&] { LOCLine(0, 0, 0, 0, 0, G.get()); });
    return CaptureReport([&] { ShowTotalDirSummary(G.get()); });
  }
};

const std::string kRule =
    "  ------------------------------------------------------------------------\n\n";
const std::string kTitle = std::string(23, ' ') + "~~ Project Directory Summary ~~\n";

// The empty line stands between two records, not after the last one.
TEST(DirSummary, TextReport) {
  SummaryRun r;
  r.G->setup->report_flag = 1;
  std::string got = r.Run();
  EXPECT_EQ(got, kRule + kTitle + "\n" + "  Files 2 - /a&b\n" + r.loc1 + "\n" +
                     "  Files 0 - /z<1>\n" + r.loc2);
}

// Without report_flag the rule and title go, but the directory lines stay.
TEST(DirSummary, TextWithoutReportMode) {
  SummaryRun r;
  std::string got = r.Run();
  EXPECT_EQ(got, "  Files 2 - /a&b\n" + r.loc1 + "\n" + "  Files 0 - /z<1>\n" + r.loc2);
}

// With function_flag set, one nonzero count of functions or notices is enough to bring the rule
// back; the title is written in all three cases.
TEST(DirSummary, RuleLeftOutWithFunctionAnalysisAndNothingFound) {
  struct Case {
    int64_t functions, notices;
    bool rule;
  } cases[] = {{0, 0, false}, {3, 0, true}, {0, 2, true}};
  for (const Case& c : cases) {
    SummaryRun r;
    r.G->setup->report_flag = 1;
    r.G->setup->function_flag = 1;
    r.G->function_begin_count = c.functions;
    r.G->notice_total = c.notices;
    std::string got = r.Run();
    EXPECT_EQ(got.rfind(kRule, 0) == 0, c.rule) << c.functions << " " << c.notices;
    EXPECT_NE(got.find(kTitle), std::string::npos);
  }
}

// Directory names are escaped, and the title's line end falls inside the font element.
TEST(DirSummary, HtmlReport) {
  SummaryRun r;
  r.G->setup->report_flag = 1;
  r.G->setup->html_flag = 1;
  r.G->setup->html_header_color = "#0000FF";
  std::string got = r.Run();
  EXPECT_EQ(got, kRule + "<b><font color=\"#0000FF\">" + kTitle + "</font></b>\n" +
                     "  <b>Files</b> 2 - /a&amp;b\n" + r.loc1 + "\n" +
                     "  <b>Files</b> 0 - /z&lt;1&gt;\n" + r.loc2);
}

// CSV has neither rule nor title, and names are written unescaped.
TEST(DirSummary, CsvReport) {
  SummaryRun r;
  r.G->setup->report_flag = 1;
  r.G->setup->csv_flag = 1;
  std::string got = r.Run();
  EXPECT_EQ(got, "Files,2,/a&b\n" + r.loc1 + "\n" + "Files,0,/z<1>\n" + r.loc2);
}

TEST(DirSummary, XmlReport) {
  SummaryRun r;
  r.G->setup->report_flag = 1;
  r.G->setup->xml_flag = 1;
  std::string got = r.Run();
  EXPECT_EQ(got, "<project_directory_summary>\n"
                 "<directory>\n<name>/a&amp;b</name>\n<file_count>2</file_count>\n" +
                     r.loc1 + "</directory>\n" +
                     "<directory>\n<name>/z&lt;1&gt;</name>\n<file_count>0</file_count>\n" +
                     r.loc2 + "</directory>\n" + "</project_directory_summary>\n");
}

TEST(DirSummary, FormatTestOrders) {
  // Title: HTML before CSV; directory lines: CSV before XML before HTML.
  SummaryRun r;
  r.G->setup->report_flag = 1;
  r.G->setup->html_flag = 1;
  r.G->setup->csv_flag = 1;
  std::string got = r.Run();
  EXPECT_EQ(got.rfind("<b><font color=\"", 0), 0u);  // no rule with CSV on
  EXPECT_NE(got.find("Files,2,/a&b\n"), std::string::npos);
  // A fresh run, as the sums of the first already hold its files.
  SummaryRun x;
  x.G->setup->report_flag = 1;
  x.G->setup->html_flag = 1;
  x.G->setup->xml_flag = 1;
  got = x.Run();
  EXPECT_NE(got.find("<directory>\n<name>/a&amp;b</name>"), std::string::npos);
  EXPECT_NE(got.find("</directory>\n<directory>"), std::string::npos);  // no empty line in XML
}

}  // namespace
