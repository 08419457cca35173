// The end of a context and of the run: every list and record the context
// owns released, the report finished, the process ended.
#include "core/core.h"
#include "core/faults.h"

namespace {

void DestroyLists(GlobalData* G) {
  LlistDestroy(&G->run->dir_stack, NameDataFree);
  G->run->notice_list.Clear();
  LlistDestroy(&G->run->file_list, FileDataFree);
  LlistDestroy(&G->run->header_list, FileDataFree);
  LlistDestroy(&G->run->source_list, FileDataFree);
  LlistDestroy(&G->run->macro_list, NameDataFree);
  LlistDestroy(&G->run->class_list, NodeDataFree);
  LlistDestroy(&G->run->dir_metrics_list, NodeDataFree);
  LlistDestroy(&G->run->interface_list, NodeDataFree);
  LlistDestroy(&G->run->function_list, NodeDataFree);
  LlistDestroy(&G->run->namespace_list, NodeDataFree);
  LlistDestroy(&G->run->old_work_list, NodeDataFree);
  LlistDestroy(&G->run->new_work_list, NodeDataFree);
}

}  // namespace

void ReleaseGlobals(GlobalData* G) {
  if (!G) return;
  if (G->release_upper) G->release_upper(G);
  ReleaseReportFiles(G);
  clearUlpi(G);
  DestroyLists(G);
  delete G;
}

int MemoryStatus(int status) {
  // A record, a text or a buffer that the run could not have, and that
  // nothing made up for: the run's outputs are not whole.
  if (MemoryFailures() == 0) return status;
  fputs(kMemoryFailure, stderr);
  return 1;
}

int EndStatus(GlobalData* G, int status) {
  if (!FinishReport(G) || G->run->run_failed) status = 1;
  return MemoryStatus(status);
}

void EndRun(GlobalData* G, int status) {
  status = EndStatus(G, status);
  ReleaseGlobals(G);
  fflush(gTVKOUT);
  exit(status);
}
