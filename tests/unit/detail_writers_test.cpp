// The detail lines written while a file is parsed: trace rules, function,
// class, namespace and macro lines and the per-function metrics; the HTML
// lines and XML per-file reports stay well-formed whatever the names hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Compares the detail lines of a parsed file, character by character, with hand-written text. A
// test fills the name fields and flags of a context as the parser would, calls one writer and
// captures what it prints; several tests then check that the writer left those fields alone. Where
// output forms compete, HTML goes before CSV, and totals mode silences the heading lines. The last
// two tests load the same writers with markup characters and let xmllint judge the result. Flags
// stay set from step to step within a test, so the order of the checks matters.
const std::string kDashLine = "  " + std::string(72, '-') + "\n";

void Set(char* field, const std::string& text) {
  // A text that does not fit fails the test and leaves the field untouched, because the assertion
  // returns from this helper. The copy takes size plus one bytes to include the terminator.
  ASSERT_LT(text.size(), static_cast<size_t>(kLineBufferSize));
  memcpy(field, text.c_str(), text.size() + 1);
}

// The colours of the detail lines: functions, parameters, templates,
// classes, structs, macros, notices and section titles.
void SetColours(GlobalData* G, const char* const (&colours)[8]) {
  // The order of these members must match the order of the colours that callers pass. A caller has
  // to give all eight: a shorter list would be filled up with null pointers, which a std::string
  // cannot be assigned from.
  static std::string Settings::*const kFields[8] = {
      &Settings::html_function_color, &Settings::html_parameter_color,
      &Settings::html_template_color, &Settings::html_class_color,
      &Settings::html_struct_color,   &Settings::html_macro_color,
      &Settings::html_notice_color,   &Settings::html_header_color};
  for (int i = 0; i < 8; i++) G->setup->*kFields[i] = colours[i];
}

std::unique_ptr<GlobalData> DetailContext() {
  auto G = NewContext();
  // The colours are short and distinct, so an expected HTML line shows which setting a writer has
  // used.
  SetColours(G.get(), {"#F1", "#P2", "#T3", "#C4", "#S5", "#M6", "#N7", "#993300"});
  G->setup->start_dir = "/w";
  G->file_name = "src/a.cpp";
  // Relative links keep the start directory out of the expected text: the target is plain
  // "src/a.cpp".
  G->setup->relative_html_links = 1;
  G->line_no = 42;
  return G;
}

// The trace rule as it must look: 72 characters of dashes around the text,
// by default 36 - n / 2 of them before a text of n characters.
std::string Rule(const std::string& state, int line, int lead = -1) {
  std::string text = " " + state + " Line: " + std::to_string(line) + " ";
  if (lead < 0) lead = 36 - static_cast<int>(text.size()) / 2;
  std::string r = std::string(static_cast<size_t>(lead), '-') + text;
  // The lead and the text together must not exceed 72 characters, since the difference is
  // unsigned.
  return r + std::string(72 - r.size(), '-');
}

TEST(ShowStateLine, RuleOf72ColumnsAroundTheText) {
  // The lead counts are worked out by hand and passed to Rule, so its default formula is not what
  // this table is checked with. The end column marks rules that have no empty line before them.
  struct Case {
    const char* state;
    int line;
    int lead_dashes;
    bool end;
  } cases[] = {
      {"Function Begin", 42, 24, false},  // the text is 25 characters
      {"Function End", 7, 25, true},      // 22 characters
      {"Macro End", 12345, 25, true},
      {"Nested Interface Begin", 1, 20, false},
  };
  for (const Case& c : cases) {
    const std::string rule = Rule(c.state, c.line, c.lead_dashes);
    ASSERT_EQ(rule.size(), 72u);
    EXPECT_EQ(CaptureReport([&] { ShowStateLine(c.line, c.state); }),
              (c.end ? "  " : "\n  ") + rule + "\n")
        << c.state;
  }
  // The example: 24 dashes, the 25 characters of the text, 23 dashes.
  EXPECT_EQ(CaptureReport([] { ShowStateLine(42, "Function Begin"); }),
            "\n  " + std::string(24, '-') + " Function Begin Line: 42 " + std::string(23, '-') +
                "\n");
  // A text wider than the rule keeps one leading dash and is not cut.
  const std::string wide(90, 'W');
  // No dashes follow a text this wide, and the two blanks of the margin still come first.
  EXPECT_EQ(CaptureReport([&] { ShowStateLine(3, wide.c_str()); }), "\n  - " + wide + " Line: 3 \n");
}

TEST(FunctionLines, BeginAndEndInTextAndHtml) {
  auto G = DetailContext();
  G->setup->notices_flag = 1;
  // The line ends must not reach the output, where they would break the line after the name.
  Set(G->func_name, "Shape::area\r\n");
  Set(G->func_params, "(int a, char b)");
  const std::string begin_rule = "\n  " + Rule("Function Begin", 42, 24) + "\n";
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }),
            begin_rule + "  Function: Shape::area\n  Parameters: (int a, char b)\n");
  // The name is shown without its line ends; the field stays as it was.
  EXPECT_STREQ(G->func_name, "Shape::area\r\n");
  G->func_template_flag = 1;
  Set(G->func_template, "template<class T>");
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }),
            begin_rule +
                "  Function: Shape::area\n  Parameters: (int a, char b)\n  Template: "
                "template<class T>\n");
  // The end line comes after an empty line and has no trace rule, even with notices on. The
  // "Function End" rule is written by ShowFunction, after the metrics.
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }), "\n  Function: Shape::area\n");

  G->setup->html_flag = 1;
  G->setup->csv_flag = 1;  // HTML before CSV
  Set(G->func_name, "operator<<&'");
  Set(G->func_params, "(std::map<int, char>& m)");
  Set(G->func_template, "template<class T>");
  // The colon stands outside the bold tag for the function but inside it for parameters and
  // template. EmitFunction places it outside for all three, so the two headings cannot share one
  // expected text.
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }),
            begin_rule +
                "  <b>Function</b>: <b><font color=\"#F1\">operator&lt;&lt;&amp;&apos;</font></b>\n"
                "  <b>Parameters:</b> <b><font color=\"#P2\">(std::map&lt;int, char&gt;&amp; "
                "m)</font></b>\n"
                "  <b>Template:</b> <b><font color=\"#T3\">template&lt;class T&gt;</font></b>\n");
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }),
            "\n  <b>Function</b>: <b><font color=\"#F1\">operator&lt;&lt;&amp;&apos;</font></b>\n");

  // A CSV report has no form of its own: the text lines, without notices no rule.
  G->setup->html_flag = 0;
  G->setup->notices_flag = 0;
  G->func_template_flag = 0;
  Set(G->func_name, "f");
  Set(G->func_params, "()");
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }), "  Function: f\n  Parameters: ()\n");

  G->setup->totals_flag = 1;
  // Totals mode wins even though csv_flag is still set from above.
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }), "");
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }), "");
}

TEST(FunctionLines, LongNamesWrapAtTheirLabel) {
  auto G = DetailContext();
  // The function line wraps after 62 characters with 12 blanks, the parameters after 60 with 14.
  // The indents are the widths of "  Function: " and "  Parameters: ", and both pairs add up to 74
  // columns. A text of exactly the wrap width stays on one line.
  const std::string n62(62, 'n');
  const std::string p60(60, 'p');
  Set(G->func_name, n62);
  Set(G->func_params, p60);
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }),
            "  Function: " + n62 + "\n  Parameters: " + p60 + "\n");
  Set(G->func_name, n62 + "X");
  Set(G->func_params, p60 + "Y");
  const std::string wrapped_begin = "  Function: " + n62 + "\n" + std::string(12, ' ') +
                                    "X\n  Parameters: " + p60 + "\n" + std::string(14, ' ') +
                                    "Y\n";
  EXPECT_EQ(CaptureReport([&] { FunctionBegin(G.get()); }), wrapped_begin);
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }),
            "\n  Function: " + n62 + "\n" + std::string(12, ' ') + "X\n");
  G->setup->wrap_names_flag = 0;
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }), "\n  Function: " + n62 + "X\n");
  // In HTML the escapes come after the wrapping: an entity is never split.
  G->setup->wrap_names_flag = 1;
  G->setup->html_flag = 1;
  // The raw name has 63 characters, so the break falls between the two "<" signs. Had they been
  // escaped first, the text would be 69 characters long and the break after 62 would cut into the
  // first entity.
  Set(G->func_name, std::string(61, 'n') + "<<");
  EXPECT_EQ(CaptureReport([&] { FunctionEnd(G.get()); }),
            "\n  <b>Function</b>: <b><font color=\"#F1\">" + std::string(61, 'n') + "&lt;\n" +
                std::string(12, ' ') + "&lt;</font></b>\n");
}

struct ClassCase {
  const char* name;
  int struct_flag;
  int nested;
  const char* label;     // as the line shows it
  const char* shown;     // the name as shown
  const char* state;     // begin trace rule
  const char* begin_color;
};

// The "Interface-" prefix marks an interface and is removed before the name is shown, also when a
// qualifier follows it, as in "a.IRun". Any nonzero nesting index tried here, 1 or 2, gives the
// "Nested" label.
const ClassCase kClassCases[] = {
    {"Shape", 0, 0, "Class", "Shape", "Class Begin", "#C4"},
    {"point", 1, 0, "Struct", "point", "Struct Begin", "#S5"},
    {"Outer::Inner", 0, 1, "Nested Class", "Outer::Inner", "Nested Class Begin", "#C4"},
    {"Outer::pt", 1, 2, "Nested Struct", "Outer::pt", "Nested Struct Begin", "#S5"},
    {"Interface-IShape", 0, 0, "Interface", "IShape", "Interface Begin", "#C4"},
    {"Interface-a.IRun", 0, 1, "Nested Interface", "a.IRun", "Nested Interface Begin", "#C4"},
};

TEST(ClassLines, EveryKindBeginsAndEnds) {
  for (const ClassCase& c : kClassCases) {
    auto G = DetailContext();
    // The newline is added to each name so that the stripping is checked for every kind.
    Set(G->class_name, std::string(c.name) + "\n");
    G->struct_flag = c.struct_flag;
    G->class_index = c.nested;
    const std::string label = c.label;
    EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
              "  " + label + ": " + c.shown + "\n")
        << c.name;
    // Shown without its line end, the name stays as it was.
    EXPECT_STREQ(G->class_name, (std::string(c.name) + "\n").c_str());
    // The end line starts with an empty line, the begin line does not, until notices put a trace
    // rule with its own empty line before it.
    EXPECT_EQ(CaptureReport([&] { ClassEnd(G.get()); }), "\n  " + label + ": " + c.shown + "\n");
    G->setup->notices_flag = 1;
    const std::string rule = Rule(c.state, 42);
    EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
              "\n  " + rule + "\n  " + label + ": " + c.shown + "\n");

    G->setup->html_flag = 1;
    const bool iface = strstr(c.name, "Interface-") != nullptr;
    char shown_html[128];
    // The HTML begin line fills an interface name with blanks to 46 characters, inside the font
    // tag. Classes and structs are written at their own length.
    snprintf(shown_html, sizeof shown_html, iface ? "%-46s" : "%s", c.shown);
    EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
              "\n  " + rule + "\n  <b>" + label + "</b>: <b><font color=\"" + c.begin_color +
                  "\">" + shown_html + "</font></b>\n");
    // The end line: every kind in the class colour, the name not padded.
    EXPECT_EQ(CaptureReport([&] { ClassEnd(G.get()); }),
              "\n  <b>" + label + "</b>: <b><font color=\"#C4\">" + c.shown + "</font></b>\n");
    // HTML and notices are still on here, so this also shows that totals mode goes before both.
    G->setup->totals_flag = 1;
    EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }), "");
    EXPECT_EQ(CaptureReport([&] { ClassEnd(G.get()); }), "");
  }
}

TEST(ClassLines, TemplatesAndWrapping) {
  auto G = DetailContext();
  G->class_template_flag = 1;
  Set(G->class_template, "template<class T>");
  Set(G->class_name, "Box");
  EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }), "  Class: Box\n  Template: template<class T>\n");
  // The struct flag and the nesting index apply to a templated name as well, and the template line
  // follows the name line.
  G->struct_flag = 1;
  G->class_index = 1;
  EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
            "  Nested Struct: Box\n  Template: template<class T>\n");
  G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
            "  <b>Nested Struct</b>: <b><font color=\"#S5\">Box</font></b>\n"
            "  <b>Template</b>: <b><font color=\"#T3\">template&lt;class T&gt;</font></b>\n");
  // A templated interface is written as a class, under its stored name; its
  // trace rule still names the interface.
  G->setup->html_flag = 0;
  G->struct_flag = 0;
  G->class_index = 0;
  G->setup->notices_flag = 1;
  // The prefix stays in the name line of this case, in contrast to the interfaces without a
  // template above.
  Set(G->class_name, "Interface-IRun");
  EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
            "\n  " + Rule("Interface Begin", 42) +
                "\n  Class: Interface-IRun\n  Template: template<class T>\n");
  // The template line wraps with the pair of the name's label (class 65/9).
  G->setup->notices_flag = 0;
  // Both lines below hold 66 characters, one more than the width. The 9 blanks are the width of "
  // Class: ", so the continued template does not line up under its own label.
  const std::string t65(65, 't');
  Set(G->class_template, t65 + "u");
  Set(G->class_name, std::string(65, 'c') + "d");
  EXPECT_EQ(CaptureReport([&] { ClassBegin(G.get()); }),
            "  Class: " + std::string(65, 'c') + "\n" + std::string(9, ' ') + "d\n  Template: " +
                t65 + "\n" + std::string(9, ' ') + "u\n");
  // Nested interface: 54/20.
  G->class_template_flag = 0;
  G->class_index = 3;
  // The prefix is gone before the width is counted: 55 characters remain and the last one wraps.
  // The 20 blanks are the width of "  Nested Interface: ".
  Set(G->class_name, "Interface-" + std::string(55, 'i'));
  EXPECT_EQ(CaptureReport([&] { ClassEnd(G.get()); }),
            "\n  Nested Interface: " + std::string(54, 'i') + "\n" + std::string(20, ' ') + "i\n");
}

TEST(MacroLines, BeginEndAndTheParseTimeLine) {
  auto G = DetailContext();
  // The three writers differ in their empty lines: MacroBegin has none, MacroEnd puts one before
  // the name and EmitMacro one after it.
  EXPECT_EQ(CaptureReport([&] { MacroBegin("SQR", G.get()); }), "  Macro: SQR\n");
  EXPECT_EQ(CaptureReport([&] { MacroEnd("SQR", G.get()); }), "\n  Macro: SQR\n");
  EXPECT_EQ(CaptureReport([&] { EmitMacro("SQR", G.get()); }), "  Macro: SQR\n\n");
  // A null name means no name line. With notices on, MacroEnd still writes its rule, as checked
  // further down, so a trace block gets closed even without a name.
  EXPECT_EQ(CaptureReport([&] { MacroBegin(nullptr, G.get()); }), "");
  EXPECT_EQ(CaptureReport([&] { EmitMacro(nullptr, G.get()); }), "");
  G->setup->notices_flag = 1;
  G->line_no = 9;
  // With notices on, the rule precedes the name at the beginning and follows it at the end.
  // MacroBegin also writes the centred heading under which the notices are listed.
  EXPECT_EQ(CaptureReport([&] { MacroBegin("SQR", G.get()); }),
            "\n  " + Rule("Macro Begin", 9) + "\n  Macro: SQR\n\n" +
                Centred("~~ Macro Quality Notices ~~"));
  EXPECT_EQ(CaptureReport([&] { MacroEnd("SQR", G.get()); }),
            "\n  Macro: SQR\n  " + Rule("Macro End", 9) + "\n");
  EXPECT_EQ(CaptureReport([&] { MacroEnd(nullptr, G.get()); }), "  " + Rule("Macro End", 9) + "\n");
  G->setup->html_flag = 1;
  // The heading takes the section title colour, the eighth one, while the name takes the macro
  // colour. The line number is still the 9 set above.
  EXPECT_EQ(CaptureReport([&] { MacroBegin("M<&>", G.get()); }),
            "\n  " + Rule("Macro Begin", 9) +
                "\n  <b>Macro</b>: <b><font color=\"#M6\">M&lt;&amp;&gt;</font></b>\n\n"
                "<b><font color=\"#993300\">" +
                Centred("~~ Macro Quality Notices ~~") + "</font></b>");
  G->setup->notices_flag = 0;
  EXPECT_EQ(CaptureReport([&] { EmitMacro("M<&>", G.get()); }),
            "  <b>Macro</b>: <b><font color=\"#M6\">M&lt;&amp;&gt;</font></b>\n\n");
  G->setup->totals_flag = 1;
  // One capture covers the three calls, so an empty result means that none of them wrote anything.
  EXPECT_EQ(CaptureReport([&] {
              MacroBegin("SQR", G.get());
              MacroEnd("SQR", G.get());
              EmitMacro("SQR", G.get());
            }),
            "");
}

// ---- EmitFunction ----

struct FunctionForm {
  // The five switches stand in the order in which a failing case prints them, so "00101" is a
  // plain text listing of a template.
  int html, csv, list, inline_kw, templ;
  std::string want;
};

TEST(EmitFunction, EveryFormOfTheHeading) {
  // The link surrounds the label of the plain heading. The inline heading and the listing forms
  // are expected without one.
  const std::string link = "<a href=\"src/a.cpp\" target=\"_blank\">Function</a>";
  // CSV without the listing switch gives nothing, and HTML goes before CSV when both are set. The
  // doubled word in "template template<T>" is right: the first is the label, the second begins the
  // stored text. Text listings write "Inline" for a plain function but "inline" before a template,
  // so the case of the letter is part of the form.
  const FunctionForm forms[] = {
      {0, 0, 0, 0, 0, "  Function: f\n  Parameters: (int a, int b)\n"},
      {0, 0, 0, 0, 1, "  Function: f\n  Parameters: (int a, int b)\n  Template: template<T>\n"},
      {0, 0, 0, 1, 0, "  Inline Function: f\n  Parameters: (int a, int b)\n"},
      {0, 0, 1, 0, 0, "  f (int a, int b)\n"},
      {0, 0, 1, 0, 1, "  template template<T> f (int a, int b)\n"},
      {0, 0, 1, 1, 0, "  Inline f (int a, int b)\n"},
      {0, 0, 1, 1, 1, "  inline template template<T> f (int a, int b)\n"},
      {0, 1, 0, 0, 1, ""},
      {0, 1, 0, 1, 0, ""},
      // The parameter text holds commas: one quoted field.
      {0, 1, 1, 0, 0, "Function,f,\"(int a, int b)\"\n"},
      {0, 1, 1, 0, 1, "Function,f,\"(int a, int b)\",template template<T>\n"},
      {0, 1, 1, 1, 0, "Inline Function,f,\"(int a, int b)\"\n"},
      {0, 1, 1, 1, 1, "Inline Function,f,\"(int a, int b)\",template template<T>\n"},
      {1, 1, 0, 0, 1,
       "  <b>" + link +
           "</b>: <b><font color=\"#F1\">f</font></b>\n"
           "  <b>Parameters</b>: <b><font color=\"#P2\">(int a, int b)</font></b>\n"
           "  <b>Template</b>: <b><font color=\"#T3\">template&lt;T&gt;</font></b>\n"},
      {1, 0, 0, 1, 0,
       "  <b>Inline Function</b>: <b><font color=\"#F1\">f</font></b>\n"
       "  <b>Parameters</b>: <b><font color=\"#P2\">(int a, int b)</font></b>\n"},
      {1, 0, 1, 0, 0,
       "  <b><font color=\"#F1\">f</font></b> <b><font color=\"#P2\">(int a, int b)</font></b>\n"},
      {1, 0, 1, 0, 1,
       "  <b><font color=\"#F1\">f</font></b> <b><font color=\"#P2\">(int a, int b)</font></b>"
       " <b>template</b> <b><font color=\"#T3\">template&lt;T&gt;</font></b>\n"},
      {1, 0, 1, 1, 0,
       "  <b>Inline <font color=\"#F1\">f</font></b> <b><font color=\"#P2\">(int a, int "
       "b)</font></b>\n"},
      {1, 0, 1, 1, 1,
       "  <b>Inline <font color=\"#F1\">f</font></b> <b><font color=\"#P2\">(int a, int "
       "b)</font></b> <b>template</b> <b><font color=\"#T3\">template&lt;T&gt;</font></b>\n"},
  };
  for (const FunctionForm& f : forms) {
    auto G = DetailContext();
    G->setup->html_flag = f.html;
    G->setup->csv_flag = f.csv;
    G->setup->list_functions_flag = f.list;
    G->inline_flag = f.inline_kw;
    G->func_template_flag = f.templ;
    // The newline checks the stripping in all forms and must still be in the field afterwards.
    Set(G->func_name, "f\n");
    Set(G->func_params, "(int a, int b)");
    Set(G->func_template, "template<T>");
    EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }), f.want)
        << f.html << f.csv << f.list << f.inline_kw << f.templ;
    // The writer changes nothing of the parse (the parser uses the template
    // and the inline keyword up: functions_test, TemplateAndInlineAreUsedOnce).
    EXPECT_EQ(G->func_template_flag, f.templ);
    EXPECT_STREQ(G->func_template, "template<T>");
    EXPECT_EQ(G->inline_flag, f.inline_kw);
    EXPECT_STREQ(G->func_name, "f\n");
  }
}

TEST(EmitFunction, InlineInACppClassBodyOnly) {
  auto G = DetailContext();
  Set(G->func_name, "A::g");
  Set(G->func_params, "()");
  // The inline keyword flag is not set here: being in a class body is enough for the C++ heading
  // to say "Inline Function".
  G->class_flag = 1;
  SetLanguage(G.get(), &GlobalData::lang_cpp);
  EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }), "  Inline Function: A::g\n  Parameters: ()\n");
  // The listing form shows the C++ member as a plain function.
  G->setup->list_functions_flag = 1;
  EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }), "  A::g ()\n");
  // A C# method in its class body is not inline.
  G->setup->list_functions_flag = 0;
  SetLanguage(G.get(), &GlobalData::lang_csharp);
  EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }), "  Function: A::g\n  Parameters: ()\n");
  // The inline wrap pair is 55/19.
  SetLanguage(G.get(), &GlobalData::lang_cpp);
  // The 19 blanks are the width of "  Inline Function: ". The name has 56 characters, so one of
  // them wraps.
  const std::string n55(55, 'n');
  Set(G->func_name, n55 + "m");
  EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }),
            "  Inline Function: " + n55 + "\n" + std::string(19, ' ') + "m\n  Parameters: ()\n");
}

TEST(EmitFunction, DocumentationRulesAndSilentModes) {
  auto G = DetailContext();
  Set(G->func_name, "f");
  Set(G->func_params, "()");
  G->setup->comment_doc_flag = 1;
  G->setup->notices_flag = 1;
  // When comments are documented, the heading gets an empty line before it, and a line of 72
  // dashes and another empty line after it.
  EXPECT_EQ(CaptureReport([&] { EmitFunction(G.get()); }),
            "\n  Function: f\n  Parameters: ()\n" + kDashLine + "\n");
  // Mode 0 sets function_forced_flag and mode 1 totals_flag. In both, the writer must leave the
  // template, the colon flag and the inline flag for the parser, even though it prints nothing.
  for (int mode = 0; mode < 2; mode++) {
    auto S = DetailContext();
    (mode ? S->setup->totals_flag : S->setup->function_forced_flag) = 1;
    S->func_template_flag = 1;
    Set(S->func_template, "template<T>");
    S->instantiate_colon_flag = 1;
    S->inline_flag = 1;
    EXPECT_EQ(CaptureReport([&] { EmitFunction(S.get()); }), "");
    EXPECT_EQ(S->func_template_flag, 1);
    EXPECT_STREQ(S->func_template, "template<T>");
    EXPECT_EQ(S->instantiate_colon_flag, 1);
    EXPECT_EQ(S->inline_flag, 1);
  }
}

// ---- ShowFunction ----

TEST(ShowFunction, MetricLinesAfterAFunction) {
  auto G = DetailContext();
  // The function points need divisors for the language, so both are set before the first metrics
  // are written.
  DefaultDivisors(G.get());
  SetLanguage(G.get(), &GlobalData::lang_c);
  G->setup->cc_function_call = G->setup->cc_if = G->setup->cc_for = 1;
  // The complexity comes to 5: 1 for the function itself, 3 for the ifs and 1 for the loop. The 5
  // elses would make it 10 if they were counted.
  G->local_if = 3;
  G->local_for = 1;
  G->local_else = 5;  // not counted: its switch is off
  G->func_params_count = 2;
  G->func_returns = 1;
  // Without complexity, function points or notices: the LOC line and an empty line.
  EXPECT_EQ(CaptureReport([&] { ShowFunction(10, 8, 6, 2, 12, G.get()); }),
            "  LOC 10       eLOC 8        lLOC 6        Comment 2        Lines       12\n\n");
  G->setup->complexity_flag = 1;
  G->setup->function_points_flag = 1;
  G->setup->notices_flag = 1;
  G->line_no = 77;
  EXPECT_EQ(CaptureReport([&] { ShowFunction(256, 8, 6, 2, 12, G.get()); }),
            "  Complexity   Param 2       Return 1      Cyclo Vg 5       Total        8\n"
            "  LOC 256      eLOC 8        lLOC 6        Comment 2        Lines       12\n"
            "  Function Points         FP(LOC) 2.0     FP(eLOC) 0.1    FP(lLOC)     0.0\n"
            "  " + Rule("Function End", 77) + "\n");
  // The breakdown with -fd comes first.
  G->setup->cyclo_detail_flag = 1;
  G->setup->function_points_flag = 0;
  // Searching backwards from position 0 can match only at the start of the output, so a result of
  // 0 means that the breakdown comes before the complexity line. The rest of the output is not
  // compared here.
  const std::string out = CaptureReport([&] { ShowFunction(10, 8, 6, 2, 12, G.get()); });
  EXPECT_EQ(out.rfind("    Cyclomatic Complexity Vg Detail\n      Function Base           : 1\n"
                      "      Loops for / foreach     : 1     \n"
                      "      Conditional if / else if: 3     \n  Complexity",
                      0),
            0u)
      << out;
  // Mode 0 sets comment_doc_flag and mode 1 totals_flag; either one silences the metrics. Both are
  // cleared after a round so that the modes are tried one at a time.
  for (int mode = 0; mode < 2; mode++) {
    (mode ? G->setup->totals_flag : G->setup->comment_doc_flag) = 1;
    EXPECT_EQ(CaptureReport([&] { ShowFunction(10, 8, 6, 2, 12, G.get()); }), "");
    G->setup->totals_flag = G->setup->comment_doc_flag = 0;
  }
}

TEST(ShowFunction, CsvRowInEveryModeWithSemicolonsForCommas) {
  auto G = DetailContext();
  G->setup->csv_flag = G->setup->csv_file_lines = G->setup->csv_function_lines = 1;
  G->setup->totals_flag = 1;  // the row is written in totals-only mode too
  G->setup->notices_flag = 1;
  G->setup->cc_function_call = 1;
  Set(G->func_name, "f");
  // The commas become semicolons in the row, since a comma would split the parameters over several
  // columns.
  Set(G->func_params, "(int a, int b, int c)");
  G->func_params_count = 3;
  G->func_returns = 2;
  // The blank lines of the function are those counted since its start: 9 - 5 = 4, the field after
  // the comment count.
  G->blank_count = 9;
  G->func_start_blanks = 5;
  std::string out = CaptureReport([&] { ShowFunction(10, 8, 6, 2, 12, G.get()); });
  // The column header precedes the first function row of the run.
  const std::string header = "Type, Name, Parameters, , , LOC";
  // Whether the header appears depends on which rows the run has already written, so it is removed
  // if present. The check then holds both when the test runs alone and when it follows others.
  if (out.compare(0, header.size(), header) == 0) out.erase(0, out.find('\n') + 1);
  // The last figures are 3 parameters, 2 returns, their sum 5, a complexity of 1 and the total 6.
  // The 0.25 equals the 2 comment lines over the 8 eLOC.
  EXPECT_EQ(out, "Function, f, (int a; int b; int c), ,, 10, 8, 6, 2, 4, 12, 0.25, , 1, 3, 2, 5, "
                 "1, 6, \n");
  EXPECT_STREQ(G->func_params, "(int a, int b, int c)");  // the row shows a copy
  // The summary clears the running figures for the next test.
  CaptureReport([&] { CSV_Function_Line(gTVKOUT, {.name = "function total", .final = 1}, G.get()); });
}

// ---- EmitClass ----

TEST(EmitClass, EveryFormAndTheParseLeftAsItWas) {
  const std::string link = "<a href=\"src/a.cpp\" target=\"_blank\">";
  // In HTML the plain struct is expected in the class colour, while the templated one has the
  // struct colour and its colon inside the bold tag. In CSV a template becomes a second row, and
  // an interface loses its prefix as it does in text.
  struct Case {
    const char* name;
    int struct_flag, nested, templ, html, csv;
    std::string want;
  } cases[] = {
      {"Shape", 0, 0, 0, 0, 0, "  Class: Shape\n"},
      {"pt", 1, 1, 0, 0, 0, "  Nested Struct: pt\n"},
      {"Interface-IRun", 0, 0, 0, 0, 0, "  Interface: IRun\n"},
      {"Interface-IRun", 0, 1, 0, 0, 1, "Nested Interface,IRun\n"},
      {"Box", 0, 0, 1, 0, 0, "  Class: Box\n  Template: template<T>\n"},
      {"Box", 1, 0, 1, 0, 1, "Struct,Box\nTemplate,template<T>\n"},
      {"Box", 0, 2, 1, 0, 1, "Nested Class,Box\nTemplate,template<T>\n"},
      {"Box", 1, 0, 0, 1, 0,
       "  <b>" + link + "Struct</a></b>: <b><font color=\"#C4\">Box</font></b>\n"},
      {"Box", 1, 1, 1, 1, 1,
       "  <b>" + link +
           "Nested Struct</a></b>: <b><font color=\"#S5\">Box</font></b>\n"
           "  <b>Template:</b> <b><font color=\"#T3\">template&lt;T&gt;</font></b>\n"},
      {"Interface-I<&>", 0, 0, 0, 1, 0,
       "  <b>" + link + "Interface</a></b>: <b><font color=\"#C4\">I&lt;&amp;&gt;</font></b>\n"},
  };
  for (const Case& c : cases) {
    // A new context for each case keeps the template and the output flags of one row out of the
    // next.
    auto G = DetailContext();
    Set(G->class_name, c.name);
    G->struct_flag = c.struct_flag;
    G->class_index = c.nested;
    G->class_template_flag = c.templ;
    Set(G->class_template, "template<T>");
    G->setup->html_flag = c.html;
    G->setup->csv_flag = c.csv;
    EXPECT_EQ(CaptureReport([&] { EmitClass(G.get()); }), c.want) << c.name;
    // The writer changes nothing of the parse (the parser uses the template
    // up: classes_test, ClassTemplateIsUsedOnce).
    EXPECT_EQ(G->class_template_flag, c.templ);
    EXPECT_STREQ(G->class_template, "template<T>");
    EXPECT_STREQ(G->class_name, c.name);
  }
  auto G = DetailContext();
  Set(G->class_name, "Shape");
  G->setup->comment_doc_flag = G->setup->notices_flag = 1;
  // With comments documented, an empty line comes before the heading and a line of dashes with an
  // empty line after it, as for functions.
  EXPECT_EQ(CaptureReport([&] { EmitClass(G.get()); }), "\n  Class: Shape\n" + kDashLine + "\n");
  G->setup->totals_flag = 1;
  // Even when totals mode prints nothing, the template flag has to survive for the parser.
  G->class_template_flag = 1;
  EXPECT_EQ(CaptureReport([&] { EmitClass(G.get()); }), "");
  EXPECT_EQ(G->class_template_flag, 1);
}

// ---- EmitNamespace ----

TEST(EmitNamespace, BeginEndNestedAndPackages) {
  // A name counts as anonymous when it is empty or starts with a digit, as "9x" does; a leading
  // underscore is accepted. Java changes the word to "Package", and any nonzero index tried here
  // adds "Nested".
  struct Case {
    const char* name;
    int java, nested, begin;
    const char* label;
    const char* shown;
  } cases[] = {
      {"Geo\r\n", 0, 0, 1, "Namespace Begin", "Geo"},
      {"Geo", 0, 0, 0, "Namespace End", "Geo"},
      {"Geo::Flat\n", 0, 1, 1, "Nested Namespace Begin", "Geo::Flat"},
      {"Geo::Flat", 0, 1, 0, "Nested Namespace End", "Geo::Flat"},
      {"a.b", 1, 0, 1, "Package Begin", "a.b"},
      {"a.b", 1, 0, 0, "Package End", "a.b"},
      {"a.b.c", 1, 2, 1, "Nested Package Begin", "a.b.c"},
      {"", 0, 0, 1, "Namespace Begin", "Anonymous - File Scope"},
      {"9x", 0, 0, 0, "Namespace End", "Anonymous - File Scope"},
      {"_9x", 1, 0, 1, "Package Begin", "_9x"},
  };
  for (const Case& c : cases) {
    auto G = DetailContext();
    // Without this switch the writer would print nothing in these cases.
    G->setup->class_analysis_flag = 1;
    Set(G->namespace_name, c.name);
    SetLanguage(G.get(), c.java ? &GlobalData::lang_java : &GlobalData::lang_cpp);
    G->namespace_index = c.nested;
    const std::string label = c.label;
    // The text form is followed by an empty line. The CSV and HTML forms below are not, and HTML
    // wins although csv_flag stays set.
    EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), c.begin); }),
              "  " + label + ": " + c.shown + "\n\n")
        << c.name;
    EXPECT_STREQ(G->namespace_name, c.name);  // shown without its line ends, left as it was
    G->setup->csv_flag = 1;
    EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), c.begin); }), label + "," + c.shown + "\n");
    G->setup->html_flag = 1;
    EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), c.begin); }),
              "  <b><a href=\"src/a.cpp\" target=\"_blank\">" + label +
                  "</a></b>: <b><font color=\"#N7\">" + c.shown + "</font></b>\n");
  }
}

TEST(EmitNamespace, EmptyLinesRulesAndWrapping) {
  auto G = DetailContext();
  Set(G->namespace_name, "N");
  // Without class analysis: nothing, unless documenting comments.
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), 1); }), "");
  G->setup->comment_doc_flag = 1;
  // Here the dashes come after the empty line and nothing follows them, unlike the function and
  // class headings.
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), 1); }),
            "\n  Namespace Begin: N\n\n" + kDashLine);
  // With class analysis and notices: an empty line first once the file has notices.
  G->setup->comment_doc_flag = 0;
  G->setup->class_analysis_flag = 1;
  G->setup->notices_flag = 1;
  // With notices on, the empty line after the heading is gone. It moves to the front once
  // notice_total is above zero, which sets the heading apart from the notices already listed.
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), 0); }), "  Namespace End: N\n");
  G->notice_total = 1;
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), 0); }), "\n  Namespace End: N\n");
  G->setup->totals_flag = 1;
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(G.get(), 0); }), "");
  // Begin and end lines have wrap pairs of their own: 55/19 and 57/17.
  auto W = DetailContext();
  W->setup->class_analysis_flag = 1;
  W->setup->notices_flag = 1;
  // With 56 characters the same name wraps in the begin line but fits in the end line. The indents
  // are the widths of "  Namespace Begin: " and "  Namespace End: ".
  Set(W->namespace_name, std::string(56, 'n'));
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(W.get(), 1); }),
            "  Namespace Begin: " + std::string(55, 'n') + "\n" + std::string(19, ' ') + "n\n");
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(W.get(), 0); }),
            "  Namespace End: " + std::string(56, 'n') + "\n");
  W->setup->html_flag = 1;
  Set(W->namespace_name, "A<&>");
  EXPECT_EQ(CaptureReport([&] { EmitNamespace(W.get(), 0); }),
            "  <b><a href=\"src/a.cpp\" target=\"_blank\">Namespace End</a></b>: <b><font "
            "color=\"#N7\">A&lt;&amp;&gt;</font></b>\n");
}

// ---- Well-formed HTML and XML whatever the names hold ----

const char kHostile[] = "<a&b>\"q\"'s'";

// Whether xmllint accepts the document; its messages go to the test's error output.
bool WellFormed(const std::string& doc) {
  // xmllint parses its input as XML, so the HTML pages are held to XML rules: tags must be closed,
  // attributes quoted and bare ampersands escaped. Without the pipe the check fails.
  FILE* p = popen("xmllint --noout --nonet - >&2", "w");
  if (!p) return false;
  fwrite(doc.data(), 1, doc.size(), p);
  return pclose(p) == 0;
}

std::unique_ptr<GlobalData> HostileContext() {
  auto G = DetailContext();
  // These replace the plain colours from DetailContext. They go into font attributes, so an
  // unescaped quote would end the attribute early.
  SetColours(G.get(), {"#F1\"", "<p>", "&t", "'c'", "\"s\"", "<m>", "&n'", "\"h\""});
  G->setup->start_dir = "/w/<&>";
  G->file_name = std::string("src/") + kHostile + ".cpp";
  // The report switches are turned on together so that the rules, metrics and namespace lines take
  // part in the check.
  G->setup->notices_flag = G->setup->class_analysis_flag = G->setup->complexity_flag = G->setup->function_points_flag = 1;
  G->setup->cyclo_detail_flag = G->setup->cc_and = G->local_and = 2;
  SetLanguage(G.get(), &GlobalData::lang_cpp);
  Set(G->func_name, std::string("N::operator<<") + kHostile);
  Set(G->func_params, std::string("(std::map<int, char>& m, const char* s = \"<&>\")") + kHostile);
  Set(G->func_template, std::string("template<class T, class U = std::less<T>>") + kHostile);
  Set(G->class_name, std::string("Box<") + kHostile + ">");
  Set(G->class_template, std::string("template<typename T>") + kHostile);
  Set(G->namespace_name, std::string("ns") + kHostile);
  return G;
}

// Every HTML detail writer, in each of its forms.
void WriteDetailLines(GlobalData* G) {
  for (int relative = 0; relative < 2; relative++) {
    G->setup->relative_html_links = relative;
    // The function lines are written before and after the template flag is set, so the first pass
    // also covers the form without a template line.
    FunctionBegin(G);
    G->func_template_flag = 1;
    FunctionBegin(G);
    FunctionEnd(G);
    for (int list = 0; list < 2; list++) {
      for (int inl = 0; inl < 2; inl++) {
        for (int templ = 0; templ < 2; templ++) {
          G->setup->list_functions_flag = list;
          G->inline_flag = inl;
          G->func_template_flag = templ;
          // The text is set afresh for each of the eight combinations, so they do not depend on
          // one another.
          Set(G->func_template, std::string("template<T>") + kHostile);
          EmitFunction(G);
        }
      }
    }
    // The listing switch is put back, so the next pass starts with the same setting as this one.
    G->setup->list_functions_flag = 0;
    ShowFunction(10, 8, 6, 2, 12, G);
    // Kind 1 is a struct, 2 a nested class and 3 an interface; kind 0 is a plain class. Each is
    // written with and without a template.
    for (int kind = 0; kind < 4; kind++) {
      G->struct_flag = kind == 1;
      G->class_index = kind == 2;
      Set(G->class_name, std::string(kind == 3 ? "Interface-I" : "Box<") + kHostile);
      for (int templ = 0; templ < 2; templ++) {
        G->class_template_flag = templ;
        ClassBegin(G);
        ClassEnd(G);
        // The flag is set again so that EmitClass gets the intended form whatever the two calls
        // before it do.
        G->class_template_flag = templ;
        EmitClass(G);
      }
    }
    for (int java = 0; java < 2; java++) {
      SetLanguage(G, java ? &GlobalData::lang_java : &GlobalData::lang_cpp);
      EmitNamespace(G, 1);
      EmitNamespace(G, 0);
    }
    // The loop ends with Java, so C++ is restored for the macro lines and for the next pass.
    SetLanguage(G, &GlobalData::lang_cpp);
    MacroBegin(kHostile, G);
    MacroEnd(kHostile, G);
    EmitMacro(kHostile, G);
  }
}

TEST(DetailWellFormed, HtmlDetailLinesWithHostileNames) {
  // The shell looks for xmllint first, so a machine without the tool skips the test and does not
  // fail it.
  if (system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  auto G = HostileContext();
  G->setup->html_flag = 1;
  const std::string body = CaptureReport([&] {
    WriteDetailLines(G.get());
    G->function_begin_count = 2;
    ShowFileFunctionSummary(G.get());
    ShowVerbose(G.get(), 0);
  });
  // The writers print loose lines, and XML allows just one root element, so the page is built
  // around them here.
  const std::string page = "<html><body><pre>\n" + body + "</pre></body></html>\n";
  EXPECT_TRUE(WellFormed(page)) << page;
  // The hostile name never appears raw.
  EXPECT_EQ(body.find(kHostile), std::string::npos);
}

TEST(DetailWellFormed, XmlPerFileReports) {
  if (system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  auto G = HostileContext();
  G->setup->xml_flag = G->setup->totals_flag = 1;
  G->function_begin_count = 2;
  const std::string doc = CaptureReport([&] {
    fputs("<zelvo>\n<file>\n", gTVKOUT);
    // Both totals_flag and xml_flag are set. A detail line that still got through would put text
    // into the file element, and one with a name element would fail the last check.
    WriteDetailLines(G.get());  // silent in XML
    ShowFileFunctionSummary(G.get());
    ShowVerbose(G.get(), 0);
    fputs("</file>\n", gTVKOUT);
    // The report with argument 1 belongs to the whole run, so it is written after the file element
    // is closed and inside the root.
    ShowVerbose(G.get(), 1);
    fputs("</zelvo>\n", gTVKOUT);
  });
  EXPECT_TRUE(WellFormed(doc)) << doc;
  // The first name element of the document must be the one that heads the file metrics, so neither
  // the detail writers nor the function summary may write one before it.
  EXPECT_EQ(doc.find("<name>File Verbose Metrics</name>"), doc.find("<name>"));
}

}  // namespace
