// Line-fingerprint files: the directory, the flat file names, the per-line
// record writer and the loader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "analysis/analysis.h"
#include "core/core.h"
#include "core/faults.h"
#include "diff/diff.h"

namespace {

constexpr int kDefaultNameMax = NAME_MAX;
const char kDifSuffix[] = ".dif";
constexpr size_t kDifSuffixLength = sizeof kDifSuffix - 1;

// The longest flat name whose file name (flat name and ".dif") the
// directory accepts.
size_t FlatNameLimit(const GlobalData* G) {
  int max = G->run->dif_name_max > 0 ? G->run->dif_name_max : kDefaultNameMax;
  return max > static_cast<int>(kDifSuffixLength) + 8 ? static_cast<size_t>(max) - kDifSuffixLength
                                                      : 8;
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
  if (char* p = getcwd(nullptr, 0)) {
    cwd = p;
    free(p);
  }
  return cwd;
}

}  // namespace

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

void WorkDiffDataFileCreate(GlobalData* G) {
  // The file is written beside its name and put in place only with the work
  // file, so that a run that fails or is killed leaves the earlier baseline
  // and its fingerprint files as they were.
  Replacement r;
  G->run->dif_file_errno = 0;
  G->dif_file = BeginReplacement(&r, G->dif_file_path, 0666) ? fdopen(r.fd, "wb") : nullptr;
  if (G->dif_file) {
    G->run->dif_file_temp = r.temp;
    return;
  }
  const int err = errno;
  AbandonReplacement(&r, nullptr);
  fprintf(gTVKOUT, "\n  Create File Error: %s - %s\n", ShownText(G->dif_file_path, G).c_str(),
          SysErrorText(err));
  fprintf(stderr, "\n  Error: Cannot create the line-fingerprint file %s\n         %s\n\n",
          G->dif_file_path.c_str(), SysErrorText(err));
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
}

void WorkDiffDataFileClose(GlobalData* G) {
  if (!G->dif_file) return;
  Replacement r;
  r.target = G->dif_file_path;
  r.temp = G->run->dif_file_temp;
  const int err = FinishReplacement(&r, G->dif_file, G->run->dif_file_errno, false);
  G->dif_file = nullptr;
  G->run->dif_file_errno = 0;
  G->run->dif_file_temp.clear();
  if (!err) {
    G->run->dif_finished.push_back(std::move(r));
    return;
  }
  fprintf(stderr, "\n  Error: Cannot write the line-fingerprint file %s\n         %s\n\n",
          G->dif_file_path.c_str(), SysErrorText(err));
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
}

int CommitFingerprintFiles(GlobalData* G) {
  if (G->run->dif_finished.empty()) return 1;
  // The files reach the disk before any of them replaces an earlier one.
  int err = 0;
  const int dir = open(G->run->dif_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || syncfs(dir) != 0) err = errno;
  if (dir >= 0) close(dir);
  size_t k = 0;
  for (; !err && k < G->run->dif_finished.size(); k++) err = CommitReplacement(&G->run->dif_finished[k]);
  if (!err) {
    G->run->dif_finished.clear();
    return 1;
  }
  const std::string failed = k > 0 ? G->run->dif_finished[k - 1].target : G->run->dif_dir;
  fprintf(stderr, "\n  Error: Cannot write the line-fingerprint file %s\n         %s\n\n",
          failed.c_str(), SysErrorText(err));
  AbandonFingerprintFiles(G);
  G->run->dif_failed = 1;
  G->run->run_failed = 1;
  return 0;
}

void AbandonFingerprintFiles(GlobalData* G) {
  if (G->dif_file) {
    Replacement r;
    r.temp = G->run->dif_file_temp;
    AbandonReplacement(&r, G->dif_file);
    G->dif_file = nullptr;
    G->run->dif_file_temp.clear();
  }
  for (Replacement& r : G->run->dif_finished) AbandonReplacement(&r, nullptr);
  G->run->dif_finished.clear();
}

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
    int err = errno;
    fprintf(gTVKOUT,
            "  Error: Loading Work Differential File: %s\n"
            "         Check the differential directory associated with the work file\n"
            "         Current Working Directory: %s\n"
            "         Work File: %s\n"
            "         %s\n",
            ShownText(tried, G).c_str(), ShownText(CurrentDir(), G).c_str(),
            ShownText(work_file ? work_file : "", G).c_str(), SysErrorText(err));
    return DiffLoad::kFailed;
  }
  if (G->set->diffdebug_flag) fprintf(gTVKOUT, "  File Start: %s\n", ShownText(tried, G).c_str());
  const size_t before = list->size();
  unsigned char buf[kDiffRecordSize * 4096];
  size_t have = 0;  // bytes of an incomplete record carried to the next read
  size_t got;
  try {
    while ((got = fread(buf + have, 1, sizeof buf - have, fp)) > 0) {
      size_t total = have + got;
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

int LoadDiffDataFile(const char* stored, const char* work_file, std::vector<DiffData>* list,
                     GlobalData* G) {
  LoadDiffData(stored, work_file, list, G);
  return list->empty() ? 0 : 1;
}
