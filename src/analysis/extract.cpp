// Comment and string extraction.
#include "analysis/analysis.h"

std::string ExtractString(const char* text, GlobalData* G) {
  (void)text;
  (void)G;
  return std::string();
}

void ExtractStringLiteral(GlobalData* G) { (void)G; }

void ExtractComment(GlobalData* G) { (void)G; }
