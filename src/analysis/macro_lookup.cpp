// Macro lookup of the parser: the names of the macro file and of the #define
// lines met so far; a worker looks them up through its file's journal.
#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "core/core.h"

namespace {

// Whether a name known before the files were parsed, or defined by a file
// before `file`, is of the kind asked.
bool KnownToRun(uint64_t h, bool function_only, uint32_t file, RunState& run) {
  if (run.function_macro_names.ContainsHash(h) ||
      (!function_only && run.macro_names.ContainsHash(h))) {
    return true;
  }
  ParallelMacroNames& names = *run.parallel_names;
  return names.function_names.DefinedBefore(h, file) ||
         (!function_only && names.names.DefinedBefore(h, file));
}

// A worker's lookup: the file's own names, then the names known to the run
// and of the files before it parsed so far; a name unknown to both is noted,
// for the commit to check against the names of every earlier file.
int JournalLookup(const char* token, bool function_only, RecordJournal& j) {
  const uint64_t h = MacroNames::Hash(token);
  if (j.own_function_names.ContainsEntered(h) || (!function_only && j.own_names.ContainsEntered(h))) {
    return 1;
  }
  if (KnownToRun(h, function_only, j.file, *j.run)) return 1;
  j.misses.emplace_back(h, function_only);
  return 0;
}

// The main thread's lookup while workers parse: the file's own names, then
// those of the run and of every file before it (all parsed by now).
int CommitLookup(const char* token, bool function_only, RunState& run) {
  ParallelMacroNames& names = *run.parallel_names;
  const uint64_t h = MacroNames::Hash(token);
  if (names.own_function_names.ContainsEntered(h) ||
      (!function_only && names.own_names.ContainsEntered(h))) {
    return 1;
  }
  return KnownToRun(h, function_only, names.file, run) ? 1 : 0;
}

}  // namespace

int is_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, false, *G->journal);
  if (G->run->parallel_names) return CommitLookup(token, false, *G->run.get());
  return G->run->macro_names.Contains(token) || G->run->function_macro_names.Contains(token) ? 1 : 0;
}

int is_function_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  if (G->journal) return JournalLookup(token, true, *G->journal);
  if (G->run->parallel_names) return CommitLookup(token, true, *G->run.get());
  return G->run->function_macro_names.Contains(token) ? 1 : 0;
}

int is_configured_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  // A worker reaches the run through its file's journal.
  const RunState& run = G->journal ? *G->journal->run : *G->run.get();
  return run.configured_macro_names.ContainsHash(MacroNames::Hash(token)) ? 1 : 0;
}

void AddDefinedMacro(std::string_view name, bool function_like, GlobalData* G) {
  if (name.empty()) return;
  const uint64_t h = MacroNames::Hash(name);
  if (G->journal) {
    RecordJournal& j = *G->journal;
    (function_like ? j.own_function_names : j.own_names).AddHash(h);
    (function_like ? j.function_defines : j.defines).push_back(h);
    return;
  }
  if (G->run->parallel_names) {
    // The main thread parses a file again: its names are its own for the
    // rest of it, and the run's for the files after it.
    ParallelMacroNames& names = *G->run->parallel_names;
    (function_like ? names.own_function_names : names.own_names).AddHash(h);
    (function_like ? names.function_names : names.names).Add(&h, 1, names.file);
    return;
  }
  (function_like ? G->run->function_macro_names : G->run->macro_names).AddHash(h);
}
