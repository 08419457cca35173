// Report writers: the report frame, metric lines, detail lines and project reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/context.h"
#include "core/forms.h"

// ---- Frame: headers ----
void ShowHeader(FILE* stream, GlobalData* G);
void ShowFMCHeader(GlobalData* G);
void CSV_Header(FILE* stream, GlobalData* G);
void XML_Header(FILE* stream, GlobalData* G);
// The command line as the header shows it.
void ShowCmdLine(FILE* stream, GlobalData* G);
// Loads the user-defined notice file when notices are on (each header writer).
void LoadHeaderUdqn(GlobalData* G);

// ---- Metric lines and function points ----
void LOCLine(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
             const GlobalData* G);
void FPLine(GlobalData* G, double fp_loc, double fp_eloc, double fp_lloc);
// The function point line of a file named `name` (its language found anew),
// or, without a name, of the current file.
void FPLOCLine(const char* name, int32_t loc, int32_t eloc, int32_t lloc, GlobalData* G);
void FPLOCLine(int32_t loc, int32_t eloc, int32_t lloc, const GlobalData* G);
void ComplexLine(int32_t params, int32_t returns, int32_t cyclo, const GlobalData* G);
void DataLine(int32_t pub, int32_t prot, int32_t priv, const GlobalData* G);
void MethodLine(int32_t pub, int32_t prot, int32_t priv, const GlobalData* G);
void ClassFuncLine(int32_t classes, int32_t functions, GlobalData* G);
void ComplexDetails(int32_t cyclo, const GlobalData* G);
double GetFP(int64_t count, int kind, const GlobalData* G);

// ---- Detail lines ----
// The writers of the parse's detail lines (analysis/parse_output.h). They
// read the parse state and never change it; ShowFunction adds a CSV row to
// the file's CSV sums.
void ShowStateLine(int line, const char* state);
void FunctionBegin(const GlobalData* G);
void FunctionEnd(const GlobalData* G);
void ClassBegin(const GlobalData* G);
void ClassEnd(const GlobalData* G);
void MacroBegin(const char* name, const GlobalData* G);
void MacroEnd(const char* name, const GlobalData* G);
void EmitFunction(const GlobalData* G);
void ShowFunction(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                  GlobalData* G);
void EmitClass(const GlobalData* G);
void ShowClassFigures(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                      const GlobalData* G);
void EmitNamespace(const GlobalData* G, int begin);
void EmitMacro(const char* name, const GlobalData* G);

// ---- CSV detail rows ----
void CSV_LineHeader(const char* type, GlobalData* G);
// The fields of a CSV detail row: a function row shows `params` (its
// parameter text), a file row `date`; a field left out is zero or null.
struct CsvLineFields {
  const char* name = nullptr;
  const char* params = nullptr;
  time_t date = 0;
  long size = 0;
  int32_t loc = 0, eloc = 0, lloc = 0, comments = 0, blanks = 0, lines = 0;
  int32_t classes = 0, functions = 0, nparams = 0, returns = 0, cyclo = 0, notices = 0;
  int final = 0;
};
void CSV_Function_Line(FILE* stream, const CsvLineFields& r, GlobalData* G);
void CSV_File_Line(FILE* stream, const CsvLineFields& r, GlobalData* G);

// ---- Per-file and project reports ----
void ShowFileFunctionSummary(GlobalData* G);
void ShowVerbose(GlobalData* G, int project);
void ShowSortMethod(GlobalData* G);
// Project summaries: the front ends write title, sort banner and rows, then
// run their engine (the statistics; the function, class and interface engines
// also hand every record to the namespace roll-up).
void ShowProjectFunctionSummary(GlobalData* G);
void ShowProjectClassSummary(GlobalData* G);
void ShowProjectInterSummary(GlobalData* G);
void ShowProjectNamespaceSummary(GlobalData* G);
void TShowFunctionSummary(GlobalData* G);
void TShowClassInterSummary(Llist* list, const char* type, GlobalData* G);
void TShowNamespaceSummary(GlobalData* G);
// Item data rows of the project summaries. In CSV the function and class
// rows change the commas of the stored name (and of a function's parameter
// text) for every later reader.
void FunctionDataShow(NodeData* rec, GlobalData* G);
void ClassDataShow(NodeData* rec, GlobalData* G);
void InterDataShow(NodeData* rec, GlobalData* G);
void NamespaceDataShow(NodeData* rec, GlobalData* G);
// One file of the -Td detail list (added to the run's totals); null writes the
// total and average blocks.
void FileDetailShow(FileData* rec, GlobalData* G);
void ShowQualityProfile(GlobalData* G);
void ShowEstimation(GlobalData* G);
void ReportInheritanceTree(GlobalData* G);

// ---- Inheritance tree report ----
struct TreeData;
using UniqueNames = std::unordered_set<std::string_view>;
// One node's line and, below it, its subtree; gathers the tree figures and
// raises notices 40 and 41.
void TreeNodeShow(const TreeData* node, GlobalData* G);
// One class whose base was not found.
void LostChildNodeShow(const TreeData* node, GlobalData* G);
// Distinct class names of the forest: those below a root are derived
// classes, the rest base classes.
void UniqueClassesInTree(const Llist* tree, int64_t* base_classes, int64_t* derived_classes,
                         int64_t* classes);
void AddSubTreesUnique(const Llist* children, UniqueNames& names);
int LlistAddUnique(UniqueNames& names, const TreeData* node);  // 1 when the name was new

// ---- Directory summary ----
void Add_File2DirMetrics(const char* path, int32_t loc, int32_t eloc, int32_t lloc,
                         int32_t comments, int32_t lines, GlobalData* G);
void ShowTotalDirSummary(GlobalData* G);

// ---- Totals ----
void ShowTotalReport(GlobalData* G);
// The names of the reports ShowTotalReport writes for the current -T flags, in order.
std::vector<const char*> TotalReportPlan(const GlobalData* G);
void ShowTotalSummary(GlobalData* G, int project, int averages);
void LOCFileAvg(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                int32_t files, GlobalData* G);
void ShowFileSummary(GlobalData* G);
void ShowMemorySummary(GlobalData* G);

// ---- Language profile and summary ----
void ShowLanguageProfile(GlobalData* G);
void ShowLanguageSummary(GlobalData* G);
void LangProfileHeader(GlobalData* G);
void LangProfileLine(const char* label, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                     int32_t blanks, int32_t lines, int32_t total_loc, int32_t total_eloc,
                     int32_t total_lloc, int32_t total_comments, int32_t total_blanks,
                     int32_t total_lines, GlobalData* G);
// One language element of the XML summary; the total row writes the running
// sums of the function points of the rows written before it in the run
// (kept in the run's xml_language_fp).
void EmitXMLLanguageMetrics(const char* label, int32_t loc, int32_t eloc, int32_t lloc,
                            int32_t comments, int32_t blanks, int32_t lines, int divisor_loc,
                            int divisor_eloc, int divisor_lloc, int total_row, GlobalData* G);
