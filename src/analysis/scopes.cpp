// Nested class and namespace scope stacks.
#include "analysis/analysis.h"

int PushNestedClass(GlobalData* G) { return G->class_index; }
int PopNestedClass(GlobalData* G) { return G->class_index; }
int PushNestedNamespace(GlobalData* G) { return G->namespace_index; }
int PopNestedNamespace(GlobalData* G) { return G->namespace_index; }
