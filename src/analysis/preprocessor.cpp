// Preprocessor lines and macros in the line parser.
#include "analysis/analysis.h"

void PreprocessorHash(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}
