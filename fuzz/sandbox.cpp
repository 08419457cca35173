// The scratch directory and process set-up shared by the fuzz targets.
#include "sandbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "core/core.h"

namespace fuzz {

namespace {

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "fuzz sandbox: %s: %s\n", what, strerror(errno));
  abort();
}

Sandbox Create() {
  Sandbox s;
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tvk-fuzz-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) Fail("mkdtemp");
  s.root = buf.data();
  s.home = s.root + "/home/";
  s.work = s.root + "/work";
  if (mkdir(s.home.c_str(), 0700) != 0) Fail("mkdir home");
  if (mkdir(s.work.c_str(), 0700) != 0) Fail("mkdir work");
  if (chdir(s.work.c_str()) != 0) Fail("chdir");

  // Nothing of the caller's environment reaches tvk: a %NAME% reference in a
  // list file can only name these, and none of them leads out of the sandbox.
  // The sanitizers have read their options already; PATH lets them find the
  // symbolizer.
  clearenv();
  setenv("PATH", "/usr/lib/llvm-14/bin:/usr/bin:/bin", 1);
  setenv("TVKHOME", s.home.c_str(), 1);
  setenv("TZ", "UTC", 1);
  setenv("LC_ALL", "C", 1);
  setenv("TVKFUZZ_DIR", "sub", 1);
  setenv("TVKFUZZ_EXT", "c,h,cpp,java,cs", 1);

  int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) Fail("/dev/null");
  close(null_fd);
  fprintf(stderr, "fuzz sandbox: %s\n", s.root.c_str());
  return s;
}

}  // namespace

const Sandbox& SetUp() {
  static const Sandbox sandbox = Create();
  return sandbox;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) Fail(path.c_str());
  if (size > 0 && fwrite(data, 1, size, f) != size) Fail("write");
  if (fclose(f) != 0) Fail("close");
}

int RunTvk(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.emplace_back("tvk");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  optind = 0;  // glibc: start the option parser afresh
  int status = tvk(static_cast<int>(words.size()), argv.data());
  fflush(stdout);
  return status;
}

}  // namespace fuzz
