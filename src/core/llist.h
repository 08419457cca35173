// The one container of tvk: a doubly linked list of records, kept in order at
// insertion by a comparator, and the plain records it carries.
#pragma once

#include <cstdint>
#include <ctime>

struct GlobalData;

struct LlistNode {
  LlistNode* prev;
  void* data;
  LlistNode* next;
};

struct LlistIndex;  // private acceleration structure, see llist.cpp

// An all-zero header is an empty list.
struct Llist {
  LlistNode* head;
  LlistNode* tail;
  int32_t count;
  LlistIndex* index;  // owned; built on demand for large sorted lists
};

// cmp(new record, existing node, descending): the record goes before the first
// node for which the result is below 1. Search comparators return 0 on a match.
using LlistCmp = int (*)(const void* rec, const LlistNode* node, int descend);
using LlistFreeFn = void (*)(void* rec);
using LlistShowFn = void (*)(void* rec, GlobalData* G);

LlistNode* LlistAdd(Llist* list, void* rec, LlistCmp cmp, GlobalData* G);
LlistNode* LlistInsert(Llist* list, LlistNode* node, void* rec, int after);
// Says that a record for a list could not be allocated.
void LlistMemoryError();
// Re-adds every node of the list, in list order, as LlistAdd would place it
// under cmp: the list is sorted anew without a new node (nodes without a
// record are dropped).
void LlistReorder(Llist* list, LlistCmp cmp, GlobalData* G);
LlistNode* LlistSearch(Llist* list, const void* key, LlistCmp cmp);
void LlistShow(Llist* list, LlistShowFn fn, GlobalData* G);
// Frees a node, and its record through freefn when one is given. A record made
// by a record constructor (AddListNode, AddFileNode, AddNameNode) shares its
// node's allocation and goes with that node in any case.
void LlistFreeNode(LlistNode* node, LlistFreeFn freefn);
void LlistDestroy(Llist* list, LlistFreeFn freefn);
// Moves the nodes of src into dst (dst must be empty or destroyed); src becomes empty.
void LlistTake(Llist* dst, Llist* src);
// Moves the nodes of src behind the tail of dst, in order; src becomes empty.
void LlistSplice(Llist* dst, Llist* src);

// Metrics record of a function, class, struct, interface, namespace, package,
// directory or work-file row. Texts are owned copies or null, except `file`,
// which borrows the name of the file's FileData record. AddListNode stores the
// texts behind the record, in its one allocation; `packed_texts` marks them
// (a bit per text, kPacked*), and such a text is replaced through
// NodeDataSetText, never freed on its own.
struct NodeData {
  char* name;
  char* parameters;
  char* inheritance;
  char* template_text;
  const char* file;
  int64_t date;
  int64_t params;
  int32_t loc, eloc, lloc, cyclo, comments, blanks, lines;
  int32_t returns;
  float func_count;
  int32_t public_methods, protected_methods, private_methods;
  int32_t public_attributes, protected_attributes, private_attributes;
  int32_t nested;
  int32_t line;
  int32_t parents;
  int32_t struct_flag;
  int32_t packed_texts;
  char* dif_path;
};
enum : int32_t {
  kPackedName = 1, kPackedParameters = 2, kPackedInheritance = 4, kPackedTemplate = 8,
  kPackedDifPath = 16
};
// Gives a record's text field a new malloc'd text (or null), releasing the old.
void NodeDataSetText(NodeData* d, char** field, char* text);

// One input file. AddFileNode stores the name behind the record, in its one
// allocation (as AddNameNode does for NameData).
struct FileData {
  char* name;
  int64_t date;
  int64_t size;
  int32_t language;
  int32_t loc, eloc, lloc, comments, blanks, lines;
  int32_t func_count, params, returns, cyclo;
  int32_t notices;
  int32_t skipped_lines;
  double fp_loc, fp_eloc, fp_lloc;
};

// A name with a line and a type: a macro, a notice occurrence, a directory.
struct NameData {
  char* name;
  int32_t line;
  int32_t type;
};

// The fields of a new metrics record: texts are copied into the record
// (`file` is borrowed, as NodeData's); a field left out is zero or null.
struct NodeFields {
  const char* name = nullptr;
  const char* parameters = nullptr;
  const char* inheritance = nullptr;
  const char* template_text = nullptr;
  const char* file = nullptr;
  int32_t line = 0;
  int64_t date = 0;
  int64_t params = 0;
  int32_t loc = 0, eloc = 0, lloc = 0, comments = 0, blanks = 0, lines = 0, cyclo = 0;
  float func_count = 0;
  int32_t returns = 0;
  int32_t public_methods = 0, protected_methods = 0, private_methods = 0;
  int32_t public_attributes = 0, protected_attributes = 0, private_attributes = 0;
  int32_t nested = 0, parents = 0, struct_flag = 0;
  const char* dif_path = nullptr;
};
// The fields of a new file record; the name is copied into the record.
struct FileNodeFields {
  const char* name = nullptr;
  int64_t date = 0;
  int64_t size = 0;
  int32_t language = 0;
  int32_t loc = 0, eloc = 0, lloc = 0, comments = 0, blanks = 0, lines = 0;
  int32_t func_count = 0, params = 0, returns = 0, cyclo = 0;
  int32_t notices = 0;
  double fp_loc = 0, fp_eloc = 0, fp_lloc = 0;
};

// Record constructors: 1 when the record was added, 0 otherwise (nothing kept).
int AddListNode(int sort_key, const NodeFields& f, Llist* list, GlobalData* G);
// The record of AddListNode made apart from any list (null when it cannot be
// allocated), and placed into a list later as AddListNode places it.
LlistNode* NewListNode(const NodeFields& f);
void PlaceListNode(int sort_key, LlistNode* node, Llist* list, GlobalData* G);
int AddFileNode(const FileNodeFields& f, Llist* list, int sort_key, GlobalData* G);
int AddNameNode(const char* name, int32_t line, int32_t type, Llist* list, int sort_flag,
                GlobalData* G);

// Record destructors: free the texts a record owns (the list frees the record).
void NodeDataFree(void* rec);
void NameDataFree(void* rec);
void FileDataFree(void* rec);

// Comparators (sorting.cpp).
int CompName_NodeData(const void* rec, const LlistNode* node, int descend);
int CompLoc_NodeData(const void* rec, const LlistNode* node, int descend);
int CompEloc_NodeData(const void* rec, const LlistNode* node, int descend);
int CompLloc_NodeData(const void* rec, const LlistNode* node, int descend);
int CompCyclo_NodeData(const void* rec, const LlistNode* node, int descend);
int CompState_NodeData(const void* rec, const LlistNode* node, int descend);
int CompName_FileData(const void* rec, const LlistNode* node, int descend);
int CompLoc_FileData(const void* rec, const LlistNode* node, int descend);
int CompEloc_FileData(const void* rec, const LlistNode* node, int descend);
int CompLloc_FileData(const void* rec, const LlistNode* node, int descend);
int CompCyclo_FileData(const void* rec, const LlistNode* node, int descend);
int CompFunc_FileData(const void* rec, const LlistNode* node, int descend);
int CompNotice_FileData(const void* rec, const LlistNode* node, int descend);
int CompDate_FileData(const void* rec, const LlistNode* node, int descend);
int CompSize_FileData(const void* rec, const LlistNode* node, int descend);
int CompName_NameData(const void* rec, const LlistNode* node, int descend);

// Search and match comparisons (key record, node); 0 on a match.
int IsInName_NodeType(const void* key, const LlistNode* node, int unused);

// Comparator chosen by a sort key; null means "append".
LlistCmp NodeDataComparator(int sort_key);
LlistCmp FileDataComparator(int sort_key);

// Re-sorting: rebuild the list record by record under a new key.
void LlistResort_NodeData(Llist* list, int sort_key, GlobalData* G);
void LlistResort_FileData(Llist* list, int sort_key, GlobalData* G);

// How the index of a sorted list orders records for a comparator: a numeric key
// or a name, ascending or descending. Returns false for comparators it does
// not know (those lists are walked linearly).
struct LlistKeySpec {
  enum Kind { kInt, kName } kind;
  bool descending;
  int64_t (*int_key)(const void* rec);
  const char* (*name_key)(const void* rec);
};
bool LlistKeyFor(LlistCmp cmp, int descend, LlistKeySpec* out);
