// A file's parse context and its journal: what the context shares with its
// owner and what it reaches, the typed record operations its commit does,
// the macro names it finds or notes as unknown, and the check the commit
// makes against the names of the files before it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "app/file_path.h"
#include "core/core.h"
#include "core/faults.h"
#include "test_files.h"

namespace {

// A run's context and a parse context of it with a journal for the file at
// place `file` of the list.
struct Parse {
  testfiles::GPtr main = testfiles::NewDefaultG();
  std::unique_ptr<GlobalData> P = NewParseContext(*main);
  RecordJournal journal;

  explicit Parse(uint32_t file = 5, bool complete = false) {
    journal.macros = main->run->macros.get();
    journal.file = file;
    journal.names_complete = complete;
    P->journal = &journal;
  }
};

// ---- What a parse context shares, owns and reaches ----

static_assert(!std::is_copy_constructible_v<GlobalData>, "a context is made, never copied");
static_assert(!std::is_copy_constructible_v<RunHandle>, "a run has one owner");

TEST(ParseContexts, ReadTheOwnersSettingsInPlaceAndReachNoRun) {
  Parse p;
  EXPECT_EQ(p.P->set, p.main->set);
  EXPECT_EQ(p.P->setup, nullptr);
  EXPECT_EQ(p.P->own_settings, nullptr);
  EXPECT_FALSE(p.P->run);
  // A setting made by the owner is the parse context's at once.
  p.main->setup->tab_width = 7;
  EXPECT_EQ(p.P->set->tab_width, 7);
}

TEST(ParseContexts, BorrowTheRunWhileTheirFileIsCommitted) {
  Parse p;
  RunState* run = p.main->run.get();
  p.P->run.Borrow(run);
  EXPECT_EQ(p.P->run.get(), run);
  p.P->run.Borrow(nullptr);
  EXPECT_FALSE(p.P->run);
  // The owner's run stays its own whatever it is lent.
  p.main->run.Borrow(nullptr);
  EXPECT_EQ(p.main->run.get(), run);
}

TEST(ParseContexts, AMovedContextKeepsItsSettingsAndRun) {
  GlobalData moved{};
  const Settings* set = moved.set;
  RunState* run = moved.run.get();
  GlobalData to = std::move(moved);
  EXPECT_EQ(to.set, set);
  EXPECT_EQ(to.setup, set);
  EXPECT_EQ(to.run.get(), run);
}

// ---- The journal's operations ----

TEST(RecordOps, TheCommitDoesEachKindOfOperation) {
  Parse p;
  GlobalData* G = p.main.get();
  RecordJournal& j = p.journal;
  j.Add(3, ClassOpen{ClassKind::Class, 0, 0, j.Text("K"), j.Text("Base"), kNoText, nullptr});
  j.Add(4, ClassOpen{ClassKind::Struct, 1, 0, j.Text("anon"), kNoText, kNoText, nullptr});
  j.Add(6, ClassRename{j.Text("anon"), j.Text("S")});
  j.Add(7, NamespaceBegin{false, j.Text("ns")});
  j.Add(7, NamespaceBegin{false, j.Text("ns")});  // a name already recorded counts once
  j.Add(9, FunctionRollup{j.Text("K::f"), 0, {10, 8, 5, 2, 1, 11, 3, 2, 1}});
  j.Add(12, ClassRollup{j.Text("K"), 0, {20, 16, 9, 3, 2, 22, 1, 0, 2, 3, 0, 1}});
  j.Add(13, NoticeRecord{12, kNoText});
  j.Add(14, NoticeRecord{13, j.Text("other.c")});
  EXPECT_EQ(G->run->class_list.count, 0);  // nothing before the commit
  p.P->file_name = "this.c";
  p.P->run.Borrow(G->run.get());
  ReplayJournal(j, p.P.get());
  ASSERT_EQ(G->run->class_list.count, 2);
  const auto* k = static_cast<const NodeData*>(G->run->class_list.head->data);
  EXPECT_STREQ(k->name, "K");
  EXPECT_STREQ(k->inheritance, "Base");
  EXPECT_EQ(k->loc, 30);
  EXPECT_EQ(k->cyclo, 3);
  EXPECT_EQ(k->public_methods, 1);
  EXPECT_EQ(k->private_methods, 2);
  EXPECT_EQ(k->public_attributes, 3);
  EXPECT_EQ(k->private_attributes, 1);
  EXPECT_STREQ(static_cast<const NodeData*>(G->run->class_list.tail->data)->name, "S");
  EXPECT_EQ(G->run->namespace_list.count, 1);
  EXPECT_EQ(p.P->namespace_count, 1);
  ASSERT_EQ(G->run->notice_list.size(), 2);
  EXPECT_EQ(G->run->notice_list.At(0).line, 13);
  EXPECT_EQ(G->run->notice_list.At(0).type, 12);
  // The journal of the next file starts empty.
  j.Clear();
  EXPECT_TRUE(j.entries.empty());
  EXPECT_TRUE(j.text.empty());
}

TEST(RecordOps, AFunctionRecordIsOwnedByItsEntryUntilTheCommitPlacesIt) {
  Parse p;
  GlobalData* G = p.main.get();
  RecordJournal& j = p.journal;
  j.Add(5, FunctionRecord{OwnedNode(NewListNode({.name = "f", .line = 5, .loc = 3}))});
  j.Add(9, FunctionRecord{OwnedNode(NewListNode({.name = "g", .line = 9, .loc = 4}))});
  p.P->run.Borrow(G->run.get());
  ReplayJournal(j, p.P.get());
  EXPECT_EQ(G->run->function_list.count, 2);
  for (const JournalEntry& e : j.entries) EXPECT_EQ(std::get<FunctionRecord>(e.op).node, nullptr);
  // A journal cleared before its commit frees its records (the leak check
  // of the sanitizer stage sees to that).
  j.Clear();
  j.Add(11, FunctionRecord{OwnedNode(NewListNode({.name = "h", .line = 11}))});
  j.Clear();
  EXPECT_EQ(G->run->function_list.count, 2);
}

// A class record made by the parse is taken for a new name, and dropped for
// a name the run has (whose record the commit updates).
TEST(RecordOps, AClassRecordMadeByTheParseIsTakenForANewName) {
  Parse p;
  GlobalData* G = p.main.get();
  RecordJournal& j = p.journal;
  auto made = [](const char* name, int32_t line) {
    return OwnedNode(NewListNode({.name = name, .line = line}));
  };
  j.Add(3, ClassOpen{ClassKind::Class, 0, 0, j.Text("K"), kNoText, kNoText, made("K", 3)});
  j.Add(8, ClassOpen{ClassKind::Class, 0, 0, j.Text("K"), j.Text("B"), kNoText, made("K", 8)});
  j.Add(9, ClassOpen{ClassKind::Interface, 0, 0, j.Text("I"), kNoText, kNoText, made("I", 9)});
  p.P->run.Borrow(G->run.get());
  ReplayJournal(j, p.P.get());
  ASSERT_EQ(G->run->class_list.count, 1);
  const auto* k = static_cast<const NodeData*>(G->run->class_list.head->data);
  EXPECT_EQ(k->line, 8);
  EXPECT_STREQ(k->inheritance, "B");
  EXPECT_EQ(G->run->interface_list.count, 1);
  EXPECT_EQ(p.P->class_count, 1);
  EXPECT_EQ(p.P->interface_count, 1);
}

// A class the replay cannot record is reported; the records after it are
// still made.
TEST(RecordOps, AReplayedClassThatCannotBeMadeIsReported) {
  Parse p;
  GlobalData* G = p.main.get();
  RecordJournal& j = p.journal;
  j.Add(3, ClassOpen{ClassKind::Class, 0, 0, j.Text("K"), kNoText, kNoText, nullptr});
  AddNoticeRecord(p.P->file_name.c_str(), 7, 12, p.P.get());
  p.P->run.Borrow(G->run.get());
  ArmFault(FaultKind::kAlloc, 1);
  const std::string out = testfiles::CaptureReport([&] { ReplayJournal(j, p.P.get()); });
  const bool reached = !FaultPending(FaultKind::kAlloc);
  ArmFault(FaultKind::kAlloc, 0);
  EXPECT_TRUE(reached);
  EXPECT_EQ(out, "  Memory Error: Cannot allocate memory\n");
  EXPECT_EQ(G->run->class_list.count, 0);
  EXPECT_EQ(G->run->notice_list.size(), 1);
}

// Outside a file's parse (no journal), an operation is done as it is noted.
TEST(RecordOps, WithoutAFileAnOperationIsDoneAtOnce) {
  testfiles::GPtr G = testfiles::NewDefaultG();
  AddNoticeRecord("x.c", 3, 40, G.get());
  ASSERT_EQ(G->run->notice_list.size(), 1);
  EXPECT_EQ(G->run->notice_list.At(0).type, 40);
}

// ---- Macro lookup ----

// The names a file at place `file` of the list gives the run (as its parse
// does once it is over).
void Publish(GlobalData* G, uint32_t file, std::initializer_list<const char*> names,
             bool function_like) {
  RecordJournal j;
  j.macros = G->run->macros.get();
  j.file = file;
  for (const char* name : names) {
    (function_like ? j.function_defines : j.defines).push_back(MacroNames::Hash(name));
  }
  PublishDefines(j);
}

TEST(MacroLookup, UnknownNamesAreNotedAndCheckedAtTheCommit) {
  Parse p;
  GlobalData* G = p.main.get();
  GlobalData* P = p.P.get();
  AddMacroName("KNOWN_BEFORE", 0, 1, G);  // as the macro file gives it
  // Known to the run: found, nothing noted.
  EXPECT_EQ(is_function_macro("KNOWN_BEFORE", P), 1);
  EXPECT_TRUE(p.journal.misses.empty());
  // The file's own #define: found from its line on, and kept for the run.
  EXPECT_EQ(is_macro("OWN_NAME", P), 0);
  AddDefinedMacro("OWN_NAME", false, P);
  EXPECT_EQ(is_macro("OWN_NAME", P), 1);
  EXPECT_EQ(is_function_macro("OWN_NAME", P), 0);  // not function-like: noted
  EXPECT_EQ(p.journal.defines.size(), 1u);
  EXPECT_EQ(is_macro("LATER_NAME", P), 0);
  EXPECT_EQ(p.journal.misses.size(), 3u);
  EXPECT_FALSE(JournalMissesKnown(p.journal));
  // A file after it defines the name: still unknown to this one.
  Publish(G, 7, {"LATER_NAME"}, false);
  EXPECT_FALSE(JournalMissesKnown(p.journal));
  EXPECT_EQ(is_macro("LATER_NAME", P), 0);
  // A file before it defines it too (parsed later): the file must be
  // parsed again.
  Publish(G, 3, {"LATER_NAME"}, false);
  EXPECT_TRUE(JournalMissesKnown(p.journal));
  // A name a file before it gave before the lookup is simply found.
  Publish(G, 4, {"EARLIER"}, false);
  const size_t misses = p.journal.misses.size();
  EXPECT_EQ(is_macro("EARLIER", P), 1);
  EXPECT_EQ(p.journal.misses.size(), misses);
}

TEST(MacroLookup, AFunctionOnlyLookupIgnoresOtherNames) {
  Parse p;
  GlobalData* G = p.main.get();
  EXPECT_EQ(is_function_macro("PLAIN", p.P.get()), 0);
  Publish(G, 2, {"PLAIN"}, false);  // an object-like #define
  EXPECT_FALSE(JournalMissesKnown(p.journal));
  Publish(G, 4, {"PLAIN"}, true);  // and a function-like one
  EXPECT_TRUE(JournalMissesKnown(p.journal));
}

// A file parsed with every file before it done (serially, or again at its
// commit) sees the complete set of names before it and notes nothing.
TEST(MacroLookup, AFileParsedAfterTheFilesBeforeItSeesTheirNames) {
  Parse p(5, true);
  GlobalData* G = p.main.get();
  GlobalData* P = p.P.get();
  Publish(G, 3, {"BEFORE"}, true);
  Publish(G, 8, {"AFTER"}, true);
  EXPECT_EQ(is_function_macro("BEFORE", P), 1);
  EXPECT_EQ(is_macro("AFTER", P), 0);
  EXPECT_TRUE(p.journal.misses.empty());
  // The file's own names count from their line on, and reach the files
  // after it once it gives them.
  EXPECT_EQ(is_macro("OWN_LATER_LINE", P), 0);
  AddDefinedMacro("OWN_LATER_LINE", false, P);
  EXPECT_EQ(is_macro("OWN_LATER_LINE", P), 1);
  PublishDefines(p.journal);
  Parse next(6, true);
  RecordJournal& j = next.journal;
  j.macros = G->run->macros.get();
  next.P->journal = &j;
  EXPECT_EQ(is_macro("OWN_LATER_LINE", next.P.get()), 1);
}

// Names by the file that defines them are looked up without a lock while
// files give theirs; a lookup finds every name given before it began.
TEST(MacroLookup, NamesGivenByOtherThreadsAreFoundOnceGiven) {
  KnownMacros known;
  std::vector<uint64_t> hashes;
  for (int i = 0; i < 20000; i++) hashes.push_back(MacroNames::Hash("N" + std::to_string(i)));
  std::atomic<size_t> given{0};
  std::thread writer([&] {
    for (size_t k = 0; k < hashes.size(); k += 100) {
      known.names.Add(&hashes[k], 100, static_cast<uint32_t>(k / 100));
      given.store(k + 100);
    }
  });
  size_t missed = 0;
  for (int round = 0; round < 50; round++) {
    const size_t upto = given.load();
    for (size_t k = 0; k < upto; k++) missed += !known.names.DefinedBefore(hashes[k], UINT32_MAX);
  }
  writer.join();
  EXPECT_EQ(missed, 0u);
  for (size_t k = 0; k < hashes.size(); k++) {
    ASSERT_TRUE(known.names.DefinedBefore(hashes[k], static_cast<uint32_t>(k / 100) + 1));
    ASSERT_FALSE(known.names.DefinedBefore(hashes[k], static_cast<uint32_t>(k / 100)));
  }
}

}  // namespace
