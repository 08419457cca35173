// The record operations of a file: noted by a worker, done by the commit in
// file order.
#include "analysis/record_ops.h"

#include <string_view>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "core/core.h"

void AddNoticeRecord(const char* file, int32_t line, int32_t notice, GlobalData* G) {
  if (!G->journal) {
    G->run->notice_list.Add(file, line, notice);
    return;
  }
  RecordJournal& j = *G->journal;
  RecordOp& op = j.Add(RecordOp::kNotice, line);
  op.sub = file == G->file_name.c_str() ? 1 : 0;
  if (!op.sub) op.t1 = j.Text(file);
  op.v[0] = notice;
}

void NoteFunctionHeading(GlobalData* G) {
  RecordJournal& j = *G->journal;
  if (j.heading_at >= 0 || !j.output) return;
  fflush(gTVKOUT);
  j.heading_at = static_cast<int64_t>(j.output->size());
}

void ReplayJournal(RecordJournal& j, GlobalData* G) {
  for (RecordOp& op : j.ops) {
    const int32_t* v = op.v;
    switch (op.kind) {
      case RecordOp::kClass:
        if (!RecordClassIn(static_cast<ClassKind>(op.sub), j.At(op.t1), j.At(op.t2), j.At(op.t3),
                           v[0], v[1], op.line, G)) {
          RecordMemoryError();
        }
        break;
      case RecordOp::kRename:
        RenameClassIn(j.At(op.t1), j.At(op.t2), G);
        break;
      case RecordOp::kNamespace:
        BeginNamespaceIn(j.At(op.t1), op.sub ? G->package_count : G->namespace_count, op.line, G);
        break;
      case RecordOp::kFunc2Class:
        Add_Func2ClassIn(j.At(op.t1), v[9], op.line, v, G);
        break;
      case RecordOp::kClass2Class:
        Add_Class2ClassIn(j.At(op.t1), v[12], v, G);
        break;
      case RecordOp::kFunction:
        PlaceListNode(G->set->sort_key, op.node, &G->run->function_list, G);
        op.node = nullptr;
        break;
      case RecordOp::kNotice:
        G->run->notice_list.Add(op.sub ? G->file_name.c_str() : j.At(op.t1), op.line, v[0]);
        break;
    }
  }
}

bool JournalMissesKnown(const RecordJournal& j, GlobalData* G) {
  ParallelMacroNames& names = *G->run->parallel_names;
  for (const auto& [hash, function_only] : j.misses) {
    if (names.function_names.DefinedBefore(hash, j.file)) return true;
    if (!function_only && names.names.DefinedBefore(hash, j.file)) return true;
  }
  return false;
}

void PublishDefines(const RecordJournal& j) {
  ParallelMacroNames& names = *j.run->parallel_names;
  names.names.Add(j.defines.data(), j.defines.size(), j.file);
  names.function_names.Add(j.function_defines.data(), j.function_defines.size(), j.file);
}
