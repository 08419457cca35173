// Function recognition: candidates, prototypes, K&R definitions, names and
// their qualification, body metrics, function notices and the records of
// function_list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "core/core.h"
#include "core/faults.h"
#include "parse_support.h"
#include "test_files.h"

namespace {

using parsetest::FeedLines;
using parsetest::kC;
using parsetest::kCpp;
using parsetest::kCSharp;
using parsetest::kFunctionRecords;
using parsetest::kJava;
using parsetest::Lang;
using parsetest::NewG;
using testfiles::CaptureReport;
using testfiles::GPtr;

// Function analysis with its detail lines.
constexpr parsetest::Switches kDetail{.function_flag = 1};

// A copy of the record fields the tests look at. The texts are owned strings, so the copy stays
// valid after the context and its records are gone.
struct Fn {
  std::string name, params, templ;
  int64_t nparams;
  int returns, loc, eloc, lloc, comments, blanks, lines, cyclo, line;
};

// Walks function_list from head to tail, so the order of the result is the order of the records. A
// null text becomes an empty string, which means a test cannot tell the two apart.
std::vector<Fn> Functions(const GlobalData* G) {
  std::vector<Fn> out;
  for (const LlistNode* n = G->run->function_list.head; n; n = n->next) {
    const auto* d = static_cast<const NodeData*>(n->data);
    // The values are matched to the members of Fn by position. Most of them are numbers, so
    // swapping two of them here or in the struct would still compile and would mix up the metrics.
    out.push_back({d->name ? d->name : "", d->parameters ? d->parameters : "",
                   d->template_text ? d->template_text : "", d->params, d->returns, d->loc,
                   d->eloc, d->lloc, d->comments, d->blanks, d->lines, d->cyclo, d->line});
  }
  return out;
}

std::vector<std::string> Names(const GlobalData* G) {
  std::vector<std::string> out;
  for (const Fn& f : Functions(G)) out.push_back(f.name);
  return out;
}

// The context is destroyed on return, which is fine because Functions has copied what it found.
// Use NewParsed when a test needs the context afterwards.
std::vector<Fn> Parse(Lang lang, const std::vector<std::string>& lines) {
  GPtr G = NewG(lang, kFunctionRecords);
  FeedLines(G.get(), lines);
  return Functions(G.get());
}

// Hands the context over to the caller. A temporary result may be passed on with get() within one
// expression, since it lives until that expression ends.
GPtr NewParsed(Lang lang, const std::vector<std::string>& lines) {
  GPtr G = NewG(lang, kFunctionRecords);
  FeedLines(G.get(), lines);
  return G;
}

using Strings = std::vector<std::string>;

// ---- Names and parameters over sources of each kind ----

struct NameCase {
  // Names and parameter texts are two parallel lists, one entry per recorded function in order;
  // two empty lists mean that the lines must give no record.
  const char* what;
  Lang lang;
  Strings lines;
  Strings names;
  Strings params;
};

TEST(FunctionNames, RecognisedNamesAndParameterTexts) {
  // A list spread over lines is joined with single blanks, so "int f(int a," and "      int b,"
  // end up in "(int a, int b, int c)". Comments inside it vanish. A K&R list keeps its bare names
  // and gets a fixed remark after it, and a function returning a function pointer keeps its text
  // from the first '('. Blanks around '::' and inside template arguments are taken out of names,
  // while "operator  +" keeps one blank. Brackets inside strings, characters and comments do not
  // count, and a ')' in a default value closes nothing.
  const NameCase cases[] = {
      {"one-line prototype", kC, {"int f(int a);"}, {}, {}},
      {"prototype split before its ')'",
       kC,
       {"int f(int a,", "      int b);", "int g(void)", "{", "}"},
       {"g"},
       {"(void)"}},
      {"definition over two lines", kC, {"int add(int a, int b)", "{", "  return a;", "}"},
       {"add"}, {"(int a, int b)"}},
      {"name on the line before '('", kC, {"static int", "mul", "(int a)", "{", "}"}, {"mul"},
       {"(int a)"}},
      {"list over three lines", kC, {"int f(int a,", "      int b,", "      int c)", "{", "}"},
       {"f"}, {"(int a, int b, int c)"}},
      {"')' alone on its line", kC, {"int f(int a,", "      int b", ")", "{", "}"}, {"f"},
       {"(int a, int b)"}},
      {"K&R definition",
       kC,
       {"int knr(a, b)", "int a;", "char *b;", "{", "  return a;", "}"},
       {"knr"},
       {"(a, b) Non-ANSI Parameter Construct"}},
      {"ellipsis", kC, {"int pr(const char *fmt, ...)", "{", "}"}, {"pr"},
       {"(const char *fmt, ...)"}},
      {"blanks and comments in the list", kC,
       {"int f( int a, /* first */  int b ) // two", "{", "}"}, {"f"}, {"(int a, int b)"}},
      {"function-pointer return", kC,
       {"void (*signal(int sig, void (*fn)(int)))(int)", "{", "}"}, {"signal"},
       {"(*signal(int sig, void (*fn)(int)))(int)"}},
      {"pointer return type", kC, {"char *dup(const char *s) { return 0; }"}, {"dup"},
       {"(const char *s)"}},
      {"one-line body", kC, {"void f(void) { }"}, {"f"}, {"(void)"}},
      {"braces in strings, comments and characters",
       kC,
       {"int f(void)", "{", "  char *s = \"{{\"; /* } */ char c = '}';", "  // }", "}", "int g(void)",
        "{", "}"},
       {"f", "g"},
       {"(void)", "(void)"}},
      {"if at file level", kC, {"if (a)", "{", "}"}, {}, {}},
      {"type word before '('", kC, {"int (x);", "int", "(y)", "{", "}"}, {}, {}},
      {"assignment at file level", kC, {"int x = foo(1);", "int g(void) {", "}"}, {"g"},
       {"(void)"}},
      {"extern \"C\" block", kCpp, {"extern \"C\" {", "int f(void) {", "}", "}"}, {"f"},
       {"(void)"}},
      {"extern \"C\" definition on one line", kCpp, {"extern \"C\" int f(void) {", "}"}, {"f"},
       {"(void)"}},
      {"operator() takes its text from its first '('", kCpp,
       {"bool Foo::operator()(int x) const {", "}"}, {"Foo::operator ()"}, {"()(int x)"}},
      {"operator with blanks", kCpp, {"Foo operator  +(const Foo& a, const Foo& b) {", "}"},
       {"operator +"}, {"(const Foo& a, const Foo& b)"}},
      {"qualified operator with template arguments", kCpp,
       {"bool Box<T> :: operator==(const Box& o) {", "}"}, {"Box<T>::operator=="},
       {"(const Box& o)"}},
      {"template arguments in the name", kCpp, {"void foo<int, char>(int a) {", "}"},
       {"foo<int,char>"}, {"(int a)"}},
      {"pointer template argument", kCpp, {"template <> void foo<char *>(int a) {", "}"},
       {"foo<char*>"}, {"(int a)"}},
      {"no template arguments in C", kC, {"int foo<x>(int a) {", "}"}, {}, {}},
      {"blanks around '::'", kCpp, {"void A :: f(int a) {", "}"}, {"A::f"}, {"(int a)"}},
      {"comment between name and '('", kCpp, {"void f /* c */ (int a) {", "}"}, {"f"},
       {"(int a)"}},
      {"default arguments", kCpp, {"void f(int a = 1, char c = ')') {", "}"}, {"f"},
       {"(int a = 1, char c = ')')"}},
      {"constructor with initialiser list",
       kCpp,
       {"Foo::Foo(int a) : m_a(a), m_b(0) {", "}"},
       {"Foo::Foo"},
       {"(int a)"}},
      {"initialiser list on its own line",
       kCpp,
       {"Foo::Foo(int a)", "  : m_a(a)", "{", "}"},
       {"Foo::Foo"},
       {"(int a)"}},
      {"destructor", kCpp, {"Foo::~Foo() {", "}"}, {"Foo::~Foo"}, {"()"}},
      {"pure virtual declaration", kCpp, {"virtual void f() = 0;", "int g() {", "}"}, {"g"},
       {"()"}},
      {"trailing const and throws", kJava, {"void f() throws IOException {", "}"}, {"f"}, {"()"}},
  };
  for (const NameCase& c : cases) {
    // A new context for each case, as a candidate left pending by one source would otherwise take
    // the body of the next.
    GPtr G = NewG(c.lang, kFunctionRecords);
    FeedLines(G.get(), c.lines);
    Strings names, params;
    for (const Fn& f : Functions(G.get())) {
      names.push_back(f.name);
      params.push_back(f.params);
    }
    // EXPECT and the label let the remaining cases run and tell which one differed.
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(params, c.params) << c.what;
  }
}

// `new X<T>(...)` makes an object, at any nesting of template arguments; a
// comment inside an operator's name is left out of it, also one that does not
// close on its line.
TEST(FunctionNames, NewExpressionsAndCommentsInOperatorNames) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  // "Box<int>(" and "ns::Box< ... > (" look like a templated name before its parameter list; the
  // new in front tells them apart. The last line opens a comment that stays open, so no body
  // follows and no third record appears.
  FeedLines(G.get(), {"Box<int>* b = new Box<int>(3);",
                      "auto* c = new ns::Box< std::pair<int,int> > (1, 2);", "int f(int a) {",
                      "  return a;", "}", "bool A::operator /* eq */ ==(const A& o) {",
                      "  return true;", "}", "bool A::operator /* never closed"});
  // The blank before the comment survives, giving "operator ==". In the second source the symbol
  // touches the word, and the name is "operator==".
  EXPECT_EQ(Names(G.get()), (std::vector<std::string>{"f", "A::operator =="}));
  // Nor when no assignment comes first: the block after it is no body. A
  // comment after an operator's symbol is left out of its name.
  GPtr H = NewG(kCpp, kFunctionRecords);
  // Here no '=' marks the line as an assignment, and a brace pair follows directly. Only the new
  // can keep Box<int> from taking that pair as its body.
  FeedLines(H.get(), {"new Box<int>(3)", "{", "}", "bool A::operator== /* eq */ (const A& o) {",
                      "  return true;", "}"});
  EXPECT_EQ(Names(H.get()), (std::vector<std::string>{"A::operator=="}));
}

// A list that fills the parameter text to its last character: the ')' alone
// on the next line no longer fits, and the function is still recorded with
// its whole list, closed by a ')' within the text.
TEST(FunctionNames, AListThatFillsTheTextIsStillClosed) {
  // The lengths add up to the limit: "(int a," is 7 characters, the 28 parameters with a blank in
  // front and a comma behind are 69 each, or 1,932, and the last one with its blank is 108. That
  // makes 7 + 1,932 + 108 = 2,047, so no room is left for the ')'.
  Strings lines = {"int f(int a,"};
  for (int i = 10; i < 38; i++) lines.push_back("      int p" + std::to_string(i) + std::string(60, 'x') + ",");
  const std::string last = "int z" + std::string(102, 'y');
  lines.insert(lines.end(), {last, ")", "{", "}"});
  const std::vector<Fn> fns = Parse(kC, lines);
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].name, "f");
  EXPECT_EQ(fns[0].params.size(), static_cast<size_t>(kLineBufferSize - 1));
  // Eight letters and a ')': the bracket takes the place of the last 'y', so the text stays within
  // its limit and still reads as a closed list.
  EXPECT_EQ(fns[0].params.substr(fns[0].params.size() - 9), "yyyyyyyy)");
  // The parameters are a, the 28 from the loop, and z.
  EXPECT_EQ(fns[0].nparams, 30);
}

TEST(FunctionNames, DefaultArgumentsAssignNothing) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  // The line ends right after '=', with the list still open. If that counted as an assignment, the
  // '{' below would be read as an initialiser and f would have no body.
  FeedLines(G.get(), {"int f(int a, int b =", "      1)", "{", "  for (;;) {", "  }", "}"});
  const std::vector<Fn> fns = Functions(G.get());
  ASSERT_EQ(Names(G.get()), (Strings{"f"}));
  EXPECT_EQ(fns[0].params, "(int a, int b = 1)");
  // The lines of the body are its '{', the for line and the two closing braces.
  EXPECT_EQ(fns[0].loc, 4);
}

TEST(FunctionNames, AnnotationArgumentsAssignNothing) {
  GPtr G = NewG(kJava, kFunctionRecords);
  // The '=' stands inside the annotation's parentheses on a line of its own. Read as an
  // assignment, it would hide the constructor that follows.
  FeedLines(G.get(), {"class A {", "  @Deprecated(since", "      = \"9\")", "  protected A() {",
                      "  }", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"A.A"}));
}

TEST(FunctionNames, ConfiguredMacros) {
  GPtr G = NewG(kC, kFunctionRecords);
  // The names have to be known before the lines are fed, because a candidate is judged while its
  // line is read.
  AddMacroName("DECLSPEC", 0, 1, G.get());
  AddMacroName("EXPORT", 0, 1, G.get());
  AddMacroName("__attribute__", 0, 1, G.get());
  // A called macro is stepped over: DECLSPEC(dllexport) in front of the type leaves f, and
  // __attribute__((unused)) in front of the name leaves h. The call EXPORT(x); ends at its
  // semicolon and leaves nothing for k to inherit.
  FeedLines(G.get(), {"DECLSPEC(dllexport) int f(int a) {", "}",            //
                      "int EXPORT", "(int b)", "{", "}",                    //
                      "static int __attribute__((unused)) h(void) {", "}",  //
                      "EXPORT(x);", "int k(void) {", "}"});
  // A name in front of a macro that is not called is looked for before it:
  // here that is a type word, so the second definition names no function.
  const std::vector<Fn> fns = Functions(G.get());
  ASSERT_EQ(Names(G.get()), (Strings{"f", "h", "k"}));
  EXPECT_EQ(fns[0].params, "(int a)");
  EXPECT_EQ(fns[1].params, "(void)");
}

// The macro stands between the name and a list on the next line. It is passed over without a call
// of its own, and the word before it, f, is the name.
TEST(FunctionNames, NameInFrontOfAMacro) {
  GPtr G = NewG(kC, kFunctionRecords);
  AddMacroName("NOTHROW", 0, 1, G.get());
  FeedLines(G.get(), {"int f NOTHROW", "(int a)", "{", "}"});
  const std::vector<Fn> fns = Functions(G.get());
  ASSERT_EQ(Names(G.get()), (Strings{"f"}));
  EXPECT_EQ(fns[0].params, "(int a)");
}

// With nothing but the macro before the '(', there is no other word to take as the name, so the
// brace pair belongs to no function and g is found as usual.
TEST(FunctionNames, MacroInFrontOfTheParenthesisIsNoFunction) {
  GPtr G = NewG(kC, kFunctionRecords);
  AddMacroName("LIST_HEAD", 0, 1, G.get());
  FeedLines(G.get(), {"LIST_HEAD(foo)", "{", "}", "int g(void) {", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"g"}));
}

TEST(FunctionNames, UpperCaseCandidateGivesWayToTheNextDefinition) {
  GPtr G = NewG(kC, kFunctionRecords);
  // Neither name is a configured macro. DEFINE_THING(foo) meets another header before a body and
  // is given up for g, while SYSCALL_DEFINE1 is followed directly by its '{' and keeps it.
  FeedLines(G.get(), {"DEFINE_THING(foo)", "static int g(int a)", "{", "}",
                      "SYSCALL_DEFINE1(x, int, a)", "{", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"g", "SYSCALL_DEFINE1"}));
}

TEST(FunctionNames, QualifiedByNamespaceAndClass) {
  struct Case {
    const char* what;
    Lang lang;
    Strings opening;  // the namespace, package and class the function stands in
    const char* line;
    const char* want;
  };
  // C++ joins with "::", C# and Java with a dot, and C adds no qualifier at all. A namespace is
  // put in front of a name unless the name already starts with it, so N::g stays and A::g becomes
  // N::A::g. Inside a class a name that is already qualified is left alone: B::f in class A stays
  // B::f.
  const Case cases[] = {
      {"free function in a C++ namespace", kCpp, {"namespace N {"}, "int g() {", "N::g"},
      {"already qualified by its namespace", kCpp, {"namespace N {"}, "int N::g() {", "N::g"},
      {"qualified by another name", kCpp, {"namespace N {"}, "int A::g() {", "N::A::g"},
      {"method in a namespace's class", kCpp, {"namespace N {", "class A {"}, "int g() {",
       "N::A::g"},
      {"C# namespace", kCSharp, {"namespace N {"}, "int g() {", "N.g"},
      {"C# class in a namespace", kCSharp, {"namespace N {", "class A {"}, "int g() {", "N.A.g"},
      {"Java package and class", kJava, {"package a.b;", "class A {"}, "void f() {", "a.b.A.f"},
      {"C++ class", kCpp, {"class A {"}, "void f() {", "A::f"},
      {"C++ class, qualified name", kCpp, {"class A {"}, "void B::f() {", "B::f"},
      {"Java class", kJava, {"class A {"}, "void f() {", "A.f"},
      {"C# class", kCSharp, {"class A {"}, "void f() {", "A.f"},
      {"C struct", kC, {"struct S {"}, "void f() {", "f"},
  };
  for (const Case& c : cases) {
    GPtr G = NewG(c.lang, kFunctionRecords);
    FeedLines(G.get(), c.opening);
    // The '}' ends the function and leaves the class or namespace open, so the qualifier must come
    // from scopes still being read. The state between the two calls is held in the context.
    FeedLines(G.get(), {c.line, "}"});
    EXPECT_EQ(Names(G.get()), (Strings{c.want})) << c.what;
  }
}

TEST(FunctionNames, NamespaceBraceIsSettledBeforeTheCandidate) {
  // The namespace's own '{' is a block; its first '(' settles it.
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"namespace N", "{"});
  EXPECT_EQ(G->function_scope, 1);
  FeedLines(G.get(), {"int g() {"});
  EXPECT_EQ(G->function_scope, 1);  // the namespace's level settled, the body's opened
  // One '}' has to be enough. If the namespace's brace still counted as a level, g would remain
  // open here and have no record.
  FeedLines(G.get(), {"}"});
  EXPECT_EQ(Names(G.get()), (Strings{"N::g"}));
}

TEST(FunctionNames, ReadFunctionNameLeavesTheCandidateAlone) {
  GPtr G = NewG(kCpp, kFunctionRecords);
  FeedLines(G.get(), {"int f(int a)"});
  // The list is closed but no '{' has come, so f is pending. Without this the checks below would
  // not show that a candidate was kept.
  ASSERT_EQ(G->funcname_flag, 1);
  char out[kLineBufferSize];
  const char* text = "  friend class Other;";
  // The second argument is the index of the last character, here the ';', and the name is found in
  // front of it. The result goes into the caller's buffer, which leaves func_name and func_params
  // to the pending candidate.
  ReadFunctionName(text, static_cast<int>(strlen(text)) - 1, out, G.get());
  EXPECT_STREQ(out, "Other");
  EXPECT_STREQ(G->func_name, "f");
  EXPECT_STREQ(G->func_params, "(int a)");
}

TEST(FunctionNames, RefusedWordsAndCharacters) {
  for (const char* word : {"unsigned", "char", "short", "int", "long", "float", "double", "void",
                           "signed", "while", "if", "else", "for"}) {
    // Each word stands where a function name would, followed by a list and a complete body, so the
    // refusal of the word is what keeps the record away.
    GPtr G = NewG(kC, kFunctionRecords);
    G->setup->debug_flag = 0;
    FeedLines(G.get(), {std::string(word) + " (a)", "{", "}"});
    EXPECT_TRUE(Functions(G.get()).empty()) << word;
  }
  GPtr G = NewG(kC, kFunctionRecords);
  // C has no "::", so a name holding it is refused in a C source even though the rest is a proper
  // definition.
  FeedLines(G.get(), {"int a::b(void) {", "}"});
  EXPECT_TRUE(Functions(G.get()).empty());
  // The same refusal prints a warning in a debug run. It names the source line and the word that
  // was turned down.
  GPtr debug = NewG(kC, kFunctionRecords);
  debug->setup->debug_flag = 1;
  const std::string out = FeedLines(debug.get(), {"while (x)"});
  EXPECT_NE(out.find("*** Debug:\n  Warning: Line No. 1\n           Function name is a system type - "
                     "while\n           This may occur if a macro name is equivalent\n"),
            std::string::npos);
}

// ---- Real code: functions as their language means them ----

// A function as "name count begin-end" (begin: the line of its body's '{').
std::string Row(const Fn& f) {
  return f.name + " " + std::to_string(f.nparams) + " " + std::to_string(f.line - f.lines + 1) +
         "-" + std::to_string(f.line);
}

// One row text per function packs name, parameter count and extent, so a lost, extra or misplaced
// function shows up in a single comparison.
struct RowCase {
  const char* what;
  Lang lang;
  Strings lines;
  Strings rows;  // "name count begin-end" of each function, in order
};

// Compares the full list in order. The rows are built from a fresh context, so cases cannot affect
// one another.
void ExpectRows(const RowCase& c) {
  Strings rows;
  for (const Fn& f : Parse(c.lang, c.lines)) rows.push_back(Row(f));
  EXPECT_EQ(rows, c.rows) << c.what;
}

TEST(RealCode, OnlyFunctionLikeMacrosRefuseAName) {
  // What matters is the '(' in the #define. DECLARE_X(a) opens a body yet is an invocation of a
  // macro with arguments, so it gets no record, while writeq and X are defined without arguments
  // and may name functions.
  const RowCase cases[] = {
      {"object-like macro of the same name",
       kC,
       {"#define writeq writeq", "static inline void writeq(unsigned long v, void *addr)", "{",
        "}"},
       {"writeq 2 3-4"}},
      {"object-like macro of another name", kC, {"#define X Y", "int X(int a)", "{", "}"},
       {"X 1 3-4"}},
      {"function-like macro invocation with a body",
       kC,
       {"#define DECLARE_X(a) int a##_x(void)", "DECLARE_X(a) {", "}", "int after(void)", "{",
        "}"},
       {"after 0 5-6"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);

  // A function-like macro refuses a bare invocation of its name in the later
  // files of the run too; a definition with a return type stands.
  GPtr G = NewG(kC, kFunctionRecords);
  FeedLines(G.get(), {"#define min(a, b) ((a) < (b) ? (a) : (b))", "#define max_t int",
                      "#define DEFINE_X(a) int a##_x(void)"});
  // This starts the next file of the run: the state of the file is reset, but the macro names
  // collected from the #define lines are kept. The language is then set once more for the new
  // file.
  ResetState(G.get());
  parsetest::SetLanguage(G.get(), kC);
  // min has a return type and stands despite its macro, max_t was defined without arguments, and
  // the bare DEFINE_X(a) is still refused. That leaves two names.
  FeedLines(G.get(), {"int min(int a, int b)", "{", "}", "int max_t(int a)", "{", "}",
                      "DEFINE_X(a) {", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"min", "max_t"}));
}

TEST(RealCode, TypedDefinitionsStandWhateverMacroOfTheirName) {
  const RowCase cases[] = {
      {"a return type on the line",
       kC,
       {"#define sqlite3VtabLock(p) ((void)0)", "static void sqlite3VtabLock(VTable *p) {", "}"},
       {"sqlite3VtabLock 1 2-3"}},
      {"the return type on the line before",
       kC,
       {"#define foo(x) ((x) + 1)", "static int", "foo(int x)", "{", "  return x;", "}"},
       {"foo 1 4-6"}},
      {"attributes with arguments between the type and the name", kC,
       {"#define __div64_32(n, b) 0", "#define puts(s) 0",
        "uint32_t __attribute__((weak)) __div64_32(uint64_t *n, uint32_t base)", "{", "}",
        "void __section(\".inittext\") puts(const char *str)", "{", "}"},
       {"__div64_32 2 4-5", "puts 1 7-8"}},
      {"a struct return type", kC,
       {"#define stackinfo_get_overflow() stackinfo_get_unknown()",
        "static struct stack_info stackinfo_get_overflow(void)", "{", "}"},
       {"stackinfo_get_overflow 0 3-4"}},
      {"a pointer and a parenthesised name",
       kC,
       {"#define pte_write(p) 0", "int *pte_write(int x) {", "}", "int (pte_write)(int x) {",
        "}"},
       {"pte_write 1 2-3", "pte_write 1 4-5"}},
      {"another branch of the same file",
       kC,
       {"#ifdef A", "#define baz(p) 0", "#else", "static inline int baz(int p)", "{", "}",
        "#endif"},
       {"baz 1 5-6"}},
      {"a bare invocation with a body stays refused",
       kC,
       {"#define DEFINE_X(a) int a##_f(void)", "DEFINE_X(a) {", "}", "static DEFINE_X(b) {", "}",
        "int after(void)", "{", "}"},
       {"after 0 7-8"}},
      {"after a directive or a statement the name has no type",
       kC,
       {"#define FOO(a) a", "#include <x.h>", "FOO(a) {", "}", "int x;", "FOO(b)", "{", "}"},
       {}},
      {"a template header is no return type", kCpp,
       {"#define REQUIRES(...) requires __VA_ARGS__", "template <typename V>", "REQUIRES(C<V>)",
        "class R {", " public:", "  bool empty() const { return true; }", "};"},
       {"R::empty 0 6-6"}},
      {"after a known macro's call with an '=' among its arguments", kC,
       {"#define GUARD(a, b, c) int x", "GUARD(sig,", "      _T->flags = save(),", "      int flags)",
        "", "static inline int signal_pending(struct task *p)", "{", "}"},
       {"signal_pending 1 7-8"}},
      {"a macro that wraps a parameter list", kC,
       {"#define __P(x) x", "int f __P((int a))", "{", "}"}, {}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
}

TEST(RealCode, ACandidateEndsAtItsSemicolon) {
  const RowCase cases[] = {
      {"declarations ending in const, noexcept, = 0, a trailing type, an attribute",
       kCpp,
       {"class A {", "  int f(int a) const;", "  int g() noexcept;", "  virtual int h() = 0;",
        "  auto k() -> int;", "  int m() __attribute__((x));", "  int n()", "  ;",
        "  int real(int a) { return a; }", "};"},
       {"A::real 1 9-9"}},
      {"prototype ending in const at file scope", kCpp,
       {"int proto(int a) const;", "int def(int b) {", "  return b;", "}"}, {"def 1 2-4"}},
      {"prototype with its ';' on the next line", kC,
       {"int proto(int a)", ";", "int def(int b)", "{", "}"}, {"def 1 4-5"}},
      {"a real prototype followed by a real definition", kC,
       {"int f(int a);", "int f(int a)", "{", "  return a;", "}"}, {"f 1 3-5"}},
      {"K&R definition", kC,
       {"int knr(a, b)", "int a;", "char *b;", "{", "  return a;", "}"}, {"knr 2 4-6"}},
      {"a macro call without ';' before a struct", kC,
       {"DECLARE_EWMA(avg_signal, 10, 8)", "", "struct sta {", "  int x;", "};",
        "TAS_BUFFER_FNS(Escaped, escaped)", "struct bufdata {", "  int y;", "};",
        "int after(void)", "{", "}"},
       {"after 0 11-12"}},
      {"a macro with a body keeps it", kC, {"SYSCALL_DEFINE1(close, int, fd)", "{", "}"},
       {"SYSCALL_DEFINE1 3 2-3"}},
      {"K&R definition with indented declarations", kC,
       {"int knr(a)", "\tint a;", "\tint (*fn)();", "{", "}"}, {"knr 1 4-5"}},
      {"K&R-looking list followed by no parameter declaration", kC,
       {"module_foo(bar)", "static int x;", "static int def(void)", "{", "}"}, {"def 0 4-5"}},
      {"no K&R definition in C++", kCpp, {"int f(a)", "int a;", "int g(int b) {", "}"},
       {"g 1 3-4"}},
      {"an assignment at file scope", kC, {"int x = foo(1);", "int g(void) {", "}"},
       {"g 0 2-3"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
  // Nothing of a prototype reaches the definition after it.
  const std::vector<Fn> fns = Parse(kCpp, {"int f(int a) noexcept;", "int g(int b) {", "}"});
  // Checked before the first element is used, since indexing an empty vector is undefined.
  ASSERT_EQ(fns.size(), 1u);
  // The prototype had a list of its own; if its text were left behind, it would show up in front
  // of or in place of g's.
  EXPECT_EQ(fns[0].params, "(int b)");
  const std::vector<Fn> knr = Parse(kC, {"int knr(a, b)", "int a;", "char *b;", "{", "}"});
  ASSERT_EQ(knr.size(), 1u);
  // The remark is appended once, after the closing ')', although two declarations follow the list.
  EXPECT_EQ(knr[0].params, "(a, b) Non-ANSI Parameter Construct");
}

TEST(RealCode, FunctionsKeepTheirOwnNames) {
  // These sources have something before or beside the header that could be mistaken for a name, a
  // body or an assignment: where clauses, annotations, operators spelled with '=', macro calls
  // with "?:", enums without ';', nested types and anonymous classes. The usual harm is a state
  // left open that swallows the next function, so many cases end with a plain method as a probe.
  // With initialisers on lines of their own the extent starts at the body's brace:
  // Options::Options is "4-4", not 2.
  const RowCase cases[] = {
      {"C# where clauses", kCSharp,
       {"class A {", "  public void F<T>(T x) where T : class", "  {", "  }",
        "  public T G<T>() where T : new() { return new T(); }", "  public void K(int a) { }",
        "}"},
       {"A.F<T> 1 3-4", "A.G<T> 0 5-5", "A.K 1 6-6"}},
      {"annotation on the header line", kJava,
       {"class A {", "  @Override public int size() {", "    return 0;", "  }",
        "  @Deprecated(since = \"9\") public void f() { }", "}"},
       {"A.size 0 2-4", "A.f 0 5-5"}},
      {"explicit interface implementation", kCSharp,
       {"class A : IEnumerable {", "  IEnumerator IEnumerable.GetEnumerator()", "  {", "  }",
        "  void ICollection.CopyTo(Array array, int index) { }", "}"},
       {"A.IEnumerable.GetEnumerator 0 3-4", "A.ICollection.CopyTo 2 5-5"}},
      {"explicit interface implementation in a namespace", kCSharp,
       {"namespace N {", "class A {", "  void ISerializable.GetObjectData(Info i) { }", "}",
        "}"},
       {"N.A.ISerializable.GetObjectData 1 3-3"}},
      {"assignment operators in and out of class", kCpp,
       {"class B {", "  B& operator=(const B& o) { return *this; }",
        "  B& operator+=(const B& o) { return *this; }",
        "  B& operator<<=(int n) { return *this; }",
        "  bool operator==(const B& o) const { return true; }", "};",
        "B& B::operator-=(const B& o) {", "  return *this;", "}"},
       {"B::operator= 1 2-2", "B::operator+= 1 3-3", "B::operator<<= 1 4-4",
        "B::operator== 1 5-5", "B::operator-= 1 7-9"}},
      {"static function holding '='", kCpp,
       {"static bool f(int m) { return (m & 1) != 0; }", "static int x = 3;", "int g(void) {",
        "}"},
       {"f 1 1-1", "g 0 3-4"}},
      {"after a file-scope macro call holding ?:", kC,
       {"FOO_MACRO(a ? b : c);", "int g(int a)", "{", "}", "bar(x ? y : z);", "int h(void) {",
        "}"},
       {"g 1 3-4", "h 0 6-7"}},
      {"after an attribute holding '=' first in a namespace", kCSharp,
       {"namespace N", "{", "    [AttributeUsage(AttributeTargets.Class, AllowMultiple = false)]",
        "    public sealed class A : B", "    {", "        public A()", "        {", "        }",
        "        [Obsolete(Message = \"x\")]", "        public void H() { }", "    }", "}"},
       {"N.A.A 0 7-8", "N.A.H 0 10-10"}},
      {"after C# and Java enums without ';'", kCSharp,
       {"class A {", "  public enum E { X = 1, Y = 2 }", "  public void K(int a) { }", "}"},
       {"A.K 1 3-3"}},
      {"after a Java enum", kJava,
       {"class A {", "  enum E { X, Y }", "  void g(int a) { }", "}"}, {"A.g 1 3-3"}},
      {"after nested classes, structs and enums", kCpp,
       {"class B {", "  class C { int x; };", "  int after_class() { return 0; }",
        "  struct S { int x; };", "  int after_struct() { return 0; }", "  enum E { P = 1, Q };",
        "  int after_enum() { return 0; }", "};"},
       {"B::after_class 0 3-3", "B::after_struct 0 5-5", "B::after_enum 0 7-7"}},
      {"after a catch without parameters", kCSharp,
       {"class A {", "  void F() {", "    try { }", "    catch", "    {", "    }", "  }",
        "  void G(int a) { }", "}"},
       {"A.F 0 2-7", "A.G 1 8-8"}},
      {"conversion operator to an array", kCSharp,
       {"class A {", "  public static explicit operator byte[]?(JToken? value) { return null; }",
        "  public int this[int i] { get { return 0; } }", "  void f() { }", "}"},
       {"A.operator byte[]? 1 2-2", "A.f 0 4-4"}},
      {"after a template header closing with >>>", kCpp,
       {"class It {", " public:", "  template <typename O,", "            typename =",
        "                std::enable_if_t<std::is_convertible_v<O*, E>>>",
        "  It(const It<O>& other)", "      : it_(other.it_) {}", "  E& operator*() const {",
        "    return *it_;", "  }", "};"},
       {"It::It 1 7-7", "It::operator* 0 8-10"}},
      {"Java enum constants with bodies and anonymous classes are no functions", kJava,
       {"class A {", "  Command[] commands = {", "    new Command(\"p\", false) {",
        "      public void doit(Tokens t) {", "      }", "    },", "  };", "  enum E {",
        "    ONE(1) {", "      int v() { return 1; }", "    },", "    TWO(2);",
        "    E(int n) { }", "  }", "  void after() {",
        "    Runnable r = new Runnable() { public void run() { } };", "  }", "}"},
       {"A.E.E 1 13-13", "A.after 0 15-17"}},
      {"Java methods named like words of C and C++", kJava,
       {"class A {", "  Set<Archive> requires() { return null; }",
        "  static int signed(int size) { return 0; }", "}"},
       {"A.requires 0 2-2", "A.signed 1 3-3"}},
      {"initialisers each on a line of their own", kCpp,
       {"class Options {", "  Options()", "      : include_comments(false),",
        "        elide_body(false) {}", "  Context(const Options* opts,", "          int n)",
        "      : opts_(opts),", "        n_(n) {}", "};"},
       {"Options::Options 0 4-4", "Options::Context 2 8-8"}},
      {"constructor of a class named in capitals", kCpp,
       {"class A {", "  A(int b) : x_(b), y_(b) {", "    go();", "  }",
        "  int after() { return 0; }", "};"},
       {"A::A 1 2-4", "A::after 0 5-5"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);

  // The first function after a class head with an attribute.
  for (const char* head : {"class alignas(8) X {", "struct [[nodiscard]] Y {"}) {
    // The probe after the class shows that the class was closed properly as well, since last must
    // come out without a qualifier.
    const std::vector<Fn> fns = Parse(kCpp, {head, "  int first() { return 1; }", "};",
                                             "int last(int a) { return a; }"});
    ASSERT_EQ(fns.size(), 2u) << head;
    // Compares just the last seven characters, "::first". What stands in front of them, taken from
    // a head with an attribute, is left open by this test.
    EXPECT_EQ(fns[0].name.substr(fns[0].name.size() - 7), "::first") << head;
    EXPECT_EQ(Row(fns[1]), "last 1 4-4") << head;
  }
}

TEST(RealCode, ParametersOfTheFunctionsOwnList) {
  struct Case {
    const char* what;
    Lang lang;
    Strings lines;
    const char* name;
    int64_t count;
    const char* params;
  };
  // Commas inside nested parentheses or template arguments separate nothing: "(u64 s, void *a, int
  // (*f)(struct r *, void *))" has 3 parameters and "(std::map<int, int> m, int d = f(1, 2))" has
  // 2. An ellipsis counts as one, and "(void)" as none. The list counted is the function's own, so
  // "(*getfn(int which))(int, int)" gives 1. The text may hold more than that list, such as an
  // annotation macro after it or the empty pair of operator().
  const Case cases[] = {
      {"function-pointer parameter", kC,
       {"int walk(u64 s, void *a, int (*f)(struct r *, void *))", "{", "}"}, "walk", 3,
       "(u64 s, void *a, int (*f)(struct r *, void *))"},
      {"function returning a function pointer", kC,
       {"int (*getfn(int which))(int, int)", "{", "}"}, "getfn", 1,
       "(*getfn(int which))(int, int)"},
      {"(void) and an annotation macro", kC,
       {"static void lockit(void) __acquires(lock)", "{", "}"}, "lockit", 0,
       "(void) __acquires(lock)"},
      {"attribute on the line before", kC,
       {"static inline  __attribute__ ((format (printf, 3, 4)))",
        "void ath_printk(const char *level, const struct common *c, const char *fmt, ...)", "{",
        "}"},
       "ath_printk", 4, "(const char *level, const struct common *c, const char *fmt, ...)"},
      {"annotation macro on the line after the list", kC,
       {"void", "lock_engines(struct ctx *ctx)", "\t__acquires(&ctx->mutex)", "{", "}"},
       "lock_engines", 1, "(struct ctx *ctx)"},
      {"attribute macro with arguments before the return type", kC,
       {"__printf(2, 3) void bpf_log(struct log *log, const char *fmt, ...)", "{", "}"},
       "bpf_log", 3, "(struct log *log, const char *fmt, ...)"},
      {"operator() over two lines", kCpp,
       {"struct K {", "  bool operator()(int a,", "                  int b) const {", "  }", "};"},
       "K::operator ()", 2, "()(int a, int b)"},
      {"decltype(auto)", kCpp, {"decltype(auto) key() { return 1; }"}, "key", 0, "()"},
      {"template arguments and default values", kCpp,
       {"void t(std::map<int, int> m, int d = f(1, 2)) { }"}, "t", 2,
       "(std::map<int, int> m, int d = f(1, 2))"},
      {"a function-pointer parameter whose list closes at the start of a line", kC,
       {"int walk(int a, int(*x)(", "\tvoid *p, int q", "), int b, int c){", "\treturn 0;",
        "}"},
       "walk", 4, "(int a, int(*x)(void *p, int q), int b, int c)"},
      {"a function-pointer parameter whose list closes alone on a line", kC,
       {"static int walk(int a, int (*x)(void *p,", "\t\t\t  int q", "\t\t\t  ),",
        "\t\t int b)", "{", "}"},
       "walk", 3, "(int a, int (*x)(void *p, int q), int b)"},
      {"a function type in the return type's template arguments", kCpp,
       {"std::function<void()> MakeCallback(int a, int b) {", "  return nullptr;", "}"},
       "MakeCallback", 2, "(int a, int b)"},
      {"operator() with a blank before its list", kCpp,
       {"struct S {", "  void operator() (T* p) { }", "};"}, "S::operator ()", 1, "() (T* p)"},
      {"a decltype with a call before operator()", kCpp,
       {"struct W {", "  decltype(std::declval<F>()(x)) operator()(F&& f) {", "  }", "};"},
       "W::operator ()", 1, "()(F&& f)"},
      {"a conversion to a type whose arguments hold parentheses", kCpp,
       {"namespace n {", "struct S {", "  operator std::function<R(Args...)>() const {", "  }",
        "};", "}"},
       "n::S::operator std::function<R(Args...)>", 0, "()"},
      {"a parenthesised name", kCpp,
       {"struct U {", "  static constexpr result_type(max)() { return 1; }", "};"}, "U::max", 0,
       "()"},
      {"an attribute macro with arguments between the type and the name", kC,
       {"int ATTRIBUTE_SECTION(.text.hot) hot_func(void) {", "}"}, "hot_func", 0, "(void)"},
      {"a number in the template arguments of a parameter", kCpp,
       {"inline uint64_t Combine(", "    uint64_t state, size_t len,",
        "    std::integral_constant<int, 4> /* size */) {", "  return state;", "}"},
       "Combine", 3, "(uint64_t state, size_t len, std::integral_constant<int, 4>)"},
      {"a name that a macro makes", kC,
       {"#define FNAME(n) paging64_##n",
        "static inline void FNAME(walk)(struct kvm_mmu *mmu, unsigned *access, unsigned gpte)",
        "{", "}"},
       "walk", 3, "(struct kvm_mmu *mmu, unsigned *access, unsigned gpte)"},
      {"qualified names after a function-pointer parameter", kCpp,
       {"struct C {", "  constexpr C(", "      bool (*init)(const M&),",
        "      internal::Creator c, uint32_t offset)", "      : C(init, c, offset) {}", "};"},
       "C::C", 3, "(bool (*init)(const M&), internal::Creator c, uint32_t offset)"},
  };
  for (const Case& c : cases) {
    const std::vector<Fn> fns = Parse(c.lang, c.lines);
    // Exactly one record is wanted, so a macro or attribute with parentheses that was taken for a
    // second function fails here before the details are compared.
    ASSERT_EQ(fns.size(), 1u) << c.what;
    EXPECT_EQ(fns[0].name, c.name) << c.what;
    // The count and the text are compared on their own, since the text can hold lists that are not
    // the function's.
    EXPECT_EQ(fns[0].nparams, c.count) << c.what;
    EXPECT_EQ(fns[0].params, c.params) << c.what;
  }
  // An explicit specialisation with commas in its template arguments, and
  // its own template header.
  const std::vector<Fn> fns = Parse(kCpp, {"template <> int pair<int, char>(int a)", "{", "}"});
  ASSERT_EQ(fns.size(), 1u);
  // The blank after the comma is removed and the comma is kept. It separates template arguments
  // here and must not end the name.
  EXPECT_EQ(fns[0].name, "pair<int,char>");
  // An empty template header is still recorded, with its blanks removed; for a function without a
  // header this text is empty.
  EXPECT_EQ(fns[0].templ, "template<>");
  // A template header waits over an attribute and a decltype for its function.
  const std::vector<Fn> attributed = Parse(
      kCpp, {"template <class T>", "__attribute__((noinline)) decltype(auto) get(T t) {", "}"});
  ASSERT_EQ(attributed.size(), 1u);
  EXPECT_EQ(attributed[0].name, "get");
  EXPECT_EQ(attributed[0].templ, "template<T>");
  // The function after an annotation macro keeps its name.
  EXPECT_EQ(Names(NewParsed(kC, {"static void f(void) __acquires(x)", "{", "}"}).get()),
            (Strings{"f"}));
}

// C# and Java as written today: tuple types, records and primary
// constructors, raw and interpolated literals, constraints, attributes of
// type parameters, top-level statements, initialisers at class level, and
// the Java names, annotation elements and enums.
TEST(RealCode, CSharpAndJavaAsWrittenToday) {
  // Tuple types put parentheses before the name, so the name is the word in front of the last
  // list: Tup has 1 parameter, not 2. Braces and quotes in raw or interpolated literals count for
  // nothing, which lets S.A run from 4 to 10 over an unclosed comment sign and stray braces. The
  // block lambda passed to base() is no body, so that constructor is "9-9". A local function of
  // top-level statements gets no record, while the same function in a class does.
  const RowCase cases[] = {
      {"tuple return types", kCSharp,
       {"class T", "{", "  public (int a, int b) Tup(int p) { return (p, p); }",
        "  IEnumerable<(string N, string I)> F() { yield break; }",
        "  private static (int A, int B)", "      Split(int x) { return (x, x); }",
        "  public async Task<(bool Ok, string E)> Val(Req r) { return (true, \"\"); }", "}"},
       {"T.Tup 1 3-3", "T.F 0 4-4", "T.Split 1 6-6", "T.Val 1 7-7"}},
      {"the methods of records and of classes with primary constructors", kCSharp,
       {"namespace P;", "public record R(int A)", "{", "  public int Twice() { return A * 2; }",
        "}", "public class Svc(int n)", "{", "  public int Get() { return n; }", "}"},
       {"P.R.Twice 0 4-4", "P.Svc.Get 0 8-8"}},
      {"a constructor of its own", kCSharp, {"class K", "{", "  public K(int n) { }", "}"},
       {"K.K 1 3-3"}},
      {"a Java record's compact constructor and methods", kJava,
       {"package p;", "record Point(int x, int y) {", "  public Point {", "    check(x);", "  }",
        "  int sum() { return x + y; }", "}"},
       {"p.Point.Point 0 3-5", "p.Point.sum 0 6-6"}},
      {"raw string literals", kCSharp,
       {"class S", "{", "  string A()", "  {", "    var j = \"\"\"",
        "      { \"a\": \"b\" } /* open", "      \"\" } {", "      \"\"\";", "    return j;", "  }",
        "  string B() { return \"\"\"one \"line\" { \"\"\"; }",
        "  string C() { return $$\"\"\"{{x}} {not} \"q\" \"\"\"; }", "  void D() { }", "}"},
       {"S.A 0 4-10", "S.B 0 11-11", "S.C 0 12-12", "S.D 0 13-13"}},
      {"literals in interpolation holes and u8 literals", kCSharp,
       {"class S", "{", "  string A() { return $\"v {(x ? \"}\" : \"{\")} w\"; }",
        "  string B() { return $\"{\"[1,2\"}\"; }",
        "  string C() { return $\"a {(b ? 'x' : '}')} c {{lit}}\"; }",
        "  byte[] D() { return \"abc\"u8.ToArray(); }", "  void E() { }", "}"},
       {"S.A 0 3-3", "S.B 0 4-4", "S.C 0 5-5", "S.D 0 6-6", "S.E 0 7-7"}},
      {"ordinary interpolated and verbatim strings", kCSharp,
       {"class S", "{", "  string A() { return $\"{a} and {b} }}\"; }",
        "  string B() { return @\"C:\\dir\\\" + $@\"{x}\"\"q\"\"\"; }", "  void C() { }", "}"},
       {"S.A 0 3-3", "S.B 0 4-4", "S.C 0 5-5"}},
      {"constraints", kCSharp,
       {"class A", "{", "  void M1<U>(U u) where U : class { }",
        "  void M2<U>() where U : struct, new()", "  {", "  }", "  void M3() { }", "}"},
       {"A.M1<U> 1 3-3", "A.M2<U> 0 5-6", "A.M3 0 7-7"}},
      {"attributes of type parameters", kCSharp,
       {"class A", "{", "  public static B Add<T, [DAM(Kinds.Ctors)] TH>(this B b)",
        "    where T : E", "  {", "    return b;", "  }", "}"},
       {"A.Add<T,TH> 1 5-7"}},
      {"local functions of top-level statements", kCSharp,
       {"var app = Build();", "app.Run();", "static bool UseHttp()", "{", "  return true;", "}"},
       {}},
      {"a function of a class", kCSharp,
       {"class C", "{", "  static bool UseHttp()", "  {", "  }", "}"}, {"C.UseHttp 0 4-5"}},
      {"a constructor initialiser holding a block lambda", kCSharp,
       {"class A : B", "{", "  public A(int n) : base(() =>", "  {", "    var f = new F();",
        "    foreach (var c in cs) { f.Add(c); }", "    return f;", "  })", "  { }",
        "  void After() { }", "}"},
       {"A.A 1 9-9", "A.After 0 10-10"}},
      {"a using statement with an empty block", kCSharp,
       {"class A", "{", "  void B()", "  {", "    using (var sw = F()) { }", "  }",
        "  void C() { }", "}"},
       {"A.B 0 4-6", "A.C 0 7-7"}},
      {"block lambdas and initialisers at class level hold no function", kCSharp,
       {"class L", "{", "  static Predicate<int> P(int e) => (a) =>", "  {",
        "    if (a > e) { return true; }", "    foreach (var (x, y) in pairs) { }",
        "    return false;", "  };",
        "  public static IEnumerable<object[]> Data => new List<object[]>", "  {",
        "    new object[] { new A(), nameof(X.A) },", "    new object[] { new B(), nameof(X.B) },",
        "  };", "  void After() { }", "}"},
       {"L.After 0 14-14"}},
      {"Java names, annotations and elements", kJava,
       {"package p;", "@interface Ann {", "  int[] nums() default {1, 2};",
        "  String name() default \"x\";", "}", "class U {", "  public void caf\\u00e9() { }",
        "  public void caf\xc3\xa9() { }", "  public int set$A() { return 1; }", "  @ Marker(1)",
        "  public void marked() { }", "  Map/*<A,B>*/resolveAll() { return null; }", "}"},
       {"p.U.caf\\u00e9 0 7-7", "p.U.caf\xc3\xa9 0 8-8", "p.U.set$A 0 9-9",
        "p.U.marked 0 11-11", "p.U.resolveAll 0 12-12"}},
      {"an enum implementing several interfaces, an element's default on the next line",
       kJava,
       {"package p;", "enum K implements A, B<K> {", "  X;", "  K() { }", "  int f() { return 0; }",
        "}", "@interface M {", "  Class<?>[] ls() default", "      {Foo.class, Bar.class};", "}",
        "class C { void g() { } }"},
       {"p.K.K 0 4-4", "p.K.f 0 5-5", "p.C.g 0 11-11"}},
      {"methods of a Java enum are named with it", kJava,
       {"package p;", "class A {", "  enum E {", "    X, Y;", "    void m() { }",
        "    class I { void n() { } }", "  }", "  void after() { }", "}"},
       {"p.A.E.m 0 5-5", "p.A.E.I.n 0 6-6", "p.A.after 0 8-8"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
}

TEST(RealCode, ClassTemplateSpecialisationsNameTheirMembers) {
  // A member of a specialisation is named with its arguments, blanks after commas removed, so
  // Base::f and Base<T,false>::g stay apart. Template parameters in the header before the class do
  // not enter the name, as Spec shows, and neither does their '='.
  const RowCase cases[] = {
      // The primary template beside its specialisation: each names its own.
      {"a specialisation with a comma", kCpp,
       {"template <typename T, bool B> struct Base {", "  void f() { }", "};",
        "template <typename T> struct Base<T, false> {", "  void g() { }", "};"},
       {"Base::f 0 2-2", "Base<T,false>::g 0 5-5"}},
      // The parentheses of the head's arguments are no function's.
      {"parentheses in the head's arguments", kCpp,
       {"template <class R, class... Args> class Fn<R(Args...)> {", " public:",
        "  R call(Args... a) { return R(); }", "};", "int after() { return 0; }"},
       {"Fn<R(Args...)>::call 1 3-3", "after 0 5-5"}},
      {"a head on a line holding '='", kCpp,
       {"template <typename Char = char> struct Spec {", "  int width() const { return 1; }",
        "};"},
       {"Spec::width 0 2-2"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
  // A specialisation's methods roll up into its own record, not into the
  // primary template's.
  GPtr G = NewG(kCpp, parsetest::Switches{.class_analysis_flag = 1});
  FeedLines(G.get(), {"template <typename T> struct Base { void f(); };",
                      "template <typename T> struct Base<T, false> {", "  void g() { }",
                      "  void h() { }", "};"});
  // Looks the records up by name, as their order in class_list is of no interest here.
  for (const LlistNode* n = G->run->class_list.head; n; n = n->next) {
    const auto* rec = static_cast<const NodeData*>(n->data);
    const std::string name = rec->name;
    if (name == "Base") {
      // f is merely declared and counts nothing, so a figure above zero would mean that g or h had
      // been added to the primary template.
      EXPECT_EQ(rec->func_count, 0.0f);
    } else if (name == "Base<T,false>") {
      // The count is stored as a float; small whole numbers such as 2 are exact, so plain equality
      // is fine.
      EXPECT_EQ(rec->func_count, 2.0f);
    }
  }
}

TEST(RealCode, DeadCodeAndDirectiveConditions) {
  const RowCase cases[] = {
      // An unbalanced brace under #if 0 neither loses the function around it
      // nor the ones after it.
      {"an open brace under #if 0", kC,
       {"int before(int a)", "{", "#if 0", "\tif (a) {", "#endif", "\treturn a;", "}",
        "int after(void) { return 0; }"},
       {"before 1 2-7", "after 0 8-8"}},
      {"a header under #if 0 and another under #else", kC,
       {"#if 0", "int dead(int c) {", "#else", "int live(int c) {", "#endif", "\treturn c;", "}"},
       {"live 1 4-7"}},
      {"#if (0) with a comment", kC,
       {"#if (0) /* old */", "int dead(void) {", "#endif", "int live(void) { return 1; }"},
       {"live 0 4-4"}},
      {"a whole function under #if 0", kC,
       {"#if 0", "int dead(int c) { return c; }", "#endif", "int live(int c) { return c; }"},
       {"live 1 4-4"}},
      // Neighbours: `#ifdef`, `#if X` and `#if 00` branches are read as before.
      {"#ifdef and #if X branches", kC,
       {"#ifdef A", "int f(void) { return 1; }", "#endif", "#if X", "int g(void) { return 0; }",
        "#else", "int h(void) { return 2; }", "#endif", "#if 00", "int k(void) { return 3; }",
        "#endif"},
       {"f 0 2-2", "g 0 5-5", "h 0 7-7", "k 0 10-10"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
  // A for header under #if 0 still holds its ';'; the parentheses there
  // leave nothing open after it.
  const std::vector<Fn> dead = Parse(
      kC, {"int f(int a)", "{", "#if 0", "\tfor (; a > 0; a--)", "\t\tg(a,", "#endif",
           "\treturn a;", "}", "int h(int b) { return b; }"});
  // The call "g(a," in the dead branch is left unclosed. Two records show that the open
  // parenthesis did not carry over into h.
  ASSERT_EQ(dead.size(), 2u);
  EXPECT_EQ(dead[0].lloc, 2);
  EXPECT_EQ(dead[1].name, "h");
  // `&&` and `||` on a directive line add no decision; in the body they do.
  const std::vector<Fn> fns =
      Parse(kC, {"int f(int a, int b)", "{", "#if defined(A) || defined(B) && !C", "\ta++;",
                 "#elif X ? 1 : 0", "\tb++;", "#endif", "\tif (a && b) return 1;", "\treturn a || b;",
                 "}"});
  ASSERT_EQ(fns.size(), 1u);
  // The base of 1 plus the if, the && and the || of the body make 4. The directives hold another
  // ||, && and '?', which would have raised it to 7.
  EXPECT_EQ(fns[0].cyclo, 4);
}

TEST(RealCode, MacroCallsWithLiteralArgumentsStartNoCandidate) {
  // A string or number among the arguments marks a call rather than a parameter list, also when it
  // sits inside a nested call as in absl::StrCat("is", a). With names alone the text could be a
  // K&R header, so MYMAC(a, b) with a body is kept with 2 parameters. The probes push, execute,
  // pop and after show that a refused call leaves the next definition intact.
  const RowCase cases[] = {
      {"a string among the arguments", kC,
       {"static DEFINE_THING(x, \"y\")", "static void push(int a) {", "}"}, {"push 1 2-3"}},
      {"names only, a definition on a later line", kC,
       {"static DEF_SCSI_QCMD(twa_scsi_queue)", "", "static int execute(int a,", "\tint b)", "{",
        "}"},
       {"execute 2 5-6"}},
      {"a number among the arguments", kC,
       {"DECLARE_EWMA(avg, 10, 8)", "static int pop(int a, int b) {", "}"}, {"pop 2 2-3"}},
      {"a string inside a call among the arguments", kCpp,
       {"MATCHER_P2(IsBetween, a, b, absl::StrCat(\"is\", a)) {", "}",
        "int after(int x) { return x; }"},
       {"after 1 3-3"}},
      // A macro after a variable's name with a brace initialiser.
      {"a variable with trailing macros", kCpp,
       {"std::vector<Info>* info ABSL_GUARDED_BY(mutex)", "    ABSL_PT_GUARDED_BY(mutex){nullptr};",
        "int after(int x) { return x; }"},
       {"after 1 3-3"}},
      // Neighbours: a macro call of names only stays a candidate; default
      // values of C++ parameters are no literal arguments.
      {"names only", kC, {"MYMAC(a, b) {", "}"}, {"MYMAC 2 1-2"}},
      {"default values", kCpp, {"void f(int a = 1, const char* s = \"x\") {", "}"},
       {"f 2 1-2"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
}

// A parameter list counts every parameter, however long its text (the text
// the reports show stays within its 2,047 characters).
TEST(RealCode, EveryParameterOfALongList) {
  // Run for both languages that put their methods inside a class here, with the same source text.
  for (const Lang lang : {kCSharp, kJava}) {
    Strings lines = {"class A {", "  public void Big("};
    for (int i = 0; i < 56; i++) {
      // The type has a comma of its own, so counting bare commas would come to about twice the 56
      // parameters. At more than 50 characters each, the list is also well beyond the 2,047 that
      // are kept as text, so the count cannot be taken from that text.
      lines.push_back("      SomeRatherLongTypeName<WithArgs, More> parameterNumber" +
                      std::to_string(i) + (i < 55 ? "," : ""));
    }
    lines.insert(lines.end(), {"  ) { }", "  public void After(int a, int b) { }", "}"});
    const std::vector<Fn> fns = Parse(lang, lines);
    ASSERT_EQ(fns.size(), 2u);
    EXPECT_EQ(fns[0].nparams, 56);
    // The stored text is cut to its limit; its exact length is left open.
    EXPECT_LE(fns[0].params.size(), static_cast<size_t>(kLineBufferSize - 1));
    // The count starts again for the next function and does not go on from 56.
    EXPECT_EQ(fns[1].nparams, 2);
  }
}

// A nullable tuple is no conditional; `[return: NotNull]` is no return point.
TEST(RealCode, NullableTuplesAndReturnTargets) {
  const std::vector<Fn> fns =
      Parse(kCSharp, {"class A", "{", "  int F()", "  {", "    (int A, int B)? x = null;",
                      "    var z = c ? 1 : 2;", "    var w = (a > b) ? 1 : 2;", "    return 0;",
                      "  }", "  string G()", "  {", "    [return: NotNull]",
                      "    static string L() { return \"\"; }", "    return L();", "  }", "}"});
  // F and G are recorded. The local function L is not, as it lies within the body of G.
  ASSERT_EQ(fns.size(), 2u);
  EXPECT_EQ(fns[0].cyclo, 3);  // the two conditionals, not the nullable tuple
  EXPECT_EQ(fns[0].returns, 1);
  // The return inside L and the one of G itself make the two.
  EXPECT_EQ(fns[1].returns, 2);  // not the attribute's target
}

TEST(RealCode, ConstructorInitialiserLists) {
  const RowCase cases[] = {
      {"parenthesised initialisers", kCpp, {"K::K(int a) : v_(a) { }"}, {"K::K 1 1-1"}},
      {"brace initialisers in class", kCpp,
       {"class A {", "  A(int b) : x_{b}, y_(b) {", "    go();", "  }",
        "  int after() { return 0; }", "};"},
       {"A::A 1 2-4", "A::after 0 5-5"}},
      {"brace initialisers out of class", kCpp,
       {"A::A(int b, int c) : x_{b}, y_{c}, z_(b) {", "  go();", "}", "int tail() { return 0; }"},
       {"A::A 2 1-3", "tail 0 4-4"}},
      {"nested braces and a template base", kCpp,
       {"A::A(int b)", "    : Base<T>{b},", "      v_{{1, 2}, {3, 4}} {", "  go();", "}"},
       {"A::A 1 3-5"}},
      {"a C# where clause is no initialiser list", kCSharp,
       {"class A {", "  void F<T>() where T : class {", "  }", "}"}, {"A.F<T> 0 2-3"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
}

// ---- Metrics ----

TEST(FunctionMetrics, SizesLinesCommentsAndBlanks) {
  const std::vector<Fn> fns = Parse(kC, {
                                            "/* comment 1 */",     // 1
                                            "",                    // 2
                                            "// just above",       // 3
                                            "// also above",       // 4
                                            "int f(int a)",        // 5
                                            "{",                   // 6
                                            "  int b = a;",        // 7
                                            "",                    // 8
                                            "  /* inside */",      // 9
                                            "  { b++; }",          // 10
                                            "  return b;",         // 11
                                            "}",                   // 12
                                            "void g(void) { }",    // 13
                                            "void h(void) { x; }"  // 14
                                        });
  ASSERT_EQ(fns.size(), 3u);
  const Fn& f = fns[0];
  EXPECT_EQ(f.loc, 5);       // lines 6, 7, 10, 11 and 12
  EXPECT_EQ(f.eloc, 3);      // less the two brace lines
  EXPECT_EQ(f.lloc, 3);      // three ';'
  EXPECT_EQ(f.comments, 3);  // the two lines above and the one inside
  EXPECT_EQ(f.blanks, 1);
  EXPECT_EQ(f.lines, 7);
  // A record's line is the one that closes the function, which is why Row has to work back to the
  // beginning.
  EXPECT_EQ(f.line, 12);
  EXPECT_EQ(f.returns, 1);
  EXPECT_EQ(f.nparams, 1);
  EXPECT_EQ(f.cyclo, 1);
  const Fn& g = fns[1];
  EXPECT_EQ(g.loc, 1);
  // The single line holds the header as well as the braces, so it counts as an effective line,
  // unlike a line with a lone brace.
  EXPECT_EQ(g.eloc, 1);
  EXPECT_EQ(g.lines, 1);
  // g has no return statement. Running off its end counts as one return point.
  EXPECT_EQ(g.returns, 1);
  EXPECT_EQ(g.nparams, 0);
  EXPECT_EQ(g.comments, 0);
  EXPECT_EQ(fns[2].lloc, 1);
}

TEST(FunctionMetrics, FileFiguresOverTheFunctions) {
  GPtr G = NewG(kC, kFunctionRecords);
  // f has 4 body lines, 2 without the braces, and 2 semicolons; g has just its two brace lines.
  // This makes the sums and maxima below easy to tell apart from one another.
  FeedLines(G.get(), {"int f(int a, int b)", "{", "  x;", "  y;", "}", "int g(void)", "{", "}"});
  EXPECT_EQ(G->function_count, 2);
  EXPECT_EQ(G->function_begin_count, 2);
  EXPECT_EQ(G->func_sums[0], 4 + 2);
  EXPECT_EQ(G->func_sums[1], 2 + 0);
  EXPECT_EQ(G->func_sums[2], 2 + 0);
  // f has 2 parameters and "(void)" adds none, so the sum and the maximum are both 2.
  EXPECT_EQ(G->file_params_sum, 2);
  EXPECT_EQ(G->file_params_max, 2);
  // Neither function has a return statement; each counts 1 for its end, giving a sum of 2 with a
  // maximum of 1.
  EXPECT_EQ(G->file_returns_sum, 2);
  EXPECT_EQ(G->file_returns_max, 1);
  EXPECT_EQ(G->file_cyclo_sum, 2);
  EXPECT_EQ(G->file_cyclo_max, 1);
  // The complexity of f adds its cyclomatic figure of 1, its 2 parameters and its 1 return point.
  EXPECT_EQ(G->file_complexity_max, 1 + 2 + 1);
  EXPECT_EQ(G->func_loc_max, 4);
  EXPECT_EQ(G->func_eloc_max, 2);
  EXPECT_EQ(G->func_lloc_max, 2);
  // The begin and end lines are those of the function closed last, here g.
  EXPECT_EQ(G->func_begin_line, 7);
  EXPECT_EQ(G->func_end_line, 8);
  // After the last '}' no depth is open and no candidate is pending, so the next header starts
  // from a clean state.
  EXPECT_EQ(G->function_scope, 0);
  EXPECT_EQ(G->funcname_flag, 0);
}

TEST(FunctionMetrics, ConstructCountsOfTheBodyMakeTheComplexity) {
  GPtr G = NewG(kC, kFunctionRecords);
  // The body is opened and left open, because the counters are written by hand below. They belong
  // to the function being read and are evaluated when its '}' arrives.
  FeedLines(G.get(), {"int f(int a)", "{"});
  G->local_if = 2;
  G->local_for = 1;
  G->local_while = 1;
  G->local_case = 3;
  G->local_switch = 1;
  G->local_default = 1;
  G->local_else = 4;
  G->local_question = 1;
  G->local_goto = 1;
  G->local_or = 2;
  G->local_and = 1;
  G->func_returns = 3;
  FeedLines(G.get(), {"}"});
  const std::vector<Fn> fns = Functions(G.get());
  ASSERT_EQ(fns.size(), 1u);
  // Default terms: 1 + for + case + if + ? + goto + || + && + while.
  EXPECT_EQ(fns[0].cyclo, 1 + 1 + 3 + 2 + 1 + 1 + 2 + 1 + 1);
  EXPECT_EQ(fns[0].returns, 3);
  EXPECT_EQ(fns[0].lloc, 0);  // a `for` whose header holds no ';' takes nothing away
}

// Each "Include ... in cyclomatic complexity" key switches exactly its term.
TEST(FunctionMetrics, EachComplexityKeySwitchesItsTerm) {
  // Ties a configuration key to the counter it governs. The weight is the value put into that
  // counter; the term for the function itself has no counter and adds a fixed 1.
  struct Term {
    const char* key;
    int GlobalData::*count;  // null: the function itself
    int weight;
  };
  // The weights differ from one another, so a key that switched another key's term would give a
  // different total. Together they make 130; 'while' alone gives 2, and leaving it out gives 128.
  const Term terms[] = {
      {"Include 'function call' in cyclomatic complexity", nullptr, 1},
      {"Include 'while' in cyclomatic complexity", &GlobalData::local_while, 2},
      {"Include 'for' in cyclomatic complexity", &GlobalData::local_for, 3},
      {"Include 'switch' in cyclomatic complexity", &GlobalData::local_switch, 5},
      {"Include 'case' in cyclomatic complexity", &GlobalData::local_case, 7},
      {"Include 'if' in cyclomatic complexity", &GlobalData::local_if, 11},
      {"Include 'else' in cyclomatic complexity", &GlobalData::local_else, 13},
      {"Include '?' inlined if in cyclomatic complexity", &GlobalData::local_question, 17},
      {"Include 'goto' in cyclomatic complexity", &GlobalData::local_goto, 19},
      {"Include '||' or 'or' in cyclomatic complexity", &GlobalData::local_or, 23},
      {"Include '&&' or 'and' in cyclomatic complexity", &GlobalData::local_and, 29},
  };
  // Runs one configuration from file to result: write it, load it, open a body, set the counters,
  // close the body and read the complexity. The temporary directory lives until the lambda
  // returns, so the file is there when LoadCfg reads it.
  auto complexity = [&](const std::string& cfg) {
    testfiles::TempDir home;
    testfiles::WriteFile(home.File("tvk.cfg"), cfg);
    GPtr G = NewG(kC, kFunctionRecords);
    G->setup->cfg_file = home.File("tvk.cfg");
    // LoadCfg runs inside a capture so that what it prints stays out of the test's output; the
    // text itself is dropped.
    CaptureReport([&] { LoadCfg(G.get()); });
    FeedLines(G.get(), {"int f(void)", "{"});
    for (const Term& t : terms) {
      // The member pointer is applied to the raw pointer because a unique_ptr has no ->* of its
      // own. The null entry is skipped, as reading through a null member pointer is undefined.
      if (t.count) G.get()->*t.count = t.weight;
    }
    FeedLines(G.get(), {"}"});
    const std::vector<Fn> fns = Functions(G.get());
    // A missing function gives -1, since 0 is a proper result when the terms are all switched off.
    return fns.empty() ? -1 : fns[0].cyclo;
  };
  std::string all_yes, all_no;
  int sum = 0;
  for (const Term& t : terms) {
    all_yes += std::string(t.key) + ": Yes\n";
    all_no += std::string(t.key) + ": No\n";
    sum += t.weight;
  }
  EXPECT_EQ(complexity(all_yes), sum);
  EXPECT_EQ(complexity(all_no), 0);
  for (const Term& t : terms) {
    // The key already stands in the text with the opposite answer, so this relies on the later
    // line of a configuration winning over the earlier one.
    EXPECT_EQ(complexity(all_no + t.key + ": Yes\n"), t.weight) << t.key;
    EXPECT_EQ(complexity(all_yes + t.key + ": No\n"), sum - t.weight) << t.key;
  }
}

TEST(FunctionMetrics, RecordsFollowTheSortKey) {
  GPtr G = NewG(kC, kFunctionRecords);
  // Set before the first line is fed, so that it holds for the records as they are made.
  G->setup->sort_key = 2;  // LOC
  FeedLines(G.get(), {"int big(void)", "{", "a;", "b;", "}", "int small(void) { }", "int mid(void)",
                      "{", "}"});
  // Ascending by body lines: small has 1, mid has 2 and big has 4, although big came first in the
  // source.
  EXPECT_EQ(Names(G.get()), (Strings{"small", "mid", "big"}));
}

TEST(FunctionMetrics, BodyWithoutEndAndSurplusBraces) {
  GPtr G = NewG(kC, kFunctionRecords);
  // The first '}' has nothing to close and does no harm. The second leaves f pending as a K&R
  // candidate, so the body that opens on g's line is recorded under f, and g gets no record.
  FeedLines(G.get(), {"}", "int f(a)", "}", "int g(void) {", "  {", "  }", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"f"}));
  GPtr open = NewG(kC, kFunctionRecords);
  // Two braces are opened and none is closed. A function is recorded at its end, so the list stays
  // empty, with the depth at 2 and the candidate still pending.
  FeedLines(open.get(), {"int f(void) {", "  if (x) {"});
  EXPECT_TRUE(Functions(open.get()).empty());
  EXPECT_EQ(open->function_scope, 2);
  EXPECT_EQ(open->funcname_flag, 1);
}

// A brace that opened no depth (after `new`, under an assignment) closes
// none: the body goes on to its own closing brace, and only the block of
// the `if` goes deeper than the body (notice 55 beyond one level). (A `new`
// just after '(' is no keyword: the blank before it here makes it one.)
TEST(FunctionMetrics, BracesThatOpenNoDepthCloseNone) {
  GPtr G = NewG(kJava, kFunctionRecords);
  // With a limit of one level, the block of the if is enough for the notice, and a brace of an
  // array wrongly taken for a level would raise the count above one.
  G->setup->max_scope_depth = 1;
  FeedLines(G.get(), {"int f(int a)", "{", "  g(a, new int[] {1, 2});", "  int[] b = {3, 4};",
                      "  if (a) {", "    h();", "  }", "}"});
  const std::vector<Fn> fns = Functions(G.get());
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].loc, 7);
  EXPECT_EQ(fns[0].line, 8);
  // The braces of the arrays and of the if start no further function.
  EXPECT_EQ(G->function_begin_count, 1);
  EXPECT_EQ(G->notice_count[55], 1);
}

TEST(FunctionMetrics, NestedBlocksRaiseTheScopeAndNotice55) {
  GPtr G = NewG(kC, kFunctionRecords);
  G->setup->max_scope_depth = 2;
  // The body is level 1, so the second inner block reaches level 3 and is the one that goes beyond
  // the limit of 2. The first inner block just meets the limit and gives no notice.
  FeedLines(G.get(), {"int f(void) {", "{", "{"});
  EXPECT_EQ(G->function_scope, 3);
  EXPECT_EQ(G->notice_count[55], 1);
  FeedLines(G.get(), {"}", "}", "}"});
  // A notice about depth has no effect on the structure: three closing braces still end the
  // function.
  EXPECT_EQ(Functions(G.get()).size(), 1u);
}

// ---- Notices at the function's end ----

TEST(FunctionNotices, CountedWhenTheirConditionsHold) {
  // lang stands last and has a default, so the cases can leave it out; the one that needs a C
  // source gives it. The notice number is also the index into notice_count.
  struct Case {
    const char* what;
    Strings lines;
    int notice;
    int64_t want;
    Lang lang = kCpp;
  };
  // The cases come in pairs around a limit. The alphabet with 0123456 is 26 + 7 = 33 characters
  // and is reported, with 012345 it is 32 and is not; seven parameters are reported, six are not.
  // A long qualifier does not count towards the length of the name, and a destructor may have an
  // empty list without void.
  const Case cases[] = {
      {"K&R definition", {"int f(a)", "int a;", "{", "}"}, 10, 1, kC},
      {"no K&R definition in C++", {"int f(a)", "int a;", "{", "}"}, 10, 0},
      {"ANSI definition", {"int f(int a)", "{", "}"}, 10, 0},
      {"no parameters and no void", {"int f()", "{", "}"}, 49, 1},
      {"destructor without parameters", {"A::~A()", "{", "}"}, 49, 0},
      {"lLOC at the minimum", {"int f(int a)", "{", "}"}, 48, 1},
      {"name of 33 characters",
       {"int abcdefghijklmnopqrstuvwxyz0123456(int a)", "{", "}"},
       2,
       1},
      {"name of 32 characters", {"int abcdefghijklmnopqrstuvwxyz012345(int a)", "{", "}"}, 2, 0},
      {"long qualifier, short name",
       {"int abcdefghijklmnopqrstuvwxyz0123456::f(int a)", "{", "}"},
       2,
       0},
      {"parentheses unbalanced inside", {"int f(int a)", "{", "#if X", "  g(a,", "#endif", "}"}, 12,
       0},
      {"seven parameters",
       {"int f(int a, int b, int c, int d, int e, int g, int h)", "{", "}"},
       29,
       1},
      {"six parameters", {"int f(int a, int b, int c, int d, int e, int g)", "{", "}"}, 29, 0},
  };
  for (const Case& c : cases) {
    GPtr G = NewG(c.lang, kFunctionRecords);
    // Nothing is printed in this mode, yet the notices compared here are counted, so the counters
    // do not depend on the printed form.
    FeedLines(G.get(), c.lines);
    EXPECT_EQ(G->notice_count[c.notice], c.want) << c.what;
  }
}

TEST(FunctionNotices, LongFormsInTheirOrder) {
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  // These four are turned off so that the output begins with the notices under test and nothing
  // comes between them.
  G->setup->notice_enable[17] = 0;
  G->setup->notice_enable[16] = 0;
  G->setup->notice_enable[48] = 0;
  G->setup->notice_enable[51] = 0;
  // The limit of 3 makes "abcd" too long and brings notice 2. The K&R list brings notice 10.
  G->setup->max_function_name_length = 3;
  G->setup->default_in_case_break = 1;
  FeedLines(G.get(), {"int abcd(a)", "int a;", "{"});
  G->local_switch = 1;
  G->local_case = 3;
  G->local_default = 0;
  G->local_break = 1;
  G->bracket_depth = 1;
  G->local_paren = -1;
  const std::string out = FeedLines(G.get(), {"}"});
  const std::string want =
      "\n    Notice #2: Line 4: The function name:\n"
      "           abcd\n"
      "           of 4 characters is greater than 3 characters in length.\n"
      "           This can be a portability and/or maintenance issue.\n"
      "\n    Notice #10: Line 4: Identified a Non-ANSI function prototype\n"
      "           Function parameters will not be type checked.\n"
      "\n    Notice #11: Line 4: Brackets, [ ] are not balanced.\n"
      "           The compiler should have caught this error.\n"
      "           This notice may indicate dead code within the\n"
      "           source commented out through a #define construct\n"
      "\n    Notice #12: Line 4: Parenthesis, () are not balanced.\n"
      "           The compiler should have caught this error.\n"
      "           This notice may indicate dead code within the\n"
      "           source commented out through a #define construct\n"
      "\n    Notice #13: Line 4: All 'switch' statements do not have a matching 'default'\n"
      "           statements.  This could cause unexpected behavior if the\n"
      "           'switch' statement is not met by a 'case' statement.\n"
      "\n    Notice #14: All 'case/default' conditions do not have a matching\n"
      "           'break', or 'fall through' comments.\n"
      "           case : 3     default: 0                  Total 3   \n"
      "           break: 1     fall through comment: 0     Total 1   \n"
      "           This condition can occur when sequential case statements are used.\n"
      "           Check this function to insure no erroneous behavior will occur\n"
      "           by an unexpected fall through to the next case statement.\n"
      "           You may indicate to TVK that a 'case' statement is designed\n"
      "           to fall through by using a comment with these words\n";
  // Just the beginning is compared, because the text of notice 14 goes on after these words and
  // the end of the function is printed as well.
  EXPECT_EQ(out.substr(0, want.size()), want);
}

TEST(FunctionNotices, ReorderedAndHtmlForms) {
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  // Puts the line number in front of the notice number; the wording after the two is the same.
  G->setup->reorder_notice_line = 1;
  FeedLines(G.get(), {"int f(a)", "int a;", "{"});
  std::string out = FeedLines(G.get(), {"}"});
  EXPECT_NE(out.find("\n    Line 4: Notice #10: Identified a Non-ANSI function prototype\n"
                     "           Function parameters will not be type checked.\n"),
            std::string::npos);
  GPtr H = NewG(kC, kDetail);
  H->setup->notices_flag = 1;
  H->setup->html_flag = 1;
  H->setup->html_notice_color = "#CC0000";
  // A whitespace minimum of 99 percent cannot be met by this body, so notice 16 is certain to
  // appear. The minimum content of 0 lets so short a function be judged by percentages.
  H->setup->min_function_whitespace_pct = 99.0f;
  H->setup->min_function_loc_content = 0;
  FeedLines(H.get(), {"int f(a)", "int a;", "{", "  x = 1;"});
  out = FeedLines(H.get(), {"}"});
  // The HTML form colours the word Notice, gives no line number here, and breaks the sentence at a
  // different place from the text form.
  EXPECT_NE(out.find("\n    <font color=\"#CC0000\"><b>Notice</b></font> #10: Identified a "
                     "<b>Non-ANSI</b> function prototype.  Function\n"
                     "           parameters will not be type checked.\n"),
            std::string::npos);
  EXPECT_NE(out.find("\n    <font color=\"#CC0000\"><b>Notice</b></font> #16: Function white "
                     "space, <b>"),
            std::string::npos);
}

TEST(FunctionNotices, CaseBreakWithoutDefaultAndPercentForms) {
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  // With this off, defaults are left out of the comparison: the 5 set below do not show, the
  // default column is blank, and the total stays at 2.
  G->setup->default_in_case_break = 0;
  G->setup->notice_enable[46] = 1;
  G->setup->min_function_loc_content = 0;
  // The body has no comment and no blank line, so both shares are 0.0 percent and fall short of
  // the 50 asked for. The whitespace minimum of 0 cannot be missed.
  G->setup->min_function_comment_pct = 50.0f;
  G->setup->min_function_blank_pct = 50.0f;
  G->setup->min_function_whitespace_pct = 0.0f;
  FeedLines(G.get(), {"int f(int a)", "{", "  x;"});
  G->local_case = 2;
  G->local_default = 5;
  const std::string out = FeedLines(G.get(), {"}"});
  EXPECT_NE(out.find("           case : 2                                 Total 2   \n"),
            std::string::npos);
  EXPECT_NE(out.find("\n    Notice #17: Function comments, 0.0% are less than 50.0%.\n"),
            std::string::npos);
  EXPECT_NE(out.find("\n    Notice #46: Function blank line percent, 0.0% is less than 50.0%.\n"),
            std::string::npos);
  // The comment notice comes before the one on blank lines, in the order of their numbers.
  EXPECT_LT(out.find("Notice #17"), out.find("Notice #46"));
}

TEST(FunctionNotices, UnbalancedParenthesesDoNotKeepTheBodyOpen) {
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  const std::string out =
      FeedLines(G.get(), {"int f(int a)", "{", "  g(a,", "}", "int h(void)", "{", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"f", "h"}));
  // One notice in the file means that the imbalance of f was not reported again for h.
  EXPECT_EQ(G->notice_count[12], 1);
  EXPECT_NE(out.find("\n    Notice #12: Line 4: Parenthesis, () are not balanced.\n"),
            std::string::npos);
}

TEST(FunctionNotices, ConditionalBranchesThatRepeatAnOpeningKeepTheFirstOnesStructure) {
  // Both branches open the same parenthesis or body: the later one opens
  // nothing more, so the parentheses balance and the function ends where the
  // compiler sees it end.
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  FeedLines(G.get(), {"int f(int a)", "{", "#if X", "  g(a,", "#else", "  g(b,", "#endif",
                      "    c);", "}", "int h(void)", "{", "}"});
  EXPECT_EQ(Names(G.get()), (Strings{"f", "h"}));
  // Counting both openings would leave one '(' too many against the single ')' after the #endif,
  // and would bring the notice.
  EXPECT_EQ(G->notice_count[12], 0);
  const RowCase cases[] = {
      {"constructor whose initialiser list differs by branch", kCpp,
       {"A::A(Arena* arena)", "#if defined(X)", "    : Super_(arena, data()) {", "#else  // X",
        "    : Super_(arena) {", "#endif  // X", "  Init(arena);", "}",
        "A::A(Arena* arena, const A& from)", "#ifdef X", "    : Super_(arena, data()),", "#elif Y",
        "    : Super_(arena, 1),", "#else", "    : Super_(arena),", "#endif", "      impl_(from) {",
        "}", "int after() { return 0; }"},
       {"A::A 1 3-8", "A::A 2 17-18", "after 0 19-19"}},
      {"a function in each branch", kC,
       {"#ifdef X", "int f(void) { return 1; }", "#else", "int f(void) { return 0; }", "#endif",
        "int g(void) { return 2; }"},
       {"f 0 2-2", "f 0 4-4", "g 0 6-6"}},
      {"nested sections", kC,
       {"int f(int a)", "{", "#if A", "#ifdef B", "  if (a) {", "#else", "  if (!a) {", "#endif",
        "#else", "  {", "#endif", "    a++;", "  }", "  return a;", "}",
        "int g(void) { return 2; }"},
       {"f 1 2-15", "g 0 16-16"}},
      {"a later branch with a block of its own", kC,
       {"int f(int a)", "{", "#if A", "  if (a) {", "    a++;", "#else", "  if (!a) { a--; }",
        "#endif", "  }", "  return a;", "}", "int g(void) { return 2; }"},
       {"f 1 2-11", "g 0 12-12"}},
  };
  for (const RowCase& c : cases) ExpectRows(c);
}

TEST(FunctionNotices, ParenthesisNoticeOnlyInPrintedRuns) {
  for (int csv : {0, 1}) {
    GPtr G = NewG(kC, kDetail);
    G->setup->notices_flag = 1;
    G->setup->csv_flag = csv;
    FeedLines(G.get(), {"int f(int a)", "{"});
    // An imbalance is forced while the body is open, so the printing mode is the one thing that
    // differs between the two rounds.
    G->local_paren = -1;
    FeedLines(G.get(), {"}"});
    EXPECT_EQ(G->notice_count[12], csv ? 0 : 1);
  }
  // A run that keeps records but prints no detail does not count this notice either, unlike the
  // notices of the table test above.
  GPtr quiet = NewG(kC, kFunctionRecords);
  FeedLines(quiet.get(), {"int f(int a)", "{"});
  quiet->local_paren = -1;
  FeedLines(quiet.get(), {"}"});
  EXPECT_EQ(quiet->notice_count[12], 0);
}

// A Java static block that closes inside its class forgets the comment lines
// before it: they are not the next method's. One that a ';' ended already
// (and a static field) leaves them to it.
TEST(FunctionMetrics, AStaticBlockTakesTheCommentsBeforeIt) {
  const struct {
    const char* member;
    int comments;
  } cases[] = {{"  static { }", 0}, {"  static { x = 1; }", 1}, {"  static int x;", 1}};
  for (const auto& c : cases) {
    const std::vector<Fn> fns =
        Parse(kJava, {"class S {", "  // about it", c.member, "  int f(int a) { return a; }", "}"});
    ASSERT_EQ(fns.size(), 1u) << c.member;
    EXPECT_EQ(fns[0].comments, c.comments) << c.member;
  }
}

// A worker's function record that cannot be made fails the file's journal
// (the commit parses the file again) and leaves an empty entry in it.
TEST(FunctionRecords, AWorkerRecordThatCannotBeMadeFailsTheJournal) {
  GPtr G = NewG(kC, kFunctionRecords);
  // The body is opened before the journal is attached, so the closing '}' is the step that uses
  // the journal and meets the fault.
  FeedLines(G.get(), {"int f(int a)", "{"});
  RecordJournal journal;
  journal.worker = true;
  G->journal = &journal;
  // The first allocation is the journal's room for the entry, the second
  // the record.
  ArmFault(FaultKind::kAlloc, 2);
  FeedLines(G.get(), {"}"});
  // A fault that is no longer pending has struck. This must be read before the next line disarms
  // it, or the test could pass without having reached the failure.
  const bool reached = !FaultPending(FaultKind::kAlloc);
  // Zero disarms the fault, so that allocations made by the checks below cannot run into it.
  ArmFault(FaultKind::kAlloc, 0);
  // The journal is a local that is destroyed before the context, so the context must not keep a
  // pointer to it.
  G->journal = nullptr;
  EXPECT_TRUE(reached);
  EXPECT_EQ(journal.failed, 1);
  // An ASSERT here and for the kind of entry below, because indexing an empty vector is undefined
  // and std::get throws on another alternative.
  ASSERT_EQ(journal.entries.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<FunctionRecord>(journal.entries[0].op));
  EXPECT_EQ(std::get<FunctionRecord>(journal.entries[0].op).node, nullptr);
  // With a journal attached, nothing is put into function_list directly, so the failed record
  // leaves no trace there.
  EXPECT_TRUE(Functions(G.get()).empty());
  journal.Clear();
  // Made, the record waits in the journal for the commit.
  FeedLines(G.get(), {"int g(int b)", "{"});
  // Attached just for the closing brace again; the header and the '{' of g were read without it.
  G->journal = &journal;
  FeedLines(G.get(), {"}"});
  G->journal = nullptr;
  ASSERT_EQ(journal.entries.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<FunctionRecord>(journal.entries[0].op));
  EXPECT_NE(std::get<FunctionRecord>(journal.entries[0].op).node, nullptr);
  // The record exists but belongs to the journal at this point. The list of the context is still
  // empty.
  EXPECT_TRUE(Functions(G.get()).empty());
  // The commit places it.
  ReplayJournal(journal, G.get());
  // One record, which is g: f was lost with its failed allocation and is not made good by
  // replaying this journal.
  EXPECT_EQ(Functions(G.get()).size(), 1u);
}

// A journal that cannot grow throws before the record is made: the worker
// leaves the file to the commit, and nothing is left unowned (the
// sanitizer's leak check sees to that).
TEST(FunctionRecords, AJournalThatCannotGrowThrowsBeforeTheRecordIsMade) {
  GPtr G = NewG(kC, kFunctionRecords);
  FeedLines(G.get(), {"int f(int a)", "{"});
  RecordJournal journal;
  journal.worker = true;
  G->journal = &journal;
  // The first allocation is the journal's own growth. It comes before the record is made, so a
  // failure here leaves no record without an owner.
  ArmFault(FaultKind::kAlloc, 1);
  EXPECT_THROW(FeedLines(G.get(), {"}"}), std::bad_alloc);
  ArmFault(FaultKind::kAlloc, 0);
  G->journal = nullptr;
  // The failed growth added no entry, in contrast to the test before, where room was found and an
  // entry with a null node remained.
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_TRUE(Functions(G.get()).empty());
}

// ---- Detail lines ----

TEST(FunctionDetail, BeginAndEndLinesWithNotices) {
  GPtr G = NewG(kC, kDetail);
  G->setup->notices_flag = 1;
  // Switches off the notices from 1 upwards, so that the output holds the detail lines alone while
  // notices_flag stays on.
  for (int n = 1; n < kNoticeSlots; n++) G->setup->notice_enable[n] = 0;
  const std::string out = FeedLines(G.get(), {"int f(int a)", "{", "}"});
  // Position 0 means that the output starts with this block. The begin line is 2, the line of the
  // '{', and not that of the header.
  EXPECT_EQ(out.find("\n  ------------------------ Function Begin Line: 2 ------------------------\n"
                     "  Function: f\n  Parameters: (int a)\n"),
            0u);
  EXPECT_NE(out.find("  ------------------------- Function End Line: 3 -------------------------\n"),
            std::string::npos);
}

TEST(FunctionDetail, ListingModeNamesEachFunctionOnce) {
  GPtr G = NewG(kC, kDetail);
  G->setup->list_functions_flag = 1;
  const std::string out = FeedLines(G.get(), {"int f(int a)", "{", "}", "int g(void) { }"});
  // One row for a function, with its name and list, and neither begin nor end lines; a body on one
  // line is listed in the same way.
  EXPECT_EQ(out, "  f (int a)\n  g (void)\n");
  EXPECT_EQ(Functions(G.get()).size(), 2u);
}

TEST(FunctionDetail, CsvRowsKeepTheRecordsCommas) {
  GPtr G = NewG(kC, kDetail);
  G->setup->csv_flag = G->setup->csv_mode = G->setup->csv_function_lines = 1;
  const std::string out = FeedLines(G.get(), {"int f(int a, int b)", "{", "}"});
  // The commas of the list are written as semicolons, which keeps the parameters in one field of
  // the row.
  EXPECT_NE(out.find("f, (int a; int b), "), std::string::npos);
  // The replacement is made for the printed row alone; the record keeps the text as it was read.
  EXPECT_EQ(Functions(G.get())[0].params, "(int a, int b)");
}

}  // namespace
