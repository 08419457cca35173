// User-defined quality notice file.
#include "analysis/analysis.h"

int load_udqn_file(const char* path, GlobalData* G) {
  (void)path;
  (void)G;
  return 0;
}

void free_udqn(void* rec) { (void)rec; }
