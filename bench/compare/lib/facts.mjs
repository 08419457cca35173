// What a syntax tree says about one source file: keyword counts, statements,
// function definitions with their figures, classes with their members and
// bases, macros, and where the parser met text it could not parse.
//
// One walk over the tree with a cursor (no recursion, so deep expression
// chains cannot overflow the stack). Tokens are counted where they stand;
// function, class and member nodes are looked at closer through their
// SyntaxNode.

export const KEYWORDS = ['if', 'else', 'for', 'while', 'do', 'switch', 'case', 'return', 'goto'];
const KEYWORD_TOKEN = new Map(KEYWORDS.map((k) => [k, k]));
KEYWORD_TOKEN.set('foreach', 'for');

const CONTAINERS_C = ['preproc_if', 'preproc_ifdef', 'preproc_else', 'preproc_elif', 'preproc_elifdef'];

// Per language: which nodes are function definitions, classes, class bodies,
// namespaces and nested-function forms, and how calls name their callee.
export const LANGS = {
  c: {
    grammar: 'tree-sitter-c',
    sep: '::',
    functions: ['function_definition'],
    classes: { struct_specifier: 'struct', union_specifier: 'union' },
    bodies: ['field_declaration_list'],
    transparent: CONTAINERS_C,
    namespaces: [],
    lambdas: [],
    classicFor: ['for_statement'],
    call: { call_expression: 'function' },
    boolOps: ['&&', '||'],
  },
  cpp: {
    grammar: 'tree-sitter-cpp',
    sep: '::',
    functions: ['function_definition'],
    classes: { class_specifier: 'class', struct_specifier: 'struct', union_specifier: 'union' },
    bodies: ['field_declaration_list'],
    transparent: CONTAINERS_C,
    namespaces: ['namespace_definition'],
    lambdas: ['lambda_expression'],
    classicFor: ['for_statement'],
    eachFor: ['for_range_loop'],
    call: { call_expression: 'function' },
    boolOps: ['&&', '||', 'and', 'or'],
  },
  java: {
    grammar: 'tree-sitter-java',
    sep: '.',
    conditional: 'ternary_expression',
    functions: ['method_declaration', 'constructor_declaration', 'compact_constructor_declaration'],
    classes: {
      class_declaration: 'class', interface_declaration: 'interface',
      annotation_type_declaration: 'annotation', enum_declaration: 'enum', record_declaration: 'record',
    },
    // A record's components are private fields.
    recordComponents: { list: 'formal_parameters', item: 'formal_parameter', access: 2 },
    bodies: ['class_body', 'interface_body', 'annotation_type_body', 'enum_body'],
    transparent: ['enum_body_declarations'],
    namespaces: [],
    lambdas: ['lambda_expression'],
    anonymousBodyParents: ['object_creation_expression', 'enum_constant'],
    classicFor: ['for_statement'],
    eachFor: ['enhanced_for_statement'],
    call: { method_invocation: 'name' },
    boolOps: ['&&', '||'],
  },
  cs: {
    grammar: 'tree-sitter-c-sharp',
    sep: '.',
    functions: ['method_declaration', 'constructor_declaration', 'destructor_declaration',
      'operator_declaration', 'conversion_operator_declaration'],
    nestedFunctions: ['local_function_statement', 'accessor_declaration'],
    classes: {
      class_declaration: 'class', struct_declaration: 'struct', interface_declaration: 'interface',
      record_declaration: 'record', enum_declaration: 'enum',
    },
    // A positional record's parameters are public properties.
    recordComponents: { list: 'parameter_list', item: 'parameter', access: 0 },
    bodies: ['declaration_list', 'enum_member_declaration_list'],
    transparent: ['preproc_if', 'preproc_else', 'preproc_elif'],
    namespaces: ['namespace_declaration'],
    fileNamespace: 'file_scoped_namespace_declaration',
    lambdas: ['lambda_expression', 'anonymous_method_expression'],
    classicFor: ['for_statement'],
    eachFor: ['foreach_statement'],
    call: { invocation_expression: 'function' },
    boolOps: ['&&', '||'],
    patternOps: ['and_pattern', 'or_pattern'],
  },
};

for (const L of Object.values(LANGS)) {
  L.functionSet = new Set(L.functions);
  L.nestedSet = new Set(L.nestedFunctions || []);
  L.bodySet = new Set(L.bodies);
  L.transparentSet = new Set(L.transparent);
  L.namespaceSet = new Set(L.namespaces);
  L.lambdaSet = new Set(L.lambdas);
  L.classicForSet = new Set(L.classicFor);
  L.eachForSet = new Set(L.eachFor || []);
  L.boolOpSet = new Set(L.boolOps);
  L.patternOpSet = new Set(L.patternOps || []);
  L.anonParents = new Set(L.anonymousBodyParents || []);
  L.conditional = L.conditional || 'conditional_expression';
  L.classMap = new Map(Object.entries(L.classes));
  L.callMap = new Map(Object.entries(L.call));
}

const EXIT_CALLS = new Set(['exit', '_exit', 'abort']);
// A '?' that is no conditional operator, by what it belongs to.
const QUESTION_KIND = {
  wildcard: 'wildcard', nullable_type: 'nullable', conditional_access_expression: 'access',
};

// Literals and lines that a line scanner easily gets wrong; a disagreement
// after one of them is grouped under it.
function lexicalHazard(lang, t, c, src) {
  switch (t) {
    case 'raw_string_literal': return lang === 'cs' ? 'a C# raw string' : 'a raw string R"(...)"';
    case 'verbatim_string_literal': {
      const inner = c.nodeText.slice(2, -1);
      if (inner.includes('\n')) return 'a verbatim string over several lines';
      return inner.endsWith('\\') || inner.includes('\\"') || inner.includes('""') ? 'a verbatim string holding \\ or ""' : null;
    }
    case 'string_literal':
      return lang === 'java' && src.startsWith('"""', c.startIndex) ? 'a text block """' : null;
    case 'number_literal':
      return c.nodeText.includes("'") ? "a digit separator (1'000)" : null;
    case 'preproc_call': {
      const text = c.nodeText;
      return /^#\s*(error|warning)\b[^\n]*['"]/.test(text) ? "a quote or apostrophe on an #error or #warning line" : null;
    }
    default: return null;
  }
}

// Where a keyword stands so that a scanner that only knows blanks, a few
// punctuation marks before it and a few characters after it misses it:
// after ':' (case 1:return), ']' or a comment end, or followed by '-', '{',
// a quote and the like (return-1, do{, case'a'). Counted per keyword so that
// a count that falls short by exactly these can be told apart.
const BEFORE_OK = {
  if: ';)={}', for: ';)={}', foreach: ';)={}', do: ';)={}', switch: ';)={}', case: ';)={}',
  return: ';)={}', goto: ';)={}', else: ';)=}', while: ';){}',
};
const AFTER_OK = { else: ' \t\r\n{', do: ' \t\r\n', switch: ' \t\r\n', case: ' \t\r\n:(', goto: ' \t\r\n', return: ' \t;' };
const NEEDS_PAREN = new Set(['if', 'for', 'foreach', 'while', 'switch', 'return']);

function gluedKeyword(src, word, from, to) {
  const prev = from > 0 ? src[from - 1] : '\n';
  if (!(prev === ' ' || prev === '\t' || prev === '\n' || prev === '\r' || BEFORE_OK[word].includes(prev))) return true;
  const next = src[to];
  if (next === undefined || (next === '/' && (src[to + 1] === '/' || src[to + 1] === '*'))) return false;
  if (AFTER_OK[word] && AFTER_OK[word].includes(next)) return false;
  if (NEEDS_PAREN.has(word)) {
    let j = to;
    while (src[j] === ' ' || src[j] === '\t') j++;
    if (src[j] === '(' || src[j] === '\n' || src[j] === '\r' || src[j] === undefined) return false;
  }
  return true;
}
const ACCESS = { public: 0, protected: 1, private: 2 };

const squeeze = (s) => s.replace(/\s+/g, '');
const row1 = (node) => node.startPosition.row + 1;
const endRow1 = (node) => node.endPosition.row + 1;

function newCounts() {
  return { if: 0, else: 0, for: 0, while: 0, do: 0, switch: 0, case: 0, return: 0, goto: 0 };
}

// ---------------------------------------------------------------------------
// Text the grammar leaves unparsed: the body of a #define. Its keywords and
// semicolons are code all the same, so they are counted with a small lexer.
export function scanMacroBody(text, out) {
  const n = text.length;
  let i = 0;
  while (i < n) {
    const ch = text[i];
    if (ch === '"' || ch === "'") {
      i++;
      while (i < n && text[i] !== ch && text[i] !== '\n') i += text[i] === '\\' ? 2 : 1;
      i++;
    } else if (ch === '/' && text[i + 1] === '*') {
      const e = text.indexOf('*/', i + 2);
      i = e < 0 ? n : e + 2;
    } else if (ch === '/' && text[i + 1] === '/') {
      const e = text.indexOf('\n', i);
      i = e < 0 ? n : e;
    } else if (ch === ';') {
      out.semi++;
      i++;
    } else if (ch === '?') {
      out.cond++;
      i++;
    } else if (/[A-Za-z_]/.test(ch)) {
      let j = i + 1;
      while (j < n && /[A-Za-z0-9_]/.test(text[j])) j++;
      const word = text.slice(i, j);
      if (KEYWORD_TOKEN.has(word)) {
        out.kw[KEYWORD_TOKEN.get(word)]++;
        if (word === 'for' && forHeaderHasSemicolon(text, j)) out.forc++;
      }
      i = j;
    } else if (/[0-9]/.test(ch)) {
      while (i < n && /[A-Za-z0-9_.']/.test(text[i])) i++;
    } else i++;
  }
}

function forHeaderHasSemicolon(text, from) {
  let i = from;
  while (i < text.length && /\s|\\/.test(text[i])) i++;
  if (text[i] !== '(') return false;
  let depth = 0;
  for (; i < text.length; i++) {
    const ch = text[i];
    if (ch === '(') depth++;
    else if (ch === ')') { if (--depth === 0) return false; }
    else if (ch === ';' && depth === 1) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Function definitions.

// C and C++: the function_declarator whose own declarator is the name (a
// function returning a function pointer has its own list innermost).
function nameDeclarator(declarator) {
  let d = declarator;
  let fn = null;
  for (let guard = 0; d && guard < 64; guard++) {
    if (d.type === 'function_declarator') {
      const inner = d.childForFieldName('declarator');
      if (!inner) return null;
      // A name that a macro makes, `FNAME(walk)(args)`: the outer list is the
      // function's own.
      if (inner.type === 'function_declarator' && !fn) return d;
      if (inner.type === 'parenthesized_declarator' || inner.type === 'pointer_declarator' ||
          inner.type === 'reference_declarator' || inner.type === 'function_declarator') {
        fn = d;
        d = inner;
        continue;
      }
      return d;
    }
    if (d.type === 'parenthesized_declarator') {
      d = d.namedChildren.find((x) => x.type !== 'comment') || null;
      continue;
    }
    if (d.type === 'pointer_declarator' || d.type === 'reference_declarator' ||
        d.type === 'attributed_declarator' || d.type === 'array_declarator') {
      d = d.childForFieldName('declarator') || d.namedChildren[d.namedChildren.length - 1];
      continue;
    }
    return fn && d && /identifier|name|qualified|template_function|template_method/.test(d.type) ? fn : null;
  }
  return null;
}

function countParams(list) {
  if (!list) return 0;
  let n = 0;
  let onlyVoid = false;
  for (let i = 0; i < list.childCount; i++) {
    const ch = list.child(i);
    const t = ch.type;
    if (t === '...' || t === 'variadic_parameter') { n++; continue; }
    if (!ch.isNamed || t === 'comment') continue;
    if (/^(parameter_declaration|optional_parameter_declaration|variadic_parameter_declaration|identifier|formal_parameter|spread_parameter|parameter|receiver_parameter|preproc_\w+)$/.test(t)) {
      if (t.startsWith('preproc_') || t === 'receiver_parameter') continue;
      n++;
      onlyVoid = n === 1 && t === 'parameter_declaration' && squeeze(ch.text) === 'void';
    }
  }
  return onlyVoid && n === 1 ? 0 : n;
}

// A conversion operator, `operator bool() const` or `S::operator int()`: its
// name is the word and the type, its list that of its declarator.
function conversionOperator(declarator) {
  let d = declarator;
  let scope = '';
  if (d && d.type === 'qualified_identifier') {
    const name = d.childForFieldName('name');
    if (!name || name.type !== 'operator_cast') return null;
    const sc = d.childForFieldName('scope');
    scope = sc ? `${squeeze(sc.text)}::` : '';
    d = name;
  }
  if (!d || d.type !== 'operator_cast') return null;
  // The type as written between the word and the list (`const T*`, `Impl&`).
  let fd = d.childForFieldName('declarator');
  for (let g = 0; fd && g < 16 && fd.type !== 'abstract_function_declarator'; g++) {
    fd = fd.childForFieldName('declarator') || fd.namedChildren.find((x) => /declarator/.test(x.type)) || null;
  }
  const params = fd ? fd.childForFieldName('parameters') : null;
  const text = params ? d.text.slice(0, params.startIndex - d.startIndex) : d.text;
  return { name: `${scope}operator ${squeeze(text.replace(/^operator/, ''))}`, params: params ? countParams(params) : 0 };
}

// The name of a function declarator's own name node; for a name that a macro
// makes (`FNAME(walk)`, `CAT2(a, b)`) the macro's last argument, as the
// program names it.
function declaratorName(fd) {
  const nameNode = fd.childForFieldName('declarator');
  if (nameNode.type !== 'function_declarator') return squeeze(nameNode.text);
  const args = nameNode.childForFieldName('parameters');
  const last = args && args.namedChildren.filter((x) => x.type !== 'comment').pop();
  return last ? squeeze(last.text).replace(/^\((.*)\)$/, '$1') : squeeze(nameNode.text);
}

// An out-of-class conversion operator after a specifier, `inline
// X::operator bool() const`, which the grammar reads as a type `X::operator`
// and a function named `bool`.
function splitConversion(node) {
  const type = node.childForFieldName('type');
  const fd = node.childForFieldName('declarator');
  if (!type || type.type !== 'qualified_identifier' || !fd || fd.type !== 'function_declarator') return null;
  const name = type.childForFieldName('name');
  const scope = type.childForFieldName('scope');
  const target = fd.childForFieldName('declarator');
  if (!name || name.text !== 'operator' || !target) return null;
  return { name: `${scope ? `${squeeze(scope.text)}::` : ''}operator ${squeeze(target.text)}`, params: countParams(fd.childForFieldName('parameters')) };
}

function cFunction(node) {
  const body = node.childForFieldName('body');
  if (!body) return { reason: 'nobody' };
  const conv = conversionOperator(node.childForFieldName('declarator')) || splitConversion(node);
  if (conv) return { ...conv, body: braceBody(body) };
  const fd = nameDeclarator(node.childForFieldName('declarator'));
  if (!fd) return { reason: 'misparse', body };
  return { name: declaratorName(fd), params: countParams(fd.childForFieldName('parameters')), body: braceBody(body) };
}

// The block whose '{' begins the body: a function try block's is the try's.
function braceBody(body) {
  if (body.type === 'try_statement') return body.childForFieldName('body') || body;
  return body;
}

function javaFunction(node) {
  const body = node.childForFieldName('body');
  if (!body) return { reason: 'nobody' };
  const name = node.childForFieldName('name');
  const params = node.childForFieldName('parameters');
  return { name: name ? name.text : '', params: countParams(params), body };
}

function csFunction(node) {
  const body = node.childForFieldName('body');
  if (!body) return { reason: 'nobody' };
  if (body.type !== 'block') return { reason: 'arrow', body };
  let name;
  if (node.type === 'operator_declaration') {
    const op = node.childForFieldName('operator');
    name = 'operator' + (op ? op.text : '');
  } else if (node.type === 'conversion_operator_declaration') {
    const type = node.childForFieldName('type');
    name = 'operator ' + (type ? squeeze(type.text) : '');
  } else {
    const n = node.childForFieldName('name');
    name = n ? squeeze(n.text) : '';
    if (node.type === 'destructor_declaration') name = '~' + name.replace(/^~/, '');
  }
  // An explicit interface implementation (`int IList.IndexOf(...)`) is
  // named with its interface, as tvk names it.
  const spec = node.namedChildren.find((x) => x.type === 'explicit_interface_specifier');
  const iface = spec ? squeeze(spec.text).replace(/\.$/, '') : '';
  return { name, iface, params: countParams(node.childForFieldName('parameters')), body };
}

const FUNCTION_INFO = { c: cFunction, cpp: cFunction, java: javaFunction, cs: csFunction };

// ---------------------------------------------------------------------------
// Classes: name, bases, members.

function className(node) {
  const n = node.childForFieldName('name');
  return n ? squeeze(n.text) : '';
}

// A base as both sides write it: comments and the word `typename` left out
// (tvk writes a base list without them), blanks squeezed out.
const baseText = (text) => squeeze(text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\/\/[^\n]*/g, '')
  .replace(/\btypename\s+/g, ''));

// The number of type parameters of a class (C#'s Foo<T> is a type apart
// from Foo).
function typeArity(node) {
  const list = node.namedChildren.find((x) => x.type === 'type_parameter_list' || x.type === 'type_parameters');
  return list ? list.namedChildren.filter((x) => x.type !== 'comment' && x.type !== 'attribute_list').length : 0;
}

// A record is the type it declares: C#'s `record struct` a struct, any other
// record a class.
function recordKind(node) {
  for (let i = 0; i < node.childCount; i++) {
    const ch = node.child(i);
    if (ch.isNamed) continue;
    if (ch.type === 'struct') return 'struct';
    if (ch.type === '(' || ch.type === '{' || ch.type === ';') break;
  }
  return 'class';
}

// The members that a record's parameter list declares (its components).
function recordMembers(L, node, acc) {
  const spec = L.recordComponents;
  if (!spec) return;
  const list = node.namedChildren.find((x) => x.type === spec.list);
  if (!list) return;
  for (const p of list.namedChildren) if (p.type === spec.item) acc[spec.access]++;
}

function classBases(lang, node, ifaces = null) {
  const out = [];
  const take = (list, skip) => {
    if (!list) return;
    for (const ch of list.children) {
      // A pack expansion (`: T...`) is a token after its base.
      if (ch.type === '...' && out.length) out[out.length - 1] += '...';
      if (!ch.isNamed || skip.has(ch.type)) continue;
      out.push(lang === 'cpp' || lang === 'c' ? baseText(ch.text) : squeeze(ch.text));
    }
  };
  if (lang === 'c' || lang === 'cpp') {
    take(node.namedChildren.find((x) => x.type === 'base_class_clause'),
      new Set(['access_specifier', 'comment', 'virtual']));
  } else if (lang === 'java') {
    const sup = node.childForFieldName('superclass');
    if (sup) take(sup, new Set(['comment']));
    if (ifaces) {
      const list = node.childForFieldName('interfaces');
      const types = list && list.namedChildren.find((x) => x.type === 'type_list');
      if (types) for (const ch of types.namedChildren) if (ch.type !== 'comment') ifaces.push(squeeze(ch.text));
    }
    if (node.type === 'interface_declaration') {
      const ext = node.namedChildren.find((x) => x.type === 'extends_interfaces');
      const list = ext && ext.namedChildren.find((x) => x.type === 'type_list');
      take(list, new Set(['comment']));
    }
  } else {
    const list = node.namedChildren.find((x) => x.type === 'base_list');
    if (list) {
      for (const ch of list.namedChildren) {
        // Directives inside the list (`#if`, `#pragma`) name no base.
        if (ch.type === 'comment' || ch.type === 'argument_list' || ch.type.startsWith('preproc') || ch.text.startsWith('#')) continue;
        if (ch.type === 'primary_constructor_base_type') {
          const t = ch.namedChildren[0];
          if (t) out.push(squeeze(t.text));
        } else out.push(squeeze(ch.text));
      }
    }
  }
  return out;
}

function modifierAccess(node, inInterface) {
  const words = new Set();
  for (const ch of node.children) {
    if (ch.type === 'modifiers' || ch.type === 'modifier') {
      for (const w of ch.text.split(/\s+/)) words.add(w);
    }
  }
  if (words.has('public')) return 0;
  if (words.has('protected')) return 1;
  if (words.has('private') || words.has('internal')) return 2;
  return inInterface ? 0 : 2;
}

// C and C++ declarator kinds: 'M' a member function, 'A' a data member.
function declaratorKind(d) {
  for (let guard = 0; d && guard < 64; guard++) {
    if (d.type === 'function_declarator') {
      const inner = d.childForFieldName('declarator');
      return inner && inner.type === 'parenthesized_declarator' ? 'A' : 'M';
    }
    if (d.type === 'pointer_declarator' || d.type === 'reference_declarator' || d.type === 'attributed_declarator') {
      d = d.childForFieldName('declarator') || d.namedChildren[d.namedChildren.length - 1];
      continue;
    }
    return 'A';
  }
  return 'A';
}

function cppMember(node, frame, add) {
  const t = node.type;
  if (t === 'access_specifier') {
    const a = ACCESS[node.text.trim().replace(/:$/, '').trim()];
    if (a !== undefined) frame.access = a;
    return;
  }
  if (t === 'function_definition') { add('M', frame.access); return; }
  if (t === 'template_declaration') {
    const inner = node.namedChildren.filter((x) => x.type !== 'template_parameter_list' && x.type !== 'comment').pop();
    if (!inner) return;
    if (inner.type === 'function_definition') add('M', frame.access);
    else if (inner.type === 'field_declaration' || inner.type === 'declaration') {
      if (inner.childrenForFieldName('declarator').some((d) => declaratorKind(d) === 'M')) add('M', frame.access);
    }
    return;
  }
  if (t === 'field_declaration' || t === 'declaration') {
    const declarators = node.childrenForFieldName('declarator');
    // An anonymous union or struct without a declarator is one member.
    const type = node.childForFieldName('type');
    if (!declarators.length && type && /^(union|struct)_specifier$/.test(type.type) &&
        !type.childForFieldName('name') && type.childForFieldName('body')) {
      add('A', frame.access);
      return;
    }
    // `int x GUARDED_BY(mu);`: the parser takes the macro for a method's
    // name and the member's name for an error before it.
    const trailingMacro = (d) => {
      let err = node.children.some((x) => x.type === 'ERROR');
      let x = d;
      for (let g = 0; x && g < 16 && /^(pointer|reference)_declarator$/.test(x.type); g++) {
        if (x.children.some((y) => y.type === 'ERROR')) err = true;
        x = x.childForFieldName('declarator');
      }
      return err && !!x && x.type === 'function_declarator' &&
        /^([A-Z][A-Z0-9_]+|__\w+)$/.test((x.childForFieldName('declarator') || x).text);
    };
    for (const d of declarators) add(trailingMacro(d) ? 'A' : declaratorKind(d), frame.access);
  }
}

function javaMember(node, frame, add) {
  const iface = frame.rec.kind === 'interface' || frame.rec.kind === 'annotation';
  switch (node.type) {
    case 'field_declaration':
    case 'constant_declaration': {
      const a = modifierAccess(node, iface);
      for (const d of node.childrenForFieldName('declarator')) if (d.type === 'variable_declarator') add('A', a);
      return;
    }
    case 'method_declaration':
    case 'constructor_declaration':
    case 'compact_constructor_declaration':
    case 'annotation_type_element_declaration':
      add('M', modifierAccess(node, iface));
  }
}

function csMember(node, frame, add) {
  const iface = frame.rec.kind === 'interface';
  switch (node.type) {
    case 'field_declaration':
    case 'event_field_declaration': {
      const a = modifierAccess(node, iface);
      const decl = node.namedChildren.find((x) => x.type === 'variable_declaration');
      if (decl) for (const d of decl.namedChildren) if (d.type === 'variable_declarator') add('A', a);
      return;
    }
    case 'property_declaration':
    case 'indexer_declaration':
    case 'event_declaration':
      add('A', modifierAccess(node, iface));
      return;
    case 'method_declaration':
    case 'constructor_declaration':
    case 'destructor_declaration':
    case 'operator_declaration':
    case 'conversion_operator_declaration':
      add('M', modifierAccess(node, iface));
  }
}

const MEMBER = { c: cppMember, cpp: cppMember, java: javaMember, cs: csMember };

// ---------------------------------------------------------------------------

// Walks the tree of one file and returns its facts (a plain object that
// crosses the worker boundary cheaply).
export function fileFacts(lang, tree, src) {
  const L = LANGS[lang];
  const F = {
    kw: newCounts(), glued: newCounts(), kwIdent: newCounts(), constexprIf: 0, semi: 0, forc: 0, eachFor: 0, cond: 0,
    // Keyword tokens and semicolons inside the regions the parser could not parse.
    kwErr: newCounts(), semiErr: 0,
    macroKw: newCounts(), macroSemi: 0, macroForc: 0,
    errors: 0, errRanges: [], scopeErrors: 0,
    fns: [], excluded: [], classes: [],
    macrosFn: [], macrosObj: [], bareBlocks: [],
    ns: '', imports: [], globalImports: [], hazards: [], longLines: longLines(src), anonBodies: [],
  };
  const macro = { kw: F.macroKw, semi: 0, forc: 0, cond: 0 };
  const c = tree.walk();
  const types = [];
  const memberOf = [];
  const frames = [];
  let fnTop = null; // the outermost function whose body is being walked
  let depth = 0;
  // The line ranges of the first branches of `#if 0` in C and C++: dead
  // code, whose definitions the program does not read.
  const dead = lang === 'c' || lang === 'cpp' ? deadLines(src) : [];
  // The depth of the outermost ERROR node around the current one (-1: none):
  // a definition inside one may have lost its enclosing class or namespace.
  let errDepth = -1;
  // The depth of the condition of an #if or #elif around the current node
  // (-1: none): its operators are no decisions of the function around it.
  let condDepth = -1;

  const prefix = () => {
    const parts = F.ns ? [F.ns] : [];
    for (const f of frames) {
      if (f.kind === 'ns' && f.name) parts.push(f.name);
      else if (f.kind === 'class' && f.rec && f.rec.name) parts.push(f.rec.name);
    }
    return parts;
  };
  const enclosingClass = () => {
    for (let i = frames.length - 1; i >= 0; i--) if (frames[i].kind === 'class') return frames[i];
    return null;
  };

  // An error may have lost or left open the scopes (namespaces, classes) of
  // what follows it, even one inside a function, whose end the parser may
  // then misplace; one in a class's head leaves a class with its name and
  // body, and is that class's (nameErr, headErr).
  const noteError = (inHead) => {
    F.errors++;
    if (!inHead) F.scopeErrors++;
  };
  // Whether the scopes of a definition beginning here may be lost, and why:
  // 'after' such an error, or in a class whose head holds one before the
  // end of its name ('class'); '' when neither.
  const scopesLost = () => (F.scopeErrors > 0 ? 'after'
    : frames.some((f) => f.kind === 'class' && f.rec && f.rec.nameErr) ? 'class' : '');

  const enter = () => {
    const t = c.nodeType;
    types[depth] = t;
    memberOf[depth] = null;
    const parent = depth > 0 ? types[depth - 1] : '';
    if (errDepth >= depth) errDepth = -1;
    if (condDepth >= depth) condDepth = -1;
    if (condDepth < 0 && (parent === 'preproc_if' || parent === 'preproc_elif') && c.currentFieldName === 'condition') {
      condDepth = depth;
    }

    if (!c.nodeIsNamed) {
      if (t === ';') {
        if (c.nodeIsMissing) { noteError(); F.errRanges.push([c.startPosition.row + 1, c.startPosition.row + 1]); return; }
        F.semi++;
        if (errDepth >= 0) F.semiErr++;
        if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.semi++;
      } else if (KEYWORD_TOKEN.has(t)) {
        const k = KEYWORD_TOKEN.get(t);
        const constexprIf = t === 'if' && /^[ \t]+constexpr\b/.test(src.slice(c.endIndex, c.endIndex + 24));
        const glued = !constexprIf && gluedKeyword(src, t, c.startIndex, c.endIndex);
        F.kw[k]++;
        if (errDepth >= 0) F.kwErr[k]++;
        if (glued) F.glued[k]++;
        if (constexprIf) F.constexprIf++;
        if (fnTop && c.startIndex >= fnTop.b0) {
          const r = fnTop.rec;
          r.kw[k]++;
          if (glued) r.glued[k]++;
          if (constexprIf) r.constexprIf++;
        }
      } else if (L.boolOpSet.has(t) && fnTop && c.startIndex >= fnTop.b0 && condDepth < 0) {
        if (parent === 'binary_expression') fnTop.rec.andor++;
        else fnTop.rec.oddAndOr++;
      } else if (t === '?' && parent !== L.conditional && fnTop && c.startIndex >= fnTop.b0) {
        const q = fnTop.rec.q;
        const kind = QUESTION_KIND[parent] || 'other';
        q[kind] = (q[kind] || 0) + 1;
      }
      return;
    }
    if (c.nodeIsMissing) { noteError(); F.errRanges.push([c.startPosition.row + 1, c.startPosition.row + 1]); return; }
    if (t === 'ERROR') {
      if (errDepth < 0) errDepth = depth;
      F.errRanges.push([c.startPosition.row + 1, c.endPosition.row + 1]);
      if (fnTop) fnTop.rec.err = true;
      const cf = enclosingClass();
      if (cf && cf.rec) {
        cf.rec.err = true;
        if (c.startIndex < cf.bodyStart) cf.rec.headErr = true;
        if (c.startIndex < cf.nameEnd) cf.rec.nameErr = true;
      }
      noteError(!!(cf && cf.rec && c.startIndex < cf.bodyStart));
      return;
    }
    const hazard = lexicalHazard(lang, t, c, src);
    if (hazard) F.hazards.push([c.startPosition.row + 1, hazard]);
    if (t === L.conditional && condDepth < 0) {
      F.cond++;
      if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.cond++;
      return;
    }
    if (L.patternOpSet.has(t)) {
      if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.andor++;
      return;
    }
    if (L.classicForSet.has(t)) {
      F.forc++;
      if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.forc++;
    } else if (L.eachForSet.has(t)) {
      F.eachFor++;
      if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.eachFor++;
    }
    if (t === 'identifier' && KEYWORD_TOKEN.has(c.nodeText)) {
      const k = KEYWORD_TOKEN.get(c.nodeText);
      F.kwIdent[k]++;
      if (fnTop && c.startIndex >= fnTop.b0) fnTop.rec.kwIdent[k]++;
      return;
    }
    const callField = L.callMap.get(parent);
    if (callField && (t === 'identifier') && fnTop && c.currentFieldName === callField) {
      const name = c.nodeText;
      if (EXIT_CALLS.has(name)) {
        let bare = true;
        if (lang === 'java') { bare = !c.gotoPreviousSibling(); if (!bare) c.gotoNextSibling(); }
        if (bare) fnTop.rec.exits++;
      }
      return;
    }
    if (t === 'preproc_arg') {
      if (parent === 'preproc_def' || parent === 'preproc_function_def') {
        const text = c.nodeText;
        scanMacroBody(text, macro);
        if (fnTop && c.startIndex >= fnTop.b0) scanMacroBody(text, fnTop.rec.mac);
      }
      return;
    }
    if (t === 'preproc_function_def' || t === 'preproc_def') {
      const node = c.currentNode;
      const name = node.childForFieldName('name');
      if (name) (t === 'preproc_def' ? F.macrosObj : F.macrosFn).push([name.text, row1(node)]);
    }
    if (t === 'compound_statement' && parent === 'translation_unit') F.bareBlocks.push(c.startPosition.row + 1);
    if (t === 'package_declaration') {
      const node = c.currentNode;
      const n = node.namedChildren.find((x) => x.type !== 'annotation' && x.type !== 'marker_annotation');
      if (n) F.ns = squeeze(n.text);
      return;
    }
    if (t === 'import_declaration' || t === 'using_directive') {
      const text = squeeze(c.nodeText);
      // C#'s `global using X;` holds in every file of the project.
      const global = /^globalusing/.test(text);
      (global ? F.globalImports : F.imports).push(text.replace(/^(global)?(import|using)(static)?/, '').replace(/;$/, ''));
      return;
    }
    if (L.fileNamespace && t === L.fileNamespace) {
      const n = c.currentNode.childForFieldName('name');
      if (n) F.ns = squeeze(n.text);
    }

    // A class member: classified before the node is handled as a function
    // or a class of its own.
    const owner = depth > 0 ? memberOf[depth - 1] : null;
    if (owner) {
      if (L.transparentSet.has(t)) memberOf[depth] = owner;
      else if ((!owner.rec.local || owner.rec.fnMacro) && !owner.anon) {
        const node = c.currentNode;
        MEMBER[lang](node, owner, (kind, access) => { owner.rec.acc[(kind === 'M' ? 3 : 0) + access]++; });
      }
    }

    if (L.bodySet.has(t)) {
      const top = frames[frames.length - 1];
      if (top && top.kind === 'class' && top.depth === depth - 1 && c.startIndex === top.bodyStart) memberOf[depth] = top;
      else if (L.anonParents && L.anonParents.has(parent)) {
        F.anonBodies.push([c.startPosition.row + 1, parent === 'enum_constant' ? 'an enum constant with a body' : 'an anonymous class new X(...) {']);
        frames.push({ kind: 'class', depth, anon: true, rec: null });
        memberOf[depth] = null;
      }
      return;
    }
    if (L.namespaceSet.has(t)) {
      const n = c.currentNode.childForFieldName('name');
      frames.push({ kind: 'ns', depth, name: n ? squeeze(n.text) : '' });
      return;
    }
    const declared = L.classMap.get(t);
    if (declared) {
      const node = c.currentNode;
      const body = node.childForFieldName('body');
      const record = declared === 'record';
      // A record without a body (`record R(int A);`) begins and ends at its ';'.
      if (!body && !record) return;
      const classKind = record ? recordKind(node) : declared;
      const name = className(node);
      const outer = enclosingClass();
      const rec = {
        kind: classKind, record, name, qual: [...prefix(), name].filter(Boolean).join(L.sep),
        arity: typeArity(node), dead: inRanges(dead, row1(node)),
        line: body ? row1(body) : endRow1(node), end: endRow1(body || node), start: row1(node),
        acc: [0, 0, 0, 0, 0, 0], ifaces: [],
        local: !!fnTop || !!(outer && (outer.anon || (outer.rec && outer.rec.local))),
        // Local to a function that holds a syntax error (known once the
        // walk is over): maybe the parser's misreading of where it ends.
        fnRec: fnTop ? fnTop.rec : outer && outer.rec ? outer.rec.fnRec : null,
        // The function it is local to, when that has no return type (maybe a
        // macro's invocation with a body, `TEST(a, b) {`): its name.
        fnMacro: fnTop && !fnTop.rec.typed ? fnTop.rec.name : outer && outer.rec ? outer.rec.fnMacro || null : null,
        // err: an error in the class; headErr: in its head; nameErr: in its
        // head before the end of its name. inErr: the class
        // stands inside a region the parser could not parse; errBefore: its
        // enclosing scopes may be lost (scopesLost).
        nested: !!outer, err: false, headErr: false, nameErr: false, inErr: errDepth >= 0, errBefore: scopesLost(),
        head: src.slice(node.startIndex, Math.min((body ? body.startIndex : node.endIndex) + 1, node.startIndex + 400)),
      };
      rec.bases = classBases(lang, node, rec.ifaces);
      if (record) recordMembers(L, node, rec.acc);
      F.classes.push(rec);
      const nameNode = node.childForFieldName('name');
      const bodyStart = body ? body.startIndex : node.endIndex;
      frames.push({ kind: 'class', depth, rec, bodyStart, nameEnd: nameNode ? nameNode.endIndex : bodyStart, access: classKind === 'class' ? 2 : 0 });
      return;
    }
    if (L.functionSet.has(t) || L.nestedSet.has(t) || L.lambdaSet.has(t)) {
      const node = c.currentNode;
      const cls = enclosingClass();
      let reason = null;
      let info;
      if (L.lambdaSet.has(t)) {
        const body = node.childForFieldName('body');
        info = { name: '', body: body && /block|compound_statement/.test(body.type) ? body : null };
        reason = 'lambda';
      } else if (L.nestedSet.has(t)) {
        info = t === 'accessor_declaration' ? { name: '', body: node.childForFieldName('body') } : csFunction(node);
        reason = t === 'accessor_declaration' ? 'accessor' : 'nested';
      } else {
        info = FUNCTION_INFO[lang](node);
        if (info.reason) reason = info.reason;
        // A constructor's initialiser list that #if branches split, read as a
        // definition of its own (`: Super_(arena) {`): no declarator of a
        // definition stands after a single ':'.
        else if ((lang === 'c' || lang === 'cpp') && !node.childForFieldName('type') &&
          /(^|\n)[ \t]*:$/.test(src.slice(Math.max(0, node.startIndex - 200), node.startIndex).replace(/\s+$/, ''))) {
          reason = 'misparse';
        }
        else if ((lang === 'c' || lang === 'cpp') && inRanges(dead, row1(node))) reason = 'if0';
        else if (fnTop) reason = (lang === 'c' || lang === 'cpp') && !(cls && cls.rec && cls.rec.local) ? 'misnested' : 'nested';
        else if (cls && (cls.anon || (cls.rec && cls.rec.local))) reason = 'anonymous';
      }
      if (reason) {
        if (info.body && info.body.type !== 'arrow_expression_clause' || reason === 'arrow' || reason === 'misparse') {
          const b = info.body;
          // A local class's method in a C or C++ function that holds a syntax
          // error (known once the walk is over) is the parser's misreading.
          const outerFn = reason === 'nested' && fnTop && (lang === 'c' || lang === 'cpp') ? fnTop.rec : null;
          F.excluded.push({ reason, name: info.name || '', line: b ? row1(b) : row1(node), end: b ? endRow1(b) : endRow1(node), start: row1(node), outerFn });
        }
        return;
      }
      const body = info.body;
      const rec = {
        name: info.name, line: row1(body), end: endRow1(body), start: row1(node), params: info.params,
        typed: !!node.childForFieldName('type'),
        cls: cls && cls.rec ? cls.rec.qual : '',
        qual: info.iface ? [...prefix(), info.iface, info.name].join(L.sep) : qualify(prefix(), info.name, L.sep),
        // Inside a region the parser could not parse; its enclosing scopes
        // may be lost (scopesLost).
        inErr: errDepth >= 0, errBefore: scopesLost(),
        semi: 0, forc: 0, kw: newCounts(), glued: newCounts(), cond: 0, andor: 0, exits: 0, err: false,
        eachFor: 0, q: {}, oddAndOr: 0, kwIdent: newCounts(), constexprIf: 0,
        mac: { kw: newCounts(), semi: 0, forc: 0, cond: 0 },
        head: src.slice(node.startIndex, Math.min(body.startIndex + 1, node.startIndex + 240)),
        before: src.slice(Math.max(0, node.startIndex - 160), node.startIndex),
      };
      F.fns.push(rec);
      fnTop = { depth, rec, b0: body.startIndex };
      frames.push({ kind: 'fn', depth });
    }
  };

  const leave = () => {
    while (frames.length && frames[frames.length - 1].depth >= depth) {
      const f = frames.pop();
      if (f.kind === 'fn' && fnTop && fnTop.depth === f.depth) fnTop = null;
    }
  };

  for (;;) {
    enter();
    if (c.gotoFirstChild()) { depth++; continue; }
    for (;;) {
      leave();
      if (c.gotoNextSibling()) break;
      if (!c.gotoParent()) { depth = -1; break; }
      depth--;
    }
    if (depth < 0) break;
  }

  F.macroSemi = macro.semi;
  F.macroForc = macro.forc;
  F.macroCond = macro.cond;
  for (const r of F.fns) finishFunction(r);
  for (const c of F.classes) {
    c.localErr = !!(c.fnRec && c.fnRec.err);
    delete c.fnRec;
  }
  for (const x of F.excluded) {
    if (x.outerFn && x.outerFn.err) x.reason = 'misnested';
    delete x.outerFn;
  }
  return F;
}

// The line ranges of the first branches of `#if 0` (`#if (0)`), from the
// directive lines of the source: dead code, which tvk does not read. The
// condition is the number 0 alone, before the end of the line or a comment.
function deadLines(src) {
  const out = [];
  let depth = 0;
  let deadAt = 0; // the depth of the open #if 0, 0 when none
  let from = 0;
  let line = 0;
  for (const text of src.split('\n')) {
    line++;
    const m = /^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else|endif)\b(.*)$/.exec(text);
    if (!m) continue;
    const [, word, rest] = m;
    if (word.startsWith('if')) {
      depth++;
      if (!deadAt && word === 'if' && /^[ \t(]*0[ \t)]*(\/\/.*|\/\*.*|\\)?\r?$/.test(rest) &&
        (rest.match(/\(/g) || []).length === (rest.replace(/\/[/*].*$/, '').match(/\)/g) || []).length) {
        deadAt = depth;
        from = line;
      }
    } else if (word === 'endif' || depth === deadAt) {
      if (deadAt && depth === deadAt) {
        out.push([from, line]);
        deadAt = 0;
      }
      if (word === 'endif') depth = Math.max(0, depth - 1);
    }
  }
  if (deadAt) out.push([from, line]);
  return out;
}

const inRanges = (ranges, line) => ranges.some(([a, b]) => line > a && line < b);

// A definition's name with its enclosing namespaces and classes. A name
// qualified from the top (`::a::f`) or from one of them (`absl::Status::f`
// inside namespace absl) is not qualified again.
function qualify(parts, name, sep) {
  if (name.startsWith(sep)) return name.slice(sep.length);
  const at = parts.findIndex((p) => name.startsWith(`${p}${sep}`));
  return [...(at >= 0 ? parts.slice(0, at) : parts), name].filter(Boolean).join(sep);
}

// Lines of more than 2,047 bytes, which tvk reads only in part.
function longLines(src) {
  const out = [];
  let line = 1;
  let from = 0;
  for (;;) {
    const e = src.indexOf('\n', from);
    const end = e < 0 ? src.length : e;
    if (end - from > 2047) out.push(line);
    if (e < 0) return out;
    from = e + 1;
    line++;
  }
}

// Figures of a function as the program defines them: lLOC = statements less
// the classic for headers; return points = return, goto and exit calls, at
// least 1; decisions = 1 + if + for + while + case + ?: + goto + && + ||.
function finishFunction(r) {
  r.lloc = r.semi - r.forc;
  r.ret = Math.max(1, r.kw.return + r.kw.goto + r.exits);
  r.dec = 1 + r.kw.if + r.kw.for + r.kw.while + r.kw.case + r.cond + r.kw.goto + r.andor;
}
