// Fuzz target: the user-defined notice file. The input is the notice file,
// read by load_udqn_file into a fresh context with quality notices on; every
// definition is then listed (the -xUDQNSHOW listing, without its end of the
// run), tried on a few lines of a C file in each context and at its end, in
// the long and one-line forms, and written as rows of the quality profile.
// Every '/' of the input becomes '_', so an include names a file of the
// sandbox's home directory (the notice file itself, for a cycle, or inc.cfg).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/notices_internal.h"
#include "app/app.h"
#include "core/core.h"
#include "sandbox.h"

namespace {

struct Line {
  const char* text;
  const char* code;
  const char* comments;
  const char* strings;
};

const Line kLines[] = {
    {"/* TODO: bounds */\n", "", "/* TODO: bounds */", ""},
    {"int main(void) { char *s = \"password\";\n", "int main(void) { char *s = ;", "", "\"password\""},
    {"  gets(buf); lock(&m); // todo\n", "  gets(buf); lock(&m); ", "// todo", ""},
    {"}\n", "}", "", ""},
};

void SetText(char* dest, const char* text) { snprintf(dest, kLineBufferSize, "%s", text); }

void TryLines(GlobalData* G) {
  for (const Line& line : kLines) {
    G->line_no += 1;
    SetText(G->line_buffer, line.text);
    SetText(G->line_code, line.code);
    SetText(G->line_comments, line.comments);
    SetText(G->line_strings, line.strings);
    udqn_process(G->line_buffer, 0, G);
  }
  udqn_process("UDQN eof", 1, G);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fuzz::Sandbox& sb = fuzz::SetUp();
  const std::string inc =
      "UDQN Begin\nudqn id : 900\nactive : yes\nsources : c\ncontext : line\npattern : o\n"
      "summary : from inc.cfg\nmessage : _FILE_ _LINE#_ _LINE_ _FUNC_ _CLASS_\\n\nUDQN End\n";
  fuzz::WriteFile(sb.home + "inc.cfg", reinterpret_cast<const uint8_t*>(inc.data()), inc.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Sandbox& sb = fuzz::SetUp();
  std::vector<uint8_t> text(data, data + size);
  for (uint8_t& c : text) {
    if (c == '/') c = '_';
  }
  const std::string path = sb.home + "tvk_udqn.cfg";
  fuzz::WriteFile(path, text.data(), text.size());

  GlobalData* G = new GlobalData{};
  InitGlobals(G);
  G->release_upper = ReleaseUpperRecords;
  G->setup->notices_flag = 1;
  G->setup->udqn_file = path;
  G->file_name = "work/a.c";
  load_udqn_file(nullptr, G);

  const int styles = size > 0 ? data[0] % 6 : 0;
  G->setup->html_flag = styles == 1;
  G->setup->csv_flag = styles == 2;
  G->setup->xml_flag = styles == 3;
  G->setup->notice_list_flag = styles >= 2;
  G->setup->notice_single_line = styles == 4;
  G->setup->notice_vs_format = styles == 5;
  TryLines(G);
  G->setup->udqn_show_flag = 1;  // the listing and the sample values, without ending the run
  LlistShow(&G->setup->udqn_list, UdqnShow, G);
  udqn_profile(static_cast<int32_t>(G->notice_total), G);
  ShowNoticeSummary(G);
  fflush(stdout);
  ReleaseGlobals(G);
  return 0;
}
