// Parameters and template headers: the parameter text of a function candidate
// over continued lines, its normal form and count, and template headers from
// the keyword to the function or class they belong to.
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/functions_internal.h"
#include "core/core.h"

namespace {

constexpr size_t kMaxText = kLineBufferSize - 1;

bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }

// Removes every block comment that closes within the text.
void StripBlockComments(char* text) {
  for (;;) {
    const size_t before = strlen(text);
    StripCComment(text);
    if (strlen(text) == before) return;
  }
}

// Appends `add` to the 2,048-byte `dest` when the result stays within 2,047
// characters; returns whether it was appended.
bool AppendWhole(char* dest, const char* add) {
  const size_t have = strlen(dest);
  const size_t more = strlen(add);
  if (have + more > kMaxText) return false;
  memcpy(dest + have, add, more + 1);
  return true;
}

// Appends as much of `add` as fits within 2,047 characters.
void AppendCut(char* dest, const char* add) {
  const size_t have = strnlen(dest, kMaxText);
  size_t more = strlen(add);
  if (have + more > kMaxText) more = kMaxText - have;
  memcpy(dest + have, add, more);
  dest[have + more] = '\0';
}

// The header text as it is recorded: line ends, tabs and '{' dropped, a blank
// after each comma, then the blanks and the words class and typename removed.
void FormatHeader(const char* header, char* out) {
  Strip_nrt(header, out);
  FormatTemplateLine(out);
}

// The ')' that closes the first parenthesis of the text (or its first ')'
// when the parentheses do not balance), or null.
char* ListClose(char* text) {
  char* open = strchr(text, '(');
  if (!open) return nullptr;
  int depth = 0;
  for (char* p = open; (p = strpbrk(p, "()")) != nullptr; ++p) {
    if (*p == '(') {
      depth++;
    } else if (--depth == 0) {
      return p;
    }
  }
  return strchr(open, ')');
}

// The first ':' of the text that is not part of "::", or null.
char* SingleColon(char* text) {
  for (char* p = strchr(text, ':'); p; p = strchr(p, ':')) {
    if (p[1] != ':') return p;
    p += 2;
  }
  return nullptr;
}

}  // namespace

// ---- The parameter text ----

void CleanParams(char* text) {
  text[kMaxText] = '\0';
  StripCPPComment(text);
  StripCComment(text);
  StripChars(text, " \t\r\n");
}

void SetParams(const char* from, GlobalData* G) {
  char* p = G->func_params;
  size_t n = strnlen(from, kMaxText);
  memcpy(p, from, n);
  p[n] = '\0';
  CleanParams(p);
  G->params_continue = 1;
  G->params_line = G->line_no;
  G->params_over_commas = -1;
}

namespace {

// Scans a piece of a parameter list from the depth and type-argument depth
// given (1 inside the list itself): the commas of the list's own level.
// `end`, when given, is set to the bracket that closes the list (left as it
// was when the text ends first).
int ScanListCommas(const char* text, int& depth, int& angle, const char** end = nullptr) {
  int commas = 0;
  for (const char* p = text; *p && depth > 0; ++p) {
    switch (*p) {
      case '(':
      case '[':
      case '{':
        depth++;
        break;
      case ')':
      case ']':
      case '}':
        depth--;
        break;
      case '<':
        angle += depth == 1;
        break;
      case '>':
        if (depth == 1 && angle > 0 && (p == text || p[-1] != '-')) angle--;
        break;
      case ',':
        commas += depth == 1 && angle == 0;
        break;
      default:
        break;
    }
    if (depth == 0 && end) *end = p;
  }
  return commas;
}

// A line that no longer fits the Java or C# parameter text: its parameters
// are counted all the same.
void CountLineLeftOut(const char* line, GlobalData* G) {
  if (G->params_over_commas < 0) {
    const char* list = strchr(G->func_params, '(');
    if (!list) return;
    G->params_over_depth = 1;
    G->params_over_angle = 0;
    G->params_over_commas = 0;
    ScanListCommas(list + 1, G->params_over_depth, G->params_over_angle);
  }
  char text[kLineBufferSize];
  const size_t n = strnlen(line, kMaxText);
  memcpy(text, line, n);
  text[n] = '\0';
  CleanParams(text);
  G->params_over_commas += ScanListCommas(text, G->params_over_depth, G->params_over_angle);
}

}  // namespace

void AppendParamsLine(const char* line, GlobalData* G) {
  if (G->params_over_commas >= 0 || !AppendWhole(G->func_params, line)) {
    if (G->lang->dotted_classes) CountLineLeftOut(line, G);
    return;
  }
  CleanParams(G->func_params);
  G->params_line = G->line_no;
}

int ParamsLeftOut(const GlobalData* G) {
  return G->params_over_commas > 0 ? G->params_over_commas : 0;
}

void ContinueParams(const char* line, GlobalData* G) {
  if (!G->params_continue || !G->funcname_flag || !G->lang->analysed || !line) return;
  const char* first = line;
  while (IsBlankTab(*first)) first++;
  if (*first == '#') return;
  AppendParamsLine(line, G);
}

char* packParams(char* params, const char* name, GlobalData* G) {
  if (!params) return params;
  char text[kLineBufferSize];
  size_t n = strnlen(params, kMaxText);
  memcpy(text, params, n);
  text[n] = '\0';

  // Cut what follows the list: a body, and outside operators an initialiser
  // list. Both stand after the ')' that closes the text's first parenthesis;
  // braces of default values and the "::" of qualified names are no part of
  // them.
  char* close = ListClose(text);
  char* brace = close ? strchr(close, '{') : nullptr;
  const bool op = name && (strcmp(name, "operator") == 0 || strstr(name, "::operator"));
  if (op) {
    if (brace) {
      *brace = '\0';
    } else if (char* last = strrchr(text, ')')) {
      last[1] = '\0';
    }
  } else {
    if (brace) *brace = '\0';
    if (char* colon = close ? SingleColon(close) : nullptr) *colon = '\0';
  }

  // Tabs and line ends dropped, blanks after a blank or '(' dropped, " )"
  // ends the text.
  // In C and C++ only a " )" that closes the list itself ends it: one that
  // closes a function-pointer parameter's list (its ')' began a line)
  // closes that list only.
  const bool inner_lists = G->lang->c_family;
  int depth = 0;
  char out[kLineBufferSize];
  size_t w = 0;
  for (const char* r = text; *r && w < kMaxText; ++r) {
    const char c = *r;
    if (c == '\t' || c == '\r' || c == '\n') continue;
    const char last = w > 0 ? out[w - 1] : '\0';
    if (c == ' ' && (last == ' ' || last == '(')) continue;
    if (c == ')' && last == ' ') {
      out[w - 1] = ')';
      if (!inner_lists || --depth <= 0) break;
      continue;
    }
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    out[w++] = c;
  }
  out[w] = '\0';
  if (char* last = strrchr(out, ')')) last[1] = '\0';
  n = strlen(out);
  memcpy(params, out, n + 1);
  if (n == 0 || params[n - 1] != ')') AppendCut(params, ")");
  if (G->non_ansi_params) AppendWhole(params, " Non-ANSI Parameter Construct");
  if (G->directive_decl) AppendWhole(params, " Defined By Compiler Directive");
  return params;
}

namespace {

// The '(' of the function's own parameter list in a normalised parameter
// text: the first '(', but for `operator()` the one after its "()", and for a
// function returning a function pointer, `(*name(...))(...)`, the one after
// the name. Null when the text holds no '('.
const char* OwnList(const char* text) {
  const char* p = strchr(text, '(');
  if (!p) return nullptr;
  if (p[1] == ')') {
    const char* after = p + 2;
    while (IsBlankTab(*after)) after++;
    if (*after == '(') return after;
  }
  const char* q = p + 1;
  while (IsBlankTab(*q)) q++;
  if (*q == '*') {
    if (const char* inner = strchr(q, '(')) return inner;
  }
  return p;
}

}  // namespace

int countParams(const char* text) {
  if (!text) return 0;
  if (strcmp(text, "(void)") == 0 || strcmp(text, "()") == 0) return 0;
  const char* list = OwnList(text);
  if (!list) {
    int commas = 0;
    for (const char* p = text; *p; ++p) commas += *p == ',';
    return commas + 1;
  }
  // The commas of the list itself: not inside nested parentheses, brackets,
  // braces or template arguments.
  int depth = 1;
  int angle = 0;
  const char* close = nullptr;
  const int commas = ScanListCommas(list + 1, depth, angle, &close);
  if (commas > 0) return commas + 1;
  // One parameter, or none: an empty list or `(void)`.
  const char* q = list + 1;
  while (IsBlankTab(*q)) q++;
  if (q == close || *q == '\0') return 0;
  if (strncmp(q, "void", 4) == 0) {
    q += 4;
    while (IsBlankTab(*q)) q++;
    if (q == close || *q == '\0') return 0;
  }
  return 1;
}

// ---- Template headers ----

void TemplateKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)col;
  const char* line = L.line;
  // The header ends with the '>' that balances the line's first '<', or at
  // the line end.
  char copy[kLineBufferSize];
  size_t n = 0;
  int depth = 0;
  bool opened = false;
  for (const char* p = line; *p && n < kMaxText; ++p) {
    if (*p == '\r' || *p == '\n') break;
    copy[n++] = *p;
    if (*p == '<') {
      depth++;
      opened = true;
    } else if (*p == '>' && opened) {
      if (--depth <= 0) break;
    }
  }
  copy[n] = '\0';
  G->angle_depth = 0;

  // A declaration or specialisation that ends on this line is no header.
  const char* semi = strchr(line, ';');
  const char* brace = strchr(line, '{');
  if (semi && (!brace || semi < brace)) {
    G->template_count -= 1;
    return;
  }
  StripCPPComment(copy);
  StripBlockComments(copy);
  Lefttrim(copy);
  memcpy(G->template_buffer, copy, strlen(copy) + 1);
  G->template_beg_flag = 1;
  G->template_pending = 1;
}

void ContinueTemplate(const char* line, GlobalData* G) {
  if (!G->template_beg_flag || !line) return;
  char text[kLineBufferSize];
  size_t n = strnlen(line, kMaxText);
  memcpy(text, line, n);
  text[n] = '\0';
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                   text[n - 1] == '\n')) {
    text[--n] = '\0';
  }
  Lefttrim(text);
  if (strchr(text, '>')) {
    char* cut = strrchr(text, '>');
    char* comma = strrchr(text, ',');
    if (comma && comma > cut) cut = comma;
    cut[1] = '\0';
    StripCComment(text);
    StripCPPComment(text);
  } else {
    StripBlockComments(text);
    StripCPPComment(text);
  }
  AppendCut(G->template_buffer, text);
}

void AttachFunctionTemplate(GlobalData* G) {
  if (!G->template_pending) return;
  G->func_template_flag = 1;
  G->func_template_count += 1;
  FormatHeader(G->template_buffer, G->func_template);
  G->template_buffer[0] = '\0';
  G->template_pending = 0;
}

void AttachClassTemplate(GlobalData* G) {
  if (!G->template_pending) return;
  G->class_template_count += 1;
  char header[kLineBufferSize];
  memcpy(header, G->template_buffer, strnlen(G->template_buffer, kMaxText) + 1);
  header[kMaxText] = '\0';
  Lefttrim(header);
  FormatHeader(header, G->class_template);
  G->class_template_flag = 1;
  G->template_buffer[0] = '\0';
  G->template_pending = 0;
}

void DropPendingTemplate(GlobalData* G) {
  if (G->template_pending && G->openbrace_count == G->closebrace_count) G->template_pending = 0;
}
