// Process timer, the benchmark report and the pause helper.
#include <sys/times.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/core.h"

namespace {

double Seconds(int64_t ticks, int64_t per_second) {
  return static_cast<double>(ticks) / static_cast<double>(per_second);
}

void StartTimer(TimerData* t) {
  long rate = sysconf(_SC_CLK_TCK);
  // sysconf gives -1 when it cannot tell the rate; the fallback keeps the divisor in Seconds
  // positive.
  t->ticks = rate > 0 ? rate : 100;
  t->end = 0;
  t->user = t->system = t->elapsed = t->wait = 0.0;
  // One call yields both the clock and the CPU times, so elapsed and CPU figures count from the
  // same moment.
  t->start = static_cast<int64_t>(times(&t->tms_start));
}

// Leaves the start values alone, so a second stop measures again from the same start.
void StopTimer(TimerData* t) {
  if (t->ticks <= 0) t->ticks = 100;  // never started
  t->end = static_cast<int64_t>(times(&t->tms_end));
  t->elapsed = Seconds(t->end - t->start, t->ticks);
  // A run shorter than one tick would give 0; the floor keeps the divisions by elapsed in
  // Benchmark finite.
  if (t->elapsed < 0.001) t->elapsed = 0.001;
  t->user = Seconds(static_cast<int64_t>(t->tms_end.tms_utime) -
                        static_cast<int64_t>(t->tms_start.tms_utime),
                    t->ticks);
  t->system = Seconds(static_cast<int64_t>(t->tms_end.tms_stime) -
                          static_cast<int64_t>(t->tms_start.tms_stime),
                      t->ticks);
  // Whatever the process did not spend on the CPU counts as waiting: 2.00 elapsed with 1.20 user
  // and 0.30 system leaves 0.50.
  t->wait = t->elapsed - (t->user + t->system);
  // CPU time can exceed elapsed time, through tick rounding or several threads running at once.
  if (t->wait < 0.0) t->wait = 0.0;
}

// Prints the figures the last StopTimer stored and measures nothing itself. Elapsed time appears
// twice, in seconds and as the text from dhms.
void ReportTimer(const TimerData* t, GlobalData* G) {
  const std::string dhms_text = dhms(t->elapsed);
  // Points into dhms_text, which therefore has to live until the last print.
  const char* d = dhms_text.c_str();
  const Form form = PickForm(G, "HXCT");
  switch (form) {
    case Form::Xml:
      fputs("<benchmark_timer>\n", gTVKOUT);
      fprintf(gTVKOUT,
              "<User_CPU_Time>\n<value>%12.3f</value>\n<units>seconds</units>\n</User_CPU_Time>\n"
              "<System_CPU_Time>\n<value>%12.3f</value>\n<units>seconds</units>\n"
              "</System_CPU_Time>\n"
              "<Wait_Time>\n<value>%12.3f</value>\n<units>seconds</units>\n</Wait_Time>\n"
              "<Elapsed_Time>\n<value>%12.3f</value>\n<units>seconds</units>\n"
              "<value>%12s</value>\n<units>Day:Hr:Min:Sec</units>\n</Elapsed_Time>\n",
              t->user, t->system, t->wait, t->elapsed, d);
      fputs("</benchmark_timer>\n", gTVKOUT);
      break;
    case Form::Csv:
      // The last row leaves its first column empty because it repeats the elapsed time in another
      // unit.
      fprintf(gTVKOUT,
              "Process Timer\nUser CPU Time,%12.3f Sec\nSystem CPU Time,%12.3f Sec\n"
              "Wait Time,%12.3f Sec\nElapsed Time,%12.3f Sec\n,%12s,Day:Hr:Min:Sec\n",
              t->user, t->system, t->wait, t->elapsed, d);
      break;
    default: {
      // Text and HTML differ only in the bold labels.
      const bool html = form == Form::Html;
      auto label = [html](const char* text) {
        return html ? std::string("<b>") + text + "</b>" : std::string(text);
      };
      // The strings made by label are temporaries that last until this call ends, so their c_str
      // pointers are valid while it prints.
      fprintf(gTVKOUT,
              "  %s\n  -------------------------------\n"
              "  %s  : %12.3f Sec\n  %s: %12.3f Sec\n"
              "  %s      : %12.3f Sec\n  -------------------------------\n"
              "  %s   : %12.3f Sec\n                 : %12s Day:Hr:Min:Sec\n",
              label("Process Timer").c_str(), label("User CPU Time").c_str(), t->user,
              label("System CPU Time").c_str(), t->system, label("Wait Time").c_str(), t->wait,
              label("Elapsed Time").c_str(), t->elapsed, d);
      break;
    }
  }
}

}  // namespace

// Mode 0 starts, 2 reports and any other value stops; Benchmark passes 1 for that. A report shows
// current figures only after a stop.
void Timer(TimerData* t, int mode, GlobalData* G) {
  if (!t) return;
  if (mode == 0) {
    StartTimer(t);
  } else if (mode == 2) {
    ReportTimer(t, G);
  } else {
    StopTimer(t);
  }
}

void Benchmark(TimerData* t, GlobalData* G) {
  if (!G->set->benchmark_flag || !t) return;
  // Stops the clock before anything is printed, so the time spent writing this report is not part
  // of the result.
  Timer(t, 1, G);
  WriteRule('_');
  const char* title = "~~ Performance Benchmark ~~";
  // Only HTML and text get a title; CSV and XML output goes straight on to the figures.
  switch (PickForm(G, "HXCT")) {
    case Form::Html:
      fprintf(gTVKOUT, "<b><font color=\"%s\">", G->set->html_header_color.c_str());
      Center(title);
      fputs("</font></b>", gTVKOUT);
      break;
    case Form::Text:
      Center(title);
      break;
    default:
      break;
  }
  // The explanation is prose for a reader and would break up the rows or elements of CSV and XML.
  if (!G->set->csv_flag && !G->set->xml_flag) {
    fputs("\n  A process benchmark has been determined for this metrics analysis.\n"
          "  The elapsed time for processing is effected by the I/O response of\n"
          "  standard out or the redirection device.  The fastest TVK benchmarks\n"
          "  result from redirecting the output to a file on a local file system.\n"
          "  The benchmark is intended for comparative purposes and is not designed\n"
          "  to yield a definitive result.\n\n",
          gTVKOUT);
  }
  // Prints the figures stored by the stop above; the elapsed time used for the rates below is the
  // same one.
  Timer(t, 2, G);
  // Without counted lines there is no rate to show, and the section is left out.
  if (G->run->line_total > 0) {
    // Divides in double and narrows only the quotient: 50000 lines in 2.5 seconds give 20000. The
    // stop above has made elapsed at least 0.001.
    const float lines = static_cast<float>(static_cast<double>(G->run->line_total) / t->elapsed);
    const float chars = static_cast<float>(static_cast<double>(G->run->char_total) / t->elapsed);
    switch (PickForm(G, "XCT")) {
      case Form::Xml:
        fprintf(gTVKOUT,
                "<Performance_Benchmark>\n"
                "<Physcial_Lines_Processed_per_Second>%.0f</Physcial_Lines_Processed_per_Second>\n"
                "<Characters_Processed_per_Second>%.0f</Characters_Processed_per_Second>\n"
                "</Performance_Benchmark>\n",
                lines, chars);
        break;
      case Form::Csv:
        fprintf(gTVKOUT,
                "\nPerformance Benchmark\nPhysical Lines Processed/s,%.0f\n"
                "Characters Processed/s,%.0f\n\n",
                lines, chars);
        break;
      // HTML has no case of its own here and shares the plain text lines.
      default:
        fprintf(gTVKOUT,
                "\n  Performance Benchmark: %.0f Physical Lines Processed/s\n"
                "                       : %.0f Characters Parsed/s\n\n",
                lines, chars);
        break;
    }
  }
}

void WaitKey(GlobalData* G) {
  (void)G;
  // The prompt makes sense only when the report goes to standard output; with any other stream the
  // function just flushes and pauses for half a second.
  if (gTVKOUT == stdout) {
    fputs("\n  Press Enter Key To Continue ...\n", gTVKOUT);
    // Without the flush the prompt could sit in the buffer while the program already waits for
    // input.
    fflush(gTVKOUT);
    char answer[3];
    // End of input counts as an answer, so a run without a keyboard goes on instead of hanging.
    if (!fgets(answer, sizeof answer, stdin)) answer[0] = '\0';
  } else {
    fflush(gTVKOUT);
    usleep(500000);
  }
}
