// A stream that writes into a growing text of its own, as a memory stream
// of the C library does, but made and grown through the fault seam and
// never silent about memory: a write that finds none fails and marks the
// text as not whole (a memory stream of the C library drops the bytes and
// leaves no mark). Its writer never throws: the stream's lock is held while
// it runs.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TextStream {
 public:
  TextStream() = default;
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  ~TextStream();

  // Makes the stream; false (errno ENOMEM) when it cannot be had.
  bool Open();
  FILE* stream() const { return stream_; }
  std::string& text() { return text_; }
  // Ready to be written again: nothing written before stays, in the stream
  // or in the text (whose memory is kept up to `keep` bytes).
  void Clear(size_t keep);
  // Flushes the stream: whether every byte written to it is in the text.
  bool Whole();
  // Closes the stream (its text stays); false when the text is not whole.
  bool Close();

 private:
  static ssize_t Write(void* cookie, const char* buf, size_t size);
  std::string text_;
  FILE* stream_ = nullptr;
  bool failed_ = false;  // a write found no memory
};
