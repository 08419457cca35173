// Configuration: defaults, the template, the reader's value kinds and bounds,
// the version rule, user configuration files and hostile input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/config_keys.h"
#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::Capture;
using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

// Gives the text ShowCfg would write for the present state. Other tests use it as the expected
// content of a file written by LoadCfg, so it has to be called after the load: the text holds
// cfg_version, cfg_file, macro_file and start_dir as well as the settings.
std::string Template(GlobalData* G) {
  return Capture([&](FILE* f) { ShowCfg(f, G); });
}

// Splits at line feeds and drops them, keeping empty lines because the layout test looks at the
// line before a comment. "a\n\nb\n" gives "a", "", "b": a line feed at the end opens no further
// line, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    // Without this a last line lacking its line feed would be lost. The end is set to the text
    // size, so start becomes size + 1 and the loop stops.
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

// The key of a template setting line, or "" for comment and empty lines.
std::string KeyOf(const std::string& line) {
  // Only a '#' in the first column marks a comment here, which matches how the template writes its
  // comments.
  if (line.empty() || line[0] == '#') return "";
  // The first colon ends the key, so a colon inside a value, such as one in a path, does not shift
  // it. The blanks that pad the key up to its colon are then taken off: "Tab   : 2" gives "Tab".
  size_t colon = line.find(':');
  if (colon == std::string::npos) return "";
  std::string key = line.substr(0, colon);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// The table also has rows of two kinds that yield no "key: value" line in the template. Loops that
// compare keys or reach for a field through k.field must leave them out first.
bool IsKeyRow(const CfgKey& k) {
  return k.kind != CfgKind::kTemplateText && k.kind != CfgKind::kLocation;
}

// Reads a configuration text into a context that has every default.
GPtr LoadText(const std::string& text, const std::function<void(GlobalData*)>& before = {}) {
  // The order matters: defaults first, then the path, then the caller's changes, then the file and
  // the load. The file's lines are therefore laid over whatever the caller planted, and an unread
  // setting still shows the default or the planted value.
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->cfg_file = dir.File("tvk.cfg");
  // Lets a case plant a value unlike the default, so that "kept as it was" can be told from "set
  // back to the default". An empty function tests false and is skipped, which is why the cases can
  // pass {}.
  if (before) before(G.get());
  // A current version line keeps the file as written.
  WriteFile(G->setup->cfg_file, "TVK CFG Version: 7.75\n" + text);
  // EXPECT_EQ rather than ASSERT_EQ: a fatal assertion returns from its function without a value
  // and so does not compile in one that returns a GPtr.
  EXPECT_EQ(LoadCfg(G.get()), 1);
  return G;
}

// ---- Defaults ----

TEST(ConfigDefaults, EverySettingHasItsDefault) {
  GPtr G = NewDefaultG();
  EXPECT_EQ(gTVKOUT, stdout);
  EXPECT_EQ(gTVKIN, stdin);
  EXPECT_EQ(G->setup->program_version, "7.75");
  EXPECT_EQ(G->setup->page_header, "TVK Code Listing");
  EXPECT_EQ(G->setup->allowed_extensions, "c,cc,cpp,cxx,C,CC,h,hh,H,hxx,java,jav,cs");
  EXPECT_EQ(G->first_line_flag, 1);
  EXPECT_EQ(G->setup->ulpi_last, -1);
  EXPECT_EQ(G->ulpi_current, -1);
  EXPECT_EQ(G->setup->sort_key, 0);
  EXPECT_EQ(G->run->list_file, nullptr);
  // With a null buffer and size 0 the C library allocates the string, so it must be freed here.
  // start_dir is a string and is compared by content, which holds as long as the working directory
  // does not change after the defaults are set.
  char* cwd = getcwd(nullptr, 0);
  EXPECT_EQ(G->setup->start_dir, cwd);
  free(cwd);
  // No version is known until a load has run. Tests that print the template without a load set
  // this field themselves when the version line matters.
  EXPECT_EQ(G->setup->cfg_version, "");

  // The values are copied when the table is built, so the table has to follow NewDefaultG, and
  // later changes to the context would not show in it. A new integer setting needs a row of its
  // own here, as nothing derives the list from the key table.
  struct IntCase {
    const char* name;
    int value;
    int want;
  } ints[] = {
      {"validate_extensions", G->setup->validate_extensions, 1},
      {"case_sensitive_names", G->setup->case_sensitive_names, 0},
      {"pattern_filter_flag", G->setup->pattern_filter_flag, 0},
      {"exclude_dirs_flag", G->setup->exclude_dirs_flag, 0},
      {"skip_tokens_flag", G->setup->skip_tokens_flag, 0},
      {"report_header_flag", G->setup->report_header_flag, 0},
      {"user_cfg_flag", G->setup->user_cfg_flag, 0},
      {"show_progress", G->setup->show_progress, 0},
      {"progress_flag", G->setup->progress_flag, 0},
      {"detailed_progress", G->setup->detailed_progress, 0},
      {"progress_interval", G->setup->progress_interval, 10},
      {"show_file_date_size", G->setup->show_file_date_size, 1},
      {"wrap_names_flag", G->setup->wrap_names_flag, 1},
      {"reorder_notice_line", G->setup->reorder_notice_line, 0},
      {"relative_html_links", G->setup->relative_html_links, 1},
      {"cc_function_call", G->setup->cc_function_call, 1},
      {"cc_while", G->setup->cc_while, 1},
      {"cc_for", G->setup->cc_for, 1},
      {"cc_switch", G->setup->cc_switch, 0},
      {"cc_case", G->setup->cc_case, 1},
      {"cc_if", G->setup->cc_if, 1},
      {"cc_else", G->setup->cc_else, 0},
      {"cc_question", G->setup->cc_question, 1},
      {"cc_goto", G->setup->cc_goto, 1},
      {"cc_or", G->setup->cc_or, 1},
      {"cc_and", G->setup->cc_and, 1},
      {"max_line_length", G->setup->max_line_length, 80},
      {"max_function_name_length", G->setup->max_function_name_length, 32},
      {"default_in_case_break", G->setup->default_in_case_break, 0},
      {"max_return_points", G->setup->max_return_points, 1},
      {"goto_as_return", G->setup->goto_as_return, 1},
      {"max_cyclomatic", G->setup->max_cyclomatic, 10},
      {"max_interface_complexity", G->setup->max_interface_complexity, 6},
      {"ignore_public_event", G->setup->ignore_public_event, 1},
      {"ignore_public_const", G->setup->ignore_public_const, 1},
      {"ignore_public_delegate", G->setup->ignore_public_delegate, 1},
      {"max_class_methods", G->setup->max_class_methods, 100},
      {"max_inheritance_depth", G->setup->max_inheritance_depth, 4},
      {"max_derived_children", G->setup->max_derived_children, 10},
      {"zero_literal_flag", G->setup->zero_literal_flag, 0},
      {"max_scope_depth", G->setup->max_scope_depth, 7},
      {"min_function_loc_content", G->setup->min_function_loc_content, 0},
      {"min_class_loc_content", G->setup->min_class_loc_content, 0},
      {"max_function_eloc", G->setup->max_function_eloc, 200},
      {"min_function_lloc", G->setup->min_function_lloc, 0},
      {"tab_width", G->setup->tab_width, 2},
      {"key_string_flag", G->setup->key_string_flag, 0},
      {"ignore_diff_blank_lines", G->setup->ignore_diff_blank_lines, 1},
      {"ignore_diff_white_space", G->setup->ignore_diff_white_space, 1},
      {"max_lcs_lines", G->setup->max_lcs_lines, 7000},
      {"removed_as_modified", G->setup->removed_as_modified, 0},
      {"show_equal_lines", G->setup->show_equal_lines, 0},
      {"show_removed_lines", G->setup->show_removed_lines, 0},
      {"show_added_lines", G->setup->show_added_lines, 0},
      {"relative_work_files", G->setup->relative_work_files, 1},
      {"work_seconds_per_hour", G->setup->work_seconds_per_hour, 3600},
      {"work_hours_per_shift", G->setup->work_hours_per_shift, 8},
      {"work_shifts_per_day", G->setup->work_shifts_per_day, 1},
      {"work_days_per_week", G->setup->work_days_per_week, 5},
      {"work_hours_per_man_day", G->setup->work_hours_per_man_day, 8},
      {"work_hours_per_man_week", G->setup->work_hours_per_man_week, 40},
      {"work_hours_per_man_month", G->setup->work_hours_per_man_month, 160},
      {"work_hours_per_man_year", G->setup->work_hours_per_man_year, 1960},
      {"line_length", G->setup->line_length, 80},
      {"page_length", G->setup->page_length, 55},
      {"left_margin", G->setup->left_margin, 5},
      {"top_margin", G->setup->top_margin, 1},
      {"no_page_breaks", G->setup->no_page_breaks, 1},
  };
  // The name is added because the failing expression reads "c.value" for every row and would not
  // tell which setting is wrong.
  for (const IntCase& c : ints) EXPECT_EQ(c.value, c.want) << c.name;

  // These seven percentages share one default. EXPECT_FLOAT_EQ allows a few units in the last
  // place, so the check does not hang on exact float equality.
  for (float pct : {G->setup->min_function_whitespace_pct, G->setup->min_function_comment_pct,
                    G->setup->min_class_comment_pct, G->setup->min_function_blank_pct,
                    G->setup->min_file_whitespace_pct, G->setup->min_file_comment_pct, G->setup->min_file_blank_pct}) {
    EXPECT_FLOAT_EQ(pct, 10.0f);
  }

  // Notices are numbered from 1, so slot 0 is not checked. A number in the set has count 1 and
  // must be off, the others must be on: 21 expects 0, 22 expects 1. Number 25 is checked as well,
  // although the template has no key line for it.
  const std::set<int> off = {21, 46, 47, 51, 52, 53, 54, 57, 58};
  for (int n = 1; n <= 58; n++) EXPECT_EQ(G->setup->notice_enable[n], off.count(n) ? 0 : 1) << n;

  // One expected value per language group, and the three columns of a group start out equal. The
  // array is sized by kLanguageGroups: with fewer groups the list no longer compiles, while an
  // added group would be expected to hold 0 until its value is entered here.
  const int fp[kLanguageGroups] = {0, 128, 53, 53, 53, 0};
  for (int row = 0; row < kLanguageGroups; row++) {
    for (int col = 0; col < 3; col++) EXPECT_EQ(G->setup->fp_per_loc[row][col], fp[row]);
  }

  // The value is held by reference, so the context must outlive the table. Comparing it with the
  // plain C string compares the characters, not the addresses.
  struct TextCase {
    const std::string& value;
    const char* want;
  } texts[] = {
      {G->setup->c_extensions, "c"},
      {G->setup->c_header_extensions, "h"},
      {G->setup->cpp_extensions, "cc,cpp,cxx,CC"},
      {G->setup->cpp_header_extensions, "h,hh,H,hxx,hpp"},
      {G->setup->csharp_extensions, "cs"},
      {G->setup->java_extensions, "java"},
      {G->setup->other_extensions, ""},
      {G->setup->excluded_dirs, "sccs,cvs,rcs,svn"},
      {G->setup->work_file_path, ""},
      {G->setup->pattern_filter, ""},
      {G->setup->key_string, ""},
      {G->setup->udqn_file, ""},
      {G->setup->report_header_text, ""},
      {G->setup->report_header_html, ""},
      {G->setup->skip_code_begin, "TVK_IGNORE_BEGIN"},
      {G->setup->skip_code_end, "TVK_IGNORE_END"},
      {G->setup->skip_quality_begin, "TVK_IGNORE_QUALITY_BEGIN"},
      {G->setup->skip_quality_end, "TVK_IGNORE_QUALITY_END"},
      {G->setup->html_tvk_color, "#0000FF"},
      {G->setup->html_date_color, "#0000FF"},
      {G->setup->html_text_color, "#000000"},
      {G->setup->html_vlink_color, "#660099"},
      {G->setup->html_link_color, "#0000EE"},
      {G->setup->html_alink_color, "#CCCCCC"},
      {G->setup->html_background_color, "#F8F8F8"},
      {G->setup->html_error_color, "#FF0000"},
      {G->setup->html_line_color, "#003399"},
      {G->setup->html_old_file_color, "#CC0033"},
      {G->setup->html_new_file_color, "#336666"},
      {G->setup->html_file_name_color, "#0000FF"},
      {G->setup->html_function_color, "#0000FF"},
      {G->setup->html_parameter_color, "#006600"},
      {G->setup->html_template_color, "#006699"},
      {G->setup->html_macro_color, "#33CCFF"},
      {G->setup->html_class_color, "#663300"},
      {G->setup->html_inheritance_color, "#FF3300"},
      {G->setup->html_struct_color, "#990000"},
      {G->setup->html_notice_color, "#CC0000"},
      {G->setup->html_header_color, "#993300"},
      {G->setup->html_new_code_color, "#3366CC"},
      {G->setup->html_removed_code_color, "#FF0000"},
      {G->setup->html_modified_code_color, "#993300"},
      {G->setup->html_equal_code_color, "#00CC00"},
      {G->setup->html_total_color, "#993300"},
      {G->setup->html_inheritance_depth_color, "#333300"},
      {G->setup->html_inheritance_child_color, "#CC6600"},
  };
  for (const TextCase& c : texts) EXPECT_EQ(c.value, c.want);
}

// Runs InitGlobals a second time on a context already in use. One flag, one counter and one
// setting with a default other than zero are changed first, so the test shows both the clearing to
// 0 and the return to 80, which clearing alone would not give.
TEST(ConfigDefaults, InitGlobalsClearsEverythingElse) {
  GPtr G = NewDefaultG();
  G->setup->html_flag = 1;
  G->loc_count = 5;
  G->setup->max_line_length = 3;
  InitGlobals(G.get());
  EXPECT_EQ(G->setup->html_flag, 0);
  EXPECT_EQ(G->loc_count, 0);
  EXPECT_EQ(G->setup->max_line_length, 80);
}

// ---- The template ----

TEST(ConfigTemplate, KeysOfTheTemplateAreTheTablesWrittenKeys) {
  GPtr G = NewDefaultG();
  // A multiset keeps repeats. With a plain set a key printed twice by the template would look the
  // same as one printed once.
  std::multiset<std::string> in_template;
  for (const std::string& line : Lines(Template(G.get()))) {
    std::string key = KeyOf(line);
    if (!key.empty()) in_template.insert(key);
  }
  std::multiset<std::string> in_table;
  for (const CfgKey& k : CfgTable()) {
    // A row counts when it stands for a setting and carries the written flag. Rows the reader
    // knows but the template omits lack that flag and are tested by name further down.
    if (IsKeyRow(k) && (k.flags & kCfgWritten)) in_table.insert(k.text);
  }
  // Equality in both directions: a key printed without a table row fails, and so does a row marked
  // as written that the template leaves out. The next check compares the count with that of a
  // plain set, which is smaller as soon as one key appears twice.
  EXPECT_EQ(in_template, in_table);
  EXPECT_EQ(in_template.size(), std::set<std::string>(in_template.begin(), in_template.end()).size());
  // Every written key is read back, except the one colour the reader does not know.
  for (const std::string& key : in_template) {
    // Two booleans are compared, so the lookup must fail for that one name and succeed for the
    // others. Making the reader accept the colour would fail here and must go with changes to the
    // round trip test, which relies on the same exception.
    EXPECT_EQ(FindCfgKey(key) == nullptr, key == "HTML Inheritance Color") << key;
  }
  // Read but never written.
  for (const char* key : {"html alink color", "quality notice 25",
                          "allowable source code extensions",
                          "force use of linear lookahead algorithm",
                          "Use LLA for files > LCS file size",
                          "include cyclo complexity in work files"}) {
    // The reader still accepts these keys in a user's file. As a rewrite by LoadCfg consists of
    // the template's text, a line with such a key does not survive it under that name.
    EXPECT_NE(FindCfgKey(key), nullptr) << key;
    EXPECT_EQ(in_template.count(key), 0u) << key;
  }
}

TEST(ConfigTemplate, LayoutOfLinesOrderAndQuirks) {
  GPtr G = NewDefaultG();
  // These fields are printed in the head of the template. Fixed texts make the expected output the
  // same on every machine, where start_dir would otherwise be the current directory and
  // cfg_version would be empty because no load has run.
  G->setup->cfg_version = "7.75";
  G->setup->start_dir = "/start";
  G->setup->cfg_file = "/home/tvk.cfg";
  G->setup->macro_file = "/home/tvk_macro.cfg";
  const std::string text = Template(G.get());
  const std::vector<std::string> lines = Lines(text);

  const std::string head =
      "# Tavrosk\n"
      "# Configuration Data File\n"
      "\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\nTVK CFG Version: 7.75\n"
                      "\n"
                      "# Current Working Dir.: /start\n"
                      "# Located Config. File: /home/tvk.cfg\n"
                      "# Located Macro File  : /home/tvk_macro.cfg\n"
                      "\n"
                      "# The following is the current configuration data\n"
                      "\n" +
                      std::string(68, '#') +
                      "\n# TVK Operational Configuration ####################################\n"
                      "\n"
                      "# Company Specific Header\n"),
            std::string::npos);
  // Compares the very end of the text, so anything printed after the closing line fails. The file
  // name in that line is fixed and does not follow cfg_file.
  const std::string tail = std::string(68, '#') + "\n# end of tvk.cfg\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Key lines: padded to 40, the cyclomatic terms to 48.
  for (const std::string& line : lines) {
    std::string key = KeyOf(line);
    // The version line is exempt: it is written as "TVK CFG Version: 7.75", with no padding before
    // the colon.
    if (key.empty() || key == "TVK CFG Version") continue;
    // rfind with position 0 is a starts-with test. The terms need the wider column because
    // "Include 'function call' in cyclomatic complexity" alone takes 48 characters. The 40 of the
    // other lines is the length of "Progress status interval number of files", so a longer key
    // would break the alignment.
    const bool term = key.rfind("Include '", 0) == 0;  // the cyclomatic complexity terms
    size_t width = term ? 48 : 40;
    // Fatal on purpose: substr throws when its start lies beyond the end of the line. The 2 covers
    // the colon and the blank, which are there even when the value is empty.
    ASSERT_GE(line.size(), width + 2) << line;
    EXPECT_EQ(line.substr(width, 2), ": ") << line;
  }
  EXPECT_NE(text.find("\nProgress status interval number of files: 10\n"), std::string::npos);
  EXPECT_NE(text.find("\nInclude 'function call' in cyclomatic complexity: Yes\n"
                      "Include 'while' in cyclomatic complexity        : Yes\n"),
            std::string::npos);
  // An empty value still leaves the blank after the colon, so this line ends in a space before its
  // line feed. An editor that strips trailing blanks from this expectation would break it.
  EXPECT_NE(text.find("\nReport Header HTML Line                 : \n\n"), std::string::npos);
  // Decimals are printed with two places and a trailing blank, unlike integers, which end right
  // after the last digit.
  EXPECT_NE(text.find("\nMinimum Function Comment Line Percent   : 10.00 \n"), std::string::npos);
  // The field says the opposite of the key: no_page_breaks is 1 by default, so the answer printed
  // for page breaks is No. The reader turns it round again, and both sides have to stay in step.
  EXPECT_NE(text.find("\nPage breaks in code print format        : No\n"), std::string::npos);
  EXPECT_NE(text.find("\nHTML Class Color                        : #663300\n"
                      "HTML Inheritance Color                  : #FF3300\n"
                      "HTML Struct Color                       : #990000\n"),
            std::string::npos);
  // The search is for the lower-case word. This colour can be set from a file but the template
  // does not show it.
  EXPECT_EQ(text.find("alink"), std::string::npos);
  EXPECT_NE(text.find("Use default in case/break comparison    : No\n"
                      "Quality Notice 14                       : Yes\n"),
            std::string::npos);
  EXPECT_NE(text.find("Minimum File Whitespace Percent         : 10.00 \n"
                      "A TAB is equivalent to n space          : 2\n"),
            std::string::npos);
  EXPECT_NE(text.find("Quality Notice 27                       : Yes\n"
                      "Maximum functional return points        : 1\n"
                      "Count goto as a function return point   : Yes\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n# TVK Quality Notices Miscellaneous ####################################\n"
                      "\n"
                      "# Quality Notice No. 25\n"
                      "# Deprecated in Version 6.70\n"
                      "# See settings under language extensions.\n"
                      "\n" +
                      std::string(68, '#') + "\n# Code Listing Report Configuration "),
            std::string::npos);
  // This rule has 69 signs where the other ones tested here have 68. The expectation is byte for
  // byte, so tidying the template to one width fails here.
  EXPECT_NE(text.find("\n\n" + std::string(69, '#') +
                      "\n# Function point conversion factors for LOC metrics\n#\n"
                      "Header File Function Points per LOC     : 0\n"),
            std::string::npos);

  // The notices in their irregular groups; each opened by its comment line.
  const std::vector<int> order = {1,  2,  21, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                  15, 22, 23, 24, 26, 27, 28, 29, 49, 30, 32, 33, 34, 35, 36,
                                  37, 38, 39, 40, 41, 42, 43, 44, 45, 50, 55, 56, 16, 17, 18,
                                  48, 31, 46, 51, 52, 53, 54, 19, 20, 47, 57, 58};
  // The expected list has 57 entries: the numbers 1 to 58 without 25, which has a comment but no
  // key line. Collecting the numbers in the order printed and comparing whole vectors catches a
  // missing, repeated or moved notice in one check.
  std::vector<int> seen;
  std::vector<std::string> titles;
  for (size_t i = 0; i < lines.size(); i++) {
    // 15 is the length of "Quality Notice ", so atoi starts at the number and stops at the blank
    // or colon after it. The comment lines about notices begin with '#' and do not match.
    if (lines[i].rfind("Quality Notice ", 0) == 0) seen.push_back(atoi(lines[i].c_str() + 15));
    if (lines[i].rfind("# Quality Notice No. ", 0) == 0) {
      EXPECT_EQ(lines[i - 1], "") << lines[i];
    }
    if (lines[i].rfind("# TVK Quality Notices ", 0) == 0) titles.push_back(lines[i]);
  }
  EXPECT_EQ(seen, order);
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "# TVK Quality Notices Configuration ################################",
                        "# TVK Quality Notices For Code Style ###################################",
                        "# TVK Quality Notices For Stability and Maintainability ################",
                        "# TVK Quality Notices for Functional/Struct and Class Content ##########",
                        "# TVK Quality Notices for File Content #",
                        "# TVK Quality Notices Miscellaneous ####################################",
                    }));
}

// HTML output is meant for the page a user looks at, while the configuration file must stay
// readable by LoadCfg. The values hold '<', '>', '&' and a quote so that escaping in the page and
// its absence in the file both show.
TEST(ConfigTemplate, HtmlFormOnlyOnTheReportStream) {
  GPtr G = NewDefaultG();
  G->setup->html_flag = 1;
  G->setup->report_header_html = "<b>Acme & Co</b>";
  G->setup->html_class_color = "red\"x";
  std::string page = Template(G.get());
  const std::string head = "<html><header><title>\"TVK Configuration\"</title></header><body><pre># Tavrosk\n";
  EXPECT_EQ(page.substr(0, head.size()), head);
  const std::string foot = "# end of tvk.cfg\n</pre></body></html>";
  EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
  EXPECT_NE(page.find("\nHTML TVK Color                          : "
                      "<font color=\"#0000FF\">#0000FF</font>\n"),
            std::string::npos);
  // The same value is written twice with different escaping. Inside the attribute a bare quote
  // would end the attribute, so it becomes &quot;, while in the text between the tags it may stand
  // as it is.
  EXPECT_NE(page.find("<font color=\"red&quot;x\">red\"x</font>"), std::string::npos);
  EXPECT_NE(page.find("Report Header HTML Line                 : &lt;b&gt;Acme &amp; Co&lt;/b&gt;\n"),
            std::string::npos);

  // The file written by an HTML run is plain, and reads back the same values.
  TempDir dir;
  G->setup->cfg_file = dir.File("tvk.cfg");
  // The file does not exist yet, so this load creates it from the values set above, with html_flag
  // still 1. The checks that follow show the flag has no effect on what goes into the file.
  ASSERT_EQ(LoadCfg(G.get()), 1);
  std::string file = ReadFile(G->setup->cfg_file);
  EXPECT_EQ(file.find("<html>"), std::string::npos);
  EXPECT_EQ(file.find("<font"), std::string::npos);
  EXPECT_NE(file.find("Report Header HTML Line                 : <b>Acme & Co</b>\n"), std::string::npos);
  // With the flag off, Template gives the plain form. Equality then shows that the markup-like
  // header and colour came back from the file unchanged, as the created file is read before the
  // final text is compared.
  G->setup->html_flag = 0;
  EXPECT_EQ(file, Template(G.get()));
}

// ---- Reading back what the template writes ----

// Gives every written key a value unlike its default.
void SetDistinctValues(GlobalData* G) {
  // Counts the written keys, not the table rows. Numbers and texts below are built from it, so two
  // keys whose fields were mixed up hold different values. The third written key, if a text, gets
  // "v3_value".
  int i = 0;
  for (const CfgKey& k : CfgTable()) {
    if (!IsKeyRow(k) || !(k.flags & kCfgWritten)) continue;
    i++;
    const std::string text = StrPrintf("v%d_value", i);
    switch (k.kind) {
      case CfgKind::kYesNo:
      case CfgKind::kYesNoInverted: {
        // Yes/No settings can hold only two values, so flipping the default is the most that can
        // be done. It shows that a line was read, not that it went to the right field.
        int* p = CfgIntRef(G, k.field);
        *p = !*p;
        break;
      }
      // Plain integers start above 1000, well past small lower bounds. Capped ones would be cut to
      // their bound and fail to read back, hence the value one below it: 63 for a tab bound of 64.
      case CfgKind::kInt:
        // A size with an upper bound gets a value just within it.
        *CfgIntRef(G, k.field) = (k.flags & kCfgCapped) ? k.most - 1 : 1000 + i;
        break;
      // A quarter is exact in binary floating point and has two decimal places, so a value such as
      // 12.25 passes through the template's two-place output without rounding.
      case CfgKind::kDec:
        *CfgFloatRef(G, k.field) = static_cast<float>(i) + 0.25f;
        break;
      // The reader cuts a colour after 20 characters and these texts stay far below that.
      case CfgKind::kColour:
        *CfgStringRef(G, k.field) = StrPrintf("#C%d", i);
        break;
      // A list with a comma, and without leading dots, since the reader removes them: ".c" would
      // come back as "c".
      case CfgKind::kExtensions:
        *CfgStringRef(G, k.field) = StrPrintf("e%d,x", i);
        break;
      // A path with a directory is kept as given. A bare name would be joined to the configuration
      // directory if one were set, and a value of one character is not taken as a name.
      case CfgKind::kUdqnFile:
        *CfgStringRef(G, k.field) = StrPrintf("/q/%s.cfg", text.c_str());
        break;
      // Has to be the program's own version. Any other text would make the load rewrite the file,
      // and the later check that it was left alone would fail.
      case CfgKind::kVersion:
        *CfgStringRef(G, k.field) = "7.75";
        break;
      // These texts begin with a letter because the reader refuses one that starts with a dash,
      // such as "-draft-".
      default:
        *CfgStringRef(G, k.field) = text;
        break;
    }
  }
}

TEST(ConfigRead, EveryWrittenKeyReadsBackToItsValue) {
  TempDir dir;
  GPtr want = NewDefaultG();
  SetDistinctValues(want.get());
  // The path is set before the template is made, because the file's own location is printed in it.
  // The second context uses the same path, so the two templates can be equal at the end.
  want->setup->cfg_file = dir.File("tvk.cfg");
  WriteFile(want->setup->cfg_file, Template(want.get()));

  GPtr got = NewDefaultG();
  got->setup->cfg_file = want->setup->cfg_file;
  ASSERT_EQ(LoadCfg(got.get()), 1);
  GPtr defaults = NewDefaultG();
  int checked = 0;
  for (const CfgKey& k : CfgTable()) {
    if (!IsKeyRow(k) || !(k.flags & kCfgWritten)) continue;
    // A key the reader does not know keeps its default.
    GlobalData* expect_from = (k.flags & kCfgRead) ? want.get() : defaults.get();
    // The three lookups return null when the field is of another type, so they also serve as the
    // type test: the branch that applies to a row is the one whose lookup finds it.
    if (int* p = CfgIntRef(got.get(), k.field)) {
      EXPECT_EQ(*p, *CfgIntRef(expect_from, k.field)) << k.text;
    }
    if (float* p = CfgFloatRef(got.get(), k.field)) {
      EXPECT_FLOAT_EQ(*p, *CfgFloatRef(expect_from, k.field)) << k.text;
    }
    if (std::string* p = CfgStringRef(got.get(), k.field)) {
      EXPECT_EQ(*p, *CfgStringRef(expect_from, k.field)) << k.text;
    }
    checked++;
  }
  // Guards against a loop that passes because it compared next to nothing, for instance after a
  // change of the flags or of IsKeyRow.
  EXPECT_GT(checked, 190);
  // Set by the reader as a side effect of a non-empty "TVK KEY String", so comparing the fields of
  // the rows does not cover it.
  EXPECT_EQ(got->setup->key_string_flag, 1);
  // The file was current, so it was left alone, and both print the same template.
  EXPECT_EQ(ReadFile(want->setup->cfg_file), Template(want.get()));
  // The inheritance colour is written but not read back, so it is the one setting still at its
  // default. Copying it over lets the rest be compared as whole texts.
  got->setup->html_inheritance_color = want->setup->html_inheritance_color;
  EXPECT_EQ(Template(got.get()), Template(want.get()));
}

// ---- Value kinds and bounds ----

struct KindCase {
  // The text that follows the version line LoadText adds. As a C string it cannot hold a NUL byte;
  // the test with binary data calls LoadText directly.
  const char* file;
  // Planted values, or empty when the defaults will do.
  std::function<void(GlobalData*)> before;
  // Run on the context after the load. It holds the expectations itself, so a case can check
  // several fields.
  std::function<void(GlobalData*)> check;
};

// Out-of-range numbers are treated in three ways, depending on the key. Some leave the default, as
// a scope depth of 0 ends at 7. Some go to the lower bound, as a line length of 7 becomes 20 and a
// progress interval of 0 becomes 1. The listing sizes and the tab width are also cut at the top,
// so a tab of 2147483647 becomes 64.
TEST(ConfigRead, KindsBoundsAndLineForms) {
  // The low 32 bits are kept as a signed number before bounds apply. 4294967297 is 2^32 + 1 and
  // gives 1; 2147483648 gives INT32_MIN; a number too large for 64 bits ends with all low bits
  // set, -1. Hence 4294967286 counts as -10 and leaves the children limit at 10. "-5" and "+7" do
  // not start with a digit and change nothing.
  const std::vector<KindCase> cases = {
      // Integers: a digit first; trailing text ignored; 32-bit modulo 2^32.
      {"Maximum Line Length: 120abc\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, 120); }},
      {"Maximum Line Length: -5\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, 80); }},
      {"Maximum Line Length: abc\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, 80); }},
      {"Maximum Line Length: +7\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, 80); }},
      {"Maximum Line Length: 4294967297\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, 1); }},
      {"Maximum Line Length: 2147483648\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, INT32_MIN); }},
      {"Maximum Line Length: 99999999999999999999999\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_line_length, -1); }},
      // Bounds on the stored 32-bit value.
      {"Maximum number of methods per class: 4294967295\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_class_methods, 100); }},
      {"Maximum depth of inheritance tree: 2147483648\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_inheritance_depth, 4); }},
      {"Maximum number of derived child classes: 4294967286\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_derived_children, 10); }},
      {"Maximum depth of scope: 0\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_scope_depth, 7); }},
      {"Maximum depth of scope: 3\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->max_scope_depth, 3); }},
      {"Progress status interval number of files: 0\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->progress_interval, 1); }},
      {"Min. Function LOC for content analysis: 3000000000\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->min_function_loc_content, 0); }},
      {"Min. Class/Struct LOC content analysis: 12\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->min_class_loc_content, 12); }},
      {"Maximum Function eLOC: 4294967295\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_function_eloc, 200); }},
      {"Minimum Function lLOC: 4294967295\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->min_function_lloc, 0); }},
      {"C File Function Points per eLOC: 0\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->fp_per_loc[kGroupC][1], 0); }},
      {"Work Hours per Man Year: 2000\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->work_hours_per_man_year, 2000); }},
      // The sizes of the listing and the tab conversion: within their bounds,
      // a larger value is taken as the bound.
      {"Printed Line Length: 2147483647\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->line_length, 4096); }},
      {"Printed Line Length: 4096\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->line_length, 4096); }},
      {"Printed Line Length: 4294967295\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->line_length, 20); }},
      {"Printed Line Length: 7\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->line_length, 20); }},
      {"Printed Left Margin: 2147483647\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->left_margin, 43); }},
      {"Printed Left Margin: 43\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->left_margin, 43); }},
      {"Printed Left Margin: 4294967295\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->left_margin, 0); }},
      {"Printed Top Margin: 2147483647\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->top_margin, 4096); }},
      {"Printed Top Margin: 4294967295\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->top_margin, 0); }},
      {"Printed Page Length: 2147483647\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->page_length, 4096); }},
      {"Printed Page Length: 60\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->page_length, 60); }},
      {"A TAB is equivalent to n space: 2147483647\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->tab_width, 64); }},
      {"A TAB is equivalent to n space: 8\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->tab_width, 8); }},
      // Decimals.
      {"Minimum Function Comment Line Percent: 12.5\n", {},
       [](GlobalData* G) { EXPECT_FLOAT_EQ(G->setup->min_function_comment_pct, 12.5f); }},
      {"Minimum Function Comment Line Percent: 7.25xyz\n", {},
       [](GlobalData* G) { EXPECT_FLOAT_EQ(G->setup->min_function_comment_pct, 7.25f); }},
      {"Minimum Function Comment Line Percent: -3\n", {},
       [](GlobalData* G) { EXPECT_FLOAT_EQ(G->setup->min_function_comment_pct, 10.0f); }},
      {"Minimum File Blank Line Percent: .5\n", {},
       [](GlobalData* G) { EXPECT_FLOAT_EQ(G->setup->min_file_blank_pct, 10.0f); }},
      // Yes/No: only 'n' or 'N' first means No; empty means Yes.
      {"Quality Notice 21: off\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[21], 1); }},
      {"Quality Notice 21:\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[21], 1); }},
      {"Quality Notice 3: no\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[3], 0); }},
      {"Quality Notice 3: Nope\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[3], 0); }},
      {"Page breaks in code print format: Yes\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->no_page_breaks, 0); }},
      {"Page breaks in code print format: no\n", [](GlobalData* G) { G->setup->no_page_breaks = 0; },
       [](GlobalData* G) { EXPECT_EQ(G->setup->no_page_breaks, 1); }},
      {"Treat C headers as C++: No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[25], 0); }},
      {"quality notice 25: No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[25], 0); }},
      // Keys: any letter case, blanks around the colon; an indented key never matches.
      {"quality notice 7: No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 0); }},
      {"QUALITY NOTICE 7 \t :  no\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 0); }},
      {"qUaLiTy NoTiCe 7\t:\tNo\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 0); }},
      {" Quality Notice 7: No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 1); }},
      {"# Quality Notice 7: No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 1); }},
      {"Quality Notice 7 No\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 1); }},
      {"Quality Notice 7: No\nQuality Notice 7: Yes\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 1); }},
      // A last line without a line end is used.
      {"Quality Notice 7: No", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->notice_enable[7], 0); }},
      // Texts: an empty value never clears; the special keys take it.
      {"Pattern Filter:\n", [](GlobalData* G) { G->setup->pattern_filter = "keep"; },
       [](GlobalData* G) { EXPECT_EQ(G->setup->pattern_filter, "keep"); }},
      {"Pattern Filter:   gen/,tmp  \n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->pattern_filter, "gen/,tmp"); }},
      {"TVK KEY String:\n", {},
       [](GlobalData* G) {
         // An empty text must not switch the flag on. The flag follows the text: it becomes 1 when
         // there is something to use, as the next case shows.
         EXPECT_EQ(G->setup->key_string, "");
         EXPECT_EQ(G->setup->key_string_flag, 0);
       }},
      {"TVK KEY String: (c) Acme\n", {},
       [](GlobalData* G) {
         // A text may begin with a parenthesis or a digit, as "2nd Draft" does below; a leading
         // dash is what makes the reader refuse it.
         EXPECT_EQ(G->setup->key_string, "(c) Acme");
         EXPECT_EQ(G->setup->key_string_flag, 1);
       }},
      {"Local directory names not processed:\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->excluded_dirs, ""); }},
      {"allowable source code extensions:\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->allowed_extensions, ""); }},
      {"allowable source code extensions: c,zz\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->allowed_extensions, "c,zz"); }},
      {"Work file location path:\n", [](GlobalData* G) { G->setup->work_file_path = "old"; },
       [](GlobalData* G) { EXPECT_EQ(G->setup->work_file_path, ""); }},
      {"Work file location path: C:\\work:dir\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->work_file_path, "C:\\work:dir"); }},
      {"Printed Page Header: -draft-\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->page_header, "TVK Code Listing"); }},
      {"Printed Page Header: 2nd Draft\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->page_header, "2nd Draft"); }},
      {"C File Extensions: .c\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->c_extensions, "c"); }},
      {"C File Extensions: c,ec\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->c_extensions, "c,ec"); }},
      {"Other File Extensions: txt\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->other_extensions, "txt"); }},
      // Colours.
      {"HTML TVK Color: red\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->html_tvk_color, "red"); }},
      {"HTML TVK Color: -red\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->html_tvk_color, "#0000FF"); }},
      {"HTML TVK Color: #0123456789ABCDEF0123456789\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->html_tvk_color, "#0123456789ABCDEF012"); }},
      {"HTML Inheritance Color: #000000\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->html_inheritance_color, "#FF3300"); }},
      {"html ALINK color: #123456\n", {}, [](GlobalData* G) { EXPECT_EQ(G->setup->html_alink_color, "#123456"); }},
      // CR LF line ends: every value loses its carriage return.
      {"Pattern Filter: abc\r\nQuality Notice 21:\r\nReport Header Text Line:\r\n"
       "Work file location path:\r\nMaximum Line Length: 90\r\n",
       [](GlobalData* G) {
         // Both fields start with a text because their keys treat an empty value differently: the
         // path is cleared by it and the header line keeps what it had. From empty defaults the
         // two outcomes would look alike.
         G->setup->work_file_path = "old";
         G->setup->report_header_text = "keep";
       },
       [](GlobalData* G) {
         EXPECT_EQ(G->setup->pattern_filter, "abc");
         // Notice 21 is off by default, so 1 shows that the line was read and its value, empty
         // once the carriage return is gone, taken as Yes.
         EXPECT_EQ(G->setup->notice_enable[21], 1);
         EXPECT_EQ(G->setup->report_header_text, "keep");
         // A carriage return left in place would show here as a path of one character instead of
         // an empty one.
         EXPECT_EQ(G->setup->work_file_path, "");
         EXPECT_EQ(G->setup->max_line_length, 90);
       }},
      // Inert keys change nothing.
      {"force use of linear lookahead algorithm: Yes\nUse LLA for files > LCS file size: 5\n", {},
       [](GlobalData* G) { EXPECT_EQ(G->setup->max_lcs_lines, 7000); }},
  };
  for (const KindCase& c : cases) {
    // Labels failures, including those raised inside LoadText, with the text of the case that was
    // running.
    SCOPED_TRACE(c.file);
    // Each case starts from a new context, so a default found afterwards shows that the line was
    // refused and nothing carries over from the case before.
    GPtr G = LoadText(c.file, c.before);
    c.check(G.get());
  }
}

// The result depends on two inputs. A value shorter than two characters is no name: without a
// directory the earlier path stays, with one the name tvk_udqn.cfg is used. A bare name is put
// behind the directory, so "/cfg/" and "rules.udqn" give "/cfg/rules.udqn", while
// "/abs/rules.udqn" is kept.
TEST(ConfigRead, UserDefinedNoticeFileAndTheConfigurationDirectory) {
  struct Case {
    // Ends in a slash where it is set, because the directory and the name are joined without
    // adding one.
    const char* cfg_home;
    const char* value;
    const char* want;
  } cases[] = {
      {"", "", "earlier"},
      {"", "x", "earlier"},
      {"", "rules.udqn", "rules.udqn"},
      {"", "dir/rules.udqn", "dir/rules.udqn"},
      {"/cfg/", "", "/cfg/tvk_udqn.cfg"},
      {"/cfg/", "x", "/cfg/tvk_udqn.cfg"},
      {"/cfg/", "rules.udqn", "/cfg/rules.udqn"},
      {"/cfg/", "/abs/rules.udqn", "/abs/rules.udqn"},
      {"/", "rules.udqn", "rules.udqn"},  // a one-character directory is not set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cfg_home) + " | " + c.value);
    GPtr G = LoadText(std::string("TVK user defined quality notice file: ") + c.value + "\n",
                      [&](GlobalData* G) {
                        // Set before the load, since the path is put together while the line is
                        // being read.
                        G->setup->TVKCFGHOME = c.cfg_home;
                        // A path already present, which tells "left alone" from "cleared" in the
                        // first two cases.
                        G->setup->udqn_file = "earlier";
                      });
    EXPECT_EQ(G->setup->udqn_file, c.want);
  }
}

TEST(ConfigRead, DeprecatedKeyWritesItsNoticeEachTime) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->cfg_file = dir.File("tvk.cfg");
  WriteFile(G->setup->cfg_file,
            "TVK CFG Version: 7.75\n"
            "include cyclo complexity in work files: Yes\n"
            "INCLUDE CYCLO COMPLEXITY IN WORK FILES: No\n");
  // The notice goes to the report stream, so the load runs inside the capture.
  std::string out = CaptureReport([&] { LoadCfg(G.get()); });
  const std::string notice =
      "Notice: Using \"include cyclo complexity in work files\"\n"
      "        in tvk.cfg is deprecated.  Use the tvk_workdiff.cfg\n"
      "        file to define the elements of the baseline metrics\n"
      "        differential report\n\n";
  // Two lines give two notices: the second key is in capitals but is recognised, and the notice
  // quotes the lower-case name both times. Equality of the whole output also shows that the load
  // reports nothing else for a current file.
  EXPECT_EQ(out, notice + notice);
}

TEST(ConfigRead, LongLinesAreReadInPiecesOf2047) {
  // The rest of a long line is a line of its own.
  std::string padding = "# " + std::string(2045, 'x');
  // "# " and 2045 letters make exactly 2047 characters, so the first piece ends just before the
  // key. The key then starts a piece of its own and is no longer part of the comment.
  GPtr G = LoadText(padding + "Quality Notice 7: No\n");
  // The notice is on by default, so 0 can only come from the second piece.
  EXPECT_EQ(G->setup->notice_enable[7], 0);
  // A text value is cut where the piece ends.
  const std::string key = "TVK Code Skip Start Token: ";
  // The key with its colon and blank takes 27 characters, which leaves 2020 for the value. The
  // other 980 letters form a second piece without a colon, which sets nothing.
  G = LoadText(key + std::string(3000, 'y') + "\n");
  EXPECT_EQ(G->setup->skip_code_begin, std::string(2047 - key.size(), 'y'));
}

// ---- Creation and the version rule ----

TEST(ConfigFile, MissingFileIsCreatedFromTheDefaultsAndThenLeftAlone) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->cfg_file = dir.File("tvk.cfg");
  // Printed in the head of the template, so the contexts compared below must share it.
  G->setup->macro_file = dir.File("tvk_macro.cfg");
  ASSERT_EQ(LoadCfg(G.get()), 1);
  // The context must carry the version after creation, because the file was written with it and
  // the next line compares the two texts.
  EXPECT_EQ(G->setup->cfg_version, "7.75");
  const std::string created = ReadFile(G->setup->cfg_file);
  EXPECT_EQ(created, Template(G.get()));
  EXPECT_NE(created.find("\nTVK CFG Version: 7.75\n"), std::string::npos);
  // The settings are the defaults.
  GPtr defaults = NewDefaultG();
  // The two paths and the version are the parts of the template that the load or this test has
  // changed. Copying them to untouched defaults leaves the settings as the only possible
  // difference.
  defaults->setup->cfg_file = G->setup->cfg_file;
  defaults->setup->macro_file = G->setup->macro_file;
  defaults->setup->cfg_version = "7.75";
  EXPECT_EQ(Template(defaults.get()), created);

  // A second run leaves the file byte for byte as it was.
  GPtr again = NewDefaultG();
  again->setup->cfg_file = G->setup->cfg_file;
  again->setup->macro_file = G->setup->macro_file;
  ASSERT_EQ(LoadCfg(again.get()), 1);
  EXPECT_EQ(ReadFile(G->setup->cfg_file), created);
  // A current file keeps the user's own lines.
  WriteFile(G->setup->cfg_file, created + "# my note\n");
  // The added line is a marker: a rewrite would replace the file with the template's text and drop
  // it.
  ASSERT_EQ(LoadCfg(again.get()), 1);
  EXPECT_EQ(ReadFile(G->setup->cfg_file), created + "# my note\n");
}

// A configuration file of the program that exists but cannot be read (here
// one its owner may write but not read) is left as it is, byte for byte, and
// the run keeps its settings; only a missing file is created.
TEST(ConfigFile, AnExistingFileThatCannotBeReadIsNeverRewritten) {
  struct Case {
    const char* name;
    // Receives the path as an argument because the routines take it from different places: three
    // from a field of the setup, LoadReportCfg as a parameter.
    std::function<void(GlobalData*, const std::string&)> load;
  } cases[] = {
      {"tvk.cfg",
       [](GlobalData* G, const std::string& path) {
         G->setup->cfg_file = path;
         LoadCfg(G);
       }},
      {"tvk_macro.cfg",
       [](GlobalData* G, const std::string& path) {
         G->setup->macro_file = path;
         LoadMacros(G);
       }},
      {"tvk_workdiff.cfg",
       [](GlobalData* G, const std::string& path) {
         LoadReportCfg(path.c_str(), G->setup->diff_fields, G);
       }},
      {"fields.csv",
       [](GlobalData* G, const std::string& path) {
         G->setup->csv_cfg_file = path;
         CaptureReport([&] { CreateCSVCfg(G->setup->csv_fields, G); });
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.File(c.name);
    WriteFile(path, "kept\n");
    // The statement runs in a child process, so giving up root there does not affect the tests
    // that follow. Exit code 0 means the routine returned normally; 3 and 4 mean the setup of the
    // case failed and tell nothing about the routine.
    EXPECT_EXIT(
        {
          // Root reads any file: the load runs as an unprivileged user that
          // owns the file.
          if (geteuid() == 0) {
            // The order counts. Changing the directory and the owner needs root and comes first,
            // and the group is changed before the user because that is no longer allowed
            // afterwards. The directory is opened to everyone so that the new user could replace
            // the file, which makes its survival meaningful.
            if (chmod(dir.path().c_str(), 0777) != 0 || chown(path.c_str(), 65534, 65534) != 0 ||
                setgid(65534) != 0 || setuid(65534) != 0) {
              // _exit ends the child at once, without destructors or exit handlers, so objects
              // copied from the parent, the temporary directory among them, are not cleaned up by
              // the child.
              _exit(3);
            }
          }
          if (chmod(path.c_str(), 0200) != 0) _exit(4);
          GPtr G = NewDefaultG();
          G->setup->macro_file = dir.File("m.cfg");
          c.load(G.get(), path);
          _exit(0);
        },
        testing::ExitedWithCode(0), "")
        << c.name;
    // The mode set by the child is on disk and outlasts it. Without read permission the parent
    // could not compare the content when it does not run as root.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadFile(path), "kept\n") << c.name;
  }
}

TEST(ConfigFile, CreatedFileNamesTheNoticeFileOfTheConfigurationDirectory) {
  // The created template is read back before it is written again.
  TempDir dir;
  GPtr G = NewDefaultG();
  // The slash is part of the setting, as the name is joined to it directly.
  G->setup->TVKCFGHOME = dir.path() + "/";
  G->setup->cfg_file = dir.File("tvk.cfg");
  ASSERT_EQ(LoadCfg(G.get()), 1);
  // Step by step: the path is empty by default, so the first text has an empty value; reading that
  // with a directory set gives the full path, and the second writing puts it into the file.
  // Writing once would leave the line empty.
  EXPECT_EQ(G->setup->udqn_file, dir.path() + "/tvk_udqn.cfg");
  EXPECT_NE(ReadFile(G->setup->cfg_file).find("TVK user defined quality notice file    : " + dir.path() +
                                       "/tvk_udqn.cfg\n"),
            std::string::npos);
  // Reading that file again keeps the path.
  GPtr again = NewDefaultG();
  again->setup->TVKCFGHOME = G->setup->TVKCFGHOME;
  again->setup->cfg_file = G->setup->cfg_file;
  ASSERT_EQ(LoadCfg(again.get()), 1);
  // The path read back contains a directory, so it is not put behind the configuration directory a
  // second time.
  EXPECT_EQ(again->setup->udqn_file, G->setup->udqn_file);
}

TEST(ConfigFile, OtherOrMissingVersionIsRewrittenWithTheValuesRead) {
  // An older version, no version line, and a version that starts with a dash. In each case a new
  // context does not arrive at "7.75", so the file counts as out of date.
  for (const char* version_line : {"TVK CFG Version: 7.74\n", "", "TVK CFG Version: -1\n"}) {
    SCOPED_TRACE(version_line);
    TempDir dir;
    GPtr G = NewDefaultG();
    G->setup->cfg_file = dir.File("tvk.cfg");
    // Holds two settings that must survive the rewrite, and a note and an unknown key that must
    // not.
    WriteFile(G->setup->cfg_file, std::string(version_line) +
                               "# my note\nQuality Notice 3: No\nMaximum Line Length: 120\n"
                               "Obsolete Key: 1\n");
    // A rewrite is still a success: the result is 1, as for a current file.
    ASSERT_EQ(LoadCfg(G.get()), 1);
    EXPECT_EQ(G->setup->notice_enable[3], 0);
    EXPECT_EQ(G->setup->max_line_length, 120);
    EXPECT_EQ(G->setup->cfg_version, "7.75");
    const std::string file = ReadFile(G->setup->cfg_file);
    // The new file is the template of the values just read, not the old text with a new version
    // line. That is why user comments and unknown keys are gone while the two settings stay.
    EXPECT_EQ(file, Template(G.get()));
    EXPECT_NE(file.find("\nTVK CFG Version: 7.75\n"), std::string::npos);
    EXPECT_NE(file.find("\nQuality Notice 3                        : No\n"), std::string::npos);
    EXPECT_NE(file.find("\nMaximum Line Length                     : 120\n"), std::string::npos);
    EXPECT_EQ(file.find("my note"), std::string::npos);
    EXPECT_EQ(file.find("Obsolete"), std::string::npos);
  }
}

TEST(ConfigFile, VersionMatchesIgnoringCase) {
  TempDir dir;
  GPtr G = NewDefaultG();
  // A letter is added because a version of digits alone could not show whether case matters.
  G->setup->program_version = "7.75b";
  G->setup->cfg_file = dir.File("tvk.cfg");
  const std::string text = "tvk cfg VERSION: 7.75B\nQuality Notice 3: No\n";
  WriteFile(G->setup->cfg_file, text);
  ASSERT_EQ(LoadCfg(G.get()), 1);
  // Unchanged bytes, down to the odd spelling of the key, show that the version was accepted. A
  // rewrite would have put the template's own spelling in its place.
  EXPECT_EQ(ReadFile(G->setup->cfg_file), text);
  EXPECT_EQ(G->setup->notice_enable[3], 0);
}

TEST(ConfigFile, UserConfigurationFile) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->cfg_file = dir.File("tvk.cfg");
  // Loads the main file first, as a run with an extra file would. It also leaves the version 7.75
  // in the context, whereas the same kind of file loaded into a new context is rewritten for lack
  // of a version line.
  ASSERT_EQ(LoadCfg(G.get()), 1);

  // No version line: applied over the settings, the file left alone.
  const std::string user = "Maximum Line Length: 100\nQuality Notice 9: No\n";
  G->setup->cfg_file = dir.File("user.cfg");
  WriteFile(G->setup->cfg_file, user);
  G->setup->max_cyclomatic = 15;  // as a switch given before it would
  ASSERT_EQ(LoadCfg(G.get()), 1);
  EXPECT_EQ(G->setup->max_line_length, 100);
  EXPECT_EQ(G->setup->notice_enable[9], 0);
  // The user file does not mention this setting, so the load must not set it back to the default
  // 10.
  EXPECT_EQ(G->setup->max_cyclomatic, 15);
  EXPECT_EQ(ReadFile(G->setup->cfg_file), user);

  // Another version: rewritten with the complete current settings.
  WriteFile(G->setup->cfg_file, "TVK CFG Version: 7.70\nQuality Notice 10: No\n");
  // The version line of this file replaces the one remembered from the main file, and as 7.70
  // differs from the program's, the rewrite follows.
  ASSERT_EQ(LoadCfg(G.get()), 1);
  const std::string file = ReadFile(G->setup->cfg_file);
  EXPECT_EQ(file, Template(G.get()));
  // The values come from different places: 15 was set directly, notice 10 comes from this file,
  // and 100 from the earlier user file. A rewrite that started from the defaults would lose the
  // first and the last. This key is exactly 40 characters long, so no blank stands before its
  // colon.
  EXPECT_NE(file.find("\nMaximum functional cyclomatic complexity: 15\n"), std::string::npos);
  EXPECT_NE(file.find("\nQuality Notice 10                       : No\n"), std::string::npos);
  EXPECT_NE(file.find("\nMaximum Line Length                     : 100\n"), std::string::npos);
}

TEST(ConfigFile, UnusableLocations) {
  TempDir dir;
  // Missing and not creatable: 0, the defaults stand.
  GPtr G = NewDefaultG();
  // The parent directories do not exist and the load does not make them, so the file can be
  // neither read nor created.
  G->setup->cfg_file = dir.File("no/such/dir/tvk.cfg");
  EXPECT_EQ(LoadCfg(G.get()), 0);
  EXPECT_EQ(G->setup->max_line_length, 80);
  G->setup->cfg_file = "";
  EXPECT_EQ(LoadCfg(G.get()), 0);
  // A directory, FIFO or device in its place is no configuration file: 0,
  // the defaults stand, nothing is rewritten or created, no hang.
  G->setup->cfg_file = dir.path();
  EXPECT_EQ(LoadCfg(G.get()), 0);
  EXPECT_EQ(G->setup->max_line_length, 80);
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so the load must
  // recognise it without such an open. /dev/zero would deliver bytes without end and without a
  // line feed.
  const std::string fifo = dir.File("fifo.cfg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    G->setup->cfg_file = path;
    EXPECT_EQ(LoadCfg(G.get()), 0) << path;
    EXPECT_EQ(G->setup->max_line_length, 80) << path;
  }
  struct stat st;
  // The type is checked to make sure the load did not put a regular file in its place. lstat looks
  // at the name itself and would not follow a link.
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ---- Hostile input ----

TEST(ConfigHostile, BinaryGarbage) {
  // A fixed seed, and a generator whose sequence the standard defines, give the same 4 MiB of
  // noise in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string text(4 << 20, '\0');
  // The cast keeps the low 8 bits, so NUL bytes, line feeds and bytes above 127 all occur.
  for (char& c : text) c = static_cast<char>(rng());
  // Plenty of colons, NUL bytes and key fragments among the noise.
  for (size_t i = 0; i < text.size(); i += 97) text[i] = ':';
  // The fragment is exactly 20 characters, so the text keeps its size. It is put in after the
  // colons so that they cannot damage it, and its own line feeds make the key start a line
  // whatever noise comes before.
  for (size_t i = 50; i + 20 < text.size(); i += 4099) text.replace(i, 20, "\nQuality Notice 7:N\n");
  GPtr G = LoadText(text);
  // LoadText has already checked that the load returned 1. The value 0 differs from the default,
  // so valid lines were still found among the noise.
  EXPECT_EQ(G->setup->notice_enable[7], 0);
}

TEST(ConfigHostile, VeryLongLines) {
  std::string text;
  for (int i = 0; i < 1000; i++) {
    // Each line has 10018 characters: a key of 16 with its blank, 10000 letters and ":x". It is
    // read as four pieces of 2047 and one of 1830. The last piece has a colon, so it looks like a
    // setting, but its key is a run of letters that is unknown.
    text += "Pattern Filter: " + std::string(10000, static_cast<char>('a' + i % 26)) + ":x\n";
  }
  text += "Maximum Line Length: 99\n";
  GPtr G = LoadText(text);
  // The short line at the end is read properly only if the reader finds the start of a line again
  // after 1000 cut ones.
  EXPECT_EQ(G->setup->max_line_length, 99);
  // The value is what fits in the first piece, 2047 - 16 = 2031 characters. Later pieces are not
  // appended to it.
  EXPECT_EQ(G->setup->pattern_filter.size(), 2047u - strlen("Pattern Filter: "));
}

TEST(ConfigHostile, HundredThousandKeys) {
  // LoadText puts a version line in front as well, so the file has two equal ones, which does no
  // harm.
  std::string text = "TVK CFG Version: 7.75\n";
  for (int i = 0; i < 100000; i++) {
    // The keys run through 1 to 58 again and again while the values alternate, No for even i and
    // Yes for odd i.
    text += "Quality Notice " + std::to_string(1 + i % 58) + ": " + (i % 2 ? "Yes" : "No") + "\n";
    text += "Unknown Key Number " + std::to_string(i) + ": x\n";
  }
  text += "Maximum Line Length: 77\n";
  GPtr G = LoadText(text);
  EXPECT_EQ(G->setup->max_line_length, 77);
  // Each notice takes the value of its last line.
  for (int n = 1; n <= 58; n++) {
    // Finds the last line that named this notice by the same formula that built the text. For
    // notice 1 that is i = 99992, which is even, so No and 0; for notice 8 it is i = 99999, which
    // is odd, so Yes and 1.
    int last = -1;
    for (int i = 0; i < 100000; i++) {
      if (1 + i % 58 == n) last = i;
    }
    // The remainder is the value itself: odd lines said Yes, which is stored as 1. Both results
    // occur among the notices, so a reader that kept the first value it met, or the defaults,
    // could not pass.
    EXPECT_EQ(G->setup->notice_enable[n], last % 2) << n;
  }
}

}  // namespace
