// The quality notice catalogue: the one-line text of every built-in notice,
// its default and its threshold, and the -hn notice list.
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/notices_internal.h"
#include "analysis/udqn_regex.h"
#include "core/core.h"

namespace {

// How a row prints its threshold: not at all, as a whole number ("%d") or as
// a percentage ("%.1f%%").
enum class Threshold { kNone, kInt, kPercent };

// For the two threshold kinds the text is itself the printf format, so it needs exactly one
// conversion matching the kind, and a literal percent sign must be doubled. The thresholds are
// pointers to members: the table stays constant while each value is read from the settings when
// the rows are filled.
struct CatalogueRow {
  const char* text;
  Threshold kind;
  int Settings::*whole;      // the threshold of a kInt row
  float Settings::*percent;  // the threshold of a kPercent row
};

// With no threshold both member pointers are null, and FillCatalogue must not follow either of
// them for this kind.
constexpr CatalogueRow Plain(const char* text) { return {text, Threshold::kNone, nullptr, nullptr}; }
constexpr CatalogueRow Whole(const char* text, int Settings::*field) {
  return {text, Threshold::kInt, field, nullptr};
}
// The field is a float printed with one decimal: a threshold of 10 under "File white space <
// %.1f%%" reads "File white space < 10.0%".
constexpr CatalogueRow Percent(const char* text, float Settings::*field) {
  return {text, Threshold::kPercent, nullptr, field};
}

using G_ = Settings;

// Row N is notice N; row 0 answers every number without a row.
const CatalogueRow kCatalogue[kNoticeSlots] = {
    Plain("Unsupported"),
    Whole("Physical line length > %d characters", &G_::max_line_length),
    Whole("Function name length > %d characters", &G_::max_function_name_length),
    Plain("Ellipsis '...' are identified as function parameters"),
    Plain("Assignment '=' within 'if' statement"),
    Plain("Assignment '=' within 'while' statement"),
    Plain("Pre-decrement operator '--' identified"),
    Plain("Pre-increment operator '++' identified"),
    Plain("'realloc' function identified"),
    Plain("'goto' keyword identified"),
    Plain("Non-ANSI function prototype identified"),
    Plain("Open and closed brackets '[]' are not equal"),
    Plain("Open and closed parenthesis '()' are not equal"),
    Plain("'switch' statement does not have a 'default'"),
    Plain("'case' conditions do not equal 'break'"),
    Plain("Friend class has been identified"),
    Percent("Function/class/struct/interface white space < %.1f%%",
            &G_::min_function_whitespace_pct),
    Percent("Function comment content less than %.1f%%", &G_::min_function_comment_pct),
    Whole("Function eLOC > maximum %d eLOC", &G_::max_function_eloc),
    Percent("File white space < %.1f%%", &G_::min_file_whitespace_pct),
    Percent("File comment content < %.1f%%", &G_::min_file_comment_pct),
    Plain("File does not contain key string"),
    Plain("if, else, for or while not bound by scope"),
    Plain("'?' ternary operator identified"),
    Plain("ANSI C++ keyword identified within C file"),
    Plain("Treat *.h files for C++ keywords"),
    Plain("void * generic type identified"),
    Whole("Number of function return points > %d", &G_::max_return_points),
    Whole("Cyclomatic complexity > %d", &G_::max_cyclomatic),
    Whole("Number of function parameters > %d", &G_::max_interface_complexity),
    Plain("TAB character has been identified"),
    Percent("Class/Struct comments are < %.1f%%", &G_::min_class_comment_pct),
    Plain("Using namespace construct identified"),
    Plain("Class/Struct definition within a function definition"),
    Plain("Class specification contains a pointer to data"),
    Plain("Class specification contains public data"),
    Plain("Class specification contains protected data"),
    Plain("Base Class does not contain a virtual destructor"),
    Plain("Exception Handling 'try'- 'catch' has been identified"),
    Whole("Number of class/struct methods exceeds specified maximum %d ", &G_::max_class_methods),
    Whole("Depth of the Inheritance Tree exceeds the maximum %d ", &G_::max_inheritance_depth),
    Whole("Number of derived classes exceeds the specified maximum %d ",
          &G_::max_derived_children),
    Plain("Multiple inheritance has been identified"),
    Plain("Keyword 'continue' has been identified"),
    Plain("Keyword 'break' identified outside a 'switch' structure"),
    Plain("New and Delete counts are not equal for the file."),
    Percent("Function/Class Blank Line content less < %.1f%%", &G_::min_function_blank_pct),
    Percent("File Blank Line content < %.1f%%", &G_::min_file_blank_pct),
    Whole("Function lLOC <= %d, non-operational function", &G_::min_function_lloc),
    Plain("Function appears to have null or blank parameters"),
    Plain("Variable assignment to a literal number"),
    Plain("No comment preceding a function block"),
    Plain("No comment preceding a class block"),
    Plain("No comment preceding a struct block"),
    Plain("No comment preceding a interface block"),
    Whole("Scope level exceeds the defined limit of %d", &G_::max_scope_depth),
    Plain("Sequential breaks identified without case"),
    Plain("TVK skip lines token match - TVK ignores lines"),
    Plain("TVK skip quality notices token match - Quality Notices ignored"),
};

// Fills the 80-character rows with the thresholds in force now; a value too
// wide for its row is cut with the row.
void FillCatalogue(GlobalData* G) {
  constexpr size_t kRow = sizeof G->noticestr[0];
  // Row 0 is filled too, because GetNoticeStr hands it out for numbers nobody defines.
  for (int n = 0; n < kNoticeSlots; n++) {
    const CatalogueRow& row = kCatalogue[n];
    char* out = G->noticestr[n];
    switch (row.kind) {
      // Printed through "%s" and not as a format, so a percent sign in a plain text would come out
      // as written.
      case Threshold::kNone: snprintf(out, kRow, "%s", row.text); break;
      // The member pointer is applied to the current settings: with max_line_length at 90, row 1
      // reads "Physical line length > 90 characters".
      case Threshold::kInt: snprintf(out, kRow, row.text, G->set->*row.whole); break;
      case Threshold::kPercent:
        snprintf(out, kRow, row.text, static_cast<double>(G->set->*row.percent));
        break;
    }
  }
  // Set once all rows are written. GetNoticeStr fills only while this is zero, so a threshold
  // changed later shows only after another fill.
  G->noticestr_filled = 1;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// A notice text as it enters the -hn list.
std::string Listed(const char* text, bool catalogue, const GlobalData* G) {
  return G->set->html_flag ? NoticeHtmlText(text, catalogue) : std::string(text);
}

}  // namespace

// Catalogue texts get just '<' and '&' replaced, so the '>' of "Function eLOC > maximum" stays as
// it is. Other texts take the general HTML_esc, and a null text gives an empty string.
std::string NoticeHtmlText(const char* text, bool catalogue) {
  if (!text) return "";
  if (!catalogue) return HTML_esc(text);
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '<') {
      out += "&lt;";
    } else if (*p == '&') {
      out += "&amp;";
    } else {
      out += *p;
    }
  }
  return out;
}

// Built-in numbers are answered first, so a user-defined notice with the same number is not
// reached here. The pointer belongs to G or to the user's record: the caller must not free it, and
// a later fill rewrites the catalogue rows in place.
const char* GetNoticeStr(int notice, GlobalData* G) {
  if (!G->noticestr_filled) FillCatalogue(G);
  if (notice >= 1 && notice < kNoticeSlots) return G->noticestr[notice];
  // A user-defined notice without a summary gives an empty text, which keeps it distinct from an
  // unknown number, answered with "Unsupported".
  if (const udqn* rec = FindUdqn(notice, G)) return rec->summary ? rec->summary : "";
  return G->noticestr[0];
}

void ShowNotices(GlobalData* G) {
  fprintf(gTVKOUT, "%*s%s\n\n", 26, "", "TVK Quality Notice Types");
  // Starts at 1, since row 0 is the fallback text and no notice.
  for (int n = 1; n < kNoticeSlots; n++) {
    // The width of 3 pads "On" to the size of "Off" so the texts line up. The string from Listed
    // is a temporary that lives until the call ends, long enough for its c_str().
    fprintf(gTVKOUT, "  Notice %-4d: [%3s] %s\n", n, OnOff(G->set->notice_enable[n]),
            Listed(GetNoticeStr(n, G), true, G).c_str());
  }
  fprintf(gTVKOUT, "\n%*s%s\n\n", 24, "", "User Defined Quality Notices");
  if (!G->set->udqn_file.empty()) {
    std::string name;
    AssignCut(name, G->set->udqn_file, 2047);
    GetProgFile(G->setup->udqn_file, name.c_str(), G);
  }
  // Shows the name as configured, not the path looked up above.
  fprintf(gTVKOUT, "  UDQN File   : %s\n", ShownText(G->set->udqn_file, G).c_str());
  fprintf(gTVKOUT, "  PCRE Version: %s\n", UdqnRegexVersion().c_str());
  fprintf(gTVKOUT, "  PCRE Source : %s\n\n", "https://www.pcre.org/");
  // Must come before the loop, which walks the settings' list of user-defined notices.
  load_udqn_file(nullptr, G);
  // Entries appear in list order, with no sorting by number.
  for (LlistNode* node = G->set->udqn_list.head; node; node = node->next) {
    const auto* rec = static_cast<const udqn*>(node->data);
    // A summary that is null, empty or a single character is left out of the list, though
    // GetNoticeStr still answers for its number.
    if (!rec->summary || strlen(rec->summary) <= 1) continue;
    // The On or Off state comes from the record itself, while built-in notices take theirs from
    // notice_enable.
    fprintf(gTVKOUT, "  Notice %-4d: [%3s] %s\n", rec->id, OnOff(rec->active),
            Listed(rec->summary, false, G).c_str());
  }
  // Printed twice, giving a rule of 72 dashes.
  const std::string half(36, '-');
  fprintf(gTVKOUT, "  %s%s\n", half.c_str(), half.c_str());
}
