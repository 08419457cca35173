// Preprocessor lines and macros in the line parser: the directive counts,
// #define names into the macro list, function-like macros over continued
// lines, #error, #if, #include and #region, and the end of the state a
// directive sets.
#include <cstring>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/parse_output.h"
#include "core/core.h"

namespace {

bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }

// The state that a directive may set and that ends with it: an assignment, a
// static block, a pending function candidate or class name, a template
// header, a condition, a pending statement, a declaration's flags. A field
// that was clear before the first handler of the directive's characters ran
// is cleared when it ends; one that was set stays as the directive left it.
// (Outside the handlers only the notices that wait for code clear theirs.)
using G_ = GlobalData;
constexpr int G_::*kDirectiveFlags[] = {
    &G_::assignment_flag,     &G_::static_block,        &G_::static_brace_next,
    &G_::funcname_flag,       &G_::funcname_seen,       &G_::params_continue,
    &G_::instantiate_colon_flag, &G_::func_template_flag, &G_::non_ansi_params,
    &G_::template_beg_flag,   &G_::template_pending,    &G_::typedef_flag,
    &G_::enum_state,          &G_::using_flag,          &G_::new_on_line,
    &G_::catch_flag,          &G_::friend_flag,         &G_::friend_class_flag,
    &G_::inline_flag,         &G_::virtual_on_line,     &G_::member_const,
    &G_::member_event,        &G_::member_delegate,     &G_::decl_commas,
    &G_::in_if_condition,     &G_::in_for_condition,    &G_::in_while_condition,
    &G_::notice22_kind,       &G_::notice22_line_start, &G_::notice50_line_start,
    &G_::break_seen,          &G_::where_clause_flag,   &G_::attribute_bracket,
    &G_::get_accessor_flag,   &G_::class_beg,           &G_::struct_keyword,
    &G_::struct_flag,         &G_::class_name_next_line, &G_::inherit_pending,
    &G_::class_name_parens,   &G_::class_name_angle,
    &G_::class_decl_end,      &G_::method_decl_pending, &G_::member_init_pending,
};
constexpr size_t kDirectiveFlagCount = sizeof kDirectiveFlags / sizeof kDirectiveFlags[0];
static_assert(kDirectiveFlagCount < 62, "one bit a field");
using DirectiveFlagIndex = std::make_index_sequence<kDirectiveFlagCount>;

// One bit for each field of the list that is clear (written out for every
// field, so that each is read at its own place).
template <size_t... I>
uint64_t ClearFlags(const GlobalData* G, std::index_sequence<I...>) {
  return ((uint64_t{G->*kDirectiveFlags[I] == 0} << I) | ...);
}

// Clears the fields whose bit is set.
template <size_t... I>
void ClearMarkedFlags(GlobalData* G, uint64_t marked, std::index_sequence<I...>) {
  ((G->*kDirectiveFlags[I] &= -static_cast<int>(((marked >> I) & 1) == 0)), ...);
}
// The bits of a pending struct or union body and of an open for header.
constexpr uint64_t kAggregateBit = uint64_t{1} << 63;
constexpr uint64_t kForHeaderBit = uint64_t{1} << 62;

// The fields a directive leaves as they were: the depths of parentheses,
// angle brackets and brackets; then, for a `#define`, the counts of the
// function around it (a macro's body adds no decision, return point or
// statement to the function; the file's counts keep them).
constexpr int G_::*kDirectiveKept[] = {
    &G_::local_paren,  &G_::angle_depth,    &G_::bracket_depth,   &G_::local_if,
    &G_::local_else,   &G_::local_for,      &G_::local_for_header, &G_::local_while,
    &G_::local_switch, &G_::local_case,     &G_::local_default,   &G_::local_break,
    &G_::local_question, &G_::local_goto,   &G_::local_or,        &G_::local_and,
    &G_::local_semicolon, &G_::func_returns,
};
constexpr int kDirectiveDepths = 3;
constexpr int kDirectiveKeptCount =
    static_cast<int>(sizeof kDirectiveKept / sizeof kDirectiveKept[0]);
static_assert(kDirectiveKeptCount <= static_cast<int>(sizeof(LexicalState::directive_saved) /
                                                      sizeof(LexicalState::directive_saved[0])),
              "a slot a field");

int64_t FunctionsSoFar(const GlobalData* G) { return G->function_begin_count + G->function_count; }

}  // namespace

void TakeDirectiveState(GlobalData* G) {
  G->lex.directive_open = kDirectiveTaken;
  G->lex.directive_clear = ClearFlags(G, DirectiveFlagIndex{});
  if (!G->lex.aggregate_pending) G->lex.directive_clear |= kAggregateBit;
  if (!G->lex.for_header_open) G->lex.directive_clear |= kForHeaderBit;
  // The function counts matter only for a macro body inside a function body
  // (the `#define` has been read by now).
  const bool counts = G->define_flag && G->function_scope > 0;
  const int kept = counts ? kDirectiveKeptCount : kDirectiveDepths;
  for (int i = 0; i < kept; i++) G->lex.directive_saved[i] = G->*kDirectiveKept[i];
  G->lex.directive_functions = counts ? FunctionsSoFar(G) : -1;
}

namespace {

// `#define`: the name into mname and among the known macros; a function-like
// macro (its name directly followed by '(') is marked, and listed with -m.
void Define(LineCursor& L, int after, GlobalData* G) {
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
    if (G->set->macro_flag) {
      if (G->set->notices_flag) {
        ParseOut().macro_begin(G->mname, G);
      } else {
        ParseOut().macro_line(G->mname, G);
      }
    }
  }
  G->macro_count += 1;
  AddDefinedMacro(std::string_view(G->mname, static_cast<size_t>(n)), i < L.len && L.line[i] == '(',
                  G);
}

// A directive whose text is no code: its words are no keywords.
void Words(LineCursor&, int, GlobalData* G) { G->lex.directive_words = 1; }
void Error(LineCursor& L, int after, GlobalData* G) {
  G->error_directive = 1;
  Words(L, after, G);
}

// Conditional sections. Every branch is read, but when the first branch of a
// section leaves braces or parentheses open or closed that it did not find,
// the later branches repeat them (`#if X` / `: A(a, x) {` / `#else` /
// `: A(a) {` / `#endif`): their braces and parentheses take no part in the
// structure.
int64_t BraceDepthNow(const GlobalData* G) { return G->openbrace_count - G->closebrace_count; }
int64_t ParenDepthNow(const GlobalData* G) { return G->open_paren_count - G->close_paren_count; }

// `#if 0` (also `#if (0)`): the condition is the number 0 alone, before
// the end of the line or a comment. `after` is the column after "if".
bool NeverTrue(const LineCursor& L, int after) {
  int i = after;
  if (i >= L.len || !IsBlankTab(L.line[i])) {
    if (i >= L.len || L.line[i] != '(') return false;  // `#ifdef`, `#ifndef`
  }
  int parens = 0;
  while (i < L.len && (IsBlankTab(L.line[i]) || L.line[i] == '(')) parens += L.line[i++] == '(';
  if (i >= L.len || L.line[i] != '0') return false;
  i++;
  while (i < L.len && (IsBlankTab(L.line[i]) || (parens > 0 && L.line[i] == ')'))) {
    parens -= L.line[i++] == ')';
  }
  return parens == 0 && (i >= L.len || L.line[i] == '\\' ||
                         (L.line[i] == '/' && (L.line[i + 1] == '/' || L.line[i + 1] == '*')));
}

// Every branch is read; in C and C++ the first branch of `#if 0` is dead
// code whose braces and parentheses take no part in the structure either.
void If(LineCursor& L, int after, GlobalData* G) {
  G->directive_decl = 1;
  G->cond_depth += 1;
  if (G->cond_depth <= kStackDepth) {
    G->cond_braces[static_cast<size_t>(G->cond_depth - 1)] = BraceDepthNow(G);
    G->cond_parens[static_cast<size_t>(G->cond_depth - 1)] = ParenDepthNow(G);
  }
  if (!G->cond_muted && G->lang->c_family && NeverTrue(L, after)) {
    G->cond_muted = G->cond_zero = G->cond_depth;
    G->cond_zero_paren = G->local_paren;
  }
}

// The end of the dead branch of `#if 0`: its parentheses were its own.
void EndDeadBranch(GlobalData* G) {
  G->local_paren = G->cond_zero_paren;
  G->cond_muted = G->cond_zero = 0;
}

void Else(LineCursor&, int, GlobalData* G) {
  if (G->cond_zero && G->cond_zero == G->cond_depth) {
    // The branch after `#if 0` is read as a first branch would be.
    EndDeadBranch(G);
    return;
  }
  if (G->cond_muted || G->cond_depth < 1 || G->cond_depth > kStackDepth) return;
  const auto level = static_cast<size_t>(G->cond_depth - 1);
  if (BraceDepthNow(G) != G->cond_braces[level] || ParenDepthNow(G) != G->cond_parens[level]) {
    G->cond_muted = G->cond_depth;
  }
}

void EndIf(LineCursor&, int, GlobalData* G) {
  if (G->cond_depth < 1) return;
  if (G->cond_zero && G->cond_zero == G->cond_depth) {
    EndDeadBranch(G);
  } else if (G->cond_muted == G->cond_depth) {
    G->cond_muted = 0;
  }
  G->cond_depth -= 1;
}

// `#include`; a path in angle brackets is no code (`<linux/user-return.h>`
// holds no `return`): the parser goes on after it.
void Include(LineCursor& L, int after, GlobalData* G) {
  G->include_count += 1;
  int i = after;
  while (i < L.len && IsBlankTab(L.line[i])) i++;
  if (i >= L.len || L.line[i] != '<') return;
  const void* close = memchr(L.line + i, '>', static_cast<size_t>(L.len - i));
  if (close) L.next = static_cast<int>(static_cast<const char*>(close) - L.line) + 1;
}
void Region(LineCursor&, int, GlobalData* G) { G->region_flag = 1; }

// The directives with an effect. A name ends at a blank, tab, line feed,
// carriage return or the start of a comment; `slash` also lets a '/' end it,
// and a `prefix` directive is any name that begins with its word.
struct Directive {
  const char* word;
  int len;
  bool prefix;
  bool slash;
  void (*act)(LineCursor& L, int after, GlobalData* G);
};

const Directive kDirectives[] = {
    {"define", 6, false, false, Define}, {"error", 5, false, false, Error},
    {"if", 2, true, false, If},          {"include", 7, false, false, Include},
    {"region", 6, false, true, Region},  {"else", 4, false, false, Else},
    {"elif", 4, true, false, Else},      {"endif", 5, false, false, EndIf},
    {"warning", 7, false, false, Words}, {"pragma", 6, false, false, Words},
    {"line", 4, false, false, Words},    {"ident", 5, false, false, Words},
};

bool NameEnds(const char* at, bool slash) {
  const char c = *at;
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return true;
  if (c != '/') return false;
  return slash || at[1] == '/' || at[1] == '*';
}

}  // namespace

// A '#' in code. Inside a directive (`#define STR(x) #x`, a continued line)
// it is part of the directive. One that follows another character on the
// line marks the line only. Otherwise it counts a preprocessor line and its
// directive; the parser goes on after the directive's name, which is no
// keyword (`# if (X)`, `# else`).
void PreprocessorHash(LineCursor& L, GlobalData* G) {
  const int P = L.pos;
  if (G->preproc_flag) return;
  if (P > 0 && !IsBlankTab(L.line[P - 1])) {
    G->preproc_flag = 1;
    return;
  }
  G->lex.directive_open = kDirectiveBegun;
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
  // Right after the '#' the name starts no keyword; after blanks it is passed.
  if (i == P + 1) return;
  while (i < L.len && IsNameChar(static_cast<unsigned char>(L.line[i]))) i++;
  if (L.next < i) L.next = i;
}

void EndDirective(GlobalData* G) {
  const bool taken = G->lex.directive_open == kDirectiveTaken;
  G->lex.directive_open = 0;
  G->lex.directive_words = 0;
  if (!taken) return;
  ClearMarkedFlags(G, G->lex.directive_clear, DirectiveFlagIndex{});
  if (G->lex.directive_clear & kAggregateBit) G->lex.aggregate_pending = nullptr;
  if (G->lex.directive_clear & kForHeaderBit) G->lex.for_header_open = 0;
  // A function that began or ended inside the directive has counts of its own.
  const bool macro_body =
      G->lex.directive_functions >= 0 && FunctionsSoFar(G) == G->lex.directive_functions;
  const int kept = macro_body ? kDirectiveKeptCount : kDirectiveDepths;
  for (int i = 0; i < kept; i++) G->*kDirectiveKept[i] = G->lex.directive_saved[i];
}
