// Language profile, quality profile and estimation.
#include "report/report.h"

void ShowLanguageProfile(GlobalData* G) { (void)G; }

void ShowLanguageSummary(GlobalData* G) { (void)G; }

void ShowQualityProfile(GlobalData* G) { (void)G; }

void ShowEstimation(GlobalData* G) { (void)G; }
