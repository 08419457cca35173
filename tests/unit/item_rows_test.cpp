// Item data rows: one block per function, class, struct, interface and
// namespace, in every form; wrapping, escaping and the CSV rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "summary_fixtures.h"

namespace {

using namespace summary_test;

// A record in a list of its own, so the writers see what the lists hold.
struct OneRecord {
  // The list that G owns holds the node rec points to, so rec is good only while G lives. The two
  // stay together in one object for that reason.
  GPtr G;
  NodeData* rec;
  // Whichever writer is under test, the record goes into class_list, because the writers take it
  // by pointer and not by list. The list holds nothing else, so its head is the record just added.
  // rec is the stored NodeData and not r itself, which lets a test look at what a writer changed
  // in it.
  OneRecord(const char* forms, const Rec& r) : G(NewSummaryG(forms)) {
    Add(G.get(), &G->run->class_list, r);
    rec = static_cast<NodeData*>(G->run->class_list.head->data);
  }
  // Runs one writer on the stored record and returns the text it wrote. A test may change G's
  // setup or run and call this again on the same record; changes a writer made to the record carry
  // over to the next call.
  std::string Show(void (*writer)(NodeData*, GlobalData*)) {
    return Report([&] { writer(rec, G.get()); });
  }
};

// The parentheses matter: with braces, std::string would prefer its initializer-list constructor
// and read n as a character, not as a length.
std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Label and width add up to 74 columns in these rows: 12 + 62 for a function, 9 + 65 for a class,
// 21 + 53 for a namespace. The indent of the following lines equals the label's length. The nested
// interface is the exception: its label has 20 characters, its indent is 19, and so its first line
// reaches column 75.
TEST(ItemRows, LongNamesWrapAtTheirWriterWidthAndIndent) {
  struct Case {
    const char* what;
    void (*writer)(NodeData*, GlobalData*);
    Rec base;
    const char* label;  // the text label before the name
    int width;
    int indent;
    // Set for the rows written by InterDataShow. The name is then stored with "Interface-" in
    // front, while the expected text leaves that prefix out and the widths count from the
    // character after it.
    bool interface;
  } cases[] = {
      {"function", FunctionDataShow, {.name = ""}, "  Function: ", 62, 12, false},
      {"class", ClassDataShow, {.name = ""}, "  Class: ", 65, 9, false},
      {"struct", ClassDataShow, {.name = "", .struct_flag = 1}, "  Struct: ", 64, 10, false},
      {"nested class", ClassDataShow, {.name = "", .nested = 1}, "  Nested Class: ", 58, 16, false},
      {"nested struct", ClassDataShow, {.name = "", .nested = 1, .struct_flag = 1},
       "  Nested Struct: ", 57, 17, false},
      {"interface", InterDataShow, {.name = ""}, "  Interface: ", 61, 13, true},
      {"nested interface", InterDataShow, {.name = "", .nested = 1}, "  Nested Interface: ", 55, 19,
       true},
      {"namespace", NamespaceDataShow, {.name = ""}, "  Namespace/Package: ", 53, 21, false},
  };
  for (const Case& c : cases) {
    // The cases share the same assertion lines, so a failure can be told apart only by this trace.
    SCOPED_TRACE(c.what);
    // One N and 2 * width + 2 times x make 2 * width + 3 characters. For the function that is 127,
    // cut into 62, 62 and 3.
    const std::string shown = "N" + Repeat('x', 2 * c.width + 2);  // two full lines and 3
    const std::string stored = c.interface ? "Interface-" + shown : shown;
    // The base row is copied and given its name here, as the name depends on the width. The name
    // points into stored, which is declared before the OneRecord and so outlives it.
    Rec r = c.base;
    r.name = stored.c_str();
    OneRecord one("", r);
    const std::string got = one.Show(c.writer);
    // The label stands only before the first piece; the two other pieces start after indent
    // spaces. Searching for position 0 pins this text to the start of the block and leaves the
    // figures below it to other tests.
    const std::string want = c.label + shown.substr(0, c.width) + "\n" + Repeat(' ', c.indent) +
                             shown.substr(c.width, c.width) + "\n" + Repeat(' ', c.indent) +
                             shown.substr(2 * c.width) + "\n";
    EXPECT_EQ(0u, got.find(want)) << got;
    // Without wrapping the name stands on one line.
    one.G->setup->wrap_names_flag = 0;
    // The same record is shown a second time, so this also needs the first call to have left the
    // stored name whole: no line breaks put into it and, for an interface, the prefix still there.
    EXPECT_EQ(0u, one.Show(c.writer).find(c.label + shown + "\n"));
  }
}

// 130 characters are 62 + 62 + 6, so the last line is a short one. The parameters must follow on
// the next line, with no empty line between.
TEST(ItemRows, AFunctionNameOf130CharactersTakesThreeLines) {
  const std::string name = Repeat('f', 130);
  OneRecord one("", {.name = name.c_str(), .parameters = "()"});
  const std::vector<std::string> lines = Lines(one.Show(FunctionDataShow));
  // An ASSERT, because lines[3] is read below and would lie outside the vector if the block were
  // shorter.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ("  Function: " + Repeat('f', 62) + "\n", lines[0]);
  EXPECT_EQ(Repeat(' ', 12) + Repeat('f', 62) + "\n", lines[1]);
  EXPECT_EQ(Repeat(' ', 12) + Repeat('f', 6) + "\n", lines[2]);
  EXPECT_EQ("  Parameters: ()\n", lines[3]);
}

TEST(ItemRows, FunctionBlockInEveryForm) {
  // Name, parameters and template hold angle brackets and a comma, so each form shows what it does
  // to them. HTML and XML turn the brackets into entities; CSV keeps them but turns the comma of
  // the parameter list into a semicolon. The derived figures are: interface complexity 2 + 1 = 3,
  // total 3 + 2 = 5, and in the CSV row comments to eLOC, 3 / 9 = 0.33.
  const Rec f = {.name = "Vec<T>::add", .file = "src/v.cpp", .loc = 12, .eloc = 9, .lloc = 6,
                 .comments = 3, .lines = 14, .cyclo = 2, .params = 2, .returns = 1,
                 .parameters = "(T a, T b)", .template_text = "template <class T>", .line = 41};
  struct Case {
    const char* forms;
    const char* want;
  } cases[] = {
      {"",
       "  Function: Vec<T>::add\n"
       "  Parameters: (T a, T b)\n"
       "  Template: template <class T>\n"
       "  Complexity   Param 2       Return 1      Cyclo Vg 2       Total        5\n"
       "  LOC 12       eLOC 9        lLOC 6        Comment 3        Lines       14\n"
       "  Function Points         FP(LOC) 0.2     FP(eLOC) 0.2    FP(lLOC)     0.1\n"
       "\n"},
      {"H",
       "  <b><a href=\"file:///w/src/v.cpp\" target=\"_blank\">Function</a></b>: <b><font "
       "color=\"#0000FF\">Vec&lt;T&gt;::add</font></b>\n"
       "  <b>Parameters</b>: <b><font color=\"#006600\">(T a, T b)</font></b>\n"
       "  <b>Template</b>: <b><font color=\"#006699\">template &lt;class T&gt;</font></b>\n"
       "  <b>Complexity</b>   <b>Param</b> 2       <b>Return</b> 1      <b>Cyclo Vg</b> 2       "
       "<b>Total</b>        5\n"
       "  <b>LOC</b> 12       <b>eLOC</b> 9        <b>lLOC</b> 6        <b>Comment</b> 3        "
       "<b>Lines</b>       14\n"
       "  <b>Function Points</b>         <b>FP(LOC)</b> 0.2     <b>FP(eLOC)</b> 0.2    "
       "<b>FP(lLOC)</b>     0.1\n"
       "\n"},
      {"X",
       "<function>\n<name>Vec&lt;T&gt;::add</name>\n<parameters>(T a, T b)</parameters>\n"
       "<file>src/v.cpp</file>\n<line>41</line>\n<template>template &lt;class T&gt;</template>\n"
       "<parameters>2</parameters>\n<returns>1</returns>\n"
       "<interface_complexity>3</interface_complexity>\n"
       "<cyclomatic_complexity>2</cyclomatic_complexity>\n<total_complexity>5</total_complexity>\n"
       "<loc>12</loc>\n<eloc>9</eloc>\n<lloc>6</lloc>\n<comments>3</comments>\n<lines>14</lines>\n"
       "<function_points_loc>0.2</function_points_loc>\n"
       "<function_points_eloc>0.2</function_points_eloc>\n"
       "<function_points_lloc>0.1</function_points_lloc>\n</function>\n"},
      {"C", "Function,Vec<T>::add,(T a; T b),12,9,6,3,0.33,14,2,1,3,2,5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forms);
    OneRecord one(c.forms, f);
    // The whole block is compared, so column padding and the empty line that ends the text and
    // HTML forms are part of what is fixed here.
    EXPECT_EQ(c.want, one.Show(FunctionDataShow));
  }
}

// With complexity on, the XML block has two parameters elements: the list as text and, among the
// complexity figures, the count. Switching complexity off drops the count and leaves the list.
TEST(ItemRows, WithoutComplexityTheXmlFunctionHasOneParametersElement) {
  OneRecord one("X", {.name = "f", .params = 2, .parameters = "(a, b)"});
  one.G->setup->complexity_flag = 0;
  const std::string got = one.Show(FunctionDataShow);
  // The first and the last match being at the same place means the element does not occur twice.
  EXPECT_EQ(got.find("<parameters>"), got.rfind("<parameters>"));
}

TEST(ItemRows, ClassBlockInCsvIsTheRowTheHeadingsAndTheMetricRows) {
  // The three texts with commas are treated in two ways: the name gets a space for its comma, the
  // template and base clause are quoted. Figures to trace in the first row: 4 / 16 = 0.25 comments
  // to eLOC, interface complexity 2 + 1 = 3, total 3 + 3 = 6, then methods 3 as 2, 1, 0 and
  // attributes 3 as 1, 0, 2.
  OneRecord one("C", {.name = "Map,Impl", .file = "src/m.cpp", .loc = 20, .eloc = 16, .lloc = 8,
                      .comments = 4, .lines = 25, .cyclo = 3, .params = 2, .returns = 1,
                      .pub_m = 2, .prot_m = 1, .pub_a = 1, .priv_a = 2,
                      .template_text = "template <class K, class V>",
                      .inheritance = "public Base<K, V>"});
  EXPECT_EQ(
      "Class,Map Impl,20,16,8,4,0.25,25,2,1,3,3,6,3,2,1,0,3,1,0,2\n"
      "Template,\"template <class K, class V>\"\n"  // a text with a comma is quoted
      "Inheritance,\"public Base<K, V>\"\n"
      "Attributes,Publ,      1,Prot,      0,Private,      2,Total,       3\n"
      "Methods,Publ,2,Prot,1,Private,0,Total,3\n"
      "Param,2,Return,1,Cyclo Vg,3,Total,6\n"
      "LOC,20,eLOC,16,lLOC,8,Comment,4,Lines,25\n"
      "FP(LOC),0.4    ,FP(eLOC),0.3    ,FP(lLOC),    0.2\n"
      "\n",
      one.Show(ClassDataShow));
  EXPECT_STREQ("Map Impl", one.rec->name);  // the stored name keeps the change
}

// The heading word and the XML tag follow from the two flags nested and struct_flag. A nested
// class or struct has no link in its HTML heading, even though its record names a file.
TEST(ItemRows, ClassHeadingsOfEachKind) {
  struct Case {
    Rec r;
    const char* html;
    const char* xml_open;
  } cases[] = {
      {{.name = "C", .file = "c.cpp"},
       "  <b><a href=\"file:///w/c.cpp\" target=\"_blank\">Class</a></b>: <b><font "
       "color=\"#663300\">C</font></b>\n",
       "<class>\n<name>C</name>\n"},
      {{.name = "S", .file = "c.cpp", .struct_flag = 1},
       "  <b><a href=\"file:///w/c.cpp\" target=\"_blank\">Struct</a></b>: <b><font "
       "color=\"#663300\">S</font></b>\n",
       "<struct>\n<name>S</name>\n"},
      // One "</b>" for each "<b>": the page stays well-formed.
      {{.name = "C::N", .file = "c.cpp", .nested = 1},
       "  <b>Nested Class</b>: <b><font color=\"#663300\">C::N</font></b>\n",
       "<nested_class>\n<name>C::N</name>\n"},
      {{.name = "C::T", .file = "c.cpp", .nested = 1, .struct_flag = 1},
       "  <b>Nested Struct</b>: <b><font color=\"#663300\">C::T</font></b>\n",
       "<nested_struct>\n<name>C::T</name>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r.name);
    OneRecord html("H", c.r);
    EXPECT_EQ(0u, html.Show(ClassDataShow).find(c.html));
    OneRecord xml("X", c.r);
    const std::string got = xml.Show(ClassDataShow);
    EXPECT_EQ(0u, got.find(c.xml_open));
    // Takes the tag name out of the expected opening: in "<class>" the '>' is at offset 6, and 6 -
    // 1 = 5 characters from offset 1 give "class".
    const std::string tag(c.xml_open + 1, strchr(c.xml_open, '>') - c.xml_open - 1);
    // The closing tag with its line end is four characters longer than the tag name. Its last
    // match must start exactly that far from the end, so nothing may follow it.
    EXPECT_EQ(got.size() - tag.size() - 4, got.rfind("</" + tag + ">\n"));
  }
}

TEST(ItemRows, TemplateAndBaseClauseLines) {
  // 7 + 70 = 77 characters, too long for one line of the base clause.
  const std::string clause = "public " + Repeat('B', 70);
  const Rec cls = {.name = "C", .template_text = "template <class T>", .inheritance = "public A"};
  const Rec st = {.name = "S", .struct_flag = 1, .template_text = "template <int N>"};
  OneRecord h1("H", cls);
  std::string got = h1.Show(ClassDataShow);
  EXPECT_TRUE(Contains(got, "  <b>Template: </b><b><font color=\"#006699\">template &lt;class "
                            "T&gt;</font></b>\n  <b>Inheritance</b>: <b><font color=\"#FF3300\">"
                            "public A</font></b>\n"));
  // The struct's template line differs from the class's in its colour and in where the space
  // stands: after the closing tag here, inside the bold part there.
  OneRecord h2("H", st);
  EXPECT_TRUE(Contains(h2.Show(ClassDataShow),
                       "  <b>Template:</b> <b><font color=\"#990000\">template &lt;int N&gt;"
                       "</font></b>\n"));
  OneRecord t("", cls);
  EXPECT_TRUE(Contains(t.Show(ClassDataShow),
                       "  Class: C\n  Template: template <class T>\n  Inheritance: public A\n"));
  // XML carries the stored template and the wrapped base clause, encoded.
  const Rec wide = {.name = "W", .template_text = "template <class T>",
                    .inheritance = clause.c_str()};
  OneRecord x("X", wide);
  got = x.Show(ClassDataShow);
  EXPECT_TRUE(Contains(got, "<template>template &lt;class T&gt;</template>\n"));
  // The clause breaks after 59 characters, and the other 18 follow an indent of 15, the length of
  // the label "  Inheritance: " in the text form. 15 + 59 is again 74. The XML element keeps that
  // break and indent although it shows no such label.
  EXPECT_TRUE(Contains(got, "<inheritance>" + clause.substr(0, 59) + "\n" + Repeat(' ', 15) +
                                clause.substr(59) + "</inheritance>\n"));
}

TEST(ItemRows, InterfacesShowTheirNameAfterThePrefix) {
  // The prefix marks the record as an interface. Text, HTML and XML drop it; the CSV row keeps it
  // and starts with the word Class.
  const Rec r = {.name = "Interface-IShape", .file = "I.java", .loc = 4, .lines = 5, .pub_m = 2};
  OneRecord text("", r);
  EXPECT_EQ(0u, text.Show(InterDataShow).find("  Interface: IShape\n  Attributes "));
  OneRecord html("H", r);
  EXPECT_EQ(0u, html.Show(InterDataShow)
                    .find("  <b><a href=\"file:///w/I.java\" target=\"_blank\">Interface</a></b>:"
                          " <b><font color=\"#33CCFF\">IShape</font></b>\n"));
  OneRecord xml("X", r);
  EXPECT_EQ(0u, xml.Show(InterDataShow).find("<interface>\n<name>IShape</name>\n"));
  OneRecord csv("C", r);
  const std::string got = csv.Show(InterDataShow);
  // With an eLOC of 0 the comment ratio is written as 0.00. The figures after the five complexity
  // zeros are 2 methods, 2 of them public.
  EXPECT_EQ(0u, got.find("Class,Interface-IShape,4,0,0,0,0.00,5,0,0,0,0,0,2,2,0,0,0,0,0,0\n"
                         "Attributes,"));
  EXPECT_FALSE(Contains(got, "Template,"));
  // Unlike a nested class, a nested interface keeps the link to its file. Its name takes the
  // colour that class names have, not the one of a top-level interface.
  OneRecord nested("H", {.name = "Interface-A.B", .file = "I.java", .nested = 1});
  EXPECT_EQ(0u, nested.Show(InterDataShow)
                    .find("  <b><a href=\"file:///w/I.java\" target=\"_blank\">Nested Interface"
                          "</a></b>: <b><font color=\"#663300\">A.B</font></b>\n"));
  // A name without the prefix is no interface for this writer, so it writes nothing in any of the
  // four forms.
  for (const char* forms : {"", "H", "C", "X"}) {
    OneRecord plain(forms, {.name = "IShape"});
    EXPECT_EQ("", plain.Show(InterDataShow));
  }
}

TEST(ItemRows, NamespaceFunctionsFollowTheCppFlag) {
  // The record can give two function totals: the methods, 3 + 1 = 4, and func_count, 6. The C++
  // flag of the run picks func_count; without it the methods are added up. The nested field
  // supplies the number of classes.
  const Rec r = {.name = "geo", .file = "g.cpp", .func_count = 6.0f, .pub_m = 3, .priv_m = 1,
                 .nested = 2};
  OneRecord one("", r);
  EXPECT_TRUE(Contains(one.Show(NamespaceDataShow),
                       "  Namespace/Package: geo\n"
                       "  Total Classses 2           Total Functions 4 "));
  one.G->run->namespace_cpp_flag = 1;
  EXPECT_TRUE(Contains(one.Show(NamespaceDataShow), "Total Functions 6 "));
  OneRecord html("H", r);
  EXPECT_EQ(0u, html.Show(NamespaceDataShow)
                    .find("  <b><a href=\"file:///w/g.cpp\" target=\"_blank\">Namespace/Package"
                          "</a></b>: <b><font color=\"#CC0000\">geo</font></b>\n"));
  // This row has one figure more than a class row, since it carries the class count as well. The
  // name is quoted and not altered, so the stored name below is still "a,b".
  OneRecord csv("C", {.name = "a,b", .pub_m = 1, .nested = 1});
  EXPECT_EQ("Namespace/Package,\"a,b\",0,0,0,0,0.00,0,0,0,0,0,0,1,1,1,0,0,0,0,0,0\n",
            csv.Show(NamespaceDataShow));
  EXPECT_STREQ("a,b", csv.rec->name);
  OneRecord xml("X", r);
  const std::string got = xml.Show(NamespaceDataShow);
  EXPECT_EQ(0u, got.find("<namespace_package>\n<name>geo</name>\n"
                         "<total_classes>2</total_classes>"));
  // 21 is the length of the closing tag with its line end: 17 for the name, 4 for the rest.
  EXPECT_EQ(got.size() - 21, got.rfind("</namespace_package>\n"));
}

// Each name starts with something other than a letter, or is empty. The record has a loc of 5, so
// it is the name and not a lack of figures that keeps it out.
TEST(ItemRows, NamesThatAreNoIdentifiersWriteNothing) {
  void (*const writers[])(NodeData*, GlobalData*) = {FunctionDataShow, ClassDataShow,
                                                     InterDataShow, NamespaceDataShow};
  for (const char* name : {"1abc", " x", "", "-", "(anon)"}) {
    for (const char* forms : {"", "H", "C", "X"}) {
      for (auto writer : writers) {
        // A new record for each call, since a writer may change the one it is given.
        OneRecord one(forms, {.name = name, .loc = 5});
        EXPECT_EQ("", one.Show(writer)) << "'" << name << "' in '" << forms << "'";
      }
    }
  }
}

TEST(ItemRows, HostileTextsAreEscapedAndTheBlocksWellFormed) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  // The names start with a letter, so they are not skipped as in the test above. Between them the
  // texts put ampersands, angle brackets and both kinds of quote into element text, attribute
  // values and the link to the file.
  const Rec recs[] = {
      {.name = "a<b>&'c'\"d\"", .file = "src/<x>&\"y\".c", .parameters = "(A<&> a, 'b')",
       .template_text = "template <class T & 'U'>", .inheritance = "public X<\"&\">"},
      {.name = "Interface-I<&>", .file = "i&.java"},
      {.name = "S<&>", .nested = 1, .struct_flag = 1, .template_text = "<&>",
       .inheritance = "<&>"},
  };
  void (*const writers[])(NodeData*, GlobalData*) = {FunctionDataShow, ClassDataShow,
                                                     InterDataShow, NamespaceDataShow};
  for (const char* forms : {"H", "X"}) {
    std::string body;
    for (const Rec& r : recs) {
      for (auto writer : writers) {
        OneRecord one(forms, r);
        // The colour comes from the setup and not from the record, yet it lands inside an
        // attribute too. A quote left as it is would end that attribute early.
        one.G->setup->html_class_color = "\"><&";
        body += one.Show(writer);
      }
    }
    // XML allows one root element only, so the blocks, which stand side by side, are put into one
    // before the check.
    const std::string doc = forms[0] == 'H' ? "<html><body><pre>" + body + "</pre></body></html>"
                                            : "<zelvo>" + body + "</zelvo>";
    // An empty answer means xmllint had nothing to report; otherwise its message and the document
    // are printed.
    EXPECT_EQ("", Xmllint(doc)) << doc;
    EXPECT_FALSE(Contains(body, "</b></b>")) << body;
  }
}

}  // namespace
