// Records of classes, interfaces and namespaces: finding them by name and
// adding them, shared by class and namespace recognition and the roll-ups.
#pragma once

#include "analysis/record_ops.h"
#include "core/context.h"

// The first record of `list` whose name equals `name`, or null.
NodeData* FindNamed(Llist* list, const char* name, GlobalData* G);
// Appends a record named `name` (sort key 0) for the current file at
// `line`, with the given base clause, template, nesting, parents and struct
// flag; null when it cannot be allocated.
NodeData* AddNamedAt(Llist* list, const char* name, const char* inheritance,
                     const char* template_text, int32_t nested, int32_t parents,
                     int32_t struct_flag, int32_t line, GlobalData* G);
// Appends a record made apart (NewListNode) and indexes it.
NodeData* AddNamedNode(Llist* list, LlistNode* node, GlobalData* G);
// Gives a record of `list` a new name.
bool RenameNamed(Llist* list, NodeData* rec, const char* name, GlobalData* G);
// The name of the current file as the records borrow it.
const char* RecordFile(GlobalData* G);
// "  Memory Error: %s\n" with the system's error text.
void RecordMemoryError();

// One level of the class stack saved from, and restored into, the current
// class state.
void SaveClassLevel(NestedClass& e, GlobalData* G);
void RestoreClassLevel(NestedClass& e, GlobalData* G);
