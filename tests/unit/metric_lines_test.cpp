// Metric line writers and function points.
#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Checks the writers of the metric lines and the function point calculation, mostly by comparing
// captured output with literal text, blanks included. Each test builds a fresh context and sets
// flags in its G->setup; the output tests then run one writer in a lambda under CaptureReport. Fmt
// stands for a combination of the html, csv and xml flags, not for one output form: kCsvXml and
// kHtmlCsv set two flags at once and show which form a writer prefers. ExpectForms runs the same
// writer under several combinations. Flags stay set between steps, so the order of the steps
// within a test matters.
enum Fmt { kText, kHtml, kCsv, kXml, kCsvXml, kHtmlCsv };

// Writes all three flags on every call, so nothing is left over from the case before. kText
// matches none of the comparisons and clears them all; kCsvXml leaves html at 0 and sets csv and
// xml.
void SetFormat(GlobalData* G, Fmt f) {
  G->setup->html_flag = f == kHtml || f == kHtmlCsv;
  G->setup->csv_flag = f == kCsv || f == kCsvXml || f == kHtmlCsv;
  G->setup->xml_flag = f == kXml || f == kCsvXml;
}

// The order string is read from the left, and the first letter whose flag is set decides. With csv
// and xml both on, "HCXT" gives Csv and "HXCT" gives Xml. A form missing from the string can't be
// chosen: html alone with "CXT" falls through to Text.
TEST(PickForm, FirstFlagInTheWritersOrderWins) {
  auto G = NewContext();
  struct Case {
    Fmt fmt;
    const char* order;
    Form want;
  } cases[] = {
      {kText, "HCXT", Form::Text},    {kHtml, "HCXT", Form::Html},   {kCsv, "HCXT", Form::Csv},
      {kXml, "HCXT", Form::Xml},      {kCsvXml, "HCXT", Form::Csv},  {kCsvXml, "HXCT", Form::Xml},
      {kHtmlCsv, "HCXT", Form::Html}, {kHtmlCsv, "CXHT", Form::Csv}, {kHtml, "CXT", Form::Text},
  };
  for (const Case& c : cases) {
    SetFormat(G.get(), c.fmt);
    // Fmt is a plain enum, so a failure prints it as a number, for example 4 for kCsvXml.
    EXPECT_EQ(PickForm(G.get(), c.order), c.want) << c.order << " " << c.fmt;
  }
}

// GetFP divides a line count by a divisor from fp_per_loc: the language flags choose the row, the
// kind chooses the column. No rounding takes place in the result itself; one decimal appears only
// when it is printed.
TEST(GetFP, RowByLanguageAndColumnByKind) {
  auto G = NewContext();
  DefaultDivisors(G.get());
  SetLanguage(G.get(), &GlobalData::lang_c);
  // 256 / 128 = 2.0, so the default C row has 128 in column 0.
  EXPECT_DOUBLE_EQ(GetFP(256, 0, G.get()), 2.0);
  EXPECT_EQ(StrPrintf("%.1f", GetFP(256, 0, G.get())), "2.0");
  SetLanguage(G.get(), &GlobalData::lang_java);
  EXPECT_EQ(StrPrintf("%.1f", GetFP(100, 1, G.get())), "1.9");  // 100 / 53 = 1.886...
  EXPECT_DOUBLE_EQ(GetFP(100, 1, G.get()), 100.0 / 53.0);
  // Only kinds 0 to 2 name a column. Both sides of that range are tried, since the kind would
  // otherwise index outside the row.
  EXPECT_EQ(GetFP(100, 3, G.get()), 0.0);  // unknown kind
  EXPECT_EQ(GetFP(100, -1, G.get()), 0.0);
  // A C header, read as C or as C++, takes the header row: 0 under the defaults.
  SetLanguage(G.get(), &GlobalData::lang_header, &GlobalData::lang_c);
  EXPECT_EQ(GetFP(1000, 0, G.get()), 0.0);
  SetLanguage(G.get(), &GlobalData::lang_header, &GlobalData::lang_cpp);
  EXPECT_EQ(GetFP(1000, 0, G.get()), 0.0);
  SetLanguage(G.get(), nullptr);
  EXPECT_EQ(GetFP(1000, 0, G.get()), 0.0);  // no language flag
  // A C++ header carries lang_cpp only: the C++ row.
  SetLanguage(G.get(), &GlobalData::lang_cpp);
  // 106 / 53 = 2.0, where the header row above gave 0.0.
  EXPECT_DOUBLE_EQ(GetFP(106, 2, G.get()), 2.0);
  // A divisor of 0 or below gives 0.0 for that column only.
  G->setup->fp_per_loc[kGroupCpp][1] = 0;
  // A plain division by -5 would give -21.2, so the test for a usable divisor has to cover
  // negative values as well as 0.
  G->setup->fp_per_loc[kGroupCpp][2] = -5;
  EXPECT_EQ(GetFP(106, 1, G.get()), 0.0);
  EXPECT_EQ(GetFP(106, 2, G.get()), 0.0);
  // Column 0 of the same row still holds 53, which shows that the two bad columns don't switch off
  // the whole row.
  EXPECT_DOUBLE_EQ(GetFP(106, 0, G.get()), 2.0);
}

struct FormCase {
  Fmt fmt;
  const char* want;
};

// Runs fn once per case, after the flags are set, so fn must write through the same G that is
// passed here. The flags of the last case remain set on return; a caller that goes on testing has
// to choose its format again.
void ExpectForms(GlobalData* G, const std::function<void()>& fn,
                 std::initializer_list<FormCase> cases) {
  for (const FormCase& c : cases) {
    SetFormat(G, c.fmt);
    EXPECT_EQ(CaptureReport(fn), c.want) << "format " << c.fmt;
  }
}

// The first four counts are raised to 0 when negative, but the line total is printed as it comes:
// -3 turns into 0 while -7 stays -7. The clamping holds in every form, not just in text.
TEST(LOCLine, EveryFormAndClampingBelowZero) {
  auto G = NewContext();
  // For this line CSV goes before XML, and HTML before CSV, as the two mixed cases show. The
  // attribute, method and class lines put XML before CSV instead.
  ExpectForms(
      G.get(), [&] { LOCLine(120, -3, 45, 30, -7, G.get()); },
      {
          {kText, "  LOC 120      eLOC 0        lLOC 45       Comment 30       Lines       -7\n"},
          {kHtml,
           "  <b>LOC</b> 120      <b>eLOC</b> 0        <b>lLOC</b> 45       <b>Comment</b> 30"
           "       <b>Lines</b>       -7\n"},
          {kCsv, "LOC,120,eLOC,0,lLOC,45,Comment,30,Lines,-7\n"},
          {kXml,
           "<loc>120</loc>\n<eloc>0</eloc>\n<lloc>45</lloc>\n<comments>30</comments>\n"
           "<lines>-7</lines>\n"},
          {kCsvXml, "LOC,120,eLOC,0,lLOC,45,Comment,30,Lines,-7\n"},
          {kHtmlCsv,
           "  <b>LOC</b> 120      <b>eLOC</b> 0        <b>lLOC</b> 45       <b>Comment</b> 30"
           "       <b>Lines</b>       -7\n"},
      });
  // ExpectForms ended with kHtmlCsv, so without this call the next output would be HTML.
  SetFormat(G.get(), kText);
  EXPECT_EQ(CaptureReport([&] { LOCLine(-1, -2, -3, -4, 5, G.get()); }),
            "  LOC 0        eLOC 0        lLOC 0        Comment 0        Lines        5\n");
}

// The three values arrive ready made and are only formatted. 100 / 53 = 1.886... prints as 1.9,
// and 12.25, which a double holds exactly, rounds half to even and prints as 12.2. CSV pads each
// value to seven characters, the first two on the right and the last on the left; XML has no
// padding.
TEST(FPLine, EveryForm) {
  auto G = NewContext();
  ExpectForms(
      G.get(), [&] { FPLine(G.get(), 2.0, 100.0 / 53.0, 12.25); },
      {
          {kText, "  Function Points         FP(LOC) 2.0     FP(eLOC) 1.9    FP(lLOC)    12.2\n"},
          {kHtml,
           "  <b>Function Points</b>         <b>FP(LOC)</b> 2.0     <b>FP(eLOC)</b> 1.9    "
           "<b>FP(lLOC)</b>    12.2\n"},
          {kCsv, "FP(LOC),2.0    ,FP(eLOC),1.9    ,FP(lLOC),   12.2\n"},
          {kXml,
           "<function_point_loc>2.0</function_point_loc>\n"
           "<function_point_eloc>1.9</function_point_eloc>\n"
           "<function_point_lloc>12.2</function_point_lloc>\n"},
          {kCsvXml, "FP(LOC),2.0    ,FP(eLOC),1.9    ,FP(lLOC),   12.2\n"},
      });
}

// Takes line counts and turns them into function points before printing. For C each column divides
// by 128: 256, 128 and 64 lines give 2.0, 1.0 and 0.5. The elements are named function_points_...,
// while FPLine writes function_point_..., so the two can't share their XML text.
TEST(FPLOCLine, OnlyWithFunctionPointsAndPluralXmlElements) {
  auto G = NewContext();
  DefaultDivisors(G.get());
  SetLanguage(G.get(), &GlobalData::lang_c);
  // The flag is still off in the new context, and the writer must then print nothing at all, not
  // even an empty line.
  EXPECT_EQ(CaptureReport([&] { FPLOCLine(nullptr, 256, 128, 64, G.get()); }), "");
  G->setup->function_points_flag = 1;
  ExpectForms(
      G.get(), [&] { FPLOCLine(nullptr, 256, 128, 64, G.get()); },
      {
          {kText, "  Function Points         FP(LOC) 2.0     FP(eLOC) 1.0    FP(lLOC)     0.5\n"},
          {kCsv, "FP(LOC),2.0    ,FP(eLOC),1.0    ,FP(lLOC),    0.5\n"},
          {kXml,
           "<function_points_loc>2.0</function_points_loc>\n"
           "<function_points_eloc>1.0</function_points_eloc>\n"
           "<function_points_lloc>0.5</function_points_lloc>\n"},
          {kCsvXml, "FP(LOC),2.0    ,FP(eLOC),1.0    ,FP(lLOC),    0.5\n"},
      });
}

// The total is the sum of the three arguments, 3 + 2 + 7 = 12. XML alone adds the interface
// complexity, which is parameters plus returns, 3 + 2 = 5.
TEST(ComplexLine, EveryFormAndOnlyWithComplexity) {
  auto G = NewContext();
  EXPECT_EQ(CaptureReport([&] { ComplexLine(3, 2, 7, G.get()); }), "");
  G->setup->complexity_flag = 1;
  ExpectForms(
      G.get(), [&] { ComplexLine(3, 2, 7, G.get()); },
      {
          {kText, "  Complexity   Param 3       Return 2      Cyclo Vg 7       Total       12\n"},
          {kHtml,
           "  <b>Complexity</b>   <b>Param</b> 3       <b>Return</b> 2      <b>Cyclo Vg</b> 7  "
           "     <b>Total</b>       12\n"},
          {kCsv, "Param,3,Return,2,Cyclo Vg,7,Total,12\n"},
          {kXml,
           "<parameters>3</parameters>\n<returns>2</returns>\n"
           "<interface_complexity>5</interface_complexity>\n"
           "<cyclomatic_complexity>7</cyclomatic_complexity>\n"
           "<total_complexity>12</total_complexity>\n"},
          {kCsvXml, "Param,3,Return,2,Cyclo Vg,7,Total,12\n"},
      });
}

// The writer adds up the total itself: 1 + 2 + 30 = 33. Its CSV form pads the numbers with blanks,
// unlike the CSV form of MethodLine.
TEST(DataLine, EveryFormXmlBeforeCsv) {
  auto G = NewContext();
  // One literal serves both kXml and kCsvXml, so setting the csv flag too must not change a byte.
  const char* xml =
      "<attributes>\n<public>1</public>\n<protected>2</protected>\n<private>30</private>\n"
      "<total>33</total>\n</attributes>\n";
  ExpectForms(
      G.get(), [&] { DataLine(1, 2, 30, G.get()); },
      {
          {kText, "  Attributes   Publ 1        Prot 2        Private 30       Total       33\n"},
          {kHtml,
           "  <b>Attributes</b>   <b>Publ</b> 1        <b>Prot</b> 2        <b>Private</b> 30 "
           "      <b>Total</b>       33\n"},
          {kCsv, "Attributes,Publ,      1,Prot,      2,Private,     30,Total,      33\n"},
          {kXml, xml},
          {kCsvXml, xml},
      });
}

// Total 4 + 0 + 2 = 6. The XML sum is in an element called totals here, but total in DataLine, so
// the two literals differ in more than their numbers.
TEST(MethodLine, EveryFormXmlBeforeCsv) {
  auto G = NewContext();
  const char* xml =
      "<methods>\n<public>4</public>\n<protected>0</protected>\n<private>2</private>\n"
      "<totals>6</totals>\n</methods>\n";
  ExpectForms(
      G.get(), [&] { MethodLine(4, 0, 2, G.get()); },
      {
          {kText, "  Methods      Publ 4        Prot 0        Private 2        Total        6\n"},
          {kHtml,
           "  <b>Methods</b>      <b>Publ</b> 4        <b>Prot</b> 0        <b>Private</b> 2  "
           "      <b>Total</b>        6\n"},
          {kCsv, "Methods,Publ,4,Prot,0,Private,2,Total,6\n"},
          {kXml, xml},
          {kCsvXml, xml},
      });
}

// The average is functions per class with two decimals: 10 / 3 prints as 3.33.
TEST(ClassFuncLine, EveryFormAndAverage) {
  auto G = NewContext();
  const char* xml =
      "<total_classes>3</total_classes>\n<total_functions>10</total_functions>\n"
      "<average_methods_per_class>3.33</average_methods_per_class>\n";
  ExpectForms(
      G.get(), [&] { ClassFuncLine(3, 10, G.get()); },
      {
          {kText, "  Total Classses 3           Total Functions 10      Avg Func/Class   3.33\n"},
          {kHtml,
           "  <b>Total Classses</b> 3           <b>Total Functions</b> 10      "
           "<b>Avg Func/Class</b>   3.33\n"},
          {kCsv, "Total Classses,3,Total Functions,10,Avg Func/Class,  3.33\n"},
          {kXml, xml},
          {kCsvXml, xml},
      });
  // The last case left csv and xml on. With zero classes the average must come out as 0.00 instead
  // of a division by zero.
  SetFormat(G.get(), kText);
  EXPECT_EQ(CaptureReport([&] { ClassFuncLine(0, 5, G.get()); }),
            "  Total Classses 0           Total Functions 5       Avg Func/Class   0.00\n");
}

// A construct gets a row only if its cc_ setting is on and its local_ count is above 0. The switch
// count of 4 fails the first condition, the for count of 0 the second, so neither appears.
TEST(ComplexDetails, BreakdownOfCountedConstructs) {
  auto G = NewContext();
  G->setup->complexity_flag = G->setup->cyclo_detail_flag = 1;
  G->setup->cc_while = G->setup->cc_for = G->setup->cc_case = G->setup->cc_if = G->setup->cc_question = G->setup->cc_goto = 1;
  G->setup->cc_or = G->setup->cc_and = 1;
  G->local_while = 1;
  G->local_if = 3;
  G->local_and = 2;
  G->local_switch = 4;  // switch not counted
  G->local_for = 0;
  // The rows account for the complexity passed in: base 1, one loop, three ifs and two logical
  // ands make 7.
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(7, G.get()); }),
            "    Cyclomatic Complexity Vg Detail\n"
            "      Function Base           : 1\n"
            "      Loops while / do        : 1     \n"
            "      Conditional if / else if: 3     \n"
            "      Logical and ( && )      : 2     \n");
  // HTML changes the heading and escapes the ampersands. The blanks after the escaped label stay
  // the same, so its colon moves right in the source text.
  G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(7, G.get()); }),
            "    <B>Cyclomatic Complexity Vg Detail</B>\n"
            "      Function Base           : 1\n"
            "      Loops while / do        : 1     \n"
            "      Conditional if / else if: 3     \n"
            "      Logical and ( &amp;&amp; )      : 2     \n");
  G->setup->csv_flag = 1;  // -H -C: HTML
  EXPECT_NE(CaptureReport([&] { ComplexDetails(7, G.get()); }), "");
  G->setup->html_flag = 0;  // CSV alone: nothing
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(7, G.get()); }), "");
  // CSV has to be off again first, or the empty output below would prove nothing about the
  // complexity. A value of 1 is the function base alone and prints no breakdown, even though the
  // local counts are still set.
  G->setup->csv_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(1, G.get()); }), "");
  // complexity_flag is still 1, so the empty result comes from the detail flag alone.
  G->setup->cyclo_detail_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(7, G.get()); }), "");
}

// Each construct has its own count from 1 to 10, so two swapped rows or a count read from the
// wrong field would show.
TEST(ComplexDetails, EveryConstructInTableOrder) {
  auto G = NewContext();
  G->setup->complexity_flag = G->setup->cyclo_detail_flag = 1;
  G->setup->cc_while = G->setup->cc_for = G->setup->cc_switch = G->setup->cc_case = G->setup->cc_if = G->setup->cc_else = 1;
  G->setup->cc_question = G->setup->cc_goto = G->setup->cc_or = G->setup->cc_and = 1;
  G->local_while = 1, G->local_for = 2, G->local_switch = 3, G->local_case = 4, G->local_if = 5;
  G->local_else = 6, G->local_question = 7, G->local_goto = 8, G->local_or = 9, G->local_and = 10;
  // The counts plus the base make 56, yet 2 is passed: the argument only has to exceed 1 for the
  // breakdown to print, and it isn't checked against the rows.
  EXPECT_EQ(CaptureReport([&] { ComplexDetails(2, G.get()); }),
            "    Cyclomatic Complexity Vg Detail\n"
            "      Function Base           : 1\n"
            "      Loops while / do        : 1     \n"
            "      Loops for / foreach     : 2     \n"
            "      Selection switch        : 3     \n"
            "      Selection case          : 4     \n"
            "      Conditional if / else if: 5     \n"
            "      Conditional else        : 6     \n"
            "      Inlined if-else ( ? : ) : 7     \n"
            "      goto                    : 8     \n"
            "      Logical or ( || )       : 9     \n"
            "      Logical and ( && )      : 10    \n");
}

}  // namespace
