// Help and syntax displays: the short syntax screen, the syntax list and the
// help manual. The bodies are plain text; in an HTML report they are escaped
// so that the page stays well-formed.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// Half of the rule that ShowHelp draws under the title of a switch entry. It is printed twice on
// one line after two blanks, so the finished rule is twice as long as this string plus two, and
// one dash added here widens the rule by two. It holds nothing that HTML would need escaped, which
// is why it can be written without Put.
const char kDashHalf[] = "------------------------------------";

// Writes finished text to the report stream; the help screens send their own wording through here,
// except for the section titles and the rules. The text goes to fputs and not to a printf call, so
// a percent sign in it, as in the %NAME% of the manual, comes out as it stands. Nothing is added
// at the end: a caller that wants a line end must have it in the text. Callers format first and
// call this afterwards, so that values put into the text are escaped along with it.
void Put(GlobalData* G, const std::string& text) {
  // Escaping matters because the manual is full of angle brackets: a form such as -D<mode> would
  // be taken for a tag in an HTML page and its option would vanish from view. The escaped string
  // is a temporary, and it lives until the end of the whole statement, so the pointer from c_str()
  // is still valid while fputs reads it. Without the HTML flag the text is written unchanged and
  // no copy is made.
  fputs(G->set->html_flag ? HTML_esc(text).c_str() : text.c_str(), gTVKOUT);
}

// The command name after its last backslash.
std::string ShownProgramName(const GlobalData* G) {
  // The two characters in the literal stand for one backslash. The search runs from the end, so
  // with several directories in the name the last separator is found. A forward slash does not
  // count as a separator here: /usr/bin/tvk/tvk.lnx has no backslash, so rfind gives npos and the
  // name is shown with its full path.
  size_t slash = G->set->prog_name.rfind('\\');
  // The part after the separator starts one past it. For C:\tvk\tvk.exe the last backslash is at
  // index 6, so substr(7) gives tvk.exe. A name that ends in a backslash gives an empty string and
  // no exception, since substr accepts a start equal to the length. The result is a copy in each
  // case, and the stored prog_name keeps its path for ShowAllSyntax.
  return slash == std::string::npos ? G->set->prog_name : G->set->prog_name.substr(slash + 1);
}

// ---- The syntax list ----

const char kSyntaxList[] =
    "  Syntax: %s -switch or -switch[option] or \n"
    "          -switch[\"compound option\"] filenames or wild cards\n"
    "          [ ] characters are not entered\n"
    "          A switch value is written directly adjacent to its switch\n"
    "\n"
    "          -A Moved to -C, comma separated values output\n"
    "          -a Memory allocation and de-allocation metrics\n"
    "          -b Benchmark processing performance\n"
    "          -C Comma separated values (CSV) output format\n"
    "             -C -fa  CSV function rows and file rows (-fa after -C)\n"
    "             -C -fp  CSV with function points\n"
    "             -C -i   CSV with the inheritance tree\n"
    "             -C -s   CSV file rows (-s after -C)\n"
    "             -C -T*  CSV totals only reports\n"
    "             -C -w*  CSV baseline differential reports\n"
    "          -c Cyclomatic complexity of functions\n"
    "          -D De-character source files, rewritten in place\n"
    "             -Dd  Add carriage returns, UNIX to DOS line ends\n"
    "             -Dt  Remove tabs \\t\n"
    "             -Du  Remove carriage returns, DOS to UNIX line ends\n"
    "          -d Deterministic mode, the LOC type of every line\n"
    "          -E Extract from source code\n"
    "             -Ec  Comments\n"
    "             -EC  Comment documentation with function analysis\n"
    "             -Es  Literal strings\n"
    "          -e Estimation factors based on LOC and complexity\n"
    "          -F\"list file name\"  Files and directories from a list file\n"
    "          -f Function analysis\n"
    "             -fa  Function metrics\n"
    "             -fd  Function complexity details\n"
    "             -fp  Function points derived from LOC metrics\n"
    "             -fm  Function and attribute detail for classes\n"
    "          -H HTML output format\n"
    "          -h Help\n"
    "             -hc  Configuration parameters\n"
    "             -hf  Help manual full text\n"
    "             -hn  Quality notice list\n"
    "             -hp  Short syntax screen and a pause\n"
    "             -hs  Help syntax, this list\n"
    "          -i Inheritance tree of classes\n"
    "          -k Key for report sorting\n"
    "             -kd  Descending order\n"
    "             -k0  No sort, order of input\n"
    "             -k1  Name\n"
    "             -k2  LOC\n"
    "             -k3  eLOC\n"
    "             -k4  lLOC\n"
    "             -k5  Cyclomatic complexity\n"
    "             -k6  Differential state of work file rows\n"
    "             -k7  Functions per file (file lists)\n"
    "             -k8  Quality notices per file (file lists)\n"
    "             -k9  File date (file lists)\n"
    "             -k10 File size (file lists)\n"
    "          -l List function names\n"
    "          -m Macro metrics\n"
    "          -n Quality notices\n"
    "          -N Quality notice format, notices on\n"
    "             -Ns  Single line notices\n"
    "             -Nv  Visual Studio notices\n"
    "          -o Object class, struct and interface metrics\n"
    "          -O\"output file name\"  Report written to a file\n"
    "          -p Print format, code listing of the files\n"
    "             -B1  Top margin, lines\n"
    "             -M5  Left margin, characters\n"
    "             -P55 Page length, lines; negative for no page breaks\n"
    "             -L80 Line length, characters; at least 20\n"
    "          -r\"extensions directory\"  Recursive descent of a directory\n"
    "             Example: -r\"h,c,cpp,java,cs /my_project\"\n"
    "          -R Read file processing options\n"
    "             -Rd  Do not descend into subdirectories\n"
    "             -Rl  List the files only\n"
    "             -Rn  Sort the files by name\n"
    "          -s Summary; after -C the CSV file rows\n"
    "          -S\"title\"  String title in the report header\n"
    "          -T Totals only reports, with function, class and notice analysis\n"
    "             -Ta  All totals reports\n"
    "             -Td  File detail summary\n"
    "             -Tf  Function summary\n"
    "             -Ti  Inheritance tree\n"
    "             -Tl  Summaries only, without item rows\n"
    "             -TL  Language profile and summary\n"
    "             -TN  No file names in XML\n"
    "             -To  Class, interface and namespace summaries\n"
    "             -Tp  Quality profile\n"
    "             -Tq  Quality notice summary\n"
    "             -Tn  Quality notice list by file\n"
    "             -Ts  Project LOC summary\n"
    "             -Tv  Verbose metrics\n"
    "             -Tw  No file table in baseline differentials\n"
    "          -v Verbose metrics\n"
    "          -u User files\n"
    "             -u\"File cfg path/filename\"  User configuration file\n"
    "             -u\"File xsl path/filename\"  XSL stylesheet named in XML output\n"
    "          -w Work files and baseline differentials, totals only\n"
    "             -wb  Work time basis\n"
    "             -w\"Create top directory\"  Create a work file baseline\n"
    "             -wD  Differential listing of line fingerprints\n"
    "             -wd  Code differential, line fingerprint files\n"
    "             -we  Equal files not shown\n"
    "             -w\"File dat path/filename\"  Work file name\n"
    "             -w\"File cfg path/filename\"  Differential configuration file\n"
    "             -wg  Glossary\n"
    "             -wm  Modified files not shown\n"
    "             -wn  New files not shown\n"
    "             -wp  Productivity estimates\n"
    "             -wr  Removed files not shown\n"
    "             -ws  Line differential details\n"
    "             -wv  Line fingerprint file names shown\n"
    "             -wW  Deprecated, use -wx\n"
    "             -w\"x older work file, newer work file\"  Baseline differential\n"
    "          -X XML output format, totals only\n"
    "             -X -T*  XML totals only reports\n"
    "             -X -wx  XML baseline differential\n"
    "          -x Extended options\n"
    "             -xNOCONFIG   No configuration file line in report headers\n"
    "             -xNOCOMMAND  No command line in report headers\n"
    "             -xUDQNSHOW   List the user defined quality notices\n"
    "             -xNOWRAP     Long names are not wrapped\n"
    "          -y Display configuration parameters, export %s\n"
    "\n";

// ---- The help manual ----

struct Text {
  // The heading, laid out differently in the two tables. A section title has no line end and goes
  // to Center; an entry title goes to Put, so it carries its own indent and its own line end. A
  // title moved from one table to the other has to be changed to suit.
  const char* title;
  // The text under the heading, with its indents and line breaks already in place, since nothing
  // wraps it later. Each body ends in two line ends, and the second of them makes the blank line
  // before the next heading. Both members point to string literals, which last for the whole run,
  // so there is nothing to free.
  const char* body;
};

// The chapters of the manual, printed from first to last, so the order here is the reading order.
// The last one, on the run time switches, introduces the entries of the second table and must stay
// at the end. The bodies are never used as format strings, so a percent sign in them is written
// singly, unlike in kSyntaxList. Figures such as the 58 notices or the 2047 characters are plain
// words here: they do not follow a change in the program and have to be edited by hand.
const Text kSections[] = {
    {"~ TVK Help Documentation~ ",
     "  This manual describes the operation of TVK, a command line source\n"
     "  code metrics analyser for C, C++, C# and Java.  It explains what is\n"
     "  measured, how a run proceeds, how the program is configured, how\n"
     "  files are named and which reports can be produced, and it ends with\n"
     "  a reference entry for every switch.  The short form of the switches\n"
     "  is shown with -hs.\n\n"},
    {"~ Source Code Metrics and Analysis ~",
     "  TVK reads every physical line of every source file and counts:\n"
     "  - physical lines, lines of code (LOC), effective lines of code (eLOC:\n"
     "    LOC less the lines whose code is a single brace or parenthesis),\n"
     "    logical lines (lLOC: semicolons less one per for or foreach),\n"
     "    comment lines, blank lines, characters and white space;\n"
     "  - functions with their parameters and return points, classes,\n"
     "    structs and interfaces with their public, protected and private\n"
     "    methods and attributes, namespaces, packages and macros;\n"
     "  - cyclomatic complexity per function from a configurable set of\n"
     "    constructs, interface complexity (parameters plus return points)\n"
     "    and their sum, the total complexity;\n"
     "  - 58 numbered quality notices, each switched on or off in the\n"
     "    configuration, and user defined notices given as regular\n"
     "    expressions in a notice file;\n"
     "  - function points from LOC, eLOC and lLOC per language, memory\n"
     "    allocation and release counts, the class inheritance tree and\n"
     "    estimation factors.\n\n"},
    {"~ Program Operation ~",
     "  TVK is a single command.  The switches select the reports; the file\n"
     "  names, a directory walk or a list file select the source files.\n"
     "  One report is written, as the files are read, to standard output or\n"
     "  to the file named with -O.  Each file is given a language by its\n"
     "  extension.  The exit status is the number of quality notices counted\n"
     "  when quality notices are on and the project reports were written,\n"
     "  0 otherwise; a refused switch ends the run with a message and, for\n"
     "  most, status 1.\n\n"},
    {"~ Operation Step by Step ~",
     "  1. The settings take their defaults, then the environment variables\n"
     "     TVKHOME, TVKCFGHOME, TVKDEBUG and TVKCLASSMF are read.\n"
     "  2. The configuration file is read, or created from the defaults.\n"
     "  3. The languages are registered and the macro file is read.\n"
     "  4. The switches are applied from left to right.\n"
     "  5. The report header and the titles of the active modes are written.\n"
     "  6. The file list is built: header files first, then source files.\n"
     "  7. Every file is read line by line and its metrics and notices are\n"
     "     written as the report modes ask.\n"
     "  8. The project totals and project reports follow, then the\n"
     "     benchmark when asked for, and the report is closed.\n\n"},
    {"~ Program Configuration ~",
     "  The settings are read from the configuration file tvk.cfg, looked\n"
     "  for in the directory named by TVKCFGHOME when it names one,\n"
     "  otherwise in the directory named by TVKHOME, otherwise in the\n"
     "  program's own directory or the current directory.  A missing file is\n"
     "  created with the default settings, and a file written by another\n"
     "  version is rewritten in the current layout with the values it held.\n"
     "  Each line is a key, a colon and a value; lines beginning with # are\n"
     "  comments.  The current settings are shown with -y or -hc, and a user\n"
     "  configuration file can be read over them with -u when the\n"
     "  configuration allows it.  The macro file tvk_macro.cfg lists names to\n"
     "  be treated as macros, and tvk_workdiff.cfg chooses the fields of\n"
     "  baseline differentials.\n"
     "  With TVKDEBUG set the program writes debug traces; with TVKCLASSMF\n"
     "  set it lists class methods and functions.\n\n"},
    {"~ Source File Requirements ~",
     "  Source files are text files of C, C++, C# or Java.  Metrics are\n"
     "  accurate when the code compiles: all code is read, including code\n"
     "  wrapped in preprocessor directives, and unbalanced braces are\n"
     "  reported at the end of the file.  A line longer than 2047\n"
     "  characters is reported and only its last part is counted; bytes of\n"
     "  128 and above at the start of a line are dropped.  Files with an\n"
     "  extension of no language are refused unless the configuration turns\n"
     "  extension validation off; then they get line counts only.\n\n"},
    {"~ Switches and Options ~",
     "  A switch is a '-' and a letter; letters are case sensitive.  A value\n"
     "  is written directly adjacent to the switch, in quotes when it holds\n"
     "  blanks, for example -k2 or -r\"c,h /src\".  A value written as the\n"
     "  next word is accepted, but that word is then also taken as a file\n"
     "  name.  Switches apply from left to right, so some pairs depend on\n"
     "  their order: -C before -s or -fa adds CSV rows, -Nv before -Tq keeps\n"
     "  the Visual Studio form, -Tp after -N turns the notice list off, -wD\n"
     "  after -w\"Create ...\" stops the work file, the later of -F and -r\n"
     "  wins, and a user configuration file overrides the switches before\n"
     "  it.  File names may stand before, between or after the switches.\n\n"},
    {"~ Files/Directories Names and Wild Cards ~",
     "  File names are given as arguments; wild cards are expanded by the\n"
     "  shell.  With extension validation on (the default) a file is taken\n"
     "  only when its extension belongs to a language of the configuration;\n"
     "  a name without an extension is skipped.  Header files (extensions\n"
     "  beginning with h) are processed first, then the source files, each\n"
     "  group in the order given or by name with -Rn.\n"
     "  Directories are walked with -r, or named in a list file with -F.\n\n"},
    {"~ Source Code File Input Modes ~",
     "  Arguments: the files named on the command line.\n"
     "  Recursive descent, -r: a directory and its subdirectories are walked\n"
     "  for the listed extensions (-Rd reads the directory alone).\n"
     "  List file, -F: one file path per line, or a directory line of three\n"
     "  words: a mode (-r or -R walks the tree, any other the directory\n"
     "  alone), an extension list and the directory.  Lines beginning with #\n"
     "  are comments and %NAME% is replaced by the environment variable.\n\n"},
    {"~ Program Output Modes ~",
     "  Report modes write detail lines while the files are read: function,\n"
     "  class and notice lines, per-file summaries and End of File lines.\n"
     "  Totals only modes (-T, -X, -w) suppress the detail lines and write\n"
     "  the project reports they select.  Outside totals only mode the LOC\n"
     "  summary of each file and of the project is always written.  With\n"
     "  quality notices on (-n, -N, -T, -xUDQNSHOW) the notices are written\n"
     "  and the exit status is their count.\n\n"},
    {"~ Program Output File Formats ~",
     "  Plain text is the default.  -H writes an XHTML page, -C comma\n"
     "  separated values and -X an XML document (totals only).  -O writes\n"
     "  the report to a file instead of standard output; progress is then\n"
     "  shown on standard error.\n\n"},
    {"~ Run Time Switch Options ~",
     "  Each switch is described below.  Titles marked with * name the\n"
     "  options that can be combined into compound reports.\n\n"},
};

// The reference part of the manual, one entry for a switch or a family of its modes, arranged
// roughly by switch letter with upper and lower case side by side. A body starts with the form of
// the switch and a blank line, then the explanation. The star in a title is part of the text and
// has the meaning given in the last section above, so a new entry needs it or two plain blanks to
// match. The same switches also appear in kSyntaxList, and a changed option has to be edited in
// both places.
const Text kEntries[] = {
    {"  * Allocation/De-allocation of Memory Mode\n",
     "  -a\n\n"
     "  Counts the calls of the memory functions (malloc and the like, free,\n"
     "  new, delete) and writes a memory summary after each file that holds\n"
     "  one and for the project.\n\n"},
    {"  * Benchmark Mode\n",
     "  -b\n\n"
     "  Times the run: user, system, wait and elapsed time, and the number\n"
     "  of physical lines and characters processed per second.\n\n"},
    {"  * CSV File Output Format\n",
     "  -C\n\n"
     "  Writes the report as comma separated values, with complexity\n"
     "  analysis.  -s given after -C adds one row per file; -fa given after\n"
     "  -C adds a row per function and per file.  -A is the old name of -C.\n\n"},
    {"  * Complexity Mode\n",
     "  -c\n\n"
     "  Function analysis with the cyclomatic complexity of each function.\n"
     "  The counted constructs are chosen in the configuration file.\n\n"},
    {"  De-Character Source Files\n",
     "  -D<mode>\n\n"
     "  Rewrites the named source files in place instead of analysing them:\n"
     "  -Dt replaces tabs outside string literals with blanks (the tab width\n"
     "  is set in the configuration), -Du turns DOS line ends into UNIX line\n"
     "  ends and -Dd UNIX line ends into DOS line ends.  Several -D switches\n"
     "  combine; with -Du and -Dd together each file is left unchanged.\n\n"},
    {"  Deterministic Mode\n",
     "  -d\n\n"
     "  Shows for every line how it was counted: blank, LOC, effective or\n"
     "  not, logical, and the kind of comment.\n\n"},
    {"  Extract Strings or Comments from Source Code\n",
     "  -E<mode>\n\n"
     "  Writes, with their line numbers, the literal strings (-Es) or the\n"
     "  comments (-Ec) of the files instead of metrics.  -EC writes the\n"
     "  comments whole, with their markers, next to the functions and\n"
     "  classes found (comment documentation).\n\n"},
    {"  * Estimation Analysis Based on LOC and Complexity\n",
     "  -e\n\n"
     "  Function analysis and, for the project, the size per function, per\n"
     "  parameter, per return point and per unit of complexity.\n\n"},
    {"  * File List Mode\n",
     "  -F<listfile>\n\n"
     "  Reads the files to process from the named list file: one file path\n"
     "  a line, or a directory line such as -r c,h,cpp followed by a blank\n"
     "  and the directory.  A directory summary is written for the directory\n"
     "  lines.  A list file that cannot be opened ends the run.\n\n"},
    {"  * Function Analysis Mode\n",
     "  -f<mode>\n\n"
     "  -fa writes each function's metrics and the function summaries.\n"
     "  -fd adds complexity details.  -fp adds function points derived from\n"
     "  LOC, eLOC and lLOC.  -fm adds class analysis with the methods and\n"
     "  attributes of each class.\n\n"},
    {"  * HTML Output Mode\n",
     "  -H\n\n"
     "  Writes the report as an XHTML page with links to the source files;\n"
     "  colours are set in the configuration file.\n\n"},
    {"  Help Mode\n",
     "  -h<mode>\n\n"
     "  -hs the syntax list, -hf this manual (also any other letter), -hc\n"
     "  the configuration, -hn the quality notice list, -hp the short syntax\n"
     "  screen followed by a pause.  The run ends after the display.\n\n"},
    {"  * Inheritance Tree Generation\n",
     "  -i\n\n"
     "  Class analysis and the inheritance tree of the classes found, with\n"
     "  its depth and children figures.\n\n"},
    {"  * Key for Report Sorting\n",
     "  -k<key>\n\n"
     "  Orders the project summaries: 0 input order, 1 name, 2 LOC, 3 eLOC,\n"
     "  4 lLOC, 5 cyclomatic complexity, 6 differential state; on file lists\n"
     "  also 7 functions, 8 quality notices, 9 date and 10 size.  -kd sorts\n"
     "  in descending order.  A key outside 0 to 10 is reported and no\n"
     "  sort is made.\n\n"},
    {"  * List Function Name Mode\n",
     "  -l\n\n"
     "  Lists the functions found in each file; no project reports.\n\n"},
    {"  * Macro Mode\n",
     "  -m\n\n"
     "  Reports the function-like macros defined in the files.\n\n"},
    {"  * Quality Notice Format Mode\n",
     "  -N<mode>\n\n"
     "  Quality notices on, each written in a one-line form: -Ns a single\n"
     "  line per notice, -Nv the Visual Studio form, so that a double click\n"
     "  on the notice opens the line.\n\n"},
    {"  * Quality Notice Mode\n",
     "  -n\n\n"
     "  Quality notices on: each notice switched on in the configuration is\n"
     "  counted and written where it is raised, and a quality profile is\n"
     "  written for the project.  The exit status is the notice count.\n\n"},
    {"  * Output Report to a file\n",
     "  -O<reportfile>\n\n"
     "  Writes the report to the named file and shows progress on standard\n"
     "  error.  A file that cannot be opened ends the run.\n\n"},
    {"  * Object Class/Struct Metrics\n",
     "  -o\n\n"
     "  Class analysis: classes, structs, interfaces and namespaces with\n"
     "  their methods, attributes and metrics.\n\n"},
    {"  Print Format, Code Listing Mode\n",
     "  -p\n\n"
     "  Writes a numbered, paginated listing of the files instead of\n"
     "  metrics.  -B top margin lines (default 1), -M left margin (default\n"
     "  5), -P page length (default 55; negative for no page breaks), -L line\n"
     "  length (default 80, at least 20); -S sets the page title.\n\n"},
    {"  * Read File Processing Options\n",
     "  -R<mode>\n\n"
     "  -Rd reads a directory without its subdirectories, -Rl lists the\n"
     "  files that would be processed and ends (with -X the files are\n"
     "  processed), -Rn sorts the files by name.\n\n"},
    {"  * Recursive Descent Mode\n",
     "  -r<extensions,directory>\n\n"
     "  Walks the directory and its subdirectories for files with the\n"
     "  listed extensions: the comma separated extensions, a blank and the\n"
     "  directory, in quotes, for example -r\"h,c,cpp /project\".  The\n"
     "  directory . means the current directory.\n\n"},
    {"  * Summary Mode\n",
     "  -s\n\n"
     "  The LOC summaries of each file and of the project are always\n"
     "  written; given after -C, -s adds a CSV row per file.\n\n"},
    {"  String Title\n",
     "  -S<title>\n\n"
     "  Sets the title shown in the report header and on the pages of a\n"
     "  code listing.\n\n"},
    {"  * Totals Only Mode\n",
     "  -T<mode>\n\n"
     "  Writes project reports only, with function, class, complexity and\n"
     "  quality notice analysis on: a all, d file details, f functions,\n"
     "  i inheritance tree, l summaries without item rows, L languages,\n"
     "  N no file names in XML, o classes, interfaces and namespaces,\n"
     "  p quality profile, q notice summary, n notices by file, s project\n"
     "  LOC summary, v verbose, w no file table in differentials.\n\n"},
    {"  * Verbose Mode\n",
     "  -v\n\n"
     "  Adds the verbose metrics: every line, keyword and construct count\n"
     "  with a few ratios, per file and for the project.\n\n"},
    {"  Work Analysis Based on Baseline Metric Differentials\n",
     "  -w<mode>\n\n"
     "  -w\"Create dir\" saves the metrics of the files as a work file\n"
     "  baseline, names relative to dir; -wd adds line fingerprint files.\n"
     "  -w\"x older, newer\" compares two work files and reports each file as\n"
     "  new, removed, equal or modified, with totals and productivity.\n"
     "  -w\"File dat name\" names the work file, -w\"File cfg name\" the\n"
     "  differential configuration file.  -wb, -wg, -wp and -ws add the work\n"
     "  time basis, glossary, productivity and line details; -we, -wm, -wn\n"
     "  and -wr hide equal, modified, new and removed files; -wv shows the\n"
     "  fingerprint files and -wD lists line fingerprints.  -w is totals\n"
     "  only.\n\n"},
    {"  * XML File Output Format\n",
     "  -X\n\n"
     "  Writes the report as an XML document, in totals only mode.\n\n"},
    {"  Extended Option Mode\n",
     "  -x<option>\n\n"
     "  NOCONFIG and NOCOMMAND leave the configuration file and command line\n"
     "  out of the report header, UDQNSHOW lists the user defined quality\n"
     "  notices, NOWRAP stops the wrapping of long names.\n\n"},
    {"  TVK Configuration Parameters\n",
     "  -y\n\n"
     "  Writes the current settings in the layout of the configuration file\n"
     "  and ends; -hc does the same.  Redirected into tvk.cfg it becomes a\n"
     "  configuration file.\n\n"},
};

}  // namespace

// Shows the short screen: the two headers, a few lines of syntax that point to -hs and -hf for
// more, and a pause if the settings ask for one. The value of header has no effect: the headers
// are written whatever the caller passes. The function returns to its caller after the display, so
// ending the run is left to the caller.
void ShowSyntax(GlobalData* G, int header) {
  (void)header;
  // The short name is used on this screen alone; the full list prints prog_name as it is stored.
  // Keeping it in a local string also keeps the characters alive for the c_str() pointer that the
  // formatting below reads.
  const std::string name = ShownProgramName(G);
  // The header goes to the same stream that Put writes to, so header and text land in the report
  // in the order of the calls, also when the report has been directed to a file. ShowHelp opens
  // with the same pair of calls in the same order, and a change to one opening should be matched
  // in the other.
  ShowHeader(gTVKOUT, G);
  ShowFMCHeader(G);
  // The adjacent literals join into one format string with a single %s, which takes the program
  // name. The name is an argument and not part of the format, so a percent sign in it does no
  // harm. Put receives the completed text, which means that a name holding an ampersand is escaped
  // too in an HTML report. A literal percent sign added to these lines would have to be doubled.
  Put(G, StrPrintf("  Syntax: %s -option or -switch[option]\n"
                   "          or -switch[\"compound option\"] filenames or wild cards\n"
                   "          TVK is a command line program, [ ] characters are not entered\n"
                   "          Example: /usr/bin/tvk/tvk.lnx -c -fa -r\"h,cpp,java /proj\"\n"
                   "          -hs Help syntax for operation\n"
                   "          -hf Help manual full text\n",
                   name.c_str()));
  // The pause comes last, once the whole text has been handed to the stream, because a wait placed
  // earlier would hold back the lines the user is meant to read. With the flag off the function
  // returns at once, so a run from a script does not stop here for a key. The syntax list
  // describes -hp as this screen with a pause.
  if (G->set->syntax_pause_flag) WaitKey(G);
}

// Writes the full list of switches in one piece. Unlike the short screen and the manual it writes
// no header first, and it does not look at the pause flag, so its output is the list alone.
void ShowAllSyntax(GlobalData* G) {
  // kSyntaxList is a format string with two %s, and the arguments must keep their order: the first
  // fills the Syntax line at the top with the program name, path included, and the second fills
  // the -y line near the end with the configuration file name. A further %s in the list needs a
  // further argument here, and a percent sign meant as text must be written twice, or the
  // formatting would read an argument that is not there.
  Put(G, StrPrintf(kSyntaxList, G->set->prog_name.c_str(), "tvk.cfg"));
}

// Prints the whole manual in one pass: the headers, then the chapters, then the switch entries.
// There is no selection and no pause, so a reader who wants it page by page has to pipe it or send
// it to a file. Both loops take their bounds from the arrays, so a section or entry added to a
// table appears without a change here.
void ShowHelp(GlobalData* G) {
  ShowHeader(gTVKOUT, G);
  ShowFMCHeader(G);
  // The chapters come first because the last of them explains the star used in the entry titles
  // that follow.
  for (const Text& s : kSections) {
    // The title is passed as stored, tildes included, and does not go through Put. The section
    // titles hold no angle brackets or ampersands, so there is nothing in them to escape; a new
    // title should keep to that.
    Center(s.title);
    Put(G, s.body);
  }
  // An entry is built from three writes with no separators between them, so its layout rests on
  // the line ends in the table. For the benchmark entry this gives the title line, the rule, a
  // line with -b, a blank line, the explanation and a closing blank line.
  for (const Text& e : kEntries) {
    Put(G, e.title);
    // The same half is passed for both %s, after two blanks that line the rule up with the
    // indented title above and the body below. The rule has a fixed width and does not depend on
    // the length of the title. It is written straight to gTVKOUT, the stream Put uses, so it stays
    // between the title and the body.
    fprintf(gTVKOUT, "  %s%s\n", kDashHalf, kDashHalf);
    Put(G, e.body);
  }
}
