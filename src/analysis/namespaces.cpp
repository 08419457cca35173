// Namespaces, packages and using.
#include "analysis/analysis.h"

void NamespaceOpenParen(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void NamespaceOpenBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void NamespaceCloseBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void NamespaceKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}

void PackageKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}
