#include "core/faults.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

std::atomic<int64_t> gFaultCountdown[2];
namespace {
std::atomic<int> gFaultSignal[2];  // per kind: sent instead of the failure, when set
}  // namespace

void ArmFault(FaultKind kind, int64_t n) {
  gFaultSignal[static_cast<int>(kind)].store(0, std::memory_order_relaxed);
  gFaultCountdown[static_cast<int>(kind)].store(n > 0 ? n : 0, std::memory_order_relaxed);
}

void ArmFaultSignal(FaultKind kind, int64_t n, int sig) {
  gFaultSignal[static_cast<int>(kind)].store(sig, std::memory_order_relaxed);
  gFaultCountdown[static_cast<int>(kind)].store(n > 0 ? n : 0, std::memory_order_relaxed);
}

bool FaultPending(FaultKind kind) {
  return gFaultCountdown[static_cast<int>(kind)].load(std::memory_order_relaxed) > 0;
}

namespace {

bool Fails(FaultKind kind, int err) {
  if (!FaultFires(kind)) return false;
  if (const int sig = gFaultSignal[static_cast<int>(kind)].exchange(0, std::memory_order_relaxed)) {
    const int saved = errno;
    kill(getpid(), sig);
    errno = saved;
    return false;
  }
  errno = err;
  return true;
}

}  // namespace

void* SysMalloc(size_t bytes) { return Fails(FaultKind::kAlloc, ENOMEM) ? nullptr : malloc(bytes); }

void* SysCalloc(size_t count, size_t bytes) {
  return Fails(FaultKind::kAlloc, ENOMEM) ? nullptr : calloc(count, bytes);
}

char* SysStrdup(const char* text) {
  const size_t bytes = strlen(text) + 1;
  auto* copy = static_cast<char*>(SysMalloc(bytes));
  if (copy) memcpy(copy, text, bytes);
  return copy;
}

FILE* SysOpenMemstream(char** text, size_t* length) {
  return Fails(FaultKind::kAlloc, ENOMEM) ? nullptr : open_memstream(text, length);
}

void SysNeedMemory() {
  if (FaultFires(FaultKind::kAlloc)) throw std::bad_alloc();
}

int SysOpen(const char* path, int flags, mode_t mode) {
  return Fails(FaultKind::kFile, EIO) ? -1 : open(path, flags, mode);
}

ssize_t SysRead(int fd, void* buf, size_t bytes) {
  return Fails(FaultKind::kFile, EIO) ? -1 : read(fd, buf, bytes);
}

ssize_t SysWrite(int fd, const void* buf, size_t bytes) {
  return Fails(FaultKind::kFile, EIO) ? -1 : write(fd, buf, bytes);
}

int SysClose(int fd) {
  const int rc = close(fd);
  return Fails(FaultKind::kFile, EIO) ? -1 : rc;
}

FILE* SysFdopen(int fd, const char* mode) {
  return Fails(FaultKind::kFile, EIO) ? nullptr : fdopen(fd, mode);
}

int SysFflush(FILE* stream) { return Fails(FaultKind::kFile, EIO) ? EOF : fflush(stream); }

int SysFclose(FILE* stream) {
  const int rc = fclose(stream);
  return Fails(FaultKind::kFile, EIO) ? EOF : rc;
}

size_t SysFwrite(const void* p, size_t size, size_t count, FILE* stream) {
  if (Fails(FaultKind::kFile, EIO)) return 0;
  return fwrite_unlocked(p, size, count, stream);
}

int SysRename(const char* from, const char* to) {
  return Fails(FaultKind::kFile, EIO) ? -1 : rename(from, to);
}

int SysUnlink(const char* path) { return Fails(FaultKind::kFile, EIO) ? -1 : unlink(path); }

DIR* SysFdopendir(int fd) { return Fails(FaultKind::kFile, EIO) ? nullptr : fdopendir(fd); }

struct dirent* SysReaddir(DIR* dir) {
  return Fails(FaultKind::kFile, EIO) ? nullptr : readdir(dir);
}
