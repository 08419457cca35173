// Line parser.
#include "analysis/analysis.h"

int ParseLine(char* line, int line_no, GlobalData* G) {
  (void)line;
  (void)line_no;
  (void)G;
  return 0;
}
