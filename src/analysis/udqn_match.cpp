// User-defined quality notices at work: matching each parsed line and the end
// of each file, what a match writes and records, the -xUDQNSHOW listing and
// the rows of the quality profile.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "analysis/notices_internal.h"
#include "analysis/udqn_regex.h"
#include "core/core.h"

namespace {

// The record applies to a file of this extension.
bool HasSource(const udqn* rec, const char* ext, const GlobalData* G) {
  // The list ends at its first null or empty slot, so an extension stored after a gap is not
  // compared: with "c", "", "h" only "c" can match.
  for (const char* source : rec->sources) {
    if (!source || !*source) break;
    if (G->set->case_sensitive_names ? !strcmp(source, ext) : !strcasecmp(source, ext)) return true;
  }
  return false;
}

// Usable flags run from 1 to kUdqnFlags - 1. An id outside that range reads as clear, so a record
// that requires such a flag is held back, while one that wants it clear passes.
bool FlagSet(int id, const GlobalData* G) { return id > 0 && id < kUdqnFlags && G->udqn_flags[id]; }

// Every flag to check is set and every flag to check clear is clear.
bool FlagsAllow(const udqn* rec, const GlobalData* G) {
  // Both the stored count and the slot count bound the loop, so a count larger than the array
  // cannot read past it. A 0 in a slot names no flag and does not affect the answer.
  for (int k = 0; k < rec->check_count && k < kUdqnFlagSlots; k++) {
    if (rec->check_flags[k] != 0 && !FlagSet(rec->check_flags[k], G)) return false;
  }
  for (int k = 0; k < rec->not_check_count && k < kUdqnFlagSlots; k++) {
    if (rec->not_check_flags[k] != 0 && FlagSet(rec->not_check_flags[k], G)) return false;
  }
  return true;
}

// Ids outside the range FlagSet reads are skipped, so no entry of a record can write beyond
// udqn_flags.
void SetFlags(const int32_t* list, int count, int value, GlobalData* G) {
  for (int k = 0; k < count && k < kUdqnFlagSlots; k++) {
    if (list[k] > 0 && list[k] < kUdqnFlags) G->udqn_flags[list[k]] = value;
  }
}

// The text a record is matched against; null for an unknown context.
const char* Subject(const udqn* rec, const char* line, const GlobalData* G) {
  switch (rec->context) {
    case kUdqnLine: return line;
    case kUdqnCode: return G->line_code;
    case kUdqnComment: return G->line_comments;
    case kUdqnString: return G->line_strings;
    default: return nullptr;
  }
}

// An escaped text cut to at most max characters, never inside an entity.
std::string CutEscaped(std::string text, size_t max) {
  if (text.size() <= max) return text;
  size_t cut = max;
  // The search for '&' starts at the last character kept. With "a&lt;b" and max 3, '&' is at 1 and
  // ';' at 4, past the cut, so the result is "a"; with max 5 the entity fits and is kept whole. An
  // '&' with no ';' after it gives npos, which also counts as past the cut.
  const size_t amp = text.rfind('&', cut - 1);
  if (amp != std::string::npos && text.find(';', amp) >= cut) cut = amp;
  text.resize(cut);
  return text;
}

const char* OrEmpty(const char* s) { return s ? s : ""; }
const char* YesNo(uint32_t v) { return v ? "Yes" : "No"; }

// The current source line without its line end.
std::string CurrentLine(const GlobalData* G) {
  // The length is bounded by the size of the buffer, so a buffer filled to its last byte without a
  // terminator is not read past its end.
  std::string_view line(G->line_buffer, strnlen(G->line_buffer, sizeof G->line_buffer));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

// The value placeholder `which` of a message stands for: the file name, the
// line number, the line, the class, the function.
std::string PlaceholderValue(int which, GlobalData* G) {
  static const char* const kSamples[] = {"ExampleFileName.c", "127", "Some Example Source Code Line;",
                                         "SomeExampleClass", "SomeExampleFunction"};
  // The listing shows records apart from any source line, so fixed samples stand in. Their order
  // has to match the cases below and kPlaceholders, since one index serves all three.
  if (G->set->udqn_show_flag) return kSamples[which];
  switch (which) {
    case 0: return G->file_name;
    case 1: return StrPrintf("%d", G->line_no);
    case 2: return CurrentLine(G);
    // Outside a class or function the value is empty, and ExpandedMessage then drops the
    // placeholder from the text instead of leaving its name there.
    case 3: return G->class_flag ? G->class_name : "";
    default: return G->funcname_flag ? G->func_name : "";
  }
}

// The placeholders, in the order they are tried at a '_' (the order of the
// values of PlaceholderValue).
const char* const kPlaceholders[] = {"_FILE_", "_LINE#_", "_LINE_", "_CLASS_", "_FUNC_"};

// The message with its placeholders replaced and its line end.
std::string ExpandedMessage(const char* message, GlobalData* G) {
  if (!message) return "";
  const bool bold = G->set->html_flag && !G->set->udqn_show_flag;
  std::string out;
  for (const char* p = message; *p;) {
    // A backslash followed by the letter n, two characters in the message, becomes a line break
    // and eleven blanks, the indent UdqnShow also writes before the first line of the formatted
    // message.
    if (*p == '\\' && p[1] == 'n') {
      out += "\n           ";
      p += 2;
      continue;
    }
    bool replaced = false;
    if (*p == '_') {
      for (int k = 0; k < 5; k++) {
        const size_t len = strlen(kPlaceholders[k]);
        if (strncmp(p, kPlaceholders[k], len) != 0) continue;
        const std::string value = PlaceholderValue(k, G);
        // An empty value adds nothing, not even an empty pair of bold tags; the placeholder itself
        // is still consumed below.
        if (!value.empty()) {
          const std::string shown = G->set->udqn_show_flag ? value : ShownText(value, G);
          out += bold ? "<b>" + shown + "</b>" : shown;
        }
        // Scanning resumes in the message after the placeholder, so inserted text is not expanded
        // again: a source line that contains _FILE_ shows up as it stands.
        p += len;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += *p++;
  }
  out += '\n';
  return out;
}

}  // namespace

// ---- Matching ----

const udqn* FindUdqn(int id, const GlobalData* G) {
  // A linear search in list order; if two records share an id, the first one is returned.
  for (const LlistNode* node = G->set->udqn_list.head; node; node = node->next) {
    const auto* rec = static_cast<const udqn*>(node->data);
    if (rec && rec->id == id) return rec;
  }
  return nullptr;
}

// Records are tried in list order, and a match changes the flags at once, so order matters: if one
// record sets flag 5 and a later one checks it, both can match on the same line. The result is 0
// in every case; matches show only through emit_udqn.
int udqn_process(const char* text, int eof, GlobalData* G) {
  if (G->set->udqn_list.count == 0) return 0;
  const char* ext = getExtension(G->file_name.c_str(), G);
  if (!ext) return 0;
  if (!text) text = "";
  for (LlistNode* node = G->set->udqn_list.head; node; node = node->next) {
    auto* rec = static_cast<udqn*>(node->data);
    if (!rec || !rec->active || !HasSource(rec, ext, G)) continue;
    // A record belongs to one kind of call: those with emit_eof run only in the end-of-file call,
    // the others only in the calls for lines.
    if ((rec->emit_eof != 0) != (eof != 0)) continue;
    if (!FlagsAllow(rec, G)) continue;
    const char* subject = Subject(rec, text, G);
    if (!subject) continue;
    if (pcre_match(subject, rec, G) == 0) emit_udqn(rec, text, G);
  }
  return 0;
}

int pcre_match(const char* text, udqn* rec, GlobalData* G) {
  // The offsets are reset first, so a record without a regex or with no match does not keep the
  // position of an earlier line. The -1 returned for a missing regex is non-zero and so counts as
  // no match.
  rec->match_start = -1;
  rec->match_end = -1;
  if (!rec->regex) return -1;
  return UdqnRegexec(rec->regex, text ? text : "", G->set->udqn_eflags, &rec->match_start,
                     &rec->match_end);
}

// ---- What a match does ----

void emit_udqn(udqn* rec, const char* line, GlobalData* G) {
  // Setting comes before clearing, so a flag in both lists ends up clear. Both happen before the
  // silent test: a silent record prints and counts nothing but can still switch other records on
  // or off.
  SetFlags(rec->set_flags, rec->set_count, 1, G);
  SetFlags(rec->clear_flags, rec->clear_count, 0, G);
  if (rec->silent) return;
  rec->hits += 1;
  G->notice_total += 1;
  // With totals on, a notice is not written in full as it is found; it goes through the one-line
  // form, and only when the notice list is asked for.
  if (G->set->notices_flag && !G->set->totals_flag) {
    if (G->set->notice_vs_format || G->set->notice_single_line) {
      emit_udqn_lite(rec, line, G);
    } else if (G->set->html_flag) {
      fprintf(gTVKOUT, "\n    <font color=\"%s\"><b>Notice</b></font> #%d: ",
              HTML_esc(G->set->html_notice_color, true).c_str(), rec->id);
      // The message is escaped before its placeholders are expanded. The other way round, the bold
      // tags that ExpandedMessage puts around the values would be escaped as well.
      if (rec->message) emit_message(HTML_esc(rec->message).c_str(), G);
    } else {
      // Commas are taken out of the message itself, before expansion, so those in an inserted file
      // name or source line remain and CsvLines has to deal with them.
      if (G->set->csv_flag) StripCommas(rec->message);
      const std::string row = StrPrintf("    Notice #%d: ", rec->id) + ExpandedMessage(rec->message, G);
      // In CSV each line of the notice is one field, whatever the file name holds.
      fprintf(gTVKOUT, "\n%s", G->set->csv_flag ? CsvLines(row).c_str() : row.c_str());
    }
  } else if (G->set->notice_list_flag) {
    emit_udqn_lite(rec, line, G);
  }
}

void emit_message(const char* message, GlobalData* G) {
  if (message) fputs(ExpandedMessage(message, G).c_str(), gTVKOUT);
}


// Printing depends on the list and by-file flags, but the notice is recorded at the end either
// way. The formats are tried in a fixed order, so the VS format wins when HTML, CSV or XML is on
// too.
void emit_udqn_lite(udqn* rec, const char* line, GlobalData* G) {
  (void)line;
  if (G->set->notice_list_flag || G->set->notice_by_file_flag) {
    const int id = rec->id;
    const int at = G->line_no;
    if (G->set->notice_vs_format) {
      const std::string out =
          StrPrintf("%s(%d) : Notice #%-4d - %s\n", ShownText(G->file_name, G).c_str(), at, id,
                    ShownText(OrEmpty(rec->summary), G).c_str());
      fputs(PickForm(G, "HXCT") == Form::Csv ? CsvLines(out).c_str() : out.c_str(), gTVKOUT);
    } else if (G->set->html_flag) {
      fprintf(gTVKOUT, "  <font color=\"%s\">Notice</font> <b>#%4d</b>: Line <b>%d</b>, %s\n",
              HTML_esc(G->set->html_notice_color, true).c_str(), id, at,
              CutEscaped(HTML_esc(OrEmpty(rec->summary)), 1023).c_str());
    } else if (G->set->csv_flag) {
      StripCommas(rec->summary);
      fprintf(gTVKOUT, "Notice #,%4d,Line,%d,%s\n", id, at, CsvField(OrEmpty(rec->summary)).c_str());
    } else if (G->set->xml_flag) {
      if (!G->set->totals_no_file_names_flag) {
        StripCommas(rec->summary);
        fprintf(gTVKOUT,
                "<notice>\n<type>%d</type>\n<line>%d</line>\n<description>%s</description>"
                "</notice>\n",
                id, at, xml_encode(OrEmpty(rec->summary), std::string::npos).c_str());
      }
    } else {
      fprintf(gTVKOUT, "  Notice #%4d: Line %d, %s\n", id, at, OrEmpty(rec->summary));
    }
  }
  AddNoticeRecord(G->file_name.c_str(), G->line_no, rec->id, G);
}

// ---- The listing of -xUDQNSHOW ----

void UdqnShow(void* record, GlobalData* G) {
  const auto* rec = static_cast<const udqn*>(record);
  if (!rec) return;
  static const char* const kContexts[] = {"Unknown", "Line", "Code", "Comment", "String"};
  auto shown = [G](const char* s) { return ShownText(OrEmpty(s), G); };
  // Zero slots are skipped and the separator is set only after a number is written, so 3, 0, 7
  // prints as "3, 7". The stored count is not consulted: each non-zero slot is shown.
  auto flags = [](const char* label, const int32_t* list) {
    fputs(label, gTVKOUT);
    const char* sep = "";
    for (int k = 0; k < kUdqnFlagSlots; k++) {
      if (list[k] == 0) continue;
      fprintf(gTVKOUT, "%s%d", sep, list[k]);
      sep = ", ";
    }
    fputs("\n", gTVKOUT);
  };
  fputs("\n  #------------------------------------------------------\n", gTVKOUT);
  fprintf(gTVKOUT, "  UDQN Id      : %d\n", rec->id);
  fprintf(gTVKOUT, "  Active       : %s\n", YesNo(rec->active));
  fputs("  Sources      : ", gTVKOUT);
  for (const char* source : rec->sources) {
    if (source) fprintf(gTVKOUT, "%s ", shown(source).c_str());
  }
  fputs("\n", gTVKOUT);
  // A value of 5 or more is listed as "Unknown" rather than read past the names, whose order has
  // to follow the context constants.
  fprintf(gTVKOUT, "  Context      : %s\n", kContexts[rec->context < 5 ? rec->context : 0]);
  fprintf(gTVKOUT, "  Pattern      : %s\n", shown(rec->pattern).c_str());
  flags("  Set Flags    : ", rec->set_flags);
  flags("  Check Flags  : ", rec->check_flags);
  flags("  !Check Flags : ", rec->not_check_flags);
  flags("  Clear Flags  : ", rec->clear_flags);
  fprintf(gTVKOUT, "  Emit EOF Flag: %s\n", YesNo(rec->emit_eof));
  fprintf(gTVKOUT, "  Silent Flag  : %s\n", YesNo(rec->silent));
  fprintf(gTVKOUT, "  Compile      : %s\n", shown(rec->compile_result).c_str());
  fprintf(gTVKOUT, "  String       : %s\n", shown(rec->test_string).c_str());
  fprintf(gTVKOUT, "  Test         : %s\n", shown(rec->test_result).c_str());
  fprintf(gTVKOUT, "  Count        : %d\n", rec->hits);
  fprintf(gTVKOUT, "  Summary      : %s\n", shown(rec->summary).c_str());
  fprintf(gTVKOUT, "  Message      : %s\n", shown(rec->message).c_str());
  fputs("  Formated     : \n           ", gTVKOUT);
  if (rec->message) emit_message(shown(rec->message).c_str(), G);
  fputs("\n", gTVKOUT);
}

// ---- The quality profile ----

int64_t udqn_active_hits(const GlobalData* G) {
  // The sum is kept in 64 bits, since the 32-bit counts of many records can add up to more than
  // one of them could hold.
  int64_t hits = 0;
  for (const LlistNode* node = G->set->udqn_list.head; node; node = node->next) {
    const auto* rec = static_cast<const udqn*>(node->data);
    if (rec && rec->active) hits += rec->hits;  // a silent notice counts no hits
  }
  return hits;
}

void udqn_profile(int32_t total, GlobalData* G) {
  const Form form = PickForm(G, "HCXT");
  for (const LlistNode* node = G->set->udqn_list.head; node; node = node->next) {
    const auto* rec = static_cast<const udqn*>(node->data);
    if (!rec || !rec->active || rec->silent || rec->hits <= 0) continue;
    // The cast keeps the division in floating point: 5 hits of 40 give 12.50, where integer
    // division would give 0. A total of 0 or less gives 0.0 instead of dividing by it.
    const double percent = total > 0 ? static_cast<double>(rec->hits) / total * 100.0 : 0.0;
    const char* summary = OrEmpty(rec->summary);
    switch (form) {
      case Form::Html:
        fprintf(gTVKOUT,
                "  <b><font color=\"%s\">%-4d</font></b> <b><font color=\"%s\">%6d</font></b>  "
                "<b><font color=\"%s\">%6.2f</font></b>  <b>%s</b>\n",
                HTML_esc(G->set->html_notice_color, true).c_str(), rec->id,
                HTML_esc(G->set->html_function_color, true).c_str(), rec->hits,
                HTML_esc(G->set->html_class_color, true).c_str(), percent,
                CutEscaped(HTML_esc(summary), 255).c_str());
        break;
      case Form::Csv:
        // Without a positive total the CSV, text and XML rows are left out, while the HTML row is
        // still written with a percentage of 0.00.
        if (total > 0) {
          fprintf(gTVKOUT, "%4d,%6d,%6.2f,%s\n", rec->id, rec->hits, percent,
                  CsvField(summary).c_str());
        }
        break;
      case Form::Text:
        if (total > 0) fprintf(gTVKOUT, "  %-4d %6d  %6.2f  %s\n", rec->id, rec->hits, percent, summary);
        break;
      case Form::Xml:
        if (total > 0) {
          fprintf(gTVKOUT,
                  "<notice>\n<type>%d</type>\n<count>%d</count>\n<percent>%.2f</percent>\n"
                  "<description>%s</description>\n</notice>\n",
                  rec->id, rec->hits, percent, xml_encode(summary, std::string::npos).c_str());
        }
        break;
    }
  }
}
