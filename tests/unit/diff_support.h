// Helpers of the baseline differential tests.
#pragma once

#include <string>

#include "diff/diff.h"

namespace difftest {

// One line record of a fingerprint file, as its 13 bytes.
inline std::string Record(int32_t line, char type, double code) {
  unsigned char rec[kDiffRecordSize];
  EncodeDiffRecord(DiffData{line, type, code}, rec);
  return std::string(reinterpret_cast<char*>(rec), sizeof rec);
}

}  // namespace difftest
