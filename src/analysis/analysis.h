// Subsystem 2: line parser, lexical helpers, metric accumulation, quality
// notices, user-defined notices and the inheritance tree.
#pragma once

#include <cstdio>

#include "core/context.h"

// ---- Line parser ----
int ParseLine(char* line, int line_no, GlobalData* G);

// ---- Metric accumulation ----
void AddTotal(GlobalData* G);
void SetTotal(GlobalData* G);
void ResetState(GlobalData* G);
int GetCycloComplexity(GlobalData* G);

// ---- Quality notices ----
// Writes the one-line form when asked and records the occurrence in notice_list.
void EmitNotice(const char* file, int line, int notice, GlobalData* G);
// Notice 45: new and delete do not balance in a C++ file.
void EmitNewDelNotice(GlobalData* G);
// The -hn notice list.
void ShowNotices(GlobalData* G);
// The notice summary of the totals report.
void ShowNoticeSummary(GlobalData* G);

// ---- User-defined quality notices ----
int load_udqn_file(const char* path, GlobalData* G);
int udqn_process(const char* text, int eof, GlobalData* G);
void free_udqn(void* rec);

// ---- Inheritance tree ----
void AddClasses2Tree(GlobalData* G);
int LoadTree(Llist* lost, Llist* tree, GlobalData* G);
void MergeTreeRoots(GlobalData* G);
void TreeDataFree(void* rec);
void LostChildFreeData(void* rec);
