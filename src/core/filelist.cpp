// File list: arguments, list file and directory walk.
#include "core/core.h"

int BuildFileList(int first, GlobalData* G) {
  for (int i = first; i < G->argc; i++) {
    AddFileNode(G->argv[i], 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &G->file_list, 0, G);
  }
  return G->file_list.count;
}

int ReadDir(const char* dir, const char* extensions, GlobalData* G) {
  (void)dir;
  (void)extensions;
  (void)G;
  return 1;
}

int FilenamePatternMatch(const char* path, GlobalData* G) {
  (void)path;
  (void)G;
  return 0;
}

const char* ExpandEnvarString(FILE* msg, const char* line, std::string& result, GlobalData* G) {
  (void)msg;
  (void)G;
  result = line ? line : "";
  return line;
}

void SetFileDateSize(const char* path, GlobalData* G) {
  (void)path;
  G->file_size = 0;
  G->file_mtime = 0;
}

void FileShow(void* rec, GlobalData* G) {
  (void)G;
  fprintf(gTVKOUT, "%s\n", static_cast<FileData*>(rec)->name);
}
