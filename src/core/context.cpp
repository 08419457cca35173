// The context record's globals, the environment and the program's own paths.
#include "core/context.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Each thread starts out on stdout, so redirecting it in one thread leaves the others as they
// were.
thread_local FILE* gTVKOUT = stdout;
FILE* gTVKIN = stdin;

// A null source empties the target. strnlen reads at most max characters, so the source needs no
// terminator within that range.
void AssignCut(std::string& dst, const char* src, size_t max) {
  if (!src) {
    dst.clear();
    return;
  }
  size_t n = strnlen(src, max);
  dst.assign(src, n);
}

std::string StrPrintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The measuring pass uses up ap, so the writing pass needs its own copy.
  va_list ap2;
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out;
  // A negative result (a format error) leaves the text empty, as zero does.
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    vsnprintf(out.data(), static_cast<size_t>(n) + 1, fmt, ap2);
  }
  va_end(ap2);
  return out;
}

namespace {

// Copies an environment directory with one trailing '/', within 1,024 bytes.
void CopyDirectoryVariable(std::string& dst, const char* value) {
  AssignCut(dst, value, 1023);
  if (dst.empty() || dst.back() != '/') {
    // A 1,023-character value without a slash is cut to 1,022 to make room for it; an empty value
    // becomes "/".
    if (dst.size() > 1022) dst.resize(1022);
    dst.push_back('/');
  }
}

}  // namespace

void LoadEnv(GlobalData* G) {
  if (const char* v = getenv("TVKHOME")) CopyDirectoryVariable(G->setup->TVKHOME, v);
  if (const char* v = getenv("TVKCFGHOME")) CopyDirectoryVariable(G->setup->TVKCFGHOME, v);
  G->setup->SYSTEMPATH = getenv("PATH");
  if (getenv("TVKDEBUG")) {
    G->setup->debug_flag = 1;
    fprintf(gTVKOUT, "*** Debug: Global Data Size = %d\n", static_cast<int>(sizeof(GlobalData)));
  }
  if (getenv("TVKCLASSMF")) {
    G->setup->class_methods_flag = 1;
    fprintf(gTVKOUT, "\n  Showing Class Methods and Functions\n");
  }
}

// Run it after LoadEnv, whose TVKHOME takes precedence over the program's directory.
// "/opt/tvk/tvk" gives "/opt/tvk/"; a name without a slash leaves PROGPATH as it was.
void SetProgPath(GlobalData* G) {
  if (G->set->PROGPATH.empty()) {
    size_t slash = G->set->prog_name.rfind('/');
    if (slash != std::string::npos) {
      AssignCut(G->setup->PROGPATH, G->set->prog_name.substr(0, slash + 1), 1023);
    }
  }
  if (G->set->TVKHOME.empty()) G->setup->TVKHOME = G->set->PROGPATH;
}

std::string& GetProgFile(std::string& dest, const char* name, GlobalData* G) {
  // A name that holds a slash is already a path, so dest keeps its value.
  if (!name || strchr(name, '/')) return dest;
  std::string base = G->set->TVKHOME.size() >= 2 ? G->set->TVKHOME : std::string("./");
  size_t slash = base.rfind('/');
  std::string result = slash == std::string::npos ? std::string("./") : base.substr(0, slash + 1);
  result += name;
  dest = result;
  return dest;
}

// dest must hold a terminated string on entry, because it comes back unchanged when the name has a
// slash.
char* GetProgFile(char* dest, const char* name, GlobalData* G) {
  if (!dest || !name) return dest;
  std::string s(dest);
  GetProgFile(s, name, G);
  size_t n = s.size() < 1023 ? s.size() : 1023;
  memcpy(dest, s.data(), n);
  dest[n] = '\0';
  return dest;
}

void BuildCommandLine(int argc, char** argv, GlobalData* G) {
  if (argc < 2 || !argv) return;
  AssignCut(G->setup->command_line, argv[1] ? argv[1] : "", 4095);
  for (int i = 2; i < argc; i++) {
    // At 3,995 characters another argument is still taken: one of 200 makes 4,196, cut to 4,095,
    // and the next is dropped.
    if (G->set->command_line.size() > 3995) break;
    G->setup->command_line.push_back(' ');
    G->setup->command_line.append(argv[i] ? argv[i] : "");
    if (G->set->command_line.size() > 4095) G->setup->command_line.resize(4095);
  }
}

void SetConfigPaths(GlobalData* G) {
  struct Target {
    std::string* path;
    const char* file;
  };
  const Target targets[] = {{&G->setup->macro_file, "tvk_macro.cfg"},
                            {&G->setup->cfg_file, "tvk.cfg"},
                            {&G->setup->workdiff_cfg_file, "tvk_workdiff.cfg"}};
  for (const Target& t : targets) {
    GetProgFile(*t.path, t.file, G);
    // The size test passes over a bare "/", which an empty TVKCFGHOME becomes, and keeps the path
    // built from TVKHOME.
    if (G->set->TVKCFGHOME.size() > 1) *t.path = G->set->TVKCFGHOME + t.file;
  }
}
