// Differential extraction driver.
#include "diff/diff.h"

void ExtractWork(const char* older, const char* newer, GlobalData* G, int from_command_line) {
  (void)older;
  (void)newer;
  (void)G;
  (void)from_command_line;
}
