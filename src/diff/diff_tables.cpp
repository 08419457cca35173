// Differential report tables: the column header, the file rows, the totals
// and percentage blocks, the four totals sections and the glossaries.
#include <cstring>

#include "core/core.h"
#include "diff/diff.h"

// One row per report column, holding its headings, labels, XML element names and two member
// pointers: row picks the figure out of a NodeData, figure out of a WorkFigures. The code indexes
// this table by DiffFieldId, so the order must follow that enum, with the eLOC% entry last. Its
// member pointers and labels are null, which is why the loops that use them stop at kDfElocPct.
// Some figures sit in NodeData members with unrelated names: Fcount is read from
// public_attributes, Inter from protected_methods, Complex from private_methods and Quality from
// public_methods.
const DiffField kDiffFields[kDiffFieldCount] = {
    {kRepLoc, "    LOC", ",LOC", "  LOC      ", "  <b>LOC</b>      ", "  <b>LOC</b>      ", "LOC",
     "LOC", "loc", "loc_percent", "loc", "loc", &NodeData::loc, &WorkFigures::loc, "LOC",
     "- Line of Source Code\n"},
    {kRepEloc, "    eLOC", ",eLOC", "  eLOC     ", "  <b>eLOC</b>     ", "  <b>eLOC</b>     ",
     "eLOC", "eLOC", "eloc", "eloc_percent", "eloc", "eloc", &NodeData::eloc, &WorkFigures::eloc,
     "eLOC", "- Effective Lines of Source Code (LOC - NonEffective LOC)\n"},
    {kRepLloc, "    lLOC", ",lLOC", "  lLOC     ", "  <b>lLOC</b>     ", "  <b>lLOC</b>     ",
     "lLOC", "lLOC", "lloc", "lloc_percent", "lloc", "lloc", &NodeData::lloc, &WorkFigures::lloc,
     "lLOC", "- Logical Lines of Source Code (Lines ending in ;)\n"},
    {kRepComments, " Comment", ",Comment", "  Comments ", "  <b>Comments</b> ",
     "  <b>Comments</b> ", "Comments ", "Comments", "comments", "comment_percent", "comments",
     "comments", &NodeData::comments, &WorkFigures::comments, "Comments",
     "- Lines that have comments\n"},
    {kRepBlanks, "  Blanks", ",Blanks", "  Blanks   ", "  <b>Blanks</b>   ", "  <b>Blanks</b>   ",
     "Blanks", "Blanks", "blanks", "blank_percent", "blanks", "blanklines", &NodeData::blanks,
     &WorkFigures::blanks, "Blanks", "- Lines that are blank or white space\n"},
    {kRepLines, "   Lines", ",Lines", "  Lines    ", "  <b>Lines</b>    ", "  <b>Lines</b>    ",
     "Lines", "Lines", "lines", "line_percent", "lines", "lines", &NodeData::lines,
     &WorkFigures::lines, "Lines", "- Total Physical Lines\n"},
    {kRepFunctions, "  Fcount", ",Fcount", "  Fcount   ", "  <b>Fcount  </b> ",
     "  <b>Fcount</b>   ", "Fcount", "Fcount", "function_count", "function_percent",
     "function_count", "function_count", &NodeData::public_attributes, &WorkFigures::functions,
     "Fcount", "- Function Count\n"},
    {kRepCyclo, "   Cyclo", ",Cyclo", "  Cyclo    ", "  <b>Cyclo</b>    ", "  <b>Cyclo</b>    ",
     "Cyclo", "Cyclo", "cyclomatic_complexity", "cyclomatic_complexity_percent",
     "cyclomatic_complexity", "cyclomatic_complexity", &NodeData::cyclo, &WorkFigures::cyclo,
     "Cyclo", "- Cyclomatic Complexity (Logical Branches)\n"},
    {kRepInter, "   Inter", ",Inter", "  Inter    ", "  <b>Inter</b>    ", "  <b>Inter</b>    ",
     "Inter", "Inter", "interface_complexity", "interface_complexity_percent",
     "interface_complexity", "interface_complexity", &NodeData::protected_methods,
     &WorkFigures::inter, "Inter", "- Interface Complexity (Parameters + Returns)\n"},
    {kRepTotal, " Complex", ",Complex", "  Complex  ", "  <b>Complex</b>  ", "  <b>Complex</b>  ",
     "Complex", "Complex", "total_complexity", "total_complexity_percent", "total_complexity",
     "total_complexity", &NodeData::private_methods, &WorkFigures::total, "Complex",
     "- Total Complexity (Cyclo + Inter)\n"},
    {kRepNotices, " Quality", ",Quality", "  Quality  ", "  <b>Quality</b>  ", "  <b>Quality</b>  ",
     "Quality", "Quality", "quality_notices", "quality_notice_percent", "notices",
     "quality_notices", &NodeData::public_methods, &WorkFigures::notices, "Quality",
     "- Number of Quanity Notices\n"},
    // The eLOC change percentage: a column of the file and profile tables only.
    {kRepElocPct, "    eLOC%", ",eLOC%", nullptr, nullptr, nullptr, nullptr, nullptr,
     "eloc_change_percent", nullptr, "eloc_percent_difference", nullptr, nullptr, nullptr, nullptr,
     nullptr},
};

const char kDiffRule[] = "------------------------------------";

namespace {

// The eLOC change column outside the file table.
const char kAverageHeadText[] = " Av.eLOC%";
const char kAverageHeadCsv[] = ",Av.eLOC%";
// Upper limit, in characters, for the dashed line that DiffDataHeader builds.
constexpr size_t kUnderlineMax = 130;

// Writes `lead`, then "<b><font color=...>TITLE</font></b>" (the title of
// an HTML page).
void HtmlTitle(GlobalData* G, const char* lead, const char* title) {
  fprintf(gTVKOUT, "%s<b><font color=\"%s\">%s</font></b>\n", lead,
          HTML_esc(G->set->html_header_color, true).c_str(), title);
}

// Maps a row state to its configured colour. The pointer refers to the string inside the settings,
// so it must not be kept across a change to that setting. An unknown state gives an empty string,
// not null, so DiffDataShow can pass the result on without a check.
const char* StateColour(int state, const GlobalData* G) {
  switch (state) {
    case kStateEqu:
      return G->set->html_equal_code_color.c_str();
    case kStateMod:
      return G->set->html_modified_code_color.c_str();
    case kStateRem:
      return G->set->html_removed_code_color.c_str();
    case kStateNew:
      return G->set->html_new_code_color.c_str();
    case kStateTot:
      return G->set->html_total_color.c_str();
    default:
      return "";
  }
}

}  // namespace

// The on flags are stored by report field number, not by DiffFieldId, so the index goes through
// the rep member of the table first. Using f directly would test the wrong column wherever the two
// numberings differ.
bool DiffFieldOn(const GlobalData* G, DiffFieldId f) {
  return G->set->diff_fields[kDiffFields[f].rep].on != 0;
}

// CSV gets the rule without the two-space indent, so that it starts in the first column like the
// titles above it.
void DiffRule36(GlobalData* G) {
  fprintf(gTVKOUT, DiffForm(G) == Form::Csv ? "%s\n" : "  %s\n", kDiffRule);
}

// Builds the heading line from the columns that are on and, for text and HTML, a dashed line to go
// under it. That dashed line is also kept in G->run->diff_underline, which ExtractWork prints
// again below the file rows. XML and CSV return before it is set, so a caller must not count on a
// new value in those forms.
void DiffDataHeader(GlobalData* G, int mode) {
  const Form form = DiffForm(G);
  if (form == Form::Xml) return;
  const bool csv = form == Form::Csv;
  std::string line = csv ? "State" : "  State";
  // Seven is the width of "  State"; the loop and the switch below add to it column by column.
  size_t underline = 7;
  for (int f = 0; f < kDiffFieldCount; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    // The same switch turns on a different heading outside the file table, where the column is
    // titled as an average.
    if (f == kDfElocPct && mode != kHeaderFiles) {
      line += csv ? kAverageHeadCsv : kAverageHeadText;
    } else {
      line += csv ? kDiffFields[f].head_csv : kDiffFields[f].head_text;
    }
    // The widths follow the headings: "    LOC" takes 7 characters and the other metrics 8. With
    // all twelve columns on, the file header comes to 7 + 7 + 10 * 8 + 5 + 7 = 106. A new column
    // with another heading width needs its own case here.
    underline += f == kDfLoc ? 7 : f == kDfElocPct ? (mode == kHeaderFiles ? 5 : 7) : 8;
  }
  switch (mode) {
    case kHeaderFiles:
      line += csv ? ",File\n" : " File\n";
      underline += 7;
      break;
    case kHeaderProfile:
      line += csv ? ",Files\n" : "   Files\n";
      underline += 8;
      break;
    // A mode other than the file or profile header gets no final name or count column, only the
    // line end.
    default:
      line += "\n";
      break;
  }
  if (csv) {
    fputs(line.c_str(), gTVKOUT);
    return;
  }
  // A sum below 79 becomes exactly 72, so 78 shrinks to 72 while 79 is kept. With only the LOC
  // column on, the file header gives 7 + 7 + 7 = 21 and still gets 72 dashes.
  if (underline < 79) underline = 72;
  if (underline > kUnderlineMax) underline = kUnderlineMax;
  G->run->diff_underline.assign(underline, '-');
  if (form == Form::Html) fputs("<b>", gTVKOUT);
  fputs(line.c_str(), gTVKOUT);
  if (form == Form::Html) fputs("</b>", gTVKOUT);
  fprintf(gTVKOUT, "  %s\n", G->run->diff_underline.c_str());
}

// Prints one compared file in the report's form, then hands its figures to WorkDiffProfile. The
// second step does not depend on the first: a hidden row, or a report limited to totals, prints
// nothing here but still reaches the profile. A null row is ignored. In these rows returns holds
// the state, func_count the eLOC change percentage and nested the row type.
void DiffDataShow(NodeData* row, GlobalData* G) {
  if (!row) return;
  const char* name = row->name ? row->name : "";
  if (!G->set->totals_work_flag && row->nested != kHiddenRow) {
    const Form form = DiffForm(G);
    const char* label = DiffStateLabel(row->returns, G);
    const double pct = static_cast<double>(row->func_count);
    if (form == Form::Xml) {
      // The state label doubles as the element name, so it is encoded as a tag and the same string
      // is reused for the closing tag.
      const std::string tag = xml_tag_encode(label);
      fprintf(gTVKOUT, "<%s>\n<file>%s</file>\n", tag.c_str(),
              xml_encode(name, std::string::npos).c_str());
      // The loop ends before the eLOC% entry because its row member pointer is null. That column
      // is written separately below, from pct and with two decimals.
      for (int f = 0; f < kDfElocPct; f++) {
        if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
        const char* e = kDiffFields[f].xml_row;
        fprintf(gTVKOUT, "<%s>%d</%s>\n", e, row->*kDiffFields[f].row, e);
      }
      if (DiffFieldOn(G, kDfElocPct)) {
        fprintf(gTVKOUT, "<eloc_change_percent>%.2f</eloc_change_percent>\n", pct);
      }
      fprintf(gTVKOUT, "</%s>\n", tag.c_str());
    } else {
      const bool csv = form == Form::Csv;
      if (form == Form::Html) {
        fprintf(gTVKOUT, "<font color=\"%s\"><b>  %s </b></font>",
                HTML_esc(StateColour(row->returns, G), true).c_str(), label);
      } else {
        // Both formats take exactly one string, so the choice changes only the spacing. The format
        // pairs further down work the same way and must keep matching argument types.
        fprintf(gTVKOUT, csv ? "%s" : "  %s ", label);
      }
      for (int f = 0; f < kDfElocPct; f++) {
        if (DiffFieldOn(G, static_cast<DiffFieldId>(f))) {
          fprintf(gTVKOUT, csv ? ",%7d" : " %7d", row->*kDiffFields[f].row);
        }
      }
      if (DiffFieldOn(G, kDfElocPct)) fprintf(gTVKOUT, csv ? ",%8.2f" : " %8.2f", pct);
      if (csv) {
        // CSV gives the name at full length through CsvField, as XML does through xml_encode; only
        // text and HTML adjust its length.
        fprintf(gTVKOUT, ",%s\n", CsvField(name).c_str());
      } else {
        std::string shown;
        // The length is adjusted before HTML_esc runs, so entities such as &amp; are not part of
        // the string being measured or cut.
        AdjNameLength(name, shown, 40, 56, G);
        if (form == Form::Html) {
          fprintf(gTVKOUT, " <font color=\"%s\">%s</font>\n",
                  HTML_esc(G->set->html_function_color, true).c_str(), HTML_esc(shown).c_str());
        } else {
          fprintf(gTVKOUT, " %s\n", shown.c_str());
        }
      }
    }
  }
  // The arguments are not in column order: after blanks come cyclo, notices, interface complexity,
  // total complexity, function count and then lines. Since they are nearly all plain integers, a
  // swapped pair would still compile and would put figures under the wrong heading.
  WorkDiffProfile(row->func_count, row->returns, row->loc, row->eloc, row->lloc, row->comments,
                  row->blanks, row->cyclo, row->public_methods, row->protected_methods,
                  row->private_methods, row->public_attributes, row->lines,
                  static_cast<char>(row->nested), G);
}

// Writes one line per enabled metric for a block of totals, used for the newer, the older and the
// difference figures alike. The figure member pointer picks the value, so adding a metric to the
// table is enough to have it listed here.
void SumLine(const WorkFigures& t, GlobalData* G) {
  const Form form = DiffForm(G);
  for (int f = 0; f < kDfElocPct; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    const DiffField& d = kDiffFields[f];
    // I32 brings the stored total to the int that the %d formats below require.
    const int v = I32(t.*d.figure);
    switch (form) {
      case Form::Xml:
        fprintf(gTVKOUT, "<%s>%d</%s>\n", d.xml_row, v, d.xml_row);
        break;
      case Form::Csv:
        fprintf(gTVKOUT, "%s,%7d\n", d.label_csv, v);
        break;
      case Form::Html:
        fprintf(gTVKOUT, "%s%7d\n", d.label_html, v);
        break;
      case Form::Text:
        fprintf(gTVKOUT, "%s%7d\n", d.label_text, v);
        break;
    }
  }
  // The blank line separates this block from the next title and is written even if no metric is
  // on.
  if (form != Form::Xml) fputs("\n", gTVKOUT);
}

// The percentage counterpart of SumLine. The pct array is indexed by DiffFieldId, as
// DiffTotalsSections fills it, and its eLOC% slot is not read. XML leaves out the percent sign,
// since the element name already says what the number is.
void DiffLine(GlobalData* G, const double pct[kDiffFieldCount]) {
  const Form form = DiffForm(G);
  for (int f = 0; f < kDfElocPct; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    const DiffField& d = kDiffFields[f];
    switch (form) {
      case Form::Xml:
        fprintf(gTVKOUT, "<%s>%.2f</%s>\n", d.xml_pct, pct[f], d.xml_pct);
        break;
      case Form::Csv:
        fprintf(gTVKOUT, "%s,%7.2f %%\n", d.label_csv_pct, pct[f]);
        break;
      case Form::Html:
        fprintf(gTVKOUT, "%s%7.2f %%\n", d.label_html_pct, pct[f]);
        break;
      case Form::Text:
        fprintf(gTVKOUT, "%s%7.2f %%\n", d.label_text, pct[f]);
        break;
    }
  }
  // Unlike in SumLine, the closing blank line here depends on the Quality column being on.
  if (form != Form::Xml && DiffFieldOn(G, kDfNotices)) fputs("\n", gTVKOUT);
}

// Writes four blocks in a fixed order: newer totals, older totals, their difference, and the
// difference as a percentage of the older totals. Everything is computed first from the totals in
// G->run, which therefore have to be complete before this is called.
void DiffTotalsSections(GlobalData* G) {
  struct Section {
    const char* lead;   // before the title (not in XML)
    const char* title;  // CSV and HTML
    const char* text;   // text title
    const char* xml;    // element
    bool files_element;
  };
  // The order is tied to the blocks array below and to the test s == 3, so a section cannot be
  // moved or inserted without changing those too.
  static const Section kSections[4] = {
      {"\n", "Total Metrics Newer Source Files", "Total Metrics Newer Source Files",
       "metrics_newer_work_files", true},
      {"", "Total Metrics Older Source Files", "Total Metrics Older Source Files",
       "metrics_older_work_files", true},
      {"", "Total Metrics Size Differential (new-old)", "Total Metrics Size Differential (new-old)",
       "total_metrics_size_differential", false},
      {"", "Total Metrics Size Differential Percent = [(new-old)/old * 100]",
       "Total Metrics Size Differential Percdent = [(new-old)/old * 100]",
       "total_metrics_size_differential_percent", false},
  };
  const WorkFigures& nt = G->run->new_totals;
  const WorkFigures& ot = G->run->old_totals;
  WorkFigures diff{};
  double pct[kDiffFieldCount] = {};
  for (int f = 0; f < kDfElocPct; f++) {
    auto m = kDiffFields[f].figure;
    diff.*m = FigureDifference(nt.*m, ot.*m);
    // A difference of 20 on an older total of 80 gives 25.00. If the older total is zero there is
    // nothing to divide by and the percentage is reported as 0, even when the newer total is not
    // zero.
    pct[f] = ot.*m > 0 ? static_cast<double>(diff.*m) / static_cast<double>(ot.*m) * 100.0 : 0.0;
  }
  // The file count has no entry in kDiffFields, so the loop above does not cover it. Going from 10
  // to 12 files gives a difference of 2 and 20.00 percent.
  diff.files = nt.files - ot.files;
  const double files_pct = ot.files > 0 ? static_cast<double>(nt.files - ot.files) /
                                              static_cast<double>(ot.files) * 100.0
                                        : 0.0;
  // There are only three blocks for four sections. The percentage section has index 3, so each use
  // of blocks[s] must stay behind a test that excludes it.
  const WorkFigures* blocks[3] = {&nt, &ot, &diff};
  const Form form = DiffForm(G);
  for (int s = 0; s < 4; s++) {
    const Section& sec = kSections[s];
    const bool percent = s == 3;
    if (form == Form::Xml) {
      fprintf(gTVKOUT, "<%s>\n", sec.xml);
      // Besides leaving the count out of both differential sections in XML, this flag keeps index
      // 3 from reading past the end of blocks.
      if (sec.files_element)
        fprintf(gTVKOUT, "<file_count>%d</file_count>\n", I32(blocks[s]->files));
    } else {
      switch (form) {
        case Form::Csv:
          fprintf(gTVKOUT, "%s%s\n", sec.lead, sec.title);
          break;
        case Form::Html:
          // The temporary string lives until HtmlTitle returns, so passing its c_str is valid
          // here; the pointer must not be stored.
          HtmlTitle(G, StrPrintf("%s  ", sec.lead).c_str(), sec.title);
          break;
        default:
          fprintf(gTVKOUT, "%s  %s\n", sec.lead, sec.text);
          break;
      }
      DiffRule36(G);
      // The text label is padded to 11 characters, like the labels in kDiffFields, so the file
      // count lines up with the metrics below it.
      const char* files = form == Form::Csv    ? "Files,"
                          : form == Form::Html ? "  <b>Files</b>    "
                                               : "  Files    ";
      if (percent) {
        fprintf(gTVKOUT, "%s%7.2f %%\n", files, files_pct);
      } else {
        fprintf(gTVKOUT, "%s%7d\n", files, I32(blocks[s]->files));
      }
    }
    if (percent) {
      DiffLine(G, pct);
    } else {
      SumLine(*blocks[s], G);
    }
    if (form == Form::Xml) fprintf(gTVKOUT, "</%s>\n", sec.xml);
  }
}

// Explains only what the report can contain: a state is described if its skip flag is off, and a
// metric if its column is on. Code mode and size mode describe equal and changed files
// differently, because equality means identical lines in the first and equal size in the second.
void DiffReportGlossary(GlobalData* G) {
  const bool html = DiffForm(G) == Form::Html;
  if (html) {
    HtmlTitle(G, "\n  ", "Metrics Differential Glossary");
  } else {
    fprintf(gTVKOUT, "\n  %s", "Metrics Differential Glossary\n");
  }
  fprintf(gTVKOUT, "  %s\n", kDiffRule);
  const bool code = G->set->code_diff_flag != 0;
  if (code) {
    // Both texts open alike; the setting decides whether removed lines are described as part of
    // the Dif metrics or as left out of them.
    fputs(G->set->removed_as_modified
              ? "\n  Note: Lines in the older baseline which are not present in the\n"
                "  current baseline are considered removed lines.  The TVK configuration\n"
                "  file is set to add these line to the Dif metrics shown on this report.\n"
              : "\n  Note: Lines in the older baseline which are not present in the\n"
                "  current baseline are considered removed lines.  The TVK configuration\n"
                "  file is set to not include these lines in the Dif metrics shown on\n"
                "  this report.\n",
          gTVKOUT);
  }
  if (!G->set->skip_new_flag) {
    fputs(
        "\n  New - Indicates that a file exists in the current work file and not\n"
        "        in the old work file.  These are new files in the baseline.\n",
        gTVKOUT);
  }
  if (!G->set->skip_removed_flag) {
    fputs(
        "\n  Rem - Indicates that a file exists in the old work file and not\n"
        "        in the current work file.  These are files that have been removed\n"
        "        from the baseline.\n",
        gTVKOUT);
  }
  if (code) {
    if (!G->set->skip_equal_flag) {
      fputs(
          "\n  Equ - Indicates that the compared files are the same size and each\n"
          "        line is exactly the same.\n",
          gTVKOUT);
    }
    if (!G->set->skip_modified_flag) {
      fputs(
          "\n  Dif - Indicates that the compared files differ by a code\n"
          "        differential algorithm.  Reference the TVK - Code Differential\n"
          "        White Paper in the product documentation for further reference.\n",
          gTVKOUT);
    }
    fputs(
        "\n  LCS - The algorithm for code differentials is based on the\n"
        "  Longest Common Sequence algorthim.  LCS is the basis for GNU Diff type\n"
        "  programs like WinMerge and diff.  TVK enhances this diff algorithm by\n"
        "  comparing the content and type of each line.\n",
        gTVKOUT);
  } else {
    if (!G->set->skip_equal_flag) {
      fputs(
          "\n  Equ - Indicates that the compared files are the same size but each\n"
          "        line may be different.  The switch -wd when used to create a work\n"
          "        file and perform differentials will perform code differentials\n"
          "        between baselines.  Reference the TVK - Code Differential White \n"
          "        Paper in the product documentation for further reference.\n",
          gTVKOUT);
    }
    if (!G->set->skip_modified_flag) {
      fputs(
          "\n  Mod - Indicates that the compared files differ by a LOC, line\n"
          "        of code size metric.  Reference the TVK - Code Differential\n"
          "        White Paper in the product documentation for further reference.\n",
          gTVKOUT);
    }
  }
  fputs("\n", gTVKOUT);
  // Stopping before eLOC% matters here, as its glossary_name is null and strlen would read through
  // it.
  for (int f = 0; f < kDfElocPct; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    const DiffField& d = kDiffFields[f];
    // Pads the names to a 10-character column: "LOC" gets 7 spaces and "Comments" gets 2. The
    // padding is a separate empty string with a width, so in HTML the spaces fall outside the bold
    // tags and the tags do not count towards the width.
    const int pad = 10 - static_cast<int>(strlen(d.glossary_name));
    fprintf(gTVKOUT, html ? "  <b>%s</b>%*s%s" : "  %s%*s%s", d.glossary_name, pad, "",
            d.glossary_text);
  }
}

// Key to the marks used in the line-by-line details. ExtractWork writes it only when
// show_diff_details_flag is set.
void DiffDetailsGlossary(GlobalData* G) {
  if (DiffForm(G) == Form::Html) {
    HtmlTitle(G, "  ", "Code Differential Details Glossary");
  } else {
    fputs("  Code Differential Details Glossary\n", gTVKOUT);
  }
  fprintf(gTVKOUT, "  %s\n", kDiffRule);
  // The letters at the end fill the %c places in order, so a line added to or moved in the text
  // needs the same change in the list. For code lines the lower-case letter means that the line
  // also carries a comment.
  fprintf(gTVKOUT,
          "  = Older file line is equal to the newer file line\n"
          "  - Line removed from the newer file\n"
          "  + Line added to the newer file\n"
          "  %c Line of Code\n"
          "  %c Line of Code and Line of Comment\n"
          "  %c Non-Effective Line of Code\n"
          "  %c Non-Effective Line of Code and Line of Comment\n"
          "  %c Logical Line of Code\n"
          "  %c Logical Line of Code and Line of Comment\n"
          "  %c Comment Line\n"
          "  %c Blank Line (if blanks are processed)\n",
          'L', 'l', 'N', 'n', 'G', 'g', 'C', 'B');
}
