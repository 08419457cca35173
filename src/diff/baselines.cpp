// Baseline matching: pairs the rows of an older and a newer work file by
// source name, classifies every file and builds the differential rows and
// the three sets of totals.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/core.h"
#include "diff/diff.h"

const char* const pstate[8] = {"Unp", "Equ", "Mod", "Dif", "Rem", "New", "Prc", "Tot"};

const char* DiffStateLabel(int state, const GlobalData* G) {
  if (state == kStateMod && G->set->code_diff_flag) return pstate[kStateDif];
  return state >= 0 && state < 8 ? pstate[state] : "";
}

namespace {

const NodeData* Row(const LlistNode* n) { return static_cast<const NodeData*>(n->data); }

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The figures a differential row and the totals carry.
WorkFigures FiguresOf(const NodeData* r) {
  WorkFigures f{};
  f.files = 1;
  for (int k = 0; k < kDfElocPct; k++) f.*kDiffFields[k].figure = r->*kDiffFields[k].row;
  f.size = r->params;
  return f;
}

// The figures of a row: each with the differential field whose '+' a
// removed file follows, and whether code mode takes it from the line
// comparison.
struct Figure {
  int64_t WorkFigures::*member;
  int rep;
  bool line;
};
const Figure kFigures[] = {
    {&WorkFigures::loc, kRepLoc, true},
    {&WorkFigures::eloc, kRepEloc, true},
    {&WorkFigures::lloc, kRepLloc, true},
    {&WorkFigures::comments, kRepComments, true},
    {&WorkFigures::blanks, kRepBlanks, true},
    {&WorkFigures::lines, kRepLines, true},
    {&WorkFigures::cyclo, kRepCyclo, false},
    {&WorkFigures::inter, kRepInter, false},
    {&WorkFigures::functions, kRepFunctions, false},
    {&WorkFigures::total, kRepTotal, false},
    {&WorkFigures::notices, kRepNotices, false},
    {&WorkFigures::size, kRepLoc, false},
};

}  // namespace

void AddFigures(WorkFigures& to, const WorkFigures& from) {
  to.files += from.files;
  for (const Figure& f : kFigures) to.*f.member = FigureSum(to.*f.member, from.*f.member);
}

namespace {

// The pairing of the two lists: for each older row (in list order) the newer
// row of the same name, or none. Exact names pair first; without case
// sensitive names the rows left over then pair ignoring letter case. Each
// newer row pairs with at most one older row, the first in list order.
std::vector<LlistNode*> PairRows(Llist* old_list, Llist* new_list, const GlobalData* G) {
  std::vector<LlistNode*> older, newer;
  for (LlistNode* n = old_list->head; n; n = n->next) {
    if (n->data) older.push_back(n);
  }
  for (LlistNode* n = new_list->head; n; n = n->next) {
    if (n->data && Row(n)->name) newer.push_back(n);
  }
  // The newer rows of one name, in list order, and the first not yet taken.
  struct Slot {
    std::vector<size_t> rows;
    size_t cursor = 0;
  };
  std::vector<bool> taken(newer.size(), false);
  std::unordered_map<std::string_view, Slot> exact;
  exact.reserve(newer.size());
  for (size_t k = 0; k < newer.size(); k++) exact[Row(newer[k])->name].rows.push_back(k);
  std::vector<LlistNode*> pair(older.size(), nullptr);
  auto pair_in = [&](auto& map, size_t k, const auto& key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    Slot& slot = it->second;
    while (slot.cursor < slot.rows.size() && taken[slot.rows[slot.cursor]]) slot.cursor++;
    if (slot.cursor == slot.rows.size()) return;
    taken[slot.rows[slot.cursor]] = true;
    pair[k] = newer[slot.rows[slot.cursor]];
  };
  for (size_t k = 0; k < older.size(); k++) {
    if (const char* name = Row(older[k])->name) pair_in(exact, k, std::string_view(name));
  }
  if (!G->set->case_sensitive_names) {
    std::unordered_map<std::string, Slot> folded;
    folded.reserve(newer.size());
    for (size_t k = 0; k < newer.size(); k++) folded[Lower(Row(newer[k])->name)].rows.push_back(k);
    for (size_t k = 0; k < older.size(); k++) {
      if (!pair[k] && Row(older[k])->name) pair_in(folded, k, Lower(Row(older[k])->name));
    }
  }
  return pair;
}

class Matching {
 public:
  Matching(Llist* result, int most, GlobalData* G) : result_(result), most_(most), g_(G) {}
  bool Older(const NodeData* o, NodeData* n);
  bool New(const NodeData* n);

 private:
  bool AddRow(const NodeData* src, int64_t date, int state, const WorkFigures& f, float eloc_pct,
              const char* dif_path);
  bool Hidden(int state) const;
  void CompareLines(const NodeData* o, const NodeData* n);
  void LineFigures(const std::vector<LcsOutcome>& kinds, WorkFigures& f) const;
  void ProgressStep(const NodeData* o, const NodeData* n);
  int Plus(int field) const { return g_->set->diff_fields[field].plus != 0; }

  Llist* result_;
  int most_;  // rows of the longer list
  GlobalData* g_;
};

bool Matching::Hidden(int state) const {
  switch (state) {
    case kStateMod:
      return g_->set->skip_modified_flag;
    case kStateEqu:
      return g_->set->skip_equal_flag;
    case kStateRem:
      return g_->set->skip_removed_flag;
  }
  return g_->set->skip_new_flag;  // kStateNew, the one other state of a row
}

bool Matching::AddRow(const NodeData* src, int64_t date, int state, const WorkFigures& f,
                      float eloc_pct, const char* dif_path) {
  errno = 0;
  if (AddListNode(1, {.name = src->name, .date = date, .params = f.size, .loc = I32(f.loc),
          .eloc = I32(f.eloc), .lloc = I32(f.lloc), .comments = I32(f.comments),
          .blanks = I32(f.blanks), .lines = I32(f.lines), .cyclo = I32(f.cyclo),
          .func_count = eloc_pct, .returns = state, .public_methods = I32(f.notices),
          .protected_methods = I32(f.inter), .private_methods = I32(f.total),
          .public_attributes = I32(f.functions), .nested = Hidden(state) ? kHiddenRow : 0,
          .dif_path = dif_path}, result_, g_)) {
    return true;
  }
  fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(errno ? errno : ENOMEM));
  return false;
}

void Matching::ProgressStep(const NodeData* o, const NodeData* n) {
  if (!g_->set->progress_flag) return;
  if (g_->set->detailed_progress) {
    fprintf(stderr, "  + %s vs %s\n", o->dif_path ? o->dif_path : "",
            n->dif_path ? n->dif_path : "");
    return;
  }
  const int interval = g_->set->progress_interval > 0 ? g_->set->progress_interval : 1;
  g_->run->diff_progress_counter += 1;
  if (g_->run->diff_progress_counter % interval == 0) fputc('.', stderr);
  if (g_->run->diff_progress_counter >= int64_t{65} * interval) {
    g_->run->diff_progress_processed += g_->run->diff_progress_counter;
    fprintf(stderr, "(%4.1f%%)\n  ",
            static_cast<double>(g_->run->diff_progress_processed) / (most_ > 0 ? most_ : 1) * 100.0);
    g_->run->diff_progress_counter = 1;
  }
}

// Loads both fingerprint files of a pair and compares them. When either
// cannot be loaded or holds no records, no comparison is made and the line
// counts of the pair stay 0 (the newer file is not tried after the older).
void Matching::CompareLines(const NodeData* o, const NodeData* n) {
  memset(g_->run->lcs_counts, 0, sizeof g_->run->lcs_counts);
  std::vector<DiffData> older, newer;
  if (LoadDiffData(o->dif_path, g_->set->old_work_dir.c_str(), &older, g_) != DiffLoad::kLoaded) return;
  if (LoadDiffData(n->dif_path, g_->set->new_work_dir.c_str(), &newer, g_) != DiffLoad::kLoaded) return;
  if (g_->set->diffdebug_flag) {
    fprintf(gTVKOUT, "\n  Older Diff File: %s\n  Newer Diff File: %s\n",
            ShownText(o->dif_path ? o->dif_path : "", g_).c_str(),
            ShownText(n->dif_path ? n->dif_path : "", g_).c_str());
  }
  ProgressStep(o, n);
  CompareCodeLCS(o->name, older, newer, g_);
}

// The line figures of the comparison's outcomes of the given kinds.
void Matching::LineFigures(const std::vector<LcsOutcome>& kinds, WorkFigures& f) const {
  f.loc = f.eloc = f.lloc = f.comments = f.blanks = 0;
  for (LcsOutcome k : kinds) {
    const int64_t non_effective = LcsCount(g_, kLcsN, k);
    const int64_t code = LcsCount(g_, kLcsL, k) + non_effective + LcsCount(g_, kLcsG, k);
    f.loc += code;
    f.eloc += code - non_effective;
    f.lloc += LcsCount(g_, kLcsG, k);
    f.comments += LcsCount(g_, kLcsC, k);
    f.blanks += LcsCount(g_, kLcsB, k);
  }
  f.lines = f.loc + f.comments + f.blanks;
}

bool Matching::Older(const NodeData* o, NodeData* n) {
  const WorkFigures of = FiguresOf(o);
  if (!n) {
    // Removed: the older figures, each counted against the total unless its
    // field says '+' (the size follows LOC).
    WorkFigures d{};
    for (const Figure& f : kFigures) {
      d.*f.member = Plus(f.rep) ? of.*f.member : FigureDifference(0, of.*f.member);
    }
    const float pct = Plus(kRepElocPct) ? 100.0f : -100.0f;
    AddFigures(g_->run->old_totals, of);
    AddFigures(g_->run->diff_totals, d);
    return AddRow(o, o->date, kStateRem, d, pct, o->name);
  }

  n->returns = kStatePrc;
  const WorkFigures nf = FiguresOf(n);
  WorkFigures d{};
  // The differences of the two rows; in code mode the line figures come from
  // the comparison of the lines.
  for (const Figure& f : kFigures) {
    if (!g_->set->code_diff_flag || !f.line) d.*f.member = FigureDifference(nf.*f.member, of.*f.member);
  }
  WorkFigures equal{};  // the unchanged lines (code mode)
  if (g_->set->code_diff_flag) {
    CompareLines(o, n);
    const std::vector<LcsOutcome> changed = g_->set->removed_as_modified
                                                ? std::vector<LcsOutcome>{kLcsAdded, kLcsRemoved}
                                                : std::vector<LcsOutcome>{kLcsAdded};
    LineFigures(changed, d);
    LineFigures({kLcsEqual}, equal);
    equal.size = d.size;
    memset(g_->run->lcs_counts, 0, sizeof g_->run->lcs_counts);
  }
  const float pct =
      of.eloc > 0 ? static_cast<float>(I32(d.eloc)) / static_cast<float>(of.eloc) * 100.0f : 100.0f;
  bool modified = false;  // a size difference alone leaves a file equal
  for (const Figure& f : kFigures)
    modified = modified || (f.member != &WorkFigures::size && d.*f.member);
  AddFigures(g_->run->old_totals, of);
  AddFigures(g_->run->new_totals, nf);
  if (modified) {
    AddFigures(g_->run->diff_totals, d);
    if (!AddRow(o, n->date, kStateMod, d, pct, o->name)) return false;
    if (g_->set->code_diff_flag) return AddRow(o, n->date, kStateEqu, equal, 0.0f, o->dif_path);
    return true;
  }
  WorkFigures e{};
  e.size = d.size;
  g_->run->diff_totals.size = FigureSum(g_->run->diff_totals.size, d.size);
  if (g_->set->code_diff_flag) {
    e = equal;
    e.cyclo = of.cyclo;
    e.notices = of.notices;
    e.inter = of.inter;
    e.total = of.total;
    e.functions = of.functions;
  }
  return AddRow(o, n->date, kStateEqu, e, 0.0f, o->dif_path);
}

bool Matching::New(const NodeData* n) {
  WorkFigures f = FiguresOf(n);
  AddFigures(g_->run->new_totals, f);
  f.files = 0;
  AddFigures(g_->run->diff_totals, f);
  return AddRow(n, n->date, kStateNew, f, 100.0f, n->name);
}

}  // namespace

void DiffWorkLists(Llist* old_list, Llist* new_list, Llist* result, GlobalData* G) {
  if (G->set->progress_flag) {
    if (G->set->detailed_progress) {
      fprintf(stderr, "  Processing %d Files - Status By File Name\n", old_list->count);
    } else {
      fprintf(stderr, "  Processing %d Files - Status(.) %d Files\n  ", old_list->count,
              G->set->progress_interval);
    }
  }
  const std::vector<LlistNode*> pair = PairRows(old_list, new_list, G);
  Matching m(result, std::max(old_list->count, new_list->count), G);
  size_t k = 0;
  for (LlistNode* o = old_list->head; o; o = o->next) {
    if (!o->data) continue;
    NodeData* n = pair[k] ? static_cast<NodeData*>(pair[k]->data) : nullptr;
    k++;
    if (!m.Older(Row(o), n)) return;
  }
  for (LlistNode* n = new_list->head; n; n = n->next) {
    if (n->data && Row(n)->returns == kStateUnp && !m.New(Row(n))) return;
  }
}
