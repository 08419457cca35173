// Times the record lists, the macro lookup and the baseline matching at a
// million entries:
//   - a million function records inserted in LOC order (key 2, random LOC
//     with many ties), then re-sorted by name (key 1) and by eLOC (key 3);
//   - a million macro names added, then two million lookups, half of them
//     misses;
//   - two baselines of a million files matched, a tenth of the names in
//     another letter case;
//   - the inheritance forest of a fiftieth and of four times as many classes
//     (a chain met from its end, a base with a quarter of the classes as
//     children, undefined bases, two bases): the time should grow about four
//     times, not sixteen.
// Checks the order and the counts, prints the times; exit status 1 when a
// check fails.
//   lists_bench [RECORDS]
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "analysis/analysis.h"
#include "core/core.h"
#include "core/llist.h"
#include "diff/diff.h"
#include "tree_support.h"  // tests/unit: the workload of the forest tests

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool SortedInsertions(int records, GlobalData* G) {
  Llist l{};
  std::mt19937 rng(42);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < records; i++) {
    const int loc = static_cast<int>(rng() % 100000);
    AddListNode(2, {.name = "f", .file = "f.c", .line = 1, .loc = loc, .eloc = loc, .lloc = loc,
        .lines = loc, .cyclo = loc, .func_count = 1.0f}, &l, G);
  }
  const double insert = Since(start);
  LlistResort_NodeData(&l, 1, G);
  LlistResort_NodeData(&l, 3, G);
  const double total = Since(start);
  bool ok = l.count == records;
  int64_t prev = -1;
  for (LlistNode* n = l.head; n; n = n->next) {
    const int32_t v = static_cast<NodeData*>(n->data)->eloc;
    ok = ok && prev <= v;
    prev = v;
  }
  printf("records: %d sorted insertions %.3f s, with two re-sorts %.3f s, %s\n", records, insert,
         total, ok ? "ordered" : "NOT ORDERED");
  LlistDestroy(&l, NodeDataFree);
  return ok;
}

bool MacroLookups(int names, GlobalData* G) {
  char name[32];
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < names; i++) {
    snprintf(name, sizeof name, "MACRO_%d", i);
    AddMacroName(name, i, 0, G);
  }
  const double add = Since(start);
  int found = 0;
  for (int i = 0; i < 2 * names; i++) {
    snprintf(name, sizeof name, "MACRO_%d", i);
    found += is_macro(name, G);
  }
  const double total = Since(start);
  const bool ok = found == names && G->run->macro_list.count == names;
  printf("macros: %d names added %.3f s, with %d lookups %.3f s, %s\n", names, add, 2 * names,
         total, ok ? "all found" : "WRONG COUNT");
  return ok;
}

bool BaselineMatching(int files, GlobalData* G) {
  Llist o{}, n{}, r{};
  for (int k = 0; k < files; k++) {
    std::string name = StrPrintf("dir%03d/File%07d.c", k % 700, k);
    for (Llist* l : {&o, &n}) {
      if (l == &n && k % 10 == 0) name[0] = 'D';  // another letter case
      AddListNode(1, {.name = name.c_str(), .date = 100, .params = 1000, .loc = 20, .eloc = 16,
          .lloc = 10, .comments = 5, .blanks = 3, .lines = 28, .cyclo = 4, .public_methods = 1,
          .protected_methods = 6, .private_methods = 10, .public_attributes = 2,
          .dif_path = ""}, l, G);
    }
  }
  auto start = std::chrono::steady_clock::now();
  DiffWorkLists(&o, &n, &r, G);
  const double secs = Since(start);
  const bool ok = r.count == files && G->run->old_totals.files == files;
  printf("baselines: %d files matched %.3f s, %s\n", files, secs, ok ? "all paired" : "WRONG COUNT");
  for (Llist* l : {&o, &n, &r}) LlistDestroy(l, NodeDataFree);
  return ok;
}

// The processor time of building the forest of n classes.
double ForestSeconds(int n, bool* ok) {
  testfiles::GPtr G = treetest::Workload(n);
  const std::clock_t start = std::clock();
  treetest::BuildTree(G.get());
  const double secs = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  *ok = *ok && G->run->lost_child_list.count == 0 && treetest::TreeFaults(G.get()).empty();
  return secs;
}

bool ForestGrowth(int records) {
  const int small = records / 50 > 0 ? records / 50 : 1;
  bool ok = true;
  const double a = ForestSeconds(small, &ok);
  const double b = ForestSeconds(4 * small, &ok);
  printf("forest: %d classes %.3f s, %d classes %.3f s (%.1f times), %s\n", small, a, 4 * small,
         b, a > 0 ? b / a : 0.0, ok ? "no lost classes" : "LOST CLASSES");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 1000000;
  auto* G = new GlobalData{};
  InitGlobals(G);
  const bool ok =
      SortedInsertions(n, G) & MacroLookups(n, G) & BaselineMatching(n, G) & ForestGrowth(n);
  ReleaseGlobals(G);
  return ok ? 0 : 1;
}
