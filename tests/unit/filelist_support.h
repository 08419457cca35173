// Helpers of the language, file-list and directory-summary tests: a context
// record, the report stream captured in memory, and a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
  G->other_extensions = "";
  G->c_extensions = "c";
  G->c_header_extensions = "h";
  G->cpp_extensions = "cc,cpp,cxx,CC";
  G->cpp_header_extensions = "h,hh,H,hxx,hpp";
  G->java_extensions = "java";
  G->csharp_extensions = "cs";
  G->excluded_dirs = "sccs,cvs,rcs,svn";
  G->validate_extensions = 1;
  G->case_sensitive_names = 0;
  G->c_headers_as_cpp = 1;
  G->progress_flag = 0;
  G->start_dir.clear();
  return G;
}

inline Context NewRegistry() {
  Context G = NewContext();
  RegisterBuiltinLanguages(G.get());
  RebuildAllowedExtensions(G.get());
  return G;
}

// Sends the report stream to memory for the life of the object.
class ReportCapture {
 public:
  ReportCapture() : prev_(gTVKOUT) { gTVKOUT = open_memstream(&buf_, &len_); }
  ~ReportCapture() {
    fclose(gTVKOUT);
    gTVKOUT = prev_;
    free(buf_);
  }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;
  // Everything written so far; the capture starts again empty.
  std::string Take() {
    fflush(gTVKOUT);
    std::string s(buf_, len_);
    fclose(gTVKOUT);
    free(buf_);
    buf_ = nullptr;
    len_ = 0;
    gTVKOUT = open_memstream(&buf_, &len_);
    return s;
  }

 private:
  FILE* prev_;
  char* buf_ = nullptr;
  size_t len_ = 0;
};

// A scratch directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/tvk-filelist-XXXXXX";
    path_ = mkdtemp(tmpl);
    chmod(path_.c_str(), 0755);
  }
  ~ScratchDir() {
    std::string cmd = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0) {
      // Left behind in /tmp; nothing else to do.
    }
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
  // Creates a file (and its directories) holding text.
  std::string File(const std::string& rel, const std::string& text = "x\n") const {
    std::string full = path_ + "/" + rel;
    for (size_t p = full.find('/', path_.size() + 1); p != std::string::npos;
         p = full.find('/', p + 1)) {
      mkdir(full.substr(0, p).c_str(), 0755);
    }
    FILE* f = fopen(full.c_str(), "wb");
    if (f) {
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
    }
    return full;
  }
  std::string Dir(const std::string& rel) const {
    std::string full = path_ + "/" + rel;
    for (size_t p = full.find('/', path_.size() + 1);; p = full.find('/', p + 1)) {
      mkdir(full.substr(0, p).c_str(), 0755);
      if (p == std::string::npos) break;
    }
    return full;
  }

 private:
  std::string path_;
};

// The names of a file list, in order.
inline std::vector<std::string> Names(const Llist& list) {
  std::vector<std::string> out;
  for (LlistNode* n = list.head; n; n = n->next) out.emplace_back(static_cast<FileData*>(n->data)->name);
  return out;
}

}  // namespace tvktest
