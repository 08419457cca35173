// The line parser: line classes, counters, the code/string/comment split,
// lexical state across lines and files, and the -d and -wD listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "app/app.h"
#include "core/core.h"
#include "test_files.h"

namespace {

// NewG and RunFile turn one of these into the five language flags of the context, exactly one of
// which is then set.
enum Lang { kC, kCpp, kJava, kCSharp, kOther };

// The expected figures below depend on these settings: with a tab width of 2, the line "\tif
// (a)\t{" has a white count of 2 + 1 + 2 = 5. The HTML colour shows up again in the text of the
// escaped listing.
testfiles::GPtr NewG(Lang lang = kC) {
  testfiles::GPtr G = testfiles::NewDefaultG();
  G->setup->tab_width = 2;
  G->setup->max_line_length = 80;
  G->setup->html_line_color = "#000080";
  G->lang_c = lang == kC;
  G->lang_cpp = lang == kCpp;
  G->lang_java = lang == kJava;
  G->lang_csharp = lang == kCSharp;
  G->lang_other = lang == kOther;
  G->lang = LanguageTraitsOf(G.get());
  return G;
}

// Hands the lines straight to ParseLine, without the driver's loop. Numbering goes on from
// G->line_no, so several calls on one context read as one file.
void Feed(GlobalData* G, const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    char buf[kLineBufferSize] = {};
    // Strictly less, so at least one zero byte of the buffer stays behind the text as its
    // terminator. A failure leaves only this function; the calling test goes on.
    ASSERT_LT(text.size(), sizeof buf);
    memcpy(buf, text.data(), text.size());
    G->line_no += 1;
    ParseLine(buf, G->line_no, G);
  }
}

// What the parser writes to the report stream over the lines.
std::string Listing(GlobalData* G, const std::vector<std::string>& lines) {
  return testfiles::CaptureReport([&] { Feed(G, lines); });
}

// The per-line buffers, as the debug dump at the end of each line shows them.
struct Split {
  // Character literals stay in code, strings keep their quotes and comments their markers. For "c
  // = '\"';" the whole line is code and strings is empty.
  std::string code, strings, comments;
};

// Parses the lines in a new context with the debug dump on and reads the buffers back from the
// printed text, because they are empty again once ParseLine returns. The result has one entry for
// each dumped line, in order.
std::vector<Split> SplitsOf(Lang lang, const std::vector<std::string>& lines) {
  auto G = NewG(lang);
  G->setup->debug_flag = 1;
  std::string text = Listing(G.get(), lines);
  std::vector<Split> out;
  // Returns what follows the tag up to the line feed and moves pos there, so the fields must be
  // asked for in the order in which the dump prints them. The tag has to be present after pos.
  auto field = [&](size_t& pos, const char* tag) {
    size_t at = text.find(tag, pos);
    size_t start = at + strlen(tag);
    size_t end = text.find('\n', start);
    pos = end;
    return text.substr(start, end - start);
  };
  size_t pos = 0;
  // Searches for the tag instead of counting lines, since dispatch traces may stand between the
  // dumps of two lines.
  while ((pos = text.find("*** Line   : ", pos)) != std::string::npos) {
    Split s;
    s.code = field(pos, "*** Code   : ");
    s.strings = field(pos, "*** String : ");
    s.comments = field(pos, "*** Comment: ");
    out.push_back(s);
  }
  return out;
}

struct Counts {
  int64_t loc, blank, comment, brace_lines, paren_lines, statements, white, chars;
};

Counts CountsOf(const GlobalData* G) {
  return {G->loc_count,   G->blank_count,     G->comment_count, G->brace_lines,
          G->paren_lines, G->statement_count, G->white_count,   G->char_count};
}

struct ClassCase {
  const char* name;
  Lang lang;
  std::vector<std::string> lines;
  Counts want;
  // The split of the last line.
  Split last;
};

// A case shows as its name in test listings (not as a dump of its bytes).
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

// A test name made of a case's name: letters and digits kept, every other
// character an underscore.
template <typename Case>
std::string CaseTestName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    // The cast matters for bytes of 0x80 and above, since isalnum is undefined for negative
    // values. Names that differ only in punctuation would come out the same, and googletest wants
    // them unique within a suite.
    name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

// loc, blank, comment, brace_lines, paren_lines, statements, white, chars
const ClassCase kClassCases[] = {
    {"comment markers inside a string", kC, {"x = \"/* no */ // no\";\n"},
     {1, 0, 0, 0, 0, 1, 6, 21}, {"x = ;", "\"/* no */ // no\"", ""}},
    {"quotes and slashes inside character literals", kC, {"c = '\"'; d = '/'; e = '*';\n"},
     {1, 0, 0, 0, 0, 3, 8, 26}, {"c = '\"'; d = '/'; e = '*';", "", ""}},
    {"escaped quote inside a string", kC, {"s = \"a\\\"b\"; t = 1;\n"},
     {1, 0, 0, 0, 0, 2, 5, 18}, {"s = ; t = 1;", "\"a\\\"b\"", ""}},
    {"string ending in an escaped backslash", kC, {"s = \"a\\\\\"; t = 2;\n"},
     {1, 0, 0, 0, 0, 2, 5, 17}, {"s = ; t = 2;", "\"a\\\\\"", ""}},
    {"comment opened by /*/ stays open", kC, {"/*/ still open\n", "end */ x = 1;\n"},
     {1, 0, 2, 0, 0, 1, 6, 27}, {" x = 1;", "", "end */"}},
    {"*/ at the start of a line", kC, {"/* open\n", "*/ int y;\n"},
     {1, 0, 2, 0, 0, 1, 3, 16}, {" int y;", "", "*/"}},
    {"block comment then a declaration", kC, {"/* c */ int a;\n"},
     {1, 0, 1, 0, 0, 1, 4, 14}, {" int a;", "", "/* c */"}},
    {"line comment continued by a backslash and trailing blanks", kCpp,
     {"// note \\  \n", "still comment\n"},
     {0, 0, 2, 0, 0, 0, 5, 24}, {"", "", "still comment"}},
    {"define continued by a backslash and a tab", kC, {"#define X 1 \\\t\n", "  + 2\n"},
     {2, 0, 0, 0, 0, 0, 8, 19}, {"  + 2", "", ""}},
    {"lone braces and parentheses beside comments", kC,
     {"{ /* open */\n", "}  // close\n", "(\n", ");\n", ") /* p */\n", "} else {\n", "f(\n"},
     {7, 0, 3, 2, 3, 1, 11, 45}, {"f(", "", ""}},
    {"brace and semicolon", kC, {"};\n"}, {1, 0, 0, 1, 0, 1, 0, 2}, {"};", "", ""}},
    {"CR LF line ends", kC, {"int a;\r\n", "\r\n"}, {1, 1, 0, 0, 0, 1, 1, 6}, {"", "", ""}},
    {"carriage return inside a line", kC, {"a\rb;\n"}, {1, 0, 0, 0, 0, 1, 0, 4}, {"a\rb;", "", ""}},
    {"bytes of 0x80 and above are blank", kC, {"\xC3\xA9 \xE9\n", "x = \xE9;\n", "// \xE9\n"},
     {1, 1, 1, 0, 0, 1, 4, 14}, {"", "", "// \xE9"}},
    {"blank lines inside a block comment", kC, {"/*\n", "   \t \n", "\n", "*/\n"},
     {0, 2, 2, 0, 0, 0, 6, 9}, {"", "", "*/"}},
    {"a lone slash", kC, {"/\n"}, {0, 0, 0, 0, 0, 0, 0, 1}, {"/", "", ""}},
    {"division and pointer stars", kC, {"a = b / c * *d;\n"},
     {1, 0, 0, 0, 0, 1, 6, 15}, {"a = b / c * *d;", "", ""}},
    {"comment closed and a line comment after it", kCpp, {"x; /* a *//b\n"},
     {1, 0, 1, 0, 0, 1, 3, 12}, {"x; /b", "", "/* a */"}},
    {"Other language: classes only", kOther, {"int a; { ( } )\n", "// c\n", "\n"},
     {1, 1, 1, 0, 0, 0, 6, 18}, {"", "", ""}},
    {"C# verbatim string of one backslash", kCSharp, {"s = @\"\\\"; t = \"x\";\n"},
     {1, 0, 0, 0, 0, 2, 5, 18}, {"s = @; t = ;", "\"\\\"\"x\"", ""}},
    {"for header: two statements", kC, {"for (i = 0; i < n; i++) x++;\n"},
     {1, 0, 0, 0, 0, 3, 8, 28}, {"for (i = 0; i < n; i++) x++;", "", ""}},
    {"tabs count the tab width", kC, {"\tif (a)\t{\n"}, {1, 0, 0, 0, 0, 0, 5, 9},
     {"\tif (a)\t{", "", ""}},
};

class LineClasses : public testing::TestWithParam<ClassCase> {};

// Each case is parsed twice: here for the counts with the debug dump off, then by SplitsOf in a
// context of its own for the buffers.
TEST_P(LineClasses, CountsAndSplit) {
  const ClassCase& c = GetParam();
  auto G = NewG(c.lang);
  Feed(G.get(), c.lines);
  Counts got = CountsOf(G.get());
  EXPECT_EQ(got.loc, c.want.loc) << "loc";
  EXPECT_EQ(got.blank, c.want.blank) << "blank";
  EXPECT_EQ(got.comment, c.want.comment) << "comment";
  EXPECT_EQ(got.brace_lines, c.want.brace_lines) << "brace_lines";
  EXPECT_EQ(got.paren_lines, c.want.paren_lines) << "paren_lines";
  EXPECT_EQ(got.statements, c.want.statements) << "statements";
  EXPECT_EQ(got.white, c.want.white) << "white";
  EXPECT_EQ(got.chars, c.want.chars) << "chars";
  std::vector<Split> splits = SplitsOf(c.lang, c.lines);
  // Besides checking for one dump per line, this keeps back() below from being called on an empty
  // vector.
  ASSERT_EQ(splits.size(), c.lines.size());
  EXPECT_EQ(splits.back().code, c.last.code);
  EXPECT_EQ(splits.back().strings, c.last.strings);
  EXPECT_EQ(splits.back().comments, c.last.comments);
  // The buffers are empty again after every line.
  EXPECT_EQ(G->line_code_len + G->line_strings_len + G->line_comments_len, 0);
  // The OR is 0 only if all three buffers begin with a terminator, so the text is gone as well as
  // the lengths.
  EXPECT_EQ(G->line_code[0] | G->line_strings[0] | G->line_comments[0], 0);
}

// Test listings (ctest -N, the run's lines) name each case.
TEST(LineClassesTable, CasesPrintAsTheirNames) {
  for (const ClassCase& c : kClassCases) EXPECT_EQ(testing::PrintToString(c), c.name);
}

// ValuesIn makes one test of each row, so a new row in the table needs no other change than a name
// of its own.
INSTANTIATE_TEST_SUITE_P(Table, LineClasses, testing::ValuesIn(kClassCases),
                         CaseTestName<ClassCase>);

TEST(LineParser, StateAcrossLines) {
  auto G = NewG(kC);
  Feed(G.get(), {"x = \"abc\\\n"});  // a string continued by a backslash
  // The backslash before the line feed is what keeps the string open; without it the string would
  // end with the line.
  EXPECT_EQ(G->in_string, 1);
  EXPECT_EQ(G->string_continues, 1);
  EXPECT_EQ(G->continuation_count, 1);
  Feed(G.get(), {"def\"; y = 1;\n"});
  EXPECT_EQ(G->in_string, 0);
  // The string is counted once, on the line that closes it. Both statements come from this line
  // too, from the ';' after the quote and the one after "y = 1".
  EXPECT_EQ(G->string_count, 1);
  EXPECT_EQ(G->statement_count, 2);
  // An apostrophe continued by a backslash keeps the character literal open.
  Feed(G.get(), {"c = 'a\\\n"});
  EXPECT_EQ(G->in_char_literal, 1);
  // This line has neither a closing apostrophe nor a backslash at its end, so the open literal
  // ends here and the next line begins in code.
  Feed(G.get(), {"d; // x\n"});
  EXPECT_EQ(G->comment_count, 0);  // "//" inside the open literal is no comment
  // One never closed ends with its line.
  Feed(G.get(), {"c = 'a;\n"});
  EXPECT_EQ(G->in_char_literal, 0);
  Feed(G.get(), {"d; // x\n"});
  EXPECT_EQ(G->comment_count, 1);
}

// ---- Literals as each language writes them ----

struct LiteralCase {
  const char* name;
  Lang lang;
  std::vector<std::string> lines;
  int64_t strings;     // string literals closed
  int64_t statements;  // ';' in code
  int64_t comments;    // comment lines
  bool open;           // a string or character literal open after the last line
  // When a literal began on an earlier line, its closing quote lands in code: for the last line
  // "end\"; t;" the code is "\"; t;" and the strings are "end".
  Split last;          // the split of the last line
};

// googletest finds this through the namespace of LiteralCase, so it has to stay in the same
// namespace as the type.
void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }

// The counts show where a literal was taken to end. In the row with FOOR, the string "(x" closes
// at the second quote, the ')' is code, and the third quote opens a string that swallows the ';'
// and ends with the line. That makes one string closed, no statement and nothing open.
const LiteralCase kLiteralCases[] = {
    // C++ raw strings: one literal, across lines, whatever they hold.
    {"raw string holding quotes and comment markers", kCpp,
     {"a = R\"(he said \"hi\" /* no */ // no)\"; b = 1;\n"}, 1, 2, 0, false,
     {"a = R; b = 1;", "\"(he said \"hi\" /* no */ // no)\"", ""}},
    {"raw string over lines with a delimiter", kCpp,
     {"a = R\"xy(\n", "  it's \" and /* and )\" not the end;\n", ")xy\"; b;\n"}, 1, 2, 0, false,
     {"\"; b;", ")xy", ""}},
    {"raw string open at the end of its line", kCpp, {"a = u8R\"--(first\n"}, 0, 0, 0, true,
     {"a = u8R", "\"--(first", ""}},
    {"raw string prefixes", kCpp, {"a = LR\"(\")\"; b = uR\"(')\"; c = UR\"(\\)\";\n"}, 3, 3, 0,
     false, {"a = LR; b = uR; c = UR;", "\"(\")\"\"(')\"\"(\\)\"", ""}},
    // A blank cannot stand in a delimiter: an ordinary string.
    {"blank where the delimiter would be", kCpp, {"a = R\"a b(\"; c;\n"}, 1, 2, 0, false,
     {"a = R; c;", "\"a b(\"", ""}},
    // A name ending in R before a quote is no raw-string prefix.
    {"quote after a longer name", kCpp, {"a = FOOR\"(x\")\";\n"}, 1, 0, 0, false,
     {"a = FOOR)", "\"(x\"\";", ""}},
    {"ordinary string with an escaped quote", kCpp, {"a = \"x\\\"y\"; b = 'c';\n"}, 1, 2, 0, false,
     {"a = ; b = 'c';", "\"x\\\"y\"", ""}},
    // C# verbatim strings: a doubled quote is a quote, a backslash escapes nothing.
    {"verbatim string ending in a backslash", kCSharp, {"p = @\"C:\\dir\\\"; q = 1;\n"}, 1, 2, 0,
     false, {"p = @; q = 1;", "\"C:\\dir\\\"", ""}},
    {"verbatim string with doubled quotes", kCSharp, {"s = @\"say \"\"hi\"\"\"; t = 2;\n"}, 1, 2, 0,
     false, {"s = @; t = 2;", "\"say \"\"hi\"\"\"", ""}},
    {"verbatim string over lines", kCSharp,
     {"s = @\"first\n", "it's // no; \"\" more\n", "end\"; t;\n"},
     1, 2, 0, false, {"\"; t;", "end", ""}},
    {"interpolated verbatim strings", kCSharp, {"a = $@\"x\\\"; b = @$\"{y}\\\";\n"}, 2, 2, 0,
     false,
     {"a = $@; b = @$;", "\"x\\\"\"{y}\\\"", ""}},
    {"C# ordinary string with an escaped quote", kCSharp, {"a = \"x\\\"y\"; b = 1;\n"}, 1, 2, 0,
     false, {"a = ; b = 1;", "\"x\\\"y\"", ""}},
    // Java text blocks.
    {"text block", kJava,
     {"s = \"\"\"\n", "  it's a \"block\" // no;\n", "  \\\"\"\" still\n", "  \"\"\"; t;\n"},
     1, 2, 0, false, {"\"\"\"; t;", "  ", ""}},
    {"empty Java string and a quote", kJava, {"a = \"\" + \"b\"; c = 1;\n"}, 2, 2, 0, false,
     {"a =  + ; c = 1;", "\"\"\"b\"", ""}},
    // C++14 digit separators open no character literal.
    {"digit separators", kCpp, {"a = 0b0111'1110 + 1'000'000 + 0xFF'FF + 1.5'0; b;\n"}, 0, 2, 0,
     false, {"a = 0b0111'1110 + 1'000'000 + 0xFF'FF + 1.5'0; b;", "", ""}},
    {"character literals beside numbers", kCpp, {"a = u8'a' + L'b' + f(1,'c'); b;\n"}, 0, 2, 0,
     false, {"a = u8'a' + L'b' + f(1,'c'); b;", "", ""}},
    // A literal that no raw, verbatim or backslash form continues ends with its line.
    {"apostrophe on an #error line", kC, {"#error don't build\n", "int x; // c\n"}, 0, 1, 1, false,
     {"int x; ", "", "// c"}},
    {"string never closed", kC, {"a = \"abc;\n", "b; // c\n"}, 0, 1, 1, false, {"b; ", "", "// c"}},
    {"string continued by a backslash", kC, {"a = \"ab\\\n", "c;\"; d;\n"}, 1, 2, 0, false,
     {"\"; d;", "c;", ""}},
    {"a Java backslash continues nothing", kJava, {"a = \"ab\\\n", "c; d;\n"}, 0, 2, 0, false,
     {"c; d;", "", ""}},
};

class Literals : public testing::TestWithParam<LiteralCase> {};

// Three contexts read the same lines: G for the counts, one inside SplitsOf for the buffers, and R
// for the plain path. None sees the state of another.
TEST_P(Literals, AsTheLanguageWritesThem) {
  const LiteralCase& c = GetParam();
  auto G = NewG(c.lang);
  Feed(G.get(), c.lines);
  EXPECT_EQ(G->string_count, c.strings) << "strings";
  EXPECT_EQ(G->statement_count, c.statements) << "statements";
  EXPECT_EQ(G->comment_count, c.comments) << "comments";
  EXPECT_EQ(G->in_string || G->in_char_literal, c.open) << "open";
  std::vector<Split> splits = SplitsOf(c.lang, c.lines);
  ASSERT_EQ(splits.size(), c.lines.size());
  EXPECT_EQ(splits.back().code, c.last.code);
  EXPECT_EQ(splits.back().strings, c.last.strings);
  EXPECT_EQ(splits.back().comments, c.last.comments);
  // The plain path reads them the same.
  auto R = NewG(c.lang);
  // Feed calls ParseLine, so the plain path needs its own loop, with the same zeroed buffer and
  // the same line numbers.
  for (const std::string& text : c.lines) {
    char buf[kLineBufferSize] = {};
    memcpy(buf, text.data(), text.size());
    R->line_no += 1;
    ParseLineReference(buf, R->line_no, R.get());
  }
  EXPECT_EQ(R->string_count, c.strings);
  EXPECT_EQ(R->statement_count, c.statements);
}

INSTANTIATE_TEST_SUITE_P(Table, Literals, testing::ValuesIn(kLiteralCases),
                         CaseTestName<LiteralCase>);

// A raw string's delimiter and an open verbatim string end with their file.
TEST(Literals, NothingLeaksIntoTheNextFile) {
  auto G = NewG(kCpp);
  Feed(G.get(), {"a = R\"abc(\n"});
  EXPECT_EQ(G->lex.string_kind, LexicalState::kRawString);
  // The delimiter is "abc", the text between the quote and the parenthesis.
  EXPECT_EQ(G->lex.raw_delim_len, 3);
  ResetState(G.get());
  // The language is set again after ResetState, and the traits after the flag, as they are for
  // each new file here.
  G->lang_cpp = 1;
  G->lang = LanguageTraitsOf(G.get());
  EXPECT_EQ(G->lex.string_kind, LexicalState::kPlainString);
  EXPECT_EQ(G->lex.raw_delim_len, 0);
  // The comment holds the very text that would close the earlier raw string. Had the string stayed
  // open, everything up to that quote would be literal text and no comment would be counted.
  Feed(G.get(), {"b = \"x\"; // )abc\"\n"});
  EXPECT_EQ(G->string_count, 1);
  EXPECT_EQ(G->comment_count, 1);
}

// The pieces of an over-long line that the driver does not analyse still
// open and close literals and comments for the piece it does.
TEST(Literals, SkimmedPiecesCarryTheState) {
  auto G = NewG(kJava);
  char piece[] = "{\"a\", \"b } /* c";
  SkimLinePiece(piece, G.get());
  EXPECT_EQ(G->in_string, 1);
  EXPECT_EQ(G->string_count, 0);  // nothing is counted
  EXPECT_EQ(G->closebrace_count, 0);
  EXPECT_EQ(G->lex.piece_braces, 1);
  // The '}' of the piece's '{' closes nothing; the braces of the rest count.
  char rest[] = " d\"}, x; {y;} // e\n";
  ParseLine(rest, 1, G.get());
  EXPECT_EQ(G->string_count, 1);
  EXPECT_EQ(G->statement_count, 2);
  EXPECT_EQ(G->comment_count, 1);
  EXPECT_EQ(G->openbrace_count, 1);
  EXPECT_EQ(G->closebrace_count, 1);
  EXPECT_EQ(G->lex.piece_braces, 0);
  // Two parentheses open and one closes, which leaves 1 in piece_parens. In the next piece the
  // first ')' answers it, so only the pair of "g(e)" is counted.
  char call[] = "f(a, (b), \"c";
  SkimLinePiece(call, G.get());
  EXPECT_EQ(G->lex.piece_parens, 1);
  char end[] = "d\"); g(e);\n";
  ParseLine(end, 2, G.get());
  EXPECT_EQ(G->open_paren_count, 1);
  EXPECT_EQ(G->close_paren_count, 1);
  auto H = NewG(kC);
  // The quotes stand inside the comment and open nothing. The ';' before it is in the skimmed
  // piece and is not counted, so the one statement found later is "y;".
  char open[] = "x = 1; /* a '\"";
  SkimLinePiece(open, H.get());
  EXPECT_EQ(H->in_block_comment, 1);
  char close[] = "*/ y;\n";
  ParseLine(close, 1, H.get());
  EXPECT_EQ(H->in_block_comment, 0);
  EXPECT_EQ(H->statement_count, 1);
  char raw[] = "s = R\"-(";
  auto K = NewG(kCpp);
  SkimLinePiece(raw, K.get());
  EXPECT_EQ(K->lex.string_kind, LexicalState::kRawString);
  // The delimiter is "-", so the first ")\"" is still text of the raw string and only ")-\"" ends
  // it. The two ';' after that are the statements.
  char close_raw[] = ")\" )-\"; t;\n";
  ParseLine(close_raw, 1, K.get());
  EXPECT_EQ(K->in_string, 0);
  EXPECT_EQ(K->statement_count, 2);
}

TEST(LineParser, CommentRunAndFallThrough) {
  auto G = NewG(kC);
  Feed(G.get(), {"int a;\n"});
  EXPECT_EQ(G->comment_before_decl, 1);  // first line of the file
  Feed(G.get(), {"\n"});
  EXPECT_EQ(G->comment_before_decl, 0);
  Feed(G.get(), {"/* fall through */\n", "x; // drop thru\n", "// falls through\n"});
  // The middle line has code before its comment and still extends the run, which makes three
  // lines.
  EXPECT_EQ(G->comment_run, 3);
  EXPECT_EQ(G->fall_through, 2);
  EXPECT_EQ(G->comment_before_decl, 1);
  // A line of blanks alone is enough to end the run.
  Feed(G.get(), {"  \n"});
  EXPECT_EQ(G->comment_run, 0);
}

// The comment and the empty line leave the stored text alone, and it keeps its line feed.
TEST(LineParser, PrevFuncNameHoldsTheLastCodeLine) {
  auto G = NewG(kC);
  Feed(G.get(), {"int main\n", "// comment\n", "\n"});
  EXPECT_STREQ(G->prev_func_name, "int main\n");
}

TEST(LineParser, KeyStringAndStaticBraceOnNextLine) {
  auto G = NewG(kJava);
  G->setup->key_string_flag = 1;
  G->setup->key_string = "Copyright";
  G->static_brace_next = 1;
  // The expected scope of 2 is 3 open minus 1 closed, the depth before this line's own '{' is
  // added.
  G->openbrace_count = 3;
  G->closebrace_count = 1;
  // (No ';' on the line: a statement's end closes the static block.)
  Feed(G.get(), {"  /* c */ { x // Copyright\n"});
  EXPECT_EQ(G->key_string_found, 1);
  EXPECT_EQ(G->static_block, 1);
  EXPECT_EQ(G->static_brace_next, 0);
  EXPECT_EQ(G->static_block_scope, 2);
  auto H = NewG(kJava);
  H->static_brace_next = 1;
  // Here the brace stands in a comment, so it does not count as the one being waited for.
  Feed(H.get(), {"  // {\n"});
  EXPECT_EQ(H->static_brace_next, 1);  // a failed search keeps waiting
}

TEST(LineParser, UnbalancedClosersAreResynchronised) {
  auto G = NewG(kC);
  // The first two lines each hold a closer with no opener. Their surplus is dropped: otherwise the
  // pair on the third line would leave two closed parentheses against one open.
  Feed(G.get(), {"a);\n", "}\n", "(b);\n"});
  EXPECT_EQ(G->open_paren_count, 1);
  EXPECT_EQ(G->close_paren_count, 1);
  EXPECT_EQ(G->openbrace_count, 0);
  EXPECT_EQ(G->closebrace_count, 0);
  EXPECT_EQ(G->local_paren, 0);
}

// Lines longer than the buffer the driver gives are cut, never overrun.
TEST(LineParser, OverlongTextIsCut) {
  std::string big(5000, 'x');
  big += "\n";
  auto G = NewG(kC);
  ParseLine(big.data(), 1, G.get());
  // The text is 5001 characters with its line feed. What is kept fills the buffer up to its
  // terminator, and the cut falls before the line feed, so each character kept is an x and is
  // counted.
  EXPECT_EQ(G->char_count, kLineBufferSize - 1);
  EXPECT_EQ(G->loc_count, 1);
  EXPECT_EQ(strlen(G->prev_func_name), static_cast<size_t>(kLineBufferSize - 1));
}

// ---- Listings ----

TEST(Listings, LocTypesText) {
  // Code that ends a statement is listed as Logical, "(x)" has no ';' and is only Effective, and a
  // lone brace is Non-Effective. A line with nothing but a comment gets no LOC label.
  auto G = NewG(kC);
  G->setup->deterministic_flag = 1;
  EXPECT_EQ(Listing(G.get(), {"int a; /* c */\n", "\n", "}\n", "(x)\n", "/* a\n", "  b */\n"}),
            "\n  Line 1: int a; /* c */\n  LOC Type(s): LOC Effective Logical C Comment\n"
            "\n  Line 2: \n  LOC Type(s): Blank\n"
            "\n  Line 3: }\n  LOC Type(s): LOC Non-Effective\n"
            "\n  Line 4: (x)\n  LOC Type(s): LOC Effective\n"
            "\n  Line 5: /* a\n  LOC Type(s): C Comment\n"
            "\n  Line 6:   b */\n  LOC Type(s): C Comment\n");
}

TEST(Listings, LocTypesCommentKindsByLanguage) {
  struct {
    Lang lang;
    const char* block;
    const char* line;
  } rows[] = {{kCpp, " C++ (C Style) Comment", " C++ Comment"},
              {kJava, " Java (C-Style) Comment", " Java Comment"},
              {kCSharp, " C# (C Style) Comment", " C# Comment"},
              {kC, " C Comment", " C++ Comment"}};
  for (const auto& r : rows) {
    auto G = NewG(r.lang);
    G->setup->deterministic_flag = 1;
    EXPECT_EQ(Listing(G.get(), {"/**/\n", "//\n"}),
              std::string("\n  Line 1: /**/\n  LOC Type(s):") + r.block +
                              "\n\n  Line 2: //\n  LOC Type(s):" + r.line + "\n");
  }
}

// The leading blank and tab are dropped in HTML, and '<', '&' and the apostrophe become entities.
// The closing font tag comes after the source line's own line feed.
TEST(Listings, LocTypesHtmlIsEscaped) {
  auto G = NewG(kC);
  G->setup->deterministic_flag = 1;
  G->setup->html_flag = 1;
  EXPECT_EQ(Listing(G.get(), {" \tif (a < b && c) x = '<';\n"}),
            "\n  <b>Line</b> 1: <font color=\"#000080\">if (a &lt; b &amp;&amp; c) x = &apos;&lt;&apos;;\n"
            "</font>  <b>LOC Type(s)</b>: LOC Effective Logical\n");
}

// One capture covers both contexts: a file of the Other language with one switch on, and a C file
// with both on. Neither may write anything.
TEST(Listings, LocTypesNotForOtherFilesNorWithBothSwitches) {
  auto G = NewG(kOther);
  G->setup->deterministic_flag = 1;
  auto H = NewG(kC);
  H->setup->deterministic_flag = 1;
  H->setup->dif_deterministic_flag = 1;
  EXPECT_EQ(testfiles::CaptureReport([&] { Feed(G.get(), {"x;\n"});
  Feed(H.get(), {"x;\n"}); }), "");
}

TEST(Listings, DifferentialText) {
  auto G = NewG(kC);
  G->setup->dif_deterministic_flag = 1;
  G->setup->ignore_diff_blank_lines = 0;
  G->setup->ignore_diff_white_space = 0;
  G->file_name = "src/a.c";
  EXPECT_EQ(Listing(G.get(), {"ab\n", "\n", "x; // c\n", "/* c */\n", "{\n", "/\n", "f(a)\n"}),
            "\n  File: src/a.c\n"
            "  Line #  Type Differential Code      Source Code Line\n"
            "  ------------------------------------------------------------------------\n"
            "       1 |  L  146.000000000000000  | ab\n"
            "       2 |  B  0.000000000000000    | \n"
            "       3 |  g  200.792857142857144  | x; // c\n"
            "       4 |  C  123.530952380952385  | /* c */\n"
            "       5 |  N  123.000000000000000  | {\n"
            "       7 |  L  164.583333333333343  | f(a)\n");
}

// With white space ignored, "a = b;" and "a=b;" get the same code, 97 + 61/2 + 98/3 + 59/4 =
// 174.92. The blank line is left out, yet the next row keeps its own number, 3.
TEST(Listings, DifferentialCsvAndIgnoredBlanks) {
  auto G = NewG(kC);
  G->setup->dif_deterministic_flag = 1;
  G->setup->csv_flag = 1;
  G->setup->ignore_diff_blank_lines = 1;
  G->setup->ignore_diff_white_space = 1;
  G->file_name = "a.c";
  EXPECT_EQ(Listing(G.get(), {"a = b;\n", "\n", "a=b;\n"}),
            "File,a.c\nLine,Type,Code,Source\n"
            "1,G,174.916666666666657 ,a = b;\n"
            "3,G,174.916666666666657 ,a=b;\n");
}

// The code comes from the source text, not from its escaped form: '<' adds 60/2 = 30, for a total
// of 174.42. The file name is escaped as well.
TEST(Listings, DifferentialHtmlIsEscaped) {
  auto G = NewG(kC);
  G->setup->dif_deterministic_flag = 1;
  G->setup->html_flag = 1;
  G->file_name = "a&b.c";
  EXPECT_EQ(Listing(G.get(), {"a<b;\n"}),
            "\n  File: a&amp;b.c\n"
            "  Line #  Type Differential Code      Source Code Line\n"
            "  ------------------------------------------------------------------------\n"
            "       1 |  G  174.416666666666657  | a&lt;b;\n");
}

// The blank between the ';' and the comment stays in the code buffer, and the string keeps its
// quotes.
TEST(Listings, DebugDump) {
  auto G = NewG(kOther);  // no dispatch traces in Other files
  G->setup->debug_flag = 1;
  EXPECT_EQ(Listing(G.get(), {"a = \"s\"; // c\n"}),
            "*** Debug:\n*** Line   : a = \"s\"; // c\n*** Code   : a = ; \n"
            "*** String : \"s\"\n*** Comment: // c\n");
}

// ---- The per-file loop: the last line, and nothing leaking between files ----

// Runs the driver's line loop over one file and ends it as the driver does.
void RunFile(GlobalData* G, Lang lang, const std::string& content, bool finish = true) {
  // With finish false the counts stay in G for the test to read; with it true they go into the
  // totals and G is reset for another file. dir lives until the function returns, after the file
  // is closed.
  testfiles::TempDir dir;
  const std::string path = dir.File("source.c");
  testfiles::WriteFile(path, content);
  G->lang_c = lang == kC;
  G->lang_cpp = lang == kCpp;
  G->lang_java = lang == kJava;
  G->lang_csharp = lang == kCSharp;
  G->lang_other = lang == kOther;
  G->lang = LanguageTraitsOf(G);
  // Opened in binary mode, so that CR and other bytes reach the parser as they were written on any
  // platform.
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ReadSourceLines(f, G);
  fclose(f);
  if (finish) {
    AddTotal(G);
    ResetState(G);
  }
}

// The last line has no line feed in either file and must still be parsed: once as a lone brace,
// once as a comment.
TEST(PerFileLoop, LastLineWithoutLineEnd) {
  auto G = NewG(kC);
  RunFile(G.get(), kC, "int a;\n}", false);
  EXPECT_EQ(G->line_no, 2);
  EXPECT_EQ(G->loc_count, 2);
  EXPECT_EQ(G->brace_lines, 1);
  auto H = NewG(kC);
  RunFile(H.get(), kC, "x;\n// tail comment", false);
  EXPECT_EQ(H->comment_count, 1);
}

TEST(PerFileLoop, NothingLeaksIntoTheNextFile) {
  const std::string endings[] = {
      "int a;\n/* open comment\n",
      "s = \"open string\n",
      "s = \"continued \\\n",
      "c = 'x;\n",
      "#define M(a) \\\n",
      "// continued comment \\\n",
      "a = b ? \\\n",
  };
  // Each kind of leak would change a figure here: an open comment or string would swallow "int
  // b;", and a continued line comment would take in the whole first line.
  const std::string next = "int b; // tail\n\"str\"; 'q';\n{\n}\n\n";
  // The expected figures come from this same text read in an unused context, so the test compares
  // the two runs without depending on the values themselves.
  auto fresh = NewG(kC);
  RunFile(fresh.get(), kC, next, false);
  const Counts want = CountsOf(fresh.get());
  const int64_t want_strings = fresh->string_count;
  for (const std::string& first : endings) {
    // A new context for each ending, so a leak from one cannot hide or cause a failure in the
    // next.
    auto G = NewG(kC);
    RunFile(G.get(), kC, first);
    RunFile(G.get(), kC, next, false);
    Counts got = CountsOf(G.get());
    EXPECT_EQ(got.loc, want.loc) << first;
    EXPECT_EQ(got.blank, want.blank) << first;
    EXPECT_EQ(got.comment, want.comment) << first;
    EXPECT_EQ(got.brace_lines, want.brace_lines) << first;
    EXPECT_EQ(got.statements, want.statements) << first;
    EXPECT_EQ(got.white, want.white) << first;
    EXPECT_EQ(G->string_count, want_strings) << first;
    // The second file has no continued line, so any other value would be left from the first.
    // line_no likewise has to start over with the file.
    EXPECT_EQ(G->continuation_count, 0) << first;
    EXPECT_EQ(G->line_no, fresh->line_no) << first;
  }
}

}  // namespace
