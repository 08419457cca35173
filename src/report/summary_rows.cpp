// The rows of a project summary. A long list is written by several threads,
// a run of rows at a time, each run into a buffer of its own; the main thread
// writes the buffers to the report in list order, so the report is the same
// byte for byte. A row reads only its record, the settings and the run (and,
// with function points, the language of the row before it, so such a list is
// written on the main thread alone).
#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "core/faults.h"
#include "core/text_stream.h"
#include "report/summary_engine.h"

namespace summary {

namespace {

constexpr size_t kRowsPerRun = 1024;
constexpr size_t kParallelRows = 2 * kRowsPerRun;  // a list this long is written on several threads
constexpr int kMostWriters = 8;

using RowFn = void (*)(NodeData* rec, GlobalData* G);

void WriteRowsHere(LlistNode* first, size_t rows, RowFn row, GlobalData* G) {
  for (LlistNode* n = first; n && rows > 0; n = n->next, rows--) {
    if (n->data) row(static_cast<NodeData*>(n->data), G);
  }
}

struct RowRun {
  LlistNode* first = nullptr;
  size_t rows = 0;
  std::string text;     // the run's rows, once written
  bool done = false;    // under the lock
  bool failed = false;  // no buffer could be had: the main thread writes the run
};

class RowWriters {
 public:
  RowWriters(Llist& list, RowFn row, GlobalData* G, int threads) : row_(row), G_(G) {
    size_t k = 0;
    for (LlistNode* n = list.head; n; n = n->next, k++) {
      if (k % kRowsPerRun == 0) {
        runs_.emplace_back();
        runs_.back().first = n;
      }
      runs_.back().rows++;
    }
    window_ = static_cast<size_t>(threads) * 2;
    try {
      threads_.reserve(static_cast<size_t>(threads));
      for (int t = 0; t < threads; t++) {
        {
          std::lock_guard<std::mutex> hold(m_);
          writers_++;
        }
        try {
          threads_.push_back(SysThread([this] { Work(); }));
        } catch (...) {
          std::lock_guard<std::mutex> hold(m_);
          writers_--;
          throw;
        }
      }
    } catch (const std::exception&) {
      // Fewer writers, or none: the main thread writes what is left.
    }
  }
  ~RowWriters() {
    {
      std::lock_guard<std::mutex> hold(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Writes the runs in order, each once its buffer is written (the main
  // thread writes a run itself when no writer has taken it and none is
  // left to take it).
  void WriteAll() {
    for (size_t i = 0; i < runs_.size(); i++) {
      RowRun& r = runs_[i];
      bool own = false;
      {
        std::unique_lock<std::mutex> hold(m_);
        cv_.wait(hold, [&] { return r.done || (writers_ == 0 && next_ <= i); });
        if (!r.done) {
          next_ = i + 1;
          own = true;
        }
      }
      if (own || r.failed) {
        WriteRowsHere(r.first, r.rows, row_, G_);
      } else {
        fwrite(r.text.data(), 1, r.text.size(), gTVKOUT);
      }
      std::string().swap(r.text);
      {
        std::lock_guard<std::mutex> hold(m_);
        written_ = i + 1;
      }
      cv_.notify_all();
    }
  }

 private:
  // A writer that cannot make its context, or meets any failure outside the
  // rows it writes, ends; what it leaves, the others or the main thread
  // write.
  void Work() {
    try {
      Write();
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> hold(m_);
      writers_--;
    }
    cv_.notify_all();
  }

  void Write() {
    // A context of the writer's own, in the state of the main one.
    GlobalData C(GlobalData::ParseOf{*G_});
    static_cast<FileState&>(C) = static_cast<const FileState&>(*G_);
    C.run.Borrow(G_->run.get());
    for (;;) {
      size_t i;
      {
        std::unique_lock<std::mutex> hold(m_);
        cv_.wait(hold, [&] {
          return stop_ || next_ >= runs_.size() || next_ < written_ + window_;
        });
        if (stop_ || next_ >= runs_.size()) return;
        i = next_++;
      }
      RowRun& r = runs_[i];
      TextStream out;
      bool failed = !out.Open();
      if (!failed) {
        gTVKOUT = out.stream();
        try {
          WriteRowsHere(r.first, r.rows, row_, &C);
        } catch (...) {
          failed = true;
        }
        // A write that found no memory leaves the text short.
        if (!out.Close()) failed = true;
        gTVKOUT = stdout;
      }
      {
        std::lock_guard<std::mutex> hold(m_);
        if (!failed) r.text.swap(out.text());
        r.failed = failed;
        r.done = true;
      }
      cv_.notify_all();
    }
  }

  RowFn row_;
  GlobalData* G_;
  std::vector<RowRun> runs_;
  std::vector<std::thread> threads_;
  size_t window_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  size_t next_ = 0;     // the next run a writer takes
  int writers_ = 0;     // writers started and not ended
  size_t written_ = 0;  // runs written to the report
  bool stop_ = false;
};

}  // namespace

void WriteSummaryRows(Llist& list, RowFn row, GlobalData* G) {
  const size_t runs = (static_cast<size_t>(list.count) + kRowsPerRun - 1) / kRowsPerRun;
  const int threads = static_cast<int>(std::min<size_t>(std::min(G->set->jobs, kMostWriters), runs));
  if (static_cast<size_t>(list.count) < kParallelRows || threads < 2 ||
      G->set->function_points_flag || G->set->debug_flag) {
    WriteRowsHere(list.head, SIZE_MAX, row, G);
    return;
  }
  fflush(gTVKOUT);
  RowWriters writers(list, row, G, threads);
  writers.WriteAll();
}

}  // namespace summary
