// Language registry: records, allowed extensions, extensions and languages of names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "analysis/analysis.h"
#include "core/core.h"
#include "core/language_traits.h"
#include "filelist_support.h"

namespace {

using tvktest::NewContext;
using tvktest::NewRegistry;
using testfiles::CaptureReport;

// A record's id is its index in ulpi, and a null slot ends the registry. ulpi_last is the index of
// the last record and not a count, so seven built-in records leave it at 6.
TEST(Languages, BuiltinRecordsInRegistryOrder) {
  auto G = NewRegistry();
  const char* names[] = {"Other", "C", "C Header", "C++", "C++ Header", "Java", "C#"};
  for (int i = 0; i < 7; i++) {
    ASSERT_NE(G->setup->ulpi[i], nullptr);
    EXPECT_EQ(G->setup->ulpi[i]->id, i);
    EXPECT_STREQ(G->setup->ulpi[i]->name, names[i]);
  }
  EXPECT_EQ(G->setup->ulpi[7], nullptr);
  EXPECT_EQ(G->setup->ulpi_last, 6);
  EXPECT_EQ(G->ulpi_current, 6);
  // An empty string ends a record's extensions. Other has none by default, so its slot 0 is
  // already the end; C++ has cc, cpp, cxx and CC, which puts the end in slot 4.
  EXPECT_TRUE(G->setup->ulpi[0]->extensions[0].empty());
  EXPECT_EQ(G->setup->ulpi[3]->extensions[3], "CC");
  EXPECT_TRUE(G->setup->ulpi[3]->extensions[4].empty());
}

TEST(Languages, AllowedExtensionsFromTheDefaults) {
  auto G = NewRegistry();
  EXPECT_EQ(G->setup->allowed_extensions, "c,h,cc,cpp,cxx,CC,h,hh,H,hxx,hpp,java,cs");
  // Lists may be split by spaces as well as commas, but the rebuilt list is joined with commas. An
  // empty list leaves no stray comma: java simply drops out between hpp and cs.
  G->setup->other_extensions = "txt doc";
  G->setup->java_extensions = "";
  // Registration appends to the registry. Without this call the records made from the default
  // lists would stay in slots 0 to 6 and the changed ones would land behind them.
  clearUlpi(G.get());
  RegisterBuiltinLanguages(G.get());
  RebuildAllowedExtensions(G.get());
  EXPECT_EQ(G->setup->allowed_extensions, "txt,doc,c,h,cc,cpp,cxx,CC,h,hh,H,hxx,hpp,cs");
}

TEST(Languages, AllowedExtensionsFromTheConfigurationDefaults) {
  // gTVKOUT is a global that outlives this context, so the stream is saved before NewDefaultG and
  // put back right after it.
  FILE* report = gTVKOUT;
  auto G = testfiles::NewDefaultG();
  gTVKOUT = report;
  RegisterBuiltinLanguages(G.get());
  RebuildAllowedExtensions(G.get());
  EXPECT_EQ(G->setup->allowed_extensions, "c,h,cc,cpp,cxx,CC,h,hh,H,hxx,hpp,java,cs");
}

// A name with a version mark is cut at its last "@@", and the search for '.' runs left from there
// until a '/'. So foo.cpp@@/main/7 gives cpp, while src/foo.cpp@@/main/br@@/3 starts behind br,
// meets '/' and gives none. A name without a mark is searched as a whole, so its '.' may lie in a
// directory name.
TEST(Languages, GetExtension) {
  struct Case {
    const char* name;
    const char* ext;  // null: none
  } cases[] = {
      {"main.c", "c"},
      {"a.b.cpp", "cpp"},
      {"dir.old/file", "old/file"},  // the last '.' of the whole name
      {"noext", nullptr},
      {"trailing.", ""},
      {"foo.cpp@@/main/7", "cpp"},
      {"src/foo.cpp@@/main/br@@/3", nullptr},  // the last "@@" counts
      {"foo@@/main/7", nullptr},
      {"dir.v/foo@@/main/7", nullptr},  // the scan stops at '/'
      {"foo.@@/main/7", ""},            // empty but present
      {"dir/@@/main", nullptr},
      {"x@@/main", nullptr},            // fewer than two characters before "@@"
      {"mail.c@host", "c@host"},        // a single '@' is no version mark
  };
  // The cases share one context, so file_ext still holds the last extension when a row without one
  // runs. Those rows also prove that getExtension empties file_ext.
  auto G = NewContext();
  for (const Case& c : cases) {
    const char* got = getExtension(c.name, G.get());
    if (!c.ext) {
      EXPECT_EQ(got, nullptr) << c.name;
      EXPECT_EQ(G->file_ext, "") << c.name;
    } else {
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.ext) << c.name;
      EXPECT_EQ(G->file_ext, c.ext) << c.name;
    }
  }
  // An extension is cut to 254 characters, here from 300. The std::string on the right makes this
  // a comparison of contents and not of addresses.
  EXPECT_EQ(getExtension(("a." + std::string(300, 'x')).c_str(), G.get()), std::string(254, 'x'));
}

// WhichFile takes the first record, in registry order, whose list holds the extension. With case
// ignored, MAIN.C matches c in record 1; with case kept, C equals neither c nor CC and no record
// fits. x.H with case kept passes over h in record 2 and finds H in record 4.
TEST(Languages, WhichFileSetsLanguageAndFlags) {
  struct Case {
    const char* name;
    int case_sensitive;
    int headers_as_cpp;
    const char* other;  // "Other File Extensions"
    int id;
    const char* flags;  // set flags: c, p (C++), j, s (C#), h (header), o (other)
  } cases[] = {
      {"main.c", 0, 1, "", 1, "c"},
      {"x.h", 0, 1, "", 2, "hp"},
      {"x.h", 0, 0, "", 2, "hc"},
      {"x.hpp", 0, 1, "", 4, "p"},
      {"x.H", 1, 1, "", 4, "p"},
      {"y.cc", 0, 1, "", 3, "p"},
      {"X.java", 0, 1, "", 5, "j"},
      {"a.cs", 0, 1, "", 6, "s"},
      {"noext", 0, 1, "", -1, ""},
      {"a.txt", 0, 1, "", -1, ""},
      {"MAIN.C", 0, 1, "", 1, "c"},
      {"MAIN.C", 1, 1, "", -1, ""},
      {"foo.cpp@@/main/7", 0, 1, "", 3, "p"},
      {"foo@@/main/7", 0, 1, "", -1, ""},
      {"dir.old/file", 0, 1, "", -1, ""},
      {"x.h", 0, 1, "h", 0, "o"},  // Other is searched first
      {"notes.txt", 0, 1, "txt", 0, "o"},
  };
  for (const Case& c : cases) {
    auto G = NewContext();
    // The extension lists must be in setup before registration, the step that turns them into
    // record slots.
    G->setup->other_extensions = c.other;
    G->setup->case_sensitive_names = c.case_sensitive;
    G->setup->c_headers_as_cpp = c.headers_as_cpp;
    RegisterBuiltinLanguages(G.get());
    // A row that expects neither j nor o fails if WhichFile sets new flags without clearing the
    // old ones. The noext row shows that they must be cleared even when no record is found.
    G->lang_java = G->lang_other = 1;  // stale flags from an earlier name
    std::string tag = std::string(c.name) + " cs=" + std::to_string(c.case_sensitive) +
                      " other=" + c.other;
    EXPECT_EQ(WhichFile(c.name, G.get(), 0), c.id) << tag;
    EXPECT_EQ(G->ulpi_current, c.id) << tag;
    std::string flags;
    if (G->lang_c) flags += 'c';
    if (G->lang_cpp) flags += 'p';
    if (G->lang_java) flags += 'j';
    if (G->lang_csharp) flags += 's';
    if (G->lang_header) flags += 'h';
    if (G->lang_other) flags += 'o';
    std::string want = c.flags;
    // The table writes hp where the code above builds ph; sorting both sides makes the order of
    // the letters irrelevant.
    std::sort(want.begin(), want.end());
    std::sort(flags.begin(), flags.end());
    EXPECT_EQ(flags, want) << tag;
  }
}

// The row WhichFile chooses for each kind of name (a C header read as C and
// as C++, a name in no list, an Other file), its separators, label and
// keyword set, and every property against the language flags set with it, as
// the analysis read those flags before it read the row.
TEST(Languages, EachRowAgreesWithTheLanguageFlags) {
  struct Case {
    const char* name;
    int headers_as_cpp;
    const char* other;  // "Other File Extensions"
    const char* row;
    const char* class_sep;
    const char* namespace_sep;
    const char* nested_sep;
    const char* label;
    KeywordSet keywords;
  } cases[] = {
      {"a.c", 1, "", "C", "::", "::", ".", "Namespace", kKeywordsC},
      {"a.h", 0, "", "C header", "::", "::", ".", "Namespace", kKeywordsC},
      {"a.h", 1, "", "C++ header", "::", "::", "::", "Namespace", kKeywordsCpp},
      {"a.cc", 1, "", "C++", "::", "::", "::", "Namespace", kKeywordsCpp},
      {"a.hpp", 0, "", "C++", "::", "::", "::", "Namespace", kKeywordsCpp},  // C++ flag alone
      {"A.java", 1, "", "Java", ".", "::", ".", "Package", kKeywordsJava},
      {"A.cs", 1, "", "C#", ".", ".", ".", "Namespace", kKeywordsCSharp},
      {"a.txt", 1, "", "None", "::", "::", ".", "Namespace", kKeywordsUnknown},
      {"a.txt", 1, "txt", "Other", "::", "::", ".", "Namespace", kKeywordsUnknown},
  };
  for (const Case& k : cases) {
    auto G = NewContext();
    G->setup->other_extensions = k.other;
    G->setup->c_headers_as_cpp = k.headers_as_cpp;
    RegisterBuiltinLanguages(G.get());
    WhichFile(k.name, G.get(), 0);
    // Bind this after WhichFile, which points G->lang at the row for the name; a reference taken
    // earlier would stay on the former row.
    const LanguageTraits& L = *G->lang;
    const std::string tag = std::string(k.name) + " as C++: " + std::to_string(k.headers_as_cpp);
    const char* texts[][2] = {{L.name, k.row},
                              {L.class_sep, k.class_sep},
                              {L.namespace_sep, k.namespace_sep},
                              {L.nested_sep, k.nested_sep},
                              {L.namespace_label, k.label}};
    for (const auto& t : texts) EXPECT_STREQ(t[0], t[1]) << tag;
    EXPECT_EQ(L.keyword_set, k.keywords) << tag;
    // The flags as WhichFile left them.
    const bool c = G->lang_c, cpp = G->lang_cpp, java = G->lang_java, cs = G->lang_csharp;
    const bool header = G->lang_header, other = G->lang_other;
    // The header flag is tested first because it can be set along with the C or C++ flag: a.h
    // belongs to kGroupHeader either way. a.hpp raises the C++ flag alone and so falls to
    // kGroupCpp.
    const int group = header ? kGroupHeader
                      : c    ? kGroupC
                      : cpp  ? kGroupCpp
                      : java ? kGroupJava
                      : cs   ? kGroupCSharp
                             : kGroupOther;
    EXPECT_EQ(L.group, group) << tag;
    // The expected values are worked out from the flags. For a.txt in no list the flags are all
    // clear, so listed is false, yet the four properties defined by a negation are true: analysed,
    // operator_overloads, member_functions and initialiser_lists. For a.h read as C, namespaces is
    // false because c_headers_as_cpp is 0, while bracket_attributes is true through the header
    // flag.
    const struct {
      const char* name;
      bool LanguageTraits::*field;
      bool want;
    } properties[] = {
        {"listed", &LanguageTraits::listed, c || cpp || java || cs || header || other},
        {"analysed", &LanguageTraits::analysed, !other},
        {"c_family", &LanguageTraits::c_family, c || cpp},
        {"operator_overloads", &LanguageTraits::operator_overloads, !c},
        {"dotted_classes", &LanguageTraits::dotted_classes, java || cs},
        {"namespaces", &LanguageTraits::namespaces, cpp || cs || (header && G->setup->c_headers_as_cpp)},
        {"packages", &LanguageTraits::packages, java},
        {"member_functions", &LanguageTraits::member_functions, !c},
        {"inline_members", &LanguageTraits::inline_members, cpp},
        {"friends", &LanguageTraits::friends, cpp},
        {"initialiser_lists", &LanguageTraits::initialiser_lists, !(c || java || cs)},
        {"implements_clause", &LanguageTraits::implements_clause, java},
        {"where_clauses", &LanguageTraits::where_clauses, cs},
        {"annotations", &LanguageTraits::annotations, java},
        {"static_initializers", &LanguageTraits::static_initializers, java},
        {"anonymous_classes", &LanguageTraits::anonymous_classes, java},
        {"delegates", &LanguageTraits::delegates, cs},
        {"properties", &LanguageTraits::properties, cs},
        {"indexers", &LanguageTraits::indexers, cs},
        {"explicit_interface_members", &LanguageTraits::explicit_interface_members, cs},
        {"generic_class_names", &LanguageTraits::generic_class_names, cs},
        {"method_type_params", &LanguageTraits::method_type_params, cs},
        {"kr_definitions", &LanguageTraits::kr_definitions, c},
        {"bracket_attributes", &LanguageTraits::bracket_attributes, cpp || cs || header},
        {"rvalue_references", &LanguageTraits::rvalue_references, cpp},
        {"template_casts", &LanguageTraits::template_casts, cpp},
        {"delete_operator", &LanguageTraits::delete_operator, cpp},
        {"nullable_types", &LanguageTraits::nullable_types, cs},
        {"wildcards", &LanguageTraits::wildcards, java},
    };
    for (const auto& p : properties) EXPECT_EQ(L.*p.field, p.want) << tag << ": " << p.name;
  }
}

// A context without a file, and one whose file state is reset, read the row
// of no language, as their clear flags say.
TEST(Languages, NoFileReadsTheRowOfNoLanguage) {
  EXPECT_EQ(std::make_unique<GlobalData>()->lang, &kNoLanguage);
  auto G = NewRegistry();
  // A Java name is classified first so that ResetState has a flag and a row to undo; on a new
  // context the row check would pass even if it did nothing.
  WhichFile("A.java", G.get(), 0);
  EXPECT_STREQ(G->lang->name, "Java");
  ResetState(G.get());
  EXPECT_EQ(G->lang_java, 0);
  EXPECT_EQ(G->lang, &kNoLanguage);
  EXPECT_EQ(LanguageTraitsOf(G.get()), &kNoLanguage);
  EXPECT_FALSE(kNoLanguage.listed);
}

// The third argument is the count switch: with 0 a name is classified but the totals stay as they
// are. With 1 the total of its record rises; h.txt is in no list, so it does not count as Other.
TEST(Languages, WhichFileCountsOnlyWithTheCountSwitch) {
  auto G = NewRegistry();
  WhichFile("a.c", G.get(), 0);
  EXPECT_EQ(G->run->c_file_count, 0);
  const char* names[] = {"a.c", "b.c", "c.h", "d.cpp", "e.hpp", "f.java", "g.cs", "h.txt"};
  for (const char* n : names) WhichFile(n, G.get(), 1);
  EXPECT_EQ(G->run->c_file_count, 2);
  EXPECT_EQ(G->run->c_header_file_count, 1);
  EXPECT_EQ(G->run->cpp_file_count, 1);
  EXPECT_EQ(G->run->cpp_header_file_count, 1);
  EXPECT_EQ(G->run->java_file_count, 1);
  EXPECT_EQ(G->run->csharp_file_count, 1);
  EXPECT_EQ(G->run->other_file_count, 0);
}

// An entry has to match as a whole: cp is not found in c,cpp. The gap in c,,h is no entry, so an
// empty extension fails, and a null on either side is answered with 0.
TEST(Languages, ValidExt) {
  struct Case {
    const char* ext;
    const char* list;
    int case_sensitive;
    int want;
  } cases[] = {
      {"c", "c,h", 0, 1},       {"C", "c,h", 0, 1},      {"C", "c,h", 1, 0},
      {"h", "c \t h", 1, 1},    {"cp", "c,cpp", 0, 0},   {"txt", "c,h", 0, 0},
      {"", "c,,h", 0, 0},       {nullptr, "c", 0, 0},    {"c", nullptr, 0, 0},
  };
  auto G = NewContext();
  for (const Case& c : cases) {
    EXPECT_EQ(valid_ext(c.ext, c.list, c.case_sensitive, G.get()), c.want)
        << (c.ext ? c.ext : "(null)") << " in " << (c.list ? c.list : "(null)");
  }
  // With validation off the answer is 1 even for null pointers, so 1 alone does not prove that the
  // extension is in the list.
  G->setup->validate_extensions = 0;
  EXPECT_EQ(valid_ext("txt", "c,h", 1, G.get()), 1);
  EXPECT_EQ(valid_ext(nullptr, nullptr, 1, G.get()), 1);
}

// 82 two-letter extensions: "aa,ab,...".
std::string EightyTwoExtensions() {
  std::string list;
  for (int i = 0; i < 82; i++) {
    if (i) list += ',';
    // The index is written in base 26: 80 is 3 * 26 + 2 and gives dc, and 81 gives dd. The next
    // test needs these two, the last extension kept and the first left out.
    list += static_cast<char>('a' + i / 26);
    list += static_cast<char>('a' + i % 26);
  }
  return list;
}

// A record keeps 81 extensions, in slots 0 to 80. The 82nd piece is reported and dropped, so dc
// finds the C record while dd finds none.
TEST(Languages, EightyTwoExtensionsKeepEightyOneAndSayItOnce) {
  auto G = NewContext();
  G->setup->c_extensions = EightyTwoExtensions();
  EXPECT_EQ(CaptureReport([&] { RegisterBuiltinLanguages(G.get()); }),
            "\n  Error: Max ULPI extensions reached\n");
  EXPECT_EQ(G->setup->ulpi[1]->extensions[80], "dc");
  EXPECT_EQ(WhichFile("x.dc", G.get(), 0), 1);
  EXPECT_EQ(WhichFile("x.dd", G.get(), 0), -1);

  // The same list given again to the record: 82 pieces, so 81 is returned.
  EXPECT_EQ(CaptureReport([&] {
              // The return value is the index of the last piece read, dropped pieces included, and
              // not of the last slot filled.
              EXPECT_EQ(parseUlpiExtensions(G->setup->ulpi[1], G->setup->c_extensions.c_str(), G.get()), 81);
            }),
            "\n  Error: Max ULPI extensions reached\n");

  // 83 pieces: the message once per piece left out.
  std::string more = EightyTwoExtensions() + ",zz";
  EXPECT_EQ(CaptureReport([&] {
              EXPECT_EQ(parseUlpiExtensions(G->setup->ulpi[1], more.c_str(), G.get()), 82);
            }),
            "\n  Error: Max ULPI extensions reached\n"
            "\n  Error: Max ULPI extensions reached\n");
}

// A usable list replaces the whole record: "cpp c++" returns 1, the index of its last entry, and
// slot 2, which held cxx, becomes empty. A null argument or a list of mere separators returns -1.
TEST(Languages, ParseUlpiExtensionsReplacesTheSlots) {
  auto G = NewRegistry();
  Ulpi* cpp = G->setup->ulpi[3];
  EXPECT_EQ(parseUlpiExtensions(nullptr, "c", G.get()), -1);
  EXPECT_EQ(parseUlpiExtensions(cpp, nullptr, G.get()), -1);
  EXPECT_EQ(parseUlpiExtensions(cpp, " , \t", G.get()), -1);
  EXPECT_EQ(cpp->extensions[0], "cc");  // untouched by a list without extensions
  EXPECT_EQ(parseUlpiExtensions(cpp, "cpp c++", G.get()), 1);
  EXPECT_EQ(cpp->extensions[0], "cpp");
  EXPECT_EQ(cpp->extensions[1], "c++");
  EXPECT_TRUE(cpp->extensions[2].empty());
  EXPECT_EQ(WhichFile("a.c++", G.get(), 0), 3);
  EXPECT_EQ(WhichFile("a.cxx", G.get(), 0), -1);
  // allowed_extensions is not rebuilt by it.
  EXPECT_EQ(G->setup->allowed_extensions, "c,h,cc,cpp,cxx,CC,h,hh,H,hxx,hpp,java,cs");
}

TEST(Languages, ListsAreReadUpTo254Characters) {
  auto G = NewContext();
  // Only what lies in the first 254 characters of a list counts.
  std::string list = std::string(250, 'q') + ",abc";
  G->setup->java_extensions = list;
  RegisterBuiltinLanguages(G.get());
  EXPECT_EQ(G->setup->ulpi[5]->extensions[0], std::string(250, 'q'));
  EXPECT_EQ(G->setup->ulpi[5]->extensions[1], "abc");
  // 252 letters and the comma use 253 characters and leave room for one more, so abc is cut to a
  // and not dropped as incomplete. The list before it had exactly 254 characters and lost nothing.
  G->setup->java_extensions = std::string(252, 'q') + ",abc";
  // Without clearing, slot 5 would still hold the first Java record with its abc.
  clearUlpi(G.get());
  RegisterBuiltinLanguages(G.get());
  EXPECT_EQ(G->setup->ulpi[5]->extensions[1], "a");
}

// 146 rounds of seven give 1,022 records, and the last round adds ids 1022 and 1023. Its other
// five are refused with one message each, so a refusal does not stop the records after it from
// being tried.
TEST(Languages, RegistryHoldsAtMost1024Records) {
  auto G = NewContext();
  const std::string out = CaptureReport([&] {
    for (int i = 0; i < 147; i++) RegisterBuiltinLanguages(G.get());  // 1,029 records asked
  });
  std::string want;
  for (int i = 0; i < 5; i++) want += "\n  Error: Max Universal Language PlugIn reached\n";
  EXPECT_EQ(out, want);
  EXPECT_EQ(G->setup->ulpi_last, 1023);
  EXPECT_EQ(G->setup->ulpi[1023]->id, 1023);
  // Records above the built-in ids classify as Other; the first match still wins.
  EXPECT_EQ(WhichFile("a.c", G.get(), 1), 1);
  clearUlpi(G.get());
  EXPECT_EQ(G->setup->ulpi[0], nullptr);
  EXPECT_EQ(G->setup->ulpi_last, -1);
  EXPECT_EQ(WhichFile("a.c", G.get(), 0), -1);
}

TEST(Languages, DebugWritesTheExtension) {
  auto G = NewContext();
  G->setup->debug_flag = 1;
  EXPECT_EQ(CaptureReport([&] { getExtension("x.cpp", G.get()); }),
            "*** Debug: File Extension: cpp\n\n");
}

}  // namespace

namespace {

// A user configuration file read after the registry exists rewrites the
// extension slots of the language records, but not the list of allowed
// extensions, which only "allowable source code extensions" replaces.
TEST(Languages, UserConfigurationRewritesTheExtensionSlots) {
  testfiles::TempDir dir;
  auto G = testfiles::NewDefaultG();
  RegisterBuiltinLanguages(G.get());
  RebuildAllowedExtensions(G.get());
  const std::string allowed = G->setup->allowed_extensions;
  // The name must be unknown at first, or finding it after LoadCfg would prove nothing.
  EXPECT_EQ(WhichFile("x.inc", G.get(), 0), -1);
  testfiles::WriteFile(dir.File("user.cfg"),
                       "TVK CFG Version: 7.75\n"
                       "C File Extensions: c,inc\n"
                       "Java File Extensions: jav\n");
  G->setup->cfg_file = dir.File("user.cfg");
  LoadCfg(G.get());
  EXPECT_EQ(WhichFile("x.inc", G.get(), 0), 1);
  EXPECT_EQ(WhichFile("X.jav", G.get(), 0), 5);
  EXPECT_EQ(WhichFile("X.java", G.get(), 0), -1);  // the shorter list replaced the old one
  EXPECT_EQ(G->setup->allowed_extensions, allowed);
  // This second file takes the place of the first and holds no language list, so the change to
  // allowed_extensions can come from its one key alone.
  testfiles::WriteFile(dir.File("user.cfg"),
                       "TVK CFG Version: 7.75\nallowable source code extensions: c,inc\n");
  LoadCfg(G.get());
  EXPECT_EQ(G->setup->allowed_extensions, "c,inc");
}

}  // namespace
