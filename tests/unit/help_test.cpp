// The syntax screen, the syntax list and the help manual: the fixed lines,
// the order of the switches and entries, and escaping in an HTML report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "test_files.h"

namespace {

// The size check must come first: with a tail longer than `s` the unsigned subtraction would wrap
// and compare() would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The caller owns the returned object and may overwrite any of these settings before showing
// something; the tests rely on that to set their own program name or pause flag.
testfiles::GPtr NewG(bool html = false) {
  auto G = testfiles::NewDefaultG();
  G->setup->prog_name = "tvk";
  G->setup->html_flag = html ? 1 : 0;
  return G;
}

// Replaces the program name set by NewG with `prog`. The lambda borrows G by raw pointer, so G has
// to live until the capture has returned.
std::string Display(void (*show)(GlobalData*), bool html = false,
                    const char* prog = "tvk") {
  auto G = NewG(html);
  G->setup->prog_name = prog;
  return testfiles::CaptureReport([&] { show(G.get()); });
}

// Takes G from the caller instead of building one, so a test can adjust the setup first.
std::string SyntaxScreen(GlobalData* G) {
  return testfiles::CaptureReport([&] { ShowSyntax(G, 0); });
}

// Splits at newlines and keeps blank lines as empty strings, so "a\n\nb" gives "a", "", "b". A
// closing newline adds no extra entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then becomes size + 1 and
    // ends the loop.
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// ---- Short syntax screen ----

TEST(SyntaxScreen, QuotedTextWithTheProgramName) {
  // A path with forward slashes is expected whole, while one with backslashes is expected cut to
  // its last component.
  const struct {
    const char* prog;
    const char* shown;
  } cases[] = {
      {"/usr/local/bin/tvk", "/usr/local/bin/tvk"},
      {"C:\\tools\\bin\\tvk.exe", "tvk.exe"},
      {"tvk", "tvk"},
  };
  for (const auto& c : cases) {
    auto G = NewG();
    G->setup->prog_name = c.prog;
    std::string out = SyntaxScreen(G.get());
    // Only the end of the output is pinned; whatever is printed before the Syntax line does not
    // affect the result.
    EXPECT_TRUE(EndsWith(out, std::string("  Syntax: ") + c.shown +
                                  " -option or -switch[option]\n"
                                  "          or -switch[\"compound option\"] filenames or wild cards\n"
                                  "          TVK is a command line program, [ ] characters are not "
                                  "entered\n"
                                  "          Example: /usr/bin/tvk/tvk.lnx -c -fa -r\"h,cpp,java "
                                  "/proj\"\n"
                                  "          -hs Help syntax for operation\n"
                                  "          -hf Help manual full text\n"))
        << out;
  }
}

// With the pause flag on, the prompt text must still stay out of a report that goes to a file.
TEST(SyntaxScreen, PauseSleepsWhenTheReportIsAFile) {
  auto G = NewG();
  G->setup->syntax_pause_flag = 1;
  std::string out = SyntaxScreen(G.get());  // the report stream is a file here
  EXPECT_EQ(out.find("Press Enter"), std::string::npos);
}

TEST(SyntaxScreen, HtmlEscapesTheProgramName) {
  auto G = NewG(true);
  G->setup->prog_name = "/opt/a&b/tvk";
  std::string out = SyntaxScreen(G.get());
  EXPECT_NE(out.find("  Syntax: /opt/a&amp;b/tvk -option"), std::string::npos);
}

// ---- Syntax list ----

TEST(SyntaxList, QuotedLines) {
  std::string out = Display(ShowAllSyntax, false, "/bin/tvk");
  // rfind with position 0 can match only at the very start, so this is a starts-with test.
  EXPECT_EQ(out.rfind("  Syntax: /bin/tvk -switch or -switch[option] or \n"
                      "          -switch[\"compound option\"] filenames or wild cards\n"
                      "          [ ] characters are not entered\n",
                      0),
            0u);
  // The leading newline in the pattern fixes the indentation exactly; one blank more or less would
  // not match.
  EXPECT_NE(out.find("\n          -b Benchmark processing performance\n"), std::string::npos);
  EXPECT_NE(out.find("\n             -Dt  Remove tabs \\t\n"), std::string::npos);
  EXPECT_TRUE(EndsWith(out, "\n          -y Display configuration parameters, export tvk.cfg\n\n"));
}

// The switch lines, ten blanks deep, in the documented order.
TEST(SyntaxList, SwitchOrder) {
  std::string switches;
  for (const std::string& line : Lines(Display(ShowAllSyntax))) {
    // Ten blanks and the dash fill indexes 0 to 10, the letter is at 11, and 12 must be a blank or
    // a quote. That drops the "-switch[" line of the header, which has 'w' at 12. The size test
    // keeps index 12 in range.
    if (line.size() > 12 && line.compare(0, 11, "          -") == 0 &&
        (line[12] == ' ' || line[12] == '"')) {
      switches += line[11];
    }
  }
  EXPECT_EQ(switches, "AabCcDdEeFfHhiklmnNoOprRsSTvuwXxy");
}

// The modifier lines of a switch, thirteen blanks deep, in the documented order.
std::string Modifiers(const std::string& text, char sw) {
  std::string found;
  const std::string head = std::string(13, ' ') + "-" + sw;
  for (const std::string& line : Lines(text)) {
    if (line.compare(0, head.size(), head) != 0) continue;
    // With no further blank, end is npos and substr stops at the end of the line.
    size_t end = line.find(' ', head.size());
    found += line.substr(head.size(), end - head.size()) + "|";
  }
  return found;
}

TEST(SyntaxList, ModifierOrder) {
  const std::string out = Display(ShowAllSyntax);
  // The match is case sensitive, so 'C' and 'c' are different switches. Bare bars count lines
  // without a modifier: six for 'C', two for 'X'.
  const struct {
    char sw;
    const char* order;
  } cases[] = {
      {'D', "d|t|u|"},
      {'E', "c|C|s|"},
      {'f', "a|d|p|m|"},
      {'h', "c|f|n|p|s|"},
      {'k', "d|0|1|2|3|4|5|6|7|8|9|10|"},
      {'N', "s|v|"},
      {'R', "d|l|n|"},
      {'T', "a|d|f|i|l|L|N|o|p|q|n|s|v|w|"},
      {'w', "b|\"Create|D|d|e|\"File|\"File|g|m|n|p|r|s|v|W|\"x|"},
      {'x', "NOCONFIG|NOCOMMAND|UDQNSHOW|NOWRAP|"},
      {'C', "||||||"},
      {'X', "||"},
  };
  for (const auto& c : cases) EXPECT_EQ(Modifiers(out, c.sw), c.order) << c.sw;
  // The bare bars above say nothing about the text of those lines, so one sample of each is looked
  // up here.
  EXPECT_NE(out.find("-C -fa"), std::string::npos);
  EXPECT_NE(out.find("-X -wx"), std::string::npos);
  // The closing blank keeps "-M5 " from matching a longer number such as "-M50".
  for (const char* listing : {"-B1 ", "-M5 ", "-P55 ", "-L80 "}) {
    EXPECT_NE(out.find(std::string(13, ' ') + listing), std::string::npos) << listing;
  }
}

// ---- Help manual ----

TEST(HelpManual, SectionsInOrder) {
  const std::string out = Display(ShowHelp);
  const char* titles[] = {
      "~ TVK Help Documentation~ ",
      "~ Source Code Metrics and Analysis ~",
      "~ Program Operation ~",
      "~ Operation Step by Step ~",
      "~ Program Configuration ~",
      "~ Source File Requirements ~",
      "~ Switches and Options ~",
      "~ Files/Directories Names and Wild Cards ~",
      "~ Source Code File Input Modes ~",
      "~ Program Output Modes ~",
      "~ Program Output File Formats ~",
      "~ Run Time Switch Options ~",
  };
  size_t at = 0;
  for (const char* t : titles) {
    std::string title = t;
    // Centres on column 38 with integer division: "~ Program Operation ~" has 21 characters, so 38
    // - 10 = 28 blanks precede it. The trailing blank of the first title counts towards its
    // length. A title of 78 characters or more would wrap the unsigned subtraction.
    std::string centred = std::string(38 - title.size() / 2, ' ') + title + "\n";
    size_t found = out.find(centred, at);
    ASSERT_NE(found, std::string::npos) << t;
    // Searching on from the end of the last match is what enforces the order.
    at = found + centred.size();
  }
  // The loop has already asserted this heading, so config is a valid position, and the file name
  // must appear somewhere after it.
  size_t config = out.find("~ Program Configuration ~");
  EXPECT_NE(out.find("tvk.cfg", config), std::string::npos);
}

TEST(HelpManual, EntriesInOrderWithRuleAndSwitchLine) {
  const std::string out = Display(ShowHelp);
  // `head` is only the start of the switch line; the line may go on, but not with a blank.
  const struct {
    const char* title;
    const char* head;
  } entries[] = {
      {"  * Allocation/De-allocation of Memory Mode", "  -a"},
      {"  * Benchmark Mode", "  -b"},
      {"  * CSV File Output Format", "  -C"},
      {"  * Complexity Mode", "  -c"},
      {"  De-Character Source Files", "  -D"},
      {"  Deterministic Mode", "  -d"},
      {"  Extract Strings or Comments from Source Code", "  -E"},
      {"  * Estimation Analysis Based on LOC and Complexity", "  -e"},
      {"  * File List Mode", "  -F"},
      {"  * Function Analysis Mode", "  -f"},
      {"  * HTML Output Mode", "  -H"},
      {"  Help Mode", "  -h"},
      {"  * Inheritance Tree Generation", "  -i"},
      {"  * Key for Report Sorting", "  -k"},
      {"  * List Function Name Mode", "  -l"},
      {"  * Macro Mode", "  -m"},
      {"  * Quality Notice Format Mode", "  -N"},
      {"  * Quality Notice Mode", "  -n"},
      {"  * Output Report to a file", "  -O"},
      {"  * Object Class/Struct Metrics", "  -o"},
      {"  Print Format, Code Listing Mode", "  -p"},
      {"  * Read File Processing Options", "  -R"},
      {"  * Recursive Descent Mode", "  -r"},
      {"  * Summary Mode", "  -s"},
      {"  String Title", "  -S"},
      {"  * Totals Only Mode", "  -T"},
      {"  * Verbose Mode", "  -v"},
      {"  Work Analysis Based on Baseline Metric Differentials", "  -w<mode>"},
      {"  * XML File Output Format", "  -X"},
      {"  Extended Option Mode", "  -x"},
      {"  TVK Configuration Parameters", "  -y"},
  };
  const std::string rule = "  " + std::string(72, '-') + "\n";
  // Starting at the last section heading keeps earlier mentions of the same titles from matching.
  size_t at = out.find("~ Run Time Switch Options ~");
  ASSERT_NE(at, std::string::npos);
  for (const auto& e : entries) {
    // The pattern spans the title line, the dashed rule and the start of the switch line, so
    // nothing may stand between them.
    const std::string title = std::string("\n") + e.title + "\n" + rule + e.head;
    size_t found = out.find(title, at);
    ASSERT_NE(found, std::string::npos) << e.title;
    size_t line_end = out.find('\n', found + title.size());
    // The match ends just after `head`, so stepping back by its length gives the switch line from
    // its first column. The search for a blank then starts at 2 to pass over the indentation.
    const std::string head_line = out.substr(found + title.size() - strlen(e.head),
                                             line_end - (found + title.size() - strlen(e.head)));
    // The switch stands on a line of its own, followed by an empty line.
    EXPECT_EQ(head_line.find(' ', 2), std::string::npos) << head_line;
    EXPECT_EQ(out.compare(line_end, 2, "\n\n"), 0) << e.title;
    at = found + title.size();
  }
  EXPECT_NE(out.find("  -w<mode>\n\n"), std::string::npos);
}

// ---- HTML ----

// No markup in the display bodies: every '<' and '&' is escaped.
void ExpectNoRawMarkup(const std::string& body) {
  for (size_t i = 0; i < body.size(); ++i) {
    ASSERT_NE(body[i], '<') << body.substr(i, 40);
    ASSERT_NE(body[i], '>') << body.substr(i > 40 ? i - 40 : 0, 60);
    if (body[i] == '&') {
      // Only these four entities are accepted; any other, numeric ones included, fails. Near the
      // end of the text compare() uses the characters that are left, so a truncated entity fails
      // too.
      bool entity = body.compare(i, 4, "&lt;") == 0 || body.compare(i, 4, "&gt;") == 0 ||
                    body.compare(i, 5, "&amp;") == 0 || body.compare(i, 6, "&apos;") == 0;
      ASSERT_TRUE(entity) << body.substr(i, 20);
    }
  }
}

TEST(HelpHtml, BodiesAreEscaped) {
  std::string list = Display(ShowAllSyntax, true);
  ExpectNoRawMarkup(list);
  std::string manual = Display(ShowHelp, true);
  // The check of the manual starts at its first title; anything printed before that is left out,
  // whereas the list is checked whole.
  size_t body = manual.find("~ TVK Help Documentation~ ");
  ASSERT_NE(body, std::string::npos);
  ExpectNoRawMarkup(manual.substr(body));
  EXPECT_NE(manual.find("  -w&lt;mode&gt;\n\n"), std::string::npos);
  // The text form is unchanged.
  EXPECT_NE(Display(ShowHelp).find("  -w<mode>\n\n"), std::string::npos);
}

// The bodies inside a minimal XHTML page pass an XML parser.
TEST(HelpHtml, BodiesAreWellFormedInsideAPage) {
  if (system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint missing";
  std::string manual = Display(ShowHelp, true);
  std::string body = Display(ShowAllSyntax, true) +
                     manual.substr(manual.find("~ TVK Help Documentation~ "));
  // The process id keeps test processes running at the same time from writing to the same page.
  const std::string path = std::string(testing::TempDir()) + "tvk_help_page." + std::to_string(getpid()) + ".xhtml";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The body is passed as an argument, not as the format, so percent signs in the help text are
  // printed as they are.
  fprintf(f, "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><pre>%s</pre></body></html>",
          body.c_str());
  // Closing flushes the buffered text, which has to happen before xmllint reads the file.
  fclose(f);
  // xmllint exits with 0 only if the page parses. EXPECT rather than ASSERT lets the test go on to
  // remove the file after a failure.
  EXPECT_EQ(system(("xmllint --noout '" + path + "'").c_str()), 0);
  remove(path.c_str());
}

}  // namespace
