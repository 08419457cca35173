// Language profile and summary, quality profile and estimation.
#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

namespace {

// A language group of lang_totals with its labels in every report.
struct LanguageRow {
  // Kept short because the profile formats pad it to six places; a longer label would push the
  // columns out of line.
  const char* profile;       // profile row label
  // Starts with a blank cell and a comma, so the label lands in the second column, like the total
  // row.
  const char* csv;           // CSV summary label
  const char* xml;           // XML summary label
  const char* text_heading;  // text summary heading
  const char* html_heading;  // HTML summary heading
  // A pointer to member, as the number is known only at run time while the table is constant.
  int RunState::*files;      // file count of the group
};

// Indexed by LanguageGroup: headers, C, C++, Java, C#, other.
const LanguageRow kLanguageRows[kLanguageGroups] = {
    {"*.h*", " ,Header Include Files *.h*", "Header Files *.h*", "\n  Header Include Files *.h*\n",
     "\n  <b>Header Include Files <i>*.h*</i></b>\n", &RunState::c_header_file_count},
    {"*.c", " ,C Source Files *.c", "C Files *.c", "\n  C Source Files *.c\n",
     "\n  <b>C Source Files <i>*.c</i></b>\n", &RunState::c_file_count},
    {"*.c*", " ,C++ Source Files *.c*", "C++ Files *.cp*", "\n  C++ Source Files *.c*\n",
     "\n  <b>C++ Source Files <i>*.c*</i></b>\n", &RunState::cpp_file_count},
    {"*.java", " ,Java Source File *.java", "Java Files *.jav*", "\n  Java Source File *.jav*\n",
     "\n  <b>Java Source File <i>*.jav*</i></b>\n", &RunState::java_file_count},
    {"*.cs", " ,C# Source File *.cs", "C Sharp Files *.cs", "\n  C# Source File *.cs\n",
     "\n  <b>C# Source File <i>*.cs</i></b>\n", &RunState::csharp_file_count},
    {"Other", " ,Other Source Files", "Other Files", "\n  Other Source Files\n",
     "\n  <b>Other Source Files</b>\n", &RunState::other_file_count},
};

// The profile, the CSV and the XML summary list C# before Java; the text and
// HTML summary the other way round.
const int kProfileOrder[kLanguageGroups] = {kGroupHeader, kGroupC,    kGroupCpp,
                                            kGroupCSharp, kGroupJava, kGroupOther};
// A group missing from this list would vanish from the text and HTML summary without any message,
// so each group index must appear once.
const int kSummaryOrder[kLanguageGroups] = {kGroupHeader, kGroupC,      kGroupCpp,
                                            kGroupJava,   kGroupCSharp, kGroupOther};

// The six counts of a group (LOC, eLOC, lLOC, comments, blanks, lines).
struct Counts {
  // The kCol constants index this array as well as plain numbers do, so the order is fixed for the
  // whole file.
  int32_t v[6];
};

// Reads the per-group totals gathered during the run and narrows each of them through I32 for the
// %d formats.
Counts GroupCounts(const GlobalData* G, int group) {
  Counts c;
  for (int k = 0; k < 6; k++) c.v[k] = I32(G->run->lang_totals[group][k]);
  return c;
}

// Figures of the whole project, in the same slots as those of a group. eLOC is LOC without brace
// and parenthesis lines: 1000 LOC with 120 and 30 of those leave 850. lLOC is the statement count
// less the for-header count.
Counts ProjectCounts(const GlobalData* G) {
  return {{I32(G->loc_count), I32(G->loc_count - G->brace_lines - G->paren_lines),
           I32(G->statement_count - G->for_header_count), I32(G->comment_count),
           I32(G->blank_count), G->line_no}};
}

// A group has lines when LOC, eLOC, lLOC, comments or lines is 1 or more.
bool HasLines(const Counts& c) {
  // Blanks are left out of the test, and a negative figure does not count as present.
  return c.v[kColLoc] >= 1 || c.v[kColEloc] >= 1 || c.v[kColLloc] >= 1 || c.v[kColComments] >= 1 ||
         c.v[kColLines] >= 1;
}

// Wider than HasLines: blank lines count too, and so does any figure other than zero. The profile
// uses this test, the summaries use the other.
bool AnyCount(const Counts& c) {
  for (int32_t x : c.v) {
    if (x != 0) return true;
  }
  return false;
}

// Takes the divisor itself, so it works for any group, whereas GetFP looks up the language of the
// current file. With a divisor of 50, 1200 lines give 24.0; a divisor of 0 or less gives 0.0.
double GroupFP(int32_t count, int divisor) {
  return divisor <= 0 ? 0.0 : static_cast<double>(count) / divisor;
}

// Writes a row for each group that has lines and then the project row. With function points on,
// count and points share one cell, so the number of columns stays the same in both layouts.
void SummaryCsv(GlobalData* G) {
  FILE* out = gTVKOUT;
  const bool fp = G->set->function_points_flag != 0;
  fputs("\nLanguages\n", out);
  fputs(fp ? ", , , , LOC/FP,eLOC/FP,lLOC/FP,Comments,Blanks,Lines\n"
           : ", , , , LOC,eLOC,lLOC,Comments,Blanks,Lines\n",
        out);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    fputs(kLanguageRows[group].csv, out);
    // Three divisors, in the order LOC, eLOC, lLOC.
    const int* d = G->set->fp_per_loc[group];
    if (fp) {
      // A count of 530 with divisor 53 comes out as "530/10.0", followed by blanks up to ten
      // places.
      fprintf(out, ", , , %d/%-10.1f,%d/%-10.1f,%d/%-10.1f,%d,%d,%d\n", c.v[0],
              GroupFP(c.v[0], d[0]), c.v[1], GroupFP(c.v[1], d[1]), c.v[2], GroupFP(c.v[2], d[2]),
              c.v[3], c.v[4], c.v[5]);
    } else {
      // The two formats differ by one blank before the first number, which the header file row has
      // and the others lack.
      fprintf(out, group == kGroupHeader ? ", , , %d,%d,%d,%d,%d,%d\n" : ", , ,%d,%d,%d,%d,%d,%d\n",
              c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
    }
  }
  // Taken from the project counters and not added up from the rows above.
  const Counts t = ProjectCounts(G);
  fputs(" ,Total All Languages", out);
  if (fp) {
    // The points come ready from the global data. Groups can have different divisors, so dividing
    // the project total by any single one would be wrong.
    fprintf(out, ", , ,%d/%-10.1f,%d/%-10.1f,%d/%-10.1f,%d,%d,%d\n", t.v[0], G->fp_loc, t.v[1],
            G->fp_eloc, t.v[2], G->fp_lloc, t.v[3], t.v[4], t.v[5]);
  } else {
    fprintf(out, ", , ,%d,%d,%d,%d,%d,%d\n", t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5]);
  }
}

// The languages must be written before the total row, because EmitXMLLanguageMetrics collects
// their function points on the way.
void SummaryXml(GlobalData* G) {
  fputs("<report>\n<name>Language Metrics</name>\n", gTVKOUT);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    const int* d = G->set->fp_per_loc[group];
    // The 0 before the last argument marks a language row, whose points are added to the running
    // sums.
    EmitXMLLanguageMetrics(kLanguageRows[group].xml, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5],
                           d[0], d[1], d[2], 0, G);
  }
  const Counts t = ProjectCounts(G);
  // The 1 marks the total row. Its points come from the running sums, so the divisors are not used
  // and are passed as 0.
  EmitXMLLanguageMetrics("Total All Languages", t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5], 0,
                         0, 0, 1, G);
  fputs("</report>\n", gTVKOUT);
}

// Serves both forms, because they share the layout and differ only in headings and title markup.
void SummaryTextHtml(Form form, GlobalData* G) {
  const bool html = form == Form::Html;
  fputs("\n", gTVKOUT);
  WriteRule('-');
  // The closing tags after the title end the markup begun here, so the two html tests belong
  // together.
  if (html) SectionTitleOpen(G);
  Center("~~ Language Summary ~~");
  if (html) fputs("</font></b>", gTVKOUT);
  for (int group : kSummaryOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    const LanguageRow& row = kLanguageRows[group];
    fputs(html ? row.html_heading : row.text_heading, gTVKOUT);
    // Slot 4, the blanks, is skipped: the LOC line has no column for it, and slot 5 holds the
    // lines.
    LOCLine(c.v[0], c.v[1], c.v[2], c.v[3], c.v[5], G);
    // The table names the member with the file count of this group; it is read from the run state
    // here.
    LOCFileAvg(c.v[0], c.v[1], c.v[2], c.v[3], c.v[5], G->run.get()->*row.files, G);
    // FPLine does not test the setting itself, so the test has to be here.
    if (G->set->function_points_flag) {
      const int* d = G->set->fp_per_loc[group];
      FPLine(G, GroupFP(c.v[0], d[0]), GroupFP(c.v[1], d[1]), GroupFP(c.v[2], d[2]));
    }
  }
}

}  // namespace

// Must come before the rows. In XML it leaves the report element open, and ShowLanguageProfile
// closes it after the last row.
void LangProfileHeader(GlobalData* G) {
  // The header, the rows and the closing element all pass the same letters to PickForm, which
  // keeps them in one form; change them together.
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
      // Written with fprintf, hence the doubled percent sign; fputs would print both.
      fprintf(gTVKOUT, "Total Language Profile (%%)\n");
      fputs(",Language,,,LOC,eLOC,lLOC,Comments,Blanks,Lines\n", gTVKOUT);
      break;
    case Form::Xml:
      fputs("<report>\n<name>Total Language Profile</name>\n", gTVKOUT);
      break;
    case Form::Html:
      fputs("\n", gTVKOUT);
      WriteRule('-');
      SectionTitleOpen(G);
      Center("~~ Total Language Profile ~~");
      fputs("</font></b>\n", gTVKOUT);
      fprintf(gTVKOUT,
              "  <b>Language   LOC %%    eLOC %%    lLOC %%    Comments %%   Blanks %%    Lines "
              "%%</b>\n");
      break;
    case Form::Text:
      fputs("\n", gTVKOUT);
      WriteRule('-');
      Center("~~ Total Language Profile ~~");
      fputs("\n", gTVKOUT);
      fprintf(gTVKOUT,
              "  Language   LOC %%    eLOC %%    lLOC %%    Comments %%   Blanks %%    Lines %%\n");
      break;
  }
}

// Takes six figures and then the six totals they are measured against, in the same order. All
// twelve are of one type, so the compiler would not notice a swap.
void LangProfileLine(const char* label, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                     int32_t blanks, int32_t lines, int32_t total_loc, int32_t total_eloc,
                     int32_t total_lloc, int32_t total_comments, int32_t total_blanks,
                     int32_t total_lines, GlobalData* G) {
  auto pct = [](int32_t part, int32_t whole) {
    // A share of 250 in 1000 gives 25.0. A whole below 1 gives 0.0, for example in a project
    // without comments.
    return whole < 1 ? 0.0 : static_cast<double>(part) / whole * 100.0;
  };
  // Worked out once here, so that all forms print the same six figures.
  const double p[6] = {pct(loc, total_loc),       pct(eloc, total_eloc),
                       pct(lloc, total_lloc),     pct(comments, total_comments),
                       pct(blanks, total_blanks), pct(lines, total_lines)};
  FILE* out = gTVKOUT;
  switch (PickForm(G, "CXHT")) {
    case Form::Csv:
      fprintf(out, ",%6s,,,%5.1f,%5.1f,%5.1f,%5.1f,%5.1f,%5.1f\n", label, p[0], p[1], p[2], p[3],
              p[4], p[5]);
      break;
    case Form::Xml:
      // XML numbers carry no width, so no blanks end up inside the elements.
      fprintf(out,
              "<language>\n<extension>%s</extension>\n<loc_percent>%.1f</loc_percent>\n"
              "<eloc_percent>%.1f</eloc_percent>\n<lloc_percent>%.1f</lloc_percent>\n"
              "<comment_percent>%.1f</comment_percent>\n"
              "<blank_line_percent>%.1f</blank_line_percent>\n"
              "<lines_percent>%.1f</lines_percent>\n</language>\n",
              label, p[0], p[1], p[2], p[3], p[4], p[5]);
      break;
    case Form::Html:
      fprintf(out,
              "  <b>%-6s</b>     %5.1f     %5.1f     %5.1f         %5.1f      %5.1f      %5.1f\n",
              label, p[0], p[1], p[2], p[3], p[4], p[5]);
      break;
    case Form::Text:
      fprintf(out, "  %-6s     %5.1f     %5.1f     %5.1f         %5.1f      %5.1f      %5.1f\n",
              label, p[0], p[1], p[2], p[3], p[4], p[5]);
      break;
  }
}

// Writes one language element. A language row derives its points from the divisors and adds them
// to sums kept in the run state. The total row prints those sums and leaves them unchanged.
void EmitXMLLanguageMetrics(const char* label, int32_t loc, int32_t eloc, int32_t lloc,
                            int32_t comments, int32_t blanks, int32_t lines, int divisor_loc,
                            int divisor_eloc, int divisor_lloc, int total_row, GlobalData* G) {
  // Running sums of the language rows written so far in the run.
  double* sums = G->run->xml_language_fp;
  // Preset to the sums so far, which is what the total row prints; a language row replaces them
  // below.
  double fp_loc = sums[0], fp_eloc = sums[1], fp_lloc = sums[2];
  // Two languages with 10.0 and 24.0 points by LOC make the total row show 34.0, whatever divisors
  // they used.
  if (!total_row) {
    fp_loc = GroupFP(loc, divisor_loc);
    fp_eloc = GroupFP(eloc, divisor_eloc);
    fp_lloc = GroupFP(lloc, divisor_lloc);
    sums[0] += fp_loc;
    sums[1] += fp_eloc;
    sums[2] += fp_lloc;
  }
  fprintf(gTVKOUT,
          "<language>\n<extension>%s</extension>\n<loc>%d</loc>\n<eloc>%d</eloc>\n"
          "<lloc>%d</lloc>\n<comments>%d</comments>\n<blanks>%d</blanks>\n<lines>%d</lines>\n"
          "<function_points_loc>%.1f</function_points_loc>\n"
          "<function_points_eloc>%.1f</function_points_eloc>\n"
          "<function_points_lloc>%.1f</function_points_lloc>\n</language>\n",
          label, loc, eloc, lloc, comments, blanks, lines, fp_loc, fp_eloc, fp_lloc);
}

// Prints the share of each language group in the project: header, one row per group, and in XML
// the closing element.
void ShowLanguageProfile(GlobalData* G) {
  LangProfileHeader(G);
  const Counts t = ProjectCounts(G);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    // Skips only groups in which all six counts are zero, so a group with nothing but blank lines
    // still gets a row.
    if (!AnyCount(c)) continue;
    // The project counts are the base of each row, so the percentages can be compared across
    // languages.
    LangProfileLine(kLanguageRows[group].profile, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5],
                    t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5], G);
  }
  // Closes the element that LangProfileHeader opened.
  if (PickForm(G, "CXHT") == Form::Xml) fputs("</report>\n", gTVKOUT);
}

void ShowLanguageSummary(GlobalData* G) {
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
      SummaryCsv(G);
      break;
    case Form::Xml:
      SummaryXml(G);
      break;
    // Text and HTML share one writer, which is told the form.
    default:
      SummaryTextHtml(form, G);
      break;
  }
}

// ---- Quality profile ----

namespace {

// The line counts of the notice density: LOC, eLOC, lLOC.
struct DensityBase {
  // Each format takes two doubles in this order: notices per thousand lines, then the percentage.
  // The XML text holds two elements for them.
  const char* text;
  const char* html;
  const char* csv;
  const char* xml;
  int32_t count;  // a line only for a count of 1 or more
};

// Built anew on each call, since the formats are constant but the counts are those of the current
// project.
std::vector<DensityBase> DensityBases(const GlobalData* G) {
  const Counts t = ProjectCounts(G);
  return {
      {"  Quality Notices/K LOC   = %10.1f (%6.2f%%)\n",
       "  <b>Quality Notices/K LOC   =</b> %10.1f (%6.2f%%)\n", "QN/K LOC,%.1f,%.2f\n",
       "<quality_notice_count_per_k_loc>%.1f</quality_notice_count_per_k_loc>\n"
       "<quality_notice_percent_loc>%.2f</quality_notice_percent_loc>\n",
       t.v[kColLoc]},
      {"  Quality Notices/K eLOC  = %10.1f (%6.2f%%)\n",
       "  <b>Quality Notices/K eLOC  =</b> %10.1f (%6.2f%%)\n", "QN/K eLOC,%.1f,%.2f\n",
       "<quality_notice_count_per_k_eloc>%.1f</quality_notice_count_per_k_eloc>\n"
       "<quality_notice_percent_eloc>%.2f</quality_notice_percent_eloc>\n",
       t.v[kColEloc]},
      {"  Quality Notices/K lLOC  = %10.1f (%6.2f%%)\n",
       "  <b>Quality Notices/K lLOC  =</b> %10.1f (%6.2f%%)\n", "QN/K lLOC,%.1f,%.2f\n",
       "<quality_notice_count_per_k_lloc>%.1f</quality_notice_count_per_k_lloc>\n"
       "<quality_notice_percent_lloc>%.2f</quality_notice_percent_lloc>\n",
       t.v[kColLloc]},
  };
}

// The density lines of one form; a line count below 1 gives no line.
void DensityLines(Form form, int32_t total, const GlobalData* G) {
  // The loop keeps the returned vector alive until it ends, so the reference to its element stays
  // valid.
  for (const DensityBase& b : DensityBases(G)) {
    if (b.count < 1) continue;
    // The same ratio on two scales: 25 notices in 2000 lines are 12.5 per thousand and 1.25
    // percent. The constants are doubles and come first, so nothing is computed in integers.
    const double per_k = 1000.0 * total / b.count;
    const double pct = 100.0 * total / b.count;
    // Text is the fallback when no other form matches.
    const char* fmt = form == Form::Html  ? b.html
                      : form == Form::Csv ? b.csv
                      : form == Form::Xml ? b.xml
                                          : b.text;
    fprintf(gTVKOUT, fmt, per_k, pct);
  }
}

// Part of the total in percent: 5 of 40 gives 12.5. A total of zero gives 0.0 and no division.
double Share(int64_t count, int32_t total) {
  return total != 0 ? static_cast<double>(I32(count)) / total * 100.0 : 0.0;
}

// One row per notice type that occurred. The total comes from the caller because it can also
// include hits from the udqn list, which these slots do not hold.
void QualityRows(Form form, int32_t total, GlobalData* G) {
  // The colours are the same for all rows, so they are escaped once before the loop. They go
  // inside quoted attributes.
  const std::string c_notice = HTML_esc(G->set->html_notice_color, true);
  const std::string c_count = HTML_esc(G->set->html_function_color, true);
  const std::string c_pct = HTML_esc(G->set->html_class_color, true);
  // Slot 0 is passed over here and in the sum of ShowQualityProfile; the two loops must cover the
  // same slots, or the percentages would not fit the total.
  for (int n = 1; n < kNoticeSlots; n++) {
    const int64_t count = G->notice_count[n];
    if (count <= 0) continue;
    const double pct = Share(count, total);
    // The title is fetched raw, and each form applies its own escaping: HTML, CSV field or XML.
    // Text prints it as it is.
    const char* title = GetNoticeStr(n, G);
    switch (form) {
      case Form::Html:
        fprintf(gTVKOUT,
                "  <b><font color=\"%s\">%-4d</font></b> <b><font color=\"%s\">%6d</font></b>  "
                "<b><font color=\"%s\">%6.2f</font></b>  <b>%s</b>\n",
                c_notice.c_str(), n, c_count.c_str(), I32(count), c_pct.c_str(), pct,
                HTML_esc(title).c_str());
        break;
      case Form::Csv:
        // CsvField guards the title because a comma in it would otherwise split the cell.
        fprintf(gTVKOUT, "%-2d,%7d,%6.2f,%s\n", n, I32(count), pct, CsvField(title).c_str());
        break;
      case Form::Xml:
        fprintf(gTVKOUT,
                "<notice>\n<type>%d</type>\n<count>%d</count>\n<percent>%.2f</percent>\n"
                "<description>%s</description>\n</notice>\n",
                n, I32(count), pct, xml_encode(title).c_str());
        break;
      case Form::Text:
        fprintf(gTVKOUT, "  %-4d %6d  %6.2f  %s\n", n, I32(count), pct, title);
        break;
    }
  }
}

// Order matters for the layout: heading, notice rows, udqn rows, a rule, the total and then the
// density.
void QualityProfileTextHtml(Form form, int32_t total, GlobalData* G) {
  const bool html = form == Form::Html;
  const char* indent = "                        ";  // 24 blanks
  fputs("\n", gTVKOUT);
  WriteRule('-');
  if (html) SectionTitleOpen(G);
  fprintf(gTVKOUT, "%s~~ Project Quality Profile ~~\n", indent);
  if (html) fputs("</font></b>", gTVKOUT);
  fputs("\n", gTVKOUT);
  fputs(html ? "  <b>Type  Count Percent  Quality Notice</b>\n"
             : "  Type  Count Percent  Quality Notice\n",
        gTVKOUT);
  WriteRule('_');
  QualityRows(form, total, G);
  // Comes after the numbered rows and before the rule, so that its output stands above the total.
  // It gets the same total as the rows before it.
  udqn_profile(total, G);
  WriteRule('_');
  if (html) {
    // The percentage is the constant 100, because this total is the base on which the rows were
    // measured.
    fprintf(gTVKOUT,
            "      <b><font color=\"%s\">%7d</font></b>  <b><font color=\"%s\">%6.2f</font></b>  "
            "<b>%s</b>\n\n",
            HTML_esc(G->set->html_function_color, true).c_str(), total,
            HTML_esc(G->set->html_class_color, true).c_str(), 100.0, "<b>Total Quality Notices</b>");
  } else {
    fprintf(gTVKOUT, "      %7d  %6.2f  %s\n\n", total, 100.0, "Total Quality Notices");
  }
  if (html) SectionTitleOpen(G);
  fprintf(gTVKOUT, "%s~~ Quality Notice Density ~~\n", indent);
  if (html) fputs("</font></b>", gTVKOUT);
  // Ends the title line and leaves a blank line around the basis, in text as well as in HTML.
  fputs("\n  Basis: 1000 (K)\n\n", gTVKOUT);
  DensityLines(form, total, G);
}

// Unlike the text form, it asks for the notice rows only when there is a total to measure them
// against; the headings and the total row are written in any case.
void QualityProfileCsv(int32_t total, GlobalData* G) {
  fputs("\nProject Quality Profile\n\nType,Count,Percent,Quality Notice\n", gTVKOUT);
  if (total >= 1) QualityRows(Form::Csv, total, G);
  udqn_profile(total, G);
  fputs("\n", gTVKOUT);
  fprintf(gTVKOUT, ",%7d,%6.2f,%s\n\n", total, 100.0, "Total Quality Notices");
  // A single percent sign is right here, as fputs does not interpret it.
  fputs("Quality Notice (QN) Density\nBasis,1000,(K)\n,,  %\n", gTVKOUT);
  DensityLines(Form::Csv, total, G);
}

// Wraps the rows, the total and the density in one report element, so all parts must be written
// between its two tags.
void QualityProfileXml(int32_t total, GlobalData* G) {
  fprintf(gTVKOUT, "<report>\n<name>Project Quality Profile</name>\n<total_notices>%d</total_notices>\n",
          total);
  if (total > 0) QualityRows(Form::Xml, total, G);
  udqn_profile(total, G);
  // The total takes the shape of an ordinary notice, with the type "All" in place of a number, so
  // a reader of the XML has to expect text there.
  fprintf(gTVKOUT,
          "<notice>\n<type>All</type>\n<count>%d</count>\n<percent>%.2f</percent>\n"
          "<description>Total Quality Notices</description>\n</notice>\n",
          total, 100.0);
  // Written even if no line count reaches 1; the element is then empty.
  fputs("<notice_density>\n", gTVKOUT);
  DensityLines(Form::Xml, total, G);
  fputs("</notice_density>\n</report>\n", gTVKOUT);
}

}  // namespace

// Adds up the notices first, because each percentage needs the final total before the first row is
// printed.
void ShowQualityProfile(GlobalData* G) {
  // Summed in 64 bits and narrowed once at the end, so that adding many slots does not overflow on
  // the way.
  int64_t sum = 0;
  for (int n = 1; n < kNoticeSlots; n++) sum += G->notice_count[n];
  // Hits from the udqn list belong to the total, as udqn_profile reports them in the same table;
  // they are asked for only when the list has entries.
  if (G->set->udqn_list.count > 0) sum += udqn_active_hits(G);
  const int32_t total = I32(sum);
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
      QualityProfileCsv(total, G);
      break;
    case Form::Xml:
      QualityProfileXml(total, G);
      break;
    default:
      QualityProfileTextHtml(form, total, G);
      break;
  }
}

// ---- Estimation ----

namespace {

// The figures of the project's functions.
struct FunctionSums {
  // SumFunctions fills these by position, so a change of order here has to be made there too.
  int32_t count, loc, eloc, lloc, comments, params, returns, cyclo;
  // Both derived figures are computed on request and can't drift from the sums: 40 parameters, 30
  // returns and a cyclomatic 90 give an interface of 70 and a total of 160.
  int32_t Interface() const { return params + returns; }
  int32_t Total() const { return params + cyclo + returns; }
};

// Walks the function list once and adds up the figures of each record.
FunctionSums SumFunctions(const GlobalData* G) {
  // 64-bit accumulators, so that a large project does not overflow during the walk; the results
  // are narrowed at the end.
  int64_t loc = 0, eloc = 0, lloc = 0, comments = 0, params = 0, returns = 0, cyclo = 0;
  for (const LlistNode* n = G->run->function_list.head; n; n = n->next) {
    const auto* d = static_cast<const NodeData*>(n->data);
    // A node without data adds nothing to the sums, though it is still part of the function count,
    // which is taken from the list itself.
    if (!d) continue;
    loc += d->loc;
    eloc += d->eloc;
    lloc += d->lloc;
    comments += d->comments;
    params += static_cast<int32_t>(d->params);
    returns += d->returns;
    cyclo += d->cyclo;
  }
  // Positional: the values must follow the member order of FunctionSums.
  return {G->run->function_list.count, I32(loc),     I32(eloc),    I32(lloc),
          I32(comments),          I32(params),  I32(returns), I32(cyclo)};
}

// A ratio in single precision; 0 when the divisor is below 1.
float Ratio(int32_t size, int32_t divisor) {
  // 1000 lines over 30 functions give 33.33. A float holds whole numbers exactly only up to
  // 16777216, so a switch to double could change printed digits for very large sums.
  return divisor < 1 ? 0.0f : static_cast<float>(size) / static_cast<float>(divisor);
}

// One factor line: its divisor, text, and HTML texts for a divisor of 1 or
// more and below 1.
struct FactorLine {
  // A plain function pointer, so the table holds no state and the divisor is read from the sums at
  // print time.
  int32_t (*divisor)(const FunctionSums&);
  const char* text;
  const char* html;
  // Null where one HTML text serves both cases.
  const char* html_below_one;
};

// One size measure divided by several divisors; each section prints one such block.
struct FactorSection {
  const char* title;
  // Picks the numerator that all lines of the section share.
  int32_t (*size)(const FunctionSums&);
  // The print loop runs over all six and calls each divisor. A section with fewer entries would
  // leave null pointers behind, so fill all of them or change the size.
  FactorLine lines[6];
};

// Named functions and not lambdas, because the three sections use the same divisors and the totals
// table uses some of them again.
int32_t ByCount(const FunctionSums& s) { return s.count; }
int32_t ByParams(const FunctionSums& s) { return s.params; }
int32_t ByReturns(const FunctionSums& s) { return s.returns; }
int32_t ByInterface(const FunctionSums& s) { return s.Interface(); }
int32_t ByCyclo(const FunctionSums& s) { return s.cyclo; }
int32_t ByTotal(const FunctionSums& s) { return s.Total(); }

// Sections and lines print in table order. Each text is passed to fprintf with one double, so it
// must hold exactly one such conversion and end its own line.
const FactorSection kFactorSections[] = {
    {"LOC Estimation Factors",
     [](const FunctionSums& s) { return s.loc; },
     {{ByCount, "  Lines of Code, LOC, per Function ...........................: %10.2f\n",
       "  <b>Lines of Code, LOC, per Function</b> ...........................: %10.2f\n", nullptr},
      {ByParams, "  Lines of Code, LOC, per Function Input Parameter ...........: %10.2f\n",
       "  <b>Lines of Code, LOC, per Function Input Parameter</b> ...........: %10.2f\n", nullptr},
      {ByReturns, "  Lines of Code, LOC, per Function Return State ..............: %10.2f\n",
       "  <b>Lines of Code, LOC, per Function Return State</b> ..............: %10.2f\n", nullptr},
      {ByInterface, "  LOC per Function Interface Complexity (Parameters + Return) : %10.2f\n",
       "  <b>LOC per Function Interface Complexity (Parameters + Return)</b> : %10.2f\n", nullptr},
      {ByCyclo, "  LOC per Function Cyclomatic Complexity .....................: %10.2f\n",
       "  <b>LOC per Function Cyclomatic Complexity</b> .....................: %10.2f\n", nullptr},
      {ByTotal, "  LOC per Function Complexity (Cyclomatic+Interface Complex.) : %10.2f\n",
       "  <b>LOC per Function Complexity (Cyclomatic+Interface Complex.) </b>: %10.2f\n",
       nullptr}}},
    {"eLOC Estimation Factors",
     [](const FunctionSums& s) { return s.eloc; },
     {{ByCount, "  Effective Lines of Code, eLOC, per Function ................: %10.2f\n",
       "  <b>Effective Lines of Code, eLOC, per Function</b> ................: %10.2f\n", nullptr},
      {ByParams, "  Effective Lines of Code, eLOC, per Function Input Parameter : %10.2f\n",
       "  <b>Effective Lines of Code, eLOC, per Function Input Parameter</b> : %10.2f\n", nullptr},
      {ByReturns, "  Effective Lines of Code, eLOC, per Function Return State ...: %10.2f\n",
       "  <b>Effective Lines of Code, eLOC, per Function Return State</b> ...: %10.2f\n", nullptr},
      {ByInterface, "  eLOC per Function Interface Complexity (Parameters + Return): %10.2f\n",
       "  <b>eLOC per Function Interface Complexity (Parameters + Return)</b>: %10.2f\n", nullptr},
      {ByCyclo, "  eLOC per Function Cyclomatic Complexity ....................: %10.2f\n",
       "  <b>eLOC per Function Cyclomatic Complexity</b> ....................: %10.2f\n", nullptr},
      {ByTotal, "  eLOC per Function Complexity (Cyclomatic+Interface Complex.): %10.2f\n",
       "  <b>eLOC per Function Complexity (Cyclomatic+Interface Complex.)</b>: %10.2f\n",
       nullptr}}},
    {"lLOC Estimation Factors",
     [](const FunctionSums& s) { return s.lloc; },
     {{ByCount, "  Logical Lines of Code, lLOC, per Function ..................: %10.2f\n",
       "  <b>Logical Lines of Code, lLOC, per Function</b> ..................: %10.2f\n", nullptr},
      {ByParams, "  Logical Lines of Code, lLOC, per Function Input Parameter ..: %10.2f\n",
       "  <b>Logical Lines of Code, lLOC, per Function Input Parameter</b> ..: %10.2f\n", nullptr},
      {ByReturns, "  Logical Lines of Code, lLOC, per Function Return State .....: %10.2f\n",
       "  <b>Logical Lines of Code, lLOC, per Function Return State</b> .....: %10.2f\n",
       "  <b>Logical Lines of Code, lLOC, per Function Return State</b> ...: %10.2f\n"},
      {ByInterface, "  lLOC per Function Interface Complexity (Parameters + Return): %10.2f\n",
       "  <b>llOC per Function Interface Complexity (Parameters + Return)</b>: %10.2f\n",
       "  <b>lLOC per Function Interface Complexity (Parameters + Return)</b>: %10.2f\n"},
      {ByCyclo, "  lLOC per Function Cyclomatic Complexity ....................: %10.2f\n",
       "  <b>lLOC per Function Cyclomatic Complexity</b> ....................: %10.2f\n", nullptr},
      {ByTotal, "  lLOC per Function Complexity (Cyclomatic+Interface Complex.): %10.2f\n",
       "  <b>lLOC per Function Complexity (Cyclomatic+Interface Complex.)</b>: %10.2f\n",
       nullptr}}},
};

// A pair of totals on one line: "%s%10d" with the first label, then the second format.
struct TotalPair {
  // Only a label, printed through %s; the number format is added in the print loop.
  const char* text1;
  const char* html1;
  // A complete format with its own %10d and newline, unlike the first label, and it ends the
  // shared line.
  const char* text2;
  const char* html2;
  // The getters take the finished sums, so stored and derived figures can be mixed: the last pair
  // uses ByTotal, which is computed.
  int32_t (*first)(const FunctionSums&);
  int32_t (*second)(const FunctionSums&);
};

// Each row becomes one printed line with two figures, in this order.
const TotalPair kTotalPairs[] = {
    {"  Total Function LOC ....: ", "  <b>Total Function LOC</b> ....: ",
     "  Total Function eLOC ...: %10d\n", "  <b>Total Function eLOC</b> ...: %10d\n",
     [](const FunctionSums& s) { return s.loc; }, [](const FunctionSums& s) { return s.eloc; }},
    {"  Total Function lLOC ...: ", "  <b>Total Function lLOC</b> ...: ",
     "  Total Function Comments: %10d\n", "  <b>Total Function Comments</b>: %10d\n",
     [](const FunctionSums& s) { return s.lloc; },
     [](const FunctionSums& s) { return s.comments; }},
    {"  Total Func. Parameters : ", "  <b>Total Func. Parameters</b> : ",
     "  Total Function Returns : %10d\n", "  <b>Total Function Returns</b> : %10d\n", ByParams,
     ByReturns},
    {"  Total Cylco. Complexity: ", "  <b>Total Cylco. Complexity</b>: ",
     "  Total Function Complex.: %10d\n", "  <b>Total Function Complex.</b>: %10d\n", ByCyclo,
     ByTotal},
};

// The indent applies to text only. In HTML the title is placed by Center_HTML, which gets it both
// plain and marked up.
void SectionHeading(const char* title, const char* text_indent, bool html, const GlobalData* G) {
  if (html) {
    // Held in a named string so that the pointer passed to Center_HTML stays valid during the
    // call.
    const std::string marked = StrPrintf("<b><font color=\"%s\">%s</font></b>",
                                         HTML_esc(G->set->html_header_color, true).c_str(), title);
    Center_HTML(title, marked.c_str());
    fputs("\n", gTVKOUT);
  } else {
    fprintf(gTVKOUT, "%s%s\n\n", text_indent, title);
  }
}

}  // namespace

// Prints the totals of all functions and then the ratios built from them. Without any functions it
// returns before the heading, so no empty section appears. It knows two layouts, HTML and text,
// chosen by the HTML setting alone.
void ShowEstimation(GlobalData* G) {
  if (G->run->function_list.count <= 0) return;
  const bool html = G->set->html_flag != 0;
  // Everything below is printed from these sums, so the list is walked only once.
  const FunctionSums s = SumFunctions(G);
  FILE* out = gTVKOUT;
  fputs("\n", out);
  WriteRule('-');
  if (html) SectionTitleOpen(G);
  fputs("                          ~~ Estimation Analysis ~~\n", out);
  if (html) fputs("</font></b>", out);
  fputs("\n", out);
  SectionHeading("Functional Basis", "                              ", html, G);
  fprintf(out, "%s%10d\n", html ? "  <b>Total Function Count</b> ..: " : "  Total Function Count ..: ",
          s.count);
  // Two calls make up one line: the first writes a label and number without a newline, the second
  // adds its figure and ends the line.
  for (const TotalPair& p : kTotalPairs) {
    fprintf(out, "%s%10d", html ? p.html1 : p.text1, p.first(s));
    fprintf(out, html ? p.html2 : p.text2, p.second(s));
  }
  fputs("\n", out);
  // The blank line after the totals already sets off the first section, so only the later ones
  // write one before their heading.
  bool first = true;
  for (const FactorSection& sec : kFactorSections) {
    if (!first) fputs("\n", out);
    first = false;
    SectionHeading(sec.title, "                           ", html, G);
    // The numerator is the same for the whole section; only the divisor changes from line to line.
    const int32_t size = sec.size(s);
    for (const FactorLine& line : sec.lines) {
      const int32_t divisor = line.divisor(s);
      // The alternative HTML text is taken only if the line has one and the divisor is below 1.
      // With no return states at all, the lLOC line per return state uses it and shows 0.00.
      const char* fmt = !html ? line.text
                        : (line.html_below_one && divisor < 1) ? line.html_below_one
                                                               : line.html;
      // The ratio is rounded to single precision first and then widened for the format.
      fprintf(out, fmt, static_cast<double>(Ratio(size, divisor)));
    }
  }
}
