// Work files, line-fingerprint files and baseline differentials.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "report/report.h"

using WorkFigures = RunState::WorkFigures;

// ---- Differential states (the `returns` field of a differential row) ----
enum DiffState {
  kStateUnp = 0,  // a newer record not (yet) paired
  kStateEqu = 1,
  kStateMod = 2,  // shown as "Dif" in code mode
  kStateDif = 3,
  kStateRem = 4,
  kStateNew = 5,
  kStatePrc = 6,  // a newer record that was paired
  kStateTot = 7,
};
extern const char* const pstate[8];
// The label of a row's state: "Dif" for a modified row in code mode.
const char* DiffStateLabel(int state, const GlobalData* G);
constexpr int32_t kHiddenRow = 'u';  // `nested` of a row hidden from the listing

// ---- Work file ----
// One record line of a work file, as written and read back.
struct WorkRecord {
  std::string name;
  int64_t mtime = 0;
  int64_t size = 0;
  int32_t loc = 0, eloc = 0, comments = 0, blanks = 0, lines = 0, lloc = 0;
  int32_t cyclo = 0, notices = 0, inter = 0, functions = 0;
  int32_t total = 0;  // cyclo + inter
  std::string dif_path;
};

// The name a work file is created under at the time `now` (the dated name
// when none was given, in the work-file location directory).
std::string WorkFileName(time_t now, const GlobalData* G);
// The name of the baseline copy of the work file (workfile.dat).
std::string BaselineCopyName(const GlobalData* G);
// Names the work file and opens it, headed; it is written to a new file
// beside that name (work_file_temp) until CommitWorkFile puts it in place.
FILE* CreateWorkFile(GlobalData* G);
// Puts the complete work file (G->run->work_file) in place of any earlier one;
// 0 with an "Error:" line on standard error when it could not be written
// (the earlier file then stays as it was).
int CommitWorkFile(GlobalData* G);
// Names the work file of a run that makes one (work_file_name) and checks
// that no report file of the run is also the work file, the baseline copy or
// a fingerprint file: such a report is dropped before anything is written to
// it, with an "Error:" line on standard error; 0 then.
int WorkOutputsApart(GlobalData* G);
// The end of a run that made a work file: the work file is put in place and
// copied to the baseline name, unless anything of it failed or, for the
// copy, the run analysed no file.
void FinishWorkFile(GlobalData* G);
// Drops a work file that is still being written (a run that ends early).
void AbandonWorkFile(GlobalData* G);
// The source name as a work-file record carries it (relative to base_dir).
std::string WorkRelativeName(const char* name, const GlobalData* G);
void WorkLine(FILE* stream, const char* name, time_t mtime, long size, int loc, int eloc,
              int comments, int blanks, int lines, int lloc, int cyclo, int notices,
              int interface_complexity, int functions, const char* dif_path, GlobalData* G);
// Splits one record line (without its line feed); false when the line is no
// work-file record (nothing is then taken from it).
bool ParseWorkLine(std::string_view line, WorkRecord* out);
int LoadWorkFile(const char* path, int64_t* created, Llist* list, int* ignore_blank_lines,
                 int* ignore_white_space, GlobalData* G);

// ---- Line-fingerprint files ----
// One line record: 13 bytes on file (int32 line, type letter, binary64
// fingerprint, little-endian, packed).
struct DiffData {
  int32_t line;
  char type;
  double code;
};
constexpr size_t kDiffRecordSize = 13;
void EncodeDiffRecord(const DiffData& d, unsigned char out[kDiffRecordSize]);
DiffData DecodeDiffRecord(const unsigned char in[kDiffRecordSize]);

// Makes the fingerprint directory of the run (once) and chooses the names
// of the run's fingerprint files: a generation (dif_generation) that neither
// the work file to be replaced nor the baseline copy names.
void WorkDiffDataPathName(GlobalData* G);
void MungDataFilename(char* buffer, size_t size, GlobalData* G);
// The name of a fingerprint file of a generation: flat.dif (1), flat.n.dif.
std::string FingerprintFileName(const std::string& flat, int generation);
// The generation of a name of the fingerprint directory: 1 for flat.dif, n
// for flat.n.dif (n >= 2), 0 for any other name (a flat name holds no '.').
int FingerprintGeneration(std::string_view name);
// Sets dif_file_path and dif_rel_path of the current source from its flat name.
void WorkDiffDataFileName(const char* flat, GlobalData* G);
void WorkDiffDataLineWrite(FILE* stream, char type, const char* line, GlobalData* G);
// Creates the fingerprint file of the current source (dif_file_path), a new
// file that no baseline names yet, into dif_file; a failure is reported on
// the report and on standard error and fails the run (dif_file stays null).
void WorkDiffDataFileCreate(GlobalData* G);
// Closes the current fingerprint file, complete, to be committed with the
// work file; a failed write or close is reported on standard error and fails
// the run.
void WorkDiffDataFileClose(GlobalData* G);
// Makes every complete fingerprint file of the run durable before the work
// file that names them is put in place; 0 with an "Error:" line on standard
// error when that fails (the files are then removed).
int SyncFingerprintFiles(GlobalData* G);
// The work file naming them is in place: the run's fingerprint files are the
// baseline's.
void KeepFingerprintFiles(GlobalData* G);
// Removes the fingerprint files of the run that no work file names yet.
void AbandonFingerprintFiles(GlobalData* G);
// Once the work file and its copy are in place: removes the files of the
// fingerprint directory that neither names (the replaced baseline's, and
// any left by a run that did not finish).
void SweepFingerprintFiles(GlobalData* G);
// The fingerprint paths, as stored, of a work file's records; false when the
// file exists but cannot be read (a missing file names none).
bool WorkFileFingerprintPaths(const std::string& path, std::vector<std::string>* paths);
// How a fingerprint file was loaded.
enum class DiffLoad { kFailed, kEmpty, kLoaded };
DiffLoad LoadDiffData(const char* stored, const char* work_file, std::vector<DiffData>* list,
                      GlobalData* G);

// ---- Line comparison ----
// lcs_counts index: 3 x type (L, N, G, C, B) + outcome ('+', '=', '-').
enum LcsType { kLcsL = 0, kLcsN, kLcsG, kLcsC, kLcsB };
enum LcsOutcome { kLcsAdded = 0, kLcsEqual, kLcsRemoved };
inline int64_t LcsCount(const GlobalData* G, LcsType t, LcsOutcome o) {
  return G->run->lcs_counts[3 * t + o];
}
void diffMetric(char outcome, char type, GlobalData* G);
void ShowDiffLine(uint32_t hist_line, char outcome, char type, uint32_t pres_line, GlobalData* G);
int CompareCodeLCS(const char* name, const std::vector<DiffData>& older,
                   const std::vector<DiffData>& newer, GlobalData* G);

// ---- Baseline matching ----
// The sum and difference of two figures, held at the ends of their range: a
// work file may carry any file size, and the totals of such rows must not
// wrap around.
inline int64_t FigureSum(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
inline int64_t FigureDifference(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}
// Adds a row's figures (and its file count) to a set of totals.
void AddFigures(WorkFigures& to, const WorkFigures& from);
void DiffWorkLists(Llist* old_list, Llist* new_list, Llist* result, GlobalData* G);

// ---- Differential extraction ----
// The form of every part of the differential report (CSV, XML, HTML, text).
Form DiffForm(const GlobalData* G);
void ExtractWork(const char* older, const char* newer, GlobalData* G, int from_command_line);

// ---- Report tables ----
// Rows of diff_fields (RepCfgStr) of the differential fields.
enum DiffRepField {
  kRepLoc = 2,
  kRepEloc = 3,
  kRepLloc = 4,
  kRepBlanks = 5,
  kRepComments = 6,
  kRepLines = 8,
  kRepFunctions = 40,
  kRepNotices = 56,
  kRepCyclo = 76,
  kRepInter = 77,
  kRepTotal = 78,
  kRepElocPct = 79
};
// The twelve differential fields, in the order every table writes them.
enum DiffFieldId {
  kDfLoc,
  kDfEloc,
  kDfLloc,
  kDfComments,
  kDfBlanks,
  kDfLines,
  kDfFunctions,
  kDfCyclo,
  kDfInter,
  kDfTotal,
  kDfNotices,
  kDfElocPct,
  kDiffFieldCount
};
struct DiffField {
  int rep;                // row of diff_fields (RepCfgStr)
  const char* head_text;  // column headers
  const char* head_csv;
  const char* label_text;        // totals and percent labels
  const char* label_html;        // totals
  const char* label_html_pct;    // percents
  const char* label_csv;         // totals
  const char* label_csv_pct;     // percents
  const char* xml_row;           // element of file rows and totals
  const char* xml_pct;           // element of percents
  const char* xml_profile;       // element of profile rows
  const char* xml_productivity;  // element of productivity rows
  int32_t NodeData::*row;        // the figure of a differential row
  int64_t WorkFigures::*figure;  // the figure of a set of totals
  const char* glossary_name;     // glossary entry: name, then its definition
  const char* glossary_text;
};
extern const DiffField kDiffFields[kDiffFieldCount];
bool DiffFieldOn(const GlobalData* G, DiffFieldId f);
enum DiffHeaderMode { kHeaderFiles = 0, kHeaderProfile = 1, kHeaderProductivity = 2 };
void DiffDataHeader(GlobalData* G, int mode);
void DiffDataShow(NodeData* row, GlobalData* G);
void SumLine(const WorkFigures& t, GlobalData* G);
void DiffLine(GlobalData* G, const double pct[kDiffFieldCount]);
void DiffTotalsSections(GlobalData* G);
void DiffReportGlossary(GlobalData* G);
void DiffDetailsGlossary(GlobalData* G);
// The rule of 36 '-' under the titles of the report's sections.
extern const char kDiffRule[];
// The rule on a line of its own ("  %s\n"; CSV "%s\n").
void DiffRule36(GlobalData* G);

// ---- Profile and productivity ----
struct WorkTime {
  double delta, calendar_days, work_days, man_hours, man_days, man_weeks, man_months, man_years;
  int64_t days;
  int hours, minutes, seconds;
};
WorkTime ComputeWorkTime(int64_t older, int64_t newer, const GlobalData* G);
std::string WorkTimeDhms(const WorkTime& w);
void WorkFileBlock(const char* older, int64_t older_created, const char* newer,
                   int64_t newer_created, const WorkTime& w, GlobalData* G);
void WorkDiffProfile(float eloc_pct, int state, int32_t loc, int32_t eloc, int32_t lloc,
                     int32_t comments, int32_t blanks, int32_t cyclo, int32_t notices,
                     int32_t inter, int32_t total, int32_t functions, int32_t lines, char mark,
                     GlobalData* G);
void ProductivityEstimate(const WorkTime& w, GlobalData* G);
void WorkTimeBasis(GlobalData* G);
