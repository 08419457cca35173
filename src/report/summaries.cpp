// Sort banner and project function, class, interface and namespace summaries.
#include "report/report.h"

void ShowSortMethod(GlobalData* G) { (void)G; }

void ShowProjectFunctionSummary(GlobalData* G) { (void)G; }

void ShowProjectClassSummary(GlobalData* G) { (void)G; }

void ShowProjectInterSummary(GlobalData* G) { (void)G; }

void ShowProjectNamespaceSummary(GlobalData* G) { (void)G; }
