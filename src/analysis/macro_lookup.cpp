// Macro lookup of the parser: the names of the macro file and of the #define
// lines met so far; a worker looks them up through its file's journal.
#include <mutex>
#include <shared_mutex>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "core/core.h"

namespace {

// A worker's lookup: the file's own names, then the run's names committed so
// far (under a shared hold); a name unknown to both is noted, for the commit
// to check against the names of every earlier file.
int JournalLookup(const char* token, bool function_only, RecordJournal& j) {
  const uint64_t h = MacroNames::Hash(token);
  if (j.own_function_names.ContainsEntered(h) || (!function_only && j.own_names.ContainsEntered(h))) {
    return 1;
  }
  {
    std::shared_lock<std::shared_mutex> hold(j.run->macro_lock);
    if (j.run->function_macro_names.ContainsHash(h) ||
        (!function_only && j.run->macro_names.ContainsHash(h))) {
      return 1;
    }
  }
  j.misses.emplace_back(h, function_only);
  return 0;
}

// A name of the main thread's parse added to the run's names.
void AddToRun(std::string_view name, bool function_like, GlobalData* G) {
  MacroNames& names = function_like ? G->run->function_macro_names : G->run->macro_names;
  if (!G->run->names_shared) {
    names.Add(name);
    return;
  }
  // Workers look the names up meanwhile: the table changes under a sole
  // hold and is left with every name entered.
  std::unique_lock<std::shared_mutex> hold(G->run->macro_lock);
  names.Add(name);
  names.Size();
}

}  // namespace

int is_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, false, *G->journal);
  return G->run->macro_names.Contains(token) || G->run->function_macro_names.Contains(token) ? 1 : 0;
}

int is_function_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, true, *G->journal);
  return G->run->function_macro_names.Contains(token) ? 1 : 0;
}

void AddDefinedMacro(std::string_view name, bool function_like, GlobalData* G) {
  if (name.empty()) return;
  if (G->journal) {
    RecordJournal& j = *G->journal;
    const uint64_t h = MacroNames::Hash(name);
    (function_like ? j.own_function_names : j.own_names).AddHash(h);
    (function_like ? j.function_defines : j.defines).push_back(h);
    return;
  }
  AddToRun(name, function_like, G);
}
