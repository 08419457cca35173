// The sort banner: by what the rows of a summary are sorted.
#include "core/core.h"
#include "report/report.h"

namespace {

// Key names by sort key; 0 and any key without a name sort nothing.
const char* SortKeyName(int key) {
  // The position in the table is the sort key, so a new name has to stand at the index of its key.
  // Slot 0 holds null, which gives key 0 the same result as a key outside the table.
  static const char* const kNames[] = {nullptr,      "Name",           "LOC",
                                       "eLOC",       "lLOC",           "Cylcomatic Complexity",
                                       "Work State", "Function Count", "Quality Notice Count",
                                       "File Date",  "File Size"};
  // The bound follows the table: with its 11 entries, keys 1 to 10 pass and 11 or -1 gives null.
  if (key < 1 || key >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return nullptr;
  return kNames[key];
}

}  // namespace

void ShowSortMethod(GlobalData* G) {
  const char* key = SortKeyName(G->set->sort_key);
  // Without a name nothing is written, neither the blank line that opens the HTML banner nor the
  // two XML elements.
  if (!key) return;
  const Form form = PickForm(G, "HXCT");
  const bool down = G->set->sort_descend_flag != 0;
  // XML puts the direction in an element of its own and takes the bare word; the other forms print
  // it behind the key name.
  const char* direction = form == Form::Xml ? (down ? "Descending" : "Ascending")
                                            : (down ? "- Descending" : "- Ascending");
  switch (form) {
    case Form::Html: {
      fputs("\n", gTVKOUT);
      const std::string visible = StrPrintf("Sorted By: %s - %s", key, direction);
      const std::string marked =
          StrPrintf("<b><font color=\"%s\">Sorted By %s %s</font></b>",
                    HTML_esc(G->set->html_header_color, true).c_str(), key, direction);
      Center_HTML(visible.c_str(), marked.c_str());
      break;
    }
    case Form::Xml:
      fprintf(gTVKOUT, "<sort_mode>%s</sort_mode>\n<sort_direction>%s</sort_direction>\n", key,
              direction);
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "Sorted By: %s %s\n", key, direction);
      break;
    case Form::Text:
      Center(StrPrintf("Sorted By: %s %s", key, direction).c_str());
      break;
  }
}
