// Lexical helpers: character tests, look-ahead within a line, token readers
// and the cleaners of declaration text. Every routine stops at the terminating
// zero byte and never looks at more than the 2,047 characters of a line.
#include <cstring>

#include "analysis/analysis.h"

namespace {

constexpr int kMaxChars = kLineBufferSize - 1;  // characters of a line or a name

bool IsAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// The close of a block comment whose "/*" stands at `open`: the first "*/"
// that begins after the opening pair, or null when the text ends first. With
// `stop_at_lf` a line feed also ends the search.
const char* CommentClose(const char* open, bool stop_at_lf) {
  for (const char* q = open + 2; *q; ++q) {
    if (stop_at_lf && *q == '\n') return nullptr;
    if (q[0] == '*' && q[1] == '/') return q;
  }
  return nullptr;
}

void UnexpectedLength() { fputs("  Error: Unexpected line length with no line feed", stdout); }

void ClearOut(char* out) {
  size_t n = strnlen(out, kLineBufferSize);
  memset(out, 0, n < kLineBufferSize ? n : kLineBufferSize);
}

// Where a token begins: blanks and tabs skipped (with `skip_cr` carriage
// returns too), then one comment. Returns the column, -1 for "no token" and
// -2 after the over-long line message.
int TokenStart(const char* line, int start, bool skip_cr) {
  int i = start;
  for (;;) {
    if (i >= kLineBufferSize) return -2;
    char c = line[i];
    if (IsBlankTab(c) || (skip_cr && c == '\r')) {
      i++;
      continue;
    }
    break;
  }
  if (line[i] == '/' && line[i + 1] == '/') return -1;
  if (line[i] == '/' && line[i + 1] == '*') {
    const char* close = CommentClose(line + i, true);
    if (!close) return -1;
    i = static_cast<int>(close - line) + 2;
    if (i >= kLineBufferSize) return -2;
  }
  return i;
}

// Copies the token that begins at `from` into `out` up to a terminator;
// false after the over-long line message.
template <typename Term>
bool CopyToken(const char* line, int start, int from, char* out, Term is_term) {
  const int room = kMaxChars - start;
  int n = 0;
  for (int i = from;; ++i) {
    if (i >= kLineBufferSize) return false;
    char c = line[i];
    if (is_term(c)) break;
    if (n >= room) return false;
    out[n++] = c;
  }
  out[n] = '\0';
  return true;
}

bool EndsToken(char c) {
  switch (c) {
    case '\0':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '{':
    case ':':
    case '(':
    case ';':
    case ')':
    case '/':
      return true;
    default:
      return false;
  }
}

bool EndsRawToken(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The three token readers: a name (GetNextToken), a code token that may follow
// '{' and '(' (GetNextCodeToken), and a raw word (GetNextRawToken).
enum class TokenKind { kName, kCode, kRaw };

char* ReadToken(const char* line, int start, char* out, TokenKind kind) {
  if (!line || !out) return out;
  ClearOut(out);
  if (start < 0) return nullptr;
  int i = start >= kLineBufferSize ? -2 : TokenStart(line, start, kind == TokenKind::kRaw);
  if (kind == TokenKind::kCode && i >= 0) {
    while (i < kLineBufferSize && (IsBlankTab(line[i]) || line[i] == '{' || line[i] == '(')) i++;
    if (i >= kLineBufferSize) i = -2;
  }
  if (i == -2) {
    UnexpectedLength();
    return nullptr;
  }
  if (i < 0 || line[i] == '\n' || (kind != TokenKind::kRaw && line[i] == '\r')) return nullptr;
  const bool copied = kind == TokenKind::kRaw ? CopyToken(line, start, i, out, EndsRawToken)
                                              : CopyToken(line, start, i, out, EndsToken);
  if (!copied) {
    memset(out, 0, kLineBufferSize);
    UnexpectedLength();
    return nullptr;
  }
  if (kind != TokenKind::kName) return out;
  unsigned char first = static_cast<unsigned char>(out[0]);
  return IsAsciiAlpha(first) || first == '_' || first == '~' ? out : nullptr;
}

}  // namespace

// ---- Character tests ----

int isfirstchar(int c) { return IsAsciiAlpha(c) || c == '_' || c == '~'; }

int IsUpperCase(const char* text) {
  if (!text) return 1;
  for (const char* p = text; *p && *p != '\n'; ++p) {
    if (*p >= 'a' && *p <= 'z') return 0;
  }
  return 1;
}

int is_operator(int c) { return c != '\0' && strchr("!%&(*+,-/<=>[^dn|~", c) != nullptr; }

const char* FindKeyword(const char* text, const char* word) {
  const size_t n = strlen(word);
  if (!text || n == 0) return nullptr;
  for (const char* p = strstr(text, word); p; p = strstr(p + 1, word)) {
    const bool before = p == text || !IsNameChar(static_cast<unsigned char>(p[-1]));
    if (before && !IsNameChar(static_cast<unsigned char>(p[n]))) return p;
  }
  return nullptr;
}

// ---- Look-ahead ----

char NextChar(const char* p) {
  if (!p || *p == '\0') return '\0';
  const char* q = p + 1;
  for (;;) {
    char c = *q;
    if (IsBlankTab(c)) {
      q++;
      continue;
    }
    if (c != '/') return c;
    if (q[1] == '/') return '\n';
    if (q[1] != '*') return '/';
    // A block comment: skipped to its close; its end on this line or the end
    // of the text gives that character.
    const char* r = q + 2;
    while (*r && *r != '\n' && !(r[0] == '*' && r[1] == '/')) r++;
    if (*r == '\0' || *r == '\n') return *r;
    q = r + 2;
  }
}

int FindCodeChar(const char* p, char c) {
  if (!p) return 0;
  for (const char* q = p; q - p < kMaxChars; ++q) {
    char ch = *q;
    if (IsLineEnd(ch)) return 0;
    if (ch == '/' && q[1] == '/') return 0;
    if (ch == '/' && q[1] == '*') {
      const char* close = CommentClose(q, true);
      if (!close) return 0;
      q = close + 1;
      continue;
    }
    if (ch == c) return 1;
  }
  return 0;
}

// The line, cut at its first "//" (wherever it stands), holds `c` as its first
// character other than blank and tab, and after it nothing but blanks, tabs,
// ';', '/' and block comments up to its end (a block comment left open runs to
// the end). The text is read in place, at most 2,047 characters of it.
int SingleChar(const char* line, char c) {
  if (!line || c == '\0') return 0;
  int end = 0;
  while (end < kMaxChars && line[end] &&
         !(line[end] == '/' && end + 1 < kMaxChars && line[end + 1] == '/')) {
    end++;
  }
  int i = 0;
  while (i < end && IsBlankTab(line[i])) i++;
  if (i >= end || line[i] != c) return 0;
  bool in_comment = false;
  int open = 0;
  for (i++; i < end; i++) {
    char ch = line[i];
    if (in_comment) {
      if (ch == '*' && i >= open + 2 && i + 1 < end && line[i + 1] == '/') {
        in_comment = false;
        i++;
      }
      continue;
    }
    if (ch == '\n' || ch == '\r') return 1;
    if (ch == '/' && i + 1 < end && line[i + 1] == '*') {
      in_comment = true;
      open = i;
      i++;
      continue;
    }
    if (ch == ' ' || ch == '\t' || ch == ';' || ch == '/') continue;
    return 0;
  }
  return 1;
}

int KeywordTermin(const char* line, int col, int64_t* counter, char t1, char t2) {
  if (!line || col < 0) return 0;
  for (int i = col; i < kMaxChars; i++) {
    char c = line[i];
    if (IsBlankTab(c)) continue;
    bool end = c != '\0' && (c == t1 || c == t2 || c == '\r' || c == '\n' ||
                             (c == '/' && (line[i + 1] == '/' || line[i + 1] == '*')));
    if (end && counter) *counter += 1;
    return end ? 1 : 0;
  }
  return 0;
}

// ---- Token readers ----

char* GetNextToken(const char* line, int start, char* out) {
  return ReadToken(line, start, out, TokenKind::kName);
}

char* GetNextCodeToken(const char* line, int start, char* out) {
  return ReadToken(line, start, out, TokenKind::kCode);
}

char* GetNextRawToken(const char* line, int start, char* out) {
  return ReadToken(line, start, out, TokenKind::kRaw);
}

// ---- Text cleaners ----

char* StripCPPComment(char* text) {
  if (!text) return text;
  char* p = strstr(text, "//");
  if (p) *p = '\0';
  return text;
}

char* StripCComment(char* text) {
  if (!text) return text;
  char* open = strstr(text, "/*");
  if (!open) return text;
  char* close = strstr(open + 2, "*/");
  if (!close) return text;
  memmove(open, close + 2, strlen(close + 2) + 1);
  return text;
}

char* StripChars(char* text, const char* separators) {
  if (!text || !separators) return text;
  auto is_sep = [separators](char c) { return c != '\0' && strchr(separators, c) != nullptr; };
  bool any_word = false;
  for (const char* p = text; *p; ++p) {
    if (!is_sep(*p)) {
      any_word = true;
      break;
    }
  }
  if (!any_word) return text;
  // The result is never longer than the text, so the words move up in place.
  char* w = text;
  const char* r = text;
  bool first = true;
  while (*r) {
    while (*r && is_sep(*r)) r++;
    if (!*r) break;
    if (!first) *w++ = ' ';
    first = false;
    while (*r && !is_sep(*r)) *w++ = *r++;
  }
  *w = '\0';
  return text;
}

char* StripStrings(char* text, const char* words) {
  if (!text || !words) return text;
  auto is_sep = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  bool any_word = false;
  for (const char* p = text; *p; ++p) {
    if (!is_sep(*p)) {
      any_word = true;
      break;
    }
  }
  if (!any_word) return text;
  char* w = text;
  char* r = text;
  bool first = true;
  while (*r) {
    while (*r && is_sep(*r)) r++;
    if (!*r) break;
    char* begin = r;
    while (*r && !is_sep(*r)) r++;
    char saved = *r;
    *r = '\0';
    bool drop = strstr(words, begin) != nullptr;
    *r = saved;
    if (drop) continue;
    size_t n = static_cast<size_t>(r - begin);
    if (!first) *w++ = ' ';
    first = false;
    memmove(w, begin, n);
    w += n;
  }
  *w = '\0';
  return text;
}

char* Strip_nrt(const char* src, char* dest) {
  if (!dest) return dest;
  memset(dest, 0, kLineBufferSize);
  if (!src) return dest;
  int n = 0;
  for (const char* p = src; *p && n < kMaxChars; ++p) {
    char c = *p;
    if (c == '\n' || c == '\r' || c == '\t' || c == '{') continue;
    dest[n++] = c;
    if (c == ',' && n < kMaxChars) dest[n++] = ' ';
  }
  return dest;
}

char* FormatTemplateLine(char* text) {
  if (!text) return text;
  size_t len = strnlen(text, kLineBufferSize);
  if (len == 0 || len > static_cast<size_t>(kMaxChars)) return text;
  auto word_then_blank = [](const char* p, const char* word, size_t n) {
    return strncmp(p, word, n) == 0 && IsBlankTab(p[n]);
  };
  char* w = text;
  const char* r = text;
  while (*r) {
    if (IsBlankTab(*r)) {
      r++;
    } else if (word_then_blank(r, "class", 5)) {
      r += 6;
    } else if (word_then_blank(r, "typename", 8)) {
      r += 9;
    } else if (word_then_blank(r, "operator", 8)) {
      memmove(w, "operator ", 9);
      w += 9;
      r += 9;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  return text;
}

double LineFingerprint(const char* line, GlobalData* G) {
  double sum = 0.0;
  if (!line) return sum;
  const bool skip_blank = G && G->set->ignore_diff_white_space;
  long rank = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p; ++p) {
    unsigned c = *p;
    bool counted = c == 11 || (c >= 32 && c <= 127);
    if (!counted || (skip_blank && c == ' ')) continue;
    rank++;
    sum += static_cast<double>(c) / static_cast<double>(rank);
  }
  return sum;
}

size_t LastSeparatorOutsideArguments(std::string_view name, char sep) {
  int depth = 0;
  for (size_t i = name.size(); i-- > 0;) {
    const char c = name[i];
    if (c == '>') {
      depth++;
    } else if (c == '<' && depth > 0) {
      depth--;
    } else if (c == sep && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool MacroLikeWord(std::string_view w) {
  if (w.size() >= 2 && w[0] == '_' && w[1] == '_') return true;
  bool letter = false;
  for (char c : w) {
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (!((c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return letter && w.size() >= 2;
}

namespace {

template <size_t N>
bool InList(std::string_view word, const char* const (&words)[N]) {
  for (const char* w : words) {
    if (word == w) return true;
  }
  return false;
}

// Words that may stand before a member's name without being its type.
constexpr const char* kMemberSpecifiers[] = {
    "static",  "virtual", "inline",   "explicit", "constexpr", "consteval", "friend",
    "mutable", "extern",  "typedef",  "const",    "volatile",  "typename",  "struct",
    "class",   "union",   "enum",     "operator", "template",  "using"};
// Words that cannot be a declarator's name.
constexpr const char* kTypeWords[] = {"void",   "bool",     "char",   "short",  "int",
                                      "long",   "float",    "double", "signed", "unsigned",
                                      "auto",   "wchar_t",  "char8_t", "char16_t", "char32_t"};

// The identifier that ends at column `end` of `head` (exclusive), blanks
// before `end` passed over: [begin, end) of it, or an empty view.
std::string_view IdentBefore(std::string_view head, size_t end, size_t* begin) {
  while (end > 0 && (head[end - 1] == ' ' || head[end - 1] == '\t')) end--;
  size_t b = end;
  while (b > 0 && IsNameChar(static_cast<unsigned char>(head[b - 1])) && head[b - 1] != '$') b--;
  *begin = b;
  return head.substr(b, end - b);
}

}  // namespace

bool TrailingMacro(std::string_view head, size_t at, std::string_view word) {
  if (!MacroLikeWord(word)) return false;
  size_t end = at;
  while (end > 0 && (head[end - 1] == ' ' || head[end - 1] == '\t')) end--;
  // Other macros with arguments after the name (`p GUARDED_BY(m) PT_GUARDED_BY(m)`).
  while (end > 0 && head[end - 1] == ')') {
    int depth = 0;
    size_t open = end;
    while (open > 0) {
      const char c = head[--open];
      if (c == ')') depth++;
      if (c == '(' && --depth == 0) break;
    }
    if (depth != 0) return false;
    size_t macro_at = 0;
    if (!MacroLikeWord(IdentBefore(head, open, &macro_at))) break;
    end = macro_at;
    while (end > 0 && (head[end - 1] == ' ' || head[end - 1] == '\t')) end--;
  }
  while (end > 0 && head[end - 1] == ']') {
    const size_t open = head.rfind('[', end - 1);
    if (open == std::string_view::npos) return false;
    end = open;
    while (end > 0 && (head[end - 1] == ' ' || head[end - 1] == '\t')) end--;
  }
  size_t name_at = 0;
  const std::string_view name = IdentBefore(head, end, &name_at);
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') || MacroLikeWord(name) ||
      InList(name, kMemberSpecifiers) ||
      InList(name, kTypeWords)) {
    return false;
  }
  size_t i = name_at;
  while (i > 0 && (head[i - 1] == ' ' || head[i - 1] == '\t')) i--;
  if (i == 0) return false;
  const char c = head[i - 1];
  if (c == '*' || c == '&' || c == '>') return true;
  size_t type_at = 0;
  const std::string_view type = IdentBefore(head, i, &type_at);
  return !type.empty() && !InList(type, kMemberSpecifiers) &&
         !MacroLikeWord(type);
}
