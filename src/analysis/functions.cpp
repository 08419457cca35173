// Function recognition: candidates, bodies, function ends; parameter and
// template continuations.
#include "analysis/analysis.h"

void ContinueParams(const char* line, GlobalData* G) {
  (void)line;
  (void)G;
}

void ContinueTemplate(const char* line, GlobalData* G) {
  (void)line;
  (void)G;
}

void FunctionOpenParen(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionCloseParen(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionEquals(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionColon(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionSemicolon(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionOpenBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void FunctionCloseBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}
