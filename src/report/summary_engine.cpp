// The shared engine of the project summaries: record figures, the walk,
// statistics tables, XML statistics, CSV summary rows and the front end.
#include "report/summary_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/core.h"

namespace summary {

namespace {

const char kStatsSeparator[] =
    "       ------     -----     -----     ------     ------     -----       ";
const char kNestedNote[] = "Parent LOC Metrics Include Nested LOC Metrics";

// A value of the statistics as it is printed: an integer ("%d") or a double.
struct Shown {
  // Tells which of the two values holds; Int and Dbl set the other one to zero. Printing code must
  // test it before choosing a conversion.
  bool integer;
  int32_t i;
  double d;
};
Shown Int(int64_t v) { return {true, I32(v), 0.0}; }
Shown Dbl(double v) { return {false, 0, v}; }

// With single set, both operands are rounded to float before the division, which can change the
// printed digits of large sums: 16777217 over 1 gives 16777216. A count of zero or less gives 0.
double Average(int64_t sum, int64_t count, bool single) {
  if (count <= 0) return 0.0;
  if (single) return static_cast<float>(sum) / static_cast<float>(count);
  return static_cast<double>(sum) / static_cast<double>(count);
}

// The aggregate decides the type: counts, sums and extremes are integers, averages and function
// points are doubles. For the two function point aggregates, fig is an index into fp (0 LOC, 1
// eLOC, 2 lLOC) and not a figure id.
Shown ValueOf(const SummaryStats& s, Val v, bool single) {
  switch (v.agg) {
    case Agg::Count:
      return Int(s.count);
    case Agg::Nested:
      return Int(s.nested);
    case Agg::Sum:
      return Int(s.sum[v.fig]);
    case Agg::Max:
      return Int(s.max[v.fig]);
    case Agg::Min:
      return Int(s.min[v.fig]);
    case Agg::Avg:
      return Dbl(Average(s.sum[v.fig], s.count, single));
    case Agg::FpSum:
      return Dbl(s.fp[v.fig]);
    case Agg::FpAvg:
      // Handled by the return below the switch, which divides in double whatever single says.
      break;
  }
  return Dbl(static_cast<double>(s.count) > 0.0 ? s.fp[v.fig] / static_cast<double>(s.count)
                                                : 0.0);
}

// "  Label ...: " becomes "  <b>Label ...:</b> ": bold from after the two
// leading blanks to the colon.
std::string HtmlLabel(const char* label) {
  std::string s = label;
  const size_t colon = s.find(':');
  if (colon == std::string::npos || s.compare(0, 2, "  ") != 0) return s;
  // The closing tag goes in first; inserting at position 2 before that would shift the colon and
  // make its position stale. Text behind the colon, such as the conversion of a right item, stays
  // outside the bold part.
  s.insert(colon + 1, "</b>");
  s.insert(2, "<b>");
  return s;
}

// Whether the last conversion of a printf format takes a double.
bool FloatConversion(const std::string& format) {
  const size_t at = format.rfind('%');
  if (at == std::string::npos) return false;
  // Skips flags, width and precision to reach the conversion letter: "%10.2f" stops at f and is a
  // double, "%10d" stops at d and is not. A length modifier would stop the scan too, so the
  // formats must do without one.
  const size_t conv = format.find_first_not_of("-+ #0123456789.", at + 1);
  return conv != std::string::npos && strchr("fFeEgG", format[conv]) != nullptr;
}

std::string LabelOf(const StatItem& item, bool html) {
  if (!html) return item.label;
  // An item's own HTML text replaces the whole label, so for a right item it must bring its
  // conversion along.
  return item.html ? std::string(item.html) : HtmlLabel(item.label);
}

// Text has one switch for the whole table. HTML has its own switch, and the values listed in
// html_double are exempt from it. The other forms use double.
bool Single(Form form, Val v, const Precision& p) {
  if (form == Form::Text) return p.text_single;
  if (form != Form::Html || !p.html_single) return false;
  return std::find(p.html_double.begin(), p.html_double.end(), v) == p.html_double.end();
}

}  // namespace

// ---- Record figures ----

int32_t TruncCount(float count) {
  // Truncation toward zero; a count beyond the 32-bit range (or not a number)
  // is not a count.
  if (!(count > -2147483648.0f && count < 2147483648.0f)) return 0;
  // The value now lies strictly inside the 32-bit range, so the cast is defined: 2.9 gives 2 and
  // -2.9 gives -2. A NaN fails both comparisons above and has already returned 0.
  return static_cast<int32_t>(count);
}

// Accepts a name by its first character alone; the tilde lets destructor names through. An empty
// name fails, since its first character is the terminator. The explicit ranges make the result
// independent of the locale.
bool IsItemName(const char* name) {
  if (!name) return false;
  const char c = name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '~';
}

// Overwrites the four derived slots from the basic ones. Interface complexity must be formed
// before the total that uses it: 2 parameters, 1 return and a cyclomatic complexity of 4 give 3,
// then 7.
void Derive(double* v) {
  v[kIface] = v[kParams] + v[kReturns];
  v[kTotalCx] = v[kIface] + v[kCyclo];
  v[kMethods] = v[kPubMethods] + v[kProtMethods] + v[kPrivMethods];
  v[kAttrs] = v[kPubAttrs] + v[kProtAttrs] + v[kPrivAttrs];
}

Figures RecordFigures(const NodeData* rec) {
  Figures f{};
  int64_t* v = f.v;
  v[kLoc] = rec->loc;
  v[kEloc] = rec->eloc;
  v[kLloc] = rec->lloc;
  v[kComments] = rec->comments;
  v[kBlanks] = rec->blanks;
  v[kLines] = rec->lines;
  v[kCyclo] = rec->cyclo;
  v[kParams] = static_cast<int32_t>(rec->params);  // its low 32 bits
  v[kReturns] = rec->returns;
  v[kPubMethods] = rec->public_methods;
  v[kProtMethods] = rec->protected_methods;
  v[kPrivMethods] = rec->private_methods;
  v[kPubAttrs] = rec->public_attributes;
  v[kProtAttrs] = rec->protected_attributes;
  v[kPrivAttrs] = rec->private_attributes;
  v[kClasses] = rec->nested;
  v[kFuncs] = TruncCount(rec->func_count);
  // The same formulas as in Derive, here on integers. A change to one has to be made in the other,
  // or item figures and CSV rows would disagree.
  v[kIface] = v[kParams] + v[kReturns];
  v[kTotalCx] = v[kIface] + v[kCyclo];
  v[kMethods] = v[kPubMethods] + v[kProtMethods] + v[kPrivMethods];
  v[kAttrs] = v[kPubAttrs] + v[kProtAttrs] + v[kPrivAttrs];
  // Without eLOC the ratio is 0 and not a division by zero; 30 comments on 120 eLOC give 0.25.
  f.ratio = rec->eloc > 0 ? static_cast<double>(rec->comments) / rec->eloc : 0.0;
  return f;
}

// ---- The walk ----

SummaryStats WalkSummary(const Llist& list, const WalkRules& rules, GlobalData* G) {
  SummaryStats s;
  for (const LlistNode* n = list.head; n; n = n->next) {
    const NodeData* rec = static_cast<const NodeData*>(n->data);
    // An entry without a record is left out of the count as well, so the divisor of the averages
    // can be smaller than the list's own count.
    if (!rec) continue;
    const Figures f = RecordFigures(rec);
    const bool first = s.count == 0;
    s.count++;
    s.nested += rec->nested;
    // A record that the counted rule rejects is missing from the sums and function points, but
    // still enters the count, the nested total, the extremes and the roll-up. With 10 LOC counted
    // and 20 LOC rejected, the total is 10, the average 5.00 and the maximum 20.
    if (!rules.counted || rules.counted(rec)) {
      s.ratio_sum += f.ratio;
      for (int i = 0; i < kFigCount; i++) s.sum[i] += f.v[i];
      // Must run before GetFP, which converts by the language selected in G for the record's file.
      // The selection stays after the loop, and WriteMemberStatistics relies on that.
      WhichFile(rec->file ? rec->file : "", G, 0);
      s.fp[0] += GetFP(rec->loc, 0, G);
      s.fp[1] += GetFP(rec->eloc, 1, G);
      s.fp[2] += GetFP(rec->lloc, 2, G);
    }
    // Outside the condition above, so the roll-up also receives the records that are kept out of
    // the sums.
    if (rules.rollup) rules.rollup(rec, G);
    // Maxima start at 0; minima start at the first value; neither goes below 0.
    for (int i = 0; i < kFigCount; i++) {
      const int64_t v = f.v[i];
      if (v > s.max[i]) s.max[i] = v;
      // The first record has to set the minimum, because the initial 0 would otherwise win against
      // every positive value. Values 5 and 3 give minimum 3; a later -2 is stored as 0.
      const int64_t m = first ? v : std::min(s.min[i], v);
      s.min[i] = m < 0 ? 0 : m;
    }
    if (f.ratio > s.ratio_max) s.ratio_max = f.ratio;
    const double r = first ? f.ratio : std::min(s.ratio_min, f.ratio);
    s.ratio_min = r < 0.0 ? 0.0 : r;
  }
  // Needs the finished sums, so it stands after the loop. The larger one is taken: 12 methods and
  // 15 functions give 15. The extremes get no such value.
  s.sum[kMethodsFigure] = std::max(s.sum[kMethods], s.sum[kFuncs]);
  return s;
}

// ---- Text and HTML statistics ----

void WriteStatRows(Form form, std::span<const StatRow> rows, const SummaryStats& s,
                   const Precision& precision) {
  FILE* out = gTVKOUT;
  const bool html = form == Form::Html;
  for (const StatRow& row : rows) {
    // A row without a left label stands for the separator line.
    if (!row.left.label) {
      fprintf(out, "  %s\n", kStatsSeparator);
      continue;
    }
    const std::string left = LabelOf(row.left, html);
    const Shown lv = ValueOf(s, row.left.val, Single(form, row.left.val, precision));
    if (lv.integer) {
      // The left label is printed as plain text and gets its number format here, while a right
      // label is itself the format string.
      fprintf(out, "%s %9d", left.c_str(), lv.i);
    } else {
      fprintf(out, "%s %9.2f", left.c_str(), lv.d);
    }
    if (!row.right.label) {
      fputs("\n", out);
      continue;
    }
    // The right item's format carries its own conversion; the value is
    // passed as that conversion takes it.
    const std::string right = LabelOf(row.right, html);
    const Shown rv = ValueOf(s, row.right.val, Single(form, row.right.val, precision));
    // A variadic call does not convert between integer and double, so the argument must match the
    // label's conversion. An integer 7 under "%10.2f" prints 7.00, and an average of 2.75 under
    // "%10d" prints 2.
    if (FloatConversion(right)) {
      fprintf(out, right.c_str(), rv.integer ? static_cast<double>(rv.i) : rv.d);
    } else {
      fprintf(out, right.c_str(), rv.integer ? rv.i : static_cast<int32_t>(rv.d));
    }
  }
}

// ---- XML statistics ----

const XmlFig kXmlSizeFigs[11] = {
    {"loc", kLoc},
    {"eloc", kEloc},
    {"lloc", kLloc},
    {"comments", kComments},
    {"blanks", kBlanks},
    {"params", kParams},
    {"returns", kReturns},
    {"interface_complexity", kIface},
    {"cyclomatic_complexity", kCyclo},
    {"total_complexity", kTotalCx},
    {"lines", kLines},
};
// The size list without total_complexity, so the max_ and min_ groups have no such element.
const XmlFig kXmlExtremeFigs[10] = {
    {"loc", kLoc},
    {"eloc", kEloc},
    {"lloc", kLloc},
    {"comments", kComments},
    {"blanks", kBlanks},
    {"params", kParams},
    {"returns", kReturns},
    {"interface_complexity", kIface},
    {"cyclomatic_complexity", kCyclo},
    {"lines", kLines},
};
// The numbers are fp slots and not figure ids, so this list belongs with FpSum and FpAvg only;
// with Sum it would read other figures.
const XmlFig kXmlFpFigs[3] = {
    {"function_points_loc", 0},
    {"function_points_eloc", 1},
    {"function_points_lloc", 2},
};

namespace {
// The methods entry reads kMethodsFigure, which WalkSummary sets among the sums alone. The list
// therefore suits Sum and Avg, but not Max or Min.
const XmlFig kXmlMemberFigs[] = {
    {"methods", kMethodsFigure},         {"public_methods", kPubMethods},
    {"protected_methods", kProtMethods}, {"private_methods", kPrivMethods},
    {"public_attributes", kPubAttrs},    {"protected_attributes", kProtAttrs},
    {"private_attributes", kPrivAttrs},
};
const XmlFig kXmlLines[] = {{"lines", kLines}};
}  // namespace

void WriteXmlFigs(const char* prefix, Agg agg, std::span<const XmlFig> figs,
                  const SummaryStats& s) {
  FILE* out = gTVKOUT;
  for (const XmlFig& f : figs) {
    // XML averages are formed in double; the single precision switches apply to the text and HTML
    // tables.
    const Shown v = ValueOf(s, {agg, f.fig}, false);
    if (v.integer) {
      fprintf(out, "<%s%s>%d</%s%s>\n", prefix, f.name, v.i, prefix, f.name);
    } else if (agg == Agg::FpSum) {
      // Function point sums get one decimal and averages two: 12.34 is written as 12.3 in a sum
      // and as 12.34 in an average.
      fprintf(out, "<%s%s>%.1f</%s%s>\n", prefix, f.name, v.d, prefix, f.name);
    } else {
      fprintf(out, "<%s%s>%.2f</%s%s>\n", prefix, f.name, v.d, prefix, f.name);
    }
  }
}

// The order of the calls is the order of the elements in the report. Member figures appear among
// the totals and averages, but not among the extremes.
void WriteXmlSizeStats(const SummaryStats& s, bool members) {
  if (members) WriteXmlFigs("", Agg::Sum, kXmlMemberFigs, s);
  WriteXmlFigs("", Agg::Sum, kXmlSizeFigs, s);
  WriteXmlFigs("", Agg::FpSum, kXmlFpFigs, s);
  if (members) {
    WriteXmlFigs("average_", Agg::Avg, kXmlLines, s);
    WriteXmlFigs("average_", Agg::Avg, kXmlMemberFigs, s);
  }
  WriteXmlFigs("average_", Agg::Avg, kXmlSizeFigs, s);
  WriteXmlFigs("average_", Agg::FpAvg, kXmlFpFigs, s);
  WriteXmlFigs("max_", Agg::Max, kXmlExtremeFigs, s);
  WriteXmlFigs("min_", Agg::Min, kXmlExtremeFigs, s);
}

// ---- Front end ----

Form PickSummaryForm(const GlobalData* G, const char* order) {
  // The first letter whose switch is on wins, so with both HTML and XML set, "HX" gives HTML and
  // "XH" gives XML. M and C both lead to CSV but test different settings. Letters that match
  // nothing are passed over, and text is the fallback.
  for (const char* p = order; *p; ++p) {
    if (*p == 'M' && G->set->csv_mode) return Form::Csv;
    if (*p == 'H' && G->set->html_flag) return Form::Html;
    if (*p == 'C' && G->set->csv_flag) return Form::Csv;
    if (*p == 'X' && G->set->xml_flag) return Form::Xml;
  }
  return Form::Text;
}

void SummaryRule() {
  fputs("\n", gTVKOUT);
  WriteRule('-');
}

void SummaryTitle(Form form, const char* title, const GlobalData* G) {
  if (form == Form::Html) SectionTitleOpen(G);
  Center(title);
  // Closes the tags that SectionTitleOpen opened, so the two must be changed together.
  if (form == Form::Html) fputs("</font></b>", gTVKOUT);
  fputs("\n", gTVKOUT);
}

void ShowProjectSummary(const SummaryFront& front, GlobalData* G) {
  // The front names its list by a member pointer, which lets one function serve each kind of
  // summary. The reference means that sorting acts on the run's own list and not on a copy.
  Llist& list = G->run.get()->*front.list;
  // An empty list leaves no trace in the output: no title, no column header and no XML report
  // element.
  if (list.count < 1) return;
  if (front.needs_own_function_analysis && G->set->function_forced_flag) return;
  // Sorting has to precede the rows. Key 0 leaves the records in the order in which the list holds
  // them.
  if (G->set->sort_key > 0) LlistResort_NodeData(&list, G->set->sort_key, G);
  FILE* out = gTVKOUT;
  const Form form = PickSummaryForm(G, front.order);
  const bool note = front.nested_note && G->nested_class_flag;
  switch (form) {
    case Form::Html:
      SummaryRule();
      SectionTitleOpen(G);
      Center(front.title);
      fputs("</font></b>", out);
      if (note) Center(kNestedNote);
      ShowSortMethod(G);
      fputs("\n", out);
      break;
    case Form::Xml:
      fprintf(out, "<report>\n<name>%s</name>\n", front.xml_name);
      if (note) fprintf(out, "<note>%s</note>\n", kNestedNote);
      ShowSortMethod(G);
      break;
    case Form::Csv:
      fputs(front.csv_title, out);
      if (note) fputs("Class/Struct Metrics Include Nested Class/Struct Metrics\n", out);
      ShowSortMethod(G);
      // The count line is a format supplied by the front, so its conversion must fit the type of
      // the list's count.
      fprintf(out, front.csv_count, list.count);
      WriteCsvHeader(out, *front.csv);
      break;
    case Form::Text:
      SummaryRule();
      Center(front.title);
      if (note) Center(kNestedNote);
      ShowSortMethod(G);
      fputs("\n", out);
      break;
  }
  // This setting drops the item rows but not the engine, which still has to write the statistics
  // and feed the namespace roll-up. The rows come first, so the statistics stand below them.
  if (!G->set->totals_summaries_only_flag) WriteSummaryRows(list, front.row, G);
  front.engine(G);
  // The report element closes what the title opened.
  if (form == Form::Xml) fputs("</report>\n", out);
}

// ---- Class and namespace statistics ----

namespace {

// Left labels carry no conversion, since WriteStatRows adds the number itself. Right labels must
// end with their conversion and the line break, or the next row would run on.
const StatRow kMemberTotalRows[] = {
    {{"  Total Public Methods ..: ", Sum(kPubMethods)},
     {"  Total Public Attributes: %10d\n", Sum(kPubAttrs)}},
    {{"  Total Protected Methods: ", Sum(kProtMethods)},
     {"  Total Protected Attrib.: %10d\n", Sum(kProtAttrs)}},
    {{"  Total Private Methods .: ", Sum(kPrivMethods)},
     {"  Total Private Attrib. .: %10d\n", Sum(kPrivAttrs)}},
    {{"  Total Physical Lines ..: ", Sum(kLines)},
     {"  Total LOC .............: %10d\n", Sum(kLoc)}},
    {{"  Total eLOC ............: ", Sum(kEloc)},
     {"  Total lLOC ............: %10d\n", Sum(kLloc)}},
};
// Averages are doubles, so the right items need a floating conversion; an integer one would cut
// off the decimals.
const StatRow kMemberAvgRows[] = {
    {{"  Avg Public Methods ....: ", Avg(kPubMethods)},
     {"  Avg Public Attributes .: %10.2f\n", Avg(kPubAttrs)}},
    {{"  Avg Protected Methods .: ", Avg(kProtMethods)},
     {"  Avg Protected Attrib. .: %10.2f\n", Avg(kProtAttrs)}},
    {{"  Avg Private Methods ...: ", Avg(kPrivMethods)},
     {"  Avg Private Attributes : %10.2f\n", Avg(kPrivAttrs)}},
};

}  // namespace

const StatRow kSizeTotalRows[3] = {
    {{"  Total Cyclomatic Comp. : ", Sum(kCyclo)},
     {"  Total Interface Comp. .: %10d\n", Sum(kIface)}},
    {{"  Total Parameters ......: ", Sum(kParams)},
     {"  Total Return Points ...: %10d\n", Sum(kReturns)}},
    {{"  Total Comment Lines ...: ", Sum(kComments)},
     {"  Total Blank Lines .....: %10d\n", Sum(kBlanks)}},
};

const StatRow kSizeAverageRows[4] = {
    {{"  Avg LOC ...............: ", Avg(kLoc)},
     {"  Avg eLOC ..............: %10.2f\n", Avg(kEloc)}},
    {{"  Avg lLOC ..............: ", Avg(kLloc)},
     {"  Avg Cyclomatic Comp. ..: %10.2f\n", Avg(kCyclo)}},
    {{"  Avg Interface Comp. ...: ", Avg(kIface)},
     {"  Avg Parameters ........: %10.2f\n", Avg(kParams)}},
    {{"  Avg Return Points .....: ", Avg(kReturns)},
     {"  Avg Comment Lines .....: %10.2f\n", Avg(kComments)}},
};

namespace {

const StatRow kMemberMaxRows[] = {
    {{"  Max Public Methods ....: ", Max(kPubMethods)},
     {"  Max Public Attributes .: %10d\n", Max(kPubAttrs)}},
    {{"  Max Protected Methods .: ", Max(kProtMethods)},
     {"  Max Protected Attrib. .: %10d\n", Max(kProtAttrs)}},
    {{"  Max Private Methods ...: ", Max(kPrivMethods)},
     {"  Max Private Attributes : %10d\n", Max(kPrivAttrs)}},
    {{"  Max LOC ...............: ", Max(kLoc)}, {"  Max eLOC ..............: %10d\n", Max(kEloc)}},
    {{"  Max lLOC ..............: ", Max(kLloc)},
     {"  Max Cyclomatic Comp. ..: %10d\n", Max(kCyclo)}},
    {{"  Max Interface Comp. ...: ", Max(kIface)},
     {"  Max Parameters ........: %10d\n", Max(kParams)}},
    {{"  Max Return Points .....: ", Max(kReturns)},
     {"  Max Comment Lines .....: %10d\n", Max(kComments)}},
};
// The order of the rows matters here: MemberStatRows replaces the right item of the protected row
// by its position.
const StatRow kMemberMinRows[] = {
    {{"  Min Public Methods ....: ", Min(kPubMethods)},
     {"  Min Public Attributes .: %10d\n", Min(kPubAttrs)}},
    {{"  Min Protected Methods .: ", Min(kProtMethods)},
     {"  Min Protected Attrib. .: %10d\n", Min(kProtAttrs)}},
    {{"  Min Private Methods ...: ", Min(kPrivMethods)},
     {"  Min Private Attributes : %10d\n", Min(kPrivAttrs)}},
    {{"  Min LOC ...............: ", Min(kLoc)}, {"  Min eLOC ..............: %10d\n", Min(kEloc)}},
    {{"  Min lLOC ..............: ", Min(kLloc)},
     {"  Min Cyclomatic Comp. ..: %10d\n", Min(kCyclo)}},
    {{"  Min Interface Comp. ...: ", Min(kIface)},
     {"  Min Parameters ........: %10d\n", Min(kParams)}},
    {{"  Min Return Points .....: ", Min(kReturns)},
     {"  Min Comment Lines .....: %10d\n", Min(kComments)}},
};
// Index of the protected row in kMemberMinRows; it has to follow if rows are inserted above that
// one.
constexpr size_t kMinProtectedRow = 1;

}  // namespace

// The result owns copies of the rows, but the label pointers inside them are shared, so label text
// must outlive the returned vector.
std::vector<StatRow> JoinRows(std::initializer_list<std::span<const StatRow>> parts) {
  std::vector<StatRow> rows;
  for (std::span<const StatRow> part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

std::vector<StatRow> MemberStatRows(const StatRow& avg_head, const StatRow& max_head,
                                    const StatRow& min_head, const StatItem* min_protected_attrs) {
  std::vector<StatRow> rows = JoinRows({kMemberTotalRows, kSizeTotalRows});
  const struct {
    const StatRow* head;
    std::span<const StatRow> members;
    // Set for the averages alone, whose size figures stand in a table of their own; the maximum
    // and minimum tables already contain theirs.
    std::span<const StatRow> sizes;
  } kSections[] = {{&avg_head, kMemberAvgRows, kSizeAverageRows},
                   {&max_head, kMemberMaxRows, {}},
                   {&min_head, kMemberMinRows, {}}};
  for (const auto& section : kSections) {
    rows.push_back(kSeparator);
    rows.push_back(*section.head);
    rows.insert(rows.end(), section.members.begin(), section.members.end());
    rows.insert(rows.end(), section.sizes.begin(), section.sizes.end());
  }
  if (min_protected_attrs) {
    // Counts back from the end, so the minimum section must stay last. The totals give 8 rows and
    // each section 9, 35 in all; 35 - 7 + 1 = 29 is the protected row, behind the separator, the
    // heading and the public row.
    rows[rows.size() - std::size(kMemberMinRows) + kMinProtectedRow].right = *min_protected_attrs;
  }
  return rows;
}

void WriteMemberStatistics(Form form, const MemberSummary& m, const SummaryStats& s,
                           GlobalData* G) {
  FILE* out = gTVKOUT;
  const char* parent = m.parent ? "Parent " : "";
  switch (form) {
    case Form::Html:
      fprintf(out, "  <b>Total</b>: <b>All %s%s</b>\n", parent, m.type);
      break;
    case Form::Xml:
      fprintf(out, "<total_all_%s%s>\n", m.parent ? "parent_" : "", m.xml_total.c_str());
      break;
    default:
      fprintf(out, "  Total: All %s%s\n", parent, m.type);
      break;
  }
  const int64_t* sum = s.sum;
  // The shared line writers take 32-bit values, so each 64-bit sum goes through I32 first.
  if (m.class_func_line) ClassFuncLine(I32(sum[kClasses]), I32(sum[kMethodsFigure]), G);
  DataLine(I32(sum[kPubAttrs]), I32(sum[kProtAttrs]), I32(sum[kPrivAttrs]), G);
  MethodLine(I32(sum[kPubMethods]), I32(sum[kProtMethods]), I32(sum[kPrivMethods]), G);
  ComplexLine(I32(sum[kParams]), I32(sum[kReturns]), I32(sum[kCyclo]), G);
  LOCLine(I32(sum[kLoc]), I32(sum[kEloc]), I32(sum[kLloc]), I32(sum[kComments]), I32(sum[kLines]),
          G);
  // The language divisors are those the walk left selected.
  FPLOCLine(nullptr, I32(sum[kLoc]), I32(sum[kEloc]), I32(sum[kLloc]), G);
  if (form == Form::Xml) {
    // Must be built from the same parts as the opening element above, or the XML would not be well
    // formed.
    fprintf(out, "</total_all_%s%s>\n", m.parent ? "parent_" : "", m.xml_total.c_str());
    fprintf(out, "<%s>\n", m.xml_stats);
    if (m.xml_count) fprintf(out, "<%s>%d</%s>\n", m.xml_count, I32(s.count), m.xml_count);
    // The nested count is tied to the count element and is left out when it is zero.
    if (m.xml_count && s.nested > 0)
      fprintf(out, "<nested_count>%d</nested_count>\n", I32(s.nested));
    WriteXmlSizeStats(s, true);
    fprintf(out, "</%s>\n", m.xml_stats);
    // XML is complete here; the rule, title and tables below belong to the printed forms.
    return;
  }
  SummaryRule();
  // HTML gets the title in any case, text only if the summary asks for it.
  if (form == Form::Html || m.text_title) SummaryTitle(form, m.title, G);
  WriteStatRows(form, m.head_rows, s, m.precision);
  WriteStatRows(form, m.rows, s, m.precision);
}

}  // namespace summary
