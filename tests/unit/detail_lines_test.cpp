// Name wrapping, link paths and the file headings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Checks how names and paths become display text, and how the heading of one file is put together
// from them. The first tests call the wrapping and link functions directly. The FileLine fixture
// then captures what ShowFileLine writes in text, HTML, CSV and XML, in a detail form and a totals
// form. Within a fixture test the flags pile up on one context, so the expected text depends on
// the assignments above it, and a new case has to allow for the flags still set at that point.
const time_t kDate = 981173106;  // Sat Feb  3 04:05:06 2001 UTC

// The result starts as a marker text, so a call that writes nothing shows up as "unchanged" and
// cannot pass for an empty name.
std::string Wrap(const std::string& name, int width, int indent, int wrap = 1) {
  auto G = NewContext();
  G->setup->wrap_names_flag = wrap;
  std::string out = "unchanged";
  AdjNameLength(name.c_str(), out, width, indent, G.get());
  return out;
}

TEST(AdjNameLength, WrapsAfterEveryWidthCharactersButTheLast) {
  const std::string a62(62, 'a');
  EXPECT_EQ(Wrap(a62, 62, 12), a62);
  EXPECT_EQ(Wrap(a62 + "b", 62, 12), a62 + "\n" + std::string(12, ' ') + "b");
  // A break goes in only when more text follows: 124 characters give one break, not two, and no
  // name ends in a dangling indent. With one more character, as in the next case, the second break
  // appears.
  EXPECT_EQ(Wrap(a62 + a62, 62, 12), a62 + "\n" + std::string(12, ' ') + a62);
  EXPECT_EQ(Wrap(a62 + a62 + "c", 62, 12),
            a62 + "\n" + std::string(12, ' ') + a62 + "\n" + std::string(12, ' ') + "c");
  EXPECT_EQ(Wrap(a62 + "b", 62, 12, 0), a62 + "b");
  EXPECT_EQ(Wrap("", 62, 12), "");
  auto G = NewContext();
  std::string out = "x";
  AdjNameLength(nullptr, out, 62, 12, G.get());
  EXPECT_EQ(out, "");
}

TEST(AdjNameLength, OutputStopsAt2047Characters) {
  const std::string longname(5000, 'n');
  std::string wrapped = Wrap(longname, 10, 30);
  // A wrapped group costs 41 characters here: 10 of the name, the newline and 30 blanks. 49 groups
  // make 2009, so the limit of 2047 falls inside the fiftieth. The limit counts inserted
  // characters as well as those of the name.
  EXPECT_EQ(wrapped.size(), 2047u);
  EXPECT_EQ(wrapped.substr(0, 41), std::string(10, 'n') + "\n" + std::string(30, ' '));
  EXPECT_EQ(Wrap(longname, 10, 30, 0).size(), 2047u);
}

// A name is shown whole exactly when AdjNameLength gives it back unchanged.
TEST(AdjNameLength, ShownWholeAgreesWithTheWrap) {
  // Lengths 62 and 63 lie on either side of the width, 2047 and 2048 on either side of the output
  // limit. A name can fail to be whole in two ways: a break goes in, as for 63 at width 62, or the
  // end is cut, as for 2048 with wrapping off.
  struct Case {
    size_t length;
    int width, wrap;
  } cases[] = {
      {0, 62, 1},    {62, 62, 1},   {63, 62, 1},  {63, 62, 0},   {63, 0, 1},
      {2047, 0, 1},  {2048, 0, 1},  {2048, 62, 0}, {5000, 10, 0}, {10, 10, 1},
  };
  for (const Case& c : cases) {
    auto G = NewContext();
    G->setup->wrap_names_flag = c.wrap;
    const std::string name(c.length, 'n');
    // The expected value is taken from AdjNameLength itself, so the two functions are held
    // together without a second copy of the rule in the table.
    const bool whole = Wrap(name, c.width, 12, c.wrap) == name;
    EXPECT_EQ(NameShownWhole(name.c_str(), c.width, G.get()), whole)
        << c.length << " " << c.width << " " << c.wrap;
  }
}

TEST(PathFile, LinkPaths) {
  // With relative 0, "src/a.c" is joined to the start directory, and a leading dot is replaced by
  // it, which keeps the backslashes of ".\src\a.c". With relative 1, a path that holds the start
  // directory loses everything through it and the separator after it, so nothing is left of
  // "x/work/proj".
  struct Case {
    const char* path;
    int relative;
    const char* want;
  } cases[] = {
      {"/abs/dir/file.c", 0, "/abs/dir/file.c"},
      {"/abs/dir/file.c", 1, "/abs/dir/file.c"},
      {"/abs/dir/", 1, "/abs/dir"},
      {"./src/a.c", 0, "/work/proj/src/a.c"},
      {"./src/a.c", 1, "./src/a.c"},
      {".\\src\\a.c", 0, "/work/proj\\src\\a.c"},
      {"src/a.c", 0, "/work/proj/src/a.c"},
      {"src/a.c", 1, "src/a.c"},
      {"c:\\x\\a.c", 0, "c:\\x\\a.c"},
      {"x/work/proj/src/a.c", 1, "src/a.c"},  // holds the start directory
      {"x/work/proj", 1, ""},
      {"", 0, "/work/proj/"},
  };
  for (const Case& c : cases) {
    auto G = NewContext();
    G->setup->start_dir = "/work/proj";
    G->setup->relative_html_links = c.relative;
    EXPECT_EQ(PathFile(c.path, G.get()), c.want) << c.path << " " << c.relative;
  }
  auto G = NewContext();
  EXPECT_EQ(PathFile(nullptr, G.get()), "");
}

TEST(HTMLPathFile, FileUrlUnlessRelativeLinks) {
  auto G = NewContext();
  G->setup->start_dir = "/work/proj";
  EXPECT_EQ(HTMLPathFile("src/a.c", G.get()), "file:///work/proj/src/a.c");
  EXPECT_EQ(HTMLPathFile("/abs/a.c", G.get()), "file:///abs/a.c");
  G->setup->relative_html_links = 1;
  EXPECT_EQ(HTMLPathFile("src/a.c", G.get()), "src/a.c");
  EXPECT_EQ(HTMLPathFile(nullptr, G.get()), "");
}

class FileLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected dates are written in UTC, so the zone has to be fixed before a heading is
    // formatted. The setting holds for the whole process, and tzset makes the time functions take
    // it up.
    setenv("TZ", "UTC", 1);
    tzset();
    G = NewContext();
    G->setup->start_dir = "/work";
  }
  // A nonzero totals value selects the totals form. A nonzero no_rule drops the underscore rule
  // that closes a detail heading in report mode.
  std::string Show(const char* name, time_t date, long size, int totals, int no_rule) {
    return CaptureReport([&] { ShowFileLine(name, date, size, totals, no_rule, G.get()); });
  }
  std::unique_ptr<GlobalData> G;
};

TEST_F(FileLine, DetailTextForms) {
  G->setup->report_flag = 1;
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 0, 0), "\n  File: src/main.c\n" + kUnderscoreRule);
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 0, 1), "\n  File: src/main.c\n");
  G->setup->show_file_date_size = 1;
  // The date takes 24 characters and 21 blanks follow it, so the size starts 45 characters after
  // the date does.
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 0, 0),
            "\n  File: src/main.c\n  Date: Sat Feb  3 04:05:06 2001" + std::string(21, ' ') +
                "File Size: 1234 Bytes\n" + kUnderscoreRule);
  // Neither report nor summary mode: an empty line and no rule.
  G->setup->report_flag = 0;
  G->setup->show_file_date_size = 0;
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 0, 0), "\n  File: src/main.c\n\n");
  G->setup->summary_flag = 1;
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 0, 0), "\n  File: src/main.c\n");
  // A long name wraps after 66 characters with 8 blanks.
  const std::string name = std::string(66, 'd') + "/x.c";
  // The 8 blanks equal the width of "  File: ", so the rest of the name lines up under its start.
  EXPECT_EQ(Show(name.c_str(), kDate, 1, 0, 0),
            "\n  File: " + std::string(66, 'd') + "\n" + std::string(8, ' ') + "/x.c\n");
}

TEST_F(FileLine, DetailSummaryRowsNeedTheNameAndDateZero) {
  G->setup->summary_flag = 1;
  EXPECT_EQ(Show("Total", 0, 999, 0, 1), "\n  Total\n");
  EXPECT_EQ(Show("Average per File", 0, 999, 0, 1), "\n  Average per File\n");
  // This name starts like a summary row but comes with a real date, and it is labelled as a file.
  EXPECT_EQ(Show("TotalCost.c", kDate, 999, 0, 1), "\n  File: TotalCost.c\n");
  G->setup->html_flag = 1;
  // HTML and XML show the byte total of a summary row, while the text and CSV forms leave it out.
  // In XML, list_files_flag removes it again.
  EXPECT_EQ(Show("Total", 0, 999, 0, 1),
            "\n  <b><font color=\"#993300\">Total</font></b>  Bytes: 999\n");
  G->setup->html_flag = 0;
  G->setup->csv_flag = 1;
  EXPECT_EQ(Show("Total", 0, 999, 0, 1), "\nTotal\n");
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(Show("Total", 0, 999, 0, 1), "<name>Total</name>\n<bytes>999</bytes>\n");
  G->setup->list_files_flag = 1;
  EXPECT_EQ(Show("Total", 0, 999, 0, 1), "<name>Total</name>\n");
}

TEST_F(FileLine, DetailHtmlCsvXml) {
  G->setup->report_flag = 1;
  G->setup->show_file_date_size = 1;
  G->setup->html_flag = 1;
  G->setup->relative_html_links = 1;
  EXPECT_EQ(
      Show("src/a&b.c", kDate, 77, 0, 0),
      "\n  <b>File</b>: <b><a href=\"src/a&amp;b.c\" target=\"_blank\">src/a&amp;b.c</a></b>\n"
      "  <b>Date</b>: Sat Feb  3 04:05:06 2001" +
          std::string(23, ' ') + "<b>File Size</b>: 77 Bytes\n" + kUnderscoreRule);
  G->setup->relative_html_links = 0;
  // The double quote is escaped in the href, where it would end the attribute, but stays as it is
  // in the link text. With date zero and no_rule set there is no date and size line, although
  // show_file_date_size is still on.
  EXPECT_EQ(Show("q\"'<>.c", 0, 77, 0, 1),
            "\n  <b>File</b>: <b><a href=\"file:///work/q&quot;&apos;&lt;&gt;.c\" "
            "target=\"_blank\">q\"&apos;&lt;&gt;.c</a></b>\n");
  G->setup->html_flag = 0;
  G->setup->csv_flag = 1;
  // The comma in the name makes it a quoted field. CSV and XML headings have no underscore rule,
  // even with no_rule at 0.
  EXPECT_EQ(Show("src/a,b.c", kDate, 77, 0, 0),
            "\nFile,\"src/a,b.c\"\nDate,Sat Feb  3 04:05:06 2001\nSize,77,Bytes\n");
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  EXPECT_EQ(Show("<a&'b\">.c", kDate, 77, 0, 0),
            "<name>&lt;a&amp;&apos;b&quot;&gt;.c</name>\n<date>Sat Feb  3 04:05:06 2001</date>\n"
            "<size_bytes>77</size_bytes>\n");
}

TEST_F(FileLine, TotalsForms) {
  G->setup->report_flag = 1;
  // The totals form puts the date above the name and has neither label nor rule. Its names wrap
  // after 72 characters with an indent of 2.
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 1, 0), "\n  Sat Feb  3 04:05:06 2001\n  src/main.c\n");
  const std::string name = std::string(72, 'd') + "/x.c";
  EXPECT_EQ(Show(name.c_str(), kDate, 1234, 1, 0),
            "\n  Sat Feb  3 04:05:06 2001\n  " + std::string(72, 'd') + "\n  /x.c\n");
  G->setup->html_flag = 1;
  G->setup->html_date_color = "#0000FF";
  EXPECT_EQ(Show("src/<m>.c", kDate, 1234, 1, 0),
            "\n  <b><font color=\"#0000FF\">Sat Feb  3 04:05:06 2001</font></b>"
            "\n  <a href=\"file:///work/src/&lt;m&gt;.c\" "
            "target=\"_blank\"><b>src/&lt;m&gt;.c</b></a>\n");
  G->setup->relative_html_links = 1;
  EXPECT_EQ(Show("./src/m.c", kDate, 1234, 1, 0),
            "\n  <b><font color=\"#0000FF\">Sat Feb  3 04:05:06 2001</font></b>"
            "\n  <a href=\"./src/m.c\" target=\"_blank\"><b>./src/m.c</b></a>\n");
  G->setup->html_flag = 0;
  G->setup->csv_flag = 1;
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 1, 0), "");
  G->setup->show_file_date_size = 1;
  // In CSV the totals form writes nothing until show_file_date_size is set, and then just the bare
  // name, without date or size.
  EXPECT_EQ(Show("src/main.c", kDate, 1234, 1, 0), "src/main.c\n");
  G->setup->csv_flag = 0;
  G->setup->xml_flag = 1;
  // The name comes last here, whereas the XML detail heading starts with it.
  EXPECT_EQ(Show("src/a&b.c", kDate, 1234, 1, 0),
            "<date>Sat Feb  3 04:05:06 2001</date>\n<size_bytes>1234</size_bytes>\n"
            "<name>src/a&amp;b.c</name>\n");
  G->setup->list_files_flag = 1;
  // Listing files leaves just the name, although show_file_date_size is still set. Once
  // totals_no_file_names_flag is added, nothing remains.
  EXPECT_EQ(Show("src/a&b.c", kDate, 1234, 1, 0), "<name>src/a&amp;b.c</name>\n");
  G->setup->totals_no_file_names_flag = 1;
  EXPECT_EQ(Show("src/a&b.c", kDate, 1234, 1, 0), "");
}

}  // namespace
