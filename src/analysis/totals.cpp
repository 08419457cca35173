// Per-file and project metric accumulation.
#include "analysis/analysis.h"

void AddTotal(GlobalData* G) { (void)G; }

void SetTotal(GlobalData* G) { (void)G; }

void ResetState(GlobalData* G) {
  G->line_no = 0;
  G->first_line_flag = 1;
}

int GetCycloComplexity(GlobalData* G) {
  (void)G;
  return 0;
}
