/*
 * Collects what is written to a stdio stream in a string. Open ties the stream to the object, so
 * Write appends each flushed buffer to text_ and sets failed_ when that throws. Whole has to flush
 * before it reads failed_, and Close calls it while the stream is still open.
 */
#include "core/text_stream.h"

#include <stdio_ext.h>

#include "core/faults.h"

TextStream::~TextStream() {
  if (stream_) fclose(stream_);
}

ssize_t TextStream::Write(void* cookie, const char* buf, size_t size) {
  auto* self = static_cast<TextStream*>(cookie);
  try {
    SysNeedMemory();
    self->text_.append(buf, size);
  } catch (...) {
    NoteMemoryFailure();
    self->failed_ = true;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

bool TextStream::Open() {
  cookie_io_functions_t io{nullptr, &TextStream::Write, nullptr, nullptr};
  stream_ = SysFopencookie(this, "w", io);
  return stream_ != nullptr;
}

void TextStream::Clear(size_t keep) {
  if (stream_) {
    // Discards buffered bytes, which a later flush would otherwise append to the emptied text.
    __fpurge(stream_);
    clearerr(stream_);
  }
  failed_ = false;
  if (text_.capacity() > keep) std::string().swap(text_);
  text_.clear();
}

bool TextStream::Whole() {
  if (!stream_) return !failed_;
  const bool flushed = fflush(stream_) == 0 && !ferror(stream_);
  return flushed && !failed_;
}

bool TextStream::Close() {
  const bool whole = Whole();
  if (stream_) fclose(stream_);
  stream_ = nullptr;
  return whole;
}
