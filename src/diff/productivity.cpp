// Differential profile and productivity: the work time between the two
// baselines, the block that shows the two work files, the profile of the
// differential rows by state, the productivity estimate and the work time
// basis.
#include <cmath>
#include <cstring>
#include <tuple>

#include "core/core.h"
#include "diff/diff.h"

namespace {

// The rows of the profile, with the state each counts.
enum ProfileRow { kProfileNew = 0, kProfileRem, kProfileMod, kProfileEqu };
// One row of the profile table. The element name may be null, in which case the writer has to
// choose one before it prints.
struct ProfileKind {
  int state;
  const char* xml;       // element
  const char* xml_note;  // its note
};
// The order must follow ProfileRow: the position in this table is also the index into
// G->run->diff_profile and the value that RowHidden and RowColour switch on. The changed row has
// no element name because ProfileReport picks it by the kind of comparison.
const ProfileKind kProfileKinds[4] = {
    {kStateNew, "new", "Size metrics for new baseline files"},
    {kStateRem, "removed", "Size metrics for removed baseline files"},
    {kStateMod, nullptr, "Size metrics for changed baseline files"},
    {kStateEqu, "equal", "Size metrics for unchanged baseline files"},
};

// Searches the table for the state and returns its row number, or -1 for a state that has no row
// of its own. The caller must test for -1 before it indexes with the result.
int ProfileIndex(int state) {
  for (int k = 0; k < 4; k++) {
    if (kProfileKinds[k].state == state) return k;
  }
  return -1;
}

// Decides only whether a row is printed. WorkDiffProfile goes on adding files to a hidden row. The
// default branch stands for kProfileEqu, so a new row needs its own case here and in RowColour.
bool RowHidden(int k, const GlobalData* G) {
  switch (k) {
    case kProfileNew:
      return G->set->skip_new_flag;
    case kProfileRem:
      return G->set->skip_removed_flag;
    case kProfileMod:
      return G->set->skip_modified_flag;
    default:
      return G->set->skip_equal_flag;
  }
}

// The pointer refers to the text held in the settings, so it is good only until that setting
// changes. ProfileReport escapes it at once and does not keep it.
const char* RowColour(int k, const GlobalData* G) {
  switch (k) {
    case kProfileNew:
      return G->set->html_new_code_color.c_str();
    case kProfileRem:
      return G->set->html_removed_code_color.c_str();
    case kProfileMod:
      return G->set->html_modified_code_color.c_str();
    default:
      return G->set->html_equal_code_color.c_str();
  }
}

// The creation time as the C library's asctime text (with its line feed).
std::string AscTime(int64_t t) { return get_date(static_cast<time_t>(t)) + "\n"; }

// The values of one profile row (ReportProfileLine).
void ReportProfileLine(const WorkFigures& sums, float average, GlobalData* G) {
  const Form form = DiffForm(G);
  // The fields before kDfElocPct are whole-number figures reached through a member pointer, so the
  // order of DiffFieldId and of kDiffFields must agree. The percentage is no such figure and is
  // written after the loop, from the average passed in.
  for (int f = 0; f < kDfElocPct; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    const DiffField& d = kDiffFields[f];
    const int v = I32(sums.*d.figure);
    if (form == Form::Xml) {
      fprintf(gTVKOUT, "<%s>%d</%s>\n", d.xml_profile, v, d.xml_profile);
    } else {
      // The comma or blank leads each value because the row label has already been written without
      // a separator after it.
      fprintf(gTVKOUT, form == Form::Csv ? ",%7d" : " %7d", v);
    }
  }
  const double avg = static_cast<double>(average);
  if (form == Form::Xml) {
    if (DiffFieldOn(G, kDfElocPct)) {
      fprintf(gTVKOUT, "<eloc_percent_difference>%.2f</eloc_percent_difference>\n", avg);
    }
    // The file count has no field switch: it is written even when all the other columns are off,
    // and in the line forms it also ends the row.
    fprintf(gTVKOUT, "<files>%d</files>\n", I32(sums.files));
    return;
  }
  if (DiffFieldOn(G, kDfElocPct)) fprintf(gTVKOUT, form == Form::Csv ? ",%8.2f" : " %8.2f", avg);
  fprintf(gTVKOUT, form == Form::Csv ? ",%7d\n" : " %7d\n", I32(sums.files));
}

// Prints what WorkDiffProfile has gathered so far. The sums are read and not cleared, so calls
// made after this one would add to the same rows.
void ProfileReport(GlobalData* G) {
  float average[4];
  for (int k = 0; k < 4; k++) {
    const RunState::DiffProfileRow& r = G->run->diff_profile[k];
    // The row holds the sum of the files' percentages, so this is a plain mean that takes no
    // account of file size: two files at 10% and 30% give 20.00. A row without files gives 0 and
    // avoids a division by zero.
    average[k] = r.sums.files >= 1 ? r.eloc_pct / static_cast<float>(r.sums.files) : 0.0f;
  }
  // The flag changes the headings and the element of the changed row. The figures are printed the
  // same way in both cases.
  const bool code = G->set->code_diff_flag != 0;
  const char* basis = code ? "Code Line Differences" : "Code Size Differences";
  const Form form = DiffForm(G);
  auto label = [G](int k) { return DiffStateLabel(kProfileKinds[k].state, G); };
  switch (form) {
    case Form::Xml: {
      fprintf(gTVKOUT, "<total_differentials>\n<name>Source Metrics %s Differential</name>\n",
              code ? "Code" : "Size");
      // XML and HTML put the unchanged row before the changed one; text and CSV print the changed
      // row first. The order is set by these lists, not by the table.
      for (int k : {kProfileNew, kProfileRem, kProfileEqu, kProfileMod}) {
        if (RowHidden(k, G)) continue;
        const char* e = kProfileKinds[k].xml;
        const char* note = kProfileKinds[k].xml_note;
        // The table's element name is null for this row, so it must be replaced before the fprintf
        // below. The note is replaced only for a comparison by code; by size, the table's note
        // stands.
        if (k == kProfileMod) {
          e = code ? "differential_by_code" : "modified_by_size";
          if (code) note = "Differential code metrics for changed baseline files";
        }
        fprintf(gTVKOUT, "<%s>\n<note>%s</note>\n", e, note);
        ReportProfileLine(G->run->diff_profile[k].sums, average[k], G);
        fprintf(gTVKOUT, "</%s>\n", e);
      }
      fputs("</total_differentials>\n", gTVKOUT);
      return;
    }
    case Form::Html:
      fprintf(
          gTVKOUT,
          "  <b><font color=\"%s\">Source Metrics Differential Profile Based on %s</font></b>\n",
          HTML_esc(G->set->html_header_color, true).c_str(), basis);
      DiffDataHeader(G, kHeaderProfile);
      for (int k : {kProfileNew, kProfileRem, kProfileEqu, kProfileMod}) {
        if (RowHidden(k, G)) continue;
        // The colour is quoted: the page is XHTML.
        fprintf(gTVKOUT, "  <b><font color=\"%s\">%-4s</font></b>",
                HTML_esc(RowColour(k, G), true).c_str(), label(k));
        ReportProfileLine(G->run->diff_profile[k].sums, average[k], G);
      }
      return;
    default:
      fprintf(gTVKOUT, form == Form::Csv ? "%s%s\n" : "  %s%s\n",
              "Source Metrics Differential Profile Based on ", basis);
      DiffDataHeader(G, kHeaderProfile);
      for (int k : {kProfileNew, kProfileRem, kProfileMod, kProfileEqu}) {
        if (RowHidden(k, G)) continue;
        fprintf(gTVKOUT, form == Form::Csv ? "%s " : "  %-3s ", label(k));
        ReportProfileLine(G->run->diff_profile[k].sums, average[k], G);
      }
      return;
  }
}

// The values of one productivity row (DiffProfileLine): each differential
// total divided by the divisor.
void DiffProfileLine(GlobalData* G, double divisor) {
  // Writes the values only and leaves the line open in text, CSV and HTML, so that
  // ProductivityEstimate can add the row label and the line end.
  const Form form = DiffForm(G);
  for (int f = 0; f < kDfElocPct; f++) {
    if (!DiffFieldOn(G, static_cast<DiffFieldId>(f))) continue;
    const DiffField& d = kDiffFields[f];
    // The total becomes a double before the division, and %7.0f then rounds it to a whole number:
    // 1200 lines over 40 man hours give 30. ProductivityEstimate gets here only with at least 1
    // man hour.
    const double v = static_cast<double>(G->run->diff_totals.*d.figure) / divisor;
    switch (form) {
      case Form::Xml:
        fprintf(gTVKOUT, "<%s>%7.0f</%s>\n", d.xml_productivity, v, d.xml_productivity);
        break;
      case Form::Csv:
        fprintf(gTVKOUT, ",%7.0f", v);
        break;
      default:
        fprintf(gTVKOUT, " %7.0f", v);
        break;
    }
  }
}

}  // namespace

// Splits the time between the two creation times into days, hours, minutes and seconds, then
// derives the working figures from the undivided delta. With 100000 seconds the split is 1 day, 3
// hours, 46 minutes and 40 seconds.
WorkTime ComputeWorkTime(int64_t older, int64_t newer, const GlobalData* G) {
  WorkTime w{};
  // Both times are converted before the subtraction, so two far apart values cannot overflow a
  // 64-bit integer.
  const double delta = static_cast<double>(newer) - static_cast<double>(older);
  if (!std::isfinite(delta)) return w;
  w.delta = delta;
  // The casts cut toward zero. When the newer time lies before the older one, each part therefore
  // comes out negative or zero.
  w.days = static_cast<int64_t>(delta / 86400.0);
  double rest = delta - static_cast<double>(w.days) * 86400.0;
  w.hours = static_cast<int>(rest / 3600.0);
  rest -= w.hours * 3600.0;
  w.minutes = static_cast<int>(rest / 60.0);
  w.seconds = static_cast<int>(rest - w.minutes * 60.0);
  w.calendar_days = delta / 86400.0;
  // Scales the elapsed days by the share of the week that is worked. The 7.0 keeps the division
  // from being an integer one, which would give 0 for 5 days. With 5 days per week and 3600
  // seconds per hour, 604800 seconds give 5 work days. calendar_days uses a fixed 86400, so the
  // two share a day length only at 3600.
  w.work_days = (G->set->work_days_per_week / 7.0) * delta /
                (static_cast<double>(G->set->work_seconds_per_hour) * 24.0);
  // The other man figures all derive from this one. Continuing with 5 work days, 8 hours per shift
  // and 1 shift give 40 man hours, which at 8 hours per man day are 5 man days. Nothing is rounded
  // before printing.
  w.man_hours = w.work_days * G->set->work_hours_per_shift * G->set->work_shifts_per_day;
  w.man_days = w.man_hours / G->set->work_hours_per_man_day;
  w.man_weeks = w.man_hours / G->set->work_hours_per_man_week;
  w.man_months = w.man_hours / G->set->work_hours_per_man_month;
  w.man_years = w.man_hours / G->set->work_hours_per_man_year;
  return w;
}

// The days are not padded and the other parts take two digits, so 100000 seconds read 1:03:46:40.
std::string WorkTimeDhms(const WorkTime& w) {
  return StrPrintf("%lld:%02d:%02d:%02d", static_cast<long long>(w.days), w.hours, w.minutes,
                   w.seconds);
}

// Expects the figures from ComputeWorkTime for the same two times. XML writes the complete work
// time and returns early; the other forms add the work time table only when work_productivity_flag
// is set.
void WorkFileBlock(const char* older, int64_t older_created, const char* newer,
                   int64_t newer_created, const WorkTime& w, GlobalData* G) {
  const Form form = DiffForm(G);
  const std::string dhms = WorkTimeDhms(w);
  if (form == Form::Xml) {
    for (const auto& [tag, path, created] : {std::tuple{"older_work_file", older, older_created},
                                             std::tuple{"newer_work_file", newer, newer_created}}) {
      fprintf(gTVKOUT, "<%s>\n<name>%s</name>\n<date>%s</date>\n</%s>\n", tag,
              xml_encode(path, std::string::npos).c_str(),
              get_date(static_cast<time_t>(created)).c_str(), tag);
    }
    // Leaves work_time and work_time_differential open, since the figures and their basis elements
    // nest inside them. Both are closed just before the return.
    fprintf(gTVKOUT,
            "<work_time_differential>\n<delta_seconds>%.0f</delta_seconds>\n<days>%lld</days>\n"
            "<hours>%d</hours>\n<minutes>%d</minutes>\n<seconds>%d</seconds>\n<dhms>%s</dhms>\n"
            "<work_time>\n<calendar_days>%.2f</calendar_days>\n",
            w.delta, static_cast<long long>(w.days), w.hours, w.minutes, w.seconds, dhms.c_str(),
            w.calendar_days);
    auto basis = [](int value, const char* note) {
      fprintf(gTVKOUT, "<basis>\n<value>%d</value>\n<note>%s</note>\n</basis>\n", value, note);
    };
    fprintf(gTVKOUT, "<work_days>\n<value>%.2f</value>\n", w.work_days);
    basis(G->set->work_days_per_week, "Work Days Per Week");
    fprintf(gTVKOUT, "</work_days>\n<man_hours>\n<value>%.2f</value>\n", w.man_hours);
    basis(G->set->work_hours_per_shift, "Hours per shift");
    basis(G->set->work_shifts_per_day, "Shifts per day");
    fputs("</man_hours>\n", gTVKOUT);
    const struct {
      const char* tag;
      double value;
      int basis;
      const char* note;
    } per[] = {{"man_days", w.man_days, G->set->work_hours_per_man_day, "Hours per man day"},
               {"man_weeks", w.man_weeks, G->set->work_hours_per_man_week, "Hours per man week"},
               {"man_months", w.man_months, G->set->work_hours_per_man_month, "Hours per man month"},
               {"man_years", w.man_years, G->set->work_hours_per_man_year, "Hours per man years"}};
    for (const auto& p : per) {
      fprintf(gTVKOUT, "<%s>\n<value>%.2f</value>\n", p.tag, p.value);
      basis(p.basis, p.note);
      fprintf(gTVKOUT, "</%s>\n", p.tag);
    }
    fputs("</work_time>\n</work_time_differential>\n", gTVKOUT);
    return;
  }

  if (form == Form::Csv) {
    // AscTime brings its own line feed and the format adds another, so an empty line follows each
    // date. The label and the path go through CsvField together and form one field.
    fprintf(gTVKOUT, "%s\nCreation Date %s\n", CsvField(std::string("Older Work File ") + older).c_str(),
            AscTime(older_created).c_str());
    fprintf(gTVKOUT, "%s\nCreation Date %s\n", CsvField(std::string("Newer Work File ") + newer).c_str(),
            AscTime(newer_created).c_str());
    fprintf(
        gTVKOUT,
        "Work Time Differential Between Files\nTime Delta %12.0f Seconds or %s Days:Hrs:Min:Sec\n",
        w.delta, dhms.c_str());
  } else if (form == Form::Html) {
    // Opens a bold and a font element and closes neither: the line printed next must close the
    // font after its label and the bold at its end.
    auto open = [](const std::string& colour) {
      fprintf(gTVKOUT, "<b><font color=\"%s\">", HTML_esc(colour, true).c_str());
    };
    open(G->set->html_old_file_color);
    fprintf(gTVKOUT, "  Older Work File</font>: %s</b>\n", HTML_esc(older).c_str());
    open(G->set->html_date_color);
    fprintf(gTVKOUT, "  Creation Date</font>  : %s</b>\n", AscTime(older_created).c_str());
    open(G->set->html_new_file_color);
    fprintf(gTVKOUT, "  Newer Work File</font>: %s</b>\n", HTML_esc(newer).c_str());
    open(G->set->html_date_color);
    fprintf(gTVKOUT, "  Creation Date</font>  : %s</b>\n", AscTime(newer_created).c_str());
    open(G->set->html_total_color);
    fputs("  Work Time Differential Between Files:</font></b>\n", gTVKOUT);
    fprintf(gTVKOUT, "  <b>Time Delta:</b> %12.0f Seconds\n                %s Days:Hrs:Min:Sec\n",
            w.delta, dhms.c_str());
  } else {
    fprintf(gTVKOUT, "  Older Work File: %s\n  Creation Date  : %s\n", older,
            AscTime(older_created).c_str());
    fprintf(gTVKOUT, "  Newer Work File: %s\n  Creation Date  : %s\n", newer,
            AscTime(newer_created).c_str());
    fprintf(gTVKOUT,
            "  Work Time Differential Between Files:\n"
            "  Time Delta: %12.0f Seconds\n                %s Days:Hrs:Min:Sec\n",
            w.delta, dhms.c_str());
  }
  if (G->set->work_productivity_flag) {
    const bool csv = form == Form::Csv;
    // Each line: the figure, then its text (CSV: after a comma).
    const char* hours = csv                  ? "Man Hours @ %d Hrs per Shift,%d,Shifts per Day\n"
                        : form == Form::Html ? "Man Hours @ %d Hrs per Shift x %d Shifts per Day\n"
                                             : "Man Hours @ %d Hrs per Shift %d Shifts per Day\n";
    // Pairs each figure with a printf format and its arguments. A text must hold no more than two
    // %d, and b is 0 where it has only one.
    const struct {
      double value;
      const char* text;
      int a, b;
    } lines[] = {
        {w.work_days, "Work Days @ %d work days per week\n", G->set->work_days_per_week, 0},
        {w.man_hours, hours, G->set->work_hours_per_shift, G->set->work_shifts_per_day},
        {w.man_days, "Man Days  @ %d Hrs per Man Day\n", G->set->work_hours_per_man_day, 0},
        {w.man_weeks, "Man Weeks @ %d Hrs per Man Week\n", G->set->work_hours_per_man_week, 0},
        {w.man_months, "Man Month @ %d Hrs per Man Month\n", G->set->work_hours_per_man_month, 0},
        {w.man_years, "Man Years @ %d Hrs per Man Year\n", G->set->work_hours_per_man_year, 0},
    };
    // Except in CSV, the heading has no line feed, so the calendar days continue on its line. The
    // 14 blanks before the later figures match the heading's width plus one blank, which keeps the
    // column aligned.
    fputs(csv                  ? "\nWork Time\n"
          : form == Form::Html ? "\n  <b>Work Time</b>: "
                               : "\n  Work Time: ",
          gTVKOUT);
    fprintf(gTVKOUT, csv ? "%12.2f,Calendar Days\n" : " %12.2f Calendar Days\n", w.calendar_days);
    for (const auto& l : lines) {
      fprintf(gTVKOUT, csv ? "%12.2f," : "              %12.2f ", l.value);
      // Texts with a single %d leave the second argument over; printf ignores surplus arguments.
      fprintf(gTVKOUT, l.text, l.a, l.b);
    }
  }
  fputs("\n", gTVKOUT);
}

// Has two uses: with the mark 't' it prints the profile and ignores the figures, otherwise it adds
// one file to the row of its state. The files must all be added before the 't' call, or they are
// absent from the print.
void WorkDiffProfile(float eloc_pct, int state, int32_t loc, int32_t eloc, int32_t lloc,
                     int32_t comments, int32_t blanks, int32_t cyclo, int32_t notices,
                     int32_t inter, int32_t total, int32_t functions, int32_t lines, char mark,
                     GlobalData* G) {
  if (mark == 't') {
    ProfileReport(G);
    return;
  }
  const int k = ProfileIndex(state);
  // A state outside the four rows is dropped without a message and counts in no row.
  if (k < 0) return;
  // Cleared first, so that a figure not set below adds nothing. The file count of 1 makes the
  // row's sum the divisor of its average.
  WorkFigures f{};
  f.files = 1;
  f.loc = loc;
  f.eloc = eloc;
  f.lloc = lloc;
  f.comments = comments;
  f.blanks = blanks;
  f.lines = lines;
  f.cyclo = cyclo;
  f.notices = notices;
  f.inter = inter;
  f.total = total;
  f.functions = functions;
  AddFigures(G->run->diff_profile[k].sums, f);
  // Only summed here; ProfileReport divides by the number of files.
  G->run->diff_profile[k].eloc_pct += eloc_pct;
}

// Divides the differential totals by the man figures of ComputeWorkTime, one row per unit of time.
void ProductivityEstimate(const WorkTime& w, GlobalData* G) {
  const Form form = DiffForm(G);
  // Keeps out zero and negative work times as well as very short ones. With 5 days per week, 3600
  // seconds per hour and one 8 hour shift, 1 man hour is reached after 15120 seconds between the
  // baselines.
  if (w.man_hours < 1.0) {
    if (!G->set->work_productivity_flag) return;
    switch (form) {
      // XML gets no message, so here the productivity_estimate element is simply absent.
      case Form::Xml:
        break;
      case Form::Csv:
        fputs("\nProductivity Estimate cannot be calculated on Man Hours < 1.0\n", gTVKOUT);
        break;
      case Form::Html:
        fprintf(
            gTVKOUT,
            "\n  <b><font color=\"%s\">Productivity Estimate</font> cannot be calculated on Man "
            "Hours &lt; 1.0</b>\n",
            HTML_esc(G->set->html_header_color, true).c_str());
        break;
      case Form::Text:
        fputs("\n  Productivity Estimate cannot be calculated on Man Hours < 1.0\n", gTVKOUT);
        break;
    }
    return;
  }
  if (form == Form::Xml) {
    fputs("<productivity_estimate>\n", gTVKOUT);
    // XML ends at the man month; the row per man year exists only in the other forms. This block
    // also comes before the test of work_productivity_flag, so the flag does not affect it.
    const struct {
      const char* tag;
      double divisor;
    } rows[] = {{"totals_man_hour", w.man_hours},
                {"totals_man_days", w.man_days},
                {"totals_man_week", w.man_weeks},
                {"totals_man_month", w.man_months}};
    for (const auto& r : rows) {
      fprintf(gTVKOUT, "<%s>\n", r.tag);
      DiffProfileLine(G, r.divisor);
      fprintf(gTVKOUT, "</%s>\n", r.tag);
    }
    fputs("</productivity_estimate>\n", gTVKOUT);
    return;
  }
  if (!G->set->work_productivity_flag) return;
  // The rows all carry the label of the totals, because each divides the same diff_totals; the
  // unit of time stands at the end of the line.
  const char* total = pstate[kStateTot];
  switch (form) {
    case Form::Csv:
      fputs("\nProductivity Estimate\n", gTVKOUT);
      break;
    case Form::Html:
      fprintf(gTVKOUT, "\n  <b><font color=\"%s\">Productivity Estimate</font></b>\n",
              HTML_esc(G->set->html_header_color, true).c_str());
      break;
    default:
      fputs("\n  Productivity Estimate\n", gTVKOUT);
      break;
  }
  DiffDataHeader(G, kHeaderProductivity);
  const struct {
    const char* label;
    double divisor;
  } rows[] = {{"Per Man Hour", w.man_hours},
              {"Per Man Day", w.man_days},
              {"Per Man Week", w.man_weeks},
              {"Per Man Month", w.man_months},
              {"Per Man Year", w.man_years}};
  for (const auto& r : rows) {
    switch (form) {
      case Form::Csv:
        fputs(total, gTVKOUT);
        break;
      case Form::Html:
        fprintf(gTVKOUT, "<b><font color=\"%s\">  %s </font></b>",
                HTML_esc(G->set->html_total_color, true).c_str(), total);
        break;
      default:
        fprintf(gTVKOUT, "  %s ", total);
        break;
    }
    DiffProfileLine(G, r.divisor);
    fprintf(gTVKOUT, form == Form::Csv ? ",%s\n" : "    %s\n", r.label);
  }
}

// Prints the rules of ComputeWorkTime with the settings they use. HTML alone has its own markup;
// the other forms get the plain text.
void WorkTimeBasis(GlobalData* G) {
  const bool html = DiffForm(G) == Form::Html;
  if (html) {
    fprintf(gTVKOUT, "  <b><font color=\"%s\">Work Time Basis</font></b>\n",
            HTML_esc(G->set->html_header_color, true).c_str());
  } else {
    fputs("  Work Time Basis\n", gTVKOUT);
  }
  fprintf(gTVKOUT, "  %s\n", kDiffRule);
  // These texts are not tied to the code, so a change to the arithmetic in ComputeWorkTime must be
  // repeated here. The second string carries the padding and the line feed, which leaves only the
  // name in bold.
  const char* const formulas[][2] = {
      {"Calendar Days", "           = Delta Time (s) / Seconds per Day\n"},
      {"Work Days", "               = Calendar Days * (Work Days per Week / 7 Days per Week)\n"},
      {"Man Hours", "               = Work Days * Work Hours per Shift * Shifts per Day\n"},
      {"Man Days", "                = Man Hours / Hours per Man Day\n"},
      {"Man Weeks", "               = Man Hours / Hours per Man Week\n"},
      {"Man Months", "              = Man Hours / Hours per Man Month\n"},
      {"Man Years", "               = Man Hours / Hours per Man Years\n"},
  };
  for (const auto& f : formulas) fprintf(gTVKOUT, html ? "  <b>%s</b>%s" : "  %s%s", f[0], f[1]);
  // The pad fills each name to 24 characters so that the colons line up, and stays outside the
  // bold element. A longer name would need all the pads widened.
  const struct {
    const char* name;
    const char* pad;
    int value;
  } settings[] = {
      {"Work Seconds per Hour", "   ", G->set->work_seconds_per_hour},
      {"Work Hours per Shift", "    ", G->set->work_hours_per_shift},
      {"Work Shifts per Day", "     ", G->set->work_shifts_per_day},
      {"Work Days per Week", "      ", G->set->work_days_per_week},
      {"Work Hours per Man Day", "  ", G->set->work_hours_per_man_day},
      {"Work Hours per Man Week", " ", G->set->work_hours_per_man_week},
      {"Work Hours per Man Month", "", G->set->work_hours_per_man_month},
      {"Work Hours per Man Year", " ", G->set->work_hours_per_man_year},
  };
  for (const auto& s : settings) {
    fprintf(gTVKOUT, html ? "  <b>%s</b>%s: %d\n" : "  %s%s: %d\n", s.name, s.pad, s.value);
  }
}
