// Class and namespace roll-up of function and class figures.
#include "analysis/analysis.h"

void Add_Func2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                    int32_t lines, int32_t cyclo, int32_t params, int32_t returns, GlobalData* G) {
  (void)loc; (void)eloc; (void)lloc; (void)comments; (void)blanks; (void)lines; (void)cyclo;
  (void)params; (void)returns; (void)G;
}

void Add_Class2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                     int32_t lines, GlobalData* G) {
  (void)loc; (void)eloc; (void)lloc; (void)comments; (void)blanks; (void)lines; (void)G;
}

void Add_Func2namespace(const char* name, int32_t loc, int32_t lloc, int32_t eloc,
                        int32_t comments, int32_t lines, int32_t cyclo, int32_t params,
                        int32_t returns, GlobalData* G) {
  (void)name; (void)loc; (void)lloc; (void)eloc; (void)comments; (void)lines; (void)cyclo;
  (void)params; (void)returns; (void)G;
}

void Add_Class2namespace(const char* name, int32_t loc, int32_t lloc, int32_t eloc,
                         int32_t comments, int32_t blanks, int32_t lines, int32_t cyclo,
                         int32_t params, int32_t returns, int32_t public_methods,
                         int32_t protected_methods, int32_t private_methods,
                         int32_t public_attributes, int32_t protected_attributes,
                         int32_t private_attributes, int32_t nested, GlobalData* G,
                         float func_count) {
  (void)name; (void)loc; (void)lloc; (void)eloc; (void)comments; (void)blanks; (void)lines;
  (void)cyclo; (void)params; (void)returns; (void)public_methods; (void)protected_methods;
  (void)private_methods; (void)public_attributes; (void)protected_attributes;
  (void)private_attributes; (void)nested; (void)G; (void)func_count;
}
