// Report field configuration files: the field names, the reader, the default
// differential file and the CSV field template.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/core.h"
#include "core/faults.h"

const char* const RepCfgStr[kRepCfgFields] = {
    "UNKNOWN_DATA_FIELD",
    "FILE_NAME",
    "LOC_COUNT",
    "ELOC_COUNT",
    "LLOC_COUNT",
    "BLANK_LINE_COUNT",
    "COMMENT_LINE_COUNT",
    "LOGICAL_LINE_COUNT",
    "PHYSICAL_LINE_COUNT",
    "LITERAL_STRING_COUNT",
    "LINE_CONTINUATION_COUNT",
    "PREPROCESSOR_COUNT",
    "INCLUDE_COUNT",
    "IMPORT_COUNT",
    "TYPEDEF_COUNT",
    "CONST_COUNT",
    "ENUM_COUNT",
    "DO_COUNT",
    "WHILE_COUNT",
    "SWITCH_COUNT",
    "DEFAULT_COUNT",
    "FOR_COUNT",
    "CASE_COUNT",
    "BREAK_COUNT",
    "IF_COUNT",
    "ELSE_COUNT",
    "GOTO_COUNT",
    "RETURN_COUNT",
    "EXIT_COUNT",
    "_EXIT_COUNT",
    "ABORT_COUNT",
    "MACRO_COUNT",
    "STRUCT_COUNT",
    "UNION_COUNT",
    "CLASS_COUNT",
    "INTERFACE_COUNT",
    "TEMPLATE_COUNT",
    "FRIEND_COUNT",
    "NAMESPACE_COUNT",
    "PACKAGE_COUNT",
    "FUNCTION_COUNT",
    "VIRTUAL_COUNT",
    "INLINE_COUNT",
    "C_MEMORY_ALLOCATION_COUNT",
    "C_MEMORY_FREE_COUNT",
    "MEMORY_NEW_COUNT",
    "MEMORY_DELETE_COUNT",
    "CODE_STATEMENTS_COUNT",
    "USING_COUNT",
    "(_COUNT",
    ")_COUNT",
    "{_COUNT",
    "}_COUNT",
    "[_COUNT",
    "]_COUNT",
    "CHARACTERS_PER_NONBLANK_LINE",
    "QUALITY_NOTICE_COUNT",
    "RATIO_LOC_TO_LOGICAL_LINES",
    "RATIO_ELOC_TO_LOGICAL_LINES",
    "RATIO_COMMENTS_TO_LOGICAL_LINES",
    "RATIO_BLANK_LINES_TO_LOGICAL_LINES",
    "RATIO_CHARACTERS_TO_TOTAL_CHARACTERS",
    "RATIO_BLANK_LINES_TO_TOTAL_CHARACTERS",
    "RATIO_COMMENT_LINES_TO_LOC",
    "RATIO_COMMENT_LINES_TO_ELOC",
    "RATIO_COMMENT_LINES_TO_LLOC",
    "RATIO_QUALITY_NOTICES_TO_LOC",
    "RATIO_QUALITY_NOTICES_TO_ELOC",
    "RATIO_QUALITY_NOTICES_TO_LLOC",
    "C++_SOURCE_FILE_COUNT",
    "C_SOURCE_FILE_COUNT",
    "C++_HEADER_FILE_COUNT",
    "C_HEADER_FILE_COUNT",
    "JAVA_FILE_COUNT",
    "CSHARP_FILE_COUNT",
    "OTHER_FILE_COUNT",
    "CYCLOMATIC_COMPLEXITY",
    "INTERFACE_COMPLEXITY",
    "TOTAL_COMPLEXITY",
    "ELOC_PERCENT_DIFF",
};

namespace {

// Field rows by exact name; row 0 is a placeholder a file cannot set.
int FieldIndex(std::string_view name) {
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> m;
    for (int i = 1; i < kRepCfgFields; i++) m.emplace(RepCfgStr[i], i);
    return m;
  }();
  auto it = index.find(name);
  return it == index.end() ? 0 : it->second;
}

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next word of a line at *p (blank, tab or line end separated), or an
// empty view when none is left.
std::string_view NextWord(const char*& p) {
  while (*p && IsWordBreak(*p)) p++;
  const char* start = p;
  while (*p && !IsWordBreak(*p)) p++;
  return std::string_view(start, static_cast<size_t>(p - start));
}

bool IsLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The twelve fields of the default differential file.
const int kDefaultDiffFields[] = {2, 3, 4, 6, 5, 8, 40, 76, 77, 78, 56, 79};

// Reads a report field file into the table: 1 when it was read; 0 when it
// could not be opened (errno says why), with every field on.
int ReadReportFields(const char* path, RepCfg* table) {
  FILE* fp = path ? OpenRegularFile(path, "rb") : nullptr;  // never a FIFO or device
  if (!fp) {
    const int err = path ? errno : ENOENT;
    for (int i = 1; i < kRepCfgFields; i++) table[i] = RepCfg{1, 0};
    errno = err;
    return 0;
  }
  char buf[80];  // pieces of at most 79 characters
  while (fgets(buf, sizeof buf, fp)) {
    const char* p = buf;
    while (*p == ' ' || *p == '\t') p++;
    if (!IsLetterOrDigit(static_cast<unsigned char>(*p))) continue;
    int field = FieldIndex(NextWord(p));
    if (field == 0) continue;
    std::string_view state = NextWord(p);
    std::string_view sign = NextWord(p);
    table[field].on = state.size() == 2 && strncasecmp(state.data(), "ON", 2) == 0 ? 1 : 0;
    table[field].plus = sign == "+" ? 1 : 0;
  }
  fclose(fp);
  return 1;
}

}  // namespace

int LoadReportCfg(const char* path, RepCfg* table, GlobalData* G) {
  if (ReadReportFields(path, table)) return 1;
  // A missing file is written with the defaults for the next run; one that
  // exists but cannot be read is left as it is.
  if (path && errno == ENOENT) MakeDiffCfgFile(path, G);
  return 0;
}

void MakeDiffCfgFile(const char* path, GlobalData* G) {
  (void)G;
  // Created only where no file stands: an existing file is never truncated.
  FILE* fp = path ? SysFopen(path, "wx") : nullptr;
  if (!fp) return;
  fputs("# Tavrosk Version\n"
        "# Work File Differential Configuration File\n"
        "#\n"
        "# Modify the following:\n"
        "# OFF Turns off this item in the report\n"
        "# ON  Turns on this item in the report\n"
        "\n"
        "# When a file is removed from the baseline the following +/- indicate the\n"
        "# behavior to the overall total metric\n"
        "# +   Makes the metrics differential to contribute positively to the total\n"
        "# -   Makes the metrics differential to contribute negatively to the total\n"
        "\n",
        fp);
  for (int field : kDefaultDiffFields) fprintf(fp, "%-22sON -\n", RepCfgStr[field]);
  fputs("\n# End of file\n", fp);
  fclose(fp);
}

int CreateCSVCfg(RepCfg* table, GlobalData* G) {
  // The field file is only read: a missing one is not written (the defaults
  // written on a miss are the differential file's).
  int result = ReadReportFields(G->set->csv_cfg_file.c_str(), table);
  fputs("# TVK CSV file metrics\n"
        "#\n"
        "# This output is a template for a configurable CSV report.\n"
        "# Redirect it into a file and edit that file to choose the\n"
        "# data fields of the report and the order in which they appear.\n"
        "#\n"
        "# Lines beginning with a # character are comments.\n"
        "#\n"
        "# TVK reads a field file named with -x \"File csv path\" when it\n"
        "# shows this template. Each line of such a file holds a field\n"
        "# name, exactly as written below, then ON to switch the field\n"
        "# on (any other word switches it off), for example:\n"
        "#     LOC_COUNT ON\n"
        "# The lines below must be edited into that form before TVK\n"
        "# can read them back.\n"
        "#\n"
        "# The fields follow, each On or Off as the field file read\n"
        "# sets it; with no field file every field is On.\n"
        "# A field the field file does not name is Off.\n"
        "#\n",
        gTVKOUT);
  for (int i = 1; i < kRepCfgFields; i++) {
    fprintf(gTVKOUT, "%-40s: %s\n", RepCfgStr[i], table[i].on ? "On" : "Off");
  }
  fputs("# End of report configuration\n", gTVKOUT);
  return result;
}
