// The macro file and the names it holds.
#include <cstdio>
#include <cstring>

#include "core/core.h"

namespace {

// A line that names no macro: a comment, an empty or indented line, a control
// byte or a byte of 0x80 and above first.
bool SkippedMacroLine(const char* line) {
  const unsigned char c = static_cast<unsigned char>(line[0]);
  return c == '#' || c <= ' ' || c >= 0x7F;
}

void WriteDefaultMacroFile(FILE* fp, GlobalData* G) {
  fprintf(fp, "# Tavrosk Version %s\n", G->set->program_version.c_str());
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
  const char* path = G->set->macro_file.c_str();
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

int AddMacroName(const char* name, int line, int type, GlobalData* G) {
  if (!name || !AddNameNode(name, line, type, &G->run->macro_list, 0, G)) return 0;
  G->run->macros->from_macro_file.Add(name);
  return 1;
}
