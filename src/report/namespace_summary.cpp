// The project namespace and package summary: one row per namespace or package
// and the statistics of what the function and class summaries rolled up into
// them earlier in the run.
#include "report/report.h"
#include "report/summary_engine.h"

using namespace summary;

namespace {

const SummaryFront kNamespaceFront = {
    &RunState::namespace_list,
    "CXHT",
    "~~ Project Namespace/Package Metrics ~~",
    "Project Namespace-Package Metrics",
    "\nProject Namespace/Package Metrics\n",
    "Count,%d\n",
    &kNamespaceCsv,
    false,
    false,
    NamespaceDataShow,
    TShowNamespaceSummary,
};

const StatRow kNamespaceCounts[] = {
    {{"  Total Namespace/Package: ", Count()}, {}},
    {{"  Total Classes/Structs .: ", Sum(kClasses)},
     {"  Total Methods .........: %10d\n", Sum(kMethodsFigure)}},
};

// The minimum of protected attributes has a label of its own in each form.
const StatItem kMinProtectedAttrs = {"  Min Protected Atrib. ..: %10d\n", Min(kProtAttrs),
                                     "  <b>Min Protected Attrib. .:</b> %10d\n"};

}  // namespace

void ShowProjectNamespaceSummary(GlobalData* G) { ShowProjectSummary(kNamespaceFront, G); }

void TShowNamespaceSummary(GlobalData* G) {
  if (G->run->namespace_list.count < 1) return;
  const SummaryStats s = WalkSummary(G->run->namespace_list, {nullptr, nullptr}, G);
  if (G->set->csv_flag) {
    // The Functions column: the functions figure in the Total and Average
    // rows, the extremes of the records' methods in the others.
    CsvStatRows rows = CsvStatRowsOf(s);
    rows.total.v[kFuncs] = rows.total.v[kMethodsFigure];
    rows.average.v[kFuncs] = rows.average.v[kMethodsFigure];
    rows.maximum.v[kFuncs] = static_cast<double>(s.max[kMethods]);
    rows.minimum.v[kFuncs] = static_cast<double>(s.min[kMethods]);
    WriteCsvStatRows(gTVKOUT, kNamespaceCsv, rows);
    return;
  }
  const std::vector<StatRow> rows = MemberStatRows(
      {{"  Avg Classes/Structs ...: ", Avg(kClasses)},
       {"  Avg Methods ...........: %10.2f\n", Avg(kMethodsFigure)}},
      {{"  Max Classes/Structs ...: ", Max(kClasses), "  <b>Max Classes/Struct ....:</b> "},
       {"  Max Methods ...........: %10d\n", Max(kMethods)}},
      {{"  Min Classes/Structs ...: ", Min(kClasses)},
       {"  Min Methods ...........: %10d\n", Min(kMethods)}},
      &kMinProtectedAttrs);
  const MemberSummary m = {
      "Namespaces/Packages",
      false,
      "namespace_package",
      true,
      "~~ Project Namespace/Package Analysis ~~",
      true,
      "total_all_namespace_package_analysis",
      nullptr,
      kNamespaceCounts,
      rows,
      {true, true, {}},
  };
  WriteMemberStatistics(PickSummaryForm(G, "HX"), m, s, G);
}
