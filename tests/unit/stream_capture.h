// Test helpers of the command-line tests: the report stream sent to a
// temporary file, and text tests.
#pragma once

#include <cstdio>
#include <string>

#include "core/context.h"

// While it lives, the report stream (gTVKOUT) writes to a temporary file.
class ReportCapture {
 public:
  ReportCapture() : f_(tmpfile()) { gTVKOUT = f_; }
  ~ReportCapture() {
    gTVKOUT = stdout;
    fclose(f_);
  }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  // Everything written so far.
  std::string Text() {
    fflush(f_);
    std::string out;
    rewind(f_);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f_)) > 0) out.append(buf, n);
    return out;
  }

 private:
  FILE* f_;
};

inline bool StartsWith(const std::string& s, const std::string& head) {
  return s.rfind(head, 0) == 0;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
