// Line-fingerprint files: the directory, the flat file names, the per-line
// record writer and the loader.
//
// A baseline (a work file and the fingerprint files it names) changes whole
// or not at all: a run writes its fingerprint files under names that neither
// the work file it replaces nor the baseline copy names (flat.dif, or
// flat.n.dif for the n-th generation), so the rename of the new work file is
// the one step that puts the new set in place. The files that no work file
// names any more go only after that, with the baseline copy in place too.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <set>
#include <unordered_map>

#include "analysis/analysis.h"
#include "core/core.h"
#include "core/faults.h"
#include "core/interrupts.h"
#include "diff/diff.h"

namespace {

constexpr int kDefaultNameMax = NAME_MAX;
const char kDifSuffix[] = ".dif";
constexpr size_t kDifSuffixLength = sizeof kDifSuffix - 1;
const char kTempSuffix[] = ".tvk-tmp";
constexpr size_t kTempSuffixLength = sizeof kTempSuffix - 1;
constexpr size_t kMaxGenerationDigits = 7;

std::string GenerationSuffix(int generation) {
  return generation > 1 ? StrPrintf(".%d", generation) : std::string();
}

// The longest flat name whose file name (flat name, generation and ".dif")
// the directory accepts.
size_t FlatNameLimit(const GlobalData* G) {
  const int max = G->run->dif_name_max > 0 ? G->run->dif_name_max : kDefaultNameMax;
  const size_t reserved = kDifSuffixLength + GenerationSuffix(G->run->dif_generation).size();
  return static_cast<size_t>(max) > reserved + 8 ? static_cast<size_t>(max) - reserved : 8;
}

// The directory of a work file: its path up to and including the last '/'.
std::string WorkFileDir(const char* work_file) {
  std::string dir = work_file ? work_file : "";
  size_t slash = dir.rfind('/');
  return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

// A stored path less one trailing line feed (and a carriage return before it)
// or one trailing carriage return.
std::string TrimLineEnd(std::string s) {
  if (!s.empty() && s.back() == '\n') {
    s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
  } else if (!s.empty() && s.back() == '\r') {
    s.pop_back();
  }
  return s;
}

// Opens a regular file for reading; a directory, FIFO or device is refused
// without waiting on it.
FILE* OpenRegular(const std::string& path) { return OpenRegularFile(path.c_str(), "rb"); }

std::string CurrentDir() {
  std::string cwd;
  if (char* p = SysGetcwd()) {
    cwd = p;
    free(p);
  }
  return cwd;
}

bool SameDir(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Adds to *used the generations of the files of the directory `dir` that the
// work file `work` names, wherever a reader would look for them. False when
// that cannot be told (the work file or a directory it names cannot be
// read); a missing work file names none.
bool NamedGenerations(const std::string& work, const struct stat& dir, std::set<int>* used) {
  std::vector<std::string> paths;
  if (!WorkFileFingerprintPaths(work, &paths)) return false;
  std::unordered_map<std::string, bool> in_dir;  // a stored directory: is it `dir`?
  for (const std::string& stored : paths) {
    const std::string path = TrimLineEnd(stored);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) continue;  // beside the work file: no file of `dir`
    const std::string part = path.substr(0, slash + 1);
    auto found = in_dir.find(part);
    if (found == in_dir.end()) {
      bool same = false;
      const std::string places[] = {part[0] == '/' ? part : WorkFileDir(work.c_str()) + part, part};
      for (const std::string& place : places) {
        struct stat st;
        if (stat(place.c_str(), &st) == 0) {
          same = same || SameDir(st, dir);
        } else if (errno != ENOENT && errno != ENOTDIR) {
          return false;
        }
      }
      found = in_dir.emplace(part, same).first;
    }
    if (!found->second) continue;
    if (const int g = FingerprintGeneration(std::string_view(path).substr(slash + 1))) used->insert(g);
  }
  return true;
}

// A name of the fingerprint directory that goes when no work file names the
// generation: a fingerprint file of an unused generation, or a new file that
// a run which did not finish left.
bool Unnamed(std::string_view name, const std::set<int>& used) {
  if (const int g = FingerprintGeneration(name)) return used.count(g) == 0;
  if (name.size() <= kTempSuffixLength ||
      name.substr(name.size() - kTempSuffixLength) != kTempSuffix) {
    return false;
  }
  const std::string_view stem = name.substr(0, name.size() - kTempSuffixLength);
  if (FingerprintGeneration(stem)) return true;
  // The short form of a new file's name: '.' and 16 hexadecimal digits.
  if (stem.size() != 17 || stem[0] != '.') return false;
  for (char c : stem.substr(1)) {
    if (!isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The generations of every fingerprint file in the directory; false (with
// errno) when the directory cannot be read whole.
bool PresentGenerations(const std::string& dir, std::set<int>* present) {
  DIR* d = SysOpendir(dir.c_str());
  if (!d) return false;
  errno = 0;
  while (struct dirent* e = SysReaddir(d)) {
    if (const int g = FingerprintGeneration(e->d_name)) present->insert(g);
    errno = 0;
  }
  const int err = errno;
  closedir(d);
  errno = err;
  return err == 0;
}

}  // namespace

std::string FingerprintFileName(const std::string& flat, int generation) {
  return flat + GenerationSuffix(generation) + kDifSuffix;
}

int FingerprintGeneration(std::string_view name) {
  if (name.size() <= kDifSuffixLength ||
      name.substr(name.size() - kDifSuffixLength) != kDifSuffix) {
    return 0;
  }
  const std::string_view stem = name.substr(0, name.size() - kDifSuffixLength);
  const size_t dot = stem.find('.');
  if (dot == std::string_view::npos) return 1;
  const std::string_view digits = stem.substr(dot + 1);
  if (dot == 0 || digits.empty() || digits.size() > kMaxGenerationDigits || digits[0] == '0') {
    return 0;
  }
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 2 ? n : 0;
}

void EncodeDiffRecord(const DiffData& d, unsigned char out[kDiffRecordSize]) {
  const uint32_t line = static_cast<uint32_t>(d.line);
  uint64_t code;
  static_assert(sizeof code == sizeof d.code);
  memcpy(&code, &d.code, sizeof code);
  for (int k = 0; k < 4; k++) out[k] = static_cast<unsigned char>(line >> (8 * k));
  out[4] = static_cast<unsigned char>(d.type);
  for (int k = 0; k < 8; k++) out[5 + k] = static_cast<unsigned char>(code >> (8 * k));
}

DiffData DecodeDiffRecord(const unsigned char in[kDiffRecordSize]) {
  uint32_t line = 0;
  uint64_t code = 0;
  for (int k = 0; k < 4; k++) line |= static_cast<uint32_t>(in[k]) << (8 * k);
  for (int k = 0; k < 8; k++) code |= static_cast<uint64_t>(in[5 + k]) << (8 * k);
  DiffData d;
  d.line = static_cast<int32_t>(line);
  d.type = static_cast<char>(in[4]);
  memcpy(&d.code, &code, sizeof code);
  return d;
}

void WorkDiffDataPathName(GlobalData* G) {
  if (G->run->dif_dir_made) return;
  const std::string& work = G->set->work_file_name;
  G->run->dif_dir = work + kDifSuffix;
  size_t slash = work.rfind('/');
  G->run->dif_dir_rel = (slash == std::string::npos ? work : work.substr(slash + 1)) + kDifSuffix;
  if (mkdir(G->run->dif_dir.c_str(), 0700) != 0 && errno != EEXIST) {
    fprintf(gTVKOUT,
            "  Directory Create Error: %s\n"
            "                          %s\n"
            "                          Check permission on the parent directory\n",
            ShownText(G->run->dif_dir, G).c_str(), strerror(errno));
    CloseHtml(G);
    EndRun(G, 1);
  }
  long max = pathconf(G->run->dif_dir.c_str(), _PC_NAME_MAX);
  G->run->dif_name_max = max > 0 && max < INT_MAX ? static_cast<int>(max) : kDefaultNameMax;
  // The first generation that neither the work file this run replaces nor
  // the baseline copy names; where that cannot be told, the first of which
  // no file is there at all.
  std::set<int> used;
  struct stat dir;
  const bool known = stat(G->run->dif_dir.c_str(), &dir) == 0 && NamedGenerations(work, dir, &used) &&
                     NamedGenerations(BaselineCopyName(G), dir, &used);
  if (!known && !PresentGenerations(G->run->dif_dir, &used)) {
    // A generation chosen blindly could be one the baseline uses, whose
    // files a new one would replace.
    fprintf(stderr, "\n  Error: Cannot read the line-fingerprint directory %s\n         %s\n\n",
            G->run->dif_dir.c_str(), SysErrorText(errno));
    CloseHtml(G);
    EndRun(G, 1);
  }
  int generation = 1;
  while (used.count(generation)) generation++;
  G->run->dif_generation = generation;
  G->run->dif_dir_made = 1;
}

void MungDataFilename(char* buffer, size_t size, GlobalData* G) {
  if (!buffer || size == 0) return;
  const char* name = G->file_name.c_str();
  const std::string& start = G->set->start_dir;
  if (G->set->relative_work_files && !start.empty() && strncmp(name, start.c_str(), start.size()) == 0) {
    name += start.size();
    if (*name == '\\' || *name == '/') name++;
  }
  if (*name == '/') name++;
  std::string flat = name;
  for (char& c : flat) {
    if (c == ' ' || c == '.' || c == '/' || c == '\\') c = '_';
  }
  // Within the directory's name limit, keeping the end of the name, and
  // never the name of an earlier source of this run.
  const size_t limit = FlatNameLimit(G);
  if (flat.size() > limit) flat.erase(0, flat.size() - limit);
  std::string unique = flat;
  for (int n = 2; G->run->dif_flat_names.count(unique); n++) {
    std::string suffix = StrPrintf("_%d", n);
    std::string base = flat.size() + suffix.size() > limit
                           ? flat.substr(flat.size() + suffix.size() - limit)
                           : flat;
    unique = base + suffix;
  }
  G->run->dif_flat_names.insert(unique);
  size_t n = unique.size() < size - 1 ? unique.size() : size - 1;
  memcpy(buffer, unique.data(), n);
  buffer[n] = '\0';
}

void WorkDiffDataLineWrite(FILE* stream, char type, const char* line, GlobalData* G) {
  if (stream) {
    // A failed write is kept for the close, which reports it once.
    if (G->run->dif_file_errno) return;
    DiffData d{G->line_no, type, LineFingerprint(line, G)};
    unsigned char rec[kDiffRecordSize];
    EncodeDiffRecord(d, rec);
    if (SysFwrite(rec, 1, sizeof rec, stream) != sizeof rec) {
      G->run->dif_file_errno = errno ? errno : EIO;
    }
    return;
  }
  // No stream: the file could not be created.
  fprintf(gTVKOUT, "\n  Write File Error: %s - %s\n", ShownText(G->dif_file_path, G).c_str(),
          strerror(EBADF));
}

void WorkDiffDataFileName(const char* flat, GlobalData* G) {
  const std::string name = FingerprintFileName(flat ? flat : "", G->run->dif_generation);
  G->dif_file_path = G->run->dif_dir + "/" + name;
  G->dif_rel_path = G->run->dif_dir_rel + "/" + name;
}

void WorkDiffDataFileCreate(GlobalData* G) {
  // No baseline names the file yet: it becomes one's with the work file, so
  // that a run that fails or is killed leaves the earlier baseline and its
  // fingerprint files as they were.
  G->run->dif_file_errno = 0;
  int64_t ticket = -1;
  // A file left under the name goes (no baseline names it), or a link
  // planted there; any other kind of file stays, and is refused.
  struct stat st;
  int fd = -1;
  if (lstat(G->dif_file_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  } else {
    fd = CreateOwnFile(G->dif_file_path, 0666, &ticket);
  }
  G->dif_file = fd >= 0 ? SysFdopen(fd, "wb") : nullptr;
  if (G->dif_file) {
    G->run->dif_file_ticket = ticket;
    return;
  }
  const int err = errno;
  if (fd >= 0) {
    close(fd);
    DropOwnFile(G->dif_file_path, ticket);
  }
  fprintf(gTVKOUT, "\n  Create File Error: %s - %s\n", ShownText(G->dif_file_path, G).c_str(),
          SysErrorText(err));
  fprintf(stderr, "\n  Error: Cannot create the line-fingerprint file %s\n         %s\n\n",
          G->dif_file_path.c_str(), SysErrorText(err));
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
}

void WorkDiffDataFileClose(GlobalData* G) {
  if (!G->dif_file) return;
  const int err = CloseChecked(G->dif_file, -1, false, G->run->dif_file_errno);
  G->dif_file = nullptr;
  G->run->dif_file_errno = 0;
  CreatedFile done{G->dif_file_path, G->run->dif_file_ticket};
  G->run->dif_file_ticket = -1;
  if (!err) {
    G->run->dif_finished.push_back(std::move(done));
    return;
  }
  DropOwnFile(done.path, done.ticket);
  fprintf(stderr, "\n  Error: Cannot write the line-fingerprint file %s\n         %s\n\n",
          G->dif_file_path.c_str(), SysErrorText(err));
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
}

int SyncFingerprintFiles(GlobalData* G) {
  if (G->run->dif_finished.empty()) return 1;
  // The files reach the disk before the work file that names them does.
  int err = 0;
  const int dir = SysOpen(G->run->dif_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir < 0 || syncfs(dir) != 0) err = errno;
  if (dir >= 0) close(dir);
  if (!err) return 1;
  fprintf(stderr, "\n  Error: Cannot write the line-fingerprint file %s\n         %s\n\n",
          G->run->dif_dir.c_str(), SysErrorText(err));
  AbandonFingerprintFiles(G);
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
  return 0;
}

void KeepFingerprintFiles(GlobalData* G) {
  for (const CreatedFile& f : G->run->dif_finished) ForgetTemporary(f.ticket);
  G->run->dif_finished.clear();
}

void AbandonFingerprintFiles(GlobalData* G) {
  if (G->dif_file) {
    fclose(G->dif_file);
    G->dif_file = nullptr;
    DropOwnFile(G->dif_file_path, G->run->dif_file_ticket);
    G->run->dif_file_ticket = -1;
  }
  for (const CreatedFile& f : G->run->dif_finished) DropOwnFile(f.path, f.ticket);
  G->run->dif_finished.clear();
}

void SweepFingerprintFiles(GlobalData* G) {
  if (!G->run->dif_dir_made) return;
  // Only what is known to be named by neither goes: when either file cannot
  // be read, nothing does.
  std::set<int> used;
  struct stat dir;
  if (stat(G->run->dif_dir.c_str(), &dir) != 0 || !NamedGenerations(G->set->work_file_name, dir, &used) ||
      !NamedGenerations(BaselineCopyName(G), dir, &used)) {
    return;
  }
  std::vector<std::string> gone;
  if (DIR* d = SysOpendir(G->run->dif_dir.c_str())) {
    while (struct dirent* e = SysReaddir(d)) {
      if (Unnamed(e->d_name, used)) gone.emplace_back(e->d_name);
    }
    closedir(d);
  }
  for (const std::string& name : gone) SysUnlink((G->run->dif_dir + "/" + name).c_str());
}

namespace {

void LoadError(const std::string& tried, const char* work_file, int err, GlobalData* G) {
  fprintf(gTVKOUT,
          "  Error: Loading Work Differential File: %s\n"
          "         Check the differential directory associated with the work file\n"
          "         Current Working Directory: %s\n"
          "         Work File: %s\n"
          "         %s\n",
          ShownText(tried, G).c_str(), ShownText(CurrentDir(), G).c_str(),
          ShownText(work_file ? work_file : "", G).c_str(), SysErrorText(err));
}

}  // namespace

DiffLoad LoadDiffData(const char* stored_path, const char* work_file, std::vector<DiffData>* list,
                      GlobalData* G) {
  const std::string stored = stored_path ? stored_path : "";
  const bool absolute = !stored.empty() && stored[0] == '/';
  std::string tried = stored;
  FILE* fp = absolute ? OpenRegular(stored) : nullptr;
  if (!fp) {
    tried = WorkFileDir(work_file) + TrimLineEnd(stored);
    fp = OpenRegular(tried);
  }
  if (!fp) {
    tried = absolute ? TrimLineEnd(stored) : CurrentDir() + "/" + TrimLineEnd(stored);
    fp = OpenRegular(tried);
  }
  if (!fp) {
    LoadError(tried, work_file, errno, G);
    return DiffLoad::kFailed;
  }
  if (G->set->diffdebug_flag) fprintf(gTVKOUT, "  File Start: %s\n", ShownText(tried, G).c_str());
  const size_t before = list->size();
  unsigned char buf[kDiffRecordSize * 4096];
  size_t have = 0;  // bytes of an incomplete record carried to the next read
  ssize_t got;
  try {
    while ((got = SysRead(fileno(fp), buf + have, sizeof buf - have)) != 0) {
      if (got < 0) {
        if (errno == EINTR) continue;
        // A file that cannot be read whole gives nothing.
        const int err = errno;
        fclose(fp);
        list->resize(before);
        LoadError(tried, work_file, err, G);
        return DiffLoad::kFailed;
      }
      size_t total = have + static_cast<size_t>(got);
      size_t whole = total - total % kDiffRecordSize;
      for (size_t k = 0; k < whole; k += kDiffRecordSize) {
        DiffData d = DecodeDiffRecord(buf + k);
        SysNeedMemory();
        list->push_back(d);
        if (G->set->diffdebug_flag && d.type != ' ') {
          fprintf(gTVKOUT, "  %-5d - %s %.14f\n", d.line,
                  ShownText(std::string(1, d.type), G).c_str(), d.code);
        }
      }
      have = total - whole;
      memmove(buf, buf + whole, have);
    }
  } catch (const std::bad_alloc&) {
    NoteMemoryFailure();
    fclose(fp);
    list->clear();
    list->shrink_to_fit();
    fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(ENOMEM));
    return DiffLoad::kFailed;
  }
  fclose(fp);
  if (G->set->diffdebug_flag) fputs("  File End:\n", gTVKOUT);
  if (have > 0) {
    fprintf(gTVKOUT,
            "  Warning: Work Differential File: %s\n"
            "           ends in an incomplete record of %d bytes, which is ignored\n",
            ShownText(tried, G).c_str(), static_cast<int>(have));
  }
  return list->size() > before ? DiffLoad::kLoaded : DiffLoad::kEmpty;
}

