// The report forms and the pieces of the report frame that every part of the
// program writes: the choice of form, centred titles, rules, dates, names and
// file headings, and the trailer that closes a report.
#include "core/forms.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "core/core.h"

namespace {

// Number of blanks that centre a text of n visible characters.
int CenterBlanks(size_t n) {
  // A text of 20 characters gets 38 - 10 = 28 blanks. From 76 characters on the sum falls to 0 or
  // below, and the text still gets one blank.
  long blanks = 38 - static_cast<long>(n / 2);
  return blanks < 1 ? 1 : static_cast<int>(blanks);
}

// Length of an HTML text as a reader sees it: a character or entity
// reference ("&#8482;", "&amp;") counts as one character.
size_t VisibleLength(const char* s) {
  size_t n = 0;
  // Bytes are counted one by one, but a whole reference moves p to its ';', so the loop's own step
  // goes past it: "A&amp;B" counts 3.
  for (const char* p = s; *p; ++p, ++n) {
    if (*p != '&') continue;
    const char* q = p + 1;
    if (*q == '#') ++q;
    const char* start = q;
    while (isalnum(static_cast<unsigned char>(*q))) ++q;
    // Without a name and a closing ';' the '&' stands for itself: "AT&T" counts 4.
    if (q > start && *q == ';') p = q;
  }
  return n;
}

}  // namespace

// Only H, C and X are tested; T and a null order simply end in text. With both the HTML and CSV
// flags set, "HCXT" gives Html and "CXHT" gives Csv, so the order string decides between flags set
// together.
Form PickForm(const GlobalData* G, const char* order) {
  for (const char* p = order; p && *p; ++p) {
    if (*p == 'H' && G->set->html_flag) return Form::Html;
    if (*p == 'C' && G->set->csv_flag) return Form::Csv;
    if (*p == 'X' && G->set->xml_flag) return Form::Xml;
  }
  return Form::Text;
}

void Center(const char* text) {
  if (!text) text = "";
  // The empty string padded to the computed width makes the blanks.
  fprintf(gTVKOUT, "%*s%s\n", CenterBlanks(strlen(text)), "", text);
}

// The width is measured on visible and marked is written as it is, so its tags don't shift the
// title and any escaping must be done before the call.
void Center_HTML(const char* visible, const char* marked) {
  if (!visible || !marked) return;
  fprintf(gTVKOUT, "%*s%s\n", CenterBlanks(VisibleLength(visible)), "", marked);
}

// Both tags are left open; the caller writes the title and closes them.
void SectionTitleOpen(const GlobalData* G) {
  fprintf(gTVKOUT, "<b><font color=\"%s\">", HTML_esc(G->set->html_header_color, true).c_str());
}

std::string get_date(time_t t) {
  struct tm tmv;
  char buf[64] = "";
  // Local time. The buffer starts empty, so a time that cannot be converted gives an empty string.
  if (localtime_r(&t, &tmv)) strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tmv);
  return buf;
}

void WriteRule(char ch) {
  std::string half(36, ch);
  fprintf(gTVKOUT, "  %s%s\n\n", half.c_str(), half.c_str());
}

namespace {

constexpr size_t kNameMax = 2047;  // a wrapped name fills at most a 2,048-byte buffer

const char kUnderscoreHalf[] = "____________________________________";

// A name of the file detail report's total and average rows.
bool IsSummaryRow(const char* name, time_t date) {
  // The zero date keeps a dated source file such as "Total.c" from being taken for a summary row.
  // The match is case-sensitive.
  return date == 0 && (strstr(name, "Total") || strstr(name, "Average"));
}

// Date and size after a detail heading, with "Show file date and size".
void WriteDateSize(Form form, time_t date, long size, const GlobalData* G) {
  const std::string when = get_date(date);
  switch (form) {
    case Form::Text:
      fprintf(gTVKOUT, "  Date: %s", when.c_str());
      // With a 24-character date the line is 8 + 24 + 42 = 74 columns, which is where the rule of
      // 2 blanks and 72 characters ends.
      fprintf(gTVKOUT, "%42s\n", StrPrintf("File Size: %ld Bytes", size).c_str());
      break;
    case Form::Html:
      fprintf(gTVKOUT, "  <b>Date</b>: %s", when.c_str());
      // Seven more than the text form's 42, because "<b></b>" takes up width but is not seen.
      fprintf(gTVKOUT, "%49s\n", StrPrintf("<b>File Size</b>: %ld Bytes", size).c_str());
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "Date,%s\n", when.c_str());
      fprintf(gTVKOUT, "Size,%ld,Bytes\n", size);
      break;
    case Form::Xml:
      fprintf(gTVKOUT, "<date>%s</date>\n", when.c_str());
      if (!G->set->list_files_flag) fprintf(gTVKOUT, "<size_bytes>%ld</size_bytes>\n", size);
      break;
  }
}

void DetailHeading(const char* name, time_t date, long size, int no_rule, GlobalData* G) {
  const Form form = PickForm(G, "HCXT");
  const bool summary = IsSummaryRow(name, date);
  std::string wrapped;
  // "  File: " takes 8 columns, so wrapped lines start under the name and end at column 8 + 66 =
  // 74.
  AdjNameLength(name, wrapped, 66, 8, G);
  switch (form) {
    case Form::Text:
      fprintf(gTVKOUT, summary ? "\n  %s\n" : "\n  File: %s\n", wrapped.c_str());
      break;
    case Form::Html:
      if (summary) {
        // A summary row names no file, so it gets its byte count here instead of a link.
        fprintf(gTVKOUT, "\n  <b><font color=\"%s\">%s</font></b>  Bytes: %ld\n",
                HTML_esc(G->set->html_header_color, true).c_str(), HTML_esc(wrapped).c_str(), size);
      } else {
        // The link is built from the unwrapped name, since a line break would spoil the target.
        // The shown text is escaped after wrapping, so no entity is split and the width counts the
        // name's own characters.
        fprintf(gTVKOUT, "\n  <b>File</b>: <b><a href=\"%s\" target=\"_blank\">%s</a></b>\n",
                HTML_esc(HTMLPathFile(name, G), true).c_str(), HTML_esc(wrapped).c_str());
      }
      break;
    case Form::Csv:
      // A summary row's label is the program's own: its comma parts fields.
      if (summary) {
        fprintf(gTVKOUT, "\n%s\n", name);
      } else {
        fprintf(gTVKOUT, "\nFile,%s\n", CsvField(name).c_str());
      }
      break;
    case Form::Xml:
      if (summary && !G->set->list_files_flag) {
        fprintf(gTVKOUT, "<name>%s</name>\n<bytes>%ld</bytes>\n", xml_encode(wrapped).c_str(),
                size);
      } else {
        fprintf(gTVKOUT, "<name>%s</name>\n", xml_encode(name).c_str());
      }
      break;
  }
  // Summary rows have date 0 and so never get these lines.
  if (G->set->show_file_date_size && date > 0) WriteDateSize(form, date, size, G);
  if (form == Form::Text || form == Form::Html) {
    // Text and HTML end with a blank line when neither report_flag nor summary_flag is set, with a
    // rule when report_flag is set and no_rule is not, and otherwise with nothing.
    if (!G->set->report_flag && !G->set->summary_flag) fputs("\n", gTVKOUT);
    if (G->set->report_flag && !no_rule)
      fprintf(gTVKOUT, "  %s%s\n\n", kUnderscoreHalf, kUnderscoreHalf);
  }
}

void TotalsHeading(const char* name, time_t date, long size, GlobalData* G) {
  if (G->set->totals_no_file_names_flag) return;
  std::string wrapped;
  // The name stands after 2 blanks here, so a width of 72 again ends at column 74.
  AdjNameLength(name, wrapped, 72, 2, G);
  const std::string when = get_date(date);
  switch (PickForm(G, "HCXT")) {
    case Form::Text:
      fprintf(gTVKOUT, "\n  %s", when.c_str());
      fprintf(gTVKOUT, "\n  %s\n", wrapped.c_str());
      break;
    case Form::Html: {
      const std::string target = HTMLPathFile(name, G);
      fprintf(gTVKOUT, "\n  <b><font color=\"%s\">%s</font></b>",
              HTML_esc(G->set->html_date_color, true).c_str(), when.c_str());
      // With relative links the shown text is the link target itself, unwrapped; otherwise it is
      // the wrapped name.
      fprintf(gTVKOUT, "\n  <a href=\"%s\" target=\"_blank\"><b>%s</b></a>\n",
              HTML_esc(target, true).c_str(),
              HTML_esc(G->set->relative_html_links ? target : wrapped).c_str());
      break;
    }
    case Form::Csv:
      if (G->set->show_file_date_size) fprintf(gTVKOUT, "%s\n", CsvField(name).c_str());
      break;
    case Form::Xml:
      if (!G->set->list_files_flag) {
        fprintf(gTVKOUT, "<date>%s</date>\n", when.c_str());
        fprintf(gTVKOUT, "<size_bytes>%ld</size_bytes>\n", size);
      }
      fprintf(gTVKOUT, "<name>%s</name>\n", xml_encode(name).c_str());
      break;
  }
}

}  // namespace

namespace {

// A name that the width leaves unwrapped.
bool FitsWidth(size_t n, int width, const GlobalData* G) {
  // A width below 1 means no limit; it must be caught here because AdjNameLength divides by the
  // width.
  return width < 1 || n <= static_cast<size_t>(width) || !G->set->wrap_names_flag;
}

}  // namespace

bool NameShownWhole(const char* name, int width, const GlobalData* G) {
  // Reading one byte past the limit is enough to tell a name that would be cut: 2047 bytes pass,
  // 2048 do not.
  const size_t n = strnlen(name, kNameMax + 1);
  return n <= kNameMax && FitsWidth(n, width, G);
}

void AdjNameLength(const char* name, std::string& out, int width, int indent,
                   const GlobalData* G) {
  // out is cleared before name is read, so name must not point into it. A null name leaves out
  // empty.
  out.clear();
  if (!name) return;
  const size_t n = strlen(name);
  if (FitsWidth(n, width, G)) {
    out.assign(name, n < kNameMax ? n : kNameMax);
    return;
  }
  for (size_t i = 0; i < n && out.size() < kNameMax; i++) {
    out.push_back(name[i]);
    // No break follows the last character: at width 66 a name of 132 characters gets one break,
    // after the 66th.
    if ((i + 1) % static_cast<size_t>(width) == 0 && i + 1 < n) {
      out.push_back('\n');
      for (int k = 0; k < indent && out.size() < kNameMax; k++) out.push_back(' ');
    }
  }
  // A character can bring the size to 2047 and the line break after it to 2048, so the limit is
  // applied once more.
  if (out.size() > kNameMax) out.resize(kNameMax);
}

void ShowFileLine(const char* name, time_t date, long size, int totals_form, int no_rule,
                  GlobalData* G) {
  if (!name) name = "";
  if (totals_form) {
    TotalsHeading(name, date, size, G);
  } else {
    DetailHeading(name, date, size, no_rule, G);
  }
}

std::string PathFile(const char* path, const GlobalData* G) {
  if (!path) return std::string();
  std::string p = path;
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  // An absolute path is returned before the relative-link setting is looked at.
  if (!p.empty() && p[0] == '/') return p;
  const std::string& start = G->set->start_dir;
  if (G->set->relative_html_links && !start.empty()) {
    size_t at = p.find(start);
    if (at != std::string::npos) {
      // The extra 1 skips the separator: with start "C:/work", "C:/work/src/a.c" gives from = 8
      // and "src/a.c". For the start directory itself from lies past the end, and the result is
      // empty.
      size_t from = at + start.size() + 1;
      return from < p.size() ? p.substr(from) : std::string();
    }
  }
  if (p.size() > 1 && p[1] == ':') return p;
  if (G->set->relative_html_links) return p;
  // Only the dot is dropped, so the path's own separator joins the parts: "./a.c" under "/home/x"
  // gives "/home/x/a.c".
  if (p.compare(0, 2, "./") == 0 || p.compare(0, 2, ".\\") == 0) return start + p.substr(1);
  return start + "/" + p;
}

std::string HTMLPathFile(const char* path, const GlobalData* G) {
  if (!path) return std::string();
  if (G->set->relative_html_links) return PathFile(path, G);
  return "file://" + PathFile(path, G);
}

// ---- The end of a report ----

void WriteReportTrailer(GlobalData* G) {
  // The trailer closes the document the header opened: CSV and XML headers
  // take the place of the text or HTML header, the code listing has its page.
  switch (PickForm(G, G->set->print_flag ? "HXCT" : "CXHT")) {
    case Form::Html:
      // This banner is markup and is not escaped, unlike the XML one, which is encoded as text.
      if (G->set->report_header_flag) fprintf(gTVKOUT, "%s\n", NoControlBytes(G->set->report_header_html).c_str());
      fputs("</pre></body></html>", gTVKOUT);
      break;
    case Form::Xml:
      if (G->set->report_header_flag) {
        fprintf(gTVKOUT, "<banner>%s</banner>\n", xml_encode(G->set->report_header_text).c_str());
      }
      fputs("</zelvo>\n", gTVKOUT);
      break;
    case Form::Csv:
      if (G->set->report_header_flag) fprintf(gTVKOUT, "\n%s\n", CsvField(G->set->report_header_text).c_str());
      break;
    case Form::Text:
      if (G->set->report_header_flag) Center(G->set->report_header_text.c_str());
      break;
  }
}

void CloseHtml(GlobalData* G) {
  // The flag is tested directly, not through PickForm, so a CSV or XML flag set as well does not
  // stop the closing tags.
  if (G && G->set->html_flag) fputs("</pre></body></html>", gTVKOUT);
}
