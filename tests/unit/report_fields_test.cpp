// Report field files: the field names, the reader's line rules, the default
// differential file and the CSV field template.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

// The match is exact and case-sensitive. An unknown name gives -1, so a caller must check the
// result before using it as an index into a field array.
int Field(const char* name) {
  for (int i = 0; i < kRepCfgFields; i++) {
    if (std::string(RepCfgStr[i]) == name) return i;
  }
  return -1;
}

// The expected file, byte for byte. It names twelve fields, each "ON -", which the reader turns
// into on = 1 and plus = 0. A change of text, column padding or order in the writer has to be made
// here too.
const char kDefaultDiffFile[] =
    "# Tavrosk Version\n"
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
    "\n"
    "LOC_COUNT             ON -\n"
    "ELOC_COUNT            ON -\n"
    "LLOC_COUNT            ON -\n"
    "COMMENT_LINE_COUNT    ON -\n"
    "BLANK_LINE_COUNT      ON -\n"
    "PHYSICAL_LINE_COUNT   ON -\n"
    "FUNCTION_COUNT        ON -\n"
    "CYCLOMATIC_COMPLEXITY ON -\n"
    "INTERFACE_COMPLEXITY  ON -\n"
    "TOTAL_COMPLEXITY      ON -\n"
    "QUALITY_NOTICE_COUNT  ON -\n"
    "ELOC_PERCENT_DIFF     ON -\n"
    "\n"
    "# End of file\n";

// Duplicate names would collapse in the set and bring its size below 80. The spot checks pin
// positions as well, because a name's index here is also its index in the field arrays: inserting
// a name in the middle would shift every later one.
TEST(ReportFields, NamesAreExactAndUnique) {
  std::set<std::string> names(RepCfgStr, RepCfgStr + kRepCfgFields);
  EXPECT_EQ(names.size(), 80u);
  struct Case {
    int index;
    const char* name;
  } cases[] = {{0, "UNKNOWN_DATA_FIELD"}, {1, "FILE_NAME"},       {2, "LOC_COUNT"},
               {28, "EXIT_COUNT"},        {29, "_EXIT_COUNT"},     {49, "(_COUNT"},
               {54, "]_COUNT"},           {55, "CHARACTERS_PER_NONBLANK_LINE"},
               {69, "C++_SOURCE_FILE_COUNT"}, {74, "CSHARP_FILE_COUNT"},
               {78, "TOTAL_COMPLEXITY"},  {79, "ELOC_PERCENT_DIFF"}};
  for (const Case& c : cases) EXPECT_STREQ(RepCfgStr[c.index], c.name);
}

TEST(ReportFields, MissingFileTurnsEveryFieldOnAndWritesTheDefaultFile) {
  TempDir dir;
  GPtr G = NewDefaultG();
  const std::string path = dir.File("tvk_workdiff.cfg");
  // Slot 0 starts with values the fill would not give it (on 0, plus 1), so the checks below show
  // that the fill starts at index 1 and leaves this slot alone.
  G->setup->diff_fields[0] = RepCfg{0, 1};
  // The result tells the two cases apart: 0 when there was no file to read, 1 when one was read.
  EXPECT_EQ(LoadReportCfg(path.c_str(), G->setup->diff_fields, G.get()), 0);
  EXPECT_EQ(G->setup->diff_fields[0].on, 0u);
  EXPECT_EQ(G->setup->diff_fields[0].plus, 1u);
  for (int i = 1; i < kRepCfgFields; i++) {
    EXPECT_EQ(G->setup->diff_fields[i].on, 1u) << i;
    EXPECT_EQ(G->setup->diff_fields[i].plus, 0u) << i;
  }
  EXPECT_EQ(ReadFile(path), kDefaultDiffFile);

  // The next run reads only the twelve default fields.
  GPtr next = NewDefaultG();
  // The file written by the first load is the input here. This context starts with its fields off,
  // so a field that is on was turned on by a line of the file.
  EXPECT_EQ(LoadReportCfg(path.c_str(), next->setup->diff_fields, next.get()), 1);
  const std::set<std::string> on = {"LOC_COUNT", "ELOC_COUNT", "LLOC_COUNT", "COMMENT_LINE_COUNT",
                                    "BLANK_LINE_COUNT", "PHYSICAL_LINE_COUNT", "FUNCTION_COUNT",
                                    "CYCLOMATIC_COMPLEXITY", "INTERFACE_COMPLEXITY",
                                    "TOTAL_COMPLEXITY", "QUALITY_NOTICE_COUNT", "ELOC_PERCENT_DIFF"};
  for (int i = 0; i < kRepCfgFields; i++) {
    EXPECT_EQ(next->setup->diff_fields[i].on, on.count(RepCfgStr[i]) ? 1u : 0u) << RepCfgStr[i];
    EXPECT_EQ(next->setup->diff_fields[i].plus, 0u);
  }
}

// Each case loads a small file and checks one field. Field names match by exact case, while "on"
// matches in any case. A line that names a field sets both values, so a missing or different
// second word gives on = 0 and anything but "+" gives plus = 0. With two lines for one field the
// later wins: "ON -" then "off +" ends as 0, 1.
TEST(ReportFields, LineRules) {
  struct Case {
    std::string line;
    const char* field;
    unsigned on, plus;  // expected; the field starts {0, 0}, or {1, 1} when marked
    // Starting at {1, 1} shows that a line cleared the field, and starting at {0, 0} shows that a
    // line was ignored; an expected 0, 0 alone could mean either. For example, "LOC_COUNT" and 70
    // blanks fill a piece of 79 characters, so "ON +" falls into the next piece and the field,
    // named without a second word, goes from 1, 1 to 0, 0.
    bool start_set;
  } cases[] = {
      {"LOC_COUNT on +\n", "LOC_COUNT", 1, 1, false},
      {"loc_count ON +\n", "LOC_COUNT", 0, 0, false},
      {"LOC_COUNT ON\n", "LOC_COUNT", 1, 0, false},
      {"LOC_COUNT\n", "LOC_COUNT", 0, 0, true},
      {" \t ELOC_COUNT\tOn\t+\n", "ELOC_COUNT", 1, 1, false},
      {"#LOC_COUNT ON +\n", "LOC_COUNT", 0, 0, false},
      {"-LOC_COUNT ON +\n", "LOC_COUNT", 0, 0, false},
      {"LLOC_COUNT OFF +\n", "LLOC_COUNT", 0, 1, false},
      {"LLOC_COUNT ONE ++\n", "LLOC_COUNT", 0, 0, true},
      {"BLANK_LINE_COUNT ON +\r\n", "BLANK_LINE_COUNT", 1, 1, false},
      {"(_COUNT ON +\n", "(_COUNT", 0, 0, false},  // not a letter or digit first
      {"_EXIT_COUNT ON +\n", "_EXIT_COUNT", 0, 0, false},
      {"C++_SOURCE_FILE_COUNT ON +\n", "C++_SOURCE_FILE_COUNT", 1, 1, false},
      {"LOC_COUNT ON -\nLOC_COUNT off +\n", "LOC_COUNT", 0, 1, false},
      {"LOC_COUNT                               : On\n", "LOC_COUNT", 0, 0, true},
      {"UNKNOWN_DATA_FIELD ON +\n", "UNKNOWN_DATA_FIELD", 0, 0, false},
      // A line of more than 79 characters is read in pieces of 79.
      {std::string(79, 'X') + "LOC_COUNT ON +\n", "LOC_COUNT", 1, 1, false},
      {"LOC_COUNT" + std::string(70, ' ') + "ON +\n", "LOC_COUNT", 0, 0, true},
      {"LOC_COUNT ON +", "LOC_COUNT", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new directory and context for each case keep the settings of one line from reaching the
    // next.
    TempDir dir;
    GPtr G = NewDefaultG();
    const int f = Field(c.field);
    ASSERT_GE(f, 0);
    if (c.start_set) G->setup->diff_fields[f] = RepCfg{1, 1};
    const std::string path = dir.File("fields.cfg");
    WriteFile(path, c.line);
    EXPECT_EQ(LoadReportCfg(path.c_str(), G->setup->diff_fields, G.get()), 1);
    EXPECT_EQ(G->setup->diff_fields[f].on, c.on);
    EXPECT_EQ(G->setup->diff_fields[f].plus, c.plus);
    // Nothing else changes.
    for (int i = 0; i < kRepCfgFields; i++) {
      if (i != f) {
        // Catches a line that turns on a field other than the one it names. The plus values of the
        // other fields are not compared.
        EXPECT_EQ(G->setup->diff_fields[i].on, 0u) << RepCfgStr[i];
      }
    }
  }
}

TEST(ReportFields, UnwritableDefaultFileIsSkipped) {
  TempDir dir;
  GPtr G = NewDefaultG();
  const std::string path = dir.File("no/such/dir/tvk_workdiff.cfg");
  // The parent directories do not exist, so the default file cannot be created. The load still
  // reports 0 and turns the fields on, checked here at the last index, 79.
  EXPECT_EQ(LoadReportCfg(path.c_str(), G->setup->diff_fields, G.get()), 0);
  EXPECT_EQ(G->setup->diff_fields[79].on, 1u);
  // There is no result to compare; the test is that the call returns when the file cannot be
  // created.
  MakeDiffCfgFile(path.c_str(), G.get());
  MakeDiffCfgFile("", G.get());
  EXPECT_EQ(LoadReportCfg("", G->setup->csv_fields, G.get()), 0);
}

// An empty set stands for every field on. Index 0, UNKNOWN_DATA_FIELD, has no row in the template,
// so the loop starts at 1. Names are padded to 40 columns: FILE_NAME gets 31 blanks before its
// colon.
std::string ExpectedTemplate(const std::set<std::string>& on) {
  std::string out;
  for (int i = 1; i < kRepCfgFields; i++) {
    out += StrPrintf("%-40s: %s\n", RepCfgStr[i], on.empty() || on.count(RepCfgStr[i]) ? "On" : "Off");
  }
  return out + "# End of report configuration\n";
}

TEST(ReportFields, CsvTemplate) {
  GPtr G = NewDefaultG();
  // Starts at 1 so that the 0 expected below must come from the call.
  int result = 1;
  std::string out = CaptureReport([&] { result = CreateCSVCfg(G->setup->csv_fields, G.get()); });
  EXPECT_EQ(result, 0);
  // 20 comment lines, from "# TVK CSV file metrics" and "#" to a last "#".
  size_t pos = 0;
  for (int i = 0; i < 20; i++) {
    size_t nl = out.find('\n', pos);
    // Has to stop the test here: with no newline found, the line and the next position could not
    // be worked out.
    ASSERT_NE(nl, std::string::npos);
    std::string line = out.substr(pos, nl - pos);
    EXPECT_EQ(line[0], '#') << line;
    if (i == 0) {
      EXPECT_EQ(line, "# TVK CSV file metrics");
    } else if (i == 1 || i == 19) {
      EXPECT_EQ(line, "#");
    }
    pos = nl + 1;
  }
  EXPECT_EQ(out.substr(pos), ExpectedTemplate({}));
  // Checks one row against literal text, independent of the format string that ExpectedTemplate
  // uses.
  EXPECT_NE(out.find("\nFILE_NAME                               : On\n"), std::string::npos);

  // A field file that names only FILE_NAME.
  TempDir dir;
  GPtr named = NewDefaultG();
  named->setup->csv_cfg_file = dir.File("fields.csv");
  WriteFile(named->setup->csv_cfg_file, "# fields\nFILE_NAME ON\n");
  out = CaptureReport([&] { result = CreateCSVCfg(named->setup->csv_fields, named.get()); });
  EXPECT_EQ(result, 1);
  // The blank after the name finds the first row of the template, so the comment lines before it
  // are left out of the comparison. Were the row absent, substr would throw and the test would
  // fail.
  EXPECT_EQ(out.substr(out.find("FILE_NAME ")), ExpectedTemplate({"FILE_NAME"}));

  // A field file that does not exist is not written: every field is on.
  GPtr missing = NewDefaultG();
  // Unlike the differential file, whose first load creates it, this path must still be absent
  // after the call.
  missing->setup->csv_cfg_file = dir.File("nosuch.cfg");
  out = CaptureReport([&] { result = CreateCSVCfg(missing->setup->csv_fields, missing.get()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out.substr(out.find("FILE_NAME ")), ExpectedTemplate({}));
  EXPECT_FALSE(std::filesystem::exists(missing->setup->csv_cfg_file));

  // The template itself does not read back: each line's second word is ":".
  WriteFile(named->setup->csv_cfg_file, out);
  GPtr reread = NewDefaultG();
  // The result is 1 because the file exists and was read, even though none of its rows turns a
  // field on.
  EXPECT_EQ(LoadReportCfg(named->setup->csv_cfg_file.c_str(), reread->setup->csv_fields, reread.get()), 1);
  for (int i = 0; i < kRepCfgFields; i++) EXPECT_EQ(reread->setup->csv_fields[i].on, 0u);
}

}  // namespace
