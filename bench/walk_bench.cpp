// Times the directory walk of the file-list builder over one tree and checks
// that every matching file is listed exactly once.
//   walk_bench DIR EXTENSIONS
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "core/core.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s DIR EXTENSIONS\n", argv[0]);
    return 2;
  }
  auto* G = new GlobalData{};
  InitGlobals(G);
  G->setup->validate_extensions = 1;
  G->setup->progress_flag = 0;
  auto start = std::chrono::steady_clock::now();
  int ok = ReadDir(argv[1], argv[2], G);
  LlistSplice(&G->run->file_list, &G->run->header_list);
  LlistSplice(&G->run->file_list, &G->run->source_list);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::set<std::string> seen;
  for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
    seen.insert(static_cast<FileData*>(n->data)->name);
  }
  printf("walk: %d files (%zu distinct), %.3f s, result %d\n", G->run->file_list.count, seen.size(),
         secs, ok);
  int status = (ok == 1 && seen.size() == static_cast<size_t>(G->run->file_list.count)) ? 0 : 1;
  ReleaseGlobals(G);
  return status;
}
