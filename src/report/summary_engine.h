// The one design of the project summaries of functions, classes, interfaces
// and namespaces: the figures of a metrics record, the walk that keeps sums,
// extremes and function points, the statistics block written from tables, the
// front end (title, re-sort, sort banner, rows) and the CSV summary rows that
// the item rows share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "report/report.h"

namespace summary {

// The figures of one metrics record. The derived ones (interface and total
// complexity, methods, attributes) follow from the others; kMethodsFigure is
// a total only: the larger of the methods sum and the function-count sum.
enum Fig : int {
  kLoc,
  kEloc,
  kLloc,
  kComments,
  kBlanks,
  kLines,
  kCyclo,
  kParams,
  kReturns,
  kIface,
  kTotalCx,
  kPubMethods,
  kProtMethods,
  kPrivMethods,
  kMethods,
  kPubAttrs,
  kProtAttrs,
  kPrivAttrs,
  kAttrs,
  kClasses,  // `nested`: the classes a namespace received
  kFuncs,    // `func_count` truncated toward zero
  kMethodsFigure,
  kFigCount
};

struct Figures {
  int64_t v[kFigCount];
  double ratio;  // comments / eLOC, 0.0 when eLOC is 0 or below
};

// The figures of a record, the derived ones included.
Figures RecordFigures(const NodeData* rec);
// Recomputes the derived figures from the others (integers or averages alike).
void Derive(double* v);
// A function count as the reports take it: truncated toward zero.
int32_t TruncCount(float count);
// Whether a record's name begins as an item name must (a letter, '_' or '~').
bool IsItemName(const char* name);

// What the engine keeps over one walk of a list.
struct SummaryStats {
  int64_t count = 0;
  int64_t nested = 0;
  int64_t sum[kFigCount] = {};
  int64_t max[kFigCount] = {};
  int64_t min[kFigCount] = {};
  double ratio_sum = 0.0, ratio_max = 0.0, ratio_min = 0.0;
  double fp[3] = {};  // function points of LOC, eLOC, lLOC
};

struct WalkRules {
  // Whether the record's figures enter the sums and function points (a
  // nested class's are already part of its enclosing class); null: all do.
  bool (*counted)(const NodeData* rec);
  // The namespace roll-up of the record; null: none.
  void (*rollup)(const NodeData* rec, GlobalData* G);
};

// Walks the list from head to tail: counts, sums, function points (after
// WhichFile on the record's file), the roll-up, and the extremes.
SummaryStats WalkSummary(const Llist& list, const WalkRules& rules, GlobalData* G);

// One figure of the statistics: how it is aggregated and which figure.
enum class Agg { Count, Nested, Sum, Avg, Max, Min, FpSum, FpAvg };
struct Val {
  Agg agg;
  int fig;  // a Fig, or 0 to 2 for the function points
  bool operator==(const Val&) const = default;
};
constexpr Val Count() { return {Agg::Count, 0}; }
constexpr Val Nested() { return {Agg::Nested, 0}; }
constexpr Val Sum(Fig f) { return {Agg::Sum, f}; }
constexpr Val Avg(Fig f) { return {Agg::Avg, f}; }
constexpr Val Max(Fig f) { return {Agg::Max, f}; }
constexpr Val Min(Fig f) { return {Agg::Min, f}; }
constexpr Val FpSum(int kind) { return {Agg::FpSum, kind}; }

// The statistics block of the text and HTML forms. A row holds a left item
// ("%s %9d" or "%s %9.2f" with the label) and a right item (its own full
// format); a row without a right item ends after the left one, a row without
// a left item is the separator line. The HTML label is the text label with
// "<b>" after its two leading blanks and "</b>" after its colon, unless the
// item names one of its own.
struct StatItem {
  const char* label = nullptr;
  Val val = {Agg::Count, 0};
  const char* html = nullptr;
};
struct StatRow {
  StatItem left;
  StatItem right;
};
constexpr StatRow kSeparator = {};

// Which averages the text and HTML forms divide in single precision.
struct Precision {
  bool text_single;
  bool html_single;
  std::span<const Val> html_double;  // HTML exceptions divided in double precision
};

void WriteStatRows(Form form, std::span<const StatRow> rows, const SummaryStats& s,
                   const Precision& precision);

// XML statistics: one element per figure, "<%s%s>value</%s%s>\n" with a prefix.
struct XmlFig {
  const char* name;
  int fig;
};
void WriteXmlFigs(const char* prefix, Agg agg, std::span<const XmlFig> figs, const SummaryStats& s);
// The size and complexity elements of every summary, with and without
// total_complexity (the extremes have none), and the function points.
extern const XmlFig kXmlSizeFigs[11];
extern const XmlFig kXmlExtremeFigs[10];
extern const XmlFig kXmlFpFigs[3];
// Totals, averages and extremes of the size elements (after the members'
// elements of the class and namespace summaries).
void WriteXmlSizeStats(const SummaryStats& s, bool members);

// ---- CSV summary rows ----
// The columns of a CSV row, in header order.
enum Col : int { kColRatio = kFigCount };
struct CsvLayout {
  const char* type;              // first cell of every row
  bool params;                   // a parameter text column follows the name
  bool blank_commas;             // the name's commas become blanks, in the name itself
  std::span<const int> columns;  // a Fig or kColRatio
};
extern const CsvLayout kFunctionCsv;
extern const CsvLayout kClassCsv;
extern const CsvLayout kNamespaceCsv;

// One row: integer figures ("%d") or averages ("%.2f"); the derived columns
// are always formed from the row's own cells.
struct CsvRow {
  double v[kFigCount];
  double ratio;
  bool integers;
};
CsvRow CsvRowOf(const NodeData* rec);
void WriteCsvHeader(FILE* stream, const CsvLayout& layout);
void WriteCsvRow(FILE* stream, const CsvLayout& layout, char* name, const char* params,
                 const CsvRow& row);
// The Total, Average, Maximum and Minimum rows of a summary's statistics.
struct CsvStatRows {
  CsvRow total, average, maximum, minimum;
};
CsvStatRows CsvStatRowsOf(const SummaryStats& s);
void WriteCsvStatRows(FILE* stream, const CsvLayout& layout, const CsvStatRows& rows);

// ---- Front end ----
struct SummaryFront {
  Llist RunState::*list;
  const char* order;  // title format tests; 'M' tests csv_mode
  const char* title;  // centred in text and HTML
  const char* xml_name;
  const char* csv_title;
  const char* csv_count;  // "Count,%d\n" or "Classes,%d\n"
  const CsvLayout* csv;
  bool nested_note;
  bool needs_own_function_analysis;  // nothing when function analysis is forced
  void (*row)(NodeData* rec, GlobalData* G);
  void (*engine)(GlobalData* G);
};
void ShowProjectSummary(const SummaryFront& front, GlobalData* G);
// The rows of a summary, in list order (a long list on several threads).
void WriteSummaryRows(Llist& list, void (*row)(NodeData* rec, GlobalData* G), GlobalData* G);

// The format of the first flag set in the order ('M' tests csv_mode).
Form PickSummaryForm(const GlobalData* G, const char* order);
// "\n  %s%s\n\n" with the two 36-dash halves.
void SummaryRule();
// A section title: centred, in HTML in the header colour; then "\n".
void SummaryTitle(Form form, const char* title, const GlobalData* G);

// The statistics of the class and namespace summaries after the header line:
// the member lines, complexity, LOC and function points, the rule, the title,
// and the statistics block.
struct MemberSummary {
  const char* type;                    // "Classes/Structs", "Interfaces", "Namespaces/Packages"
  bool parent;                         // the sums are those of the parent records only
  std::string xml_total;               // the total element's name, without "parent_"
  bool class_func_line;                // the namespace's classes and functions line
  const char* title;                   // the statistics title
  bool text_title;                     // the text form has the title too
  const char* xml_stats;               // the XML statistics element
  const char* xml_count;               // its count element, or null
  std::span<const StatRow> head_rows;  // the count lines
  std::span<const StatRow> rows;       // the rest of the block
  Precision precision;
};
// The rows of the size and complexity figures that every summary shares: the
// last totals and the averages after the first.
extern const StatRow kSizeTotalRows[3];
extern const StatRow kSizeAverageRows[4];
// The rows of the parts, one after the other.
std::vector<StatRow> JoinRows(std::initializer_list<std::span<const StatRow>> parts);

// The statistics rows of the class and namespace summaries after the count
// lines: the member and size totals, then averages, maxima and minima, each
// section opening with its own first row. The namespace summary labels the
// minimum of protected attributes in its own way (min_protected_attrs).
std::vector<StatRow> MemberStatRows(const StatRow& avg_head, const StatRow& max_head,
                                    const StatRow& min_head,
                                    const StatItem* min_protected_attrs = nullptr);
void WriteMemberStatistics(Form form, const MemberSummary& m, const SummaryStats& s, GlobalData* G);

}  // namespace summary
