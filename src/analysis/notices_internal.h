// What the quality notice units share: the record of a user-defined notice,
// the routines of the notice file reader and of the matcher, and the helpers
// of the catalogue.
#pragma once

#include <cstdint>
#include <string>

#include "core/context.h"

struct UdqnRegex;

constexpr int kUdqnSources = 64;     // file extensions of one notice
constexpr int kUdqnFlagSlots = 32;   // identifiers of one flag list
constexpr int kUdqnLineMax = 2047;   // characters of one line of the notice file

// Parts of a line a notice is matched against.
enum UdqnContext { kUdqnUnknown = 0, kUdqnLine, kUdqnCode, kUdqnComment, kUdqnString };

// One definition ("UDQN Begin" to "UDQN End"). Allocated zeroed with calloc,
// owned by udqn_list; its texts are malloc'd copies or null (free_udqn).
struct udqn {
  int32_t id;
  uint32_t active;
  uint32_t context;
  char* sources[kUdqnSources];  // unused slots null
  char* pattern;
  char* compile_result;
  char* message;
  char* summary;
  char* test_string;
  char* test_result;
  int32_t set_count, set_flags[kUdqnFlagSlots];
  int32_t check_count, check_flags[kUdqnFlagSlots];
  int32_t not_check_count, not_check_flags[kUdqnFlagSlots];
  int32_t clear_count, clear_flags[kUdqnFlagSlots];
  uint32_t emit_eof;
  uint32_t silent;
  int32_t hits;
  int32_t match_start, match_end;
  UdqnRegex* regex;  // null: no compiled pattern (never matches)
};

// ---- Shared by the notice units ----
// A notice text as it enters an HTML page: a summary from the notice file is
// escaped; a catalogue text has only its '<' and '&' escaped (the rest of its
// characters are safe as they stand).
std::string NoticeHtmlText(const char* text, bool catalogue);
// Whether notice N is on by default (the catalogue's column).
// Whether a notice number names a row of the catalogue (1 to 58).
inline bool IsCatalogueNotice(int n) { return n >= 1 && n < kNoticeSlots; }

// ---- The notice file (udqn_file.cpp) ----
// Applies one line of the notice file to the definition being built.
void parse_udqn_line(const char* line, GlobalData* G);
// Splits at blanks and commas into up to 64 owned copies (earlier ones freed).
void parse_sources(const char* text, char** slots);
// Splits at blanks and commas; keeps the identifiers 1 to 1,999, at most 32.
int parse_flags(const char* text, int32_t* list);
// The result of matching the sample text against the record's pattern.
std::string pcre_match_test(const char* sample, udqn* rec, GlobalData* G);

// ---- Matching and output (udqn_match.cpp) ----
// 0 on a match (offsets in match_start, match_end), else non-zero; -1 without
// a compiled pattern.
int pcre_match(const char* text, udqn* rec, GlobalData* G);
void emit_udqn(udqn* rec, const char* line, GlobalData* G);
// Writes a message with its placeholders replaced and a line end.
void emit_message(const char* message, GlobalData* G);
void emit_udqn_lite(udqn* rec, const char* line, GlobalData* G);
// One record of the -xUDQNSHOW listing.
void UdqnShow(void* rec, GlobalData* G);
// The record with this identifier, or null.
const udqn* FindUdqn(int id, const GlobalData* G);
