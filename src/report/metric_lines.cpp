// Metric line writers and function points.
#include "core/core.h"
#include "core/language_traits.h"
#include "report/report.h"

namespace {

// One field of a metric line: its label in text, HTML and CSV and its XML element.
struct Field {
  // Text and HTML labels carry their own leading and trailing blanks, because the formats put the
  // value straight after the label.
  const char* text;
  const char* html;
  // A bare label: the CSV formats supply the commas around it.
  const char* csv;
  // Element name without angle brackets; the XML format adds them and uses the name twice.
  const char* xml;
};

// The printf formats of a line: every field but the last, and the last.
struct LineFormats {
  // The HTML form uses the two text formats as well, so a change of width here moves the columns
  // of both.
  const char* text_mid;
  const char* text_last;
  const char* csv_mid;
  const char* csv_last;
  const char* xml;  // element name, value, element name
};

// Written before and after the fields (member lines of classes and namespaces).
struct LineFrame {
  // Text, HTML and CSV need only an opening piece, since the newline in the format of the last
  // field ends their line. XML needs a closing element too.
  const char* text;
  const char* html;
  const char* csv;
  const char* xml_open;
  const char* xml_close;
};

// N is deduced from the labels and from the values, so a label without a value does not compile.
// The compiler can't match T to the formats, though: int32_t values need %d conversions and double
// values need %f ones.
template <typename T, size_t N>
void WriteLine(Form form, const Field (&f)[N], const T (&v)[N], const LineFormats& fmt,
               const LineFrame* frame = nullptr) {
  FILE* out = gTVKOUT;
  // LOC and function point lines pass no frame and start directly with their first field.
  if (frame) {
    switch (form) {
      case Form::Text:
        fputs(frame->text, out);
        break;
      case Form::Html:
        fputs(frame->html, out);
        break;
      case Form::Csv:
        fputs(frame->csv, out);
        break;
      case Form::Xml:
        fputs(frame->xml_open, out);
        break;
    }
  }
  for (size_t i = 0; i < N; i++) {
    // The last field has a format of its own because it ends the line and, in text, is aligned to
    // the right.
    const bool last = i + 1 == N;
    switch (form) {
      case Form::Text:
        fprintf(out, last ? fmt.text_last : fmt.text_mid, f[i].text, v[i]);
        break;
      case Form::Html:
        fprintf(out, last ? fmt.text_last : fmt.text_mid, f[i].html, v[i]);
        break;
      case Form::Csv:
        fprintf(out, last ? fmt.csv_last : fmt.csv_mid, f[i].csv, v[i]);
        break;
      case Form::Xml:
        // The element name goes in twice, for the opening and the closing tag, so the XML format
        // must keep its three conversions in this order.
        fprintf(out, fmt.xml, f[i].xml, v[i], f[i].xml);
        break;
    }
  }
  if (frame && form == Form::Xml) fputs(frame->xml_close, out);
}

// The order must match the value array in LOCLine, because labels and values are paired by index
// alone.
const Field kLocFields[] = {
    {"  LOC ", "  <b>LOC</b> ", "LOC", "loc"},
    {"  eLOC ", "  <b>eLOC</b> ", "eLOC", "eloc"},
    {"  lLOC ", "  <b>lLOC</b> ", "lLOC", "lloc"},
    {"  Comment ", "  <b>Comment</b> ", "Comment", "comments"},
    {"  Lines ", "  <b>Lines</b> ", "Lines", "lines"},
};
// In text a LOC of 120 gives "  LOC 120    ", padded on the right to seven places. The closing
// line count is set to the right in eight places.
const LineFormats kLocFormats = {"%s%-7d", "%s%8d\n", "%s,%d,", "%s,%d\n", "<%s>%d</%s>\n"};

// The two function point tables differ only in their XML names. The element argument must be a
// string literal, since it is joined to the suffix at compile time: "function_point" and "_loc"
// become "function_point_loc".
#define TVK_FP_FIELDS(element)                                                                 \
  {                                                                                            \
    {"  Function Points         FP(LOC) ", "  <b>Function Points</b>         <b>FP(LOC)</b> ", \
     "FP(LOC)", element "_loc"},                                                               \
        {" FP(eLOC) ", " <b>FP(eLOC)</b> ", "FP(eLOC)", element "_eloc"},                      \
        {"FP(lLOC) ", "<b>FP(lLOC)</b> ", "FP(lLOC)", element "_lloc"},                        \
  }
// Used by FPLine, for figures that the caller has already worked out.
const Field kFPFields[] = TVK_FP_FIELDS("function_point");
// Used by FPLOCLine, which derives the figures from line counts; its XML elements start with
// "function_points".
const Field kFPLocFields[] = TVK_FP_FIELDS("function_points");
#undef TVK_FP_FIELDS
// One decimal in each form. The text and CSV widths pad the number with blanks, while XML writes
// it unpadded.
const LineFormats kFPFormats = {"%s%-7.1f", "%s%7.1f\n", "%s,%-7.1f,", "%s,%7.1f\n",
                                "<%s>%.1f</%s>\n"};

// Order public, protected, private, total, as in the value array of DataLine.
const Field kAttributeFields[] = {
    {"  Publ ", "  <b>Publ</b> ", "Publ", "public"},
    {"  Prot ", "  <b>Prot</b> ", "Prot", "protected"},
    {"  Private ", "  <b>Private</b> ", "Private", "private"},
    {"  Total ", "  <b>Total</b> ", "Total", "total"},
};
// The first three labels are copied from the attribute table, which therefore has to stay defined
// above this one. Only the XML name of the total differs: "totals" here, "total" there.
const Field kMethodFields[] = {
    kAttributeFields[0],
    kAttributeFields[1],
    kAttributeFields[2],
    {"  Total ", "  <b>Total</b> ", "Total", "totals"},
};
// The CSV piece ends in a comma, so the frame word becomes the first cell of the row.
const LineFrame kAttributeFrame = {"  Attributes ", "  <b>Attributes</b> ", "Attributes,",
                                   "<attributes>\n", "</attributes>\n"};
const LineFrame kMethodFrame = {"  Methods    ", "  <b>Methods</b>    ", "Methods,", "<methods>\n",
                                "</methods>\n"};
// Differs from the method formats only in CSV, where attribute numbers are padded to a fixed
// width.
const LineFormats kAttributeFormats = {"%s%-7d", "%s%8d\n", "%s,%7d,", "%s,%8d\n", "<%s>%d</%s>\n"};
const LineFormats kMethodFormats = {"%s%-7d", "%s%8d\n", "%s,%d,", "%s,%d\n", "<%s>%d</%s>\n"};

// A figure derived by subtraction can fall below zero; -3 is then shown as 0.
int32_t NotBelowZero(int32_t v) { return v < 0 ? 0 : v; }

// The counted constructs of the cyclomatic complexity breakdown, in order.
struct ConstructLine {
  // Pointers to members let one loop pair the switch in the settings with its counter in the
  // global data.
  int Settings::*enabled;
  int GlobalData::*count;
  // Passed to fprintf with a single int, so each format needs exactly one %d.
  const char* format;
};
// The table order is the print order. A new construct needs only a row here, provided its setting
// and counter are int members.
const ConstructLine kConstructLines[] = {
    {&Settings::cc_while, &GlobalData::local_while, "      Loops while / do        : %-6d\n"},
    {&Settings::cc_for, &GlobalData::local_for, "      Loops for / foreach     : %-6d\n"},
    {&Settings::cc_switch, &GlobalData::local_switch, "      Selection switch        : %-6d\n"},
    {&Settings::cc_case, &GlobalData::local_case, "      Selection case          : %-6d\n"},
    {&Settings::cc_if, &GlobalData::local_if, "      Conditional if / else if: %-6d\n"},
    {&Settings::cc_else, &GlobalData::local_else, "      Conditional else        : %-6d\n"},
    {&Settings::cc_question, &GlobalData::local_question,
     "      Inlined if-else ( ? : ) : %-6d\n"},
    {&Settings::cc_goto, &GlobalData::local_goto, "      goto                    : %-6d\n"},
    {&Settings::cc_or, &GlobalData::local_or, "      Logical or ( || )       : %-6d\n"},
    {&Settings::cc_and, &GlobalData::local_and, "      Logical and ( && )      : %-6d\n"},
};
// The HTML form of the and-line: the ampersands escaped so that the page stays
// well-formed (a reader sees the same text).
const char kAndLineHtml[] = "      Logical and ( &amp;&amp; )      : %-6d\n";

}  // namespace

// The kind picks the divisor: 0 for LOC, 1 for eLOC, 2 for lLOC, as FPLOCLine passes them.
double GetFP(int64_t count, int kind, const GlobalData* G) {
  // A name in no language's list has no divisor.
  if (kind < 0 || kind > 2 || !G->lang->listed) return 0.0;
  // The group is used as an index only after the listed test above, so keep that order.
  const int divisor = G->set->fp_per_loc[G->lang->group][kind];
  // With a divisor of 53, a count of 530 gives 10.0. A divisor below 1 gives 0.0 instead of a
  // division by zero.
  return divisor < 1 ? 0.0 : static_cast<double>(count) / divisor;
}

void LOCLine(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
             const GlobalData* G) {
  // The total line count is passed on as it is; only the other four figures are raised to zero.
  const int32_t v[] = {NotBelowZero(loc), NotBelowZero(eloc), NotBelowZero(lloc),
                       NotBelowZero(comments), lines};
  WriteLine(PickForm(G, "HCXT"), kLocFields, v, kLocFormats);
}

// Does not look at the function point setting, so a caller has to test it first, as the language
// summary does.
void FPLine(GlobalData* G, double fp_loc, double fp_eloc, double fp_lloc) {
  const double v[] = {fp_loc, fp_eloc, fp_lloc};
  WriteLine(PickForm(G, "HCXT"), kFPFields, v, kFPFormats);
}

void FPLOCLine(int32_t loc, int32_t eloc, int32_t lloc, const GlobalData* G) {
  if (!G->set->function_points_flag) return;
  // Each count goes with its own divisor, so the kinds 0, 1 and 2 must stay in step with the
  // column order.
  const double v[] = {GetFP(loc, 0, G), GetFP(eloc, 1, G), GetFP(lloc, 2, G)};
  WriteLine(PickForm(G, "HCXT"), kFPLocFields, v, kFPFormats);
}

void FPLOCLine(const char* name, int32_t loc, int32_t eloc, int32_t lloc, GlobalData* G) {
  // Tested here as well as in the overload below, because otherwise the name would be written with
  // no figures after it.
  if (!G->set->function_points_flag) return;
  if (name) WhichFile(name, G, 0);
  FPLOCLine(loc, eloc, lloc, G);
}

// Interface complexity is parameters plus returns, and the total adds the cyclomatic figure. With
// 3 parameters, 2 returns and a cyclomatic 5, the interface is 5 and the total 10. The interface
// sum gets an element of its own only in XML.
void ComplexLine(int32_t params, int32_t returns, int32_t cyclo, const GlobalData* G) {
  if (!G->set->complexity_flag) return;
  const int32_t iface = params + returns;
  const int32_t total = iface + cyclo;
  switch (PickForm(G, "HCXT")) {
    case Form::Text:
      fprintf(gTVKOUT, "  Complexity   Param %-7d Return %-6d Cyclo Vg %-7d Total %8d\n", params,
              returns, cyclo, total);
      break;
    case Form::Html:
      fprintf(gTVKOUT,
              "  <b>Complexity</b>   <b>Param</b> %-7d <b>Return</b> %-6d <b>Cyclo Vg</b> %-7d "
              "<b>Total</b> %8d\n",
              params, returns, cyclo, total);
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "Param,%d,Return,%d,Cyclo Vg,%d,Total,%d\n", params, returns, cyclo, total);
      break;
    case Form::Xml:
      fprintf(gTVKOUT,
              "<parameters>%d</parameters>\n<returns>%d</returns>\n"
              "<interface_complexity>%d</interface_complexity>\n"
              "<cyclomatic_complexity>%d</cyclomatic_complexity>\n"
              "<total_complexity>%d</total_complexity>\n",
              params, returns, iface, cyclo, total);
      break;
  }
}

// The total is summed here, so callers pass just the three access levels, in the order of the
// labels.
void DataLine(int32_t pub, int32_t prot, int32_t priv, const GlobalData* G) {
  const int32_t v[] = {pub, prot, priv, pub + prot + priv};
  WriteLine(PickForm(G, "HXCT"), kAttributeFields, v, kAttributeFormats, &kAttributeFrame);
}

void MethodLine(int32_t pub, int32_t prot, int32_t priv, const GlobalData* G) {
  const int32_t v[] = {pub, prot, priv, pub + prot + priv};
  WriteLine(PickForm(G, "HXCT"), kMethodFields, v, kMethodFormats, &kMethodFrame);
}

void ClassFuncLine(int32_t classes, int32_t functions, GlobalData* G) {
  // With no classes the average is 0.0, which avoids a division by zero; 9 functions in 2 classes
  // give 4.50.
  const double avg = classes != 0 ? static_cast<double>(functions) / classes : 0.0;
  switch (PickForm(G, "HXCT")) {
    case Form::Text:
      fprintf(gTVKOUT, "%s%-10d%s%-6d%s%6.2f\n", "  Total Classses ", classes, "  Total Functions ",
              functions, "  Avg Func/Class ", avg);
      break;
    case Form::Html:
      fprintf(gTVKOUT, "%s%-10d%s%-6d%s%6.2f\n", "  <b>Total Classses</b> ", classes,
              "  <b>Total Functions</b> ", functions, "  <b>Avg Func/Class</b> ", avg);
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "%s,%d,%s,%d,%s,%6.2f\n", "Total Classses", classes, "Total Functions",
              functions, "Avg Func/Class", avg);
      break;
    case Form::Xml:
      fprintf(gTVKOUT,
              "<total_classes>%d</total_classes>\n<total_functions>%d</total_functions>\n"
              "<average_methods_per_class>%.2f</average_methods_per_class>\n",
              classes, functions, avg);
      break;
  }
}

// Prints only when both settings are on and the figure is at least 2. A figure of 1 is just the
// function base, so there would be nothing to break down.
void ComplexDetails(int32_t cyclo, const GlobalData* G) {
  if (!G->set->complexity_flag || !G->set->cyclo_detail_flag || cyclo < 2) return;
  // Not in CSV; an XML report never reaches the per-function lines.
  const Form form = PickForm(G, "HCXT");
  if (form == Form::Csv || form == Form::Xml) return;
  const bool html = form == Form::Html;
  fputs(html ? "    <B>Cyclomatic Complexity Vg Detail</B>\n"
             : "    Cyclomatic Complexity Vg Detail\n",
        gTVKOUT);
  // The base of 1 is a constant that belongs to each function, not a counter.
  fputs("      Function Base           : 1\n", gTVKOUT);
  for (const ConstructLine& c : kConstructLines) {
    const int n = G->*c.count;
    // A construct that is switched off is left out even if it was counted, and so is one that
    // never occurred.
    if (!(G->set->*c.enabled) || n <= 0) continue;
    // The row is recognised by its settings member and not by its position, so the table can be
    // reordered freely.
    const bool and_line = c.enabled == &Settings::cc_and;
    fprintf(gTVKOUT, html && and_line ? kAndLineHtml : c.format, n);
  }
}
