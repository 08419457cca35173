/*
 * Wraps C library allocation and file calls so that a chosen one can be made to fail, or to send a
 * signal, on demand. A wrapper asks Fails, directly or through SysAllocFails, whether the
 * countdown of its kind has run out; if not, the real call goes ahead. The countdowns are shared
 * by all threads, so the armed call may land on any of them, while the count of memory failures
 * belongs to one thread. Real failures reach that same count through Had and Counted.
 */
#include "core/faults.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

// Armed with 3, it goes 3, 2, 1, 0, and the call that finds 1 fires. Threads racing past the last
// step can push it below 0, which still reads as disarmed.
std::atomic<int64_t> gFaultCountdown[2];
namespace {
std::atomic<int> gFaultSignal[2];  // per kind: sent instead of the failure, when set
std::atomic<int64_t> gFaultThread[2];  // per kind: the thread of the armed call, once made
thread_local uint64_t tMemoryFailures = 0;
}  // namespace

void NoteFaultThread(FaultKind kind) {
  gFaultThread[static_cast<int>(kind)].store(static_cast<int64_t>(gettid()),
                                             std::memory_order_relaxed);
}

int64_t FaultThread(FaultKind kind) {
  return gFaultThread[static_cast<int>(kind)].load(std::memory_order_relaxed);
}

// Clears the signal too, or one left by an earlier ArmFaultSignal would be sent in place of this
// failure.
void ArmFault(FaultKind kind, int64_t n) {
  gFaultSignal[static_cast<int>(kind)].store(0, std::memory_order_relaxed);
  gFaultThread[static_cast<int>(kind)].store(0, std::memory_order_relaxed);
  gFaultCountdown[static_cast<int>(kind)].store(n > 0 ? n : 0, std::memory_order_relaxed);
}

void ArmFaultSignal(FaultKind kind, int64_t n, int sig) {
  gFaultSignal[static_cast<int>(kind)].store(sig, std::memory_order_relaxed);
  gFaultThread[static_cast<int>(kind)].store(0, std::memory_order_relaxed);
  gFaultCountdown[static_cast<int>(kind)].store(n > 0 ? n : 0, std::memory_order_relaxed);
}

bool FaultPending(FaultKind kind) {
  return gFaultCountdown[static_cast<int>(kind)].load(std::memory_order_relaxed) > 0;
}

namespace {

bool Fails(FaultKind kind, int err) {
  if (!FaultFires(kind)) return false;
  // The exchange takes the signal out as it reads it, so it is sent once.
  if (const int sig = gFaultSignal[static_cast<int>(kind)].exchange(0, std::memory_order_relaxed)) {
    // The real call still follows, so errno is put back as if nothing had happened here.
    const int saved = errno;
    kill(getpid(), sig);
    errno = saved;
    return false;
  }
  errno = err;
  return true;
}

// A block just asked for: null (counted) when there was none.
void* Had(void* block) {
  if (!block) {
    NoteMemoryFailure();
    errno = ENOMEM;
  }
  return block;
}

// The result of a file call: one that failed for want of memory is counted
// as an allocation that failed.
template <class R>
R Counted(R result, R failed) {
  // errno is looked at only after a failure, since a call that succeeds may leave an old value
  // there.
  if (result == failed && errno == ENOMEM) NoteMemoryFailure();
  return result;
}

}  // namespace

uint64_t MemoryFailures() { return tMemoryFailures; }

void NoteMemoryFailure() { tMemoryFailures += 1; }

void MemoryRecovered(uint64_t mark) {
  // Only ever lowers the count: with mark 2, a count of 5 becomes 2 and a count of 1 stays.
  if (tMemoryFailures > mark) tMemoryFailures = mark;
}

void ForgetMemoryFailures() { tMemoryFailures = 0; }

void SysOutOfMemory() {
  NoteMemoryFailure();
  throw std::bad_alloc();
}

bool SysAllocFails() {
  if (!Fails(FaultKind::kAlloc, ENOMEM)) return false;
  NoteMemoryFailure();
  return true;
}

// An armed failure is counted in SysAllocFails and a real one in Had, so neither is counted twice.
void* SysMalloc(size_t bytes) { return SysAllocFails() ? nullptr : Had(malloc(bytes)); }

void* SysCalloc(size_t count, size_t bytes) {
  return SysAllocFails() ? nullptr : Had(calloc(count, bytes));
}

char* SysStrdup(const char* text) {
  const size_t bytes = strlen(text) + 1;
  auto* copy = static_cast<char*>(SysMalloc(bytes));
  if (copy) memcpy(copy, text, bytes);
  return copy;
}

char* SysStrndup(const char* text, size_t bytes) {
  // The text needs no terminator within its first `bytes`: "abcdef" with 3 gives n = 3 and a block
  // of 4.
  const size_t n = strnlen(text, bytes);
  auto* copy = static_cast<char*>(SysMalloc(n + 1));
  if (copy) {
    memcpy(copy, text, n);
    copy[n] = '\0';
  }
  return copy;
}

char* SysGetcwd() {
  return SysAllocFails() ? nullptr : Counted(getcwd(nullptr, 0), static_cast<char*>(nullptr));
}

char* SysRealpath(const char* path) {
  return SysAllocFails() ? nullptr : Counted(realpath(path, nullptr), static_cast<char*>(nullptr));
}

FILE* SysFopencookie(void* cookie, const char* mode, cookie_io_functions_t io) {
  return SysAllocFails() ? nullptr
                         : Counted(fopencookie(cookie, mode, io), static_cast<FILE*>(nullptr));
}

ssize_t SysGetline(char** line, size_t* capacity, FILE* stream) {
  if (SysAllocFails()) return -1;
  // getline also returns -1 at the end of the stream without setting errno; a leftover ENOMEM
  // would then be counted as a failed allocation.
  errno = 0;
  return Counted(getline(line, capacity, stream), ssize_t{-1});
}

void SysNeedMemory() {
  // Throws directly, because SysOutOfMemory would count the failure a second time.
  if (SysAllocFails()) throw std::bad_alloc();
}

int SysOpen(const char* path, int flags, mode_t mode) {
  return Fails(FaultKind::kFile, EIO) ? -1 : Counted(open(path, flags, mode), -1);
}

ssize_t SysRead(int fd, void* buf, size_t bytes) {
  return Fails(FaultKind::kFile, EIO) ? -1 : read(fd, buf, bytes);
}

ssize_t SysWrite(int fd, const void* buf, size_t bytes) {
  return Fails(FaultKind::kFile, EIO) ? -1 : write(fd, buf, bytes);
}

int SysClose(int fd) {
  // Closes before asking for a fault, so an armed failure leaks no descriptor.
  const int rc = close(fd);
  return Fails(FaultKind::kFile, EIO) ? -1 : rc;
}

FILE* SysFdopen(int fd, const char* mode) {
  // On failure the descriptor stays open and still belongs to the caller.
  return Fails(FaultKind::kFile, EIO) ? nullptr : Counted(fdopen(fd, mode), static_cast<FILE*>(nullptr));
}

FILE* SysFopen(const char* path, const char* mode) {
  return Fails(FaultKind::kFile, EIO) ? nullptr : Counted(fopen(path, mode), static_cast<FILE*>(nullptr));
}

int SysFflush(FILE* stream) { return Fails(FaultKind::kFile, EIO) ? EOF : fflush(stream); }

int SysFclose(FILE* stream) {
  const int rc = fclose(stream);
  return Fails(FaultKind::kFile, EIO) ? EOF : rc;
}

size_t SysFwrite(const void* p, size_t size, size_t count, FILE* stream) {
  if (Fails(FaultKind::kFile, EIO)) return 0;
  // Takes no stream lock, so the caller must keep other threads off the stream.
  return fwrite_unlocked(p, size, count, stream);
}

int SysRename(const char* from, const char* to) {
  return Fails(FaultKind::kFile, EIO) ? -1 : rename(from, to);
}

int SysUnlink(const char* path) { return Fails(FaultKind::kFile, EIO) ? -1 : unlink(path); }

DIR* SysFdopendir(int fd) {
  return Fails(FaultKind::kFile, EIO) ? nullptr : Counted(fdopendir(fd), static_cast<DIR*>(nullptr));
}

DIR* SysOpendir(const char* path) {
  return Fails(FaultKind::kFile, EIO) ? nullptr : Counted(opendir(path), static_cast<DIR*>(nullptr));
}

struct dirent* SysReaddir(DIR* dir) {
  // Null means the end as well as an error: the caller sets errno to 0 first and checks it
  // afterwards.
  return Fails(FaultKind::kFile, EIO) ? nullptr : readdir(dir);
}
