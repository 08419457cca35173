// Comment and string extraction: the trimming of an extracted text, the
// printed lines, and the texts the line parser hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;

// Builds a C context with reporting on and one extraction mode. "s" collects strings and "c"
// comments, both through extract_flag, which prints the trimmed text. "C" sets comment_doc_flag
// instead, which prints comments nearly as written. LanguageTraitsOf gets G after lang_c is set,
// so keep that order.
GPtr ExtractG(const char* mode, int html = 0, int xml = 0) {
  GPtr G = testfiles::NewDefaultG();
  G->lang_c = 1;
  G->lang = LanguageTraitsOf(G.get());
  G->setup->report_flag = 1;
  G->setup->html_flag = html;
  G->setup->xml_flag = xml;
  const std::string m = mode;
  if (m == "s") G->setup->extract_flag = G->setup->extract_strings_flag = 1;
  if (m == "c") G->setup->extract_flag = G->setup->extract_comments_flag = 1;
  if (m == "C") G->setup->comment_doc_flag = G->setup->extract_comments_flag = 1;
  return G;
}

// Each input looks like collector content: a string ends with its closing quote, a comment with
// its line feed. The full stop of "total." goes because a real line feed follows it, while "Done."
// keeps its stop because an escaped \n stood behind it. An escape inside the text, as in
// path\name, stays.
TEST(ExtractString, TrimmingTable) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Error: %s\\n\"", "Error: %s"},
      {"*\"", ""},
      {", \"", ""},
      {"\"", ""},
      {"", ""},
      {"!@#$%^&*()", ""},
      {"\\nDone\\n\"", "Done"},
      {"\\n  Error: x\\n\\n\"", "Error: x"},
      {"// Compute the total.\n", "Compute the total"},
      {"/* x */", "x"},
      {"Done.\\n\"", "Done."},      // escaped line feeds go after the punctuation does
      {"\\n\\n\"", ""},
      {"\\nnext\"", "next"},
      {"\\next\"", "ext"},  // the 'n' after a leading backslash is taken as an escape
      {"-\t\n  words", "words"},
      {"  \t42 \t", "42"},
      {"path\\name\"", "path\\name"},
      {"\\x\"", "x"},
  };
  GPtr G = ExtractG("s");
  for (const Case& c : cases) EXPECT_EQ(ExtractString(c.in.c_str(), G.get()), c.out) << c.in;
}

// The inner quotes of the XML input come out as &quot; while the closing one is trimmed, so
// trimming has to tell the end of the text from its inside.
TEST(ExtractString, EscapedForHtmlAndXmlAndCutOutsideEntities) {
  GPtr H = ExtractG("s", 1);
  EXPECT_EQ(ExtractString("a < b & 'c' > d\"", H.get()), "a &lt; b &amp; &apos;c&apos; &gt; d");
  GPtr X = ExtractG("s", 0, 1);
  EXPECT_EQ(ExtractString("a < b & \"c\" d\"", X.get()), "a &lt; b &amp; &quot;c&quot; d");

  // 2,047 characters escape to far more; the cut at 2,047 never splits an entity.
  std::string many = "a";
  // The text is 1 + 2045 + 1 = 2047 characters. The letters at both ends keep the trimming from
  // eating the '<' signs between them.
  many.append(2045, '<');
  many += 'z';
  const std::string out = ExtractString(many.c_str(), H.get());
  EXPECT_LE(out.size(), 2047u);
  std::string want = "a";
  // 511 entities of 4 characters after the 'a' make 2045; one more would reach 2049 and pass the
  // limit, so the output stops two short of it.
  for (int i = 0; i < 511; i++) want += "&lt;";
  EXPECT_EQ(out, want);
  // A text longer than 2,047 characters is taken up to 2,047.
  const std::string longer = std::string(3000, 'k');
  EXPECT_EQ(ExtractString(longer.c_str(), H.get()).size(), 2047u);
}

// What the extraction of the collected text prints at line 12.
std::string Printed(GlobalData* G, const std::string& collected, bool comment) {
  // Loads the collector by hand as if a parser had filled it. Clearing it first and copying at
  // most its size less one keeps a terminating NUL, and esi gets the same capped length.
  memset(G->estring, 0, sizeof G->estring);
  memcpy(G->estring, collected.data(), std::min(collected.size(), sizeof G->estring - 1));
  G->esi = static_cast<int>(std::min(collected.size(), sizeof G->estring - 1));
  G->line_no = 12;
  return CaptureReport([&] { comment ? ExtractComment(G) : ExtractStringLiteral(G); });
}

TEST(Extract, PrintedLinesAndTheCollectorReset) {
  GPtr G = ExtractG("s");
  EXPECT_EQ(Printed(G.get(), "Error: %s\\n\"", false), "      12: Error: %s\n");
  EXPECT_EQ(G->esi, 0);
  EXPECT_EQ(G->estring[0], '\0');
  // Text that trims to nothing prints no line, yet the collector is still reset, so it can't leak
  // into the next string.
  EXPECT_EQ(Printed(G.get(), ", \"", false), "");
  EXPECT_EQ(G->esi, 0);

  G = ExtractG("c");
  EXPECT_EQ(Printed(G.get(), "// Compute the total.\n", true), "      12: Compute the total\n");
  EXPECT_EQ(Printed(G.get(), " *\n", true), "");

  G = ExtractG("C");
  // The "C" mode strips just the white space at the end, carriage return included; the comment
  // marks and the full stop stay.
  EXPECT_EQ(Printed(G.get(), "// Compute the total. \t\r\n", true), "      12: // Compute the total.\n");
  EXPECT_EQ(Printed(G.get(), "/* x */", true), "      12: /* x */\n");
  EXPECT_EQ(Printed(G.get(), " \t\n", true), "");
  G = ExtractG("C", 1);
  EXPECT_EQ(Printed(G.get(), "// a < b && c\n", true), "      12: // a &lt; b &amp;&amp; c\n");
}

TEST(Extract, AFullCollectorIsTakenWhole) {
  GPtr G = ExtractG("C");
  std::string full = "//";
  // 2 + 2045 characters make 2047, so the appended tail has to be dropped by the copy in Printed.
  full.append(2045, 'w');
  EXPECT_EQ(Printed(G.get(), full + "tail beyond the collector", true), "      12: " + full + "\n");
  G->esi = 5000;  // never read past the collector
  // Relies on the text of the previous call still standing in estring; the oversized esi must give
  // the same line again.
  EXPECT_EQ(CaptureReport([&] { ExtractComment(G.get()); }), "      12: " + full + "\n");
}

// The lines the parser prints for a source text in an extraction mode.
std::string Extracted(GlobalData* G, const std::vector<std::string>& lines) {
  return CaptureReport([&] {
    for (const std::string& text : lines) {
      char buf[kLineBufferSize] = {};
      memcpy(buf, text.data(), std::min(text.size(), sizeof buf - 1));
      // The number goes up before the parse, so a fresh G reports its first line as 1.
      G->line_no += 1;
      ParseLine(buf, G->line_no, G);
    }
  });
}

TEST(Extract, StringsFromTheParser) {
  GPtr G = ExtractG("s");
  EXPECT_EQ(Extracted(G.get(), {"puts(\"first\"); printf(\"%d, \", n);\n", "s = \"*\";\n",
                                "x = \"\\nDone\\n\"; y = \"two\";\n"}),
            "       1: first\n"
            "       1: d\n"
            "       3: Done\n"
            "       3: two\n");
}

TEST(Extract, CommentsFromTheParser) {
  const std::vector<std::string> source = {"/* Block comment\n", " *\n", " * third line */\n",
                                           "int a; // Compute the total.\n", "x = 1; /* x */\n"};
  GPtr G = ExtractG("c");
  EXPECT_EQ(Extracted(G.get(), source),
            "       1: Block comment\n"
            "       3: third line\n"
            "       4: Compute the total\n"
            "       5: x\n");
  G = ExtractG("C");
  EXPECT_EQ(Extracted(G.get(), source),
            "       1: /* Block comment\n"
            "       2:  *\n"
            "       3:  * third line */\n"
            "       4: // Compute the total.\n"
            "       5: /* x */\n");
  G = ExtractG("c", 1);
  EXPECT_EQ(Extracted(G.get(), {"// a < b\n"}), "       1: a &lt; b\n");
}

}  // namespace
