// Configuration file: defaults, reader, template writer.
#include "core/core.h"

void InitGlobals(GlobalData* G) {
  gTVKOUT = stdout;
  gTVKIN = stdin;
  G->program_version = "7.75";
  G->first_line_flag = 1;
  G->ulpi_last = -1;
  G->ulpi_current = -1;
  G->progress_interval = 10;
  G->wrap_names_flag = 1;
}

int LoadCfg(GlobalData* G) {
  (void)G;
  return 0;
}

void ShowCfg(FILE* stream, GlobalData* G) {
  (void)stream;
  (void)G;
}
