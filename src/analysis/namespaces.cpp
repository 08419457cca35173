// Namespaces (C++, C#) and packages (Java): their names, scopes, begin and
// end lines and one record per distinct name in the run.
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/record_ops.h"
#include "analysis/class_records.h"
#include "analysis/parse_output.h"

namespace {

void SetName(GlobalData* G, const char* text) {
  const size_t n = strnlen(text, kLineBufferSize - 1);
  memmove(G->namespace_name, text, n);
  G->namespace_name[n] = '\0';
}

// The begin line and, for a new name, the record (made at the commit).
bool BeginNamespace(LineCursor&, int64_t& counter, GlobalData* G) {
  ParseOut().namespace_line(G, 1);
  RecordJournal& j = Journal(G);
  j.Add(G->line_no, NamespaceBegin{&counter == &G->package_count, j.Text(G->namespace_name)});
  return true;
}

}  // namespace

bool BeginNamespaceIn(const char* name, int64_t& counter, int32_t line, GlobalData* G) {
  if (FindNamed(&G->run->namespace_list, name, G)) return true;
  counter += 1;
  if (AddNamedAt(&G->run->namespace_list, name, nullptr, nullptr, 0, 0, 0, line, G)) return true;
  RecordMemoryError();
  return false;
}

namespace {

bool IsIdent(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Opens one namespace level named `word` (inside the open one, if any).
bool OpenLevel(LineCursor& L, const char* word, GlobalData* G) {
  if (!G->namespace_flag) {
    SetName(G, word);
    G->namespace_flag = 1;
  } else {
    std::string outer(G->namespace_name, strnlen(G->namespace_name, kLineBufferSize - 1));
    PushNestedNamespace(G);
    // An anonymous namespace adds nothing to the names inside it: in C++ a
    // named one inside it is named by its own word alone.
    if (word[0] && outer.empty() && G->lang->namespace_sep[0] == ':') {
      outer = word;
    } else if (word[0] || !isfirstchar(static_cast<unsigned char>(outer[0]))) {
      outer += G->lang->namespace_sep;
      outer += word;
    }
    SetName(G, outer.c_str());
  }
  G->namespacebeg_flag = 1;
  if (isfirstchar(static_cast<unsigned char>(G->namespace_name[0]))) {
    return BeginNamespace(L, G->namespace_count, G);
  }
  // An anonymous namespace has a begin line and no record.
  ParseOut().namespace_line(G, 1);
  return true;
}

}  // namespace

void NamespaceKeyword(LineCursor& L, int col, GlobalData* G) {
  char word[kLineBufferSize] = {0};
  if (!GetNextToken(L.line, col + 9, word)) word[0] = '\0';
  // The words of a C++ name `A::B` (each a level), and what follows them.
  std::vector<std::string> words{word};
  int i = col + 9;
  while (L.line[i] == ' ' || L.line[i] == '\t') i++;
  while (IsIdent(L.line[i])) i++;
  const bool colons = G->lang->namespace_sep[0] == ':';  // not C#'s `namespace A.B`
  while (colons && L.line[i] == ':' && L.line[i + 1] == ':' && IsIdent(L.line[i + 2])) {
    const int from = i + 2;
    for (i = from; IsIdent(L.line[i]);) i++;
    words.emplace_back(L.line + from, static_cast<size_t>(i - from));
  }
  while (L.line[i] == ' ' || L.line[i] == '\t') i++;
  // `namespace pb = ::google::protobuf;` is an alias: it opens nothing.
  if (L.line[i] == '=') return;
  // C#'s `namespace P;` holds every type and function of the rest of its
  // file, as a package does.
  if (!colons && !G->namespace_flag && word[0]) {
    int k = col + 9;
    while (L.line[k] == ' ' || L.line[k] == '\t') k++;
    while (IsIdent(L.line[k]) || L.line[k] == '.' || L.line[k] == ' ' || L.line[k] == '\t') k++;
    if (L.line[k] == ';') {
      if (OpenLevel(L, word, G)) G->namespace_file = 1;
      return;
    }
  }
  for (size_t k = 0; k < words.size(); k++) {
    if (!OpenLevel(L, words[k].c_str(), G)) return;
    if (k > 0 && G->namespace_index >= 1 && G->namespace_index <= kStackDepth) {
      // The level just saved closes with the one opened inside it.
      G->namespace_stack[static_cast<size_t>(G->namespace_index - 1)].joined = 1;
    }
  }
}

void PackageKeyword(LineCursor& L, int col, GlobalData* G) {
  char word[kLineBufferSize] = {0};
  if (!GetNextToken(L.line, col + 7, word) ||
      !isfirstchar(static_cast<unsigned char>(word[0]))) {
    G->namespace_name[0] = '\0';
    return;
  }
  SetName(G, word);
  G->namespacebeg_flag = 1;
  G->namespace_flag = 1;
  BeginNamespace(L, G->package_count, G);
}

void NamespaceOpenParen(LineCursor&, GlobalData* G) {
  // The namespace's own brace counted as a block of the function path; the
  // first parenthesis inside settles it so that functions are recognised.
  if (G->namespace_flag && G->namespacebeg_flag && !G->class_flag) {
    G->namespacebeg_flag = 0;
    G->function_scope = 0;
  }
}

void NamespaceOpenBrace(LineCursor&, GlobalData* G) {
  if (G->namespace_flag) G->namespace_scope += 1;
}

void NamespaceCloseBrace(LineCursor&, GlobalData* G) {
  if (!G->namespace_flag) return;
  G->namespace_scope -= 1;
  // A package and C#'s `namespace P;` have no braces: they stay open to the
  // end of their file.
  if (G->lang->packages || G->namespace_file || G->namespace_scope > 0) return;
  for (;;) {
    ParseOut().namespace_line(G, 0);
    G->namespace_flag = G->namespacebeg_flag = G->namespace_scope = G->function_scope = 0;
    if (G->namespace_index <= 0) return;
    const int level = G->namespace_index - 1;
    const bool joined =
        level < kStackDepth && G->namespace_stack[static_cast<size_t>(level)].joined;
    PopNestedNamespace(G);
    // `namespace A::B {`: A closes with A::B.
    if (!joined) return;
  }
}
