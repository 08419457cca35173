// The calls through which the program allocates its records and buffers and
// opens, reads, writes and closes its files. Each asks FaultFires first, so
// that a test can make the n-th such call fail as the system would fail it
// (ArmFault) and drive the error path behind it. In a normal run no
// countdown is armed and the check is one relaxed atomic load.
//
// Every allocation that fails, armed or not, is counted for the thread that
// asked (MemoryFailures): a worker thread that met one leaves its work to
// the main thread, and a run whose main thread met one that nothing made up
// for ends with an error and status 1. Where a fallback gives the same
// result, its failures are forgiven (MemoryRecovered).
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "core/interrupts.h"

enum class FaultKind : int { kAlloc = 0, kFile = 1 };

// Calls left before the armed one, per kind; 0 when none is armed.
extern std::atomic<int64_t> gFaultCountdown[2];

// Notes the thread of the armed call of `kind`, now made.
void NoteFaultThread(FaultKind kind);

// True once: for the call the countdown of `kind` was armed for.
inline bool FaultFires(FaultKind kind) {
  std::atomic<int64_t>& left = gFaultCountdown[static_cast<int>(kind)];
  if (left.load(std::memory_order_relaxed) <= 0) return false;
  if (left.fetch_sub(1, std::memory_order_relaxed) != 1) return false;
  NoteFaultThread(kind);
  return true;
}

// Makes the n-th call of `kind` from now fail (n <= 0 disarms).
void ArmFault(FaultKind kind, int64_t n);
// Sends the process the signal `sig` at the n-th call of `kind` from now,
// which then goes on as usual if the process lives: a run stopped or
// interrupted at a chosen step.
void ArmFaultSignal(FaultKind kind, int64_t n, int sig);
// True while the armed call has not been reached.
bool FaultPending(FaultKind kind);

// The thread on which the armed call of `kind` was made (its system thread
// id), 0 while it has not been made.
int64_t FaultThread(FaultKind kind);

// ---- Memory ----
// Allocations that failed on this thread and that nothing made up for.
uint64_t MemoryFailures();
// Counts an allocation that failed on this thread (a std::bad_alloc caught
// where a record or a text was then left out).
void NoteMemoryFailure();
// The failures counted on this thread since `mark` (an earlier
// MemoryFailures()) were made up for: a fallback gave the same result.
void MemoryRecovered(uint64_t mark);
// The count of this thread back to none (the start of a run).
void ForgetMemoryFailures();
// Counts a failed allocation and throws std::bad_alloc.
[[noreturn]] void SysOutOfMemory();
// For memory the caller gets from elsewhere (a mapping): true, with errno
// ENOMEM and the failure counted, when a fault fires.
bool SysAllocFails();

// Allocation: null with errno ENOMEM when a fault fires.
void* SysMalloc(size_t bytes);
void* SysCalloc(size_t count, size_t bytes);
// A copy of a text (of its first `bytes` at most) made with SysMalloc.
char* SysStrdup(const char* text);
char* SysStrndup(const char* text, size_t bytes);
// The current directory, and the real path of a file (getcwd, realpath):
// malloc'd, or null with errno (ENOMEM when a fault fires).
char* SysGetcwd();
char* SysRealpath(const char* path);
// For containers that grow: throws std::bad_alloc when a fault fires.
void SysNeedMemory();
// A new value-initialized T, or null (errno ENOMEM) when a fault fires or
// there is no memory.
template <class T>
T* SysNew() {
  if (SysAllocFails()) return nullptr;
  T* made = new (std::nothrow) T{};
  if (!made) {
    NoteMemoryFailure();
    errno = ENOMEM;
  }
  return made;
}
// A thread running `body`; throws std::system_error (EAGAIN) when a fault
// fires, as starting a thread does when the system has no room for one. The
// thread never takes SIGINT or SIGTERM: the main thread does, and removes the
// run's unfinished files.
template <class F>
std::thread SysThread(F&& body) {
  if (FaultFires(FaultKind::kAlloc)) throw std::system_error(EAGAIN, std::generic_category());
  InterruptsHeld held;  // the new thread starts with this thread's mask
  return std::thread(std::forward<F>(body));
}
// A line of the stream into a growing buffer (getline): -1 with errno
// ENOMEM when a fault fires.
ssize_t SysGetline(char** line, size_t* capacity, FILE* stream);
// A stream on the functions `io` (fopencookie): null with errno ENOMEM when
// a fault fires. Its functions never throw: the stream's lock is held while
// they run.
FILE* SysFopencookie(void* cookie, const char* mode, cookie_io_functions_t io);

// File calls: -1 (null, EOF, a short count) with errno EIO when a fault
// fires. A failed close still releases the descriptor or stream.
int SysOpen(const char* path, int flags, mode_t mode);
ssize_t SysRead(int fd, void* buf, size_t bytes);
ssize_t SysWrite(int fd, const void* buf, size_t bytes);
int SysClose(int fd);
FILE* SysFdopen(int fd, const char* mode);
FILE* SysFopen(const char* path, const char* mode);
int SysFflush(FILE* stream);
int SysFclose(FILE* stream);
size_t SysFwrite(const void* p, size_t size, size_t count, FILE* stream);
int SysRename(const char* from, const char* to);
int SysUnlink(const char* path);
DIR* SysFdopendir(int fd);
DIR* SysOpendir(const char* path);
struct dirent* SysReaddir(DIR* dir);
