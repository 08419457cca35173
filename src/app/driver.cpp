// The driver: start-up, the per-file loop and the end of the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "app/app.h"
#include "core/core.h"
#include "core/faults.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

const char kUnderscoreHalf[] = "____________________________________";
const char kDashHalf[] = "------------------------------------";

// ---- Reading a source file in the pieces fgets would give ----

constexpr size_t kReadChunk = 1 << 20;
constexpr int kMaxJobs = 256;  // worker threads, at most
constexpr size_t kKeptOutput = size_t{1} << 16;  // bytes of a slot's output kept for the next file
constexpr int kSpins = 4000;   // pauses the commit waits for a file before it sleeps
constexpr size_t kSlotsPerJob = 16;  // places in the window of files per worker

// Gives the pieces that fgets(buffer, 2048, stream) would give, reading the
// file in large blocks: a piece ends after a line feed, after 2,047 bytes, or
// at the end of the input. eof() tells whether the end of the input was met
// while the last piece was read (the stream's end-of-file indicator).
class PieceReader {
 public:
  // size: the size of the open file when known (else -1): a read that ends
  // short at that size ends the file without another read.
  PieceReader(int fd, int64_t size) : fd_(fd), size_(size) {
    // One buffer per thread, kept while the thread runs.
    static thread_local std::unique_ptr<char[]> shared(new (std::nothrow) char[kReadChunk]);
    buf_ = shared.get();
  }

  size_t Next(char* out) {
    size_t n = 0;
    const size_t limit = kLineBufferSize - 1;
    while (n < limit) {
      if (pos_ == len_ && !Fill()) {
        eof_ = true;
        break;
      }
      size_t take = len_ - pos_;
      if (take > limit - n) take = limit - n;
      const char* start = buf_ + pos_;
      const char* nl = static_cast<const char*>(memchr(start, '\n', take));
      if (nl) take = static_cast<size_t>(nl - start) + 1;
      memcpy(out + n, start, take);
      n += take;
      pos_ += take;
      if (nl) break;
    }
    out[n] = '\0';
    return n;
  }

  bool eof() const { return eof_; }

 private:
  bool Fill() {
    if (!buf_ || done_) return false;
    ssize_t got;
    do {
      got = read(fd_, buf_, kReadChunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      done_ = true;
      return false;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(got);
    total_ += got;
    if (size_ > 0 && static_cast<size_t>(got) < kReadChunk && total_ >= size_) done_ = true;
    return true;
  }

  int fd_;
  int64_t size_;
  int64_t total_ = 0;
  char* buf_ = nullptr;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool done_ = false;
};

// ---- Driver state that lives for the process ----

struct DriverState {
  int counter = 0;    // files since the last percentage line
  int processed = 0;  // files counted at the last percentage line
  int show_header = 1;
};

// ---- File-level quality notices ----

// Counts a notice raised by the driver and writes it as the run asks (the
// file-level notices have no reordered form).
void RaiseFileNotice(GlobalData* G, int n, int line, const std::string& text,
                     const std::string& html) {
  RaiseNotice(n, line, text, std::string(), html, G);
}

bool NoticeOn(const GlobalData* G, int n) { return G->set->notice_enable[n] && !G->skip_quality_flag; }

// Notices 57 and 58: a skip-lines or skip-notices begin token on this line.
void RaiseSkipTokenNotice(GlobalData* G, int n) {
  const char* what = n == 57 ? "skip lines" : "skip quality notice";
  const char* purpose = n == 57 ? "TVK processing" : "TVK quality notice processing";
  RaiseFileNotice(
      G, n, G->line_no,
      StrPrintf("\n    Notice #%d: Line %d, A TVK %s token match.\n"
                "           All lines between the begin and end tokens will be ignored\n"
                "           for %s.\n",
                n, G->line_no, what, purpose),
      StrPrintf("\n    <font color=\"%s\"><b>Notice</b></font> #%d: <b>Line %d</b>: A TVK %s "
                "token match.\n"
                "           All lines between the begin and end tokens will be ignored\n"
                "           for %s.\n",
                HTML_esc(G->set->html_notice_color, true).c_str(), n, G->line_no, what, purpose));
}

// Notices 47, 20 and 19: a percentage of the file below its threshold.
void RaisePercentNotice(GlobalData* G, int n, const char* what, float pct, float threshold) {
  if (!NoticeOn(G, n) || !(pct < threshold)) return;
  RaiseFileNotice(
      G, n, G->line_no,
      StrPrintf("\n    Notice #%d: File %s percentage, %.1f%% is less than %.1f%%\n", n, what, pct,
                threshold),
      StrPrintf("\n    <font color=\"%s\"><b>Notice</b></font> #%d: File %s percentage, "
                "<b>%.1f%%</b> is less than <b>%.1f%%</b> \n",
                HTML_esc(G->set->html_notice_color, true).c_str(), n, what, pct, threshold));
}

float Percent(int64_t part, int64_t whole) {
  if (whole <= 0) return 0.0f;
  return static_cast<float>(part) / static_cast<float>(whole) * 100.0f;
}

void RaiseFileLevelNotices(GlobalData* G) {
  RaisePercentNotice(G, 47, "blank line", Percent(G->blank_count, G->loc_count),
                     G->set->min_file_blank_pct);
  RaisePercentNotice(G, 20, "comment line",
                     Percent(G->comment_count, G->loc_count + G->comment_count),
                     G->set->min_file_comment_pct);
  RaisePercentNotice(G, 19, "white space", Percent(G->white_count, G->char_count),
                     G->set->min_file_whitespace_pct);
  if (G->lang->delete_operator && G->set->notice_enable[45] &&
      ((G->new_count > 0 && G->new_count != G->delete_count) ||
       (G->new_count <= 0 && G->delete_count > 0))) {
    EmitNewDelNotice(G);
  }
  if (G->set->key_string_flag && !G->key_string_found && NoticeOn(G, 21)) {
    RaiseFileNotice(
        G, 21, G->line_no,
        StrPrintf("\n    Notice #21: File does not contain the key string specified in the\n"
                  "            %s file.\n            Key String: %s\n\n",
                  "tvk.cfg", G->set->key_string.c_str()),
        StrPrintf("\n    <font color=\"%s\"><b>Notice</b></font> #21: File does not contain the key "
                  "string specified in the\n            %s file.\n            Key String: "
                  "<b><i>%s</i></b>\n\n",
                  G->set->html_notice_color.c_str(), "tvk.cfg", HTML_esc(G->set->key_string).c_str()));
  }
}

// ---- End-of-file warnings ----

void WarnEndOfFile(GlobalData* G) {
  if (G->openbrace_count != G->closebrace_count) {
    if (G->set->html_flag) {
      fprintf(gTVKOUT,
              "\n    <font color=\"%s\"><b>Notice</b></font>: The end of the source file has been "
              "reached where the\n"
              "            <b>open brace count { %d != %d } close brace count</b>\n"
              "            This is an indication of non-compilable code within the source\n"
              "            file.  TVK processes all source code including code wrapped\n"
              "            with preprocessor directives.  Accurate metrics requires that\n"
              "            all code present in this file must be compilable.\n",
              G->set->html_notice_color.c_str(), I32(G->openbrace_count), I32(G->closebrace_count));
    } else {
      fprintf(gTVKOUT,
              "\n    NOTICE: The end of the source file has been reached where the\n"
              "            open brace count { %d != %d } close brace count \n"
              "            This is an indication of non-compilable code within the source\n"
              "            file.  TVK processes all source code including code wrapped\n"
              "            with preprocessor directives.  Accurate metrics requires that\n"
              "            all code present in this file must be compilable.\n",
              I32(G->openbrace_count), I32(G->closebrace_count));
    }
  }
  if (G->function_scope > 0 && G->funcname_flag) {
    if (G->set->html_flag) {
      fprintf(gTVKOUT,
              "\n    <font color=\"%s\"><b>Notice</b></font>: The end of the source file has been "
              "reached where the\n"
              "            <b>local function scope remains open</b>.  The last known function\n"
              "            will be emitted but metrics cannot be generated in this\n"
              "            condition.\n",
              G->set->html_notice_color.c_str());
    } else {
      fprintf(gTVKOUT,
              "\n    NOTICE: The end of the source file has been reached where the\n"
              "            local function scope remains open.  The last known function\n"
              "            will be emitted but metrics cannot be generated in this\n"
              "            condition.\n");
    }
    EmitFunction(G);
  }
}

// The "End of File" line of report mode.
void WriteEndOfFileLine(GlobalData* G, const std::string& name) {
  std::string wrapped;
  AdjNameLength(name.c_str(), wrapped, 59, 15, G);
  switch (PickForm(G, "HCT")) {
    case Form::Html: {
      std::string target = HTMLPathFile(name.c_str(), G);
      std::string text = G->set->wrap_names_flag ? wrapped : target;
      fprintf(gTVKOUT, "  %s%s\n", kUnderscoreHalf, kUnderscoreHalf);
      // The filled line keeps its own line end and is then written with "  %s\n\n".
      std::string line = StrPrintf("<b>%s</b><b><a href=\"%s\" target=\"_blank\">%s</a></b>\n",
                                   "End of File: ", HTML_esc(target, true).c_str(),
                                   HTML_esc(text).c_str());
      fprintf(gTVKOUT, "  %s\n\n", line.c_str());
      break;
    }
    case Form::Csv:
      fputs("File End\n", gTVKOUT);
      break;
    default:
      fprintf(gTVKOUT, "  %s%s\n", kUnderscoreHalf, kUnderscoreHalf);
      fprintf(gTVKOUT, "  End of File: %s\n\n", G->set->wrap_names_flag ? wrapped.c_str() : name.c_str());
      break;
  }
}

// The per-file reports written after a file outside CSV file-row mode.
void WritePerFileReports(GlobalData* G) {
  if (G->set->summary_flag || G->set->function_flag) ShowTotalSummary(G, 0, 0);
  if ((G->set->function_flag || G->set->list_functions_flag) && G->function_begin_count > 0) {
    ShowFileFunctionSummary(G);
  }
  if (G->set->alloc_flag && (G->alloc_count > 0 || G->free_count > 0 || G->new_count > 0 ||
                        G->delete_count != 0)) {
    ShowMemorySummary(G);
  }
  if (G->set->verbose_flag) ShowVerbose(G, 0);
}

// ---- One file ----

void ProgressMark(GlobalData* G, DriverState& st, const std::string& name) {
  if (!G->set->progress_flag) return;
  if (G->set->detailed_progress) {
    fprintf(stderr, "  + %s\n", name.c_str());
    return;
  }
  int interval = G->set->progress_interval > 0 ? G->set->progress_interval : 1;
  st.counter += 1;
  if (st.counter % interval == 0) fputc('.', stderr);
  if (st.counter >= int64_t{65} * interval) {
    st.processed += st.counter;
    int total = G->run->file_list.count > 0 ? G->run->file_list.count : 1;
    fprintf(stderr, "(%4.1f%%)\n  ", static_cast<double>(st.processed) / total * 100.0);
    st.counter = 0;
  }
}

void OpenFingerprintFile(GlobalData* G, DriverState& st) {
  WorkDiffDataPathName(G);
  char flat[kLineBufferSize];
  MungDataFilename(flat, sizeof flat, G);
  G->dif_file_path = G->run->dif_dir + "/" + flat + ".dif";
  G->dif_rel_path = G->run->dif_dir_rel + "/" + flat + ".dif";
  if (G->set->work_verbose_flag) {
    if (st.show_header) {
      fprintf(gTVKOUT, "  Code Differential Mode\n");
      st.show_header = 0;
    }
    fprintf(gTVKOUT, "%s\n", ShownRow("  " + G->dif_file_path, G).c_str());
  }
  WorkDiffDataFileCreate(G);
}

// Reads the file piece by piece and passes every line that is not skipped to
// the line parser.
void ReadLines(int fd, int64_t size, GlobalData* G) {
  PieceReader reader(fd, size);
  char* buf = G->line_buffer;
  const size_t limit = kLineBufferSize - 1;
  bool skimmed = false;  // pieces of the current line were passed over
  for (;;) {
    size_t n = reader.Next(buf);
    if (n > 0 && static_cast<unsigned char>(buf[0]) >= 0x80) {
      size_t k = 0;
      while (k < n && static_cast<unsigned char>(buf[k]) >= 0x80) k++;
      memmove(buf, buf + k, n - k + 1);
      n -= k;
    }
    if (reader.eof() && !(buf[0] == '\t' || static_cast<unsigned char>(buf[0]) >= 12)) break;
    buf[kLineBufferSize - 1] = '\0';
    if (n == limit && buf[limit - 1] != '\n' && strlen(buf) == limit) {
      fprintf(gTVKOUT,
              "\n  Error: Text line %d length greater than %d characters\n"
              "         Examine file for proper text file formatting.\n",
              G->line_no + 1, kLineBufferSize);
      if (!G->skip_code_flag) {
        SkimLinePiece(buf, G);
        skimmed = true;
      }
      if (reader.eof()) break;
      continue;
    }
    G->line_no += 1;
    if (G->set->skip_tokens_flag) {
      if (strstr(buf, G->set->skip_code_begin.c_str())) {
        G->skip_code_flag = 1;
        if (G->set->notice_enable[57] && !G->skip_quality_flag) RaiseSkipTokenNotice(G, 57);
      } else if (strstr(buf, G->set->skip_code_end.c_str())) {
        G->skip_code_flag = 0;
        G->skipped_lines += 1;
        if (reader.eof()) break;
        continue;
      } else if (strstr(buf, G->set->skip_quality_begin.c_str())) {
        // Notice 58 is raised whatever skip-notices region is open already.
        G->skip_quality_flag = 0;
        if (G->set->notice_enable[58]) RaiseSkipTokenNotice(G, 58);
        G->skip_quality_flag = 1;
      } else if (strstr(buf, G->set->skip_quality_end.c_str())) {
        G->skip_quality_flag = 0;
      }
    }
    if (G->skip_code_flag) {
      G->skipped_lines += 1;
    } else {
      ParseLine(buf, G->line_no, G);
      G->annotation_pending = 0;
      G->region_flag = 0;
    }
    if (skimmed) {
      // The openers of the passed-over pieces end with their line.
      G->lex.piece_braces = G->lex.piece_parens = 0;
      skimmed = false;
    }
    if (reader.eof()) break;
  }
}

void EndOfFile(FileData* rec, const std::string& name, GlobalData* G) {
  const int32_t loc = I32(G->loc_count);
  const int32_t eloc = I32(G->loc_count - G->brace_lines - G->paren_lines);
  const int32_t lloc = I32(G->statement_count - G->for_header_count);
  const int32_t comments = I32(G->comment_count);
  const int32_t blanks = I32(G->blank_count);
  rec->lines = G->line_no;
  rec->loc = loc;
  rec->eloc = eloc;
  rec->lloc = lloc;
  rec->comments = comments;
  rec->blanks = blanks;
  rec->cyclo = I32(G->file_cyclo_sum);
  rec->func_count = I32(G->function_begin_count);
  rec->params = I32(G->file_params_sum);
  rec->returns = I32(G->file_returns_sum);
  rec->skipped_lines = I32(G->skipped_lines);

  if (G->set->list_input_flag) Add_File2DirMetrics(name.c_str(), loc, eloc, lloc, comments, rec->lines, G);

  rec->fp_loc = GetFP(loc, 0, G);
  rec->fp_eloc = GetFP(eloc, 1, G);
  rec->fp_lloc = GetFP(lloc, 2, G);
  G->fp_loc += rec->fp_loc;
  G->fp_eloc += rec->fp_eloc;
  G->fp_lloc += rec->fp_lloc;

  if (G->namespace_flag && G->lang->packages) {
    EmitNamespace(G, 0);
    G->namespace_flag = G->namespacebeg_flag = G->namespace_scope = G->function_scope = 0;
  }

  if (!G->set->totals_flag) WarnEndOfFile(G);

  RaiseFileLevelNotices(G);

  bool end_line = true;
  if (G->set->csv_file_lines) {
    CSV_Function_Line(gTVKOUT, {.name = "function total", .final = 1}, G);
    CSV_File_Line(gTVKOUT, {.name = name.c_str(), .date = static_cast<time_t>(rec->date),
        .size = static_cast<long>(rec->size), .loc = loc, .eloc = eloc, .lloc = lloc,
        .comments = comments, .blanks = blanks, .lines = rec->lines, .classes = I32(G->class_count),
        .functions = I32(G->function_count), .nparams = rec->params, .returns = rec->returns,
        .cyclo = rec->cyclo, .notices = I32(G->notice_total)}, G);
    end_line = false;
  } else if (!G->set->comment_doc_flag && !G->set->extract_flag) {
    if (G->set->work_create_flag) {
      WorkLine(G->run->work_file, name.c_str(), static_cast<time_t>(rec->date),
               static_cast<long>(rec->size), loc, eloc, comments, blanks, rec->lines, lloc,
               rec->cyclo, I32(G->notice_total), rec->params + rec->returns,
               I32(G->function_begin_count), G->dif_rel_path.c_str(), G);
    }
    if (G->set->totals_flag) {
      if (G->set->verbose_flag && G->set->xml_flag && !G->set->totals_verbose_flag) WritePerFileReports(G);
    } else {
      WritePerFileReports(G);
    }
  }
  if (end_line && G->set->report_flag && !G->set->totals_flag) WriteEndOfFileLine(G, name);

  if (G->set->code_diff_flag && G->dif_file) WorkDiffDataFileClose(G);
  udqn_process("UDQN eof", 1, G);
  AddTotal(G);
  rec->notices = I32(G->notice_total);
  if (G->set->xml_flag && !G->set->totals_no_file_names_flag) {
    if (!G->set->list_files_flag) {
      LOCLine(loc, eloc, lloc, comments, rec->lines, G);
      FPLine(G, G->fp_loc, G->fp_eloc, G->fp_lloc);
    }
    fputs("</file>\n", gTVKOUT);
  }
  ResetState(G);
}

// The name of a list entry that is read, or null for one passed over.
const char* InputName(const FileData* rec) {
  if (!rec || !rec->name) return nullptr;
  const char* name = rec->name;
  if (static_cast<signed char>(name[0]) <= 32 || strcmp(name, ".") == 0) return nullptr;
  return name;
}

void OpenError(const std::string& name, GlobalData* G) {
  fprintf(gTVKOUT, "\n  Error: Problem opening input file:\n         %s\n         For %s, %s\n\n",
          ShownText(name, G).c_str(), G->set->decharacter_flag ? "modification" : "read",
          SysErrorText(errno));
  if (G->set->decharacter_flag) G->run->run_failed = 1;  // a file left unconverted
}

// The head of a file's report: its XML element and its heading line.
void StartFileReport(FileData* rec, const std::string& name, GlobalData* G) {
  if (G->set->xml_flag && !G->set->totals_no_file_names_flag) fputs("<file>\n", gTVKOUT);
  G->file_size = static_cast<uint32_t>(rec->size);
  G->file_mtime = static_cast<time_t>(rec->date);
  ShowFileLine(name.c_str(), static_cast<time_t>(rec->date), static_cast<long>(rec->size),
               G->set->totals_flag, 0, G);
}

void ProcessFile(FileData* rec, GlobalData* G, DriverState& st) {
  if (!InputName(rec)) return;
  const std::string name = rec->name;
  G->file_rec = rec;
  G->file_name = name;

  // Only a regular file is read: a directory, FIFO, device or socket is
  // refused without waiting on it.
  // Only the listing and line-end rewriting modes need a stream; the analysis
  // reads the descriptor directly.
  const bool whole = G->set->print_flag || G->set->detab_flag || G->set->unix_lines_flag || G->set->dos_lines_flag;
  FILE* stream = nullptr;
  int fd = -1;
  int64_t size = -1;
  if (whole) {
    stream = OpenRegularFile(name.c_str(), G->set->decharacter_flag ? "r+b" : "rb");
  } else {
    fd = OpenRegularFd(name.c_str(), G->set->decharacter_flag ? O_RDWR : O_RDONLY, &size);
  }
  if (!stream && fd < 0) {
    OpenError(name, G);
    return;
  }
  if (G->set->print_flag) {
    PrintCode(stream, name.c_str(), G);
    G->run->files_processed += 1;
    fclose(stream);
    return;
  }
  if (G->set->detab_flag || G->set->unix_lines_flag || G->set->dos_lines_flag) {
    DeFile(stream, name.c_str(), G);
    G->run->files_processed += 1;
    return;
  }

  ProgressMark(G, st, name);
  G->run->total_bytes += static_cast<uint32_t>(rec->size);
  StartFileReport(rec, name, G);
  rec->language = WhichFile(name.c_str(), G, 1);
  G->run->files_processed += 1;
  if (G->set->work_create_flag && G->set->code_diff_flag) OpenFingerprintFile(G, st);

  ReadLines(fd, size, G);
  EndOfFile(rec, name, G);
  close(fd);
}

// ---- Files parsed on several threads ----
//
// Workers parse the files in list order, each in a context of its own (a
// copy of the settings) that writes to a buffer of its own and notes what
// it would add to the run's records. The main thread commits the files in
// list order: it writes a file's progress mark and buffer, takes over its
// state, does its record operations, and ends it as the serial run does.
// A worker publishes the #define names of each file it has parsed with the
// file's place in the list; a file that looked up a name unknown then, which
// an earlier file turns out to define, is parsed again on the main thread.

// A growable buffer behind a stream.
struct Sink {
  std::string text;
  FILE* stream = nullptr;

  static ssize_t Write(void* cookie, const char* buf, size_t size) {
    static_cast<Sink*>(cookie)->text.append(buf, size);
    return static_cast<ssize_t>(size);
  }
  bool Open() {
    cookie_io_functions_t io{nullptr, &Sink::Write, nullptr, nullptr};
    stream = fopencookie(this, "w", io);
    return stream != nullptr;
  }
  Sink() = default;
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() {
    if (stream) fclose(stream);
  }
};

enum class Parsed { kSkipped, kOpenFailed, kParsed, kFailed };

// One place of the window of files between the workers and the commit.
struct Slot {
  std::unique_ptr<GlobalData> W;
  RecordJournal journal;
  Sink sink;
  Parsed result = Parsed::kSkipped;
  std::atomic<bool> done{false};  // parsed, not committed yet
};

// What a worker does with one file: the serial ProcessFile up to the end of
// its lines.
Parsed ParseInWorker(FileData* rec, GlobalData* W) {
  if (!InputName(rec)) return Parsed::kSkipped;
  const std::string name = rec->name;
  W->file_rec = rec;
  W->file_name = name;
  int64_t size = -1;
  const int fd = OpenRegularFd(name.c_str(), O_RDONLY, &size);
  if (fd < 0) {
    OpenError(name, W);
    return Parsed::kOpenFailed;
  }
  StartFileReport(rec, name, W);
  WhichFile(name.c_str(), W, 1);
  ReadLines(fd, size, W);
  close(fd);
  return Parsed::kParsed;
}

class Pipeline {
 public:
  Pipeline(GlobalData* G, int jobs) : G_(G) {
    for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
      files_.push_back(static_cast<FileData*>(n->data));
    }
    // No more workers than files.
    if (static_cast<size_t>(jobs) > files_.size()) jobs = static_cast<int>(files_.size());
    window_ = static_cast<size_t>(jobs) * kSlotsPerJob;
    wake_batch_ = window_ / 4;
    slots_ = std::vector<Slot>(window_);
    for (Slot& s : slots_) {
      s.W.reset(new GlobalData(*G));
      s.W->journal = &s.journal;
      s.journal.run = G->run.get();
      s.journal.output = &s.sink.text;
      if (!s.sink.Open()) throw std::bad_alloc();
    }
    // Workers look the names known so far up from now on (every name is
    // entered; the tables do not change while they run).
    G->run->function_macro_names.Size();
    G->run->macro_names.Size();
    G->run->parallel_names.reset(new ParallelMacroNames);
    try {
      for (int k = 0; k < jobs; k++) threads_.push_back(SysThread([this] { Work(); }));
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Pipeline() { Stop(); }

  void Run(DriverState& st, bool reparse_all) {
    for (size_t i = 0; i < files_.size(); i++) {
      Slot& s = slots_[i % window_];
      AwaitDone(s, i);
      Commit(s, files_[i], st, reparse_all);
      NoteReportError(G_);
      s.done.store(false);
      committed_.store(i + 1);
      // Waiting workers are woken when a batch of places is free: one wake
      // for many files, and none while every worker has a file.
      if ((i + 1) % wake_batch_ == 0) WakeWorkers();
    }
  }

 private:
  // Ends the workers; the run's names are its own again.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(m_);
      stop_ = true;
    }
    work_cv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    G_->run->parallel_names.reset();
  }

  // The flags and the waiting counts are sequentially consistent: a thread
  // that sets a flag and then finds no waiter, and a waiter that announces
  // itself and then finds the flag unset, cannot both happen.
  void AwaitDone(Slot& s, size_t i) {
    for (int spin = 0; spin < kSpins && !s.done.load(); spin++) __builtin_ia32_pause();
    if (s.done.load()) return;
    // Before the commit sleeps, every free place goes to a worker.
    WakeWorkers();
    std::unique_lock<std::mutex> hold(m_);
    awaited_.store(i);
    done_cv_.wait(hold, [&] { return s.done.load(); });
    awaited_.store(kNone);
  }

  void WakeWorkers() {
    if (!workers_waiting_.load()) return;
    std::lock_guard<std::mutex> hold(m_);
    work_cv_.notify_all();
  }

  // The next file to parse, once its place in the window is free; false when
  // none is left.
  bool TakeFile(size_t& i) {
    i = next_.fetch_add(1);
    if (i >= files_.size()) return false;
    if (i < committed_.load() + window_) return true;
    std::unique_lock<std::mutex> hold(m_);
    workers_waiting_.fetch_add(1);
    work_cv_.wait(hold, [&] { return stop_ || i < committed_.load() + window_; });
    workers_waiting_.fetch_sub(1);
    return !stop_;
  }

  void Work() {
    size_t i;
    while (TakeFile(i)) {
      Slot& s = slots_[i % window_];
      GlobalData* W = s.W.get();
      ResetState(W);
      for (int64_t& c : W->notice_count) c = 0;
      W->nested_class_flag = 0;
      s.journal.Clear();
      s.journal.file = static_cast<uint32_t>(i);
      // The output of a large file is not kept for the next.
      if (s.sink.text.capacity() > kKeptOutput) std::string().swap(s.sink.text);
      s.sink.text.clear();
      gTVKOUT = s.sink.stream;
      try {
        s.result = ParseInWorker(files_[i], W);
        if (s.result == Parsed::kParsed) PublishDefines(s.journal);
        s.journal.DropNames();
      } catch (...) {
        s.result = Parsed::kFailed;  // the commit parses it again
      }
      fflush(s.sink.stream);
      s.done.store(true);
      if (awaited_.load() == i) {
        std::lock_guard<std::mutex> hold(m_);
        done_cv_.notify_one();
      }
    }
  }

  void Commit(Slot& s, FileData* rec, DriverState& st, bool reparse_all) {
    GlobalData* G = G_;
    if (reparse_all || s.result == Parsed::kFailed || s.journal.failed ||
        (s.result == Parsed::kParsed && JournalMissesKnown(s.journal, G))) {
      ParallelMacroNames& names = *G->run->parallel_names;
      names.file = s.journal.file;
      names.own_names.Reset();
      names.own_function_names.Reset();
      ProcessFile(rec, G, st);
      return;
    }
    if (s.result == Parsed::kSkipped) return;
    const std::string name = rec->name;
    if (s.result == Parsed::kParsed) ProgressMark(G, st, name);
    const std::string& text = s.sink.text;
    size_t at = 0;
    if (s.journal.heading_at >= 0 && !G->run->csv_function_header_shown) {
      at = static_cast<size_t>(s.journal.heading_at);
      fwrite(text.data(), 1, at, gTVKOUT);
      CSV_LineHeader("Function", G);
      G->run->csv_function_header_shown = 1;
    }
    fwrite(text.data() + at, 1, text.size() - at, gTVKOUT);
    if (s.result != Parsed::kParsed) return;
    GlobalData* W = s.W.get();
    G->file_rec = rec;
    G->file_name = name;
    G->run->total_bytes += static_cast<uint32_t>(rec->size);
    G->file_size = W->file_size;
    G->file_mtime = W->file_mtime;
    static_cast<FileState&>(*G) = static_cast<const FileState&>(*W);
    rec->language = WhichFile(name.c_str(), G, 1);
    G->run->files_processed += 1;
    for (int n = 0; n < kNoticeSlots; n++) G->notice_count[n] += W->notice_count[n];
    G->nested_class_flag |= W->nested_class_flag;
    ReplayJournal(s.journal, G);
    EndOfFile(rec, name, G);
  }

  GlobalData* G_;
  std::vector<FileData*> files_;
  size_t window_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::atomic<size_t> next_{0};       // the next file a worker takes
  std::atomic<size_t> committed_{0};  // files committed
  static constexpr size_t kNone = SIZE_MAX;
  std::atomic<size_t> awaited_{kNone};  // the file the commit sleeps for
  size_t wake_batch_ = 1;
  std::atomic<int> workers_waiting_{0};
  bool stop_ = false;  // under m_
};

// The worker threads the run may use: TVKJOBS, else the online processors.
int JobCount() {
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  int jobs = online > 0 ? static_cast<int>(online < kMaxJobs ? online : kMaxJobs) : 1;
  const char* v = getenv("TVKJOBS");
  if (v && *v) {
    char* end = nullptr;
    errno = 0;
    const long n = strtol(v, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1 && n <= kMaxJobs) return static_cast<int>(n);
    fprintf(stderr, "\n  Error: TVKJOBS=%s is not a number of threads from 1 to %d; %d used\n\n",
            v, kMaxJobs, jobs);
  }
  return jobs;
}

// Whether the files are parsed on one thread: one worker or one file, or a
// mode that writes or reads outside the file's own report while parsing
// (listing, conversion, extraction, fingerprints, debugging output, pauses,
// user-defined notices).
bool SerialRun(const GlobalData* G, int jobs) {
  return jobs <= 1 || G->run->file_list.count < 2 || G->set->print_flag || G->set->detab_flag ||
         G->set->unix_lines_flag || G->set->dos_lines_flag || G->set->decharacter_flag || G->set->extract_flag ||
         G->set->extract_strings_flag || G->set->extract_comments_flag || G->set->comment_doc_flag ||
         G->set->debug_flag || G->set->diffdebug_flag || G->set->syntax_pause_flag || G->set->code_diff_flag ||
         G->set->diff_mode_flag || G->set->udqn_list.count > 0;
}

// Every file parsed again on the main thread (a test of that path).
bool ReparseAll() {
  const char* v = getenv("TVKREPARSE");
  return v && strcmp(v, "1") == 0;
}

// ---- Start-up helpers ----

void DebugSystemParameters(GlobalData* G) {
  fprintf(gTVKOUT, "*** Debug: System Parameters\n");
  fprintf(gTVKOUT, "*** Debug: Prog Path   = %s\n", G->set->PROGPATH.c_str());
  fprintf(gTVKOUT, "*** Debug: Macro File  = %s\n", G->set->macro_file.c_str());
  fprintf(gTVKOUT, "*** Debug: TVKHOME     = %s\n", G->set->TVKHOME.c_str());
  fprintf(gTVKOUT, "*** Debug: System Path = %s\n", G->set->SYSTEMPATH ? G->set->SYSTEMPATH : "");
  WaitKey(G);
}

void StartListingFrame(GlobalData* G) {
  if (G->set->html_flag) {
    fprintf(gTVKOUT, "<html><head><title>Tavrosk %s</title></head><body><pre><P>",
            G->set->program_version.c_str());
  }
  SetBars(G);  // the margin text: left_margin blanks, within its bound
}

// ---- End-of-run helpers ----

void ProjectBanner(GlobalData* G) {
  std::string text = StrPrintf("~~ Project Analysis For %d Files ~~", I32(G->run->total_files));
  switch (PickForm(G, "HCXT")) {
    case Form::Html: {
      fprintf(gTVKOUT, "\n  %s%s\n\n", kDashHalf, kDashHalf);
      std::string marked =
          StrPrintf("%s<font color=\"%s\">%d</font>%s", "<b>~~ Total Metrics For ",
                    HTML_esc(G->set->html_total_color, true).c_str(), I32(G->run->total_files), " Files ~~</b>");
      Center_HTML(text.c_str(), marked.c_str());
      break;
    }
    case Form::Csv:
      fprintf(gTVKOUT, "\n%s,%d,%s", "Project", I32(G->run->total_files), "Files");
      break;
    case Form::Xml:
      break;
    case Form::Text:
      fprintf(gTVKOUT, "\n  %s%s\n\n", kDashHalf, kDashHalf);
      Center(text.c_str());
      break;
  }
}

void ProjectReports(GlobalData* G) {
  SetTotal(G);
  if (G->set->csv_flag && G->set->csv_file_lines) {
    CSV_File_Line(gTVKOUT, {.name = "total", .final = 1}, G);
  }
  if (G->set->list_functions_flag || G->set->list_files_flag) return;
  ProjectBanner(G);
  if (G->set->totals_flag) {
    // The CSV banner has no line end of its own; the reports start a row.
    if (PickForm(G, "HCXT") == Form::Csv) fputs("\n", gTVKOUT);
    ShowTotalReport(G);
  } else {
    if (G->set->list_input_flag) ShowTotalDirSummary(G);
    if (G->set->summary_flag) {
      fputs("\n", gTVKOUT);
      ShowTotalSummary(G, 1, 1);
    }
    if (G->set->function_flag) ShowProjectFunctionSummary(G);
    if (G->set->class_analysis_flag) {
      ShowProjectClassSummary(G);
      ShowProjectInterSummary(G);
      if (G->set->tree_flag) ReportInheritanceTree(G);
      ShowProjectNamespaceSummary(G);
    } else if (G->set->tree_flag) {
      ReportInheritanceTree(G);
    }
    if (G->set->notices_flag) ShowQualityProfile(G);
  }
  if (G->set->verbose_flag) ShowVerbose(G, 1);
  if (G->set->alloc_flag && (G->alloc_count > 0 || G->free_count > 0 || G->new_count > 0 ||
                        G->delete_count != 0)) {
    ShowMemorySummary(G);
  }
  if (G->set->estimate_flag) ShowEstimation(G);
  if (G->set->files_given_flag || G->set->totals_summary_flag) {
    if (G->set->csv_flag) fputs("\n", gTVKOUT);
    ShowFileSummary(G);
  }
}

}  // namespace

void ReleaseUpperRecords(GlobalData* G) {
  AbandonWorkFile(G);
  LlistDestroy(&G->run->tree_list, TreeDataFree);
  LlistDestroy(&G->run->lost_child_list, LostChildFreeData);
  LlistDestroy(&G->set->udqn_list, free_udqn);
}

void ReadSourceLines(FILE* stream, GlobalData* G) { ReadLines(fileno(stream), -1, G); }

int tvk(int argc, char** argv) {
  static char stdout_buffer[1 << 16];
  static bool buffered = false;
  if (!buffered) {
    setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
    buffered = true;
  }

  GlobalData* G = SysNew<GlobalData>();
  if (!G) {
    fputs("\n  Error: memory allocation failed\n\n", stdout);
    fflush(stdout);
    exit(1);
  }
  InitGlobals(G);
  G->release_upper = ReleaseUpperRecords;
  G->setup->prog_name = argc > 0 && argv[0] ? argv[0] : "";
  G->setup->argc = argc;
  G->setup->argv = argv;
  LoadEnv(G);
  SetProgPath(G);
  BuildCommandLine(argc, argv, G);
  SetConfigPaths(G);
  if (G->set->debug_flag) DebugSystemParameters(G);
  G->setup->markup_report_flag = SwitchesAskMarkup(argc, argv) ? 1 : 0;
  LoadCfg(G);
  RegisterBuiltinLanguages(G);
  RebuildAllowedExtensions(G);
  LoadMacros(G);
  int first = SetUpParams(argc, argv, G);
  if (!WorkOutputsApart(G)) EndRun(G, 1);

  G->setup->progress_flag = G->set->output_file_flag ? 1 : 0;
  if (G->set->class_analysis_flag && !G->set->function_flag) {
    G->setup->function_flag = 1;
    G->setup->function_forced_flag = 1;
  }
  if (!G->set->csv_flag && !G->set->print_flag && !G->set->xml_flag) ShowHeader(gTVKOUT, G);
  ShowFMCHeader(G);
  TimerData timer{};
  if (G->set->benchmark_flag) Timer(&timer, 0, G);
  if (G->set->progress_flag) fputs("  Acquiring Files\n", stderr);
  if (G->set->list_input_flag) {
    G->run->list_file = OpenRegularFile(G->set->list_file_name.c_str(), "rb");
    if (!G->run->list_file) {
      fprintf(gTVKOUT, "\n  Error: Cannot open the specified file: %s\n         for read, %s\n\n",
              ShownText(G->set->list_file_name, G).c_str(), SysErrorText(errno));
      const int result = FinishReport(G) ? -1 : 1;
      ReleaseGlobals(G);  // the report is left as it stands, unclosed
      return result;
    }
  }
  G->setup->c_headers_as_cpp = G->set->notice_enable[25] ? 1 : 0;
  if (G->set->work_create_flag) {
    G->run->work_file = CreateWorkFile(G);
    if (!G->run->work_file) G->setup->work_create_flag = 0;
  }
  if (G->set->csv_flag) {
    CSV_Header(gTVKOUT, G);
  } else if (G->set->xml_flag) {
    XML_Header(gTVKOUT, G);
  }
  if (G->set->print_flag) StartListingFrame(G);

  G->setup->jobs = JobCount();
  G->setup->file_args = BuildFileList(first, G);
  if (G->set->file_args > 0) G->setup->files_given_flag = 1;
  if (G->run->list_file) {
    fclose(G->run->list_file);
    G->run->list_file = nullptr;
  }
  // A report file that was there before the run is written only now that
  // the list shows it is no source of the run.
  if (!StartReportFile(G)) EndRun(G, 1);
  if (G->set->debug_flag) LlistShow(&G->run->file_list, FileShow, G);
  if (G->set->progress_flag) {
    if (G->set->detailed_progress) {
      fprintf(stderr, "  Processing %d Files - Status By File Name\n", G->run->file_list.count);
    } else {
      fprintf(stderr, "  Processing %d Files - Status(.) %d Files\n  ", G->run->file_list.count,
              G->set->progress_interval);
    }
  }

  DriverState st;
  const int jobs = G->set->jobs;
  std::unique_ptr<Pipeline> pipeline;
  if (!SerialRun(G, jobs)) {
    try {
      pipeline = std::make_unique<Pipeline>(G, jobs);
    } catch (const std::exception&) {
      // No memory or no threads for the workers: the files are parsed here,
      // with the same result.
    }
  }
  if (pipeline) {
    pipeline->Run(st, ReparseAll());
    pipeline.reset();
  } else {
    for (LlistNode* n = G->run->file_list.head; n; n = n->next) {
      ProcessFile(static_cast<FileData*>(n->data), G, st);
      NoteReportError(G);
    }
  }
  // The lookups that only the parser needs go before the reports are built:
  // the name indexes of the class lists and the macro names (a table of
  // millions of names over a large tree).
  ReleaseNameIndexes(G);
  G->run->macro_names.Clear();
  G->run->function_macro_names.Clear();

  if (G->set->progress_flag) {
    fprintf(stderr, "(100%%)\n  Processing Files Complete\n");
    fputs(G->set->sort_key || G->set->sort_files_flag ? "  Sorting, Reporting and Post Processing\n"
                                            : "  Reporting and Post Processing\n",
          stderr);
  }
  if (G->set->totals_all_flag || G->set->tree_flag) {
    AddClasses2Tree(G);
    LoadTree(&G->run->lost_child_list, &G->run->tree_list, G);
    MergeTreeRoots(G);
  }
  if (!G->set->print_flag && !G->set->comment_doc_flag && !G->set->extract_flag && !G->set->decharacter_flag) {
    ProjectReports(G);
  }
  if (!G->set->print_flag && !G->set->decharacter_flag) {
    Benchmark(&timer, G);
    if (G->set->work_create_flag) FinishWorkFile(G);
    if (!G->set->csv_flag && !G->set->xml_flag) WriteRule('_');
  }
  WriteReportTrailer(G);
  int result = G->set->notices_flag ? I32(G->notice_total) : 0;
  if (G->set->progress_flag) fprintf(stderr, "  TVK Processed - %d Files\n", G->run->files_processed);
  // A report, work file or fingerprint file that could not be written is
  // never reported as success.
  if (!FinishReport(G) || G->run->run_failed) result = 1;
  ReleaseGlobals(G);
  return result;
}
