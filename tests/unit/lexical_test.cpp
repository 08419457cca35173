// Lexical helpers: look-ahead, token readers, cleaners and the line fingerprint.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "analysis/analysis.h"
#include "core/core.h"

namespace {

TEST(Lexical, CharacterTests) {
  EXPECT_TRUE(isfirstchar('a'));
  EXPECT_TRUE(isfirstchar('Z'));
  EXPECT_TRUE(isfirstchar('_'));
  EXPECT_TRUE(isfirstchar('~'));
  EXPECT_FALSE(isfirstchar('1'));
  // The same byte in both forms: 0xE9 is 233 unsigned and 233 - 256 = -23 as a signed char, so the
  // answer may not depend on the signedness of char.
  EXPECT_FALSE(isfirstchar(0xE9));
  EXPECT_FALSE(isfirstchar(-23));
  EXPECT_EQ(IsUpperCase("MAX_SIZE(x)"), 0);
  // The scan ends at the newline, so the lower-case word behind it does not count.
  EXPECT_EQ(IsUpperCase("MAX_SIZE\nlower"), 1);
  EXPECT_EQ(IsUpperCase(""), 1);
  for (char c : std::string("!%&(*+,-/<=>[^dn|~")) EXPECT_TRUE(is_operator(c)) << c;
  // The explicit length of 6 keeps the closing zero byte in the string, so it is tested too.
  for (char c : std::string(" a)]0\0", 6)) EXPECT_FALSE(is_operator(c)) << c;
}

TEST(Lexical, NextChar) {
  struct {
    const char* text;
    char want;
  } rows[] = {
      {"x /* a */ {", '{'},   {"x // a", '\n'},     {"x / 2", '/'},      {"x\t \t;", ';'},
      {"x /* a", '\0'},       {"x /* a\n b */ c", '\n'}, {"x/*/ a */y", 'y'}, {"x", '\0'},
      {"", '\0'},             {"x /* a*b/c */ (", '('},
  };
  for (const auto& r : rows) EXPECT_EQ(NextChar(r.text), r.want) << r.text;
  EXPECT_EQ(NextChar(nullptr), '\0');
}

// The search covers one line: it ends at '\n', '\r', a // comment or an unclosed comment, but
// steps over a closed comment and goes on behind it.
TEST(Lexical, FindCodeChar) {
  EXPECT_EQ(FindCodeChar("if (a) // {", '{'), 0);
  EXPECT_EQ(FindCodeChar("if (a) /* x */ {", '{'), 1);
  EXPECT_EQ(FindCodeChar("{", '{'), 1);  // the start character counts
  EXPECT_EQ(FindCodeChar("a /* { */", '{'), 0);
  EXPECT_EQ(FindCodeChar("a /* { ", '{'), 0);
  EXPECT_EQ(FindCodeChar("a\n{", '{'), 0);
  EXPECT_EQ(FindCodeChar("a\r{", '{'), 0);
  EXPECT_EQ(FindCodeChar("\"{\"", '{'), 1);  // strings are not skipped
  EXPECT_EQ(FindCodeChar(nullptr, '{'), 0);
}

TEST(Lexical, SingleChar) {
  for (const char* yes : {"}", "};", "} /* end */", "  }  // end", "}\r\n", "\t} ;; / \n",
                          "} /* open", "} /* a // b */ x", "}//x"}) {
    EXPECT_EQ(SingleChar(yes, '}'), 1) << yes;
  }
  for (const char* no : {"} else {", "}}", "x }", "", " ", "} /* a */ x", "\f}", "}\"//\""}) {
    EXPECT_EQ(SingleChar(no, '}'), 0) << no;
  }
  EXPECT_EQ(SingleChar("(\n", '('), 1);
  EXPECT_EQ(SingleChar("()\n", '('), 0);
  EXPECT_EQ(SingleChar("//", '/'), 0);
  EXPECT_EQ(SingleChar(nullptr, '}'), 0);
  const char* text = "  } /* x */\n";
  std::string copy = text;
  SingleChar(copy.data(), '}');
  EXPECT_EQ(copy, text);  // the caller's text is not changed
}

// col is the offset just behind the keyword, 6 for "return". A hit needs one of the two given
// terminators, a comment or a line end there; a string that ends without a newline is a miss.
TEST(Lexical, KeywordTermin) {
  struct {
    const char* line;
    int col;
    int want;
  } rows[] = {
      {"return;", 6, 1},          {"return  (x);", 6, 1},  {"return\n", 6, 1},
      {"return\r\n", 6, 1},       {"return /* c */", 6, 1}, {"return // c", 6, 1},
      {"returned = 1;", 6, 0},    {"return", 6, 0},          {"return   ", 6, 0},
      {"return / 2", 6, 0},       {"return x;", 6, 0},
  };
  for (const auto& r : rows) {
    // Starting at 5 shows that a hit adds one (5 to 6) and a miss leaves the counter alone.
    int64_t counter = 5;
    EXPECT_EQ(KeywordTermin(r.line, r.col, &counter, ';', '('), r.want) << r.line;
    EXPECT_EQ(counter, 5 + r.want) << r.line;
  }
  EXPECT_EQ(KeywordTermin(nullptr, 0, nullptr, ';', '('), 0);
}

// The readers differ in what they skip and where they stop. GetNextCodeToken also passes opening
// braces and parentheses, and GetNextRawToken reads on to the next blank, so "a/b(c)" stays whole.
// Callers must tell nullptr, as at a line end, from an empty token, as when the string runs out
// after "  ( ".
TEST(Lexical, TokenReaders) {
  char out[kLineBufferSize] = "previous text";
  EXPECT_STREQ(GetNextToken("  /*c*/name(", 0, out), "name");
  EXPECT_EQ(GetNextToken("  /* c */ name(", 0, out), nullptr);
  EXPECT_EQ(GetNextToken("  3abc", 0, out), nullptr);
  EXPECT_EQ(GetNextToken("  // name", 0, out), nullptr);
  EXPECT_EQ(GetNextToken("  /* name", 0, out), nullptr);
  EXPECT_EQ(GetNextToken("  \n", 0, out), nullptr);
  EXPECT_STREQ(GetNextToken("class ~Foo::Bar {", 5, out), "~Foo");
  EXPECT_STREQ(GetNextToken("x\tname;", 1, out), "name");
  EXPECT_STREQ(GetNextCodeToken("  { ( foo)", 0, out), "foo");
  EXPECT_STREQ(GetNextCodeToken("  ( ", 0, out), "");
  EXPECT_STREQ(GetNextCodeToken("  (3)", 0, out), "3");
  EXPECT_EQ(GetNextCodeToken("  {\r\n", 0, out), nullptr);
  EXPECT_STREQ(GetNextRawToken(" \r a/b(c) d", 0, out), "a/b(c)");
  EXPECT_STREQ(GetNextRawToken(" /*x*/;y", 0, out), ";y");
  EXPECT_EQ(GetNextRawToken("  \n", 0, out), nullptr);
  EXPECT_STREQ(GetNextRawToken("\t", 0, out), "");
}

TEST(Lexical, TokenReadersStayInsideTheLine) {
  std::string longest(kLineBufferSize - 1, 'a');  // the longest piece of a line
  char out[kLineBufferSize];
  memset(out, 0, sizeof out);
  ASSERT_NE(GetNextToken(longest.c_str(), 10, out), nullptr);
  EXPECT_EQ(strlen(out), static_cast<size_t>(kLineBufferSize - 1 - 10));

  std::string beyond(3000, 'b');
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetNextToken(beyond.c_str(), 0, out), nullptr);
  EXPECT_EQ(GetNextRawToken(beyond.c_str(), 0, out), nullptr);
  // Column 2048 leaves 952 of the 3000 characters, and the error is still raised.
  EXPECT_EQ(GetNextCodeToken(beyond.c_str(), 2048, out), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Error: Unexpected line length with no line feed"
            "  Error: Unexpected line length with no line feed"
            "  Error: Unexpected line length with no line feed");
  // The buffer still held the long token of the first call, so a refused line has to empty it.
  EXPECT_EQ(out[0], '\0');
}

TEST(Lexical, CommentStrippers) {
  struct {
    const char* in;
    const char* cpp;
    const char* c;
  } rows[] = {
      {"a // b /* c */", "a ", "a // b "},
      {"a /* x */ b // y", "a /* x */ b ", "a  b // y"},
      {"a /* x", "a /* x", "a /* x"},
      {"a/* x */", "a/* x */", "a"},
      {"/*/ x */y", "/*/ x */y", "y"},
      {"/**/a/**/b", "/**/a/**/b", "a/**/b"},
  };
  for (const auto& r : rows) {
    std::string t = r.in;
    EXPECT_STREQ(StripCPPComment(t.data()), r.cpp) << r.in;
    t = r.in;
    EXPECT_STREQ(StripCComment(t.data()), r.c) << r.in;
  }
  EXPECT_EQ(StripCComment(nullptr), nullptr);
  EXPECT_EQ(StripCPPComment(nullptr), nullptr);
}

// A run of listed characters between words shrinks to one space and runs at the ends go, but text
// made up solely of them is left unchanged.
TEST(Lexical, StripCharsAndStrings) {
  const char* ws = " \t\r\n";
  struct {
    const char* in;
    const char* out;
  } chars[] = {{"  a \t b\r\n", "a b"}, {"a", "a"}, {" \t\n", " \t\n"}, {"", ""},
               {"(int  a,\n   int b)", "(int a, int b)"}};
  for (const auto& r : chars) {
    std::string t = r.in;
    EXPECT_STREQ(StripChars(t.data(), ws), r.out) << r.in;
  }
  std::string braces = "{Foo};bar";
  EXPECT_STREQ(StripChars(braces.data(), "{}; \r\n"), "Foo bar");

  struct {
    const char* in;
    const char* out;
  } words[] = {{"unsigned long x", "x"}, {"in out", "out"}, {"  ", "  "}, {"int char", ""},
               {" static\tFoo  *bar ", "Foo *bar"}};
  for (const auto& r : words) {
    std::string t = r.in;
    EXPECT_STREQ(StripStrings(t.data(), "unsigned long int char static"), r.out) << r.in;
  }
}

TEST(Lexical, StripNrt) {
  char dest[kLineBufferSize];
  EXPECT_STREQ(Strip_nrt("a,b\t{c\r\n", dest), "a, bc");
  EXPECT_STREQ(Strip_nrt("", dest), "");
  // Each comma grows to ", ", so 3000 of them would need 6000 characters; the result is cut to fit
  // the buffer with its terminator.
  std::string commas(3000, ',');
  Strip_nrt(commas.c_str(), dest);
  EXPECT_EQ(strlen(dest), static_cast<size_t>(kLineBufferSize - 1));
}

// "class " is removed even at the end of a longer word, so "subclass T" gives "subT", while
// "classy" has no blank after it and stays. One space is kept after operator.
TEST(Lexical, FormatTemplateLine) {
  struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"template < class T, typename U >", "template<T,U>"},
      {"subclass T", "subT"},
      {"Foo<int, char>", "Foo<int,char>"},
      {"operator  +", "operator +"},
      {"operator\t()", "operator ()"},
      {"classy", "classy"},
      {"", ""},
  };
  for (const auto& r : rows) {
    std::string t = r.in;
    EXPECT_STREQ(FormatTemplateLine(t.data()), r.out) << r.in;
  }
  std::string longer(2100, ' ');
  FormatTemplateLine(longer.data());
  EXPECT_EQ(longer, std::string(2100, ' '));  // too long: unchanged
}

TEST(Lexical, LineFingerprint) {
  auto G = std::make_unique<GlobalData>();
  // Order matters: the values fit the first character in full plus half of the second, 97 + 98/2 =
  // 146 here and 98 + 97/2 = 146.5 for "ba".
  EXPECT_DOUBLE_EQ(LineFingerprint("ab", G.get()), 146.0);
  EXPECT_DOUBLE_EQ(LineFingerprint("ba\n", G.get()), 146.5);
  EXPECT_DOUBLE_EQ(LineFingerprint("\t\r\n", G.get()), 0.0);
  EXPECT_DOUBLE_EQ(LineFingerprint("", G.get()), 0.0);
  // The byte 0xE9 adds nothing and takes up no position: '\v' is 11 and still counts in full.
  EXPECT_DOUBLE_EQ(LineFingerprint("\xE9\v", G.get()), 11.0);
  EXPECT_NE(LineFingerprint("a = b", G.get()), LineFingerprint("a=b", G.get()));
  G->setup->ignore_diff_white_space = 1;
  EXPECT_DOUBLE_EQ(LineFingerprint("a = b", G.get()), LineFingerprint("a=b", G.get()));
}

}  // namespace
