// The record operations of one file's parse: what a file adds to or looks up
// in the run's records (classes, interfaces, namespaces, functions, notice
// records, macro names). A file's parse, on a worker or on the main thread,
// notes each operation in its journal as a typed entry; the file's commit
// does them in order on the run's records, before the file's end. Outside a
// file's parse (a test's context, a notice of the end of the run) an
// operation is done as it is noted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/context.h"
#include "core/faults.h"

// A text of an entry: an offset into the journal's text (kNoText: none).
using JournalText = uint32_t;
constexpr JournalText kNoText = UINT32_MAX;

// A class kind of a class record.
enum class ClassKind : uint8_t { Struct, Class, Interface };

// A function record made by the parse, owned by its entry until the commit
// places it in the run's function list.
struct FreeListNode {
  void operator()(LlistNode* node) const { LlistFreeNode(node, nullptr); }
};
using OwnedNode = std::unique_ptr<LlistNode, FreeListNode>;

// The figures a function's end gives to the classes it belongs to.
struct FunctionEndFigures {
  int32_t loc, eloc, lloc, comments, blanks, lines, cyclo, params, returns;
};
// The figures a class's end gives to its record.
struct ClassEndFigures {
  int32_t loc, eloc, lloc, comments, blanks, lines;
  int32_t public_methods, protected_methods, private_methods;
  int32_t public_attributes, protected_attributes, private_attributes;
};

// ---- The operations ----
// A class, struct or interface opens: its record is made or updated. The
// parse makes the record; the commit takes it when the name is new.
struct ClassOpen {
  ClassKind kind;
  int32_t struct_flag, nested;
  JournalText name, inherit, templ;
  OwnedNode node;
};
// An anonymous struct takes the name of its instance.
struct ClassRename {
  JournalText old_name, name;
};
// A namespace (or a Java package) begins: one record per name in the run.
struct NamespaceBegin {
  bool package;
  JournalText name;
};
// A function's figures reach its classes.
struct FunctionRollup {
  JournalText name;
  int32_t class_index;
  FunctionEndFigures figures;
};
// A class's figures reach its record.
struct ClassRollup {
  JournalText name;
  int32_t class_index;
  ClassEndFigures figures;
};
// A function record (null when it could not be made).
struct FunctionRecord {
  OwnedNode node;
};
// A notice record; file kNoText: the file being parsed.
struct NoticeRecord {
  int32_t notice;
  JournalText file;
};

using RecordOp = std::variant<ClassOpen, ClassRename, NamespaceBegin, FunctionRollup, ClassRollup,
                              FunctionRecord, NoticeRecord>;
struct JournalEntry {
  int32_t line;
  RecordOp op;
};

struct RecordJournal {
  std::vector<JournalEntry> entries;
  std::string text;  // the entries' texts, each ended by a NUL
  // ---- Macro names ----
  KnownMacros* macros = nullptr;  // the run's names
  uint32_t file = 0;              // the file's place in the list
  // Every file before this one has given its names (a serial run, or a file
  // parsed again at its commit): a name unknown now stays unknown, so it is
  // not noted.
  bool names_complete = true;
  // Names looked up and not known then (the name's hash, and whether only
  // the function-like names were asked), for the commit to check.
  std::vector<std::pair<uint64_t, bool>> misses;
  // The names of the file's own #define lines, by their hashes: as a set to
  // look them up, and in order for the run.
  MacroNames own_names, own_function_names;
  std::vector<uint64_t> defines, function_defines;
  // ---- Output ----
  // Where the file's output would have the heading of the CSV function rows
  // if no file before it wrote one (-1: no function row).
  int64_t heading_at = -1;
  std::string* output = nullptr;  // the file's output so far, when it goes to a buffer
  // ---- Failures ----
  // The journal of a worker's parse: a file it cannot read, or a record it
  // cannot make, is left to the commit, which parses the file again.
  bool worker = false;
  int failed = 0;     // a record could not be made: the commit parses the file again
  GlobalData* now = nullptr;  // a journal that does each operation at once, in this context

  RecordJournal() = default;
  RecordJournal(const RecordJournal&) = delete;
  RecordJournal& operator=(const RecordJournal&) = delete;

  JournalText Text(const char* s) {
    if (!s) return kNoText;
    const auto at = static_cast<JournalText>(text.size());
    text.append(s);
    text.push_back('\0');
    return at;
  }
  const char* At(JournalText off) const { return off == kNoText ? nullptr : text.data() + off; }

  // Makes room for the next entry. A journal that cannot grow throws
  // std::bad_alloc (a worker then leaves the file to the commit).
  void Room() {
    SysNeedMemory();
    if (entries.size() == entries.capacity()) {
      entries.reserve(entries.empty() ? 16 : entries.size() * 2);
    }
    room_ = true;
  }
  // Notes an operation (a journal of no file does it at once).
  template <class Op>
  void Add(int32_t line, Op op) {
    if (!room_) Room();
    room_ = false;
    entries.push_back(JournalEntry{line, RecordOp(std::move(op))});
    if (now) DoNow();
  }

  static constexpr size_t kKept = size_t{1} << 9;  // entries of a kind kept for the next file
  // Empties the journal for the next file (records not taken are freed).
  void Clear();
  // Forgets the file's own names (the parse and its publishing are over).
  void DropNames();

 private:
  void DoNow();
  bool room_ = false;
};

// The journal of the context's file; outside a file's parse, one that does
// each operation as it is noted.
RecordJournal& Journal(GlobalData* G);

// The bodies of the operations: they read nothing of the file's parse state
// but what they are given (and the language of the file).
bool RecordClassIn(ClassKind kind, const char* name, const char* inherit, const char* templ,
                   int32_t struct_flag, int32_t nested, int32_t line, GlobalData* G,
                   OwnedNode made = nullptr);
void RenameClassIn(const char* old_name, const char* name, GlobalData* G);
bool BeginNamespaceIn(const char* name, int64_t& counter, int32_t line, GlobalData* G);
void Add_Func2ClassIn(const char* func_name, int class_index, int32_t line,
                      const FunctionEndFigures& f, GlobalData* G);
void Add_Class2ClassIn(const char* class_name, int class_index, const ClassEndFigures& f,
                       GlobalData* G);

// Records notice `notice` of `file` at `line`.
void AddNoticeRecord(const char* file, int32_t line, int32_t notice, GlobalData* G);

// Does the journal's operations in order on the run's records (the context
// holds the file's state and reaches the run); the records made by the
// parse go to their lists.
void ReplayJournal(RecordJournal& j, GlobalData* G);
// Whether a name that the parse found unknown is defined by a file before
// the journal's: the file would have been parsed differently.
bool JournalMissesKnown(const RecordJournal& j);
// The file gives its #define names to the run (any file after it may look
// them up from now on).
void PublishDefines(const RecordJournal& j);
