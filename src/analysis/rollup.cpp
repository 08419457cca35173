// Class and namespace roll-up of function and class figures, and the name
// indexes through which class, interface and namespace records are found.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/analysis.h"
#include "analysis/class_records.h"
#include "core/faults.h"

// ---- Records by name ----

namespace {

NameIndex* IndexFor(Llist* list, GlobalData* G) {
  if (list == &G->run->class_list) return &G->run->class_index_names;
  if (list == &G->run->interface_list) return &G->run->interface_index_names;
  if (list == &G->run->namespace_list) return &G->run->namespace_index_names;
  return nullptr;
}

void Rebuild(Llist* list, NameIndex& ix) {
  ix.names.clear();
  for (const LlistNode* n = list->head; n; n = n->next) {
    auto* rec = static_cast<NodeData*>(n->data);
    if (rec && rec->name) ix.names.emplace(rec->name, rec);
  }
  ix.tail = list->tail;
  ix.count = list->count;
}

bool InStep(const Llist* list, const NameIndex& ix) {
  return ix.count == list->count && ix.tail == list->tail;
}

NodeData* LinearFind(Llist* list, const char* name) {
  for (const LlistNode* n = list->head; n; n = n->next) {
    auto* rec = static_cast<NodeData*>(n->data);
    if (rec && rec->name && strcmp(rec->name, name) == 0) return rec;
  }
  return nullptr;
}

}  // namespace

void ReleaseNameIndexes(GlobalData* G) {
  for (NameIndex* ix : {&G->run->class_index_names, &G->run->interface_index_names,
                        &G->run->namespace_index_names}) {
    *ix = NameIndex{};
  }
}

NodeData* FindNamed(Llist* list, const char* name, GlobalData* G) {
  if (!list || !name) return nullptr;
  NameIndex* ix = IndexFor(list, G);
  if (!ix) return LinearFind(list, name);
  if (!InStep(list, *ix)) Rebuild(list, *ix);
  auto it = ix->names.find(std::string_view(name));
  if (it == ix->names.end()) return nullptr;
  if (it->second->name && strcmp(it->second->name, name) == 0) return it->second;
  // A record renamed elsewhere: index the list again.
  Rebuild(list, *ix);
  it = ix->names.find(std::string_view(name));
  return it == ix->names.end() ? nullptr : it->second;
}

const char* RecordFile(GlobalData* G) {
  if (G->file_rec && G->file_rec->name) return G->file_rec->name;
  return nullptr;
}

void RecordMemoryError() { fprintf(gTVKOUT, "  Memory Error: %s\n", strerror(ENOMEM)); }

NodeData* AddNamedAt(Llist* list, const char* name, const char* inheritance,
                     const char* template_text, int32_t nested, int32_t parents,
                     int32_t struct_flag, int32_t line, GlobalData* G) {
  LlistNode* node = NewListNode({.name = name, .inheritance = inheritance,
                                 .template_text = template_text, .file = RecordFile(G),
                                 .line = line, .nested = nested, .parents = parents,
                                 .struct_flag = struct_flag});
  return node ? AddNamedNode(list, node, G) : nullptr;
}

NodeData* AddNamedNode(Llist* list, LlistNode* node, GlobalData* G) {
  NameIndex* ix = IndexFor(list, G);
  if (ix && !InStep(list, *ix)) Rebuild(list, *ix);
  PlaceListNode(0, node, list, G);
  auto* rec = static_cast<NodeData*>(list->tail->data);
  if (ix) {
    ix->names.emplace(rec->name, rec);
    ix->tail = list->tail;
    ix->count = list->count;
  }
  return rec;
}

bool RenameNamed(Llist* list, NodeData* rec, const char* name, GlobalData* G) {
  char* copy = SysStrdup(name);
  if (!copy) return false;
  NameIndex* ix = IndexFor(list, G);
  if (ix && InStep(list, *ix)) {
    auto it = ix->names.find(std::string_view(rec->name ? rec->name : ""));
    // The class area keeps one record per name, so no other record of the
    // old name waits behind this one.
    if (it != ix->names.end() && it->second == rec) ix->names.erase(it);
    ix->names.emplace(copy, rec);
  }
  NodeDataSetText(rec, &rec->name, copy);
  return true;
}

// ---- Roll-ups ----

namespace {

// One pass of the class roll-up: cuts the qualifier of `name` at its last
// separator ('.' in Java and C#; in C and C++ at "::operator", else at the
// last "::" outside template arguments), then in Java and C# at "::operator".
// Returns whether a separator was found. The template arguments that remain
// are the caller's (TemplateClassRecord).
bool CutQualifier(std::string& name, const GlobalData* G) {
  const char sep = G->lang->class_sep[0];
  size_t at;
  if (G->lang->dotted_classes) {
    at = name.rfind(sep);
  } else {
    const size_t op = name.find("::operator");
    at = op != std::string::npos ? op + 1 : LastSeparatorOutsideArguments(name, ':');
  }
  const bool found = at != std::string::npos;
  if (found) {
    size_t cut = at;
    if (sep == ':' && cut > 0 && name[cut - 1] == ':') cut--;
    name.resize(cut);
  }
  if (G->lang->dotted_classes) {
    const size_t op = name.find("::operator");
    if (op != std::string::npos) name.resize(op);
  }
  return found;
}

// The class record of a qualifier that holds template arguments, outside C#:
// in C++ a specialisation named with its arguments (`Base<T, false>`) is a
// class of its own; otherwise the arguments are cut (`Foo<T>::bar` defined
// out of class belongs to `Foo`). Null when no record has the name.
NodeData* TemplateClassRecord(std::string& name, GlobalData* G) {
  const size_t angle = G->lang->generic_class_names ? std::string::npos : name.find('<');
  if (angle != std::string::npos) {
    if (!G->lang->dotted_classes) {
      if (NodeData* rec = FindNamed(&G->run->class_list, name.c_str(), G)) return rec;
    }
    name.resize(angle);
    if (name.empty()) return nullptr;
  }
  return FindNamed(&G->run->class_list, name.c_str(), G);
}

// The name holds exactly one "::" (its first and last ':' adjacent).
bool OnePair(const char* name) {
  const char* first = strchr(name, ':');
  return first && strrchr(name, ':') == first + 1;
}

void AddFigures(NodeData* rec, int32_t loc, int32_t eloc, int32_t lloc, int32_t comments,
                int32_t blanks, int32_t lines, int32_t cyclo, int32_t params, int32_t returns) {
  rec->loc += loc;
  rec->eloc += eloc;
  rec->lloc += lloc;
  rec->comments += comments;
  rec->blanks += blanks;
  rec->lines += lines;
  rec->cyclo += cyclo;
  rec->params += params;
  rec->returns += returns;
}

void AddMembers(NodeData* rec, int32_t pub_m, int32_t prot_m, int32_t priv_m, int32_t pub_a,
                int32_t prot_a, int32_t priv_a) {
  rec->public_methods += pub_m;
  rec->protected_methods += prot_m;
  rec->private_methods += priv_m;
  rec->public_attributes += pub_a;
  rec->protected_attributes += prot_a;
  rec->private_attributes += priv_a;
}

}  // namespace

void Add_Func2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                    int32_t lines, int32_t cyclo, int32_t params, int32_t returns, GlobalData* G) {
  RecordJournal& j = Journal(G);
  j.Add(G->line_no, FunctionRollup{j.Text(G->func_name), G->class_index,
                                   {loc, eloc, lloc, comments, blanks, lines, cyclo, params, returns}});
}

void Add_Func2ClassIn(const char* func_name, int class_index, int32_t line,
                      const FunctionEndFigures& f, GlobalData* G) {
  std::string name(func_name, strnlen(func_name, kLineBufferSize - 1));
  // A method of an interface (`Interface-a.C.I.f`): the interfaces and
  // classes around it are found by their own records, and none is invented.
  static constexpr std::string_view kInterface = "Interface-";
  const bool in_interface = name.compare(0, kInterface.size(), kInterface) == 0;
  if (in_interface) name.erase(0, kInterface.size());
  // One pass per enclosing class: the nesting levels open here, and every
  // further qualifier that names a class (`Outer::Inner::k` defined out of
  // class adds to Inner and to Outer).
  for (int k = class_index; !name.empty(); k--) {
    const bool separator = CutQualifier(name, G);
    if (name.empty()) break;
    NodeData* rec = TemplateClassRecord(name, G);
    if (name.empty()) break;
    if (!rec && in_interface) {
      rec = FindNamed(&G->run->interface_list, (std::string(kInterface) + name).c_str(), G);
    }
    if (k < 0 && (!rec || !separator)) break;
    if (!rec) {
      if (!separator) continue;
      rec = FindNamed(&G->run->namespace_list, name.c_str(), G);
      if (rec && OnePair(func_name)) {
        // Counted once: the namespace roll-up of the summaries skips it.
        G->run->namespace_credited[func_name] += 1;
      }
      if (!rec && in_interface) continue;
      if (!rec) rec = AddNamedAt(&G->run->class_list, name.c_str(), nullptr, nullptr, 0, 0, 0, line, G);
      if (!rec) {
        RecordMemoryError();
        return;
      }
    }
    AddFigures(rec, f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, f.cyclo, f.params,
               f.returns);
    rec->func_count += 1.0f;
  }
}

void Add_Class2Class(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t blanks,
                     int32_t lines, GlobalData* G) {
  RecordJournal& j = Journal(G);
  j.Add(G->line_no, ClassRollup{j.Text(G->class_name), G->class_index,
                                {loc, eloc, lloc, comments, blanks, lines, G->public_methods,
                                 G->protected_methods, G->private_methods, G->public_attributes,
                                 G->protected_attributes, G->private_attributes}});
}

void Add_Class2ClassIn(const char* class_name, int class_index, const ClassEndFigures& f,
                       GlobalData* G) {
  if (FindNamed(&G->run->namespace_list, class_name, G)) return;
  Llist* list = strstr(class_name, "Interface-") ? &G->run->interface_list : &G->run->class_list;
  NodeData* rec = FindNamed(list, class_name, G);
  if (!rec) return;
  AddFigures(rec, f.loc, f.eloc, f.lloc, f.comments, f.blanks, f.lines, 0, 0, 0);
  AddMembers(rec, f.public_methods, f.protected_methods, f.private_methods, f.public_attributes,
             f.protected_attributes, f.private_attributes);
  if (class_index >= 1) rec->nested = 1;
}

void Add_Func2namespace(const char* name, int32_t loc, int32_t lloc, int32_t eloc,
                        int32_t comments, int32_t lines, int32_t cyclo, int32_t params,
                        int32_t returns, GlobalData* G) {
  if (G->lang->namespaces) G->run->namespace_cpp_flag = 1;
  if (!name || !OnePair(name)) return;
  const std::string ns(name, static_cast<size_t>(strchr(name, ':') - name));
  NodeData* rec = FindNamed(&G->run->namespace_list, ns.c_str(), G);
  if (!rec) return;
  auto credited = G->run->namespace_credited.find(std::string_view(name));
  if (credited != G->run->namespace_credited.end() && credited->second > 0) {
    credited->second -= 1;  // its figures reached the namespace while parsing
    return;
  }
  AddFigures(rec, loc, eloc, lloc, comments, 0, lines, cyclo, params, returns);
  rec->func_count += 1.0f;
}

ClassFigures ClassFiguresOf(const NodeData& c) {
  return {.params = static_cast<int32_t>(c.params), .loc = c.loc, .eloc = c.eloc, .lloc = c.lloc,
          .cyclo = c.cyclo, .comments = c.comments, .blanks = c.blanks, .lines = c.lines,
          .returns = c.returns, .func_count = c.func_count, .public_methods = c.public_methods,
          .protected_methods = c.protected_methods, .private_methods = c.private_methods,
          .public_attributes = c.public_attributes,
          .protected_attributes = c.protected_attributes,
          .private_attributes = c.private_attributes, .nested = c.nested};
}

void Add_Class2namespace(const char* name, const ClassFigures& figures, GlobalData* G) {
  if (!name) return;
  if (strncmp(name, "Interface-", 10) == 0) name += 10;
  NodeData* rec = nullptr;
  std::string prefix;
  for (size_t i = strlen(name); i > 0 && !rec; i--) {
    const char c = name[i - 1];
    if (c != '.' && c != ':') continue;
    size_t end = i - 1;
    if (c == ':' && end > 0 && name[end - 1] == ':') end--;
    prefix.assign(name, end);
    rec = FindNamed(&G->run->namespace_list, prefix.c_str(), G);
    if (c == ':' && end < i - 1) i = end + 1;  // the pair is one separator
  }
  if (!rec || strcmp(rec->name, "Anonymous") == 0) return;
  const ClassFigures& c = figures;
  if (c.nested == 0) {
    AddFigures(rec, c.loc, c.eloc, c.lloc, c.comments, c.blanks, c.lines, c.cyclo, c.params,
               c.returns);
    AddMembers(rec, c.public_methods, c.protected_methods, c.private_methods,
               c.public_attributes, c.protected_attributes, c.private_attributes);
    rec->func_count += c.func_count;
  }
  rec->nested += 1;
}
