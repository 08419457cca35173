// Random bytes and random mixes of C tokens through the line parser and the
// lexical helpers: nothing crashes or overruns (also under the sanitizers),
// and the parser's fast paths give exactly what its plain path gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "app/app.h"
#include "core/core.h"
#include "test_files.h"

namespace {

// RandomLine joins these with nothing between them, so neighbours can fuse: "/" followed by "*"
// opens a block comment. The opener and the closer of a literal are separate entries, so a line
// can end with a literal still open.
const char* const kTokens[] = {
    "/*",   "*/",       "//",      "/",       "*",   "\"",      "'",    "\\",
    "\\\"", "\\'",      "@\"",     "@\"\\\"", "{",   "}",       "(",    ")",
    ";",    ",",        ":",       "::",      "?",   "??",      "=",    "==",
    "#",    "#define ", "#region", "\t",      " ",   "  ",      "\r",   "if",
    "for",  "else",     "return",  "class",   "x",   "foo_bar", "0x1F", "\xE9",
    "\x01", "\f",       "&&",      "||",      "<",   ">",       "->",   "[",
    "]",    "~",        "@",       ".",       "...", "++",      "--",   "fall through",
    "R\"x(", ")x\"",   "u8R\"(", ")\"",     "\"\"\"", "0b1'0",  "1'",   "$@\"",
    "#error it's", "?.", "?[",     "&&x",     "T&& ", "struct s", "union{", "# if (",
};

// Two kinds in ten give random bytes, the other eight give tokens. Neither holds a NUL, so strlen
// sees the whole text.
std::string RandomLine(std::mt19937& rng) {
  std::string line;
  const unsigned kind = rng() % 10;
  // About one line in 24 is long, with a target of 1500 to 2999; the others aim for 0 to 89. A
  // last token may pass the target: with 88 characters there and a target of 89, "fall through"
  // brings the line to 100.
  size_t target = rng() % 24 == 0 ? 1500 + rng() % 1500 : rng() % 90;
  if (kind < 2) {
    while (line.size() < target) line += static_cast<char>(1 + rng() % 255);
  } else {
    while (line.size() < target) line += kTokens[rng() % (sizeof kTokens / sizeof *kTokens)];
  }
  // One line in eight gets no line end here; of the rest, one in five gets CR LF.
  if (rng() % 8) line += rng() % 5 ? "\n" : "\r\n";
  return line;
}

// Equal arguments give equal settings, which the comparison of the two parsers rests on. The low
// three bits of flags are switches: 5 is binary 101, so string extraction and the key string
// search are on and comment extraction is off.
testfiles::GPtr NewG(unsigned lang, unsigned flags) {
  testfiles::GPtr G = testfiles::NewDefaultG();
  G->setup->tab_width = 3;
  G->setup->max_line_length = 80;
  G->lang_c = lang == 0;
  G->lang_cpp = lang == 1;
  G->lang_java = lang == 2;
  G->lang_csharp = lang == 3;
  G->lang_other = lang == 4;
  // Taken after the five flags, and taken anew wherever a test changes them, so that the traits
  // fit the language now set.
  G->lang = LanguageTraitsOf(G.get());
  G->setup->extract_strings_flag = flags & 1;
  G->setup->extract_comments_flag = (flags >> 1) & 1;
  G->setup->key_string_flag = (flags >> 2) & 1;
  G->setup->key_string = "fall";
  return G;
}

// Everything the parser keeps from line to line.
std::string State(const GlobalData* G) {
  std::string s;
#define TVK_FUZZ_FIGURE(name) s += std::to_string(G->name) + ",";
  TVK_DISPLAY_COUNTERS(TVK_FUZZ_FIGURE)
#undef TVK_FUZZ_FIGURE
  const int flags[] = {G->in_block_comment, G->comment_start_line,  G->comment_text_col,
                       G->in_line_comment,  G->in_string,           G->in_char_literal,
                       G->string_continues, G->quote_count,         G->esi,
                       G->comment_run,      G->comment_before_decl, G->fall_through,
                       G->pointer_seen,     G->key_string_found,    G->local_paren,
                       G->local_semicolon,  G->static_block,        G->lex.string_kind,
                       G->lex.raw_delim_len,    G->lex.directive_open,      G->lex.for_header_open};
  for (int f : flags) s += std::to_string(f) + ",";
  // estring is copied by its length, not up to a NUL. esi must not be negative: cast to size_t it
  // would ask for a huge string.
  s += std::to_string(G->char_count) + "|" + std::string(G->estring, static_cast<size_t>(G->esi));
  s += "|" + std::string(G->prev_func_name);
  return s;
}

// Runs the same lines through ParseLine and ParseLineReference, each with a context of its own.
// State carries over within a round, so a literal left open on one line puts the next line to the
// test as well. The fixed seed makes a failing round come back on the next run.
TEST(ParserFuzz, FastPathsMatchThePlainPath) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; round++) {
    const unsigned lang = rng() % 5;
    const unsigned flags = rng() % 8;
    auto fast = NewG(lang, flags);
    auto plain = NewG(lang, flags);
    // The listings and the debug dump show the line classes and buffers.
    const int listing = rng() % 3;
    for (GlobalData* G : {fast.get(), plain.get()}) {
      G->setup->debug_flag = listing == 0;
      G->setup->deterministic_flag = listing == 1;
      G->setup->dif_deterministic_flag = listing == 2;
    }
    std::string out_fast, out_plain;
    const int lines = 1 + static_cast<int>(rng() % 40);
    for (int n = 1; n <= lines; n++) {
      std::string text = RandomLine(rng);
      // States that later handlers set: a region line, a notice waiting.
      const int region = rng() % 20 == 0;
      const int waiting = rng() % 15 == 0 ? n : 0;
      std::vector<char> a(text.begin(), text.end()), b(text.begin(), text.end());
      a.push_back('\0');
      b.push_back('\0');
      // Assigned on each line, 0 included, so that both contexts start the line alike whatever the
      // line before left in these fields.
      fast->region_flag = plain->region_flag = region;
      fast->notice22_line_start = plain->notice22_line_start = waiting;
      out_fast += testfiles::CaptureReport([&] { ParseLine(a.data(), n, fast.get()); });
      out_plain += testfiles::CaptureReport([&] { ParseLineReference(b.data(), n, plain.get()); });
      // Compared inside the loop, so the message names the first line where the two part; the
      // report text is compared once the round is over.
      ASSERT_EQ(State(fast.get()), State(plain.get())) << "round " << round << " line " << n;
      ASSERT_EQ(memcmp(a.data(), b.data(), a.size()), 0);  // the line is not changed
      ASSERT_EQ(fast->line_code_len + fast->line_strings_len + fast->line_comments_len, 0);
    }
    ASSERT_EQ(out_fast, out_plain) << "round " << round;
  }
}

// Files that end inside a literal of each kind, or hold NUL bytes and lines
// of any length inside one: nothing overruns, and the next file starts clean.
TEST(ParserFuzz, FilesEndingInsideLiterals) {
  testfiles::TempDir dir;
  const std::string path = dir.File("edge.src");
  const std::string long_run(5000, 'x');
  static const char kNulDelimiter[] = "a = R\"d\0e(x)\";\n";
  // Built with an explicit length because the text holds a NUL, at which a plain C string would
  // end. The 1 taken off is the array's own terminator.
  const std::string nul_delimiter(kNulDelimiter, sizeof kNulDelimiter - 1);
  struct Edge {
    unsigned lang;
    std::string content;
  };
  // Two of the C++ rows sit on either side of the language's limit of 16 characters for a raw
  // string delimiter: one has 16, the next has 17.
  const Edge edges[] = {
      {1, "a = R\"never(\n" + long_run + "\n)neve\"\n"},
      {1, "a = R\"0123456789abcdef(x)0123456789abcdef\""},
      {1, "a = R\"0123456789abcdefg(x)\"; b = R\"(" + long_run},
      {1, nul_delimiter + "b = u8R\"" + std::string(1, '\0') + "(\n"},
      {1, "x = 0b1'" + long_run + "'1;\nc = '"},
      {0, "#error it's " + long_run + "\nint f(void) { return 1'0; }\n"},
      {3, "s = @\"abc"},
      {3, "s = @\"" + long_run + "\"\"\n\"\"" + std::string(1, '\0') + "\"\"\n"},
      {3, "s = $@\"{x}\\"},
      {2, "s = \"\"\"\n  " + long_run + "\n  \\\"\"\""},
      {2, "s = \"\"\"   \n"},
      {0, "a = f({(" + long_run + "\nb = 1;\n"},
  };
  // One context serves all the edges, so anything an earlier file leaves behind can show up in a
  // later one.
  auto G = NewG(1, 3);
  for (const Edge& e : edges) {
    testfiles::WriteFile(path, e.content);
    G->lang_c = e.lang == 0;
    G->lang_cpp = e.lang == 1;
    G->lang_java = e.lang == 2;
    G->lang_csharp = e.lang == 3;
    G->lang = LanguageTraitsOf(G.get());
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    testfiles::CaptureReport([&] { ReadSourceLines(f, G.get()); });
    fclose(f);
    EXPECT_LE(G->char_count, static_cast<int64_t>(e.content.size())) << e.content.substr(0, 40);
    EXPECT_EQ(G->lex.piece_braces + G->lex.piece_parens, 0);  // they end with their line
    // Comes before ResetState, which clears the per-file counts.
    AddTotal(G.get());
    ResetState(G.get());
    G->lang_cpp = 1;
    G->lang = LanguageTraitsOf(G.get());
    // Gives one statement and one comment only if nothing is still open: inside a leftover literal
    // or block comment, the ';' and the "//" would be plain text.
    char next[] = "int y = 2; // z\n";
    testfiles::CaptureReport([&] { ParseLine(next, 1, G.get()); });
    EXPECT_EQ(G->statement_count, 1) << e.content.substr(0, 40);
    EXPECT_EQ(G->comment_count, 1) << e.content.substr(0, 40);
    EXPECT_EQ(G->in_string + G->in_char_literal + G->lex.string_kind + G->lex.raw_delim_len, 0);
    ResetState(G.get());
  }
}

// Files of 0 to 59 random lines go through one reused context. A line without a line end joins the
// one after it, so lines in the file can be longer than those RandomLine returns.
TEST(ParserFuzz, RandomFilesThroughTheLineLoop) {
  std::mt19937 rng(11);
  testfiles::TempDir dir;
  const std::string path = dir.File("random.c");
  auto G = NewG(0, 3);
  for (int round = 0; round < 60; round++) {
    std::string content;
    const int lines = static_cast<int>(rng() % 60);
    for (int n = 0; n < lines; n++) content += RandomLine(rng);
    if (rng() % 3 == 0) content += std::string(2047 + rng() % 3000, 'q');
    testfiles::WriteFile(path, content);
    const unsigned lang = rng() % 5;
    G->lang_c = lang == 0;
    G->lang_cpp = lang == 1;
    G->lang_java = lang == 2;
    G->lang_csharp = lang == 3;
    G->lang_other = lang == 4;
    G->lang = LanguageTraitsOf(G.get());
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    testfiles::CaptureReport([&] { ReadSourceLines(f, G.get()); });
    fclose(f);
    EXPECT_LE(G->char_count, static_cast<int64_t>(content.size()));
    // No line is both code and blank, and a pure comment line is neither, so the sum may fall
    // short of line_no but not pass it.
    EXPECT_LE(G->loc_count + G->blank_count, G->line_no);
    AddTotal(G.get());
    ResetState(G.get());
  }
  SetTotal(G.get());
  EXPECT_GE(G->line_no, G->loc_count);
}

TEST(ParserFuzz, HelpersOnRandomText) {
  std::mt19937 rng(13);
  char out[kLineBufferSize];
  char dest[kLineBufferSize];
  memset(out, 0, sizeof out);
  auto G = NewG(0, 0);
  testing::internal::CaptureStdout();
  for (int round = 0; round < 3000; round++) {
    std::string text = RandomLine(rng);
    if (rng() % 50 == 0)
      text = std::string(2000 + rng() % 3000, static_cast<char>('a' + rng() % 3));
    // An exact-size heap copy, so that any read past the terminator is caught.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    const char* t = buf.data();
    const int len = static_cast<int>(strlen(t));
    // The column may be len itself, so the helpers also start on the terminator; an empty text
    // gives 0.
    const int col = len ? static_cast<int>(rng() % static_cast<unsigned>(len + 1)) : 0;
    (void)NextChar(t + col);
    (void)FindCodeChar(t + col, '{');
    (void)SingleChar(t, '}');
    (void)SingleChar(t, t[0] ? t[0] : '(');
    int64_t counter = 0;
    (void)KeywordTermin(t, col, &counter, ';', '(');
    (void)IsUpperCase(t);
    (void)LineFingerprint(t, G.get());
    GetNextToken(t, col, out);
    GetNextCodeToken(t, col, out);
    GetNextRawToken(t, col, out);
    // strnlen returns the full size when it finds no NUL, so a smaller result means the text is
    // terminated inside the buffer.
    ASSERT_LT(strnlen(out, sizeof out), sizeof out);
    Strip_nrt(t, dest);
    ASSERT_LT(strnlen(dest, sizeof dest), sizeof dest);
    // The helpers from here on edit the text in place, so work is set back to buf before each one.
    std::vector<char> work(buf);
    StripCPPComment(work.data());
    work = buf;
    StripCComment(work.data());
    work = buf;
    StripChars(work.data(), " \t\r\n");
    work = buf;
    StripStrings(work.data(), "unsigned long int char");
    work = buf;
    FormatTemplateLine(work.data());
    // work has room for len characters and the terminator, so an edit in place may not lengthen
    // the line.
    ASSERT_LE(strlen(work.data()), static_cast<size_t>(len));
  }
  testing::internal::GetCapturedStdout();
}

}  // namespace
