// The context record of a run: every setting, run mode, list, the parser's
// state, the current file's counters (the display block) and the project totals.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/llist.h"
#include "core/macro_names.h"
#include "core/notice_records.h"
#include "core/settings.h"
#include "core/text_stream.h"

struct udqn;  // a user-defined notice (analysis/notices_internal.h)
struct LanguageTraits;  // core/language_traits.h
extern const LanguageTraits kNoLanguage;  // the row of no language (all lang_* flags clear)

// A file that replaces its target only once it is complete: written to a new
// file created exclusively beside the target, then renamed over it (a link at
// the target's name is replaced, never written through). dev, ino, size and
// changed (its time of change, in nanoseconds) tell the new file once it is
// finished.
struct Replacement {
  std::string target;
  std::string temp;
  int fd = -1;
  uint64_t dev = 0, ino = 0;
  int64_t size = 0, changed = 0;
  int64_t ticket = -1;  // the new file's note for an interrupted run (core/interrupts.h)
};

// A file the run made under its own name, its own only once committed.
struct CreatedFile {
  std::string path;
  int64_t ticket = -1;  // its note for an interrupted run (core/interrupts.h)
};

// A string hash that also takes string views, so lookups allocate nothing.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The report stream; a worker thread writes its file's to a buffer of its own.
extern thread_local FILE* gTVKOUT;
extern FILE* gTVKIN;   // standard input; never read

// Language groups of lang_totals and fp_per_loc.
enum LanguageGroup { kGroupHeader = 0, kGroupC, kGroupCpp, kGroupJava, kGroupCSharp, kGroupOther };
// Columns of lang_totals.
enum LanguageColumn { kColLoc = 0, kColEloc, kColLloc, kColComments, kColBlanks, kColLines };

// The per-file counters that have a project total, in one list so the file
// copy (the display block) and the project copy can never drift apart. The
// counters are 64-bit; reports print them as signed 32-bit figures.
// for_header_count: the `for`/`foreach` headers that hold a ';'; lLOC is
// statement_count less it.
#define TVK_DISPLAY_COUNTERS(X)                                                        \
  X(do_count) X(macro_count) X(union_count) X(friend_count) X(alloc_count)             \
  X(free_count) X(new_count) X(delete_count) X(typedef_count) X(enum_count)            \
  X(notice_total) X(comment_count) X(statement_count) X(loc_count) X(blank_count)      \
  X(define_count) X(include_count) X(import_count) X(string_count)                     \
  X(continuation_count) X(open_paren_count) X(close_paren_count) X(openbrace_count)    \
  X(closebrace_count) X(open_bracket_count) X(close_bracket_count)                     \
  X(preprocessor_count) X(default_count) X(break_count) X(return_count)                \
  X(const_count) X(_exit_count) X(abort_count) X(exit_count) X(while_count)            \
  X(for_count) X(switch_count) X(if_count) X(else_count) X(goto_count) X(case_count)   \
  X(struct_count) X(template_count) X(class_template_count) X(func_template_count)     \
  X(white_count) X(paren_lines) X(brace_lines) X(inline_count) X(function_count)       \
  X(namespace_count) X(package_count) X(using_count) X(class_count)                    \
  X(interface_count) X(virtual_count) X(function_begin_count) X(skipped_lines)         \
  X(for_header_count)

struct DisplayBlock {
#define TVK_DECLARE_COUNTER(name) int64_t name;
  TVK_DISPLAY_COUNTERS(TVK_DECLARE_COUNTER)
#undef TVK_DECLARE_COUNTER
  int64_t char_count;  // project total: char_total
  double fp_loc, fp_eloc, fp_lloc;
};

// Per-file parser state of three areas, each in a record of its own so that
// ResetState gives every field its initial value for each file (a default
// member initialiser states a value other than 0). Fields keep the names by
// which the parser and the reports know them (G->catch_flag).
//
// Keywords, operators, preprocessor lines and the line-level notices.
struct KeywordState {
  // The open switch statements: slot d holds the function_scope at the switch
  // of depth d (1 to 32); slot 0 always reads 0. A deeper switch is counted in
  // switch_depth but not stored.
  int switch_slots[kStackDepth + 1];
  int catch_flag;           // `catch` was seen: the next '(' starts no function
  int new_on_line;          // `new` was seen on the statement
  int where_clause_flag;    // a C# `where` clause was seen
  int get_accessor_flag;    // a C# `get {` accessor body is open
  int notice50_line_start;  // notice 50: the line of an assignment whose value follows on a later line
  int notice22_if_line;     // notice 22: the last line tested for the `if` of a pending `else`
};
// Function recognition, parameters and template headers.
struct FunctionState {
  int upper_case_name;  // the candidate is its line's first word, without lower case
  int first_word_name;  // the candidate is its line's first word
  int func_body_open;   // the candidate's body has begun and not ended
  // Brace depth of the open enum body while its constants are listed, 0 when
  // none is open: no function is taken there.
  int enum_brace_depth;
  // Conditional sections (`#if` ... `#endif`) open around the line: the brace
  // and parenthesis depths at each `#if` (the first 32 levels), and the level
  // whose later branches take no part in the structure (0 when none);
  // cond_zero: the level of an `#if 0` whose first branch is being read
  // (muted as well), 0 when none.
  int cond_depth, cond_muted, cond_zero;
  int cond_zero_paren;  // local_paren when the `#if 0` began: its parentheses count only for it
  std::array<int64_t, kStackDepth> cond_braces, cond_parens;
  // Brace depth of the outermost open body of a Java anonymous class outside
  // every function (`new X() {`), 0 when none is open: its methods are no
  // functions.
  int anon_brace_depth;
  int init_brace_depth;  // open braces of a constructor's brace initialisers
  int annotation_paren;  // depth of the open parenthesis of a Java annotation's arguments
  // Brace depths whose '{' left function_scope as it was (an initialiser, an
  // enum body, a `new` expression's body): their '}' leaves it as well.
  std::bitset<kBraceMarks> brace_uncounted;
  // Brace depths whose '{' opened inside a Java or C# member's initialiser
  // outside function bodies (a block lambda, an anonymous class, an object or
  // collection initialiser), and how many are open: the initialiser goes on
  // after their '}', and no function begins inside them.
  std::bitset<kBraceMarks> brace_initialiser;
  int initialiser_braces;
  // File counters taken when the current function's body began.
  int64_t func_start_loc, func_start_noneff, func_start_white, func_start_chars;
};
// Classes, structs, interfaces, namespaces, packages and their scope stacks.
//
// One saved level of the class stack: the state of an enclosing class while
// a class nested in it is parsed.
struct NestedClass {
  std::string class_name, class_template, class_inherit;
  int class_scope, function_scope;
  int class_start_loc, class_start_noneff, class_start_lloc, class_start_comments;
  int class_start_blanks, class_begin_line, class_start_white, class_start_chars;
  int public_attributes, protected_attributes, private_attributes;
  int public_methods, protected_methods, private_methods;
  int access_public, access_protected, access_private;
  int virtual_in_class, virtual_destructor;
  int inherit_pending, inherit_next_line;
  int template_pending, template_beg_flag, class_template_flag;
  int struct_flag, struct_keyword;
};
// One saved level of the namespace stack.
struct NestedNamespace {
  std::string namespace_name;
  int namespace_scope, function_scope;
  int joined;  // the level closes with the level inside it (`namespace A::B {`)
};
struct ClassState {
  int interface_keyword;    // the awaited body is an interface
  int method_decl_pending;  // a member function declaration is pending (set at its '(')
  int method_counted;       // the pending member function was counted; the next ';' counts no data
  int member_init_pending;  // a data member with an '=' initialiser is pending
  // Figures taken when the class body opened (white space and characters
  // when its name was read).
  int class_begin_line, class_start_loc, class_start_lloc, class_start_noneff;
  int class_start_blanks, class_start_comments, class_start_white, class_start_chars;
  // A nested class keyword raised the class depth and its body has not opened
  // yet: 1 when the enclosing class was pushed, 2 when the depth was beyond
  // the stack (the enclosing class was kept in class_overflow). When the
  // keyword is cancelled, or a keyword beyond the stack meets its '{' inside
  // the enclosing body, the enclosing class comes back.
  int class_push_pending;
  NestedClass class_overflow;
  // A class ended just before a ';' (`};`): that ';' declares no data member.
  int class_end_semicolon;
  // The statement at class level declares no member (`static_assert(...)`).
  int member_none;
  // The open brace at class level is a member's body (a method's, a property's).
  int member_body;
  // The brace depth of the open enum body (0: none).
  int enum_brace;
  // A C# or Java class head whose body has not opened. `class_params`: the
  // depth of its open parenthesis (a record's or a primary constructor's
  // parameter list, a base's arguments), 0 when none is open; `record_head`:
  // 1 for a C# record, 2 for a Java record; `head_list`: 1 while the type's
  // own parameter list is open, 2 once it has closed; `head_commas`: that
  // list's top-level commas; `head_members`: the members the list declares.
  int class_params, record_head, head_list, head_commas, head_members;
  // The Java enums whose bodies are open, innermost last (the first eight):
  // the brace depth of the body, the class depth and class flag around it,
  // and the enum's qualified name, which names its methods and nested
  // classes; `enum_pending`: the name of an enum whose body is still to come.
  struct EnumScope {
    int depth, class_index, class_flag;
    std::string name;
  };
  static constexpr int kEnumScopes = 8;
  std::array<EnumScope, kEnumScopes> enum_scopes;
  int enum_scope_count;
  std::string enum_pending;
  // A Java annotation type's head (`@interface Name`) waits for its body,
  // whose '{' opens no block: its elements' and nested types' methods are
  // read as in a class body.
  int annotation_type_pending;
  // White space and characters counted before the current line.
  int64_t line_start_white, line_start_chars;
  std::array<NestedClass, kStackDepth> class_stack;
  std::array<NestedNamespace, kStackDepth> namespace_stack;
};

// A name index of one of the run's record lists (class, interface, namespace):
// each name to its first record, the key viewing the record's own name. It
// follows the list as long as records are added and renamed through the
// class area; a list changed elsewhere is indexed again.
struct NameIndex {
  std::unordered_map<std::string_view, NodeData*, NameHash, std::equal_to<>> names;
  const LlistNode* tail = nullptr;
  int32_t count = -1;
};

// Literals, directives, for headers and struct or union heads: the state that
// the line parser and the keyword table keep for them over lines of a file.
enum DirectiveStage { kDirectiveBegun = 1, kDirectiveTaken = 2 };
struct LexicalState {
  // The kind of the open string literal: an ordinary one ends with its line
  // unless a backslash continues it; the others end only at their own close.
  enum StringKind { kPlainString = 0, kRawString, kVerbatimString, kTextBlock, kQuotedRaw };
  int string_kind;
  // C# literals: the one open at each level, the outermost first. A hole of
  // an interpolated string (`$"{x}"`) is code that may hold literals of its
  // own; they are all part of the outermost literal.
  struct CsLiteral {
    uint8_t kind;     // kPlainString, kVerbatimString or kQuotedRaw (`"""..."""`)
    uint8_t quotes;   // the quotes that open and close a raw literal
    uint8_t dollars;  // the `$` of an interpolated literal (0: none)
    uint8_t holes;    // the braces open in its current hole (0: in its text)
  };
  static constexpr int kCsLevels = 8;
  CsLiteral cs_levels[kCsLevels];
  int cs_depth;
  int raw_delim_len;  // the delimiter of an open C++ raw string: at most 16 characters
  char raw_delim[16];
  // The header of a `for` or `foreach` is being read, at this parenthesis
  // depth inside it: its first ';' at that depth takes one statement away
  // from lLOC; a for-each header holds none.
  int for_header_open, for_header_paren;
  // A `struct` or `union` whose body may still follow (its '{' counts a
  // definition): the counter to raise, or null.
  int64_t DisplayBlock::*aggregate_pending;
  // A directive being read (from its '#' to the end of its last continued
  // line): kDirectiveBegun, then kDirectiveTaken once the state it began in
  // is taken (before the first handler of its characters runs): the state
  // fields that were clear, one bit each, the depths and function counts,
  // and the functions begun and ended by then. The state it sets ends with it.
  int directive_open;
  int directive_words;  // the directive's text is no code (#error, #warning, #pragma, #line)
  // The '{' and '(' in the code of the unanalysed pieces of an over-long line
  // that no closer of those pieces matched: as many closers of the line's
  // last piece close nothing either (the driver clears them after the line).
  int piece_braces, piece_parens;
  // The open C# '[' outside function bodies began an attribute (`[A(X = 1)]`),
  // whose ']' ends the '=' of its arguments.
  int cs_attribute;
  uint64_t directive_clear;
  int directive_saved[24];
  int64_t directive_functions;
};

// The per-file texts: the names and parameters taken from the lines, the
// macro being defined, the text collected for extraction, the user-defined
// notices' flags. A plain record, cleared by filling it with zeros.
struct FileTexts {
  char func_name[kLineBufferSize];
  char func_params[kLineBufferSize];
  char class_name[kLineBufferSize];
  char namespace_name[kLineBufferSize];
  char class_template[kLineBufferSize];
  char func_template[kLineBufferSize];
  char class_inherit[kLineBufferSize];
  char template_buffer[kLineBufferSize];
  char prev_func_name[kLineBufferSize];
  char estring[kLineBufferSize];   // text collected for comment and string extraction
  char mname[kLineBufferSize];     // name of the macro being defined
  int udqn_flags[kUdqnFlags];
};
// Sums, least and greatest figures of a set of CSV rows.
constexpr int kCsvColumns = 15;
struct CsvSums {
  int64_t Tfiles = 0;
  int64_t T[kCsvColumns] = {};
  int64_t m[kCsvColumns] = {};
  int64_t M[kCsvColumns] = {};
  double Tcommeloc = 0.0;
  double mcommeloc = 0.0;
  double Mcommeloc = 0.0;

  template <typename Row>
  void Add(const Row& r) {
    const bool first = Tfiles == 0;
    Tfiles++;
    for (int c = 0; c < kCsvColumns; c++) {
      T[c] += r.v[c];
      if (first || r.v[c] < m[c]) m[c] = r.v[c];
      if (m[c] < 0) m[c] = 0;
      if (r.v[c] > M[c]) M[c] = r.v[c];
    }
    Tcommeloc += r.commeloc;
    if (first || r.commeloc < mcommeloc) mcommeloc = r.commeloc;
    if (mcommeloc < 0) mcommeloc = 0;
    if (r.commeloc > Mcommeloc) Mcommeloc = r.commeloc;
  }
  double Avg(int c) const { return static_cast<double>(T[c]) / static_cast<double>(Tfiles); }
  double AvgCommeloc() const { return Tcommeloc / static_cast<double>(Tfiles); }
};

// The per-file fields that are not texts.
struct FileFields {
  // ---- The current file and function ----
  int line_no;
  int function_scope;
  int bracket_depth;
  int local_paren, local_switch, local_default, local_case, local_break, local_while;
  int local_if, local_else, local_question, local_or, local_and, local_for;
  int local_semicolon, local_comparisons, local_goto, local_logic_ops;
  int func_returns, func_params_count, func_no_params, decl_commas, params_line;
  // A Java or C# parameter text that outgrew its 2,047 characters: the lines
  // beyond are counted as they come (the depth and type-argument depth they
  // leave, the list's own commas among them; -1: no line was left out).
  int params_over_depth, params_over_angle, params_over_commas = -1;
  int func_start_comments, func_begin_line, func_end_line;
  int64_t file_cyclo_sum, file_cyclo_max, file_complexity_max, file_returns_sum;
  int64_t file_params_sum, file_params_max, file_returns_max;
  int64_t func_loc_max, func_eloc_max, func_lloc_max;
  int64_t func_sums[4];  // LOC, eLOC, lLOC and comment lines of the file's functions
  int class_start[4];
  int class_index;
  int namespace_index;
  int lang_c, lang_cpp, lang_java, lang_csharp, lang_header, lang_other;
  const LanguageTraits* lang = &kNoLanguage;  // the row of the file's language (language_traits.h)
  int skip_code_flag;
  int skip_quality_flag;
  int key_string_found;
  // ---- Line parser state ----
  int in_block_comment, comment_start_line, comment_text_col = -1, in_line_comment;
  int in_string, in_char_literal, string_continues;
  int preproc_flag, define_flag, error_directive, macro_call_flag, region_flag;
  int first_line_flag = 1, annotation_pending;
  int comment_run, comment_before_decl, fall_through;
  int static_brace_next, static_block, static_block_scope;
  int pointer_seen, attribute_bracket, macro_before_class_name;
  int quote_count;                 // unescaped double quotes since the line (or its backslash run) began
  int esi;                         // fill of estring
  // ---- Class, namespace and declaration state ----
  int class_scope, namespace_scope;
  int public_methods, protected_methods, private_methods;
  int public_attributes, protected_attributes, private_attributes;
  int class_state[6];
  int class_decl_end, virtual_in_class, virtual_on_line, virtual_destructor;
  int class_name_next_line;
  int class_name_parens;  // parentheses of an attribute before the name still open
  int class_name_angles;  // type arguments of a Java or C# class name still open at its line's end
  int class_name_angle;   // template arguments of the class name still open at the line's end
  // The parenthesis depth of an '=' in the arguments of a macro call at file
  // scope (`DEFINE_X(a, b = c)`), 0 when none: it assigns nothing after them.
  int assign_paren;
  // The line and the column before which a class head's template arguments
  // stand (their braces, `decltype(T{})`, open no body).
  int class_args_line, class_args_end;
  int template_pending, class_template_flag, func_template_flag, template_beg_flag;
  int angle_depth, instantiate_colon_flag, params_continue, directive_decl, funcname_seen;
  int namespace_flag, namespacebeg_flag, using_flag, assignment_flag;
  int namespace_file;  // the open namespace is C#'s `namespace P;`: it holds the rest of the file
  int friend_flag, friend_class_flag, in_if_condition, in_for_condition, in_while_condition;
  int break_seen, switch_depth, switch_scope, class_flag, inline_flag, class_beg;
  int inherit_pending, inherit_next_line, funcname_flag, typedef_flag, enum_state;
  int struct_flag, struct_keyword, non_ansi_decl, non_ansi_params;
  int member_event, member_const, member_delegate;
  int notice22_kind, notice22_line, notice22_paren, notice22_line_start;
  int access_public, access_protected, access_private = 1;
  int func_start_blanks;  // blank_count when the current function's body began
  LexicalState lex;
  int local_for_header;  // the current function's for headers holding a ';'
  CsvSums csv_function_sums;  // the CSV function rows of the file
};
// The file's record: everything the parse of one file keeps and the end of
// the file reads: the display block, the areas' records and the fields of
// the groups below. ResetState gives every field its initial value by
// assigning a new record to each part (the texts are filled with zeros; a
// default member initialiser states a value other than 0), so nothing of one
// file reaches the next. The commit ends the file in the parse context that
// holds it.
struct FileState : DisplayBlock, KeywordState, FunctionState, ClassState, FileFields, FileTexts {};

// The run: the records that parsing a file adds to or looks up (the class,
// interface, namespace and function lists, the notice records, the macro
// names), and the outputs, lists and totals of the whole run. A file's
// parse reaches none of it: it notes its record operations in its journal,
// and the commit does them in file order.
struct RunState {
  NoticeRecords notice_list;
  Llist namespace_list;
  Llist function_list;
  Llist class_list;
  Llist interface_list;
  Llist macro_list;
  // The known macro names (the macro file's and the files' #define names),
  // until the last file is parsed.
  std::unique_ptr<KnownMacros> macros{new KnownMacros};
  // The name indexes of class_list, interface_list and namespace_list.
  NameIndex class_index_names, interface_index_names, namespace_index_names;
  // Free functions of a namespace (names with one "::") whose figures the
  // class roll-up already gave to the namespace while parsing, by name: the
  // namespace roll-up of the function summary skips as many of that name.
  std::unordered_map<std::string, int64_t, NameHash, std::equal_to<>> namespace_credited;
  // ---- Listing layout ----
  std::string left_margin_text;
  std::string bar_line;
  std::string page_end_bar;
  std::string page_title_line;
  std::string header_line;

  // ---- Open streams and run counts ----
  FILE* work_file;
  FILE* list_file;
  int files_processed;
  int progress_count;
  // A file of the run's own output, known before the file list is built so
  // that none is read as an input or written over one.
  enum OutputKind { kReportOutput, kWorkOutput, kBaselineOutput };
  struct RunOutput {
    std::string path;
    uint64_t dev = 0, ino = 0;
    OutputKind kind = kReportOutput;
    bool existed = false;   // it was there before the run
    bool is_input = false;  // the file list names it
  };
  std::vector<RunOutput> run_outputs;
  // A report file that existed before the run waits, opened but untouched,
  // until the file list shows it is no input; what the run writes meanwhile
  // is held in memory.
  struct PendingReport {
    std::string path;
    int fd = -1;
    TextStream held;  // what the run writes meanwhile
  };
  std::deque<PendingReport> pending_reports;  // a deque: the streams hold their own addresses
  FILE* report_file;       // the -O stream, once it is the real file
  std::string report_name; // its name, for a failure message
  int report_errno;        // the first failed write of the report seen
  std::string work_file_temp;  // the work file being written, renamed at the end
  int64_t work_file_ticket = -1;  // its note for an interrupted run
  int work_file_errno;     // the first failed write of the work file
  int dif_file_errno;      // the first failed write of the current fingerprint file
  int64_t dif_file_ticket = -1;            // the fingerprint file being written: its note
  std::vector<CreatedFile> dif_finished;   // complete, committed with the work file
  int dif_failed;          // a fingerprint file of this run could not be written
  int run_failed;          // an output could not be written: the run ends with status 1
  int xml_header_written;  // the XML document of the report is open

  // ---- The fingerprint directory ----
  std::string dif_dir;
  std::string dif_dir_rel;

  // ---- Lists ----
  Llist dir_stack;
  Llist file_list;
  Llist source_list;
  Llist header_list;
  Llist dir_metrics_list;
  Llist old_work_list;
  Llist new_work_list;
  Llist old_dif_list;
  Llist new_dif_list;
  Llist tree_list;
  Llist lost_child_list;
  Llist lcs_list;

  // ---- Project totals ----
  DisplayBlock totals;
  int64_t line_total;
  int64_t char_total;
  int64_t total_files;
  int64_t total_bytes;
  int64_t lang_totals[kLanguageGroups][6];

  // ---- Files by language ----
  int c_file_count, c_header_file_count, cpp_file_count, cpp_header_file_count;
  int java_file_count, csharp_file_count, other_file_count;

  // ---- Notice file, differentials, summaries and the tree ----
  udqn* udqn_current;   // the definition the notice file reader is building
  int udqn_compiled;    // a pattern of the notice file has compiled in this run
  std::vector<std::pair<uint64_t, uint64_t>> udqn_open_files;  // device, inode of the files being read
  // Figures of a set of work-file rows: the older, newer and differential
  // totals and the sums of the differential profile.
  struct WorkFigures {
    int64_t files, loc, eloc, lloc, cyclo, comments, blanks, lines;
    int64_t inter, functions, total, notices, size;
  };
  WorkFigures diff_totals, old_totals, new_totals;
  struct DiffProfileRow {
    WorkFigures sums;  // `files` counts the rows
    float eloc_pct;    // sum of the rows' eLOC change percentages
  };
  DiffProfileRow diff_profile[4];  // New, Rem, Mod, Equ
  int64_t lcs_counts[15];          // line outcomes of the last comparison
  std::string diff_underline;
  int diff_progress_counter, diff_progress_processed;
  int dif_dir_made;   // the fingerprint directory of this run exists
  int dif_listing_begun;  // the heading of the fingerprint files listed (-wv) is written
  int dif_name_max;   // longest file name in that directory (0: not known)
  int dif_generation; // the names of this run's fingerprint files (1: flat.dif, n: flat.n.dif)
  std::unordered_set<std::string, NameHash, std::equal_to<>> dif_flat_names;  // used this run
  int csv_function_header_shown;  // the heading of the CSV function rows is written
  CsvSums csv_file_sums;          // the CSV file rows since the last file summary
  // The function points (LOC, eLOC, lLOC) of the language rows of the XML
  // language summary written so far in the run: its total row shows them.
  double xml_language_fp[3];
  int namespace_cpp_flag;  // a C++ or C# function reached a namespace (set by the roll-up)
  // Running totals of the file detail list (-Td), kept for the whole run.
  struct FileDetailTotals {
    int64_t files, funcs, size, notices;
    int64_t loc, eloc, lloc, comments, lines, params, returns, cyclo;
    double fp_loc, fp_eloc, fp_lloc;
  } file_detail_totals;
  // The figures of the inheritance tree report (maximum depth, maximum direct
  // children, sums of depths and children counts, distinct classes, base and
  // derived classes).
  struct TreeFigures {
    int64_t max_depth, max_children, depth_sum, children_sum;
    int64_t classes, base_classes, derived_classes;
  } tree_figures;
};

// The run's records and totals, owned by the context that made them (the
// main context of a run or of a test). A parse context has none while its
// file is parsed and borrows the owner's while its file is committed. Not
// copyable: a context is made, never copied.
class RunHandle {
 public:
  RunHandle() = default;  // none
  RunHandle(RunHandle&&) noexcept = default;
  RunHandle& operator=(RunHandle&&) noexcept = default;
  RunHandle(const RunHandle&) = delete;
  RunHandle& operator=(const RunHandle&) = delete;
  static RunHandle Owned() {
    RunHandle h;
    h.own_.reset(new RunState{});
    h.p_ = h.own_.get();
    return h;
  }
  // Borrows another context's run (null: gives it back).
  void Borrow(RunState* run) { p_ = own_ ? own_.get() : run; }
  RunState* operator->() const { return p_; }
  RunState* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  std::unique_ptr<RunState> own_;
  RunState* p_ = nullptr;
};

struct RecordJournal;  // analysis/record_ops.h

// A context: the state of the file being parsed (FileState), the run's
// settings (shared, read-only), the run's records (RunHandle) and what each
// context keeps for itself (line buffers, the current file's name and
// record, its notice counts). A context made as it stands (`GlobalData{}`,
// the main context of a run or a test's) owns new settings and a new run;
// a parse context (NewParseContext) reads its owner's settings through
// `set` and reaches its owner's run only while its file is committed.
struct GlobalData : FileState {
  // A context that owns new settings and a new run.
  GlobalData() = default;
  // A parse context of the owner's run: its settings read in place, no run.
  struct ParseOf {
    const GlobalData& owner;
  };
  explicit GlobalData(ParseOf of)
      : FileState(), own_settings(), set(of.owner.set), setup(nullptr), run() {}

  // ---- Settings and run ----
  std::unique_ptr<Settings> own_settings{new Settings{}};
  const Settings* set{own_settings.get()};  // the run's settings: read by every context
  Settings* setup{own_settings.get()};      // the same, writable: only where owned
  RunHandle run{RunHandle::Owned()};
  RecordJournal* journal{};  // the record operations of the file being parsed
  // Releases what the parser and the work files hold (their records are
  // theirs to free); set by the driver, called by ReleaseGlobals.
  void (*release_upper)(GlobalData* G){};

  // ---- The current file ----
  std::string file_name;
  FileData* file_rec{};
  uint32_t file_size{};
  time_t file_mtime{};
  std::string file_ext;  // at most 254 characters
  int ulpi_current{};    // its language record
  // Its fingerprint file (code differentials, a serial mode).
  FILE* dif_file{};
  std::string dif_file_path;
  std::string dif_rel_path;

  // ---- Line buffers ----
  char line_buffer[kLineBufferSize]{};
  char line_code[kLineBufferSize]{};
  char line_strings[kLineBufferSize]{};
  char line_comments[kLineBufferSize]{};
  int line_code_len{};
  int line_strings_len{};
  int line_comments_len{};

  // ---- Counts the commit adds to the run's ----
  // In the main context they are the run's; a parse context's are its
  // file's.
  int64_t notice_count[kNoticeSlots]{};
  int nested_class_flag{};  // a nested class was pushed (set by the class stack)

  // ---- The notice catalogue ----
  char noticestr[kNoticeSlots][80]{};  // filled at the first GetNoticeStr
  int noticestr_filled{};
};

// A bounded copy: at most max characters of src (a visible cut of the Parts).
void AssignCut(std::string& dst, const char* src, size_t max);
inline void AssignCut(std::string& dst, const std::string& src, size_t max) {
  AssignCut(dst, src.c_str(), max);
}

// printf into a std::string.
std::string StrPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Narrowing of a wide counter to the signed 32-bit figure that reports print.
inline int32_t I32(int64_t v) { return static_cast<int32_t>(v); }

// Environment, program directory, program files and command-line text.
void LoadEnv(GlobalData* G);
void SetProgPath(GlobalData* G);
char* GetProgFile(char* dest, const char* name, GlobalData* G);  // dest of 1,024 bytes
std::string& GetProgFile(std::string& dest, const char* name, GlobalData* G);
void BuildCommandLine(int argc, char** argv, GlobalData* G);
void SetConfigPaths(GlobalData* G);
