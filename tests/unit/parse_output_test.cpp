// The writers a parse calls (analysis/parse_output.h): the program's own
// (the report's detail writers and the fingerprint files) are installed for
// every test of this executable; a recording table shows what the parse
// hands them and that it, not the writer, uses a template up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/parse_output.h"
#include "app/app.h"
#include "parse_support.h"

namespace {

// Every test of the executable parses with the program's writers.
const bool kInstalled = (InstallParseOutput(), true);

using namespace parsetest;

// What a recording writer saw: the call and the parse state it was given.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

std::string Flags(int templ, const char* text, int inline_kw) {
  return (templ ? std::string(" template ") + text : std::string()) + (inline_kw ? " inline" : "");
}

ParseOutput Recorder() {
  ParseOutput out = ParseOut();
  out.state_line = [](int line, const char* state) {
    Calls().push_back("state " + std::to_string(line) + " " + state);
  };
  out.function_begin = [](const GlobalData* G) {
    Calls().push_back(std::string("function begin ") + G->func_name);
  };
  out.function_end = [](const GlobalData* G) {
    Calls().push_back(std::string("function end ") + G->func_name);
  };
  out.function_heading = [](const GlobalData* G) {
    Calls().push_back(std::string("function ") + G->func_name +
                      Flags(G->func_template_flag, G->func_template, G->inline_flag));
  };
  out.function_figures = [](int32_t loc, int32_t, int32_t, int32_t, int32_t lines, GlobalData* G) {
    Calls().push_back(std::string("figures ") + G->func_name + " " + std::to_string(loc) + "/" +
                      std::to_string(lines));
  };
  out.class_heading = [](const GlobalData* G) {
    Calls().push_back(std::string("class ") + G->class_name +
                      Flags(G->class_template_flag, G->class_template, 0));
  };
  out.class_figures = [](int32_t loc, int32_t, int32_t, int32_t, int32_t, const GlobalData* G) {
    Calls().push_back(std::string("class figures ") + G->class_name + " " + std::to_string(loc));
  };
  out.namespace_line = [](const GlobalData* G, int begin) {
    Calls().push_back(std::string("namespace ") + G->namespace_name + (begin ? " begin" : " end"));
  };
  return out;
}

// Records the calls of one parse, with the program's writers put back after it.
std::vector<std::string> Record(GlobalData* G, const std::string& text) {
  Calls().clear();
  SetParseOutput(Recorder());
  FeedCapture(G, text);
  InstallParseOutput();
  return Calls();
}

TEST(ParseOutput, TheProgramsWritersAreInstalled) {
  ASSERT_TRUE(kInstalled);
  auto G = NewG(kCpp, {.function_flag = 1});
  G->setup->list_functions_flag = 1;
  EXPECT_EQ(FeedCapture(G.get(), "int f(int a) {\n  return a;\n}\n"), "  f (int a)\n");
}

// The listing heading of each function shows its own template and inline
// keyword only: the parse uses them up with the heading.
TEST(ParseOutput, TemplateAndInlineAreUsedOnce) {
  auto G = NewG(kCpp, {.function_flag = 1});
  G->setup->list_functions_flag = 1;
  EXPECT_EQ(Record(G.get(),
                   "template<class T> inline T f(T a) {\n  return a;\n}\n"
                   "int g(int b) {\n  return b;\n}\n"),
            (std::vector<std::string>{"function f template template<T> inline",
                                      "function g"}));
  EXPECT_EQ(G->func_template_flag, 0);
  EXPECT_EQ(G->inline_flag, 0);
}

// Without the listing: the heading at the function's end, then its figures.
TEST(ParseOutput, HeadingAndFiguresAtTheEnd) {
  auto G = NewG(kC, {.function_flag = 1});
  EXPECT_EQ(Record(G.get(), "int f(int a)\n{\n  return a;\n}\nint g(void) { return 0; }\n"),
            (std::vector<std::string>{"function f", "figures f 3/3", "function g",
                                      "figures g 1/1"}));
}

TEST(ParseOutput, ClassTemplateIsUsedOnce) {
  auto G = NewG(kCpp, {.class_analysis_flag = 1});
  EXPECT_EQ(Record(G.get(),
                   "namespace n {\ntemplate<class T> class A {\n  T t;\n};\nclass B {\n  int i;\n};\n}\n"),
            (std::vector<std::string>{"namespace n begin", "class n::A template template<T>",
                                      "class figures n::A 3", "class n::B", "class figures n::B 3",
                                      "namespace n end"}));
  EXPECT_EQ(G->class_template_flag, 0);
}

}  // namespace
