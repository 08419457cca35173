// Helpers of the language, file-list and directory-summary tests: a context
// record with the language settings, and files and directories made in a
// temporary directory.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "test_files.h"

namespace tvktest {

using Context = testfiles::GPtr;

// A context with the defaults and the language settings the file list reads.
inline Context NewContext() {
  FILE* report = gTVKOUT;  // InitGlobals points the report stream at standard output
  Context G = testfiles::NewDefaultG();
  if (report) gTVKOUT = report;
  G->setup->other_extensions = "";
  G->setup->c_extensions = "c";
  G->setup->c_header_extensions = "h";
  G->setup->cpp_extensions = "cc,cpp,cxx,CC";
  G->setup->cpp_header_extensions = "h,hh,H,hxx,hpp";
  G->setup->java_extensions = "java";
  G->setup->csharp_extensions = "cs";
  G->setup->excluded_dirs = "sccs,cvs,rcs,svn";
  G->setup->validate_extensions = 1;
  G->setup->case_sensitive_names = 0;
  G->setup->c_headers_as_cpp = 1;
  G->setup->progress_flag = 0;
  G->setup->start_dir.clear();
  return G;
}

inline Context NewRegistry() {
  Context G = NewContext();
  RegisterBuiltinLanguages(G.get());
  RebuildAllowedExtensions(G.get());
  return G;
}

// A file of the directory holding text, its directories made first; its path.
inline std::string Put(const testfiles::TempDir& d, const std::string& rel,
                       const std::string& text = "x\n") {
  const std::string path = d.File(rel);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  testfiles::WriteFile(path, text);
  return path;
}

// A directory of the directory, its parents made first; its path.
inline std::string MakeDir(const testfiles::TempDir& d, const std::string& rel) {
  const std::string path = d.File(rel);
  std::filesystem::create_directories(path);
  return path;
}

// The names of a file list, in order.
inline std::vector<std::string> Names(const Llist& list) {
  std::vector<std::string> out;
  for (LlistNode* n = list.head; n; n = n->next) out.emplace_back(static_cast<FileData*>(n->data)->name);
  return out;
}

}  // namespace tvktest
