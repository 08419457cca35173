// Every HTML page (as XHTML) and every XML document built from the report
// writers is well-formed, whatever the file names and texts hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Holds all five characters that XML has predefined entities for: <, >, &, the double quote and
// the apostrophe. A writer that copies the name unescaped into text or an attribute breaks the
// page.
const char kHostile[] = "src/<a&b>\"q\"'s'.c";

// The shell's own lookup gives status 0 when the program is found. The tests skip themselves
// otherwise.
bool HaveXmllint() { return system("command -v xmllint >/dev/null 2>&1") == 0; }

// Runs xmllint on the text; returns its messages, empty when well-formed.
std::string Xmllint(const std::string& doc) {
  // Must be a writable array, since mkstemp puts the real name over the X's.
  char path[] = "/tmp/tvk-wellformed-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "cannot create a temporary file";
  FILE* f = fdopen(fd, "w");
  fwrite(doc.data(), 1, doc.size(), f);
  // Closes the descriptor as well, which fdopen took over, and flushes the text so that xmllint
  // reads the whole document.
  fclose(f);
  // With --noout a well-formed document prints nothing, and 2>&1 brings the error messages into
  // the pipe, which carries standard output alone.
  std::string cmd = std::string("xmllint --noout --nonet ") + path + " 2>&1";
  std::string messages;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) messages += buf;
  int status = p ? pclose(p) : -1;
  unlink(path);
  // A failure without output, or a pipe that did not open (status -1), would otherwise look like a
  // well-formed document.
  if (status != 0 && messages.empty()) messages = "xmllint failed";
  return messages;
}

std::unique_ptr<GlobalData> HostileContext() {
  auto G = NewContext();
  G->setup->cfg_file = "/etc/<tvk>&'cfg\".cfg";
  G->setup->workdiff_cfg_file = "/etc/a&b<diff>.cfg";
  G->setup->diff_mode_flag = 1;
  G->setup->command_line = "-fa -n files";
  G->setup->title_flag = 1;
  G->setup->page_header = "R&D <nightly> \"build\" 'x'";
  G->setup->report_flag = G->setup->summary_flag = G->setup->function_points_flag = G->setup->complexity_flag = 1;
  G->setup->cyclo_detail_flag = G->setup->cc_and = G->setup->cc_or = 1;
  G->local_and = G->local_or = 2;
  G->setup->show_file_date_size = 1;
  G->setup->start_dir = "/work/<dir>&";
  // The stray quote would end a quoted attribute early if written as it is.
  G->setup->html_background_color = "#F8F8F8\"";
  G->setup->html_text_color = "#000000";
  G->setup->html_vlink_color = "<v>";
  G->setup->html_link_color = "&l";
  G->setup->html_alink_color = "'a'";
  G->setup->html_header_color = "\"h\"";
  G->loc_count = 100;
  G->comment_count = 20;
  G->line_no = 150;
  G->skipped_lines = 3;
  G->alloc_count = 1;
  G->run->files_processed = 1;
  G->run->c_file_count = 1;
  // These totals agree with the counts above: one C file of 100 and 150 lines.
  G->run->lang_totals[kGroupC][kColLoc] = 100;
  G->run->lang_totals[kGroupC][kColLines] = 150;
  G->setup->function_flag = G->setup->notices_flag = G->setup->class_analysis_flag = 1;
  return G;
}

// The body of a report: headings, metric lines and project summaries.
void WriteBody(GlobalData* G) {
  ShowFMCHeader(G);
  // The flag is 0 here for the HTML page and 1 for the XML document. The HTML test makes a further
  // call with 1, so it covers both.
  ShowFileLine(kHostile, 981173106, 1234, G->setup->totals_flag, 0, G);
  ShowFileLine("Total", 0, 1234, 0, 1, G);
  ComplexDetails(5, G);
  ComplexLine(1, 2, 5, G);
  LOCLine(100, 90, 80, 20, 150, G);
  FPLOCLine(nullptr, 100, 90, 80, G);
  DataLine(1, 2, 3, G);
  MethodLine(1, 2, 3, G);
  ClassFuncLine(1, 2, G);
  ShowTotalSummary(G, 0, 0);
  ShowMemorySummary(G);
  ShowTotalSummary(G, 1, 1);
  ShowLanguageProfile(G);
  ShowLanguageSummary(G);
  ShowFileSummary(G);
}

TEST(WellFormed, HtmlPageWithHostileNames) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  for (int relative = 0; relative < 2; relative++) {
    // Made anew in each round because the capture below sets totals_flag, which would carry over.
    auto G = HostileContext();
    G->setup->html_flag = 1;
    G->setup->relative_html_links = relative;
    const std::string page = CaptureReport([&] {
      ShowHeader(gTVKOUT, G.get());
      WriteBody(G.get());
      G->setup->totals_flag = 1;
      ShowFileLine(kHostile, 981173106, 1234, 1, 0, G.get());
      // Closes the elements that the header leaves open for the body.
      fputs("</pre></body></html>", gTVKOUT);
    });
    EXPECT_EQ(Xmllint(page), "") << page;
  }
}

TEST(WellFormed, XmlDocumentWithHostileNames) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  auto G = HostileContext();
  G->setup->xml_flag = G->setup->totals_flag = 1;
  G->setup->xsl_flag = 1;
  // An unescaped "?>" would end a processing instruction early.
  G->setup->xsl_file = "st\"y?>le.xsl";
  G->setup->report_header_flag = 1;
  G->setup->report_header_text = "<banner> & 'co'";
  G->setup->command_line = "-X \"<a&b>\" 'c'";
  const std::string doc = CaptureReport([&] {
    XML_Header(gTVKOUT, G.get());
    fputs("<file>\n", gTVKOUT);
    ShowFileLine(kHostile, 981173106, 1234, 1, 0, G.get());
    LOCLine(100, 90, 80, 20, 150, G.get());
    FPLine(G.get(), 1.0, 1.0, 1.0);
    fputs("</file>\n", gTVKOUT);
    WriteBody(G.get());
    // Closes the root element, which XML_Header leaves open.
    fputs("</zelvo>\n", gTVKOUT);
  });
  EXPECT_EQ(Xmllint(doc), "") << doc;
}

}  // namespace
