// Work file.
#include "diff/diff.h"

FILE* CreateWorkFile(GlobalData* G) {
  (void)G;
  return nullptr;
}

void WorkLine(FILE* stream, const char* name, time_t mtime, long size, int loc, int eloc, int comments,
              int blanks, int lines, int lloc, int cyclo, int notices, int interface_complexity,
              int functions, const char* dif_path, GlobalData* G) {
  (void)stream; (void)name; (void)mtime; (void)size; (void)loc; (void)eloc; (void)comments;
  (void)blanks; (void)lines; (void)lloc; (void)cyclo; (void)notices; (void)interface_complexity;
  (void)functions; (void)dif_path; (void)G;
}
