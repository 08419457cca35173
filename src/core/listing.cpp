// Code listing utility: each file as numbered, wrapped lines under a page
// head (title, file name, page number, date) with a rule at the foot of every
// page; in HTML one page, escaped.
#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>

#include "core/core.h"

namespace {

constexpr size_t kPieceSize = 2048;  // one listed piece of a line and its terminator

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// Writes a text as the page shows it: escaped in an HTML or XML report (NUL
// bytes, which such a page cannot hold, are dropped there), as it stands
// otherwise.
void WriteShown(std::string_view text, const GlobalData* G) {
  if (!G->set->html_flag && !G->set->xml_flag) {
    fwrite(text.data(), 1, text.size(), gTVKOUT);
    return;
  }
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\0', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) fputs(ShownText(text.substr(i, end - i), G).c_str(), gTVKOUT);
    i = end + 1;
  }
}

// n copies of one character, written in blocks.
void WriteRepeated(char c, int64_t n) {
  char block[4096];
  memset(block, c, sizeof block);
  while (n > 0) {
    size_t k = n < static_cast<int64_t>(sizeof block) ? static_cast<size_t>(n) : sizeof block;
    fwrite(block, 1, k, gTVKOUT);
    n -= static_cast<int64_t>(k);
  }
}

int Digits(int64_t v) {
  int d = 1;
  for (v = v < 0 ? -v : v; v >= 10; v /= 10) d++;
  return d;
}

// The blanks that centre the file name: the fewest i with
// line_length/2 - (len + i)/2 <= i (the blanks are appended one at a time
// while the half line still exceeds the half text by more than the count).
int64_t CentringBlanks(int64_t line_length, int64_t len) {
  const int64_t half = line_length / 2;
  int64_t lo = 0, hi = half > 0 ? half : 0;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (half - (len + mid) / 2 <= mid) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

}  // namespace

void SetBars(GlobalData* G) {
  // The configuration gets the bounds of the switches, so every width stays
  // positive and no margin or page makes the listing grow without end.
  G->setup->line_length = Clamp(G->set->line_length, kMinLineLength, kMaxListingSize);
  G->setup->left_margin = Clamp(G->set->left_margin, 0, kMaxLeftMargin);
  G->setup->top_margin = Clamp(G->set->top_margin, 0, kMaxListingSize);
  if (G->set->page_length > kMaxListingSize) G->setup->page_length = kMaxListingSize;
  G->run->left_margin_text.assign(static_cast<size_t>(G->set->left_margin), ' ');

  const size_t length = static_cast<size_t>(G->set->line_length);
  G->run->page_end_bar = G->run->left_margin_text;
  G->run->page_end_bar.append(length, '_');
  G->run->bar_line = G->run->page_end_bar;
  G->run->bar_line += "\n\n";
  G->run->page_end_bar += '\n';

  const size_t title = strlen(G->set->page_header.c_str());
  if (title > length) {
    fprintf(gTVKOUT,
            "\n  Error: The Specified header length (%d) exceeds\n"
            "         the available line length (%d). \n"
            "         Header: %s\n",
            static_cast<int>(title), G->set->line_length, ShownText(G->set->page_header, G).c_str());
    CloseHtml(G);
    EndRun(G, 1);
  }
  const double k = std::ceil(G->set->left_margin + G->set->line_length / 2.0 - static_cast<double>(title) / 2.0);
  G->run->page_title_line.assign(k > 0 ? static_cast<size_t>(k) : 0, ' ');
  G->run->page_title_line += G->set->page_header.c_str();
  G->run->page_title_line += '\n';
}

void SetHeaderLine(const char* name, int page, GlobalData* G) {
  WriteShown(G->run->page_title_line, G);

  std::string& line = G->run->header_line;
  line = G->run->left_margin_text;
  line += "File: ";
  line += name;
  line.append(static_cast<size_t>(CentringBlanks(G->set->line_length, static_cast<int64_t>(line.size()))),
              ' ');
  const int64_t page_column =
      static_cast<int64_t>(G->set->line_length) + G->set->left_margin - 6 - Digits(page);
  if (static_cast<int64_t>(line.size()) < page_column) {
    line.append(static_cast<size_t>(page_column - static_cast<int64_t>(line.size())), ' ');
  }
  if (!G->set->no_page_breaks) line += StrPrintf("Page: %d", page);
  line += '\n';
  WriteShown(line, G);

  struct stat st;
  char date[64];
  if (stat(name, &st) == 0 && ctime_r(&st.st_mtime, date)) {
    line = G->run->left_margin_text;
    line += "Date: ";
    line += date;
  } else {
    line = G->run->left_margin_text;
  }
  WriteShown(line, G);
  WriteShown(G->run->bar_line, G);
}

int PutLine(std::string_view line, int64_t line_no, GlobalData* G) {
  char prefix[32];
  snprintf(prefix, sizeof prefix, "%5" PRId64 "| ", line_no);
  const int64_t n = static_cast<int64_t>(line.size());
  if (n < static_cast<int64_t>(G->set->line_length) - 6) {
    WriteShown(G->run->left_margin_text, G);
    WriteShown(prefix, G);
    WriteShown(line, G);
    return 1;
  }
  // Rows of w characters under a continuation mark; the piece's own line end
  // takes the place of the last row's.
  const int64_t w = static_cast<int64_t>(G->set->line_length) - 7;
  const int64_t rows = (n + w - 1) / w;
  for (int64_t r = 0; r < rows; r++) {
    WriteShown(G->run->left_margin_text, G);
    WriteShown(r == 0 ? std::string_view(prefix) : std::string_view("     | "), G);
    WriteShown(line.substr(static_cast<size_t>(r * w), static_cast<size_t>(w)), G);
    if (r + 1 < rows) fputc('\n', gTVKOUT);
  }
  return static_cast<int>(rows);
}

void PrintCode(FILE* stream, const char* name, GlobalData* G) {
  if (G->set->html_flag) G->setup->no_page_breaks = 1;
  const int64_t top = G->set->top_margin > 0 ? G->set->top_margin : 0;
  const int64_t last_row = static_cast<int64_t>(G->set->page_length) - 6;

  WriteRepeated('\n', top);
  SetHeaderLine(name, 1, G);
  int64_t rows = top + 1;
  int page = 1;
  int64_t line_no = 1;
  char buffer[kPieceSize];
  for (;;) {
    buffer[0] = '\0';
    const size_t n = ReadPiece(stream, buffer, sizeof buffer);
    // A last piece without line end that begins with a control character
    // other than form feed (or a high byte) is not listed; nor is an empty read.
    if (n == 0 || (feof(stream) && static_cast<signed char>(buffer[0]) <= 11)) break;
    rows += PutLine(std::string_view(buffer, n), line_no, G);
    if (!G->set->no_page_breaks && rows > last_row) {
      page += 1;
      fprintf(gTVKOUT, "%s\f\n", G->run->page_end_bar.c_str());
      WriteRepeated('\n', top);
      SetHeaderLine(name, page, G);
      rows = top + 1;
    }
    line_no += 1;
  }
  if (ferror(stream)) {
    fprintf(gTVKOUT, "\n  Error: Problem reading input file:\n         %s\n         %s\n\n",
            ShownText(name, G).c_str(), strerror(errno));
  }
  if (!G->set->no_page_breaks && rows <= last_row) WriteRepeated('\n', last_row - rows + 1);
  fprintf(gTVKOUT, "%s\n", G->run->page_end_bar.c_str());
}
