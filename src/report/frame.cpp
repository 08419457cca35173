// Report frame: headers, trailers, centring, rules, format choice.
#include <cstring>

#include "report/report.h"

Form PickForm(const GlobalData* G, const char* order) {
  for (const char* p = order; p && *p; ++p) {
    if (*p == 'H' && G->html_flag) return Form::Html;
    if (*p == 'C' && G->csv_flag) return Form::Csv;
    if (*p == 'X' && G->xml_flag) return Form::Xml;
  }
  return Form::Text;
}

void ShowHeader(FILE* stream, GlobalData* G) {
  (void)stream;
  (void)G;
}

void ShowFMCHeader(GlobalData* G) { (void)G; }

void CSV_Header(FILE* stream, GlobalData* G) {
  (void)stream;
  (void)G;
}

void XML_Header(FILE* stream, GlobalData* G) {
  (void)stream;
  (void)G;
}

void Center(const char* text) {
  int n = static_cast<int>(strlen(text));
  int blanks = 38 - n / 2;
  if (blanks < 1) blanks = 1;
  fprintf(gTVKOUT, "%*s%s\n", blanks, "", text);
}

void Center_HTML(const char* visible, const char* marked) {
  (void)visible;
  (void)marked;
}

std::string get_date(time_t t) {
  (void)t;
  return std::string();
}

void WriteRule(char ch) {
  std::string half(36, ch);
  fprintf(gTVKOUT, "  %s%s\n\n", half.c_str(), half.c_str());
}

void LoadHeaderUdqn(GlobalData* G) { (void)G; }
