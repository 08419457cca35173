// Per-file and project metric accumulation: AddTotal, SetTotal, ResetState and
// the cyclomatic complexity of a function.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "test_files.h"
#include "core/core.h"

namespace {

// Each test takes a context of its own, so counters and run totals of one test cannot reach the
// next.
testfiles::GPtr NewG() {
  testfiles::GPtr G = testfiles::NewDefaultG();
  G->setup->tab_width = 2;
  G->setup->max_line_length = 80;
  return G;
}

using Figures = std::map<std::string, int64_t>;

// TVK_DISPLAY_COUNTERS applies the macro to each counter of its list, and #name makes the field's
// spelling the map key. A counter added to that list is therefore compared in these tests with no
// change here.
Figures DisplayFigures(const GlobalData* G) {
  Figures f;
#define TVK_TEST_FIGURE(name) f[#name] = G->name;
  TVK_DISPLAY_COUNTERS(TVK_TEST_FIGURE)
#undef TVK_TEST_FIGURE
  f["char_count"] = G->char_count;
  f["line_no"] = G->line_no;
  return f;
}

struct File {
  int lang;  // 0 C, 1 C header, 2 C++, 3 C++ header, 4 Java, 5 C#, 6 other
  std::vector<std::string> lines;
};

// Every flag is assigned, so nothing of the previous language remains. A C header sets both lang_c
// and lang_header, while a C++ header sets the same flags as a C++ source. The traits come last
// because they are taken from G once the flags stand.
void SetLanguage(GlobalData* G, int lang) {
  G->lang_c = lang == 0 || lang == 1;
  G->lang_header = lang == 1;
  G->lang_cpp = lang == 2 || lang == 3;
  G->lang_java = lang == 4;
  G->lang_csharp = lang == 5;
  G->lang_other = lang == 6;
  G->lang = LanguageTraitsOf(G);
}

// Parses one file as the driver does and returns its figures before they
// are added into the totals.
Figures RunFile(GlobalData* G, const File& file, int extra) {
  SetLanguage(G, file.lang);
  for (const std::string& text : file.lines) {
    // The zeroed buffer supplies the terminator that memcpy does not copy, so a line must be
    // shorter than kLineBufferSize. A fresh buffer per line also keeps the tail of a longer line
    // from showing behind a shorter one.
    char buf[kLineBufferSize] = {};
    memcpy(buf, text.data(), text.size());
    G->line_no += 1;
    ParseLine(buf, G->line_no, G);
  }
  // Figures the parser's later handlers count; given here so every counter
  // of the list takes part.
  int i = 0;
// The steps run 1 to 6, then 0, and repeat. With extra 2 the first counter gains 2, the sixth 12
// and the seventh nothing, so neighbours differ and a mix-up between them changes the sums. With
// extra 0 the parsed figures stay as they are.
#define TVK_TEST_EXTRA(name) G->name += extra * (++i % 7);
  TVK_DISPLAY_COUNTERS(TVK_TEST_EXTRA)
#undef TVK_TEST_EXTRA
  G->fp_loc = 1.5 * extra;
  Figures f = DisplayFigures(G);
  // The order matters: AddTotal reads the counters that ResetState then clears. ResetState also
  // drops the language flags, which is why each call sets the language again.
  AddTotal(G);
  ResetState(G);
  return f;
}

// The files hold 10, 3, 2, 1, 2, 1, 2 and 1 lines, 22 in all. The project test also passes a
// file's index as its extra, so the first file adds parsed figures only.
const std::vector<File> kProject = {
    {0, {"int a;\n", "{\n", "}\n", "/* c */\n", "\n", "f(x);\n", "(\n", "  )\n", "x;\n", "y;\n"}},
    {1, {"#define X 1\n", "// h\n", "\n"}},
    {2, {"class A { int b; };\n", "\t// tab\n"}},
    {3, {"struct S;\n"}},
    {4, {"import a.b;\n", "/** doc */\n"}},
    {5, {"s = @\"\\\";\n"}},
    {6, {"anything at all\n", "\n"}},
    {0, {"x = 1; y = 2;\n"}},
};

TEST(Totals, ProjectFiguresAreTheSumsOfTheFileFigures) {
  auto G = NewG();
  Figures sum;
  double fp = 0;
  for (size_t k = 0; k < kProject.size(); k++) {
    Figures f = RunFile(G.get(), kProject[k], static_cast<int>(k));
    for (const auto& [name, value] : f) sum[name] += value;
    // The indexes 0 to 7 sum to 28, so the expected total is 42. Multiples of 1.5 this small are
    // exact in a double.
    fp += 1.5 * static_cast<double>(k);
    // Nothing of a file stays in the display block.
    for (const auto& [name, value] : DisplayFigures(G.get())) EXPECT_EQ(value, 0) << name;
  }
  // RunFile does not touch the file counts, so they are given by hand. They must match the
  // languages in kProject (C appears twice) and add up to the 8 expected in total_files.
  G->run->c_file_count = 2;
  G->run->c_header_file_count = 1;
  G->run->cpp_file_count = 1;
  G->run->cpp_header_file_count = 1;
  G->run->java_file_count = 1;
  G->run->csharp_file_count = 1;
  G->run->other_file_count = 1;
  // The loop above has shown the display block to be zero, so whatever it holds after this call
  // comes from the run's totals.
  SetTotal(G.get());
  Figures total = DisplayFigures(G.get());
  for (const auto& [name, value] : sum) EXPECT_EQ(total[name], value) << name;
  EXPECT_EQ(G->line_no, 22);  // physical lines of the eight files
  EXPECT_EQ(G->function_begin_count, sum["function_begin_count"]);  // the project's functions
  EXPECT_DOUBLE_EQ(G->fp_loc, fp);
  EXPECT_EQ(G->run->total_files, 8);
  EXPECT_EQ(G->file_cyclo_sum, 0);
  EXPECT_EQ(G->func_loc_max, 0);
}

TEST(Totals, LanguageRecords) {
  auto G = NewG();
  // Extra is 0 here, so the records hold only what the parser counted and the numbers below can be
  // checked against the text of kProject.
  for (const File& f : kProject) RunFile(G.get(), f, 0);
  const int64_t(&t)[kLanguageGroups][6] = G->run->lang_totals;
  // C: braces alone on two lines and parentheses alone on two lines of ten.
  EXPECT_EQ(t[kGroupC][kColLoc], 8 + 1);
  // The first file has ten lines: without the comment and the blank, 8 are code, and without the
  // two brace and two parenthesis lines, 4 are effective. The second term is the one-line C file
  // at the end of kProject.
  EXPECT_EQ(t[kGroupC][kColEloc], 4 + 1);
  // Statements count here, not lines: four in the first file, and two on the single line of the
  // last.
  EXPECT_EQ(t[kGroupC][kColLloc], 4 + 2);
  EXPECT_EQ(t[kGroupC][kColComments], 1);
  EXPECT_EQ(t[kGroupC][kColBlanks], 1);
  EXPECT_EQ(t[kGroupC][kColLines], 11);
  // A C header adds into the header record; a C++ header (no header flag) into C++.
  EXPECT_EQ(t[kGroupHeader][kColLoc], 1);
  EXPECT_EQ(t[kGroupHeader][kColLines], 3);
  // One line from the C++ source, the class, and one from the C++ header, the struct.
  EXPECT_EQ(t[kGroupCpp][kColLoc], 2);
  EXPECT_EQ(t[kGroupCpp][kColComments], 1);
  EXPECT_EQ(t[kGroupCpp][kColLines], 3);
  EXPECT_EQ(t[kGroupJava][kColComments], 1);
  // In a verbatim string the backslash is an ordinary character, so the quote after it closes the
  // string and the semicolon counts. Read as an escape, it would leave the string open and the
  // statement uncounted.
  EXPECT_EQ(t[kGroupCSharp][kColLloc], 1);
  EXPECT_EQ(t[kGroupOther][kColLoc], 1);
  EXPECT_EQ(t[kGroupOther][kColLloc], 0);
  EXPECT_EQ(t[kGroupOther][kColBlanks], 1);
}

TEST(Totals, TwoFilesOfTenAndTwentyLines) {
  auto G = NewG();
  RunFile(G.get(), {0, std::vector<std::string>(10, "x;\n")}, 0);
  RunFile(G.get(), {0, std::vector<std::string>(20, "\n")}, 0);
  // The run's own line total is already complete before SetTotal; line_no shows it only after that
  // call.
  EXPECT_EQ(G->run->line_total, 30);
  SetTotal(G.get());
  EXPECT_EQ(G->line_no, 30);
  EXPECT_EQ(G->loc_count, 10);
  EXPECT_EQ(G->blank_count, 20);
}

TEST(Totals, ResetStateClearsTheFileState) {
  auto G = NewG();
  G->lang_cpp = 1;
  G->lang = LanguageTraitsOf(G.get());
  // The block comment is not closed, so the parser carries its state past the end of the line. The
  // fields set next are given values other than their reset ones, so that a field left out of the
  // reset shows up.
  char line[] = "/* open \"x\n";
  ParseLine(line, 1, G.get());
  G->in_string = G->in_char_literal = G->in_line_comment = G->string_continues = 1;
  G->access_public = 1;
  G->access_private = 0;
  G->namespace_index = 3;
  G->class_index = 2;
  strcpy(G->func_name, "f");
  strcpy(G->namespace_name, "N");
  strcpy(G->mname, "M");
  // A high index shows that the clearing reaches far into the array and not just its first
  // entries.
  G->udqn_flags[1999] = 1;
  G->skip_code_flag = G->skip_quality_flag = 1;
  G->function_scope = 4;
  G->notice22_line_start = 9;
  ResetState(G.get());
  EXPECT_EQ(G->in_block_comment + G->in_string + G->in_char_literal + G->in_line_comment, 0);
  EXPECT_EQ(G->string_continues + G->quote_count + G->esi, 0);
  // Not every field resets to zero: this flag and access_private go back to 1.
  EXPECT_EQ(G->first_line_flag, 1);
  EXPECT_EQ(G->access_private, 1);
  EXPECT_EQ(G->access_public, 0);
  EXPECT_EQ(G->namespace_index + G->class_index + G->function_scope, 0);
  EXPECT_EQ(G->func_name[0] | G->namespace_name[0] | G->mname[0], 0);
  EXPECT_EQ(G->udqn_flags[1999], 0);
  EXPECT_EQ(G->skip_code_flag + G->skip_quality_flag + G->notice22_line_start, 0);
  EXPECT_EQ(G->lang_cpp, 0);
  EXPECT_EQ(G->line_no, 0);
}

TEST(Totals, CyclomaticComplexity) {
  auto G = NewG();
  G->setup->cc_for = G->setup->cc_case = G->setup->cc_function_call = G->setup->cc_if = G->setup->cc_question = 1;
  G->setup->cc_goto = G->setup->cc_or = G->setup->cc_and = G->setup->cc_while = 1;
  // The 1 comes from cc_function_call, since all the local counts are still zero.
  EXPECT_EQ(GetCycloComplexity(G.get()), 1);  // a function without decisions
  // The counted kinds get 1 to 8, summing to 36, while switch and else get 100 and 1000. A kind
  // wrongly counted or left out thus shows in the result.
  G->local_for = 1;
  G->local_case = 2;
  G->local_switch = 100;  // not counted by default
  G->local_if = 3;
  G->local_else = 1000;  // not counted by default
  G->local_question = 4;
  G->local_goto = 5;
  G->local_or = 6;
  G->local_and = 7;
  G->local_while = 8;
  EXPECT_EQ(GetCycloComplexity(G.get()), 1 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
  G->setup->cc_switch = G->setup->cc_else = 1;
  G->setup->cc_function_call = 0;
  // Switch and else now count, and the 1 for the function itself is gone: 1136.
  EXPECT_EQ(GetCycloComplexity(G.get()), 36 + 100 + 1000);
  G->setup->cc_for = G->setup->cc_case = G->setup->cc_if = G->setup->cc_question = G->setup->cc_goto = 0;
  G->setup->cc_or = G->setup->cc_and = G->setup->cc_while = G->setup->cc_switch = G->setup->cc_else = 0;
  // The local counts are unchanged, so with every switch off nothing else may contribute, not even
  // a base of 1.
  EXPECT_EQ(GetCycloComplexity(G.get()), 0);
}

}  // namespace
