// The settings of a run: the switches, the configuration, the language
// registry and the notice settings. Start-up fills them (through the owning
// context's `setup`); from the file list on nobody changes them, and every
// context, the workers' included, reads the one record through its const
// `set`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/llist.h"

constexpr int kLineBufferSize = 2048;   // one piece of a source line and its terminator
constexpr int kNoticeSlots = 59;        // notices 1 to 58, slot 0 unused
constexpr int kMaxUlpi = 1024;          // language-record slots
constexpr int kUlpiExtensions = 81;     // extension slots of one language record
constexpr int kStackDepth = 32;         // nested class, namespace and switch stacks
constexpr int kRepCfgFields = 80;       // report field settings
constexpr int kUdqnFlags = 2000;        // flag states of the user-defined notices
constexpr int kLanguageGroups = 6;      // header, C, C++, Java, C#, other
constexpr int kBraceMarks = 256;        // brace depths whose braces function recognition marks

// Bounds of the sizes that shape the code listing and the tab conversion,
// from the switches and the configuration alike: no width reaches zero, no
// margin or page grows the output without end.
constexpr int kMinLineLength = 20;      // printed line length, at least
constexpr int kMaxListingSize = 4096;   // printed line length, top margin, page length, at most
constexpr int kMaxLeftMargin = 43;      // left margin blanks, at most
constexpr int kMaxTabWidth = 64;        // blanks for one tab, at most

// One language record of the registry.
struct Ulpi {
  int32_t id;
  char name[40];
  std::array<std::string, kUlpiExtensions> extensions;  // empty = unused slot
  int32_t extension_count;
};

// One report field setting.
struct RepCfg {
  uint32_t on;
  uint32_t plus;
};

struct Settings {
  // ---- Run switches ----
  int debug_flag;
  int diffdebug_flag;
  int class_methods_flag;
  int argc;
  char** argv;
  int sort_descend_flag;

  // ---- Language registry ----
  std::array<Ulpi*, kMaxUlpi> ulpi;
  int ulpi_last;

  // ---- User-defined notices ----
  std::string udqn_file;
  int udqn_cflags;
  int udqn_eflags;
  Llist udqn_list;
  int udqn_show_flag;

  // ---- Skip tokens ----
  std::string skip_code_begin;
  std::string skip_code_end;
  std::string skip_quality_begin;
  std::string skip_quality_end;
  int skip_tokens_flag;

  // ---- Listing layout ----
  std::string page_header;
  int line_length;
  int page_length;
  int left_margin;
  int top_margin;
  int no_page_breaks;
  int title_flag;

  // ---- Report banner, progress, configuration version ----
  std::string report_header_text;
  std::string report_header_html;
  int report_header_flag;
  // The key "Show progress indicator" as read: the progress of a differential
  // extraction follows it alone (progress_flag also follows -O).
  int show_progress;
  int progress_interval;
  int validate_extensions;
  std::string cfg_version;  // at most 40 characters
  int user_cfg_flag;
  int detailed_progress;
  int show_file_date_size;
  int wrap_names_flag;
  int reorder_notice_line;
  int relative_html_links;
  int case_sensitive_names;
  int pattern_filter_flag;
  int exclude_dirs_flag;

  // ---- Thresholds ----
  int tab_width;
  float min_file_blank_pct;
  float min_file_comment_pct;
  float min_file_whitespace_pct;
  float min_function_whitespace_pct;
  float min_function_comment_pct;
  float min_function_blank_pct;
  float min_class_comment_pct;
  int max_function_eloc;
  int max_function_name_length;
  int max_line_length;
  int max_class_methods;
  int max_cyclomatic;
  int max_interface_complexity;
  int max_return_points;
  int max_scope_depth;
  int max_inheritance_depth;
  int max_derived_children;
  int min_function_loc_content;
  int min_class_loc_content;
  int min_function_lloc;
  int default_in_case_break;
  int goto_as_return;
  int ignore_public_event;
  int ignore_public_const;
  int ignore_public_delegate;
  int zero_literal_flag;
  std::string key_string;
  int key_string_flag;

  // ---- Differential settings ----
  int ignore_diff_white_space;
  int ignore_diff_blank_lines;
  int removed_as_modified;
  int max_lcs_lines;
  int show_equal_lines;
  int show_removed_lines;
  int show_added_lines;
  int relative_work_files;
  int work_seconds_per_hour;
  int work_hours_per_shift;
  int work_shifts_per_day;
  int work_days_per_week;
  int work_hours_per_man_day;
  int work_hours_per_man_week;
  int work_hours_per_man_month;
  int work_hours_per_man_year;

  // ---- Start-up ----
  // The switches ask for an XML or HTML report (known before they are read).
  int markup_report_flag;

  // ---- Run texts ----
  std::string command_line;  // at most 4,095 characters
  std::string base_dir;
  std::string start_dir;
  std::string prog_name;
  std::string list_file_name;

  // ---- Paths ----
  std::string work_file_name;
  std::string work_file_path;
  std::string new_work_dir;
  std::string old_work_dir;
  std::string allowed_extensions;
  std::string c_extensions;
  std::string c_header_extensions;
  std::string cpp_extensions;
  std::string cpp_header_extensions;
  std::string java_extensions;
  std::string csharp_extensions;
  std::string other_extensions;
  std::string excluded_dirs;
  std::string pattern_filter;
  std::string output_file;
  std::string csv_cfg_file;
  std::string xsl_file;

  // ---- Output formats and run modes ----
  int html_flag, csv_flag, csv_mode, csv_file_lines, csv_function_lines, xml_flag;
  int report_flag, totals_flag, summary_flag, function_flag, function_forced_flag;
  int class_analysis_flag, complexity_flag, cyclo_detail_flag, function_points_flag;
  int notices_flag, notice_list_flag, notice_vs_format, notice_single_line, notice_by_file_flag;
  int verbose_flag, print_flag, progress_flag, output_file_flag, alloc_flag, benchmark_flag;
  int macro_flag, tree_flag, estimate_flag, list_functions_flag, list_files_flag;
  int decharacter_flag, detab_flag, unix_lines_flag, dos_lines_flag, deterministic_flag;
  int extract_flag, extract_strings_flag, extract_comments_flag, comment_doc_flag;
  int template_id_flag, syntax_pause_flag, xsl_flag, diff_mode_flag;
  int list_input_flag, recursive_flag, no_recursion_flag, sort_files_flag;
  int files_given_flag, file_args;
  int jobs = 1;  // the threads the run may use
  int c_headers_as_cpp;
  int cc_for, cc_case, cc_switch, cc_function_call, cc_if, cc_else, cc_question, cc_goto;
  int cc_or, cc_and, cc_while;

  // ---- Version and colours ----
  std::string program_version;
  std::string html_tvk_color, html_date_color, html_text_color, html_vlink_color;
  std::string html_link_color, html_alink_color, html_background_color, html_error_color;
  std::string html_line_color, html_old_file_color, html_new_file_color;
  std::string html_file_name_color, html_function_color, html_parameter_color;
  std::string html_template_color, html_macro_color, html_class_color;
  std::string html_inheritance_color, html_struct_color, html_notice_color;
  std::string html_header_color, html_new_code_color, html_removed_code_color;
  std::string html_modified_code_color, html_equal_code_color, html_total_color;
  std::string html_inheritance_depth_color, html_inheritance_child_color;

  // ---- Configuration file paths and environment ----
  std::string cfg_file;
  std::string macro_file;
  std::string workdiff_cfg_file;
  const char* SYSTEMPATH;
  std::string PROGPATH;
  std::string TVKHOME;
  std::string TVKCFGHOME;

  // ---- Notice switches ----
  int notice_enable[kNoticeSlots];

  // ---- Sort keys and total-mode flags ----
  int sort_key, sort_flag;
  int totals_all_flag, totals_functions_flag, totals_file_details_flag;
  int totals_classes_flag, totals_interfaces_flag, totals_namespaces_flag;
  int totals_tree_only_flag, totals_profile_flag, totals_notice_summary_flag;
  int totals_summary_flag, totals_no_file_names_flag, totals_summaries_only_flag;
  int totals_language_flag, totals_verbose_flag, totals_work_flag;
  int work_create_flag, code_diff_flag, dif_deterministic_flag;
  int skip_equal_flag, skip_removed_flag, skip_modified_flag, skip_new_flag;
  int work_glossary_flag, work_basis_flag, work_verbose_flag, work_productivity_flag;

  // ---- Report field tables and late settings ----
  RepCfg csv_fields[kRepCfgFields];
  RepCfg diff_fields[kRepCfgFields];
  int fp_per_loc[kLanguageGroups][3];
  int no_config_flag, no_command_flag, no_header_flag, show_diff_details_flag;

  // ---- Limits ----
  // Bytes one line-comparison table may take; a larger table is refused.
  int64_t lcs_memory_cap = int64_t{1} << 30;
};
