// File list: the files named as arguments, a recursive walk of a directory
// tree (-r) or a list file (-F), headers first, then sources; and the -Rl
// listing of the result.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/core.h"
#include "core/faults.h"

// A record of the directory summary for a directory line of the list file.
int AddDirMetricsNode(const char* path, GlobalData* G) {
  return AddListNode(1, {.name = path}, &G->run->dir_metrics_list, G);
}

namespace {


std::vector<std::string> SplitPieces(std::string_view text, const char* seps) {
  std::vector<std::string> out;
  ForEachPiece(text, seps, [&](std::string_view p) {
    out.emplace_back(p);
    return false;
  });
  return out;
}

void StoreStat(const struct stat* st, GlobalData* G) {
  G->file_size = st ? static_cast<uint32_t>(st->st_size) : 0;
  G->file_mtime = st ? st->st_mtime : 0;
}

// For a path longer than the system takes in one call: opens, one component
// at a time, the directory that holds its last component, and gives that
// component (or "." for a path ending in '/'). Returns the directory's
// descriptor, or -1.
int OpenLongPathParent(const std::string& path, std::string* leaf) {
  int fd = SysOpen(path.size() > 0 && path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  size_t i = 0;
  std::string part;
  while (fd >= 0) {
    while (i < path.size() && path[i] == '/') i++;
    size_t end = path.find('/', i);
    if (end == std::string::npos) end = path.size();
    part.assign(path, i, end - i);
    size_t next = end;
    while (next < path.size() && path[next] == '/') next++;
    if (next >= path.size()) break;  // part is the last component
    int sub = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = errno;
    close(fd);
    errno = err;
    fd = sub;
    i = next;
  }
  *leaf = part.empty() ? "." : part;
  return fd;
}

// open(path, flags), also for paths longer than PATH_MAX.
int OpenAnyLength(const std::string& path, int flags) {
  int fd = SysOpen(path.c_str(), flags, 0);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  std::string leaf;
  int parent = OpenLongPathParent(path, &leaf);
  if (parent < 0) return -1;
  fd = openat(parent, leaf.c_str(), flags);
  int err = errno;
  close(parent);
  errno = err;
  return fd;
}

// stat(path), also for paths longer than PATH_MAX.
bool StatAnyLength(const char* path, struct stat* st) {
  if (!path) return false;
  if (stat(path, st) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  std::string leaf;
  int parent = OpenLongPathParent(path, &leaf);
  if (parent < 0) return false;
  int r = fstatat(parent, leaf.c_str(), st, 0);
  close(parent);
  return r == 0;
}

// The list a file goes on: headers by the first letter of their extension.
Llist* ListFor(const char* ext, GlobalData* G) {
  return ext && (ext[0] == 'h' || ext[0] == 'H') ? &G->run->header_list : &G->run->source_list;
}

// Adds the record of a file with its status (null when it cannot be read):
// its date and size go to G. An output of this run is never taken as a
// source. 0 when the record cannot be allocated (the message is written).
int AddFile(const char* path, const char* ext, const struct stat* st, GlobalData* G) {
  StoreStat(st, G);
  if (st && SkipRunOutput(*st, G)) return 1;
  errno = 0;
  if (AddFileNode({.name = path, .date = static_cast<int64_t>(G->file_mtime), .size = G->file_size,
          .language = -1}, ListFor(ext, G), 0, G)) {
    return 1;
  }
  fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(errno ? errno : ENOMEM));
  return 0;
}

void RefuseFileType(const char* path, GlobalData* G) {
  fprintf(gTVKOUT, "\n  Error: %s - Not a valid file type for TVK\n         Valid types: %s\n",
          ShownText(path, G).c_str(), ShownText(G->set->allowed_extensions, G).c_str());
}

// ---- Directory walk ----

// The progress display of the walk; its counter lives for the process.
void WalkProgress(GlobalData* G) {
  static int added = 0;
  const int interval = G->set->progress_interval > 0 ? G->set->progress_interval : 1;
  added += 1;
  if (added == 1) {
    fprintf(stderr, "  Building File List - Status(.) %d files\n  ", G->set->progress_interval);
  } else if (added % interval == 0) {
    fputc('.', stderr);
  } else if (added >= int64_t{64} * interval) {
    G->run->progress_count += added;
    fprintf(stderr, "(%6d)\n  ", G->run->progress_count);
    added = 1;
  }
}

struct Walk {
  GlobalData* G;
  std::vector<std::string> extensions;       // the walk's extension list
  std::vector<std::string> excluded;         // excluded directory names, when on
  std::vector<std::pair<dev_t, ino_t>> open_dirs;  // the directories on the current path
  std::string path;                          // the current entry's path
  int err = 0;                               // the system error of the last failure
  bool failed = false;                       // a directory could not be opened or read
};

// How the walk of a directory ended: read whole (a subdirectory that could
// not be is reported, and the walk went on with the rest); not opened or not
// read to its end (reported); or the walk stopped (no memory for a record).
enum class Walked { kDone, kDirFailed, kStopped };

// An entry of a directory, read before any of them is walked.
struct WalkEntry {
  std::string name;
  bool is_dir = false;
  bool have_stat = false;  // a file of the walk's list, with its status
  struct stat st {};
};

bool IsExcluded(const Walk& w, std::string_view dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  size_t slash = dir.rfind('/');
  if (slash != std::string_view::npos && dir.size() > 1) dir.remove_prefix(slash + 1);
  const bool exact = w.G->set->case_sensitive_names != 0;
  for (const std::string& name : w.excluded) {
    if (name.size() == dir.size() &&
        (exact ? name == dir : strncasecmp(name.data(), dir.data(), dir.size()) == 0)) {
      return true;
    }
  }
  return false;
}

bool MatchesWalkList(const Walk& w, std::string_view ext) {
  for (const std::string& piece : w.extensions) {
    if (piece == ext) return true;
  }
  return false;
}

// The extension of the file at w.path when the walk takes the file, else null.
const char* TakenExtension(const Walk& w) {
  GlobalData* G = w.G;
  const char* ext = getExtension(w.path.c_str(), G);
  if (!ext || FilenamePatternMatch(w.path.c_str(), G)) return nullptr;
  return MatchesWalkList(w, ext) ? ext : nullptr;
}

void WalkError(const char* what, int err, const std::string& path, GlobalData* G) {
  fprintf(gTVKOUT, "  %s Dir Error: %s : %s\n", what, strerror(err), ShownText(path, G).c_str());
}

Walked WalkOpened(Walk& w, int fd);

// Walks the subdirectory at w.path.
Walked WalkSubdir(Walk& w) {
  if (IsExcluded(w, w.path)) return Walked::kDone;
  w.path += '/';
  const int fd = OpenAnyLength(w.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    w.err = errno;
    w.failed = true;
    WalkError("Open", w.err, w.path, w.G);
    return Walked::kDirFailed;
  }
  return WalkOpened(w, fd);
}

// Whether the entry `name` of the open directory is a directory: a link or an
// entry of unknown type is one when it opens as one (or, with no descriptor
// left to try, when its status says so).
bool IsDirectory(DIR* dir, const struct dirent* e) {
  if (e->d_type == DT_DIR) return true;
  if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
  const int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (sub >= 0) {
    close(sub);
    return true;
  }
  struct stat st;
  return (errno == EMFILE || errno == ENFILE) && fstatat(dirfd(dir), e->d_name, &st, 0) == 0 &&
         S_ISDIR(st.st_mode);
}

// Reads the open directory fd (w.path ends with '/') whole and closes it,
// then walks its entries in the order read: the walk holds one directory open
// at a time, however deep the tree. A directory that cannot be opened or
// read is reported and the walk goes on with the rest.
Walked WalkOpened(Walk& w, int fd) {
  struct stat self{};
  if (fstat(fd, &self) == 0) {
    for (const auto& d : w.open_dirs) {
      if (d.first == self.st_dev && d.second == self.st_ino) {  // a link back into its own path
        close(fd);
        return Walked::kDone;
      }
    }
  }
  DIR* dir = SysFdopendir(fd);
  if (!dir) {
    w.err = errno;
    w.failed = true;
    close(fd);
    WalkError("Open", w.err, w.path, w.G);
    return Walked::kDirFailed;
  }
  const size_t base = w.path.size();
  std::vector<WalkEntry> entries;
  int read_err = 0;
  for (;;) {
    errno = 0;
    struct dirent* e = SysReaddir(dir);
    if (!e) {
      read_err = errno;
      break;
    }
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    WalkEntry entry;
    entry.is_dir = IsDirectory(dir, e);
    if (entry.is_dir && w.G->set->no_recursion_flag) continue;
    if (!entry.is_dir) {
      w.path.resize(base);
      w.path += name;
      if (!TakenExtension(w)) continue;
      entry.have_stat = fstatat(dirfd(dir), name, &entry.st, 0) == 0;
    }
    entry.name = name;
    entries.push_back(std::move(entry));
  }
  closedir(dir);

  w.open_dirs.emplace_back(self.st_dev, self.st_ino);
  Walked result = Walked::kDone;
  for (const WalkEntry& entry : entries) {
    w.path.resize(base);
    w.path += entry.name;
    if (!entry.is_dir) {
      GlobalData* G = w.G;
      if (!AddFile(w.path.c_str(), TakenExtension(w), entry.have_stat ? &entry.st : nullptr, G)) {
        w.err = ENOMEM;
        result = Walked::kStopped;
        break;
      }
      if (G->set->progress_flag) WalkProgress(G);
      continue;
    }
    const Walked sub = WalkSubdir(w);
    if (sub == Walked::kDone) continue;
    w.path.resize(base);
    w.path += entry.name;
    WalkError("Read", w.err, w.path, w.G);
    if (sub == Walked::kStopped) {
      result = sub;
      break;
    }
  }
  w.open_dirs.pop_back();
  w.path.resize(base);
  if (read_err && result != Walked::kStopped) {
    w.err = read_err;
    w.failed = true;
    WalkError("Read", w.err, w.path, w.G);
    result = Walked::kDirFailed;
  }
  return result;
}

// ---- List file ----

void ExpandedLineNote(FILE* msg, const std::string& text, std::string_view rest, GlobalData* G) {
  size_t percents = 0;
  for (char c : rest) percents += c == '%';
  fprintf(msg, percents == 1 ? "  -F Expanded Line: %s\n\n" : "  -F Expanded File Line: %s\n\n",
          ShownText(text, G).c_str());
}

// A directory line: mode, extension list and directory (optionally quoted).
void ListDirectoryLine(const std::string& line, GlobalData* G) {
  const char* blanks = " \t";
  size_t mode_end = line.find_first_of(blanks);
  size_t ext_start = mode_end == std::string::npos ? mode_end : line.find_first_not_of(blanks, mode_end);
  size_t ext_end = ext_start == std::string::npos ? ext_start : line.find_first_of(blanks, ext_start);
  std::string dir;
  if (ext_end != std::string::npos) {
    size_t d = line.find_first_not_of(blanks, ext_end);
    if (d != std::string::npos && line[d] == '"') d++;
    if (d != std::string::npos) {
      size_t e = line.find_first_of("\"\t\r\n", d);
      dir.assign(line, d, e == std::string::npos ? std::string::npos : e - d);
    }
  }
  if (dir.empty()) {
    fprintf(gTVKOUT,
            "\n  Error: Malformed directory entry line in file.\n"
            "         Format: -r\"c,h,cpp d:\\proj\\src\"\n         Read  : %s\n\n",
            ShownText(line, G).c_str());
    return;
  }
  const std::string mode = line.substr(0, mode_end);
  const std::string extensions = line.substr(ext_start, ext_end - ext_start);
  G->setup->no_recursion_flag = (mode == "-r" || mode == "-R") ? 0 : 1;
  if (dir.back() == '/') dir.pop_back();
  AddDirMetricsNode(dir.c_str(), G);
  ReadDir(dir.c_str(), extensions.c_str(), G);
}

// The status of a list line's path taken ahead of the line's turn.
struct StatAhead {
  std::string_view path;  // empty: none taken
  bool ok = false;
  struct stat st;
};

// A file line of the list file; `ahead`: its path's status if taken ahead.
void ListFileLine(const std::string& path, const StatAhead* ahead, GlobalData* G) {
  if (FilenamePatternMatch(path.c_str(), G)) return;
  const char* ext = getExtension(path.c_str(), G);
  if (!ext) return;
  if (!valid_ext(ext, G->set->allowed_extensions.c_str(), G->set->case_sensitive_names, G)) {
    RefuseFileType(path.c_str(), G);
    return;
  }
  struct stat st;
  bool ok;
  if (ahead && ahead->path == path) {
    ok = ahead->ok;
    st = ahead->st;
  } else {
    ok = StatAnyLength(path.c_str(), &st);
  }
  AddFile(path.c_str(), ext, ok ? &st : nullptr, G);
}

// The path of a list line as it stands: the line without its surrounding
// blanks, when it names a file and holds no environment variable (empty
// otherwise).
std::string_view PlainListPath(const std::string& raw) {
  std::string_view line(raw.c_str());  // the line ends at a NUL byte
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line[0] == '#' || line[0] == '-' || line[0] == '\r' || line[0] == '\n' ||
      line.find('%') != std::string_view::npos) {
    return {};
  }
  return line.substr(0, line.find_last_not_of(" \t\r\n") + 1);
}

// Takes the status of the lines' paths on several threads: on a large tree
// the list's files are found much faster so than one by one.
std::vector<StatAhead> StatListAhead(const std::vector<std::string>& lines, int jobs) {
  constexpr size_t kFewLines = 256;
  std::vector<StatAhead> ahead;
  if (jobs < 2 || lines.size() < kFewLines) return ahead;
  ahead.resize(lines.size());
  std::atomic<size_t> next{0};
  constexpr size_t kStep = 64;
  // A path whose status cannot be taken for want of memory is left to the
  // line's turn.
  auto work = [&] {
    for (size_t from; (from = next.fetch_add(kStep)) < lines.size();) {
      for (size_t k = from; k < from + kStep && k < lines.size(); k++) {
        StatAhead& a = ahead[k];
        const std::string_view path = PlainListPath(lines[k]);
        if (path.empty()) continue;
        try {
          a.ok = StatAnyLength(std::string(path).c_str(), &a.st);
          a.path = path;
        } catch (...) {
        }
      }
    }
  };
  // A thread that cannot be started leaves its share to the others: this
  // thread takes lines until none is left.
  std::vector<std::thread> threads;
  try {
    threads.reserve(static_cast<size_t>(jobs));
    for (int k = 1; k < jobs; k++) threads.push_back(SysThread(work));
  } catch (const std::exception&) {
  }
  work();
  for (std::thread& t : threads) t.join();
  return ahead;
}

void ReadListFile(GlobalData* G) {
  if (!G->run->list_file) return;
  std::vector<std::string> lines;
  {
    char* raw = nullptr;
    size_t cap = 0;
    ssize_t got;
    // A line that cannot be had for want of memory ends the list, and the
    // run fails (the allocation is counted).
    while ((got = SysGetline(&raw, &cap, G->run->list_file)) > 0) {
      // A last line without a line end counts only when it begins with a byte above 11.
      if (raw[got - 1] != '\n' && static_cast<signed char>(raw[0]) <= 11) break;
      lines.emplace_back(raw, static_cast<size_t>(got));
    }
    free(raw);
    // Its descriptor is free for the walks of its directory lines.
    fclose(G->run->list_file);
    G->run->list_file = nullptr;
  }
  const std::vector<StatAhead> ahead = StatListAhead(lines, G->set->jobs);
  std::string expanded;
  for (size_t k = 0; k < lines.size(); k++) {
    expanded.clear();
    std::string line = ExpandEnvarString(gTVKOUT, lines[k].c_str(), expanded, G);
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    line.erase(0, start);
    if (line[0] == '#' || line[0] == '\r' || line[0] == '\n') continue;
    size_t end = line.find_last_not_of(" \t\r\n");
    line.erase(end + 1);
    if (line[0] == '-') {
      ListDirectoryLine(line, G);
    } else {
      ListFileLine(line, ahead.empty() ? nullptr : &ahead[k], G);
    }
  }
}

// ---- Arguments ----

void AddArguments(int first, GlobalData* G) {
  for (int i = first; i < G->set->argc; i++) {
    const char* arg = G->set->argv[i];
    if (!arg) continue;
    const char* ext = getExtension(arg, G);
    struct stat st;
    const bool known = StatAnyLength(arg, &st);
    // A directory named as a source, whatever its name, is refused with the
    // error of its opening, as every file that cannot be read is.
    const bool directory = known && S_ISDIR(st.st_mode);
    if ((!ext && !directory) || FilenamePatternMatch(arg, G)) continue;
    if (!directory && !valid_ext(ext, G->set->allowed_extensions.c_str(), G->set->case_sensitive_names, G)) {
      if (G->set->output_file != arg) RefuseFileType(arg, G);
      continue;
    }
    AddFile(arg, directory ? "" : ext, known ? &st : nullptr, G);
  }
}

// ---- Listing mode ----

[[noreturn]] void ListFilesAndEnd(TimerData* timer, GlobalData* G) {
  LlistShow(&G->run->file_list, FileShow, G);
  fputs("\n", gTVKOUT);
  Benchmark(timer, G);
  if (!G->set->csv_flag && !G->set->xml_flag) WriteRule('_');
  WriteReportTrailer(G);  // never XML here: an XML run goes on to analyse the files
  if (G->run->list_file) {
    fclose(G->run->list_file);
    G->run->list_file = nullptr;
  }
  EndRun(G, 0);
}

}  // namespace

int BuildFileList(int first, GlobalData* G) {
  if (!G->set->case_sensitive_names) {
    for (char& c : G->setup->pattern_filter) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  }
  TimerData timer{};
  if (G->set->benchmark_flag) Timer(&timer, 0, G);

  if (G->set->recursive_flag) {
    G->setup->list_file_name = G->set->base_dir;
    const bool all = G->set->list_file_name == "*" || G->set->list_file_name == "*.*";
    ReadDir(all ? "." : G->set->list_file_name.c_str(), G->set->allowed_extensions.c_str(), G);
  } else if (G->set->list_input_flag) {
    ReadListFile(G);
  } else {
    AddArguments(first, G);
  }

  if (G->set->sort_files_flag) {
    LlistResort_FileData(&G->run->header_list, 1, G);
    LlistResort_FileData(&G->run->source_list, 1, G);
  }
  LlistSplice(&G->run->file_list, &G->run->header_list);
  LlistSplice(&G->run->file_list, &G->run->source_list);

  if (G->set->list_files_flag && !G->set->xml_flag) ListFilesAndEnd(&timer, G);

  if (!G->set->start_dir.empty() && chdir(G->set->start_dir.c_str()) != 0) {
    // The walk never changes the current directory; nothing to restore.
  }
  if (G->set->progress_flag && !G->set->list_input_flag) fprintf(stderr, "(%6d)\n", G->run->file_list.count);
  return G->run->file_list.count;
}

int ReadDir(const char* dir, const char* extensions, GlobalData* G) {
  if (!dir) return 0;
  Walk w;
  w.G = G;
  w.extensions = SplitPieces(extensions ? extensions : "", " .,*\t\r\n");
  if (G->set->exclude_dirs_flag) w.excluded = SplitPieces(G->set->excluded_dirs, " \t,");
  w.path = dir;
  if (IsExcluded(w, w.path)) return 1;
  if (w.path.empty() || w.path.back() != '/') w.path += '/';
  int fd = OpenAnyLength(w.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    WalkError("Open", errno, w.path, G);
    return 0;
  }
  return WalkOpened(w, fd) == Walked::kDone && !w.failed ? 1 : 0;
}

int FilenamePatternMatch(const char* path, GlobalData* G) {
  if (!G->set->pattern_filter_flag || !path) return 0;
  std::string text(path);
  if (!G->set->case_sensitive_names) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  }
  return ForEachPiece(G->set->pattern_filter, ",\t\r\n",
                      [&](std::string_view piece) { return text.find(piece) != std::string::npos; })
             ? 1
             : 0;
}

const char* ExpandEnvarString(FILE* msg, const char* line, std::string& result, GlobalData* G) {
  result.clear();
  if (!line) return line;
  // One scan from left to right: a value put in is never searched again.
  std::string_view rest(line);
  bool expanded = false;
  bool failed = false;
  for (;;) {
    size_t open = rest.find('%');
    size_t close = open == std::string_view::npos ? open : rest.find('%', open + 1);
    if (close == std::string_view::npos || close == open + 1) break;
    const std::string name(rest.substr(open + 1, close - open - 1));
    const char* value = getenv(name.c_str());
    if (!value) {
      fprintf(msg,
              "  Error: Expanding environment variable from -F file.\n"
              "         Environment Variable: %s does not exist\n\n",
              ShownText(name, G).c_str());
      failed = true;
      break;
    }
    result.append(rest.substr(0, open));
    result.append(value);
    rest.remove_prefix(close + 1);
    expanded = true;
  }
  result.append(rest);
  if (!expanded) return line;
  if (G->set->list_files_flag && !failed) ExpandedLineNote(msg, result, rest, G);
  return result.c_str();
}

void FileShow(void* rec, GlobalData* G) {
  auto* f = static_cast<FileData*>(rec);
  if (!f || !f->name) return;
  // One row a file, whatever its name holds (a line end too, in CSV).
  const bool csv = PickForm(G, "HXCT") == Form::Csv;
  fprintf(gTVKOUT, "%s\n", csv ? CsvField(f->name).c_str() : ShownText(f->name, G).c_str());
}
