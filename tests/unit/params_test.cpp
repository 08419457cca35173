// Parameter texts and template headers: the recorded form of a parameter
// list, its count, and template headers collected and attached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "core/core.h"
#include "parse_support.h"
#include "test_files.h"

namespace {

using parsetest::FeedLines;
using parsetest::kCpp;
using parsetest::kFunctionRecords;
using parsetest::NewG;
using testfiles::GPtr;

// packParams rewrites the text in the caller's buffer, and each row gives the form it must return.
// What follows the list is cut, so "(int a) : base(a) {" becomes "(int a)", and a missing ')' is
// supplied: "(int a" becomes "(int a)" and an empty text becomes ")".
TEST(PackParams, RecordedForms) {
  struct Case {
    const char* text;
    // The function's name is an input too: under the name "operator" the text after the first ')'
    // is kept, as in "(int a) const (x)".
    const char* name;
    // Each flag appends its own words after the list; with both set, the non-ANSI words come
    // first.
    int non_ansi, directive;
    const char* want;
  };
  const Case cases[] = {
      {"( int a,  int b )", "f", 0, 0, "(int a, int b)"},
      {"(int a) : base(a) {", "Foo::Foo", 0, 0, "(int a)"},
      {"(int a) const {", "f", 0, 0, "(int a)"},
      {"(a, b)", "knr", 1, 0, "(a, b) Non-ANSI Parameter Construct"},
      {"(int a)", "f", 0, 1, "(int a) Defined By Compiler Directive"},
      {"(int a)", "f", 1, 1, "(int a) Non-ANSI Parameter Construct Defined By Compiler Directive"},
      {"(int a)\t{ return; }", "f", 0, 0, "(int a)"},
      {"(const Foo& o) const { return (a); }", "Foo::operator==", 0, 0, "(const Foo& o)"},
      {"(int a) const (x)", "operator", 0, 0, "(int a) const (x)"},
      // The list ends at its own ')': the "::" of a later parameter and the
      // braces of a default value cut nothing.
      {"(int a = g(), std::string s)", "f", 0, 0, "(int a = g(), std::string s)"},
      {"(bool (*f)(int), internal::Creator c) : K(f, c) {}", "K::K", 0, 0,
       "(bool (*f)(int), internal::Creator c)"},
      {"(std::function<void()> f = {}, int n = 0) {", "f", 0, 0,
       "(std::function<void()> f = {}, int n = 0)"},
      {"(int b) : x_{b}, y_(b) {", "A::A", 0, 0, "(int b)"},
      {"( int (*cb)( int ) )", "f", 0, 0, "(int (*cb)(int)"},
      {"", "f", 0, 0, ")"},
      {"(int a", "f", 0, 0, "(int a)"},
      // A "::" after the list is no initialiser list's ':'.
      {"(int a) -> decltype(x::y(a))", "f", 0, 0, "(int a) -> decltype(x::y(a))"},
      {"(int a) : x::y(a) {", "A::A", 0, 0, "(int a)"},
      {"(void)", "f", 0, 0, "(void)"},
  };
  for (const Case& c : cases) {
    // A new G for each row keeps one row's flags from reaching the next.
    GPtr G = testfiles::NewDefaultG();
    G->non_ansi_params = c.non_ansi;
    G->directive_decl = c.directive;
    char text[kLineBufferSize] = {};
    // The row's text is a literal and may not be written to, and packParams can lengthen its text,
    // so it works on a copy in a full-size line buffer.
    strcpy(text, c.text);
    EXPECT_STREQ(packParams(text, c.name, G.get()), c.want) << c.text;
  }
}

TEST(PackParams, LongTextsStayWithinTheBuffer) {
  GPtr G = testfiles::NewDefaultG();
  G->non_ansi_params = 1;
  char text[kLineBufferSize] = {};
  // The list is 1 + 2040 + 1 = 2,042 characters, and the non-ANSI words with their leading blank
  // would add 29. They are left out whole rather than cut short.
  std::string params = "(" + std::string(2040, 'a') + ")";
  strcpy(text, params.c_str());
  packParams(text, "f", G.get());
  EXPECT_EQ(std::string(text), params);  // the appended words would not fit
  // The longest string the buffer can hold, with no parenthesis in it: there is no room left even
  // for a closing ')'.
  std::string longer(kLineBufferSize - 1, 'b');
  memcpy(text, longer.data(), longer.size());
  // memcpy copies no terminator, so the last byte is set by hand before the text is used as a
  // string again.
  text[kLineBufferSize - 1] = '\0';
  packParams(text, "f", G.get());
  EXPECT_LE(strlen(text), static_cast<size_t>(kLineBufferSize - 1));
}

// The count is the commas at the list's own level plus one, or 0 for an empty or void list. In
// "(int d = f(1, 2), int e = {3, 4}, char c[N(1, 2)])" three of the five commas sit inside nested
// brackets, which leaves two and gives 3. The '>' of "a->b" or "c > d" must not upset the nesting.
TEST(CountParams, Counts) {
  struct Case {
    const char* text;
    int want;
  };
  const Case cases[] = {
      {"(void)", 0},
      {"()", 0},
      {"(int a)", 1},
      {"(int a, int b)", 2},
      {"(std::map<int, int> m, int n)", 2},
      // Only the commas of the function's own list count.
      {"(void (*fn)(int, int), int n)", 2},
      {"(u64 s, void *a, int (*f)(struct r *, void *))", 3},
      {"(int d = f(1, 2), int e = {3, 4}, char c[N(1, 2)])", 3},
      {"(std::function<void(int, int)> f)", 1},
      {"(const char *fmt, ...)", 2},
      {"(void) Non-ANSI Parameter Construct", 0},
      {"(void) __acquires(lock)", 0},
      {"(void) Defined By Compiler Directive", 0},
      {"(a->b, c)", 2},
      {"(int a, bool b = c > d, int e)", 3},
      // A function returning a function pointer counts its own list.
      {"(*getfn(int which))(int, int)", 1},
      {"( * getfn(void))(int)", 0},
      // operator() counts the list after its own parentheses.
      {"()(int a, int b)", 2},
      {"()()", 0},
      // A text without a list counts its commas.
      {"int a, int b", 2},
      {"int a", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(countParams(c.text), c.want) << c.text;
}

// ---- Template headers ----

// The one function recorded.
const NodeData* OnlyFunction(const GlobalData* G) {
  // A gtest ASSERT cannot be used in a function that returns a value, so a wrong count is reported
  // and the run goes on. An empty list gives null, which callers must check before using the
  // result.
  EXPECT_EQ(G->run->function_list.count, 1);
  return G->run->function_list.head ? static_cast<const NodeData*>(G->run->function_list.head->data)
                               : nullptr;
}

TEST(TemplateHeaders, AttachedToTheNextFunction) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"template <class T, typename U>"});
  // The header is counted and waits as soon as its '>' is read, before any function is seen.
  EXPECT_EQ(G->template_pending, 1);
  EXPECT_EQ(G->template_count, 1);
  FeedLines(G.get(), {"T max(T a, U b) {", "}", "int plain(int a) {", "}"});
  // This must stop the test on failure, because head and tail are dereferenced next.
  ASSERT_EQ(G->run->function_list.count, 2);
  const auto* first = static_cast<NodeData*>(G->run->function_list.head->data);
  const auto* second = static_cast<NodeData*>(G->run->function_list.tail->data);
  ASSERT_NE(first->template_text, nullptr);
  EXPECT_STREQ(first->template_text, "template<T,U>");
  // The first function used the header up, so the one after it gets none.
  EXPECT_EQ(second->template_text, nullptr);
  EXPECT_EQ(G->func_template_count, 1);
  EXPECT_EQ(G->template_pending, 0);
}

TEST(TemplateHeaders, HeaderOverTwoLinesToAClass) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"template <class T,   // first"});
  // The flag stays set between lines while the header is still open, which lets the next line
  // continue it.
  EXPECT_EQ(G->template_beg_flag, 1);
  FeedLines(G.get(), {"          class U> /* second */"});
  EXPECT_EQ(G->template_beg_flag, 0);  // closed by its '>'
  EXPECT_EQ(G->template_pending, 1);
  FeedLines(G.get(), {"class Box {"});
  // Comments on either line and the class keywords are gone from the collected text.
  EXPECT_STREQ(G->class_template, "template<T,U>");
  EXPECT_EQ(G->class_template_flag, 1);
  EXPECT_EQ(G->class_template_count, 1);
  EXPECT_EQ(G->template_pending, 0);
  EXPECT_STREQ(G->template_buffer, "");
}

TEST(TemplateHeaders, DeclarationsOnOneLineAreTakenBack) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"template <class T> void f(T t);"});
  // Reading the header raised the count; the ';' that ends the declaration on the same line lowers
  // it again.
  EXPECT_EQ(G->template_count, 0);
  EXPECT_EQ(G->template_pending, 0);
  FeedLines(G.get(), {"template <class T> void g(T t) { return; }"});
  EXPECT_EQ(G->template_count, 1);
  const NodeData* f = OnlyFunction(G.get());
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->template_text, "template<T>");
}

TEST(TemplateHeaders, DroppedAtASemicolonOutsideBraces) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"template <class T>"});
  // The ';' ends a declaration while the header is still waiting, so the header must not carry
  // over to the function fed next.
  FeedLines(G.get(), {"extern int x;"});
  EXPECT_EQ(G->template_pending, 0);
  FeedLines(G.get(), {"int f(int a) {", "}"});
  const NodeData* f = OnlyFunction(G.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->template_text, nullptr);
}

TEST(Params, ContinuationSkipsDirectivesAndStopsAtItsLimit) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  // The kept pieces add up to 7 + 7 + 1,105 = 1,119 characters. The line of e's would make 2,224,
  // so it is skipped as a whole, while the shorter last line still fits and closes the list at
  // 1,126. Directives are skipped whether or not they are indented.
  FeedLines(G.get(), {"int f(int a,", "#pragma X", "      int b,", "  #pragma Y",
                      "int " + std::string(1100, 'c') + ",",
                      "int " + std::string(1100, 'e') + ",",  // would pass 2,047 characters
                      "      int d) {", "}"});
  const NodeData* f = OnlyFunction(G.get());
  ASSERT_NE(f, nullptr);
  // Lines are appended as they stand: this one had no blank before its text.
  EXPECT_STREQ(f->parameters,
               ("(int a, int b,int " + std::string(1100, 'c') + ", int d)").c_str());
}

}  // namespace
