// Report field configuration files.
#include "core/core.h"

const char* const RepCfgStr[kRepCfgFields] = {};

int LoadReportCfg(const char* path, RepCfg* table, GlobalData* G) {
  (void)path;
  (void)table;
  (void)G;
  return 0;
}

void MakeDiffCfgFile(const char* path, GlobalData* G) {
  (void)path;
  (void)G;
}

int CreateCSVCfg(RepCfg* table, GlobalData* G) {
  (void)table;
  (void)G;
  return 0;
}
