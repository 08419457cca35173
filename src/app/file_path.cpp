// The path of one file: its parse (on a worker, or on the main thread) and
// its commit (on the main thread, in list order).
//
//   ParseFile   settings + the #define names known so far + the file
//               -> the file's state, its report text, its journal of
//                  record operations and #define names
//   CommitFile  the report text to the report, the journal's operations to
//               the run's records, the file's end (notices, totals,
//               summaries, the work-file line)
//
// A serial run does both on the main thread, file after file (the report
// text goes straight to the report). With workers (workers.cpp) the workers
// parse and the main thread commits; a file whose parse failed, or that
// looked up a name then unknown which a file before it defines, is parsed
// again at its commit on the main thread, as the serial run parses it.
#include "app/file_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "analysis/analysis.h"
#include "app/app.h"
#include "core/core.h"
#include "core/faults.h"
#include "diff/diff.h"
#include "report/report.h"

namespace {

const char kUnderscoreHalf[] = "____________________________________";

// ---- Reading a source file in the pieces fgets would give ----

constexpr size_t kReadChunk = 1 << 20;

// The read buffer of this thread: made at its first file (through the
// fault seam) and kept until the thread's work ends (ReleaseReadBuffer).
// Null when it cannot be had; the next file asks again. A plain pointer: a
// thread-local object with a destructor would need memory of the C library
// at its first use, and the library ends the process when it has none.
thread_local char* tReadBuffer = nullptr;

char* ReadBuffer() {
  if (!tReadBuffer) tReadBuffer = static_cast<char*>(SysMalloc(kReadChunk));
  return tReadBuffer;
}

// Gives the pieces that fgets(buffer, 2048, stream) would give, reading the
// file in large blocks: a piece ends after a line feed, after 2,047 bytes, or
// at the end of the input. eof() tells whether the end of the input was met
// while the last piece was read (the stream's end-of-file indicator).
class PieceReader {
 public:
  // buf: the thread's read buffer. size: the size of the open file when
  // known (else -1): a read that ends short at that size ends the file
  // without another read.
  PieceReader(int fd, int64_t size, char* buf) : fd_(fd), size_(size), buf_(buf) {}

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
  // The error of a read that failed (it ends the input), or 0.
  int error() const { return error_; }

 private:
  bool Fill() {
    if (done_) return false;
    ssize_t got;
    do {
      got = SysRead(fd_, buf_, kReadChunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      if (got < 0) error_ = errno;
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
  char* buf_;
  int64_t total_ = 0;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool done_ = false;
  int error_ = 0;
};

// ---- File-level quality notices ----

// Counts a notice raised by the driver and writes it as the run asks (the
// file-level notices have no reordered form).
void RaiseFileNotice(GlobalData* G, int n, int line, const std::string& text,
                     const std::string& html) {
  RaiseNotice(n, line, text, std::string(), html, G);
}

bool NoticeOn(const GlobalData* G, int n) {
  return G->set->notice_enable[n] && !G->skip_quality_flag;
}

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
                  G->set->html_notice_color.c_str(), "tvk.cfg",
                  HTML_esc(G->set->key_string).c_str()));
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
      fprintf(gTVKOUT, "  End of File: %s\n\n",
              G->set->wrap_names_flag ? wrapped.c_str() : name.c_str());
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

void OpenFingerprintFile(GlobalData* G) {
  WorkDiffDataPathName(G);
  char flat[kLineBufferSize];
  MungDataFilename(flat, sizeof flat, G);
  WorkDiffDataFileName(flat, G);
  if (G->set->work_verbose_flag) {
    if (!G->run->dif_listing_begun) {
      fprintf(gTVKOUT, "  Code Differential Mode\n");
      G->run->dif_listing_begun = 1;
    }
    fprintf(gTVKOUT, "%s\n", ShownRow("  " + G->dif_file_path, G).c_str());
  }
  WorkDiffDataFileCreate(G);
}

// Reads the file piece by piece with the thread's read buffer and passes
// every line that is not skipped to the line parser. 0, or the error of a
// read that failed (the lines before it are parsed).
int ReadLines(int fd, int64_t size, char* buffer, GlobalData* G) {
  PieceReader reader(fd, size, buffer);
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
  return reader.error();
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

  if (G->set->list_input_flag) {
    Add_File2DirMetrics(name.c_str(), loc, eloc, lloc, comments, rec->lines, G);
  }

  rec->fp_loc = GetFP(loc, 0, G);
  rec->fp_eloc = GetFP(eloc, 1, G);
  rec->fp_lloc = GetFP(lloc, 2, G);
  G->fp_loc += rec->fp_loc;
  G->fp_eloc += rec->fp_eloc;
  G->fp_lloc += rec->fp_lloc;

  if (G->namespace_flag && (G->lang->packages || G->namespace_file)) {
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
      if (G->set->verbose_flag && G->set->xml_flag && !G->set->totals_verbose_flag) {
        WritePerFileReports(G);
      }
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
}

// The name of a list entry that is read, or null for one passed over.
const char* InputName(const FileData* rec) {
  if (!rec || !rec->name) return nullptr;
  const char* name = rec->name;
  if (static_cast<signed char>(name[0]) <= 32 || strcmp(name, ".") == 0) return nullptr;
  return name;
}

bool OutOfDescriptors(int err) { return err == EMFILE || err == ENFILE; }

// A source file open for its parse: closed when the parse ends, however it
// ends; a worker's file is counted among the workers' open files meanwhile.
struct SourceFile {
  explicit SourceFile(OpenFiles* workers) : workers(workers) {
    if (workers) workers->WorkerOpens();
  }
  ~SourceFile() {
    if (fd >= 0) SysClose(fd);
    if (workers) workers->WorkerClosed();
  }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  OpenFiles* workers;
  int fd = -1;
};

// Opens the file on the main thread while no worker holds a file open; the
// error of the open, or 0.
int OpenAlone(const std::string& name, int flags, int64_t* size, OpenFiles* open_files, int* fd) {
  open_files->MainOpens();
  *fd = OpenRegularFd(name.c_str(), flags, size);
  const int err = *fd < 0 ? errno : 0;
  open_files->MainOpened();
  return err;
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

}  // namespace

std::unique_ptr<GlobalData> NewParseContext(const GlobalData& owner) {
  return std::make_unique<GlobalData>(GlobalData::ParseOf{owner});
}

Parsed ParseFile(FileData* rec, GlobalData* P, OpenFiles* open_files) {
  if (!InputName(rec)) return Parsed::kSkipped;
  // A worker leaves to the commit a file it cannot read for want of memory
  // or descriptors, or that a read failed in: the main thread reads it
  // again, as the serial run reads it.
  const bool worker = P->journal && P->journal->worker;
  const std::string name = rec->name;
  P->file_rec = rec;
  P->file_name = name;
  char* buffer = ReadBuffer();
  if (!buffer) {
    if (worker) return Parsed::kFailed;
    // Never an empty file: an error, and the run fails (the allocation
    // that failed is counted).
    fputs("\n  Error: memory allocation failure\n", gTVKOUT);
    return Parsed::kOpenFailed;
  }
  SourceFile file(worker ? open_files : nullptr);
  const int flags = P->set->decharacter_flag ? O_RDWR : O_RDONLY;
  int64_t size = -1;
  file.fd = OpenRegularFd(name.c_str(), flags, &size);
  if (file.fd < 0 && OutOfDescriptors(errno) && open_files && !worker) {
    // The workers' files may hold the descriptors that the serial run
    // would have: the file is opened again while none is open.
    const int err = OpenAlone(name, flags, &size, open_files, &file.fd);
    errno = err;
  }
  if (file.fd < 0) {
    if (worker && (OutOfDescriptors(errno) || errno == ENOMEM)) return Parsed::kFailed;
    OpenError(name, P);
    return Parsed::kOpenFailed;
  }
  // Nothing of the file before reaches this one (the parse on a worker,
  // not the commit, clears the state).
  ResetState(P);
  StartFileReport(rec, name, P);
  rec->language = WhichFile(name.c_str(), P, 0);
  if (P->set->work_create_flag && P->set->code_diff_flag) OpenFingerprintFile(P);
  const int read_err = ReadLines(file.fd, size, buffer, P);
  if (read_err) {
    if (worker) return Parsed::kFailed;
    fprintf(gTVKOUT, "\n  Error: Problem reading input file:\n         %s\n         For read, %s\n\n",
            ShownText(name, P).c_str(), SysErrorText(read_err));
    P->run->run_failed = 1;
  }
  return Parsed::kParsed;
}

void CommitFile(FileData* rec, Parsed result, GlobalData* P, GlobalData* G, DriverState& st) {
  RecordJournal& j = *P->journal;
  if (result == Parsed::kSkipped) return;
  const std::string name = rec->name;
  if (result == Parsed::kParsed) ProgressMark(P, st, name);
  if (j.output) {
    // The file's text, with the heading of the CSV function rows where no
    // file before it wrote one.
    const std::string& text = *j.output;
    size_t at = 0;
    if (j.heading_at >= 0 && !G->run->csv_function_header_shown) {
      at = static_cast<size_t>(j.heading_at);
      fwrite(text.data(), 1, at, gTVKOUT);
      CSV_LineHeader("Function", G);
      G->run->csv_function_header_shown = 1;
    }
    fwrite(text.data() + at, 1, text.size() - at, gTVKOUT);
  }
  if (result != Parsed::kParsed) return;
  P->run->total_bytes += static_cast<uint32_t>(rec->size);
  SetFileLanguage(rec->language, P, 1);
  P->run->files_processed += 1;
  ReplayJournal(j, P);
  // What the file's end records is done at once: the parse is over.
  P->journal = nullptr;
  EndOfFile(rec, name, P);
  P->journal = &j;
  // The file's counts join the run's.
  for (int n = 0; n < kNoticeSlots; n++) {
    G->notice_count[n] += P->notice_count[n];
    P->notice_count[n] = 0;
  }
  G->nested_class_flag |= P->nested_class_flag;
  P->nested_class_flag = 0;
}

void ParseAndCommit(FileData* rec, GlobalData* P, GlobalData* G, DriverState& st) {
  RecordJournal& j = *P->journal;
  // On the main thread every file before this one has given its names, and
  // the parse reaches the run (fingerprint files, the CSV heading).
  j.names_complete = true;
  j.output = nullptr;
  j.worker = false;
  P->run.Borrow(G->run.get());
  const Parsed result = ParseFile(rec, P, st.open_files);
  if (result == Parsed::kParsed) PublishDefines(j);
  CommitFile(rec, result, P, G, st);
  j.Clear();
}

bool ListOrConvertFile(FileData* rec, GlobalData* G) {
  if (!G->set->print_flag && !G->set->detab_flag && !G->set->unix_lines_flag &&
      !G->set->dos_lines_flag) {
    return false;
  }
  if (!InputName(rec)) return true;
  const std::string name = rec->name;
  G->file_rec = rec;
  G->file_name = name;
  // Only a regular file is read: a directory, FIFO, device or socket is
  // refused without waiting on it.
  FILE* stream = OpenRegularFile(name.c_str(), G->set->decharacter_flag ? "r+b" : "rb");
  if (!stream) {
    OpenError(name, G);
    return true;
  }
  if (G->set->print_flag) {
    PrintCode(stream, name.c_str(), G);
    G->run->files_processed += 1;
    fclose(stream);
    return true;
  }
  DeFile(stream, name.c_str(), G);
  G->run->files_processed += 1;
  return true;
}

bool ReadSourceLines(FILE* stream, GlobalData* G) {
  char* buffer = ReadBuffer();
  return buffer && ReadLines(fileno(stream), -1, buffer, G) == 0;
}

void HoldReadBuffer() {
  const uint64_t mark = MemoryFailures();
  if (!ReadBuffer()) MemoryRecovered(mark);  // the file that needs it asks again
}

void ReleaseReadBuffer() {
  free(tReadBuffer);
  tReadBuffer = nullptr;
}
