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
