// Synthetic metrics records for the tests of the project summaries and item
// rows, and a context that reports in a chosen form.
#pragma once

#include <string>

#include "core/core.h"
#include "report/report.h"
#include "test_files.h"

namespace summary_test {

using testfiles::GPtr;

// The figures of one function, class, interface or namespace record.
struct Rec {
  const char* name;
  const char* file = "src/a.c";
  int loc = 0, eloc = 0, lloc = 0, comments = 0, blanks = 0, lines = 0;
  int cyclo = 0;
  long long params = 0;
  int returns = 0;
  float func_count = 0.0f;
  int pub_m = 0, prot_m = 0, priv_m = 0, pub_a = 0, prot_a = 0, priv_a = 0;
  int nested = 0;
  int struct_flag = 0;
  const char* parameters = nullptr;
  const char* template_text = nullptr;
  const char* inheritance = nullptr;
  int line = 10;
};

// A context with the defaults, the language registry (for the function point
// divisors), complexity and function points on, absolute links under /w.
inline GPtr NewSummaryG(const char* forms = "") {
  GPtr G = testfiles::NewDefaultG();
  RegisterBuiltinLanguages(G.get());
  G->setup->function_points_flag = 1;
  G->setup->complexity_flag = 1;
  G->setup->wrap_names_flag = 1;
  G->setup->relative_html_links = 0;
  G->setup->show_file_date_size = 0;
  G->setup->start_dir = "/w";
  for (const char* p = forms; *p; ++p) {
    if (*p == 'H') G->setup->html_flag = 1;
    if (*p == 'C') G->setup->csv_flag = G->setup->csv_mode = 1;
    if (*p == 'X') G->setup->xml_flag = 1;
  }
  return G;
}

inline void Add(GlobalData* G, Llist* list, const Rec& r, int sort_key = 0) {
  AddListNode(sort_key, {.name = r.name, .parameters = r.parameters, .inheritance = r.inheritance,
      .template_text = r.template_text, .file = r.file, .line = r.line, .params = r.params,
      .loc = r.loc, .eloc = r.eloc, .lloc = r.lloc, .comments = r.comments, .blanks = r.blanks,
      .lines = r.lines, .cyclo = r.cyclo, .func_count = r.func_count, .returns = r.returns,
      .public_methods = r.pub_m, .protected_methods = r.prot_m, .private_methods = r.priv_m,
      .public_attributes = r.pub_a, .protected_attributes = r.prot_a,
      .private_attributes = r.priv_a, .nested = r.nested, .struct_flag = r.struct_flag}, list, G);
}

// Functions go in at the sort key in force, as the parser adds them.
inline void AddFunction(GlobalData* G, const Rec& r) { Add(G, &G->run->function_list, r, G->setup->sort_key); }

template <typename Fn>
std::string Report(Fn fn) {
  return testfiles::CaptureReport(fn);
}

// The lines of a text, each with its newline.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    out.push_back(text.substr(from, end - from));
    from = end;
  }
  return out;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs xmllint on a document; returns its messages, empty when well-formed
// (also when xmllint is missing: the caller checks HaveXmllint).
inline bool HaveXmllint() { return system("command -v xmllint >/dev/null 2>&1") == 0; }
inline std::string Xmllint(const std::string& doc) {
  testfiles::TempDir dir;
  const std::string path = dir.File("doc.xml");
  testfiles::WriteFile(path, doc);
  const std::string cmd = "xmllint --noout --nonet '" + path + "' 2>&1";
  std::string messages;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) messages += buf;
  const int status = p ? pclose(p) : -1;
  if (status != 0 && messages.empty()) messages = "xmllint failed";
  return messages;
}

}  // namespace summary_test
