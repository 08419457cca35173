// Helpers of the tests of the line parser's handlers: a context with every
// default for one language, lines fed through the parser as the driver feeds
// them, and what the parser writes to the report stream meanwhile.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "test_files.h"

namespace parsetest {

enum Lang { kC, kCpp, kJava, kCSharp, kOther };

inline const char* LangName(Lang lang) {
  switch (lang) {
    case kC: return "C";
    case kCpp: return "C++";
    case kJava: return "Java";
    case kCSharp: return "C#";
    case kOther: return "Other";
  }
  return "?";
}

inline void SetLanguage(GlobalData* G, Lang lang) {
  G->lang_c = lang == kC;
  G->lang_cpp = lang == kCpp;
  G->lang_java = lang == kJava;
  G->lang_csharp = lang == kCSharp;
  G->lang_other = lang == kOther;
  G->lang = LanguageTraitsOf(G);
}

// What a test switches on over the defaults, as the command line would.
struct Switches {
  int function_flag = 0;        // function analysis
  int totals_flag = 0;          // totals only: no detail lines
  int class_analysis_flag = 0;  // class analysis (function analysis with it)
};

// Function analysis, totals only (no detail lines): for tests that read the
// function records and counts.
inline constexpr Switches kFunctionRecords{.function_flag = 1, .totals_flag = 1};

// A context with every default, its first file of the given language.
inline testfiles::GPtr NewG(Lang lang, Switches on = {}) {
  testfiles::GPtr G = testfiles::NewDefaultG();
  SetLanguage(G.get(), lang);
  G->file_name = "t.src";
  ResetState(G.get());
  SetLanguage(G.get(), lang);
  G->first_line_flag = 1;
  G->setup->function_flag = on.function_flag | on.class_analysis_flag;
  G->setup->totals_flag = on.totals_flag;
  G->setup->class_analysis_flag = on.class_analysis_flag;
  return G;
}

// Feeds the text line by line (each line with its line feed; a last line
// without one goes without), numbering the lines on from line_no.
inline void Feed(GlobalData* G, const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    char buf[kLineBufferSize] = {};
    const size_t n = end - pos < sizeof buf - 1 ? end - pos : sizeof buf - 1;
    memcpy(buf, text.data() + pos, n);
    G->line_no += 1;
    ParseLine(buf, G->line_no, G);
    G->annotation_pending = 0;  // as the driver does after each line
    G->region_flag = 0;
    pos = end;
  }
}

// What the parser writes while it reads the text.
inline std::string FeedCapture(GlobalData* G, const std::string& text) {
  return testfiles::CaptureReport([&] { Feed(G, text); });
}

// Feeds each line with a line feed of its own; returns what the parser
// wrote meanwhile.
inline std::string FeedLines(GlobalData* G, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return FeedCapture(G, text);
}

// A test name made of a case's description: letters and digits kept, every
// other character an underscore.
template <typename Info>
std::string CaseName(const Info& info) {
  std::string name = "c";
  for (const char* p = info.param.name; *p; ++p) {
    name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

// A test name made of a text: its letters and digits, '_' for anything else.
inline std::string NameOf(const std::string& text) {
  std::string name;
  for (char c : text) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name.empty() ? "empty" : name;
}

// The name of a table case that has a `title`.
template <typename Info>
std::string TitleName(const Info& info) {
  return NameOf(info.param.title);
}

}  // namespace parsetest
