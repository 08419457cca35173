// Code listing utility.
#include "core/core.h"

void SetBars(GlobalData* G) { (void)G; }

void PrintCode(FILE* stream, const char* name, GlobalData* G) { (void)stream; (void)name; (void)G; }
