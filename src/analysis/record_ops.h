// The record operations of one file's parse: what a file adds to or looks up
// in the run's records (classes, interfaces, namespaces, functions, notice
// records, macro names). Parsed serially, a file does each at once; parsed
// by a worker, its operations are noted here and the commit does them in
// file order, before the file's end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/faults.h"

struct RecordOp {
  enum Kind : uint8_t {
    kClass,        // a class, struct or interface opens (sub: ClassKind)
    kRename,       // an anonymous struct takes its instance's name
    kNamespace,    // a namespace or package begins (sub: 1 for a package)
    kFunc2Class,   // a function's figures reach its classes
    kClass2Class,  // a class's figures reach its record
    kFunction,     // a function record
    kNotice,       // a notice record (sub: 1 when the file is the current one)
  };
  Kind kind;
  uint8_t sub;
  int32_t line;
  // Texts, as offsets into the journal's text (kNoText: none).
  uint32_t t1, t2, t3;
  int32_t v[14];
  LlistNode* node;  // kFunction: the record, made by the worker, placed by the commit
};

constexpr uint32_t kNoText = UINT32_MAX;

// A class kind of RecordClass.
enum class ClassKind : uint8_t { Struct, Class, Interface };

struct RecordJournal {
  std::vector<RecordOp> ops;
  std::string text;  // the operations' texts, each ended by a NUL
  // Macro names looked up and not known then: the name's hash, and whether
  // only the function-like names were asked.
  std::vector<std::pair<uint64_t, bool>> misses;
  // The names of the file's own #define lines, by their hashes: as a set to
  // look them up, and in order for the commit.
  MacroNames own_names, own_function_names;
  std::vector<uint64_t> defines, function_defines;
  RunState* run = nullptr;  // the run whose macro names are looked up
  uint32_t file = 0;        // the file's place in the list
  // Where the file's output would have the heading of the CSV function rows
  // if no file before it wrote one (-1: no function row).
  int64_t heading_at = -1;
  std::string* output = nullptr;  // the file's output so far (its stream flushed)
  int failed = 0;  // a record could not be made: the commit parses the file again

  uint32_t Text(const char* s) {
    if (!s) return kNoText;
    const auto at = static_cast<uint32_t>(text.size());
    text.append(s);
    text.push_back('\0');
    return at;
  }
  const char* At(uint32_t off) const { return off == kNoText ? nullptr : text.data() + off; }
  RecordJournal() = default;
  RecordJournal(const RecordJournal&) = delete;
  RecordJournal& operator=(const RecordJournal&) = delete;
  ~RecordJournal() { FreeRecords(); }

  // Throws std::bad_alloc when the journal cannot grow (the worker then
  // leaves the file to the commit).
  RecordOp& Add(RecordOp::Kind kind, int32_t line) {
    SysNeedMemory();
    ops.push_back(RecordOp{});
    RecordOp& op = ops.back();
    op.kind = kind;
    op.line = line;
    op.t1 = op.t2 = op.t3 = kNoText;
    return op;
  }
  // A roll-up of figures: the name, n figures, and the class index after
  // them.
  void AddFigures(RecordOp::Kind kind, int32_t line, const char* name, const int32_t* v, int n,
                  int32_t class_index) {
    RecordOp& op = Add(kind, line);
    op.t1 = Text(name);
    for (int k = 0; k < n; k++) op.v[k] = v[k];
    op.v[n] = class_index;
  }
  // Frees the records made for a file that the commit did not take.
  void FreeRecords() {
    for (RecordOp& op : ops) {
      if (op.node) LlistFreeNode(op.node, nullptr);
      op.node = nullptr;
    }
  }
  static constexpr size_t kKept = size_t{1} << 9;  // records of a kind kept for the next file
  void Clear() {
    FreeRecords();
    // What a large file needed is not kept for the next.
    if (ops.capacity() > kKept) std::vector<RecordOp>().swap(ops);
    if (text.capacity() > kKept * 16) std::string().swap(text);
    if (misses.capacity() > kKept) std::vector<std::pair<uint64_t, bool>>().swap(misses);
    ops.clear();
    text.clear();
    misses.clear();
    heading_at = -1;
    failed = 0;
    DropNames();
  }
  // Forgets the file's own names (the parse and its publishing are over).
  void DropNames() {
    if (defines.capacity() > kKept) std::vector<uint64_t>().swap(defines);
    if (function_defines.capacity() > kKept) std::vector<uint64_t>().swap(function_defines);
    defines.clear();
    function_defines.clear();
    own_names.Reset();
    own_function_names.Reset();
  }
};

// The run-side forms of the operations: they read nothing of the file's
// parse state but what they are given (and the language of the file).
bool RecordClassIn(ClassKind kind, const char* name, const char* inherit, const char* templ,
                   int32_t struct_flag, int32_t nested, int32_t line, GlobalData* G);
void RenameClassIn(const char* old_name, const char* name, GlobalData* G);
bool BeginNamespaceIn(const char* name, int64_t& counter, int32_t line, GlobalData* G);
void Add_Func2ClassIn(const char* func_name, int class_index, int32_t line, const int32_t* v,
                      GlobalData* G);
bool AddFunctionRecord(const char* name, const char* params, const char* templ, int32_t line,
                       const int32_t* v, GlobalData* G);
void Add_Class2ClassIn(const char* class_name, int class_index, const int32_t* v,
                       GlobalData* G);

// Records notice `notice` of `file` at `line` (a worker notes it).
void AddNoticeRecord(const char* file, int32_t line, int32_t notice, GlobalData* G);

// Notes the place of the heading of the CSV function rows in the output.
void NoteFunctionHeading(GlobalData* G);

// Does a worker's operations in order on the run's records (the committing
// context holds the file's state); the records made by the worker go to
// their lists.
void ReplayJournal(RecordJournal& j, GlobalData* G);
// Whether a name that a worker found unknown is defined by a file before
// the journal's: the file would have been parsed differently.
bool JournalMissesKnown(const RecordJournal& j, GlobalData* G);
// A worker's file adds its names to the run's (any file after it may look
// them up from now on).
void PublishDefines(const RecordJournal& j);
