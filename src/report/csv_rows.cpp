// CSV detail rows: one row per function and per file, with the Total,
// Average, Maximum and Minimum rows over the rows written since the last
// summary.
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "analysis/record_ops.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// The columns of a row that are summed, in their printed order.
enum Column {
  kSize,
  kLoc,
  kEloc,
  kLloc,
  kComment,
  kBlanks,
  kLines,
  kClasses,
  kFunctions,
  kParams,
  kReturns,
  kInterCmp,
  kCycloCmp,
  kTotalCmp,
  kNotices,
  kColumns
};

// The figures of one row.
struct Row {
  int64_t v[kColumns];
  double commeloc;  // comments per eLOC
};

Row MakeRow(long size, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
            int32_t lines, int32_t classes, int32_t functions, int32_t params, int32_t returns,
            int32_t cyclo, int32_t notices) {
  const int64_t inter = static_cast<int64_t>(params) + returns;
  Row r = {{size, loc, eloc, lloc, comments, blanks, lines, classes, functions, params, returns,
            inter, cyclo, inter + cyclo, notices},
           eloc < 1 ? 0.0 : static_cast<double>(comments) / eloc};
  return r;
}

// The running figures of one row writer: the rows added since the last
// clearing (Tfiles), the sums (T), minima (m) and maxima (M) of every column.
using Running = CsvSums;
static_assert(kColumns == kCsvColumns, "the CSV sums keep every summed column");

// One of the summary rows that prints whole figures.
struct Extreme {
  const char* type;
  const char* label;
  const int64_t* v;
  double commeloc;
  int64_t functions;  // the Functions column
};

// The date of a file row: the C library's "%c" text of the local time.
std::string RowDate(time_t date) {
  struct tm tmv;
  char buf[41] = "";
  if (localtime_r(&date, &tmv)) strftime(buf, sizeof buf, "%c", &tmv);
  return buf;
}

// ---- Function rows ----

void FunctionRow(FILE* out, const char* name, const char* params, const Row& r, GlobalData* G) {
  const int64_t* v = r.v;
  // The name and parameter fields with the blank that opens each.
  const std::string n = CsvField(std::string(" ") + name);
  const std::string p = CsvField(std::string(" ") + params);
  if (G->set->function_points_flag) {
    fprintf(out,
            "%s,%s,%s, ,%s, %d/%-10.1f, %d/%-10.1f, %d/%-10.1f, %d, %d, %d, %.2f, %s, %d, %d, "
            "%d, %d, %d, %d, %s\n",
            "Function", n.c_str(), p.c_str(), "", I32(v[kLoc]), GetFP(v[kLoc], 0, G), I32(v[kEloc]),
            GetFP(v[kEloc], 1, G), I32(v[kLloc]), GetFP(v[kLloc], 2, G), I32(v[kComment]),
            I32(v[kBlanks]), I32(v[kLines]), r.commeloc, "", I32(v[kFunctions]), I32(v[kParams]),
            I32(v[kReturns]), I32(v[kInterCmp]), I32(v[kCycloCmp]), I32(v[kTotalCmp]), "");
  } else {
    fprintf(out,
            "%s,%s,%s, ,%s, %d, %d, %d, %d, %d, %d, %.2f, %s, %d, %d, %d, %d, %d, %d, %s\n",
            "Function", n.c_str(), p.c_str(), "", I32(v[kLoc]), I32(v[kEloc]), I32(v[kLloc]),
            I32(v[kComment]), I32(v[kBlanks]), I32(v[kLines]), r.commeloc, "",
            I32(v[kFunctions]), I32(v[kParams]), I32(v[kReturns]), I32(v[kInterCmp]),
            I32(v[kCycloCmp]), I32(v[kTotalCmp]), "");
  }
}

void FunctionExtremeRow(FILE* out, const Extreme& e, GlobalData* G) {
  const int64_t* v = e.v;
  if (G->set->function_points_flag) {
    fprintf(out,
            "%s, %s, %s, ,%s, %d/%-10.1f, %d/%-10.1f, %d/%-10.1f, %d, %d, %d, %.2f, %s, %d, %d, "
            "%d, %d, %d, %d, %s\n",
            e.type, e.label, "", "", I32(v[kLoc]), GetFP(v[kLoc], 0, G), I32(v[kEloc]),
            GetFP(v[kEloc], 1, G), I32(v[kLloc]), GetFP(v[kLloc], 2, G), I32(v[kComment]),
            I32(v[kBlanks]), I32(v[kLines]), e.commeloc, "", I32(e.functions), I32(v[kParams]),
            I32(v[kReturns]), I32(v[kInterCmp]), I32(v[kCycloCmp]), I32(v[kTotalCmp]), "");
  } else {
    fprintf(out,
            "%s, %s, %s, %s, %d, %d, %d, %d, %d, %d, %.2f, %s, %d, %d, %d, %d, %d, %d, %s\n",
            e.type, e.label, "", "", I32(v[kLoc]), I32(v[kEloc]), I32(v[kLloc]), I32(v[kComment]),
            I32(v[kBlanks]), I32(v[kLines]), e.commeloc, "", I32(e.functions), I32(v[kParams]),
            I32(v[kReturns]), I32(v[kInterCmp]), I32(v[kCycloCmp]), I32(v[kTotalCmp]), "");
  }
}

void FunctionAverageRow(FILE* out, const Running& s, GlobalData* G) {
  if (G->set->function_points_flag) {
    // Function points of each size average rounded up to a whole line count.
    auto fp = [&](int c, int kind) { return GetFP(static_cast<int64_t>(std::ceil(s.Avg(c))), kind, G); };
    fprintf(out,
            "%s, %s, %s, ,%s, %.2f/%-10.1f, %.2f/%-10.1f, %.2f/%-10.1f, %.2f, %.2f, %.2f, %.2f, "
            "%s, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %s\n",
            "", "Average", "", "", s.Avg(kLoc), fp(kLoc, 0), s.Avg(kEloc), fp(kEloc, 1),
            s.Avg(kLloc), fp(kLloc, 2), s.Avg(kComment), s.Avg(kBlanks), s.Avg(kLines),
            s.AvgCommeloc(), "", s.Avg(kFunctions), s.Avg(kParams), s.Avg(kReturns),
            s.Avg(kInterCmp), s.Avg(kCycloCmp), s.Avg(kTotalCmp), "");
  } else {
    fprintf(out,
            "%s, %s, %s, %s, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %s, %.2f, %.2f, %.2f, "
            "%.2f, %.2f, %.2f, %s\n",
            "", "Average,", "", "", s.Avg(kLoc), s.Avg(kEloc), s.Avg(kLloc), s.Avg(kComment),
            s.Avg(kBlanks), s.Avg(kLines), s.AvgCommeloc(), "", s.Avg(kFunctions),
            s.Avg(kParams), s.Avg(kReturns), s.Avg(kInterCmp), s.Avg(kCycloCmp),
            s.Avg(kTotalCmp), "");
  }
}

void FunctionSummaryRows(FILE* out, const Running& s, GlobalData* G) {
  const bool fp = G->set->function_points_flag != 0;
  FunctionExtremeRow(out, {fp ? "Function" : "\nFunction", fp ? "Total" : "Total,", s.T,
                           s.Tcommeloc, s.Tfiles}, G);
  FunctionAverageRow(out, s, G);
  FunctionExtremeRow(out, {"", fp ? "Maximum" : "Maximum,", s.M, s.Mcommeloc, s.M[kFunctions]},
                     G);
  FunctionExtremeRow(out, {"", fp ? "Minimum" : "Minimum,", s.m, s.mcommeloc, s.m[kFunctions]},
                     G);
}

// ---- File rows ----

// A file row, or a Total, Maximum or Minimum row of the file rows. With
// function points the size columns carry the given points (fp non-null).
void FileRow(FILE* out, const char* type, const char* name, const char* date, const int64_t* v,
             double commeloc, const double* fp) {
  // The name field with the blank that opens it.
  const std::string n = CsvField(std::string(" ") + name);
  if (fp) {
    fprintf(out,
            "%s,%s,, %s, %d, %d/%-10.1f, %d/%-10.1f, %d/%-10.1f, %d, %d, %d, %.2f, %d, %d, %d, "
            "%d, %d, %d, %d, %d\n",
            type, n.c_str(), date, I32(v[kSize]), I32(v[kLoc]), fp[0], I32(v[kEloc]), fp[1],
            I32(v[kLloc]), fp[2], I32(v[kComment]), I32(v[kBlanks]), I32(v[kLines]), commeloc,
            I32(v[kClasses]), I32(v[kFunctions]), I32(v[kParams]), I32(v[kReturns]),
            I32(v[kInterCmp]), I32(v[kCycloCmp]), I32(v[kTotalCmp]), I32(v[kNotices]));
  } else {
    fprintf(out,
            "%s,%s,, %s, %d, %d, %d, %d, %d, %d, %d, %.2f, %d, %d, %d, %d, %d, %d, %d, %d\n",
            type, n.c_str(), date, I32(v[kSize]), I32(v[kLoc]), I32(v[kEloc]), I32(v[kLloc]),
            I32(v[kComment]), I32(v[kBlanks]), I32(v[kLines]), commeloc, I32(v[kClasses]),
            I32(v[kFunctions]), I32(v[kParams]), I32(v[kReturns]), I32(v[kInterCmp]),
            I32(v[kCycloCmp]), I32(v[kTotalCmp]), I32(v[kNotices]));
  }
}

void FileAverageRow(FILE* out, const Running& s, GlobalData* G) {
  if (G->set->function_points_flag) {
    const double n = static_cast<double>(s.Tfiles);
    fprintf(out,
            "%s, %s,, %s, %.2f, %.2f/%-10.1f, %.2f/%-10.1f, %.2f/%-10.1f, %.2f, %.2f, %.2f, %.2f, "
            "%.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f\n",
            "File", "Average", "", s.Avg(kSize), s.Avg(kLoc), G->fp_loc / n, s.Avg(kEloc),
            G->fp_eloc / n, s.Avg(kLloc), G->fp_lloc / n, s.Avg(kComment), s.Avg(kBlanks),
            s.Avg(kLines), s.AvgCommeloc(), s.Avg(kClasses), s.Avg(kFunctions), s.Avg(kParams),
            s.Avg(kReturns), s.Avg(kInterCmp), s.Avg(kCycloCmp), s.Avg(kTotalCmp),
            s.Avg(kNotices));
  } else {
    fprintf(out,
            "%s, %s,, %s, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, "
            "%.2f, %.2f, %.2f, %.2f\n",
            "File", "Average", "", s.Avg(kSize), s.Avg(kLoc), s.Avg(kEloc), s.Avg(kLloc),
            s.Avg(kComment), s.Avg(kBlanks), s.Avg(kLines), s.AvgCommeloc(), s.Avg(kClasses),
            s.Avg(kFunctions), s.Avg(kParams), s.Avg(kReturns), s.Avg(kInterCmp),
            s.Avg(kCycloCmp), s.Avg(kTotalCmp), s.Avg(kNotices));
  }
}

void FileSummaryRows(FILE* out, const Running& s, GlobalData* G) {
  fprintf(out, "%s, %d\n", "Files", I32(s.Tfiles));
  const double project_fp[3] = {G->fp_loc, G->fp_eloc, G->fp_lloc};
  FileRow(out, "File", "Total", "", s.T, s.Tcommeloc,
          G->set->function_points_flag ? project_fp : nullptr);
  FileAverageRow(out, s, G);
  FileRow(out, "File", "Maximum", "", s.M, s.Mcommeloc, nullptr);
  FileRow(out, "File", "Minimum", "", s.m, s.mcommeloc, nullptr);
}

// The heading of the CSV function rows, before the file's first row: written
// now when the run is at hand and has none yet, else its place in the
// file's output is noted for the commit.
void NoteFunctionHeading(GlobalData* G) {
  RecordJournal& j = Journal(G);
  if (j.output) {
    // The output goes to a buffer: whether a file before this one wrote the
    // heading is known at the commit.
    if (j.heading_at >= 0) return;
    fflush(gTVKOUT);
    j.heading_at = static_cast<int64_t>(j.output->size());
    return;
  }
  if (G->run->csv_function_header_shown) return;
  CSV_LineHeader("Function", G);
  G->run->csv_function_header_shown = 1;
}

}  // namespace

void CSV_LineHeader(const char* type, GlobalData* G) {
  if (!G->set->csv_file_lines) return;
  const bool file = type && strcmp(type, "File") == 0;
  const char* sizes = G->set->function_points_flag ? "LOC/FP, eLOC/FP, lLOC/FP" : "LOC, eLOC, lLOC";
  fprintf(gTVKOUT,
          "%s, %s, Comments, Blanks, Lines, Comment/eLOC, Classes, Functions, Parameters, "
          "Returns, InterComp, CycloComp, Total Complexity, Notices\n",
          file ? "Type, Name, , Date, Size" : "Type, Name, Parameters, , ", sizes);
}

void CSV_Function_Line(FILE* stream, const CsvLineFields& f, GlobalData* G) {
  // The file's function rows are summed for its summary rows.
  Running& figures = G->csv_function_sums;
  if (f.final) {
    if (figures.Tfiles > 0) FunctionSummaryRows(stream, figures, G);
    figures = Running();
    return;
  }
  if (!G->set->csv_function_lines) return;
  // A worker does not know whether a file before this one wrote the
  // heading: the commit writes it here if none did.
  NoteFunctionHeading(G);
  // A comma of the name would shift the columns: it is shown as a blank.
  std::string shown = f.name ? f.name : "";
  for (char& c : shown) {
    if (c == ',') c = ' ';
  }
  const Row r = MakeRow(f.size, f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, f.classes,
                        f.functions, f.nparams, f.returns, f.cyclo, f.notices);
  FunctionRow(stream, shown.c_str(), f.params ? f.params : "", r, G);
  figures.Add(r);
}

void CSV_File_Line(FILE* stream, const CsvLineFields& f, GlobalData* G) {
  Running& figures = G->run->csv_file_sums;
  CSV_LineHeader("File", G);
  if (f.final) {
    if (figures.Tfiles > 0) FileSummaryRows(stream, figures, G);
    figures = Running();
    return;
  }
  const Row r = MakeRow(f.size, f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, f.classes,
                        f.functions, f.nparams, f.returns, f.cyclo, f.notices);
  const std::string when = RowDate(f.date);
  if (G->set->function_points_flag) {
    const double fp[3] = {GetFP(f.loc, 0, G), GetFP(f.eloc, 1, G), GetFP(f.lloc, 2, G)};
    FileRow(stream, "File", f.name ? f.name : "", when.c_str(), r.v, r.commeloc, fp);
  } else {
    FileRow(stream, "File", f.name ? f.name : "", when.c_str(), r.v, r.commeloc, nullptr);
  }
  if (G->set->csv_function_lines) fputs("\n", stream);
  figures.Add(r);
}
