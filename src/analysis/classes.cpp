// Class, struct and interface recognition: the keywords, the class name and
// base-class clause, the opening brace that adds the record, the members by
// access, and the closing brace with the class figures and notices.
#include <cstring>
#include <string>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "analysis/parse_output.h"
#include "core/core.h"
#include "core/faults.h"

namespace {

constexpr int kMaxChars = kLineBufferSize - 1;

bool DotLanguage(const GlobalData* G) { return G->lang->dotted_classes; }

// The access in force: 1 public, 2 protected, 3 private.
void SetAccess(int access, GlobalData* G) {
  G->access_public = access == 1;
  G->access_protected = access == 2;
  G->access_private = access == 3;
}

bool InInterface(const GlobalData* G) { return strncmp(G->class_name, "Interface-", 10) == 0; }

// A C# `where` clause is open: `class`, `struct` and `new()` in it constrain
// a type parameter and declare nothing.
bool WhereClause(const GlobalData* G) { return G->lang->where_clauses && G->where_clause_flag; }

// In Java and C# each member has its own access: without a modifier it is
// public in an interface and private elsewhere (C# struct members included).
// A member that ends gives the next one that access again; C++ keeps its
// labels in force.
void EndMember(GlobalData* G) {
  if (!DotLanguage(G) || !G->class_flag) return;
  SetAccess(InInterface(G) ? 1 : 3, G);
}

void SetText(char (&dst)[kLineBufferSize], std::string_view src) {
  const size_t n = src.size() < static_cast<size_t>(kMaxChars) ? src.size() : kMaxChars;
  memmove(dst, src.data(), n);
  dst[n] = '\0';
}

size_t TextLength(const char* text) { return strnlen(text, kMaxChars); }

// The keyword's statement ends on this line: from column `from` of the line
// on, a ';' and no '{'.
bool DeclarationEndsOnLine(const char* line, int from) {
  const size_t len = TextLength(line);
  if (from < 0 || static_cast<size_t>(from) >= len) return false;
  const char* p = line + from;
  const size_t n = len - static_cast<size_t>(from);
  return memchr(p, ';', n) && !memchr(p, '{', n);
}

// Skips blanks, tabs and block comments that close on the line.
int SkipBlanksAndComments(const char* line, int i) {
  for (;;) {
    while (i < kMaxChars && (line[i] == ' ' || line[i] == '\t')) i++;
    if (i >= kMaxChars || line[i] != '/' || line[i + 1] != '*') return i;
    const char* close = strstr(line + i + 2, "*/");
    const char* lf = strchr(line + i + 2, '\n');
    if (!close || (lf && lf < close)) return i;
    i = static_cast<int>(close - line) + 2;
  }
}

bool EndsLine(const char* p) {
  return *p == '\0' || *p == '\n' || *p == '\r' || (p[0] == '/' && p[1] == '/') ||
         (p[0] == '/' && p[1] == '*');
}

// The end of parentheses `depth` deep at column `i` (the column after the
// ')' that closes the outermost), or the end of the line with `depth` left
// as deep as the line leaves them.
int SkipOpenParentheses(const char* text, int i, int& depth) {
  for (; i < kMaxChars && text[i] && text[i] != '\n'; i++) {
    if (text[i] == '(') depth++;
    if (text[i] == ')' && --depth <= 0) {
      depth = 0;
      return i + 1;
    }
  }
  return i;
}

bool IsIdent(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Words before a '(' at class level that declare no method: the statement
// declares no member at all, or its '(' belongs to a type or an attribute.
constexpr const char* kNoMemberWords[] = {"static_assert", "_Static_assert"};
constexpr const char* kTypeParenWords[] = {
    "decltype", "alignas", "_Alignas",  "__attribute__", "__attribute", "__declspec",
    "sizeof",   "alignof", "__typeof__", "typeof",        "__alignof__"};

enum class Paren { kMethod, kData, kNoMember };

bool WordIn(std::string_view word, const char* const* words, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (word == words[i]) return true;
  }
  return false;
}

// What a '(' at class level, with no method pending, begins: a method's
// parameter list, a part of a data member's type or declarator (a function
// type inside template arguments, `(*fp)`, the second list of a function
// pointer, `decltype(...)`), or a statement that declares no member.
Paren ParenKind(const char* line, int pos, bool c_family) {
  // The statement's text on this line.
  int start = pos;
  while (start > 0 && !strchr(";{}", line[start - 1])) start--;
  const std::string_view head(line + start, static_cast<size_t>(pos - start));
  if (head.find("operator") != std::string_view::npos) return Paren::kMethod;
  // Inside template arguments (`std::function<void(int)>`).
  int angle = 0;
  for (size_t i = 0; i < head.size(); i++) {
    if (head[i] == '<') {
      if (i + 1 < head.size() && (head[i + 1] == '<' || head[i + 1] == '=')) {
        i++;
        continue;
      }
      angle++;
    } else if (head[i] == '>' && !(i > 0 && head[i - 1] == '-') && angle > 0) {
      angle--;
    }
  }
  if (angle > 0) return Paren::kData;
  // The word before the '('.
  size_t end = head.size();
  while (end > 0 && (head[end - 1] == ' ' || head[end - 1] == '\t')) end--;
  if (end > 0 && head[end - 1] == ')') return Paren::kData;  // `(*fp)(int)`
  size_t begin = end;
  while (begin > 0 && IsIdent(head[begin - 1])) begin--;
  const std::string_view word = head.substr(begin, end - begin);
  if (WordIn(word, kNoMemberWords, std::size(kNoMemberWords))) return Paren::kNoMember;
  if (WordIn(word, kTypeParenWords, std::size(kTypeParenWords))) return Paren::kData;
  if (c_family && TrailingMacro(head, begin, word)) return Paren::kData;
  // A pointer declarator: `(*fp)`, `(^block)`, `(Class::*pm)`.
  const char* p = line + pos + 1;
  while (*p == ' ' || *p == '\t') p++;
  while (IsIdent(*p) || *p == ':') p++;
  if (*p == '*' || *p == '^') {
    const char* q = line + pos + 1;
    while (*q == ' ' || *q == '\t') q++;
    if (q == p || (p - q >= 2 && p[-1] == ':' && p[-2] == ':')) return Paren::kData;
  }
  return Paren::kMethod;
}

// Words that may follow a class name on its head line.
constexpr const char* kAfterNameWords[] = {"final", "sealed", "abstract"};
// Attribute words whose parenthesised arguments may stand before a class name.
constexpr const char* kAttributeWords[] = {"alignas", "_Alignas", "__declspec", "__attribute__",
                                           "__attribute"};

size_t IdentEnd(const char* text, size_t i) {
  while (i < static_cast<size_t>(kMaxChars) && IsIdent(text[i])) i++;
  return i;
}

// Whether the word at column `at` is followed by '(': after a tag that is no
// macro's (`struct stack_info f(void)`), a function's declarator.
bool DeclaratorFollows(const char* text, int at) {
  const int end = static_cast<int>(IdentEnd(text, static_cast<size_t>(at)));
  return text[SkipBlanksAndComments(text, end)] == '(';
}

// Whether the parentheses at column `open` of a class head hold a macro's
// arguments: they open no declarator (`(*`, `(&`) and a word, the end of
// the line or more of them follow.
bool MacroArgumentsBeforeName(const char* text, int open) {
  const int in = SkipBlanksAndComments(text, open + 1);
  if (text[in] == '*' || text[in] == '&' || text[in] == '^') return false;
  int depth = 0;
  const int after = SkipOpenParentheses(text, open, depth);
  if (depth > 0) return true;
  const int next = SkipBlanksAndComments(text, after);
  return EndsLine(text + next) || isfirstchar(static_cast<unsigned char>(text[next]));
}

// The column of a class name after its keyword: blanks and comments,
// `[[...]]`, `alignas(...)`, `__declspec(...)` and `__attribute__((...))`,
// configured macros (with their arguments) and, in C and C++ before a name
// (`before_name`), any other word followed by a further word (an export or
// attribute macro) are passed over. A '(' passed over starts no function;
// when its parentheses are still open at the end of the line, the name is
// looked for after them on the next line (`struct __attribute__((` and
// `packed)) name {` below it).
int ClassNameStart(const char* text, int i, bool before_name, GlobalData* G) {
  G->class_name_parens = 0;
  for (;;) {
    i = SkipBlanksAndComments(text, i);
    if (i >= kMaxChars) return i;
    if (text[i] == '[' && text[i + 1] == '[') {
      const char* close = strstr(text + i + 2, "]]");
      const char* lf = strchr(text + i + 2, '\n');
      if (!close || (lf && lf < close)) return i;
      i = static_cast<int>(close - text) + 2;
      continue;
    }
    if (!isfirstchar(static_cast<unsigned char>(text[i]))) return i;
    const size_t end = IdentEnd(text, static_cast<size_t>(i));
    // A '~' starts a name but no word to pass over: the name starts here.
    if (end == static_cast<size_t>(i)) return i;
    const std::string word(text + i, end - static_cast<size_t>(i));
    const int next = SkipBlanksAndComments(text, static_cast<int>(end));
    if (next >= kMaxChars) return i;
    const bool c_family = !DotLanguage(G);
    const bool attribute = c_family && WordIn(word, kAttributeWords, std::size(kAttributeWords));
    const bool macro = is_macro(word.c_str(), G) != 0;
    // In C++ an unknown macro with arguments before a further word or the
    // end of the head line (`class EXPORT ALIGNAS(8)` / `Arena final {`).
    const bool head_macro = G->lang->template_casts && before_name && text[next] == '(' &&
                            MacroArgumentsBeforeName(text, next);
    if ((attribute || macro || head_macro) && text[next] == '(') {
      // `class DECL(x) Foo`, `struct alignas(8) S`.
      G->macro_before_class_name = 1;
      int depth = 0;
      i = SkipOpenParentheses(text, next, depth);
      G->class_name_parens = depth;
      continue;
    }
    // `class EXPORT Foo`; after a body only before a further word, since a
    // macro name may also name the instance (`} r;`).
    if (macro && (before_name || isfirstchar(static_cast<unsigned char>(text[next])))) {
      i = next;
      continue;
    }
    if (c_family && before_name && isfirstchar(static_cast<unsigned char>(text[next])) &&
        !WordIn(std::string(text + next, IdentEnd(text, static_cast<size_t>(next)) -
                                             static_cast<size_t>(next)),
                kAfterNameWords, std::size(kAfterNameWords)) &&
        (MacroLikeWord(word) || !DeclaratorFollows(text, next))) {
      i = next;  // `struct PROTOBUF_EXPORT First`
      continue;
    }
    // An attribute list follows no class name: `class MACRO [[nodiscard]] X`.
    if (c_family && before_name && text[next] == '[' && text[next + 1] == '[') {
      i = next;
      continue;
    }
    return i;
  }
}

// The '(' at the cursor opens a Java annotation's arguments: `@Name(`,
// `@a.b.Name (`.
bool AnnotationParen(const LineCursor& L) {
  int i = L.pos;
  while (i > 0 && (L.line[i - 1] == ' ' || L.line[i - 1] == '\t')) i--;
  while (i > 0 && (IsIdent(L.line[i - 1]) || L.line[i - 1] == '.')) i--;
  while (i > 0 && (L.line[i - 1] == ' ' || L.line[i - 1] == '\t')) i--;  // `@ Marker(1)`
  return i > 0 && L.line[i - 1] == '@';
}

// A forward declaration: the keyword is followed by one name and a ';'.
bool ForwardDeclaration(const char* line, int after) {
  // Export and attribute macros before the name are passed over
  // (`class ABSL_MUST_USE_RESULT Ptr;`); `struct stat st;` declares `st`.
  int i = SkipBlanksAndComments(line, after);
  for (;;) {
    const size_t end = IdentEnd(line, static_cast<size_t>(i));
    const int next = SkipBlanksAndComments(line, static_cast<int>(end));
    if (end == static_cast<size_t>(i) || next >= kMaxChars ||
        !isfirstchar(static_cast<unsigned char>(line[next])) ||
        !MacroLikeWord(std::string_view(line + i, end - static_cast<size_t>(i)))) {
      break;
    }
    i = next;
  }
  const size_t end = IdentEnd(line, static_cast<size_t>(i));
  if (end == static_cast<size_t>(i)) return false;
  i = SkipBlanksAndComments(line, static_cast<int>(end));
  return i < kMaxChars && line[i] == ';';
}

// A nested keyword inside an open class body saves the enclosing class first.
void PushForKeyword(GlobalData* G) {
  if (!G->class_flag || G->class_decl_end) return;
  if (G->class_index >= kStackDepth) SaveClassLevel(G->class_overflow, G);
  PushNestedClass(G);
  G->class_push_pending = G->class_index <= kStackDepth ? 1 : 2;
}

// The state of a C# or Java class head ends with it.
void ClearHead(GlobalData* G) {
  G->class_params = G->record_head = G->head_list = G->head_commas = G->head_members = 0;
  G->class_name_angles = 0;
}

// A pending class keyword that will not open a body: the enclosing class of
// a nested keyword comes back, a keyword outside classes is forgotten.
void CancelKeyword(GlobalData* G) {
  ClearHead(G);
  const int method = G->method_decl_pending;
  if (G->class_push_pending == 2) {
    // Beyond the stack: the enclosing class goes on as it was.
    G->class_push_pending = 0;
    RestoreClassLevel(G->class_overflow, G);
    G->class_index -= 1;
    G->class_beg = G->struct_keyword = G->interface_keyword = 0;
    G->class_name_next_line = G->class_name_angle = 0;
    return;
  }
  if (G->class_push_pending) {
    G->class_push_pending = 0;
    PopNestedClass(G);
    G->method_decl_pending = method;
  } else {
    G->class_flag = 0;
    G->class_name[0] = '\0';
  }
  G->class_beg = G->struct_keyword = G->interface_keyword = 0;
  G->class_name_next_line = G->class_name_angle = 0;
  G->inherit_pending = G->inherit_next_line = 0;
  G->class_inherit[0] = '\0';
}

// The function path drops a pending class keyword at a '(' (a name followed
// by '(' is no class head); a nested keyword's enclosing class comes back
// before the next brace or statement end.
void SettleCancelledPush(GlobalData* G) {
  if (G->class_push_pending && !G->class_beg && !G->struct_keyword && !G->interface_keyword) {
    CancelKeyword(G);
  }
}

// The last '.' of a class name; in Java and C# the last outside its type
// arguments (`Outer<T extends Node.Builder<T>>` ends in `Outer<...>`).
size_t LastDot(const std::string& name, bool outside_arguments) {
  if (!outside_arguments) return name.rfind('.');
  int angle = 0;
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] == '>') angle++;
    if (name[i] == '<' && angle > 0) angle--;
    if (name[i] == '.' && angle == 0) return i;
  }
  return std::string::npos;
}

// The last `sep` of an enclosing class's name; in C and C++ outside its
// template arguments (`X<std::string>` ends no qualifier at `std::`).
size_t LastSeparator(const std::string& name, char sep, const GlobalData* G) {
  return DotLanguage(G) ? name.rfind(sep) : LastSeparatorOutsideArguments(name, sep);
}

// The qualifier of a class name: its namespace and enclosing classes (or
// the Java enum it stands in).
std::string Qualifier(const GlobalData* G) {
  std::string prefix;
  if (G->lang->enum_bodies) {
    if (const char* e = EnclosingEnum(G, true)) return std::string(e) + G->lang->class_sep;
  }
  const int depth = G->class_index < kStackDepth ? G->class_index : kStackDepth;
  const bool in_namespace =
      G->namespace_flag && isfirstchar(static_cast<unsigned char>(G->namespace_name[0]));
  if (in_namespace) {
    // A qualified name (`Outer::Inner`, `Foo<std::string>`) is qualified too.
    prefix = G->namespace_name;
    prefix += G->lang->class_sep;
    for (int k = 0; k < depth; k++) {
      const std::string& outer = G->class_stack[static_cast<size_t>(k)].class_name;
      size_t at = DotLanguage(G) ? std::string::npos : LastSeparator(outer, ':', G);
      if (at != std::string::npos) {
        prefix.append(outer, at + 1).append("::");
      } else if ((at = LastDot(outer, DotLanguage(G))) != std::string::npos) {
        prefix.append(outer, at + 1).append(".");
      }
    }
    return prefix;
  }
  const char* sep = G->lang->nested_sep;
  for (int k = 0; k < depth; k++) {
    const std::string& outer = G->class_stack[static_cast<size_t>(k)].class_name;
    const size_t at = LastSeparator(outer, sep[0], G);
    prefix.append(outer, at == std::string::npos ? 0 : at + 1);
    prefix += sep;
  }
  return prefix;
}

// Takes the template arguments of a class name from column `i` of `text`
// into `name`, up to the '>' that closes them (`depth` levels are open
// before column i; 0 once they close) or to the end of the line. A '<' or
// '>' inside parentheses, and the '>' of "->", open and close nothing.
// Returns the column after the last character taken.
int TakeTemplateArguments(const char* text, int i, std::string& name, int& depth) {
  int parens = 0;
  for (; i < kMaxChars && text[i] && text[i] != '\n' && text[i] != '\r'; i++) {
    const char c = text[i];
    name += c;
    if (c == '(') {
      parens++;
    } else if (c == ')' && parens > 0) {
      parens--;
    } else if (c == '<' && parens == 0) {
      depth++;
    } else if (c == '>' && parens == 0 && !(i > 0 && text[i - 1] == '-') && --depth <= 0) {
      depth = 0;
      return i + 1;
    }
  }
  return i;
}

// The class name as the records keep it: comments removed, white space and
// braces joined by single blanks, blanks dropped, trimmed.
void TidyClassName(GlobalData* G) {
  StripCPPComment(G->class_name);
  StripCComment(G->class_name);
  StripChars(G->class_name, "{}; \r\n");
  FormatTemplateLine(G->class_name);
  Rtrim(G->class_name);
  Lefttrim(G->class_name);
}

using Kind = ClassKind;

const char* KindWord(Kind k) {
  return k == Kind::Struct ? "struct" : k == Kind::Class ? "class" : "interface";
}

// Notes the record of the class that opens (added or updated at the
// commit): the record is made here, for the commit to take if the name is new.
bool RecordClass(Kind kind, GlobalData* G) {
  const char* inherit = G->inherit_pending != 0 ? G->class_inherit : nullptr;
  const char* templ = G->class_template_flag != 0 ? G->class_template : nullptr;
  RecordJournal& j = Journal(G);
  j.Room();  // before the record, so that it is owned from the moment it is made
  const bool iface = kind == Kind::Interface;
  OwnedNode node(NewListNode({.name = G->class_name, .inheritance = iface ? nullptr : inherit,
                              .template_text = iface ? nullptr : templ, .file = RecordFile(G),
                              .line = G->line_no, .nested = G->class_index,
                              .parents = !iface && inherit ? CountParents(inherit) : 0,
                              .struct_flag = iface ? 0 : G->struct_flag}));
  if (!node) j.failed = 1;
  j.Add(G->line_no, ClassOpen{kind, G->struct_flag, G->class_index, j.Text(G->class_name),
                              j.Text(inherit), j.Text(templ), std::move(node)});
  return true;
}

}  // namespace

bool RecordClassIn(ClassKind kind, const char* name, const char* inherit, const char* templ,
                   int32_t struct_flag, int32_t nested, int32_t line, GlobalData* G,
                   OwnedNode made) {
  if (FindNamed(&G->run->namespace_list, name, G)) return true;
  Llist* list = kind == Kind::Interface ? &G->run->interface_list : &G->run->class_list;
  NodeData* rec = FindNamed(list, name, G);
  if (rec) {
    // Re-opened, or declared in several places: the latest place counts.
    if (kind != Kind::Interface) {
      if (inherit) {
        char* copy = SysStrdup(inherit);
        if (!copy) return false;
        NodeDataSetText(rec, &rec->inheritance, copy);
        rec->parents = CountParents(inherit);
      }
      if (templ) {
        char* copy = SysStrdup(templ);
        if (!copy) return false;
        NodeDataSetText(rec, &rec->template_text, copy);
      }
      if (kind == Kind::Struct) rec->struct_flag = struct_flag;
    }
    rec->file = RecordFile(G);
    rec->line = line;
    rec->nested = nested;
    return true;
  }
  (kind == Kind::Interface ? G->interface_count : G->class_count) += 1;
  if (made) return AddNamedNode(list, made.release(), G) != nullptr;
  if (kind == Kind::Interface) {
    return AddNamedAt(list, name, nullptr, nullptr, nested, 0, 0, line, G) != nullptr;
  }
  return AddNamedAt(list, name, inherit, templ, nested, inherit ? CountParents(inherit) : 0,
                    struct_flag, line, G) != nullptr;
}

void RenameClassIn(const char* old_name, const char* name, GlobalData* G) {
  if (FindNamed(&G->run->class_list, name, G)) return;
  NodeData* old = FindNamed(&G->run->class_list, old_name, G);
  if (old && !RenameNamed(&G->run->class_list, old, name, G)) RecordMemoryError();
}

namespace {

void TakeClassStart(GlobalData* G) {
  G->class_begin_line = G->line_no;
  G->class_start_loc = I32(G->loc_count);
  G->class_start_lloc = I32(G->statement_count - G->for_header_count);
  G->class_start_noneff = I32(G->paren_lines + G->brace_lines);
  G->class_start_blanks = I32(G->blank_count);
  G->class_start_comments = I32(G->comment_count - G->comment_run);
}

// ---- The end of a class ----

struct ClassFigures {
  int32_t loc, eloc, lloc, comments, blanks, lines;
  float white_pct, blank_pct;
};

ClassFigures MeasureClass(GlobalData* G) {
  ClassFigures f{};
  const int64_t loc = G->loc_count + 1 - G->class_start_loc;
  f.loc = I32(loc);
  f.eloc = I32(loc - (G->brace_lines + G->paren_lines - G->class_start_noneff));
  f.lloc = I32(G->statement_count - G->for_header_count - G->class_start_lloc);
  f.comments = I32(G->comment_count - G->class_start_comments);
  f.blanks = I32(G->blank_count - G->class_start_blanks);
  f.lines = G->line_no - G->class_begin_line + 1;
  // A class that begins and ends on one line measures that whole line.
  const bool one_line = G->class_begin_line == G->line_no;
  const int64_t chars = G->char_count - (one_line ? G->line_start_chars : G->class_start_chars);
  const int64_t white = G->white_count - (one_line ? G->line_start_white : G->class_start_white);
  f.white_pct = chars != 0 ? static_cast<float>(white) / static_cast<float>(chars) * 100.0f
                           : 0.0f;
  f.blank_pct = f.blanks > 0 && f.lines != 0
                    ? static_cast<float>(f.blanks) / static_cast<float>(f.lines) * 100.0f
                    : 0.0f;
  return f;
}

// A class content notice (31, 16, 46): its measured percent and threshold.
void ClassPercentNotice(int n, const char* what, const char* verb, float value, float limit,
                        GlobalData* G) {
  const char* kind = G->struct_flag ? "Struct" : "Class";
  RaiseNoticeBuilt(n, G->line_no, G, [&] {
    const std::string text = StrPrintf("\n    Notice #%d: %s %s, %.1f%% %s less than %.1f%%.\n", n,
                                       kind, what, static_cast<double>(value), verb,
                                       static_cast<double>(limit));
    const std::string html = StrPrintf(
        "\n    <font color=\"%s\"><b>Notice</b></font> #%d: %s %s, <b>%.1f%%</b> %s less than "
        "<b>%.1f%%</b>.\n",
        HTML_esc(G->set->html_notice_color, true).c_str(), n, kind, what, static_cast<double>(value),
        verb, static_cast<double>(limit));
    return LongForms{text, std::string(), html};
  });
}

void ClassNotices(const ClassFigures& f, GlobalData* G) {
  if (f.loc + f.comments > 0) {
    const float pct = static_cast<float>(f.comments) / static_cast<float>(f.loc + f.comments) *
                      100.0f;
    if (pct < G->set->min_class_comment_pct && f.loc > G->set->min_class_loc_content) {
      ClassPercentNotice(31, "comments", "are", pct, G->set->min_class_comment_pct, G);
    }
  }
  if (f.loc > G->set->min_class_loc_content && f.white_pct < G->set->min_function_whitespace_pct) {
    ClassPercentNotice(16, "white space", "is", f.white_pct, G->set->min_function_whitespace_pct, G);
  }
  if (f.loc > G->set->min_class_loc_content && f.blank_pct < G->set->min_function_blank_pct) {
    ClassPercentNotice(46, "blank line percent", "is", f.blank_pct, G->set->min_function_blank_pct,
                       G);
  }
  if (G->virtual_in_class && !G->virtual_destructor) EmitVirtualDestructorNotice(G);
  const int64_t methods =
      int64_t{G->public_methods} + G->protected_methods + G->private_methods;
  if (methods > G->set->max_class_methods) EmitClassFunctionNotice(G);
}

void ClassMetricLines(const ClassFigures& f, GlobalData* G) {
  ParseOut().class_figures(f.loc, f.eloc, f.lloc, f.comments, f.lines, G);
}

// A class's heading; its template is used once, by the heading.
void ClassHeading(GlobalData* G) {
  ParseOut().class_heading(G);
  G->class_template[0] = '\0';
  G->class_template_flag = 0;
}

// An anonymous struct takes the name of its instance: `} s[4];` names it `s`.
// Attributes and known macros before the instance are passed over
// (`} __attribute__((packed)) s;`, `} __packed s;`); any other word is the
// instance, whatever follows it (`} map SEC(".maps");`).
void NameAnonymousStruct(const LineCursor& L, GlobalData* G) {
  if (!G->struct_flag || !strstr(G->class_name, "instance")) return;
  // The words after the body leave the state of a class head as it was.
  const int saved = G->macro_before_class_name, parens = G->class_name_parens;
  const int start = ClassNameStart(L.line, L.pos + 1, false, G);
  G->macro_before_class_name = saved;
  G->class_name_parens = parens;
  char token[kLineBufferSize] = {0};
  if (start >= kMaxChars || !GetNextToken(L.line, start, token) ||
      static_cast<unsigned char>(token[0]) <= ' ') {
    return;
  }
  // A declarator list `} T, *PT;` and an array `} s[4];` give the first name.
  token[strcspn(token, "[,")] = '\0';
  std::string name;
  if (G->class_index > 0 || G->namespace_flag) {
    const char* colon = strrchr(G->class_name, ':');
    if (colon) name.assign(G->class_name, static_cast<size_t>(colon - G->class_name) + 1);
  }
  name += token;
  if (name.size() > static_cast<size_t>(kMaxChars)) name.resize(kMaxChars);
  RecordJournal& j = Journal(G);
  j.Add(G->line_no, ClassRename{j.Text(G->class_name), j.Text(name.c_str())});
  SetText(G->class_name, name);
}

// The name of a struct or union without one of its own: `instance`, after
// its qualifier.
bool AnonymousName(const GlobalData* G) {
  static constexpr std::string_view kName = "instance";
  const std::string_view name(G->class_name, TextLength(G->class_name));
  if (name.size() < kName.size() || name.substr(name.size() - kName.size()) != kName) {
    return false;
  }
  const size_t at = name.size() - kName.size();
  return at == 0 || name[at - 1] == ':' || name[at - 1] == '.';
}

void ResetClassState(GlobalData* G) {
  // A class template header belongs to its own class only.
  G->class_template_flag = 0;
  G->class_template[0] = '\0';
  G->template_beg_flag = G->template_pending = G->class_flag = G->interface_keyword = 0;
  G->class_beg = G->struct_flag = G->struct_keyword = 0;
  G->inherit_pending = G->inherit_next_line = G->virtual_in_class = G->virtual_destructor = 0;
  G->class_scope = 0;
  G->public_methods = G->protected_methods = G->private_methods = 0;
  G->public_attributes = G->protected_attributes = G->private_attributes = 0;
  G->access_public = G->access_protected = 0;
  G->access_private = 1;
  G->function_scope = G->member_init_pending = G->method_decl_pending = 0;
  // The '=' state of the class body ends with it.
  G->assignment_flag = G->member_none = 0;
}

void EndClass(const LineCursor& L, GlobalData* G) {
  NameAnonymousStruct(L, G);
  const ClassFigures f = MeasureClass(G);
  if (G->set->class_analysis_flag) {
    const bool totals = G->set->totals_flag != 0;
    if (!G->set->notices_flag) {
      ClassHeading(G);
      EmitInheritanceLine(G);
      if (!totals) {
        ClassMetricLines(f, G);
        if (PickForm(G, "HXCT") != Form::Csv) fputs("\n", gTVKOUT);
      }
      Add_Class2Class(f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, G);
    } else {
      ClassNotices(f, G);
      if (!totals) {
        ParseOut().class_end(G);
        ClassMetricLines(f, G);
      }
      Add_Class2Class(f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, G);
      if (!totals) {
        std::string state = G->class_index > 0 ? "Nested " : "";
        state += G->struct_flag ? "Struct End" : "Class End";
        ParseOut().state_line(G->line_no, state.c_str());
      }
    }
  }
  // The ';' of `};` after a class is no data member of the enclosing class.
  G->class_end_semicolon = NextChar(L.line + L.pos) == ';';
  // An anonymous union or struct without a declarator (`union { Impl_ i; };`)
  // is one data member of the enclosing class.
  const bool anonymous_member = G->lang->c_family && G->class_index > 0 && G->struct_flag &&
                                G->class_end_semicolon && AnonymousName(G);
  if (G->class_index <= 0) {
    ResetClassState(G);
  } else {
    PopNestedClass(G);
    EndMember(G);  // the nested class was a member of the enclosing one
    if (anonymous_member) {
      G->decl_commas = 0;
      ClassAttribute(L.line, G);
    }
  }
}

// ---- Member listing (-fm) ----

// The listing labels: methods, then data, each by access (private,
// protected, public).
const char* const kMemberLabels[2][3] = {
    {"Class Method Private  ", "Class Method Protected", "Class Method Public   "},
    {"Class Data Private    ", "Class Data Protected  ", "Class Data Public     "}};
const char* const kAccessTags[] = {"private", "protected", "public"};

// The access in force: 0 private, 1 protected, 2 public (a class body always
// has one: its keyword sets it, an access word changes it, a nested body
// saves and restores it).
int AccessInForce(const GlobalData* G) {
  if (G->access_private) return 0;
  if (G->access_protected) return 1;
  return 2;
}

// The listing line of a member: "Method" with the name and parameters, or
// "Data" with the source line.
void MemberLine(bool method, int access, const std::string& text, GlobalData* G) {
  const char* label = kMemberLabels[method ? 0 : 1][access];
  const char* tag = method ? "method" : "data";
  switch (PickForm(G, "HXT")) {
    case Form::Html:
      fprintf(gTVKOUT, "  <i>%s:%6d | %s</i>\n", label, G->line_no, HTML_esc(text).c_str());
      break;
    case Form::Xml:
      fprintf(gTVKOUT, "<%s_%s>\n<lineno>%d</lineno>\n<line>%s</line>\n</%s_%s>\n", tag,
              kAccessTags[access], G->line_no, xml_encode(text, static_cast<size_t>(-1)).c_str(),
              tag, kAccessTags[access]);
      break;
    default:
      fprintf(gTVKOUT, "  %s:%6d | %s\n", label, G->line_no, text.c_str());
      break;
  }
}

std::string WithoutLineEnd(const char* text) {
  std::string s(text, TextLength(text));
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

// ---- The class name ----

int ContinueClassname(const char* line, GlobalData* G) {
  int i = 0;
  if (G->class_name_next_line == 2) {
    // A name taken on an earlier line: a word that begins this line (not a
    // word that may follow a name) replaces it; a line of a directive or of
    // comments leaves it waiting; anything else keeps it.
    i = SkipBlanksAndComments(line, 0);
    if (line[i] == '#' || EndsLine(line + i)) return 0;
    const std::string word(line + i, IdentEnd(line, static_cast<size_t>(i)) - static_cast<size_t>(i));
    if (word.empty() || WordIn(word, kAfterNameWords, std::size(kAfterNameWords))) {
      G->class_name_next_line = 0;
      return 0;
    }
  }
  if (G->class_name_parens > 0) {
    int depth = G->class_name_parens;
    i = SkipOpenParentheses(line, 0, depth);
    if (depth > 0) {
      G->class_name_parens = depth;
      return 0;  // still inside them: the name is on a later line
    }
  }
  return GetClassname(line, i, G);
}

void ContinueGenericArguments(const char* line, GlobalData* G) {
  if (!line) return;
  std::string name(G->class_name, TextLength(G->class_name));
  int depth = G->class_name_angles;
  for (int i = 0; i < kMaxChars && line[i] && line[i] != '\n' && depth > 0; i++) {
    if (line[i] == '/' && (line[i + 1] == '/' || line[i + 1] == '*')) break;
    name += line[i];
    if (line[i] == '<') depth++;
    if (line[i] == '>') depth--;
  }
  G->class_name_angles = depth;
  SetText(G->class_name, name);
  TidyClassName(G);
}

int GetClassname(const char* text, int position, GlobalData* G) {
  G->class_name[0] = '\0';
  G->class_name_angles = 0;
  if (G->template_beg_flag || !text) return 0;
  bool semicolon = false;
  std::string name;
  {
    int i = ClassNameStart(text, position, true, G);
    if (i >= kMaxChars || EndsLine(text + i) || !isfirstchar(static_cast<unsigned char>(text[i]))) {
      G->class_name_next_line = 1;
      return 0;
    }
    G->class_name_next_line = 0;
    while (i < kMaxChars) {
      const char c = text[i];
      if (c == ':' && text[i + 1] == ':' && !DotLanguage(G)) {
        // A qualified name: `class Outer::Inner`.
        name += "::";
        i += 2;
        continue;
      }
      // Template arguments after a blank (`struct X <int>`) are the name's.
      if ((c == ' ' || c == '\t') && !name.empty() && name.back() != '>' &&
          text[SkipBlanksAndComments(text, i)] == '<' && !DotLanguage(G)) {
        i = SkipBlanksAndComments(text, i);
        continue;
      }
      if (c == '\0' || c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == '(' || c == '{' ||
          c == '}' || c == ':') {
        break;
      }
      if (c == ';') {
        semicolon = true;
        G->class_decl_end = 1;
        break;
      }
      if (c == '<' && DotLanguage(G)) {
        // Generic arguments up to the matching '>', blanks included; they may
        // go on over the next lines.
        int depth = 0;
        while (i < kMaxChars && text[i] && text[i] != '\n') {
          name += text[i];
          if (text[i] == '<') depth++;
          if (text[i] == '>' && --depth <= 0) break;
          i++;
        }
        if (i < kMaxChars && text[i] == '>') {
          i++;
        } else if (depth > 0 && DotLanguage(G)) {
          G->class_name_angles = depth;
        }
        continue;
      }
      if (c == '<') {
        // Template arguments up to the matching '>', blanks included; they
        // may go on over the next lines.
        int depth = 0;
        i = TakeTemplateArguments(text, i, name, depth);
        G->class_args_line = G->line_no;
        G->class_args_end = i;
        if (depth > 0) {
          G->class_name_angle = depth;
          break;
        }
        continue;
      }
      name += c;
      i++;
    }
    // In C++ a word alone at the end of the head line may be a macro whose
    // name follows on a later line (`class EXPORT` / `Arena final {`): a
    // later line that begins with a word names the class instead.
    const int rest = SkipBlanksAndComments(text, i);
    if (G->lang->template_casts && !semicolon && !G->class_name_angle && !name.empty() &&
        (text[rest] == '\n' || text[rest] == '\r' || (text[rest] == '/' && text[rest + 1] == '/')) &&
        name.find_first_of(":<") == std::string::npos) {
      G->class_name_next_line = 2;
    }
  }
  if (isfirstchar(static_cast<unsigned char>(name[0]))) name.insert(0, Qualifier(G));
  SetText(G->class_name, name);
  G->class_start_white = I32(G->white_count);
  G->class_start_chars = I32(G->char_count);
  TidyClassName(G);
  // The parentheses of the template arguments (`class Fn<R(Args...)>`) are
  // the head's, no function's.
  if (G->class_name_angle > 0 || name.find('(') != std::string::npos) {
    G->macro_before_class_name = 1;
  }
  return semicolon ? 1 : 0;
}

void ContinueClassArguments(const char* line, GlobalData* G) {
  if (!line || G->class_name_angle <= 0) return;
  std::string piece;
  int depth = G->class_name_angle;
  G->class_args_end = TakeTemplateArguments(line, 0, piece, depth);
  G->class_args_line = G->line_no;
  G->class_name_angle = depth;
  char text[kLineBufferSize];
  SetText(text, piece);
  StripCComment(text);
  StripCPPComment(text);
  std::string name(G->class_name, TextLength(G->class_name));
  name += ' ';
  name += text;
  SetText(G->class_name, name);
  TidyClassName(G);
}

void SetInterface(char* name) {
  if (!name) return;
  static const char kPrefix[] = "Interface-";
  constexpr size_t kPrefixLen = sizeof kPrefix - 1;
  const size_t n = strnlen(name, kMaxChars);
  const size_t keep = n + kPrefixLen > static_cast<size_t>(kMaxChars) ? kMaxChars - kPrefixLen : n;
  memmove(name + kPrefixLen, name, keep);
  memcpy(name, kPrefix, kPrefixLen);
  name[kPrefixLen + keep] = '\0';
}

// ---- Keywords ----

// A C++ class keyword after a candidate whose list has closed and whose body
// has not begun (`template <typename T> REQUIRES(C<T>) class X {`): the
// candidate was a macro's call; the class head goes on.
void MacroCallBeforeHead(GlobalData* G) {
  if (G->funcname_flag && G->lang->template_casts && !G->funcname_seen && !G->func_body_open &&
      G->local_paren <= 0 && G->function_scope <= 0) {
    DropFunctionCandidate(G);
  }
}

void ClassKeyword(LineCursor& L, int col, GlobalData* G) {
  MacroCallBeforeHead(G);
  if (G->define_flag || G->enum_state || G->typedef_flag || G->template_beg_flag ||
      G->funcname_flag || WhereClause(G)) {
    return;
  }
  if (G->friend_flag) G->friend_class_flag = 1;
  // `record class R(int A);` is a type without a body.
  if (!G->record_head && DeclarationEndsOnLine(L.line, 5)) {
    // `class X;` declares no member; `class X* p;` is counted at its ';'.
    if (!G->class_flag || ForwardDeclaration(L.line, col + 5)) G->class_decl_end = 1;
    return;
  }
  PushForKeyword(G);
  G->class_beg = 1;
  if (GetClassname(L.line, col + 5, G)) G->class_beg = 0;
}

// ---- Java enums ----

void EnumName(const LineCursor& L, int after, GlobalData* G) {
  G->enum_pending.clear();
  const int name = SkipBlanksAndComments(L.line, after);
  const size_t end = IdentEnd(L.line, static_cast<size_t>(name));
  if (end == static_cast<size_t>(name)) return;
  const std::string_view word(L.line + name, end - static_cast<size_t>(name));
  if (const char* outer = EnclosingEnum(G, false)) {
    G->enum_pending = outer;
  } else if (G->class_flag && G->class_name[0]) {
    G->enum_pending = G->class_name;
  } else if (G->namespace_flag && isfirstchar(static_cast<unsigned char>(G->namespace_name[0]))) {
    G->enum_pending = G->namespace_name;
  }
  if (!G->enum_pending.empty()) G->enum_pending += '.';
  G->enum_pending += word;
}

void EnumOpenBrace(GlobalData* G) {
  if (G->enum_pending.empty()) return;
  if (G->enum_scope_count < GlobalData::kEnumScopes) {
    auto& e = G->enum_scopes[static_cast<size_t>(G->enum_scope_count)];
    e.depth = I32(G->openbrace_count - G->closebrace_count);
    e.class_index = G->class_index;
    e.class_flag = G->class_flag;
    e.name = G->enum_pending;
  }
  G->enum_scope_count += 1;
  G->enum_pending.clear();
}

void EnumCloseBrace(GlobalData* G) {
  const int64_t depth = G->openbrace_count - G->closebrace_count;
  while (G->enum_scope_count > 0) {
    const int top = G->enum_scope_count - 1;
    if (top < GlobalData::kEnumScopes && G->enum_scopes[static_cast<size_t>(top)].depth <= depth) {
      return;
    }
    G->enum_scope_count -= 1;
  }
}

const char* EnclosingEnum(const GlobalData* G, bool head) {
  const int top = G->enum_scope_count - 1;
  if (top < 0 || top >= GlobalData::kEnumScopes) return nullptr;
  const auto& e = G->enum_scopes[static_cast<size_t>(top)];
  // The classes around the method or the pending head: those around the
  // enum when no class has opened inside it (a nested head has pushed the
  // class it stands in).
  int index = G->class_index;
  int flag = G->class_flag;
  if (head && G->class_push_pending) {
    index -= 1;
    flag = 1;
  }
  return index == e.class_index && flag == e.class_flag ? e.name.c_str() : nullptr;
}

void RecordKeyword(LineCursor& L, int col, GlobalData* G) {
  if (G->define_flag || G->enum_state || G->typedef_flag || G->funcname_flag || WhereClause(G) ||
      G->class_beg) {
    return;
  }
  // `record` is a name like any other, but before a type's name and what may
  // follow it: `record R(`, `record R<T>(`, `record R {`, `record R : B`,
  // `record R;`; C#'s `record class R` and `record struct R` leave the head
  // to their second keyword.
  const char* line = L.line;
  // A declaration begins its statement: before the keyword only modifiers
  // (`public sealed record`), an attribute's ']' or the end of the statement
  // before it; `return record with { }` names a variable.
  {
    static constexpr const char* kModifiers[] = {
        "public", "private", "protected", "internal", "static", "sealed", "abstract",
        "partial", "readonly", "file", "unsafe", "new", "final", "strictfp", "non-sealed"};
    int i = col;
    for (;;) {
      while (i > 0 && (line[i - 1] == ' ' || line[i - 1] == '\t')) i--;
      if (i == 0 || strchr(";{}]", line[i - 1])) break;
      int from = i;
      while (from > 0 && (IsIdent(line[from - 1]) || line[from - 1] == '-')) from--;
      if (from == i || !WordIn(std::string(line + from, static_cast<size_t>(i - from)), kModifiers,
                               std::size(kModifiers))) {
        if (from == i || line[from - 1] != '@') return;
        from--;  // a Java annotation without arguments: `@Deprecated record R`
      }
      i = from;
    }
  }
  const int name = SkipBlanksAndComments(line, col + 6);
  const int name_end = static_cast<int>(IdentEnd(line, static_cast<size_t>(name)));
  if (name_end == name || !isfirstchar(static_cast<unsigned char>(line[name]))) return;
  const std::string_view word(line + name, static_cast<size_t>(name_end - name));
  if (word == "with" || word == "switch" || word == "is" || word == "as") return;
  const bool csharp = G->lang->where_clauses;
  if (csharp && (word == "class" || word == "struct")) {
    G->record_head = 1;
    return;
  }
  const int k = SkipBlanksAndComments(line, name_end);
  const char c = k < kMaxChars ? line[k] : '\0';
  const size_t next_end = IdentEnd(line, static_cast<size_t>(k));
  const std::string_view next(line + k, next_end - static_cast<size_t>(k));
  if (!(c == '(' || c == '<' || c == '{' || c == ';' || EndsLine(line + k) ||
        (csharp && (c == ':' || next == "where")) || (!csharp && next == "implements"))) {
    return;
  }
  PushForKeyword(G);
  G->class_beg = 1;
  G->record_head = csharp ? 1 : 2;
  GetClassname(line, col + 6, G);
  G->class_decl_end = 0;  // `record R;` declares a type
}

namespace {

// Whether a `struct` or `union` head from column `from` is a declarator's
// with an initialiser (`struct foo x = {`): an '=' before the body's '{' or
// the ';', outside template arguments and comments. An '=' before the
// keyword (a default template argument) is the template header's.
bool InitialisedDeclarator(const char* line, int from) {
  int angle = 0;
  for (int i = from; i < kMaxChars && line[i] && line[i] != '{' && line[i] != ';'; i++) {
    const char c = line[i];
    if (c == '/' && line[i + 1] == '*') {
      const char* close = strstr(line + i + 2, "*/");
      if (!close) return false;
      i = static_cast<int>(close - line) + 1;
    } else if (c == '/' && line[i + 1] == '/') {
      return false;
    } else if (c == '<') {
      angle++;
    } else if (c == '>' && angle > 0 && line[i - 1] != '-') {
      angle--;
    } else if (c == '=' && angle == 0) {
      return true;
    }
  }
  return false;
}

// The column after a class name's template arguments that open at column i
// (the end of the line when they go on over it).
int SkipTemplateArguments(const char* line, int i) {
  std::string unused;
  int depth = 0;
  return TakeTemplateArguments(line, i, unused, depth);
}

// `struct` and `union` (a union body is a class body like a struct's), their
// keyword `n` characters long. A C# `record struct` may hold '=' in its
// parameter list and end with a ';'.
void AggregateKeyword(LineCursor& L, int col, int n, GlobalData* G) {
  MacroCallBeforeHead(G);
  // An initialiser after the head makes a variable, no struct: in C and C++
  // only an '=' of the head itself counts (InitialisedDeclarator); in C# any
  // '=' of the line does, but for one in a record's parameters.
  const bool initialised = DotLanguage(G)
                               ? strchr(L.line, '=') != nullptr && !G->record_head
                               : G->assignment_flag || InitialisedDeclarator(L.line, col + n);
  if (G->local_paren > 0 || G->static_block || G->define_flag || G->enum_state ||
      G->template_beg_flag || G->funcname_flag || initialised || WhereClause(G)) {
    return;
  }
  G->typedef_flag = 0;
  if (G->friend_flag) G->friend_class_flag = 1;
  if (!G->record_head && DeclarationEndsOnLine(L.line, 5)) {
    // `struct X;` declares no member; `struct stat st;` is counted at its ';'.
    if (!G->class_flag || ForwardDeclaration(L.line, col + n)) G->class_decl_end = 1;
    return;
  }
  PushForKeyword(G);
  G->struct_keyword = 1;
  G->class_beg = 1;
  const int after = col + n;
  if (NextChar(L.line + col + n - 1) == '{') {
    GetClassname("instance", 0, G);  // an anonymous struct or union
    return;
  }
  // `struct Name`, `struct Name : Base` or `struct Name {` name a struct;
  // `struct tm *p` names a type only, and a '(' or ';' cancels the keyword.
  const int saved = G->macro_before_class_name;
  int i = ClassNameStart(L.line, after, true, G);
  G->macro_before_class_name = saved;
  // Type arguments with blanks (`struct Key<T1, T2> :`) are part of the name
  // in Java and C#; C++ template arguments are skipped whole.
  for (int angle = 0; i < kMaxChars && L.line[i] &&
                      ((angle > 0 && DotLanguage(G)) || !strchr(" \t\r\n{:();)/", L.line[i]));) {
    if (L.line[i] == '<' && !DotLanguage(G)) {
      i = SkipTemplateArguments(L.line, i);
      continue;
    }
    if (L.line[i] == '<') angle++;
    if (L.line[i] == '>' && angle > 0) angle--;
    i++;
  }
  i = SkipBlanksAndComments(L.line, i);
  if (!DotLanguage(G) && L.line[i] == '<') {
    i = SkipBlanksAndComments(L.line, SkipTemplateArguments(L.line, i));
  }
  if (!DotLanguage(G) && isfirstchar(static_cast<unsigned char>(L.line[i])) &&
      WordIn(std::string(L.line + i, IdentEnd(L.line, static_cast<size_t>(i)) -
                                         static_cast<size_t>(i)),
             kAfterNameWords, std::size(kAfterNameWords))) {
    i = SkipBlanksAndComments(L.line, static_cast<int>(IdentEnd(L.line, static_cast<size_t>(i))));
  }
  // A C# struct's primary constructor or record parameters follow its name.
  if (i >= kMaxChars || EndsLine(L.line + i) || L.line[i] == ':' || L.line[i] == '{' ||
      (DotLanguage(G) && (L.line[i] == '(' || L.line[i] == ';' || L.line[i] == '<'))) {
    GetClassname(L.line, after, G);
  } else {
    G->class_name[0] = '\0';
  }
}

}  // namespace

void StructKeyword(LineCursor& L, int col, GlobalData* G) { AggregateKeyword(L, col, 6, G); }

void UnionKeyword(LineCursor& L, int col, GlobalData* G) { AggregateKeyword(L, col, 5, G); }

void InterfaceKeyword(LineCursor& L, int col, GlobalData* G) {
  if (G->template_beg_flag || G->funcname_flag) return;
  if (DeclarationEndsOnLine(L.line, 9)) {
    G->class_decl_end = 1;
    return;
  }
  PushForKeyword(G);
  G->interface_keyword = 1;
  G->class_beg = 1;
  GetClassname(L.line, col + 9, G);
}

void AccessKeyword(LineCursor&, int, int access, GlobalData* G) {
  if (DotLanguage(G) && G->class_flag) {
    // A modifier belongs to a member of the class body itself: not to one
    // inside a method, an initialiser or an accessor.
    if (G->class_scope > 1 || G->function_scope > 0 || G->assignment_flag) return;
    // `protected internal` and `private protected` are protected.
    if (access == 3 && G->access_protected) return;
  }
  SetAccess(access, G);
}

// ---- The base-class clause ----

namespace {

void StartBaseList(const char* text, GlobalData* G) {
  G->inherit_pending = G->inherit_next_line = 1;
  SetText(G->class_inherit, text);
  StripCPPComment(G->class_inherit);
  StripCComment(G->class_inherit);
}

}  // namespace

void ExtendsKeyword(LineCursor& L, int col, GlobalData* G) {
  // An `extends` inside the type parameters bounds a parameter.
  if (!G->class_beg || G->inherit_pending || G->angle_depth > 0) return;
  StartBaseList(L.line + col, G);
  // The clause ends at the body's '{'; a comment that the line leaves open
  // is no part of it.
  char* end = strchr(G->class_inherit, '{');
  if (end) *end = '\0';
  end = strstr(G->class_inherit, "/*");
  if (end) *end = '\0';
}

void ClassColon(LineCursor& L, GlobalData* G) {
  // Nor does a ':' inside a record's parameters (`[property: Json("x")]`) or
  // a class head's template arguments.
  if (!G->class_beg || G->inherit_pending || G->class_params || G->class_name_angle > 0 ||
      (G->lang->where_clauses && G->where_clause_flag)) {
    return;
  }
  const char* rest = L.line + L.pos + 1;
  while (*rest == ' ' || *rest == '\t') rest++;
  const char* brace = strchr(rest, '{');
  StartBaseList(std::string(rest, brace ? static_cast<size_t>(brace - rest) : strlen(rest)).c_str(),
                G);
  // A '(' in a C++ base list (`decltype(x)`, a macro's arguments) is part of
  // a base, no function's.
  if (G->lang->c_family) G->macro_before_class_name = 1;
}

void ContinueBaseList(const char* line, GlobalData* G) {
  if (!G->inherit_pending || !G->inherit_next_line || G->in_block_comment || !line) return;
  while (*line == ' ' || *line == '\t') line++;
  // A preprocessor line inside the base list adds nothing to it.
  if (*line == '#' || G->define_flag || G->preproc_flag) return;
  char piece[kLineBufferSize];
  SetText(piece, line);
  StripCComment(piece);
  StripCPPComment(piece);
  size_t have = TextLength(G->class_inherit);
  char* brace = strchr(piece, '{');
  if (brace) {
    brace[1] = '\0';
    Rtrim(G->class_inherit);
    have = TextLength(G->class_inherit);
    G->inherit_next_line = 0;
  }
  // The lines are joined at a blank (`public` and `B` stay two words).
  if (have > 0 && have < static_cast<size_t>(kMaxChars) && piece[0] &&
      G->class_inherit[have - 1] != ' ') {
    G->class_inherit[have++] = ' ';
    G->class_inherit[have] = '\0';
  }
  const size_t add = strlen(piece);
  const size_t room = static_cast<size_t>(kMaxChars) - have;
  memcpy(G->class_inherit + have, piece, add < room ? add : room);
  G->class_inherit[have + (add < room ? add : room)] = '\0';
}

// ---- Members ----

namespace {

// Opens the body of the class, struct or interface whose head is pending: its
// record, begin line and access. 1, as ClassOpenBrace returns.
int OpenClassBody(LineCursor& L, ClassKind kind, GlobalData* G);
void BodilessRecord(LineCursor& L, GlobalData* G);

// A '(' of a C# or Java class head, or one inside it: the parameter list of
// a record or of a primary constructor (`class Svc(int n)`), the arguments of
// a base (`: Base(n)`), or a parenthesis of a base's type arguments
// (`: IComparer<(int, int)>`). None of them begins a function.
bool HeadParen(GlobalData* G) {
  if (G->class_params) return true;
  if (!DotLanguage(G) || !G->class_beg || G->class_name_next_line || !G->class_name[0] ||
      WhereClause(G)) {
    return false;
  }
  G->class_params = G->local_paren;
  if (!G->inherit_pending && !G->head_list) {
    G->head_list = 1;
    G->head_commas = 0;
  }
  return true;
}

// Whether a ',' at the open list's own depth separates two of its items: the
// code of the line before it, read back to the list's '(' or the line's
// start, leaves no '<' (`Dictionary<string, int> d`) or '[' (`[A, B] int x`)
// open.
bool SeparatesItems(const GlobalData* G) {
  int angles = 0, brackets = 0, parens = 0;
  for (int i = G->line_code_len - 1; i >= 0; i--) {
    const char c = G->line_code[i];
    const char before = i > 0 ? G->line_code[i - 1] : '\0';
    if (c == ')') {
      parens++;
    } else if (c == '(') {
      if (parens-- == 0) return true;
    } else if (c == ']') {
      brackets++;
    } else if (c == '[') {
      if (brackets-- == 0) return false;
    } else if (c == '>' && before != '-' && before != '=') {
      angles++;
    } else if (c == '<') {
      if (angles-- == 0) return false;
    }
  }
  return true;
}

}  // namespace

void ClassCloseParen(LineCursor& L, GlobalData* G) {
  if (!G->class_params || G->local_paren >= G->class_params) return;
  G->class_params = 0;
  // Default values and annotation arguments in the list assign nothing.
  G->assignment_flag = 0;
  if (G->head_list == 1) {
    G->head_list = 2;
    const int components = L.prev == '(' ? 0 : G->head_commas + 1;
    // A record's components are its members; a primary constructor's
    // parameters are none.
    G->head_members = G->record_head ? components : 0;
  }
}

void ClassOpenParen(LineCursor& L, GlobalData* G) {
  if (HeadParen(G)) return;
  if (G->class_beg && !G->assignment_flag) G->function_scope = 0;
  if (!G->class_flag || G->function_scope > 0 || G->class_beg) return;
  // A C# tuple type declares no method: `public (int A, int B)? P { get; set; }`.
  if (G->local_paren <= 1 && !G->method_decl_pending && TupleTypeParen(L.line, L.pos, G)) return;
  // Members stand in the class body itself, not in an initialiser's braces
  // (an anonymous class's methods are not the enclosing class's).
  if (G->class_scope != 1) return;
  if (G->bracket_depth > 0 || G->member_init_pending || G->assignment_flag) return;
  // A '(' inside another one (`decltype(f(x))`) begins nothing.
  if (G->method_decl_pending || G->member_none || G->local_paren > 1) return;
  // A Java annotation's arguments declare no method; a method after an
  // annotation on its header line (`@Override public int size()`) does.
  if (G->lang->annotations &&
      (G->annotation_paren || (G->annotation_pending && AnnotationParen(L)))) {
    return;
  }
  // Friends, type aliases and typedefs declare no method of the class; a
  // C# delegate declares no member.
  if (G->friend_flag || G->typedef_flag || G->using_flag) return;
  if (G->lang->delegates && G->member_delegate) {
    G->member_none = 1;
    return;
  }
  switch (ParenKind(L.line, L.pos, G->lang->c_family)) {
    case Paren::kMethod:
      G->method_decl_pending = 1;
      break;
    case Paren::kNoMember:
      G->member_none = 1;
      break;
    case Paren::kData:
      break;
  }
}

void ClassEquals(LineCursor& L, GlobalData* G) {
  if (!G->class_flag || G->function_scope > 0 || G->method_decl_pending) return;
  if (G->class_scope != 1) return;
  // No initialiser: an enumerator's value, a default template argument, the
  // arguments of a Java annotation or of a C# attribute.
  if (G->enum_state || G->template_beg_flag || G->template_pending || G->annotation_pending ||
      G->annotation_paren || G->bracket_depth > 0) {
    return;
  }
  const int P = L.pos;
  const char before = P > 0 ? L.line[P - 1] : ' ';
  if (L.line[P + 1] == '=' || before == '=' || before == '!' || before == '<' || before == '>') {
    return;  // a comparison
  }
  const std::string_view head(L.line, static_cast<size_t>(P));
  if (head.find("operator") != std::string_view::npos ||
      head.find("#define") != std::string_view::npos) {
    G->assignment_flag = 0;
    return;
  }
  G->member_init_pending = 1;
}

void ClassComma(LineCursor&, GlobalData* G) {
  if (G->class_params) {
    if (G->head_list == 1 && G->local_paren == G->class_params && SeparatesItems(G)) {
      G->head_commas += 1;
    }
    return;
  }
  // The commas of a brace initialiser or of a body separate no declarators,
  // nor, in Java and C#, those of a collection expression (`= ["a", "b"]`).
  if (G->angle_depth > 0 || G->friend_flag || G->enum_state || G->instantiate_colon_flag ||
      G->inherit_next_line || G->local_paren != 0 || G->class_scope > 1 ||
      (DotLanguage(G) && G->bracket_depth > 0)) {
    return;
  }
  G->decl_commas += 1;
}

namespace {

// A line holding an empty body closed by `};` (`struct X {};`, `void f() {};`),
// not a data member's empty brace initialiser glued to its declarator
// (`int n{};`, `uint64_t r[6]{};`, `std::atomic<T> a{};`).
bool EmptyBodyLine(const char* line) {
  for (const char* p = strstr(line, "{};"); p; p = strstr(p + 1, "{};")) {
    if (p == line) return true;
    const char c = p[-1];
    if (!(IsIdent(c) || c == ']' || c == '>')) return true;
  }
  return false;
}

}  // namespace

void ClassSemicolon(LineCursor& L, GlobalData* G) {
  SettleCancelledPush(G);
  BodilessRecord(L, G);
  if (L.abort) return;
  // A keyword whose body never opened (`struct tm *p` / `;`).
  if (G->class_beg && G->class_scope < 1) CancelKeyword(G);
  // Outside every function body, and in the class body itself (not in an
  // initialiser's braces).
  const bool outside_body = G->function_scope <= 0 && (!G->class_flag || G->class_scope <= 1);
  if (G->class_flag && outside_body && G->method_decl_pending) {
    if (G->friend_flag) {
      G->method_decl_pending = 0;
    } else if (L.prev != '}') {
      packParams(G->func_params, G->func_name, G);
      G->method_decl_pending = 0;
      G->method_counted = 1;
      ClassMethod(G);
    }
  }
  const bool member_data = G->class_flag && !G->method_decl_pending && !G->method_counted &&
                           outside_body &&
                           !(DotLanguage(G) ? strstr(L.line, "{};") != nullptr : EmptyBodyLine(L.line));
  if (!G->class_decl_end && G->enum_state == 0 && !G->friend_flag && !G->typedef_flag &&
      !G->using_flag && !G->member_none && !G->class_end_semicolon && outside_body &&
      (G->member_init_pending || member_data)) {
    G->member_init_pending = 0;
    ClassAttribute(L.line, G);
  }
  if (outside_body) G->member_init_pending = G->member_none = 0;
  if (outside_body && !G->friend_flag) {
    G->method_counted = G->method_decl_pending = 0;
    G->decl_commas = G->member_event = G->member_delegate = G->member_const = 0;
    G->pointer_seen = G->inherit_next_line = 0;
  }
  // A friend function declaration ends here (a friend class ends with notice 15).
  if (outside_body && G->friend_flag && !G->friend_class_flag) G->friend_flag = 0;
  if (outside_body) EndMember(G);
  G->class_decl_end = 0;
  G->class_end_semicolon = 0;
  G->macro_before_class_name = G->class_name_angle = 0;
}

void ClassMethod(GlobalData* G) {
  if (G->static_block || G->attribute_bracket) return;
  const int access = AccessInForce(G);
  int* counts[] = {&G->private_methods, &G->protected_methods, &G->public_methods};
  *counts[access] += 1;
  if (!G->set->class_methods_flag) return;
  MemberLine(true, access, WithoutLineEnd(G->func_name) + WithoutLineEnd(G->func_params), G);
}

void ClassAttribute(const char* line, GlobalData* G) {
  if (G->static_block || G->attribute_bracket || G->get_accessor_flag) return;
  const int access = AccessInForce(G);
  const int members = G->decl_commas + 1;
  if (access == 0) {
    G->private_attributes += members;
  } else if (access == 1) {
    G->protected_attributes += members;
    EmitClassProtectedDataNotice(G);
  } else if (access == 2 && G->function_scope <= 0) {
    G->public_attributes += members;
    EmitClassPublicDataNotice(G);
  }
  if (G->set->class_methods_flag && line) {
    while (*line == ' ' || *line == '\t') line++;
    MemberLine(false, access, WithoutLineEnd(line), G);
  }
  if (G->pointer_seen) EmitClassPointerNotice(G);
}

// ---- Braces ----

// A C# property, indexer or event with accessors (`int P { get; set; }`) is
// an attribute, counted at its '{'; an initialiser after its '}' (`= 5;`)
// counts nothing more.
void PropertyBrace(LineCursor& L, GlobalData* G) {
  if (!G->lang->properties || !G->class_flag || G->class_scope != 1 || G->function_scope > 0 ||
      G->class_beg || G->method_decl_pending || G->method_counted || G->assignment_flag ||
      G->member_init_pending || G->member_none || G->enum_state || G->local_paren > 0) {
    return;
  }
  ClassAttribute(L.line, G);
  G->member_none = 1;
}

// The body of a member function that the function path will not begin (no
// candidate took its name): the method is counted here, as at a ';'.
void MethodBodyBrace(GlobalData* G) {
  if (!G->class_flag || G->class_scope != 1 || G->function_scope > 0 ||
      !G->method_decl_pending || G->friend_flag) {
    return;
  }
  // A brace inside parentheses (`Base(T{})` in an initialiser list) is no body.
  if (G->local_paren > 0 || (G->funcname_flag && !G->assignment_flag)) return;
  packParams(G->func_params, G->func_name, G);
  G->method_decl_pending = 0;
  G->method_counted = 1;
  ClassMethod(G);
}

int ClassOpenBrace(LineCursor& L, GlobalData* G) {
  SettleCancelledPush(G);
  // The body of a member function (a friend's too), of a property or of an
  // enum: a ';' just after it declares no data member.
  if (G->class_flag && G->class_scope == 1 && G->function_scope <= 0 && G->local_paren <= 0 &&
      (G->method_decl_pending || G->friend_flag || G->enum_state)) {
    G->member_body = 1;
  }
  MethodBodyBrace(G);
  PropertyBrace(L, G);
  if (G->member_none && G->class_scope == 1) G->member_body = 1;
  if (G->class_scope > 0) {
    // A keyword beyond the stack: its body is a block of the enclosing class.
    if (G->class_push_pending == 2) CancelKeyword(G);
    return 0;
  }
  Kind kind;
  if (G->struct_keyword && G->class_beg) {
    kind = Kind::Struct;
  } else if (G->class_beg && !G->interface_keyword) {
    kind = Kind::Class;
  } else if (G->interface_keyword && DotLanguage(G)) {
    kind = Kind::Interface;
  } else {
    return 0;
  }
  return OpenClassBody(L, kind, G);
}

namespace {

// A C# or Java record without a body (`record R(int A, string B);`) is a
// type all the same: it opens and ends at its ';', which declares nothing
// in the enclosing class.
void BodilessRecord(LineCursor& L, GlobalData* G) {
  if (!G->record_head || !G->class_beg || G->class_scope > 0 || G->class_params ||
      G->class_name_next_line || !G->class_name[0]) {
    return;
  }
  if (!OpenClassBody(L, G->struct_keyword ? Kind::Struct : Kind::Class, G) || L.abort) return;
  EndClass(L, G);
  G->class_end_semicolon = 1;
}

int OpenClassBody(LineCursor& L, ClassKind kind, GlobalData* G) {
  const int members = G->head_members;
  const int record = G->record_head;
  ClearHead(G);
  G->inherit_next_line = G->class_beg = G->function_scope = 0;
  G->class_push_pending = 0;
  G->macro_before_class_name = G->class_name_angle = 0;
  G->decl_commas = 0;
  G->access_public = G->access_protected = G->access_private = 0;
  switch (kind) {
    case Kind::Struct:
      G->struct_keyword = 0;
      if (!G->class_name[0]) GetClassname("instance", 0, G);
      G->struct_flag = 1;
      G->access_public = 1;
      break;
    case Kind::Class:
      G->struct_flag = 0;
      G->access_private = 1;
      break;
    case Kind::Interface:
      G->interface_keyword = 0;
      G->struct_flag = 0;
      G->access_private = 1;
      SetInterface(G->class_name);
      break;
  }
  if (kind != Kind::Interface) {
    AttachClassTemplate(G);
    G->class_flag = 1;
    G->comment_before_decl = 0;
    TakeClassStart(G);
    if (G->inherit_pending) FormatInheritline(G->class_inherit, G);
  } else {
    // An interface body is a class body too (its members and end); its base
    // list is printed as a class's is.
    G->class_flag = 1;
    G->comment_before_decl = 0;
    TakeClassStart(G);
    if (G->inherit_pending) FormatInheritline(G->class_inherit, G);
  }
  EndMember(G);
  if (!RecordClass(kind, G)) {
    RecordMemoryError();
    L.abort = 1;
    return 1;
  }
  // A record's components: public properties in C#, private fields in Java.
  if (record == 1) G->public_attributes += members;
  if (record == 2) G->private_attributes += members;
  const bool name_known = G->class_name_next_line != 1;
  // A name that did not come before the body opened does not come later.
  G->class_name_next_line = 0;
  if (G->set->notices_flag && G->set->class_analysis_flag && name_known) {
    ParseOut().class_begin(G);
    EmitInheritanceLine(G);
  }
  if (G->comment_run == 0) {
    EmitNoComment(kind == Kind::Struct ? 53 : kind == Kind::Class ? 52 : 54, KindWord(kind), G);
  }
  G->comment_run = 0;
  if (G->lang->where_clauses) G->where_clause_flag = 0;
  return 1;
}

}  // namespace

void ClassCloseBrace(LineCursor& L, GlobalData* G) {
  // A nested keyword whose body never opened before its enclosing class closes.
  if (G->class_push_pending) CancelKeyword(G);
  if (G->function_scope <= 0) G->get_accessor_flag = 0;
  if (!G->class_flag) return;
  G->class_scope -= 1;
  // A method body or an accessor block ends its member; the body of an
  // inline friend definition ends the friend declaration. In Java and C# a
  // brace inside parentheses (`: base(new[] { a, b })`) ends none.
  if (G->class_scope == 1 && G->function_scope <= 0 && !G->assignment_flag &&
      !(DotLanguage(G) && G->local_paren > 0)) {
    EndMember(G);
    if (G->friend_flag && !G->friend_class_flag) G->friend_flag = 0;
    // A ';' just after a method's or a property's body (`void f() { };`)
    // declares nothing (after a brace initialiser, `T x{1};`, it ends the
    // member); a property's initialiser follows its accessors.
    const char next = NextChar(L.line + L.pos);
    G->class_end_semicolon = G->member_body && next == ';';
    G->member_body = 0;
    if (next != '=') G->member_none = 0;
    G->method_counted = G->method_decl_pending = 0;
  }
  if (G->class_scope > 0 || G->assignment_flag) return;
  EndClass(L, G);
}
