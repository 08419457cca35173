// Line comparison: the counts and the detail listing against a plain
// implementation of the table, walk, segmenting and listing order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "diff/diff.h"
#include "report_capture.h"

namespace {

using report_test::CaptureReport;

// ---- The reference: the specified algorithm, as plain as it gets ----

struct RefEntry {
  // During the walk both numbers are filled in, even for an added or removed line, because Insert
  // compares a new entry with entries of every kind. Once one side is used up, its number is 0.
  uint32_t hist, pres;
  char diff, type;
};

// Compare cuts the files into tables, Table walks each one, and Outcome counts a line and inserts
// it into the listing. Results pile up in counts and entries, so use a new object for each
// comparison. Set descend before Compare, since entries are placed as they arrive.
struct Reference {
  // Five rows for L, N, G, C and B with three columns for added, equal and removed: the index is 3
  // * row + column, so an equal N line is 3 * 1 + 1 = 4.
  int64_t counts[15] = {};
  std::vector<RefEntry> entries;
  bool descend = false;

  // A lower-case type counts twice, in the row of its capital and in row C. A removed l line
  // raises counter 2 and also 3 * 3 + 2 = 11.
  void Count(char diff, char type) {
    const char* outcomes = "+=-";
    const char* rows = "LNGCB";
    const char* o = strchr(outcomes, diff);
    char upper = type == 'l' ? 'L' : type == 'n' ? 'N' : type == 'g' ? 'G' : type;
    // strchr also finds the terminating zero, so a zero type would yield row 5, past the end of
    // counts, if it were not ruled out here.
    const char* r = type ? strchr(rows, upper) : nullptr;
    if (!o || !r) return;
    counts[3 * (r - rows) + (o - outcomes)]++;
    if (upper != type) counts[3 * 3 + (o - outcomes)]++;
  }

  // The listing's sorted insertion, a linear walk.
  void Insert(const RefEntry& e) {
    // The new entry goes to the end unless an earlier one stops it. Removed lines are placed by
    // older line number, added and equal ones by newer.
    size_t at = entries.size();
    for (size_t k = 0; k < entries.size(); k++) {
      uint32_t key = e.diff == '-' ? entries[k].hist : entries[k].pres;
      uint32_t own = e.diff == '-' ? e.hist : e.pres;
      // Equality stops the walk too, so of two entries with the same key the later arrival is
      // listed first.
      if (descend ? key <= own : key >= own) {
        at = k;
        break;
      }
    }
    entries.insert(entries.begin() + static_cast<long>(at), e);
  }

  void Outcome(char diff, char type, uint32_t hist, uint32_t pres) {
    Count(diff, type);
    Insert(RefEntry{hist, pres, diff, type});
  }

  // The line number takes no part. The codes are compared as numbers: 0.0 equals -0.0, and NaN
  // does not equal even itself, so a line with a NaN code is unequal to its own copy.
  static bool Equal(const DiffData& x, const DiffData& y) {
    return x.type == y.type && x.code == y.code;
  }

  // One table of (r + 2) x (c + 2) cells, filled and walked as specified.
  void Table(const std::vector<DiffData>& a, int h0, int h1, const std::vector<DiffData>& b, int p0,
             int p1) {
    // The ranges are half open: h1 and p1 are the first lines not in the table.
    const int r = h1 - h0, c = p1 - p0;
    // The extra cells stay zero. They are what the fill reads at i + 1 and j + 1 for the last line
    // of either side.
    std::vector<std::vector<uint32_t>> cell(static_cast<size_t>(r + 2),
                                            std::vector<uint32_t>(static_cast<size_t>(c + 2), 0));
    auto A = [&](int i) -> const DiffData& { return a[static_cast<size_t>(h0 + i)]; };
    auto B = [&](int j) -> const DiffData& { return b[static_cast<size_t>(p0 + j)]; };
    auto at = [&](int i, int j) -> uint32_t& {
      return cell[static_cast<size_t>(i)][static_cast<size_t>(j)];
    };
    if (r >= 1 && c >= 1) {
      // Filled from the end, at(i, j) is the length of the longest common subsequence of what
      // remains from i and j onwards. That is what lets the walk below run forwards and keep the
      // line order.
      for (int i = r - 1; i >= 0; i--) {
        for (int j = c - 1; j >= 0; j--) {
          at(i, j) =
              Equal(A(i), B(j)) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
      }
    }
    int i = 0, j = 0;
    while (i < r && j < c) {
      if (Equal(A(i), B(j))) {
        Outcome('=', A(i).type, static_cast<uint32_t>(A(i).line), static_cast<uint32_t>(B(j).line));
        i++;
        j++;
      } else if (at(i + 1, j) < at(i, j + 1)) {
        // An added line is taken only if skipping it keeps strictly more matches. On a tie the
        // older line is removed first, a choice that shows in the listing.
        Outcome('+', B(j).type, static_cast<uint32_t>(A(i).line), static_cast<uint32_t>(B(j).line));
        j++;
      } else {
        Outcome('-', A(i).type, static_cast<uint32_t>(A(i).line), static_cast<uint32_t>(B(j).line));
        i++;
      }
    }
    // The walk ends when one side is used up, so at most one of these two loops has work to do.
    for (; j < c; j++) Outcome('+', B(j).type, 0, static_cast<uint32_t>(B(j).line));
    for (; i < r; i++) Outcome('-', A(i).type, static_cast<uint32_t>(A(i).line), 0);
  }

  void Compare(const std::vector<DiffData>& a, const std::vector<DiffData>& b, int S) {
    const int no = static_cast<int>(a.size()), nn = static_cast<int>(b.size());
    // S is the segment length. If it is not positive, or if either file is shorter than S, no
    // segment can be cut and one table covers both files.
    const int ko = S > 0 ? no / S : 0, kn = S > 0 ? nn / S : 0;
    if (ko < 1 || kn < 1) {
      Table(a, 0, no, b, 0, nn);
      return;
    }
    const int k = std::min(ko, kn);
    // Segments are cut from the end. With 7 and 8 lines and S = 3, k is 2: the tables cover 4-7
    // against 5-8, then 1-4 against 2-5, and 0-1 against 0-2 is left over. Later lines thus arrive
    // first, and Insert is what brings the listing into order.
    for (int s = 0; s < k; s++) {
      Table(a, no - (s + 1) * S, no - s * S, b, nn - (s + 1) * S, nn - s * S);
    }
    const int ro = no - k * S, rn = nn - k * S;
    if (ro == 0 && rn == 0) return;
    if (ro == 0 || rn == 0) {
      for (int i = 0; i < ro; i++)
        Outcome('-', a[static_cast<size_t>(i)].type,
                static_cast<uint32_t>(a[static_cast<size_t>(i)].line), 0);
      for (int j = 0; j < rn; j++)
        Outcome('+', b[static_cast<size_t>(j)].type, 0,
                static_cast<uint32_t>(b[static_cast<size_t>(j)].line));
      return;
    }
    // This table can be longer than S on one side: 4 lines against 10 with S = 3 make one segment
    // and leave 1 against 7.
    Table(a, 0, ro, b, 0, rn);
  }

  // The listing as the detail formats write it (every kind shown).
  std::string Listing() const {
    std::string out;
    for (const RefEntry& e : entries) {
      switch (e.diff) {
        case '-':
          out += StrPrintf("  %11d     %c     %c     %-11s\n", e.hist, '-', e.type, "");
          break;
        case '+':
          out += StrPrintf("  %11s     %c     %c     %-11d\n", "", '+', e.type, e.pres);
          break;
        default:
          out += StrPrintf("  %11d     %c     %c     %-11d\n", e.hist, '=', e.type, e.pres);
          break;
      }
    }
    return out;
  }
};

// A small alphabet repeats lines often, which gives the walk many ties and rival matches. Type and
// code are drawn separately, so lines can agree in one and differ in the other. An alphabet above
// 8 is cut to the size of the tables.
std::vector<DiffData> RandomLines(std::mt19937& rng, int n, int alphabet) {
  static const char kTypes[] = "LNGlngCB";
  static const double kCodes[] = {146.0, 146.5, 0.0, -0.0, 301.25, NAN, 7.0, 1e300};
  std::vector<DiffData> v;
  int line = 0;
  for (int k = 0; k < n; k++) {
    line += 1 + static_cast<int>(rng() % 3);  // gaps, as ignored blank lines leave them
    DiffData d;
    d.line = line;
    d.type = kTypes[rng() % static_cast<unsigned>(std::min(alphabet, 8))];
    d.code = kCodes[rng() % static_cast<unsigned>(std::min(alphabet, 8))];
    v.push_back(d);
  }
  return v;
}

std::unique_ptr<GlobalData> Context(int S) {
  auto G = report_test::NewContext();
  G->setup->max_lcs_lines = S;
  // High enough that the cap plays no part unless a test lowers it.
  G->setup->lcs_memory_cap = int64_t{1} << 30;
  return G;
}

TEST(Lcs, CountsAndListingMatchTheSpecifiedAlgorithmOnRandomLines) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 400; round++) {
    // Files here have at most 39 lines, so 7000 means a single table, while 1 to 9 forces segments
    // and remainders. The fixed seed repeats the same rounds in every run.
    const int S = round % 4 == 0 ? 7000 : 1 + static_cast<int>(rng() % 9);
    const int alphabet = 2 + static_cast<int>(rng() % 7);
    auto a = RandomLines(rng, static_cast<int>(rng() % 40), alphabet);
    auto b = RandomLines(rng, static_cast<int>(rng() % 40), alphabet);
    if (round % 5 == 1) b = a;  // identical files
    if (round % 5 == 2 && !a.empty()) {
      b = a;
      // 999.0 is not among the codes RandomLines draws, so this line matches nothing in the older
      // file.
      b[rng() % b.size()].code = 999.0;  // one changed line
    }
    const bool descend = round % 3 == 0;
    Reference ref;
    ref.descend = descend;
    ref.Compare(a, b, S);

    auto G = Context(S);
    G->setup->show_diff_details_flag = 1;
    // All three kinds must be shown, because the reference listing leaves none out.
    G->setup->show_equal_lines = G->setup->show_added_lines = G->setup->show_removed_lines = 1;
    G->setup->sort_descend_flag = descend;
    int result = 0;
    std::string out = CaptureReport([&] { result = CompareCodeLCS("f.c", a, b, G.get()); });
    ASSERT_EQ(result, 1);
    for (int k = 0; k < 15; k++) {
      ASSERT_EQ(G->run->lcs_counts[k], ref.counts[k]) << "round " << round << " counter " << k;
    }
    const std::string head =
        "  File: f.c\n  Older                       Newer\n"
        "  ----------------------------------------\n"
        "  Line Number    Diff  Type   Line Number\n";
    ASSERT_EQ(out, head + ref.Listing() + "  ------------------------------------\n\n")
        << "round " << round;
  }
}

TEST(Lcs, LongFilesAreComparedInSegmentsCutFromTheEnd) {
  std::mt19937 rng(99);
  for (int round = 0; round < 20; round++) {
    auto a = RandomLines(rng, 2000 + static_cast<int>(rng() % 500), 4);
    auto b = a;
    for (int k = 0; k < 50; k++) b[rng() % b.size()].code = 5.5;
    // The inserted block shifts the lines behind it, so matching lines can fall into different
    // segments. It also brings its own line numbers, which then no longer rise through b; this
    // test compares counts alone.
    b.insert(b.begin() + static_cast<long>(rng() % b.size()), a.begin(), a.begin() + 300);
    const int S = 300 + static_cast<int>(rng() % 700);
    Reference ref;
    ref.Compare(a, b, S);
    auto G = Context(S);
    CompareCodeLCS("f.c", a, b, G.get());
    for (int k = 0; k < 15; k++) ASSERT_EQ(G->run->lcs_counts[k], ref.counts[k]) << round;
  }
}

DiffData Line(int line, char type, double code) { return DiffData{line, type, code}; }

TEST(Lcs, ChangedLineIsListedAsItsAdditionBeforeItsRemoval) {
  std::vector<DiffData> a = {Line(1, 'L', 65), Line(2, 'L', 88), Line(3, 'L', 67)};
  std::vector<DiffData> b = {Line(1, 'L', 65), Line(2, 'L', 89), Line(3, 'L', 67)};
  auto G = Context(7000);
  G->setup->show_diff_details_flag = 1;
  G->setup->show_equal_lines = G->setup->show_added_lines = G->setup->show_removed_lines = 1;
  std::string out = CaptureReport([&] { CompareCodeLCS("x.c", a, b, G.get()); });
  EXPECT_NE(out.find("            1     =     L     1          \n"
                     "                  +     L     2          \n"
                     "            2     -     L                \n"
                     "            3     =     L     3          \n"),
            std::string::npos)
      << out;
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsAdded), 1);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsRemoved), 1);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsEqual), 2);
}

TEST(Lcs, DescendingListingRunsBackwards) {
  std::vector<DiffData> a = {Line(1, 'C', 1), Line(2, 'L', 2), Line(3, 'G', 3)};
  auto G = Context(7000);
  G->setup->show_diff_details_flag = 1;
  G->setup->show_equal_lines = 1;
  // The lines are still handed over in rising order; the flag alone turns the listing round.
  G->setup->sort_descend_flag = 1;
  std::string out = CaptureReport([&] { CompareCodeLCS("x.c", a, a, G.get()); });
  EXPECT_NE(out.find("            3     =     G     3          \n"
                     "            2     =     L     2          \n"
                     "            1     =     C     1          \n"),
            std::string::npos)
      << out;
}

// Equal lines are not listed here, so the note stands where the lines would be. In HTML the file
// name is escaped, a<b>.c becoming a&lt;b&gt;.c, while the colours go into the tags as given.
TEST(Lcs, EquivalentFileShowsItsHeadingNoteAndRule) {
  std::vector<DiffData> a = {Line(1, 'L', 1), Line(2, 'B', 0)};
  auto G = Context(7000);
  G->setup->show_diff_details_flag = 1;
  EXPECT_EQ(CaptureReport([&] { CompareCodeLCS("same.c", a, a, G.get()); }),
            "  File: same.c\n  Older                       Newer\n"
            "  ----------------------------------------\n"
            "  Line Number    Diff  Type   Line Number\n"
            "       *** File is Equivalent ***\n"
            "  ------------------------------------\n\n");
  G->setup->html_flag = 1;
  G->setup->html_file_name_color = "#F00";
  G->setup->html_old_file_color = "#0F0";
  G->setup->html_new_file_color = "#00F";
  G->setup->html_equal_code_color = "#0C0";
  EXPECT_EQ(
      CaptureReport([&] { CompareCodeLCS("a<b>.c", a, a, G.get()); }),
      "  <b>File:<font color=\"#F00\"> a&lt;b&gt;.c</font></b>\n"
      "  <b><font color=\"#0F0\">Older     </font>                  <font color=\"#00F\">Newer  "
      "</font></b>\n"
      "  ------------------------------------\n"
      "  <b>Line Number    Diff  Type   Line Number</b>\n"
      "       <b>*** <font color=\"#0C0\">File is Equivalent</font> ***</b>\n"
      "  ------------------------------------\n\n");
}

TEST(Lcs, DetailLinesInEveryForm) {
  auto G = Context(7000);
  G->setup->show_equal_lines = G->setup->show_added_lines = G->setup->show_removed_lines = 1;
  G->setup->html_removed_code_color = "#F00";
  // The lambda refers to G, so each call prints the same three outcomes in whatever format the
  // flags ask for at that moment. Line number 0 marks the absent side and prints as blanks.
  auto all = [&] {
    return CaptureReport([&] {
      ShowDiffLine(4, '-', 'l', 0, G.get());
      ShowDiffLine(0, '+', 'G', 5, G.get());
      ShowDiffLine(6, '=', 'C', 7, G.get());
    });
  };
  EXPECT_EQ(all(),
            "            4     -     l                \n"
            "                  +     G     5          \n"
            "            6     =     C     7          \n");
  G->setup->csv_flag = 1;
  EXPECT_EQ(
      all(),
      "          4,-,l,           \n           ,+,G,5          \n          6,=,C,7          \n");
  G->setup->csv_flag = 0;
  G->setup->html_flag = 1;
  // The type letter is escaped as well, and the newline falls inside the closing tags.
  EXPECT_EQ(CaptureReport([&] { ShowDiffLine(4, '-', '<', 0, G.get()); }),
            "<b><font color=\"#F00\">            4     -     &lt;                \n</font></b>");
  G->setup->show_removed_lines = 0;
  EXPECT_EQ(CaptureReport([&] { ShowDiffLine(4, '-', 'L', 0, G.get()); }), "");
  // An outcome that is none of the three shows nothing.
  EXPECT_EQ(CaptureReport([&] { ShowDiffLine(4, '?', 'L', 5, G.get()); }), "");
}

TEST(Lcs, OneOlderLineAgainstTenNewerLines) {
  std::vector<DiffData> a = {Line(1, 'L', 1)}, b;
  for (int k = 1; k <= 10; k++) b.push_back(Line(k, 'L', 100 + k));
  auto G = Context(7000);
  CompareCodeLCS("f.c", a, b, G.get());
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsAdded), 10);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsRemoved), 1);
}

TEST(Lcs, SegmentsAndRemainderCoverEveryLineOnce) {
  // S = 3, 7 older and 8 newer lines, none alike: every line counts once.
  std::vector<DiffData> a, b;
  for (int k = 1; k <= 7; k++) a.push_back(Line(k, 'G', k));
  for (int k = 1; k <= 8; k++) b.push_back(Line(k, 'G', 100 + k));
  auto G = Context(3);
  G->setup->diffdebug_flag = 1;
  std::string out = CaptureReport([&] { CompareCodeLCS("f.c", a, b, G.get()); });
  // Each total is the sum over two segments and the remainder: 3 + 3 + 1 older and 3 + 3 + 2 newer
  // lines.
  EXPECT_EQ(LcsCount(G.get(), kLcsG, kLcsRemoved), 7);
  EXPECT_EQ(LcsCount(G.get(), kLcsG, kLcsAdded), 8);
  EXPECT_NE(
      out.find("**** Segment: 0\n**** hstart: 4\n**** hstop: 7\n**** pstart: 5\n**** pstop: 8\n"),
      std::string::npos);
  EXPECT_NE(
      out.find("**** Segment: 1\n**** hstart: 1\n**** hstop: 4\n**** pstart: 2\n**** pstop: 5\n"),
      std::string::npos);
  EXPECT_NE(
      out.find("**** Remainder\n**** hstart: 0\n**** hstop: 1\n**** pstart: 0\n**** pstop: 2\n"),
      std::string::npos);
  // The Mod row of the summary holds the added lines.
  EXPECT_NE(out.find("\nMod L0 N0 G8 C0 B0\nEq  L0 N0 G0 C0 B0\nRm  L0 N0 G7 C0 B0\n"),
            std::string::npos);
}

TEST(Lcs, DebugDumpShowsTheSubsequenceLengths) {
  std::vector<DiffData> a = {Line(1, 'L', 1), Line(2, 'L', 2)};
  std::vector<DiffData> b = {Line(1, 'L', 2)};
  auto G = Context(7000);
  G->setup->diffdebug_flag = 1;
  std::string out = CaptureReport([&] { CompareCodeLCS("f.c", a, b, G.get()); });
  EXPECT_NE(
      out.find("**** No Increments \n\nshow_d2IA 3,2\n    0      1      \n    --------------\n"
               "0 | 1      0      \n1 | 1      0      \n2 | 0      0      \n"),
      std::string::npos)
      << out;
}

TEST(Lcs, CodeLineWithCommentCountsAsCommentToo) {
  std::vector<DiffData> a, b = {Line(1, 'l', 3.5)};
  auto G = Context(7000);
  CompareCodeLCS("f.c", a, b, G.get());
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsAdded), 1);
  EXPECT_EQ(LcsCount(G.get(), kLcsC, kLcsAdded), 1);
}

// The numbers are indexes into lcs_counts, three per type in the order added, equal, removed. An
// equal g line raises 3 * 2 + 1 = 7 and, as a comment, 3 * 3 + 1 = 10. An unknown letter or
// outcome raises nothing.
TEST(Lcs, OutcomeCountersByTypeLetter) {
  struct Case {
    char outcome, type;
    int row1, row2;  // counters raised (-1: none)
  } cases[] = {
      {'+', 'L', 0, -1},  {'=', 'N', 4, -1},  {'-', 'G', 8, -1},   {'+', 'C', 9, -1},
      {'=', 'B', 13, -1}, {'-', 'l', 2, 11},  {'+', 'n', 3, 9},    {'=', 'g', 7, 10},
      {'+', 'x', -1, -1}, {'?', 'L', -1, -1}, {'-', '\0', -1, -1},
  };
  for (const Case& c : cases) {
    auto G = Context(7000);
    diffMetric(c.outcome, c.type, G.get());
    for (int k = 0; k < 15; k++) {
      EXPECT_EQ(G->run->lcs_counts[k], k == c.row1 || k == c.row2 ? 1 : 0)
          << c.outcome << c.type << " counter " << k;
    }
  }
}

TEST(Lcs, TableOverTheMemoryCapIsRefusedAndItsLinesCountAsRemovedAndAdded) {
  std::vector<DiffData> a, b;
  for (int k = 1; k <= 10; k++) {
    a.push_back(Line(k, 'L', k));
    b.push_back(Line(k, 'L', k));  // equal lines, never counted equal here
  }
  auto G = Context(7000);
  G->setup->lcs_memory_cap = 100;
  // Starts at 1 so that the 0 expected below has to come from the call.
  int result = 1;
  std::string out = CaptureReport([&] { result = CompareCodeLCS("big.c", a, b, G.get()); });
  EXPECT_EQ(result, 0);
  // 10 rows of one 64-bit word, two rows of 11 32-bit lengths.
  EXPECT_EQ(
      out,
      "\n  Error: Memory Allocation LCS Array\n         File - big.c\n         Size - 168 bytes\n");
  // A refused table is not walked, so nothing is known to be equal: every older line counts as
  // removed and every newer one as added.
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsRemoved), 10);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsAdded), 10);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsEqual), 0);
  // The same pair under the cap: all equal.
  G->setup->lcs_memory_cap = 168;
  // The cap is inclusive: 10 * 8 bytes for the rows and 2 * 11 * 4 for the lengths make 168, which
  // is just allowed.
  EXPECT_EQ(CompareCodeLCS("big.c", a, b, G.get()), 1);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsEqual), 10);
}

TEST(Lcs, CapAppliesToEachSegmentTable) {
  std::vector<DiffData> a, b;
  for (int k = 1; k <= 400; k++) {
    a.push_back(Line(k, 'L', k));
    b.push_back(Line(k, 'L', k));
  }
  auto G = Context(100);  // four tables of 100 x 100 lines
  // 100 lines need two 64-bit words per row, so one table takes 1,600 + 808 = 2,408 bytes. Four
  // together would be far over the cap, yet the comparison succeeds, because each table is
  // measured by itself.
  G->setup->lcs_memory_cap = 100 * 2 * 8 + 2 * 101 * 4;
  EXPECT_EQ(CompareCodeLCS("f.c", a, b, G.get()), 1);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsEqual), 400);
  // One byte less refuses all four tables, as the 400 added lines show.
  G->setup->lcs_memory_cap -= 1;
  CaptureReport([&] { EXPECT_EQ(CompareCodeLCS("f.c", a, b, G.get()), 0); });
  // The first call left 400 here, so CompareCodeLCS starts its counters afresh for each pair of
  // files.
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsEqual), 0);
  EXPECT_EQ(LcsCount(G.get(), kLcsL, kLcsAdded), 400);
}

TEST(Lcs, LargeFilesCompareQuickly) {
  // Two files of 20,000 lines: two segments of 7,000 and a remainder of 6,000.
  std::mt19937 rng(7);
  auto a = RandomLines(rng, 20000, 8);
  auto b = a;
  for (int k = 0; k < 200; k++) b[rng() % b.size()].code = 4242.0;
  auto G = Context(7000);
  G->setup->show_diff_details_flag = 1;
  G->setup->show_added_lines = 1;
  std::string out = CaptureReport([&] { EXPECT_EQ(CompareCodeLCS("f.c", a, b, G.get()), 1); });
  int64_t all = 0;
  for (int k = 0; k < 15; k++) all += G->run->lcs_counts[k];
  // A lower bound, not an exact total: each of the 20,000 older lines ends up equal or removed and
  // counts at least once, lower-case types count twice, and added lines come on top.
  EXPECT_GE(all, 20000);
}

}  // namespace
