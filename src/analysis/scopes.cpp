// Nested class and namespace scope stacks: the state of the enclosing class
// or namespace is saved while an inner one is parsed and restored when it
// ends. Each stack holds 32 levels; deeper levels only count the depth.
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/class_records.h"

namespace {

// Keeps the metrics of an enclosing class or namespace apart from those of an inner one. A push
// raises the index, copies the live fields of G into slot index - 1 and then resets them; a pop
// copies them back from the same slot before it lowers the index. Both class directions run
// through one field list, while namespaces copy their few fields by hand. Pushes and pops must
// stay paired even beyond kStackDepth, because the index moves there too.
void CopyText(char (&dst)[kLineBufferSize], const std::string& src) {
  const size_t n = src.size() < kLineBufferSize - 1 ? src.size() : kLineBufferSize - 1;
  memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// The strnlen bound keeps the read inside src even when the buffer holds no terminator.
void SaveText(std::string& dst, const char (&src)[kLineBufferSize]) {
  dst.assign(src, strnlen(src, kLineBufferSize - 1));
}

// The fields a class level saves and restores, in one list for both ways.
template <typename Fn>
void ForClassFields(NestedClass& e, GlobalData* G, Fn copy) {
  // Both callers pass a lambda taking two int references, so a new entry must be an int on both
  // sides. A field left out here would carry the inner class's value on into the enclosing class.
  copy(e.class_scope, G->class_scope);
  copy(e.class_start_loc, G->class_start_loc);
  copy(e.class_start_noneff, G->class_start_noneff);
  copy(e.class_start_lloc, G->class_start_lloc);
  copy(e.class_start_comments, G->class_start_comments);
  copy(e.class_start_blanks, G->class_start_blanks);
  copy(e.class_begin_line, G->class_begin_line);
  copy(e.class_start_white, G->class_start_white);
  copy(e.class_start_chars, G->class_start_chars);
  copy(e.public_attributes, G->public_attributes);
  copy(e.protected_attributes, G->protected_attributes);
  copy(e.private_attributes, G->private_attributes);
  copy(e.public_methods, G->public_methods);
  copy(e.protected_methods, G->protected_methods);
  copy(e.private_methods, G->private_methods);
  copy(e.access_public, G->access_public);
  copy(e.access_protected, G->access_protected);
  copy(e.access_private, G->access_private);
  copy(e.virtual_in_class, G->virtual_in_class);
  copy(e.virtual_destructor, G->virtual_destructor);
  copy(e.inherit_pending, G->inherit_pending);
  copy(e.inherit_next_line, G->inherit_next_line);
  copy(e.template_pending, G->template_pending);
  copy(e.template_beg_flag, G->template_beg_flag);
  copy(e.class_template_flag, G->class_template_flag);
  copy(e.struct_flag, G->struct_flag);
  copy(e.struct_keyword, G->struct_keyword);
}

// A pop with no level pushed (more closing braces than openings): the
// error line (the same for both stacks), the depth back at 0.
bool PopUnderflows(int& index) {
  // Index 1 uses slot 0 and is the lowest that can be popped. At 0 the caller has to return at
  // once, or it would go on to slot -1.
  if (index >= 1) return false;
  fputs("\n  Error: Nested Class indexing\n", gTVKOUT);
  index = 0;
  return true;
}

}  // namespace

void SaveClassLevel(NestedClass& e, GlobalData* G) {
  SaveText(e.class_name, G->class_name);
  SaveText(e.class_template, G->class_template);
  SaveText(e.class_inherit, G->class_inherit);
  e.function_scope = G->function_scope;
  ForClassFields(e, G, [](int& saved, int& live) { saved = live; });
}

void RestoreClassLevel(NestedClass& e, GlobalData* G) {
  CopyText(G->class_name, e.class_name);
  CopyText(G->class_template, e.class_template);
  CopyText(G->class_inherit, e.class_inherit);
  ForClassFields(e, G, [](int& saved, int& live) { live = saved; });
}

int PushNestedClass(GlobalData* G) {
  G->class_index += 1;
  // With 32 levels in use, the next push returns 33 without saving or resetting; its pop sees 33,
  // skips the restore and returns 32.
  if (G->class_index > kStackDepth) return G->class_index;
  G->nested_class_flag = 1;
  // The save has to come before the resets below, which overwrite the same live fields.
  SaveClassLevel(G->class_stack[static_cast<size_t>(G->class_index - 1)], G);

  G->class_name[0] = G->class_template[0] = G->class_inherit[0] = '\0';
  G->access_public = G->access_protected = 0;
  // Members ahead of the first access label count as private, as in a C++ class.
  G->access_private = 1;
  G->method_decl_pending = G->member_init_pending = 0;
  G->template_pending = G->template_beg_flag = G->class_template_flag = 0;
  G->func_template_flag = 0;
  G->class_flag = G->class_beg = 1;
  G->class_scope = 0;
  G->function_scope = G->local_paren = 0;
  G->class_start_loc = G->class_start_noneff = G->class_start_lloc = 0;
  G->class_start_comments = G->class_start_blanks = G->class_begin_line = 0;
  G->class_start_white = G->class_start_chars = 0;
  G->public_attributes = G->protected_attributes = G->private_attributes = 0;
  G->public_methods = G->protected_methods = G->private_methods = 0;
  G->inherit_pending = G->inherit_next_line = 0;
  G->virtual_in_class = G->virtual_destructor = 0;
  return G->class_index;
}

int PopNestedClass(GlobalData* G) {
  if (PopUnderflows(G->class_index)) return 0;
  // A level beyond the stack saved nothing: the inner class went on from the
  // enclosing one's state, which stays as it is.
  if (G->class_index <= kStackDepth) {
    RestoreClassLevel(G->class_stack[static_cast<size_t>(G->class_index - 1)], G);
  }
  // These flags are not in the saved list, so they get fixed values instead of restored ones.
  G->class_flag = 1;
  G->class_beg = 0;
  G->member_init_pending = G->method_decl_pending = 0;
  G->function_scope = G->local_paren = 0;
  G->virtual_on_line = 0;
  G->class_index -= 1;
  return G->class_index;
}

int PushNestedNamespace(GlobalData* G) {
  G->namespace_index += 1;
  if (G->namespace_index > kStackDepth) return G->namespace_index;
  NestedNamespace& e = G->namespace_stack[static_cast<size_t>(G->namespace_index - 1)];
  SaveText(e.namespace_name, G->namespace_name);
  e.namespace_scope = G->namespace_scope;
  e.function_scope = G->function_scope;
  // Slots are reused by later namespaces at the same depth, so a mark left by an earlier one is
  // cleared.
  e.joined = 0;
  G->namespace_name[0] = '\0';
  G->namespace_flag = 1;
  G->namespace_scope = G->function_scope = G->local_paren = 0;
  return G->namespace_index;
}

int PopNestedNamespace(GlobalData* G) {
  if (PopUnderflows(G->namespace_index)) return 0;
  // A deeper level has no slot, and reading one would run past the array; the live name and scope
  // then stay as they are.
  if (G->namespace_index <= kStackDepth) {
    const NestedNamespace& e = G->namespace_stack[static_cast<size_t>(G->namespace_index - 1)];
    CopyText(G->namespace_name, e.namespace_name);
    G->namespace_scope = e.namespace_scope;
  }
  G->namespace_flag = 1;
  G->namespacebeg_flag = 0;
  G->function_scope = G->local_paren = 0;
  // A namespace level does not save the struct flags, so they are cleared here and not brought
  // back.
  G->struct_flag = G->struct_keyword = 0;
  G->namespace_index -= 1;
  return G->namespace_index;
}
