// The scratch directory and process set-up shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct Sandbox {
  std::string root;  // the temporary directory of this process
  std::string home;  // root/home/: TVKHOME, where tvk keeps its own files
  std::string work;  // root/work: the current directory of every run
};

// Creates the sandbox once per process (later calls return the same one):
// makes a fresh temporary directory with home/ and work/, changes into
// work/, replaces the environment by a small fixed one (TVKHOME, TZ=UTC,
// LC_ALL=C and two variables for %NAME% references) and sends standard output
// to /dev/null, so that the reports cost nothing.
const Sandbox& SetUp();

// Writes the bytes to a file, replacing it.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);

// Runs a whole analysis: tvk(argc, argv) with argv[0] "tvk" and the given
// words; resets the option parser first so every run reads its own switches.
int RunTvk(const std::vector<std::string>& args);

}  // namespace fuzz
