// Metric line writers and function points.
#include "report/report.h"

void LOCLine(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines, GlobalData* G) {
  (void)G;
  fprintf(gTVKOUT, "  LOC %d eLOC %d lLOC %d Comment %d Lines %d\n", loc, eloc, lloc, comments, lines);
}

void FPLine(GlobalData* G, double fp_loc, double fp_eloc, double fp_lloc) {
  (void)G;
  (void)fp_loc;
  (void)fp_eloc;
  (void)fp_lloc;
}

void FPLOCLine(const char* name, int32_t loc, int32_t eloc, int32_t lloc, GlobalData* G) {
  (void)name;
  (void)loc;
  (void)eloc;
  (void)lloc;
  (void)G;
}

void ComplexLine(int32_t params, int32_t returns, int32_t cyclo, GlobalData* G) {
  (void)params;
  (void)returns;
  (void)cyclo;
  (void)G;
}

void DataLine(int32_t pub, int32_t prot, int32_t priv, GlobalData* G) {
  (void)pub;
  (void)prot;
  (void)priv;
  (void)G;
}

void MethodLine(int32_t pub, int32_t prot, int32_t priv, GlobalData* G) {
  (void)pub;
  (void)prot;
  (void)priv;
  (void)G;
}

void ClassFuncLine(int32_t classes, int32_t functions, GlobalData* G) {
  (void)classes;
  (void)functions;
  (void)G;
}

void ComplexDetails(int32_t cyclo, GlobalData* G) {
  (void)cyclo;
  (void)G;
}

double GetFP(int64_t count, int kind, GlobalData* G) {
  (void)count;
  (void)kind;
  (void)G;
  return 0.0;
}
