// CSV detail rows.
#include "report/report.h"

void CSV_Function_Line(FILE* stream, const char* name, const char* params, long size, int32_t loc,
                       int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                       int32_t lines, int32_t classes, int32_t functions, int32_t nparams,
                       int32_t returns, int32_t cyclo, int32_t notices, int final, GlobalData* G) {
  (void)stream; (void)name; (void)params; (void)size; (void)loc; (void)eloc; (void)lloc;
  (void)comments; (void)blanks; (void)lines; (void)classes; (void)functions; (void)nparams;
  (void)returns; (void)cyclo; (void)notices; (void)final; (void)G;
}

void CSV_File_Line(FILE* stream, const char* name, time_t date, long size, int32_t loc,
                   int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks, int32_t lines,
                   int32_t classes, int32_t functions, int32_t nparams, int32_t returns,
                   int32_t cyclo, int32_t notices, int final, GlobalData* G) {
  (void)stream; (void)name; (void)date; (void)size; (void)loc; (void)eloc; (void)lloc;
  (void)comments; (void)blanks; (void)lines; (void)classes; (void)functions; (void)nparams;
  (void)returns; (void)cyclo; (void)notices; (void)final; (void)G;
}

void CSV_LineHeader(const char* type, GlobalData* G) {
  (void)type;
  (void)G;
}
