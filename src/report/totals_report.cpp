// Totals dispatcher and total summaries.
#include "report/report.h"

void ShowTotalReport(GlobalData* G) { (void)G; }

void ShowTotalSummary(GlobalData* G, int project, int averages) {
  (void)project;
  (void)averages;
  LOCLine(I32(G->loc_count), 0, 0, I32(G->comment_count), G->line_no, G);
}

void LOCFileAvg(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines, int32_t files,
                GlobalData* G) {
  (void)loc; (void)eloc; (void)lloc; (void)comments; (void)lines; (void)files; (void)G;
}

void ShowFileSummary(GlobalData* G) { (void)G; }

void ShowMemorySummary(GlobalData* G) { (void)G; }
