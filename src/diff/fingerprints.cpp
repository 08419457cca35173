// Line-fingerprint files.
#include "diff/diff.h"

void WorkDiffDataPathName(GlobalData* G) { (void)G; }

void MungDataFilename(char* buffer, size_t size, GlobalData* G) {
  (void)G;
  if (buffer && size) buffer[0] = '\0';
}

void WorkDiffDataLineWrite(FILE* stream, char type, const char* line, GlobalData* G) {
  (void)stream;
  (void)type;
  (void)line;
  (void)G;
}
