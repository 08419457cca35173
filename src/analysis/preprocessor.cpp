// Preprocessor lines and macros in the line parser: the directive counts,
// #define names into the macro list, function-like macros over continued
// lines, #error, #if and #region.
#include <cstring>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

constexpr int kMaxChars = kLineBufferSize - 1;

bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }



// `#define`: the name into mname and among the known macros; a function-like
// macro (its name directly followed by '(') is marked, and listed with -m.
void Define(const LineCursor& L, int after, GlobalData* G) {
  G->define_count += 1;
  G->define_flag = 1;
  int i = after;
  while (i < L.len && IsBlankTab(L.line[i])) i++;
  const int from = i;
  const size_t span = strcspn(L.line + from, " \t(\n\r");
  const int room = L.len - from;
  const int n = span < static_cast<size_t>(room) ? static_cast<int>(span) : room;
  i = from + n;
  memcpy(G->mname, L.line + from, static_cast<size_t>(n));
  G->mname[n] = '\0';
  if (i < L.len && L.line[i] == '(') {
    G->macro_call_flag = 1;
    if (G->macro_flag) {
      if (G->notices_flag) {
        MacroBegin(G->mname, G);
      } else {
        EmitMacro(G->mname, G);
      }
    }
  }
  G->macro_count += 1;
  AddDefinedMacro(std::string_view(G->mname, static_cast<size_t>(n)), i < L.len && L.line[i] == '(',
                  G);
}

void Error(const LineCursor&, int, GlobalData* G) { G->error_directive = 1; }

// Conditional sections. Every branch is read, but when the first branch of a
// section leaves braces or parentheses open or closed that it did not find,
// the later branches repeat them (`#if X` / `: A(a, x) {` / `#else` /
// `: A(a) {` / `#endif`): their braces and parentheses take no part in the
// structure.
int64_t BraceDepthNow(const GlobalData* G) { return G->openbrace_count - G->closebrace_count; }
int64_t ParenDepthNow(const GlobalData* G) { return G->open_paren_count - G->close_paren_count; }

void If(const LineCursor&, int, GlobalData* G) {
  G->directive_decl = 1;
  G->cond_depth += 1;
  if (G->cond_depth <= kStackDepth) {
    G->cond_braces[static_cast<size_t>(G->cond_depth - 1)] = BraceDepthNow(G);
    G->cond_parens[static_cast<size_t>(G->cond_depth - 1)] = ParenDepthNow(G);
  }
}

void Else(const LineCursor&, int, GlobalData* G) {
  if (G->cond_muted || G->cond_depth < 1 || G->cond_depth > kStackDepth) return;
  const auto level = static_cast<size_t>(G->cond_depth - 1);
  if (BraceDepthNow(G) != G->cond_braces[level] || ParenDepthNow(G) != G->cond_parens[level]) {
    G->cond_muted = G->cond_depth;
  }
}

void EndIf(const LineCursor&, int, GlobalData* G) {
  if (G->cond_depth < 1) return;
  if (G->cond_muted == G->cond_depth) G->cond_muted = 0;
  G->cond_depth -= 1;
}

void Include(const LineCursor&, int, GlobalData* G) { G->include_count += 1; }
void Region(const LineCursor&, int, GlobalData* G) { G->region_flag = 1; }

// The directives with an effect. A name ends at a blank, tab, line feed,
// carriage return or the start of a comment; `slash` also lets a '/' end it,
// and a `prefix` directive is any name that begins with its word.
struct Directive {
  const char* word;
  int len;
  bool prefix;
  bool slash;
  void (*act)(const LineCursor& L, int after, GlobalData* G);
};

const Directive kDirectives[] = {
    {"define", 6, false, false, Define}, {"error", 5, false, false, Error},
    {"if", 2, true, false, If},          {"include", 7, false, false, Include},
    {"region", 6, false, true, Region},  {"else", 4, false, false, Else},
    {"elif", 4, true, false, Else},      {"endif", 5, false, false, EndIf},
};

bool NameEnds(const char* at, bool slash) {
  const char c = *at;
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return true;
  if (c != '/') return false;
  return slash || at[1] == '/' || at[1] == '*';
}

}  // namespace

// A '#' in code. One that follows another character on the line marks the
// line only. Otherwise it counts a preprocessor line and its directive; the
// parser goes on with the characters after the '#', so the directive's name
// starts a keyword only when blanks stand between it and the '#'.
void PreprocessorHash(LineCursor& L, GlobalData* G) {
  const int P = L.pos;
  if (P > 0 && !IsBlankTab(L.line[P - 1])) {
    G->preproc_flag = 1;
    return;
  }
  G->preprocessor_count += 1;
  int i = P + 1;
  while (i < L.len && IsBlankTab(L.line[i])) i++;
  const char* name = L.line + i;
  for (const Directive& d : kDirectives) {
    int k = 0;
    while (k < d.len && name[k] == d.word[k]) k++;
    if (k < d.len) continue;
    if (d.prefix || NameEnds(name + d.len, d.slash)) {
      d.act(L, i + d.len, G);
      break;
    }
  }
  G->preproc_flag = 1;
}
