// Per-file function summary and the verbose metrics report.
#include <cstring>
#include <string>

#include "core/core.h"
#include "report/report.h"

namespace {

// A label in bold: "  Label text:" and what follows the colon (a blank, or
// nothing) stays outside the bold.
std::string Bold(const char* label) {
  // Searches for the last colon, so an earlier colon in the label would stay inside the bold part.
  // Without a colon the whole label after its indent becomes bold.
  const char* colon = strrchr(label, ':');
  const size_t end = colon ? static_cast<size_t>(colon - label) + 1 : strlen(label);
  // Keeps the first two characters as the indent, so a label must have at least two characters
  // before its end. For example, "  LOC: " becomes "  <b>LOC:</b> ".
  return std::string(label, 2) + "<b>" + std::string(label + 2, end - 2) + "</b>" + (label + end);
}

// Writes a label in its text form, or bold in HTML (or the given HTML form).
void PutLabel(bool html, const char* label, const char* html_label = nullptr) {
  // The text form ignores html_label, so a caller can pass both forms without testing which one is
  // in use. The override serves labels whose bold part Bold would not place as wanted.
  if (!html) {
    fputs(label, gTVKOUT);
  } else if (html_label) {
    fputs(html_label, gTVKOUT);
  } else {
    fputs(Bold(label).c_str(), gTVKOUT);
  }
}

// A section title of the text and HTML forms, centred.
void SectionTitle(const char* title, bool html, const GlobalData* G) {
  // SectionTitleOpen and the closing tags below form a pair around the centred title; both depend
  // on the same flag, so the markup stays balanced.
  if (html) SectionTitleOpen(G);
  Center(title);
  if (html) fputs("</font></b>", gTVKOUT);
}

// ---- File function summary ----

// The figures of the file's functions.
enum Figure { kLoc, kEloc, kLloc, kComments, kParams, kReturns, kCyclo, kInter, kTotal, kFigures };

// A snapshot of one file's figures, taken once and then only read by the text, CSV and XML
// writers, so all three forms report the same numbers.
struct FunctionFigures {
  int32_t count;
  int64_t sum[kFigures];
  int64_t max[kFigures];  // no maximum of comments
  float avg[kFigures];    // single precision
  // Indexed 0 to 2 for LOC, eLOC and lLOC. The writers use the same index for their first three
  // labels, so those tables must keep this order.
  double fp[3];
};

// Needs at least one function, because the count is the divisor of every average.
// ShowFileFunctionSummary returns before calling it when the count is below 1.
FunctionFigures FileFunctionFigures(const GlobalData* G) {
  FunctionFigures f = {};
  f.count = I32(G->function_begin_count);
  // Interface complexity is parameters plus returns, and total complexity adds the cyclomatic sum.
  // With 6 parameters, 4 returns and a cyclomatic sum of 9, the last two entries are 10 and 19.
  const int64_t sums[kFigures] = {
      G->func_sums[0],     G->func_sums[1],      G->func_sums[2],
      G->func_sums[3],     G->file_params_sum,   G->file_returns_sum,
      G->file_cyclo_sum,   G->file_params_sum + G->file_returns_sum,
      G->file_cyclo_sum + G->file_params_sum + G->file_returns_sum};
  // The interface entry adds the parameter and return maxima, which may come from different
  // functions: 5 and 4 give 9. The total entry is a maximum held on its own, not a sum of the
  // others. The 0 fills the place of comments to keep the positions aligned.
  const int64_t maxima[kFigures] = {G->func_loc_max,        G->func_eloc_max,
                                    G->func_lloc_max,       0,
                                    G->file_params_max,     G->file_returns_max,
                                    G->file_cyclo_max,      G->file_params_max + G->file_returns_max,
                                    G->file_complexity_max};
  for (int i = 0; i < kFigures; i++) {
    f.sum[i] = sums[i];
    f.max[i] = maxima[i];
    // Converting before the division keeps the fraction: a sum of 10 over 4 functions gives 2.5,
    // not 2.
    f.avg[i] = static_cast<float>(I32(sums[i])) / static_cast<float>(f.count);
  }
  f.fp[0] = G->fp_loc;
  f.fp[1] = G->fp_eloc;
  f.fp[2] = G->fp_lloc;
  return f;
}

// One line of a maximum and the average of the same figure.
struct MaxAvgLine {
  const char* max_label;
  const char* avg_label;
  Figure figure;
};

// The row order here is the order of printing. These rows appear in every text or HTML summary,
// unlike the complexity rows in the next table.
const MaxAvgLine kSizeLines[] = {
    {"  Max Function LOC ......: ", "  Average Function LOC ..: ", kLoc},
    {"  Max Function eLOC .....: ", "  Average Function eLOC .: ", kEloc},
    {"  Max Function lLOC .....: ", "  Average Function lLOC .: ", kLloc},
};
// Printed only when complexity_flag is set. Interface complexity comes before cyclomatic here, the
// reverse of the enum order, which is harmless because each row names its own figure.
const MaxAvgLine kComplexityLines[] = {
    {"  Max Function Parameters: ", "  Avg Function Parameters: ", kParams},
    {"  Max Function Returns ..: ", "  Avg Function Returns ..: ", kReturns},
    {"  Max Interface Complex. : ", "  Avg Interface Complex. : ", kInter},
    {"  Max Cyclomatic Complex.: ", "  Avg Cyclomatic Complex.: ", kCyclo},
    {"  Max Total Complexity ..: ", "  Avg Total Complexity ..: ", kTotal},
};

const char kSummarySeparator[] =
    "       ------     -----     -----     ------     ------     -----       ";

// Taking the array by reference lets the compiler deduce its length, so a table can gain rows
// without a count to update. A plain pointer would not match this parameter.
template <size_t N>
void MaxAvgLines(bool html, const FunctionFigures& f, const MaxAvgLine (&lines)[N]) {
  for (const MaxAvgLine& l : lines) {
    PutLabel(html, l.max_label);
    // No newline here: the average completes the same line.
    fprintf(gTVKOUT, "%10d", I32(f.max[l.figure]));
    PutLabel(html, l.avg_label);
    fprintf(gTVKOUT, "%10.2f\n", f.avg[l.figure]);
  }
}

// Serves both the text and the HTML form. The numbers and layout are shared, and the flag changes
// only the labels and the title markup.
void FunctionSummaryText(bool html, const FunctionFigures& f, const GlobalData* G) {
  WriteRule('-');
  SectionTitle("~~ File Functional Summary ~~", html, G);
  fputs("\n", gTVKOUT);
  PutLabel(html, "  File Function Count....: ");
  fprintf(gTVKOUT, "%10d\n", f.count);
  // Row i pairs a line total with fp[i], so the rows must stay in the order LOC, eLOC, lLOC.
  static const struct {
    const char* total;
    const char* points;
    Figure figure;
  } kTotals[] = {
      {"  Total Function LOC.....: ", "  Total Function Pts LOC : ", kLoc},
      {"  Total Function eLOC....: ", "  Total Function Pts eLOC: ", kEloc},
      {"  Total Function lLOC....: ", "  Total Function Pts lLOC: ", kLloc},
  };
  for (int i = 0; i < 3; i++) {
    PutLabel(html, kTotals[i].total);
    // A blank plus nine digits fills the same ten columns as %10d for values up to nine digits,
    // and still leaves a gap before a longer one.
    fprintf(gTVKOUT, " %9d", I32(f.sum[kTotals[i].figure]));
    PutLabel(html, kTotals[i].points);
    fprintf(gTVKOUT, "%10.1f\n", f.fp[i]);
  }
  PutLabel(html, "  Total Function Params .: ");
  fprintf(gTVKOUT, "%10d", I32(f.sum[kParams]));
  PutLabel(html, "  Total Function Return .: ");
  fprintf(gTVKOUT, "%10d\n", I32(f.sum[kReturns]));
  PutLabel(html, "  Total Cyclo Complexity : ");
  fprintf(gTVKOUT, "%10d", I32(f.sum[kCyclo]));
  PutLabel(html, "  Total Function Complex.: ");
  fprintf(gTVKOUT, "%10d\n", I32(f.sum[kTotal]));
  fprintf(gTVKOUT, "  %s\n", kSummarySeparator);
  MaxAvgLines(html, f, kSizeLines);
  // The parameter, return and complexity totals above are printed regardless of this flag; it
  // controls only the maximum and average lines of complexity.
  if (!G->set->complexity_flag) return;
  fprintf(gTVKOUT, "  %s\n", kSummarySeparator);
  MaxAvgLines(html, f, kComplexityLines);
}

void FunctionSummaryCsv(const FunctionFigures& f) {
  // The loops below depend on positions in this table: 0 to 2 are the sizes, 3 is comments, 4 to 7
  // are the next figures and 8 is the total. Reordering it means changing those loops too.
  static const struct {
    const char* label;
    Figure figure;
  } kSums[] = {{"LOC", kLoc},           {"eLOC", kEloc},           {"lLOC", kLloc},
               {"Comments", kComments}, {"Parameters", kParams},   {"Returns", kReturns},
               {"Cyclo Complex", kCyclo}, {"Inter Complex", kInter}, {"Total Complex", kTotal}};
  FILE* out = gTVKOUT;
  fputs("File Functional Summary\n", out);
  fprintf(out, "%s,%d\n", "Functions", f.count);
  // Each entry ends with a comma because the function points continue the same row; the last of
  // them ends the line.
  for (const auto& s : kSums) fprintf(out, "%s,%d,", s.label, I32(f.sum[s.figure]));
  fprintf(out, "Func Pts(LOC),%10.1f,", f.fp[0]);
  fprintf(out, "Func Pts(eLOC),%10.1f,", f.fp[1]);
  fprintf(out, "Func Pts(lLOC),%10.1f\n", f.fp[2]);

  fputs("File Functional Maximum Summary\n", out);
  for (int i = 0; i < 3; i++) fprintf(out, "%s,%d,", kSums[i].label, I32(f.max[kSums[i].figure]));
  // Comments have no maximum, so two empty cells stand in for their label and value. This keeps
  // Parameters and the later figures in the same columns as in the totals row.
  fputs(",,", out);
  for (int i = 4; i < 8; i++) fprintf(out, "%s,%d,", kSums[i].label, I32(f.max[kSums[i].figure]));
  fprintf(out, "%s,%d\n", "Total Complex", I32(f.max[kTotal]));

  fputs("File Functional Average Summary\n", out);
  for (int i = 0; i < 9; i++) {
    // The average row includes comments, so it needs no empty cells. Index 8 is the last entry and
    // takes the format that ends the line instead of adding a comma.
    fprintf(out, i < 8 ? "%s,%10.2f," : "%s,%10.2f\n", kSums[i].label, f.avg[kSums[i].figure]);
  }
}

void FunctionSummaryXml(const FunctionFigures& f) {
  // One table supplies the element names of all three groups, so a figure has the same name under
  // totals, maximums and average.
  static const struct {
    const char* element;
    Figure figure;
  } kElements[] = {{"LOC", kLoc},
                   {"eLOC", kEloc},
                   {"lLOC", kLloc},
                   {"comments", kComments},
                   {"parameters", kParams},
                   {"returns", kReturns},
                   {"cyclomatic_complexity", kCyclo},
                   {"interface_complexity", kInter},
                   {"total_complexity", kTotal}};
  // In the order of fp, since the loop below uses one index for both the name and the value.
  static const char* const kPoints[] = {"function_points_loc", "function_points_eloc",
                                        "function_points_lloc"};
  FILE* out = gTVKOUT;
  fputs("<file_function_summary>\n<file_function_totals>\n", out);
  fprintf(out, "<functions>%d</functions>\n", f.count);
  for (const auto& e : kElements) {
    fprintf(out, "<%s>%d</%s>\n", e.element, I32(f.sum[e.figure]), e.element);
  }
  for (int i = 0; i < 3; i++) fprintf(out, "<%s>%10.1f</%s>\n", kPoints[i], f.fp[i], kPoints[i]);
  fputs("</file_function_totals>\n<file_function_maximums>\n", out);
  for (const auto& e : kElements) {
    // The stored maximum of comments is only a filler 0, so the element is left out rather than
    // reported as a real value.
    if (e.figure == kComments) continue;
    fprintf(out, "<%s>%d</%s>\n", e.element, I32(f.max[e.figure]), e.element);
  }
  fputs("</file_function_maximums>\n<file_function_average>\n", out);
  for (const auto& e : kElements) {
    // The comments average is computed but has no element here, while the CSV form does print it.
    if (e.figure == kComments) continue;
    fprintf(out, "<%s>%10.2f</%s>\n", e.element, f.avg[e.figure], e.element);
  }
  fputs("</file_function_average>\n</file_function_summary>\n", out);
}

// ---- Verbose metrics ----

struct VerboseFigures {
  int64_t eloc, lloc, logical, physical, chars_per_line;
  // Tells an unavailable line percentage from a true zero; VerboseXml writes the two differently.
  bool has_logical;
  float loc_pct, eloc_pct, comment_pct, blank_pct, code_pct, white_pct;
};

VerboseFigures Verbose(const GlobalData* G) {
  // Zeroing everything first means that percentages skipped by the tests below stay 0.
  VerboseFigures v = {};
  // Lines holding just a brace or a parenthesis are taken off: 100 lines of code with 20 brace
  // lines and 5 parenthesis lines give an eLOC of 75.
  v.eloc = G->loc_count - G->brace_lines - G->paren_lines;
  v.lloc = G->statement_count - G->for_header_count;
  // Built from the three line classes, while physical is the line counter itself, so the two
  // totals need not be equal. With 100 code, 30 blank and 20 comment lines, logical is 150.
  v.logical = G->loc_count + G->blank_count + G->comment_count;
  v.physical = G->line_no;
  const int64_t nonblank = G->comment_count + G->loc_count;
  const int64_t code_chars = G->char_count - G->white_count;
  // The test avoids a division by zero for input without code or comment lines. The division drops
  // the fraction: 1000 characters, 200 of them white, over 120 nonblank lines give 800 / 120 = 6.
  v.chars_per_line = nonblank < 1 ? 0 : code_chars / nonblank;
  v.has_logical = v.logical > 0;
  // The whole must not be zero; both groups of calls below are guarded for that. The conversion to
  // float comes before the division, so the fraction survives.
  auto pct = [](int64_t part, int64_t whole) {
    return static_cast<float>(I32(part)) / static_cast<float>(I32(whole)) * 100.0f;
  };
  // All four use the logical lines as their base. For 100 code lines, an eLOC of 75, 20 comments
  // and 30 blanks out of 150, they print as 66.7, 50.0, 13.3 and 20.0. Code, comment and blank
  // make up the whole; eLOC is a part of code.
  if (v.has_logical) {
    v.loc_pct = pct(G->loc_count, v.logical);
    v.eloc_pct = pct(v.eloc, v.logical);
    v.comment_pct = pct(G->comment_count, v.logical);
    v.blank_pct = pct(G->blank_count, v.logical);
  }
  // The two shares are complementary: 200 white characters out of 1000 give 80.0 for code and 20.0
  // for white.
  if (G->char_count > 0) {
    v.code_pct = pct(code_chars, G->char_count);
    v.white_pct = pct(G->white_count, G->char_count);
  }
  return v;
}

// A section head of the verbose table: dashes, the name, dashes.
std::string VerboseHead(bool html, const char* left, const char* name, const char* right,
                        const GlobalData* G) {
  // The text form has no markup, so the caller's field width applies to the visible characters.
  if (!html) return StrPrintf("  %s %s %s", left, name, right);
  // The escaped colour is a temporary string that lives until the end of this full expression, so
  // its c_str() is valid while StrPrintf formats.
  return StrPrintf("  <b>%s <font color=\"%s\">%s</font> %s</b>", left,
                   HTML_esc(G->set->html_header_color, true).c_str(), name, right);
}

// Prints two columns by alternating calls: a left field leaves the line open and the right field
// after it ends the line. Adding or removing a single field shifts every later pair, so rows must
// be changed as left and right together.
void VerboseTable(bool html, const GlobalData* G) {
  const VerboseFigures v = Verbose(G);
  FILE* out = gTVKOUT;
  // Left fields: a head, one value, or two values.
  auto head = [&](const char* left, const char* name, const char* right) {
    // The width is a minimum, so a longer head is not cut. Markup counts towards it, although a
    // browser does not show the tags.
    fprintf(out, "%-36s", VerboseHead(html, left, name, right, G).c_str());
  };
  auto one = [&](const char* label, int64_t a, const char* html_label = nullptr) {
    PutLabel(html, label, html_label);
    // In text form a 25-character label plus 12 digits makes 37 columns, the same as the two-value
    // fields and the heads, which keeps the right column aligned.
    fprintf(out, "%12d", I32(a));
  };
  auto two = [&](const char* label, int64_t a, int64_t b) {
    PutLabel(html, label);
    // Six digits, a comma and five digits again fill 12 columns, as in the single-value field.
    fprintf(out, "%6d,%5d", I32(a), I32(b));
  };
  // Right fields: a label and its values in the given format.
  auto pair = [&](const char* label, int64_t a, int64_t b) {
    PutLabel(html, label);
    // The right-hand labels end at the colon without a blank, so the values take 13 columns: 6, a
    // comma and 6.
    fprintf(out, "%6d,%6d\n", I32(a), I32(b));
  };
  auto triple = [&](const char* label, int64_t a, int64_t b, int64_t c) {
    PutLabel(html, label);
    // Three values share the same 13 columns as 6, 3 and 2 digits with two commas. A larger number
    // is printed in full and widens the line.
    fprintf(out, "%6d,%3d,%2d\n", I32(a), I32(b), I32(c));
  };
  auto percents = [&](const char* label, float a, float b) {
    PutLabel(html, label);
    // Each percentage takes five columns and its sign, so the pair also fills 13 columns; the
    // doubled sign prints a single one.
    fprintf(out, "%5.1f%%,%5.1f%%\n", a, b);
  };

  fputs("\n", out);
  head("---------------", "LOC", "---------------");
  pair("  case, break .........:", G->case_count, G->break_count);
  one("  Lines of Code (LOC) .: ", G->loc_count);
  pair("  if, else ............:", G->if_count, G->else_count);
  one("  Lines of just { or } : ", G->brace_lines);
  pair("  goto, return ........:", G->goto_count, G->return_count);
  one("  Lines of just (or)   : ", G->paren_lines, "  <b>Lines of just ( or ) :</b> ");
  triple("  exit, _exit, abort ..:", G->exit_count, G->_exit_count, G->abort_count);
  one("  Effective LOC (eLOC) : ", v.eloc);
  triple("  macros, struct, union:", G->macro_count, G->struct_count, G->union_count);
  one("  Code Statement (lLOC): ", v.lloc);
  pair("  class, interface ....:", G->class_count, G->interface_count);
  head("--------------", "Lines", "--------------");
  pair("  template, friend ....:", G->template_count, G->friend_count);
  one("  Blank Lines .........: ", G->blank_count);
  pair("  namespace, package ..:", G->namespace_count, G->package_count);
  one("  Comment Lines .......: ", G->comment_count);
  // Without any function the line shows the inline count alone; otherwise it shows all three
  // counts. Both branches end the line and fill the same width, so the left column continues
  // normally.
  if (G->function_count < 1) {
    PutLabel(html, "  inline ..............:");
    fprintf(out, " %12d\n", I32(G->inline_count));
  } else {
    triple("  func, virtual, inline:", G->function_count, G->virtual_count, G->inline_count);
  }
  one("  Total Logical Lines .: ", v.logical);
  pair("  Memory alloc, free ..:", G->alloc_count, G->free_count);
  one("  Total Physical Lines : ", v.physical);
  pair("  Memory new, delete ..:", G->new_count, G->delete_count);
  head("------------", "Key Words", "------------");
  // A right-hand head, so it is written without padding and ends the line, unlike the heads made
  // by the lambda.
  fprintf(out, "%s\n", VerboseHead(html, "-------------", "Analysis", "------------", G).c_str());
  one("  Literal Strings .....: ", G->string_count, "  <b>Literal Strings</b> .....: ");
  // This label has no blank after its colon, so the number below takes 13 columns instead of 12 to
  // end at the same place.
  PutLabel(html, "  Continuation Lines \\.:", "  <b>Continuation Lines \\</b>.:");
  fprintf(out, "%13d\n", I32(G->continuation_count));
  one("  Preprocessor Lines #.: ", G->preprocessor_count);
  pair("  Paren Count (,) .....:", G->open_paren_count, G->close_paren_count);
  two("  #include, import ....: ", G->include_count, G->import_count);
  pair("  Brace Count {,} .....:", G->openbrace_count, G->closebrace_count);
  two("  #define, typedef ....: ", G->define_count, G->typedef_count);
  pair("  Bracket Count [,] ...:", G->open_bracket_count, G->close_bracket_count);
  two("  const, enum .........: ", G->const_count, G->enum_count);
  // Mixes a derived value with a plain counter: the average of non-white characters per nonblank
  // line, then the notice total.
  pair("  Chars/NBLine, Notices:", v.chars_per_line, G->notice_total);
  two("  do, while ...........: ", G->do_count, G->while_count);
  percents("  Code, eCode Lines ...:", v.loc_pct, v.eloc_pct);
  two("  switch, default .....: ", G->switch_count, G->default_count);
  percents("  Comment, Blank Lines :", v.comment_pct, v.blank_pct);
  one("  for .................: ", G->for_count);
  percents("  Characters, Spaces ..:", v.code_pct, v.white_pct);
}

// Writes one report element, using the same derived values as the table. The project argument
// changes only the name; the figures are whatever the counters in G hold at the time of the call.
void VerboseXml(const GlobalData* G, int project) {
  const VerboseFigures v = Verbose(G);
  FILE* out = gTVKOUT;
  auto e = [&](const char* name, int64_t value) {
    fprintf(out, "<%s>%d</%s>\n", name, I32(value), name);
  };
  auto ef = [&](const char* name, float value) {
    fprintf(out, "<%s>%.1f</%s>\n", name, value, name);
  };
  // The line percentages: the integer 0 when there is no logical line.
  auto line_pct = [&](const char* name, float value) {
    // With logical lines a share is written with one decimal, such as 66.7 or 0.0; without them
    // the element holds a plain 0. Readers of the report must accept both forms.
    if (v.has_logical) {
      ef(name, value);
    } else {
      e(name, 0);
    }
  };
  fputs("<report>\n", out);
  fputs(project ? "<name>Total Verbose Metrics</name>\n" : "<name>File Verbose Metrics</name>\n",
        out);
  e("loc_count", G->loc_count);
  e("braceline_count", G->brace_lines);
  e("parenline_count", G->paren_lines);
  e("eLOC_count", v.eloc);
  e("lLOC_count", v.lloc);
  e("comment_lines_count", G->comment_count);
  e("blank_lines_count", G->blank_count);
  e("total_logical_lines_count", v.logical);
  e("total_physical_lines_count", v.physical);
  line_pct("loc_percent_logical_lines", v.loc_pct);
  line_pct("eloc_percent_logical_lines", v.eloc_pct);
  line_pct("comment_line_percentage_logical_lines", v.comment_pct);
  line_pct("blank_line_percentage_logical_lines", v.blank_pct);
  e("chars_per_nonblank_line", v.chars_per_line);
  // Pairs each element name with a pointer to the counter it reports, so a new counter needs just
  // one row. The row order is the order of the elements in the report.
  static const struct {
    const char* name;
    int64_t DisplayBlock::*count;
  } kCounts[] = {
      {"namespace_count", &DisplayBlock::namespace_count},
      {"package_count", &DisplayBlock::package_count},
      {"class_count", &DisplayBlock::class_count},
      {"interface_count", &DisplayBlock::interface_count},
      {"functions_count", &DisplayBlock::function_count},
      {"virtual_function_count", &DisplayBlock::virtual_count},
      {"inline_function_count", &DisplayBlock::inline_count},
      {"template_count", &DisplayBlock::template_count},
      {"friend_count", &DisplayBlock::friend_count},
      {"macros_count", &DisplayBlock::macro_count},
      {"struct_count", &DisplayBlock::struct_count},
      {"union_count", &DisplayBlock::union_count},
      {"memory_alloc_count", &DisplayBlock::alloc_count},
      {"memory_free_count", &DisplayBlock::free_count},
      {"memory_new_count", &DisplayBlock::new_count},
      {"memory_delete_count", &DisplayBlock::delete_count},
      {"literal_strings_count", &DisplayBlock::string_count},
      {"continuation_lines_count", &DisplayBlock::continuation_count},
      {"preprocessor_lines_count", &DisplayBlock::preprocessor_count},
      {"include_count", &DisplayBlock::include_count},
      {"import_count", &DisplayBlock::import_count},
      {"define_count", &DisplayBlock::define_count},
      {"typedef_count", &DisplayBlock::typedef_count},
      {"const_count", &DisplayBlock::const_count},
      {"enum_count", &DisplayBlock::enum_count},
      {"open_bracket_count", &DisplayBlock::open_bracket_count},
      {"close_bracket_count", &DisplayBlock::close_bracket_count},
      {"open_brace_count", &DisplayBlock::openbrace_count},
      {"close_brace_count", &DisplayBlock::closebrace_count},
      {"open_paren_count", &DisplayBlock::open_paren_count},
      {"close_paren_count", &DisplayBlock::close_paren_count},
      {"do_count", &DisplayBlock::do_count},
      {"while_count", &DisplayBlock::while_count},
      {"switch_count", &DisplayBlock::switch_count},
      {"default_count", &DisplayBlock::default_count},
      {"for_count", &DisplayBlock::for_count},
      {"case_count", &DisplayBlock::case_count},
      {"break_count", &DisplayBlock::break_count},
      {"if_count", &DisplayBlock::if_count},
      {"else_count", &DisplayBlock::else_count},
      {"goto_count", &DisplayBlock::goto_count},
      {"return_count", &DisplayBlock::return_count},
      {"exit_count", &DisplayBlock::exit_count},
      {"_exit_count", &DisplayBlock::_exit_count},
      {"abort_count", &DisplayBlock::abort_count},
  };
  // The pointers belong to DisplayBlock, so applying them to G relies on GlobalData deriving from
  // that type.
  for (const auto& c : kCounts) e(c.name, G->*c.count);
  // These two bypass line_pct because they depend on characters, not lines; with no characters
  // they are written as 0.0.
  ef("characters_percent", v.code_pct);
  ef("spaces_percent", v.white_pct);
  e("quality_notice_count", G->notice_total);
  fputs("</report>\n", out);
}

}  // namespace

void ShowFileFunctionSummary(GlobalData* G) {
  // The count test also protects the averages from a zero divisor. With list_functions_flag set
  // nothing is written, not even a heading.
  if (G->function_begin_count < 1 || G->set->list_functions_flag) return;
  const FunctionFigures f = FileFunctionFigures(G);
  switch (PickForm(G, "HXCT")) {
    case Form::Html:
      FunctionSummaryText(true, f, G);
      break;
    case Form::Xml:
      FunctionSummaryXml(f);
      break;
    case Form::Csv:
      FunctionSummaryCsv(f);
      break;
    case Form::Text:
      FunctionSummaryText(false, f, G);
      break;
  }
}

void ShowVerbose(GlobalData* G, int project) {
  // CSV is not among the letters passed here and has no branch below: a result other than XML or
  // HTML is written as text.
  const Form form = PickForm(G, "HXT");
  if (form == Form::Xml) {
    // The XML report carries its own name element, so it returns before the rule and the title are
    // written.
    VerboseXml(G, project);
    return;
  }
  // Text and HTML share the remaining path. This flag must reach both the title and the table, or
  // their markup would not match.
  const bool html = form == Form::Html;
  fputs("\n", gTVKOUT);
  WriteRule('-');
  SectionTitle(project ? "~~ Project Keywords and Metrics ~~" : "~~ File Keywords and Metrics ~~",
               html, G);
  VerboseTable(html, G);
}
