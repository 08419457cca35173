// The writers a parse calls: none until the program installs its own.
#include "analysis/parse_output.h"

namespace {

// Parse events go through one table of function pointers that starts out filled with empty
// lambdas, so the parser can call its entries without a null test.
constexpr ParseOutput kSilent = {
    .state_line = [](int, const char*) {},
    .function_begin = [](const GlobalData*) {},
    .function_end = [](const GlobalData*) {},
    .function_heading = [](const GlobalData*) {},
    .function_figures = [](int32_t, int32_t, int32_t, int32_t, int32_t, GlobalData*) {},
    .class_begin = [](const GlobalData*) {},
    .class_end = [](const GlobalData*) {},
    .class_heading = [](const GlobalData*) {},
    .class_figures = [](int32_t, int32_t, int32_t, int32_t, int32_t, const GlobalData*) {},
    .namespace_line = [](const GlobalData*, int) {},
    .macro_begin = [](const char*, const GlobalData*) {},
    .macro_end = [](const char*, const GlobalData*) {},
    .macro_line = [](const char*, const GlobalData*) {},
    .line_fingerprint = [](FILE*, char, const char*, GlobalData*) {},
};

// Constant initialisation: no start-up code runs later that could overwrite a table installed
// early.
constinit ParseOutput gOutput = kSilent;

}  // namespace

// Copies the whole table without a lock; an entry left null in `out` replaces the silent one and
// stays null.
void SetParseOutput(const ParseOutput& out) { gOutput = out; }

// The reference is to the live table, so it shows a later install too.
const ParseOutput& ParseOut() { return gOutput; }
