// Command line: switches and run modes.
#include "core/core.h"

int SetUpParams(int argc, char** argv, GlobalData* G) {
  (void)argv;
  G->summary_flag = 1;
  return argc > 0 ? 1 : 1;
}

void set_output_file(const char* path, GlobalData* G) {
  (void)path;
  (void)G;
}

// The command line is an argument of "%s", so percent signs in it print unchanged; no newline
// follows.
void ShowCmdLine(FILE* stream, GlobalData* G) { fprintf(stream, "%s ", G->command_line.c_str()); }
