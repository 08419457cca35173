// Environment variables, the program and home directories, program file paths
// and the command-line text of report headers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"

namespace {

// Tests how environment variables and the program name become directories and file paths, and how
// texts are cut to a limit. Each fixture test starts with the four variables unset, a new
// GlobalData and gTVKOUT pointing to a temporary file, so that Output() can return what LoadEnv
// reports. A test sets variables first and then calls LoadEnv, which copies them into G->setup;
// SetProgPath and SetConfigPaths follow in that order where paths are built. The tests of
// AssignCut and BuildCommandLine need no fixture.
class EnvTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"TVKHOME", "TVKCFGHOME", "TVKDEBUG", "TVKCLASSMF"}) unsetenv(v);
    G = std::make_unique<GlobalData>();
    out = tmpfile();
    saved = gTVKOUT;
    gTVKOUT = out;
  }
  void TearDown() override {
    // gTVKOUT is put back before the close, so that it does not point to a closed stream.
    gTVKOUT = saved;
    fclose(out);
    for (const char* v : {"TVKHOME", "TVKCFGHOME", "TVKDEBUG", "TVKCLASSMF"}) unsetenv(v);
  }
  std::string Output() {
    // A stream open for update needs a flush or a seek between writing and reading.
    fflush(out);
    rewind(out);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, out)) > 0) s.append(buf, n);
    return s;
  }
  std::unique_ptr<GlobalData> G;
  FILE* out = nullptr;
  FILE* saved = nullptr;
};

TEST_F(EnvTest, HomeDirectoriesKeepOneTrailingSlash) {
  struct Case {
    const char* value;
    const char* want;
  } cases[] = {{"/opt/tvk/", "/opt/tvk/"}, {"/opt/tvk", "/opt/tvk/"}, {"", "/"}};
  for (const Case& c : cases) {
    // A new GlobalData for each value keeps one case's directories from passing for the next
    // one's.
    G = std::make_unique<GlobalData>();
    setenv("TVKHOME", c.value, 1);
    setenv("TVKCFGHOME", c.value, 1);
    LoadEnv(G.get());
    EXPECT_EQ(G->setup->TVKHOME, c.want);
    EXPECT_EQ(G->setup->TVKCFGHOME, c.want);
  }
  std::string longer(3000, 'd');
  setenv("TVKHOME", longer.c_str(), 1);
  G = std::make_unique<GlobalData>();
  LoadEnv(G.get());
  // The slash counts towards the limit: 1,022 characters of the value and the slash make 1,023.
  EXPECT_EQ(G->setup->TVKHOME.size(), 1023u);
  EXPECT_EQ(G->setup->TVKHOME.back(), '/');
}

TEST_F(EnvTest, DebugAndClassMethodSwitchesCountWhenPresentEvenIfEmpty) {
  setenv("TVKDEBUG", "", 1);
  setenv("TVKCLASSMF", "", 1);
  LoadEnv(G.get());
  EXPECT_EQ(G->setup->debug_flag, 1);
  EXPECT_EQ(G->setup->class_methods_flag, 1);
  std::string out_text = Output();
  // rfind with position 0 can match at the start only, so this checks that the report begins with
  // the text.
  EXPECT_EQ(out_text.rfind("*** Debug: Global Data Size = ", 0), 0u);
  EXPECT_NE(out_text.find("\n  Showing Class Methods and Functions\n"), std::string::npos);
}

TEST_F(EnvTest, ConfigurationPathsFollowTheProgramAndHomeDirectories) {
  struct Case {
    const char* prog;
    const char* tvkhome;     // null: unset
    const char* tvkcfghome;  // null: unset
    const char* cfg;
    const char* macro;
  } cases[] = {
      {"./bin/tvk", nullptr, nullptr, "./bin/tvk.cfg", "./bin/tvk_macro.cfg"},
      {"tvk", nullptr, nullptr, "./tvk.cfg", "./tvk_macro.cfg"},
      {"/usr/bin/tvk", "/home/u/tvk", nullptr, "/home/u/tvk/tvk.cfg", "/home/u/tvk/tvk_macro.cfg"},
      {"/usr/bin/tvk", nullptr, "/etc/tvk", "/etc/tvk/tvk.cfg", "/etc/tvk/tvk_macro.cfg"},
      {"/usr/bin/tvk", nullptr, "", "/usr/bin/tvk.cfg", "/usr/bin/tvk_macro.cfg"},
  };
  // A set home directory goes before the program's own. An empty TVKCFGHOME, which LoadEnv stores
  // as "/", does not count: the last case falls back to /usr/bin/.
  for (const Case& c : cases) {
    unsetenv("TVKHOME");
    unsetenv("TVKCFGHOME");
    if (c.tvkhome) setenv("TVKHOME", c.tvkhome, 1);
    if (c.tvkcfghome) setenv("TVKCFGHOME", c.tvkcfghome, 1);
    G = std::make_unique<GlobalData>();
    // The name must be there before SetProgPath, which has no other source for "./bin/" in the
    // first case.
    G->setup->prog_name = c.prog;
    LoadEnv(G.get());
    SetProgPath(G.get());
    SetConfigPaths(G.get());
    EXPECT_EQ(G->setup->cfg_file, c.cfg) << c.prog;
    EXPECT_EQ(G->setup->macro_file, c.macro) << c.prog;
  }
}

TEST_F(EnvTest, GetProgFileLeavesPathsWithADirectoryAlone) {
  G->setup->TVKHOME = "/home/u/";
  std::string dest = "unchanged";
  // The destination is not written at all here, so a caller must not expect the name to be copied
  // into it.
  GetProgFile(dest, "dir/notices.cfg", G.get());
  EXPECT_EQ(dest, "unchanged");
  GetProgFile(dest, "notices.cfg", G.get());
  EXPECT_EQ(dest, "/home/u/notices.cfg");
  G->setup->TVKHOME.assign(1, '/');
  GetProgFile(dest, "n.cfg", G.get());
  EXPECT_EQ(dest, "./n.cfg");  // a home of fewer than two characters means the current directory
  char buf[1024] = "x";
  G->setup->TVKHOME = "/h/";
  EXPECT_STREQ(GetProgFile(buf, "tvk_udqn.cfg", G.get()), "/h/tvk_udqn.cfg");
}

TEST(BoundedCopy, CutsAtTheLimitAndEmptiesForNoText) {
  std::string dst = "before";
  AssignCut(dst, "abcdef", 4);
  EXPECT_EQ(dst, "abcd");
  AssignCut(dst, std::string("xy"), 4);
  EXPECT_EQ(dst, "xy");
  // A null source clears the "xy" of the step before instead of keeping it.
  AssignCut(dst, nullptr, 4);
  EXPECT_EQ(dst, "");
}

TEST(CommandLine, StopsAppendingOnceOver3995Characters) {
  auto G = std::make_unique<GlobalData>();
  const char* plain[] = {"tvk", "-fa", "a.c"};
  BuildCommandLine(3, const_cast<char**>(plain), G.get());
  EXPECT_EQ(G->setup->command_line, "-fa a.c");

  std::vector<std::string> args = {"tvk"};
  for (int i = 0; i < 500; i++) args.push_back("file" + std::to_string(i) + ".c");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow from here on.
  for (auto& a : args) argv.push_back(a.data());
  G = std::make_unique<GlobalData>();
  BuildCommandLine(static_cast<int>(argv.size()), argv.data(), G.get());
  EXPECT_GT(G->setup->command_line.size(), 3995u);
  // Names and blanks come to 3,989 characters at file409.c; that is not over 3,995, so file410.c
  // still goes in and makes 3,999.
  EXPECT_LE(G->setup->command_line.size(), 3995u + 1 + 11);  // ends after the argument that passed 3,995
  std::string last = G->setup->command_line.substr(G->setup->command_line.rfind(' ') + 1);
  std::string without_last = G->setup->command_line.substr(0, G->setup->command_line.rfind(' '));
  EXPECT_LE(without_last.size(), 3995u);
  EXPECT_EQ(last.substr(0, 4), "file");

  std::string huge(10000, 'h');
  char* one[] = {const_cast<char*>("tvk"), huge.data(), const_cast<char*>("x.c")};
  G = std::make_unique<GlobalData>();
  BuildCommandLine(3, one, G.get());
  // One argument is cut to 4,095 characters, and x.c is not added because the text is already over
  // 3,995.
  EXPECT_EQ(G->setup->command_line, std::string(4095, 'h'));
}

}  // namespace
