// The regular expressions of the user-defined notices: the POSIX interface of
// PCRE2 behind four calls. Only udqn_regex.cpp includes the library's header,
// so no other unit sees its regex_t and flag values beside the C library's.
#pragma once

#include <string>

// Compile flags and match flags, with the values of the library's POSIX
// interface (the notice file adds them up as numbers).
constexpr int kUdqnRegIcase = 1;
constexpr int kUdqnRegNewline = 2;
constexpr int kUdqnRegNotbol = 4;
constexpr int kUdqnRegNoteol = 8;
constexpr int kUdqnRegNosub = 32;
constexpr int kUdqnRegExtended = 0;

struct UdqnRegex;  // a compiled pattern

// Compiles a pattern; on failure returns null and puts the library's message
// (at most 1,023 characters) into `error`.
UdqnRegex* UdqnRegcomp(const char* pattern, int cflags, std::string* error);
// Matches text; 0 on a match, with the offsets of the match in start and end
// (-1 when the pattern was compiled without sub-matches, REG_NOSUB),
// otherwise the library's non-zero result.
int UdqnRegexec(const UdqnRegex* re, const char* text, int eflags, int* start, int* end);
// Releases a compiled pattern (null is allowed).
void UdqnRegfree(UdqnRegex* re);
// The version of the library linked.
std::string UdqnRegexVersion();
