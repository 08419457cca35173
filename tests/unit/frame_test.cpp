// Report headers, mode banners, centring and dates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "core/core.h"
#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// The compile date, the run date and the current ctime text change from run to run.
std::string MaskDates(const std::string& s) {
  // The three date shapes do not overlap: the ctime text starts with a weekday and carries a
  // clock, the compile date has neither and no comma, and the run date has a comma. So "Sat Feb  3
  // 04:05:06 2001" becomes @NOW@, "Feb  3 2001" becomes @BUILD@ and "Feb 03, 2001" becomes @RUN@.
  std::string out = std::regex_replace(
      s, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}"),
      "@NOW@");
  out = std::regex_replace(out, std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"), "@BUILD@");
  return std::regex_replace(out, std::regex("[A-Z][a-z]{2} [0-9]{2}, [0-9]{4}"), "@RUN@");
}

// Builds the run date a header is expected to print, because masking alone would hide a wrong day.
// localtime follows TZ, so the fixture has to set the zone before this is called.
std::string Today() {
  time_t now = time(nullptr);
  char buf[64];
  // %d pads the day with a zero, as in "Feb 03, 2001", which is the comma form that MaskDates
  // turns into @RUN@.
  strftime(buf, sizeof buf, "%b %d, %Y", localtime(&now));
  return buf;
}

// Gives the caller a fresh context with known paths and a known command line, so a switch set in
// one test does not reach the next. The caller owns it and hands out the raw pointer, so it must
// stay alive until the capture is done.
std::unique_ptr<GlobalData> HeaderContext() {
  auto G = NewContext();
  G->setup->cfg_file = "/home/u/tvk.cfg";
  G->setup->command_line = "-fa -n main.c";
  G->setup->workdiff_cfg_file = "/home/u/tvk_workdiff.cfg";
  return G;
}

// Fixes the time zone before a test body runs, since the expected texts of get_date and the result
// of Today both depend on local time.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument makes setenv replace a TZ that the environment already holds.
    setenv("TZ", "UTC", 1);
    // Without this the C library could go on with a zone it read earlier, because a function such
    // as localtime_r need not look at TZ again.
    tzset();
  }
};

// The blanks are 38 minus half the length, rounded down, with a floor of one. A length of 36 gives
// 38 - 18 = 20, 73 gives 38 - 36 = 2, 74 gives 1, and 300 would go below zero and is held at 1.
TEST_F(Frame, CenterWidths) {
  struct Case {
    size_t length;
    int blanks;
  } cases[] = {{0, 38}, {1, 38}, {2, 37}, {36, 20}, {72, 2}, {73, 2}, {74, 1}, {75, 1}, {300, 1}};
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    // The text itself is not cut: 300 characters come out whole after their single blank.
    EXPECT_EQ(CaptureReport([&] { Center(text.c_str()); }), std::string(c.blanks, ' ') + text + "\n")
        << c.length;
  }
}

// Center_HTML measures its first argument and prints its second, so markup can be added without
// moving the visible text.
TEST_F(Frame, CenterHtmlCountsVisibleCharacters) {
  // The character reference counts as one: 32 visible characters, 22 blanks.
  const char* product = "Tavrosk&#8482; for C, C++, C# and Java";
  EXPECT_EQ(CaptureReport([&] { Center_HTML(product, product); }), std::string(22, ' ') + product + "\n");
  // Four characters are measured, so 38 - 2 = 36 blanks; the tags of the printed text take no part
  // in the sum.
  EXPECT_EQ(CaptureReport([&] { Center_HTML("abcd", "<b>abcd</b>"); }),
            std::string(36, ' ') + "<b>abcd</b>\n");
  // The measured text shows as "R&D <x>", which is 7 characters: 38 - 3 = 35 blanks.
  EXPECT_EQ(CaptureReport([&] { Center_HTML("R&amp;D &lt;x&gt;", "m"); }), std::string(35, ' ') + "m\n");
  // An '&' before a blank starts no character reference, so the text counts 6 and gets 38 - 3 = 35
  // blanks. Taken as a reference up to the ';' it would count 3 and get 37.
  EXPECT_EQ(CaptureReport([&] { Center_HTML("a & b;", "m"); }), std::string(35, ' ') + "m\n");
  // A null in either place prints nothing at all, not even the newline.
  EXPECT_EQ(CaptureReport([&] { Center_HTML(nullptr, "m"); }), "");
  EXPECT_EQ(CaptureReport([&] { Center_HTML("m", nullptr); }), "");
}

// The day is padded with a blank, not a zero, and the newline that ctime adds is gone. The
// expected hours hold because the fixture has set the zone to UTC.
TEST_F(Frame, GetDateIsCtimeWithoutNewline) {
  EXPECT_EQ(get_date(981173106), "Sat Feb  3 04:05:06 2001");
  EXPECT_EQ(get_date(0), "Thu Jan  1 00:00:00 1970");
  EXPECT_EQ(get_date(1700000000), "Tue Nov 14 22:13:20 2023");
}

// The dashed rule is indented by two blanks and followed by an empty line. The underscore rule is
// compared with the constant that the header tests also build on, so a change to it shows up here
// first.
TEST_F(Frame, RulesOfBothKinds) {
  EXPECT_EQ(CaptureReport([] { WriteRule('_'); }), kUnderscoreRule);
  EXPECT_EQ(CaptureReport([] { WriteRule('-'); }), "  " + std::string(72, '-') + "\n\n");
}

TEST_F(Frame, TextHeader) {
  auto G = HeaderContext();
  const std::string out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
  // The real day is checked before the text is masked, as afterwards one run date looks like
  // another.
  EXPECT_NE(out.find("Run Date: " + Today() + "\n"), std::string::npos);
  EXPECT_EQ(MaskDates(out),
            "\n"
            "                    Tavrosk (TM) for C, C++, C# and Java\n"
            "                                Version 7.75\n"
            "\n"
            "  Build Date  : @BUILD@                         Run Date: @RUN@\n" +
                kUnderscoreRule +
                "  Config. File: /home/u/tvk.cfg\n"
                "  Command Line: -fa -n main.c \n");
}

TEST_F(Frame, TextHeaderBuildDateIsPaddedToFifteen) {
  auto G = HeaderContext();
  const std::string out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
  std::smatch m;
  // An ASSERT, because the size check below reads a group that exists only after a match. The 11
  // characters of the date and the 4 blanks after them in the pattern make the field of 15.
  ASSERT_TRUE(
      std::regex_search(out, m,
                        std::regex("  Build Date  : ([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4})    "
                                   "                     Run Date: ")));
  // The compile date in the compiler's form: three-letter month, blank-padded day, year.
  EXPECT_EQ(m[1].str().size(), 11u);
}

// The same context is printed three times while switches are added, so each later output also
// depends on the flags set before it. The text header does no escaping: "ACME & Co <internal>" is
// centred as 20 characters, 38 - 10 = 28 blanks.
TEST_F(Frame, TextHeaderSwitchesBannerAndTitle) {
  auto G = HeaderContext();
  G->setup->report_header_flag = 1;
  G->setup->report_header_text = "ACME & Co <internal>";
  G->setup->title_flag = 1;
  G->setup->page_header = "Nightly";
  G->setup->diff_mode_flag = 1;
  G->setup->no_command_flag = 1;
  EXPECT_EQ(MaskDates(CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); })),
            "                            ACME & Co <internal>\n"
            "\n"
            "                    Tavrosk (TM) for C, C++, C# and Java\n"
            "                                Version 7.75\n"
            "\n"
            "  Build Date  : @BUILD@                         Run Date: @RUN@\n" +
                kUnderscoreRule +
                "  Config. File: /home/u/tvk.cfg\n"
                "  Diff Config.: /home/u/tvk_workdiff.cfg\n"
                "\n"
                "                                   Nightly\n"
                "\n");
  // -xNOHEADER keeps the Diff Config line only; the title goes too.
  G->setup->no_header_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); }),
            "  Diff Config.: /home/u/tvk_workdiff.cfg\n");
  // -xNOCONFIG removes the Diff Config line as well.
  G->setup->no_config_flag = 1;
  // The banner flag and the title flag are still set here, so the empty result shows that these
  // two switches silence both.
  EXPECT_EQ(CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); }), "");
}

// The path breaks at its last '/': 58 characters stay on the first row and "/tvk.cfg" follows on
// the next, indented by 22 blanks. Nothing sets wrap_names_flag before the first print, so
// wrapping is the default of a new context.
TEST_F(Frame, TextHeaderWrapsALongConfigPath) {
  auto G = HeaderContext();
  G->setup->no_command_flag = 1;
  G->setup->cfg_file = "/" + std::string(57, 'a') + "/tvk.cfg";  // 66 characters
  std::string out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
  EXPECT_NE(out.find("  Config. File: /" + std::string(57, 'a') + "\n" + std::string(22, ' ') +
                     "/tvk.cfg\n"),
            std::string::npos);
  G->setup->wrap_names_flag = 0;
  out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
  EXPECT_NE(out.find("  Config. File: " + G->setup->cfg_file + "\n"), std::string::npos);
}

const char kHtmlPrologue[] =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head><title>Tavrosk 7.75</title>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" /></head>\n";

// In HTML the program name gets 22 blanks where the text header has 20, since the trademark
// reference counts as one character in place of "(TM)".
TEST_F(Frame, HtmlHeader) {
  auto G = HeaderContext();
  G->setup->html_flag = 1;
  const std::string out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
  // The HTML row ends with a blank before its newline, which the text row does not have.
  EXPECT_NE(out.find("Run Date</font></b>: " + Today() + " \n"), std::string::npos);
  EXPECT_EQ(
      MaskDates(out),
      std::string(kHtmlPrologue) +
          "<body text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" alink=\"#CCCCCC\">\n"
          "<pre>\n"
          "<b><font color=\"#0000FF\">\n"
          "                      Tavrosk&#8482; for C, C++, C# and Java\n"
          "</font></b>                                Version 7.75\n"
          "\n"
          "  <b><font color=\"#0000FF\">Build Date</font></b>  : <b>@BUILD@                     "
          "    <font color=\"#0000FF\">Run Date</font></b>: @RUN@ \n" +
          kUnderscoreRule +
          "  <b><font color=\"#993300\">Config. File</font></b>: /home/u/tvk.cfg\n"
          "  <b><font color=\"#993300\">Command Line</font></b>: -fa -n main.c \n");
}

// The banner for HTML is markup and is printed as it stands, while the configuration path and the
// title are plain text and get their '&', '<' and '>' escaped.
TEST_F(Frame, HtmlHeaderNoHeaderTitleAndEscapes) {
  auto G = HeaderContext();
  G->setup->html_flag = 1;
  G->setup->title_flag = 1;
  G->setup->page_header = "R&D <beta>";
  G->setup->report_header_flag = 1;
  G->setup->report_header_html = "<i>Banner</i>";
  G->setup->no_command_flag = 1;
  G->setup->cfg_file = "/tmp/a&b/tvk.cfg";
  const std::string out = MaskDates(CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); }));
  EXPECT_NE(out.find("<pre>\n<i>Banner</i>\n<b><font"), std::string::npos);
  EXPECT_NE(out.find("Config. File</font></b>: /tmp/a&amp;b/tvk.cfg\n"), std::string::npos);
  // The title is centred by its 10 visible characters.
  EXPECT_NE(out.find("\n\n" + std::string(33, ' ') + "<b><i>R&amp;D &lt;beta&gt;</i></b>\n\n"),
            std::string::npos);
  // -xNOHEADER drops the banner, program rows and title, but the document prologue, the body tag
  // and the opening pre remain, as the report that follows still needs a page to stand in.
  G->setup->no_header_flag = 1;
  G->setup->diff_mode_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); }),
            std::string(kHtmlPrologue) +
                "<body text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" alink=\"#CCCCCC\">\n"
                "<pre>\n"
                "  <b><font color=\"#993300\">Diff Config.</font></b>: /home/u/tvk_workdiff.cfg\n");
}

// The text colour decides: when it is empty, the text and both link colours fall back to built-in
// values, seen in "#0000ee" where "#0000EE" was given. The background is added whenever it is set.
// Background and text together give the form with a blank before '>'. A quote in a colour becomes
// &quot; so that it cannot end the attribute.
TEST_F(Frame, HtmlBodyTagVariants) {
  struct Case {
    const char* bg;
    const char* text;
    const char* vlink;
    const char* link;
    const char* want;
  } cases[] = {
      {"#F8F8F8", "#000000", "#660099", "#0000EE",
       "<body bgcolor=\"#F8F8F8\" text=\"#000000\" vlink=\"#660099\" link=\"#0000EE\" "
       "alink=\"#CCCCCC\" >\n"},
      {"#F8F8F8", "", "#660099", "#0000EE",
       "<body bgcolor=\"#F8F8F8\" text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" "
       "alink=\"#CCCCCC\">\n"},
      {"", "#111111", "#222222", "#333333",
       "<body text=\"#111111\" vlink=\"#222222\" link=\"#333333\" alink=\"#CCCCCC\">\n"},
      {"", "", "#222222", "#333333",
       "<body text=\"#000000\" vlink=\"#660099\" link=\"#0000ee\" alink=\"#CCCCCC\">\n"},
      {"\"x\"", "a", "b", "c",
       "<body bgcolor=\"&quot;x&quot;\" text=\"a\" vlink=\"b\" link=\"c\" alink=\"#CCCCCC\" >\n"},
  };
  for (const Case& c : cases) {
    auto G = HeaderContext();
    G->setup->html_flag = 1;
    // With the header off and no diff mode nothing follows the pre tag, so the whole output can be
    // compared.
    G->setup->no_header_flag = 1;
    G->setup->html_background_color = c.bg;
    G->setup->html_text_color = c.text;
    G->setup->html_vlink_color = c.vlink;
    G->setup->html_link_color = c.link;
    G->setup->html_alink_color = "#CCCCCC";
    const std::string out = CaptureReport([&] { ShowHeader(gTVKOUT, G.get()); });
    EXPECT_EQ(out, std::string(kHtmlPrologue) + c.want + "<pre>\n");
  }
}

// A field that holds quotes is put in quotes and its own are doubled; '<', '>' and '&' mean
// nothing in CSV and stay. The path holds no special character and is written bare.
TEST_F(Frame, CsvHeader) {
  auto G = HeaderContext();
  G->setup->command_line = "-C -fa \"a<b>&c\".c";
  G->setup->title_flag = 1;
  G->setup->page_header = "Nightly";
  EXPECT_EQ(MaskDates(CaptureReport([&] { CSV_Header(gTVKOUT, G.get()); })),
            "Tavrosk\n"
            "Version,7.75\n"
            "Date Processed,@NOW@\n"
            "\n"
            "TVK Command Line,\"-C -fa \"\"a<b>&c\"\".c\"\n"
            "Configuration File,/home/u/tvk.cfg\n"
            "\n"
            "Nightly\n");
  G->setup->report_header_flag = 1;
  G->setup->report_header_text = "Banner";
  // These switches leave the program, version and date rows. The title goes with the header,
  // although its flag is still set, but the banner stays.
  G->setup->no_command_flag = G->setup->no_config_flag = G->setup->no_header_flag = 1;
  EXPECT_EQ(MaskDates(CaptureReport([&] { CSV_Header(gTVKOUT, G.get()); })),
            "Banner\n\nTavrosk\nVersion,7.75\nDate Processed,@NOW@\n\n");
}

// The five characters that XML reserves are escaped in text taken from the setup, the apostrophe
// as &apos;. The root element is opened here and not closed, because the report goes inside it.
TEST_F(Frame, XmlHeader) {
  auto G = HeaderContext();
  G->setup->command_line = "-X -o \"it's\" <a&b>.c";
  G->setup->title_flag = 1;
  G->setup->page_header = "T&C";
  G->setup->report_header_flag = 1;
  G->setup->report_header_text = "<Banner>";
  EXPECT_EQ(MaskDates(CaptureReport([&] { XML_Header(gTVKOUT, G.get()); })),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<zelvo>\n"
            "<banner>&lt;Banner&gt;</banner>\n"
            "<program>Tavrosk</program>\n"
            "<version>7.75</version>\n"
            "<date>@NOW@</date>\n"
            "<command>-X -o &quot;it&apos;s&quot; &lt;a&amp;b&gt;.c</command>\n"
            "<config_file>/home/u/tvk.cfg</config_file>\n"
            "<title>T&amp;C</title>\n");
  G->setup->no_header_flag = G->setup->no_command_flag = G->setup->no_config_flag = 1;
  G->setup->report_header_flag = 0;
  EXPECT_EQ(MaskDates(CaptureReport([&] { XML_Header(gTVKOUT, G.get()); })),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<zelvo>\n<program>Tavrosk</program>\n"
            "<version>7.75</version>\n<date>@NOW@</date>\n");
}

// Each '&' grows to five characters, so 4,095 of them become 20,475. The closing tag right after
// the last one shows that the text was not cut at some buffer's length.
TEST_F(Frame, XmlHeaderKeepsTheWholeEscapedCommandLine) {
  auto G = HeaderContext();
  G->setup->command_line = std::string(4095, '&');
  const std::string out = CaptureReport([&] { XML_Header(gTVKOUT, G.get()); });
  std::string want = "<command>";
  for (int i = 0; i < 4095; i++) want += "&amp;";
  EXPECT_NE(out.find(want + "</command>\n"), std::string::npos);
}

TEST_F(Frame, XslReference) {
  struct Case {
    const char* xsl;
    const char* href;
  } cases[] = {
      {"styles\\report.xsl", "file:///styles/report.xsl"},
      {"./report.xsl", "./report.xsl"},
      {"/opt/r.xsl", "/opt/r.xsl"},
      {"file:///c/r.xsl", "file:///c/r.xsl"},
      {"C:\\x\\r.xsl", "file:///C:/x/r.xsl"},
      {"a\"b.xsl", "file:///a&quot;b.xsl"},
  };
  for (const Case& c : cases) {
    auto G = HeaderContext();
    G->setup->xsl_flag = 1;
    G->setup->xsl_file = c.xsl;
    const std::string out = CaptureReport([&] { XML_Header(gTVKOUT, G.get()); });
    EXPECT_EQ(out.substr(0, out.find("<zelvo>")),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                          "<?xml-stylesheet type=\"text/xsl\" href=\"") +
                  c.href + "\"?>\n")
        << c.xsl;
  }
}

// A bare file name gets TVKHOME put in front of it; a name with a directory, an empty name, or a
// run without notices is left as it is. TVKHOME ends in '/', so joining the two texts is enough.
TEST_F(Frame, EveryHeaderLoadsTheUserNoticeFileWhenNoticesAreOn) {
  struct Case {
    int notices;
    int no_header;
    const char* file;
    const char* want;
  } cases[] = {
      {1, 0, "rules.udqn", "/opt/tvk/rules.udqn"},
      {1, 1, "rules.udqn", "/opt/tvk/rules.udqn"},  // also with -xNOHEADER
      {0, 0, "rules.udqn", "rules.udqn"},
      {1, 0, "dir/rules.udqn", "dir/rules.udqn"},
      {1, 0, "", ""},
  };
  using Writer = void (*)(FILE*, GlobalData*);
  // ShowHeader stands here twice: index 3 runs it with html_flag set, which the loop below decides
  // by that index.
  const Writer writers[] = {ShowHeader, CSV_Header, XML_Header, ShowHeader};
  for (const Case& c : cases) {
    for (int w = 0; w < 4; w++) {
      // The writers change udqn_file within the setup, so each pair of case and writer starts from
      // a new context.
      auto G = HeaderContext();
      G->setup->html_flag = w == 3;
      G->setup->TVKHOME = "/opt/tvk/";
      G->setup->notices_flag = c.notices;
      G->setup->no_header_flag = c.no_header;
      G->setup->udqn_file = c.file;
      CaptureReport([&] { writers[w](gTVKOUT, G.get()); });
      EXPECT_EQ(G->setup->udqn_file, c.want) << c.file << " writer " << w;
    }
  }
}

// The banners come in the order of their table, whatever order the flags were set in. With both
// complexity flags on, the detail banner is printed in place of the plain one.
TEST_F(Frame, ModeBannersInTableOrder) {
  auto G = NewContext();
  G->setup->macro_flag = G->setup->function_flag = G->setup->class_analysis_flag = G->setup->template_id_flag = 1;
  G->setup->deterministic_flag = G->setup->comment_doc_flag = G->setup->complexity_flag = G->setup->cyclo_detail_flag = 1;
  G->setup->alloc_flag = G->setup->extract_strings_flag = G->setup->extract_comments_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowFMCHeader(G.get()); }),
            Centred("~~ Macro Metrics ~~") + Centred("~~ Function Metrics ~~") +
                Centred("~~ Class/Struct Metrics ~~") + Centred("~~ Template Identification ~~") +
                Centred("~~ Determine Source vs. LOC Algorithms ~~") +
                Centred("~~ Comment Documentation ~~") +
                Centred("~~ Complexity Detail Analysis ~~") +
                Centred("~~ Memory Allocation/De-allocation Metrics ~~") +
                Centred("~~ Literal String Extraction Mode ~~") +
                Centred("~~ Comment Extraction Mode ~~"));
  // Notices on: no macro banner, the quality banner; -l lists functions.
  G->setup->notices_flag = G->setup->list_functions_flag = 1;
  // macro_flag stays set, so the missing macro banner is the work of notices_flag. With
  // cyclo_detail_flag off, complexity_flag gives "Complexity Analysis" instead of the detail
  // banner.
  G->setup->cyclo_detail_flag = G->setup->template_id_flag = G->setup->deterministic_flag = G->setup->comment_doc_flag = 0;
  G->setup->alloc_flag = G->setup->extract_strings_flag = G->setup->extract_comments_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ShowFMCHeader(G.get()); }),
            Centred("~~ Function Listing ~~") + Centred("~~ Class/Struct Metrics ~~") +
                Centred("~~ Complexity Analysis ~~") + Centred("~~ Quality Analysis ~~"));
  G->setup->html_flag = 1;
  G->setup->class_analysis_flag = G->setup->complexity_flag = G->setup->function_flag = 0;
  EXPECT_EQ(CaptureReport([&] { ShowFMCHeader(G.get()); }),
            "<b><font color=\"#993300\">" + Centred("~~ Quality Analysis ~~") + "</font></b>");
}

// CSV and totals output suppress the mode banners but not the note, which needs both the Visual
// Studio format and the notice list. In HTML the note stands before the font tags. The banner has
// 22 characters, hence 38 - 11 = 27 blanks.
TEST_F(Frame, ModeBannersInCsvAndTotalsOnlyTheVisualStudioNote) {
  const std::string note =
      "                     Visual Studio Code Quality Notices\n"
      "\n  Double click any notice in the Visual Studio output window to\n"
      "  jump to the specified line number\n\n";
  struct Case {
    int csv, totals, html, vs, list;
    std::string want;
  } cases[] = {
      {1, 0, 0, 0, 0, ""},
      {0, 1, 0, 0, 0, ""},
      {0, 1, 0, 1, 1, note},
      {1, 0, 0, 1, 1, note},
      {0, 1, 0, 1, 0, ""},  // -Nv without the notice list
      {0, 0, 1, 1, 1,
       note + "<b><font color=\"#993300\">" + std::string(27, ' ') +
           "~~ Quality Analysis ~~\n</font></b>"},
  };
  for (const Case& c : cases) {
    auto G = NewContext();
    G->setup->notices_flag = 1;
    G->setup->csv_flag = c.csv;
    G->setup->totals_flag = c.totals;
    G->setup->html_flag = c.html;
    G->setup->notice_vs_format = c.vs;
    G->setup->notice_list_flag = c.list;
    EXPECT_EQ(CaptureReport([&] { ShowFMCHeader(G.get()); }), c.want);
  }
}

TEST_F(Frame, CsvHeaderRowsHaveTheirFieldCounts) {
  auto G = HeaderContext();
  const std::string out = CaptureReport([&] { CSV_Header(gTVKOUT, G.get()); });
  // Tavrosk, Version, Date Processed, the empty line of asctime, command line, configuration.
  EXPECT_EQ(CsvRowFields(out), (std::vector<size_t>{1, 2, 2, 1, 2, 2}));
}

}  // namespace
