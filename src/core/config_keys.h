// The table of configuration keys: one row per key (its text, value kind,
// field, default and bounds) and per piece of template text, in the order the
// configuration template writes them. InitGlobals, LoadCfg and ShowCfg all
// walk this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/context.h"

enum class CfgKind : uint8_t {
  kTemplateText,     // comment and section lines of the template, no key
  kLocation,         // "# label: path" line of the template; never read
  kVersion,          // the version line, into cfg_version
  kYesNo,            // 'n' or 'N' first: 0; anything else, empty too: 1
  kYesNoInverted,    // stores the inverse (page breaks)
  kInt,              // first character a digit; signed 32-bit
  kDec,              // first character a digit; single precision
  kText,             // taken when not empty
  kTextAlnum,        // taken when it begins with a letter or digit
  kKeyString,        // a text that also switches its notice flag on
  kColour,           // begins with a letter, digit or '#'
  kExtensions,       // extension list of a language record
  kTextEvenEmpty,    // taken as it stands, an empty value included
  kUdqnFile,         // the user-defined notice file and the configuration directory
  kInert,            // accepted, changes nothing
  kDeprecatedCyclo,  // accepted, writes a deprecation notice
};

// Where a key's value lives in the settings.
struct CfgField {
  enum Type : uint8_t { kNone, kInt, kFloat, kString, kNotice, kFunctionPoints };
  Type type = kNone;
  int Settings::*i = nullptr;
  float Settings::*f = nullptr;
  std::string Settings::*s = nullptr;
  int index = 0;  // notice number, or row * 3 + column of fp_per_loc
};

enum CfgFlags : uint8_t {
  kCfgWritten = 1,  // the template writes the key
  kCfgRead = 2,     // the reader accepts the key
  kCfgBounded = 4,  // a stored value below `below` becomes `becomes`
  kCfgCapped = 8,   // a stored value above `most` becomes `most`
};

struct CfgKey {
  CfgKind kind = CfgKind::kTemplateText;
  const char* text = nullptr;  // the key, or the template text of a text row
  CfgField field;
  const char* def = nullptr;  // the default as the file would hold it; null: none
  uint8_t flags = kCfgWritten | kCfgRead;
  uint8_t width = 40;   // the key is padded to this width in the template
  uint16_t max = 2047;  // longest text kept
  int32_t below = 0;
  int32_t becomes = 0;
  int32_t most = 0;
  int ulpi = -1;  // language record of an extension list
};

// The rows in template order; keys that the template does not write come last.
std::span<const CfgKey> CfgTable();
// The key row for a key text (ignoring case, whole text), or null.
const CfgKey* FindCfgKey(std::string_view key);

// The integer and text storage of a row's field (null when the field is of
// another type).
int* CfgIntRef(GlobalData* G, const CfgField& f);
float* CfgFloatRef(GlobalData* G, const CfgField& f);
std::string* CfgStringRef(GlobalData* G, const CfgField& f);
