// Language registry and file types.
#include "core/core.h"

void RegisterBuiltinLanguages(GlobalData* G) { (void)G; }

void RebuildAllowedExtensions(GlobalData* G) { (void)G; }

int parseUlpiExtensions(Ulpi* rec, const char* list, GlobalData* G) {
  (void)rec;
  (void)list;
  (void)G;
  return -1;
}

const char* getExtension(const char* name, GlobalData* G) {
  (void)name;
  (void)G;
  return nullptr;
}

int WhichFile(const char* name, GlobalData* G, int count) {
  (void)name;
  (void)count;
  G->ulpi_current = -1;
  return -1;
}

int valid_ext(const char* ext, const char* list, int case_sensitive, GlobalData* G) {
  (void)ext;
  (void)list;
  (void)case_sensitive;
  (void)G;
  return 1;
}

void clearUlpi(GlobalData* G) { (void)G; }
