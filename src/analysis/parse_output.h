// What a parse writes while it reads a file: the detail lines of the report
// (functions, classes, namespaces, macros and the trace rules around them)
// and the fingerprint of each line for the work files. The parser calls them
// through this table; the report and the work files fill it in (the program
// installs it at start-up: app/app.h, InstallParseOutput), so that analysis
// needs nothing of the layers above it.
//
// The writers read the parse state and never change it: a writer that takes
// the context as GlobalData* changes only what belongs to its own output
// (the file's CSV row sums, the state of the fingerprint file).
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/context.h"

struct ParseOutput {
  // A trace rule: " <state> Line: <line> " in a line of dashes.
  void (*state_line)(int line, const char* state);
  // With notices on: the lines of a function at its body's '{' and its '}'.
  void (*function_begin)(const GlobalData* G);
  void (*function_end)(const GlobalData* G);
  // The heading of a function (name, parameters, template).
  void (*function_heading)(const GlobalData* G);
  // The figures of a function at its end (LOC, eLOC, lLOC, comments, lines):
  // its metric lines, or its CSV row.
  void (*function_figures)(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                           int32_t lines, GlobalData* G);
  // With notices on: the lines of a class at its body's '{' and its '}'.
  void (*class_begin)(const GlobalData* G);
  void (*class_end)(const GlobalData* G);
  // The heading of a class (kind, name, template).
  void (*class_heading)(const GlobalData* G);
  // The figures of a class at its end: its attribute, method, LOC and
  // function point lines.
  void (*class_figures)(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                        const GlobalData* G);
  // The begin (1) or end (0) line of the open namespace or package.
  void (*namespace_line)(const GlobalData* G, int begin);
  // A function-like macro's definition: with notices on its begin lines and
  // end lines, otherwise one line.
  void (*macro_begin)(const char* name, const GlobalData* G);
  void (*macro_end)(const char* name, const GlobalData* G);
  void (*macro_line)(const char* name, const GlobalData* G);
  // The fingerprint of one line of the current file (code differentials):
  // its type letter and its text, to the file's fingerprint stream.
  void (*line_fingerprint)(FILE* stream, char type, const char* line, GlobalData* G);
};

// Installs the writers every later parse calls (before any file is parsed,
// and before the worker threads start); until then a parse writes nothing.
void SetParseOutput(const ParseOutput& out);
// The writers in force.
const ParseOutput& ParseOut();
