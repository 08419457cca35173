// Text and number helpers shared by every report writer.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/core.h"
#include "report/report.h"

namespace {

// Appends a piece of escaped output unless it would pass max characters; an
// entity is written whole or not at all.
bool AppendBounded(std::string& out, const char* piece, size_t len, size_t max) {
  if (out.size() + len > max) return false;
  out.append(piece, len);
  return true;
}

const char* XmlEntity(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

}  // namespace

std::string HTML_esc(std::string_view src, bool attribute) {
  std::string out;
  out.reserve(src.size() + 16);
  for (char c : src) {
    if (c == '\0') break;
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"':
        if (attribute) out += "&quot;"; else out += c;
        break;
      default: out += c; break;
    }
  }
  return out;
}

std::string xml_encode(std::string_view src, size_t max) {
  std::string out;
  out.reserve(src.size() < max ? src.size() + 16 : max);
  for (char c : src) {
    if (c == '\0') break;
    const char* e = XmlEntity(c);
    bool ok = e ? AppendBounded(out, e, strlen(e), max) : AppendBounded(out, &c, 1, max);
    if (!ok) break;
  }
  return out;
}

std::string xml_tag_encode(std::string_view src, size_t max) {
  std::string out;
  for (char c : src) {
    if (c == '\0' || out.size() >= max) break;
    if (c == ' ' || c == '"' || c == '&' || c == '\'' || c == '/' || c == '<' || c == '>') {
      out += '_';
    } else {
      out += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

std::string ShownText(std::string_view text, const GlobalData* G) {
  switch (PickForm(G, "HXT")) {
    case Form::Html: return HTML_esc(text);
    case Form::Xml: return xml_encode(text, std::string::npos);
    default: return std::string(text);
  }
}

char* Lefttrim(char* s) {
  if (!s) return s;
  size_t k = 0;
  while (s[k] == ' ' || s[k] == '\t') k++;
  if (k) memmove(s, s + k, strlen(s + k) + 1);
  return s;
}

char* Rtrim(char* s) {
  if (!s) return s;
  size_t n = strlen(s);
  while (n > 1 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\n' || s[n - 1] == '\r')) {
    s[--n] = '\0';
  }
  return s;
}

char* stripLF(char* s) {
  if (!s) return s;
  size_t n = strlen(s);
  if (n >= 2 && s[n - 2] == '\r') {
    s[n - 2] = '\0';
  } else if (n >= 1 && s[n - 1] == '\n') {
    s[n - 1] = '\0';
  }
  return s;
}

char* StripCommas(char* s) {
  if (!s) return s;
  for (char* p = strchr(s, ','); p; p = strchr(p + 1, ',')) *p = ' ';
  return s;
}

char* ChangeCase(char* s, int upper) {
  if (!s) return s;
  for (char* p = s; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    *p = static_cast<char>(upper ? toupper(c) : tolower(c));
  }
  return s;
}

std::string dhms(double seconds) {
  int days = static_cast<int>(seconds / 86400.0);
  double rest = seconds - days * 86400.0;
  int hours = static_cast<int>(rest / 3600.0);
  rest -= hours * 3600.0;
  int minutes = static_cast<int>(rest / 60.0);
  int secs = static_cast<int>(rest - minutes * 60.0);
  return StrPrintf("%d:%02d:%02d:%02d", days, hours, minutes, secs);
}

std::string IntAscii(int v) { return StrPrintf("%d", v); }
