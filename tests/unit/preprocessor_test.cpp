// Preprocessor lines in the line parser: directive counts, #define names known
// to the macro lookup of this and every later file, the begin and end lines of
// function-like macros over continued lines, #region and #if; backslash
// continuation in C and C++ only; and inputs of any depth or ending anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "app/app.h"
#include "core/core.h"
#include "parse_support.h"

namespace {

using parsetest::Feed;
using parsetest::FeedCapture;
using parsetest::Lang;
using parsetest::NewG;
using parsetest::kC;
using parsetest::kCpp;
using parsetest::kCSharp;
using parsetest::kJava;

TEST(Preprocessor, DefineNamesAreKnownMacrosInLaterFiles) {
  auto G = NewG(kC);
  Feed(G.get(), "#define MAX 10\n#  define\tSQR(x) ((x)*(x))\n#define LONG_NAME_OF_A_MACRO_X 1\n");
  EXPECT_EQ(G->define_count, 3);
  EXPECT_EQ(G->macro_count, 3);
  EXPECT_EQ(G->preprocessor_count, 3);
  EXPECT_STREQ(G->mname, "LONG_NAME_OF_A_MACRO_X");
  AddTotal(G.get());
  ResetState(G.get());
  for (const char* name : {"MAX", "SQR", "LONG_NAME_OF_A_MACRO_X"}) {
    EXPECT_EQ(is_macro(name, G.get()), 1) << name;
  }
  for (const char* name : {"MA", "MAXX", "max", "SQR(x)", "define", "LONG_NAME_OF_A_MACRO_"}) {
    EXPECT_EQ(is_macro(name, G.get()), 0) << name;
  }
  EXPECT_EQ(G->macro_count, 0);
  EXPECT_EQ(G->run->totals.macro_count, 3);
}

TEST(Preprocessor, DirectiveNames) {
  auto G = NewG(kC);
  Feed(G.get(), "#include<a.h>\n#error stop // x\n");
  EXPECT_EQ(G->include_count, 0);  // a name needs its end
  EXPECT_EQ(G->error_directive, 0);  // cleared at the end of the line
  Feed(G.get(), "#ifndef A\n");
  EXPECT_EQ(G->directive_decl, 1);
  Feed(G.get(), "#error/* c */\n#include// c\n#pragma once\n");
  EXPECT_EQ(G->include_count, 1);
  EXPECT_EQ(G->preprocessor_count, 6);
  EXPECT_EQ(G->preproc_flag, 0);
  // A '#' after another character marks the line only.
  Feed(G.get(), "x = y#z \\\n");
  EXPECT_EQ(G->preproc_flag, 1);
  EXPECT_EQ(G->preprocessor_count, 6);
}

TEST(Preprocessor, RegionLinesAreNotAnalysed) {
  auto G = NewG(kCSharp);
  Feed(G.get(), "#region if (x) return; /* open\n");
  EXPECT_EQ(G->preprocessor_count, 1);
  EXPECT_EQ(G->if_count + G->return_count, 0);
  EXPECT_EQ(G->in_block_comment, 0);
  Feed(G.get(), "#region/x\nif (y) return;\n");
  EXPECT_EQ(G->preprocessor_count, 2);
  EXPECT_EQ(G->if_count, 1);
  EXPECT_EQ(G->return_count, 1);
}

// -m writes a function-like macro's begin line at its #define and its end line
// after its last continued line; without notices one macro line.
TEST(Preprocessor, MacroBeginAndEndLines) {
  auto G = NewG(kC);
  G->setup->macro_flag = G->setup->notices_flag = 1;
  EXPECT_EQ(FeedCapture(G.get(), "#define MAX 10\n"), "");
  const std::string begin = FeedCapture(G.get(), "#define F(a) \\\n");
  EXPECT_EQ(begin,
            "\n  -------------------------- Macro Begin Line: 2 -------------------------\n"
            "  Macro: F\n\n                         ~~ Macro Quality Notices ~~\n");
  EXPECT_EQ(FeedCapture(G.get(), "  (a) + \\\n"), "");
  EXPECT_EQ(G->macro_call_flag, 1);
  EXPECT_EQ(FeedCapture(G.get(), "  (a)\n"),
            "\n  Macro: F\n  --------------------------- Macro End Line: 4 --------------------------\n");
  EXPECT_EQ(G->macro_call_flag + G->define_flag + G->preproc_flag, 0);
  EXPECT_EQ(G->continuation_count, 2);

  auto H = NewG(kC);
  H->setup->macro_flag = 1;
  EXPECT_EQ(FeedCapture(H.get(), "#define SQR(x) ((x)*(x))\n#define ONE 1\n"), "  Macro: SQR\n\n");
  auto N = NewG(kC);
  N->setup->notices_flag = 1;
  EXPECT_EQ(FeedCapture(N.get(), "#define SQR(x) ((x)*(x))\n"), "");
}

// ---- Backslash continuation: C and C++ only ----

struct ContinuationCase {
  Lang lang;
  bool continues;
};

TEST(Continuation, OnlyInCAndCpp) {
  for (const ContinuationCase c :
       {ContinuationCase{kC, true}, {kCpp, true}, {kJava, false}, {kCSharp, false}}) {
    auto G = NewG(c.lang);
    // A line comment ending in a backslash, as in the JDK's BytecodeName.java.
    Feed(G.get(), "// e.g. \"a\\\\b\" \\\\\nint x = y;\n");
    EXPECT_EQ(G->comment_count, c.continues ? 2 : 1) << parsetest::LangName(c.lang);
    EXPECT_EQ(G->loc_count, c.continues ? 0 : 1) << parsetest::LangName(c.lang);
    EXPECT_EQ(G->statement_count, c.continues ? 0 : 1) << parsetest::LangName(c.lang);
    EXPECT_EQ(G->continuation_count, c.continues ? 1 : 0) << parsetest::LangName(c.lang);
    EXPECT_EQ(G->in_line_comment, 0);
    // A directive ending in a backslash: in C and C++ the next line belongs
    // to it (no assignment there); elsewhere it is a line of its own.
    auto D = NewG(c.lang);
    Feed(D.get(), "#define X \\\nint y = 1;\n");
    EXPECT_EQ(D->notice_count[50], c.continues ? 0 : 1) << parsetest::LangName(c.lang);
  }
}

// ---- Inputs of any depth, files ending anywhere ----

TEST(Preprocessor, TenThousandNestedIfs) {
  auto G = NewG(kC);
  std::string text;
  for (int i = 0; i < 10000; i++) text += "#if X" + std::to_string(i) + "\n";
  text += "int x;\n";
  for (int i = 0; i < 10000; i++) text += "#endif\n";
  Feed(G.get(), text);
  EXPECT_EQ(G->preprocessor_count, 20000);
  EXPECT_EQ(G->statement_count, 1);
}

// The per-file loop over a file whose last line continues a function-like
// macro, then a fresh file: nothing of the macro reaches the next file.
TEST(Preprocessor, FileEndingInsideAMacro) {
  testfiles::TempDir dir;
  auto G = NewG(kC);
  G->setup->macro_flag = G->setup->notices_flag = 1;
  const std::string endings[] = {"#define F(a) \\\n  (a) \\", "#define F(a) \\\n", "#define G(",
                                 "#define", "#"};
  for (const std::string& ending : endings) {
    const std::string path = dir.File("a.c");
    testfiles::WriteFile(path, ending);
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    testfiles::CaptureReport([&] { ReadSourceLines(f, G.get()); });
    fclose(f);
    AddTotal(G.get());
    ResetState(G.get());
    parsetest::SetLanguage(G.get(), kC);
    EXPECT_EQ(G->macro_call_flag + G->define_flag + G->preproc_flag + G->string_continues, 0);
    EXPECT_EQ(FeedCapture(G.get(), "int x = y;\n"), "");
    EXPECT_EQ(G->statement_count, 1);
    AddTotal(G.get());
    ResetState(G.get());
    parsetest::SetLanguage(G.get(), kC);
  }
}

// ---- A directive's state ends with it ----

// The functions the parser records over the text.
std::vector<std::string> FunctionNames(const GlobalData* G) {
  std::vector<std::string> names;
  for (const LlistNode* n = G->run->function_list.head; n; n = n->next) {
    names.push_back(static_cast<const NodeData*>(n->data)->name);
  }
  return names;
}

const NodeData* FirstFunction(const GlobalData* G) {
  return G->run->function_list.head ? static_cast<const NodeData*>(G->run->function_list.head->data)
                               : nullptr;
}

TEST(Preprocessor, StateADirectiveSetsEndsWithIt) {
  const char* const directives[] = {
      "#define A(x) static int x##_v = B(x)\n",  // a static field with an initialiser
      "#define LP (\n",                         // unbalanced parentheses
      "#define DECLARE(n) int n(int a\n",       // a pending candidate
      "#define SET x =\n",                      // an assignment
      "#define TPL template <typename T\n",     // a template header
      "#define TD typedef int\n",
      "#define LOOP for (i = 0; i < n;\n",       // an open for header and condition
      "#define M(a) \\\n  static int a = \\\n  (1 +\n",  // over continued lines
  };
  for (const char* directive : directives) {
    for (Lang lang : {kC, kCpp}) {
      auto G = NewG(lang, parsetest::kFunctionRecords);
      Feed(G.get(), std::string(directive) + "int f(int a)\n{\n  return a;\n}\n");
      EXPECT_EQ(FunctionNames(G.get()), std::vector<std::string>{"f"}) << directive;
      EXPECT_EQ(G->local_paren, 0) << directive;
      EXPECT_EQ(G->static_block + G->assignment_flag + G->typedef_flag + G->template_beg_flag, 0)
          << directive;
      EXPECT_EQ(G->lex.directive_open, 0) << directive;
    }
  }
}

// State set before a directive stays: a directive between a function's
// header and its body.
TEST(Preprocessor, StateFromBeforeADirectiveStays) {
  auto G = NewG(kC, parsetest::kFunctionRecords);
  Feed(G.get(), "static int f(int a)\n#ifdef X\n#define Y 1\n#endif\n{\n  return a;\n}\n");
  EXPECT_EQ(FunctionNames(G.get()), std::vector<std::string>{"f"});
}

TEST(Preprocessor, ADirectiveIsOnePreprocessorLine) {
  auto G = NewG(kC);
  Feed(G.get(),
       "#define STR(x) #x\n#define CAT(a, b) a ## b\n#define L(a) \\\n  # a \\\n  a\n"
       "# include <x.h>\n");
  EXPECT_EQ(G->preprocessor_count, 4);
  EXPECT_EQ(G->define_count, 3);
  EXPECT_EQ(G->include_count, 1);
  EXPECT_EQ(G->continuation_count, 2);
  EXPECT_EQ(G->loc_count, 6);
}

// A macro body defined inside a function adds no decision, return point or
// statement to it; the file counts its keywords. An #if condition's
// operators add no decision either; its statements count.
TEST(Preprocessor, AMacroBodyAddsNothingToTheFunction) {
  auto G = NewG(kC, parsetest::kFunctionRecords);
  Feed(G.get(),
       "int f(int a)\n{\n#define TWICE(x) ((x) ? 2 * (x) : 0)\n"
       "#define CHECK(x) if (x) return -1; \\\n  for (;;) { }\n  return a;\n}\n");
  const NodeData* f = FirstFunction(G.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cyclo, 1);
  EXPECT_EQ(f->returns, 1);
  EXPECT_EQ(f->lloc, 1);
  EXPECT_EQ(G->if_count, 1);
  EXPECT_EQ(G->for_count, 1);
  EXPECT_EQ(G->return_count, 2);

  auto H = NewG(kC, parsetest::kFunctionRecords);
  Feed(H.get(), "int f(int a)\n{\n#if A || B\n  a++;\n#endif\n  return a;\n}\n");
  f = FirstFunction(H.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cyclo, 1);
  EXPECT_EQ(f->lloc, 2);
}

}  // namespace
