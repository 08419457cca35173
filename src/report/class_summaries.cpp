// The project class/struct and interface summaries: one row per class or
// interface and the statistics of the list, nested records counted but their
// figures left to their enclosing records.
#include <cstring>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"
#include "report/summary_engine.h"

using namespace summary;

namespace {

bool NotNested(const NodeData* rec) { return rec->nested == 0; }

// Every class or interface is handed to the namespace roll-up (LOC, lLOC, eLOC order).
void RollUpClass(const NodeData* c, GlobalData* G) {
  Add_Class2namespace(c->name, ClassFiguresOf(*c), G);
}

// The wording of the statistics: the class list's or the interface list's.
struct ListWording {
  const char* count;
  const char* nested;
  const char* title;
  const char* xml_stats;
  const char* xml_count;
};
const ListWording kClassWording = {"  Total Classes/Structs .: ", "  Total Nested Classes ..: ",
                                   "~~ Project Class/Struct Analysis ~~",
                                   "total_all_class_struct_analysis", "class_struct_count"};
const ListWording kInterfaceWording = {"  Total Interfaces ......: ", "  Total Nested Interfaces: ",
                                       "~~ Project Interface Analysis ~~",
                                       "total_all_interface_analysis", "interface_count"};

const StatItem kTotalMethods = {"  Total Methods .........: %10d\n", Sum(kMethodsFigure)};

// The HTML form divides these averages in double precision, the others in single.
const Val kHtmlDoubleAverages[] = {Avg(kLines), Avg(kMethodsFigure), Avg(kPubMethods)};

const SummaryFront kClassFront = {
    &RunState::class_list,
    "MHXT",
    "~~ Project Class/Struct Metrics ~~",
    "Project Class or Struct Metrics",
    "\nProject Class Metrics\n",
    "Classes,%d\n",
    &kClassCsv,
    true,
    false,
    ClassDataShow,
    [](GlobalData* G) { TShowClassInterSummary(&G->run->class_list, "Classes/Structs", G); },
};

const SummaryFront kInterfaceFront = {
    &RunState::interface_list,
    "HXCT",
    "~~ Project Interface Metrics ~~",
    "Project Interface Metrics",
    "\nProject Interface Metrics\n",
    "Count,%d\n",
    &kClassCsv,
    false,
    false,
    InterDataShow,
    [](GlobalData* G) { TShowClassInterSummary(&G->run->interface_list, "Interfaces", G); },
};

}  // namespace

void ShowProjectClassSummary(GlobalData* G) { ShowProjectSummary(kClassFront, G); }

void ShowProjectInterSummary(GlobalData* G) { ShowProjectSummary(kInterfaceFront, G); }

void TShowClassInterSummary(Llist* list, const char* type, GlobalData* G) {
  if (!list || list->count < 1 || !type) return;
  const SummaryStats s = WalkSummary(*list, {NotNested, RollUpClass}, G);
  const Form form = PickSummaryForm(G, "MHX");
  if (form == Form::Csv) {
    WriteCsvStatRows(gTVKOUT, kClassCsv, CsvStatRowsOf(s));
    return;
  }
  const ListWording& w = type[0] == 'C' ? kClassWording : kInterfaceWording;
  const bool parent = s.nested >= 1;
  // The count line; with nested records the nested count has a line of its own.
  const StatRow counts_alone[] = {{{w.count, Count()}, kTotalMethods}};
  const StatRow counts_nested[] = {{{w.count, Count()}, {}}, {{w.nested, Nested()}, kTotalMethods}};
  const std::vector<StatRow> rows =
      MemberStatRows({{"  Avg Physical Lines ....: ", Avg(kLines)},
                      {"  Avg Methods ...........: %10.2f\n", Avg(kMethodsFigure)}},
                     {{"  Max Physical Lines ....: ", Max(kLines)},
                      {"  Max Methods ...........: %10d\n", Max(kMethods)}},
                     {{"  Min Physical Lines ....: ", Min(kLines)},
                      {"  Min Methods ...........: %10d\n", Min(kMethods)}});
  const MemberSummary m = {
      type,
      parent,
      xml_tag_encode(type),
      false,
      w.title,
      false,
      w.xml_stats,
      w.xml_count,
      parent ? std::span<const StatRow>(counts_nested) : std::span<const StatRow>(counts_alone),
      rows,
      {true, true, kHtmlDoubleAverages},
  };
  WriteMemberStatistics(form, m, s, G);
}
