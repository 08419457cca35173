// Fuzz target: the per-file loop and the line parser, through a whole run.
//
// The first byte of the input picks the source file's extension (its low
// three bits, so every language is reached) and the report switches (the rest);
// the remaining bytes are the file. Each input is written to a file in the
// sandbox and analysed by tvk(argc, argv) with its report on /dev/null.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sandbox.h"

namespace {

const char* const kExtensions[] = {"c", "h", "cpp", "hpp", "java", "cs", "cc", "H"};

// Switch sets: plain notices and functions in each report format, totals,
// the extraction and listing utilities, the in-place conversions (they
// rewrite the sandbox file) and the work files.
const std::vector<std::vector<std::string>> kModes = {
    {"-n", "-fa"},
    {"-H", "-n", "-fa", "-o", "-i"},
    {"-C", "-fa", "-s", "-n"},
    {"-X", "-n", "-fa"},
    {"-Ta"},
    {"-c", "-o", "-i", "-m", "-a", "-v", "-e", "-fd", "-Ns"},
    {"-Es"},
    {"-Ec"},
    {"-EC"},
    {"-p"},
    {"-Dt"},
    {"-Du"},
    {"-Dd"},
    {"-Nv", "-Tq"},
    {"-H", "-Ta"},
    {"-X", "-Ta"},
    {"-wCreate .", "-wd"},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const fuzz::Sandbox& sb = fuzz::SetUp();
  const std::string name = std::string("input.") + kExtensions[data[0] & 7];
  const std::string path = sb.work + "/" + name;
  unlink((path + ".tmp").c_str());  // a conversion left nothing behind for the next run
  fuzz::WriteFile(path, data + 1, size - 1);
  std::vector<std::string> args = kModes[(data[0] >> 3) % kModes.size()];
  args.push_back(name);
  fuzz::RunTvk(args);
  unlink(path.c_str());
  return 0;
}
