// File list: arguments, list file, directory walk and the listing mode.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/faults.h"
#include "filelist_support.h"

namespace {

using tvktest::Names;
using tvktest::NewRegistry;
using testfiles::CaptureReport;
using testfiles::TempDir;
using tvktest::MakeDir;
using tvktest::Put;

// Follows the order of the settings NewContext fills in: C, C headers, C++, C++ headers, Java, C#.
// The "h" stands twice because both header settings hold it. A change to those settings must be
// made here too, or each test that expects a refusal fails.
const std::string kValidTypes = "c,h,cc,cpp,cxx,CC,h,hh,H,hxx,hpp,java,cs";

// The text opens with an empty line and ends with a single line end, so the messages of several
// refused paths can be compared by joining the results, as ArgumentCaseFollowsTheSetting does.
std::string Refused(const std::string& path) {
  return "\n  Error: " + path + " - Not a valid file type for TVK\n         Valid types: " +
         kValidTypes + "\n";
}

// Runs BuildFileList over arguments (argv[0] is the command).
int BuildFromArgs(GlobalData* G, std::vector<std::string>& args) {
  // Static because setup->argv still points into it after this function has returned. The next
  // call refills it, so only the latest context has usable arguments. The pointers lead into the
  // strings of args, which must outlive their use as well.
  static std::vector<char*> argv;
  argv.clear();
  for (std::string& a : args) argv.push_back(a.data());
  // The closing null follows the convention of main's argv. It is not counted in argc, which comes
  // from args.
  argv.push_back(nullptr);
  G->setup->argc = static_cast<int>(args.size());
  G->setup->argv = argv.data();
  return BuildFileList(1, G);
}

// Sets access and modification time alike, in whole seconds, so that a record's date can be
// compared with an exact number. The result of utimes is not looked at; a failure would show up as
// a wrong date in the test.
void SetMtime(const std::string& path, time_t t) {
  struct timeval tv[2] = {{t, 0}, {t, 0}};
  utimes(path.c_str(), tv);
}

// ---- Arguments ----

TEST(FileList, ArgumentsHeadersFirstAndRefusedTypes) {
  TempDir d;
  std::string a = Put(d, "a.c", "int a;\n"), b = Put(d, "b.h", "#x\n"), c = Put(d, "c.txt");
  SetMtime(a, 981173106);
  auto G = NewRegistry();
  std::vector<std::string> args = {"tvk", a, b, c};
  // The inner check runs inside the capture, so that the count and the messages come from one and
  // the same call. The count is 2 because c.txt is refused and gets no record.
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(G.get(), args), 2); }), Refused(c));
  // The header b.h comes first although a.c was named before it: the list is put together from the
  // headers, then the sources.
  EXPECT_EQ(Names(G->run->file_list), (std::vector<std::string>{b, a}));
  // The two group lists must be left empty, heads included, once their nodes have moved to
  // file_list; otherwise the same records would be reachable from two lists.
  EXPECT_EQ(G->run->header_list.count, 0);
  EXPECT_EQ(G->run->source_list.count, 0);
  EXPECT_EQ(G->run->header_list.head, nullptr);
  EXPECT_EQ(G->run->source_list.head, nullptr);
  // The tail is a.c, the only source. Its text "int a;\n" is 7 bytes long, and its date is the one
  // set above.
  auto* rec = static_cast<FileData*>(G->run->file_list.tail->data);
  EXPECT_EQ(rec->size, 7);
  EXPECT_EQ(rec->date, 981173106);
  EXPECT_EQ(rec->language, -1);  // set when the driver processes the file
}

// With validation off, c.txt needs no known language. It is grouped with the sources and keeps its
// place after a.c, and no refusal is written.
TEST(FileList, ArgumentsWithoutValidationTakeAnyExtension) {
  TempDir d;
  std::string a = Put(d, "a.c"), b = Put(d, "b.h"), c = Put(d, "c.txt");
  auto G = NewRegistry();
  G->setup->validate_extensions = 0;
  std::vector<std::string> args = {"tvk", a, b, c};
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(G.get(), args), 3); }), "");
  EXPECT_EQ(Names(G->run->file_list), (std::vector<std::string>{b, a, c}));
}

TEST(FileList, ArgumentsSkippedSilently) {
  TempDir d;
  auto G = NewRegistry();
  G->setup->output_file = d.File("report.txt");
  G->setup->pattern_filter_flag = 1;
  G->setup->pattern_filter = "GEN_,old/";
  // None of these files is created, so each decision rests on the path alone. With case ignored,
  // "GEN_" matches gen_x.c and "old/" matches Old/y.c. Only missing.c passes, which shows that a
  // file that does not exist still gets a record.
  std::vector<std::string> args = {"tvk",        d.File("report.txt"), d.File("Makefile"),
                                   d.File("gen_x.c"), d.File("Old/y.c"),   d.File("missing.c")};
  // The -O file, no extension, filtered: no message.
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(G.get(), args), 1); }), "");
  EXPECT_EQ(Names(G->run->file_list), (std::vector<std::string>{d.File("missing.c")}));
  auto* rec = static_cast<FileData*>(G->run->file_list.head->data);
  EXPECT_EQ(rec->size, 0);  // no status: size and date 0
  EXPECT_EQ(rec->date, 0);
  EXPECT_EQ(G->setup->pattern_filter, "gen_,old/");  // lower-cased in place
}

// With exact case neither "C" nor "JAVA" is in the list of valid types, so both names are refused.
// With case ignored both are taken. The files need not exist for this.
TEST(FileList, ArgumentCaseFollowsTheSetting) {
  auto G = NewRegistry();
  std::vector<std::string> args = {"tvk", "MAIN.C", "x.JAVA"};
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(G.get(), args), 2); }), "");
  auto S = NewRegistry();
  S->setup->case_sensitive_names = 1;
  std::vector<std::string> args2 = {"tvk", "MAIN.C", "x.JAVA"};
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(S.get(), args2), 0); }),
            Refused("MAIN.C") + Refused("x.JAVA"));
}

// Without the sort flag each group keeps the order of the arguments: y.h, b.hpp, c.H, then z.c,
// a.c, m.java. With it each group is sorted by itself, so a.c still comes after y.h.
TEST(FileList, SortByNameWithinEachGroup) {
  std::vector<std::string> names = {"z.c", "y.h", "a.c", "b.hpp", "m.java", "c.H"};
  auto G = NewRegistry();
  std::vector<std::string> args = {"tvk"};
  args.insert(args.end(), names.begin(), names.end());
  BuildFromArgs(G.get(), args);
  EXPECT_EQ(Names(G->run->file_list),
            (std::vector<std::string>{"y.h", "b.hpp", "c.H", "z.c", "a.c", "m.java"}));
  auto S = NewRegistry();
  S->setup->sort_files_flag = 1;
  std::vector<std::string> args2 = {"tvk"};
  args2.insert(args2.end(), names.begin(), names.end());
  EXPECT_EQ(BuildFromArgs(S.get(), args2), 6);
  EXPECT_EQ(Names(S->run->file_list),
            (std::vector<std::string>{"b.hpp", "c.H", "y.h", "a.c", "m.java", "z.c"}));
  EXPECT_EQ(S->run->header_list.count + S->run->source_list.count, 0);
}

// ---- Pattern filter ----

TEST(FileList, FilenamePatternMatch) {
  // A want of 1 means that the path is filtered out. Pieces are split at commas and may match
  // anywhere in the path, directories included. The last case shows tabs and line ends being
  // dropped from a piece, while the blank in "a b" has to match.
  struct Case {
    const char* filter;
    int case_sensitive;
    const char* path;
    int want;
  } cases[] = {
      {"test", 0, "src/Test/a.c", 1},     {"test", 1, "src/Test/a.c", 0},
      {"Test", 1, "src/Test/a.c", 1},     {"gen,old", 0, "x/old.c", 1},
      {"gen,,old", 0, "x/new.c", 0},      // empty pieces match nothing
      {"a b", 0, "x/a b.c", 1},           // a blank belongs to the piece
      {"a b", 0, "x/ab.c", 0},            {"\tzz\r\n", 0, "x/zz.c", 1},
  };
  for (const Case& c : cases) {
    // Each case gets a context of its own, because the filter text may be lower-cased in place
    // when case is ignored, and that must not carry over to the next case.
    auto G = NewRegistry();
    G->setup->pattern_filter_flag = 1;
    G->setup->pattern_filter = c.filter;
    G->setup->case_sensitive_names = c.case_sensitive;
    EXPECT_EQ(FilenamePatternMatch(c.path, G.get()), c.want) << c.filter << " / " << c.path;
  }
  // A filter text alone does nothing: pattern_filter_flag is left unset here, and "a" would
  // otherwise match "a.c".
  auto G = NewRegistry();
  G->setup->pattern_filter = "a";
  EXPECT_EQ(FilenamePatternMatch("a.c", G.get()), 0);  // filter off
}

// ---- Environment references ----

TEST(FileList, ExpandEnvarString) {
  setenv("TVKT_A", "aa", 1);
  setenv("TVKT_B", "bb", 1);
  // The value of this variable is itself a reference, and TVKT_SELF holds its own name twice. If
  // values were searched again, the first would come out as "aa" and the second would grow without
  // end.
  setenv("TVKT_PCT", "%TVKT_A%", 1);
  setenv("TVKT_SELF", "%TVKT_SELF%%TVKT_SELF%", 1);
  unsetenv("TVKT_NONE");
  const std::string missing =
      "  Error: Expanding environment variable from -F file.\n"
      "         Environment Variable: TVKT_NONE does not exist\n\n";
  // The message flag marks the lines that name TVKT_NONE. For these the unknown reference stays in
  // the text as written, while a reference before it is still replaced: "%TVKT_A%/%TVKT_NONE%/x.c"
  // gives "aa/%TVKT_NONE%/x.c".
  struct Case {
    const char* line;
    const char* want;
    bool message;
  } cases[] = {
      {"plain/a.c", "plain/a.c", false},
      {"%TVKT_A%/x.c", "aa/x.c", false},
      {"%TVKT_A%%TVKT_B%/x.c", "aabb/x.c", false},
      {"p/%TVKT_A%/q/%TVKT_B%.c", "p/aa/q/bb.c", false},
      {"%%TVKT_A%", "%%TVKT_A%", false},           // an empty name stops expansion
      {"%TVKT_A%/%%/x", "aa/%%/x", false},
      {"50% done.c", "50% done.c", false},
      {"%TVKT_PCT%/x.c", "%TVKT_A%/x.c", false},   // a value is not searched again
      {"%TVKT_SELF%.c", "%TVKT_SELF%%TVKT_SELF%.c", false},
      {"%TVKT_NONE%/x.c", "%TVKT_NONE%/x.c", true},
      {"%TVKT_A%/%TVKT_NONE%/x.c", "aa/%TVKT_NONE%/x.c", true},
  };
  auto G = NewRegistry();
  for (const Case& c : cases) {
    std::string result;
    const std::string shown = CaptureReport([&] {
      EXPECT_STREQ(ExpandEnvarString(gTVKOUT, c.line, result, G.get()), c.want) << c.line;
    });
    EXPECT_EQ(shown, c.message ? missing : "") << c.line;
  }
  // A long value is put in whole.
  std::string big(100000, 'v');
  setenv("TVKT_BIG", big.c_str(), 1);
  std::string result;
  EXPECT_EQ(std::string(ExpandEnvarString(gTVKOUT, "%TVKT_BIG%/a.c", result, G.get())),
            big + "/a.c");
  // With the listing switch the expanded line is shown.
  G->setup->list_files_flag = 1;
  // Returns only what is reported, as the expanded text was checked above. The heading differs
  // with the outcome: "aa/x.c" has no percent sign left and is shown as a file line, "aa/x%.c"
  // still has one and is shown as a plain line. A line without a reference shows nothing.
  auto expand = [&](const char* line) {
    return CaptureReport([&] { ExpandEnvarString(gTVKOUT, line, result, G.get()); });
  };
  EXPECT_EQ(expand("%TVKT_A%/x.c"), "  -F Expanded File Line: aa/x.c\n\n");
  EXPECT_EQ(expand("%TVKT_A%/x%.c"), "  -F Expanded Line: aa/x%.c\n\n");
  EXPECT_EQ(expand("none.c"), "");
}

// ---- Directory walk ----

// The files a plain readdir walk finds under dir whose extension is in exts,
// in the order the system gives the entries: what ReadDir must list, grouped
// into headers then sources.
std::vector<std::string> ReferenceWalk(const std::string& dir, const std::vector<std::string>& exts,
                                       bool recurse) {
  // Two lists keep the order of meeting within each group across the recursion; joining them at
  // the end gives headers then sources, the same grouping the tests build with LlistSplice.
  std::vector<std::string> headers, sources;
  std::vector<std::string> stack_paths;
  // A function cannot be defined inside another, but a static member of a local struct can, and it
  // may call itself, which the recursion needs.
  struct Local {
    static void Go(const std::string& d, const std::vector<std::string>& exts, bool recurse,
                   std::vector<std::string>& h, std::vector<std::string>& s) {
      DIR* dp = opendir(d.c_str());
      if (!dp) return;
      while (struct dirent* e = readdir(dp)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = d + "/" + name;
        // A symbolic link has a type of its own and is not DT_DIR, so links to directories are not
        // followed here. This makes the walk a fit reference only for trees without such links.
        if (e->d_type == DT_DIR) {
          if (recurse) Go(path, exts, recurse, h, s);
          continue;
        }
        // The search covers the whole path. If only a directory name has a dot, as in
        // "dir.c/README", the extension becomes "c/README", which is in no list, so the file is
        // still passed over.
        size_t dot = path.rfind('.');
        if (dot == std::string::npos) continue;
        std::string ext = path.substr(dot + 1);
        // Extensions are compared in exact case. The first letter of one that is found then
        // decides the group: h or H makes a header, anything else a source.
        if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
        (ext[0] == 'h' || ext[0] == 'H' ? h : s).push_back(path);
      }
      closedir(dp);
    }
  };
  Local::Go(dir, exts, recurse, headers, sources);
  headers.insert(headers.end(), sources.begin(), sources.end());
  return headers;
}

// The walk tests count on this tree: "c,h" finds six files in all, three of them directly in src,
// two below sub and one in CVS. Any C source or header added here changes the expected counts in
// several tests.
void MakeTree(const TempDir& d) {
  Put(d, "src/a.c", "abc\n");
  Put(d, "src/b.h");
  Put(d, "src/Main.C");        // "C" is neither "c" nor "CC" in exact case
  Put(d, "src/notes.txt");
  Put(d, "src/.hidden.c");     // dot names are taken like any other
  Put(d, "src/sub/c.c");
  Put(d, "src/sub/d.hpp");
  Put(d, "src/sub/deep/e.h");
  Put(d, "src/CVS/f.c");
  Put(d, "src/dir.c/g.txt");   // a directory with a matching extension
  MakeDir(d, "src/empty");
}

TEST(FileList, WalkTakesMatchingFilesInDirectoryOrder) {
  TempDir d;
  MakeTree(d);
  auto G = NewRegistry();
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(ReadDir((d.File("src")).c_str(), "c,h", G.get()), 1); }), "");
  // ReadDir leaves what it finds in the two group lists. The headers have to be spliced first,
  // since ReferenceWalk returns them ahead of the sources.
  LlistSplice(&G->run->file_list, &G->run->header_list);
  LlistSplice(&G->run->file_list, &G->run->source_list);
  EXPECT_EQ(Names(G->run->file_list), ReferenceWalk(d.File("src"), {"c", "h"}, true));
  EXPECT_EQ(G->run->file_list.count, 6);  // a.c b.h .hidden.c c.c e.h CVS/f.c
  // The file is looked up by name because its place depends on the order in which the system gives
  // the entries. Its text "abc\n" makes the size 4.
  for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
    auto* f = static_cast<FileData*>(n->data);
    if (std::string(f->name) == d.File("src/a.c")) {
      EXPECT_EQ(f->size, 4);
    }
  }
}

TEST(FileList, WalkExtensionListForms) {
  TempDir d;
  MakeTree(d);
  // Three spellings of one list: a "*." before each extension, a dot with blanks, a tab and a line
  // end around it, and a blank after the comma. Each must find the same six files.
  for (const char* list : {"*.c,*.h", " .c\t.h\r\n", "c, h"}) {
    auto G = NewRegistry();
    ReadDir((d.File("src")).c_str(), list, G.get());
    EXPECT_EQ(G->run->header_list.count + G->run->source_list.count, 6) << list;
  }
  auto G = NewRegistry();
  // The list given to ReadDir is matched in exact case even though case_sensitive_names is 0: "C"
  // takes Main.C but not a.c, and "hpp" takes d.hpp but not b.h.
  ReadDir((d.File("src")).c_str(), "C,hpp", G.get());
  EXPECT_EQ(Names(G->run->source_list), (std::vector<std::string>{d.File("src/Main.C")}));
  EXPECT_EQ(Names(G->run->header_list), (std::vector<std::string>{d.File("src/sub/d.hpp")}));
}

TEST(FileList, WalkWithoutRecursion) {
  TempDir d;
  MakeTree(d);
  auto G = NewRegistry();
  G->setup->no_recursion_flag = 1;
  // The start directory is given with a slash at its end. The names must still equal those of a
  // walk from "src", so no doubled slash may get into the paths. Only a.c, b.h and .hidden.c lie
  // directly in it.
  EXPECT_EQ(ReadDir((d.File("src/")).c_str(), "c,h", G.get()), 1);
  LlistSplice(&G->run->file_list, &G->run->header_list);
  LlistSplice(&G->run->file_list, &G->run->source_list);
  EXPECT_EQ(Names(G->run->file_list), ReferenceWalk(d.File("src"), {"c", "h"}, false));
  EXPECT_EQ(G->run->file_list.count, 3);
}

TEST(FileList, ExcludedDirectoriesByLastComponent) {
  TempDir d;
  MakeTree(d);
  // Runs one walk over the shared tree with a fresh context, so no setting leaks from one count to
  // the next. ReadDir must return 1 in each case: leaving out a directory, even the start
  // directory, is not a failure.
  auto count = [&](int exclude, int case_sensitive, const std::string& names, const char* top) {
    auto G = NewRegistry();
    G->setup->exclude_dirs_flag = exclude;
    G->setup->case_sensitive_names = case_sensitive;
    G->setup->excluded_dirs = names;
    EXPECT_EQ(ReadDir((d.File(top)).c_str(), "c,h", G.get()), 1);
    return G->run->header_list.count + G->run->source_list.count;
  };
  EXPECT_EQ(count(0, 0, "sccs,cvs,rcs,svn", "src"), 6);
  EXPECT_EQ(count(1, 0, "sccs,cvs,rcs,svn", "src"), 5);  // CVS not entered
  EXPECT_EQ(count(1, 1, "sccs,cvs,rcs,svn", "src"), 6);  // exact case: "CVS" is not "cvs"
  EXPECT_EQ(count(1, 0, "sub", "src"), 4);               // sub and everything below it
  EXPECT_EQ(count(1, 0, "src", "src"), 0);               // the start directory itself
  EXPECT_EQ(count(1, 0, "src", "src/"), 0);
  EXPECT_EQ(count(1, 0, "sr", "src"), 6);                // whole names only
}

TEST(FileList, WalkPatternFilter) {
  TempDir d;
  MakeTree(d);
  auto G = NewRegistry();
  G->setup->pattern_filter_flag = 1;
  // This filter works on the path of each file and not on the excluded directory names, so it also
  // catches files further down. The slashes on both sides tie the match to a whole directory name.
  G->setup->pattern_filter = "/sub/";
  ReadDir((d.File("src")).c_str(), "c,h", G.get());
  EXPECT_EQ(G->run->header_list.count + G->run->source_list.count, 4);  // sub/c.c and sub/deep/e.h filtered
}

TEST(FileList, SymbolicLinkCyclesEnd) {
  TempDir d;
  Put(d, "top/a.c");
  Put(d, "top/inner/b.c");
  // Link targets are relative to the directory that holds the link: self leads to top, inner/up
  // leads to top as well, and inner/upup leads one level above top. A walk without a check for
  // cycles would not end on any of them.
  ASSERT_EQ(symlink(".", (d.File("top/self")).c_str()), 0);
  ASSERT_EQ(symlink("..", (d.File("top/inner/up")).c_str()), 0);
  ASSERT_EQ(symlink("../..", (d.File("top/inner/upup")).c_str()), 0);  // leaves the walked tree
  auto G = NewRegistry();
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(ReadDir((d.File("top")).c_str(), "c", G.get()), 1); }), "");
  std::vector<std::string> got = Names(G->run->source_list);
  std::sort(got.begin(), got.end());
  // upup leads to the scratch directory, above the start: walked once, and
  // its way back into top is cut, as top is on the path.
  EXPECT_EQ(got, (std::vector<std::string>{d.File("top/a.c"), d.File("top/inner/b.c")}));
}

TEST(FileList, LinksToDirectoriesAndFiles) {
  TempDir d;
  Put(d, "lib/x.c");
  Put(d, "top/a.c");
  ASSERT_EQ(symlink((d.File("lib")).c_str(), (d.File("top/lib")).c_str()), 0);
  ASSERT_EQ(symlink((d.File("top/a.c")).c_str(), (d.File("top/alias.c")).c_str()), 0);
  // A link whose target does not exist is still listed as a file under its own name, just as
  // alias.c is listed beside the a.c it points to. The linked directory contributes x.c under the
  // path of the link.
  ASSERT_EQ(symlink("nowhere", (d.File("top/dangling.c")).c_str()), 0);
  auto G = NewRegistry();
  ReadDir((d.File("top")).c_str(), "c", G.get());
  std::vector<std::string> got = Names(G->run->source_list);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{d.File("top/a.c"), d.File("top/alias.c"), d.File("top/dangling.c"),
                                           d.File("top/lib/x.c")}));
}

// A start directory that cannot be opened makes ReadDir return 0. The message shows the path with
// a slash added, and there is just one message, as no parent directory is being read that could
// add its own.
TEST(FileList, MissingDirectoryOpenDirError) {
  TempDir d;
  auto G = NewRegistry();
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(ReadDir((d.File("nope")).c_str(), "c", G.get()), 0); }),
            "  Open Dir Error: No such file or directory : " + d.File("nope/") + "\n");
}

// Runs fn in a child process without the rights of root (so a directory of
// mode 000 cannot be read), its report stream sent to out_path; the child's
// exit status is fn's result.
void RunUnprivileged(const std::string& out_path, int (*fn)(void*), void* arg) {
  // Opened before the fork, so the child writes through a stream it already has and needs no right
  // to create the file after giving up root.
  FILE* f = fopen(out_path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    gTVKOUT = f;
    // The group has to be changed first: once the user is no longer root, setgid would be refused.
    // The status 99 is kept for this step, so fn must not return it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    int r = fn(arg);
    // _exit does not flush stdio buffers, so the report has to be flushed by hand. Leaving through
    // _exit keeps the child from running the exit handlers and writing out buffered text it copied
    // from the test process.
    fflush(gTVKOUT);
    _exit(r);
  }
  fclose(f);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Checked ahead of the test for 0, so that a failure to drop rights is not mistaken for a wrong
  // result of fn. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_NE(WEXITSTATUS(status), 99) << "cannot drop root rights";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "ReadDir reported success";
}

// The entries of a directory in the order the system gives them.
std::vector<std::string> ReadOrder(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d)) {
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

// A directory that cannot be opened, met first, in the middle or last of its
// parent's entries (and one deeper down): it is reported, once by itself and
// once by its parent, and the walk goes on with every other file.
TEST(FileList, AnUnreadableDirectoryIsReportedAndTheWalkGoesOn) {
  for (const char* where : {"first", "middle", "last", "deeper"}) {
    TempDir d;
    chmod(d.path().c_str(), 0755);  // open to the unprivileged child
    for (const char* sub : {"d1", "d2", "d3", "d4", "d5"}) {
      Put(d, std::string("top/") + sub + "/x.c");
      Put(d, std::string("top/") + sub + "/inner/y.c");
      Put(d, std::string("top/f_") + sub + ".c");
    }
    std::vector<std::string> subdirs;
    // The order of entries depends on the file system, so it is read from the finished directory.
    // The f_ files are mixed in with the subdirectories and are left out, so that index 0, 2 and 4
    // are the first, middle and last subdirectory.
    for (const std::string& name : ReadOrder(d.File("top"))) {
      if (name[0] == 'd') subdirs.push_back(name);
    }
    ASSERT_EQ(subdirs.size(), 5u);
    const std::string w = where;
    const std::string rel = w == "first" ? subdirs[0] : w == "middle" ? subdirs[2]
                          : w == "last"  ? subdirs[4] : subdirs[2] + "/inner";
    // Static because the lambda below is passed as a plain function pointer and so cannot capture
    // locals. The child fills in its own copy of names after the fork; the parent sees the result
    // only through out.txt.
    static std::string locked, top, names;
    locked = d.File("top/" + rel);
    top = d.File("top");
    chmod(locked.c_str(), 0);
    const std::string out = d.File("out.txt");
    RunUnprivileged(out, [](void*) -> int {
      // NewContext puts the current report stream back after the defaults are set, so the messages
      // still go to the file that RunUnprivileged chose.
      auto G = NewRegistry();
      // One unreadable directory makes the whole walk return 0, although the other files are
      // listed. Any other result ends the child with status 1, which RunUnprivileged reports.
      if (ReadDir(top.c_str(), "c", G.get()) != 0) return 1;
      std::vector<std::string> got = Names(G->run->source_list);
      std::sort(got.begin(), got.end());
      names.clear();
      for (const std::string& n : got) names += n.substr(top.size() + 1) + "\n";
      fputs(names.c_str(), gTVKOUT);
      return 0;
    }, nullptr);
    chmod(locked.c_str(), 0755);  // for its removal
    // The two lines differ in form: the directory's own message has a slash at the end of the
    // path, the one from its parent has none.
    std::string want = "  Open Dir Error: Permission denied : " + locked + "/\n" +
                       "  Read Dir Error: Permission denied : " + locked + "\n";
    for (const char* sub : {"d1", "d2", "d3", "d4", "d5"}) {
      for (const std::string& file : {std::string(sub) + "/inner/y.c", std::string(sub) + "/x.c"}) {
        // Comparing one character more than rel takes in the slash, so only files really below it
        // are left out. With rel "d3" both of its files go; with "d3/inner" only d3/inner/y.c goes
        // and d3/x.c stays.
        if (file.compare(0, rel.size() + 1, rel + "/") != 0) want += file + "\n";
      }
    }
    for (const char* sub : {"d1", "d2", "d3", "d4", "d5"}) want += std::string("f_") + sub + ".c\n";
    // The names are sorted: the files of the subdirectories before f_*.c.
    EXPECT_EQ(testfiles::ReadFile(out), want) << where << ": " << rel;
  }
}

// Each file call of a walk fails in turn (an open, a directory stream, a
// read of its entries): the directory it hit is reported, and every file
// outside that directory is still taken.
TEST(FileList, EachFailedCallOfAWalkLosesOnlyItsDirectory) {
  TempDir d;
  for (const char* f : {"top/a.c", "top/s1/b.c", "top/s1/deep/c.c", "top/s2/d.c", "top/s2/e.c",
                        "top/s3/f.c", "top/z.c"}) {
    Put(d, f);
  }
  const std::string top = d.File("top");
  int n = 1;
  for (;; n++) {
    auto G = NewRegistry();
    // Armed after the context is made, so that setting it up does not use up the count. The loop
    // moves the failure one call further each time and ends when the walk finishes with the fault
    // still pending, which means it makes fewer than n calls.
    ArmFault(FaultKind::kFile, n);
    int r = -1;
    const std::string out = CaptureReport([&] { r = ReadDir(top.c_str(), "c", G.get()); });
    const bool reached = !FaultPending(FaultKind::kFile);
    // Disarmed at once, after the pending state has been read, so that a fault that was not
    // reached cannot hit a later file call of the test.
    ArmFault(FaultKind::kFile, 0);
    if (!reached) break;
    const std::string where = "call " + std::to_string(n) + ":\n" + out;
    EXPECT_EQ(r, 0) << where;
    // One directory named: by itself, and by its parent unless it is the top.
    const size_t colon = out.find(" : ");
    ASSERT_NE(colon, std::string::npos) << where;
    // Cuts the path out of the first line, between " : " and the line end. The directory's own
    // message ends in a slash, which is removed so that the path can be compared with top and used
    // as a prefix below.
    std::string failed = out.substr(colon + 3, out.find('\n') - colon - 3);
    if (failed.back() == '/') failed.pop_back();
    const std::string own = out.substr(0, out.find('\n') + 1);
    const std::string parent = "  Read Dir Error: Input/output error : " + failed + "\n";
    // Just two forms are accepted: the directory's own message alone, or that message followed by
    // its parent's. The second is ruled out for top, which has no parent in the walk.
    EXPECT_TRUE(out == own || (failed != top && out == own + parent)) << where;
    EXPECT_NE(own.find("Input/output error"), std::string::npos) << where;
    // Every file outside it is on the list.
    std::vector<std::string> got = Names(G->run->source_list);
    for (const char* f : {"a.c", "s1/b.c", "s1/deep/c.c", "s2/d.c", "s2/e.c", "s3/f.c", "z.c"}) {
      const std::string path = top + "/" + f;
      if (path.compare(0, failed.size() + 1, failed + "/") == 0) continue;
      EXPECT_NE(std::find(got.begin(), got.end(), path), got.end()) << path << " " << where;
    }
  }
  // Guards against a loop that ends early and so proves nothing. The tree has five directories
  // (top, s1, s1/deep, s2, s3), so ten calls reached is two for each.
  EXPECT_GT(n, 10);
}

// A process with few file descriptors walks the whole tree: the walk holds
// one directory open at a time. With none at all left, each directory is
// reported and the walk goes on.
TEST(FileList, FewDescriptorsWalkTheWholeTree) {
  TempDir d;
  std::string deep = "top";
  std::vector<std::string> want;
  for (int level = 0; level < 12; level++) {
    deep += "/l" + std::to_string(level);
    want.push_back(Put(d, deep + "/f.c"));
    want.push_back(Put(d, deep + "_side/g.c"));
  }
  ASSERT_EQ(symlink(d.File("top/l0").c_str(), d.File("top/link").c_str()), 0);
  std::sort(want.begin(), want.end());
  // dup returns the lowest free descriptor. Closing it again leaves that number free, with every
  // lower one in use, which is what the limits below are reckoned from.
  const int free_fd = dup(0);
  ASSERT_GE(free_fd, 0);
  close(free_fd);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  for (const int spare : {1, 0}) {
    auto G = NewRegistry();
    // The lowest free descriptors: `spare` of them below the limit.
    struct rlimit few = saved;
    // The limit is one above the highest number a new descriptor may get. With free_fd + 1 only
    // free_fd itself can be opened; with free_fd + 0 nothing can.
    few.rlim_cur = static_cast<rlim_t>(free_fd + spare);
    int r = -1;
    std::string out;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    out = CaptureReport([&] { r = ReadDir(d.File("top").c_str(), "c", G.get()); });
    // Restored before any check runs, so that the test framework and the next round have their
    // descriptors back. CaptureReport runs under the lowered limit and must manage without a
    // descriptor of its own.
    setrlimit(RLIMIT_NOFILE, &saved);
    std::vector<std::string> got = Names(G->run->source_list);
    std::sort(got.begin(), got.end());
    if (spare == 1) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(out, "");
      // The link to l0 walks that subtree a second time, under its own name.
      std::vector<std::string> linked;
      for (const std::string& p : got) {
        if (p.find("/top/link/") != std::string::npos) linked.push_back(p);
      }
      // The link leads to l0, which holds the f.c of all 12 levels but only the g.c of levels 1 to
      // 11: l0_side lies beside l0 and not in it.
      EXPECT_EQ(linked.size(), 12u + 11u);
      got.erase(std::remove_if(got.begin(), got.end(),
                               [](const std::string& p) { return p.find("/top/link/") != std::string::npos; }),
                got.end());
      EXPECT_EQ(got, want);
    } else {
      // With no descriptor left the start directory itself cannot be opened, so there is one
      // message, from top, and no file.
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out, "  Open Dir Error: Too many open files : " + d.File("top/") + "\n");
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST(FileList, PathLongerThan4096Characters) {
  TempDir d;
  const std::string part(200, 'd');
  // The tree is built step by step through directory descriptors, because its full path gets
  // longer than the system accepts in a single call. Each mkdirat and openat sees only one short
  // name.
  int fd = open(d.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string path = d.File("long");
  mkdir(path.c_str(), 0755);
  int cur = openat(fd, "long", O_RDONLY | O_DIRECTORY);
  close(fd);
  for (int i = 0; i < 25; i++) {
    ASSERT_EQ(mkdirat(cur, part.c_str(), 0755), 0);
    int next = openat(cur, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(cur);
    cur = next;
    // Kept in step with the directories only to know the name to expect. 25 parts of 200
    // characters and a slash each add 5025 characters.
    path += "/" + part;
  }
  int file = openat(cur, "deep.c", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(file, "int x;\n", 7), 7);
  close(file);
  close(cur);
  path += "/deep.c";
  ASSERT_GT(path.size(), 5000u);

  auto G = NewRegistry();
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(ReadDir((d.File("long")).c_str(), "c", G.get()), 1); }), "");
  ASSERT_EQ(G->run->source_list.count, 1);
  auto* rec = static_cast<FileData*>(G->run->source_list.head->data);
  EXPECT_EQ(std::string(rec->name), path);
  // The size is that of the text written above, so the status was really read and not left at 0,
  // as it is for a file that cannot be found.
  EXPECT_EQ(rec->size, 7);

  // The long path named as an argument: its status is still read, and a walk
  // from a directory deep in it works.
  auto A = NewRegistry();
  std::vector<std::string> args = {"tvk", path};
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(A.get(), args), 1); }), "");
  ASSERT_EQ(A->run->file_list.count, 1);
  EXPECT_EQ(static_cast<FileData*>(A->run->file_list.head->data)->size, 7);
  // The start directory alone is already over the length limit here, unlike in the first walk,
  // which began at a short path and grew beyond the limit on its way down.
  std::string dir = path.substr(0, path.rfind('/'));
  auto H = NewRegistry();
  EXPECT_EQ(ReadDir(dir.c_str(), "c", H.get()), 1);
  EXPECT_EQ(Names(H->run->source_list), (std::vector<std::string>{path}));
}

// ---- List file ----

struct ListFileRun {
  // Holds a context of its own, so each list file is run with an object of its own. After Run,
  // text has the messages and the lists in G have the records.
  tvktest::Context G = NewRegistry();
  std::string text;

  int Run(const std::string& content) {
    G->setup->list_input_flag = 1;
    // The stream reads straight from content without copying it, so the string must live until
    // BuildFileList has returned. The cast is needed for the parameter type only; the "rb" mode
    // does not write.
    G->run->list_file = fmemopen(const_cast<char*>(content.data()), content.size(), "rb");
    int n = 0;
    text = CaptureReport([&] { n = BuildFileList(1, G.get()); });
    EXPECT_EQ(G->run->list_file, nullptr) << "the list file is closed once read";
    return n;
  }
};

// The directory lines of a list file leave their records in this list, in line order. The tests
// use it to see the directory name as it is stored, without quotes or a slash at the end.
std::vector<std::string> DirRecords(const GlobalData* G) {
  std::vector<std::string> out;
  for (LlistNode* n = G->run->dir_metrics_list.head; n; n = n->next) {
    out.emplace_back(static_cast<NodeData*>(n->data)->name);
  }
  return out;
}

TEST(FileList, ListFileLines) {
  TempDir d;
  Put(d, "one.c", "12345\n");
  Put(d, "two.h");
  Put(d, "three.c");
  Put(d, "my dir/m.cpp");
  Put(d, "my dir/m.h");
  Put(d, "my dir/m.c");          // not in that line's list
  Put(d, "my dir/sub/n.cpp");    // below: not read with -n
  Put(d, "tree/t.c");
  Put(d, "tree/sub/u.c");
  Put(d, "last.c");
  setenv("TVKT_ROOT", d.path().c_str(), 1);
  unsetenv("TVKT_NONE");
  setenv("TVKT_PCT", "%TVKT_ROOT%", 1);
  const std::string root = d.path();
  std::string list =
      "# a comment\r\n"
      "\r\n"
      "   \t  \r\n"
      "   " + root + "/one.c\r\n"
      "\t" + root + "/two.h   \r\n"
      "-n h,cpp \"" + root + "/my dir\"\r\n"
      "%TVKT_ROOT%/three.c\r\n"
      "-R c " + root + "/tree/\r\n"
      "  # indented comment\r\n"
      + root + "/bad.txt\r\n"
      "-r src\r\n"
      "%TVKT_NONE%/four.c\r\n"
      "%TVKT_PCT%/five.c\r\n"
      + root + "/last.c";
  ListFileRun r;
  int n = r.Run(list);
  // "-r src" is malformed because it has one word where an extension list and a directory are
  // needed. The message quotes the line, and the lines after it are still handled.
  EXPECT_EQ(r.text, Refused(root + "/bad.txt") +
                        "\n  Error: Malformed directory entry line in file.\n"
                        "         Format: -r\"c,h,cpp d:\\proj\\src\"\n"
                        "         Read  : -r src\n\n"
                        "  Error: Expanding environment variable from -F file.\n"
                        "         Environment Variable: TVKT_NONE does not exist\n\n");
  std::vector<std::string> got = Names(r.G->run->file_list);
  std::vector<std::string> want = {root + "/two.h", root + "/my dir/m.h", root + "/one.c",
                                    root + "/my dir/m.cpp", root + "/three.c"};
  std::vector<std::string> tree = ReferenceWalk(root + "/tree", {"c"}, true);
  want.insert(want.end(), tree.begin(), tree.end());
  want.push_back("%TVKT_NONE%/four.c");   // used unexpanded
  want.push_back("%TVKT_ROOT%/five.c");   // the value is not expanded again
  want.push_back(root + "/last.c");       // a last line without a line end
  EXPECT_EQ(got, want);
  // Two headers, then one.c, m.cpp, three.c, the two files below tree, four.c, five.c and last.c.
  // The refused bad.txt, the malformed line, the comments and the blank lines do not count.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(static_cast<FileData*>(r.G->run->file_list.tail->prev->prev->data)->size, 0);  // four.c
  EXPECT_EQ(DirRecords(r.G.get()), (std::vector<std::string>{root + "/my dir", root + "/tree"}));
  EXPECT_EQ(r.G->setup->no_recursion_flag, 0);  // set by the last directory line
}

// A long list's files are looked up on several threads ahead of their
// turn: the records, their sizes and dates and the messages are those of a
// list read on one thread, whatever the lines hold (a path that is no file,
// one whose variable changes it, one that names another file once expanded,
// a directory line, a comment, blanks around a path).
TEST(FileList, ALongListReadOnSeveralThreadsGivesTheSameRecords) {
  TempDir d;
  const std::string root = d.path();
  setenv("TVKT_ROOT", root.c_str(), 1);
  unsetenv("TVKT_NONE");
  std::string list;
  // File number i holds i bytes, so a size that ends up in the wrong record is noticed. Every
  // seventh file is not created, to have paths without a status. The last digit of i picks the
  // form of the line, spreading all forms over the whole list.
  for (int i = 0; i < 300; i++) {
    const std::string name = "f" + std::to_string(i) + (i % 3 ? ".c" : ".h");
    if (i % 7 != 0) Put(d, name, std::string(static_cast<size_t>(i), 'x'));
    switch (i % 10) {
      case 0: list += "  " + root + "/" + name + " \t\r\n"; break;
      case 1: list += "%TVKT_ROOT%/" + name + "\n"; break;
      case 2: list += "%TVKT_NONE%/" + name + "\n"; break;
      case 3: list += "# " + root + "/" + name + "\n"; break;
      case 4: list += root + "/" + name + ".txt\n"; break;
      default: list += root + "/" + name + "\n"; break;
    }
  }
  Put(d, "dir/in.c", "abc");
  list += "-n c " + root + "/dir\n";
  auto records = [](const GlobalData* G) {
    std::vector<std::string> out;
    for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
      const auto* f = static_cast<const FileData*>(n->data);
      out.push_back(std::string(f->name) + " " + std::to_string(f->size) + " " +
                    std::to_string(f->date));
    }
    return out;
  };
  ListFileRun one, many, starved;
  one.G->setup->jobs = 1;
  many.G->setup->jobs = 4;
  starved.G->setup->jobs = 4;
  const int n_one = one.Run(list);
  const int n_many = many.Run(list);
  // The second of the helper threads cannot be started: the others do its
  // share. (Before it, each line of the list, and the end of the list, is
  // read into a buffer that may grow.)
  const int64_t reads =
      std::count(list.begin(), list.end(), '\n') + (list.empty() || list.back() == '\n' ? 1 : 2);
  ArmFault(FaultKind::kAlloc, reads + 2);
  const int n_starved = starved.Run(list);
  const bool reached = !FaultPending(FaultKind::kAlloc);
  ArmFault(FaultKind::kAlloc, 0);
  // Without this check a fault that was never reached would leave the starved run the same as the
  // ordinary threaded one, and the comparisons would prove nothing.
  EXPECT_TRUE(reached);
  EXPECT_EQ(n_many, n_one);
  EXPECT_EQ(n_starved, n_one);
  EXPECT_EQ(many.text, one.text);
  EXPECT_EQ(starved.text, one.text);
  EXPECT_EQ(records(many.G.get()), records(one.G.get()));
  EXPECT_EQ(records(starved.G.get()), records(one.G.get()));
  EXPECT_GT(n_one, 200);
  EXPECT_NE(one.text.find("TVKT_NONE does not exist"), std::string::npos);
}

TEST(FileList, ListFileOrderMessagesInLineOrder) {
  // Messages come in the order of the lines.
  unsetenv("TVKT_NONE");
  ListFileRun r;
  r.Run("a.txt\n-x\n%TVKT_NONE%.c\nb.doc\n");
  EXPECT_EQ(r.text, Refused("a.txt") +
                        "\n  Error: Malformed directory entry line in file.\n"
                        "         Format: -r\"c,h,cpp d:\\proj\\src\"\n"
                        "         Read  : -x\n\n"
                        "  Error: Expanding environment variable from -F file.\n"
                        "         Environment Variable: TVKT_NONE does not exist\n\n" +
                        Refused("b.doc"));
}

TEST(FileList, ListFileDirectoryLineForms) {
  TempDir d;
  Put(d, "s p/a.c");
  Put(d, "s p/in/b.c");
  Put(d, "plain/c.c");
  const std::string root = d.path();
  // The "-d" line finds one file where "-r" finds two, as it does not go into "in". In each form
  // the record has the name without quotes and without the slash at its end, whatever blanks or
  // tabs separate the parts.
  struct Case {
    std::string line;
    int files;
    std::string record;
  } cases[] = {
      {"-r c \"" + root + "/s p\"", 2, root + "/s p"},
      {"-r c \"" + root + "/s p/\"", 2, root + "/s p"},
      {"-d c \"" + root + "/s p\"", 1, root + "/s p"},
      {"-r\tc\t" + root + "/plain", 1, root + "/plain"},
      {"-r c   " + root + "/plain/", 1, root + "/plain"},
      {"-r *.c " + root + "/plain", 1, root + "/plain"},
  };
  for (const Case& c : cases) {
    ListFileRun r;
    EXPECT_EQ(r.Run(c.line + "\n"), c.files) << c.line;
    EXPECT_EQ(r.text, "") << c.line;
    EXPECT_EQ(DirRecords(r.G.get()), std::vector<std::string>{c.record}) << c.line;
  }
  // Lines with no list, with no directory, with an empty quoted one, and with blanks only. None of
  // them may leave a file or a directory record behind.
  for (const char* bad : {"-r", "-r c", "-r c \"\"", "-r c   "}) {
    ListFileRun r;
    EXPECT_EQ(r.Run(std::string(bad) + "\n"), 0);
    std::string shown = bad;
    // Blanks at the end of the line are gone before it is quoted in the message, so "-r c   " is
    // shown as "-r c".
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(r.text, "\n  Error: Malformed directory entry line in file.\n"
                      "         Format: -r\"c,h,cpp d:\\proj\\src\"\n"
                      "         Read  : " + shown + "\n\n") << bad;
    EXPECT_EQ(r.G->run->dir_metrics_list.count, 0);
  }
}

TEST(FileList, ListFileUnreadableDirectoryGoesOn) {
  TempDir d;
  Put(d, "ok/a.c");
  const std::string root = d.path();
  ListFileRun r;
  EXPECT_EQ(r.Run("-r c " + root + "/missing\n-r c " + root + "/ok\n"), 1);
  EXPECT_EQ(r.text, "  Open Dir Error: No such file or directory : " + root + "/missing/\n");
  // The missing directory gets a record too, so a record does not mean that the directory could be
  // read. The file count of 1 comes from ok alone.
  EXPECT_EQ(DirRecords(r.G.get()), (std::vector<std::string>{root + "/missing", root + "/ok"}));
}

TEST(FileList, ListFileLastLineRule) {
  ListFileRun r;  // a last line without a line end beginning with a control byte is dropped
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one. The second run has the same last line without the control byte and gives 2, so the byte
  // is what drops it.
  EXPECT_EQ(r.Run("a.c\n\x05" "b.c"), 1);
  ListFileRun s;
  EXPECT_EQ(s.Run("a.c\nb.c"), 2);
}

TEST(FileList, RecursiveModeWalksBaseDir) {
  TempDir d;
  MakeTree(d);
  auto G = NewRegistry();
  G->setup->recursive_flag = 1;
  G->setup->base_dir = d.File("src");
  G->setup->allowed_extensions = "c,h";
  EXPECT_EQ(BuildFileList(1, G.get()), 6);
  // In this mode the start directory takes the place of a list file name, and the extensions come
  // from allowed_extensions.
  EXPECT_EQ(G->setup->list_file_name, d.File("src"));
  EXPECT_EQ(Names(G->run->file_list), ReferenceWalk(d.File("src"), {"c", "h"}, true));
}

// ---- Listing mode ----

struct ListingCase {
  // The want_tail is what follows the names and one empty line. Text and HTML get a rule there and
  // CSV gets none; the HTML page is closed with or without a banner.
  int html, csv, banner;
  std::string want_tail;
};

TEST(FileList, ListingEndsTheRun) {
  TempDir d;
  std::string a = Put(d, "a&b.c"), h = Put(d, "x.h");
  const std::string rule =
      "  ____________________________________"
      "____________________________________\n\n";
  ListingCase cases[] = {
      {0, 0, 0, rule},
      {0, 0, 1, rule + std::string(35, ' ') + "BANNER\n"},
      {1, 0, 1, rule + "<b>BANNER</b>\n</pre></body></html>"},
      {1, 0, 0, rule + "</pre></body></html>"},
      {0, 1, 0, ""},
      {0, 1, 1, "\nBANNER\n"},
  };
  for (const ListingCase& c : cases) {
    std::string out = d.File("listing.txt");
    // Runs in the child process of EXPECT_EXIT, as BuildFileList ends the process in listing mode.
    // The context is released and not freed for the same reason. Should the call return, status 3
    // fails the check for 0.
    auto run = [&]() {
      auto G = NewRegistry();
      G->setup->list_files_flag = 1;
      G->setup->html_flag = c.html;
      G->setup->csv_flag = c.csv;
      G->setup->report_header_flag = c.banner;
      G->setup->report_header_text = "BANNER";
      G->setup->report_header_html = "<b>BANNER</b>";
      gTVKOUT = fopen(out.c_str(), "w");
      std::vector<std::string> args = {"tvk", a, h};
      BuildFromArgs(G.release(), args);
      _exit(3);  // not reached
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    // The header comes first although it was the second argument, so the listing shows the
    // finished order. In HTML the ampersand of the file name is escaped.
    std::string names = c.html ? d.File("x.h") + "\n" + d.File("a&amp;b.c") + "\n"
                               : h + "\n" + a + "\n";
    EXPECT_EQ(testfiles::ReadFile(out), names + "\n" + c.want_tail) << c.html << c.csv << c.banner;
  }
}

// With the XML flag set, BuildFileList returns its count as usual and writes no names, in contrast
// to the case above where the same listing flag ends the process.
TEST(FileList, ListingIsNotActedOnInXml) {
  auto G = NewRegistry();
  G->setup->list_files_flag = 1;
  G->setup->xml_flag = 1;
  std::vector<std::string> args = {"tvk", "a.c"};
  EXPECT_EQ(CaptureReport([&] { EXPECT_EQ(BuildFromArgs(G.get(), args), 1); }), "");
}

// Only the name is set; the other fields are zero. The angle brackets are written as they are in
// plain text and escaped once the HTML flag is on, with a plain line end in both.
TEST(FileList, FileShowWritesThePath) {
  auto G = NewRegistry();
  FileData f{};
  char name[] = "dir/<x>.c";
  f.name = name;
  EXPECT_EQ(CaptureReport([&] { FileShow(&f, G.get()); }), "dir/<x>.c\n");
  G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { FileShow(&f, G.get()); }), "dir/&lt;x&gt;.c\n");
}

}  // namespace
