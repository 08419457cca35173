// Inheritance tree report.
#include "report/report.h"

void ReportInheritanceTree(GlobalData* G) { (void)G; }
