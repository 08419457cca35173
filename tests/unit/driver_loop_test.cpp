// The per-file line loop: the pieces it takes from a file, the end-of-file rule,
// leading high bytes, over-long lines and the skip tokens, checked against a
// loop written directly with fgets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/record_ops.h"
#include "app/app.h"
#include "app/file_path.h"
#include "core/core.h"
#include "core/faults.h"
#include "test_files.h"

namespace {

using testfiles::TempPath;
using testfiles::WriteFile;

struct LoopResult {
  int lines = 0;
  std::string messages;
};

// The loop as the C library's fgets gives it.
LoopResult Reference(const std::string& path) {
  LoopResult r;
  FILE* f = fopen(path.c_str(), "rb");
  char buf[2048];
  for (;;) {
    buf[0] = '\0';
    (void)!fgets(buf, sizeof buf, f);
    size_t k = 0;
    while (buf[k] && static_cast<unsigned char>(buf[k]) >= 0x80) k++;
    if (k) memmove(buf, buf + k, strlen(buf + k) + 1);
    if (feof(f) && !(buf[0] == '\t' || static_cast<unsigned char>(buf[0]) >= 12)) break;
    buf[2047] = '\0';
    if (strlen(buf) == 2047 && !strchr(buf, '\n')) {
      r.messages += "\n  Error: Text line " + std::to_string(r.lines + 1) +
                    " length greater than 2048 characters\n"
                    "         Examine file for proper text file formatting.\n";
      if (feof(f)) break;
      continue;
    }
    r.lines++;
    if (feof(f)) break;
  }
  fclose(f);
  return r;
}

LoopResult RunLoop(const std::string& path, GlobalData* G) {
  LoopResult r;
  FILE* out = tmpfile();
  FILE* saved = gTVKOUT;
  gTVKOUT = out;
  FILE* f = fopen(path.c_str(), "rb");
  ReadSourceLines(f, G);
  fclose(f);
  gTVKOUT = saved;
  r.lines = G->line_no;
  fflush(out);
  rewind(out);
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, out)) > 0) r.messages.append(chunk, n);
  fclose(out);
  return r;
}

std::unique_ptr<GlobalData> NewG() {
  auto G = std::make_unique<GlobalData>();
  InitGlobals(G.get());
  G->setup->notices_flag = 0;
  return G;
}

TEST(LineLoop, MatchesFgetsOnHandPickedFiles) {
  const std::string cases[] = {
      "",
      "\n",
      "a\nb\nc\n",
      "a\nb\nlast without end",
      "a\n\x01starts with a control byte",  // not taken at the end of input
      "a\n\tstarts with a tab",
      "a\n\fform feed",
      "\xEF\xBB\xBFint x;\n\x80\x81y\n",
      std::string(2047, 'x'),
      std::string(2047, 'x') + "\n",
      std::string(2046, 'x') + "\n",
      std::string(5000, 'x') + "\nend\n",
      std::string(4094, 'y'),
      std::string("nul\0inside\n", 11) + "next\n",
      std::string("\0\nafter\n", 8),
      "\x90\x91\x92\n\xFF",
      "crlf\r\nlines\r\n",
  };
  std::string path = TempPath("cases");
  for (const std::string& content : cases) {
    WriteFile(path, content);
    auto G = NewG();
    LoopResult want = Reference(path);
    LoopResult got = RunLoop(path, G.get());
    EXPECT_EQ(got.lines, want.lines) << "content of " << content.size() << " bytes";
    EXPECT_EQ(got.messages, want.messages) << "content of " << content.size() << " bytes";
  }
  remove(path.c_str());
}

TEST(LineLoop, MatchesFgetsOnRandomFiles) {
  std::mt19937 rng(2024);
  std::string path = TempPath("random");
  for (int round = 0; round < 300; round++) {
    std::string content;
    int pieces = static_cast<int>(rng() % 12);
    for (int p = 0; p < pieces; p++) {
      size_t len;
      switch (rng() % 5) {
        case 0: len = rng() % 10; break;
        case 1: len = 2040 + rng() % 16; break;
        case 2: len = 4090 + rng() % 10; break;
        default: len = rng() % 300; break;
      }
      for (size_t i = 0; i < len; i++) {
        unsigned r = rng() % 100;
        char c = r < 3 ? '\0' : r < 8 ? static_cast<char>(0x80 + rng() % 128)
                 : r < 10 ? static_cast<char>(rng() % 32) : static_cast<char>('a' + rng() % 26);
        content += c;
      }
      if (rng() % 4) content += '\n';
    }
    WriteFile(path, content);
    auto G = NewG();
    LoopResult want = Reference(path);
    LoopResult got = RunLoop(path, G.get());
    ASSERT_EQ(got.lines, want.lines) << "round " << round;
    ASSERT_EQ(got.messages, want.messages) << "round " << round;
  }
  remove(path.c_str());
}

TEST(LineLoop, AFileLargerThanOneReadBlock) {
  std::string content;
  for (int i = 0; i < 200000; i++) content += "line number " + std::to_string(i) + "\n";
  std::string path = TempPath("large");
  WriteFile(path, content);
  auto G = NewG();
  EXPECT_EQ(RunLoop(path, G.get()).lines, 200000);
  remove(path.c_str());
}

// A context with the skip tokens of the default configuration.
std::unique_ptr<GlobalData> SkipTokensG() {
  auto G = NewG();
  G->setup->skip_tokens_flag = 1;
  G->setup->skip_code_begin = "TVK_IGNORE_BEGIN";
  G->setup->skip_code_end = "TVK_IGNORE_END";
  G->setup->skip_quality_begin = "TVK_IGNORE_QUALITY_BEGIN";
  G->setup->skip_quality_end = "TVK_IGNORE_QUALITY_END";
  return G;
}

TEST(LineLoop, SkipTokens) {
  std::string path = TempPath("skip");
  WriteFile(path,
            "a\n"
            "// TVK_IGNORE_BEGIN\n"
            "skipped\n"
            "// TVK_IGNORE_END\n"
            "b\n"
            "// TVK_IGNORE_QUALITY_BEGIN\n"
            "c\n"
            "// TVK_IGNORE_BEGIN TVK_IGNORE_END both on one line\n"
            "still skipped\n");
  auto G = SkipTokensG();
  G->setup->notice_enable[57] = 1;
  G->setup->notice_enable[58] = 1;
  LoopResult r = RunLoop(path, G.get());
  EXPECT_EQ(r.lines, 9);
  // begin, skipped, end; then the begin of the second region and the line after it.
  EXPECT_EQ(G->skipped_lines, 5);
  // 58 at line 6; 57 not at line 8, since a skip-notices region is open there.
  EXPECT_EQ(G->notice_count[58], 1);
  EXPECT_EQ(G->notice_count[57], 1);
  EXPECT_EQ(G->notice_total, 2);
  EXPECT_EQ(r.messages, "");  // notices are off: counted, not written
  remove(path.c_str());
}

// A skip-notices region ends at its end token: notice 57 is raised again
// after it.
TEST(LineLoop, SkipNoticesRegionEndsAtItsEndToken) {
  std::string path = TempPath("skipquality");
  WriteFile(path,
            "// TVK_IGNORE_QUALITY_BEGIN\n"
            "// TVK_IGNORE_BEGIN\n"
            "// TVK_IGNORE_END\n"
            "// TVK_IGNORE_QUALITY_END\n"
            "// TVK_IGNORE_BEGIN\n"
            "// TVK_IGNORE_END\n");
  auto G = SkipTokensG();
  G->setup->notice_enable[57] = 1;
  G->setup->notice_enable[58] = 1;
  RunLoop(path, G.get());
  EXPECT_EQ(G->skip_quality_flag, 0);
  EXPECT_EQ(G->notice_count[58], 1);
  EXPECT_EQ(G->notice_count[57], 1);  // at line 5, not at line 2
  remove(path.c_str());
}

TEST(LineLoop, SkipLinesNoticeIsWrittenWithNoticesOn) {
  std::string path = TempPath("skip57");
  WriteFile(path, "x\nTVK_IGNORE_BEGIN\n");
  auto G = SkipTokensG();
  G->setup->notice_enable[57] = 1;
  G->setup->notices_flag = 1;
  LoopResult r = RunLoop(path, G.get());
  EXPECT_EQ(r.messages,
            "\n    Notice #57: Line 2, A TVK skip lines token match.\n"
            "           All lines between the begin and end tokens will be ignored\n"
            "           for TVK processing.\n");
  remove(path.c_str());
}

// A file whose read buffer cannot be had is never an empty file: on the
// main thread it is an error, with the allocation counted (the run then
// ends with status 1); a worker leaves it to the commit. With the buffer,
// the same file is parsed.
TEST(ReadBuffer, AFileWithoutOneIsAnErrorOrLeftToTheCommit) {
  const std::string path = TempPath("buffer.c");
  WriteFile(path, "int f(int a)\n{\n  return a;\n}\n");
  testfiles::GPtr G = testfiles::NewDefaultG();
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  for (const bool worker : {false, true}) {
    std::unique_ptr<GlobalData> P = NewParseContext(*G);
    RecordJournal journal;
    journal.macros = G->run->macros.get();
    journal.worker = worker;
    P->journal = &journal;
    P->run.Borrow(G->run.get());
    FileData rec{};
    rec.name = name.data();
    ReleaseReadBuffer();
    ForgetMemoryFailures();
    ArmFault(FaultKind::kAlloc, 1);
    Parsed result = Parsed::kSkipped;
    const std::string out = testfiles::CaptureReport([&] { result = ParseFile(&rec, P.get()); });
    const bool reached = !FaultPending(FaultKind::kAlloc);
    ArmFault(FaultKind::kAlloc, 0);
    EXPECT_TRUE(reached);
    EXPECT_EQ(MemoryFailures(), 1u);
    if (worker) {
      EXPECT_EQ(result, Parsed::kFailed);
    } else {
      EXPECT_EQ(result, Parsed::kOpenFailed);
      EXPECT_EQ(out, "\n  Error: memory allocation failure\n");
    }
    ForgetMemoryFailures();
    testfiles::CaptureReport([&] { result = ParseFile(&rec, P.get()); });
    EXPECT_EQ(result, Parsed::kParsed);
    EXPECT_EQ(P->line_no, 4);
    journal.Clear();
    P->run.Borrow(nullptr);
  }
}

}  // namespace
