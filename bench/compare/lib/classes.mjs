// Level 3: classes, structs, unions and interfaces of each file paired with
// the parser's, their members by access, base lists, and the depth of each
// class in the inheritance tree of the analysed set.
import { Kinds, TVK, PARSER, lexicalCause, pairNearest } from './kinds.mjs';

// Kinds the program does not take for classes (compared only as counts).
const NOT_COMPARED = new Set(['enum', 'record', 'annotation']);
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
  constructor(lang) {
    this.lang = lang;
    this.kinds = new Kinds();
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
    // Classes local to a head without a return type, decided at the end when
    // every macro of the run is known: [class, tvk row or null, path, F-lite].
    this.maybe = [];
  }

  file(index, path, F, T) {
    this.ns.set(index, { ns: F.ns, imports: F.imports });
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
      const ex = { file: path, line: d.start, note: `${d.kind} ${d.qual}` };
      let kind = missKind(d);
      let side = d.err ? PARSER : TVK;
      const cause = lexicalCause(F, d.start, d.end);
      if (cause && !d.err && kind === d.kind) { kind = `after ${cause.text}`; side = cause.side; }
      this.kinds.add(side, `missed: ${kind}${d.err ? ' (class holds a syntax error)' : ''}`, ex);
    }
  }

  pairFigures(path, r, d, F) {
    this.paired++;
    this.pairs.push([r, d.src, path]);
    const cause = lexicalCause(F, d.start, d.end);
    const side = d.err ? PARSER : cause ? cause.side : TVK;
    const tag = d.err ? ' (class holds a syntax error)' : cause ? ` (after ${cause.text})` : '';
    const ex = (note, line = d.start) => ({ file: path, line, note });
    // tvk names an anonymous class `instance`, after its qualifier; the
    // parser gives it no name: such components stand for none.
    const tvkName = plainName(r.name).replace(/^Interface-/, '').replace(/(^|::|\.)instance(?=::|\.|$)/g, '$1')
      .replace(/(::|\.)$/, '');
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
      const lost = side === TVK && (d.inErr || d.errBefore);
      const nameTag = lost ? ` (${d.inErr ? 'inside' : 'after'} a region the parser could not parse)` : tag;
      differ('name', lost ? PARSER : side, `name: ${nameKind(tvkName, d)}${nameTag}`, ex(`tvk "${r.name}", parser "${d.qual}"`));
    }
    if (r.begin === d.line) this.eq.begin++;
    else differ('begin', side, `begin: tvk ${r.begin > d.line ? 'later' : 'earlier'}${tag}`, ex(`tvk ${r.begin}, parser ${d.line}`));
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
    else differ('bases', side, `bases: ${basesKind(tb, pb)}${tag}`, ex(`tvk "${tb.join(',')}", parser "${pb.join(',')}"`));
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

  // Inheritance depths of the analysed set: the parser's classes, their
  // bases looked up as the language would, against tvk's tree report. tvk
  // keeps one record per class name, with the bases of the definition it
  // reads last (`rank`: its order, headers first); a name defined in several
  // places is compared as that definition.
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

  finish(tvkDepths, rank = (i) => i, macrosFn = new Map()) {
    this.settleMaybe(macrosFn, rank);
    // An anonymous class shares its qualifier with its enclosing class: it
    // is found by no name.
    const named = this.all.filter((c) => c.name);
    const byName = new Map();
    for (const c of named) {
      const key = plainName(c.qual);
      if (!byName.has(key)) byName.set(key, c);
    }
    // The definition of each record that tvk keeps: by the whole name, with
    // its template arguments, the last one in tvk's order.
    const byRecord = new Map();
    const order = (c) => [rank(c.fileIndex), c.line];
    const later = (a, b) => { const x = order(a); const y = order(b); return x[0] > y[0] || (x[0] === y[0] && x[1] > y[1]); };
    for (const c of named) {
      const key = c.qual.replace(/\s+/g, '');
      const old = byRecord.get(key);
      if (!old || later(c, old)) byRecord.set(key, c);
    }
    const lookup = (c, base) => {
      const b = plainName(base);
      if (!b) return null;
      const sep = this.lang === 'cpp' || this.lang === 'c' ? '::' : '.';
      if (b.startsWith('::')) return byName.get(b.slice(2)) || null;
      const scope = plainName(c.qual).split(sep);
      scope.pop();
      for (let k = scope.length; k >= 0; k--) {
        const hit = byName.get([...scope.slice(0, k), b].join(sep));
        if (hit && hit !== c) return hit;
      }
      const info = this.ns.get(c.fileIndex) || { imports: [] };
      const imported = (hit) => { if (hit) viaImport.add(c); return hit; };
      for (const imp of info.imports) {
        const clean = imp.replace(/^static/, '');
        if (clean.endsWith('.*')) { const hit = byName.get(`${clean.slice(0, -2)}.${b}`); if (hit) return imported(hit); }
        else if (clean.endsWith(`.${b}`) || clean === b) { const hit = byName.get(clean); if (hit) return imported(hit); }
        else if (this.lang === 'cs' && !clean.includes('=')) { const hit = byName.get(`${clean}.${b}`); if (hit) return imported(hit); }
      }
      if (this.lang === 'java') return imported(byName.get(`java.lang.${b}`) || null);
      return null;
    };
    const depth = new Map();
    const visiting = new Set();
    const viaImport = new Set(); // classes with a base found through an import or using
    const depthOf = (c) => {
      if (depth.has(c)) return depth.get(c);
      if (visiting.has(c)) return 0;
      visiting.add(c);
      let d = 0;
      for (const base of c.bases) {
        const hit = lookup(c, base);
        const isClass = hit && hit.kind !== 'interface' && !NOT_COMPARED.has(hit.kind);
        d = Math.max(d, isClass ? depthOf(hit) + 1 : 1);
      }
      if (this.lang === 'java' && c.kind === 'interface') d = 0;
      visiting.delete(c);
      depth.set(c, d);
      return d;
    };
    for (const [r, c, path] of this.pairs) {
      if (c.kind === 'interface') continue;
      this.depthN++;
      const want = depthOf((c.name && byRecord.get(c.qual.replace(/\s+/g, ''))) || c);
      // An anonymous class without bases stands at depth 0 whatever record
      // tvk merged or renamed it into.
      const got = tvkDepths.get(r.name) ?? (!c.name && !c.bases.length ? 0 : undefined);
      if (got === want) { this.depthEq++; continue; }
      let kind = got === undefined ? 'the class is not in tvk\'s inheritance report' : `tvk ${got > want ? 'deeper' : 'shallower'}`;
      if (viaImport.has(c)) kind += ' (a base found through an import or using)';
      // The depth rests on the class's name and its bases' names: inside or
      // after a region the parser could not parse they may be lost.
      const side = c.err || c.inErr || c.errBefore ? PARSER : TVK;
      if (side === PARSER) this.parserEq.depth++;
      if (!c.err && (c.inErr || c.errBefore)) kind += ` (${c.inErr ? 'inside' : 'after'} a region the parser could not parse)`;
      this.kinds.add(side, `depth: ${kind}`, { file: path, line: c.start, note: `${c.qual}: tvk ${got === undefined ? '-' : got}, parser ${want} (bases ${c.bases.join(',') || '-'})` });
    }
  }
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
