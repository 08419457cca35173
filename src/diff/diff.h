// Subsystem 4: work files, line-fingerprint files and baseline differentials.
#pragma once

#include <cstdio>
#include <ctime>

#include "core/context.h"

// ---- Work file ----
FILE* CreateWorkFile(GlobalData* G);
void WorkLine(FILE* stream, const char* name, time_t mtime, long size, int loc, int eloc,
              int comments, int blanks, int lines, int lloc, int cyclo, int notices,
              int interface_complexity, int functions, const char* dif_path, GlobalData* G);

// ---- Line-fingerprint files ----
void WorkDiffDataPathName(GlobalData* G);
void MungDataFilename(char* buffer, size_t size, GlobalData* G);
void WorkDiffDataLineWrite(FILE* stream, char type, const char* line, GlobalData* G);

// ---- Differential extraction ----
void ExtractWork(const char* older, const char* newer, GlobalData* G, int from_command_line);
