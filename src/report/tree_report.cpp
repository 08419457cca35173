// Inheritance tree report: the forest as an indented tree with each class's
// depth, direct children and direct bases, the totals, and the classes whose
// bases were never found. The walk also raises notices 40 and 41, also when
// the report writes nothing (-Tp).
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// A usable name is one that exists, is not empty and does not start with a blank. The tests run
// left to right, so the name is read after both pointers are known to be set.
bool Skipped(const TreeData* t) {
  return !t || !t->name || t->name[0] == '\0' || t->name[0] == ' ';
}

// A leaf may have no child list at all, so a null list counts as zero and the line writers can
// print C0 without a test of their own.
int32_t ChildCount(const TreeData* t) { return t->children ? t->children->count : 0; }

// Writes n copies of a character (the indent of a deep class costs one
// write per 256 characters).
void Repeat(char c, int64_t n) {
  char chunk[256];
  memset(chunk, c, sizeof chunk);
  while (n > 0) {
    // The last write may be a short one: n = 600 gives writes of 256, 256 and 88. The comparison
    // is made in 64 bits and n is narrowed only once it is known to fit the chunk. A zero or
    // negative n writes nothing.
    const size_t k = n < static_cast<int64_t>(sizeof chunk) ? static_cast<size_t>(n) : sizeof chunk;
    fwrite(chunk, 1, k, gTVKOUT);
    n -= static_cast<int64_t>(k);
  }
}

// Writes the line of a node at depth 0. It carries no P figure, unlike DerivedLine, and it is set
// off by a line break before the name in the HTML, CSV and text forms.
void RootLine(const TreeData* t, Form form, GlobalData* G) {
  FILE* out = gTVKOUT;
  const int32_t c = ChildCount(t);
  switch (form) {
    case Form::Html:
      fprintf(out, "\n  <b>+ <font color=\"%s\">%s</font></b>",
              HTML_esc(G->set->html_inheritance_color, true).c_str(), HTML_esc(t->name).c_str());
      fprintf(out, " [<span><font color=\"%s\">D%d</font></span>",
              HTML_esc(G->set->html_inheritance_depth_color, true).c_str(), t->depth);
      fprintf(out, ".<span><font color=\"%s\">C",
              HTML_esc(G->set->html_inheritance_child_color, true).c_str());
      fprintf(out, "%d</font></span>]<br />", c);
      break;
    case Form::Xml:
      fprintf(out, "<class>\n<name>%s</name>\n<depth>%d</depth>\n<children>%d</children>\n</class>\n",
              xml_encode(t->name).c_str(), t->depth, c);
      break;
    case Form::Csv:
      // The marker is joined to the name before CsvField sees it, so whatever quoting is applied
      // covers the whole cell.
      fprintf(out, "\n%s,[D%d.C%d]\n", CsvField(std::string("'+ ") + t->name).c_str(), t->depth, c);
      break;
    case Form::Text:
      fprintf(out, "\n  + %s [D%d.C%d]\n", t->name, t->depth, c);
      break;
  }
}

void DerivedLine(const TreeData* t, Form form, GlobalData* G) {
  FILE* out = gTVKOUT;
  const int32_t c = ChildCount(t);
  // A negative depth is drawn without indent, while the D figure still prints the value as stored.
  const int indent = t->depth > 0 ? t->depth : 0;
  switch (form) {
    case Form::Html:
      // Two blanks for the margin and two for each level, so depth 3 starts at column 8. The
      // widening comes before the multiplication, which keeps a very large depth from overflowing
      // an int.
      Repeat(' ', 2 + 2 * static_cast<int64_t>(indent));
      fprintf(out, "<b>-</b> %s", HTML_esc(t->name).c_str());
      fprintf(out, " [<font color=\"%s\">D%d</font>",
              HTML_esc(G->set->html_inheritance_depth_color, true).c_str(), t->depth);
      fprintf(out, ".<font color=\"%s\">C", HTML_esc(G->set->html_inheritance_child_color, true).c_str());
      fprintf(out, "%d</font>.P%d]<br />", c, t->parents);
      break;
    case Form::Xml:
      // The XML elements are written flat, one after the other. A reader has to rebuild the tree
      // from the depth values and the order of the elements.
      fprintf(out,
              "<class>\n<name>%s</name>\n<depth>%d</depth>\n<children>%d</children>\n"
              "<parent>%d</parent>\n</class>\n",
              xml_encode(t->name).c_str(), t->depth, c, t->parents);
      break;
    case Form::Csv:
      // In CSV the indent is made of empty columns: a class at depth 2 starts with two commas,
      // which puts its name in the third column.
      Repeat(',', indent);
      fprintf(out, "%s,[D%d.C%d.P%d]\n", CsvField(std::string("- ") + t->name).c_str(), t->depth, c,
              t->parents);
      break;
    case Form::Text:
      Repeat(' ', 2 + 2 * static_cast<int64_t>(indent));
      fprintf(out, "- %s [D%d.C%d.P%d]\n", t->name, t->depth, c, t->parents);
      break;
  }
}

// The figures, the line (unless -Tp) and the notices of one node.
void ShowOneNode(const TreeData* t, GlobalData* G) {
  // The maxima and sums are taken before the output switch is looked at, so the totals and the
  // notices do not depend on whether lines are written.
  auto& f = G->run->tree_figures;
  if (t->depth > f.max_depth) f.max_depth = t->depth;
  f.depth_sum += t->depth;
  if (t->children) {
    if (t->children->count > f.max_children) f.max_children = t->children->count;
    f.children_sum += t->children->count;
  }
  if (!G->set->totals_profile_flag) {
    const Form form = PickForm(G, "HXCT");
    // The depth stored in the node chooses the layout, not the node's place in the walk.
    if (t->depth == 0) {
      RootLine(t, form, G);
    } else {
      DerivedLine(t, form, G);
    }
  }
  // The notices get an empty file name instead of a null pointer when the node has none.
  const char* file = t->file ? t->file : "";
  // Both limits are inclusive: with a limit of 4, depth 4 passes and depth 5 raises the notice.
  if (t->depth > G->set->max_inheritance_depth) EmitInheritanceDepthNotice(file, t->line, G);
  if (t->children && t->children->count > G->set->max_derived_children) {
    EmitNumberOfChildrenNotice(file, t->line, G);
  }
}

// The font and b elements closed here are not opened in this function, so they have to match what
// SectionTitleOpen writes.
void Title(const char* text, const GlobalData* G) {
  SectionTitleOpen(G);
  Center(text);
  fputs("</font></b>", gTVKOUT);
}

// Works in two steps: the heading in the form's own layout, then the legend that explains D, C and
// P. HTML and text share one legend, which is why the second switch asks for XML and CSV and
// leaves the rest to its default.
void TreeTitle(GlobalData* G) {
  switch (PickForm(G, "CXHT")) {
    case Form::Csv:
      fputs("\nClass Inheritance Tree\n", gTVKOUT);
      break;
    case Form::Xml:
      // The report element stays open until the end of ReportInheritanceTree, which closes it
      // after the totals and the lost children.
      fputs("<report>\n<name>Class Inheritance Tree</name>\n", gTVKOUT);
      break;
    case Form::Html:
      fputs("\n", gTVKOUT);
      WriteRule('-');
      Title("~~ Class Inheritance Tree ~~", G);
      break;
    case Form::Text:
      fputs("\n", gTVKOUT);
      WriteRule('-');
      Center("~~ Class Inheritance Tree ~~");
      break;
  }
  switch (PickForm(G, "XC")) {
    case Form::Xml:
      fputs("<legend>\n<depth>Depth where base class = 0</depth>\n"
            "<children>Number of direct child classes</children>\n"
            "<parents>Number of direct parents, Multiple inheritance &gt; 1</parents>\n"
            "</legend>\n",
            gTVKOUT);
      break;
    case Form::Csv:
      fputs("\nD - Depth where base class depth = 0\nC - Number of direct child classes\n"
            "P - Number of direct parents, Multiple Inheritance > 1\n",
            gTVKOUT);
      break;
    default:
      fputs("\n  D - Depth where base class depth = 0\n  C - Number of direct child classes\n"
            "  P - Number of direct parents, Multiple Inheritance > 1\n",
            gTVKOUT);
      break;
  }
}

// Expects finished figures: the walk supplies the maxima and the sums, UniqueClassesInTree the
// three class counts. Calling it earlier would print zeros from the reset.
void TreeTotals(GlobalData* G) {
  const auto& f = G->run->tree_figures;
  const int32_t classes = I32(f.classes), base = I32(f.base_classes), derived = I32(f.derived_classes);
  // Each quotient is guarded against a zero divisor and then shows as 0.00. With 6 derived and 4
  // base classes the ratio prints as 1.50.
  const double ratio = base > 0 ? static_cast<double>(derived) / base : 0.0;
  const double avg_depth = classes > 0 ? static_cast<double>(I32(f.depth_sum)) / classes : 0.0;
  const double avg_children = classes > 0 ? static_cast<double>(I32(f.children_sum)) / classes : 0.0;
  const int32_t max_depth = I32(f.max_depth), max_children = I32(f.max_children);
  // The same figures in every form, in this order.
  const char* format = nullptr;
  // One fprintf serves the four formats, so each must hold the same conversions: three integers, a
  // real, an integer, a real, an integer, a real. A new figure has to go into every format and
  // into the argument list at the same position.
  switch (PickForm(G, "HXCT")) {
    case Form::Html:
      format =
          "\n  <b>Total Classes        :</b> %d\n  <b>Total Base Classes   :</b> %d\n"
          "  <b>Total Derived Classes:</b> %d\n  <b>Derived/Based Ratio  :</b> %-6.2f\n\n"
          "  <b>Maximum Depth of Inheritance:</b> %d\n"
          "  <b>Average Depth of Inheritance:</b> %-6.2f\n\n"
          "  <b>Maximum Number of Direct Child Classes:</b> %d\n"
          "  <b>Average Number of Direct Child Classes:</b> %-6.2f\n";
      break;
    case Form::Xml:
      format =
          "<totals>\n<classes>%d</classes>\n<base_classes>%d</base_classes>\n"
          "<derived_classes>%d</derived_classes>\n"
          "<derived_to_base_ratio>%.2f</derived_to_base_ratio>\n"
          "<max_depth_inheritance_tree>%d</max_depth_inheritance_tree>\n"
          "<avg_depth_inheritance_tree>%.2f</avg_depth_inheritance_tree>\n"
          "<max_number_direct_children>%d</max_number_direct_children>\n"
          "<avg_number_direct_children>%.2f</avg_number_direct_children>\n</totals>\n";
      break;
    case Form::Csv:
      format =
          "\nTotal Classes,%d\nTotal Base Classes,%d\nTotal Derived Classes,%d\n"
          "Derived/Based Ratio,%-6.2f\nMaximum Depth of Inheritance,%d\n"
          "Average Depth of Inheritance,%-6.2f\nMaximum Number of Direct Child Classes,%d\n"
          "Average Number of Direct Child Classes,%-6.2f\n";
      break;
    case Form::Text:
      format =
          "\n  Total Classes        : %d\n  Total Base Classes   : %d\n"
          "  Total Derived Classes: %d\n  Derived/Based Ratio  : %-6.2f\n\n"
          "  Maximum Depth of Inheritance: %d\n  Average Depth of Inheritance: %-6.2f\n\n"
          "  Maximum Number of Direct Child Classes: %d\n"
          "  Average Number of Direct Child Classes: %-6.2f\n";
      break;
  }
  fprintf(gTVKOUT, format, classes, base, derived, ratio, max_depth, avg_depth, max_children,
          avg_children);
}

void LostChildren(GlobalData* G) {
  fputs("\n", gTVKOUT);
  WriteRule('-');
  const char* title = "~~ Parents Not Found - Inheritance Tree ~~";
  switch (PickForm(G, "HXC")) {
    case Form::Html:
      Title(title, G);
      fputs("\n", gTVKOUT);
      break;
    case Form::Xml:
      fputs("<parents_not_found_tree>\n", gTVKOUT);
      break;
    case Form::Text:
      Center(title);
      fputs("\n", gTVKOUT);
      break;
    case Form::Csv:
      fputs("Parents Not Found - Inheritance Tree\n", gTVKOUT);
      break;
  }
  // Entries are shown in list order. The list and its nodes are read and left as they are.
  for (const LlistNode* n = G->run->lost_child_list.head; n; n = n->next) {
    LostChildNodeShow(static_cast<const TreeData*>(n->data), G);
  }
  if (PickForm(G, "X") == Form::Xml) fputs("</parents_not_found_tree>\n", gTVKOUT);
}

}  // namespace

void TreeNodeShow(const TreeData* node, GlobalData* G) {
  // A node without a usable name is passed over with its whole subtree.
  if (Skipped(node)) return;
  // The node is shown before the walk because WalkTree is handed its child list and so does not
  // visit the node itself.
  ShowOneNode(node, G);
  WalkTree(node->children, [G](const TreeData* t) {
    // Applies the rule for the top node inside the walk as well, so a bad name further down also
    // hides what hangs below it.
    if (Skipped(t)) return TreeWalk::kSkipChildren;
    ShowOneNode(t, G);
    return TreeWalk::kDescend;
  });
}

// A missing name or parent is printed as empty text, so the half that is known still appears. The
// name filter of the tree does not apply here; a null node is the one case that writes nothing.
void LostChildNodeShow(const TreeData* node, GlobalData* G) {
  if (!node) return;
  const char* name = node->name ? node->name : "";
  const char* parent = node->parent ? node->parent : "";
  switch (PickForm(G, "HXCT")) {
    case Form::Html:
      fprintf(gTVKOUT, "  <b>Lost Child Node</b>: %s  Parent: %s\n", HTML_esc(name).c_str(),
              HTML_esc(parent).c_str());
      break;
    case Form::Xml:
      fprintf(gTVKOUT, "<lost_child_node>\n<name>%s</name>\n", xml_encode(name).c_str());
      fprintf(gTVKOUT, "<parent>%s</parent>\n</lost_child_node>\n", xml_encode(parent).c_str());
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "Lost Child Node,%s,parent,%s\n", CsvField(name).c_str(),
              CsvField(parent).c_str());
      break;
    case Form::Text:
      fprintf(gTVKOUT, "  Lost Child Node: %s  Parent: %s\n", name, parent);
      break;
  }
}

// Returns 1 when the name was new and 0 for a duplicate, a null node or a node without a name, so
// a caller can count distinct names by adding up the results.
int LlistAddUnique(UniqueNames& names, const TreeData* node) {
  if (!node || !node->name) return 0;
  return names.insert(node->name).second ? 1 : 0;
}

// Collects names from every level below the list, not just the direct children. It descends below
// a nameless node too, since the walk goes on whatever LlistAddUnique returned.
void AddSubTreesUnique(const Llist* children, UniqueNames& names) {
  WalkTree(children, [&names](const TreeData* t) {
    LlistAddUnique(names, t);
    return TreeWalk::kDescend;
  });
}

// Counts names, not nodes, so a class reached through several bases counts once. Take root A with
// children B and C, and root B with child D: the first pass finds B, C and D, so derived is 3; the
// second adds A alone, so classes is 4 and base 1. A root that also appears below another class
// counts as derived.
void UniqueClassesInTree(const Llist* tree, int64_t* base_classes, int64_t* derived_classes,
                         int64_t* classes) {
  UniqueNames names;
  for (const LlistNode* n = tree->head; n; n = n->next) {
    const auto* t = static_cast<const TreeData*>(n->data);
    if (t && t->children) AddSubTreesUnique(t->children, names);
  }
  // The size has to be read between the two passes; after the second one the set holds the roots
  // as well.
  const int64_t derived = static_cast<int64_t>(names.size());
  for (const LlistNode* n = tree->head; n; n = n->next) {
    LlistAddUnique(names, static_cast<const TreeData*>(n->data));
  }
  *classes = static_cast<int64_t>(names.size());
  *derived_classes = derived;
  *base_classes = *classes - derived;
}

void ReportInheritanceTree(GlobalData* G) {
  // With no classes or no trees nothing is written, not even the title, and the figures of the run
  // keep their former values.
  if (G->run->class_list.count <= 0 || G->run->tree_list.count <= 0) return;
  // Starts from zero, because ShowOneNode adds to these figures and a second report in one run
  // would otherwise include the first.
  G->run->tree_figures = {};
  const bool silent = G->set->totals_profile_flag != 0;
  const bool xml = PickForm(G, "X") == Form::Xml;
  if (!silent) TreeTitle(G);
  if (!silent && xml) fputs("<inheritance_tree>\n", gTVKOUT);
  for (const LlistNode* n = G->run->tree_list.head; n; n = n->next) {
    TreeNodeShow(static_cast<const TreeData*>(n->data), G);
  }
  if (!silent && xml) fputs("</inheritance_tree>\n", gTVKOUT);
  auto& f = G->run->tree_figures;
  // The counts come from a separate pass over the same trees and must be set before TreeTotals
  // divides by them.
  UniqueClassesInTree(&G->run->tree_list, &f.base_classes, &f.derived_classes, &f.classes);
  // By now the figures are complete and the notices raised, so a silent run differs from a normal
  // one in its output alone.
  if (silent) return;
  TreeTotals(G);
  if (G->run->lost_child_list.count > 0) LostChildren(G);
  if (xml) fputs("</report>\n", gTVKOUT);
}
