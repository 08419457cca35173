// The base-class clause and the forest of classes built from class records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "core/faults.h"
#include "report/report.h"
#include "test_files.h"
#include "tree_support.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;
using treetest::AddClass;
using treetest::BuildTree;
using treetest::BuildTreeInSteps;
using treetest::Dump;
using treetest::TreeFaults;

// ---- The clause ----

struct ClauseCase {
  const char* lang;  // "cpp", "java" or "cs"
  const char* clause;
  const char* cleaned;
  int parents;
};

TEST(Inheritline, CleansTheClauseOfEachLanguage) {
  const ClauseCase cases[] = {
      {"cpp", "public Base1, private Base2 ", "Base1,Base2", 2},
      {"cpp", "public virtual A, private B<int, C>", "virtualA,B<int,C>", 2},
      {"cpp", "public std::map<int, int>", "std::map<int,int>", 1},
      {"cpp", "  protected\tns::Base  {", "ns::Base", 1},
      {"cpp", "public Outer::Inner<typename T>, public X", "Outer::Inner<T>,X", 2},
      {"cpp", "public std::map<std::pair<int, int>, int>, X", "std::map<std::pair<int,int>,int>,X", 2},
      // A word found inside "public private protected extends" is dropped.
      {"cpp", "public b", "", 1},
      {"java", "extends X implements Y, Z {", "X", 1},
      {"java", "extends a.b.Base {", "a.b.Base", 1},
      {"java", "implements Y extends X {", "X", 1},
      {"java", "extends Implementsfoo {", "Implementsfoo", 1},
      {"cs", "Base, IFoo where T : class", "Base,IFoo", 2},
      {"cs", "Somewhere, IElsewhere", "Somewhere,IElsewhere", 2},
      {"cs", "List<T> where T: new()", "List<T>", 1},
  };
  for (const ClauseCase& c : cases) {
    GPtr G = NewDefaultG();
    G->lang_cpp = strcmp(c.lang, "cpp") == 0;
    G->lang_java = strcmp(c.lang, "java") == 0;
    G->lang_csharp = strcmp(c.lang, "cs") == 0;
    G->lang = LanguageTraitsOf(G.get());
    char buf[kLineBufferSize];
    snprintf(buf, sizeof buf, "%s", c.clause);
    FormatInheritline(buf, G.get());
    EXPECT_STREQ(buf, c.cleaned) << c.lang << ": " << c.clause;
    EXPECT_EQ(CountParents(buf), c.parents) << c.clause;
  }
}

TEST(Inheritline, CountsBasesOutsideTemplateArguments) {
  EXPECT_EQ(CountParents(nullptr), 0);
  EXPECT_EQ(CountParents(""), 1);
  EXPECT_EQ(CountParents("A"), 1);
  EXPECT_EQ(CountParents("A,B,C"), 3);
  EXPECT_EQ(CountParents("Base<A,B>,C"), 2);
  EXPECT_EQ(CountParents("map<pair<int,int>,int>,X"), 2);
  EXPECT_EQ(CountParents("A<B,C"), 1);  // an open '<' runs to the end
}

TEST(Inheritline, FullBufferStaysBounded) {
  GPtr G = NewDefaultG();
  G->lang_cpp = 1;
  G->lang = LanguageTraitsOf(G.get());
  char buf[kLineBufferSize];
  memset(buf, 'x', sizeof buf);  // no terminator inside
  FormatInheritline(buf, G.get());
  EXPECT_EQ(strlen(buf), static_cast<size_t>(kLineBufferSize - 1));
}

// The inheritance line of a class at its opening brace.
std::string InheritanceLine(GlobalData* G, const char* clause) {
  snprintf(G->class_inherit, sizeof G->class_inherit, "%s", clause);
  snprintf(G->class_name, sizeof G->class_name, "%s", "D");
  G->inherit_pending = 1;
  return CaptureReport([&] { EmitInheritanceLine(G); });
}

TEST(InheritanceLine, EveryForm) {
  GPtr G = NewDefaultG();
  G->setup->class_analysis_flag = 1;
  EXPECT_EQ(InheritanceLine(G.get(), "A<x&y>,B"), "  Inheritance: A<x&y>,B\n");
  G->setup->csv_flag = 1;
  EXPECT_EQ(InheritanceLine(G.get(), "A<x&y>,B"), "Inheritance,\"A<x&y>,B\"\n");
  G->setup->html_flag = 1;  // HTML is tested first
  EXPECT_EQ(InheritanceLine(G.get(), "A<x&y>,B"),
            "  <b>Inheritance</b>: <b><font color=\"#FF3300\">A&lt;x&amp;y&gt;,B</font></b>\n");
  G->setup->html_flag = G->setup->csv_flag = 0;
  G->setup->totals_flag = 1;
  EXPECT_EQ(InheritanceLine(G.get(), "A,B"), "");
  G->setup->totals_flag = 0;
  G->setup->class_analysis_flag = 0;
  EXPECT_EQ(InheritanceLine(G.get(), "A,B"), "");
  G->setup->class_analysis_flag = 1;
  G->inherit_pending = 0;
  EXPECT_EQ(CaptureReport([&] { EmitInheritanceLine(G.get()); }), "");
}

TEST(InheritanceLine, LongClauseWrapsEvery59Characters) {
  GPtr G = NewDefaultG();
  G->setup->class_analysis_flag = 1;
  G->setup->wrap_names_flag = 1;
  const std::string a(59, 'a'), b(59, 'b');
  const std::string pad(15, ' ');
  EXPECT_EQ(InheritanceLine(G.get(), (a + b + "c").c_str()),
            "  Inheritance: " + a + "\n" + pad + b + "\n" + pad + "c\n");
  EXPECT_EQ(InheritanceLine(G.get(), a.c_str()), "  Inheritance: " + a + "\n");
  G->setup->csv_flag = 1;  // CSV keeps the clause on one line
  EXPECT_EQ(InheritanceLine(G.get(), (a + b).c_str()), "Inheritance," + a + b + "\n");
  G->setup->csv_flag = 0;
  G->setup->html_flag = 1;  // escaped after wrapping: no entity is cut
  const std::string amps(58, 'a');
  EXPECT_EQ(InheritanceLine(G.get(), (amps + "&&").c_str()),
            "  <b>Inheritance</b>: <b><font color=\"#FF3300\">" + amps + "&amp;\n" + pad +
                "&amp;</font></b>\n");
  G->setup->html_flag = 0;
  G->setup->wrap_names_flag = 0;
  EXPECT_EQ(InheritanceLine(G.get(), (a + b).c_str()), "  Inheritance: " + a + b + "\n");
}

// Whether the notice emitters count what they raise (they are built apart).
bool EmittersCount(int notice) {
  GPtr G = NewDefaultG();
  G->setup->notice_enable[notice] = 1;
  G->setup->notices_flag = 1;
  G->setup->totals_flag = 1;
  CaptureReport([&] {
    if (notice == 40) EmitInheritanceDepthNotice("f.cpp", 1, G.get());
    if (notice == 41) EmitNumberOfChildrenNotice("f.cpp", 1, G.get());
    if (notice == 42) EmitMultipleInheritanceNotice("X", G.get());
  });
  return G->notice_count[notice] == 1;
}

TEST(InheritanceLine, MultipleInheritanceNotice) {
  ASSERT_TRUE(EmittersCount(42));  // the emitter counts what it raises
  const struct {
    const char* clause;
    int raised;
  } cases[] = {{"A,B", 1}, {"A,B<x,y>", 1}, {"A<x>,B", 0}, {"Base<A,B>,C", 0}, {"A", 0}};
  for (const auto& c : cases) {
    GPtr G = NewDefaultG();
    G->setup->notices_flag = G->setup->totals_flag = 1;
    G->setup->notice_enable[42] = 1;
    InheritanceLine(G.get(), c.clause);
    EXPECT_EQ(G->notice_count[42], c.raised) << c.clause;
  }
}

// ---- The forest ----

GPtr Classes(std::initializer_list<std::pair<const char*, const char*>> classes) {
  GPtr G = NewDefaultG();
  int line = 10;
  for (const auto& [name, clause] : classes) AddClass(G.get(), name, clause, "a.cpp", line++);
  return G;
}

std::string Built(GlobalData* G) {
  BuildTree(G);
  EXPECT_EQ(TreeFaults(G), "");
  return Dump(G);
}

TEST(Forest, SingleChain) {
  GPtr G = Classes({{"A", nullptr}, {"B", "A"}, {"C", "B"}});
  EXPECT_EQ(Built(G.get()),
            "A <-> d0 l10 p0 c1\n"
            "  B <A> d1 l11 p1 c1\n"
            "    C <B> d2 l12 p1 c0\n"
            "lost:\n");
}

TEST(Forest, MultipleInheritancePlacesUnderEveryBase) {
  GPtr G = Classes({{"B1", nullptr}, {"B2", nullptr}, {"D", "B1,B2"}, {"E", "D"}});
  // E goes below the first D met depth first (under B1).
  EXPECT_EQ(Built(G.get()),
            "B1 <-> d0 l10 p0 c1\n"
            "  D <B1> d1 l12 p2 c1\n"
            "    E <D> d2 l13 p1 c0\n"
            "B2 <-> d0 l11 p0 c1\n"
            "  D <B2> d1 l12 p2 c0\n"
            "lost:\n");
}

TEST(Forest, UndefinedBaseGetsAnInventedRoot) {
  GPtr G = Classes({{"E", "std::map<int,int>"}, {"F", "Missing"}, {"G", "Missing"}});
  EXPECT_EQ(Built(G.get()),
            "Missing <-> d0 l0 p0 c2\n"
            "  F <Missing> d1 l11 p1 c0\n"
            "  G <Missing> d1 l12 p1 c0\n"
            "std::map<int,int> <-> d0 l0 p0 c1\n"
            "  E <std::map<int,int>> d1 l10 p1 c0\n"
            "lost:\n");
}

TEST(Forest, DerivedBeforeBase) {
  GPtr G = Classes({{"C", "B"}, {"B", "A"}, {"A", nullptr}});
  EXPECT_EQ(Built(G.get()),
            "A <-> d0 l12 p0 c1\n"
            "  B <A> d1 l11 p1 c1\n"
            "    C <B> d2 l10 p1 c0\n"
            "lost:\n");
}

TEST(Forest, ChainOfUndefinedBasesIsMergedIntoOnePlacement) {
  // B's base C is never defined: C is invented, and the root invented for B
  // before B itself was placed is merged away.
  GPtr G = Classes({{"A", "B"}, {"B", "C"}});
  EXPECT_EQ(Built(G.get()),
            "C <-> d0 l0 p0 c1\n"
            "  B <C> d1 l11 p1 c1\n"
            "    A <B> d2 l10 p1 c0\n"
            "lost:\n");
}

TEST(Forest, QualifiedBasesResolveByWholeName) {
  GPtr G = Classes({{"outer::ns::Base", nullptr},
                    {"ns::Derived", "Base"},  // ns::Base is the whole tail of outer::ns::Base
                    {"ns::BaseImpl", nullptr},
                    {"xns::Base2", nullptr},
                    {"ns::Other", "Base2"},  // "::Base2" ends xns::Base2 at a boundary
                    {"Plain", "Impl"},       // never a substring of ns::BaseImpl
                    {"a.b.Base", nullptr},
                    {"a.b.Derived", "Base"},
                    {"q::D", "ns::BaseImpl"}});
  EXPECT_EQ(Built(G.get()),
            "Impl <-> d0 l0 p0 c1\n"
            "  Plain <Impl> d1 l15 p1 c0\n"
            "a.b.Base <-> d0 l16 p0 c1\n"
            "  a.b.Derived <a.b.Base> d1 l17 p1 c0\n"
            "ns::BaseImpl <-> d0 l12 p0 c1\n"
            "  q::D <ns::BaseImpl> d1 l18 p1 c0\n"
            "outer::ns::Base <-> d0 l10 p0 c1\n"
            "  ns::Derived <outer::ns::Base> d1 l11 p1 c0\n"
            "xns::Base2 <-> d0 l13 p0 c1\n"
            "  ns::Other <xns::Base2> d1 l14 p1 c0\n"
            "lost:\n");
}

TEST(Forest, QualifierPrefixIsNoSubstringMatch) {
  // ns::Base must not resolve to myns::Base through the class's own qualifier;
  // the "::Base" step then finds it at a boundary.
  GPtr G = Classes({{"myns::Base", nullptr}, {"ns::D", "Base"}, {"ns::Basement", nullptr},
                    {"E", "ment"}});
  EXPECT_EQ(Built(G.get()),
            "ment <-> d0 l0 p0 c1\n"
            "  E <ment> d1 l13 p1 c0\n"
            "myns::Base <-> d0 l10 p0 c1\n"
            "  ns::D <myns::Base> d1 l11 p1 c0\n"
            "ns::Basement <-> d0 l12 p0 c0\n"
            "lost:\n");
}

TEST(Forest, BasesResolveThroughTheEnclosingScopes) {
  // The innermost enclosing scope first (n::m::Base before n::Base), a
  // leading "::" from the top, template and generic arguments left out.
  GPtr G = Classes({{"n::Base", nullptr},
                    {"n::m::Base", nullptr},
                    {"Base", nullptr},
                    {"n::m::D", "Base"},
                    {"n::E", "Base"},
                    {"n::m::F", "::Base"},
                    {"n::Box<T>", nullptr},
                    {"n::m::G", "Box<int>"}});
  EXPECT_EQ(Built(G.get()),
            "Base <-> d0 l12 p0 c1\n"
            "  n::m::F <Base> d1 l15 p1 c0\n"
            "n::Base <-> d0 l10 p0 c1\n"
            "  n::E <n::Base> d1 l14 p1 c0\n"
            "n::Box<T> <-> d0 l16 p0 c1\n"
            "  n::m::G <n::Box<T>> d1 l17 p1 c0\n"
            "n::m::Base <-> d0 l11 p0 c1\n"
            "  n::m::D <n::m::Base> d1 l13 p1 c0\n"
            "lost:\n");
}

TEST(Forest, JavaBasesThroughThePackageAndImports) {
  // The package of the class outward, then a class whose name ends in the
  // base (an import); a base found nowhere stays as written.
  GPtr G = Classes({{"a.b.Outer.Sink<T>", nullptr},
                    {"a.b.Outer.Sink.OfInt", "Sink<Integer>"},
                    {"java.util.AbstractList<E>", nullptr},
                    {"a.c.Names", "AbstractList<String>"},
                    {"a.c.Other", "Unknown"}});
  EXPECT_EQ(Built(G.get()),
            "Unknown <-> d0 l0 p0 c1\n"
            "  a.c.Other <Unknown> d1 l14 p1 c0\n"
            "a.b.Outer.Sink<T> <-> d0 l10 p0 c1\n"
            "  a.b.Outer.Sink.OfInt <a.b.Outer.Sink<T>> d1 l11 p1 c0\n"
            "java.util.AbstractList<E> <-> d0 l12 p0 c1\n"
            "  a.c.Names <java.util.AbstractList<E>> d1 l13 p1 c0\n"
            "lost:\n");
}

// A C# using directive brings in the types of a namespace, not the types
// nested in them, and a type with as many type parameters as the base has
// arguments; a Java base may name a member type that the class inherits.
TEST(Forest, NestedTypesFoundAsTheLanguageFindsThem) {
  GPtr G = NewDefaultG();
  RegisterBuiltinLanguages(G.get());  // the language of each class's file
  AddClass(G.get(), "N.Other.Kind.Migration", nullptr, "a.cs", 10);
  AddClass(G.get(), "N.Other.Kind", nullptr, "a.cs", 11);
  AddClass(G.get(), "N.Migrations.M1", "Migration", "b.cs", 12);
  AddClass(G.get(), "j.JTextComponent", nullptr, "A.java", 13);
  AddClass(G.get(), "j.JTextComponent.AccessibleJTextComponent", nullptr, "A.java", 14);
  AddClass(G.get(), "k.JEditorPane.AccessibleJEditorPane", "AccessibleJTextComponent", "B.java",
           15);
  // In C#, Foo<T> is a type apart from Foo.
  AddClass(G.get(), "N.JsonConverter", nullptr, "c.cs", 16);
  AddClass(G.get(), "N.JsonConverter<T>", "JsonConverter", "c.cs", 17);
  AddClass(G.get(), "N.Tests.Conv", "JsonConverter<string>", "d.cs", 18);
  const std::string tree = Built(G.get());
  EXPECT_NE(tree.find("    N.Tests.Conv <N.JsonConverter<T>> d2"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  N.Migrations.M1 <Migration> d1"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  k.JEditorPane.AccessibleJEditorPane "
                      "<j.JTextComponent.AccessibleJTextComponent> d1"),
            std::string::npos)
      << tree;
}

TEST(Forest, CyclesEndWithoutAClassBelowItself) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> classes;
    const char* dump;
  } cases[] = {
      {{{"A", "B"}, {"B", "A"}},
       "A <-> d0 l0 p0 c1\n"
       "  B <A> d1 l11 p1 c0\n"
       "lost:\n"
       "A <B> d0 l10 p1 c1\n"
       "  B <A> d1 l11 p1 c0\n"},
      {{{"A", "A"}},
       "A <-> d0 l0 p0 c0\n"
       "lost:\n"
       "A <A> d0 l10 p1 c0\n"},
      {{{"A", "C"}, {"B", "A"}, {"C", "B"}, {"R", nullptr}, {"S", "R,A"}},
       "A <-> d0 l0 p0 c2\n"
       "  B <A> d1 l11 p1 c1\n"
       "    C <B> d2 l12 p1 c0\n"
       "  S <A> d1 l14 p2 c0\n"
       "R <-> d0 l13 p0 c1\n"
       "  S <R> d1 l14 p2 c0\n"
       "lost:\n"
       "A <C> d0 l10 p1 c2\n"
       "  B <A> d1 l11 p1 c1\n"
       "    C <B> d2 l12 p1 c0\n"
       "  S <A> d1 l14 p2 c0\n"},
  };
  for (const Case& c : cases) {
    GPtr G = NewDefaultG();
    int line = 10;
    for (const auto& [name, clause] : c.classes) AddClass(G.get(), name, clause, "a.cpp", line++);
    EXPECT_EQ(Built(G.get()), c.dump);
  }
}

TEST(Forest, DuplicateRootIsReported) {
  GPtr G = Classes({{"A", nullptr}, {"A", nullptr}, {"B", ""}});
  const std::string out = CaptureReport([&] { BuildTree(G.get()); });
  EXPECT_EQ(out, "  Error: Duplicate Root Node: A - Inheritance \n");
  EXPECT_EQ(Dump(G.get()), "A <-> d0 l10 p0 c0\nB <-> d0 l12 p1 c0\nlost:\n");
  G->setup->html_flag = 1;
  LlistDestroy(&G->run->tree_list, TreeDataFree);
  LlistDestroy(&G->run->class_list, NodeDataFree);
  AddClass(G.get(), "<A&>");
  AddClass(G.get(), "<A&>");
  EXPECT_EQ(CaptureReport([&] { BuildTree(G.get()); }),
            "  Error: Duplicate Root Node: &lt;A&amp;&gt; - Inheritance \n");
}

TEST(Forest, RecordsWithoutAUsableNameAreSkipped) {
  GPtr G = Classes({{" A", nullptr}, {"", nullptr}, {"B", nullptr}});
  EXPECT_EQ(Built(G.get()), "B <-> d0 l12 p0 c0\nlost:\n");
}

// A chain of n classes C0 <- C1 <- ... in the given order of the class list.
GPtr Chain(int n, bool reverse) {
  GPtr G = NewDefaultG();
  for (int k = 0; k < n; k++) {
    const int i = reverse ? n - 1 - k : k;
    const std::string name = StrPrintf("C%d", i);
    const std::string base = StrPrintf("C%d", i - 1);
    AddClass(G.get(), name.c_str(), i ? base.c_str() : nullptr, "deep.cpp", i + 1);
  }
  return G;
}

// A chain of 10,000 classes, each derived from the one before, builds into one
// tree in either order of declaration (a walk down the chain per class would
// take 50 million steps here).
TEST(Forest, DeepChainsInEitherOrder) {
  for (bool reverse : {false, true}) {
    GPtr G = Chain(10000, reverse);
    BuildTree(G.get());
    EXPECT_EQ(TreeFaults(G.get()), "");
    EXPECT_EQ(G->run->tree_list.count, 1);
    EXPECT_EQ(G->run->lost_child_list.count, 0);
  }
}

// The text report indents each class of a chain by its depth.
TEST(Forest, DeepChainReportIndentsByDepth) {
  for (bool reverse : {false, true}) {
    GPtr G = Chain(2000, reverse);
    BuildTree(G.get());
    const std::string report = CaptureReport([&] { ReportInheritanceTree(G.get()); });
    EXPECT_EQ(G->run->tree_figures.max_depth, 1999);
    EXPECT_EQ(G->run->tree_figures.classes, 2000);
    EXPECT_EQ(G->run->tree_figures.derived_classes, 1999);
    const size_t last = report.rfind("- C1999 [D1999.C0.P1]\n");
    const size_t indent = 2 + 2 * 1999;
    ASSERT_TRUE(last != std::string::npos && last > indent);
    EXPECT_EQ(report.substr(last - indent - 1, indent + 1), "\n" + std::string(indent, ' '));
  }
}

// Workloads of 5,000 and 20,000 classes build whole, sound forests. (How the
// build time grows with the number of classes is measured by bench/lists.sh.)
TEST(Forest, LargeWorkloadsBuildSoundForests) {
  for (int n : {5000, 20000}) {
    GPtr G = treetest::Workload(n);
    BuildTree(G.get());
    EXPECT_EQ(G->run->lost_child_list.count, 0) << n;
    EXPECT_EQ(TreeFaults(G.get()), "") << n;
  }
}

// Random class lists: names with and without qualifiers, several bases,
// undefined bases, cycles and repeated names.
GPtr RandomClasses(unsigned seed, int count, int names) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* prefixes[] = {"", "", "", "ns::", "a.b.", "x::ns::"};
  auto name = [&](int k) { return StrPrintf("%sN%d", prefixes[k % 6], k); };
  GPtr G = NewDefaultG();
  for (int i = 0; i < count; i++) {
    const std::string n = name(pick(names));
    std::string clause;
    const int bases = pick(10) < 3 ? 0 : 1 + (pick(4) == 0) + (pick(8) == 0);
    for (int b = 0; b < bases; b++) {
      if (b) clause += ",";
      const int k = pick(names + names / 4);  // some bases are never defined
      clause += pick(3) == 0 ? StrPrintf("N%d", k) : name(k);
      if (pick(12) == 0) clause += "<int,T>";
    }
    AddClass(G.get(), n.c_str(), bases ? clause.c_str() : nullptr, "r.cpp", i + 1);
  }
  return G;
}

// Each allocation of a forest's build failed in turn: the build says so, ends,
// and the lists it leaves are whole.
TEST(Forest, EachFailedAllocationEndsTheBuildSoundly) {
  int n = 1;
  for (;; n++) {
    GPtr G = RandomClasses(5, 60, 23);
    ArmFault(FaultKind::kAlloc, n);
    const std::string out = CaptureReport([&] { BuildTree(G.get()); });
    const bool reached = !FaultPending(FaultKind::kAlloc);
    ArmFault(FaultKind::kAlloc, 0);
    if (!reached) break;
    EXPECT_NE(out.find("memory allocation failure"), std::string::npos) << "call " << n << out;
    CaptureReport([&] { ReportInheritanceTree(G.get()); });
  }
  EXPECT_GT(n, 10);
}

// Two builds of the same random workloads place every class alike and
// write the same messages.
void ExpectSameForests(void (*build_a)(GlobalData*), void (*build_b)(GlobalData*)) {
  for (unsigned seed = 1; seed <= 300; seed++) {
    const int count = 5 + static_cast<int>(seed % 7) * (seed % 5 == 0 ? 40 : 6);
    const int names = 3 + static_cast<int>(seed % 11) * 4;
    GPtr a = RandomClasses(seed, count, names);
    GPtr b = RandomClasses(seed, count, names);
    const std::string out_a = CaptureReport([&] { build_a(a.get()); });
    const std::string out_b = CaptureReport([&] { build_b(b.get()); });
    ASSERT_EQ(Dump(a.get()), Dump(b.get())) << "seed " << seed;
    ASSERT_EQ(out_a, out_b) << "seed " << seed;
    ASSERT_EQ(TreeFaults(a.get()), "") << "seed " << seed << "\n" << Dump(a.get());
  }
}

TEST(Forest, IndexedBuildMatchesPlainWalks) { ExpectSameForests(BuildTree, BuildTreeReference); }

// One index over the three steps builds the forest that the steps build each
// over an index of their own.
TEST(Forest, OneIndexMatchesAnIndexPerStep) { ExpectSameForests(BuildTree, BuildTreeInSteps); }

// Deep chains whose classes have a second base (placed in the forest twice,
// so that every placement meets a name already there), declared base first
// and derived first, with the second base first or last, defined or never
// defined: the indexed build places them as the plain walks do.
TEST(Forest, DeepChainsWithASecondBaseMatchPlainWalks) {
  for (bool reverse : {false, true}) {
    for (bool mixin_first : {false, true}) {
      for (bool mixin_defined : {false, true}) {
        auto make = [&] {
          GPtr G = NewDefaultG();
          if (mixin_defined) AddClass(G.get(), "M", nullptr, "deep.cpp", 1);
          const int n = 120;
          for (int k = 0; k < n; k++) {
            const int i = reverse ? n - 1 - k : k;
            const std::string name = StrPrintf("C%d", i);
            const std::string base = StrPrintf("C%d", i - 1);
            const std::string clause = mixin_first ? "M," + base : base + ",M";
            AddClass(G.get(), name.c_str(), i ? clause.c_str() : nullptr, "deep.cpp", i + 2);
          }
          return G;
        };
        GPtr a = make(), b = make();
        const std::string out_a = CaptureReport([&] { BuildTree(a.get()); });
        const std::string out_b = CaptureReport([&] { BuildTreeReference(b.get()); });
        const std::string what = StrPrintf("reverse %d, M first %d, M defined %d", reverse,
                                           mixin_first, mixin_defined);
        ASSERT_EQ(Dump(a.get()), Dump(b.get())) << what;
        EXPECT_EQ(out_a, out_b) << what;
        EXPECT_EQ(TreeFaults(a.get()), "") << what;
      }
    }
  }
}

TEST(Forest, WideListsMatchPlainWalks) {
  // Long children, root and lost lists go through their sorted-insertion indexes.
  for (unsigned seed = 1; seed <= 20; seed++) {
    GPtr a = RandomClasses(seed * 7919, 600, 120);
    GPtr b = RandomClasses(seed * 7919, 600, 120);
    CaptureReport([&] {
      BuildTree(a.get());
      BuildTreeReference(b.get());
    });
    ASSERT_EQ(Dump(a.get()), Dump(b.get())) << "seed " << seed;
    ASSERT_EQ(TreeFaults(a.get()), "") << "seed " << seed;
  }
}

}  // namespace
