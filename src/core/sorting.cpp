// Sort keys, comparators and re-sorting of record lists.
//
// Names compare by the C library's collation in the C locale, which is byte
// order; the program never changes its locale, so strcmp gives the same order.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/context.h"
#include "core/llist.h"

namespace {

// These casts check nothing at run time, so a comparator or key extractor is valid only on a list
// whose nodes hold the record type it was written for.
const NodeData* N(const void* p) { return static_cast<const NodeData*>(p); }
const FileData* F(const void* p) { return static_cast<const FileData*>(p); }
const NameData* M(const void* p) { return static_cast<const NameData*>(p); }

template <typename T>
int CompareNumbers(T n, T e, int descend) {
  // Never gives 0: a tie answers -1, the same as a record that belongs in front. Ascending, 3
  // against 5 gives -1, 5 against 5 gives -1 and 7 against 5 gives 1; descending, 7 against 5
  // gives -1. Two equal records each rank before the other, so this is no strict ordering of the
  // kind std::sort needs.
  if (!descend) return n <= e ? -1 : 1;
  return n >= e ? -1 : 1;
}

// Key extractors, shared by the comparators and the list index.
int64_t KLocN(const void* r) { return N(r)->loc; }
int64_t KElocN(const void* r) { return N(r)->eloc; }
int64_t KLlocN(const void* r) { return N(r)->lloc; }
int64_t KCycloN(const void* r) { return N(r)->cyclo; }
int64_t KStateN(const void* r) { return N(r)->returns; }
int64_t KLocF(const void* r) { return F(r)->loc; }
int64_t KElocF(const void* r) { return F(r)->eloc; }
int64_t KLlocF(const void* r) { return F(r)->lloc; }
int64_t KCycloF(const void* r) { return F(r)->cyclo; }
int64_t KFuncF(const void* r) { return F(r)->func_count; }
int64_t KNoticeF(const void* r) { return F(r)->notices; }
int64_t KDateF(const void* r) { return F(r)->date; }
int64_t KSizeF(const void* r) { return F(r)->size; }
const char* KNameN(const void* r) { return N(r)->name; }
const char* KNameF(const void* r) { return F(r)->name; }
const char* KNameM(const void* r) { return M(r)->name; }

// Ties a comparator to the extractor it was generated from, so that LlistKeyFor can recover the
// key from the function pointer alone.
struct NumericComparator {
  LlistCmp cmp;
  int64_t (*key)(const void*);
};

}  // namespace

// The null checks come before the extractors, which dereference their argument unchecked. A
// missing record or node answers -1 in both directions.
#define TVK_NUMERIC_COMPARATOR(fn, key)                                  \
  int fn(const void* rec, const LlistNode* node, int descend) {          \
    if (!rec || !node || !node->data) return -1;                         \
    return CompareNumbers<int64_t>(key(rec), key(node->data), descend);  \
  }

// Each pair here has to agree with its row in the kNumeric table of LlistKeyFor; otherwise the key
// reported for a comparator would order records differently from the comparator itself.
TVK_NUMERIC_COMPARATOR(CompLoc_NodeData, KLocN)
TVK_NUMERIC_COMPARATOR(CompEloc_NodeData, KElocN)
TVK_NUMERIC_COMPARATOR(CompLloc_NodeData, KLlocN)
TVK_NUMERIC_COMPARATOR(CompCyclo_NodeData, KCycloN)
TVK_NUMERIC_COMPARATOR(CompState_NodeData, KStateN)
TVK_NUMERIC_COMPARATOR(CompLoc_FileData, KLocF)
TVK_NUMERIC_COMPARATOR(CompEloc_FileData, KElocF)
TVK_NUMERIC_COMPARATOR(CompLloc_FileData, KLlocF)
TVK_NUMERIC_COMPARATOR(CompCyclo_FileData, KCycloF)
TVK_NUMERIC_COMPARATOR(CompFunc_FileData, KFuncF)
TVK_NUMERIC_COMPARATOR(CompNotice_FileData, KNoticeF)
TVK_NUMERIC_COMPARATOR(CompDate_FileData, KDateF)
TVK_NUMERIC_COMPARATOR(CompSize_FileData, KSizeF)
#undef TVK_NUMERIC_COMPARATOR

int CompName_NodeData(const void* rec, const LlistNode* node, int) {
  // The direction parameter is unnamed because it has no effect: node names compare ascending
  // whatever the caller asks. Unlike the numeric comparators, equal names give 0.
  if (!rec || !node || !node->data || !N(rec)->name || !N(node->data)->name) return -1;
  return strcmp(N(rec)->name, N(node->data)->name);
}

int CompName_NameData(const void* rec, const LlistNode* node, int) {
  if (!rec || !node || !node->data || !M(rec)->name || !M(node->data)->name) return -1;
  return strcmp(M(rec)->name, M(node->data)->name);
}

int CompName_FileData(const void* rec, const LlistNode* node, int descend) {
  if (!rec || !node || !node->data || !F(rec)->name || !F(node->data)->name) return -1;
  // Descending swaps the operands, so equal names still give 0, while a missing name has already
  // answered -1 in either direction.
  if (descend) return strcmp(F(node->data)->name, F(rec)->name);
  return strcmp(F(rec)->name, F(node->data)->name);
}

int IsInName_NodeType(const void* key, const LlistNode* node, int) {
  if (!key || !node || !node->data || !N(key)->name || !N(node->data)->name) return -1;
  // The node's name is the prefix and the key is the longer text: key "Foo::Bar" against node
  // "Foo" compares three characters and gives 0. Key "Foo" against node "Foo::Bar" does not match,
  // and an empty node name matches every key.
  const char* prefix = N(node->data)->name;
  return strncmp(N(key)->name, prefix, strlen(prefix));
}

LlistCmp NodeDataComparator(int sort_key) {
  switch (sort_key) {
    case 1: return CompName_NodeData;
    case 2: return CompLoc_NodeData;
    case 3: return CompEloc_NodeData;
    case 4: return CompLloc_NodeData;
    case 5: return CompCyclo_NodeData;
    case 6: return CompState_NodeData;
    // Keys 7 to 10 exist only for file records, so here they end in null like any unknown key.
    default: return nullptr;
  }
}

LlistCmp FileDataComparator(int sort_key) {
  switch (sort_key) {
    case 1: return CompName_FileData;
    case 2: return CompLoc_FileData;
    case 3: return CompEloc_FileData;
    case 4: return CompLloc_FileData;
    // Key 6, the return count, has no file comparator and falls to the default.
    case 5: return CompCyclo_FileData;
    case 7: return CompFunc_FileData;
    case 8: return CompNotice_FileData;
    case 9: return CompDate_FileData;
    case 10: return CompSize_FileData;
    default: return nullptr;
  }
}

// Translates a comparator into the plain key it orders by, found by comparing function pointers.
// On false, *out is left untouched.
bool LlistKeyFor(LlistCmp cmp, int descend, LlistKeySpec* out) {
  static const NumericComparator kNumeric[] = {
      {CompLoc_NodeData, KLocN},     {CompEloc_NodeData, KElocN},   {CompLloc_NodeData, KLlocN},
      {CompCyclo_NodeData, KCycloN}, {CompState_NodeData, KStateN}, {CompLoc_FileData, KLocF},
      {CompEloc_FileData, KElocF},   {CompLloc_FileData, KLlocF},   {CompCyclo_FileData, KCycloF},
      {CompFunc_FileData, KFuncF},   {CompNotice_FileData, KNoticeF}, {CompDate_FileData, KDateF},
      {CompSize_FileData, KSizeF},
  };
  for (const auto& c : kNumeric) {
    if (c.cmp == cmp) {
      *out = LlistKeySpec{LlistKeySpec::kInt, descend != 0, c.key, nullptr};
      return true;
    }
  }
  if (cmp == CompName_NodeData) {
    *out = LlistKeySpec{LlistKeySpec::kName, false, nullptr, KNameN};
    // The descending field stays false even when descend is set, because CompName_NodeData ignores
    // direction too; CompName_NameData is handled alike.
    return true;
  }
  if (cmp == CompName_NameData) {
    *out = LlistKeySpec{LlistKeySpec::kName, false, nullptr, KNameM};
    return true;
  }
  // The one name comparator that honours direction, so its key carries descend along.
  if (cmp == CompName_FileData) {
    *out = LlistKeySpec{LlistKeySpec::kName, descend != 0, nullptr, KNameF};
    return true;
  }
  // IsInName_NodeType ends here: a prefix match cannot be expressed as a single sort key.
  return false;
}

// ---- Re-sorting ----
//
// A list is re-sorted by inserting its records one by one, from the head, into
// the list anew under the new key, exactly as the record constructors would
// place copies of them. The records and their nodes stay where they are, so
// the file names that metric records borrow stay valid.

void LlistResort_NodeData(Llist* list, int sort_key, GlobalData* G) {
  LlistReorder(list, NodeDataComparator(sort_key), G);
}

void LlistResort_FileData(Llist* list, int sort_key, GlobalData* G) {
  // The loop below reads list->head before LlistReorder is reached, so null has to be stopped
  // here.
  if (!list) return;
  // A copy made by the constructor would not carry the skipped lines.
  for (LlistNode* n = list->head; n; n = n->next) {
    if (n->data) static_cast<FileData*>(n->data)->skipped_lines = 0;
  }
  // The skipped-line counts are already zero by now, even when sort_key has no file comparator and
  // null is passed on.
  LlistReorder(list, FileDataComparator(sort_key), G);
}

