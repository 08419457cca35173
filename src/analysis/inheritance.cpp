// Inheritance: the base-class clause of a class as the parser meets it, and
// the forest of classes built from the class records after the last file.
//
// The forest follows the placement rules exactly (roots, a placement under
// every base, the lost-child list, invented roots for bases never defined,
// the root merge). Two safeguards hold throughout:
// - no class is ever placed below a node of its own name, so a cycle in the
//   sources (class A : B, class B : A) ends as a lost child instead of a
//   loop in the tree;
// - every walk is iterative, so a chain of any depth fits the stack.
// The lookups "the first node of this name in the forest" (depth first, the
// roots in list order), "is this pair already lost", "does a node of this name
// stand above" and the sorted insertions go through indexes beside the lists
// (TreeBuild, with the depth-first walk order of each side in Tours), so that
// no step walks a whole chain of ancestors; BuildTreeReference runs the same
// steps with plain walks, so tests compare both.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "core/core.h"
#include "core/faults.h"

namespace {

enum Side : int32_t { kSideNone = 0, kSideForest = 1, kSideLost = 2 };

constexpr size_t kClauseMax = kLineBufferSize - 1;
constexpr size_t kWrappedClauseMax = 2046;
constexpr int32_t kListIndexThreshold = 32;
// Steps of a walk up the tree worth one lookup of a position in the walk
// order; beyond them the positions answer.
constexpr size_t kWalkBudget = 16;

bool IsQualifier(char c) { return c == ':' || c == '.'; }

const TreeData* Rec(const LlistNode* node) {
  return node ? static_cast<const TreeData*>(node->data) : nullptr;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// ---- Nodes and their lists ----

TreeData* NewTreeNode(const char* name, const char* base, const char* file, int32_t line,
                      int32_t parents, Llist* children) {
  auto* t = static_cast<TreeData*>(SysCalloc(1, sizeof(TreeData)));
  if (!t) {
    LlistMemoryError();
    return nullptr;
  }
  t->name = SysStrdup(name ? name : "");
  t->parent = base ? SysStrdup(base) : nullptr;
  if (!t->name || (base && !t->parent)) {
    free(t->name);
    free(t->parent);
    free(t);
    LlistMemoryError();
    return nullptr;
  }
  t->file = file;
  t->line = line;
  t->parents = parents;
  t->children = children;
  return t;
}

// Frees a node that was never linked anywhere; its children stay with the caller.
void DropTreeNode(TreeData* t) {
  if (!t) return;
  free(t->name);
  free(t->parent);
  free(t);
}

Llist* NewChildList() {
  auto* list = static_cast<Llist*>(SysCalloc(1, sizeof(Llist)));
  if (!list) LlistMemoryError();
  return list;
}

// Removes a list node from its list and frees the list node (not the record).
void Unlink(Llist* list, LlistNode* ln) {
  if (ln->prev) ln->prev->next = ln->next; else list->head = ln->next;
  if (ln->next) ln->next->prev = ln->prev; else list->tail = ln->prev;
  list->count--;
  free(ln);
}

// Every node of the subtree below `top` (not `top` itself), parents before
// their children, without recursion.
template <typename Fn>
void ForEachBelow(const TreeData* top, Fn fn) {
  if (!top) return;
  WalkTree(top->children, [&fn](TreeData* t) {
    fn(t);
    return TreeWalk::kDescend;
  });
}

// Frees the children list of a node with everything below it.
void FreeChildren(Llist* list) {
  std::vector<Llist*> work;
  if (list) work.push_back(list);
  while (!work.empty()) {
    Llist* l = work.back();
    work.pop_back();
    LlistNode* n = l->head;
    while (n) {
      LlistNode* next = n->next;
      auto* t = static_cast<TreeData*>(n->data);
      if (t) {
        if (t->children) work.push_back(t->children);
        free(t->name);
        free(t->parent);
        free(t);
      }
      free(n);
      n = next;
    }
    l->head = l->tail = nullptr;
    l->count = 0;
    LlistDestroy(l, nullptr);  // drops an index the list may carry
    free(l);
  }
}

// Sets the depth of every node below `top` to its level under a node of depth `depth`.
void AdjustDepth(int32_t depth, TreeData* top) {
  std::vector<std::pair<const Llist*, int32_t>> work;
  if (top->children) work.push_back({top->children, depth + 1});
  while (!work.empty()) {
    auto [list, d] = work.back();
    work.pop_back();
    for (const LlistNode* n = list->head; n; n = n->next) {
      auto* t = static_cast<TreeData*>(n->data);
      t->depth = d;
      if (t->children) work.push_back({t->children, d + 1});
    }
  }
}

// ---- The build context ----

enum class KeyKind { kName, kParent };

const char* KeyOf(const TreeData* t, KeyKind kind) {
  const char* k = kind == KeyKind::kName ? t->name : t->parent;
  return k ? k : "";
}

// Nodes by name. A key views the name of the first node of its entry (the
// names live as long as their nodes; a key whose node goes takes the name of
// the next).
using NodeMap =
    std::unordered_map<std::string_view, std::vector<TreeData*>, NameHash, std::equal_to<>>;

std::string_view NameView(const TreeData* t) { return t->name ? t->name : ""; }

// The names of the class records without their template or generic
// arguments (`a.b.Box<T>` is `a.b.Box`), whole and by every tail that
// follows a separator, each to the name of the first record.
// The keys view the records' names (or, for a name with arguments, its text
// without them, kept here).
struct PlainNames {
  bool built = false;
  std::deque<std::string> without_arguments;
  std::unordered_map<std::string_view, const char*> whole, tails;
  // For C#, where Foo<T> is a type apart from Foo: the whole names, and the
  // tails of the classes that no class encloses (the types of a namespace,
  // which a using directive brings in), with their number of type parameters.
  bool arity_built = false;
  std::unordered_map<std::string, const char*> whole_arity, top_tails_arity;
};

// The nodes of each side in the order of a depth-first walk, as a sequence of
// tokens: a node's opening token, then those of everything below it, then its
// closing token. Each sequence is a treap ordered by position, so that where
// a node stands in the walk, and whether one node is below another, is found
// in logarithmic time whatever the depth of the tree, and a subtree moves as
// one cut and one insertion.
class Tours {
 public:
  // Empty sequences for the two sides, each ending in its sentinel token.
  Tours() : end_{NewToken(), NewToken()} {}

  // The sentinel that ends the sequence of a side.
  int32_t End(int32_t side) const { return end_[side == kSideLost ? 1 : 0]; }
  bool Has(const TreeData* t) const { return t->tour > 0; }
  int32_t Open(const TreeData* t) const { return t->tour - 1; }
  int32_t Close(const TreeData* t) const { return t->tour; }

  // The tour of a node that has none yet: its tokens with the tours of its
  // children inside (a child that has one already is cut from where it
  // stands). The result is a sequence of its own.
  int32_t Make(TreeData* top) {
    int32_t seq = -1;
    std::vector<std::pair<TreeData*, const LlistNode*>> stack;
    auto enter = [&](TreeData* t) {
      const int32_t open = NewToken();
      NewToken();
      t->tour = open + 1;
      seq = Merge(seq, open);
      stack.push_back({t, t->children ? t->children->head : nullptr});
    };
    enter(top);
    while (!stack.empty()) {
      auto& [t, next] = stack.back();
      if (!next) {
        seq = Merge(seq, Close(t));
        stack.pop_back();
        continue;
      }
      auto* child = static_cast<TreeData*>(next->data);
      next = next->next;
      if (!child) continue;
      if (Has(child)) {
        seq = Merge(seq, Cut(child));
      } else {
        enter(child);
      }
    }
    return seq;
  }

  // Cuts a node's tour from the sequence it stands in; returns it.
  int32_t Cut(const TreeData* t) { return CutRange(Open(t), Close(t)); }
  // Cuts what stands below a node (its children's tours); returns it (-1 for nothing).
  int32_t CutInner(const TreeData* t) {
    const int32_t first = Index(Open(t)) + 1, last = Index(Close(t)) - 1;
    if (first > last) return -1;
    return CutPositions(Root(Open(t)), first, last);
  }
  // Puts a sequence just before a token.
  void InsertBefore(int32_t anchor, int32_t seq) {
    if (seq < 0) return;
    const int32_t at = Index(anchor);
    int32_t a, b;
    Split(Root(anchor), at, a, b);
    Merge(Merge(a, seq), b);
  }
  // Forgets a node whose tour has been cut (or that is about to be freed
  // with what stands below it).
  void Forget(TreeData* t) { t->tour = 0; }

  // Whether x comes before y in their walk (x is y or above it included).
  bool Before(const TreeData* x, const TreeData* y) const {
    return Index(Open(x)) <= Index(Open(y));
  }
  // Whether `above` is `t` or stands above it.
  bool AboveOrSelf(const TreeData* above, const TreeData* t) const {
    if (!Has(above) || !Has(t) || Root(Open(above)) != Root(Open(t))) return false;
    return Index(Open(above)) <= Index(Open(t)) && Index(Close(t)) <= Index(Close(above));
  }

 private:
  struct Token {
    int32_t left = -1, right = -1, up = -1, size = 1;
    uint32_t priority;
  };

  int32_t NewToken() {
    // xorshift: a fixed sequence, so that every run builds the same shapes.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    Token k;
    k.priority = seed_;
    tokens_.push_back(k);
    return static_cast<int32_t>(tokens_.size() - 1);
  }
  int32_t Size(int32_t x) const { return x < 0 ? 0 : tokens_[x].size; }
  void Pull(int32_t x) {
    Token& k = tokens_[x];
    k.size = 1 + Size(k.left) + Size(k.right);
    if (k.left >= 0) tokens_[k.left].up = x;
    if (k.right >= 0) tokens_[k.right].up = x;
  }
  int32_t Merge(int32_t a, int32_t b) {
    if (a < 0 || b < 0) {
      const int32_t r = a < 0 ? b : a;
      if (r >= 0) tokens_[r].up = -1;
      return r;
    }
    if (tokens_[a].priority > tokens_[b].priority) {
      tokens_[a].right = Merge(tokens_[a].right, b);
      Pull(a);
      tokens_[a].up = -1;
      return a;
    }
    tokens_[b].left = Merge(a, tokens_[b].left);
    Pull(b);
    tokens_[b].up = -1;
    return b;
  }
  // The first k tokens of t to a, the rest to b.
  void Split(int32_t t, int32_t k, int32_t& a, int32_t& b) {
    if (t < 0) {
      a = b = -1;
      return;
    }
    if (Size(tokens_[t].left) < k) {
      int32_t r;
      Split(tokens_[t].right, k - Size(tokens_[t].left) - 1, r, b);
      tokens_[t].right = r;
      Pull(t);
      a = t;
    } else {
      int32_t l;
      Split(tokens_[t].left, k, a, l);
      tokens_[t].left = l;
      Pull(t);
      b = t;
    }
    if (a >= 0) tokens_[a].up = -1;
    if (b >= 0) tokens_[b].up = -1;
  }
  int32_t Root(int32_t x) const {
    while (tokens_[x].up >= 0) x = tokens_[x].up;
    return x;
  }
  int32_t Index(int32_t x) const {
    int32_t i = Size(tokens_[x].left);
    for (int32_t up = tokens_[x].up; up >= 0; x = up, up = tokens_[x].up) {
      if (tokens_[up].right == x) i += Size(tokens_[up].left) + 1;
    }
    return i;
  }
  int32_t CutRange(int32_t first, int32_t last) {
    return CutPositions(Root(first), Index(first), Index(last));
  }
  int32_t CutPositions(int32_t root, int32_t first, int32_t last) {
    int32_t a, rest, mid, b;
    Split(root, first, a, rest);
    Split(rest, last - first + 1, mid, b);
    Merge(a, b);
    return mid;
  }

  uint32_t seed_ = 2463534242u;
  std::vector<Token> tokens_;
  int32_t end_[2];
};

struct TreeBuild {
  GlobalData* G;
  Llist* roots;
  Llist* lost;
  bool literal;  // plain walks instead of the indexes
  // Every live node of the forest and of the lost side, by name.
  NodeMap nodes;
  // Sorted-insertion indexes of long lists: key to list node, in list order.
  std::unordered_map<const Llist*, std::multimap<std::string_view, LlistNode*>> list_index;
  // Lost entries by name and base ("name\nbase"), counted.
  std::unordered_map<std::string, int> lost_pairs;
  PlainNames plain;  // the class records' names without arguments, for base lookup
  // Where each node stands in the depth-first walk of its side: made when a
  // step first asks (a forest of roots alone never does), then kept up.
  mutable Tours tours;
  mutable bool toured = false;

  TreeBuild(GlobalData* g, Llist* r, Llist* l, bool lit) : G(g), roots(r), lost(l), literal(lit) {
    Rebuild();
  }

  static std::string PairKey(const TreeData* t) {
    std::string k = t->name ? t->name : "";
    k += '\n';
    if (t->parent) k += t->parent;
    return k;
  }

  void Register(TreeData* t) { nodes[NameView(t)].push_back(t); }

  void Unregister(TreeData* t) {
    auto it = nodes.find(NameView(t));
    if (it == nodes.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
    if (v.empty()) {
      nodes.erase(it);
    } else if (it->first.data() == t->name) {
      auto entry = nodes.extract(it);
      entry.key() = NameView(entry.mapped().front());
      nodes.insert(std::move(entry));
    }
  }

  // Places a subtree on a side: the side of every node and the up links.
  static void SetSide(TreeData* top, TreeData* up, int32_t side) {
    top->up = up;
    top->side = side;
    if (top->children) {
      for (LlistNode* n = top->children->head; n; n = n->next) {
        static_cast<TreeData*>(n->data)->up = top;
      }
    }
    ForEachBelow(top, [side](TreeData* t) {
      t->side = side;
      if (t->children) {
        for (LlistNode* n = t->children->head; n; n = n->next) {
          static_cast<TreeData*>(n->data)->up = t;
        }
      }
    });
  }

  // Indexes the lists as they stand (each public step starts from them).
  void Rebuild() {
    // Places in the walk order of an earlier build mean nothing here.
    size_t count = 0;
    for (const Llist* list : {roots, lost}) {
      WalkTree(list, [&count](TreeData* t) {
        t->tour = 0;
        count++;
        return TreeWalk::kDescend;
      });
    }
    nodes.reserve(count);
    for (auto [list, side] : {std::pair{roots, kSideForest}, std::pair{lost, kSideLost}}) {
      for (LlistNode* n = list->head; n; n = n->next) {
        auto* t = static_cast<TreeData*>(n->data);
        if (!t) continue;
        SetSide(t, nullptr, side);
        Register(t);
        ForEachBelow(t, [this](TreeData* d) { Register(d); });
        if (side == kSideLost) lost_pairs[PairKey(t)]++;
      }
    }
  }

  // Makes the walk order of both sides once a step asks for it.
  void Tour() const {
    if (toured || literal) return;
    toured = true;
    for (auto [list, side] : {std::pair{roots, kSideForest}, std::pair{lost, kSideLost}}) {
      for (LlistNode* n = list->head; n; n = n->next) {
        if (auto* t = static_cast<TreeData*>(n->data)) tours.InsertBefore(tours.End(side), tours.Make(t));
      }
    }
  }

  // Forgets a subtree that is about to be freed.
  void Forget(TreeData* top) {
    Unregister(top);
    if (top->children) list_index.erase(top->children);
    if (!literal && tours.Has(top)) tours.Cut(top);
    tours.Forget(top);
    ForEachBelow(top, [this](TreeData* t) {
      Unregister(t);
      if (t->children) list_index.erase(t->children);
      tours.Forget(t);
    });
  }

  // Gives the children of `from` to `to`, which has none.
  void MoveChildren(TreeData* from, TreeData* to) {
    to->children = from->children;
    from->children = nullptr;
    if (toured) tours.InsertBefore(tours.Close(to), tours.CutInner(from));
  }

  // ---- Sorted lists ----

  static KeyKind KindOf(const Llist* list, const Llist* lost_list) {
    return list == lost_list ? KeyKind::kParent : KeyKind::kName;
  }

  static int Compare(const TreeData* rec, const LlistNode* node, KeyKind kind) {
    return kind == KeyKind::kParent ? LostChildCompNode(rec, node, 0)
                                    : TreeCompNameParent(rec, node, 0);
  }

  // Inserts before the first node the record does not sort after (in the
  // children of `owner`, or in the roots or the lost list); false when no
  // list node could be had.
  bool AddSorted(Llist* list, TreeData* rec, const TreeData* owner = nullptr) {
    if (!list) return false;
    const KeyKind kind = KindOf(list, lost);
    auto ix = list_index.find(list);
    if (!literal && ix == list_index.end() && list->count >= kListIndexThreshold) {
      auto& m = list_index[list];
      for (LlistNode* n = list->head; n; n = n->next) {
        m.emplace_hint(m.end(), KeyOf(Rec(n), kind), n);
      }
      ix = list_index.find(list);
    }
    LlistNode* at = nullptr;
    std::multimap<std::string_view, LlistNode*>::iterator hint;
    if (ix != list_index.end()) {
      hint = ix->second.lower_bound(KeyOf(rec, kind));
      if (hint != ix->second.end()) at = hint->second;
    } else {
      for (LlistNode* n = list->head; n; n = n->next) {
        if (Compare(rec, n, kind) < 1) {
          at = n;
          break;
        }
      }
    }
    LlistNode* made = at ? LlistInsert(list, at, rec, 0) : LlistInsert(list, list->tail, rec, 1);
    if (made && ix != list_index.end()) ix->second.emplace_hint(hint, KeyOf(rec, kind), made);
    if (made && toured) {
      // The tour goes where the list puts the node: before its next sibling,
      // else at the end of what stands below the owner, or of the side.
      const int32_t anchor = made->next ? tours.Open(Rec(made->next))
                             : owner    ? tours.Close(owner)
                                        : tours.End(list == lost ? kSideLost : kSideForest);
      tours.InsertBefore(anchor, tours.Has(rec) ? tours.Cut(rec) : tours.Make(rec));
    }
    return made != nullptr;
  }

  // Takes a node out of the roots or the lost list, its tour moved to the
  // other side or forgotten already. No step that removes from a list has
  // made an insertion index of it (a long lost list is indexed only while
  // the classes are added, the roots only while lost entries are placed);
  // one made later starts from the list as it then stands.
  void RemoveFrom(Llist* list, LlistNode* ln) {
    list_index.erase(list);
    Unlink(list, ln);
  }

  // ---- Order and placement tests ----

  // Whether a comes before b in a depth-first walk of their side.
  bool PreorderBefore(const TreeData* a, const TreeData* b) const {
    Tour();
    return tours.Before(a, b);
  }

  // The nodes of a name on a side (any order).
  std::vector<TreeData*> OnSide(std::string_view name, int32_t side) const {
    std::vector<TreeData*> out;
    auto it = nodes.find(name);
    if (it == nodes.end()) return out;
    for (TreeData* t : it->second) {
      if (t->side == side) out.push_back(t);
    }
    return out;
  }

  size_t NodesNamed(std::string_view name) const {
    auto it = nodes.find(name);
    return it == nodes.end() ? 0 : it->second.size();
  }

  bool AnyOnSide(std::string_view name, int32_t side) const {
    auto it = nodes.find(name);
    if (it == nodes.end()) return false;
    for (const TreeData* t : it->second) {
      if (t->side == side) return true;
    }
    return false;
  }

  // The first node of the forest, depth first, whose name is `name` (not `except`).
  TreeData* ForestFirst(const char* name, const TreeData* except = nullptr) const {
    if (!name) return nullptr;
    if (literal) {
      TreeData* found = nullptr;
      WalkTree(roots, [&](TreeData* t) {
        if (t == except || strcmp(t->name, name) != 0) return TreeWalk::kDescend;
        found = t;
        return TreeWalk::kStop;
      });
      return found;
    }
    TreeData* best = nullptr;
    for (TreeData* t : OnSide(name, kSideForest)) {
      if (t == except) continue;
      if (!best || PreorderBefore(t, best)) best = t;
    }
    return best;
  }

  bool ForestHasName(const char* name) const { return ForestFirst(name) != nullptr; }

  // Whether the nodes may hang below `at` (on the target side) without a
  // class standing below a node of its own name.
  bool MayPlace(const std::vector<const TreeData*>& placed, const TreeData* at,
                int32_t target_side) const {
    // Only a name already present on the target side can repeat there.
    std::vector<std::string_view> names;
    for (const TreeData* t : placed) {
      if (literal || AnyOnSide(t->name, target_side)) names.emplace_back(t->name);
    }
    if (names.empty()) return true;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // The ancestors of `at`, as far as a walk up is the cheaper way.
    size_t budget = kWalkBudget;
    for (std::string_view name : names) budget += kWalkBudget * NodesNamed(name);
    const TreeData* a = at;
    for (size_t steps = 0; a && (literal || steps < budget); a = a->up, steps++) {
      if (std::binary_search(names.begin(), names.end(), std::string_view(a->name))) return false;
    }
    if (!a) return true;
    // A deep tree: whether a node of one of the names stands at or above `at`.
    Tour();
    for (std::string_view name : names) {
      for (const TreeData* t : OnSide(name, target_side)) {
        if (tours.AboveOrSelf(t, at)) return false;
      }
    }
    return true;
  }

  // The same for a node with the subtree below it.
  bool MayPlace(const TreeData* top, const TreeData* at, int32_t target_side) const {
    std::vector<const TreeData*> placed{top};
    ForEachBelow(top, [&](const TreeData* t) { placed.push_back(t); });
    return MayPlace(placed, at, target_side);
  }

  // Whether the subtree below `entry` holds a node named `name`.
  bool SubtreeHolds(const TreeData* entry, const char* name) const {
    if (literal) {
      bool found = false;
      ForEachBelow(entry, [&](const TreeData* t) { found = found || strcmp(t->name, name) == 0; });
      return found;
    }
    for (const TreeData* t : OnSide(name, entry->side)) {
      if (t == entry) continue;
      // Up from the node, as far as that is the cheaper way.
      const TreeData* a = t->up;
      for (size_t steps = 0; a && a != entry && steps < kWalkBudget; a = a->up) steps++;
      if (a == entry) return true;
      if (a) {
        Tour();
        if (tours.AboveOrSelf(entry, t)) return true;
      }
    }
    return false;
  }

  bool LostHasPair(const TreeData* t) const {
    if (literal) {
      for (const LlistNode* n = lost->head; n; n = n->next) {
        const TreeData* e = Rec(n);
        if (strcmp(e->name, t->name) == 0 && e->parent && t->parent &&
            strcmp(e->parent, t->parent) == 0) {
          return true;
        }
      }
      return false;
    }
    auto it = lost_pairs.find(PairKey(t));
    return it != lost_pairs.end() && it->second > 0;
  }

  void CountPair(const TreeData* t, int delta) {
    if (!literal) lost_pairs[PairKey(t)] += delta;
  }

  // The lost-side nodes named `name`, in the order of a walk of the lost list.
  std::vector<TreeData*> LostNamed(const char* name) const {
    std::vector<TreeData*> out;
    if (literal) {
      // A node of the name is taken; its own children are not walked.
      WalkTree(lost, [&](TreeData* t) {
        if (strcmp(t->name, name) != 0) return TreeWalk::kDescend;
        out.push_back(t);
        return TreeWalk::kSkipChildren;
      });
      return out;
    }
    out = OnSide(name, kSideLost);
    if (out.size() > 1) {
      std::sort(out.begin(), out.end(),
                [this](const TreeData* a, const TreeData* b) { return PreorderBefore(a, b); });
    }
    return out;
  }
};

enum class Placed { kDropped, kPlaced, kLost };

// Hangs `node` (with the children it brings) below `at` in the forest;
// false when memory for the list could not be had.
bool AttachBelow(TreeBuild& B, TreeData* node, TreeData* at) {
  if (!at->children) at->children = NewChildList();
  if (!B.AddSorted(at->children, node, at)) return false;
  node->depth = at->depth + 1;
  AdjustDepth(node->depth, node);
  TreeBuild::SetSide(node, at, kSideForest);
  return true;
}

// A copy of the placed node below every lost-side node of its base's name.
void AddNodeToAllParents(TreeBuild& B, TreeData* node) {
  if (!node->parent) return;
  for (TreeData* entry : B.LostNamed(node->parent)) {
    if (B.SubtreeHolds(entry, node->name)) continue;
    if (!B.MayPlace(node, entry, kSideLost)) continue;
    TreeData* copy =
        NewTreeNode(node->name, node->parent, node->file, node->line, node->parents, nullptr);
    if (!copy) continue;
    copy->depth = node->depth;
    if (!entry->children) entry->children = NewChildList();
    if (!B.AddSorted(entry->children, copy, entry)) {
      DropTreeNode(copy);
      continue;
    }
    B.MoveChildren(node, copy);
    TreeBuild::SetSide(copy, entry, kSideLost);
    B.Register(copy);
  }
}

// Builds a node and places it: a root without a base, below the first node
// of its base's name, or into the lost list.
Placed AddTreeNodeByName(TreeBuild& B, const char* name, const char* base, const char* file,
                         int32_t line, int32_t parents, Llist* children, bool with_lost) {
  TreeData* node = NewTreeNode(name, base, file, line, parents, children);
  if (!node) return Placed::kDropped;
  if (!base) {
    const size_t n = strlen(node->name);
    if (B.ForestHasName(node->name) || (n > 0 && IsQualifier(node->name[n - 1]))) {
      DropTreeNode(node);
      return Placed::kDropped;
    }
    if (!B.AddSorted(B.roots, node)) {
      DropTreeNode(node);
      return Placed::kDropped;
    }
    TreeBuild::SetSide(node, nullptr, kSideForest);
    B.Register(node);
    return Placed::kPlaced;
  }
  TreeData* at = B.ForestFirst(base);
  if (at && B.MayPlace(node, at, kSideForest)) {
    if (!AttachBelow(B, node, at)) {
      DropTreeNode(node);
      return Placed::kDropped;
    }
    B.Register(node);
    if (with_lost) AddNodeToAllParents(B, node);
    return Placed::kPlaced;
  }
  if (!with_lost || B.LostHasPair(node)) {
    DropTreeNode(node);
    return Placed::kDropped;
  }
  if (!B.AddSorted(B.lost, node)) {
    DropTreeNode(node);
    return Placed::kDropped;
  }
  TreeBuild::SetSide(node, nullptr, kSideLost);
  B.Register(node);
  B.CountPair(node, 1);
  return Placed::kLost;
}

// A name without its template or generic arguments.
std::string WithoutArguments(std::string_view name) {
  std::string out;
  int angle = 0;
  for (char c : name) {
    if (c == '<') angle++;
    if (angle == 0) out += c;
    if (c == '>' && angle > 0) angle--;
  }
  return out;
}

void BuildPlainNames(PlainNames& p, GlobalData* G) {
  p.built = true;
  p.whole.reserve(static_cast<size_t>(G->run->class_list.count));
  for (const LlistNode* n = G->run->class_list.head; n; n = n->next) {
    const auto* d = static_cast<const NodeData*>(n->data);
    if (!d || !d->name) continue;
    std::string_view plain(d->name);
    if (plain.find('<') != std::string_view::npos) {
      p.without_arguments.push_back(WithoutArguments(plain));
      plain = p.without_arguments.back();
    }
    p.whole.emplace(plain, d->name);
    for (size_t i = 1; i < plain.size(); i++) {
      if ((plain[i - 1] == '.' || plain[i - 1] == ':') && plain[i] != ':') {
        p.tails.emplace(plain.substr(i), d->name);
      }
    }
  }
}

// A name without its arguments, with the number of type arguments of its
// last part: `A<T>.B<K, V>` is "A.B`2".
std::string WithArity(std::string_view name) {
  int angle = 0, args = 0;
  bool any = false;
  for (char c : name) {
    if (c == '<' && angle++ == 0) {
      args = 1;
      any = true;
    }
    if (c == '>' && angle > 0) angle--;
    if (c == ',' && angle == 1) args++;
    if (c == '.' && angle == 0) any = false;
  }
  return WithoutArguments(name) + '`' + std::to_string(any ? args : 0);
}

void BuildArityNames(PlainNames& p, GlobalData* G) {
  if (!p.built) BuildPlainNames(p, G);
  p.arity_built = true;
  for (const LlistNode* n = G->run->class_list.head; n; n = n->next) {
    const auto* d = static_cast<const NodeData*>(n->data);
    if (!d || !d->name) continue;
    const std::string keyed = WithArity(d->name);
    p.whole_arity.emplace(keyed, d->name);
    const std::string plain = WithoutArguments(d->name);
    const size_t dot = plain.rfind('.');
    if (dot != std::string::npos && p.whole.count(plain.substr(0, dot))) continue;
    for (size_t i = 1; i < keyed.size(); i++) {
      if (keyed[i - 1] == '.') p.top_tails_arity.emplace(keyed.substr(i), d->name);
    }
  }
}

// The name of the class record that `key` names: the record of that name,
// else the first whose name without arguments is the key's (in C#, with as
// many type parameters as the key has arguments).
const char* ExactClass(const std::string& key, PlainNames& p, GlobalData* G) {
  if (const NodeData* d = FindNamed(&G->run->class_list, key.c_str(), G)) return d->name;
  if (!p.built) BuildPlainNames(p, G);
  if (G->lang->generic_class_names) {
    if (!p.arity_built) BuildArityNames(p, G);
    auto it = p.whole_arity.find(WithArity(key));
    return it == p.whole_arity.end() ? nullptr : it->second;
  }
  auto it = p.whole.find(WithoutArguments(key));
  return it == p.whole.end() ? nullptr : it->second;
}

// The end of the enclosing scope's part of a qualified name: the position of
// its last separator outside template arguments, or npos.
size_t ScopeEnd(std::string_view name, std::string_view sep) {
  int angle = 0;
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < name.size(); i++) {
    if (name[i] == '<') angle++;
    if (name[i] == '>' && angle > 0) angle--;
    if (angle == 0 && name.compare(i, sep.size(), sep) == 0) last = i;
  }
  return last;
}

// The class a base names, looked up as the language would: a base written
// with a leading "::" from the top; otherwise in the namespaces, package and
// classes that enclose the derived class, from the innermost outward, then
// at the top; then, for a base brought in by an import or a using
// directive, a class whose qualified name ends in it. A base found nowhere
// stays as written.
std::string ResolveBase(TreeBuild& B, const char* name, const std::string& base) {
  GlobalData* G = B.G;
  const std::string_view cls(name);
  const std::string sep = cls.find("::") != std::string_view::npos ? "::"
                          : cls.find('.') != std::string_view::npos ? "."
                                                                    : G->lang->class_sep;
  if (base.compare(0, 2, "::") == 0) {
    const std::string top = base.substr(2);
    const char* found = ExactClass(top, B.plain, G);
    return found ? found : top;
  }
  std::string_view scope = cls;
  for (;;) {
    const size_t end = ScopeEnd(scope, sep);
    if (end == std::string_view::npos) break;
    scope = scope.substr(0, end);
    if (const char* found = ExactClass(std::string(scope) + sep + base, B.plain, G)) return found;
  }
  if (const char* found = ExactClass(base, B.plain, G)) return found;
  // A C# using directive brings in the types of a namespace, not the types
  // nested in them.
  if (G->lang->using_namespaces) {
    if (!B.plain.arity_built) BuildArityNames(B.plain, G);
    auto tail = B.plain.top_tails_arity.find(WithArity(base));
    return tail == B.plain.top_tails_arity.end() ? base : tail->second;
  }
  auto tail = B.plain.tails.find(WithoutArguments(base));
  return tail == B.plain.tails.end() ? base : tail->second;
}

// Resolves the base name of class `name` and places the class below it.
void AddInheritClass2Tree(TreeBuild& B, const char* name, const std::string& base,
                          const char* file, int32_t line, int32_t parents) {
  const std::string resolved = ResolveBase(B, name, base);
  AddTreeNodeByName(B, name, resolved.c_str(), file, line, parents, nullptr, true);
}

// The bases of a clause, split at the commas outside template arguments.
std::vector<std::string> SplitBases(std::string_view clause) {
  std::vector<std::string> bases;
  std::string cur;
  int angle = 0;
  for (char c : clause) {
    if (c == '<') angle++;
    if (c == '>' && angle > 0) angle--;
    if (c == ',' && angle == 0) {
      if (!cur.empty()) bases.push_back(cur);
      cur.clear();
      continue;
    }
    cur.push_back(c);
  }
  if (!cur.empty()) bases.push_back(cur);
  return bases;
}

void AddClasses2TreeWith(TreeBuild& B) {
  GlobalData* G = B.G;
  for (const LlistNode* n = G->run->class_list.head; n; n = n->next) {
    const auto* d = static_cast<const NodeData*>(n->data);
    if (!d || !d->name || static_cast<unsigned char>(d->name[0]) <= ' ') continue;
    if (d->file) WhichFile(d->file, G, 0);
    const char* clause = d->inheritance;
    std::vector<std::string> bases;
    if (clause && static_cast<unsigned char>(clause[0]) > ' ') bases = SplitBases(clause);
    if (!bases.empty()) {
      for (const std::string& base : bases) {
        AddInheritClass2Tree(B, d->name, base, d->file, d->line, d->parents);
      }
      continue;
    }
    if (B.ForestHasName(d->name)) {
      fprintf(gTVKOUT, "  Error: Duplicate Root Node: %s - Inheritance %s\n",
              ShownText(d->name, G).c_str(), ShownText(clause ? clause : "", G).c_str());
      continue;
    }
    AddTreeNodeByName(B, d->name, nullptr, d->file, d->line, d->parents, nullptr, true);
  }
}

// Moves a lost entry below a forest node; false when that would place a
// class below itself.
bool PlaceLostEntry(TreeBuild& B, LlistNode* ln) {
  TreeData* e = static_cast<TreeData*>(ln->data);  // a lost entry always has a base
  TreeData* at = B.ForestFirst(e->parent);
  if (!at || !B.MayPlace(e, at, kSideForest) || !AttachBelow(B, e, at)) return false;
  B.CountPair(e, -1);
  B.RemoveFrom(B.lost, ln);
  return true;
}

// The passes of LoadTree as the plain walks make them: each pass visits the
// lost list in order until a pass places nothing or the limit is reached.
void RunPassesLiteral(TreeBuild& B, int32_t limit) {
  for (int32_t pass = 0; B.lost->count > 0 && pass < limit; pass++) {
    int placed = 0;
    for (LlistNode* ln = B.lost->head; ln;) {
      LlistNode* next = ln->next;
      if (PlaceLostEntry(B, ln)) placed++;
      ln = next;
    }
    if (!placed) break;
  }
}

// The same passes, visiting only the entries whose base may have appeared in
// the forest since they were last tried: an entry is placed in the pass and
// at the moment the plain walk would place it.
void RunPassesIndexed(TreeBuild& B) {
  std::vector<LlistNode*> entries;  // by rank: the lost list's order
  std::unordered_map<std::string_view, std::vector<size_t>> waiting;
  for (LlistNode* ln = B.lost->head; ln; ln = ln->next) {
    const TreeData* e = Rec(ln);
    if (e->parent) waiting[e->parent].push_back(entries.size());
    entries.push_back(ln);
  }
  std::vector<char> done(entries.size(), 0), queued(entries.size(), 1), queued_next(entries.size(), 0);
  using MinHeap = std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>>;
  MinHeap now, later;
  for (size_t r = 0; r < entries.size(); r++) now.push(r);
  while (!now.empty()) {
    int placed = 0;
    while (!now.empty()) {
      const size_t r = now.top();
      now.pop();
      queued[r] = 0;
      if (done[r]) continue;
      TreeData* e = static_cast<TreeData*>(entries[r]->data);
      if (!PlaceLostEntry(B, entries[r])) continue;
      done[r] = 1;
      placed++;
      // Each name now in the forest wakes the entries waiting for it.
      auto wake = [&](const TreeData* t) {
        auto it = waiting.find(std::string_view(t->name));
        if (it == waiting.end()) return;
        for (size_t q : it->second) {
          if (done[q]) continue;
          if (q > r) {
            if (!queued[q]) { queued[q] = 1; now.push(q); }
          } else if (!queued_next[q]) {
            queued_next[q] = 1;
            later.push(q);
          }
        }
      };
      wake(e);
      ForEachBelow(e, wake);
    }
    if (!placed) break;
    std::swap(now, later);
    std::swap(queued, queued_next);
    std::fill(queued_next.begin(), queued_next.end(), 0);
  }
}

// Invents a root for the base of every remaining lost entry and places the
// entry below it; returns the number of entries placed.
int LoadLostChildParents(TreeBuild& B) {
  int placed = 0;
  for (LlistNode* ln = B.lost->head; ln;) {
    LlistNode* next = ln->next;
    TreeData* e = static_cast<TreeData*>(ln->data);
    AddTreeNodeByName(B, e->parent, nullptr, e->file, 0, 0, nullptr, false);
    Llist* kids = e->children;
    e->children = nullptr;
    if (AddTreeNodeByName(B, e->name, e->parent, e->file, e->line, e->parents, kids, true) ==
        Placed::kPlaced) {
      B.CountPair(e, -1);
      B.Forget(e);
      B.RemoveFrom(B.lost, ln);
      LostChildFreeData(e);
      free(e);
      placed++;
    } else {
      e->children = kids;
    }
    ln = next;
  }
  return placed;
}

int LoadTreeWith(TreeBuild& B) {
  for (;;) {
    if (B.lost->count <= 0) return 0;
    if (B.literal) {
      RunPassesLiteral(B, B.lost->count + 1);
    } else {
      RunPassesIndexed(B);
    }
    if (B.lost->count <= 0) return 0;
    const int placed = LoadLostChildParents(B);
    if (B.lost->count <= 0 || placed == 0) return B.lost->count;
  }
}

// A root that names a class placed elsewhere in the forest is merged into
// that placement.
void MergeTreeRootsWith(TreeBuild& B) {
  for (LlistNode* ln = B.roots->head; ln;) {
    LlistNode* next = ln->next;
    TreeData* r = static_cast<TreeData*>(ln->data);
    TreeData* into = B.ForestFirst(r->name, r);
    if (into && into->parent && r->parent && strcmp(into->parent, r->parent) != 0) into = nullptr;
    if (into) {
      if (!into->children && r->children) {
        // The children move only where no class comes below its own name.
        std::vector<const TreeData*> moving;
        ForEachBelow(r, [&](const TreeData* t) { moving.push_back(t); });
        if (!B.MayPlace(moving, into, kSideForest)) {
          ln = next;
          continue;
        }
        B.MoveChildren(r, into);
        AdjustDepth(into->depth, into);
        TreeBuild::SetSide(into, into->up, kSideForest);
      }
      B.Forget(r);
      B.RemoveFrom(B.roots, ln);
      TreeDataFree(r);
      free(r);
    }
    ln = next;
  }
}

}  // namespace

// ---- Comparators ----

int TreeCompNameParent(const void* rec, const LlistNode* node, int) {
  const auto* a = static_cast<const TreeData*>(rec);
  const TreeData* b = Rec(node);
  if (!a || !b) return -1;
  int c = strcoll(a->name ? a->name : "", b->name ? b->name : "");
  if (c == 0 && a->parent && b->parent) c = strcoll(a->parent, b->parent);
  return Sign(c);
}

int LostChildCompNode(const void* rec, const LlistNode* node, int) {
  const auto* a = static_cast<const TreeData*>(rec);
  const TreeData* b = Rec(node);
  if (!a || !b) return -1;
  return Sign(strcoll(a->parent ? a->parent : "", b->parent ? b->parent : ""));
}

// ---- Records ----

void TreeDataFree(void* rec) {
  auto* t = static_cast<TreeData*>(rec);
  if (!t) return;
  free(t->name);
  t->name = nullptr;
  free(t->parent);
  t->parent = nullptr;
  FreeChildren(t->children);
  t->children = nullptr;
}

// An entry whose children moved to its placement no longer holds them (the
// build clears its pointer), so what it still holds is its own.
void LostChildFreeData(void* rec) { TreeDataFree(rec); }

// ---- The clause as the parser meets it ----

namespace {

// The position of `word` standing as a word of its own in `text`, or npos.
size_t FindWord(std::string_view text, std::string_view word) {
  auto ident = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool left = at == 0 || !ident(text[at - 1]);
    const size_t end = at + word.size();
    const bool right = end >= text.size() || !ident(text[end]);
    if (left && right) return at;
  }
  return std::string_view::npos;
}

}  // namespace

namespace {

// Removes the argument lists of C# bases (`: Base(n), IFoo` of a primary
// constructor or a record), string literals in them included; the
// parentheses of a tuple among type arguments stay.
void StripBaseArguments(char* clause) {
  char* w = clause;
  int angle = 0;
  for (const char* r = clause; *r;) {
    if (*r == '<') angle++;
    if (*r == '>' && angle > 0) angle--;
    if (*r != '(' || angle > 0) {
      *w++ = *r++;
      continue;
    }
    int depth = 0;
    char quote = 0;
    for (; *r; r++) {
      if (quote) {
        if (*r == '\\' && r[1]) {
          r++;
        } else if (*r == quote) {
          quote = 0;
        }
      } else if (*r == '"' || *r == '\'') {
        quote = *r;
      } else if (*r == '(') {
        depth++;
      } else if (*r == ')' && --depth == 0) {
        r++;
        break;
      }
    }
  }
  *w = '\0';
}

}  // namespace

void FormatInheritline(char* clause, GlobalData* G) {
  if (!clause) return;
  const size_t len = strnlen(clause, kClauseMax);
  clause[len] = '\0';
  std::string_view text(clause, len);
  if (G->lang->implements_clause) {
    // A sealed class's `permits` list names its subclasses, not its bases.
    const size_t permits = FindWord(text, "permits");
    if (permits != std::string_view::npos) clause[permits] = '\0';
    text = std::string_view(clause, strlen(clause));
    const size_t impl = FindWord(text, "implements");
    if (impl != std::string_view::npos) {
      const size_t ext = FindWord(text, "extends");
      if (ext == std::string_view::npos || ext < impl) {
        clause[impl] = '\0';
      } else {
        memmove(clause, clause + ext, text.size() - ext + 1);
      }
    }
  } else if (G->lang->where_clauses) {
    const size_t where = FindWord(text, "where");
    if (where != std::string_view::npos) clause[where] = '\0';
    StripBaseArguments(clause);
  }
  StripStrings(clause, "public private protected extends");
  StripChars(clause, "{}; \r\n");
  FormatTemplateLine(clause);
  size_t end = strlen(clause);
  while (end > 0 && isspace(static_cast<unsigned char>(clause[end - 1]))) clause[--end] = '\0';
  size_t lead = 0;
  while (clause[lead] && isspace(static_cast<unsigned char>(clause[lead]))) lead++;
  if (lead) memmove(clause, clause + lead, end - lead + 1);
}

int CountParents(const char* clause) {
  if (!clause) return 0;
  int count = 1;
  int angle = 0;
  for (const char* p = clause; *p; ++p) {
    if (*p == '<') angle++;
    else if (*p == '>' && angle > 0) angle--;
    else if (*p == ',' && angle == 0) count++;
  }
  return count;
}

void EmitInheritanceLine(GlobalData* G) {
  if (!G->inherit_pending) return;
  const char* clause = G->class_inherit;
  if (G->set->class_analysis_flag && !G->set->totals_flag) {
    const Form form = PickForm(G, "HCT");
    std::string shown;
    if (form == Form::Csv) {
      shown = clause;
    } else {
      AdjNameLength(clause, shown, 59, 15, G);
      if (shown.size() > kWrappedClauseMax) shown.resize(kWrappedClauseMax);
    }
    switch (form) {
      case Form::Html:
        fprintf(gTVKOUT, "  <b>Inheritance</b>: <b><font color=\"%s\">%s</font></b>\n",
                HTML_esc(G->set->html_inheritance_color, true).c_str(), HTML_esc(shown).c_str());
        break;
      case Form::Csv:
        fprintf(gTVKOUT, "Inheritance,%s\n", CsvField(shown).c_str());
        break;
      default:
        fprintf(gTVKOUT, "  Inheritance: %s\n", shown.c_str());
        break;
    }
  }
  if (G->set->notices_flag) {
    const char* comma = strchr(clause, ',');
    const char* angle = strchr(clause, '<');
    if (comma && (!angle || angle > comma)) EmitMultipleInheritanceNotice(G->class_name, G);
  }
}

// ---- Building the forest ----

void AddClasses2Tree(GlobalData* G) {
  TreeBuild B(G, &G->run->tree_list, &G->run->lost_child_list, false);
  AddClasses2TreeWith(B);
}

int LoadTree(Llist* lost, Llist* tree, GlobalData* G) {
  if (!lost || !tree) return 0;
  TreeBuild B(G, tree, lost, false);
  return LoadTreeWith(B);
}

void MergeTreeRoots(GlobalData* G) {
  TreeBuild B(G, &G->run->tree_list, &G->run->lost_child_list, false);
  MergeTreeRootsWith(B);
}

void BuildForest(GlobalData* G) {
  TreeBuild B(G, &G->run->tree_list, &G->run->lost_child_list, false);
  AddClasses2TreeWith(B);
  LoadTreeWith(B);
  MergeTreeRootsWith(B);
}

void BuildTreeReference(GlobalData* G) {
  TreeBuild B(G, &G->run->tree_list, &G->run->lost_child_list, true);
  AddClasses2TreeWith(B);
  LoadTreeWith(B);
  MergeTreeRootsWith(B);
}
