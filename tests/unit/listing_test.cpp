// The code listing: page frame, page head, numbering, wrapping, paging and
// the HTML form.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::TempDir;

// Date and text name the same instant and have to change together. The text carries its own line
// end, as ctime writes it, and matches only while the time zone is UTC.
constexpr time_t kFixedDate = 981173106;  // 2001-02-03 04:05:06 UTC
const char* const kDateText = "Sat Feb  3 04:05:06 2001\n";

// A context with the defaults and the listing frame built as the driver
// builds it at start-up.
GPtr ListingG(int line_length = 80, int left_margin = 5, int top_margin = 1) {
  // The listing shows the file's date in local time, so the zone is pinned before anything is
  // listed. The setting stays in force for the rest of the process.
  setenv("TZ", "UTC", 1);
  tzset();
  GPtr G = testfiles::NewDefaultG();
  G->setup->print_flag = 1;
  G->setup->line_length = line_length;
  G->setup->left_margin = left_margin;
  G->setup->top_margin = top_margin;
  // The test for a positive margin matters: a negative value cast to size_t would ask for a huge
  // string. SetBars comes last because it derives the bars and the title line from the widths set
  // above, so a test that changes a width or the title afterwards has to call it again.
  if (G->setup->left_margin > 0) G->run->left_margin_text.append(static_cast<size_t>(G->setup->left_margin), ' ');
  SetBars(G.get());
  return G;
}

// The listing of a file holding text, named name in dir, dated kFixedDate.
std::string ListFile(GlobalData* G, const TempDir& dir, const std::string& name,
                     const std::string& text) {
  const std::string path = dir.File(name);
  testfiles::WriteFile(path, text);
  // Access and modification time are set only after the text is written, since writing would move
  // the modification time to the present and the date line would no longer match kDateText.
  struct utimbuf times = {kFixedDate, kFixedDate};
  utime(path.c_str(), &times);
  FILE* f = fopen(path.c_str(), "rb");
  std::string out = CaptureReport([&] { PrintCode(f, path.c_str(), G); });
  fclose(f);
  return out;
}

std::string Rule(int margin, int length, const char* end) {
  return std::string(static_cast<size_t>(margin), ' ') + std::string(static_cast<size_t>(length), '_') +
         end;
}

// The page head as the defaults write it for a path: one empty line, the
// centred title, the file line (padded, "Page: N" when paging), the date and
// the rule.
std::string DefaultHead(const std::string& path, int page, bool paging) {
  // The expected line is built apart from the code under test. Its size is measured anew on each
  // round, so the goal falls as blanks are added: with a path of 19 characters the line starts at
  // 30 and stops after 17 blanks, at 47, where 40 - 23 is no longer above 17.
  std::string file_line = "     File: " + path;
  // line_length/2 - len/2 > blanks appended so far
  int blanks = 0;
  while (40 - static_cast<int>(file_line.size()) / 2 > blanks) {
    file_line += ' ';
    blanks++;
  }
  // The second padding leaves room for "Page: " and the digits, so the line ends at column 85
  // whatever the number: 78 + 7 for page 1, 77 + 8 for page 10. The blanks are there without
  // paging too, as trailing blanks.
  const std::string number = std::to_string(page);
  while (file_line.size() < 80 + 5 - 6 - number.size()) file_line += ' ';
  if (paging) file_line += "Page: " + number;
  return "\n" + std::string(37, ' ') + "TVK Code Listing\n" + file_line + "\n" + "     Date: " +
         kDateText + Rule(5, 80, "\n\n");
}

TEST(ListingFrame, DefaultsBuildTheBarsAndTheCentredTitle) {
  GPtr G = ListingG();
  EXPECT_EQ(G->run->bar_line, Rule(5, 80, "\n\n"));
  EXPECT_EQ(G->run->page_end_bar, Rule(5, 80, "\n"));
  // ceil(5 + 80/2 - 16/2) = 37 blanks before the 16-character title.
  EXPECT_EQ(G->run->page_title_line, std::string(37, ' ') + "TVK Code Listing\n");
  EXPECT_EQ(G->setup->no_page_breaks, 1) << "the configuration default is no page breaks";
}

// The odd widths tell real halves from integer ones: for 81 and 5, integer division would give 5 +
// 40 - 8 = 37 blanks, not 38. The case of 20 letters in a line of 20 also shows that a title may
// fill the line exactly.
TEST(ListingFrame, TitleCentringRoundsUpInDoublePrecision) {
  struct Case {
    int length, margin;
    std::string title;
    size_t blanks;
  } cases[] = {
      {81, 5, "TVK Code Listing", 38},  // 5 + 40.5 - 8 = 37.5
      {80, 0, "odd", 39},               // 0 + 40 - 1.5 = 38.5
      {20, 0, std::string(20, 't'), 0},
      {21, 2, std::string(20, 't'), 3},  // 2 + 10.5 - 10 = 2.5
  };
  for (const Case& c : cases) {
    GPtr G = testfiles::NewDefaultG();
    G->setup->line_length = c.length;
    G->setup->left_margin = c.margin;
    G->setup->page_header = c.title;
    SetBars(G.get());
    EXPECT_EQ(G->run->page_title_line, std::string(c.blanks, ' ') + c.title + "\n") << c.length;
  }
}

TEST(ListingFrame, ConfiguredWidthsGetTheSwitchBounds) {
  GPtr G = testfiles::NewDefaultG();
  G->setup->line_length = 5;
  G->setup->left_margin = -3;
  G->setup->top_margin = -2;
  // The bounds have to be applied before the bars are built: the rule expected below has 20
  // underscores, the corrected length, not the 5 that was configured.
  SetBars(G.get());
  EXPECT_EQ(G->setup->line_length, 20);
  EXPECT_EQ(G->setup->left_margin, 0);
  EXPECT_EQ(G->setup->top_margin, 0);
  EXPECT_EQ(G->run->left_margin_text, "");
  EXPECT_EQ(G->run->bar_line, std::string(20, '_') + "\n\n");
}

// The exact message, captured in a child process through a pipe.
TEST(ListingFrameDeath, TheLongTitleMessageIsExact) {
  // In the fast style the child is forked and goes straight on to the statement, so it inherits
  // the output path made by the parent, and the parent can read that same file afterwards.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int html : {0, 1}) {
    TempDir dir;
    const std::string out = dir.File("out");
    // The context is never deleted because SetBars is expected to end the child process. The
    // output stream is replaced in the child alone, so the parent's own stream is untouched.
    auto run = [&] {
      GlobalData* G = new GlobalData{};
      InitGlobals(G);
      gTVKOUT = fopen(out.c_str(), "wb");
      G->setup->html_flag = html;
      G->setup->line_length = 20;
      G->setup->page_header = "A <title> of 25 letters.";
      SetBars(G);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "");
    // The length reported is that of the raw title, 24 characters, not the 30 of its escaped form.
    // In HTML the message also closes the document, since nothing more is written after it.
    const std::string want =
        std::string("\n  Error: The Specified header length (24) exceeds\n"
                    "         the available line length (20). \n"
                    "         Header: ") +
        (html ? "A &lt;title&gt; of 25 letters.\n</pre></body></html>" : "A <title> of 25 letters.\n");
    EXPECT_EQ(testfiles::ReadFile(out), want);
  }
}

TEST(Listing, DefaultsListEveryLineOnOnePageWithoutPageNumber) {
  GPtr G = ListingG();
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "a.c", "int a;\n\n}\n");
  const std::string path = dir.File("a.c");
  EXPECT_EQ(out, DefaultHead(path, 1, false) +
                     "         1| int a;\n"
                     "         2| \n"
                     "         3| }\n" +
                     Rule(5, 80, "\n\n"));
}

TEST(Listing, PagingBreaksAfterTheRowsOfAPageAndFillsTheLastPage) {
  GPtr G = ListingG();
  G->setup->no_page_breaks = 0;
  G->setup->page_length = 10;  // a page holds rows while they do not exceed 4
  TempDir dir;
  // The fourth line opens page 2 at row 2 and leaves the count at 3, so two empty lines, for rows
  // 3 and 4, fill the page before its end bar. Line numbers run on across the break.
  std::string out = ListFile(G.get(), dir, "p.c", "1\n2\n3\n4\n");
  const std::string path = dir.File("p.c");
  const std::string bar = Rule(5, 80, "\n");
  // rows start at top margin + 1 = 2; after three lines they are 5 > 4.
  EXPECT_EQ(out, DefaultHead(path, 1, true) + "         1| 1\n         2| 2\n         3| 3\n" + bar + "\f\n" +
                     DefaultHead(path, 2, true) + "         4| 4\n" + "\n\n" + bar + "\n");
  // The page number ends at column line_length + left_margin.
  size_t at = out.find("Page: 1\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at - out.rfind('\n', at) - 1 + 7, 85u);
}

TEST(Listing, WideAndLongLinesWrapUnderAContinuationMark) {
  GPtr G = ListingG();
  TempDir dir;
  // A row has room for 73 characters, the 80 of the line less the 7 of the number and its mark.
  // The line end counts as one more: 72 letters fit with it, while 73 push it onto a row of its
  // own.
  const std::string l72(72, 'a'), l73(73, 'b'), l150(150, 'c');
  std::string out = ListFile(G.get(), dir, "w.c", l72 + "\n" + l73 + "\n" + l150 + "\n");
  std::string body = out.substr(DefaultHead(dir.File("w.c"), 1, false).size());
  EXPECT_EQ(body, "         1| " + l72 + "\n" +                                 // 73 < 74: one row
                      "         2| " + l73 + "\n" + "          | \n" +           // 74: two rows
                      "         3| " + std::string(73, 'c') + "\n" + "          | " +
                      std::string(73, 'c') + "\n" + "          | cccc\n" + Rule(5, 80, "\n\n"));
}

// Without a line end, 146 characters fill exactly two rows and no empty third one follows; 2047
// make 28 full rows of 73 and a last one of 3. The returned count has to equal the rows really
// written, because paging depends on it.
TEST(Listing, PutLineCountsRows) {
  GPtr G = ListingG();
  struct Case {
    std::string line;
    int rows;
  } cases[] = {
      {std::string(72, 'x') + "\n", 1}, {std::string(73, 'x') + "\n", 2},
      {std::string(73, 'x'), 1},        {std::string(74, 'x'), 2},
      {std::string(146, 'x'), 2},       {std::string(147, 'x'), 3},
      {std::string(2047, 'x'), 29},
  };
  for (const Case& c : cases) {
    int rows = 0;
    std::string out = CaptureReport([&] { rows = PutLine(c.line, 1, G.get()); });
    EXPECT_EQ(rows, c.rows) << c.line.size();
    const size_t ends = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
    EXPECT_EQ(ends + (c.line.back() == '\n' ? 0 : 1), static_cast<size_t>(c.rows)) << c.line.size();
  }
}

TEST(Listing, MarginsAndNarrowLines) {
  // With a length of 20 and no margin, a row holds 13 characters. The 26 letters therefore fill
  // two rows exactly and their line end takes a third. A top margin of 0 drops the empty line
  // before the title.
  GPtr G = ListingG(20, 0, 0);
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "m.c", "0123456789012\nabcdefghijklmnopqrstuvwxyz\n");
  const std::string path = dir.File("m.c");
  std::string file_line = "File: " + path;
  int blanks = 0;
  while (10 - static_cast<int>(file_line.size()) / 2 > blanks) {
    file_line += ' ';
    blanks++;
  }
  while (file_line.size() < 13) file_line += ' ';
  EXPECT_EQ(out, "  TVK Code Listing\n" + file_line + "\nDate: " + kDateText + std::string(20, '_') +
                     "\n\n"
                     "    1| 0123456789012\n"  // 14 < 14 is false: wrapped at 13
                     "     | \n"
                     "    2| abcdefghijklm\n"
                     "     | nopqrstuvwxyz\n"
                     "     | \n" +
                     std::string(20, '_') + "\n\n");
}

TEST(Listing, ALastLineWithoutLineEndIsGluedToTheBar) {
  GPtr G = ListingG();
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "e.c", "x\nend");
  EXPECT_NE(out.find("         1| x\n         2| end" + Rule(5, 80, "\n\n")), std::string::npos);
}

// The split falls between 0x0b, left out, and 0x0c, listed. The byte 0x80 goes with the low ones,
// as it does when a signed char makes it negative. A closing line end gets even a line starting
// with a tab listed.
TEST(Listing, ALastLineWithoutLineEndStartingWithAControlCharacterIsLeftOut) {
  struct Case {
    std::string last;
    bool listed;
  } cases[] = {{"\tx", false}, {"\x01x", false}, {"\x0bx", false}, {"\x80x", false},
               {"\fx", true},  {"\x0ex", true},  {"x", true},      {"\tx\n", true}};
  for (const Case& c : cases) {
    GPtr G = ListingG();
    TempDir dir;
    std::string out = ListFile(G.get(), dir, "c.c", "first\n" + c.last);
    EXPECT_EQ(out.find("         2| ") != std::string::npos, c.listed) << c.last;
  }
}

TEST(Listing, HtmlHasNoPageBreaksAndEscapesEveryText) {
  GPtr G = ListingG();
  G->setup->html_flag = 1;
  G->setup->no_page_breaks = 0;
  G->setup->page_length = 8;
  G->setup->page_header = "T&C <list>";
  // ListingG has already built the title line from the default header, so it is built again here
  // for the new one.
  SetBars(G.get());
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "a&b.c", "if (a < b && c > 'd') {}\n2\n3\n4\n5\n6\n");
  EXPECT_EQ(out.find('\f'), std::string::npos);
  EXPECT_EQ(out.find("Page:"), std::string::npos);
  EXPECT_NE(out.find("T&amp;C &lt;list&gt;\n"), std::string::npos);
  EXPECT_NE(out.find("File: " + dir.path() + "/a&amp;b.c"), std::string::npos);
  EXPECT_NE(out.find("         1| if (a &lt; b &amp;&amp; c &gt; &apos;d&apos;) {}\n"), std::string::npos);
  EXPECT_NE(out.find("         6| 6\n"), std::string::npos);
}

TEST(Listing, NulBytesAreListedInTextAndDroppedInHtml) {
  // The explicit length keeps the zero byte, where a plain literal would end at it. The 15 below
  // covers 12 characters of margin and number plus the three bytes, without the line end.
  const std::string text("a\0b\n", 4);
  GPtr G = ListingG();
  TempDir dir;
  EXPECT_NE(ListFile(G.get(), dir, "n.c", text).find(std::string("         1| a\0b\n", 15)),
            std::string::npos);
  G->setup->html_flag = 1;
  EXPECT_NE(ListFile(G.get(), dir, "n.c", text).find("         1| ab\n"), std::string::npos);
}

TEST(Listing, ALineLongerThanTheBufferIsListedAsPiecesOf2047) {
  GPtr G = ListingG();
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "l.c", std::string(5000, 'q') + "\n");
  EXPECT_NE(out.find("         1| qqq"), std::string::npos);
  EXPECT_NE(out.find("         2| qqq"), std::string::npos);
  EXPECT_NE(out.find("         3| qqq"), std::string::npos);
  const size_t body = out.find("         1| ");
  // With its line end the input has 5001 characters, read as 2047, 2047 and 907, and each piece
  // gets its own number. Counting starts at the first row because the path in the head may contain
  // a q as well.
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin() + static_cast<long>(body), out.end(), 'q')), 5000u);
}

TEST(Listing, LineNumbersOfSixDigitsTakeNoLeadingBlank) {
  GPtr G = ListingG();
  std::string out = CaptureReport([&] { PutLine("x\n", 100000, G.get()); });
  EXPECT_EQ(out, "     100000| x\n");
  out = CaptureReport([&] { PutLine("x\n", 99999, G.get()); });
  EXPECT_EQ(out, "     99999| x\n");
}

TEST(Listing, AFileWhoseDateCannotBeReadGetsTheMarginAlone) {
  GPtr G = ListingG();
  std::string out = CaptureReport([&] { SetHeaderLine("/nonexistent/dir/f.c", 1, G.get()); });
  EXPECT_NE(out.find("f.c" + std::string(1, ' ')), std::string::npos);
  // The date text normally brings the line end of its row. Without a date only the margin is
  // written, and the rule follows on the same row behind its own margin.
  EXPECT_NE(out.find("\n     " + Rule(5, 80, "\n\n")), std::string::npos);
  EXPECT_EQ(out.find("Date:"), std::string::npos);
}

// A stream that fails to read ends the listing with the system's error, and
// the page is closed all the same.
TEST(Listing, AReadErrorIsReportedAndThePageClosed) {
  GPtr G = ListingG();
  TempDir dir;
  FILE* f = fopen(dir.path().c_str(), "rb");  // a directory: every read fails
  ASSERT_NE(f, nullptr);
  const std::string out = CaptureReport([&] { PrintCode(f, dir.path().c_str(), G.get()); });
  fclose(f);
  EXPECT_NE(out.find("\n  Error: Problem reading input file:\n         " + dir.path() +
                     "\n         Is a directory\n\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("    1| "), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - G->run->page_end_bar.size() - 1), G->run->page_end_bar + "\n");
}

TEST(Listing, HugeWidthsAndMarginsAreHeldAtTheirBounds) {
  GPtr G = ListingG(100000, 50000, 2);
  G->setup->top_margin = 2147483647;
  G->setup->page_length = 2147483647;
  G->setup->no_page_breaks = 0;
  // Rows are counted from the top margin plus one, which would overflow an int at 2147483647, so
  // the values have to be bounded before any page is laid out.
  SetBars(G.get());
  TempDir dir;
  std::string out = ListFile(G.get(), dir, "h.c", "int x;\n");
  // A line of 4,096 characters behind a margin of 43 blanks.
  EXPECT_EQ(G->setup->line_length, 4096);
  EXPECT_EQ(G->setup->left_margin, 43);
  EXPECT_EQ(G->run->bar_line.size(), 43u + 4096u + 2u);
  EXPECT_NE(out.find("\n" + std::string(43, ' ') + "    1| int x;\n"), std::string::npos);
  // The title is centred: ceil(43 + 2048 - 8) blanks.
  EXPECT_NE(out.find("\n" + std::string(2083, ' ') + "TVK Code Listing\n"), std::string::npos);
  // 4,096 empty lines of top margin and a page of 4,096 rows at most.
  EXPECT_EQ(G->setup->top_margin, 4096);
  EXPECT_EQ(G->setup->page_length, 4096);
  EXPECT_LT(out.size(), 100000u);
}

}  // namespace
