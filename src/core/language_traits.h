// What the analysis needs to know of a file's language, as one row per
// language: chosen once per file (WhichFile) and read through G->lang.
#pragma once

#include "core/context.h"

struct LanguageTraits {
  const char* name = "";  // "C", "C header", "C++", "C++ header", "Java", "C#", "Other", "None"
  int group = kGroupOther;  // the lang_totals record (LanguageGroup)
  bool analysed = true;     // lines go to the construct handlers (not an Other file)
  bool c_family = false;    // C or C++ (a header of either included)
  // Literals and lines.
  bool raw_strings = false;       // R"delim( ... )delim"
  bool verbatim_strings = false;  // @"..." and $@"..." (a doubled quote is one quote)
  bool text_blocks = false;       // """ ... """
  bool digit_separators = false;  // 1'000'000: the apostrophe opens no character literal
  bool line_splices = false;      // a trailing backslash continues a comment, string or #define
  // Names.
  bool operator_overloads = true;  // operator functions (every language but C)
  bool dotted_classes = false;     // a class qualifies its members with '.' (Java, C#)
  char class_sep_char = ':';       // ':' or '.'
  const char* class_sep = "::";    // "::" or "."
  const char* namespace_sep = "::";  // "::" or "." (C#)
  // The line-type labels of the line dump (-xDEBUG).
  const char* block_comment_label = " C Comment";
  const char* line_comment_label = " C++ Comment";
};

// The row of the language that the context's lang_* flags name (all flags
// clear: the row "None").
const LanguageTraits* LanguageTraitsOf(const GlobalData* G);
