// Opening inputs and replacing outputs without loss.
//
// Only regular files are read: a FIFO, device, socket or directory is refused
// before anything could block on it. An output that replaces a file (a work
// file, a baseline copy) is written in full to a new file beside it, and only
// that complete file is renamed over the old one. The run's own outputs are
// known before the file list is built, so none is read as a source and none is
// written over one; the report is checked for failed writes at the end.
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/core.h"
#include "core/faults.h"
#include "core/interrupts.h"

namespace {

constexpr size_t kReportBuffer = 1 << 20;
constexpr int kTempAttempts = 8;
const char kTempSuffix[] = ".tvk-tmp";

// The stdio buffer of the report file; it lives to the end of the process,
// since the report stream is flushed after static destructors. Null when it
// cannot be had: the stream then has the C library's own buffer, with the
// same result.
char* ReportBuffer() {
  static char* buffer = nullptr;
  if (!buffer) {
    const uint64_t mark = MemoryFailures();
    buffer = static_cast<char*>(SysMalloc(kReportBuffer));
    MemoryRecovered(mark);
  }
  return buffer;
}

// Writes n bytes to a descriptor, through short writes and interruptions.
int WriteFully(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = SysWrite(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w == 0 ? EIO : errno;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

// The name of the new file beside a target: the target's name with a fixed
// suffix, or, when that is too long for the directory, a short name made from
// a hash of the target's name. A run that was killed leaves its new file under
// this name, so the next run that writes the same target finds and replaces it.
std::string TempName(const std::string& target, bool short_form) {
  if (!short_form) return target + kTempSuffix;
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (unsigned char c : base) h = (h ^ c) * 1099511628211ULL;
  return dir + StrPrintf(".%016llx", static_cast<unsigned long long>(h)) + kTempSuffix;
}

uint64_t Dev(const struct stat& st) { return static_cast<uint64_t>(st.st_dev); }
uint64_t Ino(const struct stat& st) { return static_cast<uint64_t>(st.st_ino); }
int64_t ChangeTime(const struct stat& st) {
  return static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

void AddOutput(const std::string& path, RunState::OutputKind kind, bool existed,
               const struct stat& st, GlobalData* G) {
  RunState::RunOutput out;
  out.path = path;
  out.dev = Dev(st);
  out.ino = Ino(st);
  out.kind = kind;
  out.existed = existed;
  G->run->run_outputs.push_back(out);
}

void DropPending(GlobalData* G) {
  for (RunState::PendingReport& p : G->run->pending_reports) {
    if (p.held.stream() && p.held.stream() == gTVKOUT) gTVKOUT = stdout;
    p.held.Close();
    if (p.fd >= 0) close(p.fd);
  }
  G->run->pending_reports.clear();
}

void ReportWriteError(const std::string& name, int err) {
  fprintf(stderr, "\n  Error: Cannot write the report to %s\n         %s\n\n",
          name.empty() ? "standard output" : name.c_str(), SysErrorText(err));
}

// Puts the held text of every waiting report file into the file; the one
// the report still goes to becomes the report stream.
void WritePending(GlobalData* G) {
  for (RunState::PendingReport& p : G->run->pending_reports) {
    const bool current = p.held.stream() && p.held.stream() == gTVKOUT;
    if (current) gTVKOUT = stdout;
    // A text that memory cut short never replaces the file's.
    int err = p.held.Close() ? 0 : ENOMEM;
    if (!err && ftruncate(p.fd, 0) != 0) err = errno;
    const std::string& text = p.held.text();
    if (!err && !text.empty()) err = WriteFully(p.fd, text.data(), text.size());
    std::string().swap(p.held.text());
    FILE* f = nullptr;
    if (!err && current) {
      f = SysFdopen(p.fd, "wb");
      if (!f) err = errno;
    }
    if (f) {
      if (char* buffer = ReportBuffer()) setvbuf(f, buffer, _IOFBF, kReportBuffer);
      G->run->report_file = f;
      G->run->report_name = p.path;
      gTVKOUT = f;
    } else {
      if (close(p.fd) != 0 && !err) err = errno;
      if (err) {
        ReportWriteError(p.path, err);
        G->run->run_failed = 1;
      }
    }
    p.fd = -1;
  }
  G->run->pending_reports.clear();
}

}  // namespace

const char* SysErrorText(int err) {
  if (err == kNotRegularFile) return "Not a regular file";
  return strerror(err);
}

namespace {

// The error of a file that is no regular file.
int KindError(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile; }

// open(path, flags, mode) for a regular file only. A file only read is opened
// without blocking and checked on its descriptor, so a FIFO or device never
// blocks the open and the check and the read see the same file; a file that
// may be created or truncated is checked by name first, so no other kind of
// file is opened for writing. Either way the kind is checked once open.
int OpenChecked(const char* path, int flags, mode_t mode, int64_t* size = nullptr) {
  if (!path) {
    errno = ENOENT;
    return -1;
  }
  struct stat st;
  const bool read_only = (flags & (O_ACCMODE | O_CREAT | O_TRUNC)) == O_RDONLY;
  if (!read_only && stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = KindError(st);
    return -1;
  }
  int fd = SysOpen(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    // A socket or the like cannot be opened at all: it is still named as
    // no regular file.
    const int err = errno;
    errno = read_only && stat(path, &st) == 0 && !S_ISREG(st.st_mode) ? KindError(st) : err;
    return -1;
  }
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    const int err = known ? KindError(st) : errno;
    close(fd);
    errno = err;
    return -1;
  }
  fcntl(fd, F_SETFL, 0);  // blocking again: no other status flag was asked for
  if (size) *size = static_cast<int64_t>(st.st_size);
  return fd;
}

// A stream on an open descriptor (closed when no stream can be made).
FILE* StreamOn(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* f = SysFdopen(fd, mode);
  if (!f) {
    const int err = errno;
    close(fd);
    errno = err;
  }
  return f;
}

}  // namespace

int OpenRegularFd(const char* path, int flags, int64_t* size) {
  return OpenChecked(path, flags, 0, size);
}

FILE* OpenRegularFile(const char* path, const char* mode) {
  const bool update = mode && strchr(mode, '+');
  return StreamOn(OpenChecked(path, update ? O_RDWR : O_RDONLY, 0), update ? "r+b" : "rb");
}

FILE* CreateRegularFile(const char* path) {
  return StreamOn(OpenChecked(path, O_WRONLY | O_CREAT | O_TRUNC, 0666), "wb");
}

int CloseChecked(FILE* stream, int fd, bool sync, int known) {
  int err = known;
  if (stream) {
    if (SysFflush(stream) != 0 && !err) err = errno;
    if (ferror(stream) && !err) err = EIO;
    fd = fileno(stream);
  }
  if (sync && !err && fsync(fd) != 0) err = errno;
  const int rc = stream ? SysFclose(stream) : SysClose(fd);
  if (rc != 0 && !err) err = errno;
  return err;
}

int CreateOwnFile(const std::string& path, mode_t mode, int64_t* ticket) {
  struct stat st;
  for (int attempt = 0; attempt < kTempAttempts; attempt++) {
    // Noted before it exists, so that an interrupted run never leaves it.
    const int64_t note = NoteTemporary(path.c_str());
    if (note < 0) return -1;
    const int fd = SysOpen(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *ticket = note;
      return fd;
    }
    const int err = errno;
    ForgetTemporary(note);
    errno = err;
    if (err != EEXIST) return -1;
    // Left by a run that did not finish (or a link planted there): it is
    // never read, and goes. Anything else under the name stays.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      errno = EEXIST;
      return -1;
    }
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  errno = EEXIST;
  return -1;
}

void DropOwnFile(const std::string& path, int64_t ticket) {
  if (!path.empty()) unlink(path.c_str());
  ForgetTemporary(ticket);
}

int CreateBeside(const std::string& target, mode_t mode, std::string* temp, int64_t* ticket) {
  bool short_form = false;
  for (;;) {
    *temp = TempName(target, short_form);
    const int fd = CreateOwnFile(*temp, mode, ticket);
    if (fd >= 0 || errno != ENAMETOOLONG || short_form) return fd;
    short_form = true;
  }
}

bool BeginReplacement(Replacement* r, const std::string& target, mode_t mode) {
  r->target = target;
  r->temp.clear();
  r->fd = -1;
  r->ticket = -1;
  r->dev = r->ino = 0;
  r->size = r->changed = 0;
  struct stat st;
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  // A link at the target's name is replaced; any other kind of file is no
  // output of this program.
  if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    return false;
  }
  std::string temp;
  const int fd = CreateBeside(target, mode, &temp, &r->ticket);
  if (fd < 0) return false;
  r->temp = temp;
  r->fd = fd;
  return true;
}

int FinishReplacement(Replacement* r, FILE* stream, int known, bool sync) {
  // What the file is once everything is written: its identity, size and
  // time of change (an inode number alone may be given again to a new file).
  struct stat st;
  if (stream && fflush(stream) != 0 && !known) known = errno ? errno : EIO;
  const int fd = stream ? fileno(stream) : r->fd;
  if (fd >= 0 && fstat(fd, &st) == 0) {
    r->dev = Dev(st);
    r->ino = Ino(st);
    r->size = static_cast<int64_t>(st.st_size);
    r->changed = ChangeTime(st);
  }
  const int err = CloseChecked(stream, r->fd, sync, known);
  r->fd = -1;
  if (err) {
    DropOwnFile(r->temp, r->ticket);
    r->temp.clear();
    r->ticket = -1;
  }
  return err;
}

int CommitReplacement(Replacement* r) {
  // The new file must still be the one this run wrote: another run that
  // took the name meanwhile would otherwise have its file put in place.
  struct stat st;
  int err = 0;
  InterruptsHeld held;  // in place and forgotten at once
  if (lstat(r->temp.c_str(), &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode) || Dev(st) != r->dev || Ino(st) != r->ino ||
             static_cast<int64_t>(st.st_size) != r->size || ChangeTime(st) != r->changed) {
    err = EEXIST;  // not this run's file: it stays
  } else if (SysRename(r->temp.c_str(), r->target.c_str()) != 0) {
    err = errno;
    unlink(r->temp.c_str());
  }
  ForgetTemporary(r->ticket);
  r->ticket = -1;
  r->temp.clear();
  return err;
}

bool EndReplacement(Replacement* r, FILE* stream, int known) {
  int err = FinishReplacement(r, stream, known, true);
  if (!err) err = CommitReplacement(r);
  if (err) {
    errno = err;
    return false;
  }
  return true;
}

void AbandonReplacement(Replacement* r, FILE* stream) {
  if (stream) {
    fclose(stream);
  } else if (r->fd >= 0) {
    close(r->fd);
  }
  r->fd = -1;
  DropOwnFile(r->temp, r->ticket);
  r->temp.clear();
  r->ticket = -1;
}

void AddRunOutput(const std::string& path, RunState::OutputKind kind, GlobalData* G) {
  struct stat st;
  if (!path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    AddOutput(path, kind, true, st, G);
  }
}

bool SkipRunOutput(const struct stat& st, GlobalData* G) {
  bool skip = false;
  for (RunState::RunOutput& out : G->run->run_outputs) {
    if (out.dev != Dev(st) || out.ino != Ino(st)) continue;
    out.is_input = true;
    if (out.kind == RunState::kReportOutput) skip = true;
  }
  return skip;
}

bool OutputIsInput(RunState::OutputKind kind, const GlobalData* G) {
  for (const RunState::RunOutput& out : G->run->run_outputs) {
    if (out.kind == kind && out.is_input) return true;
  }
  return false;
}

int OpenReportFile(const char* path, GlobalData* G) {
  // A second report file replaces the first, which is finished first.
  if (G->run->report_file && gTVKOUT == G->run->report_file) {
    const int err = CloseChecked(G->run->report_file, -1, false, G->run->report_errno);
    if (err) {
      ReportWriteError(G->run->report_name, err);
      G->run->run_failed = 1;
    }
    G->run->report_file = nullptr;
    gTVKOUT = stdout;
  }
  for (RunState::PendingReport& p : G->run->pending_reports) {
    if (p.held.stream() && p.held.stream() == gTVKOUT) {
      fflush(p.held.stream());
      gTVKOUT = stdout;
    }
  }
  G->run->report_errno = 0;
  if (!path) return ENOENT;

  // A file that is there already is not changed until the file list shows
  // that it is not also a source of this run.
  struct stat st;
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
    int fd = SysOpen(path, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    if (fstat(fd, &st) != 0) st = {};
    G->run->pending_reports.emplace_back();
    RunState::PendingReport& p = G->run->pending_reports.back();
    p.path = path;
    p.fd = fd;
    if (!p.held.Open()) {
      const int err = errno;
      close(fd);
      G->run->pending_reports.pop_back();
      return err;
    }
    AddOutput(path, RunState::kReportOutput, true, st, G);
    G->run->report_name = path;
    gTVKOUT = p.held.stream();
    return 0;
  }
  FILE* f = SysFopen(path, "wb");
  if (!f) return errno;
  if (char* buffer = ReportBuffer()) setvbuf(f, buffer, _IOFBF, kReportBuffer);
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
    AddOutput(path, RunState::kReportOutput, false, st, G);
  }
  G->run->report_file = f;
  G->run->report_name = path;
  gTVKOUT = f;
  return 0;
}

int StartReportFile(GlobalData* G) {
  if (G->run->pending_reports.empty()) return 1;
  bool refused = false;
  for (const RunState::RunOutput& out : G->run->run_outputs) {
    if (out.kind != RunState::kReportOutput || !out.existed || !out.is_input) continue;
    fprintf(stderr,
            "\n  Error: The report file %s is also a source file of this run\n"
            "         It is left as it was.\n\n",
            out.path.c_str());
    refused = true;
  }
  if (refused) {
    DropPending(G);
    G->run->run_failed = 1;
    return 0;
  }
  WritePending(G);
  return 1;
}

void ReleaseReportFiles(GlobalData* G) { DropPending(G); }

void DiscardReportFile(GlobalData* G) {
  DropPending(G);  // a file that was there before the run stays untouched
  if (!G->run->report_file) return;
  if (gTVKOUT == G->run->report_file) gTVKOUT = stdout;
  __fpurge(G->run->report_file);
  fclose(G->run->report_file);
  G->run->report_file = nullptr;
  // A file this run made for the report goes again.
  for (const RunState::RunOutput& out : G->run->run_outputs) {
    if (out.kind == RunState::kReportOutput && !out.existed && out.path == G->run->report_name) {
      struct stat st;
      if (stat(out.path.c_str(), &st) == 0 && Dev(st) == out.dev && Ino(st) == out.ino) {
        unlink(out.path.c_str());
      }
    }
  }
}

void NoteReportError(GlobalData* G) {
  if (!G->run->report_errno && ferror(gTVKOUT)) G->run->report_errno = errno ? errno : EIO;
}

int FinishReport(GlobalData* G) {
  if (!G->run->pending_reports.empty()) WritePending(G);
  int err = 0;
  FILE* out = gTVKOUT;
  if (SysFflush(out) != 0) err = errno;
  if (!err && ferror(out)) err = G->run->report_errno ? G->run->report_errno : EIO;
  std::string name;
  if (G->run->report_file && out == G->run->report_file) {
    name = G->run->report_name;
    if (SysFclose(out) != 0 && !err) err = errno;
    G->run->report_file = nullptr;
    gTVKOUT = stdout;
  }
  if (!err) return 1;
  ReportWriteError(name, err);
  G->run->run_failed = 1;
  return 0;
}
