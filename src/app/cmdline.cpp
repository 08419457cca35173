// Command line: the switch table, the run modes the switches set, the report
// file opener and the command-line text of the report headers.
#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "app/app.h"
#include "core/core.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

// Every letter followed by ':' takes a value; x stands twice and its first
// appearance (with a value) counts.
const char kSwitches[] = "AabB:cCD:dE:ef:F:h:Hik:lmnN:opM:O:P:L:S:qr:R:sT:u:vw:x:XWxy";

// Field sizes that make a cut visible.
constexpr size_t kTextMax = 2047;        // a 2,048-byte text field
constexpr size_t kExtensionsMax = 254;   // a 255-byte extension list

// Shown when the option parser returns a character that has no row in kSwitchRows, such as the '?'
// it gives for an unknown letter or a missing value.
const char kParseError[] =
    "\n  Error: Command line parse error, invalid option.\n"
    "         Use -hs to show program help syntax.\n";

// ---- Switch table ----

using Flag = int Settings::*;
using Flags = std::array<Flag, 6>;  // unused slots stay null
using Handler = void (*)(const char* value, GlobalData* G);

// One modifier letter of a switch: flags cleared, then flags set, then the
// handler, when there is one.
struct LetterRow {
  // Compared with the first character of the value, and case counts: 'c' and 'C' can be separate
  // rows with different flags.
  char letter;
  Flags clear;
  Flags set;
  Handler extra;
};

struct LetterTable {
  // Points at one of the constant row arrays below; count is taken from the same array by the
  // TABLE macro, so a new row needs no other change.
  const LetterRow* rows;
  size_t count;
  const char* error;  // written when the first letter of the value is not in the table
};

// One switch: its flags are set first, then the modifier table picks by the
// first letter of the value, then the handler runs.
struct SwitchRow {
  char letter;
  Flags set;
  const LetterTable* modifiers;
  Handler apply;
};

// Shortens the member pointers in the tables. It is undefined after the last table, so that the
// single letter does not replace names further down.
#define F(name) &Settings::name

// Settings are written through setup and read through set. Several handlers read back a value they
// have just stored, so both must lead to the same Settings. Null slots, which fill up a short
// list, are skipped.
void SetFlags(GlobalData* G, const Flags& flags, int value) {
  for (Flag f : flags) {
    if (f) G->setup->*f = value;
  }
}


// Writes a message, closes an HTML page unless told not to, and ends the run.
[[noreturn]] void Refuse(GlobalData* G, const std::string& message, int status,
                         bool close_html = true) {
  // The text goes to the current report stream, which is the report file once -O has opened one.
  // Callers count on this function not returning: WorkExtract uses its comma and SetUpParams its
  // row without a second test.
  fputs(message.c_str(), gTVKOUT);
  if (close_html) CloseHtml(G);
  EndRun(G, status);
}

// A number in base 10; text that is no number reads 0; out of range values
// are held at the ends of the int range.
int ParseInt(const char* s) {
  // "12abc" reads 12, "abc" reads 0 and "99999999999" reads INT_MAX. A caller cannot tell a typed
  // 0 from text that is no number.
  if (!s) return 0;
  char* end = nullptr;
  long long v = strtoll(s, &end, 10);  // held at the long long range on overflow
  if (end == s) return 0;
  // The range is tested while the value is still a long long; after the cast to int, a number too
  // large could no longer be recognized.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The words of a compound value, split at blanks, tabs and line ends.
struct CompoundValue {
  // Words beyond the third are not stored here. The rest overlaps words[2]: it starts at the same
  // place but goes on to the end of the line.
  std::string words[3];
  int word_count = 0;
  std::string rest;  // after the second word: up to a carriage return or line feed
};

// "File cfg my dir/a.cfg" gives the words "File", "cfg" and "my", a count of 3 and the rest "my
// dir/a.cfg". Null and empty text give a count of 0, with the words and the rest empty.
CompoundValue SplitCompound(const char* value) {
  CompoundValue cv;
  const char* p = value ? value : "";
  for (int w = 0; w < 3; ++w) {
    while (*p && IsSeparator(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    cv.words[w].assign(start, static_cast<size_t>(p - start));
    cv.word_count = w + 1;
    // The rest is cut from the original text once the second word ends, so a file name keeps the
    // blanks inside it. Blanks after the name are kept as well.
    if (w == 1) {
      const char* r = p;
      while (*r && IsSeparator(*r)) ++r;
      cv.rest.assign(r, strcspn(r, "\r\n"));
    }
  }
  return cv;
}

// Removes the given characters from both ends (the front only with back false).
std::string Trim(std::string s, const char* chars, bool back = true) {
  size_t first = s.find_first_not_of(chars);
  // Text made up only of the given characters is settled here, so the search from the back below
  // is sure to find a character to keep.
  if (first == std::string::npos) return std::string();
  s.erase(0, first);
  if (back) s.resize(s.find_last_not_of(chars) + 1);
  return s;
}

// A regular file that can be read (a FIFO or device is never waited on).
bool Readable(const std::string& path) {
  FILE* f = OpenRegularFile(path.c_str(), "rb");
  if (!f) return false;
  fclose(f);
  return true;
}

std::string CurrentDirectory(const GlobalData* G) {
  std::string buf(4096, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    // Only a buffer that is too small is worth another try. The size doubles from 4,096 bytes; if
    // 2,097,152 are still too few, or getcwd fails for another reason, the starting directory is
    // used.
    if (errno != ERANGE || buf.size() > (1u << 20)) return G->set->start_dir;
    buf.resize(buf.size() * 2);
  }
  // The buffer is cut back to the path itself; otherwise its zero bytes would stay part of the
  // string and spoil comparisons and joined paths.
  buf.resize(strlen(buf.c_str()));
  return buf;
}

// ---- Value switches ----

// A number within bounds: a value outside is taken as the nearer bound.
void Within(int Settings::*field, int low, int high, const char* v, GlobalData* G) {
  // Text that is no number reads 0 and is then held to the bounds like any number, so a lower
  // bound above 0 turns it into that bound.
  const int n = ParseInt(v);
  G->setup->*field = n < low ? low : n > high ? high : n;
}

void TopMargin(const char* v, GlobalData* G) {
  Within(&Settings::top_margin, 0, kMaxListingSize, v, G);
}
void LeftMargin(const char* v, GlobalData* G) {
  Within(&Settings::left_margin, 0, kMaxLeftMargin, v, G);
}
void LineLength(const char* v, GlobalData* G) {
  Within(&Settings::line_length, kMinLineLength, kMaxListingSize, v, G);
}

void PageLength(const char* v, GlobalData* G) {
  // Only the upper end is held. A negative length is kept as given and turns page breaks off, so
  // -1 stores -1 and sets no_page_breaks.
  G->setup->page_length = ParseInt(v);
  if (G->set->page_length > kMaxListingSize) G->setup->page_length = kMaxListingSize;
  if (G->set->page_length < 0) G->setup->no_page_breaks = 1;
}

void SortKey(const char* v, GlobalData* G) {
  // -kd only reverses the order: it sets neither a key nor sort_flag, so it has to be combined
  // with a second -k that names the key.
  if (v[0] == 'd') {
    G->setup->sort_descend_flag = 1;
    return;
  }
  G->setup->sort_key = ParseInt(v);
  G->setup->sort_flag = 1;
  // A bad key does not end the run: the message is written and the key falls back to 0, while
  // sort_flag stays set.
  if (G->set->sort_key < 0 || G->set->sort_key > 10) {
    fprintf(gTVKOUT,
            "\n  Error: %d invalid sort key value.\n"
            "         Defaulting to no sort\n"
            "         Use -hs for help text\n",
            G->set->sort_key);
    G->setup->sort_key = 0;
  }
}

// A list file and a recursive walk exclude each other. This handler and Recursive each clear the
// other's flag, so the later switch on the command line wins.
void ListFile(const char* v, GlobalData* G) {
  G->setup->list_input_flag = 1;
  G->setup->recursive_flag = 0;
  G->setup->list_file_name = v;
}

// The file is opened while the switches are still being read. A failure therefore ends the run
// before the switches after -O are applied.
void OutputFile(const char* v, GlobalData* G) {
  G->setup->output_file_flag = 1;
  G->setup->progress_flag = 1;
  G->setup->output_file = v;
  set_output_file(G->set->output_file.c_str(), G);
}

void Title(const char* v, GlobalData* G) {
  G->setup->title_flag = 1;
  AssignCut(G->setup->page_header, v, kTextMax);
}

void CsvFileRows(const char*, GlobalData* G) {
  // The CSV flag is tested at the moment the switch is read, so -C or -A has to come before -s for
  // the file rows to be turned on.
  if (G->set->csv_flag) G->setup->csv_file_lines = 1;
}

// Also depends on the CSV flag being set by an earlier switch. Function rows bring the file rows
// with them.
void CsvFunctionRows(const char*, GlobalData* G) {
  if (G->set->csv_flag) {
    G->setup->csv_function_lines = 1;
    G->setup->csv_file_lines = 1;
  }
}

void RetiredQuery(const char*, GlobalData* G) {
  Refuse(G, StrPrintf("\n  -q Query setup mode is now supported in the %s file.\n", "tvk.cfg"), 1);
}

void RetiredWorkDiff(const char*, GlobalData* G) {
  Refuse(G, "\n  -W Work Diff mode is now supported under the -wx option\n", 1);
}

[[noreturn]] void ShowConfiguration(const char*, GlobalData* G) {
  ShowCfg(gTVKOUT, G);  // the template closes its own HTML page
  EndRun(G, 0);
}

// -h: the displays.
void Help(const char* v, GlobalData* G) {
  switch (v[0]) {
    case 's':
      ShowHeader(gTVKOUT, G);
      ShowFMCHeader(G);
      Center("TVK Help Syntax");
      fputs("\n", gTVKOUT);
      ShowAllSyntax(G);
      break;
    case 'c':
      // This call does not return, which is why the case needs no break and cannot run on into the
      // next one.
      ShowConfiguration(v, G);
    case 'n':
      ShowHeader(gTVKOUT, G);
      ShowFMCHeader(G);
      ShowNotices(G);
      break;
    case 'p':
      G->setup->syntax_pause_flag = 1;
      ShowSyntax(G, 0);
      break;
    default:
      ShowHelp(G);
      break;
  }
  CloseHtml(G);
  EndRun(G, 0);
}

// -r: the extension list, a blank, then the directory.
void Recursive(const char* v, GlobalData* G) {
  // Clears what an earlier -r or list file left, then splits the value: "h,cpp /my_project" gives
  // the extensions "h,cpp" and the directory "/my_project".
  G->setup->recursive_flag = 1;
  G->setup->list_input_flag = 0;
  G->setup->allowed_extensions.clear();
  G->setup->base_dir.clear();
  // Only the first blank separates, so the directory may contain blanks but the extension list may
  // not.
  const char* blank = strchr(v, ' ');
  if (blank) {
    AssignCut(G->setup->allowed_extensions, std::string(v, static_cast<size_t>(blank - v)),
              kExtensionsMax);
    G->setup->base_dir.assign(blank + 1, strcspn(blank + 1, "\n"));
  } else {
    AssignCut(G->setup->allowed_extensions, v, kExtensionsMax);
  }
  // An empty directory is the current one too, rather than the root of the
  // file system that an empty path would otherwise walk.
  static const char* const kHere[] = {"", ".", "\\", "*", "/", "./", ".\\", "*.*"};
  for (const char* here : kHere) {
    if (G->set->base_dir == here) {
      G->setup->base_dir = CurrentDirectory(G);
      break;
    }
  }
  auto letter = [](const std::string& s) {
    return !s.empty() && isalpha(static_cast<unsigned char>(s[0]));
  };
  // One of the two parts must begin with a letter. With -r"/src" there is no blank, so "/src"
  // lands in the extensions and the directory becomes the current one; both then begin with '/'
  // and the switch is refused.
  if (!letter(G->set->allowed_extensions) && !letter(G->set->base_dir)) {
    Refuse(G,
           "\n  Error: In the specified parameter: -r\n"
           "         For the recursive descent option -r,\n"
           "         The option parameters must be delimited by quotes.\n"
           "         Specify the file extensions separated by commas.\n"
           "         The specified directory must be the last parameter.\n\n"
           "         Windows Example: -r\"h,c,java,cs c:\\my project\"\n"
           "         UNIX Example: -r\"h,cpp,java,cs /my_project\"\n"
           "         Use -hs for help text\n",
           1);
  }
}

// -u errors follow the report header and the mode titles.
[[noreturn]] void UserFileError(GlobalData* G, const std::string& message, int status) {
  ShowHeader(gTVKOUT, G);
  ShowFMCHeader(G);
  Refuse(G, message, status);
}

void UserFile(const char* v, GlobalData* G) {
  if (v[0] != 'f' && v[0] != 'F') {
    UserFileError(G,
                  "\n  Error: Invalid or missing parameter for -u option\n"
                  "         Use -hs for help text\n",
                  1);
  }
  // The first character has been checked, but the rest of the first word is not, so "File cfg
  // name" and "f cfg name" are read alike.
  CompoundValue cv = SplitCompound(v);
  const char* kind = cv.words[1].c_str();
  if (strcasecmp(kind, "cfg") == 0) {
    // With user_cfg_flag off, a cfg request is passed over without a message, even if its file
    // name is missing.
    if (!G->set->user_cfg_flag) return;
    if (cv.rest.empty()) {
      UserFileError(G,
                    "\n  Error: -w \"File cfg\" file name not parsed\n"
                    "         Check command line syntax\n",
                    0);
    }
    if (!Readable(cv.rest)) {
      UserFileError(G,
                    StrPrintf("\n  Error: File name [%s] not found\n"
                              "         path\\filename required\n",
                              ShownText(cv.rest, G).c_str()),
                    0);
    }
    // The file is probed first and then loaded at once, while the switches are still being read,
    // so those that follow are applied after it. The xsl name is only stored, without a probe.
    G->setup->cfg_file = cv.rest;
    LoadCfg(G);
  } else if (strcasecmp(kind, "xsl") == 0) {
    if (cv.rest.empty()) {
      UserFileError(G,
                    "\n  Error: -w \"File xsl\" file name not parsed\n"
                    "         Check command line syntax\n",
                    0);
    }
    G->setup->xsl_file = cv.rest;
    G->setup->xsl_flag = 1;
  } else {
    UserFileError(G,
                  "\n  Error: -u \"File [cfg | xsl] [path\\filename]\"\n"
                  "         Command line syntax is not correct\n",
                  0);
  }
}

// ---- -w forms ----

void WorkCreate(const char* v, GlobalData* G) {
  G->setup->work_create_flag = 1;
  // A name set by an earlier -w "File dat ..." is kept, and one given later replaces this default,
  // so the two forms can come in either order.
  if (G->set->work_file_name.empty()) G->setup->work_file_name = "workfile.dat";
  G->setup->complexity_flag = 1;
  G->setup->class_analysis_flag = 1;
  G->setup->function_flag = 1;
  // The modifier table looked only at the first letter; the whole word is checked here, without
  // regard to case.
  if (strncasecmp(v, "create", 6) != 0) {
    Refuse(G,
           "\n  Error: The correct syntax for the work file create\n"
           "         option is: -w \"Create top directory of baseline\"\n"
           "         Windows Example: -w \"Create c:\\my project\"\n"
           "         Unix Example: -w \"Create /Project_Dir\"\n"
           "         Current Directory Example: -w \"Create .\"\n",
           1, false);
  }
  // Seven characters are skipped, the word "create" and one separator: "Create /proj/" leaves
  // "/proj/", which becomes "/proj" below. The length test keeps the pointer within a value that
  // ends right after the word.
  G->setup->base_dir = strlen(v) > 7 ? v + 7 : "";
  // A longer path loses one closing slash. A path of a single character is accepted only if it is
  // ".", so "/" is refused like an empty one.
  if (G->set->base_dir.size() > 1) {
    if (G->set->base_dir.back() == '/') G->setup->base_dir.pop_back();
  } else if (G->set->base_dir.empty() || G->set->base_dir[0] != '.') {
    Refuse(G,
           "\n  Error: No baseline directory specififed for the\n"
           "         -w \"Create dir\" option.\n",
           1);
  }
}

void WorkFileForm(const char* v, GlobalData* G) {
  CompoundValue cv = SplitCompound(v);
  const bool dat = strcasecmp(cv.words[1].c_str(), "dat") == 0;
  const bool cfg = strcasecmp(cv.words[1].c_str(), "cfg") == 0;
  if (!dat && !cfg) {
    Refuse(G,
           "\n  Error: -w \"File [dat|cfg] [path\\filename]\"\n"
           "         Command line syntax is not correct\n",
           0);
  }
  if (cv.rest.empty()) {
    Refuse(G,
           StrPrintf("\n  Error: -w \"File %s\" file name not parsed\n"
                     "         Check command line syntax\n",
                     dat ? "dat" : "cfg"),
           0);
  }
  // The dat name is stored without testing that the file exists, while the cfg file must be
  // readable. The directory is the part before the last slash: "work/a.dat" gives "work" and
  // "a.dat" gives ".".
  if (dat) {
    G->setup->work_file_name = cv.rest;
    size_t slash = cv.rest.rfind('/');
    G->setup->work_file_path =
        slash == std::string::npos ? std::string(".") : cv.rest.substr(0, slash);
    return;
  }
  if (!Readable(cv.rest)) {
    Refuse(G, StrPrintf("\n  Error: File name [%s] not found\n", ShownText(cv.rest, G).c_str()), 0);
  }
  G->setup->workdiff_cfg_file = cv.rest;
}

void WorkExtract(const char* v, GlobalData* G) {
  // With "x old.dat, new.dat" the text after the x is split at its first comma and trimmed to
  // "old.dat" and "new.dat". The older name therefore cannot contain a comma.
  const char* pair = v + 1;  // after the x
  const char* comma = strchr(pair, ',');
  if (!comma) {
    Refuse(G,
           "\n  Error: -wx option syntax is invalid\n"
           "         Example -w\"x work file old, work file new\"\n"
           "         Use -hs for help text\n",
           1);
  }
  std::string older = Trim(std::string(pair, static_cast<size_t>(comma - pair)), " \t", false);
  std::string newer = Trim(comma + 1, " \t\r\n");
  // The comparison runs right here and the run then ends, so only switches placed before -wx can
  // influence it.
  ExtractWork(older.c_str(), newer.c_str(), G, 1);
  CloseHtml(G);
  EndRun(G, 0);
}

void WorkDeprecated(const char*, GlobalData* G) {
  Refuse(G,
         "\n  Error: The -wW switch has been deprecated and is no\n"
         "         longer supported.  Use the -wx switch to perform\n"
         "         baseline differentials\n\n",
         0);
}

// ---- -x ----

void ReportFileForm(const char* v, GlobalData* G) {
  G->setup->report_flag = 1;
  CompoundValue cv = SplitCompound(v);
  const bool csv = strcasecmp(cv.words[1].c_str(), "csv") == 0;
  // The name comes from the third word, not from the rest, so it ends at its first blank, unlike
  // the names taken by the -w and -u forms.
  if (csv && strcasecmp(cv.words[0].c_str(), "file") == 0 && cv.word_count >= 3) {
    G->setup->csv_cfg_file = cv.words[2];
  }
  // Written only when -xDEBUG came earlier on the command line. It precedes the type check, so a
  // refused type is reported here first.
  if (G->set->debug_flag) {
    fprintf(gTVKOUT, "*** Debug: Report File Options\n*** Type: %s\n*** File: %s\n",
            csv ? "Comma Separated Variables - CSV" : "Unknown", G->set->csv_cfg_file.c_str());
  }
  if (!csv) Refuse(G, "\n  Error: Invalid report file type\n", 1);
}

void Extended(const char* v, GlobalData* G) {
  if (v[0] == '\0' || v[0] == ' ') {
    Refuse(G, "\n  -x Work Diff extraction mode is now supported under the -wx option\n", 1);
  }
  struct Keyword {
    const char* word;
    Flags clear;
    Flags set;
  };
  static const Keyword kKeywords[] = {
      {"NOCONFIG", {}, {F(no_config_flag)}},
      {"NOCOMMAND", {}, {F(no_command_flag)}},
      {"NOWRAP", {F(wrap_names_flag)}, {}},
      {"UDQNSHOW", {}, {F(notices_flag), F(udqn_show_flag)}},
      {"NOHEADER", {}, {F(no_header_flag)}},
      {"DEBUG", {}, {F(debug_flag)}},
      {"DIFFDEBUG", {}, {F(diffdebug_flag)}},
  };
  // The whole value must equal the keyword, in any case. A match returns at once; other values go
  // on to the forms chosen by first letter.
  for (const Keyword& k : kKeywords) {
    if (strcasecmp(v, k.word) == 0) {
      SetFlags(G, k.clear, 0);
      SetFlags(G, k.set, 1);
      return;
    }
  }
  // Writes the field configuration and ends the run, so later switches are not read. Only the
  // lower-case letter is accepted, unlike the file form below.
  if (v[0] == 'c') {
    CreateCSVCfg(G->setup->csv_fields, G);
    CloseHtml(G);
    EndRun(G, 1);
  }
  if (v[0] == 'F' || v[0] == 'f') {
    ReportFileForm(v, G);
    return;
  }
  Refuse(G, "\n  Error: Invalid parameter for -x option\n         Use -hs for help text\n", 1);
}

// ---- Modifier tables ----

const LetterRow kDecharacterRows[] = {
    {'t', {}, {F(detab_flag)}, nullptr},
    {'u', {}, {F(unix_lines_flag)}, nullptr},
    {'d', {}, {F(dos_lines_flag)}, nullptr},
};

const LetterRow kExtractRows[] = {
    {'s', {}, {F(report_flag), F(extract_flag), F(extract_strings_flag)}, nullptr},
    {'c', {}, {F(report_flag), F(extract_flag), F(extract_comments_flag)}, nullptr},
    {'C',
     {},
     {F(comment_doc_flag), F(extract_comments_flag), F(function_flag), F(template_id_flag),
      F(report_flag)},
     nullptr},
};

// The flags of a row are set before its handler runs. For 'a' that handler adds the CSV rows, and
// only if CSV was already on.
const LetterRow kFunctionRows[] = {
    {'a', {}, {F(report_flag), F(function_flag)}, CsvFunctionRows},
    {'d', {}, {F(report_flag), F(complexity_flag), F(cyclo_detail_flag), F(function_flag)}, nullptr},
    {'p', {}, {F(function_points_flag)}, nullptr},
    {'m', {}, {F(report_flag), F(class_analysis_flag), F(function_flag), F(class_methods_flag)},
     nullptr},
};

// An earlier -Nv keeps its format. If -Nv comes after -Tq both flags end up set, and
// emit_udqn_lite tests the VS format first, so it wins in either order.
void NoticeSummaryForm(const char*, GlobalData* G) {
  if (!G->set->notice_vs_format) G->setup->notice_single_line = 1;
}

const LetterRow kNoticeRows[] = {
    {'s', {}, {F(notice_single_line)}, nullptr},
    {'v', {}, {F(notice_vs_format)}, nullptr},
};

const LetterRow kReadRows[] = {
    {'l', {}, {F(list_files_flag)}, nullptr},
    {'d', {}, {F(no_recursion_flag)}, nullptr},
    {'n', {}, {F(sort_files_flag)}, nullptr},
};

// Row 'p' clears the notice list that -N, -Tn or -Tq may have set before it; one of these placed
// after -Tp turns the list on again.
const LetterRow kTotalsRows[] = {
    {'a', {}, {F(totals_all_flag)}, nullptr},
    {'f', {}, {F(totals_functions_flag), F(function_points_flag)}, nullptr},
    {'d', {}, {F(function_points_flag), F(totals_file_details_flag)}, nullptr},
    {'o', {}, {F(totals_classes_flag), F(totals_interfaces_flag), F(totals_namespaces_flag)}, nullptr},
    {'i', {}, {F(tree_flag), F(totals_tree_only_flag)}, nullptr},
    {'p', {F(notice_list_flag)}, {F(tree_flag), F(totals_profile_flag)}, nullptr},
    {'q', {}, {F(tree_flag), F(notice_list_flag), F(totals_notice_summary_flag)}, NoticeSummaryForm},
    {'n', {}, {F(notice_list_flag), F(notice_by_file_flag)}, nullptr},
    {'s', {}, {F(totals_summary_flag)}, nullptr},
    {'N', {}, {F(totals_no_file_names_flag)}, nullptr},
    {'l', {}, {F(totals_summaries_only_flag)}, nullptr},
    {'L', {}, {F(totals_language_flag)}, nullptr},
    {'v', {}, {F(verbose_flag), F(totals_verbose_flag)}, nullptr},
    {'w', {}, {F(totals_work_flag)}, nullptr},
};

// Row 'D' clears totals_no_file_names_flag, which the -w switch itself has just set. This works
// only because ApplySwitch sets the flags of the switch before it applies the modifier.
const LetterRow kWorkRows[] = {
    {'c', {}, {}, WorkCreate},
    {'C', {}, {}, WorkCreate},
    {'D', {F(totals_no_file_names_flag), F(work_create_flag)}, {F(dif_deterministic_flag)}, nullptr},
    {'d', {}, {F(code_diff_flag)}, nullptr},
    {'e', {}, {F(skip_equal_flag)}, nullptr},
    {'r', {}, {F(skip_removed_flag)}, nullptr},
    {'m', {}, {F(skip_modified_flag)}, nullptr},
    {'n', {}, {F(skip_new_flag)}, nullptr},
    {'g', {}, {F(work_glossary_flag)}, nullptr},
    {'b', {}, {F(work_basis_flag)}, nullptr},
    {'s', {}, {F(show_diff_details_flag)}, nullptr},
    {'v', {}, {F(work_verbose_flag)}, nullptr},
    {'p', {}, {F(work_productivity_flag)}, nullptr},
    {'f', {}, {}, WorkFileForm},
    {'F', {}, {}, WorkFileForm},
    {'x', {}, {}, WorkExtract},
    {'W', {}, {}, WorkDeprecated},
};

// The row count comes from sizeof, so the argument must be the array itself; a pointer to the rows
// would give a wrong count.
#define TABLE(rows, error) \
  { rows, sizeof(rows) / sizeof(rows[0]), error }

const LetterTable kDecharacter = TABLE(kDecharacterRows,
    "\n  Error: Invalid or missing parameter for -D option\n         Use -hs for help text\n");
const LetterTable kExtract = TABLE(kExtractRows,
    "\n  Error: Invalid parameter for -E option\n         Use -hs for help text\n");
const LetterTable kFunction = TABLE(kFunctionRows,
    "\n  Error: As of version 6.20 the -f flag requires\n"
    "         -fa for functional analysis\n"
    "         -fd function file details\n"
    "         -fm function and attribute detail for classes\n"
    "         -fp for function points derived from LOC metrics\n"
    "         Use -hs for program syntax\n");
const LetterTable kNotice = TABLE(kNoticeRows,
    "\n  Error: Invalid or missing parameter for -N option\n         Use -hs for help text\n");
const LetterTable kRead = TABLE(kReadRows,
    "\n  Error: Invalid parameter for -R option\n         Use -hs for help text\n");
const LetterTable kTotals = TABLE(kTotalsRows,
    "\n  Error: Invalid or missing parameter for -T option\n         Use -hs for help text\n");
const LetterTable kWork = TABLE(kWorkRows,
    "\n  Error: Invalid or missing parameter for -w option\n         Use -hs for help text\n");

#undef TABLE

// Each letter in kSwitches needs a row here, or using it ends in the parse error. The value a
// handler can expect depends on the ':' in that string: without one, ApplySwitch passes an empty
// text.
const SwitchRow kSwitchRows[] = {
    {'A', {F(csv_mode), F(csv_flag), F(report_flag), F(complexity_flag)}, nullptr, nullptr},
    {'a', {F(report_flag), F(alloc_flag)}, nullptr, nullptr},
    {'B', {}, nullptr, TopMargin},
    {'b', {F(benchmark_flag)}, nullptr, nullptr},
    {'C', {F(csv_mode), F(csv_flag), F(report_flag), F(complexity_flag)}, nullptr, nullptr},
    {'c', {F(report_flag), F(complexity_flag), F(function_flag)}, nullptr, nullptr},
    {'D', {F(report_flag), F(decharacter_flag)}, &kDecharacter, nullptr},
    {'d', {F(report_flag), F(deterministic_flag)}, nullptr, nullptr},
    {'E', {}, &kExtract, nullptr},
    {'e', {F(report_flag), F(function_flag), F(estimate_flag)}, nullptr, nullptr},
    {'F', {}, nullptr, ListFile},
    {'f', {}, &kFunction, nullptr},
    {'H', {F(html_flag)}, nullptr, nullptr},
    {'h', {}, nullptr, Help},
    {'i', {F(report_flag), F(class_analysis_flag), F(tree_flag)}, nullptr, nullptr},
    {'k', {}, nullptr, SortKey},
    {'L', {}, nullptr, LineLength},
    {'l', {F(report_flag), F(list_functions_flag), F(function_flag)}, nullptr, nullptr},
    {'M', {}, nullptr, LeftMargin},
    {'m', {F(report_flag), F(macro_flag)}, nullptr, nullptr},
    {'N', {F(report_flag), F(notices_flag), F(notice_list_flag)}, &kNotice, nullptr},
    {'n', {F(report_flag), F(notices_flag)}, nullptr, nullptr},
    {'O', {}, nullptr, OutputFile},
    {'o', {F(report_flag), F(class_analysis_flag)}, nullptr, nullptr},
    {'P', {}, nullptr, PageLength},
    {'p', {F(print_flag)}, nullptr, nullptr},
    {'q', {}, nullptr, RetiredQuery},
    {'R', {}, &kRead, nullptr},
    {'r', {}, nullptr, Recursive},
    {'S', {}, nullptr, Title},
    {'s', {F(summary_flag)}, nullptr, CsvFileRows},
    {'T',
     {F(report_flag), F(class_analysis_flag), F(function_flag), F(complexity_flag),
      F(notices_flag), F(totals_flag)},
     &kTotals,
     nullptr},
    {'u', {}, nullptr, UserFile},
    {'v', {F(report_flag), F(verbose_flag)}, nullptr, nullptr},
    {'W', {}, nullptr, RetiredWorkDiff},
    {'w', {F(totals_no_file_names_flag), F(totals_flag), F(report_flag)}, &kWork, nullptr},
    {'X', {F(xml_flag), F(totals_flag), F(report_flag)}, nullptr, nullptr},
    {'x', {}, nullptr, Extended},
    {'y', {}, nullptr, ShowConfiguration},
};

#undef F

const SwitchRow* FindSwitch(int c) {
  for (const SwitchRow& row : kSwitchRows) {
    if (row.letter == c) return &row;
  }
  return nullptr;
}

// Only the first letter selects a row, so -Tsn acts as -Ts and the n is ignored. An empty value
// matches no row and ends the run with the message of the table.
void ApplyModifier(const LetterTable& table, const char* value, GlobalData* G) {
  for (size_t i = 0; i < table.count; ++i) {
    const LetterRow& row = table.rows[i];
    if (row.letter != value[0]) continue;
    SetFlags(G, row.clear, 0);
    SetFlags(G, row.set, 1);
    if (row.extra) row.extra(value, G);
    return;
  }
  Refuse(G, table.error, 1);
}

void ApplySwitch(const SwitchRow& row, const char* value, GlobalData* G) {
  // A switch that takes a value always gets one from the option parser; an
  // empty text stands in for safety.
  if (!value) value = "";
  // The order matters: modifiers may clear flags set here, and handlers see the flags of their own
  // switch as well as those of switches read before.
  SetFlags(G, row.set, 1);
  if (row.modifiers) ApplyModifier(*row.modifiers, value, G);
  if (row.apply) row.apply(value, G);
}

// The words after the switches: i passes over switch words, three at a time
// when the word two places on is a switch too.
void ScanFileWords(int argc, char** argv, GlobalData* G) {
  // The bounds test comes first, so looking two places ahead near the end of argv is harmless and
  // simply answers no.
  auto is_switch = [&](int k) { return k < argc && argv[k] && argv[k][0] == '-'; };
  int i = 1;
  if (is_switch(1)) {
    // With "tvk -k 3 -c a.c", word 3 is a switch, so i goes from 1 to 4 and one file word remains.
    // With "tvk -c a.c b.c" it is not, so i goes to 2 and two remain.
    do {
      i += is_switch(i + 2) ? 3 : 1;
    } while (is_switch(i));
  }
  // Not negative: a step of three is taken only when the word two places on exists, so i ends at
  // argc at the latest.
  G->setup->file_args = argc - i;
  if (G->set->file_args > 0) G->setup->files_given_flag = 1;
}

}  // namespace

int SetUpParams(int argc, char** argv, GlobalData* G) {
  if (argc <= 1 || !argv) {
    ShowSyntax(G, 0);
    CloseHtml(G);
    EndRun(G, 0);
  }
  optind = 0;  // a fresh scan (GNU): switches may be read again in the same process
  int switches = 0;
  int c;
  while ((c = getopt(argc, argv, kSwitches)) != -1) {
    ++switches;
    const char* value = optarg;
    const SwitchRow* row = FindSwitch(c);
    if (!row) Refuse(G, kParseError, 1);
    // Each switch takes effect as it is read, in command-line order, so a later one can override
    // an earlier one, and one that ends the run keeps the rest from being read.
    ApplySwitch(*row, value, G);
  }
  // Turned on for each run that gets this far, whether or not -s was given; what -s adds is the
  // CSV file rows.
  G->setup->summary_flag = 1;
  // Has to follow the loop above: GNU getopt by default moves the words that are no switches to
  // the end of argv, and the scan relies on finding them there.
  ScanFileWords(argc, argv, G);
  // Counts switches, not words: "-k 3 -c" gives 3, although it takes up three words after the
  // program name.
  return 1 + switches;
}

bool SwitchesAskMarkup(int argc, char** argv) {
  if (argc <= 1 || !argv) return false;
  // A scan of a copy: the real scan may permute argv, this one must not.
  std::vector<char*> args(argv, argv + argc);
  // Closes the copy with a null entry as argv itself is closed; the vector was filled with the
  // argc words only.
  args.push_back(nullptr);
  const int saved_opterr = opterr;
  // Messages about bad options are silenced here, since SetUpParams scans the same words and would
  // report them a second time.
  opterr = 0;
  optind = 0;
  bool markup = false;
  int c;
  while ((c = getopt(argc, args.data(), kSwitches)) != -1) markup = markup || c == 'X' || c == 'H';
  opterr = saved_opterr;
  // Makes the next scan start afresh, since getopt keeps its position between calls.
  optind = 0;
  return markup;
}

void set_output_file(const char* path, GlobalData* G) {
  // The report file lives to the end of the process. A second report file
  // replaces the first, which is finished first.
  const int err = OpenReportFile(path, G);
  if (err) {
    // The stream goes back to standard output before the refusal is written, so the message does
    // not depend on a file that could not be opened.
    gTVKOUT = stdout;
    Refuse(G,
           StrPrintf("\n  Error: Could not open output file\n         Filename: %s\n         %s\n\n",
                     ShownText(path, G).c_str(), SysErrorText(err)),
           1);
  }
  // Goes to standard output, not to the report stream, so the person at the terminal sees the name
  // and the report does not contain it.
  fprintf(stdout, "\n  TVK using output file: %s\n", path);
}
