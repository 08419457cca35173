// The HTML detail lines and the XML per-file reports stay well-formed
// whatever names, parameters, templates and paths the source holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// Fills the text fields and colours of a context with markup characters, runs the detail writers
// over it and hands the captured output to xmllint. The text holds the five characters that XML
// reserves, so a writer that skips an escape breaks the document. The HTML test wraps the lines in
// a page; the XML test builds a document around the per-file reports, in which the detail writers
// must stay silent.
const char kHostile[] = "<a&b>\"q\"'s'";

// Whether xmllint accepts the document; its messages go to the test's error output.
bool WellFormed(const std::string& doc) {
  // The lone dash makes xmllint read standard input, and pclose waits for it and returns its exit
  // status. A pipe that cannot be opened counts as a failed check.
  FILE* p = popen("xmllint --noout --nonet - >&2", "w");
  if (!p) return false;
  fwrite(doc.data(), 1, doc.size(), p);
  return pclose(p) == 0;
}

void Set(char* field, const std::string& text) {
  // The field must hold kLineBufferSize bytes; longer text is cut to fit, with its terminator.
  snprintf(field, kLineBufferSize, "%s", text.c_str());
}

std::unique_ptr<GlobalData> HostileContext() {
  auto G = NewContext();
  // The colours end up inside font attributes, so they carry quotes and brackets too.
  G->html_function_color = "#F1\"";
  G->html_parameter_color = "<p>";
  G->html_template_color = "&t";
  G->html_class_color = "'c'";
  G->html_struct_color = "\"s\"";
  G->html_macro_color = "<m>";
  G->html_notice_color = "&n'";
  G->html_header_color = "\"h\"";
  G->start_dir = "/w/<&>";
  G->file_name = std::string("src/") + kHostile + ".cpp";
  G->notices_flag = G->class_analysis_flag = G->complexity_flag = G->function_points_flag = 1;
  G->cyclo_detail_flag = G->cc_and = G->local_and = 2;
  G->line_no = 5;
  G->lang_cpp = 1;
  Set(G->func_name, std::string("N::operator<<") + kHostile);
  Set(G->func_params, std::string("(std::map<int, char>& m, const char* s = \"<&>\")") + kHostile);
  Set(G->func_template, std::string("template<class T, class U = std::less<T>>") + kHostile);
  Set(G->class_name, std::string("Box<") + kHostile + ">");
  Set(G->class_template, std::string("template<typename T>") + kHostile);
  Set(G->namespace_name, std::string("ns") + kHostile);
  return G;
}

// Every HTML detail writer, in each of its forms.
void WriteDetailLines(GlobalData* G) {
  for (int relative = 0; relative < 2; relative++) {
    G->relative_html_links = relative;
    FunctionBegin(G);
    G->func_template_flag = 1;
    FunctionBegin(G);
    FunctionEnd(G);
    for (int list = 0; list < 2; list++) {
      for (int inl = 0; inl < 2; inl++) {
        for (int templ = 0; templ < 2; templ++) {
          G->list_functions_flag = list;
          G->inline_flag = inl;
          G->func_template_flag = templ;
          // The template is filled in again for each of the eight combinations, so no round relies
          // on what the one before left behind.
          Set(G->func_template, std::string("template<T>") + kHostile);
          EmitFunction(G);
        }
      }
    }
    G->list_functions_flag = 0;
    ShowFunction(10, 8, 6, 2, 12, G);
    // The kinds are a class, a struct, a nested class and, through the "Interface-" prefix, an
    // interface.
    for (int kind = 0; kind < 4; kind++) {
      G->struct_flag = kind == 1;
      G->class_index = kind == 2;
      Set(G->class_name, std::string(kind == 3 ? "Interface-I" : "Box<") + kHostile);
      for (int templ = 0; templ < 2; templ++) {
        G->class_template_flag = templ;
        ClassBegin(G);
        ClassEnd(G);
        G->class_template_flag = templ;
        EmitClass(G);
      }
    }
    for (int java = 0; java < 2; java++) {
      // The last round leaves lang_java at 1 for the macro lines below and for the start of the
      // next pass.
      G->lang_java = java;
      EmitNamespace(G, 1);
      EmitNamespace(G, 0);
    }
    MacroBegin(kHostile, G);
    MacroEnd(kHostile, G);
    EmitMacro(kHostile, G);
  }
}

TEST(DetailWellFormed, HtmlDetailLinesWithHostileNames) {
  if (system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  auto G = HostileContext();
  G->html_flag = 1;
  const std::string body = Capture([&] {
    WriteDetailLines(G.get());
    G->function_begin_count = 2;
    ShowFileFunctionSummary(G.get());
    ShowVerbose(G.get(), 0);
  });
  // The captured lines have no common root element, which xmllint demands, so the page supplies
  // one.
  const std::string page = "<html><body><pre>\n" + body + "</pre></body></html>\n";
  EXPECT_TRUE(WellFormed(page)) << page;
  // The hostile name never appears raw.
  EXPECT_EQ(body.find(kHostile), std::string::npos);
}

TEST(DetailWellFormed, XmlPerFileReports) {
  if (system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  auto G = HostileContext();
  G->xml_flag = G->totals_flag = 1;
  G->function_begin_count = 2;
  const std::string doc = Capture([&] {
    fputs("<zelvo>\n<file>\n", gTVKOUT);
    WriteDetailLines(G.get());  // silent in XML
    ShowFileFunctionSummary(G.get());
    ShowVerbose(G.get(), 0);
    fputs("</file>\n", gTVKOUT);
    // This report is written after the file element is closed, unlike the one with argument 0.
    ShowVerbose(G.get(), 1);
    fputs("</zelvo>\n", gTVKOUT);
  });
  EXPECT_TRUE(WellFormed(doc)) << doc;
  // Equal positions mean that no name element comes before the one of the file metrics.
  EXPECT_EQ(doc.find("<name>File Verbose Metrics</name>"), doc.find("<name>"));
}

}  // namespace
