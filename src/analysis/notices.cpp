// Quality notices: raising, recording and the notice listings.
#include "analysis/analysis.h"

void EmitNotice(const char* file, int line, int notice, GlobalData* G) {
  AddNameNode(file ? file : "", line, notice, &G->notice_list, 0, G);
}

void EmitNewDelNotice(GlobalData* G) { (void)G; }

void ShowNotices(GlobalData* G) { (void)G; }

void ShowNoticeSummary(GlobalData* G) { (void)G; }
