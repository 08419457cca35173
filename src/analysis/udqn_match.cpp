// User-defined quality notice matching.
#include "analysis/analysis.h"

int udqn_process(const char* text, int eof, GlobalData* G) {
  (void)text;
  (void)eof;
  (void)G;
  return 0;
}

void udqn_profile(int32_t total, GlobalData* G) {
  (void)total;
  (void)G;
}
