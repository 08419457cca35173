// A worker's record operations and macro lookups: what a copied context
// reaches, the names it finds or notes as unknown, and the check the commit
// makes against the names of the files before it.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "core/core.h"
#include "core/faults.h"
#include "test_files.h"

namespace {

struct Worker {
  std::unique_ptr<GlobalData> main;
  std::unique_ptr<GlobalData> copy;
  RecordJournal journal;
};

std::unique_ptr<Worker> NewWorker() {
  auto w = std::make_unique<Worker>();
  w->main = std::make_unique<GlobalData>();
  InitGlobals(w->main.get());
  w->copy = std::make_unique<GlobalData>(*w->main);
  w->copy->journal = &w->journal;
  w->journal.run = w->main->run.get();
  return w;
}

TEST(RecordOps, ACopiedContextReachesNoRunRecords) {
  auto w = NewWorker();
  EXPECT_NE(w->main->run.get(), nullptr);
  EXPECT_EQ(w->copy->run.get(), nullptr);
}

// The names a file at place `file` of the list publishes (as a worker
// does once it has parsed the file).
void Publish(GlobalData* G, uint32_t file, std::initializer_list<const char*> names,
             bool function_like) {
  RecordJournal j;
  j.run = G->run.get();
  j.file = file;
  for (const char* name : names) {
    (function_like ? j.function_defines : j.defines).push_back(MacroNames::Hash(name));
  }
  PublishDefines(j);
}

// A worker's context for the file at place 5 while files are parsed on
// several threads.
std::unique_ptr<Worker> ParallelWorker() {
  auto w = NewWorker();
  w->main->run->parallel_names.reset(new ParallelMacroNames);
  w->journal.file = 5;
  return w;
}

TEST(RecordOps, UnknownNamesAreNotedAndCheckedAtTheCommit) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  GlobalData* W = w->copy.get();
  AddDefinedMacro("KNOWN_BEFORE", true, G);  // as the macro file gives it
  G->run->function_macro_names.Size();
  G->run->parallel_names.reset(new ParallelMacroNames);
  w->journal.file = 5;
  // Known to the run: found, nothing noted.
  EXPECT_EQ(is_function_macro("KNOWN_BEFORE", W), 1);
  EXPECT_TRUE(w->journal.misses.empty());
  // The file's own #define: found, and kept for publishing.
  AddDefinedMacro("OWN_NAME", false, W);
  EXPECT_EQ(is_macro("OWN_NAME", W), 1);
  EXPECT_EQ(is_function_macro("OWN_NAME", W), 0);  // not function-like: noted
  EXPECT_EQ(w->journal.defines.size(), 1u);
  EXPECT_EQ(G->run->macro_names.Size(), 0u);  // the run's own table never changes
  EXPECT_EQ(is_macro("LATER_NAME", W), 0);
  EXPECT_EQ(w->journal.misses.size(), 2u);
  EXPECT_FALSE(JournalMissesKnown(w->journal, G));
  // A file after it defines the name: still unknown to this one.
  Publish(G, 7, {"LATER_NAME"}, false);
  EXPECT_FALSE(JournalMissesKnown(w->journal, G));
  EXPECT_EQ(is_macro("LATER_NAME", W), 0);
  // A file before it defines it too (parsed later): the file must be
  // parsed again.
  Publish(G, 3, {"LATER_NAME"}, false);
  EXPECT_TRUE(JournalMissesKnown(w->journal, G));
  // A name an earlier file published before the lookup is simply found.
  Publish(G, 4, {"EARLIER"}, false);
  const size_t misses = w->journal.misses.size();
  EXPECT_EQ(is_macro("EARLIER", W), 1);
  EXPECT_EQ(w->journal.misses.size(), misses);
}

TEST(RecordOps, AFunctionOnlyLookupIgnoresOtherNames) {
  auto w = ParallelWorker();
  GlobalData* G = w->main.get();
  EXPECT_EQ(is_function_macro("PLAIN", w->copy.get()), 0);
  Publish(G, 2, {"PLAIN"}, false);  // an object-like #define
  EXPECT_FALSE(JournalMissesKnown(w->journal, G));
  Publish(G, 4, {"PLAIN"}, true);  // and a function-like one
  EXPECT_TRUE(JournalMissesKnown(w->journal, G));
}

TEST(RecordOps, TheMainThreadParsesAFileAgainWithTheNamesBeforeIt) {
  auto w = ParallelWorker();
  GlobalData* G = w->main.get();
  Publish(G, 3, {"BEFORE"}, true);
  Publish(G, 5, {"OWN_LATER_LINE"}, false);  // what the worker found in the file
  Publish(G, 8, {"AFTER"}, true);
  ParallelMacroNames& names = *G->run->parallel_names;
  names.file = 5;
  EXPECT_EQ(is_function_macro("BEFORE", G), 1);
  EXPECT_EQ(is_macro("AFTER", G), 0);
  // The file's own names count from their line on.
  EXPECT_EQ(is_macro("OWN_LATER_LINE", G), 0);
  AddDefinedMacro("OWN_LATER_LINE", false, G);
  EXPECT_EQ(is_macro("OWN_LATER_LINE", G), 1);
  // And reach the files after it.
  AddDefinedMacro("OWN_FUNCTION", true, G);
  w->journal.file = 6;
  EXPECT_EQ(is_function_macro("OWN_FUNCTION", w->copy.get()), 1);
}

TEST(RecordOps, TheReplayAddsTheFileRecords) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  GlobalData* W = w->copy.get();
  AddNoticeRecord(W->file_name.c_str(), 7, 12, W);
  EXPECT_EQ(G->run->notice_list.size(), 0);
  ReplayJournal(w->journal, G);
  ASSERT_EQ(G->run->notice_list.size(), 1);
  EXPECT_EQ(G->run->notice_list.At(0).line, 7);
  EXPECT_EQ(G->run->notice_list.At(0).type, 12);
  // The journal of the next file starts empty.
  w->journal.Clear();
  EXPECT_TRUE(w->journal.ops.empty());
}

// A class the replay cannot record is reported; the records after it are
// still made.
TEST(RecordOps, AReplayedClassThatCannotBeMadeIsReported) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  RecordOp& op = w->journal.Add(RecordOp::kClass, 3);
  op.sub = static_cast<uint8_t>(ClassKind::Class);
  op.t1 = w->journal.Text("K");
  AddNoticeRecord(w->copy->file_name.c_str(), 7, 12, w->copy.get());
  ArmFault(FaultKind::kAlloc, 1);
  const std::string out = testfiles::CaptureReport([&] { ReplayJournal(w->journal, G); });
  const bool reached = !FaultPending(FaultKind::kAlloc);
  ArmFault(FaultKind::kAlloc, 0);
  EXPECT_TRUE(reached);
  EXPECT_EQ(out, "  Memory Error: Cannot allocate memory\n");
  EXPECT_EQ(G->run->class_list.count, 0);
  EXPECT_EQ(G->run->notice_list.size(), 1);
}

}  // namespace
