// Classes, structs, interfaces, namespaces and packages: names, records,
// members by access, nesting through the scope stacks, and the roll-ups.
// The lines go through the line parser as the driver feeds them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "core/core.h"
#include "core/faults.h"
#include "parse_support.h"
#include "test_files.h"

namespace {

using parsetest::FeedLines;
using parsetest::kC;
using parsetest::kCpp;
using parsetest::kCSharp;
using parsetest::kJava;
using parsetest::Lang;
using parsetest::NewG;

// Class analysis on, as the command line sets it (with function analysis).
constexpr parsetest::Switches kClasses{.class_analysis_flag = 1};

// Walks the list and returns the first record whose name matches exactly, or null. Records without
// data or without a name are passed over. The pointer belongs to the list, so it is good only
// while the context lives.
const NodeData* Find(const Llist& list, const std::string& name) {
  for (const LlistNode* n = list.head; n; n = n->next) {
    const auto* rec = static_cast<const NodeData*>(n->data);
    if (rec && rec->name && name == rec->name) return rec;
  }
  return nullptr;
}

// A class record, or an interface record.
const NodeData* FindClass(const GlobalData* G, const std::string& name) {
  // The class list is asked first. Interfaces are stored with a prefix, so a test that wants one
  // has to pass the stored name, such as Interface-I.
  const NodeData* rec = Find(G->run->class_list, name);
  return rec ? rec : Find(G->run->interface_list, name);
}

// Keeps list order and duplicates, so comparing the result checks the order of the records and
// that none was added twice. Unlike Find it relies on every record having a name.
std::vector<std::string> Names(const Llist& list) {
  std::vector<std::string> out;
  for (const LlistNode* n = list.head; n; n = n->next) {
    out.push_back(static_cast<const NodeData*>(n->data)->name);
  }
  return out;
}

using Strings = std::vector<std::string>;

// A record's members by access: public, protected and private methods, then
// public, protected and private attributes.
using Access = std::array<int, 6>;

// Puts the six counters into one comparable value. {1, 0, 1, 1, 1, 3} reads as one public and one
// private method, then one public, one protected and three private attributes.
Access Members(const NodeData* rec) {
  return {rec->public_methods,    rec->protected_methods,    rec->private_methods,
          rec->public_attributes, rec->protected_attributes, rec->private_attributes};
}

// ---- Names and records ----

struct NameCase {
  // Used for the test's name and printed with each failure, so it should say which rule of the
  // language the row is about.
  const char* title;
  Lang lang;
  Strings lines;
  // Names as they are stored: qualified by namespace and outer class, with "::" in C++ and a dot
  // in Java and C#. Blanks inside template arguments are gone, so Foo<int, char> is expected as
  // Foo<int,char>.
  Strings classes;     // class_list names in order
  // Interfaces have a list of their own, and the prefix goes before the package: Runnable in
  // package p is expected as Interface-p.Runnable.
  Strings interfaces;  // interface_list names
  // A C++ definition such as A::B::C yields a record for each level, A, A::B and A::B::C. A dotted
  // C# name such as Corp.Tools and a Java package such as a.b are one record. Anonymous namespaces
  // leave none.
  Strings namespaces;  // namespace_list names
};

class ClassNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ClassNames, RecordsInOrder) {
  const NameCase& c = GetParam();
  auto G = NewG(c.lang);
  // Some rows use these two names as known macros. Others use names that are not registered, such
  // as PROTOBUF_EXPORT, and have to find the class name without that help.
  AddMacroName("EXPORT", 0, 0, G.get());
  AddMacroName("DECL", 0, 0, G.get());
  FeedLines(G.get(), c.lines);
  EXPECT_EQ(Names(G->run->class_list), c.classes) << c.title;
  EXPECT_EQ(Names(G->run->interface_list), c.interfaces) << c.title;
  EXPECT_EQ(Names(G->run->namespace_list), c.namespaces) << c.title;
  // After the last line both scope stacks must be back at the outermost level. An index left above
  // zero would mean a brace was miscounted or a head opened a scope that was not closed.
  EXPECT_EQ(G->class_index, 0) << c.title;
  EXPECT_EQ(G->namespace_index, 0) << c.title;
}

// An empty list in a row is a check too: "class Foo;" and "struct tm *p;" must leave no record.
// Many rows put a plain class after the difficult one, because a head or scope left open by
// mistake shows up there, as a wrong prefix or a missing name. "namespace pb =
// ::google::protobuf;" followed by class K, for example, must give K and not pb::K.
const NameCase kNameCases[] = {
    {"forward declaration", kCpp, {"class Foo;"}, {}, {}, {}},
    {"one line", kCpp, {"class Foo {", "};"}, {"Foo"}, {}, {}},
    {"name on the next line", kCpp, {"class", "Foo", "{", "};"}, {"Foo"}, {}, {}},
    {"template arguments", kCpp, {"class Foo<int, char> {", "};"}, {"Foo<int,char>"}, {}, {}},
    {"macro before the name", kCpp, {"class EXPORT Foo {", "};"}, {"Foo"}, {}, {}},
    {"macro with arguments", kCpp, {"class DECL(x) Foo {", "};"}, {"Foo"}, {}, {}},
    {"nested", kCpp, {"class Outer {", " class Inner {", " };", "};"}, {"Outer", "Outer::Inner"}, {},
     {}},
    {"namespaces three deep", kCpp,
     {"namespace A { namespace B {", "namespace C {", "class K { };", "} } }"},
     {"A::B::C::K"}, {}, {"A", "A::B", "A::B::C"}},
    {"anonymous namespace", kCpp, {"namespace {", "class K { };", "}"}, {"K"}, {}, {}},
    {"typedef anonymous struct", kC, {"typedef struct {", "  int a;", "} T;"}, {"T"}, {}, {}},
    {"anonymous struct array", kC, {"struct { int a; } s[4];"}, {"s"}, {}, {}},
    {"struct variable is no struct", kC, {"struct tm *p", ";", "int x = 1;"}, {}, {}, {}},
    {"reopened struct", kC, {"struct s { int a; };", "struct s { int b; };"}, {"s"}, {}, {}},
    {"java package and inner class", kJava,
     {"package a.b;", "public class C {", "  class D {", "  }", "}"}, {"a.b.C", "a.b.C.D"}, {},
     {"a.b"}},
    {"package without a name", kJava, {"package ;", "class C {", "}"}, {"C"}, {}, {}},
    {"java interface", kJava, {"package p;", "interface Runnable {", "}"}, {},
     {"Interface-p.Runnable"}, {"p"}},
    {"csharp dotted namespace", kCSharp,
     {"namespace Corp.Tools {", "  namespace Inner {", "    class K { }", "  }", "}"},
     {"Corp.Tools.Inner.K"}, {}, {"Corp.Tools", "Corp.Tools.Inner"}},
    // A class named with its outer class keeps the whole name, in its namespace.
    {"qualified class name", kCpp, {"namespace n {", "class Outer::Inner : Base { };", "}"},
     {"n::Outer::Inner"}, {}, {"n"}},
    // Export and attribute macros between the keyword and the name, configured or not.
    {"export macros not configured", kCpp,
     {"struct PROTOBUF_EXPORT First { int a; };", "struct PROTOBUF_EXPORT Second { int b; };",
      "class EXPORT Third { };"},
     {"First", "Second", "Third"}, {}, {}},
    {"attributes before the name", kCpp,
     {"class alignas(8) X { };", "struct [[nodiscard]] Y { };", "class Z final : public B { };",
      "struct __declspec(dllexport) W { };", "class SCOPED [[nodiscard]] V : public B { };"},
     {"X", "Y", "Z", "W", "V"}, {}, {}},
    // An attribute or a macro's arguments left open at the end of the head line.
    {"attribute over lines before the name", kC,
     {"struct __attribute__((", "\tpacked)) foo {", "\tint a;", "};", "struct __attribute__((",
      "\taligned(8),", "\tpacked)) bar {", "};", "struct __attribute__((", "\tpacked))", "baz {",
      "};", "struct q {", "\tint b;", "} __attribute__((", "\tpacked));"},
     {"foo", "bar", "baz", "q"}, {}, {}},
    // Macros before the name over several lines, one with arguments, one
    // under a conditional section.
    {"export macros over lines before the name", kCpp,
     {"class EXPORT ALIGNAS(8)", "#ifdef __clang__", "    // note", "    WARN_UNUSED", "#endif",
      "    Arena final {", " public:", "  template <typename T>", "  class", "      MUST_USE",
      "          TRIVIAL_ABI UniquePtr;", "  void f(int a) { }", "};", "class Named",
      "    : public Base {", "};", "class Later", "{", "};"},
     {"Arena", "Named", "Later"}, {}, {}},
    {"macro arguments over lines before the name", kCpp,
     {"class DECL(x,", "  y) Foo {", "};"}, {"Foo"}, {}, {}},
    // Attributes and known macros between a body and its instance.
    {"anonymous struct instances after attributes", kC,
     {"#define __packed __attribute__((packed))",
      "#define __aligned(x) __attribute__((aligned(x)))", "#define r 1",
      "struct { int a; } __attribute__((packed)) v1;", "struct {", "  int b;", "} __packed v2;",
      "struct { int c; } __packed __aligned(4) v3;", "struct { int d; } map SEC(\".maps\");",
      "struct { int e; } r;", "struct { int f; } volatile v6;"},
     {"v1", "v2", "v3", "map", "r", "volatile"}, {}, {}},
    {"explicit specialisation keeps its namespace", kCpp,
     {"namespace n {", "template <> struct Foo<std::string> { };", "}"}, {"n::Foo<std::string>"},
     {}, {"n"}},
    {"namespace alias opens nothing", kCpp, {"namespace pb = ::google::protobuf;", "class K { };"},
     {"K"}, {}, {}},
    {"nested namespace definition", kCpp, {"namespace A::B { class K { }; }", "class L { };"},
     {"A::B::K", "L"}, {}, {"A", "A::B"}},
    // A specialisation is named with its arguments, beside its primary template.
    {"specialisation with a comma or a second word", kCpp,
     {"namespace n {", "template <typename T, bool B> struct Base { int a; };",
      "template <typename T> struct Base<T, false> { int b; };",
      "template <> struct is_u<unsigned char> : std::true_type {};", "}"},
     {"n::Base", "n::Base<T,false>", "n::is_u<unsignedchar>"}, {}, {"n"}},
    {"parentheses in the template arguments", kCpp,
     {"template <class R, class... Args> class Fn<R(Args...)> {", "  R call(Args... a);", "};",
      "template <class R, class... A> class AtomicHook<R (*)(A...)> { };",
      "template <class T, size_t N> struct ElementType<T (&)[N]> { };"},
     {"Fn<R(Args...)>", "AtomicHook<R(*)(A...)>", "ElementType<T(&)[N]>"}, {}, {}},
    // A macro call between a template header and the class keyword, its
    // macro unknown.
    {"a macro call before the class keyword", kCpp,
     {"template <typename V>", "    REQUIRES(C<V>)", "class R {", "};",
      "template <typename V> REQUIRES(D<V>) struct S {", "};"},
     {"R", "S"}, {}, {}},
    {"template arguments over lines", kCpp,
     {"template <typename T>", "struct Multi<T,", "             decltype(f(T()))> : Base {",
      "  void h();", "};"},
     {"Multi<T,decltype(f(T()))>"}, {}, {}},
    // Braces inside the head's template arguments open no body.
    {"braces in the template arguments", kCpp,
     {"template <typename T>", "struct IsAggregate<T, std::void_t<decltype(T{})>>",
      "    : std::true_type {};", "struct CanErase<",
      "    T, std::void_t<decltype(std::declval<T>().erase({}))*>>", "    : std::true_type {};",
      "struct After { };"},
     {"IsAggregate<T,std::void_t<decltype(T)>>",
      "CanErase<T,std::void_t<decltype(std::declval<T>().erase())*>>", "After"},
     {}, {}},
    {"a head on a line holding '='", kCpp,
     {"template <typename Char = char> struct Spec {", "};",
      "template <typename T> struct remove_reference { using type = T; };",
      "struct X : Y</*IsRef=*/false> { };"},
     {"Spec", "remove_reference", "X"}, {}, {}},
    // An initialised variable of a struct type is no struct; a struct whose
    // body stands before the '=' is one.
    {"an initialised struct variable", kC,
     {"static struct foo bar = {", "  1, 2", "};", "struct { int a; } v = { 1 };"}, {"v"}, {}, {}},
    {"named namespace inside an anonymous one", kCpp,
     {"namespace {", "namespace named {", "class B { };", "}", "class C { };", "}"},
     {"named::B", "C"}, {}, {"named"}},
    {"nested namespace definition over lines", kCpp,
     {"namespace A::B::C {", "class K { };", "}", "namespace A {", "class M { };", "}"},
     {"A::B::C::K", "A::M"}, {}, {"A", "A::B", "A::B::C"}},
    {"anonymous namespace inside a named one", kCpp,
     {"namespace a {", "namespace {", "class K { };", "}", "}"}, {"a::K"}, {}, {"a"}},
    {"a union is a class body", kCpp, {"union U { int a; float b; };"}, {"U"}, {}, {}},
    {"final struct", kCpp, {"struct S final : B { };", "struct T final", "{ };"}, {"S", "T"}, {},
     {}},
    // C# and Java as written today: file-scoped namespaces, records, primary
    // constructors, constraints, tuples and type parameters with blanks.
    {"file-scoped namespace holds every type of its file", kCSharp,
     {"namespace P;", "", "public class A", "{", "}", "public class B : A", "{", "}"},
     {"P.A", "P.B"}, {}, {"P"}},
    {"block-scoped namespace ends with its brace", kCSharp,
     {"namespace P", "{", "  class A { }", "}", "class B { }"}, {"P.A", "B"}, {}, {"P"}},
    {"csharp records and primary constructors are types", kCSharp,
     {"namespace P;", "public record R(int A, string B);", "public record class RC(int A) { }",
      "public record struct RS(int X) { }", "public readonly record struct RR(int X);",
      "public record Plain { }", "public class Svc(int n) : Base(n) { }",
      "public struct Pt(int x, int y) { }"},
     {"P.R", "P.RC", "P.RS", "P.RR", "P.Plain", "P.Svc", "P.Pt"}, {}, {"P"}},
    {"a name record is no type", kCSharp,
     {"class C {", "  void M() { var record = Load(); Use(record); }",
      "  R N(R record) { return record with { A = 1 }; }", "}"},
     {"C"}, {}, {}},
    {"records after modifiers and attributes", kCSharp,
     {"class C", "{", "  [Serializable] public sealed record Q(int A);",
      "  internal record struct S(int B);", "}"},
     {"C", "C.Q", "C.S"}, {}, {}},
    {"java records are classes", kJava,
     {"package p;", "public record Point(int x, int y) {", "  public Point {", "  }", "}",
      "record Empty() {}"},
     {"p.Point", "p.Empty"}, {}, {"p"}},
    {"constraints declare no type", kCSharp,
     {"class A<T> where T : class", "{", "}", "class B<T> where T : struct, new()", "{", "}"},
     {"A<T>", "B<T>"}, {}, {}},
    {"a tuple among a base's type arguments", kCSharp,
     {"class T : IEqualityComparer<(string, string)>", "{", "}"}, {"T"}, {}, {}},
    {"type parameters with blanks", kCSharp,
     {"readonly struct Key<T1, T2> : IEquatable<Key<T1, T2>>", "{", "}"}, {"Key<T1,T2>"}, {}, {}},
    {"java type parameters over lines, qualified names in them", kJava,
     {"package p;", "abstract class Task<P, R,", "        K extends Task<P, R, K>>",
      "        extends Base<P, R, K> {", "  static class Of<T> extends Task<T, T, Of<T>> { }", "}",
      "class Sp<T, S extends Sp<T, S>.", "    Data> {", "  class Data { }", "}"},
     {"p.Task<P,R,KextendsTask<P,R,K>>", "p.Task<P,R,KextendsTask<P,R,K>>.Of<T>",
      "p.Sp<T,SextendsSp<T,S>.Data>", "p.Sp<T,SextendsSp<T,S>.Data>.Data"},
     {}, {"p"}},
    {"a class nested in a java enum", kJava,
     {"package p;", "enum Op {", "  PLUS;", "  static class Inner { }", "}"}, {"p.Op.Inner"}, {},
     {"p"}},
    {"interface declared without a body", kCSharp, {"interface I;", "class C { }"}, {"C"}, {},
     {}},
    // A struct variable or a function returning a struct names no struct.
    {"struct types are no structs", kC,
     {"struct tm *p;", "struct stat st;", "struct node *next(struct node *n) { return n; }"}, {},
     {}, {}},
};

// Makes one test of each table row. GoogleTest requires the names that TitleName builds to be
// distinct within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ClassNames, ::testing::ValuesIn(kNameCases),
                         parsetest::TitleName<testing::TestParamInfo<NameCase>>);

// ---- Members by access ----

struct MemberCase {
  // As in NameCase, the title names the test and appears in its messages.
  const char* title;
  Lang lang;
  Strings lines;
  const char* name;
  // Members without an access word show the default of the language: private in a C++ class,
  // public in a C++ struct, private in a C# class or struct, public in a Java interface. A Java
  // class member without a modifier is counted as private.
  Access members;
};

class ClassMembers : public ::testing::TestWithParam<MemberCase> {};

// Feeds the same lines to two contexts that differ in their report switches and expects the same
// six counts from both.
TEST_P(ClassMembers, CountsByAccess) {
  const MemberCase& c = GetParam();
  // Class analysis is switched on here, while ClassNames runs with the default switches: names are
  // recorded either way.
  auto G = NewG(c.lang, kClasses);
  FeedLines(G.get(), c.lines);
  // Looks in both lists because one of the rows is about an interface.
  const NodeData* rec = FindClass(G.get(), c.name);
  // Members reads through the pointer, so a missing record has to end the test here instead of
  // crashing it.
  ASSERT_NE(rec, nullptr) << c.title;
  EXPECT_EQ(Members(rec), c.members) << c.title;
  // The counts do not depend on the report switches.
  auto H = NewG(c.lang, kClasses);
  // These switches make the analysis write notices and member listings while it counts. The second
  // context is new, so its counters start from zero and the first pass cannot hide a difference.
  H->setup->notices_flag = 1;
  H->setup->class_methods_flag = 1;
  H->setup->csv_flag = 1;
  FeedLines(H.get(), c.lines);
  const NodeData* again = FindClass(H.get(), c.name);
  ASSERT_NE(again, nullptr) << c.title;
  EXPECT_EQ(Members(again), c.members) << c.title;
}

// The members by access: methods public, protected, private, then attributes.
const MemberCase kMemberCases[] = {
    {"sections", kCpp,
     {"class A {", "  int a, b, c;", "  void f(int);", "public:", "  int d;", "  void g();",
      "protected:", "  int *e;", "};"},
     "A", {1, 0, 1, 1, 1, 3}},
    {"struct is public", kCpp, {"struct S {", "  int a;", "  void f();", "};"}, "S",
     {1, 0, 0, 1, 0, 0}},
    {"initialisers and pure virtual", kCpp,
     {"class V {", "public:", "  int n = 5;", "  virtual void f() = 0;", "};"}, "V",
     {1, 0, 0, 1, 0, 0}},
    {"friend declarations are no members", kCpp,
     {"class F {", "  friend void g(F&);", "  int x;", "};"}, "F", {0, 0, 0, 0, 0, 1}},
    {"nested class continues the outer counts", kCpp,
     {"class O {", "  int a;", "  class I {", "    int b, c;", "  };", "  int d;", "};"}, "O",
     {0, 0, 0, 0, 0, 2}},
    {"inner class counts", kCpp,
     {"class O {", "  int a;", "  class I {", "    int b, c;", "  };", "  int d;", "};"},
     "O::I", {0, 0, 0, 0, 0, 2}},
    {"java modifiers", kJava,
     {"class J {", "  public int a;", "  private int b;", "  protected int c;",
      "  public void f(int x);", "}"},
     "J", {1, 0, 0, 1, 1, 1}},
    {"struct variable in a class", kCpp, {"class H {", "  struct stat st;", "};"}, "H",
     {0, 0, 0, 0, 0, 1}},
    // Java and C#: each member has its own access; C++ labels stay in force.
    {"cpp label stays in force", kCpp, {"class L {", "public:", "  int a;", "  int b;", "};"}, "L",
     {0, 0, 0, 2, 0, 0}},
    {"java access is each member's own", kJava,
     {"class J {", "  public int a;", "  int b;", "  public void f() { }", "  void g();",
      "  protected void h() { }", "  int c;", "}"},
     "J", {1, 1, 1, 1, 0, 2}},
    {"java interface members are public", kJava,
     {"interface I {", "  void m();", "  int C = 1;", "  private void p() { }", "}"},
     "Interface-I", {1, 0, 1, 1, 0, 0}},
    {"csharp access words", kCSharp,
     {"class K {", "  internal int a;", "  protected internal int b;", "  private protected int c;",
      "  public int d;", "  int e;", "}"},
     "K", {0, 0, 0, 1, 2, 2}},
    {"csharp struct members are private", kCSharp,
     {"struct S {", "  int a;", "  public int b;", "}"}, "S", {0, 0, 0, 1, 0, 1}},
    {"java anonymous class in an initialiser", kJava,
     {"class J {", "  Runnable r = new Runnable() {", "    public void run() { }",
      "    private int inner;", "  };", "  int x;", "}"},
     "J", {0, 0, 0, 0, 0, 2}},
    // What is and is not an attribute or a method.
    {"static fields with initialisers", kJava,
     {"class S {", "  private static final long serialVersionUID = 1L;", "  static int counter = 0;",
      "  static {", "    counter = 2;", "  }", "}"},
     "S", {0, 0, 0, 0, 0, 2}},
    {"declarations that are no members", kCpp,
     {"class U {", "  using X = int;", "  using Base::f;", "  typedef void (*F)(int);",
      "  static_assert(sizeof(int) == 4, \"x\");", "  struct Fwd;", "  friend class G;",
      "  enum E { A = 1, B = 2 };", "  int real;", "};"},
     "U", {0, 0, 0, 0, 0, 1}},
    {"function types and brace initialisers are data", kCpp,
     {"class P {", "  std::function<void(int)> cb;", "  void (*fp)(int);", "  int (P::*pm)();",
      "  decltype(f(1)) d;", "  int a[3] = {1, 2, 3};", "  T t{1, 2};", "  void f(int);", "};"},
     "P", {0, 0, 1, 0, 0, 6}},
    {"a shift in template arguments ends no argument list", kCpp,
     {"class B {", "  Arr<1 << 4> Bits(int n);", "  Arr<(2 <= 3)> ok;", "};"}, "B",
     {0, 0, 1, 0, 0, 1}},
    {"a friend word after the parameters declares no method either", kCpp,
     {"class F {", "  void g(F&) friend ;", "  int x;", "};"}, "F", {0, 0, 0, 0, 0, 1}},
    {"inline friend definition is no method", kCpp,
     {"class Q {", "  friend bool operator==(const Q& a, const Q& b) { return true; }", "  int z;",
      "};"},
     "Q", {0, 0, 0, 0, 0, 1}},
    // `x` and the anonymous union are members; the named J without a
    // declarator is none.
    {"nested class with a declarator", kCpp,
     {"class O {", "  struct I { int q; } x;", "  struct J { int r; };", "  union { int s; };",
      "};"},
     "O", {0, 0, 0, 0, 0, 2}},
    // A macro with arguments after a data member's name (configured or not)
    // makes no method; a method whose name is in capitals stays one.
    {"data members followed by a macro", kCpp,
     {"class M {", " public:", "  int a GUARDED_BY(mu);", "  T* p ABSL_GUARDED_BY(m) = nullptr;",
      "  std::vector<int> v PT_GUARDED_BY(mu);", "  u8 d[4] __counted_by(n);",
      "  static Status OK();", "  virtual void RUN();", "  ABSL_MUST_USE_RESULT Status FOO();",
      "  const Foo& BAR() const;", "};"},
     "M", {4, 0, 0, 4, 0, 0}},
    {"forward declarations after macros are no members", kCpp,
     {"class A {", " public:", "  class MUST_USE_RESULT TRIVIAL_ABI Ptr;", "  struct stat st;",
      "  int a{};", "  uint64_t r[6]{};", "  std::atomic<T> b{};", "};"},
     "A", {0, 0, 0, 4, 0, 0}},
    {"anonymous unions and structs without a declarator", kCpp,
     {"class G {", "  union { Impl_ _impl_; };", "  struct {", "    int a;", "  };",
      "  union { int b; } named;", "};"},
     "G", {0, 0, 0, 0, 0, 3}},
    {"a ';' after a body declares nothing", kCpp,
     {"struct B {", "  static constexpr bool f() { return false; };", "  int a;", "};"}, "B",
     {1, 0, 0, 1, 0, 0}},
    {"csharp properties, events and delegates", kCSharp,
     {"class C {", "  public int P { get; set; }", "  public int Q => x;",
      "  public int R { get; set; } = 5;", "  public delegate void D(int x);",
      "  public event EventHandler E;", "  [Attr(Name = 1)]", "  public void M() { }", "  int y;",
      "}"},
     "C", {1, 0, 0, 4, 0, 1}},
    // C# and Java as written today: records and their components, primary
    // constructors, collection expressions, block lambdas and tuple types.
    {"a positional record's parameters are public properties", kCSharp,
     {"public record R(int A, string B)", "{", "  public int Twice() { return A * 2; }", "}"},
     "R", {1, 0, 0, 2, 0, 0}},
    {"a record struct without a body", kCSharp,
     {"public record struct RS(int X, Dictionary<string, int> Map);"}, "RS", {0, 0, 0, 2, 0, 0}},
    {"record parameters with attributes and defaults", kCSharp,
     {"public record Page(", "  [property: Description(\"size, max 100\")] int Size = 10,",
      "  [Range(0, 9)] int Index = 0);"},
     "Page", {0, 0, 0, 2, 0, 0}},
    {"a primary constructor's parameters are no members", kCSharp,
     {"public class Svc(int n, ILogger<Svc> log) : Base(n)", "{",
      "  private readonly int _n = n;", "  public int Get() { return _n; }", "}"},
     "Svc", {1, 0, 0, 0, 0, 1}},
    {"a java record's components are private fields", kJava,
     {"record Pair<A, B>(A a, Map<String, List<B>> b) implements Comparable<Pair<A, B>> {",
      "  static int count;", "  public int compareTo(Pair<A, B> o) { return 0; }", "}"},
     "Pair<A,B>", {1, 0, 0, 0, 0, 3}},
    {"a compact constructor is a method", kJava,
     {"record Point(int x, int y) {", "  public Point {", "    if (x < 0) throw new Bad();", "  }",
      "}"},
     "Point", {1, 0, 0, 0, 0, 2}},
    {"a collection expression declares one member", kCSharp,
     {"class C", "{", "  public string[] X = [\"a\", \"b\", \"c\"];",
      "  private int[][] Y = [[1, 2], [3, 4]];", "}"},
     "C", {0, 0, 0, 1, 0, 1}},
    {"a brace initialiser is one member, two declarators two", kCSharp,
     {"class C", "{", "  int[] a = {1, 2, 3};", "  int b, c;", "}"}, "C", {0, 0, 0, 0, 0, 3}},
    {"a field holding a block lambda keeps its access", kCSharp,
     {"class L", "{", "  public static Func<int, int> F = x =>", "  {", "    return x;", "  };",
      "  int g;", "}"},
     "L", {0, 0, 0, 1, 0, 1}},
    {"a java field holding a block lambda keeps its access", kJava,
     {"class L {", "  public static final Runnable R = () -> {", "    run();", "  };", "  int g;",
      "}"},
     "L", {0, 0, 0, 1, 0, 1}},
    {"tuple types of properties, fields and methods", kCSharp,
     {"class T", "{", "  public (int A, int B)? Opt { get; set; }", "  private (int, string) pair;",
      "  public (int a, int b) Tup(int p) { return (p, p); }", "}"},
     "T", {1, 0, 0, 1, 0, 1}},
    {"a constructor initialiser holding braces and a block lambda", kCSharp,
     {"class A : B", "{", "  public A(params object[] v) : base(new[] { typeof(X),",
      "      typeof(Y) }, v)", "  { }", "  public A(int n) : base(() =>", "  {",
      "    var f = new F();", "    return f;", "  })", "  { }", "}"},
     "A", {2, 0, 0, 0, 0, 0}},
    {"statement headers in a method body", kCSharp,
     {"class A", "{", "  public void R()", "  {", "    using (var f = Open(G(\"x\")))",
      "    using (var j = new J(f))", "    {", "    }", "    foreach (var x in new[] { 1, 2 })",
      "    {", "    }", "  }", "  public void S() { }", "}"},
     "A", {2, 0, 0, 0, 0, 0}},
    {"an initialiser over several lines", kCSharp,
     {"class P", "{", "  public static IEnumerable<object[]> Data => new List<object[]>", "  {",
      "    new object[] { new A(), nameof(X.A) },", "    new object[] { new B(), nameof(X.B) },",
      "  };", "  public void M() { }", "}"},
     "P", {1, 0, 0, 1, 0, 0}},
    // '=' that assign nothing.
    {"default template and parameter arguments", kCpp,
     {"class T {", " public:", "  template <typename U = int>", "  void set(U v = 0) { }",
      "  int get() const;", "};"},
     "T", {2, 0, 0, 0, 0, 0}},
    {"java annotation arguments", kJava,
     {"class A {", "  @Deprecated(since = \"9\")", "  public void f() { }", "  @Foo(a = 1,",
      "      b = 2)", "  void g() { }", "  @Override public int h() { return 1; }",
      "  @SuppressWarnings(\"x\") int k;", "}"},
     "A", {2, 0, 1, 0, 0, 1}},
    {"a real assignment at class scope", kCpp, {"class V {", "  int n = 5;", "  int m;", "};"}, "V",
     {0, 0, 0, 0, 0, 2}},
    // Enums and attributes close where their braces close.
    {"csharp enum without ';' first in a namespace", kCSharp,
     {"namespace N", "{", "    [Foo(Bar = 1)]", "    public enum E { A = 1, B = 2 }",
      "    public class C", "    {", "        public void M() { }", "        int x;", "    }", "}"},
     "N.C", {1, 0, 0, 0, 0, 1}},
    {"enum with initialisers in a class", kCpp,
     {"class K {", "  enum E { A = 1, B = 2 };", "  void f();", "  enum F { G = 1 } g;", "};"},
     "K", {0, 0, 1, 0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Table, ClassMembers, ::testing::ValuesIn(kMemberCases),
                         parsetest::TitleName<testing::TestParamInfo<MemberCase>>);

// ---- Records: clause, nesting, sizes ----

TEST(ClassRecords, BaseClauseAndParents) {
  // The access words are dropped from the stored clause and the names joined by bare commas, so
  // "public B, private C" becomes "B,C" with two parents.
  auto G = NewG(kCpp);
  FeedLines(G.get(), {"class A : public B, private C {", "};"});
  const NodeData* rec = Find(G->run->class_list, "A");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->parents, 2);
  ASSERT_NE(rec->inheritance, nullptr);
  EXPECT_STREQ(rec->inheritance, "B,C");
}

TEST(ClassRecords, BaseClauseOverLines) {
  auto G = NewG(kCpp);
  // The clause spans three lines and one of them ends in a comment. Neither the comment nor the
  // line breaks may reach the stored text, and the brace on its own line ends the clause.
  FeedLines(G.get(), {"class A :", "  public B,  // first", "  public C", "{", "};"});
  const NodeData* rec = Find(G->run->class_list, "A");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->parents, 2);
  EXPECT_STREQ(rec->inheritance, "B,C");
}

TEST(ClassRecords, JavaExtendsAndImplements) {
  auto G = NewG(kJava);
  FeedLines(G.get(), {"class A extends B implements I, J {", "}"});
  const NodeData* rec = Find(G->run->class_list, "A");
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(rec->inheritance, "B");
}

// Base lists as the language writes them.
struct BaseCase {
  const char* title;
  Lang lang;
  Strings lines;
  // The stored name, with blanks removed inside the type parameters: "K extends Enum<K>, V" is
  // looked up as KextendsEnum<K>,V.
  const char* name;
  // The expected bases, separated by commas without blanks and without access words.
  const char* clause;
};

class BaseLists : public ::testing::TestWithParam<BaseCase> {};

// Checks the text of the clause alone; the number of parents is covered by the tests above.
TEST_P(BaseLists, Clause) {
  const BaseCase& c = GetParam();
  auto G = NewG(c.lang);
  FeedLines(G.get(), c.lines);
  const NodeData* rec = Find(G->run->class_list, c.name);
  ASSERT_NE(rec, nullptr) << c.title;
  // Separates a clause that was not recorded at all from one that has the wrong text.
  ASSERT_NE(rec->inheritance, nullptr) << c.title;
  EXPECT_STREQ(rec->inheritance, c.clause) << c.title;
}

// Commas and brackets are what these rows try to confuse. The arguments of a C# base call are cut,
// so Base(n, "a,b"), IFoo gives "Base,IFoo" although a comma stands inside the string. Brackets
// that belong to the type stay: a tuple among type arguments is kept, and so is decltype(x). In
// Java a '>>' closes two levels at once, and the words after it must still be read as part of the
// head.
const BaseCase kBaseCases[] = {
    {"java implements on a continuation line", kJava,
     {"class A extends B", "    implements I, J {", "}"}, "A", "B"},
    {"java implements on the head line", kJava, {"class A extends B implements I {", "}"}, "A",
     "B"},
    {"java extends inside the type parameters", kJava,
     {"class EMap<K extends Enum<K>, V> extends Base<K> {", "}"}, "EMap<KextendsEnum<K>,V>",
     "Base<K>"},
    {"lines joined at a blank, directives skipped", kCpp,
     {"class A : public", "    B,", "#ifdef X", "    public C,", "#endif", "    public D {", "};"}, "A",
     "B,C,D"},
    // Java's '>>' closing type parameters, permits, comments left open; C#'s
    // base arguments and tuples.
    {"type parameters closed by '>>', implements on the next line", kJava,
     {"class JumboEnumSet<E extends Enum<E>> extends EnumSet<E>", "    implements Cloneable {",
      "}"},
     "JumboEnumSet<EextendsEnum<E>>", "EnumSet<E>"},
    {"the class after it", kJava,
     {"class J<E extends Enum<E>> extends S<E>", "    implements C {", "  void a() { }", "}",
      "class F extends G {", "}"},
     "F", "G"},
    {"a sealed class's permits", kJava,
     {"abstract sealed class K extends Base permits K2, K3 {", "}"}, "K", "Base"},
    {"a comment left open after the clause", kJava,
     {"class F extends FinalReference<Object> { /* must be", "   in the same package */", "}"}, "F",
     "FinalReference<Object>"},
    {"csharp base arguments", kCSharp,
     {"public class Svc(int n) : Base(n, \"a,b\"), IFoo", "{", "}"}, "Svc", "Base,IFoo"},
    {"a record without a body", kCSharp, {"public record E() : BadRequest(\"Not (allowed).\");"},
     "E", "BadRequest"},
    {"a tuple among type arguments", kCSharp,
     {"class T : IEqualityComparer<(string, string)>", "{", "}"}, "T",
     "IEqualityComparer<(string,string)>"},
    {"a base from the top and a decltype base", kCpp,
     {"struct S : public ::Base, decltype(x) {", "  int a;", "};"}, "S", "::Base,decltype(x)"},
};

INSTANTIATE_TEST_SUITE_P(Table, BaseLists, ::testing::ValuesIn(kBaseCases),
                         parsetest::TitleName<testing::TestParamInfo<BaseCase>>);

// A C# record struct and a struct with a primary constructor are structs, a
// record class a class; a Java record implements no base.
TEST(ClassRecords, RecordsAreTheTypesTheyDeclare) {
  auto G = NewG(kCSharp);
  // The five heads differ in where the word struct stands. In the last one it belongs to a
  // constraint on T and says nothing about B itself.
  FeedLines(G.get(), {"public record struct RS(int X) { }", "public readonly record struct RR(int X);",
                      "public record class RC(int A);", "public struct Pt(int x) { }",
                      "class B<T> where T : struct { }"});
  // The second value is the struct_flag expected of the record. RC says class outright and B<T>
  // merely mentions struct, so both expect 0.
  const std::pair<const char*, int> kinds[] = {{"RS", 1}, {"RR", 1}, {"Pt", 1}, {"RC", 0},
                                               {"B<T>", 0}};
  for (const auto& [name, is_struct] : kinds) {
    const NodeData* rec = Find(G->run->class_list, name);
    // The name is printed with a failure, since the loop would otherwise not tell which of the
    // five it was.
    ASSERT_NE(rec, nullptr) << name;
    EXPECT_EQ(rec->struct_flag, is_struct) << name;
  }
  auto J = NewG(kJava);
  FeedLines(J.get(), {"record R(int a) implements Comparable<R> {", "}"});
  const NodeData* rec = Find(J->run->class_list, "R");
  ASSERT_NE(rec, nullptr);
  // No base may be stored as a null pointer or as empty text; the test accepts both. What it rules
  // out is Comparable<R> being taken for a base class.
  EXPECT_TRUE(!rec->inheritance || !rec->inheritance[0]);
}

// Records are found by name through an index of each class list, which
// follows a record renamed after it was indexed; other lists are walked.
// A '~' after a class keyword (a destructor's name, or noise) has no name
// to pass over: the head is read to its end instead of looping on it.
TEST(ClassHeads, ATildeAfterTheKeywordEndsTheHead) {
  // The three heads put the '~' directly after the keyword, after a name, and before the brace
  // with no name behind it.
  for (const char* head : {"class ~Y {", "class X ~Y {", "struct A ~ {"}) {
    auto G = NewG(kCpp);
    // Class Z follows each odd head. Finding it shows that the parser got past the head and went
    // on with the next declaration.
    FeedLines(G.get(), {head, "};", "class Z {", "};"});
    EXPECT_NE(FindClass(G.get(), "Z"), nullptr) << head;
  }
}

TEST(ClassRecords, FoundByNameAlsoAfterARename) {
  auto G = NewG(kCpp);
  // The pointers are kept so that later lookups can be compared with the very record, not just
  // with its name.
  NodeData* a = AddNamedAt(&G->run->class_list, "A", nullptr, nullptr, 0, 0, 0, 1, G.get());
  ASSERT_NE(a, nullptr);
  AddNamedAt(&G->run->class_list, "B", nullptr, nullptr, 0, 0, 0, 2, G.get());
  // This lookup comes before the rename on purpose: the old name is then known to the index, and
  // the next two lookups show that the old entry is no longer served and the new name is found.
  EXPECT_EQ(FindNamed(&G->run->class_list, "A", G.get()), a);
  NodeDataSetText(a, &a->name, strdup("C"));
  EXPECT_EQ(FindNamed(&G->run->class_list, "A", G.get()), nullptr);
  EXPECT_EQ(FindNamed(&G->run->class_list, "C", G.get()), a);
  // The same lookup on a list of another kind, with a hit and a miss.
  NodeData* f = AddNamedAt(&G->run->function_list, "f", nullptr, nullptr, 0, 0, 0, 3, G.get());
  EXPECT_EQ(FindNamed(&G->run->function_list, "f", G.get()), f);
  EXPECT_EQ(FindNamed(&G->run->function_list, "g", G.get()), nullptr);
  // A null list is a valid argument and finds nothing.
  EXPECT_EQ(FindNamed(nullptr, "f", G.get()), nullptr);
}

TEST(ClassRecords, TemplateHeaderBelongsToItsOwnClass) {
  auto G = NewG(kCpp);
  // The word class inside the template header must not start a class head. B and C follow
  // directly, so header text that was kept too long would show up in their records.
  FeedLines(G.get(), {"template <class T> class A { };", "class B { };", "struct C { };"});
  // The next line reads through a second Find of the same name, so the record has to exist first.
  ASSERT_NE(Find(G->run->class_list, "A"), nullptr);
  EXPECT_NE(Find(G->run->class_list, "A")->template_text, nullptr);
  EXPECT_EQ(Find(G->run->class_list, "B")->template_text, nullptr);
  EXPECT_EQ(Find(G->run->class_list, "C")->template_text, nullptr);
}

TEST(ClassRecords, MethodsCountedWithoutFunctionAnalysis) {
  // The member counts come from the class recogniser alone.
  auto G = NewG(kCpp, kClasses);
  // Set after NewG, so it overrides the function analysis that the context came with.
  G->setup->function_flag = 0;
  FeedLines(G.get(), {"class A {", "  void f() { }", "  int g();", "  int x;", "};"});
  // f has a body and g is just declared; both count as private methods, and x as a private
  // attribute.
  EXPECT_EQ(Members(Find(G->run->class_list, "A")), (Access{0, 0, 2, 0, 0, 1}));
}

TEST(ClassRecords, OutOfClassMethodRollsUpIntoEveryEnclosingClass) {
  auto G = NewG(kCpp, kClasses);
  // k is declared in Inner and defined outside both classes, but still inside the namespace, so
  // its qualifier has to be completed with n before a record can be found.
  FeedLines(G.get(), {"namespace n {", "class Outer {", "  class Inner {", "    int k();", "  };",
                      "};", "int Outer::Inner::k() { return 1; }", "}"});
  // One definition adds one function to Inner and one to Outer. The counter is a float, hence the
  // literal.
  EXPECT_EQ(Find(G->run->class_list, "n::Outer::Inner")->func_count, 1.0f);
  EXPECT_EQ(Find(G->run->class_list, "n::Outer")->func_count, 1.0f);
  // The namespace is no class: nothing is added to it here, and no class
  // record is invented for it.
  EXPECT_EQ(Find(G->run->class_list, "n"), nullptr);
  // The count guards against a record under any other name, which the lookup of n alone would not
  // notice.
  EXPECT_EQ(G->run->class_list.count, 2);
}

TEST(ClassRecords, InterfaceMethodsInventNoClass) {
  auto G = NewG(kJava, kClasses);
  // The interface sits inside class C and its method has a body, so the function is rolled up
  // through two levels held in two different lists.
  FeedLines(G.get(), {"package p;", "class C {", "  interface I {", "    default int f() { return 1; }",
                      "  }", "}"});
  // Comparing the whole list shows that the interface did not also get a class record.
  EXPECT_EQ(Names(G->run->class_list), Strings{"p.C"});
  EXPECT_EQ(Find(G->run->interface_list, "Interface-p.C.I")->func_count, 1.0f);
  // The enclosing class receives the function as well, the same way an outer class does.
  EXPECT_EQ(Find(G->run->class_list, "p.C")->func_count, 1.0f);
}

TEST(ClassRecords, OneLineBodiesMeasureTheirLine) {
  // Notice 16 sees the blanks of a function or class on one line.
  for (const char* line : {"int f() { return 1; }", "class A { int a; };"}) {
    auto G = NewG(kCpp, kClasses);
    G->setup->notices_flag = 1;
    // With the size limits at zero a body of one line is large enough to be measured, so the
    // notice depends on the white space alone.
    G->setup->min_function_loc_content = 0;
    G->setup->min_class_loc_content = 0;
    G->setup->min_function_whitespace_pct = 10.0f;
    FeedLines(G.get(), {line});
    // Both lines have blanks well above the 10 percent asked for. A notice here would mean that
    // the text of the line was not counted for a body that opens and closes on it.
    EXPECT_EQ(G->notice_count[16], 0) << line;
  }
  auto G = NewG(kCpp, kClasses);
  G->setup->notices_flag = 1;
  G->setup->min_function_loc_content = 0;
  G->setup->min_function_whitespace_pct = 10.0f;
  // The counterpart: one blank among 19 characters is about 5 percent, below the limit of 10, so
  // the notice is due.
  FeedLines(G.get(), {"int g(){return(1);}"});
  EXPECT_EQ(G->notice_count[16], 1);
}

TEST(ClassRecords, SizesAndNesting) {
  auto G = NewG(kCpp, kClasses);
  FeedLines(G.get(),
            {"class Outer {", "", "  int a;", "  class Inner {", "    int b;", "  };", "};"});
  const NodeData* outer = Find(G->run->class_list, "Outer");
  const NodeData* inner = Find(G->run->class_list, "Outer::Inner");
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  // nested is the depth of the record: 0 for a class at the top, 1 for one inside it.
  EXPECT_EQ(outer->nested, 0);
  EXPECT_EQ(inner->nested, 1);
  // The outer figures include the inner class: 7 lines less the empty one make 6. Inner is counted
  // for its own 3 lines as well.
  EXPECT_EQ(outer->loc, 6);
  EXPECT_EQ(outer->blanks, 1);
  EXPECT_EQ(outer->lines, 7);
  EXPECT_EQ(inner->loc, 3);
  EXPECT_EQ(inner->lines, 3);
  // The line of a record is where its head stands, counted from 1.
  EXPECT_EQ(outer->line, 1);
  EXPECT_EQ(inner->line, 4);
  EXPECT_EQ(G->class_count, 2);
  EXPECT_EQ(G->nested_class_flag, 1);
}

TEST(ClassRecords, ReopenedInAnotherFileMovesTheRecord) {
  auto G = NewG(kCpp);
  FeedLines(G.get(), {"class A {", "};"});
  // Clears the state of the current file and keeps the lists of the run, which is how the second
  // feed can meet the record of the first.
  ResetState(G.get());
  // The language has to be set again after the reset, first the flag and then the traits that are
  // derived from it.
  G->lang_cpp = 1;
  G->lang = LanguageTraitsOf(G.get());
  FeedLines(G.get(), {"", "", "class A : public B {", "};"});
  // Still one record: the second definition updates the first, and line and parents are those of
  // the later one.
  ASSERT_EQ(G->run->class_list.count, 1);
  const NodeData* rec = Find(G->run->class_list, "A");
  EXPECT_EQ(rec->line, 3);
  EXPECT_EQ(rec->parents, 1);
}

TEST(ClassRecords, NamespaceOfTheSameNameTakesNoClass) {
  auto G = NewG(kCpp);
  // The order matters: the namespace is recorded first and takes the name, so the class that
  // follows adds no record.
  FeedLines(G.get(), {"namespace N { }", "class N { };"});
  EXPECT_EQ(G->run->class_list.count, 0);
  EXPECT_EQ(G->run->namespace_list.count, 1);
}

// ---- Detail lines ----

TEST(ClassDetail, NamespaceBeginAndEndLines) {
  auto G = NewG(kCpp, kClasses);
  // The begin and end lines are part of the detail output, which this switch turns on here.
  G->setup->notices_flag = 1;
  const std::string out = FeedLines(G.get(), {"namespace A {", "namespace B {", "}", "}"});
  EXPECT_NE(out.find("  Namespace Begin: A\n"), std::string::npos) << out;
  // An inner namespace gets another label and its full name, both when it opens and when it
  // closes.
  EXPECT_NE(out.find("  Nested Namespace Begin: A::B\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Nested Namespace End: A::B\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Namespace End: A\n"), std::string::npos) << out;
}

TEST(ClassDetail, MemberListing) {
  auto G = NewG(kCpp, kClasses);
  G->setup->class_methods_flag = 1;
  const std::string out =
      FeedLines(G.get(), {"class A {", "  void f(int);", "public:", "  int a;", "};"});
  // The number is the source line. A method is shown with its class and parameters and without its
  // return type, data as the declaration was written.
  EXPECT_NE(out.find("  Class Method Private  :     2 | A::f(int)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Class Data Public     :     4 | int a;\n"), std::string::npos) << out;
  G->setup->xml_flag = 1;
  const std::string xml = FeedLines(G.get(), {"struct S {", "  int b;", "};"});
  EXPECT_NE(xml.find("<data_public>\n<lineno>7</lineno>\n<line>int b;</line>\n</data_public>\n"),
            std::string::npos)
      << xml;
  auto H = NewG(kCpp, kClasses);
  // A new context, so XML is off again and the lines are numbered from 1.
  H->setup->class_methods_flag = H->setup->html_flag = 1;
  const std::string html =
      FeedLines(H.get(), {"class A {", "  bool f(int a, int b);", "public:", "  Map<int> m;", "};"});
  // The comma between the parameters must not cut the listing short.
  EXPECT_NE(html.find("  <i>Class Method Private  :     2 | A::f(int a, int b)</i>\n"),
            std::string::npos)
      << html;
  // The source text is escaped in HTML: the angle brackets of Map<int> must not reach the page as
  // a tag.
  EXPECT_NE(html.find("  <i>Class Data Public     :     4 | Map&lt;int&gt; m;</i>\n"),
            std::string::npos)
      << html;
}

TEST(ClassDetail, ClassEndLinesAndNotice39) {
  auto G = NewG(kCpp, kClasses);
  G->setup->notices_flag = 1;
  // One method is allowed and the class has two, which is enough for notice 39.
  G->setup->max_class_methods = 1;
  const std::string out =
      FeedLines(G.get(), {"// c", "class A {", "  void f();", "  void g();", "};"});
  EXPECT_NE(out.find("Class Begin Line: 2"), std::string::npos) << out;
  EXPECT_NE(out.find("  Class: A\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Class End Line: 5"), std::string::npos) << out;
  EXPECT_EQ(G->notice_count[39], 1);
  // Notice 52 is not switched on by this test, in contrast to the next one.
  EXPECT_EQ(G->notice_count[52], 0);
}

TEST(ClassDetail, Notice31TextAndNoComment52) {
  auto G = NewG(kCpp, kClasses);
  G->setup->notices_flag = 1;
  // This notice has a switch of its own in addition to notices_flag.
  G->setup->notice_enable[52] = 1;
  // A low size limit lets a class of three lines be judged by its comments.
  G->setup->min_class_loc_content = 1;
  G->setup->min_class_comment_pct = 10.0f;
  const std::string out = FeedLines(G.get(), {"class A {", "  int a;", "};"});
  // No comment at all gives 0.0 percent against the 10.0 asked for. Both figures are printed with
  // one decimal.
  EXPECT_NE(out.find("\n    Notice #31: Class comments, 0.0% are less than 10.0%.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(G->notice_count[52], 1);
}

TEST(ClassDetail, Notice16ForLittleWhiteSpace) {
  auto G = NewG(kCpp, kClasses);
  G->setup->notices_flag = 1;
  G->setup->min_class_loc_content = 1;
  G->setup->min_function_whitespace_pct = 30.0f;
  // The input has hardly any blanks, and the limit of 30 percent leaves a wide margin, so the test
  // does not hang on the exact percentage. That is why the message is checked in two parts around
  // the figure.
  const std::string out = FeedLines(G.get(), {"class A{", "int a;int b;", "};"});
  EXPECT_NE(out.find("\n    Notice #16: Class white space, "), std::string::npos) << out;
  EXPECT_NE(out.find(" is less than 30.0%.\n"), std::string::npos) << out;
  EXPECT_EQ(G->notice_count[16], 1);
  // White space enough: no notice.
  auto H = NewG(kCpp, kClasses);
  H->setup->notices_flag = 1;
  H->setup->min_class_loc_content = 1;
  // Nearly the same class with more blanks and a limit of 5 percent must stay quiet, which shows
  // that the notice follows the measured value.
  H->setup->min_function_whitespace_pct = 5.0f;
  FeedLines(H.get(), {"class A {", "  int a; int b;", "};"});
  EXPECT_EQ(H->notice_count[16], 0);
}

// ---- Scope stacks ----

TEST(ScopeStacks, ThirtyThreeLevelsAndBack) {
  auto G = NewG(kCpp, kClasses);
  Strings lines;
  // The nesting goes beyond 32 levels on the way in and has to come back through the same number
  // of closing braces.
  for (int i = 0; i < 34; i++) lines.push_back("class C" + std::to_string(i) + " {");
  for (int i = 0; i < 34; i++) lines.push_back("};");
  G->setup->notices_flag = 1;
  const std::string out = FeedLines(G.get(), lines);
  // The report is searched for any error text, because a scope stack that runs empty complains
  // there and not through a return value.
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(G->class_index, 0);
  // Index and flag both have to be clear; a flag left set would make the following lines count as
  // part of a class. The other scope fields are printed to help find the level that went wrong.
  EXPECT_EQ(G->class_flag, 0) << out << G->class_scope << " " << G->class_beg;
  // The names near the top must be right even though deeper levels followed.
  EXPECT_NE(Find(G->run->class_list, "C0::C1::C2"), nullptr);
}

TEST(ScopeStacks, HundredDeepClassesAndNamespaces) {
  for (Lang lang : {kCpp, kJava, kCSharp}) {
    auto G = NewG(lang);
    Strings lines;
    for (int i = 0; i < 100; i++) {
      // Java has no namespace blocks, so the hundred levels are made of nested classes there and
      // of namespaces in C++ and C#.
      lines.push_back((lang == kJava ? "class K" : "namespace N") + std::to_string(i) + " {");
    }
    // A hundred one-line structs at the deepest level open and close a scope each time, which
    // would bring out an index that drifts by one.
    for (int i = 0; i < 100; i++) lines.push_back("struct S" + std::to_string(i) + " { int a; };");
    for (int i = 0; i < 100; i++) lines.push_back("}");
    const std::string out = FeedLines(G.get(), lines);
    EXPECT_EQ(out.find("Error"), std::string::npos);
    // The test asks for a sane index and no error message, not for an exact value.
    EXPECT_LE(G->namespace_index, 100);
    EXPECT_GE(G->namespace_index, 0);
  }
}

TEST(ScopeStacks, PushAndPopRestoreTheOuterState) {
  auto G = NewG(kCpp);
  // Gives the outer class values that differ from a fresh state, so that saving, clearing and
  // restoring can be told apart.
  strcpy(G->class_name, "Outer");
  G->private_attributes = 4;
  G->class_scope = 2;
  G->access_public = 1;
  G->access_private = 0;
  // The result is the new depth. The push leaves an empty name, counters at zero and private as
  // the access in force.
  EXPECT_EQ(PushNestedClass(G.get()), 1);
  EXPECT_STREQ(G->class_name, "");
  EXPECT_EQ(G->private_attributes, 0);
  EXPECT_EQ(G->access_private, 1);
  // An inner count that must vanish with the pop; finding 9 or 13 afterwards would mean the levels
  // were mixed.
  G->private_attributes = 9;
  EXPECT_EQ(PopNestedClass(G.get()), 0);
  EXPECT_STREQ(G->class_name, "Outer");
  EXPECT_EQ(G->private_attributes, 4);
  EXPECT_EQ(G->class_scope, 2);
  EXPECT_EQ(G->access_public, 1);
  const std::string out = testfiles::CaptureReport([&] {
    // Popping with nothing left returns 0 and does not go below it. Classes and namespaces write
    // the same message, so the expected text holds it twice.
    EXPECT_EQ(PopNestedClass(G.get()), 0);
    EXPECT_EQ(PopNestedNamespace(G.get()), 0);
  });
  EXPECT_EQ(out, "\n  Error: Nested Class indexing\n\n  Error: Nested Class indexing\n");
}

TEST(ScopeStacks, BeyondThirtyTwoOnlyCountsTheDepth) {
  auto G = NewG(kCpp);
  // Forty levels of each kind are pushed in step, to show that the two stacks keep separate
  // counts.
  for (int i = 0; i < 40; i++) {
    PushNestedClass(G.get());
    PushNestedNamespace(G.get());
  }
  EXPECT_EQ(G->class_index, 40);
  // As many pops as pushes must end at zero, including those for the levels past the
  // thirty-second.
  for (int i = 0; i < 40; i++) {
    PopNestedClass(G.get());
    PopNestedNamespace(G.get());
  }
  EXPECT_EQ(G->class_index, 0);
  EXPECT_EQ(G->namespace_index, 0);
}

// ---- Roll-ups ----

struct QualifierCase {
  Lang lang;
  const char* func;
  // How deep the parser stands in classes when the function ends. It decides how far the roll-up
  // goes: A::B::f reaches A::B and A at level 1, but A::B alone at level 0.
  int class_index;
  // An empty list means that the function belongs to no class, as with the plain name f.
  Strings receivers;  // class records that get the function, in list order
};

class FuncToClass : public ::testing::TestWithParam<QualifierCase> {};

TEST_P(FuncToClass, Receivers) {
  const QualifierCase& c = GetParam();
  auto G = NewG(c.lang);
  // The roll-up takes the function's name from the context and not from its arguments, so it is
  // set before the call.
  strcpy(G->func_name, c.func);
  G->class_index = c.class_index;
  // The class list is empty at this point, so every record found afterwards was made by this call.
  Add_Func2Class(10, 8, 6, 2, 1, 12, 3, 2, 1, G.get());
  Strings got;
  for (const LlistNode* n = G->run->class_list.head; n; n = n->next) {
    const auto* rec = static_cast<const NodeData*>(n->data);
    // A record counts as a receiver when it got the function once with its LOC and complexity. A
    // record made but left without figures would not be listed, and the comparison would fail.
    if (rec->func_count == 1.0f && rec->loc == 10 && rec->cyclo == 3) got.push_back(rec->name);
  }
  EXPECT_EQ(got, c.receivers) << c.func;
}

// The qualifier has to be cut at the right place. In C++ template arguments are dropped, so
// A<int>::f goes to A, while C# keeps them in N.A<T>. The '<' of operator< opens no argument list,
// and the "::" in "operator B::C" belongs to the target type, so both functions go to A.
const QualifierCase kQualifierCases[] = {
    {kCpp, "A::f", 0, {"A"}},
    {kCpp, "A::B::f", 1, {"A::B", "A"}},
    {kCpp, "A::B::f", 0, {"A::B"}},
    {kCpp, "A<int>::f", 0, {"A"}},
    {kCpp, "A::operator<", 0, {"A"}},
    {kCpp, "A::operator B::C", 0, {"A"}},
    {kJava, "p.A.f", 0, {"p.A"}},
    {kCSharp, "N.A<T>.f", 0, {"N.A<T>"}},
    {kCpp, "f", 0, {}},
};

// The index is part of the name because two rows share the function A::B::f and would otherwise
// get the same test name.
INSTANTIATE_TEST_SUITE_P(Table, FuncToClass, ::testing::ValuesIn(kQualifierCases),
                         [](const testing::TestParamInfo<QualifierCase>& i) {
                           return std::to_string(i.index) + "_" + parsetest::NameOf(i.param.func);
                         });

// The class record a method defined out of class would invent cannot be
// made: the roll-up says so and invents nothing. (The first allocation is
// the journal's room for the operation, the second the record.)
TEST(RollUp, AnInventedClassThatCannotBeMade) {
  auto G = NewG(kCpp);
  strcpy(G->func_name, "A::f");
  // Asks for the second allocation from here to fail, so nothing else may allocate through the
  // same path before the call.
  ArmFault(FaultKind::kAlloc, 2);
  const std::string out =
      testfiles::CaptureReport([&] { Add_Func2Class(10, 8, 6, 2, 1, 12, 3, 2, 1, G.get()); });
  // Read before the fault is disarmed. If the planned failure had not been reached, the test would
  // prove nothing, so this is checked as well.
  const bool reached = !FaultPending(FaultKind::kAlloc);
  // Disarms the fault so that later allocations, in this test or another, are not affected.
  ArmFault(FaultKind::kAlloc, 0);
  EXPECT_TRUE(reached);
  EXPECT_EQ(out, "  Memory Error: Cannot allocate memory\n");
  EXPECT_EQ(G->run->class_list.count, 0);
}

TEST(RollUp, FunctionOfANamespaceCountsOnce) {
  auto G = NewG(kCpp);
  // The namespace is opened and closed first, so the roll-up finds a finished record under the
  // name N.
  FeedLines(G.get(), {"namespace N {", "}"});
  strcpy(G->func_name, "N::g");
  // The first three figures are LOC, effective and logical lines, as the sums at the end of the
  // test show.
  Add_Func2Class(10, 8, 6, 2, 1, 12, 3, 2, 1, G.get());
  const NodeData* ns = Find(G->run->namespace_list, "N");
  EXPECT_EQ(ns->loc, 10);
  EXPECT_EQ(G->run->class_list.count, 0);
  // The summary's roll-up of the same function adds nothing more.
  Add_Func2namespace("N::g", 10, 6, 8, 2, 12, 3, 2, 1, G.get());
  // The function N::g was counted a moment ago, so the second roll-up under the same name leaves
  // LOC at 10 and the function count at 1.
  EXPECT_EQ(ns->loc, 10);
  EXPECT_EQ(ns->func_count, 1.0f);
  EXPECT_EQ(G->run->namespace_cpp_flag, 1);
  // A function it has not seen yet is added; two levels of "::" add nothing.
  Add_Func2namespace("N::h", 5, 4, 4, 0, 6, 1, 0, 1, G.get());
  Add_Func2namespace("N::B::h", 5, 4, 4, 0, 6, 1, 0, 1, G.get());
  EXPECT_EQ(ns->loc, 15);
  EXPECT_EQ(ns->lloc, 10);
  EXPECT_EQ(ns->eloc, 12);
}

TEST(RollUp, ClassToNamespace) {
  auto G = NewG(kJava);
  // The namespace record must exist beforehand; the classes below are matched against it by the
  // part of their name before the last dot.
  FeedLines(G.get(), {"package a.b;"});
  // Distinct member counts, so that a figure added to the wrong field would be noticed.
  Add_Class2namespace("a.b.C", {.params = 2, .loc = 10, .eloc = 8, .lloc = 6, .cyclo = 3,
      .comments = 2, .blanks = 1, .lines = 12, .returns = 1, .func_count = 2.0f,
      .public_methods = 1, .private_methods = 2, .public_attributes = 3,
      .private_attributes = 4}, G.get());
  // The interface prefix has to be taken off before the namespace is looked up, or these 5 lines
  // would be lost.
  Add_Class2namespace("Interface-a.b.I", {.loc = 5, .lines = 5}, G.get());
  // A nested class and, after it, a class of an unknown namespace. Their figures of 7 and 9 must
  // not arrive, and would be easy to spot if they did.
  Add_Class2namespace("a.b.C.D", {.loc = 7, .eloc = 7, .lloc = 7, .lines = 7, .func_count = 1.0f,
      .public_methods = 9, .protected_methods = 9, .private_methods = 9, .public_attributes = 9,
      .protected_attributes = 9, .private_attributes = 9, .nested = 1}, G.get());
  Add_Class2namespace("x.C", {.loc = 7, .eloc = 7, .lloc = 7, .lines = 7, .func_count = 1.0f,
      .public_methods = 9, .protected_methods = 9, .private_methods = 9, .public_attributes = 9,
      .protected_attributes = 9, .private_attributes = 9}, G.get());
  const NodeData* ns = Find(G->run->namespace_list, "a.b");
  ASSERT_NE(ns, nullptr);
  // 10 lines from the class and 5 from the interface.
  EXPECT_EQ(ns->loc, 15);
  EXPECT_EQ(ns->lloc, 6);
  EXPECT_EQ(ns->eloc, 8);
  EXPECT_EQ(Members(ns), (Access{1, 0, 2, 3, 0, 4}));
  EXPECT_EQ(ns->func_count, 2.0f);
  EXPECT_EQ(ns->nested, 3);
}

TEST(RollUp, ClassToItsOwnRecord) {
  auto G = NewG(kCpp);
  // The class is left open on purpose: the context still holds A as the current class when the
  // roll-up is called by hand.
  FeedLines(G.get(), {"class A {"});
  G->private_methods = 2;
  G->public_attributes = 1;
  // The line figures are passed in, while the member counts are read from the context.
  Add_Class2Class(5, 4, 3, 2, 1, 6, G.get());
  Add_Class2Class(5, 4, 3, 2, 1, 6, G.get());
  const NodeData* rec = Find(G->run->class_list, "A");
  EXPECT_EQ(rec->loc, 10);
  // Two calls add the same state twice: 2 private methods become 4 and 1 public attribute becomes
  // 2. LOC goes to 10 the same way.
  EXPECT_EQ(Members(rec), (Access{0, 0, 4, 2, 0, 0}));
  EXPECT_EQ(rec->nested, 0);
}

TEST(RollUp, IndexFollowsRecordsAddedElsewhere) {
  auto G = NewG(kCpp);
  // The record goes in through the general list function and not through the named one, so the
  // roll-up has to notice a record that the name index was not told about.
  AddListNode(0, {.name = "X", .file = "f", .line = 1}, &G->run->class_list, G.get());
  strcpy(G->class_name, "X");
  Add_Class2Class(5, 4, 3, 2, 1, 6, G.get());
  // Had the record been missed, the 5 lines would have gone to a second X or nowhere, and the
  // first X would still show 0.
  EXPECT_EQ(Find(G->run->class_list, "X")->loc, 5);
}

TEST(SetInterface, PrefixWithinTheBuffer) {
  // The array has the full buffer size because SetInterface writes the prefix into the same buffer
  // and needs the room.
  char name[kLineBufferSize] = "Runnable";
  SetInterface(name);
  EXPECT_STREQ(name, "Interface-Runnable");
  // The longest name the buffer can hold, leaving one place for the terminator. The prefix takes
  // ten characters, so the end of the name has to give way.
  std::string long_name(kLineBufferSize - 1, 'x');
  // One byte more than the length is copied, which brings the terminator along.
  memcpy(name, long_name.c_str(), long_name.size() + 1);
  SetInterface(name);
  // The length is unchanged: the text still fills the buffer up to its terminator, with the prefix
  // at the front and the name cut at the end.
  EXPECT_EQ(strlen(name), static_cast<size_t>(kLineBufferSize - 1));
  EXPECT_EQ(strncmp(name, "Interface-x", 11), 0);
}

}  // namespace
