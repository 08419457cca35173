// Keywords and operators: construct counts, decision counts, return points,
// the switch stack, static blocks, enums, and the flags that declaration
// recognition and the line-level notices read. Every keyword and operator is
// a row of one table; the code below only walks it.
#include <array>
#include <cstdint>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/line_notices.h"

namespace {

// ---- Character sets ----

// A set of characters; `comment` stands for the start of a comment ("//" or
// "/*").
struct CharSet {
  uint64_t bits[4] = {};
  bool comment = false;
  constexpr bool Has(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return ((bits[u >> 6] >> (u & 63)) & 1) != 0;
  }
  constexpr void Add(char c) {
    const auto u = static_cast<unsigned char>(c);
    bits[u >> 6] |= uint64_t{1} << (u & 63);
  }
};

// A set written as the keyword table writes it: B blank, T tab, L line feed,
// R carriage return, C the start of a comment; any other character is itself.
constexpr CharSet Set(const char* spec) {
  CharSet s;
  for (const char* p = spec; *p; ++p) {
    switch (*p) {
      case 'B': s.Add(' '); break;
      case 'T': s.Add('\t'); break;
      case 'L': s.Add('\n'); break;
      case 'R': s.Add('\r'); break;
      case 'C': s.comment = true; break;
      default: s.Add(*p); break;
    }
  }
  return s;
}

// Every character that cannot be part of a name (the end of the text
// excepted): a keyword so ended stands alone, `return-1`, `do{`, `void*`.
constexpr CharSet NameEnd() {
  CharSet s;
  for (int c = 1; c < 256; c++) {
    if (!IsNameChar(static_cast<unsigned char>(c))) s.Add(static_cast<char>(c));
  }
  return s;
}

bool InSet(const CharSet& s, const char* at) {
  return s.Has(*at) || (s.comment && at[0] == '/' && (at[1] == '/' || at[1] == '*'));
}

// ---- Languages ----

enum : uint8_t {
  kC = kKeywordsC,
  kCpp = kKeywordsCpp,
  kJava = kKeywordsJava,
  kCs = kKeywordsCSharp,
  kUnknown = kKeywordsUnknown,  // a file whose extension is in no list
  kAll = 31,
  kNotC = kAll & ~kC,
  kCppCs = kCpp | kCs,
  kJavaCs = kJava | kCs,
};

uint8_t FileLanguage(const GlobalData* G) { return G->lang->keyword_set; }

// ---- The rows ----

struct Row;
using Action = void (*)(LineCursor& L, int col, const Row& r, GlobalData* G);
using Test = bool (*)(const LineCursor& L, GlobalData* G);

// How a keyword must end.
enum class End : uint8_t {
  kSet,        // the character after it is in `ends`
  kTermin,     // KeywordTermin with `termin` and the line feed; it makes the count
  kTerminConstexpr,  // the same after an optional `constexpr` (C++'s `if constexpr (`)
  kNextBrace,  // the next code character is '{'
  kOperator,   // blank, line feed, tab, carriage return, or a character of is_operator
  kChar,       // an operator or punctuation row: the character itself
};

// What a preprocessor line does to a row.
enum class OnPreproc : uint8_t {
  kAll,        // the whole effect
  kCountOnly,  // only the count
};

// One keyword or operator row. A keyword counts at its first letter when that
// stands in the first column or after a character that no name holds (as
// KeywordMayFollow says), the following letters spell `word` exactly and it
// ends as `end` says. Its effect,
// in this order: with `cpp_word` in C files notice 24; in the languages of
// `langs` only (and only when `when` holds): `pre`, `count` += 1 (a KT row's
// KeywordTermin has made it), `local` += 1, `returns` (func_returns += 1),
// `set1` and `set2` = 1, `clear` = 0, then `act`. A row marked `otherwise`
// applies only when the previous row, of the same keyword, did not.
struct Row {
  const char* word;
  End end = End::kSet;
  CharSet ends{};
  char termin = 0;
  bool otherwise = false;
  uint8_t langs = kAll;
  bool cpp_word = false;
  OnPreproc preproc = OnPreproc::kAll;
  Test when = nullptr;
  Action pre = nullptr;
  int64_t DisplayBlock::*count = nullptr;
  int GlobalData::*local = nullptr;
  bool returns = false;
  int GlobalData::*set1 = nullptr;
  int GlobalData::*set2 = nullptr;
  int GlobalData::*clear = nullptr;
  Action act = nullptr;
  int arg = 0;
};

// ---- Actions ----

constexpr int Len(const char* s) {
  int n = 0;
  while (s[n]) n++;
  return n;
}

// The column just after the row's keyword.
int After(int col, const Row& r);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Passes over blanks and tabs.
const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) p++;
  return p;
}

// Whether the word at p is `word`, standing alone.
bool WordIs(const char* p, const char* word) {
  const size_t n = strlen(word);
  return strncmp(p, word, n) == 0 && !IsNameChar(static_cast<unsigned char>(p[n]));
}

// An open `if`, `for` or `while` condition ends.
void EndCondition(GlobalData* G) {
  if (!G->in_if_condition && !G->in_for_condition && !G->in_while_condition) return;
  G->in_if_condition = G->in_for_condition = G->in_while_condition = 0;
  G->assignment_flag = 0;
}

void PushSwitch(GlobalData* G) {
  G->switch_scope = G->function_scope;
  G->switch_depth += 1;
  if (G->switch_depth >= 1 && G->switch_depth <= kStackDepth) {
    G->switch_slots[G->switch_depth] = G->switch_scope;
  }
}

// At every '}', after the function path has lowered function_scope: the
// innermost switch ends when its depth is reached. Beyond the stored depth the
// enclosing switch is taken to stand one level further out.
void PopSwitch(GlobalData* G) {
  if (G->switch_depth <= 0 || G->switch_scope != G->function_scope) return;
  G->switch_depth -= 1;
  if (G->switch_depth == 0) {
    G->switch_scope = 0;
  } else if (G->switch_depth <= kStackDepth) {
    G->switch_scope = G->switch_slots[G->switch_depth];
  } else {
    G->switch_scope = G->function_scope > 0 ? G->function_scope - 1 : 0;
  }
}

void ActSwitch(LineCursor&, int, const Row&, GlobalData* G) { PushSwitch(G); }

void ActStatement(LineCursor&, int, const Row& r, GlobalData* G) {
  PendStatement(r.arg, r.arg == 4, G);
}

// `for` and `foreach`: their header follows.
void ActFor(LineCursor& L, int col, const Row& r, GlobalData* G) {
  ActStatement(L, col, r, G);
  G->lex.for_header_open = 1;
  G->lex.for_header_paren = G->local_paren + 1;
}

// At a ';' of an open `for` header: the first one at the header's own depth
// makes the header a classic one (`for (;;)`), which takes one statement
// away from lLOC. A header left at a lower depth is over.
void ForHeaderSemicolon(GlobalData* G) {
  if (!G->lex.for_header_open) return;
  if (G->local_paren == G->lex.for_header_paren) {
    G->for_header_count += 1;
    G->local_for_header += 1;
  } else if (G->local_paren > G->lex.for_header_paren) {
    return;
  }
  G->lex.for_header_open = 0;
}

void EndForHeaderBelow(GlobalData* G) {
  if (G->lex.for_header_open && G->local_paren < G->lex.for_header_paren) {
    G->lex.for_header_open = 0;
  }
}

void ActDo(LineCursor& L, int col, const Row& r, GlobalData* G) {
  PendStatement(1, false, G);
  StatementAfterWord(L, After(col, r), false, G);
}

void ActElse(LineCursor& L, int col, const Row& r, GlobalData* G) {
  const int after = After(col, r);
  if (!FindKeyword(L.line + after, "if")) G->local_else += 1;
  PendStatement(2, false, G);
  StatementAfterWord(L, after, true, G);
}

// `enum`: counted at once when its '{' follows on the line before a ';', ')',
// ',' or '='; at the end of the line the next '{' of the file counts it.
void ActEnum(LineCursor& L, int col, const Row& r, GlobalData* G) {
  G->enum_state = 2;
  if (G->lang->enum_bodies) EnumName(L, After(col, r), G);
  for (int i = After(col, r); i < L.len; i++) {
    const char c = L.line[i];
    if (c == '{') {
      G->enum_count += 1;
      G->enum_state = 1;
      return;
    }
    // A Java enum's implements clause may list several interfaces.
    if (c == ';' || c == '=' || ((c == ')' || c == ',') && !G->lang->enum_bodies)) {
      G->enum_state = 0;
      return;
    }
  }
}

// `static`: a static block whose '{' follows, or a '{' expected on the next
// line (a static field with an initialiser is a member like any other).
void ActStatic(LineCursor& L, int col, const Row& r, GlobalData* G) {
  const char* rest = L.line + After(col, r);
  const char next = NextChar(rest - 1);
  if (next == '{') {
    G->static_block = 1;
    G->static_block_scope = I32(G->openbrace_count - G->closebrace_count);
  } else if (next == '\n' || next == '\r') {
    G->static_block = 0;
    G->static_brace_next = 1;
  }
}

void ActVoid(LineCursor& L, int col, const Row& r, GlobalData* G) {
  if (G->funcname_flag && G->funcname_seen && G->function_scope < 1) G->func_no_params = 1;
  if (NextChar(L.line + After(col, r) - 1) == '*') EmitVoidStarNotice(G);
}

// `namespace`; inside parentheses it is a name (a parameter of a C header).
void ActNamespace(LineCursor& L, int col, const Row&, GlobalData* G) {
  if (G->local_paren > 0) return;
  if (G->using_flag) {
    EmitUsingNamespace(G);
  } else {
    NamespaceKeyword(L, col, G);
  }
}

void ActGotoReturn(LineCursor&, int, const Row&, GlobalData* G) {
  if (G->set->goto_as_return) G->func_returns += 1;
}

void PreBreak(LineCursor&, int, const Row&, GlobalData* G) {
  if (G->break_seen == 1) EmitBreakBreak(G);
}

void ActBreak(LineCursor&, int, const Row&, GlobalData* G) { EmitBreakNotice(G); }

// The `default` of a Java annotation type's element (`int[] nums() default
// {1, 2};`): the element has no body, whatever braces its value holds.
void ActDefault(LineCursor&, int, const Row&, GlobalData* G) {
  if (G->lang->annotations && G->funcname_flag && G->function_scope <= 0 && G->local_paren <= 0) {
    EndFunctionCandidate(G);
  }
}
void ActContinue(LineCursor&, int, const Row&, GlobalData* G) { EmitContinueNotice(G); }
void ActTry(LineCursor&, int, const Row&, GlobalData* G) { EmitExceptionNotice(G); }
void ActNotice(LineCursor&, int, const Row& r, GlobalData* G) { RaiseLineNotice(r.arg, nullptr, G); }

// ---- Struct and union definitions ----

// Passes over blanks, tabs and block comments that close on the line.
const char* SkipSpace(const char* p) {
  for (;;) {
    p = SkipBlanks(p);
    if (p[0] != '/' || p[1] != '*') return p;
    const char* close = strstr(p + 2, "*/");
    if (!close) return p;
    p = close + 2;
  }
}

// Passes over a balanced run from the opening character at p to its closing
// one; null when the line ends first.
const char* SkipBalanced(const char* p, char open, char close) {
  int depth = 0;
  for (; *p && *p != '\n'; p++) {
    if (*p == open) {
      depth++;
    } else if (*p == close && --depth == 0) {
      return p + 1;
    }
  }
  return nullptr;
}

// What follows a `struct` or `union` keyword on its line: the head of a
// definition whose body opens on the line, a head that may go on to a body
// on a later line, or no definition (a type in a declaration, a cast, a
// parameter, a return type).
enum class Head { kBody, kPending, kNone };

Head AggregateHead(const char* p) {
  int words = 0;
  for (;;) {
    p = SkipSpace(p);
    const char c = *p;
    if (c == '\0' || c == '\n' || c == '\r' || (c == '/' && p[1] == '/')) return Head::kPending;
    if (c == '{') return Head::kBody;
    if (c == ':' && p[1] == ':') {
      p += 2;
    } else if (c == ':') {
      // A base list (or a C# constraint) up to the body.
      for (p++; *p && *p != '\n' && *p != ';' && *p != '{'; p++) {
      }
      return *p == '{' ? Head::kBody : *p == ';' ? Head::kNone : Head::kPending;
    } else if (c == '<' || (c == '[' && p[1] == '[')) {
      // Template arguments, an attribute list.
      p = SkipBalanced(p, c, c == '<' ? '>' : ']');
      if (!p) return Head::kPending;
    } else if (IsNameChar(static_cast<unsigned char>(c))) {
      const char* word = p;
      while (IsNameChar(static_cast<unsigned char>(*p))) p++;
      const char* after = SkipSpace(p);
      if (*after == '(') {
        // An attribute or a macro with arguments before the name
        // (`alignas(8)`, `__attribute__((packed))`); after the name a '('
        // makes a function.
        const bool attribute = words == 0 || (word[0] == '_' && word[1] == '_') ||
                               WordIs(word, "alignas") || WordIs(word, "_Alignas");
        if (!attribute) return Head::kNone;
        p = SkipBalanced(after, '(', ')');
        if (!p) return Head::kPending;
      }
      words++;
    } else {
      return Head::kNone;
    }
  }
}

// A `struct` or `union` keyword (outside parentheses and directives, not
// `enum struct` nor a C# constraint `where T : struct`): a definition counts in `counter` when its
// body opens on the line; a head that runs to the line's end counts at the
// next '{' unless a ';', ')' or '=' comes first.
void AggregateDefinition(const LineCursor& L, int after, int64_t DisplayBlock::*counter,
                         GlobalData* G) {
  G->lex.aggregate_pending = nullptr;
  if (G->local_paren > 0 || G->preproc_flag || G->enum_state ||
      (G->lang->where_clauses && G->where_clause_flag)) {
    return;
  }
  switch (AggregateHead(L.line + after)) {
    case Head::kBody:
      G->*counter += 1;
      break;
    case Head::kPending:
      G->lex.aggregate_pending = counter;
      break;
    case Head::kNone:
      break;
  }
}

void ActStruct(LineCursor& L, int col, const Row& r, GlobalData* G) {
  AggregateDefinition(L, After(col, r), &DisplayBlock::struct_count, G);
  StructKeyword(L, col, G);
}

void ActUnion(LineCursor& L, int col, const Row& r, GlobalData* G) {
  AggregateDefinition(L, After(col, r), &DisplayBlock::union_count, G);
}

// ---- Declaration keywords ----

void ActClass(LineCursor& L, int col, const Row&, GlobalData* G) { ClassKeyword(L, col, G); }
void ActUnionClass(LineCursor& L, int col, const Row&, GlobalData* G) { UnionKeyword(L, col, G); }
void ActInterface(LineCursor& L, int col, const Row&, GlobalData* G) {
  InterfaceKeyword(L, col, G);
}
void ActAccess(LineCursor& L, int col, const Row& r, GlobalData* G) {
  AccessKeyword(L, col, r.arg, G);
}
void ActExtends(LineCursor& L, int col, const Row&, GlobalData* G) { ExtendsKeyword(L, col, G); }
void ActPackage(LineCursor& L, int col, const Row&, GlobalData* G) { PackageKeyword(L, col, G); }
void ActRecord(LineCursor& L, int col, const Row&, GlobalData* G) { RecordKeyword(L, col, G); }
void ActTemplate(LineCursor& L, int col, const Row&, GlobalData* G) {
  TemplateKeyword(L, col, G);
}

// `const`: a constant declaration, unless it stands inside parentheses (a
// parameter's).
void ActConst(LineCursor&, int, const Row&, GlobalData* G) {
  if (G->local_paren <= 0) G->member_const = 1;
}

bool NoDelegate(const LineCursor&, GlobalData* G) { return !G->member_delegate; }

// A `return` is a return point, but for C#'s attribute target
// `[return: NotNull]` (a keyword all the same).
void ActReturn(LineCursor& L, int col, const Row&, GlobalData* G) {
  const char* p = SkipBlanks(L.line + col + 6);
  if (!G->lang->cs_literals || !(p[0] == ':' && p[1] != ':')) G->func_returns += 1;
}
bool InClassBody(const LineCursor&, GlobalData* G) { return G->class_flag != 0; }

// ---- Operator and punctuation actions ----

char Before(const LineCursor& L) { return L.pos > 0 ? L.line[L.pos - 1] : '\0'; }

// An "&&" (its second '&' at the cursor) that is no logical operator: a C++
// rvalue reference (`T&& x`, `auto&& r`, `Args&&... a`) or the address of a
// label in C and C++ (`= &&out`).
bool NoLogicalAnd(const LineCursor& L, GlobalData* G) {
  if (!G->lang->c_family) return false;
  const char* s = L.line;
  const int first = L.pos - 1;
  const char after = s[L.pos + 1];
  if (G->lang->rvalue_references && first >= 1) {
    const auto before = static_cast<unsigned char>(s[first - 1]);
    if ((IsNameChar(before) || before == '>') &&
        (IsBlank(after) || after == '.' || after == ')' || after == ',' || after == '>')) {
      return true;
    }
  }
  int i = first - 1;
  while (i >= 0 && IsBlank(s[i])) i--;
  return i >= 0 && strchr("=,({[?:", s[i]) && isfirstchar(static_cast<unsigned char>(after));
}

// "&&" and "||" inside a function body.
bool DoubledInBody(const LineCursor& L, GlobalData* G) {
  if (Before(L) != L.line[L.pos] || G->function_scope < 1 || !G->funcname_flag) return false;
  return L.line[L.pos] != '&' || !NoLogicalAnd(L, G);
}

bool VirtualOnLine(const LineCursor&, GlobalData* G) { return G->virtual_on_line != 0; }

// A C# nullable type, `int? x`, `(DateTime?)v`, `List<int?>`: the '?' stands
// right after a name, '>' or ']' and no `: b` of a conditional follows the
// word after it.
bool NullableType(const char* line, int P) {
  const auto before = static_cast<unsigned char>(line[P - 1]);
  // A nullable tuple, `(int A, int B)? x`: a declarator follows the '?'.
  if (before == ')') {
    const char* p = SkipBlanks(line + P + 1);
    if (p == line + P + 1 || !IsNameChar(static_cast<unsigned char>(*p))) return false;
    while (IsNameChar(static_cast<unsigned char>(*p))) p++;
    p = SkipBlanks(p);
    return *p == ';' || *p == ',' || *p == ')' || *p == '{' || (*p == '=' && p[1] != '=');
  }
  if (!(IsNameChar(before) || before == '>' || before == ']')) return false;
  const char next = line[P + 1];
  if (next == ')' || next == '>' || next == ',' || next == ']' || next == ';' || next == '\n' ||
      next == '\r' || next == '\0') {
    return true;
  }
  if (!IsBlank(next)) return false;
  const char* p = SkipBlanks(line + P + 1);
  while (IsNameChar(static_cast<unsigned char>(*p))) p++;
  p = SkipBlanks(p);
  return !(p[0] == ':' && p[1] != ':');
}

// A Java wildcard, `List<?>`, `Map<K, ? extends V>`: a '?' after '<' or ','
// or before '>' or ',' (`a ? super.f() : b` is a conditional).
bool Wildcard(const char* line, int P) {
  int i = P - 1;
  while (i >= 0 && IsBlank(line[i])) i--;
  if (i >= 0 && (line[i] == '<' || line[i] == ',')) return true;
  const char* p = SkipBlanks(line + P + 1);
  return *p == '>' || *p == ',';
}

// A '?' that is a conditional operator: not C#'s null-conditional `?.` and
// `?[` (`??` and `??=` are taken whole by the parser), not a C# nullable type
// and not a Java wildcard.
bool Conditional(const LineCursor& L, GlobalData* G) {
  const char* line = L.line;
  const int P = L.pos;
  if (G->lang->nullable_types) {
    const char next = line[P + 1];
    if (next == '[' || (next == '.' && !IsDigit(line[P + 2]))) return false;
    return P == 0 || !NullableType(line, P);
  }
  if (G->lang->wildcards) return !Wildcard(line, P);
  return true;
}

void ActQuestion(LineCursor&, int, const Row&, GlobalData* G) {
  if (!G->macro_call_flag) RaiseLineNotice(23, nullptr, G);
}

void ActLess(LineCursor& L, int, const Row&, GlobalData* G) {
  const char next = L.line[L.pos + 1];
  if (next == '=' || Before(L) == '<' || next == '<' || next == '-') return;
  G->angle_depth += 1;
}

void ActGreater(LineCursor& L, int, const Row&, GlobalData* G) {
  const char next = L.line[L.pos + 1];
  const char before = Before(L);
  // In a template header each '>' of `>>` closes a list of its own
  // (`typename = std::enable_if_t<std::is_same_v<T, U>>>`), and so in the
  // type parameters of a Java or C# class head (`<E extends Enum<E>>`).
  const bool head = G->lang->dotted_classes && G->class_beg && G->angle_depth > 0;
  const bool closes_header = (G->template_beg_flag || head) && (next == '>' || before == '>');
  if (!closes_header && (next == '=' || before == '>' || next == '>')) return;
  if (next == '=' || before == '-') return;
  G->angle_depth -= 1;
  if (G->angle_depth <= 0) G->template_beg_flag = 0;
}

// An assignment (not a comparison, not in a function name holding '=', no
// template header pending, not on a preprocessor line): notices 50, 4 and 5.
void ActEquals(LineCursor& L, int, const Row&, GlobalData* G) {
  G->lex.aggregate_pending = nullptr;
  if (G->function_scope <= 0 && OperatorNameEquals(L.line, L.pos, G)) return;
  const char before = Before(L);
  if (before == '=' || before == '!' || before == '<' || before == '>') return;
  if (L.line[L.pos + 1] == '=') return;
  if (strchr(G->func_name, '=') || G->template_pending || G->template_beg_flag ||
      G->preproc_flag) {
    return;
  }
  if (!G->assignment_flag && G->lang->c_family && G->function_scope <= 0 && G->local_paren > 0 &&
      !G->funcname_flag && !G->class_flag) {
    G->assign_paren = G->local_paren;
  }
  G->assignment_flag = 1;
  NumericAssignment(L, G);
  if (G->in_if_condition) {
    RaiseLineNotice(4, nullptr, G);
  } else if (G->in_while_condition) {
    RaiseLineNotice(5, nullptr, G);
  }
}

// A Java annotation: it stays pending over its arguments only; a name without
// arguments (`@Override public int size() {`) ends where it stands.
void ActAnnotation(LineCursor& L, int, const Row&, GlobalData* G) {
  const char* p = SkipBlanks(L.line + L.pos + 1);  // `@ Marker(1)` is an annotation too
  // `@interface Name` declares an annotation type, named like an enum.
  if (WordIs(p, "interface") && G->function_scope <= 0) {
    EnumName(L, static_cast<int>(p - L.line) + 9, G);
    G->annotation_type_pending = 1;
    return;
  }
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
         *p == '_' || *p == '$' || *p == '.') {
    p++;
  }
  if (NextChar(p - 1) == '(') G->annotation_pending = 1;
}

// The statement state a ';' ends.
constexpr int GlobalData::*kSemicolonClears[] = {
    &GlobalData::angle_depth,     &GlobalData::annotation_pending, &GlobalData::new_on_line,
    &GlobalData::static_block,    &GlobalData::using_flag,         &GlobalData::virtual_on_line,
    &GlobalData::assignment_flag, &GlobalData::typedef_flag,       &GlobalData::enum_state,
    &GlobalData::pointer_seen,    &GlobalData::template_beg_flag,  &GlobalData::member_event,
    &GlobalData::member_delegate, &GlobalData::member_const,       &GlobalData::decl_commas,
    &GlobalData::assign_paren,
};

void ActSemicolon(LineCursor&, int, const Row&, GlobalData* G) {
  for (int GlobalData::*field : kSemicolonClears) G->*field = 0;
  G->lex.aggregate_pending = nullptr;
  ForHeaderSemicolon(G);
}

void ActCloseParen(LineCursor& L, int, const Row&, GlobalData* G) {
  // The arguments of a macro call at file scope close: an '=' among them
  // assigned nothing.
  if (G->assign_paren && G->local_paren < G->assign_paren) {
    G->assign_paren = 0;
    G->assignment_flag = 0;
  }
  G->annotation_pending = 0;
  G->lex.aggregate_pending = nullptr;
  // The ')' that ends the header of a Java or C# statement in a body (`if`,
  // `while`, `for`, `foreach`, C#'s `using`): the block that follows is no
  // initialiser of a `new` in the header (`using (var r = new R(f))`), and
  // the resources' '=' and the `using` end with it.
  const bool header = G->lang->dotted_classes && G->function_scope > 0 && G->local_paren == 0 &&
                      (G->in_if_condition || G->in_for_condition || G->in_while_condition ||
                       G->lex.for_header_open || (G->lang->cs_literals && G->using_flag));
  EndForHeaderBelow(G);
  if (!G->attribute_bracket) {
    G->catch_flag = 0;
    if (G->local_paren == 0) EndCondition(G);
  }
  if (header) G->assignment_flag = G->new_on_line = G->using_flag = 0;
  if (G->notice22_kind >= 1 && G->notice22_line_start == 0) StatementCloseParen(L, G);
}

void ActOpenBrace(LineCursor&, int, const Row&, GlobalData* G) {
  if (G->local_paren > 0) EndCondition(G);
  if (G->lex.aggregate_pending) {
    G->*G->lex.aggregate_pending += 1;
    G->lex.aggregate_pending = nullptr;
  }
  EndForHeaderBelow(G);
  if (G->enum_state == 2) {
    G->enum_count += 1;
    G->enum_state = 1;
  }
  // The depth of an enum's body, whose '}' ends the enum.
  if (G->enum_state == 1 && G->enum_brace == 0) {
    G->enum_brace = I32(G->openbrace_count - G->closebrace_count);
  }
  if (G->lang->enum_bodies) EnumOpenBrace(G);
  ClearStatement(G);
}

// After the function path has handled the '}': the switch stack, the
// sequential-break state, the end of a static block and of a C# accessor.
void ActCloseBrace(LineCursor&, int, const Row&, GlobalData* G) {
  PopSwitch(G);
  if (G->lang->enum_bodies) EnumCloseBrace(G);
  // An enum ends with its body, with or without a ';' after it: its
  // enumerators' values assign nothing after it.
  if (G->enum_brace > 0 && G->openbrace_count - G->closebrace_count < G->enum_brace) {
    G->enum_brace = 0;
    G->enum_state = 0;
    G->assignment_flag = 0;
    G->member_init_pending = 0;
  }
  EndForHeaderBelow(G);
  G->break_seen = 0;
  if (G->static_block && G->openbrace_count - G->closebrace_count == G->static_block_scope) {
    G->static_block = 0;
    G->static_brace_next = 0;
    if (G->lang->static_initializers && G->class_flag && G->function_scope <= 0) {
      G->comment_start_line = 0;
      G->in_block_comment = 0;
      G->comment_run = 0;
    }
  }
  if (G->function_scope <= 0) G->get_accessor_flag = 0;
}

// A .NET attribute bracket: in C++ files, C# files and headers, outside class
// bodies and function declarations.
bool AttributePlace(const GlobalData* G) {
  return G->lang->bracket_attributes && !G->class_flag && !G->funcname_flag;
}

void ActOpenBracket(LineCursor& L, int, const Row&, GlobalData* G) {
  // A C# attribute begins a declaration: no '=' is pending and the bracket
  // stands first in its statement or in a parameter list.
  if (G->lang->cs_literals && G->function_scope <= 0 &&
      G->open_bracket_count - G->close_bracket_count == 1) {
    G->lex.cs_attribute = !G->assignment_flag && strchr(";{}]( ,", L.prev) != nullptr;
  }
  if (!AttributePlace(G)) return;
  G->attribute_bracket = 1;
  if (G->set->debug_flag) fputs("*** Debug: Found .net open bracket\n", gTVKOUT);
}

void ActCloseBracket(LineCursor&, int, const Row&, GlobalData* G) {
  G->bracket_depth -= 1;
  if (AttributePlace(G)) {
    // The named arguments of an attribute (`AllowMultiple = false`) assign
    // nothing, also where a namespace's brace is still to be settled.
    if (G->attribute_bracket && G->open_bracket_count == G->close_bracket_count) {
      G->assignment_flag = 0;
    }
    G->attribute_bracket = 0;
    if (G->set->debug_flag) fputs("*** Debug: Found .net close bracket\n", gTVKOUT);
  }
  if (G->function_scope <= 0 && G->open_bracket_count == G->close_bracket_count) {
    // In C#, only an attribute's: the ']' of an array type or a collection
    // expression in an initialiser (`= new object[] {`, `= ["a", "b"]`)
    // leaves its '=' pending.
    if (!G->lang->cs_literals || G->lex.cs_attribute) G->assignment_flag = 0;
    G->lex.cs_attribute = 0;
  }
}

// ---- The table ----

using G_ = GlobalData;
constexpr CharSet kB_LTRC = Set("BLTRC");
constexpr CharSet kNameEnd = NameEnd();

// Keyword rows, grouped by their first letter; the rows of one keyword stand
// together. Then the operator and punctuation rows.
constexpr Row kRows[] = {
    // _
    {.word = "_exit", .end = End::kTermin, .termin = '(', .count = &G_::_exit_count,
     .returns = true},
    // a
    {.word = "abort", .end = End::kTermin, .termin = '(', .count = &G_::abort_count,
     .returns = true},
    {.word = "alloc", .end = End::kTermin, .termin = '(', .count = &G_::alloc_count},
    {.word = "and", .ends = Set("B(LTRC"), .langs = kCppCs, .local = &G_::local_and},
    {.word = "asm", .ends = Set("BLT{RC"), .langs = kC, .cpp_word = true},
    // b
    {.word = "bool", .ends = kB_LTRC, .langs = kC, .cpp_word = true},
    {.word = "break", .ends = Set("BT;C"), .pre = PreBreak, .count = &G_::break_count,
     .local = &G_::local_break, .set1 = &G_::break_seen, .act = ActBreak},
    {.word = "break", .end = End::kTermin, .termin = ';', .otherwise = true,
     .count = &G_::break_count, .local = &G_::local_break, .act = ActBreak},
    // c
    {.word = "calloc", .end = End::kTermin, .termin = '(', .count = &G_::alloc_count},
    {.word = "case", .ends = kNameEnd, .count = &G_::case_count, .local = &G_::local_case,
     .clear = &G_::break_seen},
    {.word = "catch", .ends = Set("B(LTRC"), .langs = kNotC, .cpp_word = true,
     .set1 = &G_::catch_flag},
    {.word = "class", .ends = kB_LTRC, .langs = kNotC, .cpp_word = true, .act = ActClass},
    {.word = "const", .ends = kNameEnd, .count = &G_::const_count, .act = ActConst},
    {.word = "const_cast", .ends = Set("B<LTRC"), .langs = kC, .cpp_word = true},
    {.word = "continue", .ends = Set("B;TC"), .act = ActContinue},
    // d
    {.word = "default", .ends = Set("B:TC"), .count = &G_::default_count,
     .local = &G_::local_default, .clear = &G_::break_seen, .act = ActDefault},
    {.word = "default", .end = End::kTermin, .termin = ':', .otherwise = true,
     .count = &G_::default_count, .local = &G_::local_default},
    {.word = "default", .ends = Set("LR"), .langs = kJava, .act = ActDefault},
    {.word = "delegate", .ends = Set("B([LTR/"), .langs = kCs, .set1 = &G_::member_delegate},
    {.word = "delete", .ends = Set("B([LTRC"), .langs = kNotC, .cpp_word = true,
     .count = &G_::delete_count},
    {.word = "do", .ends = kNameEnd, .count = &G_::do_count, .act = ActDo},
    {.word = "dynamic_cast", .ends = Set("BLT<RC"), .langs = kC, .cpp_word = true},
    // e
    {.word = "else", .ends = kNameEnd, .preproc = OnPreproc::kCountOnly,
     .count = &G_::else_count, .act = ActElse},
    {.word = "enum", .ends = Set("BTL{RC"), .act = ActEnum},
    {.word = "event", .ends = kB_LTRC, .langs = kCs, .set1 = &G_::member_event},
    {.word = "exit", .end = End::kTermin, .termin = '(', .count = &G_::exit_count,
     .returns = true},
    {.word = "extends", .ends = Set("B(LC"), .langs = kJava, .act = ActExtends},
    // f
    {.word = "false", .ends = Set("B(LT;)RC"), .langs = kC, .cpp_word = true},
    {.word = "final", .ends = kB_LTRC, .langs = kJava, .set1 = &G_::member_const},
    {.word = "for", .end = End::kTermin, .termin = '(', .count = &G_::for_count,
     .local = &G_::local_for, .set1 = &G_::in_for_condition, .act = ActFor, .arg = 3},
    {.word = "foreach", .end = End::kTermin, .termin = '(', .count = &G_::for_count,
     .local = &G_::local_for, .act = ActFor, .arg = 3},
    {.word = "free", .end = End::kTermin, .termin = '(', .count = &G_::free_count},
    {.word = "friend", .ends = Set("BTLRC"), .langs = kNotC, .cpp_word = true,
     .count = &G_::friend_count, .set1 = &G_::friend_flag},
    // g
    {.word = "get", .end = End::kNextBrace, .set1 = &G_::get_accessor_flag},
    {.word = "goto", .ends = kB_LTRC, .pre = ActNotice, .count = &G_::goto_count,
     .local = &G_::local_goto, .act = ActGotoReturn, .arg = 9},
    // i
    {.word = "if", .end = End::kTerminConstexpr, .termin = '(', .preproc = OnPreproc::kCountOnly,
     .count = &G_::if_count, .local = &G_::local_if, .set1 = &G_::in_if_condition,
     .clear = &G_::break_seen, .act = ActStatement, .arg = 4},
    {.word = "import", .ends = kB_LTRC, .langs = kJava, .count = &G_::import_count},
    {.word = "inline", .ends = Set("B([LT;)RC"), .count = &G_::inline_count,
     .set1 = &G_::inline_flag},
    {.word = "interface", .ends = kB_LTRC, .langs = kJavaCs, .act = ActInterface},
    {.word = "internal", .ends = kB_LTRC, .langs = kCs, .act = ActAccess, .arg = 3},
    // m
    {.word = "malloc", .end = End::kTermin, .termin = '(', .count = &G_::alloc_count},
    {.word = "mutable", .ends = kB_LTRC, .langs = kC, .cpp_word = true},
    // n
    {.word = "namespace", .ends = kB_LTRC, .langs = kCppCs, .cpp_word = true,
     .act = ActNamespace},
    {.word = "new", .ends = Set("B(LTRC"), .langs = kNotC, .cpp_word = true,
     .count = &G_::new_count},
    {.word = "new", .ends = Set("B(LTRC"), .set1 = &G_::new_on_line},
    // o
    {.word = "operator", .end = End::kOperator, .langs = kC, .cpp_word = true},
    {.word = "or", .ends = Set("B(LTRC"), .langs = kCppCs, .local = &G_::local_or},
    {.word = "overload", .ends = Set("B(LTRC"), .langs = kC, .cpp_word = true},
    // p
    {.word = "package", .ends = Set("BTRLC"), .langs = kJava, .act = ActPackage},
    {.word = "private", .ends = Set("B:LTRC"), .langs = kNotC, .cpp_word = true,
     .act = ActAccess, .arg = 3},
    {.word = "protected", .ends = Set("B:LTRC"), .langs = kNotC, .cpp_word = true,
     .act = ActAccess, .arg = 2},
    {.word = "public", .ends = Set("B:LTRC"), .langs = kNotC, .cpp_word = true,
     .act = ActAccess, .arg = 1},
    // r
    {.word = "realloc", .ends = Set("(BTC"), .act = ActNotice, .arg = 8},
    {.word = "record", .ends = kB_LTRC, .langs = kJavaCs, .act = ActRecord},
    {.word = "reinterpret_cast", .ends = Set("B<LTRC"), .langs = kC, .cpp_word = true},
    {.word = "return", .ends = kNameEnd, .when = NoDelegate, .count = &G_::return_count,
     .act = ActReturn},
    {.word = "return", .end = End::kTermin, .termin = '(', .otherwise = true,
     .count = &G_::return_count, .returns = true},
    // s
    {.word = "static", .ends = kNameEnd, .act = ActStatic},
    {.word = "static_cast", .ends = Set("B<LTRC"), .langs = kC, .cpp_word = true},
    {.word = "struct", .ends = Set("{BLTRC"), .act = ActStruct},
    {.word = "switch", .ends = Set("BTLRC"), .count = &G_::switch_count,
     .local = &G_::local_switch, .act = ActSwitch},
    {.word = "switch", .end = End::kTermin, .termin = '(', .otherwise = true,
     .count = &G_::switch_count, .local = &G_::local_switch, .act = ActSwitch},
    // t
    {.word = "template", .ends = Set("BLR<C"), .langs = kC, .cpp_word = true},
    {.word = "template", .end = End::kTermin, .termin = '<', .otherwise = true,
     .count = &G_::template_count, .act = ActTemplate},
    {.word = "this", .ends = Set("BR;LT)C"), .langs = kC, .cpp_word = true},
    {.word = "throw", .ends = Set("BLTC"), .langs = kC, .cpp_word = true, .returns = true},
    {.word = "true", .ends = Set("B;LTRC"), .langs = kC, .cpp_word = true},
    {.word = "try", .ends = Set("B{LTRC"), .langs = kNotC, .cpp_word = true, .act = ActTry},
    {.word = "typedef", .ends = kB_LTRC, .count = &G_::typedef_count,
     .set1 = &G_::typedef_flag},
    {.word = "typeid", .ends = Set("B(LTC"), .langs = kC, .cpp_word = true},
    // u
    {.word = "union", .ends = kNameEnd, .act = ActUnion},
    {.word = "union", .ends = Set("{BLTRC"), .langs = kC | kCpp, .act = ActUnionClass},
    {.word = "using", .ends = Set("BLTC"), .langs = kCppCs, .cpp_word = true,
     .count = &G_::using_count, .set1 = &G_::using_flag},
    // v
    {.word = "virtual", .ends = Set("B(LTC"), .langs = kNotC, .cpp_word = true,
     .when = InClassBody, .count = &G_::virtual_count, .set1 = &G_::virtual_in_class,
     .set2 = &G_::virtual_on_line},
    {.word = "void", .ends = kNameEnd, .act = ActVoid},
    // w
    {.word = "wchar_t", .ends = Set("B(LTC"), .langs = kC, .cpp_word = true},
    {.word = "where", .ends = Set("BTRL"), .langs = kCs, .set1 = &G_::where_clause_flag},
    {.word = "while", .end = End::kTermin, .termin = '(', .count = &G_::while_count,
     .local = &G_::local_while, .set1 = &G_::in_while_condition, .act = ActStatement,
     .arg = 5},

    // Operators and punctuation (outside comments, strings and character
    // literals). The parser counts ';', '(', ')', '{' and '}' itself.
    {.word = "&", .end = End::kChar, .when = DoubledInBody, .local = &G_::local_and},
    {.word = "|", .end = End::kChar, .when = DoubledInBody, .local = &G_::local_or},
    {.word = "?", .end = End::kChar, .when = Conditional, .local = &G_::local_question,
     .act = ActQuestion},
    {.word = "<", .end = End::kChar, .act = ActLess},
    {.word = ">", .end = End::kChar, .act = ActGreater},
    {.word = "=", .end = End::kChar, .act = ActEquals},
    {.word = ";", .end = End::kChar, .act = ActSemicolon},
    {.word = ")", .end = End::kChar, .act = ActCloseParen},
    {.word = "[", .end = End::kChar, .count = &G_::open_bracket_count,
     .local = &G_::bracket_depth, .act = ActOpenBracket},
    {.word = "]", .end = End::kChar, .count = &G_::close_bracket_count, .act = ActCloseBracket},
    {.word = "{", .end = End::kChar, .act = ActOpenBrace},
    {.word = "}", .end = End::kChar, .act = ActCloseBrace},
    {.word = "@", .end = End::kChar, .langs = kJava, .act = ActAnnotation},
    {.word = "~", .end = End::kChar, .when = VirtualOnLine, .set1 = &G_::virtual_destructor},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// The rows that begin with each character: keyword rows by their initial, an
// operator row by its character. A keyword's first eight letters are packed
// into a number (the first letter in the lowest byte), and a word of the text
// is looked up by its length and that number in a small hash table of the
// keywords.
constexpr int kKeyBytes = 8;
constexpr int kWordSlots = 128;

constexpr uint32_t WordSlot(uint64_t key, int len) {
  return static_cast<uint32_t>(((key + static_cast<uint64_t>(len)) * 0x9e3779b97f4a7c15ULL) >> 57);
}

struct RowIndex {
  uint8_t begin[256] = {};
  uint8_t end[256] = {};
  uint64_t key[256] = {};        // by row: the packed first eight letters of its word
  uint8_t len[256] = {};         // by row: the length of its word
  uint8_t word_end[256] = {};    // by row: the row after the last one of its word
  uint8_t words[kWordSlots] = {};  // the first row of a keyword, plus one; 0: empty
  uint8_t letter[256] = {};      // by character: its letter number, 27 for no keyword letter
  uint32_t seconds[256] = {};    // by first letter: its keywords' second letters
  uint32_t thirds[27][27] = {};  // by first and second letter: the third letters
                                 // (bit 27: a keyword of two letters)
  uint8_t prefix_len[256] = {};  // by first letter: the length of its word that may stand
                                 // before more letters (operator), or 0
  bool grouped = true;           // the rows of one first character stand together
  bool words_fit = true;         // the hash table holds every keyword
};

// Keywords are spelled with the letters a to z and '_' (numbered 0 to 26).
constexpr int LetterIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  return c == '_' ? 26 : -1;
}
constexpr uint32_t LetterBit(char c) {
  const int i = LetterIndex(c);
  return i < 0 ? 0 : uint32_t{1} << i;
}
constexpr uint32_t kNoLetter = uint32_t{1} << 27;

constexpr bool SameWord(const char* a, const char* b) {
  while (*a && *a == *b) {
    a++;
    b++;
  }
  return *a == *b;
}

constexpr RowIndex MakeIndex() {
  RowIndex x;
  for (int c = 0; c < 256; c++) {
    const int i = LetterIndex(static_cast<char>(c));
    x.letter[c] = static_cast<uint8_t>(i < 0 ? 27 : i);
  }
  for (int i = 0; i < kRowCount; i++) {
    const Row& r = kRows[i];
    const auto c = static_cast<unsigned char>(r.word[0]);
    if (x.end[c] == 0) {
      x.begin[c] = static_cast<uint8_t>(i);
    } else if (x.end[c] != i) {
      x.grouped = false;
    }
    x.end[c] = static_cast<uint8_t>(i + 1);
    const int len = Len(r.word);
    x.len[i] = static_cast<uint8_t>(len);
    for (int k = 0; k < len && k < kKeyBytes; k++) {
      x.key[i] |= uint64_t{static_cast<unsigned char>(r.word[k])} << (8 * k);
    }
    if (r.end == End::kChar) continue;
    x.seconds[c] |= LetterBit(r.word[1]);
    x.thirds[LetterIndex(r.word[0])][LetterIndex(r.word[1])] |=
        r.word[2] ? LetterBit(r.word[2]) : kNoLetter;
    // `operator` may end at a letter of is_operator: it may stand before
    // more letters.
    if (r.end == End::kOperator) x.prefix_len[c] = static_cast<uint8_t>(len);
    if (i > 0 && SameWord(kRows[i - 1].word, r.word)) continue;
    int w = i + 1;
    while (w < kRowCount && SameWord(kRows[w].word, r.word)) w++;
    for (int k = i; k < w; k++) x.word_end[k] = static_cast<uint8_t>(w);
    uint32_t slot = WordSlot(x.key[i], len);
    int probes = 0;
    while (x.words[slot] != 0 && probes++ < kWordSlots) slot = (slot + 1) % kWordSlots;
    if (x.words[slot] != 0) x.words_fit = false;
    x.words[slot] = static_cast<uint8_t>(i + 1);
  }
  return x;
}
constexpr RowIndex kIndex = MakeIndex();
static_assert(kRowCount < 255, "row numbers are bytes");
static_assert(kIndex.grouped, "the rows of one first character must stand together");
static_assert(kIndex.words_fit, "every keyword has a slot");

int After(int col, const Row& r) { return col + kIndex.len[&r - kRows]; }

constexpr KeywordPrefixTable MakePrefixes() {
  KeywordPrefixTable t{};
  for (int c = 0; c < 256; c++) {
    t.seconds[c] = kIndex.seconds[c];
    t.letter[c] = kIndex.letter[c];
  }
  return t;
}

}  // namespace

const KeywordPrefixTable kKeywordPrefixes = MakePrefixes();

namespace {

constexpr int kLongestWord = 16;  // reinterpret_cast

// The run of keyword letters at the start of a word: its length (at most one
// more than the longest keyword) and its first eight letters packed.
struct Run {
  int len;
  uint64_t key;
};

Run ReadRun(const char* at) {
  Run w{0, 0};
  for (; w.len < kKeyBytes; w.len++) {
    const auto c = static_cast<unsigned char>(at[w.len]);
    if (kIndex.letter[c] > 26) return w;
    w.key |= uint64_t{c} << (8 * w.len);
  }
  while (w.len <= kLongestWord && kIndex.letter[static_cast<unsigned char>(at[w.len])] <= 26) w.len++;
  return w;
}

// The first row of the keyword spelled by the first `len` letters of the
// word whose run is `w`, or -1.
[[gnu::always_inline]] inline int FindWord(const char* at, const Run& w, int len) {
  const uint64_t key = len >= kKeyBytes ? w.key : w.key & ((uint64_t{1} << (8 * len)) - 1);
  for (uint32_t slot = WordSlot(key, len);; slot = (slot + 1) % kWordSlots) {
    const int row = kIndex.words[slot] - 1;
    if (row < 0) return -1;
    if (kIndex.len[row] != len || kIndex.key[row] != key) continue;
    if (len <= kKeyBytes ||
        memcmp(at + kKeyBytes, kRows[row].word + kKeyBytes, static_cast<size_t>(len - kKeyBytes)) == 0) {
      return row;
    }
  }
}

// Whether the keyword at `col` ends as its row requires. A KT row's
// KeywordTermin makes the row's count when it does.
bool Ends(const Row& r, const LineCursor& L, int col, GlobalData* G) {
  const int after = After(col, r);
  const char* at = L.line + after;
  switch (r.end) {
    case End::kSet:
      return InSet(r.ends, at);
    case End::kTermin:
      return KeywordTermin(L.line, after, r.count ? &(G->*r.count) : nullptr, r.termin, '\n') != 0;
    case End::kTerminConstexpr: {
      const char* p = SkipBlanks(at);
      const int col = WordIs(p, "constexpr") ? static_cast<int>(p - L.line) + 9 : after;
      return KeywordTermin(L.line, col, r.count ? &(G->*r.count) : nullptr, r.termin, '\n') != 0;
    }
    case End::kNextBrace:
      return NextChar(at - 1) == '{';
    case End::kChar:  // (a character's row is applied by its own handler)
    case End::kOperator:
      break;
  }
  return *at == ' ' || *at == '\n' || *at == '\t' || *at == '\r' ||
         is_operator(static_cast<unsigned char>(*at));
}

// The effect of a row that has been recognised.
[[gnu::always_inline]] inline void Apply(const Row& r, LineCursor& L, int col, GlobalData* G) {
  if (r.when && !r.when(L, G)) return;
  if (r.pre) r.pre(L, col, r, G);
  if (r.count && r.end != End::kTermin && r.end != End::kTerminConstexpr) G->*r.count += 1;
  if (r.preproc == OnPreproc::kCountOnly && G->preproc_flag) return;
  // In C and C++ a directive's condition (`#if defined(A) || defined(B)`)
  // adds no decision to the function around it (a macro body's counts are
  // taken back at its end: analysis/preprocessor.cpp); brackets keep their
  // depth.
  if (r.local && (!G->preproc_flag || G->define_flag || !G->lang->c_family ||
                  r.local == &G_::bracket_depth)) {
    G->*r.local += 1;
  }
  if (r.returns) G->func_returns += 1;
  if (r.set1) G->*r.set1 = 1;
  if (r.set2) G->*r.set2 = 1;
  if (r.clear) G->*r.clear = 0;
  if (r.act) r.act(L, col, r, G);
}

// The row of an operator or punctuation character. The handler of each
// character names it, so the row is found when the program is built and only
// the parts of the effect that the row has are done.
template <char C>
void OperatorAt(LineCursor& L, GlobalData* G) {
  constexpr int i = kIndex.begin[static_cast<unsigned char>(C)];
  static_assert(kIndex.end[static_cast<unsigned char>(C)] == i + 1, "one row a character");
  static_assert(kRows[i].end == End::kChar, "an operator row");
  const Row& r = kRows[i];
  if (r.langs != kAll && !(r.langs & FileLanguage(G))) return;
  Apply(r, L, L.pos, G);
}

// The rows of one keyword, from its first row: a row marked `otherwise`
// applies only when the row before it did not.
[[gnu::always_inline]] inline void ApplyKeyword(int first, LineCursor& L, int col, GlobalData* G) {
  const uint8_t lang = FileLanguage(G);
  bool applied = false;
  for (int i = first; i < kIndex.word_end[first]; i++) {
    const Row& r = kRows[i];
    if (r.otherwise && applied) {
      applied = false;
      continue;
    }
    applied = false;
    if (!Ends(r, L, col, G)) continue;
    BeforeHandlers(G);
    if (r.cpp_word && lang == kC) CPP_Symbol(G->line_no, r.word, G);
    if (!(r.langs & lang)) continue;
    applied = true;
    Apply(r, L, col, G);
    if (L.abort) return;
  }
}

// The keywords of the word at the cursor, whose first letters and preceding
// character may start one. A keyword spelled in full and followed by another
// keyword letter is no keyword, except for `operator`.
[[gnu::noinline]] void RecogniseKeyword(LineCursor& L, GlobalData* G) {
  const int col = L.pos;
  const char* at = L.line + col;
  const Run w = ReadRun(at);
  const int prefix_len = kIndex.prefix_len[static_cast<unsigned char>(*at)];
  if (prefix_len && w.len > prefix_len) {
    const int row = FindWord(at, w, prefix_len);
    if (row >= 0 && kRows[row].end == End::kOperator) {
      ApplyKeyword(row, L, col, G);
      if (L.abort) return;
    }
  }
  const int row = FindWord(at, w, w.len);
  if (row >= 0) ApplyKeyword(row, L, col, G);
}

}  // namespace

void KeywordAt(LineCursor& L, GlobalData* G) {
  // Most words are no keyword: they are told apart by their first three
  // letters before anything else is looked at. The parser calls this only
  // where a keyword may begin; after "->" a member's name is no keyword, nor
  // is a word of a directive's text (#error, #pragma).
  const char* at = L.line + L.pos;
  const auto c = static_cast<unsigned char>(*at);
  const int second = kIndex.letter[static_cast<unsigned char>(at[1])];
  if (!((kIndex.seconds[c] >> second) & 1)) return;
  const int third = kIndex.letter[static_cast<unsigned char>(at[2])];
  if (!((kIndex.thirds[kIndex.letter[c]][second] >> third) & 1)) return;
  if ((L.pos > 1 && at[-1] == '>' && at[-2] == '-') || G->lex.directive_words) return;
  RecogniseKeyword(L, G);
}

namespace {

using OperatorHandler = void (*)(LineCursor& L, GlobalData* G);

// The operator row of each character that KeywordOperator is given.
constexpr std::array<OperatorHandler, 256> MakeOperatorHandlers() {
  std::array<OperatorHandler, 256> h{};
  h['&'] = OperatorAt<'&'>;
  h['|'] = OperatorAt<'|'>;
  h['?'] = OperatorAt<'?'>;
  h['<'] = OperatorAt<'<'>;
  h['>'] = OperatorAt<'>'>;
  h['='] = OperatorAt<'='>;
  h['['] = OperatorAt<'['>;
  h[']'] = OperatorAt<']'>;
  h['@'] = OperatorAt<'@'>;
  h['~'] = OperatorAt<'~'>;
  return h;
}
constexpr std::array<OperatorHandler, 256> kOperatorHandlers = MakeOperatorHandlers();

}  // namespace

void KeywordOperator(LineCursor& L, GlobalData* G) {
  const OperatorHandler handler = kOperatorHandlers[static_cast<unsigned char>(L.line[L.pos])];
  if (handler) handler(L, G);
}

void KeywordOpenBrace(LineCursor& L, GlobalData* G) { OperatorAt<'{'>(L, G); }
void KeywordCloseBrace(LineCursor& L, GlobalData* G) { OperatorAt<'}'>(L, G); }
void KeywordCloseParen(LineCursor& L, GlobalData* G) { OperatorAt<')'>(L, G); }
void KeywordSemicolon(LineCursor& L, GlobalData* G) { OperatorAt<';'>(L, G); }
