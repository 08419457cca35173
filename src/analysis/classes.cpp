// Class, struct and interface recognition.
#include "analysis/analysis.h"

int GetClassname(const char* text, int position, GlobalData* G) {
  (void)text;
  (void)position;
  (void)G;
  return 0;
}

void ContinueBaseList(const char* line, GlobalData* G) {
  (void)line;
  (void)G;
}

void ClassOpenParen(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void ClassColon(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void ClassComma(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void ClassEquals(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void ClassSemicolon(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

int ClassOpenBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
  return 0;
}

void ClassCloseBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void ClassMethod(GlobalData* G) { (void)G; }

void ClassAttribute(int line, GlobalData* G) {
  (void)line;
  (void)G;
}

void SetInterface(char* name) { (void)name; }
