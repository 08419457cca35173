// Files parsed on several threads, and how many threads a run takes.
//
// Workers parse the files in list order, each into a parse context of the
// window of files ahead of the commit (the settings are the run's, read in
// place; the report text goes to a buffer of the context's own; the record
// operations to its journal). The main thread commits the files in list
// order (file_path.cpp): it writes a file's buffer and does its record
// operations and its end in the parse context itself, which reaches the
// run's records only then. A worker gives the run the #define names of each
// file it has parsed, with the file's place in the list; a file that looked
// up a name unknown then, which a file before it turns out to define, is
// parsed again at its commit.
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "app/app.h"
#include "app/file_path.h"
#include "core/core.h"
#include "core/faults.h"
#include "core/text_stream.h"

namespace {

constexpr int kMaxJobs = 256;                    // worker threads, at most
constexpr size_t kKeptOutput = size_t{1} << 16;  // bytes of a place's output kept for the next file
constexpr size_t kSlotsPerJob = 16;              // places in the window of files per worker
// The source a worker must have to pay for itself (its start, its places in
// the window, the handing over of its files): below it the files are parsed
// on fewer threads, or on the main thread alone.
constexpr uint64_t kBytesPerWorker = uint64_t{512} << 10;
// The address space that the C library's allocator reserves for a heap of
// a thread's own (an arena): 64 MiB on a 64-bit system.
constexpr uint64_t kArenaReserve = uint64_t{sizeof(void*) * 8} << 20;

// The stack size of a new thread.
uint64_t ThreadStack() {
  size_t stack = 0;
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  }
  return stack > 0 ? stack : uint64_t{8} << 20;
}

// One place of the window of files between the workers and the commit: a
// parse context (made by the first worker that needs it) with its journal
// and its buffer.
struct Slot {
  std::unique_ptr<GlobalData> P;
  RecordJournal journal;
  TextStream sink;
  Parsed result = Parsed::kSkipped;
  std::atomic<bool> done{false};  // parsed, not committed yet
};

// Every file parsed again on the main thread (a test of that path).
bool ReparseAll() {
  const char* v = getenv("TVKREPARSE");
  return v && strcmp(v, "1") == 0;
}

class Pipeline {
 public:
  Pipeline(GlobalData* G, int jobs) : G_(G) {
    for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
      files_.push_back(static_cast<FileData*>(n->data));
    }
    if (static_cast<size_t>(jobs) > files_.size()) jobs = static_cast<int>(files_.size());
    window_ = std::min(static_cast<size_t>(jobs) * kSlotsPerJob, files_.size());
    wake_batch_ = std::max<size_t>(window_ / 4, 1);
    slots_ = std::vector<Slot>(window_);
    for (Slot& s : slots_) {
      RecordJournal& j = s.journal;
      j.macros = G->run->macros.get();
      j.output = &s.sink.text();
      j.names_complete = false;
      j.worker = true;
      if (!s.sink.Open()) throw std::bad_alloc();
    }
    // The macro file's names are all entered: workers only look them up.
    G->run->macros->from_macro_file.Size();
    // A thread that cannot be started leaves its share to the others.
    try {
      threads_.reserve(static_cast<size_t>(jobs));
      for (int k = 0; k < jobs; k++) threads_.push_back(SysThread([this] { Work(); }));
    } catch (const std::exception&) {
      if (threads_.empty()) throw;
    }
  }
  ~Pipeline() { Stop(); }

  void Run(DriverState& st) {
    const bool reparse_all = ReparseAll();
    st.open_files = &open_files_;
    for (size_t i = 0; i < files_.size(); i++) {
      Slot& s = slots_[i % window_];
      AwaitDone(s, i);
      Commit(s, i, st, reparse_all);
      NoteReportError(G_);
      s.done.store(false);
      committed_.store(i + 1);
      // Waiting workers are woken when a batch of places is free: one wake
      // for many files, and none while every worker has a file.
      if ((i + 1) % wake_batch_ == 0) WakeWorkers();
    }
    st.open_files = nullptr;
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(m_);
      stop_ = true;
    }
    work_cv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  // The commit sleeps until the file is parsed. The flags and the waiting
  // counts are sequentially consistent: a thread that sets a flag and then
  // finds no waiter, and a waiter that announces itself and then finds the
  // flag unset, cannot both happen.
  void AwaitDone(Slot& s, size_t i) {
    if (s.done.load()) return;
    // Before the commit sleeps, every free place goes to a worker.
    WakeWorkers();
    std::unique_lock<std::mutex> hold(m_);
    awaited_.store(i);
    done_cv_.wait(hold, [&] { return s.done.load(); });
    awaited_.store(kNone);
  }

  void WakeWorkers() {
    if (!workers_waiting_.load()) return;
    std::lock_guard<std::mutex> hold(m_);
    work_cv_.notify_all();
  }

  // The next file to parse, once its place in the window is free; false when
  // none is left.
  bool TakeFile(size_t& i) {
    i = next_.fetch_add(1);
    if (i >= files_.size()) return false;
    if (i < committed_.load() + window_) return true;
    std::unique_lock<std::mutex> hold(m_);
    workers_waiting_.fetch_add(1);
    work_cv_.wait(hold, [&] { return stop_ || i < committed_.load() + window_; });
    workers_waiting_.fetch_sub(1);
    return !stop_;
  }

  void Work() {
    size_t i;
    while (TakeFile(i)) {
      Slot& s = slots_[i % window_];
      s.journal.Clear();
      s.journal.file = static_cast<uint32_t>(i);
      s.sink.Clear(kKeptOutput);
      gTVKOUT = s.sink.stream();
      // A file whose parse met an allocation that failed, or whose text is
      // not whole, is left to the commit, which parses it again.
      const uint64_t mark = MemoryFailures();
      try {
        if (!s.P) {
          s.P = NewParseContext(*G_);
          s.P->journal = &s.journal;
        }
        s.result = ParseFile(files_[i], s.P.get(), &open_files_);
        if (s.result == Parsed::kParsed) PublishDefines(s.journal);
        s.journal.DropNames();
      } catch (...) {
        s.result = Parsed::kFailed;
      }
      if (!s.sink.Whole() || MemoryFailures() != mark) s.result = Parsed::kFailed;
      MemoryRecovered(mark);
      s.done.store(true);
      if (awaited_.load() == i) {
        std::lock_guard<std::mutex> hold(m_);
        done_cv_.notify_one();
      }
    }
    ReleaseReadBuffer();
  }

  void Commit(Slot& s, size_t i, DriverState& st, bool reparse_all) {
    RecordJournal& j = s.journal;
    if (reparse_all || s.result == Parsed::kFailed || j.failed ||
        (s.result == Parsed::kParsed && JournalMissesKnown(j))) {
      // Parsed again here, with the names of every file before it.
      if (!s.P) {
        s.P = NewParseContext(*G_);
        s.P->journal = &j;
      }
      GlobalData* P = s.P.get();
      for (int64_t& c : P->notice_count) c = 0;
      P->nested_class_flag = 0;
      j.Clear();
      j.file = static_cast<uint32_t>(i);
      ParseAndCommit(files_[i], P, G_, st);
    } else {
      if (s.P) s.P->run.Borrow(G_->run.get());
      CommitFile(files_[i], s.result, s.P.get(), G_, st);
    }
    if (s.P) s.P->run.Borrow(nullptr);
    // The place is ready for a worker again.
    j.names_complete = false;
    j.output = &s.sink.text();
    j.worker = true;
  }

  GlobalData* G_;
  std::vector<FileData*> files_;
  size_t window_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  OpenFiles open_files_;
  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::atomic<size_t> next_{0};       // the next file a worker takes
  std::atomic<size_t> committed_{0};  // files committed
  static constexpr size_t kNone = SIZE_MAX;
  std::atomic<size_t> awaited_{kNone};  // the file the commit sleeps for
  size_t wake_batch_ = 1;
  std::atomic<int> workers_waiting_{0};
  bool stop_ = false;  // under m_
};

}  // namespace

void OpenFiles::WorkerOpens() {
  std::unique_lock<std::mutex> hold(m_);
  cv_.wait(hold, [&] { return !main_; });
  held_ += 1;
}

void OpenFiles::WorkerClosed() {
  std::lock_guard<std::mutex> hold(m_);
  held_ -= 1;
  if (held_ == 0 && main_) cv_.notify_all();
}

void OpenFiles::MainOpens() {
  std::unique_lock<std::mutex> hold(m_);
  main_ = true;
  cv_.wait(hold, [&] { return held_ == 0; });
}

void OpenFiles::MainOpened() {
  {
    std::lock_guard<std::mutex> hold(m_);
    main_ = false;
  }
  cv_.notify_all();
}

int JobCount(bool* chosen) {
  *chosen = false;
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  const int jobs = online > 0 ? static_cast<int>(online < kMaxJobs ? online : kMaxJobs) : 1;
  const char* v = getenv("TVKJOBS");
  if (v && *v) {
    char* end = nullptr;
    errno = 0;
    const long n = strtol(v, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1 && n <= kMaxJobs) {
      *chosen = true;
      return static_cast<int>(n);
    }
    fprintf(stderr, "\n  Error: TVKJOBS=%s is not a number of threads from 1 to %d; %d used\n\n",
            v, kMaxJobs, jobs);
  }
  return jobs;
}

int WorkerCount(int limit, bool chosen, size_t files, uint64_t bytes) {
  uint64_t n = limit < 1 ? 1 : static_cast<uint64_t>(limit);
  if (files < n) n = files;
  if (!chosen && bytes / kBytesPerWorker < n) n = bytes / kBytesPerWorker;
  return n < 2 ? 1 : static_cast<int>(n);
}

int WorkersInAddressSpace(int workers, uint64_t address_space, uint64_t stack) {
  const uint64_t most = address_space / 4 / stack;
  return most < static_cast<uint64_t>(workers) ? static_cast<int>(most) : workers;
}

int HeapsInAddressSpace(uint64_t address_space) {
  return static_cast<int>(std::min<uint64_t>(1 + address_space / 4 / kArenaReserve, 1024));
}

bool RunWorkers(GlobalData* G, int workers, DriverState& st) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    workers = WorkersInAddressSpace(workers, limit.rlim_cur, ThreadStack());
    if (workers < 2) return false;
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, HeapsInAddressSpace(limit.rlim_cur));
#endif
  }
  std::unique_ptr<Pipeline> pipeline;
  const uint64_t mark = MemoryFailures();
  try {
    pipeline = std::make_unique<Pipeline>(G, workers);
  } catch (const std::exception&) {
    // No memory or no threads for the workers: the files are parsed on the
    // main thread, with the same result.
    MemoryRecovered(mark);
    return false;
  }
  pipeline->Run(st);
  return true;
}
