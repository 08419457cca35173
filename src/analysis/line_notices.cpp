// Line-level quality notices raised by the line parser: line length, tabs,
// unbalanced closers, the notices of single characters and keywords whose
// long forms the parser writes itself, the pending statement without braces
// (22), the literal assignment (50) and the friend class (15).
#include "analysis/line_notices.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/core.h"

namespace {

// ---- Long forms written by the parser ----

// A notice's long forms: the plain text takes the line (and the word of
// notice 15), the HTML text the colour, the line (and the word); a null
// reordered text means the plain text.
struct LineText {
  int n;
  bool macro;  // the form used while a function-like macro is being defined
  const char* plain;
  const char* reordered;
  const char* html;
};

#define TVK_HTML_HEAD "\n    <font color=\"%s\"><b>Notice</b></font> #"
#define TVK_ASSIGN_4                                                  \
  "           This is a logical error or indicates an assignment is within a\n" \
  "           testable expression.  Code clarity would be enhanced by moving\n"   \
  "           any embedded expressions before conditional and testing a\n"        \
  "           single parameter.\n"
#define TVK_ASSIGN_5                                                             \
  "           This is a logical error or indicates an assignment is within a\n"            \
  "           testable expression.  Code clarity would be enhanced by moving any embedded\n" \
  "           expressions before conditional and testing a single parameter.\n"
#define TVK_COMPOUND "           This can be a problematic construct in compound statements.\n"
#define TVK_IN_MACRO                                                 \
  "           within a MACRO.  This syntax is non-portable and is\n" \
  "           NOT recommended within macro definitions.\n"
#define TVK_TAB                                                        \
  "           Tabs embedded into code are device and editor dependent\n" \
  "           for their space definition and may not display properly.\n"

const LineText kLineTexts[] = {
    {3, false,
     "\n    Notice #3: Line %d, '...' ellipsis found for a variable argument list.\n"
     "           The compiler will not check the types of these parameters.\n",
     nullptr,
     TVK_HTML_HEAD "3: <b>Line %d</b>: '<b>...</b>' ellipsis found for a variable argument "
                   "list.\n"
                   "           The compiler will not check the types of these parameters.\n"},
    {4, false,
     "\n    Notice #4: Line %d, '=' assignment identified within an 'if' condition.\n" TVK_ASSIGN_4,
     nullptr,
     TVK_HTML_HEAD "4: <b>Line %d</b>: '<b>=</b>' assignment identified within an '<b>if</b>' "
                   "condition.\n" TVK_ASSIGN_4},
    {5, false,
     "\n    Notice #5: Line %d, '=' assignment identified within an 'while' condition.\n"
     TVK_ASSIGN_5,
     nullptr,
     TVK_HTML_HEAD "5: <b>Line %d</b>: '<b>=</b>' assignment identified within an '<b>while</b>' "
                   "condition.\n" TVK_ASSIGN_5},
    {6, false, "\n    Notice #6: Line %d, pre-decrement '-- operator' identified.\n" TVK_COMPOUND,
     nullptr,
     TVK_HTML_HEAD "6: <b>Line %d</b>: pre-decrement '<b>--</b> operator' identified.\n"
                   TVK_COMPOUND},
    {6, true, "\n    Notice #6: Line %d, a pre-decrement '-- operator' identified\n" TVK_IN_MACRO,
     nullptr,
     TVK_HTML_HEAD "6: <b>Line %d</b>: a pre-decrement '<b>--</b> operator' identified\n"
                   TVK_IN_MACRO},
    {7, false, "\n    Notice #7: Line %d, pre-increment '++ operator' identified.\n" TVK_COMPOUND,
     nullptr,
     TVK_HTML_HEAD "7: <b>Line %d</b>: pre-increment '<b>++</b> operator' identified.\n"
                   TVK_COMPOUND},
    {7, true, "\n    Notice #7: Line %d, a pre-increment '++ operator' identified\n" TVK_IN_MACRO,
     nullptr,
     TVK_HTML_HEAD "7: <b>Line %d</b>, a pre-increment '<b>++</b> operator' identified\n"
                   TVK_IN_MACRO},
    {8, false,
     "\n    Notice #8: Line %d, realloc has been identified.\n"
     "           A realloc of 0 size will free the pointer.  This may\n"
     "           cause an unanticipated action on a NULL pointer.  realloc\n"
     "           may also cause a hidden memory leak.\n",
     nullptr,
     TVK_HTML_HEAD "8: <b>Line %d</b>: <b>realloc</b> has been identified.\n"
                   "           A <b>realloc</b> of 0 size will free the pointer.  This may\n"
                   "           cause an unanticipated action on a NULL pointer.  <b>realloc</b>\n"
                   "           may also cause a hidden memory leak.\n"},
    {9, false,
     "\n    Notice #9: Line %d, 'goto' keyword identified.  This can cause\n"
     "           maintenance difficulties and propagate hidden logic flow.\n",
     nullptr,
     TVK_HTML_HEAD "9: <b>Line %d</b>: '<b>goto</b>' keyword identified.  This can cause\n"
                   "           maintenance difficulties and propagate hidden logic flow.\n"},
    {15, false,
     "\n    Notice #15: Line %d, friend class '%s' identified.\n"
     "           This is a problematic construct as it breaks encapsulation.\n",
     nullptr,
     TVK_HTML_HEAD "15: <b>Line %d</b>, friend class '<b>%s</b>' identified.\n"
                   "           This is a problematic construct as it breaks encapsulation.\n"},
    {23, false,
     "\n    Notice #23: Line %d, The '?' operator was identified.  This implied\n"
     "           if-else construct can reduce code readability.\n",
     nullptr,
     TVK_HTML_HEAD "23: <b>Line %d</b>: The '<b>?</b>' operator was identified.  This implied\n"
                   "           if-else construct can reduce code readability.\n"},
    {30, false, "\n    Notice #30: Line %d: A TAB character has been found.\n" TVK_TAB,
     "\n    Line %d: Notice #30: A TAB character has been found.\n" TVK_TAB,
     TVK_HTML_HEAD "30: <b>Line %d</b>: A TAB character has been found.\n" TVK_TAB},
};

// The row of a notice the table holds (every notice raised through it has
// its row, in the forms it is raised in).
const LineText& FindLineText(int n, bool macro) {
  const LineText* t = kLineTexts;
  while (t->n != n || t->macro != macro) ++t;
  return *t;
}

// Raises a notice of the table: the one long form the run writes is made
// only when it will be written, so counting a notice allocates nothing.
void RaiseText(const LineText& t, const char* word, bool printable, GlobalData* G) {
  static const std::string kNone;
  if (NoticesOnlyCounted(t.n, 1, G)) return;
  if (!LongFormWritten(printable, G)) {
    RaiseNotice(t.n, G->line_no, kNone, kNone, kNone, G, printable);
    return;
  }
  const int line = G->line_no;
  std::string text;
  if (G->set->html_flag) {
    const std::string color = HTML_esc(G->set->html_notice_color, true);
    text = word ? StrPrintf(t.html, color.c_str(), line, HTML_esc(word).c_str())
                : StrPrintf(t.html, color.c_str(), line);
  } else {
    const char* fmt = G->set->reorder_notice_line && t.reordered ? t.reordered : t.plain;
    text = word ? StrPrintf(fmt, line, word) : StrPrintf(fmt, line);
  }
  RaiseNotice(t.n, line, text, text, text, G, printable);
}

// ---- Look-ahead ----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankTab(char c) { return c == ' ' || c == '\t'; }

// The first character at or after `p` that is not a blank, a tab or a block
// comment closed on the line ("//" stands for the end of the line).
const char* CodeAt(const char* p) {
  for (;;) {
    while (IsBlankTab(*p)) p++;
    if (p[0] != '/' || p[1] != '*') return p;
    const char* r = p + 2;
    while (*r && *r != '\n' && !(r[0] == '*' && r[1] == '/')) r++;
    if (*r != '*') return r;
    p = r + 2;
  }
}

char CodeChar(const char* p) { return p[0] == '/' && p[1] == '/' ? '\n' : *p; }

// ---- Notice 50 ----

// The casts of notice 50 on the value that begins at `v`: "(type) 5" and, in
// C++ files, a template cast such as "static_cast<int>(5)".
void CastOfNumber(const char* v, GlobalData* G) {
  if (*v == '(') {
    const char* close = strchr(v, ')');
    if (close && IsDigit(NextChar(close))) {
      EmitNumericAssignment(close + 1, G);
      return;
    }
  }
  if (!G->lang->template_casts) return;
  const char* angle = strchr(v, '>');
  const char* open = angle ? strchr(angle, '(') : nullptr;
  if (open && IsDigit(NextChar(open))) EmitNumericAssignment(open + 1, G);
}

// The three tests on a value that begins at `v` (its first code character).
void TestValue(const char* v, GlobalData* G) {
  if (IsDigit(*v)) {
    if (!G->member_const) EmitNumericAssignment(v, G);
  } else {
    CastOfNumber(v, G);
  }
}

}  // namespace

// ---- Notices raised through the table ----

void RaiseLineNotice(int n, const char* word, GlobalData* G) {
  const bool macro =
      (n == 6 || n == 7) && G->macro_call_flag && G->set->notices_flag && !G->set->totals_flag;
  RaiseText(FindLineText(n, macro), word, true, G);
}

void EmitLineLengthNotice(int length, GlobalData* G) {
  static const std::string kNone;
  if (NoticesOnlyCounted(1, 1, G)) return;
  if (LongFormWritten(true, G)) {
    EmitFamilyNotice(1, G->line_no, length, G->set->max_line_length, nullptr, G);
  } else {
    RaiseNotice(1, G->line_no, kNone, kNone, kNone, G);  // counted, or in its one-line form
  }
}

void RaiseTabNotices(int count, GlobalData* G) {
  const LineText& tab = FindLineText(30, false);
  for (int i = 0; i < count; i++) RaiseText(tab, nullptr, true, G);
}

// Notice 12 follows a rule of its own: only with notices on, outside
// totals-only mode and outside CSV and XML output, and also inside a
// skip-notices region.
void EmitUnbalancedNotice(char c, GlobalData* G) {
  if (!G->set->notices_flag || G->set->totals_flag || !G->set->notice_enable[12] || G->set->xml_flag ||
      G->set->csv_flag) {
    return;
  }
  G->notice_total += 1;
  G->notice_count[12] += 1;
  if (G->set->notice_vs_format || G->set->notice_single_line) {
    EmitNotice(G->file_name.c_str(), G->line_no, 12, G);
    return;
  }
  const int line = G->line_no;
  std::string head;
  if (G->set->html_flag) {
    head = StrPrintf("\n<font color=\"%s\"><b>    Notice</b></font> #12:\n"
                     "           <b>File</b>: %s\n           <b>Line</b>: %d\n",
                     HTML_esc(G->set->html_notice_color, true).c_str(), HTML_esc(G->file_name).c_str(),
                     line);
  } else if (G->set->reorder_notice_line) {
    head = StrPrintf("\n    Line: %d\n           File: %s\n           Notice: #12\n", line,
                     G->file_name.c_str());
  } else {
    head = StrPrintf("\n    Notice: #12\n           File: %s\n           Line: %d\n",
                     G->file_name.c_str(), line);
  }
  fputs(head.c_str(), gTVKOUT);
  fputs(c == ')' ? "           Parenthesis are not balanced.  This may ndicate the\n"
                   "           use of conditional compilation, #ifdef.  TVK processes\n"
                   "           all source code where bracing and parenthesis\n"
                   "           counts in the file must be equal and well formed.  Parenthesis\n"
                   "           count is now force to an equal state\n"
                 : "           Brace scope is not balanced.  This may indicate the\n"
                   "           use of conditional compilation, #ifdef.  TVK processes\n"
                   "           all source code where bracing and parenthesis\n"
                   "           counts in the file must be equal and well formed.  Brace\n"
                   "           and paren counts are now forced to an equal state.  Suggest the\n"
                   "           file be restructured to a more formal state.\n\n",
        gTVKOUT);
}

// ---- Notice 22: a control statement without braces ----

void PendStatement(int kind, bool arm, GlobalData* G) {
  G->notice22_kind = kind;
  G->notice22_line = G->line_no;
  G->notice22_paren = G->local_paren;
  if (arm) G->notice22_line_start = G->line_no;
}

void ClearStatement(GlobalData* G) {
  G->notice22_kind = 0;
  G->notice22_line_start = 0;
  G->notice22_paren = 0;
}

void StatementAfterWord(const LineCursor& L, int after, bool check_if, GlobalData* G) {
  const char next = NextChar(L.line + after - 1);
  if (next == '{' || (check_if && FindKeyword(L.line + after, "if"))) {
    ClearStatement(G);
  } else if (static_cast<unsigned char>(next) > ' ') {
    EmitScopeError(G);
  } else {
    G->notice22_line_start = G->line_no;
  }
}

void StatementCloseParen(const LineCursor& L, GlobalData* G) {
  const char next = NextChar(L.line + L.pos);
  if (next == '{' || (next == ';' && G->notice22_kind == 5)) {
    ClearStatement(G);
  } else {
    G->notice22_line_start = G->local_paren == G->notice22_paren ? G->line_no : 0;
  }
}

// ---- Notice 50: a literal number assigned ----

// A plain 0 right after the '=' (no comment between): its value is 0 to the
// notice, which counts it only with "Include zero (0) as literal assignment".
bool PlainZero(const char* after_equals, const char* v, const GlobalData* G) {
  if (G->set->zero_literal_flag || v[0] != '0') return false;
  while (IsBlankTab(*after_equals)) after_equals++;
  const char next = v[1];
  return after_equals == v && !(IsDigit(next) || isalpha(static_cast<unsigned char>(next)) ||
                                next == '.' || next == '_');
}

void NumericAssignment(const LineCursor& L, GlobalData* G) {
  const char* v = CodeAt(L.line + L.pos + 1);
  const char n = CodeChar(v);
  if (IsDigit(n)) {
    if (!G->member_const && !G->enum_state && !G->virtual_on_line &&
        !PlainZero(L.line + L.pos + 1, v, G)) {
      EmitNumericAssignment(L.line + L.pos + 1, G);
    }
  } else if (n == '\n' || n == '\r') {
    G->notice50_line_start = G->line_no;
  } else if (!G->enum_state && !G->virtual_on_line) {
    CastOfNumber(v, G);
  }
}

// ---- Before each code character of a later line ----

// The value of an assignment continued from an earlier line (50) and a
// statement without braces (22), tested at the code characters other than
// blanks, tabs and the "*/" of a comment that ends before them.
void LineNoticesBeforeCode(LineCursor& L, GlobalData* G) {
  const char c = L.line[L.pos];
  if (IsBlankTab(c) || c == '\r' || c == '\n') return;
  // The "*/" that closes a comment before the code is no code.
  if ((c == '*' && L.line[L.pos + 1] == '/') || (c == '/' && L.pos > 0 && L.line[L.pos - 1] == '*')) {
    return;
  }
  const int line = G->line_no;
  if (G->notice50_line_start >= 1 && G->notice50_line_start < line) {
    if (!G->virtual_on_line && !G->enum_state && G->assignment_flag) TestValue(L.line + L.pos, G);
    G->notice50_line_start = 0;
  }
  if (G->notice22_kind >= 1 && G->notice22_line_start >= 1 && G->notice22_line_start < line) {
    // An `else` whose `if` opens a later line. The test reads the whole line,
    // so one test per line gives what a test at every character would.
    if (G->notice22_kind == 2 && G->notice22_if_line != line) {
      G->notice22_if_line = line;
      const char* f = FindKeyword(L.line, "if");
      if (f && f[2] && strchr("( \t\r\n", f[2])) {
        ClearStatement(G);
        return;
      }
    }
    if (G->function_scope > 0 && G->open_paren_count == G->close_paren_count &&
        !FindCodeChar(L.line + L.pos, '{')) {
      EmitScopeError(G);
    }
  }
}

// ---- Single characters: notices 3, 6 and 7 ----

void OperatorNotices(LineCursor& L, GlobalData* G) {
  const char* line = L.line;
  const int P = L.pos;
  const char c = line[P];
  const char before = P > 0 ? line[P - 1] : '\0';
  if (c == '.') {
    if (!G->set->notices_flag || G->catch_flag) return;
    if (!(IsBlankTab(before) || before == ',' || before == '(')) return;
    if (line[P + 1] != '.' || line[P + 2] != '.') return;
    const char after = line[P + 3];
    if (IsBlankTab(after) || after == ')') RaiseLineNotice(3, nullptr, G);
    return;
  }
  if (before == c && isfirstchar(static_cast<unsigned char>(line[P + 1]))) {
    RaiseLineNotice(c == '-' ? 6 : 7, nullptr, G);
  }
}

// ---- At a ';': notice 15 ----

void SemicolonNotices(LineCursor& L, GlobalData* G) {
  if (!G->lang->friends || !G->friend_flag) return;
  if (G->friend_class_flag) {
    if (!G->set->notices_flag || G->set->totals_flag || G->catch_flag) {
      RaiseText(FindLineText(15, false), "", false, G);
    } else {
      // The name the function scan reads before the ';', without touching
      // the pending candidate.
      char name[sizeof G->func_name];
      ReadFunctionName(L.line, L.pos, name, G);
      RaiseText(FindLineText(15, false), name, true, G);
    }
    // An open function body keeps its candidate.
    if (G->function_scope <= 0) G->funcname_flag = 0;
  }
  G->friend_flag = 0;
  G->friend_class_flag = 0;
}
