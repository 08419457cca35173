// Tab and line-end conversion utility, and the whole-file copy.
//
// A source file is rewritten through a new file of the program's own beside
// it, "<path>.tvk-tmp": the converted text goes to that file (created
// exclusively, never through a link planted under the name; a file of any
// other name, "<path>.tmp" included, is never touched), and only the complete
// result, with the source's permission bits, is renamed over the source; the
// source is never truncated or written in place. On any failure the new file
// is kept, a message names it, and the run ends with status 1; the next
// conversion of the file replaces it. An interrupted run removes it. An empty
// file converts to nothing and stays as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/core.h"
#include "core/faults.h"
#include "core/interrupts.h"

namespace {

constexpr size_t kConvertPieceSize = 4096;  // one piece of a line and its terminator
constexpr size_t kCopyBlock = 4096;

// Writes n bytes to a descriptor, through short writes and interruptions.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The line ends of one file as its pieces pass: a carriage return that ends a
// piece is held until the next piece shows whether a line feed follows it.
struct LineEnds {
  bool held_cr = false;  // -Du: a carriage return not yet written
  char last = 0;         // the last byte written before this piece
};

// -Du: the carriage return just before the line feed that ends the line goes.
// Returns the text to write before the piece (a held return that ended no line).
std::string_view UnixLineEnd(std::string& piece, LineEnds& ends) {
  std::string_view before;
  if (ends.held_cr) {
    if (piece.empty() || piece[0] != '\n') before = "\r";
    ends.held_cr = false;
  }
  const size_t n = piece.size();
  if (n >= 2 && piece[n - 2] == '\r' && piece[n - 1] == '\n') {
    piece.erase(n - 2, 1);
  } else if (n >= 1 && piece[n - 1] == '\r') {
    piece.pop_back();
    ends.held_cr = true;
  }
  return before;
}

// -Dd: a line feed that ends the piece gets a carriage return before it; a
// piece that holds a carriage return anywhere, or whose line feed follows
// one that ended the piece before, is left alone.
void DosLineEnd(std::string& piece, const LineEnds& ends) {
  const size_t n = piece.size();
  if (n == 0 || piece[n - 1] != '\n') return;
  if (piece.find('\r') != std::string::npos) return;
  if (n == 1 && ends.last == '\r') return;
  piece.insert(n - 1, 1, '\r');
}

const char* ErrorText(int e, const char* none) { return e ? strerror(e) : none; }

int ConversionComplete(int64_t lines, int64_t tabs, GlobalData* G) {
  if (G->set->detab_flag) {
    fprintf(gTVKOUT, "  Complete - Lines = %d, Tabs Replaced = %d\n", I32(lines), I32(tabs));
  } else {
    fprintf(gTVKOUT, "  Complete - Lines = %d\n", I32(lines));
  }
  return 1;
}

}  // namespace

size_t ReadPiece(FILE* stream, char* buf, size_t size) {
  if (size == 0) return 0;
  size_t n = 0;
  flockfile(stream);
  while (n + 1 < size) {
    int c = getc_unlocked(stream);
    if (c == EOF) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  funlockfile(stream);
  buf[n] = '\0';
  return n;
}

void Detab_line(std::string_view line, std::string& output, int tab_width, DetabState& state,
                int64_t& tabs) {
  for (char c : line) {
    if (c == '"') {
      // A quote after a single backslash is escaped; after two it closes.
      const bool escaped = state.before[1] == '\\' && state.before[0] != '\\';
      if (!escaped) state.in_string = !state.in_string;
      output += c;
    } else if (c == '\t' && !state.in_string) {
      tabs += 1;
      if (tab_width > kMaxTabWidth) tab_width = kMaxTabWidth;
      if (tab_width > 0) output.append(static_cast<size_t>(tab_width), ' ');
    } else {
      output += c;
    }
    state.before[0] = state.before[1];
    state.before[1] = c;
  }
}

namespace {

// The file a source path names: a symbolic link is resolved, so that the
// real file is replaced and the link stays. Empty (with errno) for a link
// that cannot be resolved: the link is never replaced.
std::string RealFile(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = SysRealpath(path);
  if (!real) return std::string();
  std::string out = real;
  free(real);
  return out;
}

}  // namespace

int DeFile(FILE* stream, const char* path, GlobalData* G) {
  if (!stream || !path) {
    if (stream) fclose(stream);
    return 0;
  }
  const std::string real = RealFile(path);
  if (real.empty()) {
    fprintf(gTVKOUT, "\n  Error: Cannot open the specified file: %s\n  %s\n\n",
            ShownText(path, G).c_str(), strerror(errno));
    fclose(stream);
    G->run->run_failed = 1;
    return 0;
  }

  struct stat st {};
  if (fstat(fileno(stream), &st) != 0) st = {};
  G->run->total_bytes += static_cast<uint32_t>(st.st_size);
  G->file_mtime = st.st_mtime;
  G->file_size = static_cast<uint32_t>(st.st_size);
  ShowFileLine(path, st.st_mtime, static_cast<long>(st.st_size), G->set->totals_flag, 0, G);

  if (G->set->unix_lines_flag && G->set->dos_lines_flag) {
    fputs("  Error: Cannot De-Dos and Make Dos at the same time\n", gTVKOUT);
    fclose(stream);
    return 0;
  }
  if (G->set->detab_flag) fputs("  Removing Tabs '\\t' from file\n", gTVKOUT);
  if (G->set->unix_lines_flag) fputs("  Removing Carriage Returns '\\r' from file\n", gTVKOUT);
  if (G->set->dos_lines_flag) fputs("  Adding Carriage Returns '\\r' to file\n", gTVKOUT);

  // The new file is always a new one: a result kept from an earlier failure
  // (or a link planted under the name) is removed first, never written
  // through.
  std::string tmp;
  int64_t ticket = -1;
  int fd = CreateBeside(real, 0600, &tmp, &ticket);
  const std::string shown_tmp = ShownText(tmp, G);
  FILE* out = fd >= 0 ? SysFdopen(fd, "wb") : nullptr;
  if (!out) {
    const int e = errno;
    if (fd >= 0) {
      close(fd);
      DropOwnFile(tmp, ticket);
    }
    fprintf(gTVKOUT, "\n  Error: Cannot open the specified file: %s\n  %s\n\n", shown_tmp.c_str(),
            strerror(e));
    fclose(stream);
    G->run->run_failed = 1;
    return 0;
  }

  DetabState detab;
  LineEnds ends;
  int64_t tabs = 0, lines = 0, written = 0;
  int write_errno = 0;
  auto put = [&](std::string_view text) {
    if (write_errno || text.empty()) return;
    if (fwrite(text.data(), 1, text.size(), out) != text.size()) {
      write_errno = errno ? errno : EIO;
      return;
    }
    written += static_cast<int64_t>(text.size());
    ends.last = text.back();
  };

  char buffer[kConvertPieceSize];
  std::string piece;
  piece.reserve(2 * kConvertPieceSize);
  while (!write_errno) {
    const size_t n = ReadPiece(stream, buffer, sizeof buffer);
    if (n == 0) break;
    piece.clear();
    if (G->set->detab_flag) {
      Detab_line(std::string_view(buffer, n), piece, G->set->tab_width, detab, tabs);
    } else {
      piece.assign(buffer, n);
    }
    if (G->set->unix_lines_flag) put(UnixLineEnd(piece, ends));
    if (G->set->dos_lines_flag) DosLineEnd(piece, ends);
    lines += 1;
    put(piece);
  }
  const bool read_ok = !ferror(stream);
  const int read_errno = errno;
  if (ends.held_cr) put("\r");

  const bool source_closed = fclose(stream) == 0;
  // The result takes the source's owner (where the system allows) and
  // permission bits before it replaces the source.
  if (st.st_mode != 0) {
    if (fchown(fileno(out), st.st_uid, st.st_gid) != 0) {
      // Only a privileged user may give a file away; the bits are still set.
    }
    if (fchmod(fileno(out), st.st_mode & 07777) != 0 && !write_errno) write_errno = errno;
  }
  write_errno = CloseChecked(out, -1, true, write_errno);
  if (!read_ok || !source_closed || write_errno) {
    ForgetTemporary(ticket);  // kept, and named below
    const bool reading = !read_ok || !source_closed;
    fprintf(gTVKOUT,
            "\n  Error: Failure to %s.\n"
            "         Source file unchanged, partial result in file: %s\n"
            "         %s\n\n",
            reading ? "read source file" : "write the converted file", shown_tmp.c_str(),
            reading ? ErrorText(read_errno, "Read error") : ErrorText(write_errno, "Write error"));
    G->run->run_failed = 1;
    return 0;
  }

  // An empty source converts to nothing: it stays as it is.
  if (written == 0 && lines == 0) {
    DropOwnFile(tmp, ticket);
    return ConversionComplete(lines, tabs, G);
  }
  int rename_errno = 0;
  {
    InterruptsHeld held;  // the source replaced and the new file forgotten at once
    if (SysRename(tmp.c_str(), real.c_str()) != 0) rename_errno = errno;
    ForgetTemporary(ticket);  // in place, or kept and named below
  }
  if (rename_errno) {
    fprintf(gTVKOUT,
            "\n  Error: Failure to update source file.\n"
            "         Modified source in file: %s\n"
            "         %s\n\n",
            shown_tmp.c_str(), strerror(rename_errno));
    G->run->run_failed = 1;
    return 0;
  }
  return ConversionComplete(lines, tabs, G);
}

int64_t FileCopy(const char* dest, const char* src, const GlobalData* G, FILE* msg) {
  if (!msg) msg = gTVKOUT;
  if (!dest || !src || !*dest || !*src) {
    fputs("\n  Error: Invalid file pointer\n", msg);
    return -1;
  }
  auto shown = [G](const char* path) { return G ? ShownText(path, G) : std::string(path); };

  const int in = OpenRegularFd(src, O_RDONLY);
  if (in < 0) {
    const int e = errno;
    fprintf(msg, "\n  Error: Failed to open the file %s\n  %s", shown(src).c_str(), SysErrorText(e));
    errno = e;
    return -1;
  }
  // A copy onto the same file is no copy.
  struct stat si, sd;
  if (fstat(in, &si) == 0 && stat(dest, &sd) == 0 && si.st_dev == sd.st_dev &&
      si.st_ino == sd.st_ino) {
    fprintf(msg, "\n  Error: Cannot copy the file %s onto itself\n", shown(src).c_str());
    close(in);
    errno = EINVAL;
    return -1;
  }
  // The copy goes to a new file beside the destination, which it replaces
  // only once it is complete.
  Replacement out;
  if (!BeginReplacement(&out, dest, 0660)) {
    const int e = errno;
    fprintf(msg, "\n  Error: Failed to create/open the file %s\n         %s\n", shown(dest).c_str(),
            SysErrorText(e));
    close(in);
    errno = e;
    return -1;
  }

  char block[kCopyBlock];
  int64_t total = 0;
  const char* failed = nullptr;  // which side failed
  int e = 0;
  for (;;) {
    const ssize_t r = SysRead(in, block, sizeof block);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      failed = "read";
      e = errno;
      break;
    }
    if (r == 0) break;
    if (!WriteAll(out.fd, block, static_cast<size_t>(r))) {
      failed = "write";
      e = errno;
      break;
    }
    total += r;
  }
  close(in);
  if (failed) {
    AbandonReplacement(&out, nullptr);
  } else if (!EndReplacement(&out, nullptr, 0)) {
    failed = "write";
    e = errno;
  }
  if (failed) {
    const bool reading = failed[0] == 'r';
    fprintf(msg, "\n  Error: Failed to %s the file %s\n         %s\n", failed,
            shown(reading ? src : dest).c_str(), SysErrorText(e));
    errno = e;
    return -1;
  }
  return total;
}
