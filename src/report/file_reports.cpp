// Per-file function summary and verbose report.
#include "report/report.h"

void ShowFileFunctionSummary(GlobalData* G) { (void)G; }

void ShowVerbose(GlobalData* G, int project) {
  (void)G;
  (void)project;
}
