// Totals dispatcher and total summaries.
#include <vector>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// The five line figures of the display fields, derived as every report derives them.
struct LineFigures {
  int32_t loc, eloc, lloc, comments, lines;
};

// These come from the counters as G holds them at the call, so the result is whatever was last
// gathered there, one file or the whole project.
LineFigures CurrentFigures(const GlobalData* G) {
  // eloc is loc less the brace and parenthesis lines: 100 lines with 20 brace_lines and 5
  // paren_lines give 75. lloc likewise takes for_header_count off the statements. Both are
  // differences and are not held at zero here; CommentRatio and LOCFileAvg deal with values below
  // it.
  return {I32(G->loc_count), I32(G->loc_count - G->brace_lines - G->paren_lines),
          I32(G->statement_count - G->for_header_count), I32(G->comment_count), G->line_no};
}

double CommentRatio(const LineFigures& f) {
  // The test is for above zero, not just nonzero, because eloc is a difference. The cast keeps the
  // fraction: 30 comments over 120 eloc give 0.25, where integer division would give 0.
  return f.eloc > 0 ? static_cast<double>(f.comments) / f.eloc : 0.0;
}

// A centred section title; in HTML in the header colour.
void SectionTitle(Form form, const char* title, const GlobalData* G) {
  if (form == Form::Html) SectionTitleOpen(G);
  Center(title);
  // Adds no newline after the title; the callers write whatever follows it.
  if (form == Form::Html) fputs("</font></b>", gTVKOUT);
}

// The project reports of the totals-only mode, in their fixed order.
struct TotalStep {
  // Handed out by TotalReportPlan as a bare pointer, so it must be a string literal or live as
  // long.
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and read all they
  // need from G.
  bool (*selected)(const GlobalData* G);
  void (*write)(GlobalData* G);
};

// The order of the rows is the order of the reports. TotalReportPlan and ShowTotalReport both walk
// this table, so a report added here appears in both. The directory summary alone ignores
// totals_all_flag and depends on list_input_flag.
const TotalStep kTotalSteps[] = {
    {"function summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_functions_flag; },
     ShowProjectFunctionSummary},
    {"class summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_classes_flag; },
     ShowProjectClassSummary},
    {"interface summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_interfaces_flag; },
     ShowProjectInterSummary},
    {"inheritance tree",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_tree_only_flag; },
     ReportInheritanceTree},
    {"namespace summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_namespaces_flag; },
     ShowProjectNamespaceSummary},
    {"quality profile",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_profile_flag; },
     ShowQualityProfile},
    {"notice summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_notice_summary_flag; },
     ShowNoticeSummary},
    {"language profile and summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_language_flag; },
     [](GlobalData* G) {
       // Two reports under one step: the plan lists a single name for them, and they are chosen or
       // left out together.
       ShowLanguageProfile(G);
       ShowLanguageSummary(G);
     }},
    {"directory summary", [](const GlobalData* G) { return G->set->list_input_flag != 0; },
     ShowTotalDirSummary},
    {"project summary",
     [](const GlobalData* G) { return G->set->totals_all_flag || G->set->totals_summary_flag; },
     [](GlobalData* G) { ShowTotalSummary(G, 1, 1); }},
};

// A count shown with a label, two or one to a line.
struct CountLine {
  // The text and HTML labels carry their own indent, dots and colon, since WriteCounts puts the
  // number straight after them.
  const char* text;
  const char* html;
  const char* csv;
  // A bare element name, used for both the opening and the closing tag.
  const char* xml;
  // False leaves the line open so that the next count lands to its right. The CSV and XML forms
  // ignore both flags and end every line.
  bool text_ends_line;
  bool html_ends_line;
};

// Rows and values are paired by index alone, so both arrays need at least n entries in the same
// order.
void WriteCounts(Form form, const CountLine* rows, const int32_t* v, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const CountLine& r = rows[i];
    switch (form) {
      case Form::Text:
        fprintf(gTVKOUT, "%s%10d%s", r.text, v[i], r.text_ends_line ? "\n" : "");
        break;
      case Form::Html:
        fprintf(gTVKOUT, "%s%10d%s", r.html, v[i], r.html_ends_line ? "\n" : "");
        break;
      case Form::Csv:
        fprintf(gTVKOUT, "%s,%10d\n", r.csv, v[i]);
        break;
      case Form::Xml:
        fprintf(gTVKOUT, "<%s>%d</%s>\n", r.xml, v[i], r.xml);
        break;
    }
  }
}

// The order must match the array v in ShowFileSummary. Text sets the eight counts two to a line,
// giving four lines; HTML gives the last two a line each, so it has five.
const CountLine kFileCountLines[] = {
    {"  C Source Files *.c ....: ", "  <b>C Source Files <i>*.c</i></b> ....: ",
     "C Source Files *.c", "c_file_count", false, false},
    {"  C/C++ Include Files *.h: ", "  <b>C/C++ Include Files <i>*.h</i></b>: ",
     "C/C++ Include Files *.h", "c_include_file_count", true, true},
    {"  C++ Source Files *.c* .: ", "  <b>C++ Source Files <i>*.c*</i></b> .: ",
     "C++ Source Files *.c*", "cpp_file_count", false, false},
    {"  C++ Include Files *.h* : ", "  <b>C++ Include Files <i>*.h*</i></b> : ",
     "C++ Include Files *.h*", "cpp_include_file_count", true, true},
    {"  C# Source Files *.cs ..: ", "  <b>C# Source Files <i>*.cs</i></b> ..: ",
     "C# Source Files *.cs", "csharp_file_count", false, false},
    {"  Java Source File *.jav*: ", "  <b>Java Source File <i>*.jav*</i></b>: ",
     "Java Source File *.jav*", "java_file_count", true, true},
    {"  Other File Count ......: ", "  <b>Other Source Files</b> ....: ", "Other File Count",
     "other_file_count", false, true},
    {"  Total File Count ......: ", "  <b>Total File Count</b> ......: ", "Total File Count",
     "total_file_count", true, true},
};

// Paired by position with v in ShowMemorySummary. The CSV and XML names are empty because that
// summary has no such forms; adding one means filling them in first.
const CountLine kMemoryCountLines[] = {
    {"  Memory alloc count ....: ", "  <b>Memory alloc count</b> ....: ", "", "", false, false},
    {"  Memory free count .....: ", "  <b>Memory free count</b> .....: ", "", "", true, true},
    {"  Memory new count ......: ", "  <b>Memory new count</b> ......: ", "", "", false, false},
    {"  Memory delete count ...: ", "  <b>Memory delete count</b> ...: ", "", "", true, true},
};

// The project totals of an XML report, or of a CSV report asked for with -X too.
void ProjectTotalsRecord(const LineFigures& f, GlobalData* G) {
  FILE* out = gTVKOUT;
  // CSV is tested first and so wins when both flags are set. With neither set, as can happen under
  // list_functions_flag, nothing is written.
  if (G->set->csv_flag) {
    fputs("\n", out);
    if (G->skipped_lines > 0) fprintf(out, "Total,Skipped,Lines,%d\n", I32(G->skipped_lines));
    if (G->set->function_points_flag) {
      fputs("Function,Point,Totals\n", out);
      fprintf(out, "FP LOC,%10.1f,FP eLOC,%10.1f,FP lLOC,%10.1f,\n\n", G->fp_loc, G->fp_eloc,
              G->fp_lloc);
    }
    fputs("Project,Totals\n", out);
    fprintf(out, "LOC,%d,eLOC,%d,lLOC,%d,Comment,%d,Lines,%d,Comment/eLOC,%.2f\n\n", f.loc, f.eloc,
            f.lloc, f.comments, f.lines, CommentRatio(f));
  } else if (G->set->xml_flag) {
    fputs("<totals>\n", out);
    fprintf(out, "<loc>%d</loc>\n<eloc>%d</eloc>\n<lloc>%d</lloc>\n", f.loc, f.eloc, f.lloc);
    fprintf(out, "<comments>%d</comments>\n<lines>%d</lines>\n", f.comments, f.lines);
    fprintf(out, "<comment_per_eloc>%.2f</comment_per_eloc>\n", CommentRatio(f));
    fprintf(out, "<function_point_loc>%.1f</function_point_loc>\n", G->fp_loc);
    fprintf(out, "<function_point_eloc>%.1f</function_point_eloc>\n", G->fp_eloc);
    fprintf(out, "<function_point_lloc>%.1f</function_point_lloc>\n", G->fp_lloc);
    // Written even when it is zero, as are the function points above, whereas the CSV record
    // leaves out skipped lines at zero and function points without their flag.
    fprintf(out, "<lines_skipped>%d</lines_skipped>\n", I32(G->skipped_lines));
    fputs("</totals>\n", out);
  }
}

}  // namespace

// Tests the same conditions as ShowTotalReport but writes nothing. The pointers refer to the names
// in the static table, so the caller frees nothing.
std::vector<const char*> TotalReportPlan(const GlobalData* G) {
  std::vector<const char*> plan;
  for (const TotalStep& step : kTotalSteps) {
    if (step.selected(G)) plan.push_back(step.name);
  }
  return plan;
}

void ShowTotalReport(GlobalData* G) {
  for (const TotalStep& step : kTotalSteps) {
    // Each condition is tested just before its own report, after the earlier ones have been
    // written, while the plan tests them all in one go.
    if (step.selected(G)) step.write(G);
  }
}

// project picks the title and whether the XML or function-list modes get a record; it does not
// pick the figures. The caller must already have the wanted totals in G.
void ShowTotalSummary(GlobalData* G, int project, int averages) {
  const LineFigures f = CurrentFigures(G);
  if (G->set->xml_flag || G->set->list_functions_flag) {
    // In these modes a file summary, with project 0, writes nothing at all, and averages has no
    // effect.
    if (project) ProjectTotalsRecord(f, G);
    return;
  }
  const Form form = PickForm(G, "HCT");
  if (G->set->report_flag) {
    // With function_flag set, the rule is left out when no function was begun and no notice was
    // counted.
    if (form != Form::Csv &&
        (!G->set->function_flag || G->function_begin_count != 0 || G->notice_total != 0)) {
      WriteRule('-');
    }
    const char* title = project ? "~~ Total Project Summary ~~" : "~~ Total File Summary ~~";
    if (form == Form::Html) {
      SectionTitle(form, title, G);
      fputs("\n", gTVKOUT);
    } else if (form == Form::Text) {
      Center(title);
      fputs("\n", gTVKOUT);
    }
  }
  LOCLine(f.loc, f.eloc, f.lloc, f.comments, f.lines, G);
  if (averages) LOCFileAvg(f.loc, f.eloc, f.lloc, f.comments, f.lines, G->run->files_processed, G);
  if (G->set->function_points_flag) FPLine(G, G->fp_loc, G->fp_eloc, G->fp_lloc);
  if (G->skipped_lines > 0) {
    fprintf(gTVKOUT,
            form == Form::Html
                ? "  <B>Total physical lines skipped from skip token match:</B> %d\n\n"
                : "  Total physical lines skipped from skip token match: %d\n\n",
            I32(G->skipped_lines));
  }
}

void LOCFileAvg(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                int32_t files, GlobalData* G) {
  // Guards the division below and also drops the heading, so a run without files shows no
  // averages.
  if (files <= 0) return;
  // The cast to int32_t drops the fraction: 11 lines over 4 files give 2, not 3.
  auto avg = [files](int32_t v) { return static_cast<int32_t>(static_cast<double>(v) / files); };
  // Holds a negative eloc or lloc at zero before it is averaged. The physical line count is passed
  // without it.
  auto clamp = [](int32_t v) { return v < 0 ? 0 : v; };
  switch (PickForm(G, "HCT")) {
    case Form::Html:
      fprintf(gTVKOUT, "  <b>Average per File</b>, metric/%-d files\n", files);
      break;
    case Form::Csv:
      // No newline, so that the row from LOCLine continues on the same line after this prefix.
      fputs("Avg ", gTVKOUT);
      break;
    default:
      fprintf(gTVKOUT, "  Average per File, metric/%-d files\n", files);
      break;
  }
  // The averages line has the fields of the line-count line.
  LOCLine(avg(clamp(loc)), avg(clamp(eloc)), avg(clamp(lloc)), avg(clamp(comments)), avg(lines), G);
}

void ShowFileSummary(GlobalData* G) {
  const Form form = PickForm(G, "HCXT");
  const bool details = G->set->totals_file_details_flag != 0;
  const char* name = details ? "File Detail Summary" : "File Summary";
  const std::string title = StrPrintf("~~ %s ~~", name);
  switch (form) {
    case Form::Csv:
      fprintf(gTVKOUT, "%s\n", name);
      break;
    case Form::Xml:
      // The report element opened here is closed at the end of the XML branch below, so a return
      // added in between would leave it open.
      fprintf(gTVKOUT, "<report>\n<name>%s</name>\n", name);
      break;
    default:  // HTML and text
      fputs("\n", gTVKOUT);
      WriteRule('-');
      SectionTitle(form, title.c_str(), G);
      break;
  }
  if (details) {
    if (G->set->sort_flag) {
      ShowSortMethod(G);
      // Sorts the run's own file_list, not a copy, and must come before the walk that prints it.
      LlistResort_FileData(&G->run->file_list, G->set->sort_key, G);
    }
    for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
      FileDetailShow(static_cast<FileData*>(n->data), G);
    }
    // One more call with null follows the last file, and is made even when the list is empty, so
    // FileDetailShow has to accept null.
    FileDetailShow(nullptr, G);
  }
  // Same order as kFileCountLines. The closing 0 holds the place of the total and adds nothing to
  // the sum.
  const int32_t counts[] = {
      G->run->c_file_count,      G->run->c_header_file_count, G->run->cpp_file_count,   G->run->cpp_header_file_count,
      G->run->csharp_file_count, G->run->java_file_count,     G->run->other_file_count, 0};
  int32_t total = 0;
  for (int32_t c : counts) total += c;
  int32_t v[8];
  for (int i = 0; i < 7; i++) v[i] = counts[i];
  // Slot 7 matches the total's row: 3 C files, 2 C headers and 5 C++ files put 10 here.
  v[7] = total;
  if (form == Form::Xml) {
    // Set before the totals are written and not put back here.
    G->setup->function_points_flag = 1;
    // project must be 1, since under xml_flag ShowTotalSummary writes no totals without it.
    ShowTotalSummary(G, 1, 1);
    fputs("<file_counts>\n", gTVKOUT);
    WriteCounts(form, kFileCountLines, v, 8);
    fputs("</file_counts>\n", gTVKOUT);
    fputs("</report>\n", gTVKOUT);
    return;
  }
  fputs("\n", gTVKOUT);
  WriteCounts(form, kFileCountLines, v, 8);
}

void ShowMemorySummary(GlobalData* G) {
  // One counter at 1 or more is enough to show all four lines, zeros included.
  if (G->alloc_count < 1 && G->free_count < 1 && G->new_count < 1 && G->delete_count < 1) return;
  // The memory summary has text and HTML forms only.
  const Form form = PickForm(G, "H");
  fputs("\n", gTVKOUT);
  WriteRule('-');
  SectionTitle(form, "~~ Memory Allocation/De-allocation Summary ~~", G);
  // Same order as kMemoryCountLines: alloc, free, new, delete.
  const int32_t v[] = {I32(G->alloc_count), I32(G->free_count), I32(G->new_count),
                       I32(G->delete_count)};
  fputs("\n", gTVKOUT);
  WriteCounts(form, kMemoryCountLines, v, 4);
}
