// The POSIX interface of PCRE2, the only unit that includes its header.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <pcre2posix.h>

#include <new>

#include "analysis/udqn_regex.h"
#include "core/faults.h"

static_assert(kUdqnRegIcase == REG_ICASE && kUdqnRegNewline == REG_NEWLINE &&
              kUdqnRegNotbol == REG_NOTBOL && kUdqnRegNoteol == REG_NOTEOL &&
              kUdqnRegNosub == REG_NOSUB && kUdqnRegExtended == REG_EXTENDED,
              "flag values of the POSIX interface");

struct UdqnRegex {
  regex_t re;
};

UdqnRegex* UdqnRegcomp(const char* pattern, int cflags, std::string* error) {
  auto* r = SysNew<UdqnRegex>();
  if (!r) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  const int rc = SysAllocFails() ? REG_ESPACE : regcomp(&r->re, pattern ? pattern : "", cflags);
  if (rc == 0) return r;
  if (rc == REG_ESPACE) NoteMemoryFailure();
  if (error) {
    char msg[1024] = "";
    regerror(rc, rc == REG_ESPACE ? nullptr : &r->re, msg, sizeof msg);
    *error = msg;
  }
  delete r;
  return nullptr;
}

int UdqnRegexec(const UdqnRegex* re, const char* text, int eflags, int* start, int* end) {
  if (!re || !text) return REG_NOMATCH;
  regmatch_t m[1];
  m[0].rm_so = -1;
  m[0].rm_eo = -1;
  // The library asks for memory at each match: a match it cannot make is
  // counted as an allocation that failed.
  const int rc = SysAllocFails() ? REG_ESPACE : regexec(&re->re, text, 1, m, eflags);
  if (rc == REG_ESPACE) NoteMemoryFailure();
  if (rc == 0) {  // under REG_NOSUB the library leaves the slot as preset
    if (start) *start = static_cast<int>(m[0].rm_so);
    if (end) *end = static_cast<int>(m[0].rm_eo);
  }
  return rc;
}

void UdqnRegfree(UdqnRegex* re) {
  if (!re) return;
  regfree(&re->re);
  delete re;
}

std::string UdqnRegexVersion() {
  char buf[64] = "";
  if (pcre2_config(PCRE2_CONFIG_VERSION, buf) < 0) return "";
  return buf;
}
