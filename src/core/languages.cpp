// Language registry and file types: the language records, the list of all
// allowed extensions, the extension of a file name and its language.
#include <strings.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/core.h"
#include "core/faults.h"
#include "core/language_traits.h"

namespace {

constexpr size_t kListCut = 254;        // an extension list is read up to this length
constexpr size_t kExtensionCut = 254;   // the longest extension kept
constexpr size_t kAllowedCut = 2047;    // the longest allowed_extensions text

// The built-in records, in registry order, with the field their list comes from.
struct BuiltinLanguage {
  const char* name;
  std::string Settings::*extensions;
};
constexpr BuiltinLanguage kBuiltins[] = {
    {"Other", &Settings::other_extensions},
    {"C", &Settings::c_extensions},
    {"C Header", &Settings::c_header_extensions},
    {"C++", &Settings::cpp_extensions},
    {"C++ Header", &Settings::cpp_header_extensions},
    {"Java", &Settings::java_extensions},
    {"C#", &Settings::csharp_extensions},
};

// What a classified name sets: the language flag and the file count, by id.
// Ids above the table are Other. A C header's second flag (C or C++) is added
// by WhichFile.
struct LanguageEffect {
  int GlobalData::*flag;
  int RunState::*count;
};
constexpr LanguageEffect kEffects[] = {
    {&GlobalData::lang_other, &RunState::other_file_count},
    {&GlobalData::lang_c, &RunState::c_file_count},
    {&GlobalData::lang_header, &RunState::c_header_file_count},
    {&GlobalData::lang_cpp, &RunState::cpp_file_count},
    {&GlobalData::lang_cpp, &RunState::cpp_header_file_count},
    {&GlobalData::lang_java, &RunState::java_file_count},
    {&GlobalData::lang_csharp, &RunState::csharp_file_count},
};
constexpr int kCHeaderId = 2;

// The language rows (LanguageTraits), by the flags WhichFile sets. A C++
// header file carries the C++ flag alone (the C++ row); a C header carries
// the header flag with the C or, read as C++, the C++ flag.
constexpr LanguageTraits kOtherLanguage = {
    .name = "Other", .analysed = false, .initialiser_lists = true};
constexpr LanguageTraits kCLanguage = {
    .name = "C", .group = kGroupC, .c_family = true, .keyword_set = kKeywordsC,
    .raw_strings = true, .digit_separators = true, .line_splices = true,
    .operator_overloads = false, .member_functions = false, .kr_definitions = true};
constexpr LanguageTraits kCHeaderLanguage = {
    .name = "C header", .group = kGroupHeader, .c_family = true, .keyword_set = kKeywordsC,
    .raw_strings = true, .digit_separators = true, .line_splices = true,
    .operator_overloads = false, .member_functions = false, .kr_definitions = true,
    .bracket_attributes = true};
// C++ and a C header read as C++: the same row but for the totals' group.
constexpr LanguageTraits CppRow(const char* name, int group) {
  return {.name = name, .group = group, .c_family = true, .keyword_set = kKeywordsCpp,
          .raw_strings = true, .digit_separators = true, .line_splices = true,
          .nested_sep = "::", .namespaces = true, .inline_members = true, .friends = true,
          .initialiser_lists = true, .bracket_attributes = true, .rvalue_references = true,
          .template_casts = true, .delete_operator = true,
          .block_comment_label = " C++ (C Style) Comment"};
}
constexpr LanguageTraits kCppLanguage = CppRow("C++", kGroupCpp);
constexpr LanguageTraits kCppHeaderLanguage = CppRow("C++ header", kGroupHeader);
constexpr LanguageTraits kJavaLanguage = {
    .name = "Java", .group = kGroupJava, .keyword_set = kKeywordsJava, .text_blocks = true,
    .dotted_classes = true, .class_sep = ".", .packages = true, .namespace_label = "Package",
    .implements_clause = true, .annotations = true, .static_initializers = true,
    .anonymous_classes = true, .compact_constructors = true, .enum_bodies = true,
    .wildcards = true,
    .block_comment_label = " Java (C-Style) Comment", .line_comment_label = " Java Comment"};
constexpr LanguageTraits kCSharpLanguage = {
    .name = "C#", .group = kGroupCSharp, .keyword_set = kKeywordsCSharp,
    .verbatim_strings = true, .cs_literals = true, .dotted_classes = true, .class_sep = ".",
    .namespace_sep = ".", .namespaces = true, .using_namespaces = true, .where_clauses = true,
    .delegates = true, .properties = true, .indexers = true, .explicit_interface_members = true,
    .generic_class_names = true, .method_type_params = true, .bracket_attributes = true,
    .nullable_types = true,
    .block_comment_label = " C# (C Style) Comment", .line_comment_label = " C# Comment"};

// Extension lists are split at blanks, tabs and commas.
constexpr char kListSeparators[] = " \t,";

bool SameExtension(std::string_view a, std::string_view b, bool exact) {
  if (a.size() != b.size()) return false;
  return exact ? a == b : strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Stores the pieces of a list into the record's slots from slot 0 and empties
// the slots after them; returns the number of pieces. Each piece beyond the
// last slot is reported and dropped.
int StoreExtensions(Ulpi* rec, const char* list, const GlobalData* G) {
  std::string_view text(list);
  if (text.size() > kListCut) text = text.substr(0, kListCut);
  int pieces = 0;
  ForEachPiece(text, kListSeparators, [&](std::string_view piece) {
    if (pieces < kUlpiExtensions) {
      rec->extensions[static_cast<size_t>(pieces)].assign(piece);
    } else {
      fputs("\n  Error: Max ULPI extensions reached\n", ConfigMessageStream(G));
    }
    pieces++;
    return false;
  });
  int stored = pieces < kUlpiExtensions ? pieces : kUlpiExtensions;
  for (int k = stored; k < kUlpiExtensions; k++) rec->extensions[static_cast<size_t>(k)].clear();
  rec->extension_count = stored;
  return pieces;
}

// Adds one record to the registry.
void RegisterLanguage(GlobalData* G, const char* name, const std::string& list) {
  Ulpi* rec = SysNew<Ulpi>();
  if (!rec) {
    fputs("\n  Error: ULPI memory allocation error\n", ConfigMessageStream(G));
    return;
  }
  G->setup->ulpi_last += 1;
  if (G->set->ulpi_last > kMaxUlpi - 1) {
    fputs("\n  Error: Max Universal Language PlugIn reached\n", ConfigMessageStream(G));
    G->setup->ulpi_last = kMaxUlpi - 1;
    delete rec;
    return;
  }
  G->setup->ulpi[static_cast<size_t>(G->set->ulpi_last)] = rec;
  rec->id = G->set->ulpi_last;
  strncpy(rec->name, name, sizeof rec->name - 1);
  StoreExtensions(rec, list.c_str(), G);
  G->ulpi_current = G->set->ulpi_last;
}

}  // namespace

// All flags clear: no file yet, a name in no list, or a context after ResetState.
constexpr LanguageTraits kNoLanguage = {
    .name = "None", .listed = false, .initialiser_lists = true};

void RegisterBuiltinLanguages(GlobalData* G) {
  for (const BuiltinLanguage& b : kBuiltins) RegisterLanguage(G, b.name, G->set->*b.extensions);
}

void RebuildAllowedExtensions(GlobalData* G) {
  std::string& out = G->setup->allowed_extensions;
  out.clear();
  for (const Ulpi* rec : G->set->ulpi) {
    if (!rec) break;
    for (const std::string& ext : rec->extensions) {
      if (ext.empty()) break;
      if (out.size() + ext.size() + 1 > kAllowedCut + 1) continue;  // would not fit
      out += ext;
      out += ',';
    }
  }
  if (!out.empty()) out.pop_back();
}

int parseUlpiExtensions(Ulpi* rec, const char* list, GlobalData* G) {
  if (!rec || !list) return -1;
  std::string_view text(list);
  if (text.size() > kListCut) text = text.substr(0, kListCut);
  if (!ForEachPiece(text, kListSeparators, [](std::string_view) { return true; })) return -1;
  return StoreExtensions(rec, list, G) - 1;
}

const char* getExtension(const char* name, GlobalData* G) {
  G->file_ext.clear();
  if (!name) return nullptr;
  const char* at = strrchr(name, '@');
  const char* ext = nullptr;  // start of the extension
  size_t len = 0;
  if (!at || at == name || at[-1] != '@') {
    const char* dot = strrchr(name, '.');
    if (!dot) return nullptr;
    ext = dot + 1;
    len = strlen(ext);
  } else {
    // A version-extended path: name "@@" version.
    const char* marks = at - 1;
    if (marks - name < 2) return nullptr;
    const char* c = marks - 1;
    if (*c == '.') {
      ext = marks;
      len = 0;
    } else if (*c == '\\' || *c == '/') {
      return nullptr;
    } else {
      const char* p = c;
      while (p > name && *p != '.' && *p != '/' && *p != '\\') p--;
      if (*p != '.') return nullptr;
      ext = p + 1;
      len = static_cast<size_t>(marks - ext);
    }
  }
  G->file_ext.assign(ext, len < kExtensionCut ? len : kExtensionCut);
  if (G->set->debug_flag) fprintf(gTVKOUT, "*** Debug: File Extension: %s\n\n", G->file_ext.c_str());
  return G->file_ext.c_str();
}

const LanguageTraits* LanguageTraitsOf(const GlobalData* G) {
  if (G->lang_other) return &kOtherLanguage;
  if (G->lang_java) return &kJavaLanguage;
  if (G->lang_csharp) return &kCSharpLanguage;
  if (G->lang_cpp) return G->lang_header ? &kCppHeaderLanguage : &kCppLanguage;
  if (G->lang_c) return G->lang_header ? &kCHeaderLanguage : &kCLanguage;
  return &kNoLanguage;
}

int WhichFile(const char* name, GlobalData* G, int count) {
  const char* ext = getExtension(name, G);
  int id = -1;
  if (ext) {
    const std::string_view want(ext);
    const bool exact = G->set->case_sensitive_names != 0;
    for (const Ulpi* rec : G->set->ulpi) {
      if (!rec || id >= 0) break;
      for (const std::string& have : rec->extensions) {
        if (have.empty()) break;
        if (!SameExtension(have, want, exact)) continue;
        id = rec->id;
        break;
      }
    }
  }
  return SetFileLanguage(id, G, count);
}

int SetFileLanguage(int id, GlobalData* G, int count) {
  G->lang_c = G->lang_cpp = G->lang_java = G->lang_csharp = G->lang_header = G->lang_other = 0;
  G->lang = &kNoLanguage;
  G->ulpi_current = id;
  if (id < 0) return -1;
  const LanguageEffect& e = kEffects[id < 7 ? id : 0];
  G->*e.flag = 1;
  if (id == kCHeaderId) (G->set->c_headers_as_cpp ? G->lang_cpp : G->lang_c) = 1;
  G->lang = LanguageTraitsOf(G);
  if (count) G->run.get()->*e.count += 1;
  return id;
}

int valid_ext(const char* ext, const char* list, int case_sensitive, GlobalData* G) {
  if (!G->set->validate_extensions) return 1;
  if (!ext || !list) return 0;
  const std::string_view want(ext);
  return ForEachPiece(list, kListSeparators, [&](std::string_view piece) {
           return SameExtension(piece, want, case_sensitive != 0);
         })
             ? 1
             : 0;
}

void clearUlpi(GlobalData* G) {
  for (Ulpi*& rec : G->setup->ulpi) {
    delete rec;
    rec = nullptr;
  }
  G->setup->ulpi_last = -1;
}
