// Fuzz target: the configuration reader. The input is the tvk.cfg file, read
// by LoadCfg into a fresh context (which rewrites the file in the current
// layout when its version line differs, through ShowCfg).
#include <cstdint>
#include <new>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "sandbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Sandbox& sb = fuzz::SetUp();
  const std::string path = sb.home + "tvk.cfg";
  fuzz::WriteFile(path, data, size);
  GlobalData* G = new GlobalData{};
  InitGlobals(G);
  G->release_upper = ReleaseUpperRecords;
  G->setup->cfg_file = path;
  LoadCfg(G);
  ReleaseGlobals(G);
  return 0;
}
