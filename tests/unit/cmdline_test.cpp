// The switch parser: every switch's effect on the run modes, the messages and
// exit statuses of the ending paths, order-dependent pairs, the first file
// index, the report file, the command-line text, and strange values.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "report/report.h"
#include "test_files.h"

namespace {

// ---- Helpers ----

// An argument vector that owns its words; argv[0] is "tvk".
class Argv {
 public:
  // The pointers are taken only after the last insert: growing the vector moves the strings, and a
  // short string keeps its characters inside itself, so an earlier pointer would dangle. For the
  // same reason words_ must not change once ptrs_ is filled.
  explicit Argv(const std::vector<std::string>& args) : words_{"tvk"} {
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& w : words_) ptrs_.push_back(w.data());
    // main's argument vector ends with a null pointer at argv[argc], and a scanner may rely on it.
    // argc() counts words_, so this entry is not part of the count.
    ptrs_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return ptrs_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> ptrs_;
};

// Hands back an owning raw pointer for use in the child processes, where the memory goes with the
// process. Value initialisation zeroes plain members before InitGlobals sets the defaults. Tests
// that stay in this process take a GPtr from testfiles::NewDefaultG instead.
GlobalData* NewG() {
  auto* G = new GlobalData{};
  InitGlobals(G);
  return G;
}

using testfiles::CaptureReport;
using testfiles::TempPath;
using testfiles::ReadFile;

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length is tested first because size() is unsigned: with a tail longer than s the
  // subtraction would wrap round and compare would throw out_of_range. An empty tail matches every
  // string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Parses in this process (paths that do not end the run).
struct Parsed {
  testfiles::GPtr G;
  int first = 0;
  std::string output;
};

// Use this only for arguments after which SetUpParams returns; a switch that ends the run would
// end the whole test program, and belongs in RunEnding. The prep function runs after the defaults
// are set and before the parse, so a test can put the settings into a state that a configuration
// would have left.
Parsed Parse(const std::vector<std::string>& args,
             const std::function<void(GlobalData*)>& prep = nullptr) {
  Parsed p;
  p.G = testfiles::NewDefaultG();
  if (prep) prep(p.G.get());
  Argv a(args);
  // The index is stored from inside the capture, so one call yields both the first file index and
  // the text that the parse wrote to the report stream.
  p.output = CaptureReport([&] { p.first = SetUpParams(a.argc(), a.argv(), p.G.get()); });
  return p;
}

// It must differ from 0 and 1, the statuses expected of ending command lines, and from 98 and 99,
// which the children use when their own setup fails. A parse that returns where it should have
// ended then shows up as a wrong status.
constexpr int kReturned = 77;  // the child's status when the parse returned

// Parses in a child process whose standard output is a file and the report
// stream; expects the child to end with the status and returns its output.
std::string RunEnding(const std::vector<std::string>& args, int status,
                      const std::function<void(GlobalData*)>& prep = nullptr) {
  const std::string path = TempPath("ending");
  // A file left from an earlier run must go first, or a child that failed before opening it would
  // have its old text read as the new output.
  remove(path.c_str());
  // The child inherits a copy of the stdio buffer. Text still pending here would be written twice,
  // once by the child when it reopens the stream and once by the parent.
  fflush(stdout);
  // The block runs in a forked child, so the parse may end the process, and G and the words need
  // no release there. The stream must be flushed by hand before _exit, which skips the stdio
  // flush. The empty pattern accepts whatever is written to standard error; only the status is
  // judged here, and the callers judge the returned text.
  EXPECT_EXIT(
      {
        if (!freopen(path.c_str(), "w", stdout)) _exit(99);
        GlobalData* G = NewG();
        gTVKOUT = stdout;
        if (prep) prep(G);
        Argv a(args);
        SetUpParams(a.argc(), a.argv(), G);
        fflush(stdout);
        _exit(kReturned);
      },
      testing::ExitedWithCode(status), "");
  // EXPECT_EXIT has waited for the child by now, so the file is complete when it is read.
  std::string out = ReadFile(path);
  remove(path.c_str());
  return out;
}

const char kCloseHtml[] = "</pre></body></html>";

// ---- Every switch's effect on the fields ----

using Field = int Settings::*;

// Pairs a field's name with its member pointer, so that one loop can compare the fields and a
// failure can still say which one differed.
struct Named {
  const char* name;
  Field field;
};

// Builds both halves from one word: N(sort_key) becomes {"sort_key", &Settings::sort_key}, so the
// name and the pointer cannot drift apart.
#define N(f) {#f, &Settings::f}
// Every int field the switches may set; each case checks all of them.
const Named kFields[] = {
    N(csv_mode), N(csv_flag), N(report_flag), N(complexity_flag), N(alloc_flag),
    N(benchmark_flag), N(function_flag), N(decharacter_flag), N(detab_flag),
    N(unix_lines_flag), N(dos_lines_flag), N(deterministic_flag), N(extract_flag),
    N(extract_strings_flag), N(extract_comments_flag), N(comment_doc_flag),
    N(template_id_flag), N(estimate_flag), N(list_input_flag), N(recursive_flag),
    N(csv_function_lines), N(csv_file_lines), N(cyclo_detail_flag), N(function_points_flag),
    N(class_analysis_flag), N(class_methods_flag), N(html_flag), N(syntax_pause_flag),
    N(tree_flag), N(sort_descend_flag), N(sort_key), N(sort_flag), N(line_length),
    N(list_functions_flag), N(left_margin), N(top_margin), N(macro_flag), N(notices_flag),
    N(notice_list_flag), N(notice_single_line), N(notice_vs_format), N(output_file_flag),
    N(progress_flag), N(page_length), N(no_page_breaks), N(print_flag), N(list_files_flag),
    N(no_recursion_flag), N(sort_files_flag), N(title_flag), N(summary_flag), N(totals_flag),
    N(totals_all_flag), N(totals_functions_flag), N(totals_file_details_flag),
    N(totals_classes_flag), N(totals_interfaces_flag), N(totals_namespaces_flag),
    N(totals_tree_only_flag), N(totals_profile_flag), N(totals_notice_summary_flag),
    N(notice_by_file_flag), N(totals_summary_flag), N(totals_no_file_names_flag),
    N(totals_summaries_only_flag), N(totals_language_flag), N(verbose_flag),
    N(totals_verbose_flag), N(totals_work_flag), N(xsl_flag), N(work_create_flag),
    N(dif_deterministic_flag), N(code_diff_flag), N(skip_equal_flag), N(skip_removed_flag),
    N(skip_modified_flag), N(skip_new_flag), N(work_glossary_flag), N(work_basis_flag),
    N(show_diff_details_flag), N(work_verbose_flag), N(work_productivity_flag), N(xml_flag),
    N(no_config_flag), N(no_command_flag), N(wrap_names_flag), N(udqn_show_flag),
    N(no_header_flag), N(debug_flag), N(diffdebug_flag), N(user_cfg_flag),
};
#undef N

// A field and the value it must have after the parse. In a list of these that is read by the
// switch table test, a later entry for the same field overrides an earlier one.
struct Expect {
  Field field;
  int value;
};

struct FlagCase {
  std::vector<std::string> args;
  std::vector<Expect> expect;  // every other field keeps its default
};

// E names a field without its class and ON is the common case of a flag that becomes 1. They
// expand to initialisers, so they can be mixed freely inside a row's braces.
#define E(f, v) Expect{&Settings::f, v}
#define ON(f) E(f, 1)
// The fields that every accepted -T letter sets besides its own. A change to this shared part of
// the parser is followed here once rather than in each -T row.
#define T_COMMON ON(report_flag), ON(class_analysis_flag), ON(function_flag), \
                 ON(complexity_flag), ON(notices_flag), ON(totals_flag)
// The shared part of the -w rows. The -wD row must end with totals_no_file_names_flag at 0, so it
// appends E(totals_no_file_names_flag, 0) after this list and relies on the last entry winning.
#define W_COMMON ON(totals_no_file_names_flag), ON(totals_flag), ON(report_flag)
#define CSV_ON ON(csv_mode), ON(csv_flag), ON(report_flag), ON(complexity_flag)

// Each row is one command line and the fields it changes. An empty list, as for "-s", claims that
// the switch alone changes none of the compared fields. Limits show as pairs: "-k10" is kept as 10
// while "-k11" gives key 0, yet both set sort_flag; "-L5" is raised to 20 while "-L120" is kept. A
// field named here must also be in kFields, because the test walks that table.
const FlagCase kFlagCases[] = {
    {{"-A"}, {CSV_ON}},
    {{"-a"}, {ON(report_flag), ON(alloc_flag)}},
    {{"-B7"}, {E(top_margin, 7)}},
    {{"-B-3"}, {E(top_margin, 0)}},
    {{"-Bxyz"}, {E(top_margin, 0)}},
    {{"-b"}, {ON(benchmark_flag)}},
    {{"-C"}, {CSV_ON}},
    {{"-c"}, {ON(report_flag), ON(complexity_flag), ON(function_flag)}},
    {{"-Dt"}, {ON(report_flag), ON(decharacter_flag), ON(detab_flag)}},
    {{"-Du"}, {ON(report_flag), ON(decharacter_flag), ON(unix_lines_flag)}},
    {{"-Dd"}, {ON(report_flag), ON(decharacter_flag), ON(dos_lines_flag)}},
    {{"-Dt", "-Dd"}, {ON(report_flag), ON(decharacter_flag), ON(detab_flag), ON(dos_lines_flag)}},
    {{"-d"}, {ON(report_flag), ON(deterministic_flag)}},
    {{"-Es"}, {ON(report_flag), ON(extract_flag), ON(extract_strings_flag)}},
    {{"-Ec"}, {ON(report_flag), ON(extract_flag), ON(extract_comments_flag)}},
    {{"-EC"},
     {ON(comment_doc_flag), ON(extract_comments_flag), ON(function_flag), ON(template_id_flag),
      ON(report_flag)}},
    {{"-e"}, {ON(report_flag), ON(function_flag), ON(estimate_flag)}},
    {{"-Flist.txt"}, {ON(list_input_flag)}},
    {{"-fa"}, {ON(report_flag), ON(function_flag)}},
    {{"-fd"}, {ON(report_flag), ON(complexity_flag), ON(cyclo_detail_flag), ON(function_flag)}},
    {{"-fp"}, {ON(function_points_flag)}},
    {{"-fm"},
     {ON(report_flag), ON(class_analysis_flag), ON(function_flag), ON(class_methods_flag)}},
    {{"-H"}, {ON(html_flag)}},
    {{"-i"}, {ON(report_flag), ON(class_analysis_flag), ON(tree_flag)}},
    {{"-kd"}, {ON(sort_descend_flag)}},
    {{"-k5"}, {E(sort_key, 5), ON(sort_flag)}},
    {{"-k0"}, {E(sort_key, 0), ON(sort_flag)}},
    {{"-k10"}, {E(sort_key, 10), ON(sort_flag)}},
    {{"-k11"}, {E(sort_key, 0), ON(sort_flag)}},
    {{"-k-1"}, {E(sort_key, 0), ON(sort_flag)}},
    {{"-kx"}, {E(sort_key, 0), ON(sort_flag)}},
    {{"-L5"}, {E(line_length, 20)}},
    {{"-L120"}, {E(line_length, 120)}},
    {{"-l"}, {ON(report_flag), ON(list_functions_flag), ON(function_flag)}},
    {{"-M-3"}, {E(left_margin, 0)}},
    {{"-M9"}, {E(left_margin, 9)}},
    {{"-m"}, {ON(report_flag), ON(macro_flag)}},
    {{"-Ns"}, {ON(report_flag), ON(notices_flag), ON(notice_list_flag), ON(notice_single_line)}},
    {{"-Nv"}, {ON(report_flag), ON(notices_flag), ON(notice_list_flag), ON(notice_vs_format)}},
    {{"-n"}, {ON(report_flag), ON(notices_flag)}},
    {{"-o"}, {ON(report_flag), ON(class_analysis_flag)}},
    {{"-P-1"}, {E(page_length, -1), ON(no_page_breaks)}},
    {{"-P40"}, {E(page_length, 40)}},
    {{"-p"}, {ON(print_flag)}},
    {{"-Rl"}, {ON(list_files_flag)}},
    {{"-Rd"}, {ON(no_recursion_flag)}},
    {{"-Rn"}, {ON(sort_files_flag)}},
    {{"-rc,h src"}, {ON(recursive_flag)}},
    {{"-SA title"}, {ON(title_flag)}},
    {{"-s"}, {}},
    {{"-Ta"}, {T_COMMON, ON(totals_all_flag)}},
    {{"-Tf"}, {T_COMMON, ON(totals_functions_flag), ON(function_points_flag)}},
    {{"-Td"}, {T_COMMON, ON(function_points_flag), ON(totals_file_details_flag)}},
    {{"-To"},
     {T_COMMON, ON(totals_classes_flag), ON(totals_interfaces_flag), ON(totals_namespaces_flag)}},
    {{"-Ti"}, {T_COMMON, ON(tree_flag), ON(totals_tree_only_flag)}},
    {{"-Tp"}, {T_COMMON, ON(tree_flag), ON(totals_profile_flag)}},
    {{"-Tq"},
     {T_COMMON, ON(notice_single_line), ON(tree_flag), ON(notice_list_flag),
      ON(totals_notice_summary_flag)}},
    {{"-Tn"}, {T_COMMON, ON(notice_list_flag), ON(notice_by_file_flag)}},
    {{"-Ts"}, {T_COMMON, ON(totals_summary_flag)}},
    {{"-TN"}, {T_COMMON, ON(totals_no_file_names_flag)}},
    {{"-Tl"}, {T_COMMON, ON(totals_summaries_only_flag)}},
    {{"-TL"}, {T_COMMON, ON(totals_language_flag)}},
    {{"-Tv"}, {T_COMMON, ON(verbose_flag), ON(totals_verbose_flag)}},
    {{"-Tw"}, {T_COMMON, ON(totals_work_flag)}},
    {{"-uFile xsl style.xsl"}, {ON(xsl_flag)}},
    {{"-uFILE CFG some.cfg"}, {}},  // user configuration files not enabled: no effect
    {{"-v"}, {ON(report_flag), ON(verbose_flag)}},
    {{"-wCreate ."},
     {W_COMMON, ON(work_create_flag), ON(complexity_flag), ON(class_analysis_flag),
      ON(function_flag)}},
    {{"-wcREATE /proj/"},
     {W_COMMON, ON(work_create_flag), ON(complexity_flag), ON(class_analysis_flag),
      ON(function_flag)}},
    {{"-wD"}, {W_COMMON, E(totals_no_file_names_flag, 0), ON(dif_deterministic_flag)}},
    {{"-wd"}, {W_COMMON, ON(code_diff_flag)}},
    {{"-we"}, {W_COMMON, ON(skip_equal_flag)}},
    {{"-wr"}, {W_COMMON, ON(skip_removed_flag)}},
    {{"-wm"}, {W_COMMON, ON(skip_modified_flag)}},
    {{"-wn"}, {W_COMMON, ON(skip_new_flag)}},
    {{"-wg"}, {W_COMMON, ON(work_glossary_flag)}},
    {{"-wb"}, {W_COMMON, ON(work_basis_flag)}},
    {{"-ws"}, {W_COMMON, ON(show_diff_details_flag)}},
    {{"-wv"}, {W_COMMON, ON(work_verbose_flag)}},
    {{"-wp"}, {W_COMMON, ON(work_productivity_flag)}},
    {{"-wFile dat base.dat"}, {W_COMMON}},
    {{"-X"}, {ON(xml_flag), ON(totals_flag), ON(report_flag)}},
    {{"-xNOCONFIG"}, {ON(no_config_flag)}},
    {{"-xnocommand"}, {ON(no_command_flag)}},
    {{"-xNoWrap"}, {E(wrap_names_flag, 0)}},
    {{"-xUDQNSHOW"}, {ON(notices_flag), ON(udqn_show_flag)}},
    {{"-xNOHEADER"}, {ON(no_header_flag)}},
    {{"-xDEBUG"}, {ON(debug_flag)}},
    {{"-xDIFFDEBUG"}, {ON(diffdebug_flag)}},
    {{"-xFile csv fields.cfg"}, {ON(report_flag)}},
    {{"-xfile CSV"}, {ON(report_flag)}},
};

TEST(SwitchTable, EachSwitchSetsExactlyItsFields) {
  // An untouched set of defaults gives the expected value of the fields a row doesn't mention, so
  // a change of a default needs no change in the rows.
  auto base = testfiles::NewDefaultG();
  base->setup->summary_flag = 1;  // always on after the parse
  for (const FlagCase& c : kFlagCases) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    Parsed p = Parse(c.args);
    for (const Named& n : kFields) {
      // The expectation starts at the default and is then overwritten by the row's entries. The
      // loop has no break on purpose: for "-wD" totals_no_file_names_flag first becomes 1 from
      // W_COMMON and then 0 from the later entry, and 0 is what must be found.
      int want = base.get()->set->*n.field;
      for (const Expect& e : c.expect) {
        if (e.field == n.field) want = e.value;
      }
      EXPECT_EQ(p.G.get()->set->*n.field, want) << label << "field " << n.name;
    }
  }
}

TEST(SwitchTable, SummaryModeIsAlwaysOnAfterTheParse) {
  // The flag is cleared before the parse, so a 1 afterwards can only come from the parse and not
  // from a default.
  Parsed p = Parse({"-a"}, [](GlobalData* G) { G->setup->summary_flag = 0; });
  EXPECT_EQ(p.G->setup->summary_flag, 1);
}

// ---- Text values ----

TEST(SwitchValues, TextFieldsTakeTheirValues) {
  struct Case {
    std::vector<std::string> args;
    std::string Settings::*field;
    std::string want;
  };
  // The expected directory is asked of the system in the same way for each row, before any parse.
  // If getcwd fails the text is empty.
  const std::string cwd = [] {
    char buf[4096];
    return std::string(getcwd(buf, sizeof buf) ? buf : "");
  }();
  // These rows fix how a value is split. A directory may hold spaces and ends at a line break, so
  // "/src/my dir\nrest" gives "/src/my dir". For -r the forms ".", "/", "*.*", "./" and ".\" stand
  // for the current directory, but "./x" is kept as written. -wCreate drops a trailing slash,
  // "/proj/" to "/proj". The work file's path is the part before its last slash, or "." when there
  // is none.
  const Case cases[] = {
      {{"-Flist.txt"}, &Settings::list_file_name, "list.txt"},
      {{"-SMy Title"}, &Settings::page_header, "My Title"},
      {{"-rc,cpp /src/my dir\nrest"}, &Settings::allowed_extensions, "c,cpp"},
      {{"-rc,cpp /src/my dir\nrest"}, &Settings::base_dir, "/src/my dir"},
      {{"-rjava"}, &Settings::base_dir, cwd},  // no directory: the current one
      {{"-rh ."}, &Settings::base_dir, cwd},
      {{"-rh /"}, &Settings::base_dir, cwd},
      {{"-rh *.*"}, &Settings::base_dir, cwd},
      {{"-rh ./"}, &Settings::base_dir, cwd},
      {{"-rh .\\"}, &Settings::base_dir, cwd},
      {{"-rh ./x"}, &Settings::base_dir, "./x"},
      {{"-wCreate /proj/"}, &Settings::base_dir, "/proj"},
      {{"-wCreate ."}, &Settings::base_dir, "."},
      {{"-wCreate ./"}, &Settings::base_dir, "."},
      {{"-wCreate ."}, &Settings::work_file_name, "workfile.dat"},
      {{"-wFile dat /base/work 1.dat"}, &Settings::work_file_name, "/base/work 1.dat"},
      {{"-wFile dat /base/work 1.dat"}, &Settings::work_file_path, "/base"},
      {{"-wFile DAT plain.dat\r\n"}, &Settings::work_file_path, "."},
      {{"-wFile dat plain.dat\r\n"}, &Settings::work_file_name, "plain.dat"},
      {{"-uFile xsl ./style sheet.xsl"}, &Settings::xsl_file, "./style sheet.xsl"},
      {{"-xFile csv fields.cfg"}, &Settings::csv_cfg_file, "fields.cfg"},
      {{"-xFile csv"}, &Settings::csv_cfg_file, ""},
      {{"-xfiles csv fields.cfg"}, &Settings::csv_cfg_file, ""},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.G.get()->set->*c.field, c.want) << c.args[0];
  }
}

// The current directory as "-r" takes it: whole when its path is longer than
// 4,096 bytes; the starting directory when it is gone.
TEST(SwitchValues, TheCurrentDirectoryLongOrGone) {
  // A descriptor of the starting directory brings the process back at the end whatever happens to
  // paths in between. Other tests in this process depend on the current directory, so it has to be
  // restored.
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(here, 0);
  testfiles::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // 200 characters stay below the usual limit of 255 for one name. With the slash each level adds
  // 201, so 24 levels add 4,824 characters, more than 4,096 even without the scratch directory's
  // own path.
  const std::string name(200, 'd');
  std::string deep = dir.path();
  // The tree is built by relative steps, one level at a time, because the system refuses a single
  // path argument longer than its path limit.
  for (int i = 0; i < 24; i++) {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    deep += "/" + name;
  }
  ASSERT_GT(deep.size(), 4096u);
  Parsed p = Parse({"-rh ."});
  EXPECT_EQ(p.G->setup->base_dir, deep);
  // The levels are removed from the inside out, again by relative steps: leave a directory, then
  // remove it while it is empty. The loop ends in the scratch directory, where the second half
  // starts.
  for (int i = 0; i < 24; i++) {
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(name.c_str()), 0);
  }
  ASSERT_EQ(mkdir("gone", 0700), 0);
  ASSERT_EQ(chdir("gone"), 0);
  // The directory is removed while the process stands in it, so that getcwd has no path left to
  // report. It is named by its full path because it can't be removed as ".".
  ASSERT_EQ(rmdir((dir.path() + "/gone").c_str()), 0);
  // With no current directory to be had, the parser must fall back on start_dir. The path set here
  // need not exist; it only has to come back unchanged.
  Parsed q = Parse({"-rh ."}, [](GlobalData* G) { G->setup->start_dir = "/where/it/started"; });
  EXPECT_EQ(q.G->setup->base_dir, "/where/it/started");
  // Leave the removed directory before the scratch directory is cleaned up and before the next
  // test runs.
  ASSERT_EQ(fchdir(here), 0);
  close(here);
}

TEST(SwitchValues, WorkFileNameIsKeptByCreate) {
  // "-wCreate ." alone sets the name to "workfile.dat", as the text table shows. A name given
  // earlier by -wFile must survive that default.
  Parsed p = Parse({"-wFile dat mine.dat", "-wCreate ."});
  EXPECT_EQ(p.G->setup->work_file_name, "mine.dat");
}

TEST(SwitchValues, CutsToTheFieldSizes) {
  // Both texts are longer than their fields. 5,000 characters of title leave 2,047 and 400 of
  // extensions leave 254. The surplus is dropped without a message, and the directory after the
  // blank is still found, so the cut must not stop the scan of the rest of the value.
  Parsed p = Parse({"-S" + std::string(5000, 't'), "-r" + std::string(400, 'c') + " dir"});
  EXPECT_EQ(p.G->setup->page_header, std::string(2047, 't'));
  EXPECT_EQ(p.G->setup->allowed_extensions, std::string(254, 'c'));
  EXPECT_EQ(p.G->setup->base_dir, "dir");
}

TEST(SwitchValues, NumbersOutsideTheIntRangeAreHeldAtItsEnds) {
  // The number is first held to the int range and then to the field's own bounds: twenty nines
  // become 2147483647 and then 4096, and the negative one ends at 0 as a margin. "12abc" shows
  // that reading stops at the first character that is no digit.
  Parsed p = Parse({"-L99999999999999999999", "-M-99999999999999999999", "-P12abc"});
  EXPECT_EQ(p.G->setup->line_length, 4096);  // and the listing's bound holds it
  EXPECT_EQ(p.G->setup->left_margin, 0);
  EXPECT_EQ(p.G->setup->page_length, 12);
}

TEST(SwitchValues, ListingSizesAreHeldAtTheirBounds) {
  // The rows sit on and just beside the limits: margin 42 and 43 are kept while a huge one is cut
  // to 43, and line length 19 is raised to 20. The page length is bounded only from above, since a
  // negative one is kept and means no page breaks, as "-P-1" in the switch table shows.
  struct Case {
    const char* arg;
    int Settings::*field;
    int want;
  } cases[] = {
      {"-M2000000000", &Settings::left_margin, 43},  {"-M43", &Settings::left_margin, 43},
      {"-M42", &Settings::left_margin, 42},          {"-L4097", &Settings::line_length, 4096},
      {"-L19", &Settings::line_length, 20},          {"-L4096", &Settings::line_length, 4096},
      {"-B2147483647", &Settings::top_margin, 4096}, {"-B-3", &Settings::top_margin, 0},
      {"-P2147483647", &Settings::page_length, 4096}, {"-P-2147483647", &Settings::page_length, -2147483647},
  };
  for (const Case& c : cases) {
    Parsed p = Parse({c.arg});
    EXPECT_EQ(p.G.get()->set->*c.field, c.want) << c.arg;
  }
}

TEST(SwitchValues, SortKeyOutOfRangeWritesItsMessageAndGoesOn) {
  // The text shown is the number after it was held to the int range, which is why 99999999999
  // appears in the message as 2147483647.
  const struct {
    const char* arg;
    const char* shown;
  } cases[] = {{"-k11", "11"}, {"-k-1", "-1"}, {"-k99999999999", "2147483647"}};
  for (const auto& c : cases) {
    // "-a" stands behind the bad key so that alloc_flag can prove that the parse didn't stop at
    // the message.
    Parsed p = Parse({c.arg, "-a"});
    EXPECT_EQ(p.output, std::string("\n  Error: ") + c.shown +
                            " invalid sort key value.\n"
                            "         Defaulting to no sort\n"
                            "         Use -hs for help text\n");
    EXPECT_EQ(p.G->setup->sort_key, 0);
    // Sorting stays switched on with key 0; the message's default is expressed by the key and not
    // by the flag.
    EXPECT_EQ(p.G->setup->sort_flag, 1);
    EXPECT_EQ(p.G->setup->alloc_flag, 1) << "the parse goes on after the message";
  }
}

TEST(SwitchValues, UserConfigurationFileIsReadAtItsPlace) {
  const std::string cfg = TempPath("user.cfg");
  FILE* f = fopen(cfg.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("Report Header Active: Yes\n", f);
  fclose(f);
  // The consent flag has to be set before the parse, since the switch looks at it when its turn
  // comes. The file must exist and be readable at that moment; a missing one ends the run, as the
  // ending cases show.
  Parsed p = Parse({"-uFile cfg " + cfg}, [](GlobalData* G) { G->setup->user_cfg_flag = 1; });
  EXPECT_EQ(p.G->setup->cfg_file, cfg);
  // The same switch and the same readable file, but with the default consent of 0: the switch is
  // passed over without an error and the file name isn't taken.
  Parsed off = Parse({"-uFile cfg " + cfg});
  EXPECT_NE(off.G->setup->cfg_file, cfg) << "without the configuration's consent nothing happens";
  remove(cfg.c_str());
}

TEST(SwitchValues, DifferentialConfigurationFileMustBeReadable) {
  const std::string cfg = TempPath("diff.cfg");
  FILE* f = fopen(cfg.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The file stays empty on purpose: being able to open it is enough for the switch to accept the
  // name.
  fclose(f);
  Parsed p = Parse({"-wFile cfg " + cfg});
  EXPECT_EQ(p.G->setup->workdiff_cfg_file, cfg);
  remove(cfg.c_str());
}

// ---- Order-dependent pairs ----

TEST(SwitchOrder, LaterSwitchesSeeEarlierOnes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<Expect> expect;
  };
  // Only the listed fields are compared here. "-s" after "-C" turns on csv_file_lines, but before
  // it "-s" finds no CSV mode and changes nothing. "-Tq" sets notice_single_line by itself, yet
  // leaves it at 0 once "-Nv" has chosen its format. "-F" and "-r" exclude each other, so the
  // later one clears the flag of the earlier.
  const Case cases[] = {
      {{"-C", "-s"}, {ON(csv_file_lines), E(csv_function_lines, 0)}},
      {{"-s", "-C"}, {E(csv_file_lines, 0)}},
      {{"-C", "-fa"}, {ON(csv_file_lines), ON(csv_function_lines)}},
      {{"-A", "-fa"}, {ON(csv_file_lines), ON(csv_function_lines)}},
      {{"-fa", "-C"}, {E(csv_file_lines, 0), E(csv_function_lines, 0)}},
      {{"-Nv", "-Tq"}, {ON(notice_vs_format), E(notice_single_line, 0)}},
      {{"-Tq", "-Nv"}, {ON(notice_vs_format), ON(notice_single_line)}},
      {{"-Ns", "-Tp"}, {E(notice_list_flag, 0), ON(notices_flag)}},
      {{"-Tp", "-Ns"}, {ON(notice_list_flag)}},
      {{"-wCreate .", "-wD"}, {E(work_create_flag, 0), E(totals_no_file_names_flag, 0)}},
      {{"-wD", "-wCreate ."}, {ON(work_create_flag)}},
      {{"-Fl.txt", "-rc ."}, {ON(recursive_flag), E(list_input_flag, 0)}},
      {{"-rc .", "-Fl.txt"}, {E(recursive_flag, 0), ON(list_input_flag)}},
      {{"-L30", "-L10"}, {E(line_length, 20)}},
      {{"-xNOWRAP", "-H"}, {E(wrap_names_flag, 0), ON(html_flag)}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    for (const Expect& e : c.expect) {
      // The walk over kFields finds the name for the failure text, and the comparison takes place
      // inside it. A field that is missing from that table would not be compared at all, so new
      // rows need their fields there.
      for (const Named& n : kFields) {
        if (n.field == e.field) {
          EXPECT_EQ(p.G.get()->set->*e.field, e.value) << c.args[0] << " " << c.args[1] << " " << n.name;
        }
      }
    }
  }
}

TEST(SwitchOrder, MessagesFollowTheReportFileFromItsPlace) {
  const std::string report = TempPath("order.txt");
  const std::string k11 =
      "\n  Error: 11 invalid sort key value.\n"
      "         Defaulting to no sort\n"
      "         Use -hs for help text\n";
  const std::string q = "\n  -q Query setup mode is now supported in the tvk.cfg file.\n";
  // The announcement goes to standard output even though the messages after it go to the report
  // file.
  const std::string using_line = "\n  TVK using output file: " + report + "\n";
  // The key's message comes before -O has been read and so lands on standard output; only the
  // message of -q reaches the file. In the second run -O comes first and both messages are in the
  // file.
  EXPECT_EQ(RunEnding({"-k11", "-O" + report, "-q"}, 1), k11 + using_line);
  // It is read before the second run, which opens the same path again and replaces its contents.
  EXPECT_EQ(ReadFile(report), q);
  EXPECT_EQ(RunEnding({"-O" + report, "-k11", "-q"}, 1), using_line);
  EXPECT_EQ(ReadFile(report), k11 + q);
  remove(report.c_str());
}

// ---- The first file index and the file words ----

TEST(FileIndex, OneWordPerSwitchAndFilesMovedBehind) {
  struct Case {
    std::vector<std::string> args;
    int first;
    int file_args;
    std::vector<std::string> files;  // argv from the first index on
  };
  // The index counts argv[0]: in {"f.c", "-a", "g.c", "-b"} the two switches move to places 1 and
  // 2, the files follow at 3 and 4, and their order among themselves is kept. With "-a" alone the
  // index is 2, equal to argc, so there is no file to read.
  const Case cases[] = {
      {{"-a", "-b", "f.c"}, 3, 1, {"f.c"}},
      {{"f.c", "-a", "g.c", "-b"}, 3, 2, {"f.c", "g.c"}},
      {{"-fa", "-c", "-n", "-o", "x.c"}, 5, 1, {"x.c"}},
      {{"-k", "5", "f.c"}, 2, 2, {"5", "f.c"}},  // a value as the next word is also a file word
      {{"-a"}, 2, 0, {}},
      {{"a.c", "b.c"}, 1, 2, {"a.c", "b.c"}},
  };
  for (const Case& c : cases) {
    // Parse() isn't used because its argument vector is gone when it returns. The test needs the
    // vector afterwards, as SetUpParams reorders the pointers in place and the file words are read
    // from it.
    auto G = testfiles::NewDefaultG();
    Argv a(c.args);
    int first = 0;
    CaptureReport([&] { first = SetUpParams(a.argc(), a.argv(), G.get()); });
    EXPECT_EQ(first, c.first) << c.args[0];
    EXPECT_EQ(G->setup->file_args, c.file_args) << c.args[0];
    EXPECT_EQ(G->setup->files_given_flag, c.file_args > 0 ? 1 : 0) << c.args[0];
    std::vector<std::string> files;
    for (int i = first; i < a.argc(); ++i) files.push_back(a.argv()[i]);
    EXPECT_EQ(files, c.files) << c.args[0];
  }
}

TEST(FileIndex, ParsingTwiceInOneProcessStartsAfresh) {
  // Any scan position or counter left over from one parse would shift the index or lose a switch
  // in the next round. The two switches take places 1 and 2, so the file must be found at 3 each
  // time.
  for (int round = 0; round < 3; ++round) {
    Parsed p = Parse({"-n", "a.c", "-k2"});
    EXPECT_EQ(p.first, 3);
    EXPECT_EQ(p.G->setup->sort_key, 2);
    EXPECT_EQ(p.G->setup->notices_flag, 1);
  }
}

// ---- Ending paths: message, status, closing the HTML page ----

struct EndingCase {
  std::vector<std::string> args;
  int status;
  std::string message;
  // True when the closing tags must follow the message if -H came before the ending switch. It has
  // no effect on the run without -H.
  bool closes_html;
  bool header_first = false;  // the report header and mode titles come first
  bool user_cfg = false;      // user configuration files enabled
};

const char kUseHs[] = "         Use -hs for help text\n";
const char kRecursiveError[] =
    "\n  Error: In the specified parameter: -r\n"
    "         For the recursive descent option -r,\n"
    "         The option parameters must be delimited by quotes.\n"
    "         Specify the file extensions separated by commas.\n"
    "         The specified directory must be the last parameter.\n\n"
    "         Windows Example: -r\"h,c,java,cs c:\\my project\"\n"
    "         UNIX Example: -r\"h,cpp,java,cs /my_project\"\n"
    "         Use -hs for help text\n";

// The status is part of the contract and doesn't follow from the wording: "-wW" and several
// malformed File options print an error and still end with 0. A second word "" gives a letter
// without any attached value. An empty message together with header_first leaves only the status
// and, with -H, the closing tags to be checked.
const EndingCase kEndingCases[] = {
    {{"-q"}, 1, "\n  -q Query setup mode is now supported in the tvk.cfg file.\n", true},
    {{"-W"}, 1, "\n  -W Work Diff mode is now supported under the -wx option\n", true},
    {{"-x", ""}, 1, "\n  -x Work Diff extraction mode is now supported under the -wx option\n", true},
    {{"-x NOCONFIG"}, 1,
     "\n  -x Work Diff extraction mode is now supported under the -wx option\n", true},
    {{"-Dx"}, 1, std::string("\n  Error: Invalid or missing parameter for -D option\n") + kUseHs, true},
    {{"-D", ""}, 1, std::string("\n  Error: Invalid or missing parameter for -D option\n") + kUseHs, true},
    {{"-Ez"}, 1, std::string("\n  Error: Invalid parameter for -E option\n") + kUseHs, true},
    {{"-fz"}, 1,
     "\n  Error: As of version 6.20 the -f flag requires\n"
     "         -fa for functional analysis\n"
     "         -fd function file details\n"
     "         -fm function and attribute detail for classes\n"
     "         -fp for function points derived from LOC metrics\n"
     "         Use -hs for program syntax\n",
     true},
    {{"-NS"}, 1, std::string("\n  Error: Invalid or missing parameter for -N option\n") + kUseHs, true},
    {{"-RL"}, 1, std::string("\n  Error: Invalid parameter for -R option\n") + kUseHs, true},
    {{"-Tz"}, 1, std::string("\n  Error: Invalid or missing parameter for -T option\n") + kUseHs, true},
    {{"-wz"}, 1, std::string("\n  Error: Invalid or missing parameter for -w option\n") + kUseHs, true},
    {{"-wX"}, 1, std::string("\n  Error: Invalid or missing parameter for -w option\n") + kUseHs, true},
    {{"-xBOGUS"}, 1, std::string("\n  Error: Invalid parameter for -x option\n") + kUseHs, true},
    {{"-xNOCONFIGX"}, 1, std::string("\n  Error: Invalid parameter for -x option\n") + kUseHs, true},
    {{"-xFile xml a.xml"}, 1, "\n  Error: Invalid report file type\n", true},
    {{"-xFile"}, 1, "\n  Error: Invalid report file type\n", true},
    {{"-z"}, 1,
     "\n  Error: Command line parse error, invalid option.\n"
     "         Use -hs to show program help syntax.\n",
     true},
    {{"-k"}, 1,
     "\n  Error: Command line parse error, invalid option.\n"
     "         Use -hs to show program help syntax.\n",
     true},
    {{"-wW"}, 0,
     "\n  Error: The -wW switch has been deprecated and is no\n"
     "         longer supported.  Use the -wx switch to perform\n"
     "         baseline differentials\n\n",
     true},
    {{"-wx old.dat new.dat"}, 1,
     std::string("\n  Error: -wx option syntax is invalid\n"
                 "         Example -w\"x work file old, work file new\"\n") + kUseHs,
     true},
    {{"-wx old.dat, new.dat"}, 0, "", true, true},
    {{"-wcreat ."}, 1,
     "\n  Error: The correct syntax for the work file create\n"
     "         option is: -w \"Create top directory of baseline\"\n"
     "         Windows Example: -w \"Create c:\\my project\"\n"
     "         Unix Example: -w \"Create /Project_Dir\"\n"
     "         Current Directory Example: -w \"Create .\"\n",
     false},
    {{"-wCreate"}, 1,
     "\n  Error: No baseline directory specififed for the\n         -w \"Create dir\" option.\n",
     true},
    {{"-wCreate /"}, 1,
     "\n  Error: No baseline directory specififed for the\n         -w \"Create dir\" option.\n",
     true},
    {{"-r/src"}, 1,
     kRecursiveError,
     true},
    {{"-r.c,.h ."}, 1,
     kRecursiveError,
     true},
    {{"-wFile"}, 0,
     "\n  Error: -w \"File [dat|cfg] [path\\filename]\"\n         Command line syntax is not correct\n",
     true},
    {{"-wFile xyz a.dat"}, 0,
     "\n  Error: -w \"File [dat|cfg] [path\\filename]\"\n         Command line syntax is not correct\n",
     true},
    {{"-wFile dat"}, 0,
     "\n  Error: -w \"File dat\" file name not parsed\n         Check command line syntax\n", true},
    {{"-wfile CFG \n"}, 0,
     "\n  Error: -w \"File cfg\" file name not parsed\n         Check command line syntax\n", true},
    {{"-wFile cfg /nonexistent/x.cfg"}, 0, "\n  Error: File name [/nonexistent/x.cfg] not found\n",
     true},
    {{"-O/nonexistent/dir/report.txt"}, 1,
     "\n  Error: Could not open output file\n"
     "         Filename: /nonexistent/dir/report.txt\n"
     "         No such file or directory\n\n",
     true},
    {{"-uxyz"}, 1, std::string("\n  Error: Invalid or missing parameter for -u option\n") + kUseHs,
     true, true},
    {{"-uFile"}, 0,
     "\n  Error: -u \"File [cfg | xsl] [path\\filename]\"\n         Command line syntax is not correct\n",
     true, true},
    {{"-uFile abc x"}, 0,
     "\n  Error: -u \"File [cfg | xsl] [path\\filename]\"\n         Command line syntax is not correct\n",
     true, true},
    {{"-uFile xsl"}, 0,
     "\n  Error: -w \"File xsl\" file name not parsed\n         Check command line syntax\n", true,
     true},
    {{"-uFile cfg"}, 0,
     "\n  Error: -w \"File cfg\" file name not parsed\n         Check command line syntax\n", true,
     true, true},
    {{"-uFile cfg /nonexistent/u.cfg"}, 0,
     "\n  Error: File name [/nonexistent/u.cfg] not found\n         path\\filename required\n",
     true, true, true},
};

// One test per case, so that the cases (each ends a child process) run side
// by side; a case shows as its switches.
class EndingPathCases : public testing::TestWithParam<EndingCase> {};

// The test library finds this by the type of its argument and uses it to show a parameter. Words
// are cut to 40 characters, and characters outside a small set become "_", so line breaks and
// quotes in a value can't break up the listing.
void PrintTo(const EndingCase& c, std::ostream* os) {
  std::string shown;
  for (const std::string& w : c.args) shown += (shown.empty() ? "" : " ") + w.substr(0, 40);
  for (char& ch : shown) {
    // isalnum is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    if (!isalnum(static_cast<unsigned char>(ch)) && !strchr(" ._,/-", ch)) ch = '_';
  }
  *os << shown;
}

TEST_P(EndingPathCases, MessageStatusAndHtmlClose) {
  const EndingCase& c = GetParam();
  {
    // Each case runs as plain text and as HTML, so the closing tags are proved both to appear when
    // due and to stay away otherwise.
    for (bool html : {false, true}) {
      std::vector<std::string> args = c.args;
      // -H goes to the front because only switches read before the ending one have any effect.
      if (html) args.insert(args.begin(), "-H");
      const bool user_cfg = c.user_cfg;
      std::string out = RunEnding(args, c.status, [user_cfg](GlobalData* G) {
        G->setup->user_cfg_flag = user_cfg ? 1 : 0;
      });
      std::string want = c.message + (html && c.closes_html ? kCloseHtml : "");
      if (c.header_first) {
        // What precedes the message holds report headers that are not the matter of this test, so
        // only the tail is compared. The other cases are compared whole, which also proves that
        // nothing else was written.
        EXPECT_TRUE(EndsWith(out, want)) << args.back() << "\n" << out;
      } else {
        EXPECT_EQ(out, want) << args.back();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EndingPaths, EndingPathCases, testing::ValuesIn(kEndingCases),
                         [](const testing::TestParamInfo<EndingCase>& i) {
                           // A test name may hold only letters, digits and underscores. The index
                           // in front keeps names apart that become alike once their punctuation
                           // is replaced; {"-D", ""}, for example, is shown as "5_D".
                           std::string name = std::to_string(i.index);
                           for (const std::string& a : i.param.args) {
                             for (char c : a) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(EndingPaths, HtmlIsClosedOnlyWhenSetBeforeTheEnd) {
  // The same two switches in both orders: the page is closed when -H has been read by the time the
  // run ends, and not when -H is still ahead.
  EXPECT_EQ(RunEnding({"-H", "-q"}, 1),
            std::string("\n  -q Query setup mode is now supported in the tvk.cfg file.\n") +
                kCloseHtml);
  EXPECT_EQ(RunEnding({"-q", "-H"}, 1),
            "\n  -q Query setup mode is now supported in the tvk.cfg file.\n");
}

TEST(EndingPaths, NothingAfterAnEndingSwitchIsRead) {
  const std::string report = TempPath("never.txt");
  remove(report.c_str());
  RunEnding({"-q", "-O" + report}, 1);
  // The path was removed before the run, so failing to open it now means that -O was never carried
  // out.
  EXPECT_EQ(fopen(report.c_str(), "rb"), nullptr);
}

TEST(EndingPaths, DisplaysEndWithStatusZeroAndOneClose) {
  // The first entry, an empty list, is the call without arguments, which shows the syntax screen.
  const std::vector<std::string> displays[] = {
      {}, {"-hs"}, {"-hf"}, {"-hl"}, {"-hn"}, {"-h", ""}, {"-hc"}, {"-y"},
  };
  for (const auto& d : displays) {
    for (bool html : {false, true}) {
      std::vector<std::string> args = d;
      if (html) args.insert(args.begin(), "-H");
      if (d.empty() && html) continue;  // "-H" alone is a run, not the syntax screen
      std::string out = RunEnding(args, 0);
      size_t closes = 0;
      // The search goes on one character after each hit, so a page closed twice is counted as 2
      // and fails, which a mere test for presence would miss.
      for (size_t at = out.find(kCloseHtml); at != std::string::npos;
           at = out.find(kCloseHtml, at + 1)) {
        ++closes;
      }
      // These two write a configuration template, so with -H the count is held to at most one and
      // the output need not end with the closing tags.
      const bool config = !d.empty() && (d[0] == "-hc" || d[0] == "-y");
      if (!html) {
        EXPECT_EQ(closes, 0u) << (d.empty() ? "no arguments" : d[0]);
      } else if (config) {
        EXPECT_LE(closes, 1u) << d[0] << ": the template closes its own page";
      } else {
        EXPECT_EQ(closes, 1u) << d[0];
        EXPECT_TRUE(EndsWith(out, kCloseHtml)) << d[0];
      }
    }
  }
}

TEST(EndingPaths, ExtendedTemplateEndsWithStatusOne) {
  std::string out = RunEnding({"-H", "-xconfig"}, 1);
  EXPECT_TRUE(EndsWith(out, kCloseHtml));
  // The short spelling is checked only for its status, by RunEnding itself; its text is not
  // compared.
  RunEnding({"-xc"}, 1);
}

TEST(EndingPaths, ReportFileDebugTraceComesBeforeTheRefusal) {
  // The trace comes out before the type is judged. For the unknown type "txt" the file name stays
  // empty, although "a.cfg" was given.
  std::string out = RunEnding({"-xDEBUG", "-xFile txt a.cfg"}, 1);
  EXPECT_EQ(out,
            "*** Debug: Report File Options\n*** Type: Unknown\n*** File: \n"
            "\n  Error: Invalid report file type\n");
  // A valid type doesn't end the run, so -q is added to bring the child to an end that RunEnding
  // can check.
  out = RunEnding({"-xDEBUG", "-xFile csv a.cfg", "-q"}, 1);
  EXPECT_EQ(out,
            "*** Debug: Report File Options\n*** Type: Comma Separated Variables - CSV\n"
            "*** File: a.cfg\n"
            "\n  -q Query setup mode is now supported in the tvk.cfg file.\n");
}

// ---- The report file ----

TEST(ReportFile, OpensTheFileAndAnnouncesItOnStandardOutput) {
  const std::string report = TempPath("report.txt");
  const std::string stdout_copy = TempPath("stdout.txt");
  fflush(stdout);
  // RunEnding doesn't fit here: the settings and the stream have to be examined in the child after
  // the parse has returned. The result travels back as the status, 0 when every check held and 2
  // otherwise. The index is 3 because there are two switches, while the name after "-O" also
  // counts as a file word.
  EXPECT_EXIT(
      {
        if (!freopen(stdout_copy.c_str(), "w", stdout)) _exit(99);
        GlobalData* G = NewG();
        Argv a({"-O", report, "-k12"});
        int first = SetUpParams(a.argc(), a.argv(), G);
        fputs("report text\n", gTVKOUT);
        bool ok = G->setup->output_file_flag == 1 && G->setup->progress_flag == 1 && G->setup->output_file == report &&
                  gTVKOUT != stdout && first == 3;
        EndRun(G, ok ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(stdout_copy), "\n  TVK using output file: " + report + "\n");
  // The bad key's message stands before the caller's own line: gTVKOUT already pointed at the
  // report file when -k12 was read.
  EXPECT_EQ(ReadFile(report),
            "\n  Error: 12 invalid sort key value.\n"
            "         Defaulting to no sort\n"
            "         Use -hs for help text\n"
            "report text\n");
  remove(report.c_str());
  remove(stdout_copy.c_str());
}

TEST(ReportFile, ASecondReportFileReplacesTheFirst) {
  const std::string first = TempPath("first.txt");
  const std::string second = TempPath("second.txt");
  // A sort key message is sent after each -O, so each file shows which stream was current at that
  // time. The second -O must redirect what follows without losing the text already written to the
  // first file.
  RunEnding({"-O" + first, "-k11", "-O" + second, "-k12", "-q"}, 1);
  EXPECT_NE(ReadFile(first).find("11 invalid"), std::string::npos);
  EXPECT_EQ(ReadFile(first).find("12 invalid"), std::string::npos);
  EXPECT_NE(ReadFile(second).find("12 invalid"), std::string::npos);
  EXPECT_NE(ReadFile(second).find("-q Query"), std::string::npos);
  remove(first.c_str());
  remove(second.c_str());
}

TEST(ReportFile, HtmlFailureEscapesTheNameAndClosesThePage) {
  // The directory doesn't exist, so opening fails whatever the rest of the name is. In an HTML
  // page the name's "<", "&" and ">" must appear as entities, or they would be taken as markup.
  std::string out = RunEnding({"-H", "-O/nonexistent/<a&b>"}, 1);
  EXPECT_EQ(out,
            "\n  Error: Could not open output file\n"
            "         Filename: /nonexistent/&lt;a&amp;b&gt;\n"
            "         No such file or directory\n\n</pre></body></html>");
}

// ---- The command-line text of the report headers ----

std::string CmdLineText(const std::string& text, const std::function<void(GlobalData*)>& prep) {
  // The text is put straight into command_line instead of being parsed, so its length and its
  // characters are exactly the ones the test chose.
  auto G = testfiles::NewDefaultG();
  G->setup->command_line = text;
  if (prep) prep(G.get());
  return CaptureReport([&] { ShowCmdLine(gTVKOUT, G.get()); });
}

TEST(CommandLineText, WrapsEvery58CharactersWhenLong) {
  // Each break is a line feed and 16 blanks, 17 characters in all.
  const std::string pad = std::string("\n").append(16, ' ');
  // The lengths sit on the edges of the 58 character step. 58 gives no break, 59 gives one, and
  // 116 gives one and not a second at its end; 130 gives two, leaving 14 characters on the last
  // line. Each result ends with one blank, wrapped or not.
  std::string s58(58, 'a'), s116 = std::string(58, 'a') + std::string(58, 'b');
  std::string s130 = s116 + std::string(14, 'c');
  auto wrap_on = [](GlobalData* G) { G->setup->wrap_names_flag = 1; };
  auto wrap_off = [](GlobalData* G) { G->setup->wrap_names_flag = 0; };
  EXPECT_EQ(CmdLineText("-fa a.c", wrap_on), "-fa a.c ");
  EXPECT_EQ(CmdLineText(s58, wrap_on), s58 + " ");
  EXPECT_EQ(CmdLineText(s58 + "x", wrap_on), s58 + pad + "x ");
  EXPECT_EQ(CmdLineText(s116, wrap_on), s116.substr(0, 58) + pad + s116.substr(58) + " ");
  EXPECT_EQ(CmdLineText(s130, wrap_on),
            s130.substr(0, 58) + pad + s130.substr(58, 58) + pad + s130.substr(116) + " ");
  EXPECT_EQ(CmdLineText(s130, wrap_off), s130 + " ");
}

TEST(CommandLineText, WrappedTextIsCutAt2046Characters) {
  // The limit counts the inserted breaks too, since the text is cut after wrapping: 2,046
  // characters and the closing blank make 2,047. The first break still has to stand after 58
  // characters.
  std::string out = CmdLineText(std::string(4095, 'q'), [](GlobalData* G) { G->setup->wrap_names_flag = 1; });
  ASSERT_EQ(out.size(), 2047u);
  EXPECT_EQ(out.back(), ' ');
  EXPECT_EQ(out.substr(0, 58), std::string(58, 'q'));
  EXPECT_EQ(out.substr(58, 17), std::string("\n").append(16, ' '));
}

TEST(CommandLineText, EachFormat) {
  // The text holds the five characters that XML escapes. CSV gives it back raw and without the
  // closing blank; XML escapes all five and adds the element and a line feed; HTML leaves the
  // double quotes alone and keeps the blank.
  const std::string text = "-S\"a<b>&'c\" x.c";
  EXPECT_EQ(CmdLineText(text, [](GlobalData* G) { G->setup->csv_flag = 1; }), text);
  EXPECT_EQ(CmdLineText(text, [](GlobalData* G) { G->setup->xml_flag = 1; }),
            "<command>-S&quot;a&lt;b&gt;&amp;&apos;c&quot; x.c</command>\n");
  EXPECT_EQ(CmdLineText(text, [](GlobalData* G) { G->setup->html_flag = 1; }),
            "-S\"a&lt;b&gt;&amp;&apos;c\" x.c ");
  EXPECT_EQ(CmdLineText(text, nullptr), text + " ");
  // CSV is tested before XML, XML before HTML.
  EXPECT_EQ(CmdLineText(text, [](GlobalData* G) { G->setup->csv_flag = G->setup->xml_flag = 1; }), text);
  EXPECT_EQ(CmdLineText(text, [](GlobalData* G) { G->setup->html_flag = G->setup->xml_flag = 1; }),
            "<command>-S&quot;a&lt;b&gt;&amp;&apos;c&quot; x.c</command>\n");
}

TEST(CommandLineText, LongXmlTextIsNotCut) {
  // Each "&" grows to the five characters of "&amp;", so 4,095 of them make 20,475, and the tags
  // with the line feed add 20. The cut for wrapped text must not apply here, as it could split an
  // entity.
  std::string out = CmdLineText(std::string(4095, '&'), [](GlobalData* G) { G->setup->xml_flag = 1; });
  EXPECT_EQ(out.size(), std::string("<command></command>\n").size() + 4095 * 5);
}

// ---- Long and strange values ----

// What a parse of the command line did: its status (kReturned when it
// returned to the driver) and everything it wrote, standard output and error.
struct ParseOutcome {
  // This is the raw value from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS. It is -1
  // when the fork or the wait failed, which WIFEXITED doesn't take for a normal exit.
  int wait_status = 0;
  std::string written;
  // The comparison covers both members, so two parses are equal only if their status and every
  // written byte agree.
  bool operator==(const ParseOutcome&) const = default;
};

// It forks by itself rather than through EXPECT_EXIT because the status isn't known beforehand:
// the caller accepts several and compares two outcomes with each other.
ParseOutcome ParseInChild(const std::vector<std::string>& args, const std::string& dir) {
  fflush(stdout);
  fflush(stderr);
  const std::string out = dir + "/parse.out";
  pid_t pid = fork();
  if (pid < 0) return {-1, ""};
  if (pid == 0) {
    // Relative names in strange values are then resolved inside the scratch directory.
    if (chdir(dir.c_str()) != 0) _exit(98);
    // Standard error is pointed at the same file, so both streams count as output. Standard input
    // comes from /dev/null, so anything that reads it meets the end of the input instead of
    // waiting for ever.
    if (!freopen(out.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0 ||
        !freopen("/dev/null", "r", stdin)) {
      _exit(99);
    }
    GlobalData* G = NewG();
    // With the default of 0 the "-uFile cfg" values would be skipped; this lets them reach the
    // code that opens the file.
    G->setup->user_cfg_flag = 1;
    gTVKOUT = stdout;
    Argv a(args);
    SetUpParams(a.argc(), a.argv(), G);
    // Reached only when the parse returned. The page is closed as at the end of a run, and EndRun
    // then reports the special status.
    CloseHtml(G);
    EndRun(G, kReturned);
  }
  ParseOutcome r;
  if (waitpid(pid, &r.wait_status, 0) != pid) r.wait_status = -1;
  r.written = ReadFile(out);
  unlink(out.c_str());
  return r;
}

// A strange command line ends as every command line does: the parse returns
// to the run, or it ends the process with status 0 after a display or a
// message, or with status 1 after an error or a retired switch's message;
// never by a signal. And
// the same command line always does the same: the same status and the same
// bytes (nothing read from uninitialised memory or left over).
void ParseSurvives(const std::vector<std::string>& args, const std::string& dir) {
  std::string label;
  // Values can be 100,000 characters long, so only the first 40 of each word go into the failure
  // text.
  for (const std::string& w : args) label += w.substr(0, 40) + " ";
  const ParseOutcome first = ParseInChild(args, dir);
  // A signal, or a failed fork or wait, stops the check here. WEXITSTATUS means nothing unless the
  // child exited by itself, so this has to come first.
  ASSERT_TRUE(WIFEXITED(first.wait_status)) << "status " << first.wait_status << " for " << label;
  const int status = WEXITSTATUS(first.wait_status);
  // 98 and 99 fall outside this set, so a child that couldn't set itself up is reported and not
  // mistaken for a parse result.
  EXPECT_TRUE(status == 0 || status == 1 || status == kReturned)
      << "status " << status << " for " << label;
  if (status != kReturned) {
    // Ending the run without telling the user anything counts as a failure, whichever of the two
    // statuses it has.
    EXPECT_FALSE(first.written.empty()) << "status " << status << " without a word for " << label;
  }
  const ParseOutcome again = ParseInChild(args, dir);
  EXPECT_TRUE(again == first) << "a second parse of " << label << "ended otherwise";
}

std::vector<std::string> StrangeValues() {
  // The fixed seed makes each call return the same list. The tests call this separately and pick
  // values by index, so an index has to mean the same bytes in each process and each run.
  std::mt19937 rng(20240611);
  auto binary = [&](size_t n) {
    std::string s(n, '\0');
    // The remainder is 0 to 254 and the added 1 makes it 1 to 255. A zero byte must not occur,
    // since it would end the argument early and the parser would see a shorter value.
    for (char& c : s) c = static_cast<char>(1 + rng() % 255);
    return s;
  };
  // The position is the test parameter: 0 is the empty value, 1 a long one, 10 and 11 are the
  // purely binary ones, and the next-word tests name these four by number. A value put in between
  // would shift them. The last one would do damage if a value were ever used as a printf format.
  return {
      "",
      std::string(100000, 'x'),
      std::string(100000, '9'),
      std::string("-").append(99999, '9'),
      std::string(100000, ' '),
      std::string("File cfg ").append(100000, 'p'),
      std::string("File dat ").append(100000, '/'),
      std::string("File xsl ").append(binary(100000)),
      std::string("Create ").append(100000, '/'),
      std::string("x").append(50000, ' ').append(",").append(50000, '\t'),
      binary(100000),
      binary(17),
      "%s%n%d%%",
  };
}

// The letters that the two value tests go through, each with the value attached or as the next
// word.
const char kValueSwitches[] = "BDEFfhkLMNOPRrSTuwx";

// Each strange value is a test of its own (each parse is a child process),
// so that they run side by side.
class StrangeValue : public testing::TestWithParam<size_t> {};

TEST_P(StrangeValue, AttachedValuesNeverCrashTheParser) {
  testfiles::TempDir dir;  // the children run here: -O writes files
  // The list is built anew in each test; only the index is passed as the parameter, which keeps
  // the huge values out of the test names and listings.
  const std::string value = StrangeValues()[GetParam()];
  // One test covers one value with each letter in turn, and each pair costs two child processes,
  // because ParseSurvives repeats the parse to compare the outcomes.
  for (const char* l = kValueSwitches; *l; ++l) {
    // -O names a file: keep it inside the scratch directory.
    const std::string v = *l == 'O' ? dir.path() + "/" + value.substr(0, 200) : value;
    // The letter and the value form a single word here, and "a.c" follows as an ordinary file
    // word.
    ParseSurvives({std::string("-") + *l + v, "a.c"}, dir.path());
  }
}

// The end of the range is excluded, so the indices are 0 to 12. The number is written out and must
// be raised when a value is added to the list.
INSTANTIATE_TEST_SUITE_P(StrangeValues, StrangeValue, testing::Range<size_t>(0, 13));

// Ties the list to the range above: a value added or removed without changing the range fails here
// instead of going untested or being read past the end.
TEST(StrangeValues, ThirteenValues) { EXPECT_EQ(StrangeValues().size(), 13u); }

// The empty, long and binary values as the next word of each switch.
class NextWordValue : public testing::TestWithParam<size_t> {};

TEST_P(NextWordValue, NeverCrashesTheParser) {
  testfiles::TempDir dir;
  const std::string value = StrangeValues()[GetParam()];
  for (const char* l = kValueSwitches; *l; ++l) {
    const std::string v = *l == 'O' ? dir.path() + "/" + value.substr(0, 200) : value;
    // The switch stands bare and the value is a word of its own, so the parser must cope with it
    // both as a value and as a file word. -H in front adds the HTML output paths.
    ParseSurvives({"-H", std::string("-") + *l, v, "a.c"}, dir.path());
  }
}

INSTANTIATE_TEST_SUITE_P(StrangeValues, NextWordValue, testing::Values<size_t>(0, 1, 10, 11));

// 80 random command lines in 8 tests of 10, run side by side.
class RandomCommandLines : public testing::TestWithParam<int> {};

TEST_P(RandomCommandLines, NeverCrash) {
  testfiles::TempDir dir;
  // Each of the tests starts from the same seed, so they all draw the same sequence of command
  // lines and share it out by position.
  std::mt19937 rng(7);
  const std::vector<std::string> strange = StrangeValues();
  const std::string letters = "AabBcCDdEeFfHhiklLmMnNoOpPqrRsSTuvwWxXyz";
  const int first = GetParam() * 10;
  // Earlier rounds are drawn again but not parsed, because the generator reaches a given round
  // only through the ones before it. With parameter 3, first is 30: rounds 0 to 39 are built and
  // rounds 30 to 39 are run. Skipping the drawing would give every test the same ten lines.
  for (int round = 0; round < first + 10; ++round) {
    std::vector<std::string> args;
    int words = 1 + static_cast<int>(rng() % 6);
    for (int w = 0; w < words; ++w) {
      char letter = letters[rng() % letters.size()];
      // The piece is 1 to 300 characters long and comes from the start of the value, so prefixes
      // such as "File cfg " and "Create " survive when the cut is long enough. The empty value
      // stays empty.
      std::string value = strange[rng() % strange.size()].substr(0, 1 + rng() % 300);
      // For this letter the random text is replaced by a fixed name in the scratch directory, so
      // that -O can't create files elsewhere.
      if (letter == 'O') value = dir.path() + "/r";
      // The value is attached to its letter, follows as the next word, or stands alone without a
      // switch. One drawn item can therefore add two words, so the line may hold up to twice the
      // drawn count.
      switch (rng() % 3) {
        case 0: args.push_back(std::string("-") + letter + value); break;
        case 1: args.push_back(std::string("-") + letter); args.push_back(value); break;
        default: args.push_back(value); break;
      }
    }
    if (round >= first) ParseSurvives(args, dir.path());
  }
}

// The parameters 0 to 7 times ten rounds cover rounds 0 to 79 without overlap.
INSTANTIATE_TEST_SUITE_P(StrangeValues, RandomCommandLines, testing::Range(0, 8));

}  // namespace
