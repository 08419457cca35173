// Inheritance tree building.
#include "analysis/analysis.h"

void AddClasses2Tree(GlobalData* G) { (void)G; }

int LoadTree(Llist* lost, Llist* tree, GlobalData* G) {
  (void)lost;
  (void)tree;
  (void)G;
  return 0;
}

void MergeTreeRoots(GlobalData* G) { (void)G; }

void TreeDataFree(void* rec) { (void)rec; }

void LostChildFreeData(void* rec) { (void)rec; }

void FormatInheritline(char* clause, GlobalData* G) {
  (void)clause;
  (void)G;
}

int CountParents(const char* clause) {
  (void)clause;
  return 0;
}

void EmitInheritanceLine(GlobalData* G) { (void)G; }
