// The driver: start-up, the files (file_path.cpp, workers.cpp) and the end
// of the run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "analysis/analysis.h"
#include "analysis/parse_output.h"
#include "analysis/record_ops.h"
#include "app/app.h"
#include "app/file_path.h"
#include "core/core.h"
#include "core/faults.h"
#include "core/interrupts.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

const char kDashHalf[] = "------------------------------------";

// ---- The files ----

// Whether the files are parsed on the main thread whatever the threads: a
// mode that writes or reads outside the file's own report while parsing
// (listing, conversion, extraction, fingerprints, debugging output, pauses,
// user-defined notices).
bool SerialMode(const GlobalData* G) {
  const Settings& s = *G->set;
  return s.print_flag || s.detab_flag || s.unix_lines_flag || s.dos_lines_flag ||
         s.decharacter_flag || s.extract_flag || s.extract_strings_flag ||
         s.extract_comments_flag || s.comment_doc_flag || s.debug_flag || s.diffdebug_flag ||
         s.syntax_pause_flag || s.code_diff_flag || s.diff_mode_flag || s.udqn_list.count > 0;
}

// Parses and commits the files in list order: on worker threads when the
// work pays for them, else here, file after file.
void ParseFiles(GlobalData* G, bool jobs_chosen) {
  DriverState st;
  size_t files = 0;
  uint64_t bytes = 0;
  for (const LlistNode* n = G->run->file_list.head; n; n = n->next) {
    files++;
    bytes += static_cast<uint64_t>(static_cast<const FileData*>(n->data)->size);
  }
  // The #define names the files may bring, for the size of their tables: a
  // C tree as dense in them as a kernel has one in some 500 bytes, a
  // function-like one in some 10 KB.
  G->run->macros->names.Expect(bytes / 512);
  G->run->macros->function_names.Expect(bytes / 8192);
  const int workers = SerialMode(G) ? 1 : WorkerCount(G->set->jobs, jobs_chosen, files, bytes);
  HoldReadBuffer();
  if (workers > 1 && RunWorkers(G, workers, st)) return;
  G->run->macros->from_macro_file.Size();  // every name of the macro file entered
  std::unique_ptr<GlobalData> P = NewParseContext(*G);
  RecordJournal journal;
  journal.macros = G->run->macros.get();
  P->journal = &journal;
  uint32_t place = 0;
  for (LlistNode* n = G->run->file_list.head; n; n = n->next, place++) {
    auto* rec = static_cast<FileData*>(n->data);
    if (!ListOrConvertFile(rec, G)) {
      journal.file = place;
      ParseAndCommit(rec, P.get(), G, st);
    }
    NoteReportError(G);
  }
}

// ---- Start-up helpers ----

void DebugSystemParameters(GlobalData* G) {
  fprintf(gTVKOUT, "*** Debug: System Parameters\n");
  fprintf(gTVKOUT, "*** Debug: Prog Path   = %s\n", G->set->PROGPATH.c_str());
  fprintf(gTVKOUT, "*** Debug: Macro File  = %s\n", G->set->macro_file.c_str());
  fprintf(gTVKOUT, "*** Debug: TVKHOME     = %s\n", G->set->TVKHOME.c_str());
  fprintf(gTVKOUT, "*** Debug: System Path = %s\n", G->set->SYSTEMPATH ? G->set->SYSTEMPATH : "");
  WaitKey(G);
}

void StartListingFrame(GlobalData* G) {
  if (G->set->html_flag) {
    fprintf(gTVKOUT, "<html><head><title>Tavrosk %s</title></head><body><pre><P>",
            G->set->program_version.c_str());
  }
  SetBars(G);  // the margin text: left_margin blanks, within its bound
}

// ---- End-of-run helpers ----

void ProjectBanner(GlobalData* G) {
  std::string text = StrPrintf("~~ Project Analysis For %d Files ~~", I32(G->run->total_files));
  switch (PickForm(G, "HCXT")) {
    case Form::Html: {
      fprintf(gTVKOUT, "\n  %s%s\n\n", kDashHalf, kDashHalf);
      std::string marked =
          StrPrintf("%s<font color=\"%s\">%d</font>%s", "<b>~~ Total Metrics For ",
                    HTML_esc(G->set->html_total_color, true).c_str(), I32(G->run->total_files),
                    " Files ~~</b>");
      Center_HTML(text.c_str(), marked.c_str());
      break;
    }
    case Form::Csv:
      fprintf(gTVKOUT, "\n%s,%d,%s", "Project", I32(G->run->total_files), "Files");
      break;
    case Form::Xml:
      break;
    case Form::Text:
      fprintf(gTVKOUT, "\n  %s%s\n\n", kDashHalf, kDashHalf);
      Center(text.c_str());
      break;
  }
}

void ProjectReports(GlobalData* G) {
  SetTotal(G);
  if (G->set->csv_flag && G->set->csv_file_lines) {
    CSV_File_Line(gTVKOUT, {.name = "total", .final = 1}, G);
  }
  if (G->set->list_functions_flag || G->set->list_files_flag) return;
  ProjectBanner(G);
  if (G->set->totals_flag) {
    // The CSV banner has no line end of its own; the reports start a row.
    if (PickForm(G, "HCXT") == Form::Csv) fputs("\n", gTVKOUT);
    ShowTotalReport(G);
  } else {
    if (G->set->list_input_flag) {
      // The CSV banner has no line end of its own: the directory rows start
      // a line of their own.
      if (PickForm(G, "HCXT") == Form::Csv && G->run->dir_metrics_list.head) fputs("\n", gTVKOUT);
      ShowTotalDirSummary(G);
    }
    if (G->set->summary_flag) {
      fputs("\n", gTVKOUT);
      ShowTotalSummary(G, 1, 1);
    }
    if (G->set->function_flag) ShowProjectFunctionSummary(G);
    if (G->set->class_analysis_flag) {
      ShowProjectClassSummary(G);
      ShowProjectInterSummary(G);
      if (G->set->tree_flag) ReportInheritanceTree(G);
      ShowProjectNamespaceSummary(G);
    } else if (G->set->tree_flag) {
      ReportInheritanceTree(G);
    }
    if (G->set->notices_flag) ShowQualityProfile(G);
  }
  if (G->set->verbose_flag) ShowVerbose(G, 1);
  if (G->set->alloc_flag && (G->alloc_count > 0 || G->free_count > 0 || G->new_count > 0 ||
                        G->delete_count != 0)) {
    ShowMemorySummary(G);
  }
  if (G->set->estimate_flag) ShowEstimation(G);
  if (G->set->files_given_flag || G->set->totals_summary_flag) {
    if (G->set->csv_flag) fputs("\n", gTVKOUT);
    ShowFileSummary(G);
  }
}

}  // namespace

void ReleaseUpperRecords(GlobalData* G) {
  AbandonWorkFile(G);
  LlistDestroy(&G->run->tree_list, TreeDataFree);
  LlistDestroy(&G->run->lost_child_list, LostChildFreeData);
  LlistDestroy(&G->setup->udqn_list, free_udqn);
}

void InstallParseOutput() {
  SetParseOutput({
      .state_line = ShowStateLine,
      .function_begin = FunctionBegin,
      .function_end = FunctionEnd,
      .function_heading = EmitFunction,
      .function_figures = ShowFunction,
      .class_begin = ClassBegin,
      .class_end = ClassEnd,
      .class_heading = EmitClass,
      .class_figures = ShowClassFigures,
      .namespace_line = EmitNamespace,
      .macro_begin = MacroBegin,
      .macro_end = MacroEnd,
      .macro_line = EmitMacro,
      .line_fingerprint = WorkDiffDataLineWrite,
  });
}

namespace {

// The run, once its context is made (the caller releases it).
int Run(GlobalData* G, int argc, char** argv) {
  InitGlobals(G);
  G->release_upper = ReleaseUpperRecords;
  G->setup->prog_name = argc > 0 && argv[0] ? argv[0] : "";
  G->setup->argc = argc;
  G->setup->argv = argv;
  LoadEnv(G);
  SetProgPath(G);
  BuildCommandLine(argc, argv, G);
  SetConfigPaths(G);
  if (G->set->debug_flag) DebugSystemParameters(G);
  G->setup->markup_report_flag = SwitchesAskMarkup(argc, argv) ? 1 : 0;
  LoadCfg(G);
  RegisterBuiltinLanguages(G);
  RebuildAllowedExtensions(G);
  LoadMacros(G);
  int first = SetUpParams(argc, argv, G);
  if (!WorkOutputsApart(G)) EndRun(G, 1);

  G->setup->progress_flag = G->set->output_file_flag ? 1 : 0;
  if (G->set->class_analysis_flag && !G->set->function_flag) {
    G->setup->function_flag = 1;
    G->setup->function_forced_flag = 1;
  }
  if (!G->set->csv_flag && !G->set->print_flag && !G->set->xml_flag) ShowHeader(gTVKOUT, G);
  ShowFMCHeader(G);
  TimerData timer{};
  if (G->set->benchmark_flag) Timer(&timer, 0, G);
  if (G->set->progress_flag) fputs("  Acquiring Files\n", stderr);
  if (G->set->list_input_flag) {
    G->run->list_file = OpenRegularFile(G->set->list_file_name.c_str(), "rb");
    if (!G->run->list_file) {
      fprintf(gTVKOUT, "\n  Error: Cannot open the specified file: %s\n         for read, %s\n\n",
              ShownText(G->set->list_file_name, G).c_str(), SysErrorText(errno));
      return MemoryStatus(FinishReport(G) ? -1 : 1);  // the report is left as it stands, unclosed
    }
  }
  G->setup->c_headers_as_cpp = G->set->notice_enable[25] ? 1 : 0;
  if (G->set->work_create_flag) {
    G->run->work_file = CreateWorkFile(G);
    if (!G->run->work_file) G->setup->work_create_flag = 0;
  }
  if (G->set->csv_flag) {
    CSV_Header(gTVKOUT, G);
  } else if (G->set->xml_flag) {
    XML_Header(gTVKOUT, G);
  }
  if (G->set->print_flag) StartListingFrame(G);

  bool jobs_chosen = false;
  G->setup->jobs = JobCount(&jobs_chosen);
  G->setup->file_args = BuildFileList(first, G);
  if (G->set->file_args > 0) G->setup->files_given_flag = 1;
  if (G->run->list_file) {
    fclose(G->run->list_file);
    G->run->list_file = nullptr;
  }
  // A report file that was there before the run is written only now that
  // the list shows it is no source of the run.
  if (!StartReportFile(G)) EndRun(G, 1);
  if (G->set->debug_flag) LlistShow(&G->run->file_list, FileShow, G);
  if (G->set->progress_flag) {
    if (G->set->detailed_progress) {
      fprintf(stderr, "  Processing %d Files - Status By File Name\n", G->run->file_list.count);
    } else {
      fprintf(stderr, "  Processing %d Files - Status(.) %d Files\n  ", G->run->file_list.count,
              G->set->progress_interval);
    }
  }

  ParseFiles(G, jobs_chosen);
  // The lookups that only the parser needs go before the reports are built:
  // the macro names (a table of millions of names over a large tree) and
  // the name indexes of the class lists (after the forest, which looks the
  // classes up).
  const bool forest = G->set->totals_all_flag || G->set->tree_flag;
  if (!forest) ReleaseNameIndexes(G);
  G->run->macros.reset();

  if (G->set->progress_flag) {
    fprintf(stderr, "(100%%)\n  Processing Files Complete\n");
    fputs(G->set->sort_key || G->set->sort_files_flag ? "  Sorting, Reporting and Post Processing\n"
                                            : "  Reporting and Post Processing\n",
          stderr);
  }
  if (forest) {
    BuildForest(G);
    ReleaseNameIndexes(G);
  }
  if (!G->set->print_flag && !G->set->comment_doc_flag && !G->set->extract_flag &&
      !G->set->decharacter_flag) {
    ProjectReports(G);
  }
  if (!G->set->print_flag && !G->set->decharacter_flag) {
    Benchmark(&timer, G);
    if (G->set->work_create_flag) FinishWorkFile(G);
    if (!G->set->csv_flag && !G->set->xml_flag) WriteRule('_');
  }
  WriteReportTrailer(G);
  int result = G->set->notices_flag ? I32(G->notice_total) : 0;
  if (G->set->progress_flag) {
    fprintf(stderr, "  TVK Processed - %d Files\n", G->run->files_processed);
  }
  // A report, work file or fingerprint file that could not be written is
  // never reported as success.
  return EndStatus(G, result);
}

// A run that met std::bad_alloc where nothing could make up for it: the
// files it was making go, its earlier outputs stay as they were, the report
// keeps what was written, and the run fails with a message.
int EndWithoutMemory(GlobalData* G) {
  RemoveTemporaries();
  try {
    if (G) FinishReport(G);
  } catch (...) {
  }
  fputs(kMemoryFailure, stderr);
  fflush(stderr);
  return 1;
}

}  // namespace

int tvk(int argc, char** argv) {
  static char stdout_buffer[1 << 16];
  static bool buffered = false;
  if (!buffered) {
    setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
    buffered = true;
  }

  InstallInterruptCleanup();
  InstallParseOutput();
  // Each run's memory and buffers are its own.
  ForgetMemoryFailures();
  ReleaseReadBuffer();
  GlobalData* G = nullptr;
  int result;
  try {
    G = SysNew<GlobalData>();
    if (!G) {
      fputs("\n  Error: memory allocation failed\n\n", stdout);
      fflush(stdout);
      exit(1);
    }
    result = Run(G, argc, argv);
  } catch (const std::bad_alloc&) {
    result = EndWithoutMemory(G);
  } catch (const std::length_error&) {
    result = EndWithoutMemory(G);
  }
  ReleaseGlobals(G);
  ReleaseReadBuffer();
  return result;
}


