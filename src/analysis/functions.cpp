// Function recognition: the candidate name at '(', the rules that drop or keep
// it, the body's beginning at '{' and its end at '}', where the function's
// metrics, notices and record are made.
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "analysis/functions_internal.h"
#include "analysis/parse_output.h"
#include "core/core.h"

namespace {

constexpr size_t kMaxText = kLineBufferSize - 1;

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }

// Words that name no function: types and control keywords before a '('.
constexpr const char* kRefusedNames[] = {"unsigned", "char",  "short", "int",    "long",
                                         "float",    "double", "void", "signed", "while",
                                         "if",       "else",  "for"};

// `signed` and `unsigned` are words of C and C++ only: a Java or C# method
// may bear them.
bool IsRefusedName(const char* name, const GlobalData* G) {
  const bool dotted = G->lang->dotted_classes;
  if (dotted && (strcmp(name, "signed") == 0 || strcmp(name, "unsigned") == 0)) return false;
  for (const char* w : kRefusedNames) {
    if (strcmp(name, w) == 0) return true;
  }
  return false;
}

// Words whose parenthesised argument stands in a declaration without naming
// it: a '(' after them takes no candidate.
constexpr const char* kArgumentWords[] = {
    "decltype", "alignas",  "_Alignas", "__declspec", "__attribute__", "__attribute",
    "typeof",   "__typeof__", "__typeof", "noexcept", "throw",         "requires"};

bool IsArgumentWord(const char* word, size_t n) {
  for (const char* w : kArgumentWords) {
    if (strlen(w) == n && strncmp(word, w, n) == 0) return true;
  }
  return false;
}

// The identifier that ends just before column `pos` (blanks between allowed):
// its first column, or -1 when no identifier stands there.
int WordBefore(const char* line, int pos, int* end) {
  int i = pos - 1;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  *end = i + 1;
  while (i >= 0 && IsIdentChar(line[i])) i--;
  return i + 1 < *end ? i + 1 : -1;
}

// Whether the '(' at `pos` follows an argument word (`decltype(`, `alignas(`).
bool AfterArgumentWord(const char* line, int pos) {
  int end = 0;
  const int from = WordBefore(line, pos, &end);
  return from >= 0 && IsArgumentWord(line + from, static_cast<size_t>(end - from));
}

// Whether the '(' at `pos` follows a declarator's name with a type before it
// (`void bpf_log(`, `int *f(`, `T<int> g(`).
bool DeclaratorBefore(const char* line, int pos) {
  int end = 0;
  const int from = WordBefore(line, pos, &end);
  if (from < 0 || IsArgumentWord(line + from, static_cast<size_t>(end - from))) return false;
  int i = from - 1;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  if (i < 0) return false;
  const char c = line[i];
  if (c == '*' || c == '&' || c == '>') return true;
  if (!IsIdentChar(c)) return false;
  int word_end = 0;
  const int word = WordBefore(line, i + 1, &word_end);
  return word >= 0 && !IsArgumentWord(line + word, static_cast<size_t>(word_end - word));
}

// Words that stand before a declarator's name without being its type.
constexpr const char* kSpecifierWords[] = {"static",   "extern",   "inline",    "__inline",
                                           "__inline__", "virtual", "explicit", "constexpr",
                                           "consteval", "friend",  "typedef",   "register",
                                           "const",    "volatile", "mutable"};

bool IsSpecifierWord(const char* word, size_t n) {
  for (const char* w : kSpecifierWords) {
    if (strlen(w) == n && strncmp(word, w, n) == 0) return true;
  }
  return false;
}

// Where the text before column `i` (inclusive) ends: blanks, tabs, line
// ends and block comments that close before it passed over, or -1.
int SkipBackBlanks(const char* text, int i) {
  for (;;) {
    while (i >= 0 && (IsBlankTab(text[i]) || text[i] == '\r' || text[i] == '\n')) i--;
    if (i < 1 || text[i] != '/' || text[i - 1] != '*') return i;
    int k = i - 2;
    while (k >= 1 && !(text[k - 1] == '/' && text[k] == '*')) k--;
    if (k < 1) return i;
    i = k - 2;
  }
}

// What stands before column `i` (inclusive) of a declaration, walked back
// over specifiers: a type (a word, '*', '&' or '>'), nothing (the start of
// the text), or something else.
enum class Before { kType, kNothing, kOther };

// The word before the bracket that opens the group closing at column `i`
// (`close` at i, `open` its partner): its first column and end, or -1.
int WordBeforeGroup(const char* text, int i, char open, char close, int* end) {
  int depth = 0;
  for (; i >= 0; i--) {
    if (text[i] == close) depth++;
    if (text[i] == open && --depth == 0) break;
  }
  return i > 0 ? WordBefore(text, i, end) : -1;
}

Before TypeBefore(const char* text, int i) {
  for (;;) {
    i = SkipBackBlanks(text, i);
    if (i < 0) return Before::kNothing;
    const char c = text[i];
    int end = 0;
    if (c == '>' && i > 0 && text[i - 1] != '-') {
      // A template header (`template <typename T>`) is no type.
      const int word = WordBeforeGroup(text, i, '<', '>', &end);
      if (word >= 0 && end - word == 8 && strncmp(text + word, "template", 8) == 0) {
        i = word - 1;
        continue;
      }
      return Before::kType;
    }
    if (c == '*' || c == '&' || c == '>') return Before::kType;
    if (c == ')') {
      // An attribute with arguments (`__attribute__((weak))`,
      // `__section(".text")`) stands between the type and the name.
      const int word = WordBeforeGroup(text, i, '(', ')', &end);
      if (word < 0) return Before::kOther;
      const std::string_view w(text + word, static_cast<size_t>(end - word));
      if (!IsArgumentWord(w.data(), w.size()) && !(w.size() > 2 && w[0] == '_' && w[1] == '_')) {
        return Before::kOther;
      }
      i = word - 1;
      continue;
    }
    if (!IsIdentChar(c)) return Before::kOther;
    end = i + 1;
    while (i >= 0 && IsIdentChar(text[i])) i--;
    if (!IsSpecifierWord(text + i + 1, static_cast<size_t>(end - i - 1))) return Before::kType;
  }
}

// Whether the name before the '(' at `index` has a return type before it
// (`static void f(`, `int *f(`, `T<int> g(`, `int (f)(`), on its line or,
// when it begins the line, at the end of the previous code line (`static
// int` / `f(int x)`). A list that opens with a second '(' (`__P((int a))`)
// is a macro's argument, no parameter list: the name before it has no type.
bool TypedName(const char* text, int index, const GlobalData* G) {
  if (text[index] == '(' && NextChar(text + index) == '(') return false;
  int i = index - 1;
  while (i >= 0 && (IsBlankTab(text[i]) || text[i] == ')')) i--;
  i = SkipBackBlanks(text, i);
  // The name: identifiers, "::", '~' and template arguments.
  const int name_end = i;
  while (i >= 0) {
    if (IsIdentChar(text[i]) || text[i] == ':' || text[i] == '~') {
      i--;
    } else if (text[i] == '>') {
      int depth = 0;
      for (; i >= 0; i--) {
        if (text[i] == '>') depth++;
        if (text[i] == '<' && --depth == 0) break;
      }
      i--;
    } else {
      break;
    }
  }
  if (i == name_end) return false;
  while (i >= 0 && (IsBlankTab(text[i]) || text[i] == '(')) i--;
  const Before before = TypeBefore(text, i);
  if (before != Before::kNothing || text == G->prev_func_name) return before == Before::kType;
  // The name begins its line: the type may end the previous code line.
  const char* prev = G->prev_func_name;
  const char* first = prev;
  while (IsBlankTab(*first)) first++;
  if (*first == '#') return false;
  const char* comment = strstr(prev, "//");
  const int end = static_cast<int>(comment ? comment - prev : strnlen(prev, kMaxText)) - 1;
  return TypeBefore(prev, end) == Before::kType;
}

// Whether the '(' at `pos` stands inside template arguments opened on its
// line after a name (`std::function<void(int)>`, `Fn<R(Args...)>`): a '<'
// that no '>' closes before it, outside parentheses, right after a name
// other than `operator` (`operator<(` names an operator).
bool InsideTemplateArguments(const char* line, int pos) {
  int angle = 0;
  int parens = 0;
  for (int i = pos - 1; i >= 0; i--) {
    const char c = line[i];
    if (c == ';' || c == '{' || c == '}') return false;
    if (c == ')') {
      parens++;
    } else if (c == '(') {
      if (--parens < 0) return false;
    } else if (parens > 0) {
      continue;
    } else if (c == '>' && !(i > 0 && line[i - 1] == '-')) {
      angle++;
    } else if (c == '<') {
      if (i > 0 && (line[i - 1] == '<' || line[i + 1] == '<' || line[i + 1] == '=')) return false;
      if (angle > 0) {
        angle--;
        continue;
      }
      int j = i - 1;
      while (j >= 0 && IsBlankTab(line[j])) j--;
      if (j < 0 || !IsIdentChar(line[j])) return false;
      const int end = j + 1;
      while (j >= 0 && IsIdentChar(line[j])) j--;
      return !(end - j - 1 == 8 && strncmp(line + j + 1, "operator", 8) == 0);
    }
  }
  return false;
}

// Whether the name before the '(' at `index` is a macro after a variable's
// name (TrailingMacro), on its line or, when it begins the line, after the
// end of the previous code line.
bool AfterDeclaratorName(const char* text, int index, const GlobalData* G) {
  int end = 0;
  const int word = WordBefore(text, index, &end);
  if (word < 0) return false;
  const std::string_view name(text + word, static_cast<size_t>(end - word));
  if (!MacroLikeWord(name)) return false;
  int first = 0;
  while (first < word && IsBlankTab(text[first])) first++;
  if (first < word || text == G->prev_func_name) {
    return TrailingMacro(std::string_view(text, static_cast<size_t>(index)),
                         static_cast<size_t>(word), name);
  }
  const char* prev = G->prev_func_name;
  const char* comment = strstr(prev, "//");
  std::string head(prev, comment ? static_cast<size_t>(comment - prev) : strnlen(prev, kMaxText));
  while (!head.empty() && (head.back() == '\n' || head.back() == '\r')) head.pop_back();
  head += ' ';
  const size_t at = head.size() + static_cast<size_t>(word);
  head.append(text, static_cast<size_t>(index));
  return TrailingMacro(head, at, name);
}

// Whether the '(' at `pos` follows a name that is no macro's, right after
// the ')' of a candidate named like a macro (`ATTR(x) name(`).
bool NameAfterAttributeMacro(const char* line, int pos, const char* candidate) {
  const char* last = strrchr(candidate, ':');
  if (!MacroLikeWord(last ? last + 1 : candidate)) return false;
  int end = 0;
  const int word = WordBefore(line, pos, &end);
  if (word < 0 || MacroLikeWord(std::string_view(line + word, static_cast<size_t>(end - word)))) {
    return false;
  }
  int i = word - 1;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  return i >= 0 && line[i] == ')';
}

// Whether the list that opens at the '(' at `pos` is followed at once by
// another on its line: not for a function-pointer declarator (`(*f)(`,
// `(&r)[`) nor for `operator()`.
bool ListBeforeList(const char* line, int pos) {
  const char first = NextChar(line + pos);
  if (first == '*' || first == '&' || first == '^') return false;
  int end = 0;
  const int word = WordBefore(line, pos, &end);
  if (word >= 0 && end - word == 8 && strncmp(line + word, "operator", 8) == 0) return false;
  int depth = 0;
  for (int i = pos; line[i] && line[i] != '\n'; i++) {
    if (line[i] == '(') depth++;
    if (line[i] == ')' && --depth == 0) return NextChar(line + i) == '(';
  }
  return false;
}

// Whether the '(' at `pos` follows `new X` or `new X<T>`: an object is made,
// nothing is declared.
bool AfterNewWord(const char* line, int pos) {
  int i = pos - 1;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  if (i >= 0 && line[i] == '>') {
    int depth = 0;
    for (; i >= 0; i--) {
      if (line[i] == '>') depth++;
      if (line[i] == '<' && --depth == 0) break;
    }
    i--;
  }
  while (i >= 0 && IsBlankTab(line[i])) i--;
  const int name_end = i;
  while (i >= 0 && (IsIdentChar(line[i]) || line[i] == '.' || line[i] == ':')) i--;
  if (i == name_end) return false;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  return i >= 2 && strncmp(line + i - 2, "new", 3) == 0 && (i == 2 || !IsIdentChar(line[i - 3]));
}

// Whether the line's first word opens an aggregate (`struct s {`).
bool AggregateLine(const char* line) {
  static constexpr const char* kWords[] = {"struct", "union", "enum", "class", "typedef"};
  while (IsBlankTab(*line)) line++;
  const char* end = line;
  while (IsIdentChar(*end)) end++;
  const size_t n = static_cast<size_t>(end - line);
  for (const char* w : kWords) {
    if (strlen(w) == n && strncmp(line, w, n) == 0) return true;
  }
  return false;
}

// A K&R parameter list: only bare names separated by commas, `(a, b)`.
bool BareNameList(const char* params) {
  static constexpr const char* kTypeWords[] = {
      "void",   "char",     "short",  "int",    "long",  "float", "double",  "signed",
      "unsigned", "const",  "volatile", "struct", "union", "enum", "register"};
  const char* p = strchr(params, '(');
  if (!p) return false;
  p++;
  int names = 0;
  for (;;) {
    while (IsBlankTab(*p)) p++;
    const char* word = p;
    if (!IsIdentChar(*p) || (*p >= '0' && *p <= '9')) return false;
    while (IsIdentChar(*p)) p++;
    const size_t n = static_cast<size_t>(p - word);
    while (IsBlankTab(*p)) p++;
    if (*p != ')' && *p != ',') return false;
    for (const char* w : kTypeWords) {
      if (strlen(w) == n && strncmp(word, w, n) == 0) return false;
    }
    names++;
    if (*p == ')') return true;
    p++;
  }
}

// Copies at most 2,047 characters of `src` into the 2,048-byte `dest`.
void SetText(char* dest, const char* src) {
  const size_t n = strnlen(src, kMaxText);
  memmove(dest, src, n);
  dest[n] = '\0';
}

// ---- Names ----

// The first occurrence of `word` in `text` as a whole word, or null.
const char* FindWord(const char* text, const char* word) {
  const size_t n = strlen(word);
  if (n == 0) return nullptr;
  for (const char* p = strstr(text, word); p; p = strstr(p + 1, word)) {
    const bool before = p == text || !IsIdentChar(p[-1]);
    const bool after = !IsIdentChar(p[n]);
    if (before && after) return p;
  }
  return nullptr;
}

// The word `operator` in the text, or null; in Java and C# only before the
// text's first '('.
const char* FindOperator(const char* text, const GlobalData* G) {
  const char* op = FindWord(text, "operator");
  if (!op || !G->lang->dotted_classes) return op;
  const char* paren = strchr(text, '(');
  return paren && paren < op ? nullptr : op;
}

// Skips a block comment that opens at p ("/*"); returns the character after
// its close, or null when it does not close.
const char* SkipComment(const char* p) {
  const char* close = strstr(p + 2, "*/");
  return close ? close + 2 : nullptr;
}

// Collects a name backwards from column i (inclusive) up to a blank, tab,
// '(', '*', '&' or the start of the text: template arguments are taken whole
// without their blanks, and blanks around "::" are passed over. `out` holds
// 2,048 bytes.
void CollectBackward(const char* text, int i, char* out) {
  char rev[kLineBufferSize];
  size_t n = 0;
  while (i >= 0 && n < kMaxText) {
    const char c = text[i];
    if (c == '>') {
      int depth = 0;
      while (i >= 0 && n < kMaxText) {
        const char d = text[i--];
        if (d == '>') {
          depth++;
        } else if (d == '<') {
          depth--;
        }
        if (!IsBlankTab(d)) rev[n++] = d;
        if (depth == 0) break;
      }
      continue;
    }
    if (IsBlankTab(c)) {
      int j = i;
      while (j >= 0 && IsBlankTab(text[j])) j--;
      if (j < 0) break;
      const bool colons_before = j >= 1 && text[j] == ':' && text[j - 1] == ':';
      const bool after_colons = n > 0 && rev[n - 1] == ':';
      if (colons_before || (after_colons && (IsIdentChar(text[j]) || text[j] == '>'))) {
        i = j;
        continue;
      }
      break;
    }
    if (c == '(' || c == '*' || c == '&') break;
    rev[n++] = c;
    i--;
  }
  for (size_t k = 0; k < n; k++) out[k] = rev[n - 1 - k];
  out[n] = '\0';
}

// The ordinary name before the '(' at `index`: blanks, tabs, ')', line ends
// and a block comment are passed over first.
void OrdinaryName(const char* text, int index, char* out) {
  int i = index - 1;
  for (;;) {
    while (i >= 0 && (IsBlankTab(text[i]) || text[i] == ')' || text[i] == '\r' ||
                      text[i] == '\n')) {
      i--;
    }
    if (i >= 1 && text[i] == '/' && text[i - 1] == '*') {
      int k = i - 2;
      while (k >= 1 && !(text[k - 1] == '/' && text[k] == '*')) k--;
      if (k < 1) break;
      i = k - 2;
      continue;
    }
    break;
  }
  CollectBackward(text, i, out);
}

// Passes over blanks, tabs and closed block comments; `blank` tells whether
// a blank or tab was passed.
const char* SkipBlanksAndComments(const char* p, bool* blank) {
  for (;;) {
    if (IsBlankTab(*p)) {
      *blank = true;
      p++;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* after = SkipComment(p);
      if (!after) return p + strlen(p);
      p = after;
    } else {
      return p;
    }
  }
}

// An operator's name: the qualifier before "::operator", then the operator
// with at most one blank after the word; "operator()" is written
// "operator ()".
void OperatorName(const char* text, const char* op, char* out, bool conversions) {
  std::string name;
  int j = static_cast<int>(op - text) - 1;
  while (j >= 0 && IsBlankTab(text[j])) j--;
  if (j >= 1 && text[j] == ':' && text[j - 1] == ':') {
    int k = j - 2;
    while (k >= 0 && IsBlankTab(text[k])) k--;
    char qualifier[kLineBufferSize];
    CollectBackward(text, k, qualifier);
    if (qualifier[0]) {
      name = qualifier;
      name += "::";
    }
  }
  name += "operator";
  bool blank = false;
  const char* p = SkipBlanksAndComments(op + 8, &blank);
  if (*p == '(') {
    bool unused = false;
    if (*SkipBlanksAndComments(p + 1, &unused) == ')') name += " ()";
    SetText(out, name.c_str());
    return;
  }
  if (blank) name += ' ';
  // A conversion to a type with template arguments (`operator
  // std::function<R(Args...)>`) takes them whole.
  const bool conversion = conversions && (IsIdentChar(*p) || *p == ':');
  int angle = 0;
  while (*p && (*p != '(' || angle > 0) && *p != '\n' && *p != '\r') {
    bool unused = false;
    const char* q = SkipBlanksAndComments(p, &unused);
    if (q != p) {
      p = q;
      continue;
    }
    if (conversion && *p == '<') angle++;
    if (conversion && *p == '>' && angle > 0) angle--;
    name += *p++;
  }
  SetText(out, name.c_str());
}

// The name that ends before the '(' at `index`; false when nothing is taken
// (a function-pointer form with no second parenthesis).
bool ExtractName(const char* text, int index, char* out, const GlobalData* G) {
  out[0] = '\0';
  const char* op = G->lang->operator_overloads ? FindOperator(text, G) : nullptr;
  if (op && op < text + index) {
    OperatorName(text, op, out, !G->lang->dotted_classes);
    return true;
  }
  if (text[index] == '(' && NextChar(text + index) == '*') {
    const char* next = strchr(text + index + 1, '(');
    if (!next) return false;
    index = static_cast<int>(next - text);
  }
  OrdinaryName(text, index, out);
  return true;
}

// Whether `name` is the first word of the text.
bool IsFirstWord(const char* text, const char* name) {
  const char* p = text;
  while (IsBlankTab(*p)) p++;
  const char* start = p;
  while (IsIdentChar(*p)) p++;
  const size_t n = static_cast<size_t>(p - start);
  return strlen(name) == n && strncmp(start, name, n) == 0;
}

// A pending candidate that turns out to be no function: nothing of its state
// outlives it (its name stays readable).
void EndCandidate(GlobalData* G) {
  G->funcname_flag = G->funcname_seen = 0;
  G->non_ansi_params = G->instantiate_colon_flag = G->init_brace_depth = 0;
  G->upper_case_name = G->first_word_name = 0;
}

// A candidate that is no function: its name, parameters and template dropped.
void DropCandidate(GlobalData* G) {
  EndCandidate(G);
  G->func_template_flag = 0;
  G->func_name[0] = G->func_params[0] = G->func_template[0] = '\0';
}

void DebugRefusedType(GlobalData* G) {
  if (!G->set->debug_flag) return;
  fprintf(gTVKOUT,
          "*** Debug:\n  Warning: Line No. %d\n           Function name is a system type - %s\n"
          "           This may occur if a macro name is equivalent\n"
          "           to a function name.  Functional analysis has\n"
          "           been skipped by TVK.\n\n",
          G->line_no, G->func_name);
}

// Removes the bracketed attribute lists inside a name's angle brackets.
void DropTypeParameterAttributes(char* name) {
  char* w = name;
  int angle = 0;
  int bracket = 0;
  for (const char* r = name; *r; ++r) {
    if (*r == '<') angle++;
    if (*r == '>' && angle > 0) angle--;
    if (angle > 0 && *r == '[') bracket++;
    if (bracket == 0) *w++ = *r;
    if (*r == ']' && bracket > 0) bracket--;
  }
  *w = '\0';
}

// Reads the name before the '(' at `index` and starts the candidate when the
// name is acceptable. Returns true when this call started it (a name found in
// front of a macro is started by the inner call).
bool TakeCandidate(const char* text, int index, GlobalData* G) {
  G->func_name[0] = G->func_params[0] = '\0';
  G->params_over_commas = -1;
  if (!ExtractName(text, index, G->func_name, G)) return false;
  // A comment glued to a Java or C# name (`Map/*<A,B>*/resolveAll(`) is no
  // part of it.
  if (G->lang->dotted_classes) {
    if (const char* slash = strrchr(G->func_name, '/')) SetText(G->func_name, slash + 1);
  }
  if (G->set->debug_flag) fprintf(gTVKOUT, "*** Debug: GetFunction: %s\n", G->func_name);
  const bool has_operator = G->lang->operator_overloads && FindWord(text, "operator");
  if (!ValFunctionName(G, has_operator)) return false;
  // An empty name names no function.
  if (G->func_name[0] == '\0') return false;
  // A macro after a variable's name (`T* v ABSL_GUARDED_BY(mu){nullptr};`)
  // names no function.
  if (G->lang->template_casts && AfterDeclaratorName(text, index, G)) {
    DropCandidate(G);
    return false;
  }
  // The attributes of a C# method's type parameters are no part of its name
  // (`Add<T, [Attr(x)] TH>` is `Add<T,TH>`).
  if (G->lang->method_type_params) DropTypeParameterAttributes(G->func_name);
  // A C# name holding '[' is an indexer's, unless an operator converts to an
  // array (`explicit operator byte[]?(JToken? value)`).
  if ((!G->assignment_flag && IsRefusedName(G->func_name, G)) ||
      (G->lang->indexers && strchr(G->func_name, '[') && !strstr(G->func_name, "operator"))) {
    if (IsRefusedName(G->func_name, G)) DebugRefusedType(G);
    G->funcname_flag = G->funcname_seen = 0;
    G->func_name[0] = G->func_params[0] = '\0';
    return false;
  }
  // A function-like macro's name refuses only a bare invocation with a body
  // (`DEFINE_X(a) {`); a definition with a return type stands, whatever
  // #define of its name another file or another branch holds. The names of
  // the macro file refuse it in every case.
  const bool refused = TypedName(text, index, G) ? is_configured_macro(G->func_name, G)
                                                 : is_function_macro(G->func_name, G);
  if (refused) {
    const char* at = FindWord(text, G->func_name);
    const char* after = at ? at + strlen(G->func_name) : nullptr;
    while (after && IsBlankTab(*after)) after++;
    const bool called = after && *after == '(';
    if (!called && at && at > text && !G->catch_flag) {
      // The function's name stands in front of the macro.
      const bool started = TakeCandidate(text, static_cast<int>(at - text), G);
      if (G->lang->analysed && text[index] == '(') SetParams(text + index, G);
      return started;
    }
    DropCandidate(G);
    return false;
  }
  G->first_word_name = IsFirstWord(text, G->func_name);
  G->upper_case_name = G->first_word_name && IsUpperCase(G->func_name);
  G->non_ansi_params = G->instantiate_colon_flag = G->init_brace_depth = 0;
  G->funcname_flag = 1;
  G->funcname_seen = 1;
  G->func_no_params = 0;
  G->func_params_count = 0;
  G->func_returns = 0;
  // A template is the function's only when it is attached at its own '('.
  G->func_template_flag = 0;
  G->func_template[0] = '\0';
  return true;
}

// Qualifies a new candidate's name by its namespace or package, or by the
// Java enum whose body holds it.
void QualifyByNamespace(GlobalData* G) {
  if (G->lang->enum_bodies) {
    if (const char* e = EnclosingEnum(G, false)) {
      SetText(G->func_name, (std::string(e) + G->lang->class_sep + G->func_name).c_str());
      return;
    }
  }
  if (!G->namespace_flag || !isfirstchar(static_cast<unsigned char>(G->namespace_name[0]))) return;
  const char* ns_sep = G->lang->namespace_sep;
  const char* class_sep = G->lang->class_sep;
  std::string name = G->func_name;
  // A conversion's type after the word operator (`operator std::string`)
  // qualifies nothing.
  const char* op = G->lang->dotted_classes ? nullptr : FindWord(G->func_name, "operator");
  const size_t colon = name.find(':');
  if (colon != std::string::npos && (!op || colon < static_cast<size_t>(op - G->func_name))) {
    if (name.compare(0, colon, G->namespace_name) == 0) return;
    name = std::string(G->namespace_name) + ns_sep + name;
  } else if (G->class_flag && isfirstchar(static_cast<unsigned char>(G->class_name[0]))) {
    name = std::string(G->class_name) + class_sep + name;
  } else {
    name = std::string(G->namespace_name) + ns_sep + name;
  }
  SetText(G->func_name, name.c_str());
}

// Qualifies a candidate's name by the class whose body is open.
void QualifyByClass(GlobalData* G) {
  if (!G->class_flag || !G->lang->member_functions) return;
  if (G->lang->enum_bodies && EnclosingEnum(G, false)) return;  // named with its enum
  const char* sep = G->lang->class_sep;
  // In C++ the qualifier stands before the word operator (a conversion's
  // type, `operator std::string`, qualifies nothing).
  const char* op = G->lang->dotted_classes ? nullptr : FindWord(G->func_name, "operator");
  const std::string_view head(G->func_name, op ? static_cast<size_t>(op - G->func_name)
                                               : strnlen(G->func_name, kMaxText));
  if (head.find(sep) != std::string_view::npos) {
    // A C# explicit interface implementation, `I.M`, is the class's own.
    const size_t n = strlen(G->class_name);
    if (!G->lang->explicit_interface_members || !n ||
        (strncmp(G->func_name, G->class_name, n) == 0 && G->func_name[n] == '.')) {
      return;
    }
  }
  std::string name = G->class_name;
  name += sep;
  name += G->func_name;
  SetText(G->func_name, name.c_str());
}

// ---- Function-level notices ----

std::string HtmlHead(int n, GlobalData* G) {
  return StrPrintf("\n    <font color=\"%s\"><b>Notice</b></font> #%d: ",
                   HTML_esc(G->set->html_notice_color, true).c_str(), n);
}

// A notice that carries the line: "Notice #n: Line %d: body" and its
// reordered form "Line %d: Notice #n: body"; the HTML form carries no line.
// `bodies` gives the text body and the HTML body.
template <typename Bodies>
void RaiseLinedNotice(int n, GlobalData* G, Bodies&& bodies) {
  RaiseNoticeBuilt(n, G->line_no, G, [&] {
    const std::pair<std::string, std::string> b = bodies();
    return LongForms{StrPrintf("\n    Notice #%d: Line %d: ", n, G->line_no) + b.first,
                     StrPrintf("\n    Line %d: Notice #%d: ", G->line_no, n) + b.first,
                     HtmlHead(n, G) + b.second};
  });
}

// A notice without a line, the same in its plain and reordered forms.
template <typename Build>
void RaisePlainNotice(int n, GlobalData* G, Build&& build) {
  RaiseNoticeBuilt(n, G->line_no, G, [&] {
    const std::pair<std::string, std::string> b = build();
    return LongForms{b.first, b.first, b.second};
  });
}

constexpr char kUnbalancedTail[] =
    " are not balanced.\n"
    "           The compiler should have caught this error.\n"
    "           This notice may indicate dead code within the\n"
    "           source commented out through a #define construct\n";

void NoticeNameLength(GlobalData* G) {
  const char* name = G->func_name;
  if (const char* last = strrchr(name, G->lang->class_sep[0])) name = last + 1;
  size_t length = strlen(name);
  if (G->lang->method_type_params) {
    if (const char* angle = strchr(name, '<')) length = static_cast<size_t>(angle - name);
  }
  if (length <= static_cast<size_t>(G->set->max_function_name_length < 0 ? 0 : G->set->max_function_name_length)) {
    return;
  }
  RaiseLinedNotice(2, G, [&] {
    std::string wrapped;
    AdjNameLength(std::string(name, length).c_str(), wrapped, 62, 12, G);
    const std::string shown = ShownText(wrapped, G);
    const std::string tail =
        StrPrintf(" characters is greater than %d characters in length.\n"
                  "           This can be a portability and/or maintenance issue.\n",
                  G->set->max_function_name_length);
    const int n = static_cast<int>(length);
    return std::make_pair(
        "The function name:\n           " + shown + StrPrintf("\n           of %d", n) + tail,
        "The function name:\n           <b>" + shown +
            StrPrintf("</b>\n           of <b>%d</b>", n) + tail);
  });
}

void NoticeUnbalanced(int n, const char* what, const char* html_what, GlobalData* G) {
  RaiseLinedNotice(n, G, [&] {
    return std::make_pair(std::string(what) + kUnbalancedTail,
                          std::string(html_what) + kUnbalancedTail);
  });
}

// Notice 12 at a function's end is counted and written only with notices on,
// outside totals-only mode and outside CSV and XML output; a skip-notices
// region does not stop it.
void NoticeParenBalance(GlobalData* G) {
  if (!G->set->notices_flag || G->set->totals_flag || G->set->csv_flag || G->set->xml_flag) return;
  const int skip = G->skip_quality_flag;
  G->skip_quality_flag = 0;
  NoticeUnbalanced(12, "Parenthesis, ()", "Parenthesis, <b>()</b>", G);
  G->skip_quality_flag = skip;
}

void NoticeCaseBreak(GlobalData* G) {
  const bool with_default = G->set->default_in_case_break != 0;
  const int cases = G->local_case + (with_default ? G->local_default : 0);
  if (cases <= G->local_break + G->fall_through) return;
  RaisePlainNotice(14, G, [&] {
    // The HTML form's third line has one blank less before "Total".
    auto third_line = [&](int blanks) {
      return with_default
                 ? StrPrintf("           case : %-4d  default: %-4d%*sTotal %-4d\n", G->local_case,
                             G->local_default, blanks, "", G->local_case + G->local_default)
                 : StrPrintf("           case : %-4d%*sTotal %-4d\n", G->local_case,
                             blanks + 15, "", G->local_case);
    };
    const std::string rest =
        StrPrintf("           break: %-4d  fall through comment: %-4d  Total %-4d\n",
                  G->local_break, G->fall_through, G->local_break + G->fall_through) +
        "           This condition can occur when sequential case statements are used.\n"
        "           Check this function to insure no erroneous behavior will occur\n"
        "           by an unexpected fall through to the next case statement.\n"
        "           You may indicate to TVK that a 'case' statement is designed\n"
        "           to fall through by using a comment with these words\n";
    return std::make_pair(
        "\n    Notice #14: All 'case/default' conditions do not have a matching\n"
        "           'break', or 'fall through' comments.\n" +
            third_line(15) + rest,
        HtmlHead(14, G) +
            "All '<b>case/default</b>' conditions do not have a matching\n"
            "           '<b>break</b>', or '<b>fall through</b>' comments.\n" +
            third_line(14) + rest);
  });
}

// Notices 17, 46 and 16: "Function <what>, <measured> <verb> less than <limit>."
void NoticePercent(int n, const char* what, const char* verb, float measured, float limit,
                   GlobalData* G) {
  RaisePlainNotice(n, G, [&] {
    const double m = measured;
    const double l = limit;
    return std::make_pair(
        StrPrintf("\n    Notice #%d: Function %s, %.1f%% %s less than %.1f%%.\n", n, what, m,
                  verb, l),
        HtmlHead(n, G) +
            StrPrintf("Function %s, <b>%.1f%%</b> %s less than <b>%.1f%%</b>.\n", what, m, verb,
                      l));
  });
}

void NoticeEloc(GlobalData* G) {
  RaisePlainNotice(18, G, [&] {
    return std::make_pair(
        StrPrintf("\n    Notice #18: Effective Lines of Code, eLOC, in this function\n"
                  "           exceed the specified standard of %d lines.\n",
                  G->set->max_function_eloc),
        HtmlHead(18, G) +
            StrPrintf("Effective Lines of Code, <b>eLOC</b>, in this function\n"
                      "           exceed the specified standard of <b>%d</b> lines.\n",
                      G->set->max_function_eloc));
  });
}

// ---- Body begin and end ----

// A '{' that opens no function: the block of `extern "C"` (or one just after
// a line naming __cplusplus).
bool LinkageBlock(const LineCursor& L, const GlobalData* G) {
  return strstr(G->prev_func_name, "__cplusplus") || strstr(L.line, "extern \"C\"") ||
         strstr(G->prev_func_name, "extern \"C\"");
}

// A function's heading; its template, the inline keyword and a pending
// instantiation colon are used once, by the heading written for it.
void FunctionHeading(GlobalData* G) {
  ParseOut().function_heading(G);
  if (G->func_template_flag) {
    G->func_template[0] = '\0';
    G->func_template_flag = 0;
  }
  G->instantiate_colon_flag = 0;
  G->inline_flag = 0;
}

void BeginFunction(GlobalData* G) {
  FormatTemplateLine(G->func_name);
  packParams(G->func_params, G->func_name, G);
  G->func_params_count = countParams(G->func_params) + ParamsLeftOut(G);
  if (G->class_flag && G->method_decl_pending) {
    G->method_decl_pending = 0;
    G->method_counted = 1;
    ClassMethod(G);
  }
  G->funcname_seen = G->params_continue = 0;
  if (G->set->function_flag || G->set->list_functions_flag || G->set->template_id_flag) {
    G->func_begin_line = G->line_no;
    if (G->set->notices_flag && !G->set->list_functions_flag) {
      ParseOut().function_begin(G);
    } else if (G->set->list_functions_flag || G->set->template_id_flag) {
      FunctionHeading(G);
    }
  }
  if (G->comment_run == 0) EmitNoComment(51, "function", G);
  G->function_begin_count += 1;
  G->comment_before_decl = 0;
  G->func_start_loc = G->loc_count;
  G->func_start_comments = I32(G->comment_count - G->comment_run);
  G->func_start_blanks = I32(G->blank_count);
  G->func_start_noneff = G->paren_lines + G->brace_lines;
  G->func_start_white = G->white_count;
  G->func_start_chars = G->char_count;
  G->comment_run = 0;
  ClearFunctionCounters(G);
  G->func_returns = 0;
  G->virtual_on_line = 0;
  G->function_scope = 1;
  G->func_body_open = 1;
}

// The state a function leaves behind when it ends.
void EndResets(GlobalData* G) {
  G->enum_state = G->typedef_flag = G->static_block = G->static_brace_next = 0;
  G->preproc_flag = G->error_directive = G->region_flag = G->non_ansi_params = 0;
  G->function_scope = G->funcname_flag = G->directive_decl = 0;
  G->notice22_kind = G->notice22_line_start = G->notice22_paren = 0;
  G->new_on_line = G->instantiate_colon_flag = G->fall_through = G->comment_run = 0;
  G->method_counted = G->method_decl_pending = G->member_init_pending = 0;
  G->func_body_open = 0;
  G->first_word_name = G->init_brace_depth = 0;
  G->local_paren = 0;  // the body's parentheses were its own
  G->first_line_flag = 1;
}

// Figures of the function that ends.
struct FunctionFigures {
  int32_t loc, eloc, lloc, comments, blanks, lines, cyclo;
  float white_pct, blank_pct;
};

FunctionFigures Measure(GlobalData* G) {
  FunctionFigures f{};
  int64_t loc = G->loc_count + 1 - G->func_start_loc;
  const int64_t lloc = G->local_semicolon - G->local_for_header;
  const int64_t blanks = G->blank_count - G->func_start_blanks;
  const int64_t eloc = loc - (G->paren_lines + G->brace_lines - G->func_start_noneff);
  const int64_t comments = G->comment_count - G->func_start_comments;
  // A function that begins and ends on one line measures that whole line.
  const bool one_line = G->func_begin_line == G->line_no;
  const int64_t chars = G->char_count - (one_line ? G->line_start_chars : G->func_start_chars);
  const int64_t white = G->white_count - (one_line ? G->line_start_white : G->func_start_white);
  f.white_pct = chars > 0 ? static_cast<float>(white) / static_cast<float>(chars) * 100.0f
                          : 0.0f;
  if (blanks + comments + loc == 0) loc = 1;
  f.blank_pct = blanks > 0 ? static_cast<float>(blanks) /
                                 static_cast<float>(blanks + comments + loc) * 100.0f
                           : 0.0f;
  f.loc = I32(loc);
  f.eloc = I32(eloc);
  f.lloc = I32(lloc);
  f.comments = I32(comments);
  f.blanks = I32(blanks);
  f.lines = G->line_no + 1 - G->func_begin_line;
  return f;
}

void FunctionNotices(const FunctionFigures& f, GlobalData* G) {
  NoticeNameLength(G);
  if (G->non_ansi_params) {
    RaiseLinedNotice(10, G, [] {
      return std::make_pair(std::string("Identified a Non-ANSI function prototype\n"
                                        "           Function parameters will not be type checked.\n"),
                            std::string("Identified a <b>Non-ANSI</b> function prototype.  Function\n"
                                        "           parameters will not be type checked.\n"));
    });
  }
  if (G->bracket_depth != 0) NoticeUnbalanced(11, "Brackets, [ ]", "Brackets, <b>[ ]</b>", G);
  if (G->local_paren != 0) NoticeParenBalance(G);
  if (G->local_switch > G->local_default) {
    RaiseLinedNotice(13, G, [] {
      const char* rest =
          "           statements.  This could cause unexpected behavior if the\n"
          "           'switch' statement is not met by a 'case' statement.\n";
      return std::make_pair(
          std::string("All 'switch' statements do not have a matching 'default'\n") + rest,
          std::string("All '<b>switch</b>' statements do not have a matching '<b>default</b>'\n") +
              rest);
    });
  }
  NoticeCaseBreak(G);
  if (f.loc > G->set->min_function_loc_content) {
    if (f.loc + f.comments > 0) {
      const float pct =
          static_cast<float>(f.comments) / static_cast<float>(f.loc + f.comments) * 100.0f;
      if (pct < G->set->min_function_comment_pct) {
        NoticePercent(17, "comments", "are", pct, G->set->min_function_comment_pct, G);
      }
    }
    if (f.blank_pct < G->set->min_function_blank_pct) {
      NoticePercent(46, "blank line percent", "is", f.blank_pct, G->set->min_function_blank_pct, G);
    }
    if (f.white_pct < G->set->min_function_whitespace_pct) {
      NoticePercent(16, "white space", "is", f.white_pct, G->set->min_function_whitespace_pct, G);
    }
  }
  if (f.eloc > G->set->max_function_eloc) NoticeEloc(G);
}

// The file's figures over its functions and the limits of notices 27, 29,
// 49, 48 and 28; returns the cyclomatic complexity.
int32_t FileFigures(const FunctionFigures& f, GlobalData* G) {
  G->func_sums[0] += f.loc;
  G->func_sums[1] += f.eloc;
  G->func_sums[2] += f.lloc;
  G->func_sums[3] += f.comments;
  if (G->func_params_count >= G->file_params_max) G->file_params_max = G->func_params_count;
  if (G->func_returns >= G->file_returns_max) G->file_returns_max = G->func_returns;
  if (G->func_returns > G->set->max_return_points) Notice_Return_Limit(G->func_returns, G);
  if (G->func_params_count > G->set->max_interface_complexity) {
    Notice_Interface_Limit(G->func_params_count, G);
  }
  if (G->func_params_count <= 0 && !G->func_no_params) Notice_FuncNoParams(G);
  if (f.lloc <= G->set->min_function_lloc) Notice_MinFuncLloc(f.lloc, G);
  const int32_t cyclo = GetCycloComplexity(G);
  if (cyclo > G->set->max_cyclomatic) Notice_Logical_Limit(cyclo, G);
  G->file_cyclo_sum += cyclo;
  if (G->file_cyclo_max <= 0 || G->file_cyclo_max < cyclo) G->file_cyclo_max = cyclo;
  G->file_returns_sum += G->func_returns;
  G->file_params_sum += G->func_params_count;
  const int64_t complexity = static_cast<int64_t>(cyclo) + G->func_params_count + G->func_returns;
  if (G->file_complexity_max <= 0 || G->file_complexity_max < complexity) {
    G->file_complexity_max = complexity;
  }
  return cyclo;
}

// The fields of a function's record: its name, parameters, template header,
// file and line, and the figures v (parameters, LOC, eLOC, lLOC, comments,
// blanks, lines, cyclomatic complexity, returns).
NodeFields FunctionRecordFields(const char* name, const char* params, const char* templ,
                                const char* file, int32_t line, const int32_t* v) {
  return {.name = name, .parameters = params, .template_text = templ, .file = file,
          .line = line, .params = v[0], .loc = v[1], .eloc = v[2], .lloc = v[3],
          .comments = v[4], .blanks = v[5], .lines = v[6], .cyclo = v[7], .returns = v[8]};
}

void EndFunction(LineCursor&, GlobalData* G) {
  if (G->set->debug_flag) fprintf(gTVKOUT, "*** Debug: Closing Function: %s at }\n", G->func_name);
  if (G->func_returns == 0) G->func_returns = 1;
  FunctionFigures f = Measure(G);
  FunctionNotices(f, G);
  f.cyclo = FileFigures(f, G);

  G->func_end_line = G->line_no;
  const bool qualified = strstr(G->func_name, "::") || (G->class_flag && strchr(G->func_name, '.'));
  if (qualified) {
    if (G->class_flag) {
      Add_Func2Class(0, 0, 0, 0, 0, 0, f.cyclo, G->func_params_count, G->func_returns, G);
    } else {
      Add_Func2Class(f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, f.cyclo,
                     G->func_params_count, G->func_returns, G);
    }
  }
  const int32_t v[9] = {G->func_params_count, f.loc, f.eloc, f.lloc, f.comments, f.blanks,
                        f.lines, f.cyclo, G->func_returns};
  const char* templ = G->func_template_flag ? G->func_template : nullptr;
  {
    // The parse makes the record; the commit places it. The journal's room
    // first (a journal that cannot grow throws), so that the record is
    // owned from the moment it is made.
    RecordJournal& j = Journal(G);
    const char* file = G->file_rec && G->file_rec->name ? G->file_rec->name : "";
    j.Room();
    OwnedNode node(
        NewListNode(FunctionRecordFields(G->func_name, G->func_params, templ, file, G->line_no, v)));
    if (!node) j.failed = 1;
    j.Add(G->line_no, FunctionRecord{std::move(node)});
  }
  G->function_count += 1;
  if (!G->set->list_functions_flag && !G->set->class_methods_flag) {
    if (G->set->notices_flag) {
      ParseOut().function_end(G);
    } else {
      FunctionHeading(G);
    }
    if (!G->set->function_forced_flag) {
      ParseOut().function_figures(f.loc, f.eloc, f.lloc, f.comments, f.lines, G);
    }
  }
  if (f.loc > G->func_loc_max) G->func_loc_max = f.loc;
  if (f.eloc > G->func_eloc_max) G->func_eloc_max = f.eloc;
  if (f.lloc > G->func_lloc_max) G->func_lloc_max = f.lloc;
  EndResets(G);
  G->func_template_flag = 0;
  G->func_template[0] = '\0';
}

}  // namespace

void ClearFunctionCounters(GlobalData* G) {
  G->bracket_depth = G->local_paren = 0;
  G->local_switch = G->local_default = G->local_case = G->local_break = G->local_while = 0;
  G->local_if = G->local_else = G->local_question = G->local_or = G->local_and = 0;
  G->local_for = G->local_semicolon = G->local_comparisons = G->local_goto = 0;
  G->local_logic_ops = G->local_for_header = 0;
}

// ---- Names ----

namespace {

// Java and C# names hold letters of any script (the bytes of UTF-8 above
// 127), `$`, and Unicode escapes (`caf\u00e9`).
bool JavaNameChar(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  return c >= 128 || c == '$' || (c == '\\' && p[1] == 'u');
}

}  // namespace

void EndFunctionCandidate(GlobalData* G) { EndCandidate(G); }

int ValFunctionName(GlobalData* G, bool has_operator) {
  char* name = G->func_name;
  size_t n = strnlen(name, kMaxText);
  while (n > 0 && (IsBlankTab(name[n - 1]) || name[n - 1] == '\r' || name[n - 1] == '\n')) n--;
  name[n] = '\0';
  int ok = 1;
  if (has_operator && G->lang->operator_overloads) {
    const char c = name[0];
    ok = c == '\0' || isfirstchar(static_cast<unsigned char>(c)) || c == ':';
  } else {
    // Template arguments are taken as they stand (foo<int,char>).
    const bool angles = G->lang->operator_overloads;
    const bool dots = G->lang->explicit_interface_members;
    int angle = 0;
    for (const char* p = name; *p; ++p) {
      const char c = *p;
      if (angles && c == '<') {
        angle++;
      } else if (angles && c == '>') {
        if (angle > 0) angle--;
      } else if (!(IsIdentChar(c) || c == '~' || (angles && (c == ':' || angle > 0)) ||
                   (dots && c == '.') || (G->lang->dotted_classes && JavaNameChar(p)))) {
        ok = 0;
        break;
      }
    }
  }
  if (G->set->debug_flag) fprintf(gTVKOUT, "*** Debug: ValFunctionName: %d - %s\n\n", ok, name);
  return ok;
}

void ReadFunctionName(const char* text, int index, char* out, GlobalData* G) {
  out[0] = '\0';
  if (!text) return;
  const int len = static_cast<int>(strnlen(text, kMaxText));
  if (index > len) index = len;
  if (index < 0) index = 0;
  if (!ExtractName(text, index, out, G)) return;
  size_t n = strlen(out);
  while (n > 0 && (IsBlankTab(out[n - 1]) || out[n - 1] == '\r' || out[n - 1] == '\n')) n--;
  out[n] = '\0';
}

void DropFunctionCandidate(GlobalData* G) { DropCandidate(G); }

void GetFunction(const char* text, int index, GlobalData* G) {
  G->upper_case_name = 0;
  G->directive_decl = 0;
  if (!text || G->instantiate_colon_flag) return;
  const int len = static_cast<int>(strnlen(text, kMaxText));
  if (index > len) index = len;
  if (index < 0) index = 0;
  if (TakeCandidate(text, index, G)) QualifyByNamespace(G);
}

// ---- Code characters ----

namespace {

// Words that may stand before a C# member's type.
constexpr const char* kModifierWords[] = {
    "public", "private", "protected", "internal", "static",  "async",    "virtual", "override",
    "abstract", "sealed", "readonly", "unsafe",  "extern",  "new",     "partial",  "ref",
    "volatile", "required", "file",   "const"};

bool IsModifierWord(std::string_view word) {
  for (const char* w : kModifierWords) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace

bool TupleTypeParen(const char* line, int pos, const GlobalData* G) {
  if (!G->lang->cs_literals || line[pos] != '(') return false;
  int i = pos - 1;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  // Inside type arguments: `Task<(bool Ok, string Error)>`, `Dictionary<int, (int, int)>`.
  if (i >= 0 && (line[i] == '<' || line[i] == ',')) return true;
  if (i >= 0 && IsIdentChar(line[i])) {
    int from = i;
    while (from > 0 && IsIdentChar(line[from - 1])) from--;
    if (!IsModifierWord(std::string_view(line + from, static_cast<size_t>(i + 1 - from)))) {
      return false;
    }
    // After a modifier, a parenthesis can only open a type, whatever follows
    // it (`private static (int A, int B)` / `    Split(...)`).
    return true;
  } else if (i >= 0 && line[i] != ']') {
    return false;
  }
  // At the start of a declaration: a type when a name follows its ')'
  // (`(int a, int b) Tup(`, `(int A, int B)? x;`, `(int, int)[] pairs`).
  int depth = 0;
  int j = pos;
  for (; line[j] && line[j] != '\n'; j++) {
    if (line[j] == '(') depth++;
    if (line[j] == ')' && --depth == 0) break;
  }
  if (line[j] != ')') return false;
  j++;
  for (;;) {
    while (IsBlankTab(line[j])) j++;
    if (line[j] == '?') {
      j++;
    } else if (line[j] == '[' && line[j + 1] == ']') {
      j += 2;
    } else {
      break;
    }
  }
  return isfirstchar(static_cast<unsigned char>(line[j])) != 0;
}

bool OperatorNameEquals(const char* line, int pos, const GlobalData* G) {
  if (!G->lang->operator_overloads) return false;
  int i = pos - 1;
  while (i >= 0 && line[i] && strchr("+-*/%^&|<>!=~", line[i])) i--;
  while (i >= 0 && IsBlankTab(line[i])) i--;
  return i >= 7 && line[i] == 'r' && strncmp(line + i - 7, "operator", 8) == 0 &&
         (i == 7 || !IsIdentChar(line[i - 8]));
}

void FunctionOpenParen(LineCursor& L, GlobalData* G) {
  // The parameter list of a record or a primary constructor, and a base's
  // arguments, name no function.
  if (G->class_params || G->initialiser_braces > 0) return;
  // A C# function outside every type and namespace is a local function of
  // the file's top-level statements.
  if (G->lang->cs_literals && !G->class_flag && !G->namespace_flag && G->function_scope <= 0) {
    return;
  }
  const bool outside_body = G->function_scope <= 0;
  // A C# tuple type before a member's name: `public (int a, int b) Tup(int p)`.
  if (outside_body && !G->funcname_flag && TupleTypeParen(L.line, L.pos, G)) return;
  const bool top = outside_body && G->local_paren <= 1;
  // A macro-like candidate (its line's first word, upper case) is dropped at
  // a later '(' that stands outside every other parenthesis, but not in its
  // initialiser list (the constructor of a class `A`).
  if (G->upper_case_name && G->funcname_flag && top && !G->instantiate_colon_flag) {
    DropCandidate(G);
  } else if (G->funcname_flag && top && !G->funcname_seen && !G->func_body_open &&
             !G->instantiate_colon_flag) {
    // A K&R candidate gives way at a function's declarator, which cannot
    // declare its parameters (`static int f(void)`), and so does a first word
    // whose list has closed (an attribute macro with arguments):
    // `__printf(2, 3) void log(...)`.
    if ((G->non_ansi_params || G->first_word_name) && DeclaratorBefore(L.line, L.pos)) {
      EndCandidate(G);
    } else if (G->lang->c_family && G->params_line < G->line_no && MacroLikeWord(G->func_name) &&
               DeclaratorBefore(L.line, L.pos)) {
      // A macro's call without ';' (`static DEF_SCSI_QCMD(queue)`) gives way
      // to a declarator on a later line: `static int execute(...)`.
      EndCandidate(G);
    } else if (G->lang->c_family && NameAfterAttributeMacro(L.line, L.pos, G->func_name)) {
      // An attribute macro with arguments between the type and the name:
      // `int ATTRIBUTE_SECTION(.text.hot) hot_func() {`.
      EndCandidate(G);
    }
  }
  // The arguments of a Java annotation: their '=' assigns nothing (below, at
  // the ')' that closes them).
  if (G->annotation_pending && outside_body && !G->annotation_paren) {
    G->annotation_paren = G->local_paren;
  }
  if (!outside_body || G->open_bracket_count != G->close_bracket_count || G->funcname_flag ||
      G->preproc_flag || G->assignment_flag || G->typedef_flag || G->define_flag ||
      G->template_beg_flag || G->static_block || G->where_clause_flag || G->annotation_pending) {
    return;
  }
  // A name inside another parenthesis names no function (`__attribute__
  // ((format (printf, 3, 4)))`); a pending template header waits for the
  // function's own '('.
  if (G->local_paren > 1) return;
  // A function type inside template arguments (`std::function<void()> f(`)
  // is part of a type: the function's own list comes later.
  if (G->lang->template_casts && InsideTemplateArguments(L.line, L.pos)) return;
  // A list followed at once by another (`FNAME(walk)(args)`, `T (max)()`)
  // holds a macro's argument or a parenthesised name: the function's own
  // list is the next.
  if (G->lang->c_family && ListBeforeList(L.line, L.pos)) return;
  // Enum constants and the methods of their bodies, and the methods of a Java
  // anonymous class, are no functions; nor is `new X(...)`.
  const int64_t depth = G->openbrace_count - G->closebrace_count;
  if ((G->enum_brace_depth > 0 && depth >= G->enum_brace_depth) ||
      (G->anon_brace_depth > 0 && depth >= G->anon_brace_depth) ||
      (G->lang->operator_overloads && G->new_on_line && AfterNewWord(L.line, L.pos))) {
    return;
  }
  // `decltype(auto) key()`, `class alignas(8) X`: the argument of such a word
  // names nothing, and a class head before it stays.
  if (G->lang->c_family && AfterArgumentWord(L.line, L.pos)) return;
  // A name followed by '(' is no class head.
  if (G->struct_keyword || G->class_beg) {
    G->struct_keyword = G->class_beg = G->struct_flag = 0;
    G->class_name[0] = '\0';
  }
  if (!G->set->function_flag) return;
  const char* line = L.line;
  bool taken = false;
  if (L.pos == L.first_col && NextChar(line + L.pos) != '*' && !G->catch_flag) {
    // The name ends the previous code line.
    const int len = static_cast<int>(strnlen(G->prev_func_name, kMaxText));
    const int last = len > 0 && G->prev_func_name[len - 1] == '\n' ? len - 1 : len;
    GetFunction(G->prev_func_name, last, G);
    SetParams(line, G);
    taken = true;
  } else if (!G->catch_flag) {
    GetFunction(line, L.pos, G);
    SetParams(line + L.pos, G);
    taken = true;
  }
  if (taken && G->funcname_flag) QualifyByClass(G);
  AttachFunctionTemplate(G);
}

namespace {

// Whether the first list of a candidate's parameter text has an argument
// that is a literal: a string, a character or a number (`"y"`, `'c'`, `2`,
// `-1`).
bool LiteralArgument(const char* params) {
  const char* p = strchr(params, '(');
  if (!p) return false;
  int depth = 0;
  int angle = 0;           // template arguments open in the list itself
  bool start = false;      // at the start of an argument of the list
  bool assigned = false;   // after the '=' of a default value
  for (; *p; p++) {
    const char c = *p;
    if (c == '(' && ++depth == 1) {
      start = true;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      depth += c != '(';
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) return false;
    } else if (depth == 1 && c == '<') {
      angle++;
    } else if (depth == 1 && c == '>' && angle > 0 && p[-1] != '-') {
      angle--;
    }
    if (depth == 1 && c == ',' && angle == 0) {
      start = true;
      assigned = false;
      continue;
    }
    if (depth == 1 && c == '=') assigned = true;
    // A string or character anywhere in an argument before its default
    // value; one in a default value is passed over whole.
    if (c == '"' || c == '\'') {
      if (!assigned) return true;
      while (p[1] && p[1] != c) p += p[1] == '\\' && p[2] ? 2 : 1;
      if (p[1]) p++;
      continue;
    }
    if (!start || depth != 1 || IsBlankTab(c)) continue;
    const char* digit = c == '-' ? p + 1 : p;
    if (*digit >= '0' && *digit <= '9') return true;
    start = false;
  }
  return false;
}

// The ')' of "operator()" itself: its parameter list is the next one.
bool OwnParenthesesOfCallOperator(const LineCursor& L, const GlobalData* G) {
  const size_t n = strlen(G->func_name);
  if (n < 11 || strcmp(G->func_name + n - 11, "operator ()") != 0) return false;
  int i = L.pos - 1;
  while (i >= 0 && IsBlankTab(L.line[i])) i--;
  if (i < 0 || L.line[i] != '(') return false;
  i--;
  while (i >= 0 && IsBlankTab(L.line[i])) i--;
  return i >= 7 && strncmp(L.line + i - 7, "operator", 8) == 0;
}

}  // namespace

void FunctionCloseParen(LineCursor& L, GlobalData* G) {
  G->catch_flag = 0;
  // The statements of a block lambda in an initialiser end no candidate.
  if (G->function_scope > 0 || G->initialiser_braces > 0) return;
  if (G->annotation_paren && G->local_paren < G->annotation_paren) {
    G->annotation_paren = 0;
    G->assignment_flag = 0;
  }
  if (G->local_paren <= 0) {
    // The parentheses of `operator()` leave its parameter list to come.
    if (G->funcname_flag && G->funcname_seen && OwnParenthesesOfCallOperator(L, G)) return;
    // A list with a literal among its arguments (`DEFINE_THING(x, "y")`)
    // is a macro call's, no parameter list: nothing begins there.
    if (G->funcname_flag && G->funcname_seen && G->lang->c_family &&
        LiteralArgument(G->func_params)) {
      DropCandidate(G);
    }
    if (G->funcname_flag) {
      G->funcname_seen = 0;
      // The '=' of a default argument assigns nothing once the list closes.
      G->assignment_flag = 0;
    }
    if (G->params_continue) {
      if (G->set->function_flag && SingleChar(L.line, ')')) {
        // A ')' alone on its line: taken into the text when it is not yet.
        if (G->line_no > G->params_line) {
          AppendParamsLine(L.line, G);
          G->params_continue = 0;
        }
      } else {
        G->params_continue = 0;
      }
    }
  }
  // A prototype; the declarations of a K&R definition's parameters
  // (`int (*fn)();`) keep it.
  if (G->funcname_flag && !G->non_ansi_params && NextChar(L.line + L.pos) == ';') EndCandidate(G);
}

void FunctionEquals(LineCursor& L, GlobalData* G) {
  if (G->function_scope > 0 || !G->funcname_flag) return;
  const char* line = L.line;
  const int P = L.pos;
  const char before = P > 0 ? line[P - 1] : '\0';
  const bool comparison = line[P + 1] == '=' || before == '=' || before == '!' || before == '<' ||
                          before == '>';
  if (comparison || strchr(G->func_name, '=') || G->template_pending || G->preproc_flag) return;
  if (OperatorNameEquals(line, P, G)) return;
  if (G->local_paren <= 0) EndCandidate(G);
}

void FunctionColon(LineCursor& L, GlobalData* G) {
  (void)L;
  // A ':' inside parentheses (`?:` in a macro's arguments) opens no
  // initialiser list.
  if (G->function_scope <= 0 && G->funcname_flag && G->local_paren <= 0) {
    G->instantiate_colon_flag = 1;
  }
}

void FunctionSemicolon(LineCursor& L, GlobalData* G) {
  (void)L;
  if (G->funcname_flag == 1) G->funcname_seen = G->params_continue = 0;
  if (G->lang->where_clauses) G->where_clause_flag = 0;
  if (G->function_scope <= 0) {
    // The ';' after a Java enum's constants.
    if (G->enum_brace_depth > 0 &&
        G->openbrace_count - G->closebrace_count == G->enum_brace_depth) {
      G->enum_brace_depth = 0;
    }
    // A candidate ends at its ';' whatever stands before it (`const;`, `= 0;`,
    // `-> int;`); only a K&R definition's list in a C file, bare names, stays
    // pending across the declarations of its parameters.
    if (G->funcname_flag && G->local_paren <= 0 && G->set->function_flag) {
      if (G->lang->kr_definitions && !G->class_flag && !G->func_body_open &&
          BareNameList(G->func_params)) {
        G->non_ansi_params = 1;
      } else {
        EndCandidate(G);
      }
    }
  }
  DropPendingTemplate(G);
}

namespace {

// The depth of the brace just opened, or of the one just closed; -1 beyond
// the depths that are marked.
int BraceDepth(const GlobalData* G, bool closing) {
  const int64_t d = G->openbrace_count - G->closebrace_count + (closing ? 1 : 0);
  return d >= 1 && d < kBraceMarks ? static_cast<int>(d) : -1;
}

void MarkBrace(GlobalData* G, bool uncounted) {
  const int d = BraceDepth(G, false);
  if (d >= 0) G->brace_uncounted[static_cast<size_t>(d)] = uncounted;
}

// A '{' of a constructor's initialiser list (`: x_{b}`, `Base<T>{a}`, and
// every brace inside one), not its body: in C++, after the list's ':', when
// it follows a member's name or template arguments.
bool InitialiserBrace(const LineCursor& L, const GlobalData* G) {
  if (!G->instantiate_colon_flag || !G->lang->initialiser_lists) return false;
  if (G->init_brace_depth > 0) return true;
  int i = L.pos - 1;
  while (i >= 0 && IsBlankTab(L.line[i])) i--;
  return i >= 0 && (IsIdentChar(L.line[i]) || L.line[i] == '>');
}

}  // namespace

namespace {

// A Java record's compact constructor: at class level, no candidate pending,
// the '{' follows the record's own name with nothing but modifiers and
// annotations before it on its line (`public Point {`).
bool CompactConstructor(const LineCursor& L, const GlobalData* G) {
  if (!G->lang->compact_constructors || !G->class_flag || G->class_scope != 1 ||
      G->function_scope > 0 || G->funcname_flag || G->local_paren > 0 || G->assignment_flag ||
      G->class_beg || G->method_decl_pending || G->enum_state) {
    return false;
  }
  const char* line = L.line;
  int end = L.pos;
  while (end > 0 && IsBlankTab(line[end - 1])) end--;
  int from = end;
  while (from > 0 && IsIdentChar(line[from - 1])) from--;
  if (from == end) return false;
  // The record's simple name: after its qualifiers, without type parameters.
  const char* cls = G->class_name;
  const char* last = strrchr(cls, '.');
  const char* simple = last ? last + 1 : cls;
  const size_t n = strcspn(simple, "<");
  if (static_cast<size_t>(end - from) != n || strncmp(line + from, simple, n) != 0) return false;
  for (int i = 0; i < from;) {
    if (IsBlankTab(line[i])) {
      i++;
      continue;
    }
    int k = line[i] == '@' ? i + 1 : i;
    const int word = k;
    while (IsIdentChar(line[k]) || (line[i] == '@' && line[k] == '.')) k++;
    if (k == word) return false;
    const std::string_view w(line + word, static_cast<size_t>(k - word));
    if (line[i] != '@' && w != "public" && w != "protected" && w != "private") return false;
    i = k;
  }
  return true;
}

}  // namespace

void FunctionOpenBrace(LineCursor& L, GlobalData* G) {
  // A compact constructor takes the record's name, with no parameter list.
  if (CompactConstructor(L, G)) {
    GetFunction(L.line, L.pos, G);
    if (G->funcname_flag) {
      SetText(G->func_params, "()");
      G->params_continue = 0;
      QualifyByClass(G);
      G->method_decl_pending = 1;
    }
  }
  // A C# `where` clause ends at the body's '{', and so does a `catch`
  // without a parenthesis (C#'s `catch {`).
  if (G->lang->where_clauses) G->where_clause_flag = 0;
  G->catch_flag = 0;
  if (G->lang->anonymous_classes && G->function_scope <= 0 && G->new_on_line &&
      G->anon_brace_depth == 0 && !G->funcname_flag && L.prev == ')') {
    G->anon_brace_depth = BraceDepth(G, false);
  }
  if (G->function_scope <= 0 && !G->funcname_flag && LinkageBlock(L, G)) {
    G->function_scope = 0;
    MarkBrace(G, true);
    return;
  }
  if (G->assignment_flag) {
    MarkBrace(G, true);
    if (G->lang->dotted_classes && G->function_scope <= 0) {
      const int d = BraceDepth(G, false);
      if (d >= 0) {
        G->brace_initialiser[static_cast<size_t>(d)] = true;
        G->initialiser_braces += 1;
      }
    }
    return;
  }
  if (!G->funcname_flag || G->local_paren > 0 || G->function_scope > 0) {
    // A block; the body of an enum or of a Java annotation type is none.
    if (G->annotation_type_pending && G->function_scope <= 0 && G->local_paren <= 0) {
      G->annotation_type_pending = 0;
      MarkBrace(G, true);
      return;
    }
    if (G->new_on_line || G->enum_state == 1) {
      if (G->enum_state == 1 && G->enum_brace_depth == 0) {
        G->enum_brace_depth = BraceDepth(G, false);
      }
      MarkBrace(G, true);
      return;
    }
    MarkBrace(G, false);
    G->function_scope += 1;
    if (G->function_scope > G->set->max_scope_depth) EmitScopeNotice(G);
    return;
  }
  if (InitialiserBrace(L, G)) {
    G->init_brace_depth += 1;
    MarkBrace(G, true);
    return;
  }
  // A macro-like candidate (`DECLARE_EWMA(avg, 10, 8)` without a ';') gives
  // way to the aggregate whose line this is: its '{' is a block.
  if (G->upper_case_name && !G->funcname_seen && AggregateLine(L.line)) {
    DropCandidate(G);
    MarkBrace(G, false);
    G->function_scope += 1;
    return;
  }
  MarkBrace(G, false);
  BeginFunction(G);
}

void FunctionCloseBrace(LineCursor& L, GlobalData* G) {
  // A '}' lowers function_scope unless its '{' left it as it was; beyond the
  // marked depths, unless an assignment is pending or an enum body is open.
  const int d = BraceDepth(G, true);
  // The '}' of an enum body ends the enum and the '=' of its members.
  if (G->enum_brace_depth > 0 && d == G->enum_brace_depth) {
    G->enum_brace_depth = 0;
    G->enum_state = 0;
    G->assignment_flag = 0;
  }
  if (G->anon_brace_depth > 0 && d == G->anon_brace_depth) G->anon_brace_depth = 0;
  // The member's initialiser goes on after the braces it holds.
  if (d >= 0 && G->brace_initialiser[static_cast<size_t>(d)]) {
    G->brace_initialiser[static_cast<size_t>(d)] = false;
    G->initialiser_braces -= 1;
    G->assignment_flag = 1;
  }
  bool lowers;
  if (d >= 0) {
    lowers = !G->brace_uncounted[static_cast<size_t>(d)];
    G->brace_uncounted[static_cast<size_t>(d)] = false;
  } else {
    lowers = !G->assignment_flag && G->enum_state != 1;
  }
  if (!lowers) {
    if (G->init_brace_depth > 0) G->init_brace_depth -= 1;
    return;
  }
  const bool closes_body = G->function_scope == 1 && G->func_body_open;
  G->function_scope -= 1;
  if (G->function_scope > 0 || !G->funcname_flag || G->assignment_flag) return;
  // A candidate whose body never began ends nothing; the '}' that closes a
  // body ends it even when parentheses inside did not balance (notice 12).
  if (!G->func_body_open || (G->local_paren > 0 && !closes_body)) return;
  EndFunction(L, G);
}
