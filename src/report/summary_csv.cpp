// The CSV rows of the project summaries, shared by the item rows: one layout
// per record kind, the header it gives, and rows of integers or averages
// whose derived columns are formed from the row's own cells.
#include <algorithm>
#include <iterator>

#include "core/core.h"
#include "report/summary_engine.h"

namespace summary {

namespace {

// The CSV column names, by column id.
const char* ColumnName(int col) {
  // The column id is the index, so the names must stand in the order of the ids. The assertion
  // below catches a missing or extra name, but not two that are swapped.
  static const char* const kNames[] = {"LOC",
                                       "eLOC",
                                       "lLOC",
                                       "Comments",
                                       "",  // blanks: no column
                                       "Lines",
                                       "Cyclomatic Complexity",
                                       "Parameters",
                                       "Returns",
                                       "Interface Complexity",
                                       "Functional Complexity",
                                       "Public Methods",
                                       "Protected Methods",
                                       "Private Methods",
                                       "Methods",
                                       "Public Attributes",
                                       "Protected Attributes",
                                       "Private Attributes",
                                       "Attributes",
                                       "Classes",
                                       "Functions",
                                       ""};
  static_assert(sizeof kNames / sizeof kNames[0] == kFigCount);
  // The ratio is kept outside the figure array, in the row's ratio field, so its id is tested
  // before it could be used as an index.
  return col == kColRatio ? "Comments/eLOC" : kNames[col];
}

// Header and rows both walk this list, so a change of order here moves the title and the cell
// together.
const int kFunctionColumns[] = {kLoc,    kEloc,    kLloc,  kComments, kColRatio, kLines,
                                kParams, kReturns, kIface, kCyclo,    kTotalCx};
const int kClassColumns[] = {kLoc,     kEloc,     kLloc,       kComments,    kColRatio,
                             kLines,   kParams,   kReturns,    kIface,       kCyclo,
                             kTotalCx, kMethods,  kPubMethods, kProtMethods, kPrivMethods,
                             kAttrs,   kPubAttrs, kProtAttrs,  kPrivAttrs};
const int kNamespaceColumns[] = {kLoc,         kEloc,    kLloc,     kComments,   kColRatio,
                                 kLines,       kParams,  kReturns,  kIface,      kCyclo,
                                 kTotalCx,     kClasses, kFuncs,    kPubMethods, kProtMethods,
                                 kPrivMethods, kAttrs,   kPubAttrs, kProtAttrs,  kPrivAttrs};

}  // namespace

// Function rows alone carry a Params cell. Function and class rows change the commas in the stored
// name itself, while namespace rows leave the name as it is.
const CsvLayout kFunctionCsv = {"Function", true, true, kFunctionColumns};
const CsvLayout kClassCsv = {"Class", false, true, kClassColumns};
const CsvLayout kNamespaceCsv = {"Namespace/Package", false, false, kNamespaceColumns};

// The figures are held as doubles so that item, total and average rows share one type; the
// integers flag makes WriteCsvRow print them as whole numbers.
CsvRow CsvRowOf(const NodeData* rec) {
  const Figures f = RecordFigures(rec);
  CsvRow row{};
  for (int i = 0; i < kFigCount; i++) row.v[i] = static_cast<double>(f.v[i]);
  row.ratio = f.ratio;
  row.integers = true;
  return row;
}

void WriteCsvHeader(FILE* stream, const CsvLayout& layout) {
  std::string line = layout.params ? "Type,Name,Params" : "Type,Name";
  for (int col : layout.columns) {
    line += ',';
    line += ColumnName(col);
  }
  line += '\n';
  fputs(line.c_str(), stream);
}

void WriteCsvRow(FILE* stream, const CsvLayout& layout, char* name, const char* params,
                 const CsvRow& row) {
  // The name is edited in place, so with such a layout it must point to writable memory, and the
  // caller's string is changed afterwards.
  if (layout.blank_commas) StripCommas(name);
  double v[kFigCount];
  std::copy(std::begin(row.v), std::end(row.v), v);
  // Works on the copy, as the row is const. In a maximum row the derived cells are therefore sums
  // of maxima: with functions of 3 parameters and 1 return, and 1 parameter and 4 returns,
  // Interface Complexity shows 3 + 4 = 7, though neither function exceeds 5.
  Derive(v);
  std::string line = StrPrintf("%s,%s,", layout.type, CsvField(name ? name : "").c_str());
  if (layout.params) line += StrPrintf("%s,", CsvField(params ? params : "").c_str());
  bool first = true;
  for (int col : layout.columns) {
    if (!first) line += ',';
    first = false;
    // Tested first, because the ratio has no slot in v. It keeps two decimals even in a row of
    // integers.
    if (col == kColRatio) {
      line += StrPrintf("%.2f", row.ratio);
    } else if (row.integers) {
      line += StrPrintf("%d", I32(static_cast<int64_t>(v[col])));
    } else {
      line += StrPrintf("%.2f", v[col]);
    }
  }
  line += '\n';
  fputs(line.c_str(), stream);
}

CsvStatRows CsvStatRowsOf(const SummaryStats& s) {
  CsvStatRows r{};
  for (int i = 0; i < kFigCount; i++) {
    r.total.v[i] = static_cast<double>(s.sum[i]);
    // An empty walk has a count of 0 and gives averages of 0 instead of a division by zero.
    r.average.v[i] =
        s.count > 0 ? static_cast<double>(s.sum[i]) / static_cast<double>(s.count) : 0.0;
    r.maximum.v[i] = static_cast<double>(s.max[i]);
    r.minimum.v[i] = static_cast<double>(s.min[i]);
  }
  // These are sums and means of the records' own ratios, not ratios of the sums. Records with 10
  // comments on 10 eLOC and 0 on 90 have ratios 1.00 and 0.00, so the total shows 1.00 and the
  // average 0.50, not 10/100.
  r.total.ratio = s.ratio_sum;
  r.average.ratio = s.count > 0 ? s.ratio_sum / static_cast<double>(s.count) : 0.0;
  r.maximum.ratio = s.ratio_max;
  r.minimum.ratio = s.ratio_min;
  // The average row keeps the false it got from the empty initializer, so its cells are printed
  // with two decimals.
  r.total.integers = r.maximum.integers = r.minimum.integers = true;
  return r;
}

void WriteCsvStatRows(FILE* stream, const CsvLayout& layout, const CsvStatRows& rows) {
  const struct {
    const char* name;
    const CsvRow* row;
  } kRows[] = {{"Total", &rows.total},
               {"Average", &rows.average},
               {"Maximum", &rows.maximum},
               {"Minimum", &rows.minimum}};
  for (const auto& r : kRows) {
    // WriteCsvRow may edit the name in place, so it gets a fresh string and not the literal. The
    // empty parameter text still produces a Params cell for functions, which keeps the later
    // columns under their titles.
    std::string name = r.name;
    WriteCsvRow(stream, layout, name.data(), "", *r.row);
  }
}

}  // namespace summary
