// CSV detail rows: function and file rows with their summary rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Compares the CSV rows of functions and files, and their summaries, with the exact expected text.
// A test sends rows through CSV_Function_Line or CSV_File_Line to gTVKOUT inside CaptureReport;
// the same calls add to running figures, which a last call with final set writes as a summary and
// clears. Rows must therefore come before their summary. The file figures belong to the
// GlobalData, while the function header is written once per process, which is why
// WithoutFunctionHeader and a test in a separate process exist.
const time_t kDate = 981173106;  // Sat Feb  3 04:05:06 2001 UTC
// The two empty names stand where a file row has its date and size, so LOC is the sixth of 20
// columns in both kinds of row.
const std::string kFunctionHeader =
    "Type, Name, Parameters, , , LOC, eLOC, lLOC, Comments, Blanks, Lines, Comment/eLOC, "
    "Classes, Functions, Parameters, Returns, InterComp, CycloComp, Total Complexity, Notices\n";
const std::string kFunctionHeaderFP =
    "Type, Name, Parameters, , , LOC/FP, eLOC/FP, lLOC/FP, Comments, Blanks, Lines, "
    "Comment/eLOC, Classes, Functions, Parameters, Returns, InterComp, CycloComp, Total "
    "Complexity, Notices\n";
const std::string kFileHeader =
    "Type, Name, , Date, Size, LOC, eLOC, lLOC, Comments, Blanks, Lines, Comment/eLOC, Classes, "
    "Functions, Parameters, Returns, InterComp, CycloComp, Total Complexity, Notices\n";

struct Fn {
  const char* name;
  const char* params;
  // params_n is independent of the params text: "(x)" goes with 5 below, and 5 is what the row
  // shows.
  int32_t loc, eloc, lloc, comments, blanks, lines, params_n, returns, cyclo;
};

void AddFunction(const Fn& f, GlobalData* G) {
  // Each row counts as one function, so the Functions column of the Total row gives the number of
  // rows.
  CSV_Function_Line(gTVKOUT, {.name = f.name, .params = f.params, .loc = f.loc, .eloc = f.eloc,
      .lloc = f.lloc, .comments = f.comments, .blanks = f.blanks, .lines = f.lines, .functions = 1,
      .nparams = f.params_n, .returns = f.returns, .cyclo = f.cyclo}, G);
}

void FunctionSummary(GlobalData* G) {
  // The name given here does not appear in the output; final selects the summary, whose rows are
  // labelled Total, Average, Maximum and Minimum.
  CSV_Function_Line(gTVKOUT, {.name = "function total", .final = 1}, G);
}

void FileSummary(GlobalData* G) {
  CSV_File_Line(gTVKOUT, {.name = "total", .final = 1}, G);
}

// The function-row header is written once per run: the first row of a test
// may carry it when no earlier test wrote a row.
std::string WithoutFunctionHeader(std::string out) {
  for (const std::string& h : {kFunctionHeader, kFunctionHeaderFP}) {
    // Only a header at the very start is removed, and only one, so a header repeated between rows
    // would still make the comparison fail.
    if (out.compare(0, h.size(), h) == 0) return out.substr(h.size());
  }
  return out;
}

class CsvRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // File rows print the date in local time, so the zone is fixed to make kDate give the same
    // text on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    G = NewContext();
    G->setup->csv_flag = G->setup->csv_mode = 1;
    G->setup->csv_file_lines = G->setup->csv_function_lines = 1;
    DefaultDivisors(G.get());
    SetLanguage(G.get(), &GlobalData::lang_cpp);
  }
  std::unique_ptr<GlobalData> G;
};

// f2 has no eLOC, which tests the Comment/eLOC ratio with a zero divisor: it shows 0.00. The comma
// in "op,er" would start a new column, so the row shows a blank instead.
const Fn kThree[] = {
    {"f1", "(a; b)", 10, 8, 6, 2, 1, 12, 2, 1, 3},
    {"f2", "()", 20, 0, 4, 5, 0, 22, 0, 1, 1},
    {"op,er", "(x)", 31, 30, 25, 3, 4, 40, 5, 2, 7},
};

TEST_F(CsvRows, FunctionRowsAndTheirSummary) {
  const std::string rows = WithoutFunctionHeader(CaptureReport([&] {
    for (const Fn& f : kThree) AddFunction(f, G.get());
  }));
  // InterComp is parameters plus returns, and Total Complexity adds CycloComp: for f1, 2 + 1 = 3
  // and 3 + 3 = 6. The ratio is comments over eLOC, 2 / 8 = 0.25. Notices stays empty in function
  // rows.
  EXPECT_EQ(rows,
            "Function, f1, (a; b), ,, 10, 8, 6, 2, 1, 12, 0.25, , 1, 2, 1, 3, 3, 6, \n"
            "Function, f2, (), ,, 20, 0, 4, 5, 0, 22, 0.00, , 1, 0, 1, 1, 1, 2, \n"
            "Function, op er, (x), ,, 31, 30, 25, 3, 4, 40, 0.10, , 1, 5, 2, 7, 7, 14, \n");
  const std::string summary = CaptureReport([&] { FunctionSummary(G.get()); });
  // The ratio in the Total row is the sum of the rows' ratios, 0.25 + 0.00 + 0.10 = 0.35, not 10 /
  // 38; the average divides that by 3. Maximum and Minimum are taken column by column, so one such
  // row mixes functions: the smallest LOC is from f1, the smallest eLOC from f2.
  EXPECT_EQ(summary,
            "\nFunction, Total,, , , 61, 38, 35, 10, 5, 74, 0.35, , 3, 7, 4, 11, 11, 22, \n"
            ", Average,, , , 20.33, 12.67, 11.67, 3.33, 1.67, 24.67, 0.12, , 1.00, 2.33, 1.33, "
            "3.67, 3.67, 7.33, \n"
            ", Maximum,, , , 31, 30, 25, 5, 4, 40, 0.25, , 1, 5, 2, 7, 7, 14, \n"
            ", Minimum,, , , 10, 0, 4, 2, 0, 12, 0.00, , 1, 0, 1, 1, 1, 2, \n");
  // Every row stands under the 20 columns of the header.
  for (size_t n : CsvRowFields(rows + summary.substr(1))) EXPECT_EQ(n, 20u);
  // The line end is cut off so that only the header's columns are counted.
  EXPECT_EQ(CsvFields(kFunctionHeader.substr(0, kFunctionHeader.size() - 1)), 20u);
  // The summary cleared the figures: a second one writes nothing.
  EXPECT_EQ(CaptureReport([&] { FunctionSummary(G.get()); }), "");
}

TEST_F(CsvRows, FunctionRowsWithFunctionPoints) {
  G->setup->function_points_flag = 1;
  const Fn two[] = {{"g", "()", 12, 10, 8, 1, 0, 14, 0, 1, 1},
                    {"h", "(int)", 13, 11, 9, 0, 2, 15, 1, 2, 2}};
  const std::string rows = WithoutFunctionHeader(CaptureReport([&] {
    for (const Fn& f : two) AddFunction(f, G.get());
  }));
  // Points have one decimal and are padded with blanks to ten characters, so the blanks before the
  // commas are part of the expected text.
  EXPECT_EQ(rows,
            "Function, g, (), ,, 12/0.2       , 10/0.2       , 8/0.2       , 1, 0, 14, 0.10, , 1, "
            "0, 1, 1, 1, 2, \n"
            "Function, h, (int), ,, 13/0.2       , 11/0.2       , 9/0.2       , 0, 2, 15, 0.00, "
            ", 1, 1, 2, 3, 2, 5, \n");
  // The Average row: 12.50 lines show the points of 13 lines.
  EXPECT_EQ(CaptureReport([&] { FunctionSummary(G.get()); }),
            "Function, Total, , ,, 25/0.5       , 21/0.4       , 17/0.3       , 1, 2, 29, 0.10, , "
            "2, 1, 3, 4, 3, 7, \n"
            ", Average, , ,, 12.50/0.2       , 10.50/0.2       , 8.50/0.2       , 0.50, 1.00, "
            "14.50, 0.05, , 1.00, 0.50, 1.50, 2.00, 1.50, 3.50, \n"
            ", Maximum, , ,, 13/0.2       , 11/0.2       , 9/0.2       , 1, 2, 15, 0.10, , 1, 1, "
            "2, 3, 2, 5, \n"
            ", Minimum, , ,, 12/0.2       , 10/0.2       , 8/0.2       , 0, 0, 14, 0.00, , 1, 0, "
            "1, 1, 1, 2, \n");
  for (size_t n : CsvRowFields(rows)) EXPECT_EQ(n, 20u);
}

TEST_F(CsvRows, FunctionRowsOnlyWithTheirSwitch) {
  G->setup->csv_function_lines = 0;  // -C -s: file rows only
  EXPECT_EQ(CaptureReport([&] {
              // With the switch off, the summary is silent as well as the row.
              AddFunction(kThree[0], G.get());
              FunctionSummary(G.get());
            }),
            "");
}

TEST_F(CsvRows, FileRowsAndTheirSummary) {
  // With function rows on, an empty line would follow each file row, as the test with function
  // points shows.
  G->setup->csv_function_lines = 0;
  const std::string rows = CaptureReport([&] {
    CSV_File_Line(gTVKOUT, {.name = "a.c", .date = kDate, .size = 500, .loc = 100, .eloc = 90,
        .lloc = 80, .comments = 20, .blanks = 10, .lines = 130, .classes = 1, .functions = 4,
        .nparams = 6, .returns = 3, .cyclo = 9, .notices = 2}, G.get());
    // The blank count of -1 goes into the sums as it is, 10 - 1 = 9 with an average of 4.50, but
    // the Minimum row shows 0.
    CSV_File_Line(gTVKOUT, {.name = "b.c", .date = kDate, .size = 700, .loc = 300, .eloc = 250,
        .lloc = 200, .comments = 50, .blanks = -1, .lines = 400, .functions = 2, .nparams = 1,
        .returns = 2, .cyclo = 4}, G.get());
  });
  // Unlike the function header, the file header is repeated before each file row here.
  EXPECT_EQ(rows, kFileHeader +
                      "File, a.c,, Sat Feb  3 04:05:06 2001, 500, 100, 90, 80, 20, 10, 130, 0.22, "
                      "1, 4, 6, 3, 9, 9, 18, 2\n" +
                      kFileHeader +
                      "File, b.c,, Sat Feb  3 04:05:06 2001, 700, 300, 250, 200, 50, -1, 400, "
                      "0.20, 0, 2, 1, 2, 3, 4, 7, 0\n");
  const std::string summary = CaptureReport([&] { FileSummary(G.get()); });
  // The Total ratio is again a sum, 20 / 90 + 50 / 250 = 0.42, and its average is 0.21.
  EXPECT_EQ(summary,
            kFileHeader +
                "Files, 2\n"
                "File, Total,, , 1200, 400, 340, 280, 70, 9, 530, 0.42, 1, 6, 7, 5, 12, 13, 25, 2\n"
                "File, Average,, , 600.00, 200.00, 170.00, 140.00, 35.00, 4.50, 265.00, 0.21, "
                "0.50, 3.00, 3.50, 2.50, 6.00, 6.50, 12.50, 1.00\n"
                "File, Maximum,, , 700, 300, 250, 200, 50, 10, 400, 0.22, 1, 4, 6, 3, 9, 9, 18, 2\n"
                "File, Minimum,, , 500, 100, 90, 80, 20, 0, 130, 0.20, 0, 2, 1, 2, 3, 4, 7, 0\n");
  for (size_t n : CsvRowFields(rows)) EXPECT_EQ(n, 20u);
  // The header and the "Files, 2" line are skipped, because the latter has only two fields.
  const std::string rest = summary.substr(summary.find("File, Total"));
  for (size_t n : CsvRowFields(rest)) EXPECT_EQ(n, 20u);
  // Cleared: the next summary is the header alone.
  EXPECT_EQ(CaptureReport([&] { FileSummary(G.get()); }), kFileHeader);
}

// The running figures of the file rows are the run's: rows that one run left
// without their summary do not reach the summary of the next.
TEST_F(CsvRows, FileRowsAreTheRunsOwn) {
  G->setup->csv_function_lines = 0;
  CaptureReport([&] {
    CSV_File_Line(gTVKOUT, {.name = "a.c", .date = kDate, .size = 500, .loc = 100}, G.get());
  });
  auto next = NewContext();
  next->setup->csv_flag = next->setup->csv_mode = next->setup->csv_file_lines = 1;
  const std::string out = CaptureReport([&] {
    CSV_File_Line(gTVKOUT, {.name = "b.c", .date = kDate, .size = 700, .loc = 300}, next.get());
    FileSummary(next.get());
  });
  EXPECT_NE(out.find("Files, 1\nFile, Total,, , 700, 300,"), std::string::npos) << out;
  // The first run's figures are still there after the second run's summary, which cleared only its
  // own.
  EXPECT_NE(CaptureReport([&] { FileSummary(G.get()); }).find("Files, 1\nFile, Total,, , 500, 100,"),
            std::string::npos);
}

TEST_F(CsvRows, FileRowsWithFunctionPointsAndFunctionRows) {
  G->setup->function_points_flag = 1;
  // The expected points are those of C, at 128 lines for a point: 256 lines give 2.0 and 64 give
  // 0.5.
  SetLanguage(G.get(), &GlobalData::lang_c);
  const std::string fp_header =
      "Type, Name, , Date, Size, LOC/FP, eLOC/FP, lLOC/FP, Comments, Blanks, Lines, "
      "Comment/eLOC, Classes, Functions, Parameters, Returns, InterComp, CycloComp, Total "
      "Complexity, Notices\n";
  EXPECT_EQ(CaptureReport([&] {
              CSV_File_Line(gTVKOUT, {.name = "a.c", .date = kDate, .size = 5, .loc = 256,
                  .eloc = 128, .lloc = 64, .blanks = 1, .lines = 300}, G.get());
            }),
            fp_header +
                "File, a.c,, Sat Feb  3 04:05:06 2001, 5, 256/2.0       , 128/1.0       , "
                "64/0.5       , 0, 1, 300, 0.00, 0, 0, 0, 0, 0, 0, 0, 0\n\n");
  // The summary takes the project's function points.
  G->fp_loc = 4.0;
  G->fp_eloc = 3.0;
  G->fp_lloc = 1.0;
  // The Total row shows the 4.0 set in fp_loc, not the 2.0 that 256 lines gave in the file's row.
  // Maximum and Minimum carry no points at all, although the header names them.
  EXPECT_EQ(CaptureReport([&] { FileSummary(G.get()); }),
            fp_header +
                "Files, 1\n"
                "File, Total,, , 5, 256/4.0       , 128/3.0       , 64/1.0       , 0, 1, 300, "
                "0.00, 0, 0, 0, 0, 0, 0, 0, 0\n"
                "File, Average,, , 5.00, 256.00/4.0       , 128.00/3.0       , 64.00/1.0       , "
                "0.00, 1.00, 300.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00\n"
                "File, Maximum,, , 5, 256, 128, 64, 0, 1, 300, 0.00, 0, 0, 0, 0, 0, 0, 0, 0\n"
                "File, Minimum,, , 5, 256, 128, 64, 0, 1, 300, 0.00, 0, 0, 0, 0, 0, 0, 0, 0\n");
}

TEST_F(CsvRows, HeadersNeedFileRows) {
  EXPECT_EQ(CaptureReport([&] { CSV_LineHeader("File", G.get()); }), kFileHeader);
  // Called directly, the function header is written even if an earlier test has already caused
  // one, so the rule of once per run does not hold for this call.
  EXPECT_EQ(CaptureReport([&] { CSV_LineHeader("Function", G.get()); }), kFunctionHeader);
  G->setup->csv_file_lines = 0;
  EXPECT_EQ(CaptureReport([&] { CSV_LineHeader("File", G.get()); }), "");
  // Without file rows the summary drops its header too, whereas with them an empty summary still
  // writes it.
  EXPECT_EQ(CaptureReport([&] { FileSummary(G.get()); }), "");
}

// The function-row header comes before the first function row of the run and
// never again: checked in a process of its own, where no row was written yet.
TEST(CsvRowsRun, FunctionHeaderOnceInARun) {
  // In this style the child process starts the test program anew and runs only this test. A plain
  // fork would inherit the mark that an earlier test had already written the header.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports its result through the exit status, because a failed expectation inside it
  // would not reach the parent.
  EXPECT_EXIT(
      {
        auto G = NewContext();
        G->setup->csv_flag = G->setup->csv_file_lines = G->setup->csv_function_lines = 1;
        const std::string first = CaptureReport([&] {
          AddFunction(kThree[0], G.get());
          // The second row shows that the header is not repeated between rows.
          AddFunction(kThree[1], G.get());
        });
        const std::string later = CaptureReport([&] {
          // The summary clears the figures but must not bring the header back for the row that
          // follows.
          FunctionSummary(G.get());
          AddFunction(kThree[2], G.get());
        });
        const bool ok = first.rfind(kFunctionHeader + "Function, f1,", 0) == 0 &&
                        first.find("Type,", 1) == std::string::npos &&
                        later.find("Type,") == std::string::npos;
        if (!ok) fprintf(stderr, "first:\n%s\nlater:\n%s\n", first.c_str(), later.c_str());
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
