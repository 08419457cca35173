// Report frame: headers and mode banners.
#include <cctype>
#include <cstring>
#include <ctime>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

const char kProduct[] = "Tavrosk (TM) for C, C++, C# and Java";
const char kProductHtml[] = "Tavrosk&#8482; for C, C++, C# and Java";
const char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";
const char kXhtmlRoot[] = "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";

// The XML escape of the longest command line (4,095 characters, six each).
constexpr size_t kCommandXmlMax = 6 * 4096;

std::string BuildDate() { return __DATE__; }

std::string RunDate() {
  time_t now = time(nullptr);
  struct tm tmv;
  char buf[64] = "";
  if (localtime_r(&now, &tmv)) strftime(buf, sizeof buf, "%b %d, %Y", &tmv);
  return buf;
}

// The command line as the header shows it: wrapped when names are.
constexpr size_t kCmdLineWrapMax = 2046; // the wrapped command-line text
constexpr size_t kCmdLineWrapAt = 58;

std::string WrapCommandLine(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kCmdLineWrapMax; ++i) {
    out += text[i];
    if ((i + 1) % kCmdLineWrapAt == 0 && i + 1 < text.size()) {
      out += '\n';
      out.append(16, ' ');
    }
  }
  if (out.size() > kCmdLineWrapMax) out.resize(kCmdLineWrapMax);
  return out;
}

// The page title set with -S, after the header (suppressed by -xNOHEADER).
bool ShowsTitle(const GlobalData* G) { return !G->no_header_flag && G->title_flag; }

void TextHeader(FILE* stream, GlobalData* G) {
  if (!G->no_header_flag) {
    if (G->report_header_flag) Center(G->report_header_text.c_str());
    fputs("\n", stream);
    Center(kProduct);
    Center(StrPrintf("Version %s", G->program_version.c_str()).c_str());
    fputs("\n", stream);
    fprintf(stream, "  Build Date  : %-15s                     Run Date: %s\n", BuildDate().c_str(),
            RunDate().c_str());
    WriteRule('_');
    if (!G->no_config_flag) {
      std::string cfg;
      AdjNameLength(G->cfg_file.c_str(), cfg, 58, 22, G);
      fprintf(stream, "  Config. File: %s\n", cfg.c_str());
    }
    if (!G->no_command_flag) {
      fputs("  Command Line: ", stream);
      ShowCmdLine(stream, G);
      fputs("\n", stream);
    }
  }
  if (!G->no_config_flag && G->diff_mode_flag) {
    fprintf(stream, "  Diff Config.: %s\n", G->workdiff_cfg_file.c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fputs("\n", stream);
    Center(G->page_header.c_str());
    fputs("\n", stream);
  }
}

void HtmlBodyTag(FILE* stream, const GlobalData* G) {
  auto a = [](const std::string& s) { return HTML_esc(s, true); };
  const bool bg = !G->html_background_color.empty();
  const bool others =
      !G->html_text_color.empty() && !G->html_vlink_color.empty() && !G->html_link_color.empty();
  if (bg && others) {
    fprintf(stream, "<body bgcolor=\"%s\" text=\"%s\" vlink=\"%s\" link=\"%s\" alink=\"%s\" >\n",
            a(G->html_background_color).c_str(), a(G->html_text_color).c_str(),
            a(G->html_vlink_color).c_str(), a(G->html_link_color).c_str(),
            a(G->html_alink_color).c_str());
  } else if (bg) {
    fprintf(stream,
            "<body bgcolor=\"%s\" text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" "
            "alink=\"#CCCCCC\">\n",
            a(G->html_background_color).c_str());
  } else if (others) {
    fprintf(stream, "<body text=\"%s\" vlink=\"%s\" link=\"%s\" alink=\"%s\">\n",
            a(G->html_text_color).c_str(), a(G->html_vlink_color).c_str(),
            a(G->html_link_color).c_str(), a(G->html_alink_color).c_str());
  } else {
    fputs("<body text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" alink=\"#CCCCCC\">\n", stream);
  }
}

void HtmlHeader(FILE* stream, GlobalData* G) {
  auto a = [](const std::string& s) { return HTML_esc(s, true); };
  fputs("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n", stream);
  fputs(kXhtmlDoctype, stream);
  fputs(kXhtmlRoot, stream);
  fputs("<head>", stream);
  fprintf(stream, "<title>Tavrosk %s</title>\n", HTML_esc(G->program_version).c_str());
  fputs("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />", stream);
  fputs("</head>\n", stream);
  HtmlBodyTag(stream, G);
  fputs("<pre>\n", stream);
  const std::string header = a(G->html_header_color);
  if (!G->no_header_flag) {
    if (G->report_header_flag) fprintf(stream, "%s\n", NoControlBytes(G->report_header_html).c_str());
    fprintf(stream, "<b><font color=\"%s\">\n", a(G->html_tvk_color).c_str());
    Center_HTML(kProductHtml, kProductHtml);
    fputs("</font></b>", stream);
    Center(StrPrintf("Version %s", HTML_esc(G->program_version).c_str()).c_str());
    fputs("\n", stream);
    const std::string date = a(G->html_date_color);
    fprintf(stream,
            "  <b><font color=\"%s\">Build Date</font></b>  : <b>%-15s                     "
            "<font color=\"%s\">Run Date</font></b>: %s \n",
            date.c_str(), BuildDate().c_str(), date.c_str(), RunDate().c_str());
    WriteRule('_');
    if (!G->no_config_flag) {
      fprintf(stream, "  <b><font color=\"%s\">Config. File</font></b>: %s\n", header.c_str(),
              HTML_esc(G->cfg_file).c_str());
    }
    if (!G->no_command_flag) {
      fprintf(stream, "  <b><font color=\"%s\">Command Line</font></b>: ", header.c_str());
      ShowCmdLine(stream, G);
      fputs("\n", stream);
    }
  }
  if (!G->no_config_flag && G->diff_mode_flag) {
    fprintf(stream, "  <b><font color=\"%s\">Diff Config.</font></b>: %s\n", header.c_str(),
            HTML_esc(G->workdiff_cfg_file).c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fputs("\n", stream);
    const std::string title = HTML_esc(G->page_header);
    Center_HTML(title.c_str(), StrPrintf("<b><i>%s</i></b>", title.c_str()).c_str());
    fputs("\n", stream);
  }
}

// The active analysis modes, one centred title each, in this order.
struct ModeBanner {
  bool (*active)(const GlobalData* G);
  const char* title;
};

const ModeBanner kModeBanners[] = {
    {[](const GlobalData* G) { return G->macro_flag && !G->notices_flag; }, "~~ Macro Metrics ~~"},
    {[](const GlobalData* G) { return G->function_flag && G->list_functions_flag; },
     "~~ Function Listing ~~"},
    {[](const GlobalData* G) { return G->function_flag && !G->list_functions_flag; },
     "~~ Function Metrics ~~"},
    {[](const GlobalData* G) { return G->class_analysis_flag != 0; }, "~~ Class/Struct Metrics ~~"},
    {[](const GlobalData* G) { return G->template_id_flag != 0; }, "~~ Template Identification ~~"},
    {[](const GlobalData* G) { return G->deterministic_flag != 0; },
     "~~ Determine Source vs. LOC Algorithms ~~"},
    {[](const GlobalData* G) { return G->comment_doc_flag != 0; }, "~~ Comment Documentation ~~"},
    {[](const GlobalData* G) { return G->complexity_flag && G->cyclo_detail_flag; },
     "~~ Complexity Detail Analysis ~~"},
    {[](const GlobalData* G) { return G->complexity_flag && !G->cyclo_detail_flag; },
     "~~ Complexity Analysis ~~"},
    {[](const GlobalData* G) { return G->notices_flag != 0; }, "~~ Quality Analysis ~~"},
    {[](const GlobalData* G) { return G->alloc_flag != 0; },
     "~~ Memory Allocation/De-allocation Metrics ~~"},
    {[](const GlobalData* G) { return G->extract_strings_flag != 0; },
     "~~ Literal String Extraction Mode ~~"},
    {[](const GlobalData* G) { return G->extract_comments_flag != 0; },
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
  if (G->html_flag) {
    HtmlHeader(stream, G);
  } else {
    TextHeader(stream, G);
  }
}

void ShowFMCHeader(GlobalData* G) {
  // The driver writes this before the XML declaration, where no text may
  // stand: an XML report goes without the note.
  const bool xml_report = G->xml_flag && !G->csv_flag;
  if (G->notice_vs_format && G->notice_list_flag && !xml_report) {
    Center("Visual Studio Code Quality Notices");
    fputs(
        "\n  Double click any notice in the Visual Studio output window to\n"
        "  jump to the specified line number\n\n",
        gTVKOUT);
  }
  if (G->csv_flag || G->totals_flag) return;
  for (const ModeBanner& b : kModeBanners) {
    if (!b.active(G)) continue;
    if (G->html_flag) SectionTitleOpen(G);
    Center(b.title);
    if (G->html_flag) fputs("</font></b>", gTVKOUT);
  }
}

void CSV_Header(FILE* stream, GlobalData* G) {
  if (G->report_header_flag) fprintf(stream, "%s\n\n", CsvField(G->report_header_text).c_str());
  fputs("Tavrosk\n", stream);
  fprintf(stream, "%s,%s\n", "Version", G->program_version.c_str());
  time_t now = time(nullptr);
  struct tm tmv;
  char stamp[64] = "\n";
  if (localtime_r(&now, &tmv)) asctime_r(&tmv, stamp);
  fprintf(stream, "Date Processed,%s\n", stamp);
  if (!G->no_command_flag) {
    fprintf(stream, "TVK Command Line,%s\n", CsvField(G->command_line).c_str());
  }
  if (!G->no_config_flag) fprintf(stream, "Configuration File,%s\n", CsvField(G->cfg_file).c_str());
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) fprintf(stream, "\n%s\n", CsvField(G->page_header).c_str());
}

void XML_Header(FILE* stream, GlobalData* G) {
  fputs("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n", stream);
  if (G->xsl_flag) {
    fprintf(stream, "<?xml-stylesheet type=\"text/xsl\" href=\"%s\"?>\n",
            xml_encode(XslReference(G->xsl_file), kCommandXmlMax).c_str());
  }
  fputs("<zelvo>\n", stream);
  G->xml_header_written = 1;
  if (G->report_header_flag) {
    fprintf(stream, "<banner>%s</banner>\n", xml_encode(G->report_header_text).c_str());
  }
  fputs("<program>Tavrosk</program>\n", stream);
  fprintf(stream, "<version>%s</version>\n", xml_encode(G->program_version).c_str());
  fprintf(stream, "<date>%s</date>\n", get_date(time(nullptr)).c_str());
  if (!G->no_command_flag) {
    fprintf(stream, "<command>%s</command>\n", xml_encode(G->command_line, kCommandXmlMax).c_str());
  }
  if (!G->no_config_flag) {
    fprintf(stream, "<config_file>%s</config_file>\n",
            xml_encode(G->cfg_file, kCommandXmlMax).c_str());
  }
  LoadHeaderUdqn(G);
  if (ShowsTitle(G)) {
    fprintf(stream, "<title>%s</title>\n", xml_encode(G->page_header, kCommandXmlMax).c_str());
  }
}

void ShowCmdLine(FILE* stream, GlobalData* G) {
  const std::string& text = G->command_line;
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
  std::string shown = text.size() >= kCmdLineWrapAt + 1 && G->wrap_names_flag
                           ? WrapCommandLine(text)
                           : text;
  if (G->html_flag) shown = HTML_esc(shown);
  fprintf(stream, "%s ", shown.c_str());
}

void LoadHeaderUdqn(GlobalData* G) {
  if (!G->notices_flag || G->udqn_file.empty()) return;
  std::string name;
  AssignCut(name, G->udqn_file, 2047);
  GetProgFile(G->udqn_file, name.c_str(), G);
  load_udqn_file(G->udqn_file.c_str(), G);
}
