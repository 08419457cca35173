// The quality notice catalogue: the texts with their thresholds, filled at
// the first lookup; user-defined notices by identifier; the -hn listing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "analysis/analysis.h"
#include "analysis/notices_internal.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;

// The catalogue with the default thresholds, notices 1 to 58.
const char* const kDefaultTexts[] = {
    "Physical line length > 80 characters",
    "Function name length > 32 characters",
    "Ellipsis '...' are identified as function parameters",
    "Assignment '=' within 'if' statement",
    "Assignment '=' within 'while' statement",
    "Pre-decrement operator '--' identified",
    "Pre-increment operator '++' identified",
    "'realloc' function identified",
    "'goto' keyword identified",
    "Non-ANSI function prototype identified",
    "Open and closed brackets '[]' are not equal",
    "Open and closed parenthesis '()' are not equal",
    "'switch' statement does not have a 'default'",
    "'case' conditions do not equal 'break'",
    "Friend class has been identified",
    "Function/class/struct/interface white space < 10.0%",
    "Function comment content less than 10.0%",
    "Function eLOC > maximum 200 eLOC",
    "File white space < 10.0%",
    "File comment content < 10.0%",
    "File does not contain key string",
    "if, else, for or while not bound by scope",
    "'?' ternary operator identified",
    "ANSI C++ keyword identified within C file",
    "Treat *.h files for C++ keywords",
    "void * generic type identified",
    "Number of function return points > 1",
    "Cyclomatic complexity > 10",
    "Number of function parameters > 6",
    "TAB character has been identified",
    "Class/Struct comments are < 10.0%",
    "Using namespace construct identified",
    "Class/Struct definition within a function definition",
    "Class specification contains a pointer to data",
    "Class specification contains public data",
    "Class specification contains protected data",
    "Base Class does not contain a virtual destructor",
    "Exception Handling 'try'- 'catch' has been identified",
    "Number of class/struct methods exceeds specified maximum 100 ",
    "Depth of the Inheritance Tree exceeds the maximum 4 ",
    "Number of derived classes exceeds the specified maximum 10 ",
    "Multiple inheritance has been identified",
    "Keyword 'continue' has been identified",
    "Keyword 'break' identified outside a 'switch' structure",
    "New and Delete counts are not equal for the file.",
    "Function/Class Blank Line content less < 10.0%",
    "File Blank Line content < 10.0%",
    "Function lLOC <= 0, non-operational function",
    "Function appears to have null or blank parameters",
    "Variable assignment to a literal number",
    "No comment preceding a function block",
    "No comment preceding a class block",
    "No comment preceding a struct block",
    "No comment preceding a interface block",
    "Scope level exceeds the defined limit of 7",
    "Sequential breaks identified without case",
    "TVK skip lines token match - TVK ignores lines",
    "TVK skip quality notices token match - Quality Notices ignored",
};
// Notice n is at index n - 1, because notices start at 1 and slot 0 has no text. A notice added to
// the catalogue without its text here stops the build instead of letting the loops below read past
// the array.
static_assert(sizeof kDefaultTexts / sizeof kDefaultTexts[0] == kNoticeSlots - 1);

// The comparison covers whole strings, so the blank that ends the texts of notices 39 to 41 counts
// too.
TEST(NoticeCatalogue, EveryTextWithTheDefaultThresholds) {
  GPtr G = testfiles::NewDefaultG();
  for (int n = 1; n < kNoticeSlots; n++) EXPECT_STREQ(GetNoticeStr(n, G.get()), kDefaultTexts[n - 1]) << n;
}

// 59 is the first number past the catalogue and 0 the unused slot. The extreme values would index
// far outside the table if the range weren't tested before the lookup. No user-defined notice
// exists here, so 100 isn't found either.
TEST(NoticeCatalogue, UnknownNumbersAreUnsupported) {
  GPtr G = testfiles::NewDefaultG();
  for (int n : {0, -1, 59, 100, INT_MAX, INT_MIN}) EXPECT_STREQ(GetNoticeStr(n, G.get()), "Unsupported") << n;
}

// The thresholds in force at the first lookup fix the texts for the run.
TEST(NoticeCatalogue, FilledAtTheFirstLookup) {
  // The filled texts must belong to the context, not to the process: other tests read the default
  // 80 characters from a G of their own.
  GPtr G = testfiles::NewDefaultG();
  G->setup->max_line_length = 100;
  G->setup->min_function_whitespace_pct = 12.25f;
  G->setup->max_class_methods = 7;
  // This first lookup fills the whole catalogue, not just row 1. Notices 16 and 39 therefore take
  // their thresholds now as well, and settings have to be complete before any text is asked for.
  EXPECT_STREQ(GetNoticeStr(1, G.get()), "Physical line length > 100 characters");
  // 12.25 is exact in a float and rounds half to even, hence 12.2.
  EXPECT_STREQ(GetNoticeStr(16, G.get()), "Function/class/struct/interface white space < 12.2%");
  EXPECT_STREQ(GetNoticeStr(39, G.get()), "Number of class/struct methods exceeds specified maximum 7 ");
  G->setup->max_line_length = 60;
  G->setup->min_function_whitespace_pct = 1.0f;
  // The new limits of 60 and 1.0 have no effect on texts that are already filled.
  EXPECT_STREQ(GetNoticeStr(1, G.get()), "Physical line length > 100 characters");
  EXPECT_STREQ(GetNoticeStr(16, G.get()), "Function/class/struct/interface white space < 12.2%");
}

// Rows hold 79 characters: a threshold too wide for its row is cut with it.
TEST(NoticeCatalogue, WideThresholdsStayInTheirRow) {
  GPtr G = testfiles::NewDefaultG();
  // INT_MIN is the widest int in print, 11 characters with its sign, and still fits its row.
  G->setup->max_line_length = INT_MIN;
  // 3.0e38 prints with 39 digits before the decimal point. The same value goes into a short and a
  // long text, so that one fits and the other doesn't.
  G->setup->min_file_comment_pct = 3.0e38f;
  G->setup->min_function_whitespace_pct = 3.0e38f;
  EXPECT_STREQ(GetNoticeStr(1, G.get()), "Physical line length > -2147483648 characters");
  const std::string fits = GetNoticeStr(20, G.get());
  // 23 characters of text, 39 digits and ".0%" make 65, below the limit of 79.
  EXPECT_EQ(fits.size(), 65u) << "a value that fits prints whole";
  // Only the end is compared, since a float can't hold 3.0e38 exactly and its later digits differ
  // from zeros.
  EXPECT_EQ(fits.substr(fits.size() - 3), ".0%") << fits;
  const std::string cut = GetNoticeStr(16, G.get());
  // Uncut, this text would have 46 + 39 + 3 = 88 characters. The cut at 79 falls within the
  // digits, so the percent sign is lost.
  EXPECT_EQ(cut.size(), 79u);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(cut.rfind("Function/class/struct/interface white space < 3000000", 0), 0u) << cut;
}

// Adds a user-defined notice straight to the list, without a notice file. calloc leaves the fields
// not set here at zero or null, so a null summary stays a null pointer in the record. The list
// refers to the record that is returned, so it must not be freed by the caller.
udqn* AddUdqn(GlobalData* G, int id, const char* summary, int active = 1) {
  auto* rec = static_cast<udqn*>(calloc(1, sizeof(udqn)));
  rec->id = id;
  rec->active = active;
  if (summary) rec->summary = strdup(summary);
  LlistAdd(&G->setup->udqn_list, rec, nullptr, G);
  return rec;
}

// The record is found by its identifier, and the first of two with the same one wins. A record
// without a summary gives an empty text, which keeps it apart from an unknown number, reported as
// "Unsupported". Catalogue numbers are answered as before when user notices exist.
TEST(NoticeCatalogue, UserDefinedNoticesBySummary) {
  GPtr G = testfiles::NewDefaultG();
  AddUdqn(G.get(), 150, "Use of gets");
  AddUdqn(G.get(), 160, nullptr);
  AddUdqn(G.get(), 150, "a second record with the same id");
  EXPECT_STREQ(GetNoticeStr(150, G.get()), "Use of gets");
  EXPECT_STREQ(GetNoticeStr(160, G.get()), "") << "a notice without summary";
  EXPECT_STREQ(GetNoticeStr(170, G.get()), "Unsupported");
  EXPECT_STREQ(GetNoticeStr(26, G.get()), "void * generic type identified");
}

// Every notice is on by default but these nine; slot 25 is the setting
// "Treat C headers as C++".
TEST(NoticeCatalogue, DefaultsOfTheConfiguration) {
  GPtr G = testfiles::NewDefaultG();
  const std::set<int> off = {21, 46, 47, 51, 52, 53, 54, 57, 58};
  for (int n = 1; n < kNoticeSlots; n++) {
    if (n == 25) continue;
    // Both sides are reduced to true or false, so any nonzero setting counts as on.
    EXPECT_EQ(G->setup->notice_enable[n] != 0, off.count(n) == 0) << n;
  }
}

// ---- -hn ----

std::string ListingAfterHeader(GlobalData* G) {
  // Whatever is printed before the title is dropped, so the tests don't depend on it. If the title
  // is missing, the whole output is returned and a failing comparison shows what was printed
  // instead.
  const std::string out = CaptureReport([&] { ShowNotices(G); });
  const size_t at = out.find("                          TVK Quality Notice Types\n");
  return at == std::string::npos ? out : out.substr(at);
}

// Of the four records in the file only 120 and 123 are listed. Record 122 has no summary and 121
// has one of a single character, and both are left out. An inactive notice is still listed, marked
// Off.
TEST(ShowNotices, TheListing) {
  testfiles::TempDir dir;
  testfiles::WriteFile(dir.File("u.cfg"),
                       "UDQN Begin\nUDQN Identifier : 120\nActive : no\nSummary : Use <of> gets\n"
                       "UDQN End\nUDQN Begin\nudqn id : 121\nSummary : x\nUDQN End\n"
                       "UDQN Begin\nudqn id : 122\nUDQN End\n"
                       "UDQN Begin\nudqn id : 123\nactive : yes\nsummary : On one\nUDQN End\n");
  GPtr G = testfiles::NewDefaultG();
  // Both settings are the reverse of their defaults, to show that the listing reports the settings
  // in force.
  G->setup->notice_enable[21] = 1;
  G->setup->notice_enable[3] = 0;
  // Only the path is set. The test never loads the records itself, so ShowNotices has to read the
  // file before it lists them.
  G->setup->udqn_file = dir.File("u.cfg");
  std::string want = "                          TVK Quality Notice Types\n\n";
  for (int n = 1; n < kNoticeSlots; n++) {
    want += StrPrintf("  Notice %-4d: [%3s] %s\n", n, G->setup->notice_enable[n] ? "On" : "Off",
                      kDefaultTexts[n - 1]);
  }
  want += "\n                        User Defined Quality Notices\n\n";
  want += "  UDQN File   : " + dir.File("u.cfg") + "\n";
  // The expected text stops after this label, because what follows depends on the installed
  // library.
  want += "  PCRE Version: ";
  const std::string out = ListingAfterHeader(G.get());
  ASSERT_EQ(out.substr(0, want.size()), want);
  // The expected text above was built from the same flags as the listing. These two literals check
  // the result independently, including the blank that pads "On" to three characters.
  EXPECT_NE(out.find("  Notice 3   : [Off] Ellipsis"), std::string::npos);
  EXPECT_NE(out.find("  Notice 21  : [ On] File does not contain key string\n"), std::string::npos);
  const size_t users = out.find("  PCRE Source : ");
  ASSERT_NE(users, std::string::npos);
  // Skips the rest of the source line and the blank line after it; the 2 steps over both line
  // ends. What remains must be exactly the user notices and the closing rule.
  const std::string tail = out.substr(out.find("\n\n", users) + 2);
  EXPECT_EQ(tail,
            "  Notice 120 : [Off] Use <of> gets\n"
            "  Notice 123 : [ On] On one\n"
            "  ------------------------------------------------------------------------\n");
}

TEST(ShowNotices, PrintsTheVersionOfTheLinkedLibrary) {
  GPtr G = testfiles::NewDefaultG();
  const std::string out = ListingAfterHeader(G.get());
  // PCRE2 releases are numbered 10.x, so the major number can be checked without tying the test to
  // one release.
  const size_t at = out.find("  PCRE Version: 10.");
  EXPECT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.find("  UDQN File   : \n"), std::string::npos) << "no notice file configured";
}

// A catalogue text keeps its quotes and '>' in HTML; '<' and '&' are escaped.
TEST(ShowNotices, CatalogueTextsInHtml) {
  EXPECT_EQ(NoticeHtmlText("a < b & 'c' > d", true), "a &lt; b &amp; 'c' > d");
  // With false, as for the summaries of user-defined notices, apostrophes are escaped too.
  EXPECT_EQ(NoticeHtmlText("a<b & 'c'", false), "a&lt;b &amp; &apos;c&apos;");
  EXPECT_EQ(NoticeHtmlText(nullptr, true), "");
}

TEST(ShowNotices, HtmlEscapesWhatCannotStand) {
  testfiles::TempDir dir;
  // The record has no active line, and the listing below shows it as Off: a user notice must be
  // switched on explicitly.
  testfiles::WriteFile(dir.File("u.cfg"), "UDQN Begin\nudqn id : 130\nsummary : a<b & 'c'\nUDQN End\n");
  GPtr G = testfiles::NewDefaultG();
  G->setup->html_flag = 1;
  G->setup->udqn_file = dir.File("u.cfg");
  const std::string out = ListingAfterHeader(G.get());
  // Notice 46 has a '<' in its own text, so catalogue rows need escaping as well, not just user
  // input.
  EXPECT_NE(out.find("  Notice 46  : [Off] Function/Class Blank Line content less &lt; 10.0%\n"),
            std::string::npos);
  // The same page follows both rules: this catalogue row keeps its apostrophes, while the user's
  // summary below has them replaced.
  EXPECT_NE(out.find("  Notice 4   : [ On] Assignment '=' within 'if' statement\n"), std::string::npos);
  EXPECT_NE(out.find("  Notice 130 : [Off] a&lt;b &amp; &apos;c&apos;\n"), std::string::npos) << out;
}

}  // namespace
