// The calls through which the program allocates its records and reads,
// writes and closes its files. Each asks FaultFires first, so that a test can
// make the n-th such call fail as the system would fail it (ArmFault) and
// drive the error path behind it. In a normal run no countdown is armed and
// the check is one relaxed atomic load.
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

// True once: for the call the countdown of `kind` was armed for.
inline bool FaultFires(FaultKind kind) {
  std::atomic<int64_t>& left = gFaultCountdown[static_cast<int>(kind)];
  if (left.load(std::memory_order_relaxed) <= 0) return false;
  return left.fetch_sub(1, std::memory_order_relaxed) == 1;
}

// Makes the n-th call of `kind` from now fail (n <= 0 disarms).
void ArmFault(FaultKind kind, int64_t n);
// Sends the process the signal `sig` at the n-th call of `kind` from now,
// which then goes on as usual if the process lives: a run stopped or
// interrupted at a chosen step.
void ArmFaultSignal(FaultKind kind, int64_t n, int sig);
// True while the armed call has not been reached.
bool FaultPending(FaultKind kind);

// Allocation: null with errno ENOMEM when a fault fires.
void* SysMalloc(size_t bytes);
void* SysCalloc(size_t count, size_t bytes);
// A copy of a text made with SysMalloc.
char* SysStrdup(const char* text);
// For containers that grow: throws std::bad_alloc when a fault fires.
void SysNeedMemory();
// A new value-initialized T, or null (errno ENOMEM) when a fault fires or
// there is no memory.
template <class T>
T* SysNew() {
  if (FaultFires(FaultKind::kAlloc)) {
    errno = ENOMEM;
    return nullptr;
  }
  return new (std::nothrow) T{};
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
// A stream writing to a growing buffer (open_memstream): null with errno
// ENOMEM when a fault fires.
FILE* SysOpenMemstream(char** text, size_t* length);

// File calls: -1 (null, EOF, a short count) with errno EIO when a fault
// fires. A failed close still releases the descriptor or stream.
int SysOpen(const char* path, int flags, mode_t mode);
ssize_t SysRead(int fd, void* buf, size_t bytes);
ssize_t SysWrite(int fd, const void* buf, size_t bytes);
int SysClose(int fd);
FILE* SysFdopen(int fd, const char* mode);
int SysFflush(FILE* stream);
int SysFclose(FILE* stream);
size_t SysFwrite(const void* p, size_t size, size_t count, FILE* stream);
int SysRename(const char* from, const char* to);
int SysUnlink(const char* path);
DIR* SysFdopendir(int fd);
struct dirent* SysReaddir(DIR* dir);
