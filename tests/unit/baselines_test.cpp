// Baseline matching: pairing by name, classification of each file, the
// differential rows and the three sets of totals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "diff/diff.h"
#include "diff_support.h"
#include "test_files.h"

namespace {

using difftest::Record;
using testfiles::CaptureReport;
using testfiles::NewDefaultG;
using testfiles::TempDir;
using testfiles::WriteFile;

// The tests fill this by position, so the field order is part of every row literal: name, date,
// size, six line counts, cyclo, notices, inter, functions and the fingerprint path.
struct W {  // a work-file row
  const char* name;
  int64_t date, size;
  int loc, eloc, lloc, comments, blanks, lines, cyclo, notices, inter, functions;
  const char* dif;
};

// Packs a row into the general list node, whose method and attribute fields carry other figures
// here: notices go into public_methods, inter into protected_methods, their sum with cyclo into
// private_methods. For kA that sum is 4 + 6 = 10. A failed assertion leaves this helper but does
// not stop the calling test.
void Add(Llist* list, const W& w, GlobalData* G) {
  ASSERT_TRUE(AddListNode(1, {.name = w.name, .date = w.date, .params = w.size, .loc = w.loc,
                  .eloc = w.eloc, .lloc = w.lloc, .comments = w.comments, .blanks = w.blanks,
                  .lines = w.lines, .cyclo = w.cyclo, .public_methods = w.notices,
                  .protected_methods = w.inter, .private_methods = w.cyclo + w.inter,
                  .public_attributes = w.functions, .dif_path = w.dif ? w.dif : ""}, list, G));
}

// A result row unpacked into plain names. It owns its strings, so it can outlive the list node it
// was read from.
struct Row {
  std::string name;
  int state;
  int64_t date, size;
  int loc, eloc, lloc, comments, blanks, lines, cyclo, notices, inter, total, functions;
  float pct;
  int nested;
  std::string dif;
};

struct Result {
  std::vector<Row> rows;
  std::string report;
};

// Runs one match on fresh lists and returns the rows with the captured report text. The totals
// stay behind in G->run, so a test that checks them must look at the same context it passed in.
Result Match(const std::vector<W>& older, const std::vector<W>& newer, GlobalData* G) {
  Llist o{}, n{}, r{};
  for (const W& w : older) Add(&o, w, G);
  for (const W& w : newer) Add(&n, w, G);
  Result res;
  res.report = CaptureReport([&] { DiffWorkLists(&o, &n, &r, G); });
  for (LlistNode* p = r.head; p; p = p->next) {
    const NodeData* d = static_cast<const NodeData*>(p->data);
    // Filled by position, so this order must follow Row. The state is read from returns, the
    // percentage from func_count and the hidden mark from nested.
    res.rows.push_back(Row{d->name, d->returns, d->date, d->params, d->loc, d->eloc, d->lloc,
                           d->comments, d->blanks, d->lines, d->cyclo, d->public_methods,
                           d->protected_methods, d->private_methods, d->public_attributes,
                           d->func_count, d->nested, d->dif_path ? d->dif_path : ""});
  }
  // The three lists can go now because the rows above hold copies of the text.
  LlistDestroy(&o, NodeDataFree);
  LlistDestroy(&n, NodeDataFree);
  LlistDestroy(&r, NodeDataFree);
  return res;
}

// Joins name and state in list order with a blank after each, so one string comparison checks the
// pairing, the states and the sorting. Expected strings therefore end in a blank.
std::string States(const Result& r) {
  std::string s;
  for (const Row& row : r.rows) s += row.name + ":" + pstate[row.state] + " ";
  return s;
}

// The row most tests copy and alter. Its figures are distinct enough to tell fields apart: 20
// lines of code, 16 effective, 10 logical, a complexity total of 10.
const W kA{"a.c", 100, 1000, 20, 16, 10, 5, 3, 28, 4, 1, 6, 2, "o.dif/a_c.dif"};

TEST(Baselines, ClassifiesNewRemovedEqualAndModifiedFiles) {
  auto G = NewDefaultG();
  // The newer a.c differs in date, size and three figures, and keeps the rest, so its row shows
  // both changed and zero differences.
  W a2 = kA;
  a2.date = 200;
  a2.size = 1100;
  a2.loc = 25;
  a2.eloc = 20;
  a2.cyclo = 5;
  W size_only = {"size.c", 100, 500, 5, 5, 5, 0, 0, 5, 1, 0, 0, 1, ""};
  W size_only2 = size_only;
  size_only2.size = 520;
  W same = {"same.c", 100, 10, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, "o.dif/same_c.dif"};
  W gone = {"gone.c", 90, 300, 7, 6, 5, 2, 1, 10, 2, 3, 1, 1, ""};
  W fresh = {"new.c", 300, 40, 3, 2, 1, 1, 1, 5, 1, 0, 2, 1, ""};
  Result r = Match({kA, size_only, same, gone}, {a2, size_only2, same, fresh}, G.get());
  // The rows come back sorted by name, not in the order of either input list.
  EXPECT_EQ(States(r), "a.c:Mod gone.c:Rem new.c:New same.c:Equ size.c:Equ ");
  EXPECT_EQ(r.report, "");

  // A modified row holds newer minus older: size 1100 - 1000, LOC 25 - 20, cyclo 5 - 4. The total
  // is (5 + 6) - (4 + 6) = 1.
  const Row& mod = r.rows[0];
  EXPECT_EQ(mod.date, 200);  // the newer file's
  EXPECT_EQ(mod.size, 100);
  EXPECT_EQ(mod.loc, 5);
  EXPECT_EQ(mod.eloc, 4);
  EXPECT_EQ(mod.lloc, 0);
  EXPECT_EQ(mod.cyclo, 1);
  EXPECT_EQ(mod.total, 1);
  EXPECT_FLOAT_EQ(mod.pct, 25.0f);  // 4 / 16
  EXPECT_EQ(mod.dif, "a.c");

  // A removed file counts as its old figures negated, here with a total of -(2 + 1), but it keeps
  // its own date.
  const Row& rem = r.rows[1];
  EXPECT_EQ(rem.date, 90);
  EXPECT_EQ(rem.size, -300);
  EXPECT_EQ(rem.loc, -7);
  EXPECT_EQ(rem.lines, -10);
  EXPECT_EQ(rem.notices, -3);
  EXPECT_EQ(rem.total, -3);
  EXPECT_FLOAT_EQ(rem.pct, -100.0f);
  EXPECT_EQ(rem.dif, "gone.c");

  // A new file has no older side, so its figures stand in full and the change is 100 percent.
  const Row& nw = r.rows[2];
  EXPECT_EQ(nw.loc, 3);
  EXPECT_EQ(nw.size, 40);
  EXPECT_EQ(nw.inter, 2);
  EXPECT_FLOAT_EQ(nw.pct, 100.0f);
  EXPECT_EQ(nw.dif, "new.c");

  const Row& eq = r.rows[3];
  // The equal row still has a fingerprint path in this field, while the modified, removed and new
  // rows hold the file name.
  EXPECT_EQ(eq.loc, 0);
  EXPECT_EQ(eq.size, 0);
  EXPECT_EQ(eq.dif, "o.dif/same_c.dif");

  const Row& sz = r.rows[4];  // only the size changed: equal
  EXPECT_EQ(sz.size, 20);
  EXPECT_EQ(sz.loc, 0);
  EXPECT_FLOAT_EQ(sz.pct, 0.0f);

  // The older totals cover the four older files, paired or not. The complexity total adds 4 + 6, 1
  // + 0, 0 + 0 and 2 + 1.
  const WorkFigures& o = G->run->old_totals;
  EXPECT_EQ(o.files, 4);
  EXPECT_EQ(o.loc, 20 + 5 + 1 + 7);
  EXPECT_EQ(o.total, 10 + 1 + 0 + 3);
  const WorkFigures& n = G->run->new_totals;
  EXPECT_EQ(n.files, 4);
  EXPECT_EQ(n.loc, 25 + 5 + 1 + 3);
  // The differential totals add up the rows: 5 lines from a.c, -7 from gone.c, 3 from new.c. The
  // equal size.c adds no lines but does add its 20 bytes.
  const WorkFigures& d = G->run->diff_totals;
  EXPECT_EQ(d.loc, 5 - 7 + 3);
  EXPECT_EQ(d.size, 100 + 20 + 0 - 300 + 40);
  EXPECT_EQ(d.cyclo, 1 - 2 + 1);
  EXPECT_EQ(d.files, 0);
}

TEST(Baselines, OlderFileWithoutEffectiveLinesChangesByAHundredPercent) {
  auto G = NewDefaultG();
  // The older file has comments alone, so there is no effective line count to divide by; going
  // from 0 to 2 must still give a finite percentage.
  W o = {"h.h", 1, 10, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, ""};
  W n = {"h.h", 1, 20, 2, 2, 0, 3, 0, 5, 0, 0, 0, 0, ""};
  Result r = Match({o}, {n}, G.get());
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].state, kStateMod);
  EXPECT_FLOAT_EQ(r.rows[0].pct, 100.0f);
}

TEST(Baselines, NamesPairIgnoringCaseUnlessConfigured) {
  auto G = NewDefaultG();
  W o = kA, n = kA;
  o.name = "Src/A.c";
  n.name = "src/a.c";
  // A pair is listed under the older file's spelling.
  EXPECT_EQ(States(Match({o}, {n}, G.get())), "Src/A.c:Equ ");
  G = NewDefaultG();
  // With case significant the two spellings no longer meet, so one comparison turns into a removed
  // and a new file.
  G->setup->case_sensitive_names = 1;
  EXPECT_EQ(States(Match({o}, {n}, G.get())), "Src/A.c:Rem src/a.c:New ");
}

TEST(Baselines, ExactNamesPairFirstAndEachNewerFileOnlyOnce) {
  // Names are enough for these cases because every row is otherwise a copy of kA; a pair is then
  // equal, and a Rem or New marks a name left over.
  struct Case {
    std::vector<const char*> older, newer;
    const char* want;
  } cases[] = {
      // The exact match wins over an earlier match that ignores case.
      {{"A.c", "a.c"}, {"a.c"}, "A.c:Rem a.c:Equ "},
      {{"A.c", "a.c"}, {"a.c", "A.C"}, "A.c:Equ a.c:Equ "},
      {{"a.c"}, {"A.C", "a.c"}, "A.C:New a.c:Equ "},
      // Duplicate names pair one to one, in list order.
      // (rows of one name come newest first)
      {{"x.c", "x.c"}, {"x.c"}, "x.c:Rem x.c:Equ "},
      {{"x.c"}, {"x.c", "x.c"}, "x.c:New x.c:Equ "},
      {{"x.c", "x.c"}, {"x.c", "x.c"}, "x.c:Equ x.c:Equ "},
      {{"X.c", "x.C"}, {"x.c"}, "X.c:Equ x.C:Rem "},
  };
  for (const Case& c : cases) {
    // A fresh context for each case keeps the totals checked below from adding up across cases.
    auto G = NewDefaultG();
    std::vector<W> o, n;
    for (const char* name : c.older) {
      W w = kA;
      w.name = name;
      o.push_back(w);
    }
    for (const char* name : c.newer) {
      W w = kA;
      w.name = name;
      n.push_back(w);
    }
    Result r = Match(o, n, G.get());
    EXPECT_EQ(States(r), c.want);
    // The totals count list entries, so a duplicate name counts twice and a file without a partner
    // is still included.
    EXPECT_EQ(G->run->old_totals.files, static_cast<int64_t>(c.older.size()));
    EXPECT_EQ(G->run->new_totals.files, static_cast<int64_t>(c.newer.size()));
  }
}

TEST(Baselines, RemovedFileCountsByThePlusFlagsOfItsFields) {
  W gone = {"gone.c", 1, 300, 100, 80, 60, 10, 5, 120, 9, 2, 3, 4, ""};
  auto G = NewDefaultG();
  Result r = Match({gone}, {}, G.get());
  EXPECT_EQ(r.rows[0].loc, -100);
  EXPECT_EQ(G->run->diff_totals.loc, -100);
  G = NewDefaultG();
  // The flags act per field. LOC, the percentage and the total turn positive, while effective
  // lines, which have no flag set, stay at -80 in the same row.
  G->setup->diff_fields[kRepLoc].plus = 1;
  G->setup->diff_fields[kRepElocPct].plus = 1;
  G->setup->diff_fields[kRepTotal].plus = 1;
  r = Match({gone}, {}, G.get());
  EXPECT_EQ(r.rows[0].loc, 100);
  EXPECT_EQ(r.rows[0].size, 300);  // size follows LOC
  EXPECT_EQ(r.rows[0].eloc, -80);
  // Complexity total of the removed file: 9 + 3.
  EXPECT_EQ(r.rows[0].total, 12);
  EXPECT_FLOAT_EQ(r.rows[0].pct, 100.0f);
  EXPECT_EQ(G->run->diff_totals.loc, 100);
  EXPECT_EQ(G->run->diff_totals.eloc, -80);
  // The flags change how the difference is signed and leave the older totals alone.
  EXPECT_EQ(G->run->old_totals.loc, 100);
  EXPECT_EQ(G->run->new_totals.files, 0);
}

TEST(Baselines, HiddenRowsAreMarkedAndStillCounted) {
  auto G = NewDefaultG();
  // Hiding marks a row and does not drop it, so the list still has three rows. The hidden removal
  // of 20 lines and the hidden addition of 20 cancel out in the totals.
  G->setup->skip_removed_flag = 1;
  G->setup->skip_new_flag = 1;
  W gone = kA, fresh = kA;
  gone.name = "gone.c";
  fresh.name = "new.c";
  Result r = Match({kA, gone}, {kA, fresh}, G.get());
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].nested, 0);           // a.c Equ
  EXPECT_EQ(r.rows[1].nested, kHiddenRow);  // gone.c
  EXPECT_EQ(r.rows[2].nested, kHiddenRow);  // new.c
  EXPECT_EQ(G->run->diff_totals.loc, 0);
  EXPECT_EQ(G->run->old_totals.files, 2);
}

// A context in code mode with the two work files in the directory.
testfiles::GPtr CodeContext(const TempDir& dir) {
  auto G = NewDefaultG();
  G->setup->code_diff_flag = 1;
  // The fingerprint paths in the rows are relative, such as o.dat.dif/a_c.dif, and the tests put
  // those files beside these two names. The work files themselves are not created, as the lists
  // are built in memory.
  G->setup->old_work_dir = dir.File("o.dat");
  G->setup->new_work_dir = dir.File("n.dat");
  return G;
}

TEST(Baselines, CodeModeComparesTheLinesOfEachPair) {
  TempDir dir;
  mkdir(dir.File("o.dat.dif").c_str(), 0700);
  mkdir(dir.File("n.dat.dif").c_str(), 0700);
  // a.c: one logical line changed among four.
  WriteFile(dir.File("o.dat.dif/a_c.dif"),
            Record(1, 'C', 1) + Record(2, 'L', 2) + Record(3, 'G', 3) + Record(4, 'N', 4));
  // Record 3 is the one that differs, its last value going from 3 to 33, so the comparison sees
  // one line removed and one added.
  WriteFile(dir.File("n.dat.dif/a_c.dif"),
            Record(1, 'C', 1) + Record(2, 'L', 2) + Record(3, 'G', 33) + Record(4, 'N', 4));
  // e.c: an empty file that gained two lines: no records on one side, so no
  // comparison and no line counts.
  WriteFile(dir.File("o.dat.dif/e_c.dif"), "");
  WriteFile(dir.File("n.dat.dif/e_c.dif"), Record(1, 'C', 5) + Record(2, 'C', 6));
  // s.c: unchanged.
  WriteFile(dir.File("o.dat.dif/s_c.dif"), Record(1, 'g', 7));
  WriteFile(dir.File("n.dat.dif/s_c.dif"), Record(1, 'g', 7));
  auto G = CodeContext(dir);
  W a = {"a.c", 1, 10, 3, 2, 1, 1, 0, 4, 2, 1, 1, 1, "o.dat.dif/a_c.dif"};
  // Both a.c rows have the same counters, so the change can be found from the fingerprint files
  // alone.
  W an = a;
  an.dif = "n.dat.dif/a_c.dif";
  W e = {"e.c", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "o.dat.dif/e_c.dif"};
  W en = {"e.c", 1, 20, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, "n.dat.dif/e_c.dif"};
  W s = {"s.c", 1, 5, 1, 1, 1, 1, 0, 1, 3, 2, 4, 1, "o.dat.dif/s_c.dif"};
  W sn = s;
  sn.dif = "n.dat.dif/s_c.dif";
  Result r = Match({a, e, s}, {an, en, sn}, G.get());
  EXPECT_EQ(r.report, "");
  // A modified file gives its unchanged lines (added second, listed first)
  // and its changed lines; e.c differs only in size.
  EXPECT_EQ(States(r), "a.c:Equ a.c:Mod e.c:Equ s.c:Equ ");
  // The unchanged records are C, L and N: three lines, of which L and N count as LOC, L as
  // effective and C as a comment.
  const Row& aequ = r.rows[0];
  EXPECT_EQ(aequ.loc, 2);  // L and N
  EXPECT_EQ(aequ.eloc, 1);
  EXPECT_EQ(aequ.comments, 1);
  EXPECT_EQ(aequ.lines, 3);
  EXPECT_EQ(aequ.cyclo, 0);
  EXPECT_EQ(aequ.dif, "o.dat.dif/a_c.dif");
  const Row& amod = r.rows[1];
  EXPECT_EQ(amod.loc, 1);  // the added G line
  EXPECT_EQ(amod.eloc, 1);
  EXPECT_EQ(amod.lloc, 1);
  EXPECT_EQ(amod.lines, 1);
  // One changed effective line against two in the older file.
  EXPECT_FLOAT_EQ(amod.pct, 50.0f);
  const Row& eequ = r.rows[2];
  EXPECT_EQ(eequ.loc, 0);
  EXPECT_EQ(eequ.comments, 0);
  EXPECT_EQ(eequ.lines, 0);
  const Row& sequ = r.rows[3];  // an equal file keeps its complexity figures
  EXPECT_EQ(sequ.loc, 1);
  EXPECT_EQ(sequ.comments, 1);
  EXPECT_EQ(sequ.cyclo, 3);
  EXPECT_EQ(sequ.notices, 2);
  EXPECT_EQ(sequ.inter, 4);
  EXPECT_EQ(sequ.total, 7);
  EXPECT_EQ(sequ.functions, 1);
  // The changed line of a.c is all that enters the total; the unchanged part listed as a separate
  // row does not.
  EXPECT_EQ(G->run->diff_totals.loc, 1);
  EXPECT_EQ(G->run->diff_totals.comments, 0);

  // With removed lines counted as modified, the changed line counts twice.
  G = CodeContext(dir);
  G->setup->removed_as_modified = 1;
  // Now the old G line and the new G line both count, which doubles LOC, effective and logical
  // lines to 2.
  r = Match({a}, {an}, G.get());
  EXPECT_EQ(r.rows[1].loc, 2);
  EXPECT_EQ(r.rows[1].eloc, 2);
  EXPECT_EQ(r.rows[1].lloc, 2);

  // The differential trace names the two fingerprint files of each pair it
  // compares, and the pair's figures do not change.
  G = CodeContext(dir);
  G->setup->diffdebug_flag = 1;
  const Result traced = Match({a}, {an}, G.get());
  EXPECT_NE(traced.report.find("\n  Older Diff File: o.dat.dif/a_c.dif\n"
                               "  Newer Diff File: n.dat.dif/a_c.dif\n"),
            std::string::npos)
      << traced.report;
  EXPECT_EQ(States(traced), "a.c:Equ a.c:Mod ");
  EXPECT_EQ(traced.rows[1].loc, 1);
}

TEST(Baselines, PairWithoutFingerprintFileHasNoLineCounts) {
  TempDir dir;
  auto G = CodeContext(dir);
  W a = {"a.c", 1, 10, 3, 2, 1, 1, 0, 4, 2, 1, 1, 1, "o.dat.dif/a_c.dif"};
  W an = a;
  // No fingerprint directory exists in this test, so the complexity, 3 against 2, is the one
  // difference left to classify by.
  an.cyclo = 3;
  Result r = Match({a}, {an}, G.get());
  EXPECT_NE(r.report.find("Error: Loading Work Differential File: "), std::string::npos);
  // The search starts at position 10 to step past the first message; a hit from there on would be
  // a second one.
  EXPECT_EQ(r.report.find("Error: Loading Work Differential File: ", 10), std::string::npos)
      << "the newer file is not tried after the older one failed";
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(States(r), "a.c:Equ a.c:Mod ");  // classified by its complexity
  EXPECT_EQ(r.rows[1].loc, 0);
  EXPECT_EQ(r.rows[1].cyclo, 1);
  EXPECT_EQ(r.rows[0].loc, 0);
}

// A fingerprint file without records on either side: no comparison, no line
// counts, whatever the other file holds.
TEST(Baselines, PairWithAnEmptyFingerprintFileHasNoLineCounts) {
  TempDir dir;
  mkdir(dir.File("o.dat.dif").c_str(), 0700);
  mkdir(dir.File("n.dat.dif").c_str(), 0700);
  WriteFile(dir.File("o.dat.dif/full.dif"), Record(1, 'L', 1) + Record(2, 'C', 2));
  WriteFile(dir.File("n.dat.dif/full.dif"), Record(1, 'L', 1) + Record(2, 'C', 2));
  WriteFile(dir.File("o.dat.dif/empty.dif"), "");
  WriteFile(dir.File("n.dat.dif/empty.dif"), "");
  struct Case {
    const char* older;
    const char* newer;
  } cases[] = {
      {"o.dat.dif/empty.dif", "n.dat.dif/full.dif"},
      {"o.dat.dif/full.dif", "n.dat.dif/empty.dif"},
      {"o.dat.dif/empty.dif", "n.dat.dif/missing.dif"},  // the newer is not tried
  };
  for (const Case& c : cases) {
    auto G = CodeContext(dir);
    // The counters are zero on both sides, so nothing but the fingerprint files could make the
    // pair look modified.
    W o = {"a.c", 1, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.older};
    W n = o;
    n.dif = c.newer;
    Result r = Match({o}, {n}, G.get());
    // A failed load writes an error, as the test before this shows, so an empty report in the
    // third case proves that the missing file was not opened.
    EXPECT_EQ(r.report, "") << c.older << " " << c.newer;
    EXPECT_EQ(States(r), "a.c:Equ ") << c.older << " " << c.newer;
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].loc, 0);
    EXPECT_EQ(r.rows[0].comments, 0);
    EXPECT_EQ(r.rows[0].lines, 0);
    EXPECT_EQ(G->run->diff_totals.loc, 0);
    EXPECT_EQ(G->run->diff_totals.comments, 0);
  }
}

TEST(Baselines, ProgressOnStandardError) {
  TempDir dir;
  auto G = NewDefaultG();
  G->setup->progress_flag = 1;
  G->setup->detailed_progress = 1;
  testing::internal::CaptureStderr();
  Match({kA}, {kA}, G.get());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "  Processing 1 Files - Status By File Name\n");
  G = NewDefaultG();
  G->setup->progress_flag = 1;
  // One dot stands for two files, so the single file here prints none and the dot line holds just
  // its indent.
  G->setup->progress_interval = 2;
  testing::internal::CaptureStderr();
  Match({kA}, {kA}, G.get());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "  Processing 1 Files - Status(.) 2 Files\n  ");
}

// Many files, a tenth of them named in another letter case: each pairs with
// its own. (The time of a match of a million files is measured by
// bench/lists.sh.)
TEST(Baselines, LargeBaselinesPairEveryFile) {
  auto G = NewDefaultG();
  Llist o{}, n{}, r{};
  const int kFiles = 10000;
  for (int k = 0; k < kFiles; k++) {
    // w.name points into the string of this turn, so both Add calls have to run before the turn
    // ends. The running number in the name keeps the 10000 names distinct although directories
    // repeat after 700.
    W w = kA;
    std::string name = StrPrintf("dir%03d/File%05d.c", k % 700, k);
    w.name = name.c_str();
    Add(&o, w, G.get());
    if (k % 10 == 0) {
      name[0] = 'D';  // another case
      w.name = name.c_str();
    }
    Add(&n, w, G.get());
  }
  // Called directly instead of through Match, since the test needs counts and not copies of 10000
  // rows.
  DiffWorkLists(&o, &n, &r, G.get());
  EXPECT_EQ(r.count, kFiles);
  EXPECT_EQ(G->run->old_totals.files, kFiles);
  EXPECT_EQ(G->run->new_totals.files, kFiles);
  EXPECT_EQ(G->run->diff_totals.loc, 0);
  int equal = 0;
  // State 1 is the equal state; a file that missed its partner would show up as a removed and a
  // new row and lower this count.
  for (LlistNode* x = r.head; x; x = x->next) equal += static_cast<NodeData*>(x->data)->returns == 1;
  EXPECT_EQ(equal, kFiles);
  LlistDestroy(&o, NodeDataFree);
  LlistDestroy(&n, NodeDataFree);
  LlistDestroy(&r, NodeDataFree);
}

}  // namespace
