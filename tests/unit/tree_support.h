// Helpers of the inheritance tests: class records as the parser leaves them,
// the forest build as the driver runs it, and a plain rendering of the forest.
#pragma once

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/analysis.h"
#include "test_files.h"

namespace treetest {

// A class record of class_list; `clause` is the cleaned base list or null.
inline void AddClass(GlobalData* G, const char* name, const char* clause = nullptr,
                     const char* file = "a.cpp", int line = 1) {
  AddListNode(0, {.name = name, .inheritance = clause, .file = file, .line = line,
      .parents = clause ? CountParents(clause) : 0}, &G->run->class_list, G);
}

// The build at the end of a run.
inline void BuildTree(GlobalData* G) { BuildForest(G); }

// The same in three steps, each indexing the forest as it stands.
inline void BuildTreeInSteps(GlobalData* G) {
  AddClasses2Tree(G);
  LoadTree(&G->run->lost_child_list, &G->run->tree_list, G);
  MergeTreeRoots(G);
}

// One line per node, depth first: indent by level, then name, parent, depth,
// line, parents and child count; the lost entries after a "lost:" line.
inline std::string Dump(const GlobalData* G) {
  std::string out;
  struct Item {
    const LlistNode* node;
    int level;
  };
  auto walk = [&out](const Llist* list) {
    std::vector<Item> stack;
    if (list->head) stack.push_back({list->head, 0});
    while (!stack.empty()) {
      Item it = stack.back();
      stack.pop_back();
      if (it.node->next) stack.push_back({it.node->next, it.level});
      const auto* t = static_cast<const TreeData*>(it.node->data);
      out += std::string(2 * it.level, ' ') + t->name + " <" + (t->parent ? t->parent : "-") +
             "> d" + std::to_string(t->depth) + " l" + std::to_string(t->line) + " p" +
             std::to_string(t->parents) + " c" +
             std::to_string(t->children ? t->children->count : 0) + "\n";
      if (t->children && t->children->head) stack.push_back({t->children->head, it.level + 1});
    }
  };
  walk(&G->run->tree_list);
  out += "lost:\n";
  walk(&G->run->lost_child_list);
  return out;
}

// Whether some node of the forest or of the lost side stands below a node of
// its own name, or a node of the forest has a depth other than its parent's
// + 1 (roots: 0).
inline std::string TreeFaults(const GlobalData* G) {
  std::string faults;
  struct Item {
    const LlistNode* node;
    int level;
  };
  for (const Llist* top : {&G->run->tree_list, &G->run->lost_child_list}) {
    std::vector<const TreeData*> path;
    std::unordered_map<std::string, int> on_path;
    std::vector<Item> stack;
    if (top->head) stack.push_back({top->head, 0});
    while (!stack.empty()) {
      Item it = stack.back();
      stack.pop_back();
      if (it.node->next) stack.push_back({it.node->next, it.level});
      const auto* t = static_cast<const TreeData*>(it.node->data);
      while (static_cast<int>(path.size()) > it.level) {
        on_path[path.back()->name]--;
        path.pop_back();
      }
      if (on_path[t->name] > 0) faults += "below itself: " + std::string(t->name) + "\n";
      // Depths hold in the forest; a lost entry's subtree gets them when placed.
      const int want = path.empty() ? 0 : path.back()->depth + 1;
      if (top == &G->run->tree_list && t->depth != want) {
        faults += "depth of " + std::string(t->name) + "\n";
      }
      path.push_back(t);
      on_path[t->name]++;
      if (t->children && t->children->head) stack.push_back({t->children->head, it.level + 1});
    }
  }
  return faults;
}

// A context whose class_list holds n classes: a chain met from its end, a
// base with n/4 children met after them, bases never defined, and classes
// with two bases (also the workload of bench/lists.sh).
inline testfiles::GPtr Workload(int n) {
  testfiles::GPtr G = testfiles::NewDefaultG();
  for (int i = n - 1; i >= 0; i--) {
    std::string base;
    if (i % 4 == 1) {
      base = "K0";
    } else if (i % 100 == 3) {
      base = StrPrintf("Undefined%d", i % 7);
    } else if (i % 50 == 7) {
      base = StrPrintf("K%d,K%d", i - 1, i / 3);
    } else if (i > 0) {
      base = StrPrintf("K%d", i - 2 >= 0 ? i - 2 : 0);
    }
    AddClass(G.get(), StrPrintf("K%d", i).c_str(), base.empty() ? nullptr : base.c_str());
  }
  return G;
}

}  // namespace treetest
