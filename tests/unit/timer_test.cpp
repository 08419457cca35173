// The process timer's arithmetic, its report in every format, the benchmark
// report and the pause.
#include <gtest/gtest.h>
#include <sys/times.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "core/core.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;

// The header colour is fixed here because the HTML form of the benchmark title prints it, and the
// expected text there has #993300 written out.
testfiles::GPtr NewG() {
  auto G = testfiles::NewDefaultG();
  G->setup->html_header_color = "#993300";
  return G;
}

// Searching backwards from position 0 can match only at position 0, so this tests the start
// without scanning the rest of the text.
bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }
// The size check comes first because the subtraction is unsigned: with a tail longer than s it
// would wrap to a huge position, and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ---- Arithmetic ----

TEST(TimerArithmetic, StartClearsAndTakesTheTickRate) {
  auto G = NewG();
  TimerData t;
  // The fields get non-zero values first, so the zeros checked below can come only from the start
  // call, mode 0.
  t.end = 5;
  t.user = t.system = t.elapsed = t.wait = 9.0;
  Timer(&t, 0, G.get());
  EXPECT_EQ(t.ticks, sysconf(_SC_CLK_TCK));
  EXPECT_EQ(t.end, 0);
  EXPECT_EQ(t.user + t.system + t.elapsed + t.wait, 0.0);
}

TEST(TimerArithmetic, ElapsedHasAFloorOfOneMillisecond) {
  auto G = NewG();
  TimerData t{};
  Timer(&t, 0, G.get());
  // Moving the start five seconds ahead makes the raw difference at the stop call, mode 1, about
  // -5 seconds. The floor replaces it with 0.001, which is why an exact comparison of doubles
  // holds below.
  t.start += 5 * t.ticks;  // a stop "before" the start
  Timer(&t, 1, G.get());
  EXPECT_EQ(t.elapsed, 0.001);
  EXPECT_GE(t.wait, 0.0);
}

TEST(TimerArithmetic, ElapsedIsTicksOverTheRate) {
  auto G = NewG();
  TimerData t{};
  Timer(&t, 0, G.get());
  // Moving the start back by 100 seconds' worth of ticks gives a long interval without sleeping.
  // The upper bound of 101 leaves one second for the time that really passes between the two
  // calls.
  t.start -= 100 * t.ticks;
  Timer(&t, 1, G.get());
  EXPECT_GE(t.elapsed, 100.0);
  EXPECT_LT(t.elapsed, 101.0);
  EXPECT_NEAR(t.wait, t.elapsed - (t.user + t.system), 1e-9);
  // Wait is elapsed less user and system time, so this bound allows for about two seconds of real
  // processor time in the test process.
  EXPECT_GT(t.wait, 98.0);
}

TEST(TimerArithmetic, WaitHasAFloorOfZero) {
  auto G = NewG();
  TimerData t{};
  Timer(&t, 0, G.get());
  // The CPU readings move back while the wall clock start stays put. User plus system is then at
  // least 12 seconds against an elapsed time near zero, so the difference is about -12 and has to
  // be raised to 0.
  t.tms_start.tms_utime -= 10 * t.ticks;  // ten seconds of user time in no time
  t.tms_start.tms_stime -= 2 * t.ticks;
  Timer(&t, 1, G.get());
  EXPECT_GE(t.user, 10.0);
  EXPECT_GE(t.system, 2.0);
  EXPECT_EQ(t.wait, 0.0);
}

// ---- Report ----

std::string TimerReport(double user, double system, double wait, double elapsed,
                        void (*format)(GlobalData*)) {
  // Fills in the figures by hand and asks only for the report, mode 2, so the printed numbers
  // depend on no clock. A null format leaves the text form; the format functions must be lambdas
  // without captures, since they are passed as plain function pointers.
  auto G = NewG();
  if (format) format(G.get());
  TimerData t{};
  t.user = user;
  t.system = system;
  t.wait = wait;
  t.elapsed = elapsed;
  return CaptureReport([&] { Timer(&t, 2, G.get()); });
}

// 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit, so swapped or dropped units in the
// last line would show.
TEST(TimerReport, TextForm) {
  EXPECT_EQ(TimerReport(1.5, 0.25, 0.125, 90061.0, nullptr),
            "  Process Timer\n  -------------------------------\n"
            "  User CPU Time  :        1.500 Sec\n  System CPU Time:        0.250 Sec\n"
            "  Wait Time      :        0.125 Sec\n  -------------------------------\n"
            "  Elapsed Time   :    90061.000 Sec\n"
            "                 :   1:01:01:01 Day:Hr:Min:Sec\n");
}

// XML is switched on as well, and the expected text shows that HTML wins over it.
TEST(TimerReport, HtmlForm) {
  EXPECT_EQ(TimerReport(0.0, 0.0, 0.0, 0.001, [](GlobalData* G) { G->setup->html_flag = G->setup->xml_flag = 1; }),
            "  <b>Process Timer</b>\n  -------------------------------\n"
            "  <b>User CPU Time</b>  :        0.000 Sec\n  <b>System CPU Time</b>:        0.000 Sec\n"
            "  <b>Wait Time</b>      :        0.000 Sec\n  -------------------------------\n"
            "  <b>Elapsed Time</b>   :        0.001 Sec\n"
            "                 :   0:00:00:00 Day:Hr:Min:Sec\n");
}

// CSV is switched on too, so this also fixes that XML goes before CSV. The 3661.75 seconds keep
// their fraction in the seconds value but lose it in the day form, 0:01:01:01.
TEST(TimerReport, XmlForm) {
  EXPECT_EQ(TimerReport(2.0, 1.0, 0.5, 3661.75, [](GlobalData* G) { G->setup->xml_flag = G->setup->csv_flag = 1; }),
            "<benchmark_timer>\n"
            "<User_CPU_Time>\n<value>       2.000</value>\n<units>seconds</units>\n</User_CPU_Time>\n"
            "<System_CPU_Time>\n<value>       1.000</value>\n<units>seconds</units>\n"
            "</System_CPU_Time>\n"
            "<Wait_Time>\n<value>       0.500</value>\n<units>seconds</units>\n</Wait_Time>\n"
            "<Elapsed_Time>\n<value>    3661.750</value>\n<units>seconds</units>\n"
            "<value>  0:01:01:01</value>\n<units>Day:Hr:Min:Sec</units>\n</Elapsed_Time>\n"
            "</benchmark_timer>\n");
}

// 86399 is one second short of a day, the largest value that still shows 0 days.
TEST(TimerReport, CsvForm) {
  EXPECT_EQ(TimerReport(2.0, 1.0, 0.5, 86399.0, [](GlobalData* G) { G->setup->csv_flag = 1; }),
            "Process Timer\nUser CPU Time,       2.000 Sec\nSystem CPU Time,       1.000 Sec\n"
            "Wait Time,       0.500 Sec\nElapsed Time,   86399.000 Sec\n,  0:23:59:59,Day:Hr:Min:Sec\n");
}

// ---- Benchmark ----

// Figures masked: seconds as N.NNN, the D:HH:MM:SS text as D:H:M:S.
std::string Masked(const std::string& s) {
  // Only the digits are replaced and the padding before them stays, so column widths are still
  // compared: 100.000 in a 13-character column leaves six spaces before the mask, while 0.000
  // leaves eight.
  std::string out = std::regex_replace(s, std::regex("[0-9]+\\.[0-9]{3}"), "N.NNN");
  return std::regex_replace(out, std::regex("[0-9]+:[0-9]{2}:[0-9]{2}:[0-9]{2}"), "D:H:M:S");
}

// Runs the benchmark report over a known interval. With 1000 lines and 5000 characters in 100
// seconds the rates are 10 and 50. The real interval may be a tick longer, and 1000 / 100.01 =
// 9.999 shows as 10 only when rounded.
std::string BenchmarkOf(void (*prep)(GlobalData*), int64_t lines, int64_t chars) {
  auto G = NewG();
  G->setup->benchmark_flag = 1;
  G->run->line_total = lines;
  G->run->char_total = chars;
  if (prep) prep(G.get());
  TimerData t{};
  Timer(&t, 0, G.get());
  // 100 seconds, so the rates are known, and 100 seconds of user time, so
  // the printed widths are too.
  t.start -= 100 * t.ticks;
  t.tms_start.tms_utime -= 100 * t.ticks;
  // The timer is started but not stopped here; Benchmark takes the stop reading itself, which is
  // why the shifted start values take effect in its report.
  return CaptureReport([&] { Benchmark(&t, G.get()); });
}

const std::string kRule = "  " + std::string(72, '_') + "\n\n";
// Compared character for character with the printed paragraph, so a change of its wording or line
// breaks has to be made in both places.
const char kParagraph[] =
    "\n  A process benchmark has been determined for this metrics analysis.\n"
    "  The elapsed time for processing is effected by the I/O response of\n"
    "  standard out or the redirection device.  The fastest TVK benchmarks\n"
    "  result from redirecting the output to a file on a local file system.\n"
    "  The benchmark is intended for comparative purposes and is not designed\n"
    "  to yield a definitive result.\n\n";
const std::string kTitle = std::string(25, ' ') + "~~ Performance Benchmark ~~\n";

TEST(Benchmark, NothingWithoutTheSwitch) {
  auto G = NewG();
  // Lines are present, so the empty output can come only from the benchmark flag being off.
  G->run->line_total = 10;
  TimerData t{};
  Timer(&t, 0, G.get());
  EXPECT_EQ(CaptureReport([&] { Benchmark(&t, G.get()); }), "");
}

TEST(Benchmark, TextForm) {
  EXPECT_EQ(Masked(BenchmarkOf(nullptr, 1000, 5000)),
            kRule + kTitle + kParagraph +
                "  Process Timer\n  -------------------------------\n"
                "  User CPU Time  :      N.NNN Sec\n  System CPU Time:        N.NNN Sec\n"
                "  Wait Time      :        N.NNN Sec\n  -------------------------------\n"
                "  Elapsed Time   :      N.NNN Sec\n"
                "                 :   D:H:M:S Day:Hr:Min:Sec\n"
                "\n  Performance Benchmark: 10 Physical Lines Processed/s\n"
                "                       : 50 Characters Parsed/s\n\n");
}

TEST(Benchmark, HtmlForm) {
  std::string out = Masked(BenchmarkOf([](GlobalData* G) { G->setup->html_flag = 1; }, 1000, 5000));
  // The title brings its own newline, so the closing tags land at the start of the next line,
  // directly before the newline that opens the paragraph.
  EXPECT_TRUE(StartsWith(out, kRule + "<b><font color=\"#993300\">" + kTitle + "</font></b>" +
                                  kParagraph + "  <b>Process Timer</b>\n"))
      << out;
  EXPECT_TRUE(EndsWith(out, "Day:Hr:Min:Sec\n"
                            "\n  Performance Benchmark: 10 Physical Lines Processed/s\n"
                            "                       : 50 Characters Parsed/s\n\n"))
      << out;
}

TEST(Benchmark, CsvForm) {
  std::string out = Masked(BenchmarkOf([](GlobalData* G) { G->setup->csv_flag = 1; }, 1000, 5000));
  // The CSV form keeps the rule but has neither the title nor the explanatory paragraph.
  EXPECT_EQ(out, kRule +
                     "Process Timer\nUser CPU Time,     N.NNN Sec\nSystem CPU Time,       N.NNN Sec\n"
                     "Wait Time,       N.NNN Sec\nElapsed Time,     N.NNN Sec\n,  D:H:M:S,Day:Hr:Min:Sec\n"
                     "\nPerformance Benchmark\nPhysical Lines Processed/s,10\n"
                     "Characters Processed/s,50\n\n");
}

TEST(Benchmark, XmlFormBeforeCsv) {
  std::string out =
      Masked(BenchmarkOf([](GlobalData* G) { G->setup->csv_flag = G->setup->xml_flag = 1; }, 1000, 5000));
  EXPECT_TRUE(StartsWith(out, kRule + "<benchmark_timer>\n"));
  EXPECT_TRUE(out.find(kParagraph) == std::string::npos);
  const std::string tail =
      "</benchmark_timer>\n<Performance_Benchmark>\n"
      "<Physcial_Lines_Processed_per_Second>10</Physcial_Lines_Processed_per_Second>\n"
      "<Characters_Processed_per_Second>50</Characters_Processed_per_Second>\n"
      "</Performance_Benchmark>\n";
  EXPECT_TRUE(EndsWith(out, tail)) << out;
}

// A line total of 0 drops both rates, the character rate too although 5000 characters were
// counted. The timer's own report is still written and ends the output.
TEST(Benchmark, NoRatesWithoutLines) {
  std::string out = BenchmarkOf(nullptr, 0, 5000);
  EXPECT_NE(out.find("Day:Hr:Min:Sec\n"), std::string::npos);
  EXPECT_EQ(out.find("Performance Benchmark:"), std::string::npos);
  EXPECT_TRUE(EndsWith(out, "Day:Hr:Min:Sec\n"));
}

TEST(Benchmark, RatesUseTheElapsedFloor) {
  auto G = NewG();
  G->setup->benchmark_flag = 1;
  G->run->line_total = 3;
  G->run->char_total = 7;
  TimerData t{};
  Timer(&t, 0, G.get());
  t.start += 5 * t.ticks;  // stops "before" it started: elapsed 0.001
  // With elapsed at its floor of 0.001 the rates are 3 / 0.001 = 3000 and 7 / 0.001 = 7000; the
  // raw -5 seconds would make them negative.
  EXPECT_NE(CaptureReport([&] { Benchmark(&t, G.get()); }).find("Performance Benchmark: 3000 Physical Lines Processed/s\n"
                "                       : 7000 Characters Parsed/s\n"),
            std::string::npos);
}

// ---- Pause ----

TEST(WaitKey, PromptsAndReadsWhenTheReportIsStandardOutput) {
  // The process id in the name keeps test programs that run at the same time from sharing the
  // file.
  const std::string path = std::string(testing::TempDir()) + "tvk_waitkey." + std::to_string(getpid()) + ".txt";
  // Empties the buffer before the child is forked; otherwise the child would inherit the pending
  // text and write it a second time when it reopens stdout.
  fflush(stdout);
  // The child opens the file for writing first, so that it exists when stdin opens it for reading.
  // Its exit code tells the outcomes apart: 99 when a reopen failed, 3 when the read position was
  // not 2. It flushes stdout by hand because _exit writes out no buffers.
  EXPECT_EXIT(
      {
        if (!freopen(path.c_str(), "w", stdout)) _exit(99);
        // Standard input reads what standard output has flushed so far.
        if (!freopen(path.c_str(), "r", stdin)) _exit(99);
        auto G = NewG();
        gTVKOUT = stdout;
        fputs("ab", stdout);
        WaitKey(G.get());
        long consumed = ftell(stdin);
        fflush(stdout);
        _exit(consumed == 2 ? 0 : 3);  // two characters read: the report was flushed first
      },
      testing::ExitedWithCode(0), "");
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[128] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "ab\n  Press Enter Key To Continue ...\n");
  remove(path.c_str());
}

TEST(WaitKey, SleepsHalfASecondWhenTheReportIsAFile) {
  auto G = NewG();
  double slept = 0.0;
  std::string out = CaptureReport([&] {
    fputs("x", gTVKOUT);
    struct tms unused;
    // The return value of times counts real time, while the structure it fills holds processor
    // time, which hardly moves during a sleep.
    const clock_t before = times(&unused);
    WaitKey(G.get());
    slept = static_cast<double>(times(&unused) - before) / sysconf(_SC_CLK_TCK);
  });
  // The bound is a little under 0.5 because the clock counts whole ticks. There is no upper bound,
  // as a busy machine can only make the pause longer.
  EXPECT_GE(slept, 0.45);
  EXPECT_EQ(out, "x");
}

}  // namespace
