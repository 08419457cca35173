// Differential extraction driver: compares an older and a newer baseline
// and writes the "Metrics Differential" report.
#include <cstring>

#include "core/core.h"
#include "diff/diff.h"
#include "report/report.h"

// The driver and the tables both ask here for the report form, so the head, the rows and the
// closing part agree on it. The switches in both files deal with the four forms Csv, Xml, Html and
// Text.
Form DiffForm(const GlobalData* G) { return PickForm(G, "CXHT"); }

namespace {

// Indexed with a flag compared to zero, so that a non-zero value other than 1 still selects "Yes".
const char* const kYesNo[2] = {"No", "Yes"};

// The report head: the format's header, the title and the basis of the
// comparison.
void ReportHead(GlobalData* G) {
  const bool code = G->set->code_diff_flag != 0;
  const char* basis = code ? "Based On Code Difference" : "Based On Code Size";
  switch (DiffForm(G)) {
    case Form::Csv:
      CSV_Header(gTVKOUT, G);
      fprintf(gTVKOUT, "Metrics Differential\n%s\n", basis);
      return;
    case Form::Xml:
      XML_Header(gTVKOUT, G);
      fputs("<report>\n<name>baseline_differential_metrics</name>\n", gTVKOUT);
      return;
    case Form::Html:
      ShowHeader(gTVKOUT, G);
      ShowFMCHeader(G);
      for (const char* t : {"~~ Metrics Differential ~~", basis}) {
        SectionTitleOpen(G);
        Center(t);
        // Closes the font and bold tags around each title, so it has to stay paired with
        // SectionTitleOpen inside the loop.
        fputs("</font></b>", gTVKOUT);
      }
      return;
    case Form::Text:
      ShowHeader(gTVKOUT, G);
      ShowFMCHeader(G);
      Center("~~ Metrics Differential ~~");
      Center(basis);
      return;
  }
}

// One line of text in the report's form: "  %s\n" in text and HTML, "%s\n" in
// CSV, a note element in XML.
void NoteLine(GlobalData* G, const char* text) {
  switch (DiffForm(G)) {
    case Form::Xml:
      fprintf(gTVKOUT, "<note>%s</note>\n", text);
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "%s\n", text);
      break;
    default:
      fprintf(gTVKOUT, "  %s\n", text);
      break;
  }
}

// Tells the reader what the settings leave out of the report, so that a missing state or line type
// is not taken for a result. The array order is the order of printing.
void Notes(GlobalData* G) {
  // The line-detail notes apply in code mode with -wD or -ws.
  const bool lines = G->set->code_diff_flag && (G->set->dif_deterministic_flag || G->set->show_diff_details_flag);
  const struct {
    bool on;
    const char* text;
  } notes[] = {
      {G->set->skip_new_flag != 0, "New files are not processed for this report"},
      {G->set->skip_removed_flag != 0, "Removed files are not processed for this report"},
      {G->set->skip_modified_flag != 0, "Modified files are not processed for this report"},
      {G->set->skip_equal_flag != 0, "Equal files are not processed for this report"},
      {lines && !G->set->show_equal_lines,
       "Not showing equal lines between older and present baselines"},
      {lines && !G->set->show_added_lines, "Not showing modified lines to the present baseline"},
      {lines && !G->set->show_removed_lines, "Not showing removed lines from the older baseline"},
  };
  for (const auto& n : notes) {
    if (n.on) NoteLine(G, n.text);
  }
  const Form form = DiffForm(G);
  if (form == Form::Text || form == Form::Csv) fputs("\n", gTVKOUT);
}

// Ends the process when the two baselines were made under other settings.
void CheckSettings(int old_blank, int new_blank, int old_white, int new_white, GlobalData* G) {
  const char* what = nullptr;
  int o = 0, n = 0;
  if (old_blank != new_blank) {
    what = "Ignore Blank Lines";
    o = old_blank;
    n = new_blank;
  } else if (old_white != new_white) {
    what = "Ignore White Space";
    o = old_white;
    n = new_white;
  }
  if (!what) return;
  fprintf(gTVKOUT,
          "\n  Error: The older and current work files have not been\n"
          "         created with the same constraints.  These settings are\n"
          "         located in the TVK configuration file.\n"
          "         Older Work File: %s - %s\n"
          "         Newer Work File: %s - %s\n"
          "         This condition will create erroneous metrics.\n",
          what, kYesNo[o != 0], what, kYesNo[n != 0]);
  // The document stays well-formed.
  if (DiffForm(G) == Form::Xml) fputs("</report>\n</zelvo>\n", gTVKOUT);
  // This path does not return to ExtractWork, so CloseReport is not reached and the output has to
  // be finished here before EndRun is called with 1.
  CloseHtml(G);
  EndRun(G, 1);
}

void FileTable(Llist* result, GlobalData* G) {
  // The totals setting suppresses only the title and the column header. The row loop below still
  // has to run, because DiffDataShow also feeds the profile.
  if (!G->set->totals_work_flag) {
    const char* title = G->set->code_diff_flag
                            ? "File Metrics Differentials Based on Code Line Differences"
                            : "File Metrics Differentials Based on Code Size Differences";
    if (DiffForm(G) == Form::Html) {
      fprintf(gTVKOUT, "  <b><font color=\"%s\">%s</font></b>\n",
              HTML_esc(G->set->html_header_color, true).c_str(), title);
    } else {
      NoteLine(G, title);
    }
    DiffDataHeader(G, kHeaderFiles);
  }
  // Every row goes to the profile, shown or not.
  for (LlistNode* n = result->head; n; n = n->next) {
    if (n->data) DiffDataShow(static_cast<NodeData*>(n->data), G);
  }
}

// Ends what ReportHead began. The XML banner comes after the report element but before the root is
// closed, which keeps it inside the document. CSV needs no ending, and text and HTML get a final
// rule only for a command line run.
void CloseReport(GlobalData* G, int from_command_line) {
  switch (DiffForm(G)) {
    case Form::Xml:
      fputs("</report>\n", gTVKOUT);
      if (G->set->report_header_flag) {
        fprintf(gTVKOUT, "<banner>%s</banner>\n", xml_encode(G->set->report_header_text).c_str());
      }
      fputs("</zelvo>\n", gTVKOUT);
      break;
    case Form::Csv:
      break;
    default:
      if (from_command_line) WriteRule('_');
      break;
  }
}

}  // namespace

// Runs the whole report: settings, head, loading, comparison, file rows, profile, totals and
// glossaries, then cleanup. A null path is treated as an empty one. If a work file cannot be
// loaded, the error goes into the report and the comparison is skipped, but the later sections and
// the closing part are still written.
void ExtractWork(const char* older, const char* newer, GlobalData* G, int from_command_line) {
  if (!older) older = "";
  if (!newer) newer = "";
  // Progress follows the configuration alone, not a report file named before.
  G->setup->progress_flag = G->set->show_progress;
  const bool progress = G->set->progress_flag != 0;
  if (progress) {
    fprintf(stderr, "  Work File Differential Extraction\n  Loading Report Configuration: %s\n",
            G->set->workdiff_cfg_file.c_str());
  }
  // The column configuration is loaded before the code mode adjustments below, so that those have
  // the last word on which columns are shown.
  LoadReportCfg(G->set->workdiff_cfg_file.c_str(), G->setup->diff_fields, G);
  G->setup->diff_mode_flag = 1;
  const bool code = G->set->code_diff_flag != 0;
  if (code) {
    // The line comparison gives no complexity, function or notice figures.
    for (int f : {kRepFunctions, kRepCyclo, kRepInter, kRepTotal, kRepNotices}) {
      G->setup->diff_fields[f].on = 0;
    }
  }
  G->setup->old_work_dir = older;
  G->setup->new_work_dir = newer;

  // The head goes out before the work files are loaded, so load errors and the settings message
  // appear inside a report that has already been opened.
  ReportHead(G);
  ShowSortMethod(G);
  Notes(G);

  int64_t old_created = 0, new_created = 0;
  int old_blank = 0, old_white = 0, new_blank = 0, new_white = 0;
  bool old_loaded = false, loaded = false;
  if (progress) fprintf(stderr, "  Loading Older Work File: %s\n", older);
  old_loaded = LoadWorkFile(older, &old_created, &G->run->old_work_list, &old_blank, &old_white, G);
  // The newer file is tried only after the older one has loaded, so one failure gives one error
  // message.
  if (old_loaded) {
    if (progress) fprintf(stderr, "  Loading Newer Work File: %s\n", newer);
    loaded = LoadWorkFile(newer, &new_created, &G->run->new_work_list, &new_blank, &new_white, G);
    if (!loaded)
      fprintf(gTVKOUT, "\n  Error: Failed to load work file, %s\n", ShownText(newer, G).c_str());
  } else {
    fprintf(gTVKOUT, "\n  Error: Failed to load work file, %s\n", ShownText(older, G).c_str());
  }
  // The blank lines column follows the setting the baselines were made with.
  if (code && (old_loaded ? old_blank : G->set->ignore_diff_blank_lines)) {
    G->setup->diff_fields[kRepBlanks].on = 0;
  }

  Llist result{};
  // Stays zeroed when loading fails, and is still passed to ProductivityEstimate below.
  WorkTime work{};
  if (loaded) {
    work = ComputeWorkTime(old_created, new_created, G);
    // A negative delta only draws a warning and the comparison goes on, unlike a settings
    // mismatch, which ends the run.
    if (work.delta < 0) {
      fputs("\n  Warning: The older work file was created after the present work file.\n\n",
            gTVKOUT);
    }
    // Has to come before the comparison, so that no figures are reported for baselines made under
    // different settings.
    CheckSettings(old_blank, new_blank, old_white, new_white, G);
    WorkFileBlock(older, old_created, newer, new_created, work, G);
    DiffWorkLists(&G->run->old_work_list, &G->run->new_work_list, &result, G);
    // Sorting must happen before FileTable, which prints the rows in list order.
    if (G->set->sort_flag) LlistResort_NodeData(&result, G->set->sort_key, G);
    if (progress) fputs("(100%)\n  Reporting Differentials\n", stderr);
    FileTable(&result, G);
  }
  const Form form = DiffForm(G);
  if (!G->set->totals_work_flag && form != Form::Csv && form != Form::Xml) {
    // Closes the file table with the same dashes that DiffDataHeader placed under its heading.
    fprintf(gTVKOUT, "  %s\n", G->run->diff_underline.c_str());
  }
  // A closing call with zero figures, the state kStateTot and type 't'. It has to follow
  // FileTable, whose rows went through the same function one by one.
  WorkDiffProfile(0.0f, kStateTot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 't', G);
  ProductivityEstimate(work, G);
  DiffTotalsSections(G);
  if (G->set->work_basis_flag) WorkTimeBasis(G);
  if (G->set->show_diff_details_flag) DiffDetailsGlossary(G);
  if (G->set->work_glossary_flag) DiffReportGlossary(G);
  if (progress) {
    // The counts are read from the lists, so this message must come before they are destroyed.
    fprintf(stderr,
            "  %d Older Work Files\n  %d Newer Work Files\n  Work File Differential Extraction "
            "Complete\n",
            G->run->old_work_list.count, G->run->new_work_list.count);
  }
  // All three lists are released with NodeDataFree, so a NodeData must belong to just one of them;
  // a node shared between result and a work list would be released twice.
  LlistDestroy(&G->run->old_work_list, NodeDataFree);
  LlistDestroy(&G->run->new_work_list, NodeDataFree);
  LlistDestroy(&result, NodeDataFree);
  CloseReport(G, from_command_line);
}
