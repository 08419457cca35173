// Per-file and project metric accumulation: the display block and its project
// totals, the per-file reset, and a function's cyclomatic complexity.
#include <cstring>

#include "analysis/analysis.h"

namespace {

// The language record of lang_totals that the current file adds into.
int LanguageGroupOf(const GlobalData* G) { return G->lang->group; }

}  // namespace

void AddTotal(GlobalData* G) {
  DisplayBlock& t = G->run->totals;
#define TVK_ADD_COUNTER(name) t.name += G->name;
  TVK_DISPLAY_COUNTERS(TVK_ADD_COUNTER)
#undef TVK_ADD_COUNTER
  G->run->line_total += G->line_no;
  G->run->char_total += G->char_count;
  t.fp_loc += G->fp_loc;
  t.fp_eloc += G->fp_eloc;
  t.fp_lloc += G->fp_lloc;

  int64_t* row = G->run->lang_totals[LanguageGroupOf(G)];
  row[kColLoc] += G->loc_count;
  row[kColEloc] += G->loc_count - G->brace_lines - G->paren_lines;
  row[kColLloc] += G->statement_count - G->for_header_count;
  row[kColComments] += G->comment_count;
  row[kColBlanks] += G->blank_count;
  row[kColLines] += G->line_no;
}

void SetTotal(GlobalData* G) {
  const DisplayBlock& t = G->run->totals;
#define TVK_COPY_COUNTER(name) G->name = t.name;
  TVK_DISPLAY_COUNTERS(TVK_COPY_COUNTER)
#undef TVK_COPY_COUNTER
  G->line_no = I32(G->run->line_total);
  G->char_count = G->run->char_total;
  G->fp_loc = t.fp_loc;
  G->fp_eloc = t.fp_eloc;
  G->fp_lloc = t.fp_lloc;
  G->run->total_files = static_cast<int64_t>(G->run->c_file_count) + G->run->cpp_file_count +
                   G->run->c_header_file_count + G->run->cpp_header_file_count + G->run->java_file_count +
                   G->run->csharp_file_count + G->run->other_file_count;
}

void ResetState(GlobalData* G) {
  // Every per-file field, the display block and the areas' records included,
  // takes its initial value; the language flags are set again by the
  // registry for the next file.
  static_cast<DisplayBlock&>(*G) = DisplayBlock{};
  static_cast<KeywordState&>(*G) = KeywordState{};
  static_cast<FunctionState&>(*G) = FunctionState{};
  static_cast<ClassState&>(*G) = ClassState{};
  static_cast<FileFields&>(*G) = FileFields{};
  FileTexts& texts = *G;
  memset(&texts, 0, sizeof texts);
}

int GetCycloComplexity(const GlobalData* G) {
  int64_t sum = 0;
  if (G->set->cc_for) sum += G->local_for;
  if (G->set->cc_case) sum += G->local_case;
  if (G->set->cc_switch) sum += G->local_switch;
  if (G->set->cc_function_call) sum += 1;
  if (G->set->cc_if) sum += G->local_if;
  if (G->set->cc_else) sum += G->local_else;
  if (G->set->cc_question) sum += G->local_question;
  if (G->set->cc_goto) sum += G->local_goto;
  if (G->set->cc_or) sum += G->local_or;
  if (G->set->cc_and) sum += G->local_and;
  if (G->set->cc_while) sum += G->local_while;
  return I32(sum);
}
