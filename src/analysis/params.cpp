// Parameters and template headers: the parameter text over continued lines,
// its normal form and count, and template headers.
#include "analysis/analysis.h"

void TemplateKeyword(LineCursor& L, int col, GlobalData* G) {
  (void)L;
  (void)col;
  (void)G;
}
