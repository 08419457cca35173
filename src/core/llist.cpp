// Doubly linked record lists.
//
// LlistAdd keeps one order exactly: a record goes before the first
// node, from the head, for which the comparator gives a value below 1. A plain
// walk makes building a sorted list quadratic, so a list that grows large is
// given an index: an ordered multimap from the comparator's key to the nodes.
// The index is used only while the list is monotone for that key, where the
// first such node is exactly the lower bound of the key; for any other list the
// plain walk runs. Keys are copied into the index when a record is
// inserted: a record's sort field must not be changed in place while the
// record sits in a list that is still being filled in sorted order (the lists
// whose records are updated later are filled with sort key 0, by appending).
#include "core/llist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/context.h"
#include "core/faults.h"

namespace {

constexpr int32_t kIndexThreshold = 64;

struct IntOrder {
  bool desc;
  bool operator()(int64_t a, int64_t b) const { return desc ? b < a : a < b; }
};
struct NameOrder {
  bool desc;
  bool operator()(const std::string& a, const std::string& b) const {
    return desc ? b < a : a < b;
  }
};

}  // namespace

struct LlistIndex {
  LlistCmp cmp = nullptr;
  int descend = 0;
  LlistKeySpec spec{};
  // State of the list when the index was last in step with it.
  LlistNode* head = nullptr;
  LlistNode* tail = nullptr;
  int32_t count = -1;
  bool usable = false;  // the list is monotone for this key and the maps hold it
  std::multimap<int64_t, LlistNode*, IntOrder> ints{IntOrder{false}};
  std::multimap<std::string, LlistNode*, NameOrder> names{NameOrder{false}};
};

void LlistMemoryError() {
  fprintf(gTVKOUT ? gTVKOUT : stdout, "\n  Error: memory allocation failure\n");
}

namespace {

void DropIndex(Llist* list) {
  delete list->index;
  list->index = nullptr;
}

bool InStep(const Llist* list, const LlistIndex* ix) {
  return ix->count == list->count && ix->head == list->head && ix->tail == list->tail;
}

void MarkInStep(const Llist* list, LlistIndex* ix) {
  ix->count = list->count;
  ix->head = list->head;
  ix->tail = list->tail;
}

// Builds the index for (cmp, descend) from the list as it stands. The index is
// usable only when every key is present and the keys are monotone in list order.
// False when there is no memory for one: the walk gives the same places.
bool BuildIndex(Llist* list, LlistCmp cmp, int descend, const LlistKeySpec& spec) {
  if (!list->index) {
    const uint64_t mark = MemoryFailures();
    list->index = SysNew<LlistIndex>();
    if (!list->index) {
      MemoryRecovered(mark);
      return false;
    }
  }
  LlistIndex* ix = list->index;
  ix->cmp = cmp;
  ix->descend = descend;
  ix->spec = spec;
  ix->ints = std::multimap<int64_t, LlistNode*, IntOrder>(IntOrder{spec.descending});
  ix->names = std::multimap<std::string, LlistNode*, NameOrder>(NameOrder{spec.descending});
  ix->usable = true;
  MarkInStep(list, ix);
  if (spec.kind == LlistKeySpec::kInt) {
    IntOrder before{spec.descending};
    bool first = true;
    int64_t last = 0;
    for (LlistNode* n = list->head; n; n = n->next) {
      if (!n->data) { ix->usable = false; break; }
      int64_t k = spec.int_key(n->data);
      if (!first && before(k, last)) { ix->usable = false; break; }
      ix->ints.emplace_hint(ix->ints.end(), k, n);
      last = k;
      first = false;
    }
  } else {
    NameOrder before{spec.descending};
    bool first = true;
    std::string last;
    for (LlistNode* n = list->head; n; n = n->next) {
      const char* name = n->data ? spec.name_key(n->data) : nullptr;
      if (!name) { ix->usable = false; break; }
      std::string k(name);
      if (!first && before(k, last)) { ix->usable = false; break; }
      ix->names.emplace_hint(ix->names.end(), k, n);
      last = std::move(k);
      first = false;
    }
  }
  if (!ix->usable) {
    ix->ints.clear();
    ix->names.clear();
  }
  return true;
}

LlistNode* NewNode(void* rec) {
  auto* node = static_cast<LlistNode*>(SysCalloc(1, sizeof(LlistNode)));
  if (!node) {
    LlistMemoryError();
    return nullptr;
  }
  node->data = rec;
  return node;
}

void LinkBefore(Llist* list, LlistNode* at, LlistNode* node) {
  node->next = at;
  node->prev = at->prev;
  if (at->prev) at->prev->next = node; else list->head = node;
  at->prev = node;
  list->count++;
}

void LinkAfter(Llist* list, LlistNode* at, LlistNode* node) {
  node->prev = at;
  node->next = at->next;
  if (at->next) at->next->prev = node; else list->tail = node;
  at->next = node;
  list->count++;
}

void LinkOnly(Llist* list, LlistNode* node) {
  node->prev = node->next = nullptr;
  list->head = list->tail = node;
  list->count = 1;
}

// The plain walk: before the first node for which cmp(rec, node) < 1.
LlistNode* WalkPosition(Llist* list, void* rec, LlistCmp cmp, int descend) {
  for (LlistNode* n = list->head; n; n = n->next) {
    if (cmp(rec, n, descend) < 1) return n;
  }
  return nullptr;
}

// Tries to place rec through the index; returns false when the walk must run.
// Insertions, appends and LlistInsert never remove an inversion from a list,
// so a list found unsorted for a key stays unsorted until it is destroyed: the
// verdict is kept and the walk runs without further attempts.
bool IndexedAdd(Llist* list, void* rec, LlistCmp cmp, int descend, LlistNode* node) {
  LlistKeySpec spec;
  if (!LlistKeyFor(cmp, descend, &spec)) return false;
  LlistIndex* ix = list->index;
  if (ix && ix->cmp == cmp && ix->descend == descend) {
    if (!ix->usable) return false;
    if (!InStep(list, ix) && !BuildIndex(list, cmp, descend, spec)) return false;
  } else if (!BuildIndex(list, cmp, descend, spec)) {
    return false;
  }
  ix = list->index;
  if (!ix->usable) return false;
  if (spec.kind == LlistKeySpec::kInt) {
    int64_t k = spec.int_key(rec);
    auto it = ix->ints.lower_bound(k);
    LlistNode* at = it == ix->ints.end() ? nullptr : it->second;
    if (at) LinkBefore(list, at, node); else LinkAfter(list, list->tail, node);
    ix->ints.emplace_hint(it, k, node);
  } else {
    const char* name = spec.name_key(rec);
    if (!name) {
      ix->usable = false;  // a record without a name goes first; walk from now on
      ix->names.clear();
      return false;
    }
    std::string k(name);
    auto it = ix->names.lower_bound(k);
    LlistNode* at = it == ix->names.end() ? nullptr : it->second;
    if (at) LinkBefore(list, at, node); else LinkAfter(list, list->tail, node);
    ix->names.emplace_hint(it, std::move(k), node);
  }
  MarkInStep(list, ix);
  return true;
}

// Keeps an index in step with an append made without a comparator.
void NoteAppend(Llist* list, LlistNode* node) {
  LlistIndex* ix = list->index;
  if (!ix || !ix->usable) return;  // an unsorted verdict stays true
  if (ix->count != list->count - 1 || ix->head != list->head || ix->tail != node->prev) {
    DropIndex(list);
    return;
  }
  const LlistKeySpec& spec = ix->spec;
  if (spec.kind == LlistKeySpec::kInt) {
    int64_t k = spec.int_key(node->data);
    if (!ix->ints.empty() && IntOrder{spec.descending}(k, std::prev(ix->ints.end())->first)) {
      ix->usable = false;
      ix->ints.clear();
      return;
    }
    ix->ints.emplace_hint(ix->ints.end(), k, node);
  } else {
    const char* name = spec.name_key(node->data);
    std::string k(name ? name : "");
    if (!name || (!ix->names.empty() &&
                  NameOrder{spec.descending}(k, std::prev(ix->names.end())->first))) {
      ix->usable = false;
      ix->names.clear();
      return;
    }
    ix->names.emplace_hint(ix->names.end(), std::move(k), node);
  }
  MarkInStep(list, ix);
}

}  // namespace

namespace {

// Places a node that carries its record into the list: the position of LlistAdd.
void PlaceNode(Llist* list, LlistNode* node, LlistCmp cmp, GlobalData* G) {
  if (!list->head || list->count <= 0) {
    DropIndex(list);
    LinkOnly(list, node);
    return;
  }
  if (!cmp) {
    LinkAfter(list, list->tail, node);
    NoteAppend(list, node);
    return;
  }
  int descend = G ? G->set->sort_descend_flag : 0;
  if (list->count >= kIndexThreshold && IndexedAdd(list, node->data, cmp, descend, node)) return;
  LlistNode* at = WalkPosition(list, node->data, cmp, descend);
  if (at) LinkBefore(list, at, node); else LinkAfter(list, list->tail, node);
  // A usable index is now out of step and is rebuilt when next needed; an
  // unsorted verdict stays true.
  if (list->index && list->index->usable) DropIndex(list);
}

// A node made by a record constructor shares one block with its record.
bool SharesBlock(const LlistNode* node) { return node->data == static_cast<const void*>(node + 1); }

}  // namespace

LlistNode* LlistAdd(Llist* list, void* rec, LlistCmp cmp, GlobalData* G) {
  if (!list || !rec) return nullptr;
  LlistNode* node = NewNode(rec);
  if (!node) return nullptr;
  PlaceNode(list, node, cmp, G);
  return node;
}

void LlistReorder(Llist* list, LlistCmp cmp, GlobalData* G) {
  if (!list) return;
  LlistNode* n = list->head;
  DropIndex(list);
  list->head = list->tail = nullptr;
  list->count = 0;
  while (n) {
    LlistNode* next = n->next;
    if (n->data) PlaceNode(list, n, cmp, G); else free(n);
    n = next;
  }
}

LlistNode* LlistInsert(Llist* list, LlistNode* node, void* rec, int after) {
  if (!list || !rec) return nullptr;
  LlistNode* n = NewNode(rec);
  if (!n) return nullptr;
  DropIndex(list);
  if (!list->head || !node) {
    LinkOnly(list, n);
    return n;
  }
  if (after) LinkAfter(list, node, n); else LinkBefore(list, node, n);
  return n;
}

LlistNode* LlistSearch(Llist* list, const void* key, LlistCmp cmp) {
  if (!list || !key || !cmp) return nullptr;
  for (LlistNode* n = list->head; n; n = n->next) {
    if (cmp(key, n, 0) == 0) return n;
  }
  return nullptr;
}

void LlistShow(Llist* list, LlistShowFn fn, GlobalData* G) {
  if (!list || !fn) return;
  for (LlistNode* n = list->head; n; n = n->next) fn(n->data, G);
}

void LlistFreeNode(LlistNode* node, LlistFreeFn freefn) {
  if (!node) return;
  if (SharesBlock(node)) {
    if (freefn) freefn(node->data);
    free(node);
    return;
  }
  if (node->data && freefn) {
    freefn(node->data);
    free(node->data);
  }
  free(node);
}

void LlistDestroy(Llist* list, LlistFreeFn freefn) {
  if (!list) return;
  LlistNode* n = list->tail;
  while (n && list->count > 0) {
    LlistNode* prev = n->prev;
    if (prev) prev->next = nullptr;
    list->tail = prev;
    LlistFreeNode(n, freefn);
    list->count--;
    n = prev;
  }
  DropIndex(list);
  list->head = list->tail = nullptr;
  list->count = 0;
}

void LlistTake(Llist* dst, Llist* src) {
  if (!dst || !src || dst == src) return;
  DropIndex(dst);
  *dst = *src;
  src->head = src->tail = nullptr;
  src->count = 0;
  src->index = nullptr;
}

void LlistSplice(Llist* dst, Llist* src) {
  if (!dst || !src || dst == src || !src->head) return;
  if (!dst->head) {
    LlistTake(dst, src);
    return;
  }
  DropIndex(dst);
  DropIndex(src);
  dst->tail->next = src->head;
  src->head->prev = dst->tail;
  dst->tail = src->tail;
  dst->count += src->count;
  src->head = src->tail = nullptr;
  src->count = 0;
}

// ---- Record constructors and destructors ----
//
// A record and its texts take one allocation: the texts follow the record, so
// that a large list costs one block per record.

namespace {

// The bit of a NodeData text field in packed_texts (the field is one of the
// record's five texts: the only fields of the record a char** can name).
int32_t PackedBit(const NodeData* d, char* const* field) {
  if (field == &d->name) return kPackedName;
  if (field == &d->parameters) return kPackedParameters;
  if (field == &d->inheritance) return kPackedInheritance;
  if (field == &d->template_text) return kPackedTemplate;
  return kPackedDifPath;
}

void ReleaseText(NodeData* d, char** field) {
  if (!(d->packed_texts & PackedBit(d, field))) free(*field);
  d->packed_texts &= ~PackedBit(d, field);
  *field = nullptr;
}

size_t TextBytes(const char* s) { return s ? strlen(s) + 1 : 0; }

// Allocates the list node of a new record, the zeroed record of `size` bytes
// behind it and room for `texts` bytes of texts behind the record; *at is
// where the first text goes. The node carries the record.
LlistNode* NewRecord(size_t size, size_t texts, char** at) {
  static_assert(sizeof(LlistNode) % alignof(NodeData) == 0 &&
                    sizeof(LlistNode) % alignof(FileData) == 0 &&
                    sizeof(LlistNode) % alignof(NameData) == 0,
                "a record behind its node stays aligned");
  char* block = static_cast<char*>(SysMalloc(sizeof(LlistNode) + size + texts));
  if (!block) return nullptr;
  auto* node = reinterpret_cast<LlistNode*>(block);
  node->prev = node->next = nullptr;
  node->data = memset(block + sizeof(LlistNode), 0, size);
  *at = block + sizeof(LlistNode) + size;
  return node;
}

// Copies a text of `bytes` bytes (terminator included) to *at and moves *at past it.
char* PackText(char** at, const char* s, size_t bytes) {
  char* copy = *at;
  memcpy(copy, s, bytes);
  *at += bytes;
  return copy;
}

}  // namespace

void NodeDataSetText(NodeData* d, char** field, char* text) {
  if (!d || !field) return;
  ReleaseText(d, field);
  *field = text;
}

void NodeDataFree(void* rec) {
  auto* d = static_cast<NodeData*>(rec);
  if (!d) return;
  ReleaseText(d, &d->name);
  ReleaseText(d, &d->parameters);
  ReleaseText(d, &d->inheritance);
  ReleaseText(d, &d->template_text);
  ReleaseText(d, &d->dif_path);
}

// The name of a FileData or NameData record lies behind it unless it was
// given separately.
void NameDataFree(void* rec) {
  auto* d = static_cast<NameData*>(rec);
  if (!d) return;
  if (d->name != reinterpret_cast<char*>(d + 1)) free(d->name);
  d->name = nullptr;
}

void FileDataFree(void* rec) {
  auto* d = static_cast<FileData*>(rec);
  if (!d) return;
  if (d->name != reinterpret_cast<char*>(d + 1)) free(d->name);
  d->name = nullptr;
}

namespace {

// The line figures of a new record from its fields.
template <typename Record, typename Fields>
void CopyLineFigures(Record* d, const Fields& f) {
  d->loc = f.loc;
  d->eloc = f.eloc;
  d->lloc = f.lloc;
  d->comments = f.comments;
  d->blanks = f.blanks;
  d->lines = f.lines;
}

}  // namespace

int AddListNode(int sort_key, const NodeFields& f, Llist* list, GlobalData* G) {
  if (!f.name || !list) return 0;
  LlistNode* node = NewListNode(f);
  if (!node) return 0;
  PlaceListNode(sort_key, node, list, G);
  return 1;
}

void PlaceListNode(int sort_key, LlistNode* node, Llist* list, GlobalData* G) {
  PlaceNode(list, node, NodeDataComparator(sort_key), G);
}

LlistNode* NewListNode(const NodeFields& f) {
  if (!f.name) return nullptr;
  const char* const texts[] = {f.name, f.parameters, f.inheritance, f.template_text, f.dif_path};
  constexpr int32_t kBits[] = {kPackedName, kPackedParameters, kPackedInheritance,
                               kPackedTemplate, kPackedDifPath};
  size_t bytes[5];
  size_t total = 0;
  for (int i = 0; i < 5; ++i) total += bytes[i] = TextBytes(texts[i]);
  char* at = nullptr;
  LlistNode* node = NewRecord(sizeof(NodeData), total, &at);
  if (!node) return nullptr;
  auto* d = static_cast<NodeData*>(node->data);
  char** const fields[] = {&d->name, &d->parameters, &d->inheritance, &d->template_text,
                           &d->dif_path};
  for (int i = 0; i < 5; ++i) {
    if (!texts[i]) continue;
    *fields[i] = PackText(&at, texts[i], bytes[i]);
    d->packed_texts |= kBits[i];
  }
  d->file = f.file;
  d->line = f.line;
  d->date = f.date;
  d->params = f.params;
  CopyLineFigures(d, f);
  d->cyclo = f.cyclo;
  d->func_count = f.func_count;
  d->returns = f.returns;
  d->public_methods = f.public_methods;
  d->protected_methods = f.protected_methods;
  d->private_methods = f.private_methods;
  d->public_attributes = f.public_attributes;
  d->protected_attributes = f.protected_attributes;
  d->private_attributes = f.private_attributes;
  d->nested = f.nested;
  d->parents = f.parents;
  d->struct_flag = f.struct_flag;
  return node;
}

int AddFileNode(const FileNodeFields& f, Llist* list, int sort_key, GlobalData* G) {
  if (!f.name || !list) return 0;
  const size_t name_bytes = TextBytes(f.name);
  char* at = nullptr;
  LlistNode* node = NewRecord(sizeof(FileData), name_bytes, &at);
  if (!node) return 0;
  auto* d = static_cast<FileData*>(node->data);
  d->name = PackText(&at, f.name, name_bytes);
  d->date = f.date;
  d->size = f.size;
  d->language = f.language;
  CopyLineFigures(d, f);
  d->func_count = f.func_count;
  d->params = f.params;
  d->returns = f.returns;
  d->cyclo = f.cyclo;
  d->notices = f.notices;
  d->fp_loc = f.fp_loc;
  d->fp_eloc = f.fp_eloc;
  d->fp_lloc = f.fp_lloc;
  PlaceNode(list, node, FileDataComparator(sort_key), G);
  return 1;
}

int AddNameNode(const char* name, int32_t line, int32_t type, Llist* list, int sort_flag,
                GlobalData* G) {
  if (!name || !list) return 0;
  const size_t name_bytes = TextBytes(name);
  char* at = nullptr;
  LlistNode* node = NewRecord(sizeof(NameData), name_bytes, &at);
  if (!node) return 0;
  auto* d = static_cast<NameData*>(node->data);
  d->name = PackText(&at, name, name_bytes);
  d->line = line;
  d->type = type;
  PlaceNode(list, node, sort_flag == 1 ? CompName_NameData : nullptr, G);
  return 1;
}
