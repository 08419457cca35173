// The program: the driver, the command line and the help screens. Everything
// below it (core, analysis, report, diff) is theirs to use.
#pragma once

#include <cstdio>

#include "core/context.h"

// ---- Driver ----
int tvk(int argc, char** argv);
// The report's detail writers and the fingerprint files as the writers of
// every parse (analysis/parse_output.h); tvk() installs them first.
void InstallParseOutput();
// What the parser and the work files hold, released with the context (a run
// that ends early leaves no half-written work file): the context's
// release_upper, set where a context is made.
void ReleaseUpperRecords(GlobalData* G);
// The line loop of one open source file: every line that is not skipped goes
// to the line parser (exposed for tests). False when the thread's read
// buffer could not be had or a read failed.
bool ReadSourceLines(FILE* stream, GlobalData* G);
// Makes the read buffer of this thread now, where it can (before the
// workers take their memory, so that a file left to the main thread finds
// it).
void HoldReadBuffer();
// Frees the read buffer of this thread (the next file makes it again): the
// end of a run, or of a worker's work.
void ReleaseReadBuffer();

// ---- Command line ----
int SetUpParams(int argc, char** argv, GlobalData* G);
// Whether the switches ask for an XML or HTML report (-X, -H), read without
// acting on any switch or changing argv.
bool SwitchesAskMarkup(int argc, char** argv);
void set_output_file(const char* path, GlobalData* G);

// ---- Help and syntax displays ----
void ShowSyntax(GlobalData* G, int header);
void ShowAllSyntax(GlobalData* G);
void ShowHelp(GlobalData* G);
