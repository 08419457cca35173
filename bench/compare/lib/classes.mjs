// Level 3: classes, structs, unions and interfaces of each file paired with
// the parser's, their members by access, base lists, and the depth of each
// class in the inheritance tree of the analysed set.
import { Kinds, TVK, PARSER, LOST_SCOPES, lexicalCause, pairNearest } from './kinds.mjs';

// Kinds the program does not take for classes (compared only as counts).
// Records are compared as the classes and structs they declare.
const NOT_COMPARED = new Set(['enum', 'annotation']);
const ACC = ['public attributes', 'protected attributes', 'private attributes', 'public methods', 'protected methods', 'private methods'];

// A class name without template or generic arguments and blanks.
export function plainName(name) {
  let s = '';
  let depth = 0;
  for (const ch of name || '') {
    if (ch === '<') depth++;
    else if (ch === '>') depth = Math.max(0, depth - 1);
    else if (depth === 0 && !/\s/.test(ch)) s += ch;
  }
  return s;
}
const lastPart = (q) => {
  const colons = q.lastIndexOf('::');
  return q.slice(Math.max(colons >= 0 ? colons + 2 : 0, q.lastIndexOf('.') + 1));
};

// Splits a base list at its top-level commas.
export function splitBases(text) {
  const out = [];
  let depth = 0;
  let cur = '';
  for (const ch of text || '') {
    if (ch === '<' || ch === '(') depth++;
    else if (ch === '>' || ch === ')') depth--;
    if (ch === ',' && depth === 0) { out.push(cur); cur = ''; } else cur += ch;
  }
  if (cur.trim()) out.push(cur);
  return out.map((s) => s.replace(/\s+/g, '')).filter(Boolean);
}

export class ClassStats {
  constructor(lang, keep) {
    this.lang = lang;
    this.kinds = new Kinds(keep);
    this.tree = 0;
    this.notCompared = new Map();
    this.local = 0;
    this.dead = 0; // inside #if 0: dead code the program does not read
    this.tvk = 0;
    this.paired = 0;
    this.parserSide = 0;
    this.eq = { name: 0, begin: 0, end: 0, members: 0, attributes: 0, methods: 0, bases: 0 };
    this.depthN = 0;
    this.depthEq = 0;
    // Disagreements of the paired figures on the parser's side, left out of them.
    this.parserEq = { name: 0, begin: 0, end: 0, members: 0, attributes: 0, methods: 0, bases: 0, depth: 0 };
    this.all = []; // every class of the set, for the inheritance depths
    this.pairs = []; // [tvk class, parser class, path]
    this.ns = new Map(); // file index -> { ns, imports }
    this.globalImports = []; // C#'s global using directives of every file
    // Classes local to a head without a return type, decided at the end when
    // every macro of the run is known: [class, tvk row or null, path, F-lite].
    this.maybe = [];
  }

  file(index, path, F, T) {
    this.ns.set(index, { ns: F.ns, imports: F.imports });
    for (const g of F.globalImports || []) if (!this.globalImports.includes(g)) this.globalImports.push(g);
    const defs = [];
    for (const c of F.classes) {
      c.fileIndex = index;
      if (!c.local && !c.dead) this.all.push(c);
      const maybe = c.local && c.fnMacro && !c.localErr && !c.dead;
      if (c.local && !maybe) { this.local++; continue; }
      if (c.dead) { this.dead++; continue; }
      if (NOT_COMPARED.has(c.kind)) { this.notCompared.set(c.kind, (this.notCompared.get(c.kind) || 0) + 1); continue; }
      defs.push({ ...c, simple: lastPart(plainName(c.name)), paired: null, src: c, maybe });
    }
    this.tree += defs.filter((d) => !d.maybe).length;
    const rows = (T ? T.classes : []).map((r) => ({ ...r, simple: lastPart(plainName(r.name || '')), paired: null }));
    this.tvk += rows.length;
    const pair = (r, d) => { r.paired = d; d.paired = r; };
    const same = (r, d) => r.simple === d.simple || (r.simple === 'instance' && !d.name);
    for (const r of rows) {
      const d = defs.find((x) => !x.paired && x.line === r.begin && same(r, x));
      if (d) pair(r, d);
    }
    pairNearest(rows, defs, (r, d) => same(r, d) && r.begin >= d.start && r.begin <= d.end);
    pairNearest(rows, defs, (r, d) => r.begin >= d.start && r.begin <= d.end);
    const lite = { longLines: F.longLines, hazards: F.hazards };
    for (const r of rows) {
      if (r.paired && r.paired.maybe) this.maybe.push([r.paired, r, path, lite]);
      else if (r.paired) this.pairFigures(path, r, r.paired, F);
      else this.extra(path, r, F);
    }
    for (const d of defs) {
      if (d.maybe && !d.paired) this.maybe.push([d, null, path, lite]);
      if (d.paired || d.maybe) continue;
      const ex = { file: path, line: d.start, note: `${d.record ? 'record ' : ''}${d.kind} ${d.qual}` };
      let kind = missKind(d);
      let side = d.headErr ? PARSER : TVK;
      const cause = lexicalCause(F, d.start, d.end);
      if (cause && !d.headErr && kind === d.kind) { kind = `after ${cause.text}`; side = cause.side; }
      this.kinds.add(side, `missed: ${kind}${d.headErr ? " (the class's head holds a syntax error)" : ''}`, ex);
    }
  }

  pairFigures(path, r, d, F) {
    this.paired++;
    this.pairs.push([r, d.src, path]);
    const cause = lexicalCause(F, d.start, d.end);
    // The parser is blamed only where its tree holds an error: in the head
    // before the end of the name for the name, in the head for the begin
    // line and the bases, anywhere in the class for its end and its members.
    const blame = (err, where) => (err ? [PARSER, ` (${where} holds a syntax error)`]
      : cause ? [cause.side, ` (after ${cause.text})`] : [TVK, '']);
    const [nameSide, nameErrTag] = blame(d.nameErr, "the class's head");
    const [headSide, headTag] = blame(d.headErr, "the class's head");
    const [side, tag] = blame(d.err, 'class');
    const ex = (note, line = d.start) => ({ file: path, line, note });
    // tvk names an anonymous C or C++ class `instance`, after its
    // qualifier; the parser gives it no name: such components stand for none.
    let tvkName = plainName(r.name).replace(/^Interface-/, '');
    if (this.lang === 'c' || this.lang === 'cpp') tvkName = tvkName.replace(/(^|::|\.)instance(?=::|\.|$)/g, '$1').replace(/(::|\.)$/, '');
    const nameOk = tvkName === plainName(d.qual) || (!d.name && tvkName === '' && !d.qual);
    // A figure that disagrees: listed, and left out of its figure when the
    // disagreement is on the parser's side.
    const differ = (what, figSide, text, example) => {
      if (figSide === PARSER) this.parserEq[what]++;
      this.kinds.add(figSide, text, example);
    };
    if (nameOk) this.eq.name++;
    else {
      // The scopes around a class are those the file opens and closes before
      // it: inside or after a region the parser could not parse, its own
      // may be lost or left open.
      const lost = nameSide === TVK && (d.inErr || d.errBefore);
      const nameTag = lost ? ` (${d.inErr ? 'inside a region the parser could not parse' : LOST_SCOPES[d.errBefore]})` : nameErrTag;
      differ('name', lost ? PARSER : nameSide, `name: ${nameKind(tvkName, d)}${nameTag}`, ex(`tvk "${r.name}", parser "${d.qual}"`));
    }
    if (r.begin === d.line) this.eq.begin++;
    else differ('begin', headSide, `begin: tvk ${r.begin > d.line ? 'later' : 'earlier'}${headTag}`, ex(`tvk ${r.begin}, parser ${d.line}`));
    if (r.end === d.end) this.eq.end++;
    else differ('end', side, `end: ${r.end === null ? 'tvk gives no end' : `tvk ${r.end > d.end ? 'later' : 'earlier'}`}${tag}`, ex(`tvk ${r.end}, parser ${d.end}`, d.end));
    const t = r.acc || [0, 0, 0, 0, 0, 0];
    const p = d.acc;
    const eqRange = (a, b) => t.slice(a, b).every((v, i) => v === p[a + i]);
    if (eqRange(0, 3)) this.eq.attributes++;
    else if (side === PARSER) this.parserEq.attributes++;
    if (eqRange(3, 6)) this.eq.methods++;
    else if (side === PARSER) this.parserEq.methods++;
    if (eqRange(0, 6)) this.eq.members++;
    else {
      const diffs = [];
      for (let i = 0; i < 6; i++) if (t[i] !== p[i]) diffs.push(`${ACC[i]} tvk ${t[i]} parser ${p[i]}`);
      differ('members', side, `members: ${memberKind(t, p, d)}${tag}`, ex(diffs.join('; ')));
    }
    const tb = splitBases(r.bases);
    const pb = d.bases;
    if (tb.join(',') === pb.join(',')) this.eq.bases++;
    else differ('bases', headSide, `bases: ${basesKind(tb, pb)}${headTag}`, ex(`tvk "${tb.join(',')}", parser "${pb.join(',')}"`));
  }

  extra(path, r, F) {
    const ex = { file: path, line: r.begin, note: `tvk ${r.kind} "${r.name}"` };
    const at = F.classes.find((c) => c.line === r.begin || (r.begin >= c.start && r.begin <= c.line));
    if (at && NOT_COMPARED.has(at.kind)) { this.kinds.add(TVK, `extra: tvk reports a ${at.kind} as a ${r.kind}`, ex); return; }
    if (at && at.local && at.localErr) {
      this.parserSide++;
      this.kinds.add(PARSER, 'extra: the parser nests this class in a function that holds a syntax error', ex);
      return;
    }
    if (at && at.local) { this.kinds.add(TVK, 'extra: tvk reports a class local to a function', ex); return; }
    if (F.errRanges.some(([a, b]) => r.begin >= a - 1 && r.begin <= b + 1)) {
      this.parserSide++;
      this.kinds.add(PARSER, 'extra: in a region the parser could not parse', ex);
      return;
    }
    const cause = lexicalCause(F, r.begin, r.end || r.begin);
    if (cause) { this.kinds.add(cause.side, `extra: after ${cause.text}`, ex); return; }
    this.kinds.add(TVK, 'extra: tvk invents a class', ex);
  }

  // A class local to a macro's invocation with a body (its name a
  // function-like macro of an earlier file, in tvk's order): tvk takes that
  // body for no function, so the class stands in the file for it and is
  // compared; otherwise it is local to a function and left out.
  settleMaybe(macrosFn, rank) {
    for (const [d, r, path, lite] of this.maybe) {
      const m = macrosFn.get(simpleFnName(d.fnMacro));
      const macro = m && (rank(m[0]) < rank(d.fileIndex) || (m[0] === d.fileIndex && m[1] < d.start));
      if (!macro) {
        this.local++;
        if (r) this.kinds.add(TVK, 'extra: tvk reports a class local to a function', { file: path, line: r.begin, note: `tvk ${r.kind} "${r.name}"` });
        continue;
      }
      this.tree++;
      this.all.push(d.src);
      if (r) this.pairFigures(path, r, d, lite);
      else this.kinds.add(TVK, `missed: ${missKind(d)} (in a macro invocation's body)`, { file: path, line: d.start, note: `${d.kind} ${d.qual}` });
    }
    this.maybe = [];
  }

  // Inheritance depths of the analysed set: the parser's classes, their
  // bases looked up as the language would, against tvk's tree report. In C#
  // a type is its name and its number of type parameters (Foo<T> is not
  // Foo), and the parts of a partial class are one type with the bases of
  // all of them. In Java, C and C++ tvk keeps one record per class name,
  // with the bases of the last definition it reads (`rank`: its order,
  // headers first) that has a base list; a name defined in several places
  // is compared as that definition.
  finish(tvkDepths, rank = (i) => i, macrosFn = new Map()) {
    this.settleMaybe(macrosFn, rank);
    const cs = this.lang === 'cs';
    const java = this.lang === 'java';
    const sep = this.lang === 'cpp' || this.lang === 'c' ? '::' : '.';
    const keyOf = (name, arity) => (cs ? `${name}\u0000${arity}` : name);
    const byName = new Map(); // key -> the first declaration of the type
    const byPlain = new Map(); // name without arity -> its first declaration
    const basesOf = new Map(); // key -> the bases of all its declarations
    const supersOf = new Map(); // key -> its bases and interfaces (where member types come from)
    // An anonymous class shares its qualifier with its enclosing class: it
    // is found by no name, and is a type of its own.
    let anon = 0;
    for (const c of this.all) {
      if (!c.name) { c.key = `\u0003${anon++}`; continue; }
      const plain = plainName(c.qual);
      c.key = keyOf(plain, c.arity || 0);
      if (!byName.has(c.key)) { byName.set(c.key, c); basesOf.set(c.key, []); supersOf.set(c.key, []); }
      if (!byPlain.has(plain)) byPlain.set(plain, c);
      const all = basesOf.get(c.key);
      for (const b of c.bases) if (!all.includes(b)) all.push(b);
      const supers = supersOf.get(c.key);
      for (const b of [...c.bases, ...(c.ifaces || [])]) if (!supers.includes(b)) supers.push(b);
    }
    // The definition of each record that tvk keeps outside C#: by the whole
    // name, with its template arguments, the last one in tvk's order that
    // has a base list (a later one without leaves the bases as they were),
    // else the last one.
    const byRecord = new Map();
    const order = (c) => [c.bases.length ? 1 : 0, rank(c.fileIndex), c.line];
    const later = (a, b) => {
      const x = order(a);
      const y = order(b);
      for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) return x[i] > y[i];
      return false;
    };
    for (const c of this.all) {
      if (!c.name || cs) continue;
      const key = c.qual.replace(/\s+/g, '');
      const old = byRecord.get(key);
      if (!old || later(c, old)) byRecord.set(key, c);
    }
    const recordOf = (c) => (cs || !c.name ? c : byRecord.get(c.qual.replace(/\s+/g, '')) || c);
    // Whether a class found for a base of c is c itself: in C# the same
    // type; elsewhere the same record (a specialisation's base names its
    // primary template, a record of its own).
    const self = (hit, c) => (cs ? hit.key === c.key : recordOf(hit) === recordOf(c));
    const get = (name, arity) => byName.get(keyOf(name, arity));
    const viaImport = new Set(); // classes with a base found through an import or using
    // The classes that enclose c, innermost first.
    const enclosing = (c) => {
      const parts = plainName(c.qual).split(sep);
      const out = [];
      for (let k = parts.length - 1; k >= 1; k--) {
        const e = byPlain.get(parts.slice(0, k).join(sep));
        if (e) out.push(e);
      }
      return out;
    };
    // A type named `name` declared in `owner` or inherited from its bases and
    // interfaces (Java and C# see the member types of the supertypes).
    const memberType = (owner, name, arity, seen) => {
      const direct = get(`${plainName(owner.qual)}${sep}${name}`, arity);
      if (direct) return direct;
      const mark = `${owner.key}\u0001${name}`;
      if (seen.has(mark)) return null;
      seen.add(mark);
      for (const b of supersOf.get(owner.key) || []) {
        const sup = lookup(owner, b, seen);
        if (!sup || sup.key === owner.key) continue;
        const hit = memberType(sup, name, arity, seen);
        if (hit) return hit;
      }
      return null;
    };
    // A simple name in the scope of c, as the language looks it up.
    const lookupSimple = (c, name, arity, seen) => {
      for (const e of enclosing(c)) {
        const hit = memberType(e, name, arity, seen);
        if (hit && !self(hit, c)) return hit;
      }
      const info = this.ns.get(c.fileIndex) || { ns: '', imports: [] };
      const imported = (hit) => { if (hit) viaImport.add(c); return hit; };
      if (java) {
        // Single-type imports, the package, imports on demand, java.lang.
        for (const imp of info.imports) {
          if (imp.startsWith('static') || imp.endsWith('.*')) continue;
          if (imp.endsWith(`.${name}`) || imp === name) { const hit = get(imp, arity); if (hit) return imported(hit); }
        }
        const own = get(info.ns ? `${info.ns}.${name}` : name, arity);
        if (own && !self(own, c)) return own;
        for (const imp of info.imports) {
          if (imp.startsWith('static') || !imp.endsWith('.*')) continue;
          const hit = get(`${imp.slice(0, -2)}.${name}`, arity);
          if (hit) return imported(hit);
        }
        return imported(get(`java.lang.${name}`, arity) || null);
      }
      // C#: the enclosing namespaces, innermost first, then the using
      // directives; C and C++: the enclosing scopes.
      const scope = plainName(c.qual).split(sep);
      scope.pop();
      for (let k = scope.length; k >= 0; k--) {
        const hit = get([...scope.slice(0, k), name].join(sep), arity);
        if (hit && !self(hit, c)) return hit;
      }
      if (!cs) return null;
      for (const imp of [...info.imports, ...this.globalImports]) {
        const alias = /^(\w+)=(.+)$/.exec(imp);
        const hit = alias ? (alias[1] === name ? get(plainName(alias[2]), arity) : null)
          : imp.startsWith('static') ? null : get(`${imp}.${name}`, arity);
        if (hit) return imported(hit);
      }
      return null;
    };
    const cache = new Map(); // scope (C#: key; else the record) -> base -> class found
    // The class a base names, looked up in the scope of class c: a simple name
    // as above; a qualified one (`Outer.Inner`, `a.b.C`) whole, or its first
    // part found as a type and the rest as its member types.
    function lookup(c, base, seen = new Set()) {
      const b = plainName(base);
      if (!b) return null;
      const scope = cs ? c.key : recordOf(c);
      if (!cache.has(scope)) cache.set(scope, new Map());
      const memo = cache.get(scope);
      if (memo.has(base)) return memo.get(base);
      const arity = cs ? baseArity(base) : 0;
      let hit = null;
      if (b.startsWith('::')) {
        hit = get(b.slice(2), arity) || null;
      } else if (sep === '.' && b.includes('.')) {
        const parts = b.split('.');
        hit = get(b, arity) || null;
        // C#: a name qualified by a namespace, relative to the enclosing ones.
        if (!hit && cs) {
          const scope = plainName(c.qual).split(sep);
          for (let k = scope.length - 1; !hit && k >= 1; k--) hit = get([...scope.slice(0, k), b].join(sep), arity) || null;
        }
        if (!hit) {
          let t = lookupSimple(c, parts[0], 0, seen) || byPlain.get(parts[0]) || null;
          for (let i = 1; t && i < parts.length; i++) t = memberType(t, parts[i], i === parts.length - 1 ? arity : 0, seen);
          hit = t;
        }
      } else {
        hit = lookupSimple(c, b, arity, seen);
      }
      memo.set(base, hit);
      return hit;
    }
    const depth = new Map(); // C#: key -> depth; else the definition kept -> depth
    const visiting = new Set();
    const depthOf = (c0) => {
      const c = recordOf(c0);
      const k = cs ? c.key : c;
      if (depth.has(k)) return depth.get(k);
      if (visiting.has(k)) return 0;
      visiting.add(k);
      let d = 0;
      for (const base of (cs && basesOf.get(c.key)) || c.bases) {
        const hit = lookup(c, base);
        const isClass = hit && hit.kind !== 'interface' && !NOT_COMPARED.has(hit.kind);
        d = Math.max(d, isClass ? depthOf(hit) + 1 : 1);
      }
      if (this.lang === 'java' && c.kind === 'interface') d = 0;
      visiting.delete(k);
      depth.set(k, d);
      return d;
    };
    for (const [r, c, path] of this.pairs) {
      if (c.kind === 'interface') continue;
      this.depthN++;
      const want = depthOf(c);
      // An anonymous class without bases stands at depth 0 whatever record
      // tvk merged or renamed it into.
      const got = tvkDepths.get(r.name) ?? (!c.name && !c.bases.length ? 0 : undefined);
      if (got === want) { this.depthEq++; continue; }
      let kind = got === undefined ? 'the class is not in tvk\'s inheritance report' : `tvk ${got > want ? 'deeper' : 'shallower'}`;
      if (viaImport.has(c) || viaImport.has(recordOf(c))) kind += ' (a base found through an import or using)';
      // The depth rests on the class's name and its bases' names: with an
      // error in its head, or inside or after a region the parser could not
      // parse, they may be lost.
      const side = c.headErr || c.inErr || c.errBefore ? PARSER : TVK;
      if (side === PARSER) this.parserEq.depth++;
      if (c.headErr) kind += " (the class's head holds a syntax error)";
      else if (c.inErr || c.errBefore) kind += ` (${c.inErr ? 'inside a region the parser could not parse' : LOST_SCOPES[c.errBefore]})`;
      this.kinds.add(side, `depth: ${kind}`, { file: path, line: c.start, note: `${c.qual}: tvk ${got === undefined ? '-' : got}, parser ${want} (bases ${c.bases.join(',') || '-'})` });
    }
  }
}

// The number of type arguments of a base's last name (`Foo<int, string>`
// has 2, `Outer<T>.Inner` none).
function baseArity(base) {
  let depth0 = 0;
  let from = 0;
  for (let i = 0; i < base.length; i++) {
    const ch = base[i];
    if (ch === '<') depth0++;
    else if (ch === '>') depth0--;
    else if (ch === '.' && depth0 === 0) from = i + 1;
  }
  base = base.slice(from);
  const open = base.indexOf('<');
  if (open < 0) return 0;
  let depth = 0;
  let n = 1;
  for (const ch of base.slice(open)) {
    if (ch === '<' || ch === '(' || ch === '[') depth++;
    else if (ch === '>' || ch === ')' || ch === ']') { if (--depth === 0) break; }
    else if (ch === ',' && depth === 1) n++;
  }
  return n;
}

// The last component of a function's name, without template arguments.
function simpleFnName(name) {
  const s = (name || '').replace(/<[^<>]*>/g, '');
  const k = s.lastIndexOf('::');
  return k >= 0 ? s.slice(k + 2) : s;
}

function missKind(d) {
  const head = d.head || '';
  if (!d.name) return `anonymous ${d.kind}`;
  if (d.record) return `record (${d.kind})`;
  if (/^[^({]*\b(class|struct)\s+\w+\s*(<[^>]*>\s*)?\(/.test(head)) return `${d.kind} with a primary constructor`;
  if (d.kind === 'union') return 'union';
  if (d.name.includes('::')) return 'class named with its outer class (class Outer::Inner)';
  if (/\b(class|struct|union)\s+(alignas\s*\(|\[\[|__declspec\s*\()/.test(head)) return 'alignas, [[...]] or __declspec before the name';
  if (/\b(class|struct|union)\s+[A-Z_][A-Z0-9_]*\s+[A-Za-z_]/.test(head)) return 'a macro between the keyword and the name';
  if (/^\s*template\s*</.test(head)) return `template ${d.kind}`;
  if (d.nested) return `nested ${d.kind}`;
  return d.kind;
}

function nameKind(tvkName, d) {
  const want = plainName(d.qual);
  if (/::::|^::|\.\./.test(tvkName)) return 'an unnamed namespace gives an empty name part';
  if (tvkName.endsWith(want) || want.endsWith(tvkName)) return 'qualification differs';
  if (tvkName === 'instance') return "tvk names it 'instance'";
  return 'another name';
}

function memberKind(t, p, d) {
  const da = [0, 1, 2].reduce((n, i) => n + t[i] - p[i], 0);
  const dm = [3, 4, 5].reduce((n, i) => n + t[i] - p[i], 0);
  const totals = da === 0 && dm === 0;
  if (totals) return 'same totals, another access';
  if (da !== 0 && dm !== 0 && da === -dm) return `tvk takes ${da > 0 ? 'methods for attributes' : 'attributes for methods'}`;
  const parts = [];
  if (da) parts.push(`attributes ${da > 0 ? 'more' : 'fewer'}`);
  if (dm) parts.push(`methods ${dm > 0 ? 'more' : 'fewer'}`);
  return `tvk counts ${parts.join(', ')}${d.kind === 'interface' ? ' (interface)' : ''}`;
}

function basesKind(tb, pb) {
  if (!tb.length) return 'tvk gives none';
  if (!pb.length) return 'tvk gives bases the parser does not see';
  if (tb.length !== pb.length) return 'another number of bases';
  if (tb.map(plainName).join(',') === pb.map(plainName).join(',')) return 'template arguments differ';
  return 'another text';
}
