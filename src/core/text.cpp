// Text and number helpers shared by every report writer.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/core.h"

namespace {

// Appends a piece of escaped output unless it would pass max characters; an
// entity or a multi-byte character is written whole or not at all.
bool AppendBounded(std::string& out, const char* piece, size_t len, size_t max) {
  // A piece that exactly fills max is accepted: with 6 characters in out and max 10, "&lt;" goes
  // in, while "&amp;" is refused and out stays as it was.
  if (out.size() + len > max) return false;
  out.append(piece, len);
  return true;
}

// The control bytes that no XML document may hold (tab, line feed and
// carriage return are allowed); reports write them as '?'.
bool ForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// Length of the valid UTF-8 sequence of a character that XML allows at
// s[i] (a byte above 0x7F), or 0 when the byte starts none.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = at(0);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // After 0xE0 a second byte below 0xA0 would spell a character that fits in two bytes; 0xF0
    // below 0x90 is the same case for three.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    // A second byte above 0x8F would pass U+10FFFF, the last code point.
    if (c == 0xF4) hi = 0x8F;
  }
  // Must come before at(1), since at() does not check its index and the sequence may be cut off by
  // the end of s.
  if (n == 0 || i + n > s.size()) return 0;
  if (at(1) < lo || at(1) > hi) return 0;
  for (size_t k = 2; k < n; k++) {
    if (at(k) < 0x80 || at(k) > 0xBF) return 0;
  }
  if (c == 0xEF && at(1) == 0xBF && at(2) >= 0xBE) return 0;  // U+FFFE and U+FFFF
  return n;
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

const char* HtmlEntity(char c, bool attribute) {
  // A double quote only needs escaping inside an attribute value; in running text it stays as it
  // is.
  if (c == '"') return attribute ? "&quot;" : nullptr;
  return XmlEntity(c);
}

}  // namespace

std::string HTML_esc(std::string_view src, bool attribute, size_t max) {
  std::string out;
  // The 16 spare bytes leave room for a few entities; the string still grows if there are more.
  out.reserve(src.size() < max ? src.size() + 16 : max);
  for (char c : src) {
    if (c == '\0') break;
    const char* e = HtmlEntity(c, attribute);
    if (ForbiddenControl(static_cast<unsigned char>(c))) c = '?';
    // Stops at the first piece that does not fit, so the result holds no gap where a shorter later
    // piece slipped in.
    if (!(e ? AppendBounded(out, e, strlen(e), max) : AppendBounded(out, &c, 1, max))) break;
  }
  return out;
}

std::string xml_encode(std::string_view src, size_t max) {
  std::string out;
  out.reserve(src.size() < max ? src.size() + 16 : max);
  // The step is taken at the end of the body, because one pass may consume a whole multi-byte
  // character.
  for (size_t i = 0; i < src.size() && src[i] != '\0';) {
    const unsigned char c = static_cast<unsigned char>(src[i]);
    bool ok;
    size_t n = 1;
    if (c >= 0x80) {
      n = Utf8Length(src, i);
      if (n > 0) {
        ok = AppendBounded(out, src.data() + i, n, max);
      } else {
        // A byte of no valid UTF-8 character: its Latin-1 character.
        char ref[8];
        // Six characters and the terminator, which fit ref: byte 0xE9 gives "&#xE9;".
        snprintf(ref, sizeof ref, "&#x%02X;", c);
        ok = AppendBounded(out, ref, strlen(ref), max);
        // Utf8Length returned 0 here; without this reset the loop would stay on the same byte for
        // ever.
        n = 1;
      }
    } else if (const char* e = XmlEntity(static_cast<char>(c))) {
      ok = AppendBounded(out, e, strlen(e), max);
    } else {
      const char plain = ForbiddenControl(c) ? '?' : static_cast<char>(c);
      ok = AppendBounded(out, &plain, 1, max);
    }
    if (!ok) break;
    i += n;
  }
  return out;
}

std::string NoControlBytes(std::string_view src) {
  std::string out(src.substr(0, std::min(src.find('\0'), src.size())));
  for (char& c : out) {
    if (ForbiddenControl(static_cast<unsigned char>(c))) c = '?';
  }
  return out;
}

// Each byte yields exactly one byte, so checking the size before appending is enough to keep to
// max. "Net/Rx A" becomes "net_rx_a".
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

std::string CsvField(std::string_view text) {
  // Text without a separator, quote or line break goes out unquoted.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Quotes each line by itself and keeps the line breaks outside the quotes, so a,b followed by a
// line feed and c gives "a,b", the line feed, then c.
std::string CsvLines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::string_view line_end = end == std::string_view::npos ? "" : "\n";
    // A carriage return belongs to the line end only when a line feed follows; one that ends the
    // text stays in the line, which CsvField then quotes.
    if (!line_end.empty() && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      line_end = "\r\n";
    }
    out += CsvField(line);
    out += line_end;
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return out;
}

std::string ShownText(std::string_view text, const GlobalData* G, size_t max) {
  switch (PickForm(G, "HXT")) {
    case Form::Html: return HTML_esc(text, false, max);
    case Form::Xml: return xml_encode(text, max);
    default: return std::string(text.substr(0, std::min(max, text.size())));
  }
}

char* Lefttrim(char* s) {
  if (!s) return s;
  size_t k = 0;
  while (s[k] == ' ' || s[k] == '\t') k++;
  // The ranges overlap, hence memmove; the extra byte moves the terminator. The caller's pointer
  // stays valid because the text shifts within its own buffer.
  if (k) memmove(s, s + k, strlen(s + k) + 1);
  return s;
}

char* Rtrim(char* s) {
  if (!s) return s;
  size_t n = strlen(s);
  // Stops at one character, so a string of blanks alone keeps its first one.
  while (n > 1 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\n' || s[n - 1] == '\r')) {
    s[--n] = '\0';
  }
  return s;
}

char* StripCommas(char* s) {
  if (!s) return s;
  for (char* p = strchr(s, ','); p; p = strchr(p + 1, ',')) *p = ' ';
  return s;
}

// Takes off the largest unit first and drops the fraction of a second: 93784.5 leaves 7384.5 after
// 1 day, then 184.5 after 2 hours, and gives "1:02:03:04".
std::string dhms(double seconds) {
  int days = static_cast<int>(seconds / 86400.0);
  double rest = seconds - days * 86400.0;
  int hours = static_cast<int>(rest / 3600.0);
  rest -= hours * 3600.0;
  int minutes = static_cast<int>(rest / 60.0);
  int secs = static_cast<int>(rest - minutes * 60.0);
  return StrPrintf("%d:%02d:%02d:%02d", days, hours, minutes, secs);
}

std::string ShownRow(std::string_view text, const GlobalData* G) {
  return PickForm(G, "HXCT") == Form::Csv ? CsvLines(text) : ShownText(text, G);
}
