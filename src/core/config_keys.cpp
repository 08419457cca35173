// The one table of configuration keys and template text, in template order.
#include "core/config_keys.h"

#include <cctype>
#include <unordered_map>

namespace {

using K = CfgKind;
using G_ = Settings;

// ---- Fields ----

constexpr CfgField I(int G_::*m) {
  // Binds a row to an int setting through a pointer to member, so the table names a place in
  // Settings without needing a Settings object. CfgIntRef later joins the pointer with the live
  // settings.
  CfgField f;
  // The tag must agree with the pointer set below it. The Cfg...Ref functions choose by type
  // alone, so a mismatch would make them use a pointer that was not set here.
  f.type = CfgField::kInt;
  f.i = m;
  return f;
}
// Binds a row to a float setting. CfgFloatRef resolves only this type; CfgIntRef and CfgStringRef
// return null for it, so the caller has to pick the accessor that fits the field.
constexpr CfgField F(float G_::*m) {
  CfgField f;
  f.type = CfgField::kFloat;
  f.f = m;
  return f;
}
// Binds a row to a std::string setting. Texts, colours, extension lists, paths and locations all
// go through this one field type, and the kind of the row tells them apart.
constexpr CfgField S(std::string G_::*m) {
  CfgField f;
  f.type = CfgField::kString;
  f.s = m;
  return f;
}
// Binds a row to one element of the notice_enable array instead of a named member. The number is
// used as the index as it stands, with no offset and no range check. The highest number in the
// table is 58, so the array needs at least 59 elements, and a new notice with a higher number
// needs a larger one.
constexpr CfgField Slot(int n) {
  CfgField f;
  f.type = CfgField::kNotice;
  f.index = n;
  return f;
}
// Binds a row to one cell of the fp_per_loc matrix. The rows below use column 0 for LOC, 1 for
// eLOC and 2 for lLOC.
constexpr CfgField FP(int row, int column) {
  CfgField f;
  f.type = CfgField::kFunctionPoints;
  // Packs row and column into the single index that CfgField has, three columns to a row. Row 2,
  // column 1 gives 2 * 3 + 1 = 7, and CfgIntRef gets them back as 7 / 3 = 2 and 7 % 3 = 1. The
  // column must stay within 0 to 2: a column of 3 would land in the first cell of the next row.
  // The factor 3 here and the divisor there have to change together.
  f.index = row * 3 + column;
  return f;
}

// ---- Rows ----

constexpr CfgKey Row(K kind, const char* key, CfgField field, const char* def) {
  // The general builder for setting rows. It leaves flags, max, width and the limits at the
  // defaults of CfgKey, and the wrappers further down adjust those on the returned copy.
  CfgKey k;
  k.kind = kind;
  k.text = key;
  k.field = field;
  // The default is kept as text, in the form in which a user would type it, whatever the type of
  // the field. It may be null for a key that has no default, such as the version or the pattern
  // filter.
  k.def = def;
  return k;
}
// Template text: comment lines, empty lines and section titles.
constexpr CfgKey T(const char* text) {
  // Only the text is set, so the kind, the empty field and the missing default come from CfgKey
  // itself. The flags are not touched either, which is why KeyIndex has to leave these rows out by
  // their kind.
  CfgKey k;
  // The text brings its own line ends. One row may hold many lines, as the banner does, and
  // T("\n") is a single empty line, so the number of rows says nothing about the number of lines
  // in the template.
  k.text = text;
  return k;
}
// The form that takes a ready CfgField serves settings that are not plain members, above all the
// notice slots. The bool is turned into the word Yes or No, since defaults are held as text.
constexpr CfgKey YN(const char* key, CfgField field, bool def) {
  return Row(K::kYesNo, key, field, def ? "Yes" : "No");
}
// Shorthand for the usual case of an int member. I(m) yields a CfgField, so the call goes to the
// overload above and does not call itself.
constexpr CfgKey YN(const char* key, int G_::*m, bool def) { return YN(key, I(m), def); }
// Takes a ready CfgField so that the function point factors, which live in a matrix, can use the
// same builder as the plain int members. The default is passed as digits in a string, for example
// "128".
constexpr CfgKey Int(const char* key, CfgField field, const char* def) {
  return Row(K::kInt, key, field, def);
}
// Shorthand for a plain int member; wrapping it with I(m) selects the overload above.
constexpr CfgKey Int(const char* key, int G_::*m, const char* def) { return Int(key, I(m), def); }
// Adds a lower limit to a finished row. The limit and the replacement are separate because they
// often differ: the progress interval has 1 and 1, so 0 stands for 1, while the methods per class
// have 0 and 100, so -1 stands for 100 but 0 is kept. Nothing is compared here; the numbers are
// only stored on the row.
constexpr CfgKey Bounded(CfgKey k, int32_t below, int32_t becomes) {
  // The flag is added with |= so that the read and written flags of the row survive and the
  // wrappers can be nested. The printed line length is both Bounded and Capped and ends up with
  // both flags.
  k.flags |= kCfgBounded;
  k.below = below;
  k.becomes = becomes;
  return k;
}
// A size that shapes the output: a larger value is taken as `most`.
constexpr CfgKey Capped(CfgKey k, int32_t most) {
  // Sets the flag next to the number, because `most` alone cannot show whether a row has an upper
  // limit. As in Bounded, the other flags are kept, so the order in which the two wrappers are
  // nested does not matter.
  k.flags |= kCfgCapped;
  k.most = most;
  return k;
}
// The decimal rows all share the default "10.0", so it is fixed here. A decimal key with another
// default has to be built with Row directly or needs a further parameter.
constexpr CfgKey Dec(const char* key, float G_::*m) { return Row(K::kDec, key, F(m), "10.0"); }
// Without a third argument the default is null, as for the two report header lines and the pattern
// filter. Text rows that need another kind, such as kTextEvenEmpty or kTextAlnum, are built with
// Row instead.
constexpr CfgKey Txt(const char* key, std::string G_::*m, const char* def = nullptr) {
  return Row(K::kText, key, S(m), def);
}
// Builds a colour row. The template tells users that an empty colour value is ignored and the
// earlier setting stays, so the kind differs from that of plain text.
constexpr CfgKey Colour(const char* key, std::string G_::*m, const char* def) {
  CfgKey k = Row(K::kColour, key, S(m), def);
  // Every colour row gets the same maximum. Wrapping a row in Max afterwards would replace this
  // number, since Max assigns it without looking at the old one.
  k.max = 20;
  return k;
}
// Builds the row for one list of file extensions. A null default, as for the other files, means
// that no extension is listed to begin with.
constexpr CfgKey Ext(const char* key, std::string G_::*m, int ulpi, const char* def) {
  CfgKey k = Row(K::kExtensions, key, S(m), def);
  k.max = 254;
  // The number is given by hand for each row and does not follow the table order: the C# row
  // stands before the Java row but has 6 where Java has 5. Moving a row must not change its
  // number.
  k.ulpi = ulpi;
  return k;
}
// Replaces the maximum of a finished row; the two path rows use it with 1023. The parameter is 16
// bits wide, so nothing above 65535 can be given.
constexpr CfgKey Max(CfgKey k, uint16_t max) {
  k.max = max;
  return k;
}
// Replaces the width to which the key is padded. The version row and the location rows use 0, and
// the complexity terms use 48. The parameter is 8 bits wide, so 255 is the largest width.
constexpr CfgKey Width(CfgKey k, uint8_t width) {
  k.width = width;
  return k;
}
// A cyclomatic-complexity term: the key is padded to 48 characters.
constexpr CfgKey CC(const char* key, int G_::*m, bool def) { return Width(YN(key, m, def), 48); }
// The key text and the slot number are independent arguments, and nothing checks that they agree.
// "Quality Notice 16" has to be given with 16, or the line would switch another notice. Notices
// are on unless the row says false, as those for 21, 46 and 47 do.
constexpr CfgKey Notice(const char* key, int n, bool def = true) { return YN(key, Slot(n), def); }
// Builds a line that reports where something was found. The labels start with #, so in the written
// file they look like comments. Since the width is 0, the labels do their own aligning: each has
// 22 characters, and the one for the macro file reaches that with two trailing blanks.
constexpr CfgKey Location(const char* label, std::string G_::*m) {
  CfgKey k = Width(Row(K::kLocation, label, S(m), nullptr), 0);
  // A plain assignment, not |=, because the read flag has to go. It would also drop flags set
  // earlier, so any other wrapper that sets one must be put around Location and not inside it.
  k.flags = kCfgWritten;
  return k;
}
// Marks a key that is still accepted in a configuration file but is left out of the written
// template. Older spellings and keys that no longer have a field of their own are kept this way at
// the end of the table.
constexpr CfgKey ReadOnly(CfgKey k) {
  // The complement is computed as an int, so it is cut back to the 8 bits of the flags before the
  // AND. Only the written bit is cleared, and KeyIndex still finds the row by its read bit.
  k.flags &= static_cast<uint8_t>(~kCfgWritten);
  return k;
}
// Marks a key that appears in the template but is not looked up. KeyIndex skips the row, so
// FindCfgKey returns null for its text just as for an unknown key.
constexpr CfgKey WriteOnly(CfgKey k) {
  k.flags &= static_cast<uint8_t>(~kCfgRead);
  return k;
}

// A macro and not a constant, because the line is joined to the neighbouring string literals at
// compile time, which works only with literals. It ends in a line break, so the text after it
// starts on a line of its own.
#define H68 "####################################################################\n"

// Row order is file order, so moving a row moves its line in the template, and each explaining T
// row must stay in front of its setting. Keys must differ after lower-casing and fit in
// kLongestKey. Two keys may share a field: "Treat C headers as C++" and the read-only "quality
// notice 25" both use slot 25. The page break row has an inverted kind because its key asks for
// page breaks while its field is no_page_breaks.
const CfgKey kTable[] = {
    // ---- Banner, version and locations ----
    T("# Tavrosk\n"
      "# Configuration Data File\n"
      "\n"
      "# This file configures TVK, the source code metrics program.\n"
      "# TVK looks for it in the directory of the program or in the\n"
      "# directory named by the environment variable TVKHOME; when the\n"
      "# environment variable TVKCFGHOME names a directory, TVK looks\n"
      "# for it only there.\n"
      "# Lines beginning with the character # are comments.\n"
      "# The text before the colon of a setting line must keep its\n"
      "# wording (letter case does not matter); the value after the\n"
      "# colon may be changed to Yes or No or to another value.\n"
      "# The next lines give the version of this file and where TVK\n"
      "# found its configuration files.\n"),
    Width(Row(K::kVersion, "TVK CFG Version", S(&G_::cfg_version), nullptr), 0),
    T("\n"),
    Location("# Current Working Dir.", &G_::start_dir),
    Location("# Located Config. File", &G_::cfg_file),
    Location("# Located Macro File  ", &G_::macro_file),
    T("\n"
      "# The following is the current configuration data\n"
      "\n"),

    // ---- Operational configuration ----
    T(H68
      "# TVK Operational Configuration ####################################\n"
      "\n"
      "# Company Specific Header\n"
      "# The report header line appears at the top of all reports and is\n"
      "# used for legal, security and project markings.\n"
      "# The text line serves text and CSV reports and the HTML line\n"
      "# serves HTML reports, so both versions are needed.\n"),
    YN("Report Header Active", &G_::report_header_flag, false),
    Txt("Report Header Text Line", &G_::report_header_text),
    Txt("Report Header HTML Line", &G_::report_header_html),
    T("\n"
      "# User defined configuration files let users override this\n"
      "# operational configuration; one is named with the -u switch.\n"),
    YN("Enable user defined configuration files", &G_::user_cfg_flag, false),
    T("# Set Yes on file systems where file names are case sensitive.\n"),
    YN("Source file names are case sensitive", &G_::case_sensitive_names, false),
    T("# The progress indicator shows the processing status on standard\n"
      "# error. It is always shown when a report file is named with -O;\n"
      "# this setting applies to the baseline metrics differential.\n"),
    YN("Show progress indicator", &G_::show_progress, false),
    YN("Detailed Progress Showing File Names", &G_::detailed_progress, false),
    T("# The status marker is shown once for this number of files.\n"),
    Bounded(Int("Progress status interval number of files", &G_::progress_interval, "10"), 1, 1),
    T("# Show file dates when displaying file metrics.\n"),
    YN("Show file date and size", &G_::show_file_date_size, true),
    T("# Only files with the extensions listed below are processed.\n"),
    YN("Validate file extensions for processing", &G_::validate_extensions, true),
    T("# File extensions are separated by commas without blanks; they\n"
      "# are case sensitive when file names are case sensitive.\n"),
    Ext("C File Extensions", &G_::c_extensions, 1, "c"),
    Ext("C Header File Extensions", &G_::c_header_extensions, 2, "h"),
    Ext("C++ File Extensions", &G_::cpp_extensions, 3, "cc,cpp,cxx,CC"),
    Ext("C++ Header File Extensions", &G_::cpp_header_extensions, 4, "h,hh,H,hxx,hpp"),
    Ext("C# File Extensions", &G_::csharp_extensions, 6, "cs"),
    Ext("Java File Extensions", &G_::java_extensions, 5, "java"),
    T("# Other files are not officially supported by TVK\n"
      "# but lines will be counted as LOC\n"),
    Ext("Other File Extensions", &G_::other_extensions, 0, nullptr),
    T("# Yes: files of the C header extensions are analysed as C++.\n"),
    Notice("Treat C headers as C++", 25),
    T("# A file whose path holds one of the patterns of this comma\n"
      "# separated list is not processed.\n"),
    YN("Pattern Filter Active", &G_::pattern_filter_flag, false),
    Txt("Pattern Filter", &G_::pattern_filter),
    T("# Skip tokens let TVK skip machine generated code. A start token\n"
      "# and its end token must match within one file; a skipped block\n"
      "# cannot span files. Tokens cannot contain blanks: use letters,\n"
      "# digits and underscores. The quality skip tokens switch off only\n"
      "# the quality notices of the lines between them. For example:\n"
      "#     // TVK_IGNORE_BEGIN\n"
      "#     ... generated code ...\n"
      "#     // TVK_IGNORE_END\n"),
    Txt("TVK Code Skip Start Token", &G_::skip_code_begin, "TVK_IGNORE_BEGIN"),
    Txt("TVK Code Skip End Token", &G_::skip_code_end, "TVK_IGNORE_END"),
    Txt("TVK Code Quality Skip Start Token", &G_::skip_quality_begin, "TVK_IGNORE_QUALITY_BEGIN"),
    Txt("TVK Code Quality Skip End Token", &G_::skip_quality_end, "TVK_IGNORE_QUALITY_END"),
    YN("Activate TVK code skip tokens", &G_::skip_tokens_flag, false),
    T("# The local directories listed below are not descended into;\n"
      "# their names are separated by commas without blanks.\n"),
    YN("Do not process these local directories", &G_::exclude_dirs_flag, false),
    Row(K::kTextEvenEmpty, "Local directory names not processed", S(&G_::excluded_dirs),
        "sccs,cvs,rcs,svn"),
    T("# Long names are wrapped at the right margin of reports.\n"),
    YN("Wrap long names in reports", &G_::wrap_names_flag, true),

    // ---- Baseline metrics differentials ----
    T("\n" H68
      "# TVK Configuration for Baseline Metrics Differentials #############\n"
      "# Work files are created in this directory, which must be\n"
      "# writable; when it is empty they go to the current directory.\n"),
    Max(Row(K::kTextEvenEmpty, "Work file location path", S(&G_::work_file_path), nullptr), 1023),
    T("# Yes: blank lines are left out of the line by line comparison\n"
      "# of the code differential.\n"),
    YN("Ignore code differential blank lines", &G_::ignore_diff_blank_lines, true),
    T("# Yes: blanks are left out when the lines of the code\n"
      "# differential are compared.\n"),
    YN("Ignore code differential white space", &G_::ignore_diff_white_space, true),
    T("# The longest common subsequence matrix grows with the square of\n"
      "# the number of lines. Values above 10000 are not advised; use\n"
      "# 6000 to 7000 on machines with little memory. Longer files are\n"
      "# compared in segments of this number of lines.\n"),
    Int("Maximum LCS file size, number of lines", &G_::max_lcs_lines, "7000"),
    T("# Yes: the lines removed from the older file are also counted\n"
      "# in the changed line counts.\n"),
    YN("Add removed older lines as modified", &G_::removed_as_modified, false),
    T("# When showing differential details for each file\n"
      "# using the switch -ws\n"),
    YN("Show equal lines", &G_::show_equal_lines, false),
    YN("Show lines removed from older file", &G_::show_removed_lines, false),
    YN("Show lines added (mod) to newer file", &G_::show_added_lines, false),
    T("# Yes: work files name the source files relative to the top\n"
      "# directory given with -w \"create dir\".\n"),
    YN("Relative Work Files", &G_::relative_work_files, true),
    T("# Work time values for the productivity estimates per man hour,\n"
      "# day, week, month and year.\n"),
    Int("Work Seconds per Hour", &G_::work_seconds_per_hour, "3600"),
    Int("Work Hours per Shift", &G_::work_hours_per_shift, "8"),
    Int("Work Shifts per Day", &G_::work_shifts_per_day, "1"),
    Int("Work Days per Week", &G_::work_days_per_week, "5"),
    Int("Work Hours per Man Day", &G_::work_hours_per_man_day, "8"),
    Int("Work Hours per Man Week", &G_::work_hours_per_man_week, "40"),
    Int("Work Hours per Man Month", &G_::work_hours_per_man_month, "160"),
    Int("Work Hours per Man Year", &G_::work_hours_per_man_year, "1960"),

    // ---- Function points ----
    T("\n"
      "#####################################################################\n"
      "# Function point conversion factors for LOC metrics\n"
      "#\n"),
    Int("Header File Function Points per LOC", FP(kGroupHeader, 0), "0"),
    Int("Header File Function Points per eLOC", FP(kGroupHeader, 1), "0"),
    Int("Header File Function Points per lLOC", FP(kGroupHeader, 2), "0"),
    Int("C File Function Points per LOC", FP(kGroupC, 0), "128"),
    Int("C File Function Points per eLOC", FP(kGroupC, 1), "128"),
    Int("C File Function Points per lLOC", FP(kGroupC, 2), "128"),
    Int("C++ File Function Points per LOC", FP(kGroupCpp, 0), "53"),
    Int("C++ File Function Points per eLOC", FP(kGroupCpp, 1), "53"),
    Int("C++ File Function Points per lLOC", FP(kGroupCpp, 2), "53"),
    Int("Java File Function Points per LOC", FP(kGroupJava, 0), "53"),
    Int("Java File Function Points per eLOC", FP(kGroupJava, 1), "53"),
    Int("Java File Function Points per lLOC", FP(kGroupJava, 2), "53"),
    Int("C# File Function Points per LOC", FP(kGroupCSharp, 0), "53"),
    Int("C# File Function Points per eLOC", FP(kGroupCSharp, 1), "53"),
    Int("C# File Function Points per lLOC", FP(kGroupCSharp, 2), "53"),
    Int("Other File Function Points per LOC", FP(kGroupOther, 0), "0"),
    Int("Other File Function Points per eLOC", FP(kGroupOther, 1), "0"),
    Int("Other File Function Points per lLOC", FP(kGroupOther, 2), "0"),

    // ---- Cyclomatic complexity ----
    T("\n" H68
      "# TVK Configuration for cyclomatic complexity ######################\n"
      "#\n"
      "# The cyclomatic complexity of a function counts 1 for the function\n"
      "# itself ('function call') and 1 for each 'while', 'for', 'switch',\n"
      "# 'case', 'if', 'else', '?', 'goto', '||' or 'or' and '&&' or 'and'.\n"
      "# The counted constructs may be tailored below.\n"
      "\n"),
    CC("Include 'function call' in cyclomatic complexity", &G_::cc_function_call, true),
    CC("Include 'while' in cyclomatic complexity", &G_::cc_while, true),
    CC("Include 'for' in cyclomatic complexity", &G_::cc_for, true),
    CC("Include 'switch' in cyclomatic complexity", &G_::cc_switch, false),
    CC("Include 'case' in cyclomatic complexity", &G_::cc_case, true),
    CC("Include 'if' in cyclomatic complexity", &G_::cc_if, true),
    CC("Include 'else' in cyclomatic complexity", &G_::cc_else, false),
    CC("Include '?' inlined if in cyclomatic complexity", &G_::cc_question, true),
    CC("Include 'goto' in cyclomatic complexity", &G_::cc_goto, true),
    CC("Include '||' or 'or' in cyclomatic complexity", &G_::cc_or, true),
    CC("Include '&&' or 'and' in cyclomatic complexity", &G_::cc_and, true),

    // ---- Quality notices ----
    T("\n" H68
      "# TVK Quality Notices Configuration ################################\n"
      "# User defined quality notices are read from this file. A file name\n"
      "# without a directory is looked for in the directory named by\n"
      "# TVKCFGHOME when it is set, otherwise in the TVK home directory.\n"),
    Max(Row(K::kUdqnFile, "TVK user defined quality notice file", S(&G_::udqn_file), nullptr),
        1023),
    T("# Yes: a notice line that names a line number gives the line\n"
      "# number before the notice number.\n"),
    YN("Reorder notice, line in quality notices", &G_::reorder_notice_line, false),

    T("\n"
      "# TVK Quality Notices For Code Style ###################################\n"
      "\n"
      "# Quality Notice No. 1\n"
      "# A physical line is longer than the maximum line length.\n"),
    Notice("Quality Notice 1", 1),
    Int("Maximum Line Length", &G_::max_line_length, "80"),
    T("\n"
      "# Quality Notice No. 2\n"
      "# A function name is longer than the maximum name length.\n"),
    Notice("Quality Notice 2", 2),
    Int("Maximum Function Name Length", &G_::max_function_name_length, "32"),
    T("\n"
      "# Quality Notice No. 21\n"
      "# A file does not contain the key string given below, for\n"
      "# example a copyright or security marking.\n"),
    Notice("Quality Notice 21", 21, false),
    Row(K::kKeyString, "TVK KEY String", S(&G_::key_string), nullptr),

    T("\n"
      "# TVK Quality Notices For Stability and Maintainability ################\n"
      "\n"
      "# Quality Notice No. 3\n"
      "# Ellipsis '...' are identified as function parameters.\n"),
    Notice("Quality Notice 3", 3),
    T("\n"
      "# Quality Notice No. 4\n"
      "# An assignment '=' is made within an 'if' statement.\n"),
    Notice("Quality Notice 4", 4),
    T("\n"
      "# Quality Notice No. 5\n"
      "# An assignment '=' is made within a 'while' statement.\n"),
    Notice("Quality Notice 5", 5),
    T("\n"
      "# Quality Notice No. 6\n"
      "# The pre-decrement operator '--' is used.\n"),
    Notice("Quality Notice 6", 6),
    T("\n"
      "# Quality Notice No. 7\n"
      "# The pre-increment operator '++' is used.\n"),
    Notice("Quality Notice 7", 7),
    T("\n"
      "# Quality Notice No. 8\n"
      "# The 'realloc' function is used.\n"),
    Notice("Quality Notice 8", 8),
    T("\n"
      "# Quality Notice No. 9\n"
      "# The 'goto' keyword is used.\n"),
    Notice("Quality Notice 9", 9),
    T("\n"
      "# Quality Notice No. 10\n"
      "# A function is declared with a non-ANSI prototype.\n"),
    Notice("Quality Notice 10", 10),
    T("\n"
      "# Quality Notice No. 11\n"
      "# The open and closed brackets '[]' of a function are not equal.\n"),
    Notice("Quality Notice 11", 11),
    T("\n"
      "# Quality Notice No. 12\n"
      "# Open and closed parentheses '()' are not equal.\n"),
    Notice("Quality Notice 12", 12),
    T("\n"
      "# Quality Notice No. 13\n"
      "# A 'switch' statement does not have a 'default'.\n"),
    Notice("Quality Notice 13", 13),
    T("\n"
      "# Quality Notice No. 14\n"
      "# The 'case' conditions of a function outnumber its 'break'\n"
      "# statements. With the setting below Yes, each 'default' counts\n"
      "# as a 'case' condition.\n"),
    YN("Use default in case/break comparison", &G_::default_in_case_break, false),
    Notice("Quality Notice 14", 14),
    T("\n"
      "# Quality Notice No. 15\n"
      "# A friend class is declared.\n"),
    Notice("Quality Notice 15", 15),
    T("\n"
      "# Quality Notice No. 22\n"
      "# An if, else, for or while is not bound by a scope of braces.\n"),
    Notice("Quality Notice 22", 22),
    T("\n"
      "# Quality Notice No. 23\n"
      "# The '?' ternary operator is used.\n"),
    Notice("Quality Notice 23", 23),
    T("\n"
      "# Quality Notice No. 24\n"
      "# An ANSI C++ keyword is used within a C file.\n"),
    Notice("Quality Notice 24", 24),
    T("\n"
      "# Quality Notice No. 26\n"
      "# The generic type void * is used.\n"),
    Notice("Quality Notice 26", 26),
    T("\n"
      "# Quality Notice No. 27\n"
      "# A function has more return points than the maximum below.\n"),
    Notice("Quality Notice 27", 27),
    Int("Maximum functional return points", &G_::max_return_points, "1"),
    YN("Count goto as a function return point", &G_::goto_as_return, true),
    T("\n"
      "# Quality Notice No. 28\n"
      "# A function's cyclomatic complexity exceeds the maximum below.\n"),
    Notice("Quality Notice 28", 28),
    Int("Maximum functional cyclomatic complexity", &G_::max_cyclomatic, "10"),
    T("\n"
      "# Quality Notice No. 29\n"
      "# A function's interface complexity (parameters and return\n"
      "# points) exceeds the maximum below.\n"),
    Notice("Quality Notice 29", 29),
    Int("Maximum functional interface complexity", &G_::max_interface_complexity, "6"),
    T("\n"
      "# Quality Notice No. 49\n"
      "# A function appears to have null or blank parameters.\n"),
    Notice("Quality Notice 49", 49),
    T("\n"
      "# Quality Notice No. 30\n"
      "# A TAB character is found outside a string.\n"),
    Notice("Quality Notice 30", 30),
    T("\n"
      "# Quality Notice No. 32\n"
      "# A using namespace construct is found.\n"),
    Notice("Quality Notice 32", 32),
    T("\n"
      "# Quality Notice No. 33\n"
      "# A class or struct definition within a function definition.\n"),
    Notice("Quality Notice 33", 33),
    T("\n"
      "# Quality Notice No. 34\n"
      "# A class specification contains a pointer to data.\n"),
    Notice("Quality Notice 34", 34),
    T("\n"
      "# Quality Notice No. 35\n"
      "# A class specification contains public data.\n"),
    Notice("Quality Notice 35", 35),
    T("\n"
      "# Reference Quality Notice No. 35\n"
      "# Yes: public event, const or delegate members are not taken\n"
      "# for public data.\n"),
    YN("Ignore public event data", &G_::ignore_public_event, true),
    YN("Ignore public const data", &G_::ignore_public_const, true),
    YN("Ignore public delegate data", &G_::ignore_public_delegate, true),
    T("\n"
      "# Quality Notice No. 36\n"
      "# A class specification contains protected data.\n"),
    Notice("Quality Notice 36", 36),
    T("\n"
      "# Quality Notice No. 37\n"
      "# A base class with virtual methods has no virtual destructor.\n"),
    Notice("Quality Notice 37", 37),
    T("\n"
      "# Quality Notice No. 38\n"
      "# Exception handling 'try' - 'catch' is used.\n"),
    Notice("Quality Notice 38", 38),
    T("\n"
      "# Quality Notice No. 39\n"
      "# A class or struct has more methods than the maximum below.\n"),
    Notice("Quality Notice 39", 39),
    Bounded(Int("Maximum number of methods per class", &G_::max_class_methods, "100"), 0, 100),
    T("\n"
      "# Quality Notice No. 40\n"
      "# The depth of the inheritance tree exceeds the maximum below.\n"),
    Notice("Quality Notice 40", 40),
    Bounded(Int("Maximum depth of inheritance tree", &G_::max_inheritance_depth, "4"), 0, 4),
    T("\n"
      "# Quality Notice No. 41\n"
      "# A class has more derived classes than the maximum below.\n"),
    Notice("Quality Notice 41", 41),
    Bounded(Int("Maximum number of derived child classes", &G_::max_derived_children, "10"), 0,
            10),
    T("\n"
      "# Quality Notice No. 42\n"
      "# Multiple inheritance is used.\n"),
    Notice("Quality Notice 42", 42),
    T("\n"
      "# Quality Notice No. 43\n"
      "# The keyword 'continue' is used.\n"),
    Notice("Quality Notice 43", 43),
    T("\n"
      "# Quality Notice No. 44\n"
      "# The keyword 'break' is used outside a 'switch' structure.\n"),
    Notice("Quality Notice 44", 44),
    T("\n"
      "# Quality Notice No. 45\n"
      "# The new and delete counts of a C++ file are not equal.\n"),
    Notice("Quality Notice 45", 45),
    T("\n"
      "# Quality Notice No. 50\n"
      "# A variable is assigned a literal number. With the setting\n"
      "# below Yes, an assignment of zero (0) is also reported.\n"),
    Notice("Quality Notice 50", 50),
    YN("Include zero (0) as literal assignment", &G_::zero_literal_flag, false),
    T("\n"
      "# Quality Notice No. 55\n"
      "# The scope level exceeds the maximum depth below.\n"),
    Notice("Quality Notice 55", 55),
    Bounded(Int("Maximum depth of scope", &G_::max_scope_depth, "7"), 1, 7),
    T("\n"
      "# Quality Notice No. 56\n"
      "# Sequential breaks are found without a case between them.\n"),
    Notice("Quality Notice 56", 56),

    T("\n"
      "# TVK Quality Notices for Functional/Struct and Class Content ##########\n"
      "# The content notices of functions (16, 17, 46) and of classes and\n"
      "# structs (16, 31, 46) are raised only for blocks with more lines\n"
      "# of code than these minimums.\n"),
    Bounded(Int("Min. Function LOC for content analysis", &G_::min_function_loc_content, "0"), 0,
            0),
    Bounded(Int("Min. Class/Struct LOC content analysis", &G_::min_class_loc_content, "0"), 0, 0),
    T("\n"
      "# Quality Notice No. 16\n"
      "# The white space of a function, class, struct or interface is\n"
      "# below the minimum percent below.\n"),
    Notice("Quality Notice 16", 16),
    Dec("Minimum Function Whitespace Percent", &G_::min_function_whitespace_pct),
    T("\n"
      "# Quality Notice No. 17\n"
      "# The comment lines of a function are below the minimum percent.\n"),
    Notice("Quality Notice 17", 17),
    Dec("Minimum Function Comment Line Percent", &G_::min_function_comment_pct),
    T("\n"
      "# Quality Notice No. 18\n"
      "# A function has more eLOC than the maximum below.\n"),
    Notice("Quality Notice 18", 18),
    Bounded(Int("Maximum Function eLOC", &G_::max_function_eloc, "200"), 0, 200),
    T("\n"
      "# Quality Notice No. 48\n"
      "# A function has no more lLOC than the minimum below and looks\n"
      "# non-operational.\n"),
    Notice("Quality Notice 48", 48),
    Bounded(Int("Minimum Function lLOC", &G_::min_function_lloc, "0"), 0, 0),
    T("\n"
      "# Quality Notice No. 31\n"
      "# The comment lines of a class or struct are below the minimum\n"
      "# percent below.\n"),
    Notice("Quality Notice 31", 31),
    Dec("Minimum Class/Struct Comment Percent", &G_::min_class_comment_pct),
    T("\n"
      "# Quality Notice No. 46\n"
      "# The blank lines of a function, class or struct are below the\n"
      "# minimum percent below.\n"),
    Notice("Quality Notice 46", 46, false),
    Dec("Minimum Function Blank Line Percent", &G_::min_function_blank_pct),
    T("\n"
      "# Quality Notice No. 51\n"
      "# No comment precedes a function block.\n"),
    Notice("Quality Notice 51", 51, false),
    T("\n"
      "# Quality Notice No. 52\n"
      "# No comment precedes a class block.\n"),
    Notice("Quality Notice 52", 52, false),
    T("\n"
      "# Quality Notice No. 53\n"
      "# No comment precedes a struct block.\n"),
    Notice("Quality Notice 53", 53, false),
    T("\n"
      "# Quality Notice No. 54\n"
      "# No comment precedes an interface block.\n"),
    Notice("Quality Notice 54", 54, false),

    T("\n"
      "# TVK Quality Notices for File Content #\n"
      "\n"
      "# Quality Notice No. 19\n"
      "# The white space of a file is below the minimum percent below;\n"
      "# a TAB counts as the number of spaces given below, which is\n"
      "# also the tab width of the tab conversion (-Dt).\n"),
    Notice("Quality Notice 19", 19),
    Dec("Minimum File Whitespace Percent", &G_::min_file_whitespace_pct),
    Capped(Int("A TAB is equivalent to n space", &G_::tab_width, "2"), kMaxTabWidth),
    T("\n"
      "# Quality Notice No. 20\n"
      "# The comment lines of a file are below the minimum percent.\n"),
    Notice("Quality Notice 20", 20),
    Dec("Minimum File Comment Line Percent", &G_::min_file_comment_pct),
    T("\n"
      "# Quality Notice No. 47\n"
      "# The blank lines of a file are below the minimum percent.\n"),
    Notice("Quality Notice 47", 47, false),
    Dec("Minimum File Blank Line Percent", &G_::min_file_blank_pct),
    T("\n"
      "# Quality Notice No. 57\n"
      "# A line holds a TVK code skip start token (see the skip tokens).\n"),
    Notice("Quality Notice 57", 57, false),
    T("\n"
      "# Quality Notice No. 58\n"
      "# A line holds a TVK code quality skip start token.\n"),
    Notice("Quality Notice 58", 58, false),

    T("\n"
      "# TVK Quality Notices Miscellaneous ####################################\n"
      "\n"
      "# Quality Notice No. 25\n"
      "# Deprecated in Version 6.70\n"
      "# See settings under language extensions.\n"),

    // ---- Code listing ----
    T("\n" H68
      "# Code Listing Report Configuration ################################\n"
      "\n"
      "# The following parameters setup source code printing.\n"
      "# These values become the default settings.\n"),
    Capped(Bounded(Int("Printed Line Length", &G_::line_length, "80"), kMinLineLength,
                   kMinLineLength),
           kMaxListingSize),
    Capped(Int("Printed Page Length", &G_::page_length, "55"), kMaxListingSize),
    Capped(Bounded(Int("Printed Left Margin", &G_::left_margin, "5"), 0, 0), kMaxLeftMargin),
    Capped(Bounded(Int("Printed Top Margin", &G_::top_margin, "1"), 0, 0), kMaxListingSize),
    Row(K::kTextAlnum, "Printed Page Header", S(&G_::page_header), "TVK Code Listing"),
    Row(K::kYesNoInverted, "Page breaks in code print format", I(&G_::no_page_breaks), "No"),

    // ---- HTML ----
    T("\n" H68
      "# HTML Report and Color Configuration ##############################\n"
      "\n"
      "# Yes: HTML links to source files are relative to the directory\n"
      "# where TVK was started.\n"),
    YN("Relative HTML Links", &G_::relative_html_links, true),
    T("\n"
      "# Colors are given as hexadecimal #RRGGBB values or as color\n"
      "# names that web browsers know. An empty value is ignored and\n"
      "# the color keeps its earlier setting.\n"),
    Colour("HTML TVK Color", &G_::html_tvk_color, "#0000FF"),
    Colour("HTML Date Color", &G_::html_date_color, "#0000FF"),
    Colour("HTML Text Color", &G_::html_text_color, "#000000"),
    Colour("HTML VLink Color", &G_::html_vlink_color, "#660099"),
    Colour("HTML Link Color", &G_::html_link_color, "#0000EE"),
    Colour("HTML Background Color", &G_::html_background_color, "#F8F8F8"),
    Colour("HTML Error Color", &G_::html_error_color, "#FF0000"),
    Colour("HTML Line Color", &G_::html_line_color, "#003399"),
    Colour("HTML Old File Differential Color", &G_::html_old_file_color, "#CC0033"),
    Colour("HTML New File Differential Color", &G_::html_new_file_color, "#336666"),
    Colour("HTML File Name Color", &G_::html_file_name_color, "#0000FF"),
    Colour("HTML Function Color", &G_::html_function_color, "#0000FF"),
    Colour("HTML Function Parameter Color", &G_::html_parameter_color, "#006600"),
    Colour("HTML Template Color", &G_::html_template_color, "#006699"),
    Colour("HTML Macro Color", &G_::html_macro_color, "#33CCFF"),
    Colour("HTML Class Color", &G_::html_class_color, "#663300"),
    // Written, but not read: the colour keeps its default.
    WriteOnly(Colour("HTML Inheritance Color", &G_::html_inheritance_color, "#FF3300")),
    Colour("HTML Struct Color", &G_::html_struct_color, "#990000"),
    Colour("HTML Notice Color", &G_::html_notice_color, "#CC0000"),
    Colour("HTML Header Color", &G_::html_header_color, "#993300"),
    Colour("HTML New Code Differential Color", &G_::html_new_code_color, "#3366CC"),
    Colour("HTML Removed Code Differential Color", &G_::html_removed_code_color, "#FF0000"),
    Colour("HTML Modified Code Differential Color", &G_::html_modified_code_color, "#993300"),
    Colour("HTML Equal Code Differential Color", &G_::html_equal_code_color, "#00CC00"),
    Colour("HTML Total Color", &G_::html_total_color, "#993300"),
    Colour("HTML Inheritance Depth Color", &G_::html_inheritance_depth_color, "#333300"),
    Colour("HTML Inheritance Child Color", &G_::html_inheritance_child_color, "#CC6600"),

    // ---- Keys read but not written ----
    ReadOnly(Colour("html alink color", &G_::html_alink_color, "#CCCCCC")),
    ReadOnly(Notice("quality notice 25", 25)),
    ReadOnly(Row(K::kTextEvenEmpty, "allowable source code extensions", S(&G_::allowed_extensions),
                 "c,cc,cpp,cxx,C,CC,h,hh,H,hxx,java,jav,cs")),
    ReadOnly(Row(K::kInert, "force use of linear lookahead algorithm", CfgField{}, nullptr)),
    ReadOnly(Row(K::kInert, "Use LLA for files > LCS file size", CfgField{}, nullptr)),
    ReadOnly(Row(K::kDeprecatedCyclo, "include cyclo complexity in work files", CfgField{}, nullptr)),
};

#undef H68

// Makes the stored form of the keys for KeyIndex. It works byte by byte and keeps the length, and
// FindCfgKey folds its argument in the same way without creating a string. The two must stay
// alike, or keys would stop matching.
std::string Lower(std::string_view s) {
  std::string out(s);
  
  // tolower is defined only for EOF and values that fit in unsigned char. A byte above 127 would
  // be negative where char is signed, hence the cast before the call.
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

using KeyMap = std::unordered_map<std::string, const CfgKey*, NameHash, std::equal_to<>>;

// The readable keys by their lower-cased text.
const KeyMap& KeyIndex() {
  // Built on the first call and kept until the program ends. The language makes the initialisation
  // of a local static happen once even when several threads arrive together, and the map is not
  // changed afterwards, so lookups need no lock.
  static const KeyMap index = [] {
    KeyMap m;
    for (const CfgKey& k : kTable) {
      // Template rows are excluded by kind because they still carry the default flags. Location
      // rows are out twice, by kind and by their missing read flag. Inert and deprecated rows do
      // get in, so a file that still holds such a key is matched to its row and not taken as
      // unknown.
      if (k.kind != K::kTemplateText && k.kind != K::kLocation && (k.flags & kCfgRead)) {
        // The loop variable has to be a reference: the map stores the address of the table
        // element, and the address of a copy would be dead after the pass. emplace keeps the first
        // entry when two keys are equal after lower-casing, so a later duplicate would be in the
        // table yet could not be found.
        m.emplace(Lower(k.text), &k);
      }
    }
    return m;
  }();
  return index;
}

// The longest readable key: longer texts cannot match.
constexpr size_t kLongestKey = 64;

}  // namespace

// Views the whole table without copying it, including template text, read-only keys and keys that
// are not read. Callers have to look at the kind and flags of each row. The table has static
// lifetime, so the span and pointers into it stay valid.
std::span<const CfgKey> CfgTable() { return kTable; }

// Finds the row of a setting by its key, ignoring letter case: "QUALITY NOTICE 1" is folded to
// "quality notice 1" and looked up in KeyIndex. Blanks are not trimmed or joined, so the caller
// must pass the bare key without the colon and without surrounding space. The result points into
// the table and is not owned by the caller.
const CfgKey* FindCfgKey(std::string_view key) {
  // This test also protects the buffer below, so it has to come before the copy. A key of exactly
  // 64 characters still fits, with its last character in lower[63]. The longest key in the table
  // has 48 characters; one with more than 64 would be indexed but never found until kLongestKey
  // grows.
  if (key.empty() || key.size() > kLongestKey) return nullptr;
  // A buffer on the stack avoids allocating a string for each lookup. It holds no terminating
  // zero, so it can be used only together with the length of the key.
  char lower[kLongestKey];
  for (size_t i = 0; i < key.size(); i++) {
    lower[i] = static_cast<char>(tolower(static_cast<unsigned char>(key[i])));
  }
  const auto& index = KeyIndex();
  // The map is searched with a string_view although its keys are std::string. That takes a
  // transparent hash as well as std::equal_to<>, and the hash must give the same result for a view
  // and a string of equal text.
  auto it = index.find(std::string_view(lower, key.size()));
  // Null means that no readable key has this text, which covers unknown keys, location labels and
  // write-only rows alike. Callers must test for it before using the row.
  return it == index.end() ? nullptr : it->second;
}

// Turns the field of a row into the address of the live int in G->setup, so one function serves
// both reading and storing. Yes/No settings, numbers, notice switches and function point factors
// all end up here because all are ints. G and G->setup must be valid, and the pointer is good only
// as long as that setup object.
int* CfgIntRef(GlobalData* G, const CfgField& f) {
  switch (f.type) {
    // The parentheses are needed: & binds tighter than ->*, so without them the address of the
    // setup pointer would be taken first.
    case CfgField::kInt: return &(G->setup->*f.i);
    // The index is the notice number given to Slot and is not checked here, so only fields from
    // the table should be passed in.
    case CfgField::kNotice: return &G->setup->notice_enable[f.index];
    // Undoes the packing done by FP: the quotient is the file group and the remainder is the
    // column, so index 5 is row 1, column 2.
    case CfgField::kFunctionPoints: return &G->setup->fp_per_loc[f.index / 3][f.index % 3];
    // Float and string fields, and the empty field of inert rows, have no int behind them. The
    // null result lets a caller tell this apart from a setting whose value is 0.
    default: return nullptr;
  }
}

// The float counterpart of CfgIntRef, used for the percent limits. The type is tested first, so
// the member pointer is applied only when F has set it; every other field gives null.
float* CfgFloatRef(GlobalData* G, const CfgField& f) {
  return f.type == CfgField::kFloat ? &(G->setup->*f.f) : nullptr;
}

// The string counterpart, with the same null result for fields of another type. It returns the
// setting itself and not a copy, so storing through the pointer changes the configuration at once.
// The max of the row is not applied here, so a caller that stores text has to see to it.
std::string* CfgStringRef(GlobalData* G, const CfgField& f) {
  return f.type == CfgField::kString ? &(G->setup->*f.s) : nullptr;
}
