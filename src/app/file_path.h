// The path of one file through the driver (file_path.cpp), and the workers
// that parse files ahead of their commit (workers.cpp).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "analysis/record_ops.h"
#include "core/context.h"

class OpenFiles;

// What the driver keeps over the files: the progress marks, and the files
// that workers hold open.
struct DriverState {
  int counter = 0;    // files since the last percentage line
  int processed = 0;  // files counted at the last percentage line
  OpenFiles* open_files = nullptr;  // on a run with workers
};

// What the parse of one file came to. kFailed: a worker's parse that the
// commit does again on the main thread.
enum class Parsed { kSkipped, kOpenFailed, kParsed, kFailed };

// The source files that workers hold open. A file that the main thread
// cannot open for want of descriptors is opened again while no worker holds
// one, so that it finds every descriptor the serial run would find.
class OpenFiles {
 public:
  // A worker is to open a file: it waits while the main thread opens one.
  void WorkerOpens();
  // The worker's file is closed, or was never opened.
  void WorkerClosed();
  // The main thread opens a file once no worker holds one open; no worker
  // opens one until MainOpened.
  void MainOpens();
  void MainOpened();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int held_ = 0;          // files the workers hold open
  bool main_ = false;     // the main thread opens one
};

// A context to parse files in: the owner's settings, a journal of its own,
// no run until a file's commit.
std::unique_ptr<GlobalData> NewParseContext(const GlobalData& owner);

// Parses one file into the parse context P: its report text goes to the
// report stream (gTVKOUT: the report, or a buffer of the file's own), its
// record operations and #define names to P's journal, its figures stay in
// P's file state. `open_files`: the workers' open files, on a run with
// workers. On a worker (P's journal says so), a file that cannot be read for
// want of memory or descriptors, or whose read fails, is kFailed.
Parsed ParseFile(FileData* rec, GlobalData* P, OpenFiles* open_files = nullptr);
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
// Under a limit on the address space (ulimit -v), the workers take at most a
// quarter of it for their stacks (`stack` bytes each, taken whether used or
// not): the workers it has room for.
int WorkersInAddressSpace(int workers, uint64_t address_space, uint64_t stack);
// ... and the heaps of their own that the allocator reserves (64 MiB of
// address space each) only as far as another quarter holds them: the heaps
// a process may have, its main one included. The rest of the address space
// is the main thread's, which commits every file and parses again each one
// that a worker could not.
int HeapsInAddressSpace(uint64_t address_space);
// Parses the run's files on `workers` threads (no more than the address
// space has room for) and commits them in list order; false when the
// workers could not be had (nothing was done: the files are then parsed on
// the main thread).
bool RunWorkers(GlobalData* G, int workers, DriverState& st);
