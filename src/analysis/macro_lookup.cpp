// Macro lookup of the parser: a name is known when the file defined it on an
// earlier line, the macro file names it, or a file before this one in the
// list defines it. A parse that runs ahead of the files before it (a
// worker's) notes the names it did not know, and the commit parses the file
// again when one of them turns out to be defined before it.
#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "core/core.h"

namespace {

int Lookup(const char* token, bool function_only, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  RecordJournal& j = Journal(G);
  if (!j.macros) return 0;  // the run's names are gone (after the last file)
  const uint64_t h = MacroNames::Hash(token);
  if (j.own_function_names.ContainsEntered(h) ||
      (!function_only && j.own_names.ContainsEntered(h))) {
    return 1;
  }
  KnownMacros& known = *j.macros;
  if (known.from_macro_file.ContainsEntered(h) || known.function_names.DefinedBefore(h, j.file) ||
      (!function_only && known.names.DefinedBefore(h, j.file))) {
    return 1;
  }
  if (!j.names_complete) j.misses.emplace_back(h, function_only);
  return 0;
}

}  // namespace

int is_macro(const char* token, GlobalData* G) { return Lookup(token, false, G); }

int is_function_macro(const char* token, GlobalData* G) { return Lookup(token, true, G); }

int is_configured_macro(const char* token, GlobalData* G) {
  if (!token || static_cast<signed char>(token[0]) <= 32) return 0;
  RecordJournal& j = Journal(G);
  return j.macros && j.macros->from_macro_file.ContainsEntered(MacroNames::Hash(token)) ? 1 : 0;
}

void AddDefinedMacro(std::string_view name, bool function_like, GlobalData* G) {
  if (name.empty()) return;
  const uint64_t h = MacroNames::Hash(name);
  RecordJournal& j = Journal(G);
  if (j.now) {
    // No file is parsed: the name is the run's at once.
    if (j.macros) (function_like ? j.macros->function_names : j.macros->names).Add(&h, 1, 0);
    return;
  }
  (function_like ? j.own_function_names : j.own_names).AddHash(h);
  (function_like ? j.function_defines : j.defines).push_back(h);
}
