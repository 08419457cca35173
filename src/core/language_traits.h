// What the analysis needs to know of a file's language, as one row per
// language: chosen once per file (WhichFile) and read through G->lang.
#pragma once

#include <cstdint>

#include "core/context.h"

// The keyword rows a file uses (a row names the sets it applies in).
enum KeywordSet : uint8_t {
  kKeywordsC = 1,
  kKeywordsCpp = 2,
  kKeywordsJava = 4,
  kKeywordsCSharp = 8,
  kKeywordsUnknown = 16,  // a file whose extension is in no list, or an Other file
};

struct LanguageTraits {
  const char* name = "";  // "C", "C header", "C++", "C++ header", "Java", "C#", "Other", "None"
  int group = kGroupOther;  // the lang_totals record (LanguageGroup)
  bool listed = true;       // the extension is in a language's list (not "None")
  bool analysed = true;     // lines go to the construct handlers (not an Other file)
  bool c_family = false;    // C or C++ (a header of either included)
  KeywordSet keyword_set = kKeywordsUnknown;
  // Literals and lines.
  bool raw_strings = false;       // R"delim( ... )delim"
  bool verbatim_strings = false;  // @"..." and $@"..." (a doubled quote is one quote)
  bool text_blocks = false;       // """ ... """
  // C# literals: raw strings (""" ... """, on one line or many) and the holes of
  // interpolated strings ($"{x}"), whose literals belong to the outer one.
  bool cs_literals = false;
  bool digit_separators = false;  // 1'000'000: the apostrophe opens no character literal
  bool line_splices = false;      // a trailing backslash continues a comment, string or #define
  // Names and their separators.
  bool operator_overloads = true;  // operator functions (every language but C)
  bool dotted_classes = false;     // a class qualifies its members with '.' (Java, C#)
  const char* class_sep = "::";    // between a class and its member: "::" or "."
  const char* namespace_sep = "::";  // between a namespace and what it holds: "::" or "." (C#)
  // Between the enclosing classes of a nested class outside any namespace:
  // "::" in C++, "." in every other language (C's nested structs included).
  const char* nested_sep = ".";
  // Namespaces and packages.
  bool namespaces = false;  // `namespace` blocks: functions reach the namespace roll-up
  // A using directive brings in a namespace's types, not the types nested in
  // them (C#): a base found by the end of its name is no nested class.
  bool using_namespaces = false;
  bool packages = false;    // a `package` statement, open to the file's end; never anonymous
  const char* namespace_label = "Namespace";  // "Namespace" or "Package"
  // Classes and their members.
  bool member_functions = true;   // a function in a class body is the class's (not in C)
  bool inline_members = false;    // a function defined in a class body is inline (C++)
  bool friends = false;           // `friend` declarations (C++)
  bool initialiser_lists = false;  // a constructor's `: member{...}` list (C++, and no language)
  bool implements_clause = false;  // `extends A implements B`: only A is a base (Java)
  bool where_clauses = false;      // `where T : ...` constraints (C#)
  bool annotations = false;        // `@Name(...)` annotations (Java)
  bool static_initializers = false;  // `static { ... }` blocks in class bodies (Java)
  bool anonymous_classes = false;  // `new T() { ... }` class bodies (Java)
  bool compact_constructors = false;  // a record's `Name { ... }` constructor (Java)
  bool enum_bodies = false;  // an enum's body holds methods and classes named with it (Java)
  bool delegates = false;          // `delegate` members (C#)
  bool properties = false;         // `int P { get; set; }` members (C#)
  bool indexers = false;           // `this[...]` members: a name holding '[' (C#)
  bool explicit_interface_members = false;  // `I.M`: a member name holding '.' (C#)
  bool generic_class_names = false;  // Foo<T> is a class apart from Foo: roll-ups keep `<...>` (C#)
  bool method_type_params = false;   // M<T>: the `<...>` is no part of the name's length (C#)
  // Declarations and operators.
  bool kr_definitions = false;     // K&R definitions: parameters declared after the `)` (C)
  bool bracket_attributes = false;  // `[...]` before a declaration (C++, C#, every header)
  bool rvalue_references = false;  // `T&& x`: no logical and (C++)
  bool template_casts = false;     // static_cast<int>(5) (C++)
  bool delete_operator = false;    // `delete`: a file's `new` and `delete` counts are compared
  bool nullable_types = false;     // `int?`, `?.` and `?[`: no conditional operator (C#)
  bool wildcards = false;          // `List<?>`: no conditional operator (Java)
  // The line-type labels of the line dump (-xDEBUG).
  const char* block_comment_label = " C Comment";
  const char* line_comment_label = " C++ Comment";
};

// The row of the language that the context's lang_* flags name (all flags
// clear: the row "None", kNoLanguage).
const LanguageTraits* LanguageTraitsOf(const GlobalData* G);
