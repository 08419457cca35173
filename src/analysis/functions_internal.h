// What function recognition and the parameter and template code share.
#pragma once

#include "core/context.h"

// Cuts the parameter text to 2,047 characters, removes its comments and
// collapses its white space.
void CleanParams(char* text);
// The parameter text of a new candidate: `from` cleaned; the list continues.
void SetParams(const char* from, GlobalData* G);
// The commas of a Java or C# parameter list in the lines that its text could
// not hold (each one more parameter).
int ParamsLeftOut(const GlobalData* G);
// Appends a later line to the parameter text when it fits.
void AppendParamsLine(const char* line, GlobalData* G);
// Attaches a pending template header to the function candidate at its '('.
void AttachFunctionTemplate(GlobalData* G);
// Drops a pending template header at a ';' outside every brace.
void DropPendingTemplate(GlobalData* G);
// Trims func_name on the right; 1 when it is an acceptable function name.
// `has_operator`: the text holds the word operator (not in C files).
int ValFunctionName(GlobalData* G, bool has_operator);
