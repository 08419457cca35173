// Longest-common-subsequence line comparison of two fingerprint lists.
//
// The comparison fills its table bottom-up and walks it from its
// first cell. The walk at a cell whose lines differ only asks whether the
// cell below holds a shorter subsequence than the cell to the right, so the
// table keeps just that one bit per cell; the subsequence lengths live in two
// rows that roll up the table while it is filled. The counts are those of the
// full table, at a 192nd of its memory.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>

#include "core/core.h"
#include "core/faults.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

// ---- Detail entries ----
//
// The listing inserts each entry before the first entry whose key is not
// smaller than its own (not larger with -kd): a '-' entry is keyed by its
// older line, a '+' or '=' entry by its newer line. The entries sit in a
// treap ordered by position whose nodes know the smallest and largest keys of
// their subtree, so that first entry is found in logarithmic time.
class DetailList {
 public:
  struct Entry {
    uint32_t hist_line;
    uint32_t pres_line;
    char diff;
    char type;
  };

  explicit DetailList(bool descend) : descend_(descend) {}

  void Insert(const Entry& e) {
    const bool by_hist = e.diff == '-';
    const uint32_t key = by_hist ? e.hist_line : e.pres_line;
    int at = First(by_hist, key);
    if (at < 0) at = Size(root_);
    nodes_.push_back(
        Node{e, NextPriority(), -1, -1, 1, e.hist_line, e.hist_line, e.pres_line, e.pres_line});
    const int fresh = static_cast<int>(nodes_.size()) - 1;
    int left = -1, right = -1;
    Split(root_, at, left, right);
    root_ = Merge(Merge(left, fresh), right);
  }

  bool empty() const { return root_ < 0; }

  template <typename Fn>
  void ForEach(Fn fn) const {
    std::vector<int> stack;
    int t = root_;
    while (t >= 0 || !stack.empty()) {
      while (t >= 0) {
        stack.push_back(t);
        t = nodes_[static_cast<size_t>(t)].left;
      }
      t = stack.back();
      stack.pop_back();
      fn(nodes_[static_cast<size_t>(t)].e);
      t = nodes_[static_cast<size_t>(t)].right;
    }
  }

  void Clear() {
    nodes_.clear();
    root_ = -1;
  }

 private:
  struct Node {
    Entry e;
    uint32_t priority;
    int left, right;
    int size;
    uint32_t min_hist, max_hist, min_pres, max_pres;
  };

  Node& N(int t) { return nodes_[static_cast<size_t>(t)]; }
  int Size(int t) const { return t < 0 ? 0 : nodes_[static_cast<size_t>(t)].size; }

  uint32_t NextPriority() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<uint32_t>(rng_ >> 32);
  }

  // Whether a subtree holds an entry that the new entry goes before.
  bool Holds(int t, bool by_hist, uint32_t key) const {
    if (t < 0) return false;
    const Node& n = nodes_[static_cast<size_t>(t)];
    if (descend_) return (by_hist ? n.min_hist : n.min_pres) <= key;
    return (by_hist ? n.max_hist : n.max_pres) >= key;
  }

  bool Matches(const Entry& e, bool by_hist, uint32_t key) const {
    uint32_t k = by_hist ? e.hist_line : e.pres_line;
    return descend_ ? k <= key : k >= key;
  }

  // Position of the first matching entry, or -1. A subtree that holds one
  // has it on its left, at its node or, failing both, on its right.
  int First(bool by_hist, uint32_t key) const {
    int t = root_;
    if (!Holds(t, by_hist, key)) return -1;
    int base = 0;
    for (;;) {
      const Node& n = nodes_[static_cast<size_t>(t)];
      if (Holds(n.left, by_hist, key)) {
        t = n.left;
      } else if (Matches(n.e, by_hist, key)) {
        return base + Size(n.left);
      } else {
        base += Size(n.left) + 1;
        t = n.right;
      }
    }
  }

  void Update(int t) {
    Node& n = N(t);
    n.size = 1 + Size(n.left) + Size(n.right);
    n.min_hist = n.max_hist = n.e.hist_line;
    n.min_pres = n.max_pres = n.e.pres_line;
    for (int c : {n.left, n.right}) {
      if (c < 0) continue;
      const Node& k = N(c);
      n.min_hist = std::min(n.min_hist, k.min_hist);
      n.max_hist = std::max(n.max_hist, k.max_hist);
      n.min_pres = std::min(n.min_pres, k.min_pres);
      n.max_pres = std::max(n.max_pres, k.max_pres);
    }
  }

  // The first `count` entries of t into left, the rest into right.
  void Split(int t, int count, int& left, int& right) {
    if (t < 0) {
      left = right = -1;
      return;
    }
    if (Size(N(t).left) < count) {
      int l = -1, r = -1;
      Split(N(t).right, count - Size(N(t).left) - 1, l, r);
      N(t).right = l;
      Update(t);
      left = t;
      right = r;
    } else {
      int l = -1, r = -1;
      Split(N(t).left, count, l, r);
      N(t).left = r;
      Update(t);
      left = l;
      right = t;
    }
  }

  int Merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (N(a).priority > N(b).priority) {
      N(a).right = Merge(N(a).right, b);
      Update(a);
      return a;
    }
    N(b).left = Merge(a, N(b).left);
    Update(b);
    return b;
  }

  std::vector<Node> nodes_;
  int root_ = -1;
  bool descend_;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

// A part of both files compared in one table: older [h0, h1), newer [p0, p1).
struct Segment {
  size_t h0, h1, p0, p1;
  size_t rows() const { return h1 - h0; }
  size_t cols() const { return p1 - p0; }
};

// Bytes one table takes: a bit per cell, two rolling rows and, with the debug
// dump, every subsequence length.
double TableBytes(const Segment& s, bool dump) {
  const double r = static_cast<double>(s.rows()), c = static_cast<double>(s.cols());
  if (r < 1 || c < 1) return 0.0;
  double bytes = r * std::ceil(c / 64.0) * 8.0 + 2.0 * (c + 1.0) * 4.0;
  if (dump) bytes += (r + 1.0) * (c + 1.0) * 4.0;
  return bytes;
}

// Equality classes of the lines of both files: two lines are equal when their
// type letters are equal and their fingerprints are equal as doubles.
void ClassifyLines(const std::vector<DiffData>& a, const std::vector<DiffData>& b,
                   std::vector<int32_t>& ida, std::vector<int32_t>& idb) {
  struct Key {
    uint64_t bits;
    char type;
    bool operator==(const Key& o) const { return bits == o.bits && type == o.type; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = k.bits ^ (static_cast<uint64_t>(static_cast<unsigned char>(k.type)) << 56);
      h ^= h >> 33;
      h *= 0xff51afd7ed558ccdull;
      h ^= h >> 33;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<Key, int32_t, KeyHash> ids;
  ids.reserve(a.size() + b.size());
  int32_t next = 0;
  auto id = [&](const DiffData& d) -> int32_t {
    if (std::isnan(d.code)) return next++;       // equal to nothing
    double code = d.code == 0.0 ? 0.0 : d.code;  // -0.0 equals 0.0
    uint64_t bits;
    memcpy(&bits, &code, sizeof bits);
    auto it = ids.try_emplace(Key{bits, d.type}, next).first;
    if (it->second == next) next++;
    return it->second;
  };
  ida.resize(a.size());
  idb.resize(b.size());
  for (size_t k = 0; k < a.size(); k++) ida[k] = id(a[k]);
  for (size_t k = 0; k < b.size(); k++) idb[k] = id(b[k]);
}

// A letter fit to stand in a report line.
std::string ShownType(char type, GlobalData* G) {
  unsigned char c = static_cast<unsigned char>(type);
  char shown = c > 32 && c < 127 ? type : '?';
  return ShownText(std::string(1, shown), G);
}

class Comparison {
 public:
  Comparison(const char* name, const std::vector<DiffData>& older,
             const std::vector<DiffData>& newer, GlobalData* G)
      : name_(name ? name : ""),
        a_(older),
        b_(newer),
        g_(G),
        details_(G->set->sort_descend_flag != 0),
        show_(G->set->show_diff_details_flag != 0),
        debug_(G->set->diffdebug_flag != 0) {}

  int Run();

 private:
  void Outcome(char diff, char type, uint32_t hist, uint32_t pres) {
    diffMetric(diff, type, g_);
    if (show_) details_.Insert(DetailList::Entry{hist, pres, diff, type});
  }
  static uint32_t LineOf(const DiffData& d) { return static_cast<uint32_t>(d.line); }

  void DebugBounds(const Segment& s) const;
  void Table(const Segment& s);
  void OneSide(const Segment& s);
  void Dump(const std::vector<uint32_t>& full, size_t rows, size_t cols) const;
  void Refuse(double bytes);
  void Heading() const;
  void Listing() const;

  const char* name_;
  const std::vector<DiffData>& a_;
  const std::vector<DiffData>& b_;
  GlobalData* g_;
  std::vector<int32_t> ida_, idb_;
  DetailList details_;
  bool show_;
  bool debug_;
};

void Comparison::DebugBounds(const Segment& s) const {
  fprintf(gTVKOUT, "**** hstart: %d\n**** hstop: %d\n**** pstart: %d\n**** pstop: %d\n",
          static_cast<int>(s.h0), static_cast<int>(s.h1), static_cast<int>(s.p0),
          static_cast<int>(s.p1));
}

// Fills the table of one segment (lcsDiffData) and walks it (lcsSequence).
void Comparison::Table(const Segment& s) {
  const size_t r = s.rows(), c = s.cols();
  const int32_t* A = ida_.data() + s.h0;
  const int32_t* B = idb_.data() + s.p0;
  const DiffData* a = a_.data() + s.h0;
  const DiffData* b = b_.data() + s.p0;
  const size_t words = (c + 63) / 64;  // of one row
  std::vector<uint64_t> less;          // bit (i, j): cell(i + 1, j) < cell(i, j + 1)
  if (r > 0 && c > 0) {
    SysNeedMemory();
    less.assign(r * words, 0);
    std::vector<uint32_t> below(c + 1, 0), here(c + 1, 0), full;
    if (debug_) full.assign((r + 1) * (c + 1), 0);
    for (size_t i = r; i-- > 0;) {
      uint64_t* row = less.data() + i * words;
      const int32_t ai = A[i];
      here[c] = 0;
      for (size_t j = c; j-- > 0;) {
        const uint32_t down = below[j], right = here[j + 1];
        here[j] = ai == B[j] ? below[j + 1] + 1 : (down > right ? down : right);
        row[j >> 6] |= static_cast<uint64_t>(down < right) << (j & 63);
      }
      if (debug_)
        std::copy(here.begin(), here.end(), full.begin() + static_cast<ptrdiff_t>(i * (c + 1)));
      below.swap(here);
    }
    if (debug_) Dump(full, r + 1, c + 1);
  }
  size_t i = 0, j = 0;
  while (i < r && j < c) {
    if (A[i] == B[j]) {
      Outcome('=', a[i].type, LineOf(a[i]), LineOf(b[j]));
      i++;
      j++;
    } else if (less[i * words + (j >> 6)] >> (j & 63) & 1) {
      Outcome('+', b[j].type, LineOf(a[i]), LineOf(b[j]));
      j++;
    } else {
      Outcome('-', a[i].type, LineOf(a[i]), LineOf(b[j]));
      i++;
    }
  }
  OneSide(Segment{s.h0 + i, s.h1, s.p0 + j, s.p1});
}

// Every line of a segment with one empty side (or the lines a walk left
// over): the older ones removed, the newer ones added, in order.
void Comparison::OneSide(const Segment& s) {
  for (size_t i = s.h0; i < s.h1; i++) Outcome('-', a_[i].type, LineOf(a_[i]), 0);
  for (size_t j = s.p0; j < s.p1; j++) Outcome('+', b_[j].type, 0, LineOf(b_[j]));
}

void Comparison::Dump(const std::vector<uint32_t>& full, size_t rows, size_t cols) const {
  fprintf(gTVKOUT, "\nshow_d2IA %d,%d\n    ", static_cast<int>(rows), static_cast<int>(cols));
  for (size_t j = 0; j < cols; j++) fprintf(gTVKOUT, "%-6d ", static_cast<int>(j));
  fputs("\n    ", gTVKOUT);
  for (size_t j = 0; j < cols; j++) fputs("-------", gTVKOUT);
  fputs("\n", gTVKOUT);
  for (size_t i = 0; i < rows; i++) {
    fprintf(gTVKOUT, "%-2d| ", static_cast<int>(i));
    for (size_t j = 0; j < cols; j++)
      fprintf(gTVKOUT, "%-6d ", static_cast<int>(full[i * cols + j]));
    fputs("\n", gTVKOUT);
  }
}

// A table too large to hold: the pair's lines count as removed and added.
void Comparison::Refuse(double bytes) {
  fprintf(
      gTVKOUT,
      "\n  Error: Memory Allocation LCS Array\n         File - %s\n         Size - %.0f bytes\n",
      ShownText(name_, g_).c_str(), bytes);
  memset(g_->run->lcs_counts, 0, sizeof g_->run->lcs_counts);
  details_.Clear();
  OneSide(Segment{0, a_.size(), 0, b_.size()});
}

void Comparison::Heading() const {
  switch (PickForm(g_, "HCT")) {
    case Form::Html:
      fprintf(gTVKOUT, "  <b>File:<font color=\"%s\"> %s</font></b>\n",
              HTML_esc(g_->set->html_file_name_color, true).c_str(), HTML_esc(name_).c_str());
      fprintf(
          gTVKOUT,
          "  <b><font color=\"%s\">Older     </font>                  <font color=\"%s\">Newer  "
          "</font></b>\n",
          HTML_esc(g_->set->html_old_file_color, true).c_str(),
          HTML_esc(g_->set->html_new_file_color, true).c_str());
      fprintf(gTVKOUT, "  %s\n", kDiffRule);
      fputs("  <b>Line Number    Diff  Type   Line Number</b>\n", gTVKOUT);
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "%s\nOlder, , ,Newer\nLine Number,Diff,Type,Line Number\n",
              CsvField(std::string("File: ") + name_).c_str());
      break;
    default:
      fprintf(gTVKOUT,
              "  File: %s\n  Older                       Newer\n"
              "  ----------------------------------------\n"
              "  Line Number    Diff  Type   Line Number\n",
              ShownText(name_, g_).c_str());
      break;
  }
}

void Comparison::Listing() const {
  details_.ForEach([this](const DetailList::Entry& e) {
    ShowDiffLine(e.hist_line, e.diff, e.type, e.pres_line, g_);
  });
  const bool changed = LcsCount(g_, kLcsL, kLcsAdded) || LcsCount(g_, kLcsN, kLcsAdded) ||
                       LcsCount(g_, kLcsG, kLcsAdded) || LcsCount(g_, kLcsC, kLcsAdded) ||
                       LcsCount(g_, kLcsB, kLcsAdded) || LcsCount(g_, kLcsL, kLcsRemoved) ||
                       LcsCount(g_, kLcsN, kLcsRemoved) || LcsCount(g_, kLcsG, kLcsRemoved) ||
                       LcsCount(g_, kLcsC, kLcsRemoved) || LcsCount(g_, kLcsB, kLcsRemoved);
  if (!changed && !g_->set->show_equal_lines) {
    if (g_->set->html_flag) {
      fprintf(gTVKOUT, "       <b>*** <font color=\"%s\">File is Equivalent</font> ***</b>\n",
              HTML_esc(g_->set->html_equal_code_color, true).c_str());
    } else {
      fputs("       *** File is Equivalent ***\n", gTVKOUT);
    }
  }
  fprintf(gTVKOUT, "  %s\n\n", kDiffRule);
}

int Comparison::Run() {
  memset(g_->run->lcs_counts, 0, sizeof g_->run->lcs_counts);
  if (show_) Heading();
  const size_t n_old = a_.size(), n_new = b_.size();
  if (debug_) {
    fprintf(gTVKOUT, "**** Hlist count %d\n**** Plist count %d\n", static_cast<int>(n_old),
            static_cast<int>(n_new));
  }

  // The tables: one over all lines, or segments of S lines cut from the end
  // of both files and a remainder over their first lines.
  const size_t S = g_->set->max_lcs_lines > 0 ? static_cast<size_t>(g_->set->max_lcs_lines) : 0;
  const size_t k_old = S > 0 ? n_old / S : 0;
  const size_t k_new = S > 0 ? n_new / S : 0;
  std::vector<Segment> tables;
  Segment rest{0, 0, 0, 0};
  const bool single = k_old < 1 || k_new < 1;
  if (single) {
    tables.push_back(Segment{0, n_old, 0, n_new});
  } else {
    const size_t k = k_old < k_new ? k_old : k_new;
    for (size_t s = 0; s < k; s++) {
      tables.push_back(
          Segment{n_old - (s + 1) * S, n_old - s * S, n_new - (s + 1) * S, n_new - s * S});
    }
    rest = Segment{0, n_old - k * S, 0, n_new - k * S};
  }
  std::vector<Segment> all = tables;
  if (rest.rows() > 0 && rest.cols() > 0) all.push_back(rest);
  for (const Segment& s : all) {
    const double bytes = TableBytes(s, debug_);
    if (bytes > static_cast<double>(g_->set->lcs_memory_cap) ||
        bytes > static_cast<double>(PTRDIFF_MAX)) {
      Refuse(bytes);
      if (show_) Listing();
      return 0;
    }
  }

  ClassifyLines(a_, b_, ida_, idb_);
  const Segment* current = nullptr;
  try {
    if (single && debug_) fputs("**** No Increments \n", gTVKOUT);
    for (size_t s = 0; s < tables.size(); s++) {
      current = &tables[s];
      if (!single && debug_) {
        fprintf(gTVKOUT, "**** Segment: %d\n", static_cast<int>(s));
        DebugBounds(tables[s]);
      }
      Table(tables[s]);
    }
    if (!single) {
      current = &rest;
      if (debug_) {
        fputs("**** Remainder\n", gTVKOUT);
        DebugBounds(rest);
      }
      if (rest.rows() > 0 && rest.cols() > 0) {
        Table(rest);
      } else {
        OneSide(rest);
      }
    }
  } catch (const std::bad_alloc&) {
    NoteMemoryFailure();
    Refuse(current ? TableBytes(*current, debug_) : 0.0);
    if (show_) Listing();
    return 0;
  }
  if (debug_) {
    const int64_t* n = g_->run->lcs_counts;
    fprintf(gTVKOUT,
            "\nMod L%d N%d G%d C%d B%d\nEq  L%d N%d G%d C%d B%d\nRm  L%d N%d G%d C%d B%d\n",
            I32(n[0]), I32(n[3]), I32(n[6]), I32(n[9]), I32(n[12]), I32(n[1]), I32(n[4]), I32(n[7]),
            I32(n[10]), I32(n[13]), I32(n[2]), I32(n[5]), I32(n[8]), I32(n[11]), I32(n[14]));
  }
  if (show_) Listing();
  return 1;
}

}  // namespace

void diffMetric(char outcome, char type, GlobalData* G) {
  int o;
  switch (outcome) {
    case '+':
      o = kLcsAdded;
      break;
    case '=':
      o = kLcsEqual;
      break;
    case '-':
      o = kLcsRemoved;
      break;
    default:
      return;
  }
  int row;
  bool comment = false;
  switch (type) {
    case 'L':
      row = kLcsL;
      break;
    case 'N':
      row = kLcsN;
      break;
    case 'G':
      row = kLcsG;
      break;
    case 'C':
      row = kLcsC;
      break;
    case 'B':
      row = kLcsB;
      break;
    case 'l':
      row = kLcsL;
      comment = true;
      break;
    case 'n':
      row = kLcsN;
      comment = true;
      break;
    case 'g':
      row = kLcsG;
      comment = true;
      break;
    default:
      return;
  }
  G->run->lcs_counts[3 * row + o] += 1;
  if (comment) G->run->lcs_counts[3 * kLcsC + o] += 1;
}

void ShowDiffLine(uint32_t hist_line, char outcome, char type, uint32_t pres_line, GlobalData* G) {
  const char* colour = nullptr;
  int on = 0;
  switch (outcome) {
    case '-':
      on = G->set->show_removed_lines;
      colour = G->set->html_removed_code_color.c_str();
      break;
    case '+':
      on = G->set->show_added_lines;
      colour = G->set->html_modified_code_color.c_str();
      break;
    case '=':
      on = G->set->show_equal_lines;
      colour = G->set->html_equal_code_color.c_str();
      break;
    default:
      return;
  }
  if (!on) return;
  const std::string t = ShownType(type, G);
  const int h = static_cast<int>(hist_line), p = static_cast<int>(pres_line);
  const Form form = PickForm(G, "HCT");
  // The CSV form is the text form without its layout blanks.
  const char* const kText[3] = {"  %11d     %c     %s     %-11s\n",
                                "  %11s     %c     %s     %-11d\n",
                                "  %11d     %c     %s     %-11d\n"};
  const char* const kCsv[3] = {"%11d,%c,%s,%-11s\n", "%11s,%c,%s,%-11d\n", "%11d,%c,%s,%-11d\n"};
  const char* const* fmt = form == Form::Csv ? kCsv : kText;
  if (form == Form::Html)
    fprintf(gTVKOUT, "<b><font color=\"%s\">", HTML_esc(colour, true).c_str());
  switch (outcome) {
    case '-':
      fprintf(gTVKOUT, fmt[0], h, outcome, t.c_str(), "");
      break;
    case '+':
      fprintf(gTVKOUT, fmt[1], "", outcome, t.c_str(), p);
      break;
    default:
      fprintf(gTVKOUT, fmt[2], h, outcome, t.c_str(), p);
      break;
  }
  if (form == Form::Html) fputs("</font></b>", gTVKOUT);
}

int CompareCodeLCS(const char* name, const std::vector<DiffData>& older,
                   const std::vector<DiffData>& newer, GlobalData* G) {
  Comparison c(name, older, newer, G);
  return c.Run();
}
