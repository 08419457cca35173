// Per-file and project metric accumulation: the display block and its project
// totals, the per-file reset, and a function's cyclomatic complexity.
#include <cstring>

#include "analysis/analysis.h"

namespace {

// The language record of lang_totals that the current file adds into.
int LanguageGroupOf(const GlobalData* G) {
  if (G->lang_header) return kGroupHeader;
  if (G->lang_c) return kGroupC;
  if (G->lang_cpp) return kGroupCpp;
  if (G->lang_java) return kGroupJava;
  if (G->lang_csharp) return kGroupCSharp;
  return kGroupOther;
}

template <size_t N>
void ClearText(char (&text)[N]) {
  memset(text, 0, N);
}

}  // namespace

void AddTotal(GlobalData* G) {
  DisplayBlock& t = G->totals;
#define TVK_ADD_COUNTER(name) t.name += G->name;
  TVK_DISPLAY_COUNTERS(TVK_ADD_COUNTER)
#undef TVK_ADD_COUNTER
  G->line_total += G->line_no;
  G->char_total += G->char_count;
  t.fp_loc += G->fp_loc;
  t.fp_eloc += G->fp_eloc;
  t.fp_lloc += G->fp_lloc;

  int64_t* row = G->lang_totals[LanguageGroupOf(G)];
  row[kColLoc] += G->loc_count;
  row[kColEloc] += G->loc_count - G->brace_lines - G->paren_lines;
  row[kColLloc] += G->statement_count - G->for_header_count;
  row[kColComments] += G->comment_count;
  row[kColBlanks] += G->blank_count;
  row[kColLines] += G->line_no;
}

void SetTotal(GlobalData* G) {
  const DisplayBlock& t = G->totals;
#define TVK_COPY_COUNTER(name) G->name = t.name;
  TVK_DISPLAY_COUNTERS(TVK_COPY_COUNTER)
#undef TVK_COPY_COUNTER
  G->line_no = I32(G->line_total);
  G->char_count = G->char_total;
  G->fp_loc = t.fp_loc;
  G->fp_eloc = t.fp_eloc;
  G->fp_lloc = t.fp_lloc;
  G->total_files = static_cast<int64_t>(G->c_file_count) + G->cpp_file_count +
                   G->c_header_file_count + G->cpp_header_file_count + G->java_file_count +
                   G->csharp_file_count + G->other_file_count;
}

void ResetState(GlobalData* G) {
  // Function points, skip regions and the line number.
  G->fp_loc = G->fp_eloc = G->fp_lloc = 0.0;
  G->skip_code_flag = G->skip_quality_flag = 0;
  G->line_no = 0;

  // The display block (the file counts by language are not part of it).
#define TVK_CLEAR_COUNTER(name) G->name = 0;
  TVK_DISPLAY_COUNTERS(TVK_CLEAR_COUNTER)
#undef TVK_CLEAR_COUNTER
  G->char_count = 0;

  // The current function.
  G->function_scope = 0;
  ClearFunctionCounters(G);
  G->func_returns = G->func_params_count = G->func_no_params = G->decl_commas = 0;
  G->params_line = G->func_start_comments = G->func_begin_line = G->func_end_line = 0;

  // The file's function summaries and the nested-class stack.
  G->file_cyclo_sum = G->file_cyclo_max = G->file_complexity_max = 0;
  G->file_returns_sum = G->file_params_sum = G->file_params_max = G->file_returns_max = 0;
  G->func_loc_max = G->func_eloc_max = G->func_lloc_max = 0;
  for (int64_t& sum : G->func_sums) sum = 0;
  G->class_start[2] = G->class_start[3] = 0;
  G->class_index = 0;

  // Line classes and the lexical state: a file that ends inside a comment,
  // a string, a character literal or a continued line leaves nothing behind.
  G->fall_through = G->comment_run = G->comment_before_decl = 0;
  G->first_line_flag = 1;
  G->comment_start_line = 0;
  G->comment_text_col = -1;
  G->in_char_literal = G->in_line_comment = G->in_block_comment = G->in_string = 0;
  G->string_continues = 0;
  G->quote_count = 0;
  memset(G->estring, 0, static_cast<size_t>(G->esi));
  G->esi = 0;
  ClearText(G->mname);
  G->annotation_pending = G->attribute_bracket = 0;

  // Class, namespace and declaration state.
  G->class_scope = G->namespace_scope = 0;
  G->namespace_index = 0;
  ClearText(G->namespace_name);
  G->public_methods = G->protected_methods = G->private_methods = 0;
  G->public_attributes = G->protected_attributes = G->private_attributes = 0;
  for (int i = 1; i <= 5; i++) G->class_state[i] = 0;
  G->class_decl_end = G->virtual_in_class = G->virtual_on_line = G->virtual_destructor = 0;
  G->class_name_next_line = 0;
  G->pointer_seen = G->template_pending = G->class_template_flag = 0;
  G->func_template_flag = G->template_beg_flag = G->angle_depth = 0;
  G->instantiate_colon_flag = G->params_continue = G->directive_decl = G->funcname_seen = 0;
  G->namespace_flag = G->namespacebeg_flag = G->using_flag = G->assignment_flag = 0;
  G->friend_flag = G->friend_class_flag = 0;
  G->in_if_condition = G->in_for_condition = G->in_while_condition = 0;
  G->break_seen = G->switch_depth = G->switch_scope = 0;
  G->class_flag = G->macro_before_class_name = G->inline_flag = G->class_beg = 0;
  G->inherit_pending = G->inherit_next_line = G->funcname_flag = 0;
  G->define_flag = G->error_directive = G->region_flag = G->typedef_flag = G->preproc_flag = 0;
  G->enum_state = G->static_block = G->static_block_scope = G->static_brace_next = 0;
  G->struct_flag = G->struct_keyword = G->non_ansi_decl = G->non_ansi_params = 0;
  G->macro_call_flag = 0;
  G->member_event = G->member_const = G->member_delegate = 0;
  G->notice22_kind = G->notice22_line = G->notice22_paren = G->notice22_line_start = 0;
  G->key_string_found = 0;

  // Member access: private until a label says otherwise.
  G->access_public = 0;
  G->access_protected = 0;
  G->access_private = 1;

  // The registry sets the language flags of the next file.
  G->lang_c = G->lang_cpp = G->lang_java = G->lang_csharp = G->lang_header = G->lang_other = 0;

  ClearText(G->func_template);
  ClearText(G->class_inherit);
  ClearText(G->class_template);
  ClearText(G->template_buffer);
  ClearText(G->class_name);
  ClearText(G->func_name);
  ClearText(G->func_params);

  memset(G->udqn_flags, 0, sizeof G->udqn_flags);

  // The per-file records of the keyword, function and class areas and of the
  // literals, directives and construct heads.
  static_cast<KeywordState&>(*G) = KeywordState{};
  static_cast<FunctionState&>(*G) = FunctionState{};
  static_cast<ClassState&>(*G) = ClassState{};
  G->lex = LexicalState{};
}

int GetCycloComplexity(GlobalData* G) {
  int64_t sum = 0;
  if (G->cc_for) sum += G->local_for;
  if (G->cc_case) sum += G->local_case;
  if (G->cc_switch) sum += G->local_switch;
  if (G->cc_function_call) sum += 1;
  if (G->cc_if) sum += G->local_if;
  if (G->cc_else) sum += G->local_else;
  if (G->cc_question) sum += G->local_question;
  if (G->cc_goto) sum += G->local_goto;
  if (G->cc_or) sum += G->local_or;
  if (G->cc_and) sum += G->local_and;
  if (G->cc_while) sum += G->local_while;
  return I32(sum);
}
