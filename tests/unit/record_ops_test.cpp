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

TEST(RecordOps, UnknownNamesAreNotedAndCheckedAtTheCommit) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  GlobalData* W = w->copy.get();
  AddDefinedMacro("KNOWN_BEFORE", true, G);
  G->run->function_macro_names.Size();
  // Known to the run: found, nothing noted.
  EXPECT_EQ(is_function_macro("KNOWN_BEFORE", W), 1);
  EXPECT_TRUE(w->journal.misses.empty());
  // The file's own #define: found, and kept for the commit.
  AddDefinedMacro("OWN_NAME", false, W);
  EXPECT_EQ(is_macro("OWN_NAME", W), 1);
  EXPECT_EQ(is_function_macro("OWN_NAME", W), 0);  // not function-like: noted
  EXPECT_EQ(w->journal.defines.size(), 1u);
  EXPECT_EQ(G->run->macro_names.Size(), 0u);  // the run has not got it yet
  EXPECT_EQ(is_macro("LATER_NAME", W), 0);
  EXPECT_EQ(w->journal.misses.size(), 2u);
  // Nothing the file missed was defined meanwhile.
  EXPECT_FALSE(JournalMissesKnown(w->journal, G));
  // An earlier file defines a name the worker found unknown (as any kind of
  // macro): the file must be parsed again.
  AddDefinedMacro("LATER_NAME", false, G);
  G->run->macro_names.Size();
  EXPECT_TRUE(JournalMissesKnown(w->journal, G));
}

TEST(RecordOps, AFunctionOnlyLookupIgnoresOtherNames) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  EXPECT_EQ(is_function_macro("PLAIN", w->copy.get()), 0);
  AddDefinedMacro("PLAIN", false, G);  // an object-like #define
  G->run->macro_names.Size();
  EXPECT_FALSE(JournalMissesKnown(w->journal, G));
  AddDefinedMacro("PLAIN", true, G);  // and a function-like one
  G->run->function_macro_names.Size();
  EXPECT_TRUE(JournalMissesKnown(w->journal, G));
}

TEST(RecordOps, TheReplayAddsTheFileDefinesAndRecords) {
  auto w = NewWorker();
  GlobalData* G = w->main.get();
  GlobalData* W = w->copy.get();
  AddDefinedMacro("FROM_WORKER", true, W);
  AddNoticeRecord(W->file_name.c_str(), 7, 12, W);
  EXPECT_EQ(G->run->notice_list.size(), 0);
  ReplayJournal(w->journal, G);
  EXPECT_EQ(is_function_macro("FROM_WORKER", G), 1);
  ASSERT_EQ(G->run->notice_list.size(), 1);
  EXPECT_EQ(G->run->notice_list.At(0).line, 7);
  EXPECT_EQ(G->run->notice_list.At(0).type, 12);
  // The journal of the next file starts empty.
  w->journal.Clear();
  EXPECT_TRUE(w->journal.ops.empty());
  EXPECT_EQ(is_macro("FROM_WORKER", W), 1);  // now the run's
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
