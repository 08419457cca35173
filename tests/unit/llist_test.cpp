// Record lists: insertion order under every sort key, re-sorting, searching,
// destruction, and the indexed insertion against a plain reference walk.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/llist.h"

namespace {

std::unique_ptr<GlobalData> NewG() { return std::make_unique<GlobalData>(); }

std::vector<std::string> Names(const Llist& l) {
  std::vector<std::string> out;
  for (LlistNode* n = l.head; n; n = n->next) out.push_back(static_cast<NodeData*>(n->data)->name);
  return out;
}

std::vector<std::string> FileNames(const Llist& l) {
  std::vector<std::string> out;
  for (LlistNode* n = l.head; n; n = n->next) out.push_back(static_cast<FileData*>(n->data)->name);
  return out;
}

int AddFunc(Llist* l, int key, const char* name, int loc, GlobalData* G) {
  return AddListNode(key, {.name = name, .file = "f.c", .line = 1, .loc = loc, .eloc = loc,
             .lloc = loc, .lines = loc, .cyclo = loc, .func_count = 1.0f}, l, G);
}

int AddFile(Llist* l, int key, const char* name, int64_t size, GlobalData* G) {
  return AddFileNode({.name = name, .date = size, .size = size, .language = 1}, l, key, G);
}

// Checks the links of a list: counts, prev/next symmetry, head and tail.
void ExpectWellFormed(const Llist& l) {
  int count = 0;
  LlistNode* prev = nullptr;
  for (LlistNode* n = l.head; n; n = n->next) {
    EXPECT_EQ(n->prev, prev);
    prev = n;
    count++;
  }
  EXPECT_EQ(l.tail, prev);
  EXPECT_EQ(l.count, count);
}

TEST(Llist, EqualKeysComeOutNewestFirst) {
  auto G = NewG();
  Llist l{};
  AddFunc(&l, 2, "a", 5, G.get());
  AddFunc(&l, 2, "b", 5, G.get());
  AddFunc(&l, 2, "c", 5, G.get());
  EXPECT_EQ(Names(l), (std::vector<std::string>{"c", "b", "a"}));
  LlistDestroy(&l, NodeDataFree);
}

TEST(Llist, KeyTablesOfBothRecordKinds) {
  struct Case {
    int key;
    int descend;
    std::vector<std::string> want;
  };
  // Records: (name, loc/size) = (b,2) (a,3) (c,1) (B,2)
  const Case node_cases[] = {
      {0, 0, {"b", "a", "c", "B"}},  {1, 0, {"B", "a", "b", "c"}},
      {1, 1, {"B", "a", "b", "c"}},  // names stay ascending on metric records
      {2, 0, {"c", "B", "b", "a"}},  {2, 1, {"a", "B", "b", "c"}},
      {7, 0, {"b", "a", "c", "B"}},  {11, 0, {"b", "a", "c", "B"}},
  };
  for (const Case& c : node_cases) {
    auto G = NewG();
    G->setup->sort_descend_flag = c.descend;
    Llist l{};
    AddFunc(&l, c.key, "b", 2, G.get());
    AddFunc(&l, c.key, "a", 3, G.get());
    AddFunc(&l, c.key, "c", 1, G.get());
    AddFunc(&l, c.key, "B", 2, G.get());
    EXPECT_EQ(Names(l), c.want) << "key " << c.key << " descend " << c.descend;
    LlistDestroy(&l, NodeDataFree);
  }
  const Case file_cases[] = {
      {1, 0, {"B", "a", "b", "c"}},  {1, 1, {"c", "b", "a", "B"}},  // file names reverse
      {6, 0, {"b", "a", "c", "B"}},  {10, 0, {"c", "B", "b", "a"}},
      {9, 1, {"a", "B", "b", "c"}},
  };
  for (const Case& c : file_cases) {
    auto G = NewG();
    G->setup->sort_descend_flag = c.descend;
    Llist l{};
    AddFile(&l, c.key, "b", 2, G.get());
    AddFile(&l, c.key, "a", 3, G.get());
    AddFile(&l, c.key, "c", 1, G.get());
    AddFile(&l, c.key, "B", 2, G.get());
    EXPECT_EQ(FileNames(l), c.want) << "key " << c.key << " descend " << c.descend;
    LlistDestroy(&l, FileDataFree);
  }
}

TEST(Llist, ConstructorsRefuseMissingNameOrList) {
  auto G = NewG();
  Llist l{};
  EXPECT_EQ(AddFunc(&l, 0, nullptr, 1, G.get()), 0);
  EXPECT_EQ(AddListNode(0, {.name = "x"}, nullptr, G.get()),
            0);
  EXPECT_EQ(AddNameNode(nullptr, 0, 0, &l, 1, G.get()), 0);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.head, nullptr);
}

TEST(Llist, SearchAndMatchComparisons) {
  auto G = NewG();
  Llist l{};
  AddFunc(&l, 0, "src", 0, G.get());
  AddFunc(&l, 0, "Alpha", 0, G.get());
  NodeData key{};
  key.name = const_cast<char*>("src2/lib");
  LlistNode* n = LlistSearch(&l, &key, IsInName_NodeType);
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(static_cast<NodeData*>(n->data)->name, "src");
  EXPECT_EQ(LlistSearch(&l, nullptr, IsInName_NodeType), nullptr);
  LlistDestroy(&l, NodeDataFree);
}

TEST(Llist, InsertAndDestroyWithoutFreeFunction) {
  auto G = NewG();
  Llist l{};
  NameData a{strdup("a"), 1, 0}, b{strdup("b"), 2, 0}, c{strdup("c"), 3, 0};
  LlistNode* na = LlistInsert(&l, nullptr, &a, 1);
  LlistInsert(&l, na, &c, 1);
  LlistInsert(&l, na, &b, 0);
  ExpectWellFormed(l);
  std::vector<std::string> got;
  for (LlistNode* n = l.head; n; n = n->next) got.push_back(static_cast<NameData*>(n->data)->name);
  EXPECT_EQ(got, (std::vector<std::string>{"b", "a", "c"}));
  LlistDestroy(&l, nullptr);  // records are not the list's
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_STREQ(a.name, "a");
  free(a.name);
  free(b.name);
  free(c.name);
}

TEST(Llist, ResortKeepsRecordsAndFileNamesStayValid) {
  auto G = NewG();
  Llist files{};
  AddFile(&files, 0, "z.c", 10, G.get());
  AddFile(&files, 0, "a.c", 30, G.get());
  AddFile(&files, 0, "m.c", 20, G.get());
  static_cast<FileData*>(files.head->data)->skipped_lines = 7;
  const char* borrowed = static_cast<FileData*>(files.head->data)->name;
  LlistResort_FileData(&files, 1, G.get());
  EXPECT_EQ(FileNames(files), (std::vector<std::string>{"a.c", "m.c", "z.c"}));
  EXPECT_STREQ(borrowed, "z.c");  // the record moved, its name is still the same text
  EXPECT_EQ(static_cast<FileData*>(files.tail->data)->skipped_lines, 0);
  LlistResort_FileData(&files, 10, G.get());
  EXPECT_EQ(FileNames(files), (std::vector<std::string>{"z.c", "m.c", "a.c"}));
  ExpectWellFormed(files);
  LlistDestroy(&files, FileDataFree);

  Llist names{};
  AddNameNode("b", 1, 0, &names, 0, G.get());
  AddNameNode("a", 2, 0, &names, 0, G.get());
  LlistReorder(&names, CompName_NameData, G.get());
  EXPECT_STREQ(static_cast<NameData*>(names.head->data)->name, "a");
  LlistDestroy(&names, NameDataFree);
}

TEST(Llist, SpliceAndTake) {
  auto G = NewG();
  Llist a{}, b{}, c{};
  AddFile(&a, 0, "h1.h", 0, G.get());
  AddFile(&b, 0, "s1.c", 0, G.get());
  AddFile(&b, 0, "s2.c", 0, G.get());
  LlistSplice(&a, &b);
  EXPECT_EQ(FileNames(a), (std::vector<std::string>{"h1.h", "s1.c", "s2.c"}));
  EXPECT_EQ(b.count, 0);
  ExpectWellFormed(a);
  LlistTake(&c, &a);
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(a.head, nullptr);
  LlistDestroy(&c, FileDataFree);
}

// ---- The indexed insertion against the plain walk ----

struct RefList {
  std::vector<const void*> recs;
  // Before the first record for which cmp(new, node) < 1, else at the end.
  void Add(const void* rec, LlistCmp cmp, int descend) {
    if (!cmp || recs.empty()) {
      recs.push_back(rec);
      return;
    }
    for (size_t i = 0; i < recs.size(); i++) {
      LlistNode node{nullptr, const_cast<void*>(recs[i]), nullptr};
      if (cmp(rec, &node, descend) < 1) {
        recs.insert(recs.begin() + static_cast<long>(i), rec);
        return;
      }
    }
    recs.push_back(rec);
  }
};

std::vector<const void*> Records(const Llist& l) {
  std::vector<const void*> out;
  for (LlistNode* n = l.head; n; n = n->next) out.push_back(n->data);
  return out;
}

TEST(LlistIndex, SameOrderAsTheWalkOnRandomDataWithTies) {
  std::mt19937 rng(12345);
  const LlistCmp node_cmps[] = {CompLoc_NodeData, CompEloc_NodeData, CompName_NodeData,
                                CompState_NodeData, nullptr};
  for (int round = 0; round < 40; round++) {
    for (int descend = 0; descend < 2; descend++) {
      auto G = NewG();
      G->setup->sort_descend_flag = descend;
      Llist l{};
      RefList ref;
      std::vector<NodeData*> owned;
      LlistCmp cmp = node_cmps[round % 5];
      int n = 50 + static_cast<int>(rng() % 600);
      for (int i = 0; i < n; i++) {
        auto* d = static_cast<NodeData*>(calloc(1, sizeof(NodeData)));
        d->loc = static_cast<int32_t>(rng() % 17) - 5;  // many ties, negatives
        d->eloc = static_cast<int32_t>(rng() % 3);
        d->returns = static_cast<int32_t>(rng() % 8);
        std::string name(1 + rng() % 3, 'a');
        for (char& ch : name) ch = "aAbB_z"[rng() % 6];
        d->name = strdup(name.c_str());
        owned.push_back(d);
        // Now and then an append without a comparator, which may unsort the list.
        LlistCmp use = (round % 7 == 3 && i % 97 == 50) ? nullptr : cmp;
        LlistAdd(&l, d, use, G.get());
        ref.Add(d, use, descend);
      }
      ASSERT_EQ(Records(l), ref.recs) << "round " << round << " descend " << descend;
      ExpectWellFormed(l);
      LlistDestroy(&l, NodeDataFree);
    }
  }
}

TEST(LlistIndex, FileKeysAndNameDescendingMatchTheWalk) {
  std::mt19937 rng(777);
  const int keys[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int key : keys) {
    for (int descend = 0; descend < 2; descend++) {
      auto G = NewG();
      G->setup->sort_descend_flag = descend;
      Llist l{};
      RefList ref;
      for (int i = 0; i < 500; i++) {
        char name[16];
        snprintf(name, sizeof name, "f%u.c", static_cast<unsigned>(rng() % 40));
        auto* d = static_cast<FileData*>(calloc(1, sizeof(FileData)));
        d->name = strdup(name);
        d->loc = static_cast<int32_t>(rng() % 9);
        d->eloc = static_cast<int32_t>(rng() % 7) - 2;
        d->lloc = static_cast<int32_t>(rng() % 5);
        d->cyclo = static_cast<int32_t>(rng() % 6);
        d->func_count = static_cast<int32_t>(rng() % 4);
        d->notices = static_cast<int32_t>(rng() % 4);
        d->date = static_cast<int64_t>(rng() % 5) * 1000000000000LL;
        d->size = static_cast<int64_t>(rng() % 6) - 3;
        LlistAdd(&l, d, FileDataComparator(key), G.get());
        ref.Add(d, FileDataComparator(key), descend);
      }
      ASSERT_EQ(Records(l), ref.recs) << "key " << key << " descend " << descend;
      LlistDestroy(&l, FileDataFree);
    }
  }
}

// Records without a name, and appends that break the order, in lists long
// enough to be indexed: the order stays that of the walk.
TEST(LlistIndex, NamelessRecordsAndUnorderedAppendsKeepTheWalkOrder) {
  for (int variant = 0; variant < 4; variant++) {
    auto G = NewG();
    Llist l{};
    RefList ref;
    auto add = [&](const char* name, int32_t loc, LlistCmp cmp) {
      auto* d = static_cast<NodeData*>(calloc(1, sizeof(NodeData)));
      d->name = name ? strdup(name) : nullptr;
      d->loc = loc;
      LlistAdd(&l, d, cmp, G.get());
      ref.Add(d, cmp, 0);
    };
    const LlistCmp cmp = variant % 2 ? CompName_NodeData : CompLoc_NodeData;
    for (int i = 0; i < 200; i++) add(StrPrintf("n%04d", i).c_str(), i, cmp);
    if (variant < 2) {
      add(nullptr, 5, cmp);  // no name
    } else {
      add("a", -1, nullptr);  // appended out of order
    }
    for (int i = 0; i < 50; i++) add(StrPrintf("m%04d", i * 7 % 50).c_str(), i * 7 % 50, cmp);
    ASSERT_EQ(Records(l), ref.recs) << "variant " << variant;
    ExpectWellFormed(l);
    LlistDestroy(&l, NodeDataFree);
  }
}

// The state key (kept in `returns`) orders metric records by it; a
// comparator the index has no key for places long lists by the walk.
TEST(LlistIndex, TheStateKeyAndAComparatorWithoutAnIndexKey) {
  auto G = NewG();
  Llist l{};
  const int states[] = {2, 0, 1, 0};
  const char* names[] = {"b", "a", "c", "d"};
  for (int i = 0; i < 4; i++) {
    AddListNode(6, {.name = names[i], .file = "f.c", .line = 1, .returns = states[i]}, &l, G.get());
  }
  EXPECT_EQ(Names(l), (std::vector<std::string>{"d", "a", "c", "b"}));
  LlistDestroy(&l, NodeDataFree);

  // By the length of the name, longest first.
  const LlistCmp by_length = [](const void* rec, const LlistNode* node, int) {
    const size_t a = strlen(static_cast<const NodeData*>(rec)->name);
    const size_t b = strlen(static_cast<const NodeData*>(node->data)->name);
    return a > b ? -1 : a == b ? 0 : 1;
  };
  Llist m{};
  RefList ref;
  for (int i = 0; i < 150; i++) {
    auto* d = static_cast<NodeData*>(calloc(1, sizeof(NodeData)));
    d->name = strdup(std::string(1 + (i * 37) % 23, 'x').c_str());
    LlistAdd(&m, d, by_length, G.get());
    ref.Add(d, by_length, 0);
  }
  EXPECT_EQ(Records(m), ref.recs);
  ExpectWellFormed(m);
  LlistDestroy(&m, NodeDataFree);
}

// Appends without a comparator in the key order keep an indexed list's
// index; a node taken out of the list by its owner (as the forest build
// unlinks its nodes) leaves it out of step, and the next append drops it.
// The order is the walk's throughout.
TEST(LlistIndex, AppendsInOrderAndNodesUnlinkedElsewhere) {
  for (const LlistCmp cmp : {CompName_NodeData, CompLoc_NodeData}) {
    auto G = NewG();
    Llist l{};
    RefList ref;
    auto add = [&](int key, LlistCmp use) {
      auto* d = static_cast<NodeData*>(calloc(1, sizeof(NodeData)));
      d->name = strdup(StrPrintf("n%04d", key).c_str());
      d->loc = key;
      LlistAdd(&l, d, use, G.get());
      ref.Add(d, use, 0);
    };
    for (int i = 0; i < 100; i++) add(i * 2, cmp);
    add(500, nullptr);  // after the last key
    add(500, nullptr);  // equal to it
    for (int i = 0; i < 20; i++) add(i * 10 + 1, cmp);
    ASSERT_EQ(Records(l), ref.recs);
    // The head taken out by its owner.
    LlistNode* head = l.head;
    l.head = head->next;
    l.head->prev = nullptr;
    l.count--;
    ref.recs.erase(ref.recs.begin());
    NodeDataFree(head->data);
    free(head->data);
    free(head);
    add(900, nullptr);
    for (int i = 0; i < 20; i++) add(i * 10 + 3, cmp);
    EXPECT_EQ(Records(l), ref.recs);
    ExpectWellFormed(l);
    LlistDestroy(&l, NodeDataFree);
  }
}

// Keys 3, 4 and 5 order files by eLOC, lLOC and cyclomatic complexity,
// rising, or falling with the descending flag.
TEST(LlistIndex, FileKeysThreeToFiveOrderByTheirFigure) {
  struct Row {
    const char* name;
    int32_t eloc, lloc, cyclo;
  } rows[] = {{"a.c", 5, 1, 9}, {"b.c", 1, 9, 5}, {"c.c", 9, 5, 1}};
  struct Case {
    int key, descend;
    std::vector<std::string> want;
  } cases[] = {
      {3, 0, {"b.c", "a.c", "c.c"}}, {3, 1, {"c.c", "a.c", "b.c"}},
      {4, 0, {"a.c", "c.c", "b.c"}}, {4, 1, {"b.c", "c.c", "a.c"}},
      {5, 0, {"c.c", "b.c", "a.c"}}, {5, 1, {"a.c", "b.c", "c.c"}},
  };
  for (const Case& c : cases) {
    auto G = NewG();
    G->setup->sort_descend_flag = c.descend;
    Llist l{};
    for (const Row& r : rows) {
      auto* d = static_cast<FileData*>(calloc(1, sizeof(FileData)));
      d->name = strdup(r.name);
      d->eloc = r.eloc;
      d->lloc = r.lloc;
      d->cyclo = r.cyclo;
      LlistAdd(&l, d, FileDataComparator(c.key), G.get());
    }
    EXPECT_EQ(FileNames(l), c.want) << "key " << c.key << " descend " << c.descend;
    LlistDestroy(&l, FileDataFree);
  }
}

// Many insertions with many ties, in LOC order, then re-sorted by name and by
// eLOC: every record stays, each order holds. (Their time at a million
// records is measured by bench/lists.sh.)
TEST(LlistIndex, ManySortedInsertionsAndResortsKeepEveryRecordInOrder) {
  auto G = NewG();
  Llist l{};
  std::mt19937 rng(42);
  const int kRecords = 50000;
  for (int i = 0; i < kRecords; i++) {
    AddFunc(&l, 2, i % 2 ? "g" : "f", static_cast<int>(rng() % 5000), G.get());
  }
  auto expect_order = [&](auto figure) {
    int64_t prev = INT64_MIN;
    for (LlistNode* n = l.head; n; n = n->next) {
      const int64_t v = figure(static_cast<NodeData*>(n->data));
      ASSERT_LE(prev, v);
      prev = v;
    }
  };
  expect_order([](const NodeData* d) { return static_cast<int64_t>(d->loc); });
  LlistResort_NodeData(&l, 1, G.get());
  expect_order([](const NodeData* d) { return static_cast<int64_t>(d->name[0]); });
  LlistResort_NodeData(&l, 3, G.get());
  expect_order([](const NodeData* d) { return static_cast<int64_t>(d->eloc); });
  ExpectWellFormed(l);
  EXPECT_EQ(l.count, kRecords);
  LlistDestroy(&l, NodeDataFree);
}

}  // namespace

// A record keeps the texts it was made with in its own block; a text given
// later replaces one of them and is released with the record.
TEST(Llist, TextsGivenLaterReplaceTheRecordsOwn) {
  auto G = NewG();
  Llist l{};
  ASSERT_EQ(AddListNode(0, {.name = "Outer::Inner", .parameters = "int a, char* b",
                .inheritance = "public Base", .template_text = "template <class T>",
                .file = "f.cpp", .line = 3, .params = 2, .loc = 1, .eloc = 1, .lloc = 1, .lines = 1,
                .cyclo = 1, .returns = 1, .parents = 1, .dif_path = "dir/f.cpp"}, &l, G.get()),
            1);
  auto* d = static_cast<NodeData*>(l.head->data);
  EXPECT_STREQ(d->parameters, "int a, char* b");
  EXPECT_STREQ(d->inheritance, "public Base");
  EXPECT_STREQ(d->template_text, "template <class T>");
  EXPECT_STREQ(d->dif_path, "dir/f.cpp");
  NodeDataSetText(d, &d->name, strdup("Outer::Renamed"));
  NodeDataSetText(d, &d->inheritance, strdup("public Other"));
  NodeDataSetText(d, &d->inheritance, strdup("private Third"));  // a given text replaced again
  NodeDataSetText(d, &d->template_text, nullptr);
  EXPECT_STREQ(d->name, "Outer::Renamed");
  EXPECT_STREQ(d->inheritance, "private Third");
  EXPECT_EQ(d->template_text, nullptr);
  EXPECT_STREQ(d->parameters, "int a, char* b");  // the texts not replaced stay
  EXPECT_STREQ(d->dif_path, "dir/f.cpp");
  LlistResort_NodeData(&l, 1, G.get());
  EXPECT_EQ(static_cast<NodeData*>(l.head->data), d);  // re-sorting keeps the record in place
  LlistDestroy(&l, NodeDataFree);
  EXPECT_EQ(l.count, 0);
}
