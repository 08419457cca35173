// The record operations of a file: noted by its parse, done by its commit in
// file order.
#include "analysis/record_ops.h"

#include <string_view>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "core/core.h"

namespace {

template <class... Fn>
struct Overloaded : Fn... {
  using Fn::operator()...;
};
template <class... Fn>
Overloaded(Fn...) -> Overloaded<Fn...>;

// Does one operation on the run's records.
void Apply(JournalEntry& e, const RecordJournal& j, GlobalData* G) {
  std::visit(
      Overloaded{
          [&](ClassOpen& op) {
            if (!RecordClassIn(op.kind, j.At(op.name), j.At(op.inherit), j.At(op.templ),
                               op.struct_flag, op.nested, e.line, G, std::move(op.node))) {
              RecordMemoryError();
            }
          },
          [&](const ClassRename& op) { RenameClassIn(j.At(op.old_name), j.At(op.name), G); },
          [&](const NamespaceBegin& op) {
            BeginNamespaceIn(j.At(op.name), op.package ? G->package_count : G->namespace_count,
                             e.line, G);
          },
          [&](const FunctionRollup& op) {
            Add_Func2ClassIn(j.At(op.name), op.class_index, e.line, op.figures, G);
          },
          [&](const ClassRollup& op) {
            Add_Class2ClassIn(j.At(op.name), op.class_index, op.figures, G);
          },
          [&](FunctionRecord& op) {
            if (!op.node) {
              RecordMemoryError();
              return;
            }
            PlaceListNode(G->set->sort_key, op.node.release(), &G->run->function_list, G);
          },
          [&](const NoticeRecord& op) {
            G->run->notice_list.Add(op.file == kNoText ? G->file_name.c_str() : j.At(op.file),
                                    e.line, op.notice);
          },
      },
      e.op);
}

}  // namespace

void RecordJournal::Clear() {
  // What a large file needed is not kept for the next.
  if (entries.capacity() > kKept) std::vector<JournalEntry>().swap(entries);
  if (text.capacity() > kKept * 16) std::string().swap(text);
  if (misses.capacity() > kKept) std::vector<std::pair<uint64_t, bool>>().swap(misses);
  entries.clear();  // frees the records the commit did not take
  text.clear();
  misses.clear();
  heading_at = -1;
  failed = 0;
  room_ = false;
  DropNames();
}

void RecordJournal::DropNames() {
  if (defines.capacity() > kKept) std::vector<uint64_t>().swap(defines);
  if (function_defines.capacity() > kKept) std::vector<uint64_t>().swap(function_defines);
  defines.clear();
  function_defines.clear();
  own_names.Reset();
  own_function_names.Reset();
}

void RecordJournal::DoNow() {
  for (JournalEntry& e : entries) Apply(e, *this, now);
  entries.clear();
  text.clear();
}

RecordJournal& Journal(GlobalData* G) {
  if (G->journal) return *G->journal;
  // The main thread's: a worker always parses with a journal of its own.
  // (Not thread-local: the C library needs memory to note the destructor of
  // a thread-local object at its first use, and ends the process when it
  // has none.)
  static RecordJournal at_once;
  at_once.now = G;
  at_once.macros = G->run ? G->run->macros.get() : nullptr;
  at_once.file = UINT32_MAX;  // after every file
  return at_once;
}

void AddNoticeRecord(const char* file, int32_t line, int32_t notice, GlobalData* G) {
  RecordJournal& j = Journal(G);
  const bool current = file == G->file_name.c_str();
  j.Add(line, NoticeRecord{notice, current ? kNoText : j.Text(file)});
}

void ReplayJournal(RecordJournal& j, GlobalData* G) {
  for (JournalEntry& e : j.entries) Apply(e, j, G);
}

bool JournalMissesKnown(const RecordJournal& j) {
  const KnownMacros& known = *j.macros;
  for (const auto& [hash, function_only] : j.misses) {
    if (known.function_names.DefinedBefore(hash, j.file)) return true;
    if (!function_only && known.names.DefinedBefore(hash, j.file)) return true;
  }
  return false;
}

void PublishDefines(const RecordJournal& j) {
  j.macros->names.Add(j.defines.data(), j.defines.size(), j.file);
  j.macros->function_names.Add(j.function_defines.data(), j.function_defines.size(), j.file);
}
