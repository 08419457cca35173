// Keywords and operators: every construct counter, decision count and return
// point over small texts in C, C++, Java and C#, keywords inside strings,
// comments and longer words that must not count, keywords glued to the
// punctuation around them, question marks that are no conditional, struct and
// union definitions, for headers, C++ words in C files, the switch stack at
// any depth, static blocks, enums and the flags later handlers read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "parse_support.h"

namespace {

using parsetest::Feed;
using parsetest::Lang;
using parsetest::NewG;

// Every figure a case can name; a case lists the ones it expects to be non-zero.
struct Figure {
  // The key under which a case lists its expected value. It is compared by content with the keys
  // of CountCase::want, so the spelling must agree.
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. Widening to
  // int64_t gives counters and flags of different types one signature.
  int64_t (*get)(const GlobalData*);
};

// #f turns the field name into the key, so a key and the field it reads cannot drift apart.
#define TVK_FIGURE(f) {#f, [](const GlobalData* G) -> int64_t { return G->f; }}
// Each figure here is checked in each case, and one that a case does not list must be 0. Adding a
// figure therefore tightens the whole table, and cases whose text raises it need a new entry. The
// notices are written out by hand because they are elements of one array and go by a short key.
const Figure kFigures[] = {
    TVK_FIGURE(if_count),       TVK_FIGURE(else_count),      TVK_FIGURE(for_count),
    TVK_FIGURE(while_count),    TVK_FIGURE(do_count),        TVK_FIGURE(switch_count),
    TVK_FIGURE(case_count),     TVK_FIGURE(default_count),   TVK_FIGURE(break_count),
    TVK_FIGURE(goto_count),     TVK_FIGURE(return_count),    TVK_FIGURE(exit_count),
    TVK_FIGURE(_exit_count),    TVK_FIGURE(abort_count),     TVK_FIGURE(alloc_count),
    TVK_FIGURE(free_count),     TVK_FIGURE(new_count),       TVK_FIGURE(delete_count),
    TVK_FIGURE(union_count),    TVK_FIGURE(friend_count),    TVK_FIGURE(typedef_count),
    TVK_FIGURE(enum_count),     TVK_FIGURE(const_count),     TVK_FIGURE(inline_count),
    TVK_FIGURE(import_count),   TVK_FIGURE(using_count),     TVK_FIGURE(virtual_count),
    TVK_FIGURE(template_count), TVK_FIGURE(define_count),    TVK_FIGURE(include_count),
    TVK_FIGURE(macro_count),    TVK_FIGURE(preprocessor_count),
    TVK_FIGURE(open_bracket_count), TVK_FIGURE(close_bracket_count),
    TVK_FIGURE(local_if),       TVK_FIGURE(local_else),      TVK_FIGURE(local_for),
    TVK_FIGURE(local_while),    TVK_FIGURE(local_switch),    TVK_FIGURE(local_case),
    TVK_FIGURE(local_default),  TVK_FIGURE(local_break),     TVK_FIGURE(local_question),
    TVK_FIGURE(local_goto),     TVK_FIGURE(local_or),        TVK_FIGURE(local_and),
    TVK_FIGURE(func_returns),       TVK_FIGURE(for_header_count), TVK_FIGURE(struct_count),
    {"notice8", [](const GlobalData* G) -> int64_t { return G->notice_count[8]; }},
    {"notice23", [](const GlobalData* G) -> int64_t { return G->notice_count[23]; }},
    {"notice24", [](const GlobalData* G) -> int64_t { return G->notice_count[24]; }},
    {"notice26", [](const GlobalData* G) -> int64_t { return G->notice_count[26]; }},
};
#undef TVK_FIGURE

struct CountCase {
  const char* name;
  // The same words count differently by language: "throw x;" is a notice and a return point in C
  // and neither in C++, and "using" counts in C++ and C# but not in Java.
  Lang lang;
  const char* text;
  // A map, so the order of the entries is free and a figure can be listed once only.
  std::map<std::string, int64_t> want;  // every other figure is 0
  // Runs on the new G before the text is fed, for counts that depend on where the code stands. It
  // is the last member with a default, so most rows can leave it out.
  void (*setup)(GlobalData*) = nullptr;
};

// Puts the parser in the state it has inside a function body without feeding a function head. The
// && and || cases need it: in the same kind of expression they count 1 each with it and 0 without.
void InBody(GlobalData* G) {
  G->function_scope = 1;
  G->funcname_flag = 1;
}
// The virtual keyword counts only in a class body; the table has the same line with and without
// this setup.
void InClass(GlobalData* G) { G->class_flag = 1; }

using parsetest::kC;
using parsetest::kCpp;
using parsetest::kCSharp;
using parsetest::kJava;

// The global and the local counters part ways in several rows. In "if (a) x; else if (b) y;" both
// ifs count twice over, but the else adds to else_count only, as the decision belongs to the if
// behind it. In the macro body row the keywords raise the file's counters and no local one, nor
// func_returns. for_header_count rises for headers with semicolons only: "for(;;)" gives 1, "for
// (int x : v)" gives 0. func_returns gathers several keywords: exit, _exit and abort on one line
// make 3.
const CountCase kCases[] = {
    // Decisions.
    {"if and else", kC, "if (a) x;\nelse y;\n",
     {{"if_count", 1}, {"local_if", 1}, {"else_count", 1}, {"local_else", 1}}},
    {"else if counts no else decision", kC, "if (a) x; else if (b) y;\n",
     {{"if_count", 2}, {"local_if", 2}, {"else_count", 1}}},
    {"an if after else on its line", kC, "else { if (a) y; }\n",
     {{"else_count", 1}, {"if_count", 1}, {"local_if", 1}}},
    {"diff holds no if after else", kC, "else { y = diff(a); motif = 1; }\n",
     {{"else_count", 1}, {"local_else", 1}}},
    {"for header of empty parts", kC, "for(;;) x;\n",
     {{"for_count", 1}, {"local_for", 1}, {"for_header_count", 1}}},
    {"for and foreach", kCSharp, "for (i = 0; i < n; i++) s++;\nforeach (var v in list) s++;\n",
     {{"for_count", 2}, {"local_for", 2}, {"for_header_count", 1}}},
    // A for-each header holds no ';': it takes no statement away from lLOC.
    {"for-each headers", kJava,
     "for (int x : v) s += x;\nfor (Map.Entry<K, V> e : m.entrySet()) {}\n",
     {{"for_count", 2}, {"local_for", 2}}},
    {"range-for", kCpp, "for (auto& [k, v] : f(a, b)) g(k);\nfor (const auto& x : v)\n  s += x;\n",
     {{"for_count", 2}, {"local_for", 2}, {"const_count", 1}, {"open_bracket_count", 1},
      {"close_bracket_count", 1}}},
    {"for header over lines and with calls", kC, "for (i = f(a,\n b); g(i);\n i++) x;\n",
     {{"for_count", 1}, {"local_for", 1}, {"for_header_count", 1}}},
    {"if constexpr", kCpp, "if constexpr (sizeof(T) > 4) x;\nif constexpr(N) y;\n",
     {{"if_count", 2}, {"local_if", 2}}},
    {"while and do", kC, "while (a) b;\ndo x; while (c);\n",
     {{"while_count", 2}, {"local_while", 2}, {"do_count", 1}}},
    {"switch, case, default, break", kC,
     "switch (x) {\ncase 1: a; break;\ncase 2:\ndefault: b;\n}\nswitch(y) { }\n",
     {{"switch_count", 2}, {"local_switch", 2}, {"case_count", 2}, {"local_case", 2},
      {"default_count", 1}, {"local_default", 1}, {"break_count", 1}, {"local_break", 1}}},
    {"default and break at a line end", kC, "switch (x) {\ndefault\n: break\n;\n}\n",
     {{"switch_count", 1}, {"local_switch", 1}, {"default_count", 1}, {"local_default", 1},
      {"break_count", 1}, {"local_break", 1}}},
    {"goto is a return point", kC, "goto out;\n",
     {{"goto_count", 1}, {"local_goto", 1}, {"func_returns", 1}}},
    {"and, or and the conditional operator", kCpp, "x = a and b; y = a or b; z = a ? b : c;\n",
     {{"local_and", 1}, {"local_or", 1}, {"local_question", 1}, {"notice23", 1}}},
    {"and and or are names in C", kC, "int or = a - 1; x = or + and;\n", {}},
    {"&& and || count inside a body", kC, "if (a && b || c) x;\n",
     {{"if_count", 1}, {"local_if", 1}, {"local_and", 1}, {"local_or", 1}}, InBody},
    {"&& and || outside a body", kC, "int x = a && b || c;\n", {}},
    {"?? is no conditional", kCSharp, "x = a ?? b;\n", {}},
    {"null-conditional operators", kCSharp, "x = a?.b; y = a?[0] ?? c; z ?\?= w; v = s?.Length;\n",
     {{"open_bracket_count", 1}, {"close_bracket_count", 1}}},
    {"nullable types", kCSharp,
     "int? n = null;\nList<int?> l; var d = (DateTime?)v;\nstring? F(int? a, T? b) => x;\n", {}},
    {"conditionals in C#", kCSharp,
     "x = a ? b : c;\ny = ok? 1 : 0;\nz = (a) ? b : c;\nw = p?.5 : 1;\n",
     {{"local_question", 4}, {"notice23", 4}}},
    {"Java wildcards", kJava, "List<?> a;\nMap<K, ? extends V> m = f((Class<?>) c);\n", {}},
    {"conditionals in Java", kJava, "x = a ? super.f() : b;\ny = c ? d : e;\n",
     {{"local_question", 2}, {"notice23", 2}}},
    // Return points.
    {"return forms", kC, "return;\nreturn x;\nreturn(x);\nreturn\n  y;\n",
     {{"return_count", 4}, {"func_returns", 4}}},
    {"exit, _exit, abort", kC, "exit(1); _exit(2); abort();\n",
     {{"exit_count", 1}, {"_exit_count", 1}, {"abort_count", 1}, {"func_returns", 3}}},
    {"throw in C", kC, "throw x;\n", {{"notice24", 1}, {"func_returns", 1}}},
    {"throw in C++", kCpp, "throw x;\n", {}},
    // Memory.
    {"allocations and frees", kC, "p = malloc(4); q = calloc(1, 2); r = alloc (3); free(p);\n",
     {{"alloc_count", 3}, {"free_count", 1}}},
    {"realloc is a notice", kC, "p = realloc(p, 8);\n", {{"notice8", 1}}},
    {"new and delete", kCpp, "p = new T; delete p;\n", {{"new_count", 1}, {"delete_count", 1}}},
    {"allocations inside argument lists", kCpp,
     "f(malloc(4), new T);\ng(a,new U,(char*)calloc(1, 2));\n",
     {{"alloc_count", 2}, {"new_count", 2}}},
    {"new and delete in C", kC, "p = new T; delete p;\n", {{"notice24", 2}}},
    // Declarations.
    {"typedef, union and enums", kC,
     "typedef int T;\nunion { int a; } v;\nunion\n{ int b; } w;\nunion u x;\nenum e { A, B };\n"
     "enum f\n{ C };\nenum g x;\n",
     {{"typedef_count", 1}, {"union_count", 2}, {"enum_count", 2}}},
    // Unions and structs count their definitions, each in its own count.
    {"union and struct definitions", kC,
     "union u { int i; float f; };\nstruct a { int x; };\ntypedef struct { int y; } t;\n"
     "struct e\n{\n  int z;\n};\nstruct __attribute__((packed)) h { char c; };\n",
     {{"union_count", 1}, {"struct_count", 4}, {"typedef_count", 1}}},
    {"struct and union types that define nothing", kC,
     "struct b;\nstruct c *p;\nunion w x;\nstruct f *g(void)\n{ }\nvoid k(struct a *q) { }\n"
     "n = sizeof(struct a);\np = (struct a){ 1 };\nstatic struct a v = { 1 };\n"
     "struct a h(int i) { }\n",
     {}},
    {"C++ and C# struct heads", kCpp,
     "struct alignas(8) X { };\nstruct PROTOBUF_EXPORT Y : Base<int, 2>\n{ };\n"
     "template <> struct hash<Foo> { };\nenum struct E { A };\n",
     {{"struct_count", 3}, {"enum_count", 1}, {"template_count", 1}}},
    {"a C# constraint is no struct", kCSharp,
     "struct P : IComparable<P>\n{\n}\nT F<T>(T a) where T : struct\n{\n}\n",
     {{"struct_count", 1}}},
    {"const and inline", kC, "static inline const int x = 1;\n",
     {{"const_count", 1}, {"inline_count", 1}}},
    {"const inside a parameter list", kC, "int f(const char *s, const int n, char *const p);\n",
     {{"const_count", 3}}},
    {"brackets", kC, "int a[3][4];\n", {{"open_bracket_count", 2}, {"close_bracket_count", 2}}},
    {"import in Java", kJava, "import java.util.List;\n", {{"import_count", 1}}},
    {"import elsewhere", kC, "import x;\n", {}},
    {"using in C++", kCpp, "using std::string;\n", {{"using_count", 1}}},
    {"using in C#", kCSharp, "using System;\n", {{"using_count", 1}}},
    {"using in Java", kJava, "using x;\n", {}},
    {"template header", kCpp, "template <class T>\n", {{"template_count", 1}}},
    {"template in C", kC, "template <class T>\n", {{"notice24", 2}}},
    {"friend", kCpp, "friend int f(A a);\n", {{"friend_count", 1}}},
    {"virtual outside a class body", kCpp, "virtual int f();\n", {}},
    {"virtual in a class body", kCpp, "virtual int f();\n", {{"virtual_count", 1}}, InClass},
    {"C++ words in a C file", kC,
     "bool b = true; c = false; asm (\"nop\"); x = this;\nwchar_t w; mutable m; typeid (t);\n"
     "static_cast<int>(x); const_cast<int>(x); dynamic_cast<A>(b);\nreinterpret_cast<A>(b); "
     "overload (x); operator+(a);\ncatch (e) {} try {} class A; public: private: protected:\n"
     "namespace n; using n; virtual v; friend f; template t; new x; delete y; throw z;\n",
     {{"notice24", 28}, {"func_returns", 1}}},
    {"C++ words in a C++ file", kCpp,
     "bool b = true; c = false; x = this; wchar_t w; mutable m; typeid (t);\n"
     "static_cast<int>(x);\n",
     {}},
    // Preprocessor lines.
    {"directives", kC,
     "#include <a.h>\n#  include \"b.h\"\n#include<c.h>\n#define X 1\n#define F(a) \\\n  (a)\n"
     "#ifdef X\n#else\n#endif\n",
     {{"include_count", 2}, {"define_count", 2}, {"macro_count", 2}, {"preprocessor_count", 8}}},
    {"# after a character is no directive", kC, "x = a#b;\n", {}},
    {"an include path is no code", kC,
     "#include <linux/user-return-notifier.h>\n#include <a/do-it.h> // do{\n"
     "#include \"case-1.h\"\n",
     {{"include_count", 3}, {"preprocessor_count", 3}}},
    {"a directive's text is no code", kCpp,
     "#error do not include kernel namespace headers for new code\n#pragma omp parallel for\n"
     "#warning struct too big, or else\n#line 12 \"return.c\"\n",
     {{"preprocessor_count", 4}}},
    {"a real if after motif", kC, "motif(a); if (b) x;\n", {{"if_count", 1}, {"local_if", 1}}},
    {"a directive's name is no keyword", kC, "# if (A)\n#if (B)\n# else\n",
     {{"preprocessor_count", 3}}},
    // A macro body's keywords count in the file, not as the decisions of a
    // function around it.
    {"keywords of a macro body", kC, "#define CHECK(x) if (x) return -1; else return 0\n",
     {{"if_count", 1}, {"else_count", 1}, {"return_count", 2}, {"define_count", 1},
      {"macro_count", 1}, {"preprocessor_count", 1}},
     InBody},
    // What is no keyword.
    {"keywords in strings and comments", kC,
     "s = \"if (x) for (;;) return;\"; // while (1) goto x;\n/* switch (a)\n case 1: break; */\n"
     "c = 'i'; d = '?';\n",
     {}},
    {"keywords inside longer words", kC,
     "format(doing); ifdef(x); returned = forx; dont; elsewhere; caseless; mallocs(1);\n"
     "int_exit(1); exitcode(2); frees(p); typedefs; constant; a.if(b); a->for(c); _if(d);\n",
     {}},
    {"no keyword after member access or inside a name", kC,
     "p.free(q); p->exit(1); ops->if_x; x.return_y; _exit_now(1); diff(a);\n", {}},
    {"keywords at the start of a line and after punctuation", kC, "if(a)x;{for(;;);}while(b);\n",
     {{"if_count", 1}, {"local_if", 1}, {"for_count", 1}, {"local_for", 1}, {"while_count", 1},
      {"local_while", 1}, {"for_header_count", 1}}},
    // A keyword glued to the punctuation or comment before or after it.
    {"keywords glued to punctuation", kC,
     "if(a)break;\nswitch(x){case 1:case 2:return 0;case-1:break;}\n/* c */return 1;\n"
     "if(b)x;else{y;}\nreturn-1;\nreturn(x);\ndo{x;}while(c);\nx = a?b:c;goto out;\n",
     {{"if_count", 2}, {"local_if", 2}, {"break_count", 2}, {"local_break", 2},
      {"switch_count", 1}, {"local_switch", 1}, {"case_count", 3}, {"local_case", 3},
      {"return_count", 4}, {"func_returns", 5}, {"else_count", 1}, {"local_else", 1},
      {"do_count", 1}, {"while_count", 1}, {"local_while", 1}, {"local_question", 1},
      {"notice23", 1}, {"goto_count", 1}, {"local_goto", 1}}},
    {"asm goto is no goto", kCpp, "asm goto(\"jmp %l0\" : : : : out);\n", {}},
    {"void* and void *", kC, "void* a; void *b; void c(void);\n", {{"notice26", 2}}},
    {"Other files count nothing", parsetest::kOther, "if (a) return; for (;;) x;\n", {}},
};

// An empty fixture; it only gives TEST_P its parameter type.
class Counts : public testing::TestWithParam<CountCase> {};

// Each row is a test of its own with a new G, so no counter or flag leaks from one text into the
// next. The order is fixed: setup first, then the text, then the figures.
TEST_P(Counts, FiguresAreTheHandCount) {
  const CountCase& c = GetParam();
  auto G = NewG(c.lang);
  if (c.setup) c.setup(G.get());
  Feed(G.get(), c.text);
  for (const Figure& f : kFigures) {
    auto it = c.want.find(f.name);
    // A figure missing from the map is expected to be 0. For the row "goto out;" three figures
    // must be 1 and all others in kFigures 0.
    const int64_t want = it == c.want.end() ? 0 : it->second;
    EXPECT_EQ(f.get(G.get()), want) << f.name;
  }
  // The loop above goes over the figures, so it never meets a key that matches none of them. This
  // one goes over the keys and reports a misspelt one or one with no entry in kFigures.
  for (const auto& [name, value] : c.want) {
    bool known = false;
    for (const Figure& f : kFigures) known = known || name == f.name;
    EXPECT_TRUE(known) << "no figure " << name;
  }
}

// gtest needs a different name for each instance, and the names are built from the rows, so two
// rows must not share one.
INSTANTIATE_TEST_SUITE_P(Table, Counts, testing::ValuesIn(kCases),
                         parsetest::CaseName<testing::TestParamInfo<CountCase>>);

// lLOC counts a for header once, whatever the form of the file.
TEST(Keywords, ForHeaderCountsOneLogicalLine) {
  // The text has five semicolons: one after the declaration, two in the for header, one after x++
  // and one after the return. The header counts 1 in for_header_count, and 5 - 1 = 4 leaves one
  // logical line for the whole header.
  auto G = NewG(kC);
  Feed(G.get(),
       "int main(void)\n{\n    int x = 1;\n    for (x = 0; x < 3; x++) {\n        x++;\n    }\n"
       "    return 0;\n}\n");
  EXPECT_EQ(G->statement_count - G->for_header_count, 4);
}

// A function's lLOC is never below its statements: a for-each takes nothing
// away, a classic for still takes one.
TEST(Keywords, FunctionLogicalLinesAndForHeaders) {
  // Each expected value is the number of semicolons in the body, less one for a classic header.
  // "for (;;) n++;" has 3 and gives 2; the for with an empty block has 2 and gives 1. The for-each
  // forms have no semicolon in the header, so nothing is taken off: an empty foreach body stays at
  // 0 and does not fall to -1.
  struct Case {
    parsetest::Lang lang;
    const char* text;
    int lloc;
  };
  const Case cases[] = {
      {kCSharp, "class A {\nvoid F(int[] xs)\n{\nforeach (var x in xs) { }\n}\n}\n", 0},
      {kJava, "class A {\nint F(int[] v)\n{\nfor (int x : v) s += x;\n}\n}\n", 1},
      {kCpp, "int f(V& v)\n{\nfor (auto& x : v) {\ng(x);\n}\n}\n", 1},
      {kC, "int f(int n)\n{\nfor (;;) n++;\n}\n", 2},
      {kC, "int f(int n)\n{\nfor (i = 0; i < n; i++) {\n}\n}\n", 1},
  };
  for (const Case& c : cases) {
    // Unlike the other tests here, this one reads its result from a function's record and so asks
    // NewG for function records.
    auto G = NewG(c.lang, parsetest::kFunctionRecords);
    Feed(G.get(), c.text);
    // An ASSERT, because the next line dereferences the head of the list.
    ASSERT_NE(G->run->function_list.head, nullptr) << c.text;
    const auto* f = static_cast<const NodeData*>(G->run->function_list.head->data);
    EXPECT_EQ(f->lloc, c.lloc) << c.text;
  }
}

// ---- The switch stack ----

// Nested switches, each in a block one level deeper, as a function body has them.
std::string NestedSwitches(int depth) {
  std::string text;
  for (int i = 0; i < depth; i++) text += "switch (x) {\n";
  for (int i = 0; i < depth; i++) text += "}\n";
  return text;
}

// Lines fed inside the body of a function, whose braces the function path
// counts as blocks of that body.
void FeedInBlocks(GlobalData* G, const std::string& text) {
  if (G->function_scope <= 0) Feed(G, "void f(void) {\n");
  Feed(G, text);
}

TEST(SwitchStack, FortyNestedSwitchesPopBackToZero) {
  // 31, 32 and 33 lie on both sides of 32, and 40 and 300 well beyond it, so a stack that stopped
  // at a fixed 32 levels would not come back to zero here.
  for (int depth : {1, 31, 32, 33, 40, 300}) {
    auto G = NewG(kC);
    FeedInBlocks(G.get(), NestedSwitches(depth));
    // The brace of the surrounding function is still open, which leaves 1 and not 0. Any other
    // value means that the braces of the switches were not paired.
    EXPECT_EQ(G->function_scope, 1) << depth;
    EXPECT_EQ(G->switch_count, depth);
    EXPECT_EQ(G->switch_depth, 0) << depth;
    EXPECT_EQ(G->switch_scope, 0) << depth;
    // The depth alone could be back at 0 with an old value left in the first slot, which the next
    // switch would then start from.
    EXPECT_EQ(G->switch_slots[0], 0);
  }
}

TEST(SwitchStack, BreakInsideANestedSwitchRaisesNoNotice) {
  auto G = NewG(kC);
  // Two switches are opened and one is closed, so the '}' must pop the inner one only and bring
  // the outer one back.
  FeedInBlocks(G.get(), "switch (a) {\nswitch (b) {\n}\n");
  Feed(G.get(), "break;\n");  // still inside the outer switch
  EXPECT_EQ(G->notice_count[44], 0);
  // Closes the outer switch. The function is open, so only the brace is fed, and the same break
  // now stands in no switch and raises the notice once.
  FeedInBlocks(G.get(), "}\n");
  Feed(G.get(), "break;\n");
  EXPECT_EQ(G->notice_count[44], 1);
}

// ---- Static blocks, enums and the flags of a statement ----

TEST(Keywords, StaticBlocks) {
  auto G = NewG(kJava);
  // Two braces opened and one closed put the text at depth 1 before the block starts.
  // static_block_scope takes that depth, not the one inside the block's own brace, and the '}'
  // that returns to it ends the block.
  G->openbrace_count = 2;
  G->closebrace_count = 1;
  Feed(G.get(), "static {\n");
  EXPECT_EQ(G->static_block, 1);
  EXPECT_EQ(G->static_block_scope, 1);
  Feed(G.get(), "}\n");
  EXPECT_EQ(G->static_block, 0);

  // A static field with an initialiser opens no static block.
  auto H = NewG(kJava);
  // The field is split before its semicolon, so the flag is looked at while the statement is still
  // open and again once it has ended.
  Feed(H.get(), "static int x = 3, y = 4\n");
  EXPECT_EQ(H->static_block, 0);
  Feed(H.get(), ";\n");
  EXPECT_EQ(H->static_block, 0);
  // The word alone on its line could still start a block, as the brace may follow on the next
  // line. static_brace_next keeps that question open while static_block stays 0.
  Feed(H.get(), "static\n");
  EXPECT_EQ(H->static_block, 0);
  EXPECT_EQ(H->static_brace_next, 1);
  // A brace does follow, but it belongs to a method. The pending state left by the line before
  // must not turn it into a static block.
  Feed(H.get(), "static int f(int a) { return a == 1; }\n");
  EXPECT_EQ(H->static_block, 0);
}

// enum_state goes from 2 after the keyword to 1 at the brace and to 0 at the closing one. The
// count rises at the brace and not at the keyword, which is what keeps a mere use of the type out
// of it.
TEST(Keywords, EnumStateAndItsBrace) {
  auto G = NewG(kC);
  Feed(G.get(), "enum colour\n");
  EXPECT_EQ(G->enum_state, 2);
  EXPECT_EQ(G->enum_count, 0);
  Feed(G.get(), "{ RED = 1, GREEN\n");
  EXPECT_EQ(G->enum_state, 1);
  EXPECT_EQ(G->enum_count, 1);
  EXPECT_EQ(G->notice_count[50], 0);  // no literal notice inside an enum
  Feed(G.get(), "};\n");
  EXPECT_EQ(G->enum_state, 0);
  // A variable of the enum type: the keyword appears with no brace behind it, so the count stays
  // at 1.
  Feed(G.get(), "enum colour c = RED;\n");
  EXPECT_EQ(G->enum_count, 1);
}

TEST(Keywords, FlagsOfAStatementEndAtItsSemicolon) {
  auto G = NewG(kCSharp);
  // The line has no semicolon, so the flags set on it can still be seen after Feed returns. The
  // semicolon on the next line clears all five.
  Feed(G.get(), "public const event delegate int x = new T()\n");
  EXPECT_EQ(G->member_const, 1);
  EXPECT_EQ(G->member_event, 1);
  EXPECT_EQ(G->member_delegate, 1);
  EXPECT_EQ(G->new_on_line, 1);
  EXPECT_EQ(G->assignment_flag, 1);
  Feed(G.get(), ";\n");
  EXPECT_EQ(G->member_const + G->member_event + G->member_delegate + G->new_on_line, 0);
  EXPECT_EQ(G->assignment_flag, 0);
  // The second "class" on this line is a constraint and not a declaration; where_clause_flag is
  // set from the where to the brace that opens the body.
  Feed(G.get(), "class C<T> where T : class\n");
  EXPECT_EQ(G->where_clause_flag, 1);
  Feed(G.get(), "{\n");  // the class body ends the clause
  EXPECT_EQ(G->where_clause_flag, 0);
  Feed(G.get(), "int P { get { return p; } }\n");
  EXPECT_EQ(G->get_accessor_flag, 0);  // the accessor's '}' left the function scope
  // A return inside a delegate member counts no return point.
  Feed(G.get(), "delegate return x;\n");
  // The 1 is the "return p;" of the accessor above. The return of the delegate line adds nothing
  // to it.
  EXPECT_EQ(G->return_count, 1);
}

TEST(Keywords, CatchAndConditionFlags) {
  auto G = NewG(kCpp);
  // The text stops inside the parentheses, because the flag lives only between '(' and ')' and
  // would be gone again after a complete line.
  Feed(G.get(), "catch (");
  EXPECT_EQ(G->catch_flag, 1);
  Feed(G.get(), "x)\n");
  EXPECT_EQ(G->catch_flag, 0);
  // The condition runs over two lines, so its flag must outlast a line end and fall at the closing
  // parenthesis.
  Feed(G.get(), "if (a\n");
  EXPECT_EQ(G->in_if_condition, 1);
  Feed(G.get(), ")\n");
  EXPECT_EQ(G->in_if_condition, 0);
  // The condition has parentheses of its own, and the one after f() and the next do not end it;
  // the last one does. The assignment inside it must not leave assignment_flag set either, as no
  // semicolon follows to clear it.
  Feed(G.get(), "while ((x = f()) != 0) {\n");
  EXPECT_EQ(G->in_while_condition, 0);
  EXPECT_EQ(G->assignment_flag, 0);
  // The header is left open on purpose: no ')' ever comes, and without the brace rule the parser
  // would take all later code for part of the condition.
  Feed(G.get(), "for (i = 0;\n");
  EXPECT_EQ(G->in_for_condition, 1);
  Feed(G.get(), "{\n");  // a brace ends a condition left open
  EXPECT_EQ(G->in_for_condition, 0);
}

TEST(Keywords, VoidAndVirtualFlags) {
  auto G = NewG(kCpp);
  // Both flags say that a function's name has been read, so that the "(void)" fed next is taken
  // for its parameter list and not for a cast or an expression.
  G->funcname_flag = G->funcname_seen = 1;
  Feed(G.get(), "(void)\n");
  EXPECT_EQ(G->func_no_params, 1);
  // Needed before the next line: virtual_in_class is about a virtual inside a class body, and no
  // class head was fed.
  G->class_flag = 1;
  Feed(G.get(), "virtual ~A();\n");
  // The flags differ in how long they live. virtual_in_class and virtual_destructor are still set
  // after the statement, virtual_on_line is gone with its semicolon.
  EXPECT_EQ(G->virtual_in_class, 1);
  EXPECT_EQ(G->virtual_destructor, 1);
  EXPECT_EQ(G->virtual_on_line, 0);  // cleared at the ';'
}

TEST(Keywords, AnnotationsAndAttributeBrackets) {
  // An annotation is pending over its arguments only: one without them ends
  // where it stands, so the declaration after it on the line is read.
  auto G = NewG(kJava);
  // A writable array, passed straight to ParseLine together with its line number.
  char line[] = "@Override x\n";
  ParseLine(line, 1, G.get());
  EXPECT_EQ(G->annotation_pending, 0);
  // The parenthesis is not closed on this line, so the arguments go on and the annotation has to
  // stay pending.
  char with_arguments[] = "@SuppressWarnings (\"x\"\n";
  ParseLine(with_arguments, 2, G.get());
  EXPECT_EQ(G->annotation_pending, 1);
  auto H = NewG(kCSharp);
  // The text stops with both the bracket and the parenthesis open, which shows the attribute state
  // and the bracket depth at 1 before ")]" takes them back to 0.
  Feed(H.get(), "[Serializable(");
  EXPECT_EQ(H->attribute_bracket, 1);
  EXPECT_EQ(H->bracket_depth, 1);
  Feed(H.get(), ")]\n");
  EXPECT_EQ(H->attribute_bracket, 0);
  EXPECT_EQ(H->bracket_depth, 0);
}

TEST(Keywords, PerFileStateIsReset) {
  auto G = NewG(kCSharp);
  // 13 * 40 = 520 characters are the 40 opening lines without their closings, so all 40 switches
  // are still open when the reset comes.
  FeedInBlocks(G.get(), NestedSwitches(40).substr(0, 13 * 40));
  EXPECT_EQ(G->switch_depth, 40);
  // No valid code, but one line that leaves three states open at once: an accessor, a where clause
  // and a catch. Their sum of 3 makes sure the reset has something to clear.
  Feed(G.get(), "get { enum e where T : y catch (x\n");
  EXPECT_EQ(G->catch_flag + G->where_clause_flag + G->get_accessor_flag, 3);
  // Set by hand to a value other than 0, since the text above is not meant to raise them. Without
  // this the check after the reset would hold even if it skipped them.
  G->notice50_line_start = G->notice22_if_line = 3;
  ResetState(G.get());
  EXPECT_EQ(G->switch_depth, 0);
  // Looks at each slot, because 40 nested switches went through many more than the first. A value
  // left behind would reach into the next file.
  for (int slot : G->switch_slots) EXPECT_EQ(slot, 0);
  EXPECT_EQ(G->catch_flag + G->where_clause_flag + G->get_accessor_flag + G->new_on_line, 0);
  EXPECT_EQ(G->notice50_line_start + G->notice22_if_line + G->enum_state, 0);
}

}  // namespace
