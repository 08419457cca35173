// Helpers of the unit tests: temporary directories, whole-file reads and
// writes, capturing what a writer prints, and a context that frees its lists.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "core/core.h"

namespace testfiles {

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tvk-test-XXXXXX").string();
    if (char* p = mkdtemp(tmpl.data())) path_ = p;
  }
  ~TempDir() {
    if (getpid() != owner_) return;  // a forked child leaves it to its parent
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_ = getpid();
};

// A path named `tag` in a directory of the test program's own, removed when
// the program ends.
inline std::string TempPath(const std::string& tag) {
  static TempDir dir;
  return dir.File(tag);
}

// True when the expected files are to be rewritten instead of compared
// (TVK_E2E_UPDATE=1, the variable of the end-to-end cases too).
inline bool UpdateExpected() {
  const char* u = getenv("TVK_E2E_UPDATE");
  return u && std::string(u) == "1";
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs fn with a stream and returns everything written to it.
template <typename Fn>
std::string Capture(Fn fn) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  fn(f);
  fclose(f);
  std::string out(buf, len);
  free(buf);
  return out;
}

// Runs fn with the report stream redirected and returns what it wrote there.
template <typename Fn>
std::string CaptureReport(Fn fn) {
  FILE* saved = gTVKOUT;
  std::string out = Capture([&](FILE* f) {
    gTVKOUT = f;
    fn();
    fflush(f);
  });
  gTVKOUT = saved;
  return out;
}

// Runs fn with the files it writes limited to `bytes` (a full disk, as far as
// the program can tell: a write past the limit fails with EFBIG, since the
// signal it would raise is ignored), then lifts the limit again.
template <typename Fn>
void WithFileSizeLimit(rlim_t bytes, Fn fn) {
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  fn();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
}

struct ReleaseG {
  void operator()(GlobalData* G) const { ReleaseGlobals(G); }
};
using GPtr = std::unique_ptr<GlobalData, ReleaseG>;

// A context with every default, as the driver makes it.
inline GPtr NewDefaultG() {
  GPtr G(new GlobalData{});
  InitGlobals(G.get());
  G->release_upper = ReleaseUpperRecords;
  return G;
}

}  // namespace testfiles
