// Help and syntax displays.
#include "core/core.h"

void ShowSyntax(GlobalData* G, int header) {
  (void)G;
  (void)header;
}

void ShowAllSyntax(GlobalData* G) { (void)G; }

void ShowHelp(GlobalData* G) { (void)G; }
