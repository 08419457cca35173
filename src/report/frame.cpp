// Report frame: headers and mode banners.
#include <cctype>
#include <cstring>
#include <ctime>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// Writes what stands at the top of a report in text, HTML, CSV or XML, and the centred titles of
// the active analysis modes. ShowHeader chooses between the text and HTML writers, while
// CSV_Header and XML_Header are entry points of their own. Each of these four writers calls
// LoadHeaderUdqn and then tests ShowsTitle, so the page title comes last. The HTML header leaves
// its html, body and pre elements open and the XML header its root element, so later output lands
// inside them.
const char kProduct[] = "Tavrosk (TM) for C, C++, C# and Java";
const char kProductHtml[] = "Tavrosk&#8482; for C, C++, C# and Java";
const char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";
const char kXhtmlRoot[] = "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";

// The XML escape of the longest command line (4,095 characters, six each).
constexpr size_t kCommandXmlMax = 6 * 4096;

// The preprocessor sets this date when this source file is compiled, so rebuilding other files
// alone does not move it. It has 11 characters, which "%-15s" in the headers pads with four
// spaces.
std::string BuildDate() { return __DATE__; }

std::string RunDate() {
  time_t now = time(nullptr);
  struct tm tmv;
  // Starts empty so that a failed localtime_r gives an empty run date instead of stray bytes.
  char buf[64] = "";
  if (localtime_r(&now, &tmv)) strftime(buf, sizeof buf, "%b %d, %Y", &tmv);
  return buf;
}

// The command line as the header shows it: wrapped when names are.
constexpr size_t kCmdLineWrapMax = 2046; // the wrapped command-line text
// The label "  Command Line: " takes 16 columns, so a full piece ends at column 74.
constexpr size_t kCmdLineWrapAt = 58;

// Breaks after every 58 characters of input, without regard to words, and indents the next piece
// by 16 spaces to stand under the first. A full piece costs 58 + 1 + 16 = 75 characters of output,
// so 27 pieces take 2,025 and leave room for 21 more characters: input past character 1,587 is not
// shown.
std::string WrapCommandLine(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kCmdLineWrapMax; ++i) {
    out += text[i];
    // The second test keeps a break off the end of the text: 116 characters get one break after 58
    // and none after 116.
    if ((i + 1) % kCmdLineWrapAt == 0 && i + 1 < text.size()) {
      out += '\n';
      out.append(16, ' ');
    }
  }
  // A break adds 17 characters at once, after the loop has tested the size, so the limit is
  // enforced again here.
  if (out.size() > kCmdLineWrapMax) out.resize(kCmdLineWrapMax);
  return out;
}

// The page title set with -S, after the header (suppressed by -xNOHEADER).
bool ShowsTitle(const GlobalData* G) { return !G->set->no_header_flag && G->set->title_flag; }

// Center and WriteRule are given no stream, so the stream passed in has to be the one they write
// to, or the lines fall out of order.
void TextHeader(FILE* stream, GlobalData* G) {
  if (!G->set->no_header_flag) {
    if (G->set->report_header_flag) Center(G->set->report_header_text.c_str());
    fputs("\n", stream);
    Center(kProduct);
    Center(StrPrintf("Version %s", G->set->program_version.c_str()).c_str());
    fputs("\n", stream);
    fprintf(stream, "  Build Date  : %-15s                     Run Date: %s\n", BuildDate().c_str(),
            RunDate().c_str());
    WriteRule('_');
    if (!G->set->no_config_flag) {
      std::string cfg;
      AdjNameLength(G->set->cfg_file.c_str(), cfg, 58, 22, G);
      fprintf(stream, "  Config. File: %s\n", cfg.c_str());
    }
    if (!G->set->no_command_flag) {
      fputs("  Command Line: ", stream);
      ShowCmdLine(stream, G);
      fputs("\n", stream);
    }
  }
  // Stands outside the header test: no_header_flag does not suppress this line, only
  // no_config_flag does.
  if (!G->set->no_config_flag && G->set->diff_mode_flag) {
    fprintf(stream, "  Diff Config.: %s\n", G->set->workdiff_cfg_file.c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fputs("\n", stream);
    Center(G->set->page_header.c_str());
    fputs("\n", stream);
  }
}

// Text, visited link and link colours count only as a set: if one of the three is empty, the fixed
// defaults replace them all. With a background and a text colour but no link colour, the tag keeps
// the background and uses black text. The background is decided on its own, which gives the four
// cases.
void HtmlBodyTag(FILE* stream, const GlobalData* G) {
  // The second argument is true for values that go inside a quoted attribute; element text is
  // escaped without it.
  auto a = [](const std::string& s) { return HTML_esc(s, true); };
  const bool bg = !G->set->html_background_color.empty();
  const bool others =
      !G->set->html_text_color.empty() && !G->set->html_vlink_color.empty() && !G->set->html_link_color.empty();
  if (bg && others) {
    fprintf(stream, "<body bgcolor=\"%s\" text=\"%s\" vlink=\"%s\" link=\"%s\" alink=\"%s\" >\n",
            a(G->set->html_background_color).c_str(), a(G->set->html_text_color).c_str(),
            a(G->set->html_vlink_color).c_str(), a(G->set->html_link_color).c_str(),
            a(G->set->html_alink_color).c_str());
  } else if (bg) {
    fprintf(stream,
            "<body bgcolor=\"%s\" text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" "
            "alink=\"#CCCCCC\">\n",
            a(G->set->html_background_color).c_str());
  } else if (others) {
    fprintf(stream, "<body text=\"%s\" vlink=\"%s\" link=\"%s\" alink=\"%s\">\n",
            a(G->set->html_text_color).c_str(), a(G->set->html_vlink_color).c_str(),
            a(G->set->html_link_color).c_str(), a(G->set->html_alink_color).c_str());
  } else {
    fputs("<body text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" alink=\"#CCCCCC\">\n", stream);
  }
}

void HtmlHeader(FILE* stream, GlobalData* G) {
  auto a = [](const std::string& s) { return HTML_esc(s, true); };
  // An XML declaration must be the very first thing in a document, so nothing may be written to
  // the stream before this header. Its encoding has to agree with the charset in the meta element
  // below.
  fputs("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n", stream);
  fputs(kXhtmlDoctype, stream);
  fputs(kXhtmlRoot, stream);
  fputs("<head>", stream);
  fprintf(stream, "<title>Tavrosk %s</title>\n", HTML_esc(G->set->program_version).c_str());
  fputs("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />", stream);
  fputs("</head>\n", stream);
  HtmlBodyTag(stream, G);
  // Keeps the runs of spaces and the line breaks that the padded columns and the wrapped command
  // line depend on.
  fputs("<pre>\n", stream);
  // Prepared ahead of the header test because the Diff Config. line needs it even when the header
  // is suppressed.
  const std::string header = a(G->set->html_header_color);
  if (!G->set->no_header_flag) {
    // This banner is HTML already, so it does not go through HTML_esc, which would show its tags
    // as text.
    if (G->set->report_header_flag) fprintf(stream, "%s\n", NoControlBytes(G->set->report_header_html).c_str());
    fprintf(stream, "<b><font color=\"%s\">\n", a(G->set->html_tvk_color).c_str());
    Center_HTML(kProductHtml, kProductHtml);
    fputs("</font></b>", stream);
    Center(StrPrintf("Version %s", HTML_esc(G->set->program_version).c_str()).c_str());
    fputs("\n", stream);
    const std::string date = a(G->set->html_date_color);
    fprintf(stream,
            "  <b><font color=\"%s\">Build Date</font></b>  : <b>%-15s                     "
            "<font color=\"%s\">Run Date</font></b>: %s \n",
            date.c_str(), BuildDate().c_str(), date.c_str(), RunDate().c_str());
    WriteRule('_');
    if (!G->set->no_config_flag) {
      fprintf(stream, "  <b><font color=\"%s\">Config. File</font></b>: %s\n", header.c_str(),
              HTML_esc(G->set->cfg_file).c_str());
    }
    if (!G->set->no_command_flag) {
      fprintf(stream, "  <b><font color=\"%s\">Command Line</font></b>: ", header.c_str());
      ShowCmdLine(stream, G);
      fputs("\n", stream);
    }
  }
  if (!G->set->no_config_flag && G->set->diff_mode_flag) {
    fprintf(stream, "  <b><font color=\"%s\">Diff Config.</font></b>: %s\n", header.c_str(),
            HTML_esc(G->set->workdiff_cfg_file).c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fputs("\n", stream);
    // Escaped once, before the tags are added, so that the bold and italic tags themselves stay
    // markup.
    const std::string title = HTML_esc(G->set->page_header);
    Center_HTML(title.c_str(), StrPrintf("<b><i>%s</i></b>", title.c_str()).c_str());
    fputs("\n", stream);
  }
}

// The active analysis modes, one centred title each, in this order.
struct ModeBanner {
  // A plain function pointer, so the lambdas in the table must not capture anything.
  bool (*active)(const GlobalData* G);
  const char* title;
};

// The entries are tested one by one, so several titles can appear in one report. Function listing
// and function metrics exclude each other, as do the two complexity titles, and notices_flag
// replaces the macro title with the quality one.
const ModeBanner kModeBanners[] = {
    {[](const GlobalData* G) { return G->set->macro_flag && !G->set->notices_flag; }, "~~ Macro Metrics ~~"},
    {[](const GlobalData* G) { return G->set->function_flag && G->set->list_functions_flag; },
     "~~ Function Listing ~~"},
    {[](const GlobalData* G) { return G->set->function_flag && !G->set->list_functions_flag; },
     "~~ Function Metrics ~~"},
    {[](const GlobalData* G) { return G->set->class_analysis_flag != 0; }, "~~ Class/Struct Metrics ~~"},
    {[](const GlobalData* G) { return G->set->template_id_flag != 0; }, "~~ Template Identification ~~"},
    {[](const GlobalData* G) { return G->set->deterministic_flag != 0; },
     "~~ Determine Source vs. LOC Algorithms ~~"},
    {[](const GlobalData* G) { return G->set->comment_doc_flag != 0; }, "~~ Comment Documentation ~~"},
    {[](const GlobalData* G) { return G->set->complexity_flag && G->set->cyclo_detail_flag; },
     "~~ Complexity Detail Analysis ~~"},
    {[](const GlobalData* G) { return G->set->complexity_flag && !G->set->cyclo_detail_flag; },
     "~~ Complexity Analysis ~~"},
    {[](const GlobalData* G) { return G->set->notices_flag != 0; }, "~~ Quality Analysis ~~"},
    {[](const GlobalData* G) { return G->set->alloc_flag != 0; },
     "~~ Memory Allocation/De-allocation Metrics ~~"},
    {[](const GlobalData* G) { return G->set->extract_strings_flag != 0; },
     "~~ Literal String Extraction Mode ~~"},
    {[](const GlobalData* G) { return G->set->extract_comments_flag != 0; },
     "~~ Comment Extraction Mode ~~"},
};

// The stylesheet reference: kept when it is a URL or a rooted or relative
// path, otherwise made a file URL with forward slashes.
std::string XslReference(const std::string& xsl) {
  if (xsl.find("file:///") != std::string::npos ||
      (!xsl.empty() && (xsl[0] == '/' || xsl[0] == '.'))) {
    return xsl;
  }
  std::string ref = "file:///" + xsl;
  for (char& c : ref) {
    if (c == '\\') c = '/';
  }
  return ref;
}

}  // namespace

void ShowHeader(FILE* stream, GlobalData* G) {
  if (G->set->html_flag) {
    HtmlHeader(stream, G);
  } else {
    TextHeader(stream, G);
  }
}

void ShowFMCHeader(GlobalData* G) {
  // The driver writes this before the XML declaration, where no text may
  // stand: an XML report goes without the note.
  const bool xml_report = G->set->xml_flag && !G->set->csv_flag;
  // With both csv_flag and xml_flag set, the report counts as CSV and still gets the note, which
  // is why this comes before the return for CSV below.
  if (G->set->notice_vs_format && G->set->notice_list_flag && !xml_report) {
    Center("Visual Studio Code Quality Notices");
    fputs(
        "\n  Double click any notice in the Visual Studio output window to\n"
        "  jump to the specified line number\n\n",
        gTVKOUT);
  }
  if (G->set->csv_flag || G->set->totals_flag) return;
  for (const ModeBanner& b : kModeBanners) {
    if (!b.active(G)) continue;
    if (G->set->html_flag) SectionTitleOpen(G);
    Center(b.title);
    // Ends the title that SectionTitleOpen began, so both calls must stay under the same test.
    if (G->set->html_flag) fputs("</font></b>", gTVKOUT);
  }
}

void CSV_Header(FILE* stream, GlobalData* G) {
  if (G->set->report_header_flag) fprintf(stream, "%s\n\n", CsvField(G->set->report_header_text).c_str());
  fputs("Tavrosk\n", stream);
  fprintf(stream, "%s,%s\n", "Version", G->set->program_version.c_str());
  time_t now = time(nullptr);
  struct tm tmv;
  // The text from asctime_r ends in a newline, and so does this fallback, so the date row is
  // followed by an empty line either way. asctime_r needs room for at least 26 bytes.
  char stamp[64] = "\n";
  if (localtime_r(&now, &tmv)) asctime_r(&tmv, stamp);
  fprintf(stream, "Date Processed,%s\n", stamp);
  if (!G->set->no_command_flag) {
    fprintf(stream, "TVK Command Line,%s\n", CsvField(G->set->command_line).c_str());
  }
  if (!G->set->no_config_flag) fprintf(stream, "Configuration File,%s\n", CsvField(G->set->cfg_file).c_str());
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) fprintf(stream, "\n%s\n", CsvField(G->set->page_header).c_str());
}

void XML_Header(FILE* stream, GlobalData* G) {
  fputs("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n", stream);
  // A stylesheet instruction belongs to the prolog, so it has to come after the declaration and
  // before the root element.
  if (G->set->xsl_flag) {
    fprintf(stream, "<?xml-stylesheet type=\"text/xsl\" href=\"%s\"?>\n",
            xml_encode(XslReference(G->set->xsl_file), kCommandXmlMax).c_str());
  }
  fputs("<zelvo>\n", stream);
  // Records that the root element is now open; keep it next to the line that writes the tag.
  G->run->xml_header_written = 1;
  if (G->set->report_header_flag) {
    fprintf(stream, "<banner>%s</banner>\n", xml_encode(G->set->report_header_text).c_str());
  }
  fputs("<program>Tavrosk</program>\n", stream);
  fprintf(stream, "<version>%s</version>\n", xml_encode(G->set->program_version).c_str());
  fprintf(stream, "<date>%s</date>\n", get_date(time(nullptr)).c_str());
  if (!G->set->no_command_flag) {
    // At six characters each, 4,095 characters escape to 24,570, which stays under the limit of
    // 24,576.
    fprintf(stream, "<command>%s</command>\n", xml_encode(G->set->command_line, kCommandXmlMax).c_str());
  }
  if (!G->set->no_config_flag) {
    fprintf(stream, "<config_file>%s</config_file>\n",
            xml_encode(G->set->cfg_file, kCommandXmlMax).c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fprintf(stream, "<title>%s</title>\n", xml_encode(G->set->page_header, kCommandXmlMax).c_str());
  }
}

// The CSV form is the bare text and the XML form a complete element without a length limit. Only
// text and HTML go on to the wrapping below, and they end in a space, leaving the newline to the
// caller.
void ShowCmdLine(FILE* stream, GlobalData* G) {
  const std::string& text = G->set->command_line;
  switch (PickForm(G, "CXHT")) {
    case Form::Csv:
      fputs(text.c_str(), stream);
      return;
    case Form::Xml:
      fprintf(stream, "<command>%s</command>\n", xml_encode(text, SIZE_MAX).c_str());
      return;
    default:
      break;
  }
  // A command line of exactly 58 characters fits on the first line; wrapping starts at 59.
  std::string shown = text.size() >= kCmdLineWrapAt + 1 && G->set->wrap_names_flag
                           ? WrapCommandLine(text)
                           : text;
  // Escaping comes after wrapping, so the breaks count visible characters and cannot split an
  // entity such as "&amp;".
  if (G->set->html_flag) shown = HTML_esc(shown);
  fprintf(stream, "%s ", shown.c_str());
}

// The headers call this outside their no_header_flag test, so a suppressed header still loads the
// file. Without notices_flag or a file name it does nothing.
void LoadHeaderUdqn(GlobalData* G) {
  if (!G->set->notices_flag || G->set->udqn_file.empty()) return;
  std::string name;
  AssignCut(name, G->set->udqn_file, 2047);
  GetProgFile(G->setup->udqn_file, name.c_str(), G);
  load_udqn_file(G->set->udqn_file.c_str(), G);
}
