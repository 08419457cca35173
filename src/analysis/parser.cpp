// The line parser: the lexical state that spans lines, the classes of a line,
// the split of its characters into code, strings and comments, the dispatch of
// code characters to the construct handlers, and the end of the line.
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/line_notices.h"
#include "analysis/parse_output.h"
#include "core/core.h"

namespace {

constexpr int kMaxChars = kLineBufferSize - 1;

// ---- Character tables ----

// Classes of a character in code (no comment, string or character literal
// open). Ordinary characters change nothing but the line's classes and its
// code text; punctuation and keyword initials go to their handlers; lexical
// characters take the full step of one character.
enum CodeClass : unsigned char {
  kOrdinary = 0,
  kSpace,    // a blank: white space
  kTab,      // white space and notice 30
  kInitial,  // may start a keyword when it follows a keyword boundary
  kPunct,    // a handler's character without lexical meaning
  kLexical,  // '"', '\'', '*', '/', and CR and LF: the full step
};

struct Tables {
  unsigned char code[256];
  bool word[256];      // ordinary characters and initials: no keyword starts after them
  bool boundary[256];  // characters after which a keyword may start
  bool stop_comment[256];
  bool stop_string[256];
  bool stop_cs_string[256];
  bool stop_char[256];
  constexpr Tables()
      : code(), word(), boundary(), stop_comment(), stop_string(), stop_cs_string(), stop_char() {
    for (const char* p = "abcdefgimnoprstuvw_"; *p; ++p)
      code[static_cast<unsigned char>(*p)] = kInitial;
    for (const char* p = "#&|?<=>+-.~@[](),:;{}"; *p; ++p)
      code[static_cast<unsigned char>(*p)] = kPunct;
    // Carriage returns and line feeds inside a line are rare: the full step
    // keeps them out of the previous significant character.
    for (const char* p = "\"'*/\r\n"; *p; ++p) code[static_cast<unsigned char>(*p)] = kLexical;
    code[static_cast<unsigned char>(' ')] = kSpace;
    code[static_cast<unsigned char>('\t')] = kTab;
    // No ordinary character is a boundary: inside the loop over ordinary
    // characters, only a blank lets an initial start a keyword.
    for (int c = 0; c < 256; c++) {
      boundary[c] = KeywordMayFollow(static_cast<unsigned char>(c));
      word[c] = code[c] == kOrdinary || code[c] == kInitial;
    }
    stop_comment[static_cast<unsigned char>('*')] = true;
    for (const char* p = "\"*"; *p; ++p) stop_string[static_cast<unsigned char>(*p)] = true;
    // In a C# literal the braces and apostrophes of interpolation holes.
    for (const char* p = "\"*{}'"; *p; ++p) stop_cs_string[static_cast<unsigned char>(*p)] = true;
    // In a character literal the code text keeps its "*/" and closing-quote rules.
    for (const char* p = "'*/\""; *p; ++p) stop_char[static_cast<unsigned char>(*p)] = true;
  }
};
constexpr Tables kTables;

bool Significant(char c) { return !(c == ' ' || c == '\t' || c == '\r' || c == '\n'); }

// Whether a keyword may start at column P: the first column, or after a
// boundary character other than the '>' of "->" (a member's name follows).
inline bool KeywordMayStart(const unsigned char* s, int P) {
  if (P == 0) return true;
  const unsigned char before = s[P - 1];
  return kTables.boundary[before] && !(before == '>' && P >= 2 && s[P - 2] == '-');
}

// ---- Per-line buffers ----

void Append(char* buf, int& len, char c) {
  if (len < kMaxChars) buf[len++] = c;
}

void AppendRun(char* buf, int& len, const char* src, int n) {
  if (n > kMaxChars - len) n = kMaxChars - len;
  if (n <= 0) return;
  memcpy(buf + len, src, static_cast<size_t>(n));
  len += n;
}

void AppendEstring(GlobalData* G, char c) { Append(G->estring, G->esi, c); }

// The three buffers hold zero bytes beyond their length, so emptying them
// clears only what the line used.
void EmptyLineBuffers(GlobalData* G) {
  if (G->line_code_len) memset(G->line_code, 0, static_cast<size_t>(G->line_code_len));
  if (G->line_strings_len) memset(G->line_strings, 0, static_cast<size_t>(G->line_strings_len));
  if (G->line_comments_len) memset(G->line_comments, 0, static_cast<size_t>(G->line_comments_len));
  G->line_code_len = G->line_strings_len = G->line_comments_len = 0;
}

bool CommentOpen(const GlobalData* G) { return G->in_block_comment || G->in_line_comment; }

// A statement without braces (notice 22) or an assigned value (notice 50)
// of an earlier line that the code characters of this line may act on. A
// pending statement acts only inside a function body, or after an `else`
// whose `if` may open the line; no handler raises the function depth without
// a '{', which ends the statement.
bool NoticesDue(const GlobalData* G) {
  if ((G->notice22_line_start | G->notice50_line_start) == 0) return false;
  const int line = G->line_no;
  if (G->notice50_line_start >= 1 && G->notice50_line_start < line) return true;
  return G->notice22_kind >= 1 && G->notice22_line_start >= 1 && G->notice22_line_start < line &&
         (G->notice22_kind == 2 || G->function_scope > 0);
}

// Whether a due notice can act at a code character of this line before the
// next handler runs: notice 50 always does (once); notice 22 at the first
// code character of a line after an `else`, and inside a function body while
// the parentheses balance (what the handlers change is tested again after
// each of them).
bool NoticesActive(const GlobalData* G) {
  if (!NoticesDue(G)) return false;
  if (G->notice50_line_start >= 1 && G->notice50_line_start < G->line_no) return true;
  return (G->notice22_kind == 2 && G->notice22_if_line != G->line_no) ||
         (G->function_scope > 0 && G->open_paren_count == G->close_paren_count);
}

bool LexicalOpen(const GlobalData* G) {
  return G->in_block_comment || G->in_line_comment || G->in_string || G->in_char_literal;
}

// An odd run of backslashes just before column `pos` escapes its character.
bool Escaped(const char* line, int pos) {
  int n = 0;
  while (pos - n - 1 >= 0 && line[pos - n - 1] == '\\') n++;
  return n % 2 == 1;
}

// ---- Lexical step ----

void ToggleString(GlobalData* G) {
  if (G->in_string) {
    G->string_count += 1;
    G->in_string = 0;
    G->lex.string_kind = LexicalState::kPlainString;
    if (G->set->extract_strings_flag) ExtractStringLiteral(G);
  } else {
    G->in_string = 1;
  }
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The apostrophe at P separates two digits of a number (0b0111'1110,
// 1'000'000): the word it stands in begins with a digit. The walk back stops
// at the separator before it, so a line is walked once.
bool DigitSeparator(LineCursor& L, int P) {
  const char* s = L.line;
  if (P < 1 || !IsHexDigit(s[P - 1]) || !IsHexDigit(s[P + 1])) return false;
  int j = P - 1;
  while (j > 0 && (IsNameChar(static_cast<unsigned char>(s[j - 1])) || s[j - 1] == '.')) j--;
  const bool number = (j > 0 && j == L.separator) || IsDigitChar(s[j]) ||
                      (s[j] == '.' && IsDigitChar(s[j + 1]));
  if (number) L.separator = P + 1;
  return number;
}

// The quote at P opens a C++ raw string, R"delim( ... )delim" (also u8R, uR,
// UR and LR): its delimiter is kept until the string closes.
bool OpensRawString(const LineCursor& L, int P, GlobalData* G) {
  const char* s = L.line;
  if (P < 1 || s[P - 1] != 'R') return false;
  int k = P - 1;
  if (k >= 2 && s[k - 2] == 'u' && s[k - 1] == '8') {
    k -= 2;
  } else if (k >= 1 && (s[k - 1] == 'u' || s[k - 1] == 'U' || s[k - 1] == 'L')) {
    k -= 1;
  }
  if (k > 0 && IsNameChar(static_cast<unsigned char>(s[k - 1]))) return false;
  constexpr int kMaxDelim = static_cast<int>(sizeof G->lex.raw_delim);
  for (int i = P + 1; i < L.len && i - (P + 1) <= kMaxDelim; i++) {
    const char c = s[i];
    if (c == '(') {
      G->lex.raw_delim_len = i - (P + 1);
      memcpy(G->lex.raw_delim, s + P + 1, static_cast<size_t>(G->lex.raw_delim_len));
      return true;
    }
    if (c == ' ' || c == ')' || c == '\\' || c == '\t' || c == '"' || c == '\v' || c == '\f') {
      return false;
    }
  }
  return false;
}

// The quote at P closes the open raw string: ")delim" stands before it.
bool ClosesRawString(const LineCursor& L, int P, const GlobalData* G) {
  const int d = G->lex.raw_delim_len;
  return P >= d + 1 && L.line[P - d - 1] == ')' &&
         memcmp(L.line + P - d, G->lex.raw_delim, static_cast<size_t>(d)) == 0;
}

// A Java text block opens at """ followed by nothing but blanks on its line.
bool OpensTextBlock(const LineCursor& L, int P) {
  const char* s = L.line;
  if (P + 2 >= L.len || s[P + 1] != '"' || s[P + 2] != '"') return false;
  for (int i = P + 3; i < L.len; i++) {
    if (s[i] != ' ' && s[i] != '\t') return false;
  }
  return true;
}

// ---- C# literals ----

using CsLiteral = LexicalState::CsLiteral;

// The characters c from column P on.
int RunOf(const LineCursor& L, int P, char c) {
  int n = 0;
  while (P + n < L.len && L.line[P + n] == c) n++;
  return n;
}

uint8_t Small(int n) { return static_cast<uint8_t>(n < 255 ? n : 255); }

// The innermost open C# literal; null beyond the levels kept, where a
// literal is taken as a plain one.
CsLiteral* CsTop(GlobalData* G) {
  const int d = G->lex.cs_depth;
  return d >= 1 && d <= LexicalState::kCsLevels ? &G->lex.cs_levels[d - 1] : nullptr;
}

// A C# literal opens at the quote at P: verbatim after '@', interpolated
// after '$' (`$$` for a raw one whose holes open at two braces), raw at a run
// of three quotes or more.
void OpenCsLiteral(LineCursor& L, int P, GlobalData* G) {
  const char* s = L.line;
  int dollars = 0;
  bool verbatim = false;
  for (int i = P - 1; i >= 0 && (s[i] == '$' || s[i] == '@'); i--) {
    if (s[i] == '$') {
      dollars++;
    } else {
      verbatim = true;
    }
  }
  CsLiteral lit{LexicalState::kPlainString, 1, Small(dollars), 0};
  const int run = RunOf(L, P, '"');
  if (verbatim) {
    lit.kind = LexicalState::kVerbatimString;
  } else if (run >= 3) {
    lit.kind = LexicalState::kQuotedRaw;
    lit.quotes = Small(run);
    L.quotes_taken = P + run;
  }
  LexicalState& x = G->lex;
  if (x.cs_depth < LexicalState::kCsLevels) x.cs_levels[x.cs_depth] = lit;
  x.cs_depth++;
  if (x.cs_depth == 1) x.string_kind = lit.kind;
}

// A double quote inside an open C# literal: in a hole it opens a literal of
// the hole; in the text it may close the innermost literal. True when the
// outermost one closes.
bool CsQuoteInLiteral(LineCursor& L, int P, GlobalData* G) {
  CsLiteral* top = CsTop(G);
  if (top && top->holes > 0) {
    OpenCsLiteral(L, P, G);
    return false;
  }
  switch (top ? top->kind : static_cast<uint8_t>(LexicalState::kPlainString)) {
    case LexicalState::kVerbatimString:
      // A doubled quote stands for one quote; a backslash escapes nothing.
      if (L.line[P + 1] == '"') {
        L.quotes_taken = P + 2;
        return false;
      }
      break;
    case LexicalState::kQuotedRaw: {
      const int run = RunOf(L, P, '"');
      L.quotes_taken = P + run;
      if (run < top->quotes) return false;
      break;
    }
    default:
      if (Escaped(L.line, P)) return false;
      break;
  }
  G->lex.cs_depth -= 1;
  return G->lex.cs_depth <= 0;
}

// A brace or an apostrophe inside an open C# literal: the holes of an
// interpolated literal open (at one brace, not at a doubled one; at as many
// braces as a raw literal has '$') and close; an apostrophe in a hole opens a
// character literal, taken whole.
void CsLiteralChar(LineCursor& L, int P, GlobalData* G) {
  CsLiteral* top = CsTop(G);
  if (!top || P < L.quotes_taken) return;
  const char* s = L.line;
  const char c = s[P];
  const bool raw = top->kind == LexicalState::kQuotedRaw;
  if (top->holes == 0) {
    if (!top->dollars || c != '{') return;
    const int run = RunOf(L, P, '{');
    L.quotes_taken = P + run;
    if (raw ? run >= top->dollars : run % 2 == 1) top->holes = 1;
    return;
  }
  if (c == '{') {
    top->holes = Small(top->holes + 1);
  } else if (c == '}') {
    top->holes -= 1;
    if (top->holes == 0 && raw) {
      const int run = RunOf(L, P, '}');
      L.quotes_taken = P + (run < top->dollars ? run : top->dollars);
    }
  } else if (c == '\'') {
    int i = P + 1;
    while (i < L.len && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
    L.quotes_taken = i + 1;
  }
}

// At the end of a line: the plain literals of holes end with it.
void EndCsLine(GlobalData* G) {
  LexicalState& x = G->lex;
  if (!G->in_string) {
    x.cs_depth = 0;
    return;
  }
  while (x.cs_depth > 1) {
    const CsLiteral* top = CsTop(G);
    if (top && top->kind != LexicalState::kPlainString) break;
    x.cs_depth -= 1;
  }
}

// A double quote outside comments and character literals: whether it opens
// a string (whose kind its language and prefix say) or closes the open one as
// that kind closes. An escaped quote outside a string is an ordinary character.
bool QuoteToggles(LineCursor& L, int P, GlobalData* G) {
  const char* s = L.line;
  if (P < L.quotes_taken) return false;
  if (G->lang->cs_literals) {
    if (G->in_string) return CsQuoteInLiteral(L, P, G);
    if (Escaped(s, P)) return false;
    OpenCsLiteral(L, P, G);
    return true;
  }
  if (!G->in_string) {
    if (Escaped(s, P)) return false;
    G->lex.string_kind = LexicalState::kPlainString;
    if (G->lang->raw_strings && OpensRawString(L, P, G)) {
      G->lex.string_kind = LexicalState::kRawString;
    } else if (G->lang->verbatim_strings && P >= 1 &&
               (s[P - 1] == '@' || (P >= 2 && s[P - 1] == '$' && s[P - 2] == '@'))) {
      G->lex.string_kind = LexicalState::kVerbatimString;
    } else if (G->lang->text_blocks && OpensTextBlock(L, P)) {
      G->lex.string_kind = LexicalState::kTextBlock;
      L.quotes_taken = P + 3;
    }
    return true;
  }
  switch (G->lex.string_kind) {
    case LexicalState::kRawString:
      return ClosesRawString(L, P, G);
    case LexicalState::kVerbatimString:
      // A doubled quote stands for one quote; a backslash escapes nothing.
      if (s[P + 1] == '"') {
        L.quotes_taken = P + 2;
        return false;
      }
      return true;
    case LexicalState::kTextBlock:
      if (Escaped(s, P) || s[P + 1] != '"' || s[P + 2] != '"') return false;
      L.quotes_taken = P + 3;
      return true;
    default:
      return !Escaped(s, P);
  }
}

void Quote(LineCursor& L, int P, GlobalData* G) {
  if (!QuoteToggles(L, P, G)) return;
  G->quote_count += 1;
  ToggleString(G);
}

// An apostrophe outside comments and strings that opens or closes a
// character literal: not an escaped one, nor a digit separator of C or C++.
bool ApostropheToggles(LineCursor& L, int P, GlobalData* G) {
  if (Escaped(L.line, P)) return false;
  return G->in_char_literal || !G->lang->digit_separators || !DigitSeparator(L, P);
}

void LexicalStep(LineCursor& L, int line_no, GlobalData* G) {
  const int P = L.pos;
  const char* line = L.line;
  switch (line[P]) {
    case '\t':
      G->white_count += G->set->tab_width;
      if (!G->in_string) EmitTabNotices(1, G);
      break;
    case ' ':
      G->white_count += 1;
      break;
    case '"':
      if (CommentOpen(G) || G->in_char_literal) break;
      Quote(L, P, G);
      break;
    case '{':
    case '}':
      if (G->in_string && !CommentOpen(G) && G->lang->cs_literals) CsLiteralChar(L, P, G);
      break;
    case '\'':
      if (G->in_string && !CommentOpen(G) && G->lang->cs_literals) {
        CsLiteralChar(L, P, G);
        break;
      }
      if (CommentOpen(G) || G->in_string || !ApostropheToggles(L, P, G)) break;
      G->in_char_literal = !G->in_char_literal;
      break;
    case '*':
      if (G->in_block_comment && !G->in_string && !G->in_char_literal && !G->in_line_comment &&
          line[P + 1] == '/' && (line_no > G->comment_start_line || P > G->comment_text_col)) {
        G->in_block_comment = 0;
        G->comment_text_col = -1;
        L.comment_mark = 1;
        if (G->set->extract_comments_flag) AppendEstring(G, '/');
      } else if (!L.comment_mark && !G->in_line_comment) {
        G->pointer_seen = 1;
      }
      break;
    case '/':
      if (LexicalOpen(G)) break;
      if (line[P + 1] == '*') {
        G->in_block_comment = 1;
        G->comment_text_col = P + 1;
        G->comment_start_line = line_no;
        L.comment_mark = 1;
        if (G->set->extract_comments_flag) AppendEstring(G, '/');
      } else if (line[P + 1] == '/' && !(P > 0 && line[P - 1] == '*')) {
        G->in_line_comment = 1;
        G->comment_text_col = P + 1;
        if (G->set->extract_comments_flag) AppendEstring(G, '/');
      }
      break;
    default:
      break;
  }
}

// ---- Dispatch of code characters ----

// The non-effective test at a brace or parenthesis: only the line's first
// non-blank character can be the single character of the line.
void TestSingle(LineCursor& L, char c, int64_t& lines) {
  if (L.pos == L.first_col && SingleChar(L.line, c)) {
    L.non_effective = 1;
    lines += 1;
  }
}

void TraceOpenParen(const LineCursor& L, GlobalData* G) {
  fprintf(gTVKOUT,
          "*** Debug:\n*** Line: %s*** Char Parse (\n*** G->instantiate_colon_flag = %d\n"
          "*** G->function_scope            = %d\n*** G->funcname_flag          = %d\n"
          "*** G->preproc_flag           = %d\n*** G->assignment_flag        = %d\n"
          "*** G->typedef_flag           = %d\n*** G->define_flag            = %d\n"
          "*** G->template_beg_flag      = %d\n\n",
          ShownText(L.line, G).c_str(), G->instantiate_colon_flag, G->function_scope,
          G->funcname_flag, G->preproc_flag,
          G->assignment_flag, G->typedef_flag, G->define_flag, G->template_beg_flag);
}

void TraceNamespaceState(GlobalData* G) {
  fprintf(gTVKOUT,
          "*** namespace         = %s ***\n*** using_flag        = %d ***\n"
          "*** namespacebeg_flag = %d ***\n*** namespace_flag    = %d ***\n"
          "*** namespace_scope   = %d ***\n*** using_count       = %d ***\n"
          "*** namespace_count   = %d ***\n*** closebrace_count  = %d ***\n"
          "*** function_scope       = %d ***\n",
          ShownText(G->namespace_name, G).c_str(), G->using_flag, G->namespacebeg_flag,
          G->namespace_flag,
          G->namespace_scope, I32(G->using_count), I32(G->namespace_count),
          I32(G->closebrace_count), G->function_scope);
}

void TraceOpenBrace(GlobalData* G) {
  fprintf(gTVKOUT, "*** Debug: open { ***\n*** funcname          = %s ***\n",
          ShownText(G->func_name, G).c_str());
  TraceNamespaceState(G);
}

void TraceCloseBrace(GlobalData* G) {
  fprintf(gTVKOUT,
          "*** Debug: close } ***\n*** funcname          = %s ***\n"
          "*** funcname_flag     = %d ***\n*** assignment_flag   = %d ***\n",
          ShownText(G->func_name, G).c_str(), G->funcname_flag, G->assignment_flag);
  TraceNamespaceState(G);
}

// A brace inside the template arguments of a class head (`struct S<T,
// decltype(T{})> {`) opens and closes nothing.
bool InClassHeadArguments(const LineCursor& L, const GlobalData* G) {
  return G->class_beg && G->class_args_line == G->line_no && L.pos < G->class_args_end;
}

// Hands a code character to its handlers (BeforeHandlers first for the
// punctuation; keywords call it once recognised), in this order:
//   '#'  PreprocessorHash
//   ';'  statement count; FunctionSemicolon, ClassSemicolon, SemicolonNotices,
//        KeywordSemicolon (the statement flags are cleared last)
//   '('  parenthesis counts; unless a .NET attribute bracket is open or a macro
//        stands before a class name: debug trace, brace/parenthesis-only line,
//        NamespaceOpenParen, ClassOpenParen, FunctionOpenParen
//   ')'  parenthesis counts, notice 12 and resynchronisation; parenthesis-only
//        line; ClassCloseParen, KeywordCloseParen, FunctionCloseParen
//   '{'  brace count; KeywordOpenBrace; ClassOpenBrace, else FunctionOpenBrace;
//        NamespaceOpenBrace; brace-only line; class depth; debug trace
//   In the later branches of a conditional section whose first branch left
//   braces or parentheses open or closed, '(', ')', '{' and '}' count as
//   brace- or parenthesis-only lines only (analysis/preprocessor.cpp).
//   '}'  brace count, notice 12 and resynchronisation; brace-only line; debug
//        trace; FunctionCloseBrace, KeywordCloseBrace, ClassCloseBrace,
//        NamespaceCloseBrace
//   ':'  "::" is consumed whole; else FunctionColon, ClassColon
//   ','  ClassComma
//   '='  KeywordOperator, FunctionEquals, ClassEquals
//   '?'  "??" is consumed whole; else KeywordOperator
//   '&' '|' '<' '>' '~' '@' '[' ']'  KeywordOperator
//   '+' '-' '.'  OperatorNotices
//   a keyword initial after a keyword boundary: KeywordAt
// A handler that sets L.abort ends the line at once.
void Dispatch(LineCursor& L, GlobalData* G) {
  const int P = L.pos;
  const char c = L.line[P];
  if (G->lex.directive_open == kDirectiveBegun &&
      kTables.code[static_cast<unsigned char>(c)] == kPunct) {
    TakeDirectiveState(G);
  }
  switch (c) {
    case '#':
      PreprocessorHash(L, G);
      break;
    case ';':
      G->statement_count += 1;
      G->local_semicolon += 1;
      L.logical = 1;
      FunctionSemicolon(L, G);
      if (L.abort) return;
      ClassSemicolon(L, G);
      if (L.abort) return;
      SemicolonNotices(L, G);
      KeywordSemicolon(L, G);
      break;
    case '(':
      if (G->cond_muted) {
        // Under `#if 0` a for header's parentheses still hold its ';'.
        if (G->cond_zero) G->local_paren += 1;
        TestSingle(L, c, G->paren_lines);
        break;
      }
      G->open_paren_count += 1;
      G->local_paren += 1;
      if (G->attribute_bracket || G->macro_before_class_name) break;
      if (G->set->debug_flag) TraceOpenParen(L, G);
      TestSingle(L, c, G->paren_lines);
      NamespaceOpenParen(L, G);
      ClassOpenParen(L, G);
      FunctionOpenParen(L, G);
      break;
    case ')':
      if (G->lex.piece_parens > 0) {
        G->lex.piece_parens -= 1;  // the ')' of a '(' in an unanalysed piece
        break;
      }
      if (G->cond_muted) {
        if (G->cond_zero && G->local_paren > G->cond_zero_paren) G->local_paren -= 1;
        TestSingle(L, c, G->paren_lines);
        break;
      }
      G->close_paren_count += 1;
      G->local_paren -= 1;
      if (G->close_paren_count > G->open_paren_count) {
        EmitUnbalancedNotice(c, G);
        G->local_paren = 0;
        G->close_paren_count = G->open_paren_count;
      }
      if (!G->attribute_bracket && !G->macro_before_class_name) TestSingle(L, c, G->paren_lines);
      ClassCloseParen(L, G);
      KeywordCloseParen(L, G);
      FunctionCloseParen(L, G);
      break;
    case '{':
      if (G->cond_muted || InClassHeadArguments(L, G)) {
        TestSingle(L, c, G->brace_lines);
        break;
      }
      G->openbrace_count += 1;
      KeywordOpenBrace(L, G);
      if (!ClassOpenBrace(L, G)) {
        if (L.abort) return;
        FunctionOpenBrace(L, G);
      }
      if (L.abort) return;
      NamespaceOpenBrace(L, G);
      TestSingle(L, c, G->brace_lines);
      if (G->class_flag) G->class_scope += 1;
      if (G->set->debug_flag) TraceOpenBrace(G);
      break;
    case '}':
      if (G->lex.piece_braces > 0) {
        G->lex.piece_braces -= 1;  // the '}' of a '{' in an unanalysed piece
        break;
      }
      if (G->cond_muted || InClassHeadArguments(L, G)) {
        TestSingle(L, c, G->brace_lines);
        break;
      }
      G->closebrace_count += 1;
      if (G->closebrace_count > G->openbrace_count) {
        EmitUnbalancedNotice(c, G);
        G->function_scope = 0;
        G->local_paren = 0;
        G->closebrace_count = G->openbrace_count;
        G->close_paren_count = G->open_paren_count;
      }
      TestSingle(L, c, G->brace_lines);
      if (G->set->debug_flag) TraceCloseBrace(G);
      FunctionCloseBrace(L, G);
      if (L.abort) return;
      KeywordCloseBrace(L, G);
      ClassCloseBrace(L, G);
      if (L.abort) return;
      NamespaceCloseBrace(L, G);
      break;
    case ':':
      if (L.line[P + 1] == ':') {
        L.next = P + 2;
        break;
      }
      FunctionColon(L, G);
      ClassColon(L, G);
      break;
    case ',':
      ClassComma(L, G);
      break;
    case '=':
      KeywordOperator(L, G);
      FunctionEquals(L, G);
      ClassEquals(L, G);
      break;
    case '?':
      if (L.line[P + 1] == '?') {
        L.next = P + 2;
        break;
      }
      KeywordOperator(L, G);
      break;
    case '&':
    case '|':
    case '<':
    case '>':
    case '~':
    case '@':
    case '[':
    case ']':
      KeywordOperator(L, G);
      break;
    case '+':
    case '-':
    case '.':
      OperatorNotices(L, G);
      break;
    default:
      if (kTables.code[static_cast<unsigned char>(c)] == kInitial &&
          KeywordMayStart(reinterpret_cast<const unsigned char*>(L.line), P)) {
        KeywordAt(L, G);
      }
      break;
  }
}

// ---- Buffer step ----

void BufferStep(LineCursor& L, int P, GlobalData* G) {
  const char c = L.line[P];
  if (CommentOpen(G)) {
    Append(G->line_comments, G->line_comments_len, c);
  } else if (G->in_string) {
    Append(G->line_strings, G->line_strings_len, c);
  } else if (c == '/' && P > 0 && L.line[P - 1] == '*') {
    Append(G->line_comments, G->line_comments_len, '*');
    Append(G->line_comments, G->line_comments_len, '/');
  } else if (c == '*' && L.line[P + 1] == '/') {
    // the '*' of a closing "*/" is written with its '/'
  } else if (c == '"' && G->line_strings_len > 0 && G->line_strings[0] == '"') {
    Append(G->line_strings, G->line_strings_len, c);
  } else {
    Append(G->line_code, G->line_code_len, c);
  }
  if (Significant(c)) L.prev = c;
}

// Code characters consumed by a handler: white space counted, kept as code.
void TakeConsumed(LineCursor& L, int from, GlobalData* G) {
  if (L.next > L.len) L.next = L.len;
  if (L.next <= from) return;
  int blanks = 0;
  int tabs = 0;
  for (int i = from; i < L.next; i++) {
    const char c = L.line[i];
    blanks += c == ' ';
    tabs += c == '\t';
    if (Significant(c)) L.prev = c;
  }
  G->white_count += blanks + static_cast<int64_t>(tabs) * G->set->tab_width;
  EmitTabNotices(tabs, G);
  AppendRun(G->line_code, G->line_code_len, L.line + from, L.next - from);
}

// The full handling of the character at L.pos; returns the next column.
int StepChar(LineCursor& L, int line_no, bool& due, GlobalData* G) {
  const int P = L.pos;
  const char c = L.line[P];
  const signed char sc = static_cast<signed char>(c);
  if (G->set->extract_strings_flag && G->in_string) AppendEstring(G, c);
  if (L.blank && sc >= 33) {
    L.blank = 0;
    L.first_col = P;
  }
  if (!L.blank && !L.loc && !CommentOpen(G) && sc > 32 && c != '/') L.loc = 1;
  if (G->set->extract_comments_flag && CommentOpen(G)) AppendEstring(G, c);
  L.next = P + 1;
  if (!G->region_flag) {
    LexicalStep(L, line_no, G);
    if (!LexicalOpen(G)) {
      if (due) {
        if (NoticesDue(G)) {
          LineNoticesBeforeCode(L, G);
        } else {
          due = false;
        }
      }
      if (G->lang->analysed) Dispatch(L, G);
      if (L.abort) return L.len;
    }
  }
  BufferStep(L, P, G);
  if (L.next > P + 1) TakeConsumed(L, P + 1, G);
  if (L.next <= P) L.next = P + 1;
  return L.next;
}

// ---- Runs of characters that need no full step ----

// Marks the line non-blank and, outside comments, a line of code at a
// character of 33 or more (as a signed byte) other than '/'.
inline void ClassifyChar(LineCursor& L, int P, bool loc_chars) {
  const signed char sc = static_cast<signed char>(L.line[P]);
  if (sc < 33) return;
  if (L.blank) {
    L.blank = 0;
    L.first_col = P;
  }
  if (loc_chars && sc != '/') L.loc = 1;
}

// Code, while no comment, string or character literal is open, no region line
// is being skipped and no notice 22 or 50 waits for this line's code. Ordinary
// characters, white space, keyword initials and punctuation are handled here;
// the loop stops at a character with lexical meaning, and after a handler
// when the state it needs no longer holds. Returns the column reached.
int CodeLoop(LineCursor& L, int P, bool due, GlobalData* G) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(L.line);
  const int len = L.len;
  const bool dispatch = G->lang->analysed;
  // Kept in locals between handler calls, written back before each call:
  // byte stores into the buffer may alias any field, so the fields could not
  // stay in registers. Every character of the line goes to one buffer at
  // most once, so the code text before column P is at most P characters:
  // with P below the line's length (at most 2,047), every append fits. The
  // length is held to that bound wherever it is read back from G.
  char* const code = G->line_code;
  int code_len = G->line_code_len < P ? G->line_code_len : P;
  int64_t white = 0;
  int tabs = 0;  // tabs whose notice 30 is raised before the next handler runs
  char prev = L.prev;
  bool loc = L.loc;
  auto sync = [&] {
    G->line_code_len = code_len;
    G->white_count += white;
    white = 0;
    L.prev = prev;
    if (tabs) {
      EmitTabNotices(tabs, G);
      tabs = 0;
    }
  };
  // A character of 33 or more (signed) other than '/' ends the blank state
  // and makes the line a line of code.
  auto classify = [&](unsigned char c) {
    if (static_cast<signed char>(c) < 33) return;
    if (L.blank) {
      L.blank = 0;
      L.first_col = P;
    }
    L.loc = 1;
    loc = true;
  };
  while (P < len) {
    unsigned char c = s[P];
    unsigned char k = kTables.code[c];
    // Name characters, digits, blanks and other characters without a
    // handler. An initial starts a keyword only after a boundary character;
    // inside this loop that is a blank.
    bool after_boundary = P == 0 || kTables.boundary[s[P - 1]];
    for (;;) {
      if (k == kSpace) {
        white += 1;
        after_boundary = true;
      } else if (k == kOrdinary ||
                 (k == kInitial && (!after_boundary || !MayStartKeyword(L.line + P)))) {
        // A name that no keyword begins with reaches no handler.
        prev = static_cast<char>(c);
        after_boundary = false;
        if (!loc) classify(c);
        if (loc) {
          // The rest of the word: no keyword starts inside it.
          while (P + 1 < len && kTables.word[s[P + 1]]) {
            code[code_len++] = static_cast<char>(c);
            c = s[++P];
          }
          prev = static_cast<char>(c);
        }
      } else {
        break;
      }
      code[code_len++] = static_cast<char>(c);
      if (++P >= len) break;
      c = s[P];
      k = kTables.code[c];
    }
    if (P >= len || k == kLexical) break;
    if (k == kTab) {
      white += G->set->tab_width;
      tabs++;
      if (code_len < kMaxChars) code[code_len++] = static_cast<char>(c);
      P++;
      continue;
    }
    if (!loc) classify(c);
    if (!dispatch) {
      if (code_len < kMaxChars) code[code_len++] = static_cast<char>(c);
      prev = static_cast<char>(c);
      P++;
      continue;
    }
    sync();
    L.pos = P;
    L.next = P + 1;
    // An initial here follows a keyword boundary: Dispatch would hand it to
    // the keyword table and do nothing else.
    if (k == kInitial) {
      KeywordAt(L, G);
    } else {
      Dispatch(L, G);
    }
    if (L.abort) return len;
    code_len = G->line_code_len < P ? G->line_code_len : P;
    code[code_len++] = static_cast<char>(c);
    prev = static_cast<char>(c);
    if (L.next > P + 1) {
      sync();
      TakeConsumed(L, P + 1, G);
      code_len = G->line_code_len < L.next ? G->line_code_len : L.next;
      prev = L.prev;
    }
    P = L.next > P ? L.next : P + 1;
    if (LexicalOpen(G) || G->region_flag || (due && NoticesActive(G))) break;
  }
  sync();
  return P;
}

// Characters inside a comment, string or character literal up to the next one
// that has a meaning there. Returns the column reached.
int OpenRun(LineCursor& L, int P, const bool* stop, char* into, int& into_len, bool loc_chars,
            GlobalData* G) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(L.line);
  const int from = P;
  if (stop == kTables.stop_comment) {
    // Only a '*' means something inside a comment.
    const void* star = memchr(s + P, '*', static_cast<size_t>(L.len - P));
    P = star ? static_cast<int>(static_cast<const unsigned char*>(star) - s) : L.len;
  } else {
    while (P < L.len && !stop[s[P]]) P++;
  }
  if (P == from) return P;
  int blanks = 0;
  int tabs = 0;
  for (int i = from; i < P; i++) {
    blanks += s[i] == ' ';
    tabs += s[i] == '\t';
  }
  G->white_count += blanks + static_cast<int64_t>(tabs) * G->set->tab_width;
  if (!G->in_string) {
    EmitTabNotices(tabs, G);
  }
  if (L.blank || (loc_chars && !L.loc)) {
    for (int i = from; i < P && (L.blank || (loc_chars && !L.loc)); i++)
      ClassifyChar(L, i, loc_chars);
  }
  AppendRun(into, into_len, L.line + from, P - from);
  if ((G->set->extract_comments_flag && CommentOpen(G)) || (G->set->extract_strings_flag && G->in_string)) {
    AppendRun(G->estring, G->esi, L.line + from, P - from);
  }
  for (int i = P - 1; i >= from; i--) {
    if (Significant(L.line[i])) {
      L.prev = L.line[i];
      break;
    }
  }
  return P;
}

// Blanks and tabs in code from column P, before a character that a notice of
// an earlier line waits for. Returns the column reached.
int WhiteRun(LineCursor& L, int P, GlobalData* G) {
  int tabs = 0;
  for (; P < L.len && (L.line[P] == ' ' || L.line[P] == '\t'); P++) {
    if (L.line[P] == '\t') {
      G->white_count += G->set->tab_width;
      tabs++;
    } else {
      G->white_count += 1;
    }
    Append(G->line_code, G->line_code_len, L.line[P]);
  }
  EmitTabNotices(tabs, G);
  return P;
}

// The characters from column P that need no full step; returns the column
// of the next one that does (P when it is the one at P).
int FastRun(LineCursor& L, int P, bool due, GlobalData* G) {
  if (G->region_flag) return P;
  if (G->in_block_comment || G->in_line_comment) {
    return OpenRun(L, P, kTables.stop_comment, G->line_comments, G->line_comments_len, false, G);
  }
  if (G->in_string) {
    const bool* stop = G->lang->cs_literals ? kTables.stop_cs_string : kTables.stop_string;
    return OpenRun(L, P, stop, G->line_strings, G->line_strings_len, true, G);
  }
  if (G->in_char_literal) {
    return OpenRun(L, P, kTables.stop_char, G->line_code, G->line_code_len, true, G);
  }
  if (due && NoticesActive(G)) return WhiteRun(L, P, G);
  return CodeLoop(L, P, due, G);
}

// ---- Listings ----

// Outside text as it enters the report: escaped in HTML and XML. In a plain
// text report the text itself is returned and nothing is allocated.
const char* ForReport(const char* text, std::string& escaped, GlobalData* G) {
  if (G->set->html_flag) {
    escaped = HTML_esc(text);
  } else if (G->set->xml_flag) {
    escaped = xml_encode(text, static_cast<size_t>(-1));
  } else {
    return text;
  }
  return escaped.c_str();
}

char LineLetter(const LineCursor& L, bool comment_line, GlobalData* G) {
  if (L.loc) {
    char letter = L.non_effective ? 'N' : L.logical ? 'G' : 'L';
    return comment_line ? static_cast<char>(letter - 'A' + 'a') : letter;
  }
  if (comment_line) return 'C';
  if (L.blank) return G->set->ignore_diff_blank_lines ? '\0' : 'B';
  return '\0';
}

// The -d listing: the line and its types.
void ShowLocTypes(const LineCursor& L, int line_no, GlobalData* G) {
  if (G->set->html_flag) {
    const char* text = L.line;
    while (*text == ' ' || *text == '\t') text++;
    fprintf(gTVKOUT,
            "\n  <b>Line</b> %d: <font color=\"%s\">%s</font>  <b>LOC Type(s)</b>:", line_no,
            HTML_esc(G->set->html_line_color, true).c_str(), HTML_esc(text).c_str());
  } else {
    std::string escaped;
    fprintf(gTVKOUT, "\n  Line %d: %s  LOC Type(s):", line_no, ForReport(L.line, escaped, G));
  }
  if (L.blank) fputs(" Blank", gTVKOUT);
  if (L.loc) {
    fputs(L.non_effective ? " LOC Non-Effective" : " LOC Effective", gTVKOUT);
    if (L.logical) fputs(" Logical", gTVKOUT);
  }
  if (L.comment_mark) {
    fputs(G->lang->block_comment_label, gTVKOUT);
  } else if (G->in_line_comment) {
    fputs(G->lang->line_comment_label, gTVKOUT);
  }
  fputs("\n", gTVKOUT);
}

// The -wD listing: the line's type letter and fingerprint.
void ShowDiffLine(const LineCursor& L, int line_no, char letter, GlobalData* G) {
  const bool csv = PickForm(G, "CT") == Form::Csv;
  if (line_no == 1) {
    if (csv) {
      fprintf(gTVKOUT, "File,%s\nLine,Type,Code,Source\n", CsvField(G->file_name).c_str());
    } else {
      std::string escaped;
      fprintf(gTVKOUT, "\n  File: %s\n", ForReport(G->file_name.c_str(), escaped, G));
      fputs("  Line #  Type Differential Code      Source Code Line\n", gTVKOUT);
      fprintf(gTVKOUT, "  %s%s\n", "------------------------------------",
              "------------------------------------");
    }
  }
  if (!letter) return;
  const double print = LineFingerprint(L.line, G);
  if (csv) {
    fprintf(gTVKOUT, "%d,%c,%-20.15f,%s", line_no, letter, print, CsvLines(L.line).c_str());
  } else {
    std::string escaped;
    fprintf(gTVKOUT, "  %6d |  %c  %-20.15f | %s", line_no, letter, print,
            ForReport(L.line, escaped, G));
  }
}

// A comment that marks a deliberate fall through to the next case.
bool HasFallThrough(const char* line) {
  for (const char* p = strstr(line, " thr"); p; p = strstr(p + 1, " thr")) {
    const bool word =
        p - line >= 4 && (strncmp(p - 4, "fall", 4) == 0 || strncmp(p - 4, "drop", 4) == 0);
    if (word && (strncmp(p + 4, "ough", 4) == 0 || p[4] == 'u')) return true;
  }
  return false;
}

// ---- Prologue and epilogue ----

void Prologue(char* line, int len, GlobalData* G) {
  if (!G->string_continues) {
    if (G->esi) memset(G->estring, 0, static_cast<size_t>(G->esi));
    G->esi = 0;
    G->quote_count = 0;
  }
  if (G->first_line_flag) {
    G->comment_before_decl = 1;
    G->first_line_flag = 0;
  }
  if (G->set->key_string_flag && !G->key_string_found && strstr(line, G->set->key_string.c_str())) {
    G->key_string_found = 1;
  }
  if (G->function_scope < 0) G->function_scope = 0;
  G->line_start_white = G->white_count;
  G->line_start_chars = G->char_count;
  G->char_count += len;
  if (G->static_brace_next && NextChar(line) == '{') {
    G->static_block = 1;
    G->static_brace_next = 0;
    G->static_block_scope = I32(G->openbrace_count - G->closebrace_count);
  }
  if (len > G->set->max_line_length) EmitLineLengthNotice(len, G);
  if (G->class_name_next_line && !G->define_flag) ContinueClassname(line, G);
  if (G->class_name_angles > 0) ContinueGenericArguments(line, G);
  if (G->class_name_angle && !G->define_flag) ContinueClassArguments(line, G);
  if (G->params_continue) ContinueParams(line, G);
  if (G->template_beg_flag) ContinueTemplate(line, G);
  if (G->inherit_pending) ContinueBaseList(line, G);
}

void Epilogue(LineCursor& L, int line_no, int raw_len, GlobalData* G) {
  const bool comment_line = !L.blank && (L.comment_mark || G->in_line_comment);
  const char letter = LineLetter(L, comment_line, G);
  if (G->set->deterministic_flag && !G->set->dif_deterministic_flag) {
    if (G->lang->analysed) ShowLocTypes(L, line_no, G);
  } else if (G->set->dif_deterministic_flag && !G->set->deterministic_flag) {
    ShowDiffLine(L, line_no, letter, G);
  }
  if (L.blank) {
    G->blank_count += 1;
    G->comment_before_decl = 0;
    G->comment_run = 0;
  }
  if (L.loc) G->loc_count += 1;
  udqn_process(L.line, 0, G);
  if (comment_line) {
    G->comment_before_decl = 1;
    G->comment_run += 1;
    if (HasFallThrough(L.line)) G->fall_through += 1;
    G->comment_count += 1;
  }
  if (G->set->work_create_flag && G->set->code_diff_flag && letter) {
    ParseOut().line_fingerprint(G->dif_file, letter, L.line, G);
  }
  if (G->set->extract_comments_flag && comment_line) ExtractComment(G);
  if (L.loc) {
    memcpy(G->prev_func_name, L.line, static_cast<size_t>(raw_len));
    G->prev_func_name[raw_len] = '\0';
  }
  // A trailing backslash continues a comment, a string or a #define in C and
  // C++ files only; in the other languages it continues nothing.
  if (L.prev != '\\' || !G->lang->line_splices) {
    if (G->macro_call_flag) {
      G->macro_call_flag = 0;
      if (G->set->macro_flag && G->set->notices_flag) ParseOut().macro_end(G->mname, G);
    }
    G->preproc_flag = G->error_directive = G->define_flag = 0;
    G->in_line_comment = G->string_continues = 0;
    if (G->lex.directive_open) EndDirective(G);
    // A literal ends with its line, unless it is a raw or verbatim string or
    // a text block.
    if (G->lex.string_kind == LexicalState::kPlainString) G->in_string = 0;
    if (G->lang->cs_literals) EndCsLine(G);
    G->in_char_literal = 0;
  } else {
    G->continuation_count += 1;
    G->string_continues = 1;
  }
  if (G->set->debug_flag) {
    fprintf(gTVKOUT,
            "*** Debug:\n*** Line   : %s*** Code   : %s\n*** String : %s\n*** Comment: %s\n",
            ShownText(L.line, G).c_str(), ShownText(G->line_code, G).c_str(),
            ShownText(G->line_strings, G).c_str(), ShownText(G->line_comments, G).c_str());
  }
  EmptyLineBuffers(G);
}

template <bool kFast>
int ParseLineWith(char* line, int line_no, GlobalData* G) {
  if (!line || !G) return -1;
  const int raw_len = static_cast<int>(strnlen(line, kMaxChars));
  int len = raw_len;
  if (len > 0 && line[len - 1] == '\n') len--;
  if (len > 0 && line[len - 1] == '\r') len--;
  Prologue(line, len, G);

  LineCursor L{};
  L.line = line;
  L.len = len;
  L.prev = ' ';
  L.blank = 1;
  L.first_col = -1;
  L.comment_mark = G->in_block_comment ? 1 : 0;
  // Whether a notice 22 or 50 of an earlier line waits for this line's code.
  // The handlers never make one wait on the line they run on, so a line that
  // begins without one is never looked at for them.
  bool due = NoticesDue(G);
  int P = 0;
  while (P < len) {
    if constexpr (kFast) {
      P = FastRun(L, P, due, G);
      if (L.abort) break;
      if (P >= len) break;
    }
    L.pos = P;
    P = StepChar(L, line_no, due, G);
    if (L.abort) break;
  }
  if (L.abort) {
    EmptyLineBuffers(G);
    return -1;
  }
  Epilogue(L, line_no, raw_len, G);
  return 0;
}

}  // namespace

int ParseLine(char* line, int line_no, GlobalData* G) {
  return ParseLineWith<true>(line, line_no, G);
}

int ParseLineReference(char* line, int line_no, GlobalData* G) {
  return ParseLineWith<false>(line, line_no, G);
}

void SkimLinePiece(char* piece, GlobalData* G) {
  if (!piece || !G) return;
  LineCursor L{};
  L.line = piece;
  L.len = static_cast<int>(strnlen(piece, kMaxChars));
  int opened_at = -1;  // the column of the '*' of a "/*" of this piece
  for (int P = 0; P < L.len; P++) {
    const char c = piece[P];
    if (G->in_block_comment) {
      if (c == '*' && piece[P + 1] == '/' && P > opened_at) {
        G->in_block_comment = 0;
        G->comment_text_col = -1;
        P++;
      }
    } else if (G->in_line_comment) {
      break;
    } else if (G->in_string) {
      if (c == '"' && QuoteToggles(L, P, G)) {
        G->in_string = 0;
        G->lex.string_kind = LexicalState::kPlainString;
      } else if (G->lang->cs_literals && (c == '{' || c == '}' || c == '\'')) {
        CsLiteralChar(L, P, G);
      }
    } else if (G->in_char_literal) {
      if (c == '\'' && ApostropheToggles(L, P, G)) G->in_char_literal = 0;
    } else if (c == '/' && piece[P + 1] == '*') {
      // The rest of the line is a later line to the comment's close.
      G->in_block_comment = 1;
      G->comment_start_line = G->line_no;
      G->comment_text_col = -1;
      opened_at = P + 1;
    } else if (c == '/' && piece[P + 1] == '/' && !(P > 0 && piece[P - 1] == '*')) {
      G->in_line_comment = 1;
    } else if (c == '"' && QuoteToggles(L, P, G)) {
      G->in_string = 1;
    } else if (c == '\'' && ApostropheToggles(L, P, G)) {
      G->in_char_literal = 1;
    } else if (c == '{' || c == '(') {
      (c == '{' ? G->lex.piece_braces : G->lex.piece_parens) += 1;
    } else if ((c == '}' && G->lex.piece_braces > 0) || (c == ')' && G->lex.piece_parens > 0)) {
      (c == '}' ? G->lex.piece_braces : G->lex.piece_parens) -= 1;
    }
  }
}
