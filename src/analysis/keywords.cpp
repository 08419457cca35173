// Keywords and operators: construct counts, decision counts and the switch stack.
#include "analysis/analysis.h"

void KeywordAt(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void KeywordOperator(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void KeywordOpenBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void KeywordCloseBrace(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void KeywordCloseParen(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void KeywordSemicolon(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}
