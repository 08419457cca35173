// Comment and string extraction: the line parser collects the characters of
// string literals (-Es) or comments (-Ec, -EC) in estring, and each complete
// text is printed with its line number.
#include <cctype>
#include <cstring>

#include "analysis/analysis.h"
#include "core/core.h"

namespace {

constexpr size_t kExtractMax = kLineBufferSize - 1;  // characters of an extracted text

bool AlNum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }

// The collected text, terminated, at most kExtractMax characters.
std::string_view Collected(GlobalData* G) {
  if (G->esi < 0) G->esi = 0;
  if (G->esi > static_cast<int>(kExtractMax)) G->esi = static_cast<int>(kExtractMax);
  G->estring[G->esi] = '\0';
  return std::string_view(G->estring, strlen(G->estring));
}

// In a CSV report the line is one field: the text comes from the sources.
void PrintExtracted(const std::string& text, const GlobalData* G) {
  if (text.empty()) return;
  const std::string line = StrPrintf("  %6d: %s", G->line_no, text.c_str());
  fprintf(gTVKOUT, "%s\n", PickForm(G, "HXC") == Form::Csv ? CsvField(line).c_str() : line.c_str());
}

}  // namespace

std::string ExtractString(const char* text, GlobalData* G) {
  std::string_view s(text ? text : "");
  if (s.size() > kExtractMax) s = s.substr(0, kExtractMax);

  // From the end: everything after the last letter or digit, then escaped
  // line feeds.
  size_t end = s.size();
  while (end > 0 && !AlNum(s[end - 1])) end--;
  while (end >= 2 && s[end - 2] == '\\' && s[end - 1] == 'n') end -= 2;

  // From the start: everything before the first letter or digit (and the 'n'
  // of an escaped line feed), then white space.
  size_t begin = 0;
  while (begin < end && !AlNum(s[begin])) begin++;
  if (begin > 0 && begin < end && s[begin - 1] == '\\' && s[begin] == 'n') begin++;
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t' || s[begin] == '\n')) begin++;

  return ShownText(s.substr(begin, end - begin), G, kExtractMax);
}

void ExtractStringLiteral(GlobalData* G) {
  PrintExtracted(ExtractString(Collected(G).data(), G), G);
  memset(G->estring, 0, static_cast<size_t>(G->esi));
  G->esi = 0;
}

void ExtractComment(GlobalData* G) {
  std::string_view text = Collected(G);
  if (G->set->comment_doc_flag) {
    // The whole comment with its markers, without the white space that ends it.
    size_t end = text.find_last_not_of("\n \t\r");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    PrintExtracted(ShownText(text, G), G);
  } else {
    PrintExtracted(ExtractString(text.data(), G), G);
  }
}
