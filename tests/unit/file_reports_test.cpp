// The per-file function summary and the verbose metrics report.
#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "report_capture.h"

namespace {

using namespace report_test;

// A file of three functions of 10, 20 and 31 LOC.
std::unique_ptr<GlobalData> ThreeFunctions() {
  // The sums and maxima are set by hand, without parsing a source, so the expected figures in the
  // tests below follow from these values alone. Changing one means reworking the text, HTML, CSV
  // and XML expectations together.
  auto G = NewContext();
  G->function_begin_count = 3;
  // func_sums holds, in order, the LOC, eLOC, lLOC and comment lines over the functions: 10 + 20 +
  // 31 = 61 for the first. Divided by function_begin_count they give the averages, such as 61 / 3
  // = 20.33.
  G->func_sums[0] = 61;
  G->func_sums[1] = 50;
  G->func_sums[2] = 40;
  G->func_sums[3] = 12;
  // Interface complexity is parameters plus returns, 4 + 5 = 9; adding the cyclomatic 9 gives the
  // total complexity of 18.
  G->file_params_sum = 4;
  G->file_returns_sum = 5;
  G->file_cyclo_sum = 9;
  G->func_loc_max = 31;
  G->func_eloc_max = 25;
  G->func_lloc_max = 20;
  G->file_params_max = 2;   // of one function
  G->file_returns_max = 3;  // of another: the interface maximum is still 5
  G->file_cyclo_max = 5;
  // The largest total is a value of its own, not the sum of the other maxima: 5 + 5 would give 10,
  // and the reports must show 8.
  G->file_complexity_max = 8;
  // Printed with one decimal. 1.25 and 0.75 are exact in binary and so lie right between two
  // results; they round to the even digit, giving 1.2 and 0.8.
  G->fp_loc = 1.25;
  G->fp_eloc = 0.9;
  G->fp_lloc = 0.75;
  return G;
}

// Stands between the totals and the maxima, and once more before the complexity rows. The blanks
// at its end are part of the compared output.
const char kSeparator[] =
    "         ------     -----     -----     ------     ------     -----       \n";

TEST(FileFunctionSummary, Text) {
  auto G = ThreeFunctions();
  const std::string head = kDashRule + Centred("~~ File Functional Summary ~~") + "\n";
  // The three blocks hold totals, then maxima beside averages. The averages are 61 / 3 = 20.33, 50
  // / 3 = 16.67 and 40 / 3 = 13.33. The complexity totals appear here even with complexity_flag
  // off.
  const std::string body =
      "  File Function Count....:          3\n"
      "  Total Function LOC.....:         61  Total Function Pts LOC :        1.2\n"
      "  Total Function eLOC....:         50  Total Function Pts eLOC:        0.9\n"
      "  Total Function lLOC....:         40  Total Function Pts lLOC:        0.8\n"
      "  Total Function Params .:          4  Total Function Return .:          5\n"
      "  Total Cyclo Complexity :          9  Total Function Complex.:         18\n" +
      std::string(kSeparator) +
      "  Max Function LOC ......:         31  Average Function LOC ..:      20.33\n"
      "  Max Function eLOC .....:         25  Average Function eLOC .:      16.67\n"
      "  Max Function lLOC .....:         20  Average Function lLOC .:      13.33\n";
  EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }), head + body);
  G->setup->complexity_flag = 1;
  // The flag adds rows and leaves the earlier ones untouched, so the same head and body are
  // compared again. The added averages are 4 / 3 = 1.33, 5 / 3 = 1.67, 9 / 3 = 3.00 twice, and 18
  // / 3 = 6.00.
  EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }),
            head + body + kSeparator +
                "  Max Function Parameters:          2  Avg Function Parameters:       1.33\n"
                "  Max Function Returns ..:          3  Avg Function Returns ..:       1.67\n"
                "  Max Interface Complex. :          5  Avg Interface Complex. :       3.00\n"
                "  Max Cyclomatic Complex.:          5  Avg Cyclomatic Complex.:       3.00\n"
                "  Max Total Complexity ..:          8  Avg Total Complexity ..:       6.00\n");
}

TEST(FileFunctionSummary, NothingWithoutFunctionsOrWhenListing) {
  auto G = ThreeFunctions();
  // Listing silences the summary even though three functions are counted. The flag is cleared
  // again before the next part, or the empty results there would prove nothing about the count.
  G->setup->list_functions_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }), "");
  G->setup->list_functions_flag = 0;
  // The sums keep their values, so it is the zero count by itself that must silence the report.
  // The count is also the divisor of the averages.
  G->function_begin_count = 0;
  // Form 0 is plain text, 1 HTML, 2 CSV and 3 XML. Each pass writes the three flags anew, so no
  // form carries over into the next, and none may print even an empty heading or element.
  for (int form = 0; form < 4; form++) {
    G->setup->html_flag = form == 1;
    G->setup->csv_flag = form == 2;
    G->setup->xml_flag = form == 3;
    EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }), "");
  }
}

TEST(FileFunctionSummary, Html) {
  auto G = ThreeFunctions();
  G->setup->html_flag = 1;
  // Needed for the last row checked below: without it the report would end at the lLOC maxima.
  G->setup->complexity_flag = 1;
  const std::string out = CaptureReport([&] { ShowFileFunctionSummary(G.get()); });
  const std::string head = kDashRule + "<b><font color=\"#993300\">" +
                           Centred("~~ File Functional Summary ~~") + "</font></b>\n" +
                           "  <b>File Function Count....:</b>          3\n"
                           "  <b>Total Function LOC.....:</b>         61"
                           "  <b>Total Function Pts LOC :</b>        1.2\n";
  // Compares the opening of the report exactly. The bold tags enclose the label with its dots and
  // colon, and the padded number stays outside, so the columns keep the widths of the text form.
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_NE(out.find("  <b>Max Function LOC ......:</b>         31"
                     "  <b>Average Function LOC ..:</b>      20.33\n"),
            std::string::npos);
  const std::string tail =
      "  <b>Max Total Complexity ..:</b>          8  <b>Avg Total Complexity ..:</b>       6.00\n";
  // Being the end of the output, this also shows that nothing follows the complexity rows, such as
  // a closing tag.
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(FileFunctionSummary, CsvCarriesEveryGroup) {
  auto G = ThreeFunctions();
  G->setup->csv_flag = 1;
  // The complexity columns come without complexity_flag here, unlike in the text form. The maximum
  // row leaves the comment label and value empty (",,,"), which keeps later columns in line with
  // the other rows; the average row does fill them, with 12 / 3 = 4.00. Averages and function
  // points keep their padding after the comma.
  EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }),
            "File Functional Summary\n"
            "Functions,3\n"
            "LOC,61,eLOC,50,lLOC,40,Comments,12,Parameters,4,Returns,5,Cyclo Complex,9,"
            "Inter Complex,9,Total Complex,18,Func Pts(LOC),       1.2,Func Pts(eLOC),       "
            "0.9,Func Pts(lLOC),       0.8\n"
            "File Functional Maximum Summary\n"
            "LOC,31,eLOC,25,lLOC,20,,,Parameters,2,Returns,3,Cyclo Complex,5,Inter Complex,5,"
            "Total Complex,8\n"
            "File Functional Average Summary\n"
            "LOC,     20.33,eLOC,     16.67,lLOC,     13.33,Comments,      4.00,Parameters,      "
            "1.33,Returns,      1.67,Cyclo Complex,      3.00,Inter Complex,      3.00,Total "
            "Complex,      6.00\n");
}

TEST(FileFunctionSummary, XmlBeforeCsv) {
  auto G = ThreeFunctions();
  G->setup->xml_flag = 1;
  // With both flags set the output must be XML alone, with no CSV row mixed in. As in the CSV
  // form, the complexity values need no complexity_flag. The comment count appears among the
  // totals but has no element in the maximums or averages.
  G->setup->csv_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowFileFunctionSummary(G.get()); }),
            "<file_function_summary>\n<file_function_totals>\n<functions>3</functions>\n"
            "<LOC>61</LOC>\n<eLOC>50</eLOC>\n<lLOC>40</lLOC>\n<comments>12</comments>\n"
            "<parameters>4</parameters>\n<returns>5</returns>\n"
            "<cyclomatic_complexity>9</cyclomatic_complexity>\n"
            "<interface_complexity>9</interface_complexity>\n"
            "<total_complexity>18</total_complexity>\n"
            "<function_points_loc>       1.2</function_points_loc>\n"
            "<function_points_eloc>       0.9</function_points_eloc>\n"
            "<function_points_lloc>       0.8</function_points_lloc>\n"
            "</file_function_totals>\n<file_function_maximums>\n"
            "<LOC>31</LOC>\n<eLOC>25</eLOC>\n<lLOC>20</lLOC>\n<parameters>2</parameters>\n"
            "<returns>3</returns>\n<cyclomatic_complexity>5</cyclomatic_complexity>\n"
            "<interface_complexity>5</interface_complexity>\n"
            "<total_complexity>8</total_complexity>\n"
            "</file_function_maximums>\n<file_function_average>\n"
            "<LOC>     20.33</LOC>\n<eLOC>     16.67</eLOC>\n<lLOC>     13.33</lLOC>\n"
            "<parameters>      1.33</parameters>\n<returns>      1.67</returns>\n"
            "<cyclomatic_complexity>      3.00</cyclomatic_complexity>\n"
            "<interface_complexity>      3.00</interface_complexity>\n"
            "<total_complexity>      6.00</total_complexity>\n"
            "</file_function_average>\n</file_function_summary>\n");
}

// ---- Verbose report ----

// 8 LOC (one a brace alone), 1 comment line, 1 blank line, 1000 characters of
// which 250 are white space, and a count in every keyword field.
std::unique_ptr<GlobalData> VerboseFile() {
  // The keyword counts run from 3 to 46 without a repeat, so a report that swaps two of them fails
  // on the number shown. struct_count is not set and is expected as 0. A new field should get an
  // unused value for the same reason.
  auto G = NewContext();
  G->loc_count = 8;
  // Lines that hold just a brace or a parenthesis don't count as effective: 8 - 1 - 0 = 7 eLOC.
  G->brace_lines = 1;
  G->paren_lines = 0;
  // The expected lLOC is 5, two less than the 7 statements counted here, in step with the two for
  // headers of the next line.
  G->statement_count = 7;
  G->for_count = G->for_header_count = 2;  // two classic for headers
  G->comment_count = 1;
  G->blank_count = 1;
  // The physical line count comes from line_no. It is set to 11 on purpose beside the logical 8 +
  // 1 + 1 = 10, so a report that mixes the two up is caught.
  G->line_no = 11;
  // 1000 - 250 leaves 750 characters that are not white space, shown as 75.0% and 25.0%. Spread
  // over the 8 code and 1 comment lines they give 750 / 9, cut to 83 per non-blank line.
  G->char_count = 1000;
  G->white_count = 250;
  G->case_count = 3;
  G->break_count = 4;
  G->if_count = 5;
  G->else_count = 6;
  G->goto_count = 7;
  G->return_count = 8;
  G->exit_count = 9;
  G->_exit_count = 10;
  G->abort_count = 11;
  G->macro_count = 12;
  G->union_count = 13;
  G->class_count = 14;
  G->interface_count = 15;
  G->template_count = 16;
  G->friend_count = 17;
  G->namespace_count = 18;
  G->package_count = 19;
  // Has to be above zero for the cell that shows function, virtual and inline counts together; at
  // zero the reports show the inline count alone.
  G->function_count = 20;
  G->virtual_count = 21;
  G->inline_count = 22;
  G->alloc_count = 23;
  G->free_count = 24;
  G->new_count = 25;
  G->delete_count = 26;
  G->string_count = 27;
  G->continuation_count = 28;
  G->preprocessor_count = 29;
  G->open_paren_count = 30;
  G->close_paren_count = 31;
  G->include_count = 32;
  G->import_count = 33;
  G->openbrace_count = 34;
  G->closebrace_count = 35;
  G->define_count = 36;
  G->typedef_count = 37;
  G->open_bracket_count = 38;
  G->close_bracket_count = 39;
  G->const_count = 40;
  G->enum_count = 41;
  G->notice_total = 42;
  G->do_count = 43;
  G->while_count = 44;
  G->switch_count = 45;
  G->default_count = 46;
  return G;
}

const std::string kVerboseTable =
    "\n"
    "  --------------- LOC ---------------  case, break .........:     3,     4\n"
    "  Lines of Code (LOC) .:            8  if, else ............:     5,     6\n"
    "  Lines of just { or } :            1  goto, return ........:     7,     8\n"
    "  Lines of just (or)   :            0  exit, _exit, abort ..:     9, 10,11\n"
    "  Effective LOC (eLOC) :            7  macros, struct, union:    12,  0,13\n"
    "  Code Statement (lLOC):            5  class, interface ....:    14,    15\n"
    "  -------------- Lines --------------  template, friend ....:    16,    17\n"
    "  Blank Lines .........:            1  namespace, package ..:    18,    19\n"
    "  Comment Lines .......:            1  func, virtual, inline:    20, 21,22\n"
    "  Total Logical Lines .:           10  Memory alloc, free ..:    23,    24\n"
    "  Total Physical Lines :           11  Memory new, delete ..:    25,    26\n"
    "  ------------ Key Words ------------  ------------- Analysis ------------\n"
    "  Literal Strings .....:           27  Continuation Lines \\.:           28\n"
    "  Preprocessor Lines #.:           29  Paren Count (,) .....:    30,    31\n"
    "  #include, import ....:     32,   33  Brace Count {,} .....:    34,    35\n"
    "  #define, typedef ....:     36,   37  Bracket Count [,] ...:    38,    39\n"
    "  const, enum .........:     40,   41  Chars/NBLine, Notices:    83,    42\n"
    "  do, while ...........:     43,   44  Code, eCode Lines ...: 80.0%, 70.0%\n"
    "  switch, default .....:     45,   46  Comment, Blank Lines : 10.0%, 10.0%\n"
    "  for .................:            2  Characters, Spaces ..: 75.0%, 25.0%\n";

TEST(ShowVerbose, FileAndProjectTablesInText) {
  auto G = VerboseFile();
  const std::string rule = "\n" + kDashRule;
  // The second argument picks the title: 0 names the file, 1 the project. The figures come from
  // the same G fields either way, so one table serves both calls.
  EXPECT_EQ(CaptureReport([&] { ShowVerbose(G.get(), 0); }),
            rule + Centred("~~ File Keywords and Metrics ~~") + kVerboseTable);
  // CSV takes the text form.
  G->setup->csv_flag = 1;
  EXPECT_EQ(CaptureReport([&] { ShowVerbose(G.get(), 1); }),
            rule + Centred("~~ Project Keywords and Metrics ~~") + kVerboseTable);
}

TEST(ShowVerbose, EmptyFileAndNoFunctions) {
  auto G = NewContext();
  // With function_count at zero the cell for functions, virtuals and inlines gives way to one for
  // inlines alone, with a longer row of dots and a wider number.
  G->inline_count = 2;
  const std::string out = CaptureReport([&] { ShowVerbose(G.get(), 0); });
  EXPECT_NE(out.find("  Comment Lines .......:            0  inline ..............:            2\n"),
            std::string::npos)
      << out;
  // No lines and no characters means that each of these ratios has a zero divisor; the report must
  // show zeros rather than inf or nan.
  EXPECT_NE(out.find("Chars/NBLine, Notices:     0,     0\n"), std::string::npos);
  EXPECT_NE(out.find("Code, eCode Lines ...:  0.0%,  0.0%\n"), std::string::npos);
  EXPECT_NE(out.find("Characters, Spaces ..:  0.0%,  0.0%\n"), std::string::npos);
}

TEST(ShowVerbose, HtmlLabels) {
  auto G = VerboseFile();
  G->setup->html_flag = 1;
  // Both flags are set to fix the order of choice: the output has to hold HTML labels and no XML
  // elements.
  G->setup->xml_flag = 1;  // HTML before XML
  const std::string out = CaptureReport([&] { ShowVerbose(G.get(), 0); });
  // The HTML labels are not the text labels with tags around them: this one reads "( or )" with
  // blanks inside, where the text table has "(or)" followed by padding. A change to one form
  // therefore has to be made in the other by hand.
  const std::string want =
      "\n" + kDashRule + "<b><font color=\"#993300\">" +
      Centred("~~ File Keywords and Metrics ~~") + "</font></b>\n" +
      "  <b>--------------- <font color=\"#993300\">LOC</font> ---------------</b>"
      "  <b>case, break .........:</b>     3,     4\n"
      "  <b>Lines of Code (LOC) .:</b>            8  <b>if, else ............:</b>     5,     6\n"
      "  <b>Lines of just { or } :</b>            1  <b>goto, return ........:</b>     7,     8\n"
      "  <b>Lines of just ( or ) :</b>            0  <b>exit, _exit, abort ..:</b>     9, 10,11\n";
  EXPECT_EQ(out.substr(0, want.size()), want);
  // The closing tag doesn't sit in the same place in each label. For literal strings and
  // continuation lines it comes before the dots or the colon, elsewhere after the colon, and the
  // comparison holds each of them to its present form.
  const std::string keywords =
      "  <b>------------ <font color=\"#993300\">Key Words</font> ------------</b>"
      "  <b>------------- <font color=\"#993300\">Analysis</font> ------------</b>\n"
      "  <b>Literal Strings</b> .....:           27  <b>Continuation Lines \\</b>.:           28\n"
      "  <b>Preprocessor Lines #.:</b>           29  <b>Paren Count (,) .....:</b>    30,    31\n"
      "  <b>#include, import ....:</b>     32,   33";
  EXPECT_NE(out.find(keywords), std::string::npos) << out;
  EXPECT_NE(out.find("  <b>for .................:</b>            2"
                     "  <b>Characters, Spaces ..:</b> 75.0%, 25.0%\n"),
            std::string::npos);
  // The same context with its functions taken away: the HTML form must also fall back to the
  // inline count alone, here 22, in the wide number column.
  G->function_count = 0;
  EXPECT_NE(CaptureReport([&] { ShowVerbose(G.get(), 0); })
                .find("  <b>inline ..............:</b>           22\n"),
            std::string::npos);
}

TEST(ShowVerbose, XmlElementsInOrder) {
  auto G = VerboseFile();
  G->setup->xml_flag = 1;
  // Both flags again fix the order of choice, and the CSV flag must leave no trace in the
  // elements.
  G->setup->csv_flag = 1;  // XML before CSV
  const std::string out = CaptureReport([&] { ShowVerbose(G.get(), 0); });
  // Compares the whole document, so the order of the elements is fixed as well as their values.
  // Derived figures match the text table: 7 eLOC, 5 lLOC, 10 logical lines, 83 characters per
  // non-blank line. Percentages are written without a percent sign, and each count that shares a
  // cell in the text form has its own element here.
  EXPECT_EQ(out,
            "<report>\n<name>File Verbose Metrics</name>\n"
            "<loc_count>8</loc_count>\n<braceline_count>1</braceline_count>\n"
            "<parenline_count>0</parenline_count>\n<eLOC_count>7</eLOC_count>\n"
            "<lLOC_count>5</lLOC_count>\n<comment_lines_count>1</comment_lines_count>\n"
            "<blank_lines_count>1</blank_lines_count>\n"
            "<total_logical_lines_count>10</total_logical_lines_count>\n"
            "<total_physical_lines_count>11</total_physical_lines_count>\n"
            "<loc_percent_logical_lines>80.0</loc_percent_logical_lines>\n"
            "<eloc_percent_logical_lines>70.0</eloc_percent_logical_lines>\n"
            "<comment_line_percentage_logical_lines>10.0</comment_line_percentage_logical_lines>\n"
            "<blank_line_percentage_logical_lines>10.0</blank_line_percentage_logical_lines>\n"
            "<chars_per_nonblank_line>83</chars_per_nonblank_line>\n"
            "<namespace_count>18</namespace_count>\n<package_count>19</package_count>\n"
            "<class_count>14</class_count>\n<interface_count>15</interface_count>\n"
            "<functions_count>20</functions_count>\n"
            "<virtual_function_count>21</virtual_function_count>\n"
            "<inline_function_count>22</inline_function_count>\n"
            "<template_count>16</template_count>\n<friend_count>17</friend_count>\n"
            "<macros_count>12</macros_count>\n<struct_count>0</struct_count>\n"
            "<union_count>13</union_count>\n<memory_alloc_count>23</memory_alloc_count>\n"
            "<memory_free_count>24</memory_free_count>\n<memory_new_count>25</memory_new_count>\n"
            "<memory_delete_count>26</memory_delete_count>\n"
            "<literal_strings_count>27</literal_strings_count>\n"
            "<continuation_lines_count>28</continuation_lines_count>\n"
            "<preprocessor_lines_count>29</preprocessor_lines_count>\n"
            "<include_count>32</include_count>\n<import_count>33</import_count>\n"
            "<define_count>36</define_count>\n<typedef_count>37</typedef_count>\n"
            "<const_count>40</const_count>\n<enum_count>41</enum_count>\n"
            "<open_bracket_count>38</open_bracket_count>\n"
            "<close_bracket_count>39</close_bracket_count>\n"
            "<open_brace_count>34</open_brace_count>\n<close_brace_count>35</close_brace_count>\n"
            "<open_paren_count>30</open_paren_count>\n<close_paren_count>31</close_paren_count>\n"
            "<do_count>43</do_count>\n<while_count>44</while_count>\n"
            "<switch_count>45</switch_count>\n<default_count>46</default_count>\n"
            "<for_count>2</for_count>\n<case_count>3</case_count>\n<break_count>4</break_count>\n"
            "<if_count>5</if_count>\n<else_count>6</else_count>\n<goto_count>7</goto_count>\n"
            "<return_count>8</return_count>\n<exit_count>9</exit_count>\n"
            "<_exit_count>10</_exit_count>\n<abort_count>11</abort_count>\n"
            "<characters_percent>75.0</characters_percent>\n"
            "<spaces_percent>25.0</spaces_percent>\n"
            "<quality_notice_count>42</quality_notice_count>\n</report>\n");
  // The project title; an empty file writes its line percentages as the integer 0.
  auto E = NewContext();
  E->setup->xml_flag = 1;
  const std::string empty = CaptureReport([&] { ShowVerbose(E.get(), 1); });
  // Searching backwards from position 0 can match only at the start, so this is a test of the
  // prefix. The project title is "Total" in XML, where the text form says "Project".
  EXPECT_EQ(empty.rfind("<report>\n<name>Total Verbose Metrics</name>\n", 0), 0u);
  // With no logical lines the four line percentages are written as a bare 0, not 0.0, so a reader
  // of the XML has to accept both forms.
  EXPECT_NE(empty.find("<loc_percent_logical_lines>0</loc_percent_logical_lines>\n"
                       "<eloc_percent_logical_lines>0</eloc_percent_logical_lines>\n"
                       "<comment_line_percentage_logical_lines>0</"
                       "comment_line_percentage_logical_lines>\n"
                       "<blank_line_percentage_logical_lines>0</"
                       "blank_line_percentage_logical_lines>\n"),
            std::string::npos);
  // The two character percentages keep their decimal even for an empty file, unlike the line
  // percentages above.
  EXPECT_NE(empty.find("<characters_percent>0.0</characters_percent>\n"
                       "<spaces_percent>0.0</spaces_percent>\n"),
            std::string::npos);
}

}  // namespace
