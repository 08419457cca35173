// Directory summary: one record per directory line of the list file, the
// figures of every analysed file summed into the first record whose path is a
// prefix of the file's directory, and the report of those sums.
#include <cstring>
#include <string>

#include "core/core.h"
#include "report/report.h"

namespace {

// Adds a figure to a 32-bit sum without relying on signed overflow.
void AddTo(int32_t& sum, int32_t v) { sum = static_cast<int32_t>(static_cast<int64_t>(sum) + v); }

}  // namespace

// Takes the finished figures of one file; every successful call counts as one file, so a second
// call for the same path would add its figures and its file count again.
void Add_File2DirMetrics(const char* path, int32_t loc, int32_t eloc, int32_t lloc,
                         int32_t comments, int32_t lines, GlobalData* G) {
  // An empty list means there are no directory records to add to, so the call does nothing.
  if (!path || !G->run->dir_metrics_list.head) return;
  std::string dir(path);
  size_t slash = dir.rfind('/');
  // Cuts at the last slash: "src/a/b.c" becomes "src/a". A path without a slash is searched for
  // whole.
  if (slash != std::string::npos) dir.resize(slash);
  NodeData key{};
  // The key only borrows the string's buffer, so dir must stay alive and unchanged until the
  // search returns.
  key.name = dir.data();
  // List order decides between nested directories: with "src" ahead of "src/a", a file in "src/a"
  // is added to "src".
  LlistNode* node = LlistSearch(&G->run->dir_metrics_list, &key, IsInName_NodeType);
  if (!node) return;
  auto* rec = static_cast<NodeData*>(node->data);
  AddTo(rec->loc, loc);
  AddTo(rec->eloc, eloc);
  AddTo(rec->lloc, lloc);
  AddTo(rec->comments, comments);
  AddTo(rec->lines, lines);
  // In these records params holds the number of files added; ShowTotalDirSummary prints it as the
  // file count.
  rec->params += 1;
}

void ShowTotalDirSummary(GlobalData* G) {
  if (!G->run->dir_metrics_list.head) return;
  const char* title = "~~ Project Directory Summary ~~";
  if (G->set->report_flag) {
    // The rule belongs to the text and HTML forms only, and is left out in function mode when
    // there are neither functions nor notices.
    if (!G->set->xml_flag && !G->set->csv_flag &&
        !(G->set->function_flag && G->function_begin_count == 0 && G->notice_total == 0)) {
      WriteRule('-');
    }
    switch (PickForm(G, "HCXT")) {
      case Form::Html:
        SectionTitleOpen(G);
        Center(title);
        fputs("</font></b>\n", gTVKOUT);
        break;
      case Form::Csv:
        break;
      case Form::Xml:
        fputs("<project_directory_summary>\n", gTVKOUT);
        break;
      case Form::Text:
        Center(title);
        fputs("\n", gTVKOUT);
        break;
    }
  }
  for (LlistNode* n = G->run->dir_metrics_list.head; n; n = n->next) {
    const auto* rec = static_cast<const NodeData*>(n->data);
    const int files = static_cast<int>(rec->params);
    switch (PickForm(G, "CXHT")) {
      case Form::Csv:
        fprintf(gTVKOUT, "Files,%d,%s\n", files, CsvField(rec->name).c_str());
        break;
      case Form::Xml:
        fprintf(gTVKOUT, "<directory>\n<name>%s</name>\n<file_count>%d</file_count>\n",
                xml_encode(rec->name).c_str(), files);
        break;
      case Form::Html:
        fprintf(gTVKOUT, "  <b>Files</b> %d - %s\n", files, HTML_esc(rec->name).c_str());
        break;
      case Form::Text:
        fprintf(gTVKOUT, "  Files %d - %s\n", files, rec->name);
        break;
    }
    LOCLine(rec->loc, rec->eloc, rec->lloc, rec->comments, rec->lines, G);
    if (G->set->xml_flag) fputs("</directory>\n", gTVKOUT);
    // Puts a blank line between records but not after the last one.
    if (!G->set->xml_flag && n->next) fputs("\n", gTVKOUT);
  }
  if (G->set->xml_flag) fputs("</project_directory_summary>\n", gTVKOUT);
}
