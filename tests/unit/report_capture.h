// Helpers for the report writer tests: a zeroed context and the text that a
// writer sends to the report stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/language_traits.h"
#include "test_files.h"

namespace report_test {

// A context with every field zero and the texts a report header reads.
inline std::unique_ptr<GlobalData> NewContext() {
  auto G = std::make_unique<GlobalData>();
  G->setup->program_version = "7.75";
  G->setup->wrap_names_flag = 1;
  G->setup->html_header_color = "#993300";
  G->setup->html_date_color = "#0000FF";
  G->setup->html_tvk_color = "#0000FF";
  return G;
}

// The language flags as WhichFile leaves them (one flag, or a C header's two;
// none: no language) and the row they name.
inline void SetLanguage(GlobalData* G, int GlobalData::*flag,
                        int GlobalData::*second = nullptr) {
  G->lang_c = G->lang_cpp = G->lang_java = G->lang_csharp = G->lang_header = G->lang_other = 0;
  if (flag) G->*flag = 1;
  if (second) G->*second = 1;
  G->lang = LanguageTraitsOf(G);
}

// What a writer sends to the report stream.
using testfiles::CaptureReport;

// Number of comma-separated fields of one CSV row.
inline size_t CsvFields(const std::string& row) {
  size_t n = 1;
  for (char c : row) n += c == ',';
  return n;
}

// The field count of every row of text from the offset on.
inline std::vector<size_t> CsvRowFields(const std::string& text, size_t from = 0) {
  std::vector<size_t> counts;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    counts.push_back(CsvFields(text.substr(from, end - from)));
    from = end + 1;
  }
  return counts;
}

// The full-width rules of the reports.
inline const std::string kUnderscoreRule = "  " + std::string(72, '_') + "\n\n";
inline const std::string kDashRule = "  " + std::string(72, '-') + "\n\n";

// A text as Center writes it.
inline std::string Centred(const std::string& t) {
  int blanks = 38 - static_cast<int>(t.size()) / 2;
  return std::string(static_cast<size_t>(blanks < 1 ? 1 : blanks), ' ') + t + "\n";
}

// The default lines per function point: headers 0, C 128, C++, Java and C# 53, other 0.
inline void DefaultDivisors(GlobalData* G) {
  const int rows[6] = {0, 128, 53, 53, 53, 0};
  for (int r = 0; r < 6; r++) {
    for (int k = 0; k < 3; k++) G->setup->fp_per_loc[r][k] = rows[r];
  }
}

}  // namespace report_test
