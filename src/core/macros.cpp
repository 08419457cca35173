// Macro file and macro lookup.
#include <cstdio>
#include <cstring>

#include <mutex>
#include <shared_mutex>

#include "analysis/record_ops.h"
#include "core/core.h"

namespace {

// A line that names no macro: a comment, an empty or indented line, a control
// byte or a byte of 0x80 and above first.
bool SkippedMacroLine(const char* line) {
  const unsigned char c = static_cast<unsigned char>(line[0]);
  return c == '#' || c <= ' ' || c >= 0x7F;
}

void WriteDefaultMacroFile(FILE* fp, GlobalData* G) {
  fprintf(fp, "# Tavrosk Version %s\n", G->program_version.c_str());
  fputs("# Predefined Language Macro File\n"
        "# Place each macro on a single line followed by a carriage return\n"
        "# Each line starting with a # sign denotes a comment line\n"
        "\n"
        "# Win32 macros effecting data and functions\n"
        "__declspec\n"
        "DECLSPEC_UUID\n"
        "DECLARE_MESSAGE_MAP\n"
        "afx_msg\n"
        "ATL_NO_VTABLE\n"
        "\n"
        "# gcc language extension macros effecting data and functions\n"
        "__attribute__\n"
        "\n"
        "# End of File\n",
        fp);
}

}  // namespace

// The names loaded are known macros; they are no #define lines of a source
// file, so they add nothing to macro_count.
int LoadMacros(GlobalData* G) {
  const char* path = G->macro_file.c_str();
  bool created = false;
  FILE* fp = OpenConfigFile(path, created);
  if (!fp) return 0;
  if (created) {
    WriteDefaultMacroFile(fp, G);
    fclose(fp);
    return 0;
  }
  int loaded = 0;
  char buf[kLineBufferSize];
  for (;;) {
    buf[0] = '\0';
    if (!fgets(buf, sizeof buf, fp)) break;
    if (feof(fp) && static_cast<signed char>(buf[0]) <= 11) break;
    if (SkippedMacroLine(buf)) continue;
    Rtrim(buf);
    if (!buf[0]) continue;
    loaded += 1;
    AddMacroName(buf, 0, 1, G);
  }
  fclose(fp);
  return loaded;
}

namespace {

// A worker's lookup: the file's own names, then the run's names committed so
// far (under a shared hold); a name unknown to both is noted, for the commit
// to check against the names of every earlier file.
int JournalLookup(const char* token, bool function_only, RecordJournal& j) {
  const uint64_t h = MacroNames::Hash(token);
  if (j.own_function_names.ContainsEntered(h) || (!function_only && j.own_names.ContainsEntered(h))) {
    return 1;
  }
  {
    std::shared_lock<std::shared_mutex> hold(j.run->macro_lock);
    if (j.run->function_macro_names.ContainsHash(h) ||
        (!function_only && j.run->macro_names.ContainsHash(h))) {
      return 1;
    }
  }
  j.misses.emplace_back(h, function_only);
  return 0;
}

// A name of the main thread's parse added to the run's names.
void AddToRun(std::string_view name, bool function_like, GlobalData* G) {
  MacroNames& names = function_like ? G->run->function_macro_names : G->run->macro_names;
  if (!G->run->names_shared) {
    names.Add(name);
    return;
  }
  // Workers look the names up meanwhile: the table changes under a sole
  // hold and is left with every name entered.
  std::unique_lock<std::shared_mutex> hold(G->run->macro_lock);
  names.Add(name);
  names.Size();
}

}  // namespace

int is_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, false, *G->journal);
  return G->run->macro_names.Contains(token) || G->run->function_macro_names.Contains(token) ? 1 : 0;
}

int is_function_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, true, *G->journal);
  return G->run->function_macro_names.Contains(token) ? 1 : 0;
}

int AddMacroName(const char* name, int line, int type, GlobalData* G) {
  if (!name || !AddNameNode(name, line, type, &G->run->macro_list, 0, G)) return 0;
  G->run->function_macro_names.Add(name);
  return 1;
}

void AddDefinedMacro(std::string_view name, bool function_like, GlobalData* G) {
  if (name.empty()) return;
  if (G->journal) {
    RecordJournal& j = *G->journal;
    const uint64_t h = MacroNames::Hash(name);
    (function_like ? j.own_function_names : j.own_names).AddHash(h);
    (function_like ? j.function_defines : j.defines).push_back(h);
    return;
  }
  AddToRun(name, function_like, G);
}
