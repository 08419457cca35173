// The project function summary: one row per function of the project and the
// statistics of their size and complexity.
#include "analysis/analysis.h"
#include "report/report.h"
#include "report/summary_engine.h"

using namespace summary;

namespace {

// Every function is handed to the namespace roll-up (LOC, lLOC, eLOC order).
void RollUpFunction(const NodeData* f, GlobalData* G) {
  // Here lloc comes before eloc and comments before lines, while LOCLine takes eloc first. All are
  // plain numbers, so a swapped pair would compile without complaint.
  Add_Func2namespace(f->name, f->loc, f->lloc, f->eloc, f->comments, f->lines, f->cyclo,
                     static_cast<int32_t>(f->params), f->returns, G);
}

// The first totals; the other totals and the averages after the first are
// those of every summary.
const StatRow kFunctionTotals[] = {
    {{"  Total Functions .......: ", Count()}, {"  Total Physical Lines ..: %10d\n", Sum(kLines)}},
    {{"  Total LOC .............: ", Sum(kLoc)}, {"  Total Function Pts LOC : %10.1f\n", FpSum(0)}},
    {{"  Total eLOC ............: ", Sum(kEloc)},
     {"  Total Function Pts eLOC: %10.1f\n", FpSum(1)}},
    {{"  Total lLOC.............: ", Sum(kLloc)},
     {"  Total Function Pts lLOC: %10.1f\n", FpSum(2)}},
};
// Kept apart from the shared averages so that the separator and the physical lines average come
// ahead of them. The empty braces leave the right-hand column of the row blank.
const StatRow kFunctionAverageHead[] = {
    kSeparator,
    {{"  Avg Physical Lines ....: ", Avg(kLines)}, {}},
};

// After the shared averages: the maxima and minima.
const StatRow kFunctionExtremes[] = {
    kSeparator,
    {{"  Max LOC ...............: ", Max(kLoc)}, {}},
    {{"  Max eLOC ..............: ", Max(kEloc)},
     {"  Max lLOC ..............: %10d\n", Max(kLloc)}},
    {{"  Max Cyclomatic Comp. ..: ", Max(kCyclo)},
     {"  Max Interface Comp. ...: %10d\n", Max(kIface)}},
    {{"  Max Parameters ........: ", Max(kParams)},
     {"  Max Return Points .....: %10d\n", Max(kReturns)}},
    {{"  Max Comment Lines .....: ", Max(kComments)},
     {"  Max Total Lines .......: %10d\n", Max(kLines)}},
    kSeparator,
    {{"  Min LOC ...............: ", Min(kLoc)}, {}},
    {{"  Min eLOC ..............: ", Min(kEloc)},
     {"  Min lLOC ..............: %10d\n", Min(kLloc)}},
    {{"  Min Cyclomatic Comp. ..: ", Min(kCyclo)},
     {"  Min Interface Comp. ...: %10d\n", Min(kIface)}},
    {{"  Min Parameters ........: ", Min(kParams)},
     {"  Min Return Points .....: %10d\n", Min(kReturns)}},
    {{"  Min Comment Lines .....: ", Min(kComments)},
     {"  Min Total Lines .......: %10d\n", Min(kLines)}},
};

// The total line: four "%s%-7d" fields and the cyclomatic sum in "%s%7d".
void TotalLine(Form form, const SummaryStats& s) {
  const bool html = form == Form::Html;
  // Each field carries both labels, so one loop serves text and HTML; the array order is the
  // printing order.
  const struct {
    const char* text;
    const char* html;
    Fig fig;
  } kFields[] = {{"  LOC ", "  <b>LOC</b> ", kLoc},
                 {"  eLOC ", "  <b>eLOC</b> ", kEloc},
                 {"  lLOC ", "  <b>lLOC</b> ", kLloc},
                 {"  InCmp ", "  <b>InCmp</b> ", kIface}};
  fputs(html ? "  <b>Total</b>: <b>Functions  </b>\n" : "  Total: Functions  \n", gTVKOUT);
  // Left-justified in seven columns, the padding doubles as the gap to the next label: a sum of
  // 120 prints as "120" and four spaces.
  for (const auto& f : kFields)
    fprintf(gTVKOUT, "%s%-7d", html ? f.html : f.text, I32(s.sum[f.fig]));
  // The last field closes the line, with an extra empty line in HTML. Both formats take one string
  // and one integer, so the same arguments fit either.
  fprintf(gTVKOUT, html ? "%s%7d\n\n" : "%s%7d\n", html ? "  <b>CycloCmp</b> " : "  CycloCmp ",
          I32(s.sum[kCyclo]));
}

// The values are positional and must follow the member order of SummaryFront. The list is named by
// a pointer to member, so the table needs no run state of its own; it is the same list that
// TShowFunctionSummary walks for the totals.
const SummaryFront kFunctionFront = {
    &RunState::function_list,
    "HXCT",
    "~~ Project Functional Metrics ~~",
    "Project Functional Metrics",
    "\nProject Functional Metrics\n",
    "Count,%d\n",
    &kFunctionCsv,
    false,
    true,
    FunctionDataShow,
    TShowFunctionSummary,
};

}  // namespace

void ShowProjectFunctionSummary(GlobalData* G) { ShowProjectSummary(kFunctionFront, G); }

void TShowFunctionSummary(GlobalData* G) {
  // An empty list writes nothing, so no average is ever taken over zero functions.
  if (G->run->function_list.count < 1) return;
  // One walk both gathers the statistics and feeds RollUpFunction. It has to stay ahead of the
  // switch, since the CSV and XML cases return early and would otherwise skip the namespace
  // roll-up.
  const SummaryStats s = WalkSummary(G->run->function_list, {nullptr, RollUpFunction}, G);
  FILE* out = gTVKOUT;
  const Form form = PickSummaryForm(G, "MHX");
  switch (form) {
    case Form::Csv:
      WriteCsvStatRows(out, kFunctionCsv, CsvStatRowsOf(s));
      // The three figures are the function points by LOC, eLOC and lLOC, in the order that
      // FpSum(0) to FpSum(2) use in the totals table.
      fprintf(out, ",Function Pts.,%10.1f,%10.1f,%10.1f,\n", s.fp[0], s.fp[1], s.fp[2]);
      return;
    case Form::Xml:
      fputs("<total_all_function_analysis>\n", out);
      fprintf(out, "<function_count>%d</function_count>\n", I32(s.count));
      WriteXmlSizeStats(s, false);
      fputs("</total_all_function_analysis>\n", out);
      return;
    default:
      break;
  }
  TotalLine(form, s);
  // The XML form has returned by now, so xml_flag is set here only if another form was picked
  // despite it; the function point line and rule are then left out.
  if (!G->set->xml_flag) {
    FPLine(G, s.fp[0], s.fp[1], s.fp[2]);
    SummaryRule();
  }
  SummaryTitle(form, "~~ Project Functional Analysis ~~", G);
  // The tables are printed in the order joined: totals, averages, then extremes. The shared size
  // rows sit between the function tables, whose own separators divide the sections.
  WriteStatRows(form,
                JoinRows({kFunctionTotals, kSizeTotalRows, kFunctionAverageHead, kSizeAverageRows,
                          kFunctionExtremes}),
                s, {false, false, {}});
}
