// Helpers for the report writer tests: a zeroed context and the text that a
// writer sends to the report stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/context.h"

namespace report_test {

// A context with every field zero and the texts a report header reads.
inline std::unique_ptr<GlobalData> NewContext() {
  auto G = std::make_unique<GlobalData>();
  G->program_version = "7.75";
  G->wrap_names_flag = 1;
  G->html_header_color = "#993300";
  G->html_date_color = "#0000FF";
  G->html_tvk_color = "#0000FF";
  return G;
}

// Runs fn with the report stream going to memory and returns what it wrote.
inline std::string Capture(const std::function<void()>& fn) {
  char* buf = nullptr;
  size_t size = 0;
  FILE* mem = open_memstream(&buf, &size);
  FILE* saved = gTVKOUT;
  gTVKOUT = mem;
  fn();
  gTVKOUT = saved;
  fclose(mem);
  std::string out(buf, size);
  free(buf);
  return out;
}

// Number of comma-separated fields of one CSV row.
inline size_t CsvFields(const std::string& row) {
  size_t n = 1;
  for (char c : row) n += c == ',';
  return n;
}

}  // namespace report_test
