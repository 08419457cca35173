// Fuzz target: the list-file reader (-F), with its %NAME% expansion,
// directory lines and directory walks.
//
// The list file may name files and directories, so the input is kept inside
// the sandbox: every ".." is broken, and a '/' that does not follow a name
// character (the start of an absolute path) becomes '_'. The environment
// holds only the sandbox's variables (sandbox.cpp). The sandbox's work
// directory holds a small tree of sources, a CVS directory (excluded by
// default), a directory name with a blank and a symbolic link back to the
// top (a cycle for the walk).
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "sandbox.h"

namespace {

void MakeTree(const std::string& work) {
  const char* const dirs[] = {"sub", "sub/deep", "sub/CVS", "name with blank"};
  for (const char* d : dirs) mkdir((work + "/" + d).c_str(), 0700);
  const char* const files[][2] = {
      {"top.c", "int main(void) { return 0; }\n"},
      {"sub/a.c", "/* a */\nint a(int x) { if (x) return 1; return 0; }\n"},
      {"sub/b.h", "#define B 1\nstruct b { int x; };\n"},
      {"sub/deep/c.cpp", "namespace n { class C { public: int f() { return 1; } }; }\n"},
      {"sub/d.java", "package p;\nclass D { void g() { } }\n"},
      {"sub/e.cs", "namespace N { class E { void H() { } } }\n"},
      {"sub/CVS/x.c", "int x;\n"},
      {"name with blank/f.hpp", "template <class T> T f(T t) { return t; }\n"},
  };
  for (const auto& f : files) {
    std::string text = f[1];
    fuzz::WriteFile(work + "/" + f[0], reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  symlink("..", (work + "/sub/loop").c_str());
}

bool NameChar(unsigned char c) { return isalnum(c) || c == '_' || c == '-' || c == '.'; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeTree(fuzz::SetUp().work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Sandbox& sb = fuzz::SetUp();
  std::vector<uint8_t> list(data, data + size);
  for (size_t i = 0; i < list.size(); i++) {
    if (list[i] == '.' && i + 1 < list.size() && list[i + 1] == '.') list[i + 1] = '_';
    if (list[i] == '/' && (i == 0 || !NameChar(list[i - 1]))) list[i] = '_';
  }
  const std::string path = sb.root + "/list.txt";
  fuzz::WriteFile(path, list.data(), list.size());
  fuzz::RunTvk({"-F", path});
  return 0;
}
