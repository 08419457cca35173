// Language profile and summary, quality profile and estimation.
#include "core/core.h"
#include "report/report.h"

namespace {

// A language group of lang_totals with its labels in every report.
struct LanguageRow {
  const char* profile;       // profile row label
  const char* csv;           // CSV summary label
  const char* xml;           // XML summary label
  const char* text_heading;  // text summary heading
  const char* html_heading;  // HTML summary heading
  int GlobalData::*files;    // file count of the group
};

// Indexed by LanguageGroup: headers, C, C++, Java, C#, other.
const LanguageRow kLanguageRows[kLanguageGroups] = {
    {"*.h*", " ,Header Include Files *.h*", "Header Files *.h*", "\n  Header Include Files *.h*\n",
     "\n  <b>Header Include Files <i>*.h*</i></b>\n", &GlobalData::c_header_file_count},
    {"*.c", " ,C Source Files *.c", "C Files *.c", "\n  C Source Files *.c\n",
     "\n  <b>C Source Files <i>*.c</i></b>\n", &GlobalData::c_file_count},
    {"*.c*", " ,C++ Source Files *.c*", "C++ Files *.cp*", "\n  C++ Source Files *.c*\n",
     "\n  <b>C++ Source Files <i>*.c*</i></b>\n", &GlobalData::cpp_file_count},
    {"*.java", " ,Java Source File *.java", "Java Files *.jav*", "\n  Java Source File *.jav*\n",
     "\n  <b>Java Source File <i>*.jav*</i></b>\n", &GlobalData::java_file_count},
    {"*.cs", " ,C# Source File *.cs", "C Sharp Files *.cs", "\n  C# Source File *.cs\n",
     "\n  <b>C# Source File <i>*.cs</i></b>\n", &GlobalData::csharp_file_count},
    {"Other", " ,Other Source Files", "Other Files", "\n  Other Source Files\n",
     "\n  <b>Other Source Files</b>\n", &GlobalData::other_file_count},
};

// The profile, the CSV and the XML summary list C# before Java; the text and
// HTML summary the other way round.
const int kProfileOrder[kLanguageGroups] = {kGroupHeader, kGroupC,    kGroupCpp,
                                            kGroupCSharp, kGroupJava, kGroupOther};
const int kSummaryOrder[kLanguageGroups] = {kGroupHeader, kGroupC,      kGroupCpp,
                                            kGroupJava,   kGroupCSharp, kGroupOther};

// The six counts of a group (LOC, eLOC, lLOC, comments, blanks, lines).
struct Counts {
  int32_t v[6];
};

Counts GroupCounts(const GlobalData* G, int group) {
  Counts c;
  for (int k = 0; k < 6; k++) c.v[k] = I32(G->lang_totals[group][k]);
  return c;
}

Counts ProjectCounts(const GlobalData* G) {
  return {{I32(G->loc_count), I32(G->loc_count - G->brace_lines - G->paren_lines),
           I32(G->statement_count - G->for_count), I32(G->comment_count), I32(G->blank_count),
           G->line_no}};
}

// A group has lines when LOC, eLOC, lLOC, comments or lines is 1 or more.
bool HasLines(const Counts& c) {
  return c.v[kColLoc] >= 1 || c.v[kColEloc] >= 1 || c.v[kColLloc] >= 1 || c.v[kColComments] >= 1 ||
         c.v[kColLines] >= 1;
}

bool AnyCount(const Counts& c) {
  for (int32_t x : c.v) {
    if (x != 0) return true;
  }
  return false;
}

double GroupFP(int32_t count, int divisor) {
  return divisor <= 0 ? 0.0 : static_cast<double>(count) / divisor;
}

void SummaryCsv(GlobalData* G) {
  FILE* out = gTVKOUT;
  const bool fp = G->function_points_flag != 0;
  fputs("\nLanguages\n", out);
  fputs(fp ? ", , , , LOC/FP,eLOC/FP,lLOC/FP,Comments,Blanks,Lines\n"
           : ", , , , LOC,eLOC,lLOC,Comments,Blanks,Lines\n",
        out);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    fputs(kLanguageRows[group].csv, out);
    const int* d = G->fp_per_loc[group];
    if (fp) {
      fprintf(out, ", , , %d/%-10.1f,%d/%-10.1f,%d/%-10.1f,%d,%d,%d\n", c.v[0],
              GroupFP(c.v[0], d[0]), c.v[1], GroupFP(c.v[1], d[1]), c.v[2], GroupFP(c.v[2], d[2]),
              c.v[3], c.v[4], c.v[5]);
    } else {
      fprintf(out, group == kGroupHeader ? ", , , %d,%d,%d,%d,%d,%d\n" : ", , ,%d,%d,%d,%d,%d,%d\n",
              c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
    }
  }
  const Counts t = ProjectCounts(G);
  fputs(" ,Total All Languages", out);
  if (fp) {
    fprintf(out, ", , ,%d/%-10.1f,%d/%-10.1f,%d/%-10.1f,%d,%d,%d\n", t.v[0], G->fp_loc, t.v[1],
            G->fp_eloc, t.v[2], G->fp_lloc, t.v[3], t.v[4], t.v[5]);
  } else {
    fprintf(out, ", , ,%d,%d,%d,%d,%d,%d\n", t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5]);
  }
}

void SummaryXml(GlobalData* G) {
  fputs("<report>\n<name>Language Metrics</name>\n", gTVKOUT);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    const int* d = G->fp_per_loc[group];
    EmitXMLLanguageMetrics(kLanguageRows[group].xml, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5],
                           d[0], d[1], d[2], 0);
  }
  const Counts t = ProjectCounts(G);
  EmitXMLLanguageMetrics("Total All Languages", t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5], 0,
                         0, 0, 1);
  fputs("</report>\n", gTVKOUT);
}

void SummaryTextHtml(Form form, GlobalData* G) {
  const bool html = form == Form::Html;
  fputs("\n", gTVKOUT);
  WriteRule('-');
  if (html) SectionTitleOpen(G);
  Center("~~ Language Summary ~~");
  if (html) fputs("</font></b>", gTVKOUT);
  for (int group : kSummaryOrder) {
    const Counts c = GroupCounts(G, group);
    if (!HasLines(c)) continue;
    const LanguageRow& row = kLanguageRows[group];
    fputs(html ? row.html_heading : row.text_heading, gTVKOUT);
    LOCLine(c.v[0], c.v[1], c.v[2], c.v[3], c.v[5], G);
    LOCFileAvg(c.v[0], c.v[1], c.v[2], c.v[3], c.v[5], G->*row.files, G);
    if (G->function_points_flag) {
      const int* d = G->fp_per_loc[group];
      FPLine(G, GroupFP(c.v[0], d[0]), GroupFP(c.v[1], d[1]), GroupFP(c.v[2], d[2]));
    }
  }
}

}  // namespace

void LangProfileHeader(GlobalData* G) {
  const Form form = PickForm(G, "CXHT");
  switch (form) {
    case Form::Csv:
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

void LangProfileLine(const char* label, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                     int32_t blanks, int32_t lines, int32_t total_loc, int32_t total_eloc,
                     int32_t total_lloc, int32_t total_comments, int32_t total_blanks,
                     int32_t total_lines, GlobalData* G) {
  auto pct = [](int32_t part, int32_t whole) {
    return whole < 1 ? 0.0 : static_cast<double>(part) / whole * 100.0;
  };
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

void EmitXMLLanguageMetrics(const char* label, int32_t loc, int32_t eloc, int32_t lloc,
                            int32_t comments, int32_t blanks, int32_t lines, int divisor_loc,
                            int divisor_eloc, int divisor_lloc, int total_row) {
  // Running sums of the language rows written so far in the run.
  static double Tfp_loc = 0.0, Tfp_eloc = 0.0, Tfp_lloc = 0.0;
  double fp_loc = Tfp_loc, fp_eloc = Tfp_eloc, fp_lloc = Tfp_lloc;
  if (!total_row) {
    fp_loc = GroupFP(loc, divisor_loc);
    fp_eloc = GroupFP(eloc, divisor_eloc);
    fp_lloc = GroupFP(lloc, divisor_lloc);
    Tfp_loc += fp_loc;
    Tfp_eloc += fp_eloc;
    Tfp_lloc += fp_lloc;
  }
  fprintf(gTVKOUT,
          "<language>\n<extension>%s</extension>\n<loc>%d</loc>\n<eloc>%d</eloc>\n"
          "<lloc>%d</lloc>\n<comments>%d</comments>\n<blanks>%d</blanks>\n<lines>%d</lines>\n"
          "<function_points_loc>%.1f</function_points_loc>\n"
          "<function_points_eloc>%.1f</function_points_eloc>\n"
          "<function_points_lloc>%.1f</function_points_lloc>\n</language>\n",
          label, loc, eloc, lloc, comments, blanks, lines, fp_loc, fp_eloc, fp_lloc);
}

void ShowLanguageProfile(GlobalData* G) {
  LangProfileHeader(G);
  const Counts t = ProjectCounts(G);
  for (int group : kProfileOrder) {
    const Counts c = GroupCounts(G, group);
    if (!AnyCount(c)) continue;
    LangProfileLine(kLanguageRows[group].profile, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5],
                    t.v[0], t.v[1], t.v[2], t.v[3], t.v[4], t.v[5], G);
  }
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
    default:
      SummaryTextHtml(form, G);
      break;
  }
}

void ShowQualityProfile(GlobalData* G) { (void)G; }

void ShowEstimation(GlobalData* G) { (void)G; }
