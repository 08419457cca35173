// Names, file headings and parse-time detail lines.
#include "report/report.h"

void AdjNameLength(const char* name, std::string& out, int width, int indent, GlobalData* G) {
  (void)width;
  (void)indent;
  (void)G;
  out = name ? name : "";
}

void ShowFileLine(const char* name, time_t date, long size, int totals_form, int no_rule, GlobalData* G) {
  (void)name;
  (void)date;
  (void)size;
  (void)totals_form;
  (void)no_rule;
  (void)G;
}

std::string PathFile(const char* path, GlobalData* G) {
  (void)G;
  return path ? path : "";
}

std::string HTMLPathFile(const char* path, GlobalData* G) { return PathFile(path, G); }

void EmitFunction(GlobalData* G) { (void)G; }

void EmitNamespace(GlobalData* G, int begin) {
  (void)G;
  (void)begin;
}

void MacroEnd(const char* name, GlobalData* G) {
  (void)name;
  (void)G;
}
