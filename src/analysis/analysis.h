// Analysis: line parser, lexical helpers, metric accumulation, quality
// notices, user-defined notices and the inheritance tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/language_traits.h"

// ---- Line parser ----

// The character loop over one line, as the handlers of code characters see it.
// A handler reads `line` and the per-line classes, never writes into `line`,
// and may consume the code characters that follow the one at `pos` by raising
// `next` (the column the loop goes on with; at most `len`). Consumed characters
// get no lexical step and no dispatch; they are counted as white space when
// they are blanks or tabs and are kept in `line_code`. A handler that meets a
// record it cannot allocate writes "  Memory Error: %s\n" and sets `abort`:
// the parser then returns at once, without the line's epilogue. The counters
// of G (white_count, char_count, the display block) are up to date at every
// handler call; line_code holds the code before the character at `pos`.
struct LineCursor {
  char* line;         // the line as read, with its line feed
  int len;            // its characters without the line feed and a carriage return before it
  int pos;            // column of the character being handled
  int next;           // column the loop goes on with (pos + 1 unless characters are consumed)
  char prev;          // previous significant character (not blank, tab, CR or LF); ' ' at first
  int blank;          // no character of 33 or more yet
  int first_col;      // column of the first non-blank character, or -1
  int loc;            // the line is a line of code
  int non_effective;  // the line holds only a brace or only a parenthesis
  int logical;        // the line holds a statement (';')
  int comment_mark;   // the line begins inside, opens or closes a block comment
  int abort;          // set by a handler: stop analysing the line
  int quotes_taken;   // the quotes before this column belong to a literal's open or close
  int separator;      // 1 + the column of the last digit separator met (1'000), or 0
};

// Classifies and counts one line of the current file and hands its code
// characters to the construct handlers. `line` holds at most 2,047 characters
// and its line feed; characters beyond 2,047 are not analysed.
int ParseLine(char* line, int line_no, GlobalData* G);
// The same parser without its fast paths over runs of ordinary characters, so
// that tests can check that both give the same results.
int ParseLineReference(char* line, int line_no, GlobalData* G);
// The literals and comments that open or close in a piece of an over-long line
// that is not analysed (the driver passes only its last piece): the state the
// rest of the line begins in. Nothing is counted; the closers of the last
// piece that match a '{' or '(' of these pieces close nothing either.
void SkimLinePiece(char* piece, GlobalData* G);

// ---- Lexical helpers ----
// No routine reads past the terminating zero byte of its text; the line
// routines look at 2,047 characters at most.
int isfirstchar(int c);
int IsUpperCase(const char* text);
int is_operator(int c);
// A character that can be part of a name: a letter, a digit, '_', '$' or a
// byte of 128 or more (a name in UTF-8).
struct NameCharTable {
  bool name[256];
  constexpr NameCharTable() : name() {
    for (int c = 0; c < 256; c++) {
      name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '$' || c >= 128;
    }
  }
};
inline constexpr NameCharTable kNameChars{};
constexpr bool IsNameChar(unsigned char c) { return kNameChars.name[c]; }
// Whether a keyword may begin right after the character c: a blank, a tab, or
// any punctuation that cannot be part of a name, except '.' (a member's name,
// `p.free`), '#' (a directive's name), '@' (a C# name such as `@class`, a Java
// annotation) and '!', '%', '^', '\\' (no keyword follows them in code). A '>'
// may stand before a keyword unless it ends "->".
constexpr bool KeywordMayFollow(unsigned char c) {
  if (c == ' ' || c == '\t') return true;
  return c > ' ' && c < 127 && !IsNameChar(c) && c != '.' && c != '#' && c != '@' && c != '!' &&
         c != '%' && c != '^' && c != '\\';
}
// The first occurrence of `word` in the text that stands alone, not inside a
// longer name (`diff(` holds no `if`), or null.
const char* FindKeyword(const char* text, const char* word);
// The first character after *p that is neither blank nor tab, skipping block
// comments; '\n' for a "//" and '/' for a lone '/'.
char NextChar(const char* p);
int FindCodeChar(const char* p, char c);
int SingleChar(const char* line, char c);
int KeywordTermin(const char* line, int col, int64_t* counter, char t1, char t2);
// Token readers: `out` holds 2,048 bytes; the result is `out` or null.
char* GetNextToken(const char* line, int start, char* out);
char* GetNextCodeToken(const char* line, int start, char* out);
char* GetNextRawToken(const char* line, int start, char* out);
char* StripCPPComment(char* text);
char* StripCComment(char* text);
char* StripChars(char* text, const char* separators);
char* StripStrings(char* text, const char* words);
char* Strip_nrt(const char* src, char* dest);  // dest of 2,048 bytes
char* FormatTemplateLine(char* text);
// The last `sep` of a C++ name outside its template arguments
// (`Foo<std::string>::bar`: the ':' before `bar`), or npos.
size_t LastSeparatorOutsideArguments(std::string_view name, char sep);
// A macro's name by its spelling: upper case letters, digits and '_' (two
// characters at least, a letter among them), or a name that begins with "__".
bool MacroLikeWord(std::string_view word);
// Whether the word before the '(' at column `at` of a declaration's text
// `head` is a macro after a data member's name (`int a GUARDED_BY(mu)`,
// `T* p ABSL_GUARDED_BY(m)`, `u8 d[] __counted_by(n)`): the word is a
// macro's by its spelling, and before it stand a declarator's name (no
// macro's, with its array brackets) and a type (a word that is no specifier
// nor a macro, or '*', '&' or '>').
bool TrailingMacro(std::string_view head, size_t at, std::string_view word);
// The fingerprint of a line for the code-differential records and listing.
double LineFingerprint(const char* line, GlobalData* G);

// ---- Macro lookup ----
int is_macro(const char* token, GlobalData* G);
// 1 when the name refuses a function: a name of the macro file or of a
// function-like #define (`#define NAME(`) met so far in the run.
int is_function_macro(const char* token, GlobalData* G);
// 1 when the name is one of the macro file's (they refuse a function whatever
// stands before them).
int is_configured_macro(const char* token, GlobalData* G);
// The name of a #define of the sources: known to is_macro from now on, in this
// file and every later one. A run meets millions of them, so they join the
// lookup set only, with no record of their own. `function_like`: the name is
// directly followed by '('.
void AddDefinedMacro(std::string_view name, bool function_like, GlobalData* G);

// ---- Construct handlers called by the line parser ----
// Each takes the cursor at a code character (outside comments, strings and
// character literals) of a file that is not of the Other language. The order
// in which the parser calls them for one character is fixed in parser.cpp.

// '#' lines and macros. The state a directive sets ends with it: the parser
// calls BeforeHandlers before the handlers of punctuation and before the
// effect of a recognised keyword (the only places that set that state), so
// that the state the directive began in is taken first, and EndDirective at
// the end of the directive's last line.
void PreprocessorHash(LineCursor& L, GlobalData* G);
void TakeDirectiveState(GlobalData* G);
inline void BeforeHandlers(GlobalData* G) {
  if (G->lex.directive_open == kDirectiveBegun) TakeDirectiveState(G);
}
void EndDirective(GlobalData* G);

// Keywords and operators. KeywordAt runs at a keyword initial (a b c d e f g i
// m n o p r s t u v w _) in the first column or after a character of
// KeywordMayFollow. KeywordOperator runs at '&' '|' '?' '<' '>' '='
// '~' '@' '[' ']' ("??" is consumed whole by the parser and reaches no handler).
void KeywordAt(LineCursor& L, GlobalData* G);
void KeywordOperator(LineCursor& L, GlobalData* G);
// The first two letters of the keywords: for each character, the letters
// (a bit each, by `letter`: a to z, then '_') that follow it in a keyword.
struct KeywordPrefixTable {
  uint32_t seconds[256];
  uint8_t letter[256];  // 0 to 26 for a keyword letter, 27 (no bit) for any other
};
extern const KeywordPrefixTable kKeywordPrefixes;
// Whether a keyword may begin with the two characters at `at` (a cheap test
// before KeywordAt looks further).
inline bool MayStartKeyword(const char* at) {
  const auto first = static_cast<unsigned char>(at[0]);
  const auto second = static_cast<unsigned char>(at[1]);
  return ((kKeywordPrefixes.seconds[first] >> kKeywordPrefixes.letter[second]) & 1) != 0;
}
void KeywordOpenBrace(LineCursor& L, GlobalData* G);
void KeywordCloseBrace(LineCursor& L, GlobalData* G);
void KeywordCloseParen(LineCursor& L, GlobalData* G);
void KeywordSemicolon(LineCursor& L, GlobalData* G);

// Declaration keywords. The keyword table (keywords.cpp) recognises them
// (preceding character, spelling, terminator, language gate, notice 24 in C
// files) and hands them to the declaration recognisers; `col` is the column of
// the keyword's first letter. The recogniser may consume characters (L.next).
void ClassKeyword(LineCursor& L, int col, GlobalData* G);      // class (not C)
// Java enums: the name after the keyword (`after`: its column), the '{' of
// the body, each '}' (the body's ends the enum).
void EnumName(const LineCursor& L, int after, GlobalData* G);
void EnumOpenBrace(GlobalData* G);
void EnumCloseBrace(GlobalData* G);
// The qualified name of the Java enum that directly encloses a method
// (`head` false) or the class whose head is pending (`head` true), or null.
const char* EnclosingEnum(const GlobalData* G, bool head);
void RecordKeyword(LineCursor& L, int col, GlobalData* G);     // record (Java, C#)
void StructKeyword(LineCursor& L, int col, GlobalData* G);     // struct
void UnionKeyword(LineCursor& L, int col, GlobalData* G);      // union (C, C++)
void InterfaceKeyword(LineCursor& L, int col, GlobalData* G);  // interface (Java, C#)
// public 1, protected 2, private 3 (not C).
void AccessKeyword(LineCursor& L, int col, int access, GlobalData* G);
void ExtendsKeyword(LineCursor& L, int col, GlobalData* G);    // extends (Java)
// namespace (C++, C#; not after `using`: notice 32 is the keyword table's).
void NamespaceKeyword(LineCursor& L, int col, GlobalData* G);
void PackageKeyword(LineCursor& L, int col, GlobalData* G);    // package (Java)
// template, once the keyword table has counted it (template_count) as a
// template header: the header's collection, or the count taken back.
void TemplateKeyword(LineCursor& L, int col, GlobalData* G);

// Line-level quality notices.
void EmitLineLengthNotice(int length, GlobalData* G);  // notice 1
// Notice 12 at a ')' or '}' that outnumbers its opening character; the parser
// resynchronises the counts afterwards.
void EmitUnbalancedNotice(char c, GlobalData* G);
// Notices 50 and 22 before the dispatch of a code character; called only while
// notice22_line_start is not 0.
void LineNoticesBeforeCode(LineCursor& L, GlobalData* G);
void OperatorNotices(LineCursor& L, GlobalData* G);   // '+', '-', '.'
void SemicolonNotices(LineCursor& L, GlobalData* G);  // notice 15

// Comment and string extraction.
std::string ExtractString(const char* text, GlobalData* G);
void ExtractStringLiteral(GlobalData* G);  // at the closing quote, with -Es
void ExtractComment(GlobalData* G);        // at the end of a comment line, with -Ec/-EC

// Functions, parameters and templates. ContinueParams runs at the start of a
// line while params_continue is set; ContinueTemplate while template_beg_flag is.
void ContinueParams(const char* line, GlobalData* G);
void ContinueTemplate(const char* line, GlobalData* G);
// Takes the function name that ends before column `index` of `text` (a '(')
// into func_name and, when it is acceptable, starts the candidate.
void GetFunction(const char* text, int index, GlobalData* G);
// Drops the pending candidate: its state, name, parameters and template.
void DropFunctionCandidate(GlobalData* G);
// The same name read into `out` (2,048 bytes) without touching the candidate.
void ReadFunctionName(const char* text, int index, char* out, GlobalData* G);
// The parameter text in its recorded form (in place; `params` holds 2,048
// bytes) and its parameter count.
char* packParams(char* params, const char* name, GlobalData* G);
int countParams(const char* text);
// Attaches a pending template header to the class whose body opens.
void AttachClassTemplate(GlobalData* G);
// Whether the '=' at column `pos` of `line` belongs to an operator's name
// (`operator=`, `operator+=`); never in C files.
bool OperatorNameEquals(const char* line, int pos, const GlobalData* G);
// Whether the '(' at column `pos` of `line` opens a C# tuple type (a type's
// parentheses before a member's name, or inside type arguments).
bool TupleTypeParen(const char* line, int pos, const GlobalData* G);
void FunctionOpenParen(LineCursor& L, GlobalData* G);
// A pending candidate that turns out to have no body (a Java annotation
// element with a default value).
void EndFunctionCandidate(GlobalData* G);
void FunctionCloseParen(LineCursor& L, GlobalData* G);
void FunctionEquals(LineCursor& L, GlobalData* G);
void FunctionColon(LineCursor& L, GlobalData* G);
void FunctionSemicolon(LineCursor& L, GlobalData* G);
void FunctionOpenBrace(LineCursor& L, GlobalData* G);
void FunctionCloseBrace(LineCursor& L, GlobalData* G);

// Classes, structs and interfaces. The parser calls ContinueClassname at the
// start of a line while class_name_next_line is set (and no #define continues),
// ContinueGenericArguments or ContinueClassArguments while class_name_angles
// or class_name_angle is, and ContinueBaseList while
// inherit_pending is set. ClassOpenBrace returns 1
// when the brace opened a class, struct or interface (the function path is
// then skipped for that brace).
int GetClassname(const char* text, int position, GlobalData* G);
// The name on a line after its head: past the parentheses of an attribute
// that the head line left open, if any.
int ContinueClassname(const char* line, GlobalData* G);
// The type arguments of a Java or C# class name that go on over this line
// (class_name_angles set).
void ContinueGenericArguments(const char* line, GlobalData* G);
// The template arguments of a class name that go on over the line
// (class_name_angle set): taken into the name up to the '>' that closes them.
void ContinueClassArguments(const char* line, GlobalData* G);
void ContinueBaseList(const char* line, GlobalData* G);
void ClassOpenParen(LineCursor& L, GlobalData* G);
void ClassCloseParen(LineCursor& L, GlobalData* G);
void ClassColon(LineCursor& L, GlobalData* G);
void ClassComma(LineCursor& L, GlobalData* G);
void ClassEquals(LineCursor& L, GlobalData* G);
void ClassSemicolon(LineCursor& L, GlobalData* G);
int ClassOpenBrace(LineCursor& L, GlobalData* G);
void ClassCloseBrace(LineCursor& L, GlobalData* G);

// Namespaces and packages.
void NamespaceOpenParen(LineCursor& L, GlobalData* G);
void NamespaceOpenBrace(LineCursor& L, GlobalData* G);
void NamespaceCloseBrace(LineCursor& L, GlobalData* G);

// ---- Metric accumulation ----
void AddTotal(GlobalData* G);
void SetTotal(GlobalData* G);
void ResetState(GlobalData* G);
int GetCycloComplexity(const GlobalData* G);
// Clears the current function's construct counters (the local_* counts, the
// bracket and parenthesis depths).
void ClearFunctionCounters(GlobalData* G);

// ---- Quality notices ----
// The catalogue text of a notice (1 to 58, or a user-defined notice's summary).
const char* GetNoticeStr(int notice, GlobalData* G);
// The raising rule for a notice whose long forms the caller gives: when notice
// `n` (1 to 58) is on and no skip-notices region is open it is counted; with
// notices on outside totals-only mode its long form for the run's style is
// written (the HTML, reordered or plain text; an empty `reordered` means as
// plain) or, with -Ns or -Nv, its one-line form; otherwise the occurrence is
// recorded (and written by -Tn) when the notice list is kept. `printable`
// false (a function-like macro is being defined) takes the "otherwise" branch:
// counted, written by nothing but -Tn, recorded when the list is kept. `line`
// is the line the notice names. Returns 1 when the notice was counted.
int RaiseNotice(int n, int line, const std::string& plain, const std::string& reordered,
                const std::string& html, GlobalData* G, bool printable = true);
// Whether the raising rule writes a long form now: notices on outside
// totals-only mode, `printable`, and neither -Ns nor -Nv.
bool LongFormWritten(bool printable, const GlobalData* G);
// A notice's long forms: plain, reordered (empty: as plain) and HTML.
struct LongForms {
  std::string plain, reordered, html;
};
// RaiseNotice with long forms that `build` makes only when one is written, so
// a notice that is only counted, listed or written in its one-line form
// builds no text.
template <typename Build>
int RaiseNoticeBuilt(int n, int line, GlobalData* G, Build&& build, bool printable = true) {
  if (!LongFormWritten(printable, G) || !G->set->notice_enable[n] || G->skip_quality_flag) {
    static const std::string kNone;
    return RaiseNotice(n, line, kNone, kNone, kNone, G, printable);
  }
  const LongForms f = build();
  return RaiseNotice(n, line, f.plain, f.reordered, f.html, G, printable);
}
// The same rule for a member of the emitter family, whose long forms the
// notice table holds (1, 22, 24, 26-29, 32, 34-45, 48-56): `a` and `b` are the
// figures its texts print (notice 1: the length and max_line_length), `word`
// its keyword, kind or class name. The caller checks the further conditions.
int EmitFamilyNotice(int n, int line, int a, int b, const char* word, GlobalData* G,
                     bool printable = true);
// Writes the one-line form when asked and records the occurrence in notice_list.
void EmitNotice(const char* file, int line, int notice, GlobalData* G);
// The emitters of the notices whose long forms the notice catalogue holds.
void EmitScopeError(GlobalData* G);                                          // 22
void CPP_Symbol(int line, const char* keyword, GlobalData* G);               // 24
void EmitVoidStarNotice(GlobalData* G);                                      // 26
void Notice_Return_Limit(int returns, GlobalData* G);                        // 27
void Notice_Logical_Limit(int cyclo, GlobalData* G);                         // 28
void Notice_Interface_Limit(int params, GlobalData* G);                      // 29
void EmitUsingNamespace(GlobalData* G);                                      // 32
void EmitClassPointerNotice(GlobalData* G);                                  // 34
void EmitClassPublicDataNotice(GlobalData* G);                               // 35
void EmitClassProtectedDataNotice(GlobalData* G);                            // 36
void EmitVirtualDestructorNotice(GlobalData* G);                             // 37
void EmitExceptionNotice(GlobalData* G);                                     // 38
void EmitClassFunctionNotice(GlobalData* G);                                 // 39
void EmitInheritanceDepthNotice(const char* file, int line, GlobalData* G);  // 40
void EmitNumberOfChildrenNotice(const char* file, int line, GlobalData* G);  // 41
void EmitMultipleInheritanceNotice(const char* class_name, GlobalData* G);   // 42
void EmitContinueNotice(GlobalData* G);                                      // 43
void EmitBreakNotice(GlobalData* G);                                         // 44
void Notice_MinFuncLloc(int lloc, GlobalData* G);                            // 48
void Notice_FuncNoParams(GlobalData* G);                                     // 49
void EmitNumericAssignment(const char* text, GlobalData* G);                 // 50
void EmitNoComment(int notice, const char* kind, GlobalData* G);             // 51 to 54
void EmitScopeNotice(GlobalData* G);                                         // 55
void EmitBreakBreak(GlobalData* G);                                          // 56
// One line of the notice summary.
void NoticeDataShow(const NoticeRecords::View& rec, GlobalData* G);
// The quality line of the file and project summaries.
void FileMethodNotices(int32_t funcs, int32_t notices, int32_t eloc, GlobalData* G);
// Notice 45: new and delete do not balance in a C++ file.
void EmitNewDelNotice(GlobalData* G);
// The -hn notice list (below the report header, which the caller writes).
void ShowNotices(GlobalData* G);
// The notice summary of the totals report.
void ShowNoticeSummary(GlobalData* G);

// ---- User-defined quality notices ----
// Loads a notice file with the files it includes: `path`, or udqn_file when
// null (the report headers and -hn). 0, or the error number when it cannot be
// opened. With -xUDQNSHOW it lists the notices and ends the run.
int load_udqn_file(const char* path, GlobalData* G);
int udqn_process(const char* text, int eof, GlobalData* G);
void free_udqn(void* rec);
// The user-defined rows of the quality profile.
void udqn_profile(int32_t total, GlobalData* G);
// The hits of the active user-defined notices: their share of the quality
// profile's total.
int64_t udqn_active_hits(const GlobalData* G);

// ---- Class members, scope stacks and roll-ups ----
void ClassMethod(GlobalData* G);
void ClassAttribute(const char* line, GlobalData* G);  // line: the source line
void SetInterface(char* name);  // prefixes "Interface-" in place (2,048-byte buffer)
int PushNestedClass(GlobalData* G);
int PopNestedClass(GlobalData* G);
int PushNestedNamespace(GlobalData* G);
int PopNestedNamespace(GlobalData* G);
void Add_Func2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                    int32_t lines, int32_t cyclo, int32_t params, int32_t returns, GlobalData* G);
void Add_Class2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                     int32_t lines, GlobalData* G);
// Note the order LOC, lLOC, eLOC of the two namespace operations.
void Add_Func2namespace(const char* name, int32_t loc, int32_t lloc, int32_t eloc,
                        int32_t comments, int32_t lines, int32_t cyclo, int32_t params,
                        int32_t returns, GlobalData* G);
// The figures of a class that reach its namespace; a field left out is zero.
struct ClassFigures {
  int32_t params = 0, loc = 0, eloc = 0, lloc = 0, cyclo = 0, comments = 0, blanks = 0, lines = 0;
  int32_t returns = 0;
  float func_count = 0;
  int32_t public_methods = 0, protected_methods = 0, private_methods = 0;
  int32_t public_attributes = 0, protected_attributes = 0, private_attributes = 0;
  int32_t nested = 0;
};
// The figures of a class's record.
ClassFigures ClassFiguresOf(const NodeData& c);
void Add_Class2namespace(const char* name, const ClassFigures& figures, GlobalData* G);

// ---- Inheritance tree ----
// One placement of a class in the forest (tree_list holds the roots), or one
// entry of lost_child_list (a class whose base is not placed yet). Every list
// of a node's children is sorted by name; lost_child_list by base name.
struct TreeData {
  char* name;         // owned
  char* parent;       // owned base name; null for a root
  const char* file;   // borrowed from the class record
  int32_t depth;      // 0 for a root; a child's is its parent's + 1
  int32_t line;
  Llist* children;    // owned list of TreeData, created with the first child
  int32_t parents;    // number of bases in the class's clause
  // Kept by the build: the node whose children hold this one (null for a root
  // or a lost entry), the side it stands on, and its place in the walk order
  // of that side (its first token, plus one; 0 for none).
  TreeData* up;
  int32_t side;
  int32_t tour;
};
// Walks the nodes of a list of TreeData and of their subtrees depth first,
// each node before its children and every list in order, without recursion.
// `visit` (TreeData*) decides whether the walk goes below the node.
enum class TreeWalk { kDescend, kSkipChildren, kStop };
template <typename Fn>
void WalkTree(const Llist* list, Fn visit) {
  std::vector<const LlistNode*> stack;
  if (list && list->head) stack.push_back(list->head);
  while (!stack.empty()) {
    const LlistNode* n = stack.back();
    stack.pop_back();
    if (n->next) stack.push_back(n->next);
    auto* t = static_cast<TreeData*>(n->data);
    if (!t) continue;
    const TreeWalk next = visit(t);
    if (next == TreeWalk::kStop) return;
    if (next == TreeWalk::kDescend && t->children && t->children->head) {
      stack.push_back(t->children->head);
    }
  }
}
// Comparators over TreeData records (Llist convention: 0 on a match).
int TreeCompNameParent(const void* rec, const LlistNode* node, int descend);
int LostChildCompNode(const void* rec, const LlistNode* node, int descend);
// Parser side: the base-class clause of a class at its opening brace.
void FormatInheritline(char* clause, GlobalData* G);  // 2,048-byte buffer
int CountParents(const char* clause);
void EmitInheritanceLine(GlobalData* G);
// Building the forest after the last file: the classes placed, the lost
// entries placed, the roots merged, over one index of the forest.
void BuildForest(GlobalData* G);
// The same steps one at a time, each indexing the forest as it stands.
void AddClasses2Tree(GlobalData* G);
int LoadTree(Llist* lost, Llist* tree, GlobalData* G);
void MergeTreeRoots(GlobalData* G);
// The same steps with plain walks of the lists and the forest in place of
// the indexes, so that tests can check that both build one forest.
void BuildTreeReference(GlobalData* G);
// Releases the name indexes of the class, interface and namespace lists once
// the last file is parsed (an index is built again if a lookup needs it).
void ReleaseNameIndexes(GlobalData* G);
void TreeDataFree(void* rec);       // the node's texts and its whole subtree
void LostChildFreeData(void* rec);  // the entry's texts and the children it still holds
