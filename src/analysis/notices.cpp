// Raising and recording quality notices: the one raising rule, the long forms
// of the emitter family, the one-line forms, the notice summary and the
// quality line of the summaries.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "analysis/notices_internal.h"
#include "core/core.h"

namespace {

// ---- Long forms ----

// The values a long form takes, by letter: L the line, N the notice number,
// a and b two figures, s a word (keyword, kind, class name), F a file name,
// C the notice colour.
struct FormValues {
  int line;
  int n;
  int a;
  int b;
  // Null is allowed for this field and for file: FillForm writes an empty string for either.
  const char* word;
  // Both pointers are borrowed, so the caller's strings must stay alive until RaiseForm returns.
  const char* file;
};

// One member of the emitter family: its texts in the three variants, each
// with the letters of the values it takes, in order.
struct LongForm {
  // Lookup key for FindLongForm, which returns the first row that matches, so each number should
  // appear once in the table.
  int n;
  // Used when neither html_flag nor reorder_notice_line is set.
  const char* plain;
  const char* plain_args;
  // Used when reorder_notice_line is set and html_flag is not; these texts put the line or file
  // ahead of the notice number.
  const char* reordered;
  const char* reordered_args;
  // Used whenever html_flag is set, whatever reorder_notice_line says.
  const char* html;
  const char* html_args;
};

// The first conversion here is the colour, so the letters of an HTML form must begin with C. The
// text ends in '#' so that a literal number or a %d can follow directly.
#define TVK_HTML_HEAD "\n    <font color=\"%s\"><b>Notice</b></font> #"
// Takes the same colour value as TVK_HTML_HEAD and differs in the capitals of the word alone.
#define TVK_HTML_HEAD_CAPS "\n    <font color=\"%s\"><b>NOTICE</b></font> #"

// A member whose plain head is "Notice #N: Line %d:" (or "," with sep) and
// whose other variants are the same body after their heads.
#define TVK_LINE_FORM(n, sep, body, html_body, args)                                      \
  {n, "\n    Notice #" #n ": Line %d" sep body, "L" args, "\n    Line %d: Notice #" #n ":" \
      body, "L" args, TVK_HTML_HEAD #n ": <b>Line %d</b>:" html_body, "CL" args}

// Without conversions, a body adds no letters, which is why the row of 26 passes an empty args
// string. The same text can then serve all three variants.
#define TVK_BODY_26                                     \
  "           This data type is type independent, whereby it\n" \
  "           prevents the compiler from checking the types\n"  \
  "           of variables and parameters.\n"
// Ends in the middle of a sentence. The row itself supplies the last line, because that line holds
// a %s which the HTML variant wraps in bold tags.
#define TVK_BODY_22_TAIL                                                 \
  "           with scope { .. } operators around its content.  This\n"   \
  "           could cause a maintenance problem where code falls outside\n"
#define TVK_BODY_24                                                          \
  "           within a C file.  This will cause a compile error if this file\n" \
  "           is compiled with a C++ compiler.  It is suggested that this\n"    \
  "           symbol name be changed to a non-conflicting name for C to\n"      \
  "           C++ migration.\n"
#define TVK_BODY_32                                                 \
  "           been identified.  This type of design can lead to\n" \
  "           spurious name collisions during integration.\n"
#define TVK_BODY_34                                                          \
  " A pointer to a data object has been detected\n"                          \
  "           within the specification for a class.  This class must\n"      \
  "           be inspected to insure proper memory allocation and\n"          \
  "           de-allocation.  This class must implement a public copy\n"      \
  "           constructor or a private copy constructor where by the\n"       \
  "           compiler will enforce no pass-by-value.\n"
#define TVK_BODY_35                                                          \
  " Public data has been identified with a class\n"                          \
  "           specification.  This design breaks object encapsulation\n"      \
  "           allowing free access from other objects and functions.\n"
#define TVK_BODY_36                                                          \
  " Protected data has been identified with a class\n"                       \
  "           specification.  This design allows the protected data\n"        \
  "           to be freely accessed down the inheritance tree.\n"
#define TVK_BODY_37                                                          \
  " This class does not appear to contain a\n"                               \
  "           virtual destructor when this class defines a virtual\n"         \
  "           method.  This condition will cause a incomplete class\n"        \
  "           destruction of the derived classes from this base class.\n"
#define TVK_BODY_38                                                          \
  " Exception handling 'try' - 'catch' has been\n"                           \
  "           identified.  Exception handling can be a form indirect logic\n" \
  "           control similar to a goto.  The use of exception handling\n"    \
  "           should be driven by the design and not casually imposed\n"      \
  "           upon the code.\n"
// The %d takes the limit through letter b. Only the plain and reordered texts use this macro; the
// HTML row spells the paragraph out again to set the figure in bold, so a change of wording has to
// be made in both places.
#define TVK_BODY_40                                                          \
  "           The depth of the inheritance tree is greater than the specified\n" \
  "           maximum value, %d.  This condition can be attributed to mixing\n"   \
  "           the Is-A and Has-A relationships and can make maintenance\n"        \
  "           very difficult.\n\n"
// As with the body of 40, the HTML row carries its own copy of this paragraph, with the limit in
// bold and other line breaks.
#define TVK_BODY_41                                                          \
  "           The number of direct child classes derived from the parent\n"   \
  "           exceed the specified maximum, %d. This condition may indicated\n" \
  "           that the base class could be parameterized to accomplish the\n" \
  "           variability of the children. This creates an obscure design\n"  \
  "           with difficult maintenance\n\n"
// Holds no conversion, so the three variants share it after their own first sentence, which names
// the class.
#define TVK_BODY_42_TAIL                                                     \
  "           Multiple inheritance should be driven by the design and\n"      \
  "           never imposed as an ad-hoc solution in implementation.\n"       \
  "           Unexpected object behavior may result and maintenance may\n"    \
  "           be difficult.\n"
#define TVK_BODY_43                                                          \
  " The keyword 'continue' has been found.\n"                                \
  "           The use of 'continue' can create code which is difficult\n"     \
  "           to maintain where the logic flow jumps to the beginning\n"      \
  "           of the framing control structure.\n"
#define TVK_BODY_44                                                          \
  " The keyword 'break' has been identified\n"                               \
  "           outside a 'switch' logic control structure.  The use\n"         \
  "           of 'break' interrupts the linear logic flow and can create\n"   \
  "           source code which is difficult to maintain.\n"
#define TVK_BODY_45                                                          \
  "           New and delete counts do not match for this file.\n"            \
  "           This could indicate the potential for a memory leak.\n"
#define TVK_BODY_48_TAIL                                                     \
  "           indicate a null function with no operational purpose.\n"
#define TVK_BODY_50                                                          \
  " A variable has been identified which is\n"                               \
  "           assigned to a literal number.  Symbolic constants should\n"     \
  "           be used to enhance maintainability.\n"
// The %s takes the kind of item through letter s, so a row using this body needs an s as the last
// of its letters.
#define TVK_BODY_51                                                          \
  " A %s has been identified which does not\n"                               \
  "           have a preceding comment.  Comments that detail the purpose,\n" \
  "           algorithms, and parameter/return definitions are suggested.\n"
#define TVK_BODY_56                                                          \
  " Sequential 'break' keyword have been\n"                                  \
  "           identified without a respective case statement.  This is an\n"  \
  "           extremely poor programming construct and denotes an attempt to\n" \
  "           circumvent TVK break/case quality notice.\n"

// A limit notice of a function (27, 28, 29): the HTML form has no line.
#define TVK_LIMIT_FORM(n, what)                                                             \
  {n,                                                                                       \
   "\n    Notice #" #n ": Line %d: " what "\n           %d exceeds the specified limit of %d.\n", \
   "Lab",                                                                                   \
   "\n    Line %d: Notice #" #n ": " what "\n           %d exceeds the specified limit of %d.\n", \
   "Lab",                                                                                   \
   TVK_HTML_HEAD #n ": " what                                                               \
   "\n           <b>%d</b> exceeds the specified limit of <b>%d</b>.\n",                     \
   "Cab"}

const LongForm kLongForms[] = {
    TVK_LINE_FORM(1, ":", " Line character length = %d.  This width\n"
                  "           exceeds the standard terminal width of %d characters.\n",
                  " Line character length = <b>%d</b>.  This width\n"
                  "           exceeds the standard terminal width of %d characters.\n",
                  "ab"),
    TVK_LINE_FORM(22, ":", " The keyword, '%s', appears not to be delimited\n" TVK_BODY_22_TAIL
                  "           the intended scope of the '%s' statement.\n",
                  " The keyword, '<b>%s</b>', appears not to be delimited\n" TVK_BODY_22_TAIL
                  "           the intended scope of the '<b>%s</b>' statement.\n",
                  "ss"),
    TVK_LINE_FORM(24, ":", " An ANSI C++ keyword '%s' has been found\n" TVK_BODY_24,
                  " An ANSI C++ keyword '<b>%s</b>' has been found\n" TVK_BODY_24, "s"),
    TVK_LINE_FORM(26, ":", " The type 'void *' has been identified.\n" TVK_BODY_26,
                  " The type <b>void *</b> has been identified.\n" TVK_BODY_26, ""),
    TVK_LIMIT_FORM(27, "The number of function return points"),
    TVK_LIMIT_FORM(28, "The function cyclomatic complexity of"),
    TVK_LIMIT_FORM(29, "The number of function input parameters,"),
    TVK_LINE_FORM(32, ":", " The construct 'using namespace' has\n" TVK_BODY_32,
                  " The construct <b>using namespace</b> has\n" TVK_BODY_32, ""),
    TVK_LINE_FORM(34, ":", TVK_BODY_34, TVK_BODY_34, ""),
    TVK_LINE_FORM(35, ":", TVK_BODY_35, TVK_BODY_35, ""),
    TVK_LINE_FORM(36, ": ", TVK_BODY_36, TVK_BODY_36, ""),
    {37, "\n    Notice #37: Line %d:" TVK_BODY_37, "L", "\n    Line %d: Notice #37:" TVK_BODY_37,
     "L", TVK_HTML_HEAD_CAPS "37: <b>Line %d</b>:" TVK_BODY_37, "CL"},
    TVK_LINE_FORM(38, ":", TVK_BODY_38, TVK_BODY_38, ""),
    {39,
     "\n    Notice #39: Line %d: The Number of %s methods exceeds the specified\n"
     "           maximum of %d methods (public, protected and private).\n",
     "Lsb",
     "\n    Line %d: Notice #39: The Number of %s methods exceeds the specified\n"
     "           maximum of %d methods (public, protected and private).\n",
     "Lsb",
     TVK_HTML_HEAD "39: The number of %s methods exceeds the specified\n"
     "           maximum of %d methods (public, protected and private).\n",
     "Csb"},
    {40, "\n    Notice #40: File %s: Line %d\n" TVK_BODY_40, "FLb",
     "\n    File %s: Line %d: Notice #40\n" TVK_BODY_40, "FLb",
     TVK_HTML_HEAD "40: <b>File %s: Line %d</b>\n"
     "           The depth of the inheritance tree is greater than the specified\n"
     "           maximum value, <b>%d</b>.  This condition can be attributed\n"
     "           to mixing the Is-A and Has-A relationships and can make maintenance\n"
     "           very difficult.\n\n",
     "CFLb"},
    {41, "\n    Notice #41: File %s: Line %d\n" TVK_BODY_41, "FLb",
     "\n    File %s: Line %d: Notice #41\n" TVK_BODY_41, "FLb",
     TVK_HTML_HEAD_CAPS "41: <b>File %s: Line %d</b>\n"
     "           The number of direct child classes derived from the parent\n"
     "           exceed the specified maximum, <b>%d</b>. This condition may\n"
     "           indicated that the base class could be parameterized to \n"
     "           accomplish the variability of the children. This creates\n"
     "           an obscure design with difficult maintenance\n\n",
     "CFLb"},
    {42,
     "\n    Notice #42: File %s: Line %d\n"
     "           Class multiple inheritance has been identified for class %s.\n" TVK_BODY_42_TAIL,
     "FLs",
     "\n    File %s: Line %d: Notice #42\n"
     "           Class multiple inheritance has been identified for class %s.\n" TVK_BODY_42_TAIL,
     "FLs",
     TVK_HTML_HEAD_CAPS "42: <b>Line %d:</b> Class multiple inheritance has been\n"
     "           identified for class <b>%s</b>.\n" TVK_BODY_42_TAIL,
     "CLs"},
    TVK_LINE_FORM(43, ",", TVK_BODY_43, TVK_BODY_43, ""),
    TVK_LINE_FORM(44, ",", TVK_BODY_44, TVK_BODY_44, ""),
    {45, "\n    Notice #%d: File %s: Line %d\n" TVK_BODY_45, "NFL",
     "\n    File %s: Line %d: Notice #%d\n" TVK_BODY_45, "FLN",
     TVK_HTML_HEAD_CAPS "%d: New and delete counts do not match for this file.\n"
     "           This could indicate the potential for a memory leak.\n",
     "CN"},
    // The HTML form writes "<=" as "&lt;=" so that the page stays well-formed.
    {48,
     "\n    Notice #48: Line %d: The number of logical lines of code or statements\n"
     "           %d is <= to the specified minimum of %d.  This could\n" TVK_BODY_48_TAIL,
     "Lab",
     "\n    Line %d: Notice #48: The number of logical lines of code or statements\n"
     "           %d is <= to the specified minimum of %d.  This could\n" TVK_BODY_48_TAIL,
     "Lab",
     TVK_HTML_HEAD "48: The number of logical lines of code or statements\n"
     "           <b>%d</b> is &lt;= to the specified minimum of <b>%d</b>.  This could\n"
     TVK_BODY_48_TAIL,
     "Cab"},
    {49,
     "\n    Notice #49: Line %d: The function has no input parameters or void.\n"
     "           Suggest using explicit parameters for interface clarity.\n",
     "L",
     "\n    Line %d: Notice #49: The function has no input parameters or void.\n"
     "           Suggest using explicit parameters for interface clarity.\n",
     "L",
     TVK_HTML_HEAD "49: The function contains no input parameters or void.\n"
     "           Suggest using explict parameters for interface clarity.\n",
     "C"},
    {50, "\n    Notice #%d: Line %d," TVK_BODY_50, "NL", "\n    Line %d: Notice #%d:" TVK_BODY_50,
     "LN", TVK_HTML_HEAD "%d: <b>Line %d</b>:" TVK_BODY_50, "CNL"},
    {51, "\n    Notice #%d: Line %d," TVK_BODY_51, "NLs", "\n     Line %d: Notice #%d:" TVK_BODY_51,
     "LNs", TVK_HTML_HEAD "%d: <b>Line %d</b>:" TVK_BODY_51, "CNLs"},
    {55,
     "\n    Notice #55: Line %d\n"
     "           The depth of scope '%d' exceeds the notice limit of %d.\n",
     "Lab",
     "\n    Line %d: Notice #55\n"
     "           The depth of scope '%d' exceeds the notice limit of %d.\n",
     "Lab",
     TVK_HTML_HEAD "55: <b>Line %d</b>\n"
     "           The depth of scope '<b>%d</b>' exceeds the notice limit of %d.\n",
     "CLab"},
    TVK_LINE_FORM(56, ",", TVK_BODY_56, TVK_BODY_56, ""),
};

// The row of a notice; the four comment notices share the row of 51.
const LongForm* FindLongForm(int n) {
  // Only the lookup key changes. The caller's FormValues still hold the real number, which the
  // shared row prints through letter N: notice 53 uses the texts of row 51 but reads "Notice #53".
  if (n >= 51 && n <= 54) n = 51;
  for (const LongForm& f : kLongForms) {
    if (f.n == n) return &f;
  }
  // With no row, RaiseForm gives up before Raise, so the notice is neither counted nor recorded.
  return nullptr;
}

// Fills a format whose conversions take the values named by the letters of
// `args`, one letter per conversion, in order (no form writes a '%' sign).
// Words and file names are escaped for the report's format; the colour for
// an attribute value.
std::string FillForm(const char* fmt, const char* args, const FormValues& v, GlobalData* G) {
  std::string out;
  const char* p = fmt;
  while (*p) {
    // Each pass of the loop copies the literal text up to the next conversion, then replaces that
    // conversion by one value.
    const char* pct = strchr(p, '%');
    if (!pct) {
      // No conversion is left, so the rest of the format is literal and ends the text.
      out += p;
      break;
    }
    out.append(p, static_cast<size_t>(pct - p));
    // Walks over any flags, width or precision to the closing d or s. The test on *conv has to
    // stay in the loop condition, since strchr also finds the terminating zero of "ds" and would
    // not stop the walk at the end of the format.
    const char* conv = pct + 1;
    while (*conv && !strchr("ds", *conv)) conv++;
    if (!*conv) break;  // a broken format: stop rather than guess
    // The conversion on its own, such as "%d", so that StrPrintf can format a single integer with
    // it.
    const std::string spec(pct, static_cast<size_t>(conv - pct + 1));
    // When the letters run out, '?' matches no case: the conversion disappears from the output and
    // args stays on its terminator instead of running past it.
    const char code = *args ? *args++ : '?';
    switch (code) {
      // The four integer letters pass an int to the spec, so they must stand against a %d. The
      // letters s, F and C append their text directly and ignore the spec, so a width on a %s
      // would have no effect.
      case 'L': out += StrPrintf(spec.c_str(), v.line); break;
      case 'N': out += StrPrintf(spec.c_str(), v.n); break;
      case 'a': out += StrPrintf(spec.c_str(), v.a); break;
      case 'b': out += StrPrintf(spec.c_str(), v.b); break;
      case 's': out += ShownText(v.word ? v.word : "", G); break;
      case 'F': out += ShownText(v.file ? v.file : "", G); break;
      case 'C': out += HTML_esc(G->set->html_notice_color, true); break;
    }
    // Resumes behind the conversion. Inserted values go to the output and are not scanned again,
    // so a '%' inside a file name stays as it is.
    p = conv + 1;
  }
  return out;
}

// ---- The raising rule ----

// Applies the raising rule from its second step on to notice n (switched on,
// outside a skip-notices region, its further conditions met by the caller):
// counts it, then writes its long form through `write_long` or its one-line
// form, or records it. `printable` false keeps the long and one-line forms
// of the third step from being written (a function-like macro is being
// defined); the occurrence is still recorded when the notice list is kept.
template <typename WriteLong>
int Raise(int n, const char* file, int line, bool printable, GlobalData* G,
          WriteLong&& write_long) {
  // The catalogue test comes first because n is used as an index into notice_enable and, below,
  // notice_count. A return of 0 means that nothing was counted, written or recorded.
  if (!IsCatalogueNotice(n) || !G->set->notice_enable[n] || G->skip_quality_flag) return 0;
  // Counting comes before the choice of output, so the totals also include occurrences that are
  // not printed at all.
  G->notice_total += 1;
  G->notice_count[n] += 1;
  // At most one branch runs. A notice written in its long form does not pass through EmitNotice,
  // so this function adds no record for it.
  if (LongFormWritten(printable, G)) {
    write_long();
  } else if (G->set->notices_flag && !G->set->totals_flag && printable) {
    // EmitNotice applies its own test before it prints, and adds the record in either case.
    EmitNotice(file, line, n, G);  // the one-line form of -Ns and -Nv
  } else if (G->set->notice_list_flag) {
    // Reached when notices_flag is off, totals_flag is on or printable is false; without
    // notice_list_flag the occurrence then leaves no trace beyond the two counters.
    EmitNotice(file, line, n, G);
  }
  // Tells the caller that the notice counted, not that some text was written.
  return 1;
}

// Raises notice n with the long forms of its row of the family.
int RaiseForm(int n, const char* file, int line, const FormValues& v, bool printable,
              GlobalData* G) {
  // The row is looked up before anything is counted, so a number without a row returns 0 even when
  // the settings ask for one-line forms.
  const LongForm* form = FindLongForm(n);
  if (!form) return 0;
  // The lambda captures by reference, which holds because Raise calls it before returning. The
  // text is built inside it so that no formatting is done when the long form is not wanted.
  return Raise(n, file, line, printable, G, [&] {
    std::string text;
    if (G->set->html_flag) {
      text = FillForm(form->html, form->html_args, v, G);
    } else if (G->set->reorder_notice_line) {
      text = FillForm(form->reordered, form->reordered_args, v, G);
    } else {
      text = FillForm(form->plain, form->plain_args, v, G);
    }
    // The filled text goes out through fputs, not as a printf format, because file names and words
    // in it may contain '%'.
    fputs(text.c_str(), gTVKOUT);
  });
}

// Raises a family member at the current file and line.
int RaiseHere(int n, int a, int b, const char* word, GlobalData* G, bool printable = true) {
  // The initialisers follow the order of the FormValues fields: line, number, a, b, word, file.
  // The file pointer refers into G->file_name, which must not change while the notice is being
  // raised.
  const FormValues v{G->line_no, n, a, b, word, G->file_name.c_str()};
  return RaiseForm(n, G->file_name.c_str(), G->line_no, v, printable, G);
}

// ---- One-line forms ----

// The keywords of notice 22, by notice22_kind.
const char* const kScopeKeywords[] = {" ", "do", "else", "for", "if", "while"};
// Completes the quoted keyword in the one-line form, as in: 'if' is not bound with scope braces
// {}.
const char kScopeWords[] = "is not bound with scope braces {}";

// Turns a kind into its keyword without trusting the range: 4 gives "if", while 0, a negative
// value or 6 gives the single blank of the first entry.
const char* ScopeKeyword(int kind) {
  const int n = static_cast<int>(sizeof kScopeKeywords / sizeof kScopeKeywords[0]);
  return kind >= 0 && kind < n ? kScopeKeywords[kind] : kScopeKeywords[0];
}

// A notice text as it enters the report: escaped in HTML (a catalogue text
// only where it must be) and in XML.
std::string ShownNoticeText(int n, const char* text, const GlobalData* G) {
  // HTML is tested before XML, so html_flag wins when both are set. The catalogue test on n tells
  // NoticeHtmlText which sort of text it is given.
  if (G->set->html_flag) return NoticeHtmlText(text, IsCatalogueNotice(n));
  if (G->set->xml_flag) return xml_encode(text ? text : "", std::string::npos);
  return text ? text : "";
}

// ---- The notice summary ----

constexpr size_t kSummaryLineMax = kLineBufferSize - 1;  // one line of the summary

// Builds a summary line from the file name and the notice text; when it is
// longer than the line buffer holds, the text and then the file name are
// shortened (before escaping, so no entity is cut) until it fits.
template <typename Build>
std::string FitSummaryLine(std::string_view file, std::string_view text, Build&& build) {
  // The first attempt uses the full strings; a line that already fits is returned unchanged.
  std::string line = build(file, text);
  // The loop goes over pointers to the two parameters so that a cut changes the views that the
  // next build call receives. The file name is touched only once the text has been cut down to
  // nothing.
  for (std::string_view* part : {&text, &file}) {
    while (line.size() > kSummaryLineMax && !part->empty()) {
      const size_t excess = line.size() - kSummaryLineMax;
      *part = part->substr(0, part->size() > excess ? part->size() - excess : 0);
      // The line is rebuilt, not trimmed, because escaping can make a raw character longer in the
      // output; its new length shows whether another pass is needed.
      line = build(file, text);
    }
  }
  // Last resort, reached with both parts empty, when the fixed text of the line is too long by
  // itself. This cut is made on finished output and may fall anywhere in it.
  if (line.size() > kSummaryLineMax) line.resize(kSummaryLineMax);
  return line;
}

// Gives "notes.cpp" for "src/notes.cpp", the whole string when there is no slash, and an empty
// string when the path ends in one.
std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// ---- Public interface ----

bool LongFormWritten(bool printable, const GlobalData* G) {
  // notice_vs_format and notice_single_line both ask for one line per notice, so either of them
  // turns the long form off. Raise then falls through to EmitNotice.
  return G->set->notices_flag && !G->set->totals_flag && printable && !G->set->notice_vs_format &&
         !G->set->notice_single_line;
}

// For notices whose texts the caller has already formatted, and escaped where needed: they are
// written as given. The file is the current one, while the line is the caller's.
int RaiseNotice(int n, int line, const std::string& plain, const std::string& reordered,
                const std::string& html, GlobalData* G, bool printable) {
  return Raise(n, G->file_name.c_str(), line, printable, G, [&] {
    // HTML comes first, then the reordered text. An empty reordered string means that the caller
    // has no such variant, and the plain text stands in for it.
    const std::string& text =
        G->set->html_flag ? html : (G->set->reorder_notice_line && !reordered.empty() ? reordered : plain);
    fputs(text.c_str(), gTVKOUT);
  });
}

// Differs from RaiseHere in that the caller gives the line, for notices that belong to a line
// other than the current one.
int EmitFamilyNotice(int n, int line, int a, int b, const char* word, GlobalData* G,
                     bool printable) {
  const FormValues v{line, n, a, b, word, G->file_name.c_str()};
  return RaiseForm(n, G->file_name.c_str(), line, v, printable, G);
}

// Prints the one-line form if the settings ask for it and records the occurrence in any case. It
// neither tests whether the notice is enabled nor counts it; Raise has done both by the time it
// calls here.
void EmitNotice(const char* file, int line, int notice, GlobalData* G) {
  if (!file) file = "";
  // Notice 22 is reported against the statement saved in the notice22 fields, not at the point
  // where the scan has arrived. Its line and keyword therefore come from G, and the line passed in
  // is replaced.
  const bool scope = notice == 22 && G->set->function_flag;
  if (scope) line = G->notice22_line;
  // This test governs the printing alone; the record at the end of the function is added whatever
  // its outcome.
  if (G->set->notice_list_flag || G->set->notice_by_file_flag) {
    const char* text = GetNoticeStr(notice, G);
    const char* keyword = ScopeKeyword(G->notice22_kind);
    std::string out;
    // The order of the branches sets the precedence: the notice_vs_format layout, then HTML, XML,
    // the reordered line and the plain line.
    if (G->set->notice_vs_format) {
      const std::string shown = ShownText(file, G);
      out = scope ? StrPrintf("%s(%d) : Notice #%-4d - '%s' %s\n", shown.c_str(), line, notice,
                              keyword, kScopeWords)
                  : StrPrintf("%s(%d) : Notice #%-4d - %s\n", shown.c_str(), line, notice,
                              ShownNoticeText(notice, text, G).c_str());
      if (PickForm(G, "HXCT") == Form::Csv) out = CsvLines(out);
    } else if (G->set->html_flag) {
      const std::string color = HTML_esc(G->set->html_notice_color, true);
      out = scope ? StrPrintf("  <font color=\"%s\"><b>Notice</b></font> <b>#%4d</b>: Line "
                              "<b>%d</b>, '%s' %s\n",
                              color.c_str(), notice, line, keyword, kScopeWords)
                  : StrPrintf("  <font color=\"%s\"><b>Notice</b></font> <b>#%4d</b>: Line "
                              "<b>%d</b>, %s\n",
                              color.c_str(), notice, line,
                              NoticeHtmlText(text, IsCatalogueNotice(notice)).c_str());
    } else if (G->set->xml_flag) {
      // With totals_no_file_names_flag set, out stays empty and nothing is printed, yet the record
      // is still added below.
      if (!G->set->totals_no_file_names_flag) {
        // The description is put together unescaped and encoded once as a whole, so both the scope
        // wording and the catalogue text go through xml_encode a single time.
        const std::string description =
            scope ? StrPrintf("%s %s", keyword, kScopeWords) : std::string(text);
        out = StrPrintf("<notice>\n<type>%d</type>\n<line>%d</line><description>%s</description>\n"
                        "</notice>\n",
                        notice, line, xml_encode(description, std::string::npos).c_str());
      }
    } else if (G->set->reorder_notice_line) {
      out = scope ? StrPrintf("  Line %4d: Notice #%4d: '%s' %s\n", line, notice, keyword,
                              kScopeWords)
                  : StrPrintf("  Line %4d: Notice #%4d: %s\n", line, notice, text);
    } else {
      out = scope ? StrPrintf("  Notice #%4d: Line %4d, '%s' %s\n", notice, line, keyword,
                              kScopeWords)
                  : StrPrintf("  Notice #%4d: Line %4d, %s\n", notice, line, text);
    }
    fputs(out.c_str(), gTVKOUT);
  }
  // For a notice 22 within a function this stores the saved line, so the summary agrees with the
  // line printed above.
  AddNoticeRecord(file, line, notice, G);
}

// ---- The emitter family ----

void EmitScopeError(GlobalData* G) {
  // Outside a function nothing is raised, but the saved state below is cleared all the same.
  if (G->set->function_flag) {
    const char* keyword = ScopeKeyword(G->notice22_kind);
    // A pending macro_call_flag makes the notice unprintable, so its long form is held back while
    // it is still counted.
    EmitFamilyNotice(22, G->notice22_line, 0, 0, keyword, G, !G->macro_call_flag);
  }
  // The reset must follow the call above, as EmitNotice reads notice22_line and notice22_kind
  // again. Left uncleared, the fields would carry over into the next statement.
  G->notice22_kind = 0;
  G->notice22_line_start = 0;
  G->notice22_line = 0;
  G->notice22_paren = 0;
}

// Takes the line from the caller, and raises nothing while error_directive is set.
void CPP_Symbol(int line, const char* keyword, GlobalData* G) {
  if (G->error_directive) return;
  EmitFamilyNotice(24, line, 0, 0, keyword, G);
}

void EmitVoidStarNotice(GlobalData* G) { RaiseHere(26, 0, 0, nullptr, G); }

// Makes no comparison itself: the caller must have found the limit exceeded. The count goes in as
// a and the limit as b, so 3 returns with a limit of 1 read "3 exceeds the specified limit of 1."
void Notice_Return_Limit(int returns, GlobalData* G) {
  RaiseHere(27, returns, G->set->max_return_points, nullptr, G);
}

// Same arrangement as for the return points: the measured figure is a, the configured maximum is
// b, and the check is the caller's.
void Notice_Logical_Limit(int cyclo, GlobalData* G) {
  RaiseHere(28, cyclo, G->set->max_cyclomatic, nullptr, G);
}

void Notice_Interface_Limit(int params, GlobalData* G) {
  RaiseHere(29, params, G->set->max_interface_complexity, nullptr, G);
}

void EmitUsingNamespace(GlobalData* G) { RaiseHere(32, 0, 0, nullptr, G); }

// A struct member or an assignment raises nothing, even when the caller has seen a pointer.
void EmitClassPointerNotice(GlobalData* G) {
  if (G->struct_flag || G->assignment_flag) return;
  RaiseHere(34, 0, 0, nullptr, G);
}

void EmitClassPublicDataNotice(GlobalData* G) {
  if (G->struct_flag || G->enum_state != 0) return;
  // An exemption needs both halves of a pair: a const member is passed over if ignore_public_const
  // is set, and is still reported if only ignore_public_event is.
  if ((G->member_event && G->set->ignore_public_event) || (G->member_const && G->set->ignore_public_const) ||
      (G->member_delegate && G->set->ignore_public_delegate)) {
    return;
  }
  RaiseHere(35, 0, 0, nullptr, G);
}

// Tests struct_flag alone; the enum state and the ignore options of the public data notice play no
// part here.
void EmitClassProtectedDataNotice(GlobalData* G) {
  if (G->struct_flag) return;
  RaiseHere(36, 0, 0, nullptr, G);
}

void EmitVirtualDestructorNotice(GlobalData* G) { RaiseHere(37, 0, 0, nullptr, G); }

void EmitExceptionNotice(GlobalData* G) { RaiseHere(38, 0, 0, nullptr, G); }

// The row takes the word and the limit, not the actual number of methods, so a is passed as 0 and
// never printed.
void EmitClassFunctionNotice(GlobalData* G) {
  RaiseHere(39, 0, G->set->max_class_methods, G->struct_flag ? "struct" : "class", G);
}

// Uses the file and line given by the caller instead of the current position, for both the text
// and the record.
void EmitInheritanceDepthNotice(const char* file, int line, GlobalData* G) {
  // The text prints the configured maximum but not the depth found, so a stays 0 and the limit
  // goes in as b.
  const FormValues v{line, 40, 0, G->set->max_inheritance_depth, nullptr, file};
  RaiseForm(40, file, line, v, true, G);
}

void EmitNumberOfChildrenNotice(const char* file, int line, GlobalData* G) {
  // The same layout as for the inheritance depth: b carries the limit, and the number of children
  // is not shown.
  const FormValues v{line, 41, 0, G->set->max_derived_children, nullptr, file};
  RaiseForm(41, file, line, v, true, G);
}

void EmitMultipleInheritanceNotice(const char* class_name, GlobalData* G) {
  RaiseHere(42, 0, 0, class_name, G);
}

void EmitContinueNotice(GlobalData* G) { RaiseHere(43, 0, 0, nullptr, G); }

void EmitBreakNotice(GlobalData* G) {
  // Inside a switch, 'break' is the normal way to end a case, so it is reported at depth 0 alone.
  if (G->switch_depth != 0) return;
  RaiseHere(44, 0, 0, nullptr, G);
}

// The plain and reordered texts name the file and line; the HTML text shows just the number.
void EmitNewDelNotice(GlobalData* G) { RaiseHere(45, 0, 0, nullptr, G); }

// The caller decides that the function is too short. The text says "<=", so a function of exactly
// min_function_lloc lines fits the wording.
void Notice_MinFuncLloc(int lloc, GlobalData* G) {
  RaiseHere(48, lloc, G->set->min_function_lloc, nullptr, G);
}

void Notice_FuncNoParams(GlobalData* G) {
  // A '~' in the name marks a destructor, which cannot take parameters in C++, so the advice would
  // not apply.
  if (strchr(G->func_name, '~')) return;
  RaiseHere(49, 0, 0, nullptr, G);
}

void EmitNumericAssignment(const char* text, GlobalData* G) {
  char token[kLineBufferSize] = "";
  // A null text gives a null pointer, and the value is then taken as 0.0 without calling strtod.
  const char* first = text ? GetNextCodeToken(text, 0, token) : nullptr;
  // strtod also returns 0.0 when it finds no number to read, so a text such as "count" is treated
  // like a literal zero.
  const double value = first ? strtod(first, nullptr) : 0.0;
  // Assigning 0 or 0.0 is let through by default, while 7 is reported. With zero_literal_flag set
  // the value no longer matters and the notice is raised in every case.
  if (value == 0.0 && !G->set->zero_literal_flag) return;
  RaiseHere(50, 0, 0, nullptr, G);
}

void EmitNoComment(int notice, const char* kind, GlobalData* G) {
  // These four numbers share one row whose text needs a kind. The check keeps another number from
  // reaching a row with different letters.
  if (notice < 51 || notice > 54) return;
  RaiseHere(notice, 0, 0, kind, G);
}

void EmitScopeNotice(GlobalData* G) {
  if (!G->set->function_flag) return;
  // The current depth goes in as a and the limit as b. The caller has to compare the two; as in
  // EmitScopeError, macro_call_flag holds back the long form.
  RaiseHere(55, G->function_scope, G->set->max_scope_depth, nullptr, G, !G->macro_call_flag);
}

void EmitBreakBreak(GlobalData* G) { RaiseHere(56, 0, 0, nullptr, G); }

// ---- The notice summary ----

void ShowNoticeSummary(GlobalData* G) {
  // With no records nothing is written, not even a heading with a zero or an empty XML report.
  if (G->run->notice_list.empty()) return;
  // Counts the stored records, which may be fewer than notice_total, since Raise counts
  // occurrences that it does not record.
  const int count = G->run->notice_list.size();
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
      fprintf(gTVKOUT, "Total Quality Notices. %d\n\n", count);
      // The columns follow the order in which the CSV branch of NoticeDataShow writes its fields;
      // a change to one needs the same change in the other.
      fputs("Filename, Notice, Line, Description\n", gTVKOUT);
      break;
    case Form::Xml:
      // The report element opened here stays open around the rows and is closed at the end of the
      // function, under the same form.
      fputs("<report>\n<name>Total Quality Notices</name>\n", gTVKOUT);
      fprintf(gTVKOUT, "<notice_count>%d</notice_count>\n", count);
      break;
    case Form::Html:
    case Form::Text: {
      // Printed twice in a row, which gives a rule of 72 dashes.
      const std::string half(36, '-');
      fprintf(gTVKOUT, "\n  %s%s\n\n", half.c_str(), half.c_str());
      if (form == Form::Html) SectionTitleOpen(G);
      Center("~~ Quality Notice Summary ~~");
      if (form == Form::Html) fputs("</font></b>", gTVKOUT);
      fputs("\n", gTVKOUT);
      fprintf(gTVKOUT, "  Total Quality Notices: %d\n", count);
      break;
    }
  }
  // Sorting has to come before the rows are shown; without sort_flag they appear in the order in
  // which the list holds them.
  if (G->set->sort_flag) G->run->notice_list.SortByName();
  // Each row chooses its layout from the settings again and does not receive the form picked
  // above, so notice_vs_format can change the rows under an otherwise ordinary heading.
  G->run->notice_list.ForEach([G](const NoticeRecords::View& d) { NoticeDataShow(d, G); });
  if (form == Form::Xml) fputs("</report>\n", gTVKOUT);
}

void NoticeDataShow(const NoticeRecords::View& d, GlobalData* G) {
  const int n = d.type;
  const int line = d.line;
  // A record without a name is shown with an empty one, which also keeps the string_view
  // conversions below from reading a null pointer.
  const char* name = d.name ? d.name : "";
  const char* text = GetNoticeStr(n, G);
  std::string out;
  if (G->set->notice_vs_format) {
    // FitSummaryLine passes in raw, possibly shortened strings and may call the lambda several
    // times, so the escaping is done inside it and it must not change any state.
    out = FitSummaryLine(name, text, [&](std::string_view f, std::string_view t) {
      return StrPrintf("%s(%d) : Notice #%2d - %s\n", ShownText(f, G).c_str(), line, n,
                       ShownNoticeText(n, std::string(t).c_str(), G).c_str());
    });
    // Applied after the fitting, so the length limit holds for the line before CsvLines has
    // converted it.
    if (PickForm(G, "HXCT") == Form::Csv) out = CsvLines(out);
  } else if (G->set->csv_flag) {
    out = FitSummaryLine(name, text, [&](std::string_view f, std::string_view t) {
      // The blank goes through CsvField together with the text, and the format has none after its
      // last comma. A quoted CSV field has to open right after the separator, so a blank in the
      // format would end up in front of the quote.
      std::string description(" ");  // the field with the blank that opens it
      description.append(t);
      return StrPrintf("%s, %2d, %d,%s\n", CsvField(f).c_str(), n, line,
                       CsvField(description).c_str());
    });
  } else if (G->set->xml_flag) {
    // The whole element, line breaks included, is measured as one line. Shortening the values
    // instead of the result keeps the closing tags in place.
    out = FitSummaryLine(name, text, [&](std::string_view f, std::string_view t) {
      return StrPrintf("<notice>\n<file>%s</file>\n<type>%d</type>\n<line>%d</line>\n"
                       "<description>%s</description>\n</notice>\n",
                       xml_encode(f, std::string::npos).c_str(), n, line,
                       xml_encode(t, std::string::npos).c_str());
    });
  } else if (G->set->html_flag) {
    // Computed once outside the lambda, as the colour does not depend on the parts being
    // shortened.
    const std::string color = HTML_esc(G->set->html_notice_color, true);
    out = FitSummaryLine(name, text, [&](std::string_view f, std::string_view t) {
      const std::string path(f);
      // The path is used twice, in full for the link target and as a base name for the visible
      // text, so cutting it can shorten the line by more than the number of characters removed.
      return StrPrintf("  <a href=\"%s\" target=\"_blank\">%s</a> - <font color=\"%s\"><b>Notice"
                       "</b></font> <b>#%2d</b>: Line <b>%d</b>, %s\n",
                       HTML_esc(HTMLPathFile(path.c_str(), G), true).c_str(),
                       HTML_esc(BaseName(path)).c_str(), color.c_str(), n, line,
                       NoticeHtmlText(std::string(t).c_str(), IsCatalogueNotice(n)).c_str());
    });
  } else {
    out = FitSummaryLine(name, text, [&](std::string_view f, std::string_view t) {
      return StrPrintf("  %s - Notice #%2d: Line %d, %s\n", std::string(f).c_str(), n, line,
                       std::string(t).c_str());
    });
  }
  fputs(out.c_str(), gTVKOUT);
}

// ---- The quality line ----

void FileMethodNotices(int32_t funcs, int32_t notices, int32_t eloc, GlobalData* G) {
  // No functions gives 0.0 instead of a division by zero. The cast makes the division a real one:
  // 6 notices in 4 functions give 1.5, not 1.
  const double per_function = funcs < 1 ? 0.0 : static_cast<double>(notices) / funcs;
  // Notices per thousand lines: 6 notices in 1200 lines give 6 / 1200 * 1000 = 5. Without the cast
  // the integer division would already have given 0.
  const double per_keloc = eloc < 1 ? 0.0 : static_cast<double>(notices) / eloc * 1000.0;
  // The labels of the text and HTML forms, which share their layout.
  struct Labels {
    const char* funcs;
    const char* notice;
    const char* per_function;
    const char* per_keloc;
  };
  // Both tables are filled by position and must keep the order of the Labels fields.
  static const Labels kText = {"  Quality      Funcs ", " Notice", "QN/Func", "QN/KeLOC"};
  static const Labels kHtml = {"  <b>Quality      Funcs</b> ", " <b>Notice</b>", "<b>QN/Func</b>",
                               "<b>QN/KeLOC</b>"};
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
      // The four calls build one CSV row of label and value pairs, and the last one ends the line.
      // The values are padded to seven places, so the fields carry trailing blanks.
      fprintf(gTVKOUT, "%s,%-7d,", "Funcs ", funcs);
      fprintf(gTVKOUT, "%s,%-7d,", "Notice", notices);
      fprintf(gTVKOUT, "%s,%-7.1f,", "QN/Func", per_function);
      fprintf(gTVKOUT, "%s,%-7.0f\n", "QN/KeLOC", per_keloc);
      break;
    case Form::Xml:
      // XML values are written without padding, but with the same precision as in the other forms:
      // one decimal per function, none per thousand lines.
      fprintf(gTVKOUT, "<function_count>%d</function_count>\n", funcs);
      fprintf(gTVKOUT, "<quality_notices>%d</quality_notices>\n", notices);
      fprintf(gTVKOUT, "<notices_per_function>%.1f</notices_per_function>\n", per_function);
      fprintf(gTVKOUT, "<notices_per_KeLOC>%.0f</notices_per_KeLOC>\n", per_keloc);
      break;
    case Form::Html:
    case Form::Text: {
      // The tags sit inside the labels, outside the padded numbers, so the widths below apply
      // equally to text and HTML.
      const Labels& l = form == Form::Html ? kHtml : kText;
      fprintf(gTVKOUT, "%s%-7d", l.funcs, funcs);
      fprintf(gTVKOUT, "%s %-7d", l.notice, notices);
      fprintf(gTVKOUT, "%s  %-7.1f", l.per_function, per_function);
      fprintf(gTVKOUT, "%s %6.0f\n", l.per_keloc, per_keloc);
      break;
    }
  }
}
