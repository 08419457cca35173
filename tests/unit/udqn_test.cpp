// User-defined quality notices: the notice file reader, the matcher, what a
// match writes and records, the -xUDQNSHOW listing and the profile rows.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/notices_internal.h"
#include "analysis/udqn_regex.h"
#include "app/app.h"
#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;
using testfiles::TempDir;
using testfiles::WriteFile;

// A context with quality notices off and the current file src/a.c.
GPtr UdqnContext() {
  // Each colour is different so that the HTML expectations show which role a piece of text was
  // given. The profile, for example, prints the identifier in the notice colour, the count in the
  // function colour and the percentage in the class colour.
  GPtr G = testfiles::NewDefaultG();
  G->file_name = "src/a.c";
  // The file name and this line number are what the _FILE_ and _LINE#_ placeholders turn into, so
  // the expected texts further down contain src/a.c and 42.
  G->line_no = 42;
  G->setup->html_notice_color = "#FF0000";
  G->setup->html_header_color = "#993300";
  G->setup->html_function_color = "#00FF00";
  G->setup->html_class_color = "#0000FF";
  return G;
}

// Writes the text as the configured notice file and loads it; returns what
// the reader wrote.
std::string Load(GlobalData* G, const TempDir& dir, const std::string& text,
                 const std::string& name = "tvk_udqn.cfg") {
  WriteFile(dir.File(name), text);
  // The reader takes its path from the setup when it is passed a null first argument. Include
  // resolution and error messages start from this path too, so a test can build its expected text
  // with dir.File(name).
  G->setup->udqn_file = dir.File(name);
  return CaptureReport([&] { load_udqn_file(nullptr, G); });
}

// Returns the definitions in list order, which is the order in which their End lines were read,
// included files counting at the point of inclusion. The pointers are borrowed from the list and
// last no longer than the context.
std::vector<const udqn*> Records(const GlobalData* G) {
  std::vector<const udqn*> out;
  for (const LlistNode* n = G->setup->udqn_list.head; n; n = n->next) out.push_back(static_cast<const udqn*>(n->data));
  return out;
}

// Needs at least one loaded definition, since the head node is dereferenced without a check. Tests
// that could end up with an empty list assert the count first.
udqn* First(GlobalData* G) { return static_cast<udqn*>(G->setup->udqn_list.head->data); }

// Copies the used part of a fixed flag array, so that count and contents are compared in one step
// and the unused slots are ignored.
std::vector<int> Flags(const int32_t* list, int count) { return std::vector<int>(list, list + count); }

// Names every key once. The separators are mixed on purpose, and the 0 and the 2000 in the flag
// lists are values the reader has to drop. The doubled backslashes put a backslash and a letter
// into the file, so Message holds the two characters \n and not a line end.
const char kGets[] =
    "# a notice of the sample in the configuration template\n"
    "UDQN Begin\n"
    "UDQN Identifier : 101\n"
    "Active : Yes\n"
    "Sources : c cpp,h\n"
    "Context : Code\n"
    "Pattern : gets[ \\t]*\\(\n"
    "String : n = gets(buf);\n"
    "Summary : Use of gets\n"
    "Message : _FILE_(_LINE#_): gets() in _FUNC_\\nUse fgets instead.\n"
    "set flags : 5, 0, 7\n"
    "check flags : 3\n"
    "!check flags : 4 8\n"
    "clear flags : 1999 2000\n"
    "emit eof flag : no\n"
    "silent flag : NO\n"
    "UDQN End\n";

// ---- The notice file ----

TEST(UdqnFile, EveryKeyOfADefinition) {
  TempDir dir;
  GPtr G = UdqnContext();
  EXPECT_EQ(Load(G.get(), dir, kGets), "") << "no header line with notices off";
  ASSERT_EQ(G->setup->udqn_list.count, 1);
  const udqn* r = First(G.get());
  EXPECT_EQ(r->id, 101);
  EXPECT_EQ(r->active, 1u);
  EXPECT_STREQ(r->sources[0], "c");
  EXPECT_STREQ(r->sources[1], "cpp");
  EXPECT_STREQ(r->sources[2], "h");
  EXPECT_EQ(r->sources[3], nullptr);
  EXPECT_EQ(r->context, 2u);
  EXPECT_STREQ(r->pattern, "gets[ \\t]*\\(");
  EXPECT_STREQ(r->compile_result, "Successful Pattern Compile");
  EXPECT_NE(r->regex, nullptr);
  EXPECT_STREQ(r->test_string, "n = gets(buf);");
  // Start counts from 1 and End is the last matched character. In "n = gets(buf);" the match
  // "gets(" has the raw offsets 4 and 9, which are shown as Start 4+1=5, End 9 and Span 9-5+1=5.
  EXPECT_STREQ(r->test_result, "Expression Match: Start[5] End[9] Span[5]");
  EXPECT_STREQ(r->summary, "Use of gets");
  // The \n is still two characters here, because it is turned into a line break only when the
  // message is written, not when it is read.
  EXPECT_STREQ(r->message, "_FILE_(_LINE#_): gets() in _FUNC_\\nUse fgets instead.");
  // The list "5, 0, 7" loses its 0, and the clear list below loses 2000 but keeps 1999, so flag
  // numbers run from 1 to 1999.
  EXPECT_EQ(Flags(r->set_flags, r->set_count), (std::vector<int>{5, 7}));
  EXPECT_EQ(Flags(r->check_flags, r->check_count), (std::vector<int>{3}));
  EXPECT_EQ(Flags(r->not_check_flags, r->not_check_count), (std::vector<int>{4, 8}));
  EXPECT_EQ(Flags(r->clear_flags, r->clear_count), (std::vector<int>{1999}));
  EXPECT_EQ(r->emit_eof, 0u);
  EXPECT_EQ(r->silent, 0u);
  EXPECT_EQ(r->hits, 0);
}

TEST(UdqnFile, KeysIgnoreCaseAndBlanks) {
  TempDir dir;
  GPtr G = UdqnContext();
  // The carriage returns, tabs and trailing blanks must be gone before keys and values are
  // compared, or a file with Windows line ends would give "Yes\r" and similar values. Begin is
  // recognised with a colon after it as well, and "UDQN ID" is a second spelling of the identifier
  // key.
  Load(G.get(), dir,
       "udqn begin :\r\n"
       "UDQN ID\t: 300 \r\n"
       "ACTIVE   :   ON\t\r\n"
       "CONTEXT : comment\r\n"
       "Emit EOF Flag : On\r\n"
       "SILENT FLAG: yes\r\n"
       "Summary:  a: b  \r\n"
       "udqn END\r\n");
  ASSERT_EQ(G->setup->udqn_list.count, 1);
  const udqn* r = First(G.get());
  EXPECT_EQ(r->id, 300);
  EXPECT_EQ(r->active, 1u);
  EXPECT_EQ(r->context, 3u);
  EXPECT_EQ(r->emit_eof, 1u);
  EXPECT_EQ(r->silent, 1u);
  EXPECT_STREQ(r->summary, "a: b") << "the value runs past a second colon";
}

TEST(UdqnFile, ValuesThatLeaveAFieldAsItWas) {
  TempDir dir;
  GPtr G = UdqnContext();
  // The two fields treat a bad value differently. The unknown context "Lines" is ignored, so the 4
  // of String remains, while "maybe" overwrites the earlier yes and switches the definition off.
  Load(G.get(), dir,
       "UDQN Begin\nudqn id : 301\ncontext : String\ncontext : Lines\nactive : yes\nactive : maybe\n"
       "UDQN End\n");
  const udqn* r = First(G.get());
  EXPECT_EQ(r->context, 4u) << "an unknown context leaves it";
  EXPECT_EQ(r->active, 0u) << "anything but yes or on is off";
}

TEST(UdqnFile, BlocksAndTheDefinitionBeingBuilt) {
  TempDir dir;
  GPtr G = UdqnContext();
  // A definition joins the list at its End line and not before. The stray End has nothing to add,
  // the second Begin discards 401, the identifier 999 arrives after 402 has been closed and must
  // not change it, and 403 is still being built when the file ends.
  Load(G.get(), dir,
       "summary : outside any definition\n"
       "UDQN End\n"
       "UDQN Begin\nudqn id : 401\nsummary : dropped by the next Begin\n"
       "UDQN Begin\nudqn id : 402\nsummary : second\nUDQN End\n"
       "udqn id : 999\n"
       "UDQN Begin\nudqn id : 403\nsummary : never ended\n");
  const auto recs = Records(G.get());
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]->id, 402);
  EXPECT_STREQ(recs[0]->summary, "second");
  EXPECT_EQ(G->run->udqn_current, nullptr) << "the unfinished definition is released with its file";
}

TEST(UdqnFile, IdentifierErrors) {
  TempDir dir;
  GPtr G = UdqnContext();
  // The four definitions give four messages, but not one each: 99 is too low, the first 200 is
  // accepted, the second 200 is a duplicate, and "abc" is read as 0, which is both too low and a
  // duplicate of the 0 left in the third definition.
  const std::string out = Load(G.get(), dir,
                               "UDQN Begin\nudqn id : 99\nUDQN End\n"
                               "UDQN Begin\nudqn id : 200\nUDQN End\n"
                               "UDQN Begin\nudqn id : 200\nsummary : dup\nUDQN End\n"
                               "UDQN Begin\nudqn id : abc\nUDQN End\n");
  const std::string file = dir.File("tvk_udqn.cfg");
  EXPECT_EQ(out,
            "  Error: UDQN Identifiers 99 cannot be less than 100.\n"
            "         Please correct UDQN file " + file + "\n"
            "         to create unique UDQN Ids.\n\n"
            "  Error: Duplicate UDQN Identifier 200\n"
            "         Please correct UDQN file " + file + "\n"
            "         to create unique UDQN Ids.\n\n"
            "  Error: UDQN Identifiers 0 cannot be less than 100.\n"
            "         Please correct UDQN file " + file + "\n"
            "         to create unique UDQN Ids.\n\n"
            "  Error: Duplicate UDQN Identifier 0\n"
            "         Please correct UDQN file " + file + "\n"
            "         to create unique UDQN Ids.\n\n")
      << "the duplicate kept identifier 0";
  const auto recs = Records(G.get());
  ASSERT_EQ(recs.size(), 4u) << "every definition is still added";
  EXPECT_EQ(recs[0]->id, 99) << "a low identifier is still used";
  EXPECT_EQ(recs[1]->id, 200);
  EXPECT_EQ(recs[2]->id, 0) << "a duplicate is not taken";
  EXPECT_STREQ(recs[2]->summary, "dup");
}

TEST(UdqnFile, CompileAndMatchFlags) {
  TempDir dir;
  GPtr G = UdqnContext();
  // Compile options and match options are kept in separate words. REG_NOTBOL therefore shows up as
  // 4 in the match flags and adds nothing to the 33, which also lacks the 2 of REG_NEWLINE because
  // that option is off.
  Load(G.get(), dir, "REG_ICASE : on\nREG_NOSUB : yes\nREG_EXTENDED : on\nREG_NEWLINE : off\nREG_NOTBOL : on\n");
  EXPECT_EQ(G->setup->udqn_cflags, 33);
  EXPECT_EQ(G->setup->udqn_eflags, 4);
  Load(G.get(), dir, "REG_NEWLINE : Yes\nREG_NOTEOL : ON\n", "other.cfg");
  EXPECT_EQ(G->setup->udqn_cflags, 2) << "every file starts from no flags";
  EXPECT_EQ(G->setup->udqn_eflags, 8);
}

TEST(UdqnFile, CompileFlagsApplyToThePatternsThatFollow) {
  TempDir dir;
  GPtr G = UdqnContext();
  // A pattern is compiled with the flags in force when its line is read, so the position of a REG_
  // line matters. 501 stays case-sensitive although REG_ICASE follows it, 502 ignores case, and
  // 503 has REG_NOSUB in addition.
  Load(G.get(), dir,
       "UDQN Begin\nudqn id : 501\npattern : GETS\nstring : gets\nUDQN End\n"
       "REG_ICASE : yes\n"
       "UDQN Begin\nudqn id : 502\npattern : GETS\nstring : gets\nUDQN End\n"
       "REG_NOSUB : yes\n"
       "UDQN Begin\nudqn id : 503\npattern : GETS\nstring : a gets\nUDQN End\n");
  const auto recs = Records(G.get());
  EXPECT_STREQ(recs[0]->test_result, "No Match");
  EXPECT_STREQ(recs[1]->test_result, "Expression Match: Start[1] End[4] Span[4]");
  // Without sub-match offsets both raw values are -1, and the usual arithmetic gives Start -1+1=0,
  // End -1 and Span -1-0+1=0. The text still says that the expression matched.
  EXPECT_STREQ(recs[2]->test_result, "Expression Match: Start[0] End[-1] Span[0]")
      << "without sub-matches the offsets stay -1";
}

TEST(UdqnFile, PatternsAndTheSampleTest) {
  TempDir dir;
  GPtr G = UdqnContext();
  // Five combinations of pattern and sample text: one that fails to compile, a failure replaced by
  // a good pattern, a good pattern replaced by a failure, a pattern without a sample, and a sample
  // without a pattern. The order matters, because the result for 601 depends on no pattern having
  // compiled before it.
  Load(G.get(), dir,
       "UDQN Begin\nudqn id : 601\npattern : ([a\nstring : a\nUDQN End\n"
       "UDQN Begin\nudqn id : 602\npattern : ([a\npattern : b+\nstring : abbbc\nUDQN End\n"
       "UDQN Begin\nudqn id : 603\npattern : b+\npattern : (x\nstring : b\nUDQN End\n"
       "UDQN Begin\nudqn id : 604\npattern : z\nUDQN End\n"
       "UDQN Begin\nudqn id : 605\nstring : z\nUDQN End\n");
  const auto recs = Records(G.get());
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0]->regex, nullptr);
  EXPECT_STRNE(recs[0]->compile_result, "Successful Pattern Compile");
  EXPECT_GT(strlen(recs[0]->compile_result), 5u) << "the library's message";
  EXPECT_EQ(recs[0]->test_result, nullptr) << "no pattern had compiled yet in the run";
  EXPECT_STREQ(recs[1]->pattern, "b+");
  EXPECT_STREQ(recs[1]->compile_result, "Successful Pattern Compile");
  // In "abbbc" the run of b has the raw offsets 1 and 4, shown as Start 2, End 4 and Span 3.
  EXPECT_STREQ(recs[1]->test_result, "Expression Match: Start[2] End[4] Span[3]");
  EXPECT_EQ(recs[2]->regex, nullptr) << "a second pattern that fails leaves none";
  EXPECT_STREQ(recs[2]->test_result, "Pattern Compile Error");
  EXPECT_STREQ(recs[3]->test_result, "No Test String");
  EXPECT_STREQ(recs[4]->test_result, "Pattern Compile Error");
  // A record without a compiled expression must answer -1 instead of reaching the regex library.
  // The subject "b" would have matched the first pattern b+, so this also shows that the replaced
  // pattern is really gone.
  EXPECT_EQ(pcre_match("b", const_cast<udqn*>(recs[2]), G.get()), -1);
}

TEST(UdqnFile, FlagAndSourceLists) {
  int32_t list[kUdqnFlagSlots];
  EXPECT_EQ(parse_flags("5, 0, 7", list), 2);
  EXPECT_EQ(Flags(list, 2), (std::vector<int>{5, 7}));
  // Numbers outside 1 to 1999 and words that are not numbers are skipped without ending the list.
  // The order of the text is kept, so 1999 comes before 1.
  EXPECT_EQ(parse_flags("-3 2000 1999 1 x", list), 2);
  EXPECT_EQ(Flags(list, 2), (std::vector<int>{1999, 1}));
  std::string many;
  // Forty numbers are more than the list takes. Parsing stops at 32 entries, and the last slot
  // then holds the number 32.
  for (int k = 1; k <= 40; k++) many += std::to_string(k) + ",";
  EXPECT_EQ(parse_flags(many.c_str(), list), 32);
  EXPECT_EQ(list[31], 32);
  EXPECT_EQ(parse_flags("", list), 0);

  // A null slot marks the end of the extensions, so the array starts out all null.
  char* slots[kUdqnSources] = {};
  std::string exts;
  // Builds seventy extensions, e0 to e69, with blanks and commas taking turns as separators, to go
  // past the number of names that is checked below.
  for (int k = 0; k < 70; k++) {
    exts += 'e';
    exts += std::to_string(k);
    exts += k % 2 ? ',' : ' ';
  }
  parse_sources(exts.c_str(), slots);
  EXPECT_STREQ(slots[63], "e63");
  // Empty items between separators make no entries, so the two names end up next to each other in
  // slots 0 and 1.
  parse_sources(" ,c,, h ", slots);
  EXPECT_STREQ(slots[0], "c");
  EXPECT_STREQ(slots[1], "h");
  EXPECT_EQ(slots[2], nullptr) << "a new list replaces the old one";
  parse_sources("", slots);
  EXPECT_EQ(slots[0], nullptr);
}

// The include names only inc.cfg, so it is found only if it is resolved against the directory of
// the including file and not the working directory. Its definition is added at the point of the
// include, which puts 702 between 701 and 703.
TEST(UdqnFile, IncludesFromTheDirectoryOfTheNoticeFile) {
  TempDir dir;
  GPtr G = UdqnContext();
  G->setup->notices_flag = 1;
  WriteFile(dir.File("inc.cfg"),
            "UDQN Begin\nudqn id : 702\nUDQN End\nREG_ICASE : yes\n");
  const std::string out =
      Load(G.get(), dir, "REG_NOTBOL : yes\nUDQN Begin\nudqn id : 701\nUDQN End\ninclude : inc.cfg\n"
                         "UDQN Begin\nudqn id : 703\nUDQN End\n");
  EXPECT_EQ(out, "  UDQN File   : " + dir.File("tvk_udqn.cfg") + "\n  UDQN Inc. File: " + dir.File("inc.cfg") + "\n");
  const auto recs = Records(G.get());
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0]->id, 701);
  EXPECT_EQ(recs[1]->id, 702);
  EXPECT_EQ(recs[2]->id, 703);
  // The flags are shared by all files of a load and are cleared whenever a file begins, not
  // restored when it ends. The REG_NOTBOL of the outer file is lost at the include, and the
  // REG_ICASE of the included file is still in force when the outer file goes on.
  EXPECT_EQ(G->setup->udqn_cflags, kUdqnRegIcase) << "the included file's flags stay";
  EXPECT_EQ(G->setup->udqn_eflags, 0) << "reset when the included file began";
}

TEST(UdqnFile, FileLinesInEveryFormat) {
  // One output format: the function sets its flags on a fresh context, and the two texts are the
  // lines expected for the main file and for an included one. An @ marks the place of the path,
  // which is known only at run time.
  struct Case {
    const char* name;
    void (*setup)(GlobalData* G);
    const char* top;
    const char* include;
  };
  const Case cases[] = {
      {"text", [](GlobalData*) {}, "  UDQN File   : @\n", "  UDQN Inc. File: @\n"},
      {"HTML", [](GlobalData* G) { G->setup->html_flag = 1; },
       "  <b><font color=\"#993300\">UDQN File</font></b>   : @\n",
       "  <b><font color=\"#993300\">UDQN Inc. File</font></b>: @\n"},
      {"CSV", [](GlobalData* G) { G->setup->csv_flag = 1; }, "UDQN File,@\n", "UDQN Inc. File: @\n"},
      {"XML", [](GlobalData* G) { G->setup->xml_flag = 1; }, "<udqn_file>@</udqn_file>\n",
       "<UDQN_include_file>@</UDQN_include_file>"},
      {"-xNOCONFIG", [](GlobalData* G) { G->setup->no_config_flag = 1; }, "", ""},
  };
  for (const Case& c : cases) {
    // Directory and context are made anew for each format, because the flags set by one case would
    // otherwise still be on for the next.
    TempDir dir;
    GPtr G = UdqnContext();
    G->setup->notices_flag = 1;
    c.setup(G.get());
    WriteFile(dir.File("b.cfg"), "# nothing\n");
    const std::string out = Load(G.get(), dir, "include : b.cfg\n");
    // Replaces the first @ only. The -xNOCONFIG case expects no output and has no @, so a failed
    // search has to leave the text as it is.
    auto fill = [](std::string t, const std::string& path) {
      const size_t at = t.find('@');
      if (at != std::string::npos) t.replace(at, 1, path);
      return t;
    };
    EXPECT_EQ(out, fill(c.top, dir.File("tvk_udqn.cfg")) + fill(c.include, dir.File("b.cfg"))) << c.name;
  }
}

TEST(UdqnFile, LongPathsWrapInText) {
  TempDir dir;
  GPtr G = UdqnContext();
  G->setup->notices_flag = 1;
  // The name alone has 74 characters, so the path passes the 61 that fit on the first line
  // whatever the temporary directory is called. The rest continues under an indent of 13 blanks.
  const std::string name = std::string(70, 'n') + ".cfg";
  const std::string out = Load(G.get(), dir, "", name);
  const std::string path = dir.File(name);
  EXPECT_EQ(out, "  UDQN File   : " + path.substr(0, 61) + "\n" + std::string(13, ' ') + path.substr(61) + "\n");
}

TEST(UdqnFile, IncludeCyclesAreRefused) {
  TempDir dir;
  GPtr G = UdqnContext();
  // This file includes both its parent and itself, the two ways a cycle can close. The parent is
  // named here by a relative path but was opened through the configured one, so the check has to
  // compare resolved paths.
  WriteFile(dir.File("b.cfg"), "UDQN Begin\nudqn id : 802\nUDQN End\ninclude : tvk_udqn.cfg\ninclude : b.cfg\n");
  const std::string out =
      Load(G.get(), dir, "UDQN Begin\nudqn id : 801\nUDQN End\ninclude : " + dir.File("b.cfg") + "\n");
  const std::string refused_top = "\n  Error: User Defined Quality Notice file includes itself:\n         " +
                                  dir.File("tvk_udqn.cfg") + "\n         The include is ignored.\n\n";
  const std::string refused_b = "\n  Error: User Defined Quality Notice file includes itself:\n         " +
                                dir.File("b.cfg") + "\n         The include is ignored.\n\n";
  EXPECT_EQ(out, refused_top + refused_b);
  // A refused include skips only that one line: both files are still read to their end and each
  // adds its definition.
  EXPECT_EQ(G->setup->udqn_list.count, 2);
  // The list of open files must be empty again after a load. A name left behind would make a later
  // include of the same file look like a cycle.
  EXPECT_TRUE(G->run->udqn_open_files.empty());
  // The same file included twice, not inside itself, is read twice.
  GPtr H = UdqnContext();
  WriteFile(dir.File("c.cfg"), "REG_ICASE : yes\n");
  EXPECT_EQ(Load(H.get(), dir, "include : c.cfg\ninclude : c.cfg\n", "twice.cfg"), "");
}

TEST(UdqnFile, MissingFile) {
  TempDir dir;
  GPtr G = UdqnContext();
  G->setup->notices_flag = 1;
  G->setup->udqn_file = dir.File("absent.cfg");
  int rc = 0;
  const std::string out = CaptureReport([&] { rc = load_udqn_file(nullptr, G.get()); });
  EXPECT_EQ(rc, ENOENT);
  // No "UDQN File" line comes before the error even though notices are on, so the header is
  // written only once the file has been opened.
  EXPECT_EQ(out, "\n  Error: Problem opening User Defined Quality Notice file:\n         " + dir.File("absent.cfg") +
                     "\n         For modification, No such file or directory\n\n");
  EXPECT_EQ(G->setup->udqn_list.count, 0);
  // An empty path means that no notice file was configured. That is not an error: nothing is
  // written and the result is 0.
  G->setup->udqn_file.clear();
  EXPECT_EQ(CaptureReport([&] { rc = load_udqn_file(nullptr, G.get()); }), "");
  EXPECT_EQ(rc, 0) << "no notice file configured";
  G->setup->udqn_file = dir.path();
  EXPECT_EQ(CaptureReport([&] { rc = load_udqn_file(nullptr, G.get()); }),
            "\n  Error: Problem opening User Defined Quality Notice file:\n         " + dir.path() +
                "\n         For modification, Is a directory\n\n");
  EXPECT_EQ(rc, EISDIR);
  // Searches for part of the text instead of comparing all of it, because notices are still on and
  // the header lines of the file that did open are in the output as well.
  const std::string missing_include = Load(G.get(), dir, "include : nowhere.cfg\n");
  EXPECT_NE(missing_include.find(dir.File("nowhere.cfg") + "\n         For modification, No such file"),
            std::string::npos)
      << missing_include;
}

TEST(UdqnFile, MalformedLines) {
  TempDir dir;
  GPtr G = UdqnContext();
  // Lines without a colon, without a key, with an unknown key or starting with # are passed over
  // without a message. The closing End has no line end after it and must still count, or the list
  // would stay empty.
  const std::string out = Load(G.get(), dir,
                               "this line has no colon\n"
                               ": no key\n"
                               "#UDQN Begin\n"
                               "  UDQN Begin\n"
                               "UDQN Begin\n"
                               "udqn id : 901\n"
                               "unknown key : value\n"
                               "summary : last line without a line end\n"
                               "UDQN End");
  EXPECT_EQ(out, "");
  ASSERT_EQ(G->setup->udqn_list.count, 1);
  EXPECT_STREQ(First(G.get())->summary, "last line without a line end");
}

TEST(UdqnFile, ALineLongerThanTheBufferIsCut) {
  TempDir dir;
  GPtr G = UdqnContext();
  const std::string value(10000, 'x');
  // The cut falls inside the run of x, so " pattern : (" lies entirely in the part that is thrown
  // away. If the reader carried on with the rest of the line as a new one, it could take that text
  // for a key.
  const std::string out = Load(G.get(), dir,
                               "UDQN Begin\nudqn id : 902\nsummary : " + value +
                                   " pattern : (\nstring : ok\nUDQN End\n");
  EXPECT_EQ(out, "\n  Error: Line 3 of User Defined Quality Notice file\n         " + dir.File("tvk_udqn.cfg") +
                     "\n         is longer than 2047 characters; the rest of it is ignored.\n\n");
  ASSERT_EQ(G->setup->udqn_list.count, 1);
  const udqn* r = First(G.get());
  // The limit covers the whole line, key included: "summary : " uses 10 of the 2047 characters and
  // leaves 2037 for the value.
  EXPECT_EQ(strlen(r->summary), 2047u - strlen("summary : "));
  EXPECT_EQ(r->pattern, nullptr) << "the rest of the long line is not read as a line";
  EXPECT_STREQ(r->test_string, "ok");
}

// A notice file of noise among its keys loads as every notice file does: at
// most one record a "UDQN Begin", each listed with its id, and the same text
// always gives the same records, messages and matches.
TEST(UdqnFile, BinaryGarbage) {
  TempDir dir;
  // The seed is fixed and the standard defines the sequence of this generator, so a failing round
  // can be repeated with the same text.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; round++) {
    std::string text = "UDQN Begin\nudqn id : 950\nsources : c\ncontext : line\n";
    const char* keys[] = {"pattern : ", "summary : ", "message : ", "include : ", "set flags : ", "UDQN End\n", "UDQN Begin\n", "\n"};
    for (int k = 0; k < 200; k++) {
      // About one step in eight puts a whole key in front of the random byte, so that the noise
      // often lands inside values and blocks and not only on lines that mean nothing.
      if (rng() % 8 == 0) text += keys[rng() % 8];
      text += static_cast<char>(rng() % 256);
    }
    size_t begins = 0;
    // Counts the phrase wherever it occurs, including in the middle of a line where it opens
    // nothing. The count is therefore an upper limit for the number of records, which is why the
    // check below uses less-or-equal.
    for (size_t at = text.find("UDQN Begin"); at != std::string::npos; at = text.find("UDQN Begin", at + 1)) {
      begins++;
    }
    std::string first_pass;
    // The second pass repeats load, match and listing in a new context. Any difference from the
    // first pass would mean that state outlived the context or that a result depended on
    // uninitialised memory.
    for (int pass = 0; pass < 2; pass++) {
      GPtr G = UdqnContext();
      std::string seen = Load(G.get(), dir, text);
      EXPECT_LE(static_cast<size_t>(G->setup->udqn_list.count), begins) << "round " << round;
      // Raised only after loading, so the captured load text has no header lines, while the match
      // that follows can write its notices.
      G->setup->notices_flag = 1;
      snprintf(G->line_buffer, sizeof G->line_buffer, "%s", "x = 1;\n");
      seen += CaptureReport([&] { udqn_process(G->line_buffer, 0, G.get()); });
      const std::string shown = CaptureReport([&] { LlistShow(&G->setup->udqn_list, UdqnShow, G.get()); });
      size_t ids = 0;
      for (size_t at = shown.find("UDQN Id"); at != std::string::npos; at = shown.find("UDQN Id", at + 1)) ids++;
      EXPECT_EQ(ids, static_cast<size_t>(G->setup->udqn_list.count)) << "round " << round;
      seen += shown;
      if (pass == 0) first_pass = seen;
      else EXPECT_EQ(seen, first_pass) << "round " << round;
    }
  }
}

// ---- -xUDQNSHOW ----

TEST(UdqnShow, OneRecord) {
  TempDir dir;
  GPtr G = UdqnContext();
  Load(G.get(), dir, kGets);
  First(G.get())->hits = 3;
  // Set only after the load, because a load with this flag already on prints the listing and ends
  // the process.
  G->setup->udqn_show_flag = 1;
  // The last part shows the message as a match would write it, with example values for the
  // placeholders and the two characters \n turned into a line break. The Message line above it
  // keeps the text as it was read.
  EXPECT_EQ(CaptureReport([&] { UdqnShow(First(G.get()), G.get()); }),
            "\n  #------------------------------------------------------\n"
            "  UDQN Id      : 101\n"
            "  Active       : Yes\n"
            "  Sources      : c cpp h \n"
            "  Context      : Code\n"
            "  Pattern      : gets[ \\t]*\\(\n"
            "  Set Flags    : 5, 7\n"
            "  Check Flags  : 3\n"
            "  !Check Flags : 4, 8\n"
            "  Clear Flags  : 1999\n"
            "  Emit EOF Flag: No\n"
            "  Silent Flag  : No\n"
            "  Compile      : Successful Pattern Compile\n"
            "  String       : n = gets(buf);\n"
            "  Test         : Expression Match: Start[5] End[9] Span[5]\n"
            "  Count        : 3\n"
            "  Summary      : Use of gets\n"
            "  Message      : _FILE_(_LINE#_): gets() in _FUNC_\\nUse fgets instead.\n"
            "  Formated     : \n"
            "           ExampleFileName.c(127): gets() in SomeExampleFunction\n"
            "           Use fgets instead.\n"
            "\n");
}

TEST(UdqnShow, AnEmptyRecord) {
  GPtr G = UdqnContext();
  // Every pointer is null and every count is zero, as in a definition that was begun and ended
  // with nothing in between. Each label must still be printed, with a blank value.
  udqn rec{};
  rec.context = 77;
  EXPECT_EQ(CaptureReport([&] { UdqnShow(&rec, G.get()); }),
            "\n  #------------------------------------------------------\n"
            "  UDQN Id      : 0\n  Active       : No\n  Sources      : \n  Context      : Unknown\n"
            "  Pattern      : \n  Set Flags    : \n  Check Flags  : \n  !Check Flags : \n"
            "  Clear Flags  : \n  Emit EOF Flag: No\n  Silent Flag  : No\n  Compile      : \n"
            "  String       : \n  Test         : \n  Count        : 0\n  Summary      : \n"
            "  Message      : \n  Formated     : \n           \n");
}

TEST(UdqnShow, ListsAndEndsTheRunWithStatusOne) {
  TempDir dir;
  WriteFile(dir.File("tvk_udqn.cfg"), kGets);
  // The load ends the process itself, so it runs in a child process that the test framework
  // watches. The child leaves with 99 if its output cannot be redirected, which keeps that failure
  // apart from the expected status 1. The context is not freed, since the process ends with it.
  EXPECT_EXIT(
      {
        // The listing goes to standard output; other tests check its text.
        if (!freopen("/dev/null", "w", stdout)) _exit(99);
        gTVKOUT = stdout;
        GlobalData* G = new GlobalData{};
        InitGlobals(G);
        G->release_upper = ReleaseUpperRecords;
        G->setup->udqn_show_flag = 1;
        G->setup->udqn_file = dir.File("tvk_udqn.cfg");
        load_udqn_file(nullptr, G);
      },
      testing::ExitedWithCode(1), "");
}

// ---- Matching ----

// A context with one notice per context, for files of the extensions c and h.
GPtr MatchContext(const char* extra = "") {
  // One directory serves all calls and the file in it is overwritten each time. That works because
  // the definitions have been read into memory by the time Load returns.
  static TempDir dir;
  GPtr G = UdqnContext();
  // The records 101 to 105 take the indexes 0 to 4, and definitions passed in extra follow from
  // index 5. Record 105 has the pattern ".", which matches any text that is not empty, so its
  // count of 0 shows that a definition without a context is not tried at all.
  Load(G.get(), dir,
       std::string("UDQN Begin\nudqn id : 101\nactive : yes\nsources : c h\ncontext : line\npattern : LINE\n"
                   "summary : in the line\nUDQN End\n"
                   "UDQN Begin\nudqn id : 102\nactive : yes\nsources : c h\ncontext : code\npattern : CODE\n"
                   "summary : in the code\nUDQN End\n"
                   "UDQN Begin\nudqn id : 103\nactive : yes\nsources : c h\ncontext : comment\npattern : NOTE\n"
                   "summary : in a comment\nUDQN End\n"
                   "UDQN Begin\nudqn id : 104\nactive : yes\nsources : c h\ncontext : string\npattern : TEXT\n"
                   "summary : in a string\nUDQN End\n"
                   "UDQN Begin\nudqn id : 105\nactive : yes\nsources : c h\npattern : .\n"
                   "summary : no context: never\nUDQN End\n") +
           extra);
  return G;
}

// Fills the three buffers that the code, comment and string contexts are matched against. Line
// notices look at the text passed to udqn_process instead, so a test can vary the two
// independently.
void SetLine(GlobalData* G, const char* code, const char* comments, const char* strings) {
  snprintf(G->line_code, sizeof G->line_code, "%s", code);
  snprintf(G->line_comments, sizeof G->line_comments, "%s", comments);
  snprintf(G->line_strings, sizeof G->line_strings, "%s", strings);
}

std::vector<int> Hits(const GlobalData* G) {
  std::vector<int> out;
  for (const udqn* r : Records(G)) out.push_back(r->hits);
  return out;
}

TEST(UdqnMatch, EachContextMatchesItsText) {
  GPtr G = MatchContext();
  SetLine(G.get(), "CODE", "", "");
  // The text contains all four words, but only the line notice looks at it. The code notice finds
  // its word in the code buffer, and the comment and string notices find their buffers empty.
  udqn_process("LINE CODE NOTE TEXT", 0, G.get());
  EXPECT_EQ(Hits(G.get()), (std::vector<int>{1, 1, 0, 0, 0}));
  SetLine(G.get(), "", "NOTE", "TEXT");
  udqn_process("", 0, G.get());
  EXPECT_EQ(Hits(G.get()), (std::vector<int>{1, 1, 1, 1, 0}));
  EXPECT_EQ(G->notice_total, 4);
  EXPECT_EQ(G->run->notice_list.size(), 0) << "nothing recorded without a notice list";
}

TEST(UdqnMatch, SourcesAndCase) {
  struct Case {
    const char* file;
    int case_sensitive;
    int hits;
  };
  // The whole extension is compared, so "cpp" does not match the source "c". Upper case makes no
  // difference unless names are case-sensitive, and a name without an extension matches no source
  // list.
  const Case cases[] = {{"a.c", 0, 1}, {"dir/a.h", 0, 1}, {"a.cpp", 0, 0}, {"A.C", 0, 1},
                        {"A.C", 1, 0}, {"noext", 0, 0},   {"", 0, 0}};
  for (const Case& c : cases) {
    GPtr G = MatchContext();
    G->file_name = c.file;
    G->setup->case_sensitive_names = c.case_sensitive;
    udqn_process("LINE", 0, G.get());
    EXPECT_EQ(Hits(G.get())[0], c.hits) << c.file;
  }
}

TEST(UdqnMatch, NothingToDoWithoutNotices) {
  GPtr G = UdqnContext();
  // The extension is worked out from the file name while matching. Finding this marker unchanged
  // shows that the function returned before that step when the list was empty.
  G->file_ext = "untouched";
  EXPECT_EQ(udqn_process("anything", 0, G.get()), 0);
  EXPECT_EQ(G->file_ext, "untouched") << "one test and return";
}

TEST(UdqnMatch, FlagsChainNotices) {
  // Record 201 sets flag 9 without reporting, 202 needs the flag, 203 needs it to be absent, and
  // 204 clears it and sets 10. Together they tell a "use" after a "mark" from one before it.
  GPtr G = MatchContext(
      "UDQN Begin\nudqn id : 201\nactive : yes\nsources : c\ncontext : line\npattern : mark\nset flags : 9\n"
      "silent flag : yes\nUDQN End\n"
      "UDQN Begin\nudqn id : 202\nactive : yes\nsources : c\ncontext : line\npattern : use\ncheck flags : 9\n"
      "summary : used after mark\nUDQN End\n"
      "UDQN Begin\nudqn id : 203\nactive : yes\nsources : c\ncontext : line\npattern : use\n!check flags : 9\n"
      "summary : used before mark\nUDQN End\n"
      "UDQN Begin\nudqn id : 204\nactive : yes\nsources : c\ncontext : line\npattern : unmark\nclear flags : 9\n"
      "set flags : 10\nUDQN End\n");
  // Leaves out the five standard records, so the expected lists show 201 to 204 only.
  auto hits = [&] {
    const std::vector<int> all = Hits(G.get());
    return std::vector<int>(all.begin() + 5, all.end());
  };
  udqn_process("use", 0, G.get());
  EXPECT_EQ(hits(), (std::vector<int>{0, 0, 1, 0}));
  udqn_process("mark", 0, G.get());
  EXPECT_EQ(G->udqn_flags[9], 1);
  EXPECT_EQ(hits(), (std::vector<int>{0, 0, 1, 0})) << "a silent notice counts no hit";
  EXPECT_EQ(G->notice_total, 1);
  udqn_process("use", 0, G.get());
  EXPECT_EQ(hits(), (std::vector<int>{0, 1, 1, 0}));
  // The text "unmark" also contains "mark", so record 201 matches first and sets flag 9 again.
  // Record 204 comes later in the list and clears it, so the order of the definitions decides the
  // final value.
  udqn_process("unmark", 0, G.get());
  EXPECT_EQ(G->udqn_flags[9], 0);
  EXPECT_EQ(G->udqn_flags[10], 1);
  udqn_process("mark", 0, G.get());
  // Flag 9 is on at this point. If the reset between files did not clear it, the next "use" would
  // count for 202 instead of 203 and give 0, 2, 1, 1.
  ResetState(G.get());
  G->file_name = "b.c";
  udqn_process("use", 0, G.get());
  EXPECT_EQ(hits(), (std::vector<int>{0, 1, 2, 1})) << "the flags of a file end with it";
}

TEST(UdqnMatch, EndOfFilePass) {
  GPtr G = MatchContext(
      "UDQN Begin\nudqn id : 301\nactive : yes\nsources : c\ncontext : line\npattern : eof\n"
      "emit eof flag : yes\nsummary : at the end\nUDQN End\n");
  // The text contains "eof", but a notice with the end-of-file flag is left out of ordinary lines,
  // so only record 101 counts. The second argument selects the pass, and 1 stands for the end of
  // the file.
  udqn_process("eof LINE", 0, G.get());
  EXPECT_EQ(Hits(G.get()), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  udqn_process("UDQN eof", 1, G.get());
  EXPECT_EQ(Hits(G.get()), (std::vector<int>{1, 0, 0, 0, 0, 1})) << "line notices are not tried at the end";
}

TEST(UdqnMatch, InactiveNoticesAreNotTried) {
  GPtr G = MatchContext("UDQN Begin\nudqn id : 302\nactive : no\nsources : c\ncontext : line\npattern : x\nUDQN End\n");
  udqn_process("x", 0, G.get());
  EXPECT_EQ(Hits(G.get()).back(), 0);
}

TEST(UdqnMatch, CountedWhateverTheNoticeModes) {
  // Whether a notice is written or kept silent must not affect the counts, since the profile and
  // the totals are built from them. The captured text is dropped because it may differ from mode
  // to mode.
  const std::vector<void (*)(GlobalData*)> modes = {
      [](GlobalData* G) { G->skip_quality_flag = 1; },
      [](GlobalData* G) { G->setup->notices_flag = G->setup->totals_flag = 1; },
      [](GlobalData* G) { G->setup->notices_flag = 0; },
  };
  for (auto mode : modes) {
    GPtr G = MatchContext();
    mode(G.get());
    CaptureReport([&] { udqn_process("LINE", 0, G.get()); });
    EXPECT_EQ(Hits(G.get())[0], 1);
    EXPECT_EQ(G->notice_total, 1);
  }
}

TEST(UdqnMatch, MatchFlagsApplyToEveryMatch) {
  // REG_NOTBOL tells the matcher that the subject does not start at the beginning of a line, so ^
  // cannot match there. The flag is read at match time: clearing it below changes the result
  // without compiling the pattern again.
  GPtr G = MatchContext("REG_NOTBOL : yes\nUDQN Begin\nudqn id : 303\nactive : yes\nsources : c\n"
                        "context : line\npattern : ^abc\nUDQN End\n");
  udqn_process("abc", 0, G.get());
  EXPECT_EQ(Hits(G.get()).back(), 0);
  G->setup->udqn_eflags = 0;
  udqn_process("abc", 0, G.get());
  EXPECT_EQ(Hits(G.get()).back(), 1);
  const udqn* r = Records(G.get()).back();
  // These are the raw offsets, counted from 0 with the end behind the last character, unlike the
  // Start and End shown in the sample test.
  EXPECT_EQ(r->match_start, 0);
  EXPECT_EQ(r->match_end, 3);
}

// ---- What a match writes ----

GPtr MessageContext(const char* message) {
  static TempDir dir;
  GPtr G = UdqnContext();
  // The summary contains a comma on purpose, because the CSV and XML one-line forms replace it
  // with a blank. The message comes last so that each test can supply its own.
  Load(G.get(), dir,
       std::string("UDQN Begin\nudqn id : 150\nactive : yes\nsources : c\ncontext : line\npattern : gets\n"
                   "summary : Use of gets, or worse\nmessage : ") +
           message + "\nUDQN End\n");
  G->setup->notices_flag = 1;
  // The line ends in \r\n so that the tests can check that _LINE_ drops the line end but keeps the
  // leading blanks.
  snprintf(G->line_buffer, sizeof G->line_buffer, "%s", "  gets(buf);\r\n");
  return G;
}

TEST(UdqnOutput, TheLongFormAndItsPlaceholders) {
  // Only known placeholders are replaced: _X_ and the lower-case "next_line" stay as they are, and
  // so does \t. The characters \n start a new line that is indented by 11 blanks.
  GPtr G = MessageContext("_FILE_:_LINE#_ [_LINE_] in _CLASS_/_FUNC_\\nnext_line \\t _X_");
  EXPECT_EQ(CaptureReport([&] { udqn_process(G->line_buffer, 0, G.get()); }),
            "\n    Notice #150: src/a.c:42 [  gets(buf);] in /\n           next_line \\t _X_\n");
  // The class and function names are used only while these flags are on, which is why the first
  // output has nothing on either side of the slash.
  G->class_flag = G->funcname_flag = 1;
  snprintf(G->class_name, sizeof G->class_name, "%s", "Stack");
  snprintf(G->func_name, sizeof G->func_name, "%s", "Stack::push");
  EXPECT_EQ(CaptureReport([&] { udqn_process(G->line_buffer, 0, G.get()); }),
            "\n    Notice #150: src/a.c:42 [  gets(buf);] in Stack/Stack::push\n           next_line \\t _X_\n");
}

TEST(UdqnOutput, AFunctionOutsideAnyFunctionIsEmpty) {
  GPtr G = MessageContext("_FUNC_ at _LINE#_");
  EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }), "\n    Notice #150:  at 42\n");
}

TEST(UdqnOutput, EmptyAndMissingMessages) {
  GPtr G = MessageContext("");
  EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }), "\n    Notice #150: \n");
  // A null message writes nothing, not even the "Notice" heading that an empty message still gets.
  EXPECT_EQ(CaptureReport([&] { emit_message(nullptr, G.get()); }), "");
}

TEST(UdqnOutput, HtmlLongForm) {
  GPtr G = MessageContext("a <b> & _FILE_ at _LINE_");
  G->setup->html_flag = 1;
  G->file_name = "x<y>.c";
  // _LINE_ is filled from this buffer and not from the text that was matched, which is just
  // "gets". The values put in for placeholders are escaped like the message around them and set in
  // bold as well.
  snprintf(G->line_buffer, sizeof G->line_buffer, "%s", "gets(a<b);\n");
  EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }),
            "\n    <font color=\"#FF0000\"><b>Notice</b></font> #150: a &lt;b&gt; &amp; <b>x&lt;y&gt;.c</b> at "
            "<b>gets(a&lt;b);</b>\n");
}

TEST(UdqnOutput, CsvLongFormLosesItsCommas) {
  GPtr G = MessageContext("one, two,three");
  G->setup->csv_flag = 1;
  EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }), "\n    Notice #150: one  two three\n");
  // Each comma becomes a blank in the record itself, not in a copy, so later uses of the message
  // see the changed text. With the blank that already followed the first comma, "one, two" becomes
  // "one", two blanks, "two".
  EXPECT_STREQ(First(G.get())->message, "one  two three") << "for good";
}

// One way of writing a notice on a single line: the function sets the option flags and want is the
// exact output expected.
struct LiteCase {
  const char* name;
  void (*setup)(GlobalData* G);
  const char* want;
};

const LiteCase kLite[] = {
    {"-Nv", [](GlobalData* G) { G->setup->notice_list_flag = G->setup->notice_vs_format = 1; },
     "src/a.c(42) : Notice #150  - Use of gets, or worse\n"},
    {"-Ns", [](GlobalData* G) { G->setup->notice_list_flag = G->setup->notice_single_line = 1; },
     "  Notice # 150: Line 42, Use of gets, or worse\n"},
    {"-Ns HTML",
     [](GlobalData* G) {
       G->setup->notice_list_flag = G->setup->notice_single_line = G->setup->html_flag = 1;
       // The record owns its strings as C heap memory, so the old one is released with free and
       // the new one has to come from strdup, not from new or a literal.
       free(First(G)->summary);
       First(G)->summary = strdup("a<b");
     },
     "  <font color=\"#FF0000\">Notice</font> <b># 150</b>: Line <b>42</b>, a&lt;b\n"},
    {"-Ns CSV", [](GlobalData* G) { G->setup->notice_list_flag = G->setup->notice_single_line = G->setup->csv_flag = 1; },
     "Notice #, 150,Line,42,Use of gets  or worse\n"},
    {"-Tn", [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = G->setup->notice_by_file_flag = 1; },
     "  Notice # 150: Line 42, Use of gets, or worse\n"},
    {"-Tn XML",
     [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = G->setup->notice_by_file_flag = G->setup->xml_flag = 1; },
     "<notice>\n<type>150</type>\n<line>42</line>\n<description>Use of gets  or worse</description></notice>\n"},
    {"-TN XML", [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = G->setup->xml_flag = G->setup->totals_no_file_names_flag = 1; },
     ""},
    {"-Tq", [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = 1; },
     "  Notice # 150: Line 42, Use of gets, or worse\n"},
};

TEST(UdqnOutput, OneLineFormsAndRecords) {
  for (const LiteCase& c : kLite) {
    GPtr G = MessageContext("m");
    c.setup(G.get());
    EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }), c.want) << c.name;
    // The record is made even when nothing is written, as in the "-TN XML" case. The count is
    // asserted because reading entry 0 needs one to exist.
    ASSERT_EQ(G->run->notice_list.size(), 1) << c.name;
    const NoticeRecords::View rec = G->run->notice_list.At(0);
    EXPECT_STREQ(rec.name, "src/a.c");
    EXPECT_EQ(rec.line, 42);
    EXPECT_EQ(rec.type, 150);
  }
}

TEST(UdqnOutput, TotalsWithoutANoticeListRecordNothing) {
  GPtr G = MessageContext("m");
  // Totals alone neither write the notice nor keep a record of it, but the hit is still counted
  // for the profile.
  G->setup->totals_flag = 1;
  EXPECT_EQ(CaptureReport([&] { udqn_process("gets", 0, G.get()); }), "");
  EXPECT_EQ(G->run->notice_list.size(), 0);
  EXPECT_EQ(First(G.get())->hits, 1);
}

TEST(UdqnOutput, AnEscapedSummaryIsCutOutsideItsEntities) {
  GPtr G = MessageContext("m");
  G->setup->notice_list_flag = G->setup->notice_single_line = G->setup->html_flag = 1;
  free(First(G.get())->summary);
  // Escaping turns the & into the five characters &amp; and would make the summary 1026 characters
  // long. The cut must drop the entity as a whole, since part of one would be broken HTML, so the
  // output ends with the last a.
  First(G.get())->summary = strdup((std::string(1021, 'a') + "&").c_str());
  const std::string out = CaptureReport([&] { udqn_process("gets", 0, G.get()); });
  EXPECT_EQ(out.substr(out.size() - 4), "aaa\n") << "the entity does not fit whole";
}

// ---- The quality profile ----

GPtr ProfileContext() {
  static TempDir dir;
  GPtr G = UdqnContext();
  Load(G.get(), dir,
       "UDQN Begin\nudqn id : 110\nactive : yes\nsummary : a, <b>\nUDQN End\n"
       "UDQN Begin\nudqn id : 111\nactive : yes\nsilent flag : yes\nsummary : silent\nUDQN End\n"
       "UDQN Begin\nudqn id : 112\nactive : no\nsummary : inactive\nUDQN End\n"
       "UDQN Begin\nudqn id : 113\nactive : yes\nsummary : no hits\nUDQN End\n"
       "UDQN Begin\nudqn id : 114\nactive : yes\nUDQN End\n");
  auto recs = Records(G.get());
  // The silent and the inactive record are given hits too, so their absence from the profile comes
  // from their settings and not from a zero count. The hits add up to 8, the total used below.
  const int hits[] = {3, 2, 2, 0, 1};
  // Records hands out const pointers, so the cast is needed to set the counts directly without
  // running any matches.
  for (size_t k = 0; k < recs.size(); k++) const_cast<udqn*>(recs[k])->hits = hits[k];
  return G;
}

TEST(UdqnProfile, EveryForm) {
  struct Case {
    const char* name;
    void (*setup)(GlobalData* G);
    // The divisor for the percentages: with 8, the 3 hits of record 110 give 37.50 and the single
    // hit of 114 gives 12.50. With 0 no rows are written, which also avoids dividing by zero.
    int total;
    const char* want;
  };
  // A record without a summary still gets its row, with an empty description. CSV puts quotes
  // around the summary here and so keeps its comma, whereas the one-line notices replace it with a
  // blank.
  const Case cases[] = {
      {"text", [](GlobalData*) {}, 8, "  110       3   37.50  a, <b>\n  114       1   12.50  \n"},
      {"text, no total", [](GlobalData*) {}, 0, ""},
      {"CSV", [](GlobalData* G) { G->setup->csv_flag = 1; }, 8, " 110,     3, 37.50,\"a, <b>\"\n 114,     1, 12.50,\n"},
      {"XML", [](GlobalData* G) { G->setup->xml_flag = 1; }, 8,
       "<notice>\n<type>110</type>\n<count>3</count>\n<percent>37.50</percent>\n"
       "<description>a, &lt;b&gt;</description>\n</notice>\n"
       "<notice>\n<type>114</type>\n<count>1</count>\n<percent>12.50</percent>\n"
       "<description></description>\n</notice>\n"},
      {"HTML", [](GlobalData* G) { G->setup->html_flag = 1; }, 8,
       "  <b><font color=\"#FF0000\">110 </font></b> <b><font color=\"#00FF00\">     3</font></b>  "
       "<b><font color=\"#0000FF\"> 37.50</font></b>  <b>a, &lt;b&gt;</b>\n"
       "  <b><font color=\"#FF0000\">114 </font></b> <b><font color=\"#00FF00\">     1</font></b>  "
       "<b><font color=\"#0000FF\"> 12.50</font></b>  <b></b>\n"},
  };
  for (const Case& c : cases) {
    GPtr G = ProfileContext();
    c.setup(G.get());
    EXPECT_EQ(CaptureReport([&] { udqn_profile(c.total, G.get()); }), c.want) << c.name;
  }
}

}  // namespace
