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

void ClassKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}

void StructKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}

void InterfaceKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}

void AccessKeyword(LineCursor& L, int col, int access, GlobalData* G) {
  (void)L;
  (void)col;
  (void)access;
  (void)G;
}

void ExtendsKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}
