// The path of one file through the driver (file_path.cpp), and the workers
// that parse files ahead of their commit (workers.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "analysis/record_ops.h"
#include "core/context.h"

// What the driver keeps over the files: the progress marks.
struct DriverState {
  int counter = 0;    // files since the last percentage line
  int processed = 0;  // files counted at the last percentage line
};

// What the parse of one file came to.
enum class Parsed { kSkipped, kOpenFailed, kParsed, kFailed };

// A context to parse files in: the owner's settings, a journal of its own,
// no run until a file's commit.
std::unique_ptr<GlobalData> NewParseContext(const GlobalData& owner);

// Parses one file into the parse context P: its report text goes to the
// report stream (gTVKOUT: the report, or a buffer of the file's own), its
// record operations and #define names to P's journal, its figures stay in
// P's file state.
Parsed ParseFile(FileData* rec, GlobalData* P);
// Commits a parsed file, in list order, on the main thread: its report text
// (when it went to a buffer), its record operations on the run's records,
// the file's end (totals, summaries, work-file line). P reaches the run
// while it commits; G is the run's own context.
void CommitFile(FileData* rec, Parsed result, GlobalData* P, GlobalData* G, DriverState& st);
// Parses and commits one file on the main thread (a serial run, or a file
// parsed again at its commit).
void ParseAndCommit(FileData* rec, GlobalData* P, GlobalData* G, DriverState& st);
// A file of the modes that rewrite or list files rather than parse them
// (-p, -D): false for a file that is parsed.
bool ListOrConvertFile(FileData* rec, GlobalData* G);

// ---- Worker threads ----
// The threads the run may use: TVKJOBS (from 1 to 256; a value that is no
// such number is reported and the default used), else the online processors.
// `chosen` tells whether TVKJOBS named the number.
int JobCount(bool* chosen);
// The worker threads that parse the run's files. A number that TVKJOBS
// chose is taken as it stands (no more workers than files); by default,
// only as many as the files pay for: none (the serial run, 1) where they
// are few or small. `limit`: the threads the run may use.
int WorkerCount(int limit, bool chosen, size_t files, uint64_t bytes);
// Parses the run's files on `workers` threads and commits them in list
// order; false when the workers could not be had (nothing was done: the
// files are then parsed on the main thread).
bool RunWorkers(GlobalData* G, int workers, DriverState& st);
