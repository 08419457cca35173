// Tab and line-end conversion utility and whole-file copy.
#include "core/core.h"

int DeFile(FILE* stream, const char* path, GlobalData* G) {
  (void)path;
  (void)G;
  if (stream) fclose(stream);
  return 1;
}

long FileCopy(const char* dest, const char* src) {
  (void)dest;
  (void)src;
  return -1;
}
