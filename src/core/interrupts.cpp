#include "core/interrupts.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/faults.h"

namespace {

// The noted paths, in chunks that never move: chunk k holds kFirstChunk << k
// places, so the table grows without copying and the handler can read it at
// any moment. A place holds a path or null.
constexpr int kChunks = 40;
constexpr uint64_t kFirstChunk = 64;
std::atomic<std::atomic<char*>*> gChunks[kChunks];
std::atomic<uint64_t> gUsed{0};  // places in use, from the first
std::mutex gWriters;             // the noting and forgetting threads; never the handler

// The place of a ticket: its chunk and the index within it.
void PlaceOf(uint64_t ticket, int* chunk, uint64_t* index) {
  const uint64_t n = ticket / kFirstChunk + 1;  // chunk k holds n in [2^k, 2^(k+1))
  const int k = 63 - __builtin_clzll(n);
  *chunk = k;
  *index = ticket - kFirstChunk * ((uint64_t{1} << k) - 1);
}

std::atomic<char*>* Place(uint64_t ticket) {
  int k;
  uint64_t i;
  PlaceOf(ticket, &k, &i);
  if (k >= kChunks) return nullptr;
  std::atomic<char*>* chunk = gChunks[k].load(std::memory_order_acquire);
  return chunk ? chunk + i : nullptr;
}

void SignalSet(sigset_t* set) {
  sigemptyset(set);
  sigaddset(set, SIGINT);
  sigaddset(set, SIGTERM);
}

// Only calls that are safe in a signal handler: unlink, sigaction,
// sigprocmask, raise.
void OnInterrupt(int sig) {
  const uint64_t used = gUsed.load(std::memory_order_acquire);
  for (uint64_t t = 0; t < used; t++) {
    std::atomic<char*>* place = Place(t);
    if (!place) continue;
    if (const char* path = place->load(std::memory_order_acquire)) unlink(path);
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  raise(sig);  // waits until the signal is unblocked, just below
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

}  // namespace

void InstallInterruptCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    SignalSet(&sa.sa_mask);  // one clean-up at a time
    sigaction(sig, &sa, nullptr);
  }
}

int64_t NoteTemporary(const char* path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  char* copy = SysStrdup(path);
  if (!copy) return -1;
  std::lock_guard<std::mutex> hold(gWriters);
  const uint64_t ticket = gUsed.load(std::memory_order_relaxed);
  int k;
  uint64_t i;
  PlaceOf(ticket, &k, &i);
  if (k >= kChunks) {
    free(copy);
    errno = ENOMEM;
    return -1;
  }
  std::atomic<char*>* chunk = gChunks[k].load(std::memory_order_relaxed);
  if (!chunk) {
    chunk = static_cast<std::atomic<char*>*>(SysCalloc(kFirstChunk << k, sizeof *chunk));
    if (!chunk) {
      free(copy);
      return -1;
    }
    gChunks[k].store(chunk, std::memory_order_release);
  }
  chunk[i].store(copy, std::memory_order_release);
  gUsed.store(ticket + 1, std::memory_order_release);
  return static_cast<int64_t>(ticket);
}

void ForgetTemporary(int64_t ticket) {
  if (ticket < 0) return;
  std::lock_guard<std::mutex> hold(gWriters);
  uint64_t used = gUsed.load(std::memory_order_relaxed);
  if (static_cast<uint64_t>(ticket) >= used) return;
  std::atomic<char*>* place = Place(static_cast<uint64_t>(ticket));
  if (!place) return;
  free(place->exchange(nullptr, std::memory_order_acq_rel));
  // Free places at the end are taken again.
  while (used > 0 && Place(used - 1)->load(std::memory_order_relaxed) == nullptr) used--;
  gUsed.store(used, std::memory_order_release);
}

void RemoveTemporaries() {
  std::lock_guard<std::mutex> hold(gWriters);
  const uint64_t used = gUsed.load(std::memory_order_relaxed);
  for (uint64_t t = 0; t < used; t++) {
    std::atomic<char*>* place = Place(t);
    if (!place) continue;
    if (char* path = place->exchange(nullptr, std::memory_order_acq_rel)) {
      unlink(path);
      free(path);
    }
  }
  gUsed.store(0, std::memory_order_release);
}

int64_t NotedTemporaries() {
  std::lock_guard<std::mutex> hold(gWriters);
  const uint64_t used = gUsed.load(std::memory_order_relaxed);
  int64_t n = 0;
  for (uint64_t t = 0; t < used; t++) n += Place(t)->load(std::memory_order_relaxed) != nullptr;
  return n;
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set;
  SignalSet(&set);
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
