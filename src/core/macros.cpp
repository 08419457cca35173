// Macro file and macro lookup.
#include "core/core.h"

int LoadMacros(GlobalData* G) {
  (void)G;
  return 0;
}

int is_macro(const char* token, GlobalData* G) {
  (void)token;
  (void)G;
  return 0;
}

int AddMacroName(const char* name, int line, int type, GlobalData* G) {
  (void)name;
  (void)line;
  (void)type;
  (void)G;
  return 0;
}
