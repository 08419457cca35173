// The user-defined quality notice file: its definitions ("UDQN Begin" to
// "UDQN End", one "key : value" a line), its includes, and the records they
// make.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/notices_internal.h"
#include "analysis/udqn_regex.h"
#include "core/core.h"
#include "core/faults.h"

namespace {

// Turns the text of a notice file into udqn records. LoadFile reads the lines and parse_udqn_line
// splits each into key and value, then calls the handler found in kKeys. The handlers fill the one
// open record, G->run->udqn_current, from KeyBegin until KeyEnd tests it and hands it to the list.
// An include runs LoadFile again from inside a handler, so the included lines work on the same
// open record.
bool IsYes(const char* value) { return !strcasecmp(value, "yes") || !strcasecmp(value, "on"); }

// Stores a copy and turns null into an empty string. The old text is freed first, so value must
// not point into it.
void SetText(char*& field, const char* value) {
  free(field);
  field = SysStrdup(value ? value : "");
}

// free_udqn releases only what the record owns; the record itself is freed here. The reference
// parameter lets the caller's own pointer be nulled.
void FreeRecord(udqn*& rec) {
  if (!rec) return;
  free_udqn(rec);
  free(rec);
  rec = nullptr;
}

// A decimal number as the C library's atoi reads it, kept within 32 bits.
int32_t ReadNumber(const char* value) {
  // Reading stops at the first character that is no digit: "12abc" gives 12, "abc" gives 0, and
  // 99999999999 is held at 2147483647.
  const long long v = strtoll(value, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Declared ahead because KeyInclude calls it, while LoadFile reaches KeyInclude through
// parse_udqn_line and kKeys.
int LoadFile(const std::string& path, bool include, GlobalData* G);

// A message naming a file: escaped as a whole for the report's form.
void WriteMessage(const std::string& text, GlobalData* G) { fputs(ShownRow(text, G).c_str(), gTVKOUT); }

// ---- The keys ----

void KeyInclude(const char* value, GlobalData* G) {
  std::string path = value;
  const size_t slash = G->set->udqn_file.rfind('/');
  // A bare name is looked up beside the configured notice file, not beside the file holding the
  // include line: with "cfg/main.txt", "extra.txt" becomes "cfg/extra.txt". A value with a slash
  // is used as written.
  if (!strchr(value, '/') && slash != std::string::npos) {
    path = G->set->udqn_file.substr(0, slash + 1) + value;
  }
  // The result is dropped: a failed include has printed its own message, and the including file is
  // read on.
  LoadFile(path, true, G);
}

void KeyBegin(const char*, GlobalData* G) {
  // A second Begin without an End discards the unfinished definition.
  FreeRecord(G->run->udqn_current);
  // Zeroed memory matters: SetText and free_udqn free the old pointers, which must be null in a
  // new record. If the allocation fails, the definition's lines are skipped, since no record is
  // open.
  G->run->udqn_current = static_cast<udqn*>(SysCalloc(1, sizeof(udqn)));
  if (!G->run->udqn_current) fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(errno));
}

void KeyIdentifier(const char* value, GlobalData* G) {
  const int32_t id = ReadNumber(value);
  if (id < 100) {
    WriteMessage(StrPrintf("  Error: UDQN Identifiers %d cannot be less than 100.\n"
                           "         Please correct UDQN file %s\n"
                           "         to create unique UDQN Ids.\n\n",
                           id, G->set->udqn_file.c_str()),
                 G);
  }
  // A duplicate leaves the id as it was, 0 if none was set before; the definition stays open for
  // its remaining lines.
  if (FindUdqn(id, G)) {
    WriteMessage(StrPrintf("  Error: Duplicate UDQN Identifier %d\n"
                           "         Please correct UDQN file %s\n"
                           "         to create unique UDQN Ids.\n\n",
                           id, G->set->udqn_file.c_str()),
                 G);
    return;
  }
  G->run->udqn_current->id = id;
  G->run->udqn_current->hits = 0;
}

void KeyActive(const char* value, GlobalData* G) { G->run->udqn_current->active = IsYes(value); }

void KeySources(const char* value, GlobalData* G) {
  parse_sources(value, G->run->udqn_current->sources);
}

void KeyContext(const char* value, GlobalData* G) {
  static const char* const kNames[] = {"Line", "Code", "Comment", "String"};
  // The stored context is the position plus one, so "Comment" gives 3. An unknown name changes
  // nothing, which leaves 0 in a new record.
  for (int k = 0; k < 4; k++) {
    if (!strcasecmp(value, kNames[k])) G->run->udqn_current->context = static_cast<uint32_t>(k + 1);
  }
}

void KeyPattern(const char* value, GlobalData* G) {
  udqn* rec = G->run->udqn_current;
  SetText(rec->pattern, value);
  // Frees the regex of an earlier pattern line in the same definition. On the first one the
  // pointer is null, so UdqnRegfree has to accept null.
  UdqnRegfree(rec->regex);
  std::string error;
  rec->regex = UdqnRegcomp(value, G->set->udqn_cflags, &error);
  if (rec->regex) G->run->udqn_compiled = 1;
  // A failed compile keeps the record and stores the error text; the null regex is what
  // pcre_match_test later checks.
  SetText(rec->compile_result, rec->regex ? "Successful Pattern Compile" : error.c_str());
}

void KeyString(const char* value, GlobalData* G) { SetText(G->run->udqn_current->test_string, value); }
void KeyMessage(const char* value, GlobalData* G) { SetText(G->run->udqn_current->message, value); }
void KeySummary(const char* value, GlobalData* G) { SetText(G->run->udqn_current->summary, value); }

void KeySetFlags(const char* value, GlobalData* G) {
  G->run->udqn_current->set_count = parse_flags(value, G->run->udqn_current->set_flags);
}
void KeyCheckFlags(const char* value, GlobalData* G) {
  G->run->udqn_current->check_count = parse_flags(value, G->run->udqn_current->check_flags);
}
void KeyNotCheckFlags(const char* value, GlobalData* G) {
  G->run->udqn_current->not_check_count = parse_flags(value, G->run->udqn_current->not_check_flags);
}
void KeyClearFlags(const char* value, GlobalData* G) {
  G->run->udqn_current->clear_count = parse_flags(value, G->run->udqn_current->clear_flags);
}

void KeyEmitEof(const char* value, GlobalData* G) { G->run->udqn_current->emit_eof = IsYes(value); }
void KeySilent(const char* value, GlobalData* G) { G->run->udqn_current->silent = IsYes(value); }

void KeyEnd(const char*, GlobalData* G) {
  udqn* rec = G->run->udqn_current;
  // The flag covers the whole run, not this record: once one pattern has compiled, a later record
  // with a bad pattern gets "Pattern Compile Error" as its test result. Testing at the end lets
  // pattern and string come in either order.
  if (G->run->udqn_compiled) {
    const std::string result = pcre_match_test(rec->test_string, rec, G);
    SetText(rec->test_result, result.c_str());
  }
  // Once added, the record belongs to the list. FreeRecord nulls only the local pointer here, so
  // udqn_current is cleared separately on both paths.
  if (!LlistAdd(&G->setup->udqn_list, rec, nullptr, G)) FreeRecord(rec);
  G->run->udqn_current = nullptr;
}

// The bit is a template argument because a kKeys row holds a plain function pointer with no place
// for extra data. A value other than yes or on leaves the bit as it is.
template <int kFlag>
void KeyCompileFlag(const char* value, GlobalData* G) {
  if (IsYes(value)) G->setup->udqn_cflags |= kFlag;
}
template <int kFlag>
void KeyMatchFlag(const char* value, GlobalData* G) {
  if (IsYes(value)) G->setup->udqn_eflags |= kFlag;
}

struct KeyRow {
  const char* key;
  void (*apply)(const char* value, GlobalData* G);
  bool needs_definition;  // sets a field of the definition being built
};

// A handler that uses udqn_current without checking it must have true in the last column; that is
// its only guard against a null record.
const KeyRow kKeys[] = {
    {"include", KeyInclude, false},
    {"UDQN Begin", KeyBegin, false},
    {"UDQN Identifier", KeyIdentifier, true},
    {"udqn id", KeyIdentifier, true},
    {"active", KeyActive, true},
    {"sources", KeySources, true},
    {"context", KeyContext, true},
    {"pattern", KeyPattern, true},
    {"string", KeyString, true},
    {"message", KeyMessage, true},
    {"summary", KeySummary, true},
    {"set flags", KeySetFlags, true},
    {"check flags", KeyCheckFlags, true},
    {"!check flags", KeyNotCheckFlags, true},
    {"clear flags", KeyClearFlags, true},
    {"emit eof flag", KeyEmitEof, true},
    {"silent flag", KeySilent, true},
    {"UDQN End", KeyEnd, true},
    {"REG_ICASE", KeyCompileFlag<kUdqnRegIcase>, false},
    {"REG_NEWLINE", KeyCompileFlag<kUdqnRegNewline>, false},
    {"REG_NOSUB", KeyCompileFlag<kUdqnRegNosub>, false},
    {"REG_EXTENDED", KeyCompileFlag<kUdqnRegExtended>, false},
    {"REG_NOTBOL", KeyMatchFlag<kUdqnRegNotbol>, false},
    {"REG_NOTEOL", KeyMatchFlag<kUdqnRegNoteol>, false},
};

// ---- Reading a file ----

// The line naming a file that is read, unless the headers omit the
// configuration line; only with notices on.
void WriteFileLine(const std::string& path, bool include, GlobalData* G) {
  if (G->set->no_config_flag || !G->set->notices_flag) return;
  std::string wrapped;
  switch (PickForm(G, "CXHT")) {
    case Form::Csv:
      // An include line is quoted as a single field, label and path together; the main file gets
      // the label and the path as two columns.
      fprintf(gTVKOUT, "%s\n",
              include ? CsvField("UDQN Inc. File: " + path).c_str()
                      : ("UDQN File," + CsvField(path)).c_str());
      break;
    case Form::Xml:
      fprintf(gTVKOUT, include ? "<UDQN_include_file>%s</UDQN_include_file>" : "<udqn_file>%s</udqn_file>\n",
              xml_encode(path, std::string::npos).c_str());
      break;
    case Form::Html:
      fprintf(gTVKOUT,
              include ? "  <b><font color=\"%s\">UDQN Inc. File</font></b>: %s\n"
                      : "  <b><font color=\"%s\">UDQN File</font></b>   : %s\n",
              HTML_esc(G->set->html_header_color, true).c_str(), HTML_esc(path).c_str());
      break;
    case Form::Text:
      AdjNameLength(path.c_str(), wrapped, 61, 13, G);
      fprintf(gTVKOUT, include ? "  UDQN Inc. File: %s\n" : "  UDQN File   : %s\n", wrapped.c_str());
      break;
  }
}

// Reads one line: at most 2,047 characters of it (a line end included) into
// `line`; the rest of a longer line is read and dropped, and `cut` set.
// False at the end of the file.
bool ReadLine(FILE* f, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  int c = getc(f);
  if (c == EOF) return false;
  for (; c != EOF; c = getc(f)) {
    // The line end needs room too: 2,046 characters and a newline just fit, while 2,047 and a
    // newline set `cut`. Reading goes on to the newline either way, so the next call starts on a
    // fresh line.
    if (line.size() < static_cast<size_t>(kUdqnLineMax)) {
      line += static_cast<char>(c);
    } else {
      cut = true;
    }
    if (c == '\n') break;
  }
  return true;
}

// -xUDQNSHOW: lists the definitions read so far and ends the run.
[[noreturn]] void ShowAndEnd(GlobalData* G) {
  FreeRecord(G->run->udqn_current);
  LlistShow(&G->setup->udqn_list, UdqnShow, G);
  CloseHtml(G);
  if (G->run->xml_header_written && G->set->xml_flag) fputs("</zelvo>\n", gTVKOUT);
  EndRun(G, 1);
}

int LoadFile(const std::string& path, bool include, GlobalData* G) {
  if (path.empty()) return 0;
  // Only a regular file is read: a directory, FIFO or device is refused
  // without waiting on it.
  FILE* f = OpenRegularFile(path.c_str(), "rb");
  struct stat st {};
  // errno is taken at once, before another call can change it.
  int err = f ? 0 : errno;
  if (f && fstat(fileno(f), &st) != 0) err = errno;
  if (err) {
    if (f) fclose(f);
    WriteMessage(StrPrintf("\n  Error: Problem opening User Defined Quality Notice file:\n"
                           "         %s\n         For modification, %s\n\n",
                           path.c_str(), SysErrorText(err)),
                 G);
    return err;
  }
  // Device and inode identify the file itself, so a loop through a link or another spelling of the
  // path is still found.
  const std::pair<uint64_t, uint64_t> id{static_cast<uint64_t>(st.st_dev),
                                         static_cast<uint64_t>(st.st_ino)};
  // Only files still being read are compared. A file may thus be included twice in a row, but A
  // including B including A stops with ELOOP.
  for (const auto& open : G->run->udqn_open_files) {
    if (open != id) continue;
    WriteMessage(StrPrintf("\n  Error: User Defined Quality Notice file includes itself:\n"
                           "         %s\n         The include is ignored.\n\n",
                           path.c_str()),
                 G);
    fclose(f);
    return ELOOP;
  }
  WriteFileLine(path, include, G);
  G->run->udqn_open_files.push_back(id);
  // The flag keys only add bits, so each file has to start from zero here.
  G->setup->udqn_cflags = 0;
  G->setup->udqn_eflags = 0;
  std::string line;
  bool cut = false;
  int number = 0;
  while (ReadLine(f, line, cut)) {
    // Comment lines are counted as well, so the number in the message matches the file.
    number++;
    if (cut) {
      WriteMessage(
          StrPrintf("\n  Error: Line %d of User Defined Quality Notice file\n"
                    "         %s\n         is longer than %d characters; the rest of it is ignored.\n\n",
                    number, path.c_str(), kUdqnLineMax),
          G);
    }
    // ReadLine returning true means at least one character is present. Only a '#' in the first
    // column marks a comment.
    if (line[0] == '#') continue;
    parse_udqn_line(line.c_str(), G);
  }
  G->run->udqn_open_files.pop_back();
  fclose(f);
  if (G->set->udqn_show_flag) ShowAndEnd(G);
  return 0;
}

}  // namespace

// ---- Public interface ----

int load_udqn_file(const char* path, GlobalData* G) {
  const std::string top = path ? std::string(path) : G->set->udqn_file;
  const int rc = LoadFile(top, false, G);
  // A definition still open at the end of the notice file is not added.
  if (G->run->udqn_open_files.empty()) FreeRecord(G->run->udqn_current);
  return rc;
}

void parse_udqn_line(const char* line, GlobalData* G) {
  if (!line) return;
  auto trailing = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // A line without ':' is ignored, unless it is one of the two keys that take
  // no value ("UDQN Begin" and "UDQN End" are written alone as often as not).
  const char* colon = strchr(line, ':');
  // The first colon splits the line, so a value may contain more of them: "pattern : a:b" gives
  // the key "pattern" and the value "a:b".
  const char* key_end = colon ? colon : line + strlen(line);
  size_t key_len = static_cast<size_t>(key_end - line);
  while (key_len > 0 && trailing(line[key_len - 1])) key_len--;
  const std::string key(line, key_len);
  if (!colon && strcasecmp(key.c_str(), "UDQN Begin") != 0 && strcasecmp(key.c_str(), "UDQN End") != 0) {
    return;
  }
  // Without a colon this starts at the terminator, which makes the value empty.
  const char* v = colon ? colon + 1 : key_end;
  while (*v == ' ' || *v == '\t') v++;
  size_t value_len = strlen(v);
  while (value_len > 0 && trailing(v[value_len - 1])) value_len--;
  const std::string value(v, value_len);
  for (const KeyRow& row : kKeys) {
    if (strcasecmp(key.c_str(), row.key) != 0) continue;
    // A definition key outside Begin and End is skipped without a message, as is a key not in the
    // table.
    if (row.needs_definition && !G->run->udqn_current) return;
    row.apply(value.c_str(), G);
    return;
  }
}

void parse_sources(const char* text, char** slots) {
  // Old entries go first, so a repeated sources line replaces the list instead of adding to it.
  for (int k = 0; k < kUdqnSources; k++) {
    free(slots[k]);
    slots[k] = nullptr;
  }
  int used = 0;
  ForEachPiece(text ? text : "", " ,", [&](std::string_view piece) {
    slots[used++] = SysStrndup(piece.data(), piece.size());
    // Turns true when the last slot is filled, so no piece is stored beyond the array.
    return used >= kUdqnSources;
  });
}

int parse_flags(const char* text, int32_t* list) {
  int count = 0;
  for (int k = 0; k < kUdqnFlagSlots; k++) list[k] = 0;
  ForEachPiece(text ? text : "", " ,", [&](std::string_view piece) {
    // A piece is a view into the text with no terminator of its own, so it is copied before
    // ReadNumber parses it.
    const int32_t id = ReadNumber(std::string(piece).c_str());
    // Numbers out of range take no slot: "3, x, 5" stores 3 and 5 and returns 2, because "x" reads
    // as 0.
    if (id >= 1 && id < kUdqnFlags) list[count++] = id;
    return count >= kUdqnFlagSlots;
  });
  return count;
}

std::string pcre_match_test(const char* sample, udqn* rec, GlobalData* G) {
  if (!rec || !rec->regex) return "Pattern Compile Error";
  if (!sample) return "No Test String";
  if (pcre_match(sample, rec, G) != 0) return "No Match";
  // match_start counts from 0 and match_end is one past the match, so only the start gets + 1: 2
  // and 5 print as Start[3] End[5] Span[3].
  return StrPrintf("Expression Match: Start[%d] End[%d] Span[%d]", rec->match_start + 1,
                   rec->match_end, rec->match_end - rec->match_start);
}

// Frees the members but not the record, and nulls each pointer so that a second call does no harm.
// A new owned string in udqn has to join the list below, or it leaks.
void free_udqn(void* rec) {
  auto* d = static_cast<udqn*>(rec);
  if (!d) return;
  for (char*& s : d->sources) {
    free(s);
    s = nullptr;
  }
  for (char** s : {&d->pattern, &d->compile_result, &d->message, &d->summary, &d->test_string,
                   &d->test_result}) {
    free(*s);
    *s = nullptr;
  }
  UdqnRegfree(d->regex);
  d->regex = nullptr;
}
