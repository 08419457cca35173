// Core: driver, command line, displays, timer, stand-alone utilities,
// configuration, languages, file list, macros, report field files, text helpers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/times.h>

#include "core/context.h"
#include "core/forms.h"

// ---- The end of a context and of the run ----
// Frees every list and record G owns, then G itself.
void ReleaseGlobals(GlobalData* G);
// The ending paths of the switch parser and the file listing: release what
// exists and end the process with the given status.
[[noreturn]] void EndRun(GlobalData* G, int status);
// The status a run ends with, its report finished: 1 when an output could
// not be written or the run met an allocation that failed (said on standard
// error), else `status`.
int EndStatus(GlobalData* G, int status);
// `status`, or 1 (said on standard error) when the run met an allocation
// that failed.
int MemoryStatus(int status);
// The message of memory that could not be had.
inline constexpr char kMemoryFailure[] = "\n  Error: memory allocation failure\n\n";

// ---- Safe inputs and outputs ----
// The error number given to a file that is no regular file and no directory
// (a FIFO, device or socket), for which the system has no error of its own.
constexpr int kNotRegularFile = 0x4E52;
// The system's text of an error number ("Not a regular file" for the above).
const char* SysErrorText(int err);
// Opens a regular file for reading (mode "rb") or reading and writing
// ("r+b"); any other kind of file is refused without blocking on it: null
// (or -1) with errno EISDIR or kNotRegularFile.
FILE* OpenRegularFile(const char* path, const char* mode);
// The same on a descriptor; *size, when asked, gets the size of the open file.
int OpenRegularFd(const char* path, int flags, int64_t* size = nullptr);
// Creates or truncates a regular file for writing ("wb"); another kind of
// file of that name is refused without blocking on it.
FILE* CreateRegularFile(const char* path);
// Flushes (the stream, or the descriptor fd), with sync also to the disk, and
// closes; returns the first error, `known` when one was met before, or 0.
int CloseChecked(FILE* stream, int fd, bool sync, int known);
// A new file of the program's own at `path`, created exclusively (a regular
// file or link left under that name by a run that did not finish goes
// first) and noted for an interrupted run, which removes it; the descriptor
// and *ticket, or -1 with errno.
int CreateOwnFile(const std::string& path, mode_t mode, int64_t* ticket);
// The same beside `target`, under a name of the program's own (the target's
// name and ".tvk-tmp", or a short name made from it where that is too long),
// which *temp gets.
int CreateBeside(const std::string& target, mode_t mode, std::string* temp, int64_t* ticket);
// Removes a file made by CreateOwnFile (when path is given) and forgets it.
void DropOwnFile(const std::string& path, int64_t ticket);
// Replacements (the record is in context.h): a file that replaces its target
// only once it is complete.
// Creates the new file with mode (less the umask); false with errno. A file
// left under the new file's name by a run that did not finish is removed.
bool BeginReplacement(Replacement* r, const std::string& target, mode_t mode);
// Checks every write (stream, when the file was written through one), with
// sync makes the file durable, and closes it; returns 0, or the error (the
// new file is then removed).
int FinishReplacement(Replacement* r, FILE* stream, int known, bool sync);
// Renames a finished new file over its target; returns 0 or the error.
int CommitReplacement(Replacement* r);
// Finish and commit at once. On failure the new file is removed, the target
// stays as it was, false with errno.
bool EndReplacement(Replacement* r, FILE* stream, int known);
void AbandonReplacement(Replacement* r, FILE* stream);
// The run's own outputs: a file that exists is recorded by its identity, so
// that the file list can tell when it names one.
void AddRunOutput(const std::string& path, RunState::OutputKind kind, GlobalData* G);
// For a file the list is about to take: true when it is a report file of the
// run (never read as a source); notes every output it is.
bool SkipRunOutput(const struct stat& st, GlobalData* G);
bool OutputIsInput(RunState::OutputKind kind, const GlobalData* G);
// The -O report file: returns 0, or the error number when it cannot be opened.
int OpenReportFile(const char* path, GlobalData* G);
// Once the file list is built: a report file that was there before the run
// and is also a source is refused (0, message written, nothing changed);
// otherwise it gets what was written so far and the report goes on (1).
int StartReportFile(GlobalData* G);
// Drops report files still waiting for the file list (a context released
// without a run).
void ReleaseReportFiles(GlobalData* G);
// Drops the report before anything is written to it: text held for a file
// that was there before the run is dropped, a file the run made is removed.
void DiscardReportFile(GlobalData* G);
// Notes the error of a failed report write as soon as it is seen.
void NoteReportError(GlobalData* G);
// Flushes and closes the report; a failure is written to standard error and
// marks the run as failed. Returns 1 when every write reached the report.
int FinishReport(GlobalData* G);

// ---- Process timer and benchmark ----
struct TimerData {
  int64_t ticks;
  int64_t start;
  int64_t end;
  double user;
  double system;
  double elapsed;
  double wait;
  struct tms tms_start;
  struct tms tms_end;
};
void Timer(TimerData* t, int mode, GlobalData* G);
void Benchmark(TimerData* t, GlobalData* G);
void WaitKey(GlobalData* G);

// ---- Code listing and conversion utilities ----
void SetBars(GlobalData* G);
void PrintCode(FILE* stream, const char* name, GlobalData* G);
void SetHeaderLine(const char* name, int page, GlobalData* G);
int PutLine(std::string_view line, int64_t line_no, GlobalData* G);  // returns the rows written
int DeFile(FILE* stream, const char* path, GlobalData* G);
// Copies a whole file, replacing the destination only by a complete copy;
// returns the bytes copied or -1. G, when given, escapes the paths of its
// messages for an HTML or XML report; they go to msg (the report stream when
// null).
int64_t FileCopy(const char* dest, const char* src, const GlobalData* G = nullptr,
                 FILE* msg = nullptr);
// The string state of the tab conversion: inside a double-quoted literal or
// not, and the two characters before the next one (for the escaped quote).
struct DetabState {
  int in_string = 0;
  char before[2] = {0, 0};  // [1] the character just before, [0] the one before that
};
void Detab_line(std::string_view line, std::string& output, int tab_width, DetabState& state,
                int64_t& tabs);
// Reads one piece as fgets does (up to size - 1 bytes, through a line feed),
// NUL bytes included, and terminates it; returns its length.
size_t ReadPiece(FILE* stream, char* buf, size_t size);

// ---- Configuration file and keys ----
void InitGlobals(GlobalData* G);
int LoadCfg(GlobalData* G);
// Opens a configuration file of the program for reading. Only a missing file
// (ENOENT) is created, exclusively, for writing and reading, with `created`
// set; a file that exists but cannot be read is never truncated. Null when
// it can be neither read nor created.
FILE* OpenConfigFile(const char* path, bool& created);
// Where the messages met while the configuration is read go: standard error
// when the report is XML or HTML (the switches ask for one, even before they
// are read), so that the report stays well-formed; else the report stream.
FILE* ConfigMessageStream(const GlobalData* G);
void ShowCfg(FILE* stream, GlobalData* G);

// ---- Language registry ----
void RegisterBuiltinLanguages(GlobalData* G);
void RebuildAllowedExtensions(GlobalData* G);
int parseUlpiExtensions(Ulpi* rec, const char* list, GlobalData* G);
const char* getExtension(const char* name, GlobalData* G);  // G->file_ext, or null
// The language of a file by its name's extension: sets G's language flags
// and row and returns the registry id (-1: none); `count` counts the file
// in its language's files of the run.
int WhichFile(const char* name, GlobalData* G, int count);
// The same for a language already found (WhichFile's id).
int SetFileLanguage(int id, GlobalData* G, int count);
int valid_ext(const char* ext, const char* list, int case_sensitive, GlobalData* G);
void clearUlpi(GlobalData* G);

// ---- File list ----
int BuildFileList(int first, GlobalData* G);
// The record of the directory summary that a directory line of the list
// file opens (the figures of its files are summed into it).
int AddDirMetricsNode(const char* path, GlobalData* G);
int ReadDir(const char* dir, const char* extensions, GlobalData* G);
int FilenamePatternMatch(const char* path, GlobalData* G);
const char* ExpandEnvarString(FILE* msg, const char* line, std::string& result, GlobalData* G);
void FileShow(void* rec, GlobalData* G);

// ---- Macro file ----
int LoadMacros(GlobalData* G);
// Appends a macro name to macro_list and the lookup set (the names of the macro file).
int AddMacroName(const char* name, int line, int type, GlobalData* G);

// ---- Report field configuration files ----
extern const char* const RepCfgStr[kRepCfgFields];
int LoadReportCfg(const char* path, RepCfg* table, GlobalData* G);
void MakeDiffCfgFile(const char* path, GlobalData* G);
int CreateCSVCfg(RepCfg* table, GlobalData* G);

// ---- Text and number utilities ----
// Escapes for HTML text; `attribute` also escapes '"' for attribute values.
// The control bytes that XML forbids become '?'. Output is cut at max
// characters, never inside an entity.
std::string HTML_esc(std::string_view src, bool attribute = false, size_t max = std::string::npos);
// XML escapes; the control bytes that XML forbids become '?', and a byte of no
// valid UTF-8 character becomes the reference of its Latin-1 character
// ("&#xE9;"). Output is cut at max characters, never inside an entity or a
// character.
std::string xml_encode(std::string_view src, size_t max = 2047);
// A text written into a page as markup of its own: only the control bytes
// that XML forbids are changed, to '?'.
std::string NoControlBytes(std::string_view src);
std::string xml_tag_encode(std::string_view src, size_t max = 2047);
// A text field of a CSV row: a text holding a comma, a double quote or a line
// end is written between double quotes with its inner quotes doubled; any
// other text as it stands. A fixed blank before the field belongs to it.
std::string CsvField(std::string_view text);
// Lines that are rows of one field each in a CSV report: every line as a CSV
// field, its line end (LF or CR LF) kept after it.
std::string CsvLines(std::string_view text);
// An outside text (a path, a name, a line) as it enters the report: escaped for
// an HTML page or an XML document, as it is otherwise.
std::string ShownText(std::string_view text, const GlobalData* G, size_t max = std::string::npos);
// Lines of the report made of outside text (a name on a line of its own, a
// message naming a file): as ShownText shows them, and in a CSV report each
// line as one CSV field.
std::string ShownRow(std::string_view text, const GlobalData* G);
char* Lefttrim(char* s);
char* Rtrim(char* s);
char* StripCommas(char* s);
std::string dhms(double seconds);
// Calls fn(piece) for each non-empty piece of text split at any character of
// seps, in order; stops at the first call that returns true and returns true.
template <typename Fn>
bool ForEachPiece(std::string_view text, const char* seps, Fn fn) {
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of(seps, i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i && fn(text.substr(i, end - i))) return true;
    i = end + 1;
  }
  return false;
}
