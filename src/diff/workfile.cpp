// Work file: its name, the writer (header and record lines) and the reader.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "core/faults.h"
#include "core/interrupts.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

const char kDefaultWorkFile[] = "workfile.dat";
const char kTitleLine[] = "Tavrosk Work File";
const char kNoEditLine[] = "DO NOT EDIT - This is a Generated File";
constexpr size_t kMaxRecordLine = 1 << 16;  // longer lines are no records
const char kFingerprintFailed[] = "a line-fingerprint file of this run could not be written";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Writes a work file's messages in the report's form.
void LoadMessage(const GlobalData* G, const std::string& text, const std::string& xml_text) {
  if (G->set->xml_flag) {
    fprintf(gTVKOUT, "<warning>%s</warning>\n", xml_encode(xml_text, std::string::npos).c_str());
  } else {
    fputs(text.c_str(), gTVKOUT);
  }
}

// Reads one line (without its line feed) into `line`. Returns false at end of
// file with nothing read. `too_long` is set when the line passed the limit
// (the rest of the line is read and dropped).
bool ReadLine(FILE* fp, std::string& line, bool& too_long, bool& at_eof) {
  line.clear();
  too_long = false;
  at_eof = false;
  int ch;
  bool any = false;
  while ((ch = getc_unlocked(fp)) != EOF) {
    any = true;
    if (ch == '\n') return true;
    if (line.size() < kMaxRecordLine) {
      line.push_back(static_cast<char>(ch));
    } else {
      too_long = true;
    }
  }
  at_eof = true;
  return any;
}

// The leading integer of a text (strtoll's reading; 0 when there is none).
int64_t LeadingInteger(const std::string& s) {
  errno = 0;
  long long v = strtoll(s.c_str(), nullptr, 10);
  return static_cast<int64_t>(v);
}

// Scans "<key>: %d" at the start of a header line; leaves `out` alone when
// the line does not match.
void ScanSetting(const std::string& line, const char* key, int* out) {
  size_t n = strlen(key);
  if (line.compare(0, n, key) != 0) return;
  const char* p = line.c_str() + n;
  char* end = nullptr;
  errno = 0;
  long v = strtol(p, &end, 10);
  if (end == p) return;
  *out = v != 0 ? 1 : 0;
}

// One integer of a record line at *p, after white space; false when none.
bool NextInteger(const char*& p, const char* end, int64_t* out) {
  while (p < end && isspace(static_cast<unsigned char>(*p))) p++;
  if (p == end) return false;
  const char* q = p;
  if (*q == '-' || *q == '+') q++;
  if (q == end || !isdigit(static_cast<unsigned char>(*q))) return false;
  int64_t v = 0;
  bool neg = *p == '-';
  for (; q < end && isdigit(static_cast<unsigned char>(*q)); q++) {
    int d = *q - '0';
    if (v > (INT64_MAX - d) / 10) return false;  // no figure of a work file is this large
    v = v * 10 + d;
  }
  *out = neg ? -v : v;
  p = q;
  return true;
}

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

void WorkFileRefused(const std::string& name, const char* why, GlobalData* G) {
  AbandonWorkFile(G);
  fprintf(stderr,
          "\n  Error: The work file %s is not written:\n         %s.\n"
          "         The earlier file is kept as it was.\n\n",
          name.c_str(), why);
  G->run->run_failed = 1;
}

}  // namespace

std::string WorkFileName(time_t now, const GlobalData* G) {
  if (G->set->work_file_name != kDefaultWorkFile) return G->set->work_file_name;
  struct tm tmv {};
  localtime_r(&now, &tmv);
  char md[16] = "";
  strftime(md, sizeof md, "%m%d", &tmv);
  const int year = tmv.tm_year + 1900;
  const int two_digit = year % 100;
  const int century = (year - two_digit) / 100;
  std::string name = StrPrintf("WorkFile_%s%d%02d.dat", md, century, two_digit);
  const std::string& dir = G->set->work_file_path;
  if (!dir.empty()) {
    unsigned char c = static_cast<unsigned char>(dir[0]);
    if (isalnum(c) || c == '.' || c == '/' || c == '\\') {
      name = dir + (dir.back() == '/' ? "" : "/") + name;
    }
  }
  return name;
}

std::string BaselineCopyName(const GlobalData* G) {
  const std::string& path = G->set->work_file_path;
  if (path.empty()) return kDefaultWorkFile;
  const unsigned char c = static_cast<unsigned char>(path[0]);
  if (!isalnum(c) && c != '.' && c != '/') return kDefaultWorkFile;
  return path + (path.back() == '/' ? "" : "/") + kDefaultWorkFile;
}

FILE* CreateWorkFile(GlobalData* G) {
  G->setup->work_file_name = WorkFileName(time(nullptr), G);
  const std::string& name = G->set->work_file_name;
  // The file is written beside its name and put in place only when it is
  // complete, so that a failed run never replaces a good work file.
  Replacement r;
  FILE* fp = BeginReplacement(&r, name, 0666) ? SysFdopen(r.fd, "wb") : nullptr;
  if (!fp) {
    const int err = errno;
    AbandonReplacement(&r, nullptr);
    fprintf(gTVKOUT, "\n  Create File Error: %s - %s\n", ShownText(name, G).c_str(),
            SysErrorText(err));
    fprintf(stderr, "\n  Error: Cannot create the work file %s\n         %s\n\n", name.c_str(),
            SysErrorText(err));
    G->run->run_failed = 1;
    return nullptr;
  }
  G->run->work_file_temp = r.temp;
  G->run->work_file_ticket = r.ticket;
  G->run->work_file_errno = 0;
  // The work file and its baseline copy are outputs: the file list must not
  // name them.
  AddRunOutput(name, RunState::kWorkOutput, G);
  AddRunOutput(BaselineCopyName(G), RunState::kBaselineOutput, G);
  if (!G->set->csv_flag && !G->set->xml_flag) {
    std::string shown;
    AdjNameLength(name.c_str(), shown, 52, 22, G);
    if (G->set->html_flag) {
      fprintf(gTVKOUT, "  <b><font color=\"%s\">Creating Work File</font></b>: %s\n",
              HTML_esc(G->set->html_header_color, true).c_str(), HTML_esc(shown).c_str());
    } else {
      fprintf(gTVKOUT, "\n  Creating Work File: %s\n", shown.c_str());
    }
  }
  const std::string header =
      StrPrintf("%s\n%s\n%s\n%lld\nIgnore Blank Lines: %d\nIgnore White Space: %d\n", kTitleLine,
                kNoEditLine, G->set->program_version.c_str(), static_cast<long long>(time(nullptr)),
                G->set->ignore_diff_blank_lines ? 1 : 0, G->set->ignore_diff_white_space ? 1 : 0);
  if (SysFwrite(header.data(), 1, header.size(), fp) != header.size()) {
    G->run->work_file_errno = errno ? errno : EIO;
  }
  return fp;
}

int CommitWorkFile(GlobalData* G) {
  FILE* fp = G->run->work_file;
  G->run->work_file = nullptr;
  if (!fp) {
    AbandonFingerprintFiles(G);
    return 0;
  }
  Replacement r;
  r.target = G->set->work_file_name;
  r.temp = G->run->work_file_temp;
  r.ticket = G->run->work_file_ticket;
  r.fd = fileno(fp);
  G->run->work_file_temp.clear();
  G->run->work_file_ticket = -1;
  // The work file and its fingerprint files are complete before the work
  // file is put in place; its rename is the one step that commits them all,
  // since they go under names that no earlier baseline uses.
  int err = FinishReplacement(&r, fp, G->run->work_file_errno, true);
  if (!err && !SyncFingerprintFiles(G)) {
    AbandonReplacement(&r, nullptr);
    WorkFileRefused(r.target, kFingerprintFailed, G);
    return 0;
  }
  if (!err) {
    InterruptsHeld held;  // committed and forgotten at once
    err = CommitReplacement(&r);
    if (!err) KeepFingerprintFiles(G);
  }
  if (!err) return 1;
  AbandonFingerprintFiles(G);
  fprintf(stderr,
          "\n  Error: Cannot write the work file %s\n         %s\n"
          "         The earlier file is kept as it was.\n\n",
          G->set->work_file_name.c_str(), SysErrorText(err));
  G->run->run_failed = 1;
  return 0;
}

void AbandonWorkFile(GlobalData* G) {
  AbandonFingerprintFiles(G);
  if (!G->run->work_file) return;
  Replacement r;
  r.temp = G->run->work_file_temp;
  r.ticket = G->run->work_file_ticket;
  AbandonReplacement(&r, G->run->work_file);
  G->run->work_file = nullptr;
  G->run->work_file_temp.clear();
  G->run->work_file_ticket = -1;
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void BaselineKept(const std::string& baseline) {
  fprintf(stderr,
          "\n  Warning: No source file was analysed.\n"
          "           The baseline work file %s is kept as it was.\n\n",
          baseline.c_str());
}

}  // namespace

int WorkOutputsApart(GlobalData* G) {
  if (!G->set->work_create_flag) return 1;
  G->setup->work_file_name = WorkFileName(time(nullptr), G);
  struct stat sw {}, sb {}, sd {};
  const bool work = stat(G->set->work_file_name.c_str(), &sw) == 0;
  const bool baseline = stat(BaselineCopyName(G).c_str(), &sb) == 0;
  const bool dif_dir =
      G->set->code_diff_flag && stat((G->set->work_file_name + ".dif").c_str(), &sd) == 0;
  auto same = [](const RunState::RunOutput& out, const struct stat& st) {
    return out.dev == static_cast<uint64_t>(st.st_dev) && out.ino == static_cast<uint64_t>(st.st_ino);
  };
  for (const RunState::RunOutput& out : G->run->run_outputs) {
    if (out.kind != RunState::kReportOutput) continue;
    const char* what = nullptr;
    if (work && same(out, sw)) {
      what = "the work file";
    } else if (baseline && same(out, sb)) {
      what = "the baseline work file";
    } else if (dif_dir && out.path.size() > 4 &&
               out.path.compare(out.path.size() - 4, 4, ".dif") == 0) {
      // A file of the fingerprint directory named like a fingerprint file.
      const size_t slash = out.path.rfind('/');
      const std::string dir = slash == std::string::npos ? "." : out.path.substr(0, slash + 1);
      struct stat st;
      if (stat(dir.c_str(), &st) == 0 && st.st_dev == sd.st_dev && st.st_ino == sd.st_ino) {
        what = "a line-fingerprint file";
      }
    }
    if (!what) continue;
    fprintf(stderr,
            "\n  Error: The report file %s is also %s of this run\n"
            "         Nothing is written.\n\n",
            out.path.c_str(), what);
    DiscardReportFile(G);
    G->run->run_failed = 1;
    return 0;
  }
  return 1;
}

namespace {

// The baseline copy of a committed work file: never from a run that analysed
// nothing, never over a source, never onto the work file itself.
void CopyBaseline(const std::string& name, bool nothing, GlobalData* G) {
  const std::string baseline = BaselineCopyName(G);
  if (nothing) {
    BaselineKept(baseline);
    return;
  }
  if (OutputIsInput(RunState::kBaselineOutput, G)) {
    fprintf(stderr,
            "\n  Error: The baseline work file %s is not written:\n"
            "         it is also a source file of this run.\n\n",
            baseline.c_str());
    G->run->run_failed = 1;
    return;
  }
  if (SameFile(baseline, name)) return;
  if (FileCopy(baseline.c_str(), name.c_str(), G, stderr) < 0) {
    fputs("\n", stderr);
    G->run->run_failed = 1;
  }
}

}  // namespace

void FinishWorkFile(GlobalData* G) {
  const std::string& name = G->set->work_file_name;
  if (OutputIsInput(RunState::kWorkOutput, G)) {
    WorkFileRefused(name, "it is also a source file of this run", G);
    return;
  }
  if (G->run->dif_failed) {
    WorkFileRefused(name, kFingerprintFailed, G);
    return;
  }
  // A work file named like its baseline copy is the baseline, and is kept
  // by a run that analysed nothing.
  const std::string baseline = BaselineCopyName(G);
  struct stat sb;
  const bool nothing = G->run->files_processed == 0 && stat(baseline.c_str(), &sb) == 0;
  if (nothing && SameFile(baseline, name)) {
    AbandonWorkFile(G);
    BaselineKept(baseline);
    return;
  }
  if (!CommitWorkFile(G)) return;
  CopyBaseline(name, nothing, G);
  // The fingerprint files that neither the work file nor its copy names any
  // more (those of the baseline just replaced) go last.
  SweepFingerprintFiles(G);
}

bool WorkFileFingerprintPaths(const std::string& path, std::vector<std::string>* paths) {
  paths->clear();
  FILE* fp = OpenRegularFile(path.c_str(), "rb");
  if (!fp) return errno == ENOENT;
  std::string line;
  bool too_long = false, at_eof = false;
  WorkRecord r;
  for (int n = 0; ReadLine(fp, line, too_long, at_eof); n++) {
    if (n < 6 || too_long || !ParseWorkLine(line, &r) || r.dif_path.empty()) continue;
    paths->push_back(std::move(r.dif_path));
  }
  const bool ok = !ferror(fp);
  fclose(fp);
  return ok;
}

std::string WorkRelativeName(const char* name, const GlobalData* G) {
  if (!name) return std::string();
  if (!G->set->relative_work_files || G->set->base_dir == ".") return name;
  const std::string& base = G->set->base_dir;
  const size_t n = base.size();
  if (strncmp(name, base.c_str(), n) != 0) return name;
  // The directory ends where a separator follows it (or the base ends in one).
  const char* rest = name + n;
  if (*rest && !IsSeparator(*rest) && n > 0 && !IsSeparator(base.back())) return name;
  if (IsSeparator(*rest)) rest++;
  return rest;
}

void WorkLine(FILE* stream, const char* name, time_t mtime, long size, int loc, int eloc,
              int comments, int blanks, int lines, int lloc, int cyclo, int notices,
              int interface_complexity, int functions, const char* dif_path, GlobalData* G) {
  if (!stream || !name) return;
  if (strchr(name, '\n') || strchr(name, '\r')) {
    // A record is one line: such a name could not be read back.
    fprintf(gTVKOUT,
            "\n  Warning: The file name holds a line end and is left out of the work file\n"
            "           %s\n",
            ShownText(name, G).c_str());
    return;
  }
  const std::string rel = WorkRelativeName(name, G);
  if (fprintf(stream, "%s| %lld %lld %d %d %d %d %d %d %d %d %d %d %s\n", rel.c_str(),
              static_cast<long long>(mtime), static_cast<long long>(size), loc, eloc, comments,
              blanks, lines, lloc, cyclo, notices, interface_complexity, functions,
              dif_path ? dif_path : "") < 0 &&
      !G->run->work_file_errno) {
    G->run->work_file_errno = errno ? errno : EIO;
  }
}

bool ParseWorkLine(std::string_view line, WorkRecord* out) {
  if (line.find('\0') != std::string_view::npos) return false;
  const size_t bar = line.rfind('|');
  if (bar == std::string_view::npos || bar == 0) return false;
  const size_t dot = line.rfind('.', bar);
  if (dot == std::string_view::npos || dot == 0) return false;
  // The extension runs from the '.' to the last '|' and holds no blank; a
  // version suffix "@@..." of a configuration-managed name is cut off.
  std::string_view ext = line.substr(dot + 1, bar - dot - 1);
  for (char c : ext) {
    if (isspace(static_cast<unsigned char>(c))) return false;
  }
  size_t at = ext.find('@');
  if (at != std::string_view::npos && at + 1 < ext.size() && ext[at + 1] == '@') {
    ext = ext.substr(0, at);
  }
  int64_t v[12];
  const char* p = line.data() + bar + 1;
  const char* end = line.data() + line.size();
  for (int64_t& x : v) {
    if (!NextInteger(p, end, &x)) return false;
  }
  for (int k = 2; k < 12; k++) {
    if (!FitsInt32(v[k])) return false;
  }
  while (p < end && isspace(static_cast<unsigned char>(*p))) p++;
  WorkRecord r;
  r.name.assign(line.substr(0, dot + 1));
  r.name.append(ext);
  r.mtime = v[0];
  r.size = v[1];
  r.loc = static_cast<int32_t>(v[2]);
  r.eloc = static_cast<int32_t>(v[3]);
  r.comments = static_cast<int32_t>(v[4]);
  r.blanks = static_cast<int32_t>(v[5]);
  r.lines = static_cast<int32_t>(v[6]);
  r.lloc = static_cast<int32_t>(v[7]);
  r.cyclo = static_cast<int32_t>(v[8]);
  r.notices = static_cast<int32_t>(v[9]);
  r.inter = static_cast<int32_t>(v[10]);
  r.functions = static_cast<int32_t>(v[11]);
  r.total = I32(v[8] + v[10]);
  r.dif_path.assign(p, static_cast<size_t>(end - p));
  *out = std::move(r);
  return true;
}

int LoadWorkFile(const char* path, int64_t* created, Llist* list, int* ignore_blank_lines,
                 int* ignore_white_space, GlobalData* G) {
  FILE* fp = path ? OpenRegularFile(path, "rb") : nullptr;
  if (!fp) {
    fprintf(gTVKOUT,
            "  Error: Loading Work File: %s\n"
            "         Use the -wc option to create a base work file\n"
            "         %s\n",
            ShownText(path ? path : "", G).c_str(), SysErrorText(path ? errno : ENOENT));
    return 0;
  }
  std::string line;
  bool too_long = false, at_eof = false;
  std::string header[6];
  for (std::string& h : header) {
    if (!ReadLine(fp, line, too_long, at_eof)) break;
    h = line;
  }

  // The version: its leading decimal number; the integer parts must agree.
  const double version = strtod(header[2].c_str(), nullptr);
  const double program = strtod(G->set->program_version.c_str(), nullptr);
  const bool comparable = std::isfinite(version) && std::fabs(version) < 1e9;
  if (!comparable || static_cast<long>(version) != static_cast<long>(program)) {
    LoadMessage(G,
                StrPrintf("\n  WARNING: Work file version does not match the current version\n"
                          "           of TVK .  Reprocess the work file with this version of TVK\n"
                          "           Work File: %s\n"
                          "             Version: %-5.2f\n"
                          "             Program: %s\n"
                          "             Version: %s\n\n",
                          ShownText(path, G).c_str(), comparable ? version : 0.0, "TVK",
                          G->set->program_version.c_str()),
                "Work file version does not match the current version of TVK");
  }
  if (created) *created = LeadingInteger(header[3]);
  if (ignore_blank_lines) ScanSetting(header[4], "Ignore Blank Lines: ", ignore_blank_lines);
  if (ignore_white_space) ScanSetting(header[5], "Ignore White Space: ", ignore_white_space);

  int skipped = 0;
  WorkRecord r;
  while (ReadLine(fp, line, too_long, at_eof)) {
    // The last piece of the file, without line end, counts only when it
    // begins with a printable character.
    if (at_eof && (line.empty() || static_cast<unsigned char>(line[0]) < 12)) break;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // an empty line
    if (too_long || !ParseWorkLine(line, &r)) {
      skipped++;
      continue;
    }
    errno = 0;
    if (!AddListNode(1, {.name = r.name.c_str(), .date = r.mtime, .params = r.size, .loc = r.loc,
             .eloc = r.eloc, .lloc = r.lloc, .comments = r.comments, .blanks = r.blanks,
             .lines = r.lines, .cyclo = r.cyclo, .public_methods = r.notices,
             .protected_methods = r.inter, .private_methods = r.total,
             .public_attributes = r.functions, .dif_path = r.dif_path.c_str()}, list, G)) {
      fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(errno ? errno : ENOMEM));
      fclose(fp);
      return 0;
    }
  }
  fclose(fp);
  if (skipped > 0) {
    LoadMessage(G,
                StrPrintf("\n  Warning: Work File: %s\n"
                          "           %d lines are no work file records and were skipped\n\n",
                          ShownText(path, G).c_str(), skipped),
                StrPrintf("%d lines of work file %s are no work file records and were skipped",
                          skipped, path));
  }
  return 1;
}
