// Macro file: creation with the default names, loading, exact lookup, and a
// lookup that stays fast however many macros a run collects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "core/core.h"
#include "core/macro_names.h"
#include "test_files.h"

namespace {

using testfiles::GPtr;
using testfiles::NewDefaultG;
using testfiles::ReadFile;
using testfiles::TempDir;
using testfiles::WriteFile;

std::vector<std::string> MacroNames(const GlobalData* G) {
  std::vector<std::string> out;
  for (LlistNode* n = G->run->macro_list.head; n; n = n->next) {
    out.push_back(static_cast<NameData*>(n->data)->name);
  }
  return out;
}

const char kDefaultMacroFile[] =
    "# Tavrosk Version 7.75\n"
    "# Predefined Language Macro File\n"
    "# Place each macro on a single line followed by a carriage return\n"
    "# Each line starting with a # sign denotes a comment line\n"
    "\n"
    "# Win32 macros effecting data and functions\n"
    "__declspec\n"
    "DECLSPEC_UUID\n"
    "DECLARE_MESSAGE_MAP\n"
    "afx_msg\n"
    "ATL_NO_VTABLE\n"
    "\n"
    "# gcc language extension macros effecting data and functions\n"
    "__attribute__\n"
    "\n"
    "# End of File\n";

TEST(Macros, FirstRunCreatesTheFileAndLoadsNothingSecondRunLoadsSix) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->macro_file = dir.File("tvk_macro.cfg");
  EXPECT_EQ(LoadMacros(G.get()), 0);
  EXPECT_EQ(ReadFile(G->setup->macro_file), kDefaultMacroFile);
  EXPECT_EQ(G->run->macro_list.count, 0);
  EXPECT_EQ(G->macro_count, 0);
  EXPECT_EQ(is_macro("__declspec", G.get()), 0);

  GPtr next = NewDefaultG();
  next->setup->macro_file = G->setup->macro_file;
  EXPECT_EQ(LoadMacros(next.get()), 6);
  EXPECT_EQ(next->macro_count, 0);  // loaded names are no #define lines
  EXPECT_EQ(MacroNames(next.get()),
            (std::vector<std::string>{"__declspec", "DECLSPEC_UUID", "DECLARE_MESSAGE_MAP", "afx_msg",
                                      "ATL_NO_VTABLE", "__attribute__"}));
  for (LlistNode* n = next->run->macro_list.head; n; n = n->next) {
    EXPECT_EQ(static_cast<NameData*>(n->data)->line, 0);
    EXPECT_EQ(static_cast<NameData*>(n->data)->type, 1);
  }
  EXPECT_EQ(is_macro("__declspec", next.get()), 1);
  EXPECT_EQ(is_macro("__DECLSPEC", next.get()), 0);
  EXPECT_EQ(is_macro("__declspe", next.get()), 0);
  EXPECT_EQ(ReadFile(G->setup->macro_file), kDefaultMacroFile);
}

TEST(Macros, LineForms) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->macro_file = dir.File("m.cfg");
  WriteFile(G->setup->macro_file,
            "MY_EXPORT  \t \r\n"
            " LEADING_BLANK\n"
            "\tLEADING_TAB\n"
            "#COMMENTED\n"
            "\x80HIGH_BYTE\n"
            "\x01" "CONTROL\n"
            "\n"
            "TWO WORDS\n"
            "API:CALL\n"
            "LAST_WITHOUT_LINE_END");
  EXPECT_EQ(LoadMacros(G.get()), 4);
  EXPECT_EQ(G->macro_count, 0);
  EXPECT_EQ(MacroNames(G.get()),
            (std::vector<std::string>{"MY_EXPORT", "TWO WORDS", "API:CALL", "LAST_WITHOUT_LINE_END"}));
  EXPECT_EQ(is_macro("MY_EXPORT", G.get()), 1);
  EXPECT_EQ(is_macro("TWO", G.get()), 0);
  EXPECT_EQ(is_macro("TWO WORDS", G.get()), 1);
  EXPECT_EQ(is_macro("LEADING_BLANK", G.get()), 0);
  EXPECT_EQ(is_macro("LAST_WITHOUT_LINE_END", G.get()), 1);
}

TEST(Macros, LookupRefusesEmptyAndBlankTokens) {
  GPtr G = NewDefaultG();
  AddMacroName(" X", 0, 0, G.get());
  AddMacroName("\xC3X", 0, 0, G.get());
  EXPECT_EQ(is_macro(nullptr, G.get()), 0);
  EXPECT_EQ(is_macro("", G.get()), 0);
  EXPECT_EQ(is_macro(" X", G.get()), 0);
  EXPECT_EQ(is_macro("\xC3X", G.get()), 0);
}

TEST(Macros, UncreatableFileLoadsNothing) {
  TempDir dir;
  GPtr G = NewDefaultG();
  G->setup->macro_file = dir.File("missing/dir/tvk_macro.cfg");
  EXPECT_EQ(LoadMacros(G.get()), 0);
  EXPECT_EQ(G->run->macro_list.count, 0);
  // A directory in place of the file: read as empty.
  G->setup->macro_file = dir.path();
  EXPECT_EQ(LoadMacros(G.get()), 0);
}

TEST(Macros, AddedNamesJoinListAndLookup) {
  GPtr G = NewDefaultG();
  EXPECT_EQ(AddMacroName("MAX", 12, 0, G.get()), 1);
  EXPECT_EQ(AddMacroName("MAX", 40, 0, G.get()), 1);
  EXPECT_EQ(AddMacroName(nullptr, 1, 0, G.get()), 0);
  ASSERT_EQ(G->run->macro_list.count, 2);
  auto* last = static_cast<NameData*>(G->run->macro_list.tail->data);
  EXPECT_STREQ(last->name, "MAX");
  EXPECT_EQ(last->line, 40);
  EXPECT_EQ(last->type, 0);
  EXPECT_EQ(is_macro("MAX", G.get()), 1);
  EXPECT_EQ(G->macro_count, 0);  // the parser counts #define lines itself
}

// Many names: each is found, and no other. (Their time at a million names is
// measured by bench/lists.sh.)
TEST(Macros, ManyNamesAreAllFoundAndNoOthers) {
  GPtr G = NewDefaultG();
  const int kNames = 50000;
  char name[32];
  for (int i = 0; i < kNames; i++) {
    snprintf(name, sizeof name, "MACRO_%d", i);
    ASSERT_EQ(AddMacroName(name, i, 0, G.get()), 1);
  }
  int found = 0;
  for (int i = 0; i < 2 * kNames; i++) {
    snprintf(name, sizeof name, "MACRO_%d", i);
    found += is_macro(name, G.get());
  }
  EXPECT_EQ(found, kNames);
  EXPECT_EQ(G->run->macro_list.count, kNames);
}

// Names by the file that defines them: a file asks only for the names of
// the files before it, whatever order they came in; a part of the table
// that fills grows and keeps every name with its first file.
TEST(Macros, NamesByFileKeepTheFirstFileOfEachName) {
  FileMacroNames names(4);  // small first tables: every part grows
  const int kNames = 20000;
  std::vector<uint64_t> late, early;
  char text[32];
  for (int i = 0; i < kNames; i++) {
    snprintf(text, sizeof text, "NAME_%d", i);
    (i % 2 ? late : early).push_back(MacroNames::Hash(text));
  }
  // The odd names come from file 9 (many at once), then file 4 defines
  // some of them again, one at a time; the even names from file 2.
  names.Add(late.data(), late.size(), 9);
  for (size_t k = 0; k < late.size(); k += 100) names.Add(&late[k], 1, 4);
  names.Add(early.data(), early.size(), 2);
  int before_3 = 0, before_5 = 0, before_10 = 0;
  for (uint64_t h : late) {
    before_5 += names.DefinedBefore(h, 5);
    before_10 += names.DefinedBefore(h, 10);
  }
  for (uint64_t h : early) before_3 += names.DefinedBefore(h, 3);
  EXPECT_EQ(before_3, kNames / 2);
  EXPECT_EQ(before_5, kNames / 200);
  EXPECT_EQ(before_10, kNames / 2);
  EXPECT_FALSE(names.DefinedBefore(early[0], 2));  // not before its own file
  EXPECT_FALSE(names.DefinedBefore(MacroNames::Hash("NEVER_DEFINED"), 100));
}

// A set emptied for the next file (a worker's own #define names) holds
// nothing, however large it grew, and takes names again.
TEST(Macros, AnEmptiedSetHoldsNothingAndTakesNamesAgain) {
  for (const int count : {10, 20000}) {
    ::MacroNames names;
    for (int i = 0; i < count; i++) names.Add("NAME_" + std::to_string(i));
    ASSERT_EQ(names.Size(), static_cast<size_t>(count));
    names.Reset();
    EXPECT_EQ(names.Size(), 0u) << count;
    EXPECT_FALSE(names.Contains("NAME_0")) << count;
    EXPECT_FALSE(names.Contains("NAME_" + std::to_string(count - 1))) << count;
    names.Add("AGAIN");
    EXPECT_TRUE(names.Contains("AGAIN")) << count;
    EXPECT_FALSE(names.Contains("NAME_1")) << count;
    EXPECT_EQ(names.Size(), 1u) << count;
  }
}

}  // namespace
