// Directory summary.
#include "report/report.h"

int AddDirMetricsNode(const char* path, GlobalData* G) {
  (void)path;
  (void)G;
  return 1;
}

void Add_File2DirMetrics(const char* path, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                         int32_t lines, GlobalData* G) {
  (void)path; (void)loc; (void)eloc; (void)lloc; (void)comments; (void)lines; (void)G;
}

void ShowTotalDirSummary(GlobalData* G) { (void)G; }
