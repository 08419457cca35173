// The line-level quality notices: each fires at its exact line and not in a
// neighbouring case, in its long form and in its one-line form (-Ns), and is
// counted once per occurrence; the long forms the parser writes itself are
// compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "parse_support.h"

namespace {

using parsetest::FeedCapture;
using parsetest::Lang;
using parsetest::NewG;
using parsetest::kC;
using parsetest::kCpp;
using parsetest::kCSharp;
using parsetest::kJava;

struct NoticeCase {
  const char* name;
  Lang lang;
  const char* text;
  int notice;
  std::vector<int> lines;  // where it fires, in order; empty: it must not
  void (*setup)(GlobalData*) = nullptr;
};

// Inside a function body, with function analysis on.
void InBody(GlobalData* G) {
  // Notice 22 depends on this state: "if (x) y = 1;" fires with it, and the same text in the row
  // without this setup must stay silent.
  G->setup->function_flag = 1;
  G->function_scope = 1;
}

const NoticeCase kCases[] = {
    {"1 line longer than the limit", kC, "/* short */\n// xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", 1, {2}},
    {"1 line of the limit", kC, "// xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxx\n", 1, {}},
    {"3 ellipsis", kC, "int f(int a,\n      ...);\n", 3, {2}},
    {"3 catch all", kCpp, "catch (...) {\n", 3, {}},
    {"3 no ellipsis", kC, "x = a...b;\n", 3, {}},
    {"4 assignment in if", kC, "x;\nif (a = b) y;\n", 4, {2}},
    {"4 comparisons in if and an assignment in for", kC,
     "if (a == b) y;\nif (a <= b) y;\nif (a != b) y;\nfor (i = 0; i < n; i++) y;\n", 4, {}},
    {"5 assignment in while", kC, "while ((c = next()) != 0) y;\n", 5, {1}},
    {"5 comparison in while", kC, "while (c == 1) y;\n", 5, {}},
    {"6 pre-decrement", kC, "x = 1;\nx = --y;\n", 6, {2}},
    {"6 post-decrement", kC, "x = y--;\n", 6, {}},
    {"7 pre-increment", kC, "x = ++y;\n", 7, {1}},
    {"7 post-increment", kC, "y++;\n", 7, {}},
    {"8 realloc", kC, "\np = realloc(p, 2);\n", 8, {2}},
    {"8 a longer word", kC, "p = reallocate(p, 2);\n", 8, {}},
    {"9 goto", kC, "goto out;\n", 9, {1}},
    {"9 a longer word", kC, "gotoxy(1, 2);\n", 9, {}},
    {"12 a parenthesis too many", kC, "(a);\nb);\n", 12, {2}},
    {"12 a brace too many", kC, "{\n}\n}\n", 12, {3}},
    {"12 balanced", kC, "(a);\n{ }\n", 12, {}},
    {"15 friend class", kCpp, "  friend class Foo;\n", 15, {1}},
    {"15 friend function", kCpp, "  friend int f(A a);\n", 15, {}},
    {"22 if without braces", kC, "if (x) y = 1;\nz = 2;\n", 22, {1}, InBody},
    {"22 if on its own line", kC, "if (x)\n  y = 1;\n", 22, {1}, InBody},
    {"22 if with braces on the next line", kC, "if (x)\n{\n", 22, {}, InBody},
    {"22 else if", kC, "else if (x) {\n", 22, {}, InBody},
    {"22 else whose if opens the next line", kC, "else\nif (x) {\n", 22, {}, InBody},
    {"22 do without braces fires at once", kC, "do x++; while (x < 3);\n", 22, {1}, InBody},
    {"22 while with an empty body", kC, "while (x--);\n", 22, {}, InBody},
    {"22 for without braces", kC, "for (i = 0; i < n; i++)\n  s += i;\n", 22, {1}, InBody},
    {"22 outside a function body", kC, "if (x) y = 1;\nz = 2;\n", 22, {}},
    {"23 conditional operator", kC, "x = a ? b : c;\n", 23, {1}},
    {"23 null coalescing", kCSharp, "x = a ?? b;\n", 23, {}},
    {"24 C++ word in C", kC, "int a;\nbool b;\n", 24, {2}},
    {"24 C++ word in C++", kCpp, "bool b;\n", 24, {}},
    {"24 on an #error line", kC, "#error no try here\n", 24, {}},
    {"26 void pointer", kC, "void *p;\n", 26, {1}},
    {"26 void parameter", kC, "void f(void);\n", 26, {}},
    {"30 tabs, also in a comment", kC, "x;\n\ty;\t// \t\n", 30, {2, 2, 2}},
    {"30 tab in a string", kC, "s = \"\t\";\n", 30, {}},
    {"32 using namespace", kCpp, "using namespace std;\n", 32, {1}},
    {"32 using a name", kCpp, "using std::cout;\n", 32, {}},
    {"38 try in C++", kCpp, "try {\n", 38, {1}},
    {"38 try in Java", kJava, "x;\ntry {\n", 38, {2}},
    {"38 retry", kCpp, "retry();\n", 38, {}},
    {"43 continue", kC, "continue;\n", 43, {1}},
    {"43 a longer word", kC, "continued = 1;\n", 43, {}},
    {"44 break outside a switch", kC, "while (x) {\nbreak;\n}\n", 44, {2}},
    {"44 break inside a switch", kC, "switch (x) {\ncase 1: break;\n}\n", 44, {}},
    {"44 breakpoint", kC, "breakpoint();\n", 44, {}},
    {"50 literal assigned", kC, "x = 5;\n", 50, {1}},
    {"50 literal after a cast", kC, "x = (long) 5;\n", 50, {1}},
    {"50 literal on the next line", kC, "x =\n  7;\n", 50, {2}},
    {"50 template cast", kCpp, "x = static_cast<int>(9);\n", 50, {1}},
    {"50 zero, const and enum", kC, "x = 0;\nconst int y = 5;\nenum { A = 5 };\n", 50, {}},
    {"50 a name", kC, "x = y;\n", 50, {}},
    {"56 sequential breaks", kC, "switch (x) {\ncase 1: break;\nbreak;\n}\n", 56, {3}},
    {"56 breaks of two cases", kC, "switch (x) {\ncase 1: break;\ncase 2: break;\n}\n", 56, {}},
};

// The lines of the long forms of notice n in the text.
std::vector<int> LongFormLines(const std::string& out, int n) {
  std::vector<int> lines;
  // Notice 12 has a layout of its own, with the number, file and line on separate rows, so it
  // needs a different search from the other notices.
  if (n == 12) {
    for (size_t p = out.find("Notice: #12\n"); p != std::string::npos;
         p = out.find("Notice: #12\n", p + 1)) {
      // The search starts at the heading just found, so it picks up the line row of the same
      // notice. This relies on the line row following the heading, which does not hold for the
      // reordered layout. The 6 added below is the length of "Line: ".
      const size_t at = out.find("Line: ", p);
      lines.push_back(atoi(out.c_str() + at + 6));
    }
    return lines;
  }
  // The colon straight after the number keeps the notices apart: a search for 4 looks for "#4:"
  // and so does not match "#44:".
  const std::string head = "Notice #" + std::to_string(n) + ": Line ";
  for (size_t p = out.find(head); p != std::string::npos; p = out.find(head, p + 1)) {
    lines.push_back(atoi(out.c_str() + p + head.size()));
  }
  return lines;
}

// The one-line form pads the number to four places, so notice 4 reads "#   4:". That padding also
// keeps the two forms apart, as the heading LongFormLines looks for, "#4:", cannot match it.
std::vector<int> ShortFormLines(const std::string& out, int n) {
  std::vector<int> lines;
  const std::string head = StrPrintf("  Notice #%4d: Line ", n);
  for (size_t p = out.find(head); p != std::string::npos; p = out.find(head, p + 1)) {
    lines.push_back(atoi(out.c_str() + p + head.size()));
  }
  return lines;
}

// The fixture holds no state; the test body builds its own parser states, so rows cannot affect
// one another.
class Notices : public testing::TestWithParam<NoticeCase> {};

// The row is parsed twice, once for the long form and once for the one-line form. Comparing whole
// vectors checks the order and the repeats of the lines as well as their numbers, and the captured
// output is printed when a comparison fails.
TEST_P(Notices, FireAtTheirLinesInBothForms) {
  const NoticeCase& c = GetParam();
  auto G = NewG(c.lang);
  G->setup->notices_flag = 1;
  // The row's setup runs after the common flags and before any text is fed, so it can still
  // override them. It has to be repeated for the second state below.
  if (c.setup) c.setup(G.get());
  const std::string long_out = FeedCapture(G.get(), c.text);
  EXPECT_EQ(LongFormLines(long_out, c.notice), c.lines) << long_out;
  EXPECT_EQ(G->notice_count[c.notice], static_cast<int64_t>(c.lines.size()));

  // A second state is needed because counts and scopes left over from the first pass would carry
  // into this one.
  auto S = NewG(c.lang);
  S->setup->notices_flag = S->setup->notice_list_flag = S->setup->notice_single_line = 1;
  if (c.setup) c.setup(S.get());
  const std::string short_out = FeedCapture(S.get(), c.text);
  EXPECT_EQ(ShortFormLines(short_out, c.notice), c.lines) << short_out;
  // The one-line form must replace the long one, not come in addition to it.
  EXPECT_EQ(LongFormLines(short_out, c.notice), std::vector<int>{});
  // Each occurrence is recorded for the notice summary.
  int recorded = 0;
  // The comparison yields 0 or 1, so recorded grows by one for each record of this notice; records
  // of other notices raised by the same text are passed over.
  S->run->notice_list.ForEach([&](const NoticeRecords::View& d) { recorded += d.type == c.notice; });
  EXPECT_EQ(recorded, static_cast<int>(c.lines.size()));
}

// Each row of kCases becomes a separate test, so a new row needs no further registration.
INSTANTIATE_TEST_SUITE_P(Table, Notices, testing::ValuesIn(kCases),
                         parsetest::CaseName<testing::TestParamInfo<NoticeCase>>);

// ---- The long forms the parser writes itself ----

#define TVK_BRACE_TEXT                                                        \
  "           Brace scope is not balanced.  This may indicate the\n"               \
  "           use of conditional compilation, #ifdef.  TVK processes\n"            \
  "           all source code where bracing and parenthesis\n"                     \
  "           counts in the file must be equal and well formed.  Brace\n"          \
  "           and paren counts are now forced to an equal state.  Suggest the\n" \
  "           file be restructured to a more formal state.\n\n"

// want is the complete output expected for text, not an extract. The name has to begin with the
// notice number, because the test reads from it which notice to enable. html and reorder choose
// the layout of the heading.
struct TextCase {
  const char* name;
  Lang lang;
  const char* text;
  bool html;
  bool reorder;
  const char* want;
  void (*setup)(GlobalData*) = nullptr;
};

const TextCase kTexts[] = {
    {"3", kC, "f(a, ...);\n", false, false,
     "\n    Notice #3: Line 1, '...' ellipsis found for a variable argument list.\n"
     "           The compiler will not check the types of these parameters.\n"},
    {"3 html", kC, "f(a, ...);\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #3: <b>Line 1</b>: '<b>...</b>' ellipsis "
     "found for a variable argument list.\n"
     "           The compiler will not check the types of these parameters.\n"},
    {"4", kC, "if (a = b) x;\n", false, false,
     "\n    Notice #4: Line 1, '=' assignment identified within an 'if' condition.\n"
     "           This is a logical error or indicates an assignment is within a\n"
     "           testable expression.  Code clarity would be enhanced by moving\n"
     "           any embedded expressions before conditional and testing a\n"
     "           single parameter.\n"},
    {"5 html", kC, "while (a = b) x;\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #5: <b>Line 1</b>: '<b>=</b>' assignment "
     "identified within an '<b>while</b>' condition.\n"
     "           This is a logical error or indicates an assignment is within a\n"
     "           testable expression.  Code clarity would be enhanced by moving any embedded\n"
     "           expressions before conditional and testing a single parameter.\n"},
    {"6 reordered is plain", kC, "--y;\n", false, true,
     "\n    Notice #6: Line 1, pre-decrement '-- operator' identified.\n"
     "           This can be a problematic construct in compound statements.\n"},
    {"7 in a macro", kC, "#define INC(a) \\\n  ++a\n", false, false,
     "\n    Notice #7: Line 2, a pre-increment '++ operator' identified\n"
     "           within a MACRO.  This syntax is non-portable and is\n"
     "           NOT recommended within macro definitions.\n"},
    {"7 html in a macro", kC, "#define INC(a) ++a\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #7: <b>Line 1</b>, a pre-increment "
     "'<b>++</b> operator' identified\n"
     "           within a MACRO.  This syntax is non-portable and is\n"
     "           NOT recommended within macro definitions.\n"},
    {"8", kC, "realloc(p, 0);\n", false, false,
     "\n    Notice #8: Line 1, realloc has been identified.\n"
     "           A realloc of 0 size will free the pointer.  This may\n"
     "           cause an unanticipated action on a NULL pointer.  realloc\n"
     "           may also cause a hidden memory leak.\n"},
    {"9 html", kC, "goto e;\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #9: <b>Line 1</b>: '<b>goto</b>' keyword "
     "identified.  This can cause\n"
     "           maintenance difficulties and propagate hidden logic flow.\n"},
    {"12 parenthesis", kC, "a);\n", false, false,
     "\n    Notice: #12\n           File: t.src\n           Line: 1\n"
     "           Parenthesis are not balanced.  This may ndicate the\n"
     "           use of conditional compilation, #ifdef.  TVK processes\n"
     "           all source code where bracing and parenthesis\n"
     "           counts in the file must be equal and well formed.  Parenthesis\n"
     "           count is now force to an equal state\n"},
    {"12 brace reordered", kC, "}\n", false, true,
     "\n    Line: 1\n           File: t.src\n           Notice: #12\n"
     TVK_BRACE_TEXT},
    {"12 html", kC, "}\n", true, false,
     "\n<font color=\"#CC0000\"><b>    Notice</b></font> #12:\n           <b>File</b>: t.src\n"
     "           <b>Line</b>: 1\n"
     TVK_BRACE_TEXT},
    {"15", kCpp, "friend class N::Foo<A, B>;\n", false, false,
     "\n    Notice #15: Line 1, friend class 'N::Foo<A,B>' identified.\n"
     "           This is a problematic construct as it breaks encapsulation.\n"},
    {"15 html escapes the name", kCpp, "friend class Foo<A&>;\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #15: <b>Line 1</b>, friend class "
     "'<b>Foo&lt;A&amp;&gt;</b>' identified.\n"
     "           This is a problematic construct as it breaks encapsulation.\n"},
    {"23", kC, "x = a ? b : c;\n", false, false,
     "\n    Notice #23: Line 1, The '?' operator was identified.  This implied\n"
     "           if-else construct can reduce code readability.\n"},
    {"30", kC, "\tx;\n", false, false,
     "\n    Notice #30: Line 1: A TAB character has been found.\n"
     "           Tabs embedded into code are device and editor dependent\n"
     "           for their space definition and may not display properly.\n"},
    {"30 reordered", kC, "\tx;\n", false, true,
     "\n    Line 1: Notice #30: A TAB character has been found.\n"
     "           Tabs embedded into code are device and editor dependent\n"
     "           for their space definition and may not display properly.\n"},
    {"30 html", kC, "\tx;\n", true, false,
     "\n    <font color=\"#CC0000\"><b>Notice</b></font> #30: <b>Line 1</b>: A TAB character has "
     "been found.\n"
     "           Tabs embedded into code are device and editor dependent\n"
     "           for their space definition and may not display properly.\n"},
};

class LongForms : public testing::TestWithParam<TextCase> {};

// The whole captured output is compared, so an extra blank line or a second notice fails the row
// just as a wrong word would.
TEST_P(LongForms, ByteForByte) {
  const TextCase& c = GetParam();
  auto G = NewG(c.lang);
  G->setup->notices_flag = 1;
  G->setup->html_flag = c.html;
  G->setup->reorder_notice_line = c.reorder;
  // The colour is set for plain rows too, whose expected text has no trace of it; the HTML rows
  // repeat this exact value in their font tag.
  G->setup->html_notice_color = "#CC0000";
  // Only the notice under test: the others of the line are switched off.
  for (int n = 1; n < kNoticeSlots; n++) G->setup->notice_enable[n] = 0;
  // atoi reads the leading digits of the name, so "12 brace reordered" enables notice 12. This
  // must come after the loop, which would otherwise switch it off again.
  G->setup->notice_enable[atoi(c.name)] = 1;
  if (c.setup) c.setup(G.get());
  EXPECT_EQ(FeedCapture(G.get(), c.text), c.want);
}

INSTANTIATE_TEST_SUITE_P(Table, LongForms, testing::ValuesIn(kTexts),
                         parsetest::CaseName<testing::TestParamInfo<TextCase>>);

// ---- The raising rule as the parser applies it ----

TEST(LineNotices, CountedWithoutNoticesNotWrittenInTotalsMode) {
  // The line raises three notices at once: the tab is 30, the '?' is 23 and the assigned 5 is 50,
  // which makes the total 3.
  auto G = NewG(kC);  // notices off: counted, nothing written
  EXPECT_EQ(FeedCapture(G.get(), "\tx = 5 ? b : c;\n"), "");
  EXPECT_EQ(G->notice_count[30], 1);
  EXPECT_EQ(G->notice_count[23], 1);
  EXPECT_EQ(G->notice_count[50], 1);
  EXPECT_EQ(G->notice_total, 3);
  auto T = NewG(kC);
  // Totals mode silences the output even with notices switched on, but the counting goes on as
  // before.
  T->setup->notices_flag = T->setup->totals_flag = 1;
  EXPECT_EQ(FeedCapture(T.get(), "\tx = 5 ? b : c;\n"), "");
  EXPECT_EQ(T->notice_total, 3);
}

// Notices 3 and 12 differ from those in the test above: with notices off they are not even
// counted. The correction of the parenthesis counts does not depend on that, or one stray ')'
// would upset the lines after it.
TEST(LineNotices, EllipsisAndUnbalancedNeedNoticesOn) {
  auto G = NewG(kC);
  FeedCapture(G.get(), "f(a, ...);\na);\n");
  EXPECT_EQ(G->notice_count[3], 0);
  EXPECT_EQ(G->notice_count[12], 0);
  EXPECT_EQ(G->close_paren_count, G->open_paren_count);  // resynchronised all the same
  // In XML and CSV output notice 12 is neither written nor counted, although notices are on here.
  for (const char* format : {"xml", "csv"}) {
    auto X = NewG(kC);
    X->setup->notices_flag = 1;
    (std::string(format) == "xml" ? X->setup->xml_flag : X->setup->csv_flag) = 1;
    EXPECT_EQ(FeedCapture(X.get(), "a);\n"), "") << format;
    EXPECT_EQ(X->notice_count[12], 0) << format;
  }
}

// The line holds a tab, a goto and one closing parenthesis too many. A skip region silences the
// first two, while the unbalanced count is still reported.
TEST(LineNotices, SkipRegionStopsAllButUnbalanced) {
  auto G = NewG(kC);
  G->setup->notices_flag = 1;
  G->skip_quality_flag = 1;
  FeedCapture(G.get(), "\tgoto x; a);\n");
  EXPECT_EQ(G->notice_count[30] + G->notice_count[9], 0);
  EXPECT_EQ(G->notice_count[12], 1);
}

// The '?' of the macro sits on its continuation line, so the parser has to remember across the
// backslash that it is inside a macro, and to leave that state before the third line.
TEST(LineNotices, FunctionLikeMacrosHideNoticeTwentyThree) {
  auto G = NewG(kC);
  G->setup->notices_flag = 1;
  FeedCapture(G.get(), "#define MAX(a, b) \\\n  ((a) > (b) ? (a) : (b))\nx = a ? b : c;\n");
  EXPECT_EQ(G->notice_count[23], 1);  // only the one outside the macro
}

// Reading the name of a friend class leaves the open function as it is.
TEST(LineNotices, FriendClassKeepsTheFunctionCandidate) {
  auto G = NewG(kCpp);
  G->setup->notices_flag = 1;
  // The fields are filled as if a function had already been recognised. The values are
  // distinctive, so if reading the friend's name wrote to any of them, the checks below would show
  // it.
  G->function_scope = 2;
  G->funcname_flag = 1;
  strcpy(G->func_name, "outer");
  strcpy(G->func_params, "(int a)");
  G->func_returns = 2;
  G->friend_class_flag = 1;
  const std::string out = FeedCapture(G.get(), "friend class Local;\n");
  EXPECT_NE(out.find("friend class 'Local'"), std::string::npos) << out;
  EXPECT_STREQ(G->func_name, "outer");
  EXPECT_STREQ(G->func_params, "(int a)");
  EXPECT_EQ(G->func_returns, 2);
  EXPECT_EQ(G->funcname_flag, 1);
  // Both friend flags must be down after the line, including the one raised by hand above;
  // otherwise the next line could still be taken as part of the friend declaration.
  EXPECT_EQ(G->friend_flag + G->friend_class_flag, 0);
}

// A value on the line after its '=' is tested at its first code character,
// not at the indentation before it.
TEST(LineNotices, LiteralOnTheNextLineAfterIndentation) {
  // The first value follows a tab, blanks and a comment, and must still be seen as the literal 12.
  // The second, z, is a name and must not count, so the expected total is 1.
  auto G = NewG(kC);
  FeedCapture(G.get(), "x =\n\t  /* c */ 12;\ny =\n  z;\n");
  EXPECT_EQ(G->notice_count[50], 1);
  // Zero here means that no assignment is left waiting for its value once both have been read.
  EXPECT_EQ(G->notice50_line_start, 0);
}

}  // namespace
