// Level 1 and 2: per-file keyword counts and lLOC, and the functions of each
// file paired with the parser's definitions.
import { execFileSync } from 'node:child_process';
import { KEYWORDS } from './facts.mjs';
import { Kinds, TVK, PARSER, LOST_SCOPES, lexicalCause, pairNearest, sourceLine } from './kinds.mjs';

// The last component of a function name: template arguments and qualifiers
// (Outer::, package.Class.) dropped, blanks squeezed out.
export function simpleName(name) {
  if (!name) return '';
  let s = '';
  let depth = 0;
  const op = name.indexOf('operator');
  const head = op >= 0 ? name.slice(0, op) : name;
  for (const ch of head) {
    if (ch === '<') depth++;
    else if (ch === '>') depth = Math.max(0, depth - 1);
    else if (depth === 0) s += ch;
  }
  if (op >= 0) return ('operator' + name.slice(op + 8)).replace(/\s+/g, '');
  s = s.replace(/\s+/g, '');
  const colons = s.lastIndexOf('::');
  return s.slice(Math.max(colons >= 0 ? colons + 2 : 0, s.lastIndexOf('.') + 1));
}

// A qualified function name as both sides are compared: template and
// generic arguments of the qualifiers and the name dropped, blanks squeezed
// out; an operator's own text after the word kept whole (`S::operator()`,
// `operator std::function<R(Args...)>`), its qualifier cleaned the same way.
export function qualifiedName(name) {
  if (!name) return '';
  const op = name.search(/\boperator\b/);
  const head = op >= 0 ? name.slice(0, op) : name;
  let s = '';
  let depth = 0;
  for (const ch of head) {
    if (ch === '<') depth++;
    else if (ch === '>') depth = Math.max(0, depth - 1);
    else if (depth === 0) s += ch;
  }
  s = s.replace(/\s+/g, '');
  return op >= 0 ? s + name.slice(op).replace(/\s+/g, '') : s;
}

// tvk's name of a function as the parser's is written: the `Interface-`
// that marks an interface's name left out; in C and C++ an anonymous
// struct's `instance` among its qualifiers stands for no name, as the
// parser's has none.
const tvkName = (lang, name) => {
  const s = name.replace(/^Interface-/, '');
  return lang === 'c' || lang === 'cpp' ? s.replace(/(^|::|\.)instance(::|\.)/g, '$1') : s;
};

export class FunctionStats {
  constructor(lang, keep, tvk) {
    this.lang = lang;
    this.tvk = tvk; // the executable, for the runs of single files
    this.kinds = new Kinds(keep);
    this.kwKinds = new Kinds(keep);
    this.figKinds = new Kinds(keep);
    // level 1
    this.kwFiles = 0;
    this.kwEqual = Object.fromEntries(['lloc', ...KEYWORDS].map((k) => [k, 0]));
    this.kwFilesAllEqual = 0;
    // level 2
    this.tree = 0;
    this.excluded = new Map();
    this.tvkRows = 0;
    this.paired = 0;
    this.parserSideRows = 0;
    this.parserSide = new Map(); // tvk's rows left out where the parser fails, by reason
    this.splitHeaders = 0; // pairs whose header #if branches split
    this.eq = { name: 0, params: 0, begin: 0, end: 0, lloc: 0, ret: 0, dec: 0 };
    // Disagreements of the paired figures where the parser fails, left out of them.
    this.parserEq = { name: 0, params: 0, begin: 0, end: 0 };
    this.clean = { n: 0, lloc: 0, ret: 0, dec: 0 };
    this.misses = []; // decided at the end, when every macro of the run is known
  }

  exclude(reason, n = 1) {
    this.excluded.set(reason, (this.excluded.get(reason) || 0) + n);
  }

  // A tvk row left out of the precision: the parser fails there.
  parserRow(reason, kind, ex) {
    this.parserSideRows++;
    this.parserSide.set(reason, (this.parserSide.get(reason) || 0) + 1);
    this.kinds.add(PARSER, kind, ex);
  }

  // Per-file keyword counts and lLOC against tvk's verbose table.
  keywords(path, F, T) {
    if (!T || T.lloc === null || !('if' in T.kw)) return;
    this.kwFiles++;
    let all = true;
    const ref = {};
    for (const k of KEYWORDS) ref[k] = F.kw[k] + F.macroKw[k];
    ref.lloc = F.semi + F.macroSemi - F.forc - F.macroForc;
    const tvk = { ...T.kw, lloc: T.lloc };
    const cause = lexicalCause(F, 1, Infinity);
    for (const k of ['lloc', ...KEYWORDS]) {
      if (tvk[k] === ref[k]) { this.kwEqual[k]++; continue; }
      all = false;
      const d = tvk[k] - ref[k];
      const ex = { file: path, line: 0, note: `tvk ${tvk[k]}, parser ${ref[k]}` };
      const label = k === 'lloc' ? 'lLOC' : `'${k}'`;
      let kind = keywordKind(k, d, F);
      let side = kind === PARSER_KW ? PARSER : TVK;
      // The parser is blamed only for what its tree could not parse: as many
      // keywords or semicolons as stand in its error regions.
      const inErrors = k === 'lloc' ? F.semiErr : F.kwErr[k];
      if (side === TVK && F.errors && Math.abs(d) <= inErrors) {
        side = PARSER;
        kind = `${kind} (within the regions the parser could not parse)`;
      } else if (/tvk counts/.test(kind) && cause) {
        kind = `${kind}; the file holds ${cause.text.replace(/ inside$/, '')}`;
        side = cause.side;
      }
      this.kwKinds.add(side, `${label}: ${kind}`, ex);
    }
    if (all) this.kwFilesAllEqual++;
  }

  file(index, path, F, T) {
    this.F = F;
    const rows = T ? T.fns.filter((r) => r.name !== null) : [];
    this.tvkRows += rows.length;
    this.tree += F.fns.length;
    for (const x of F.excluded) this.exclude(x.reason);
    const defs = F.fns.map((d) => ({ ...d, simple: simpleName(d.name), paired: null }));
    const left = rows.map((r) => ({ ...r, simple: simpleName(r.name), paired: null }));

    const pair = (r, d) => { r.paired = d; d.paired = r; };
    // 1. same name, same line of the body's '{'
    const byKey = new Map();
    for (const d of defs) byKey.set(`${d.simple}\u0000${d.line}`, d);
    for (const r of left) {
      const d = byKey.get(`${r.simple}\u0000${r.begin}`);
      if (d && !d.paired) pair(r, d);
    }
    // 2. same name, lines overlapping; 3. another name at the same place
    pairNearest(left, defs, (r, d) => d.simple === r.simple &&
      ((r.begin >= d.start && r.begin <= d.end) || (d.line >= r.begin && d.line <= (r.end || r.begin))));
    pairNearest(left, defs, (r, d) => r.begin >= d.start && r.begin <= d.line);

    for (const r of left) {
      if (r.paired) this.pairFigures(path, r, r.paired);
      else this.extraRow(path, r, F);
    }
    let prevMissed = false;
    for (const d of defs) {
      if (!d.paired) this.misses.push({ index, path, d, prevMissed, errors: F.errors, cause: lexicalCause(F, d.start, d.end) });
      prevMissed = !d.paired;
    }
  }

  pairFigures(path, r, d) {
    this.paired++;
    const ex = (note, line = d.line) => ({ file: path, line, note });
    // A header whose #if branches differ (`#if X` / `T f(a, b) {` / `#else` /
    // `T f(a) {`): tvk reads the first branch, the parser the last; their
    // lists and begin lines are not compared.
    const split = r.begin !== d.line && splitByBranches(path, Math.min(r.begin, d.start), d.line);
    if (split) this.splitHeaders++;
    const checks = [
      ['name', qualifiedName(tvkName(this.lang, r.name)) === qualifiedName(d.qual), () => `tvk "${r.name}", parser "${d.qual}"`, () => nameKind(this.lang, r, d), d.start],
      ['params', split || r.params === d.params, () => `tvk ${r.params} ${r.ptext}, parser ${d.params}`, () => paramsKind(this.lang, r, d), d.start],
      ['begin', split || r.begin === d.line, () => `tvk begins at ${r.begin}, parser's body at ${d.line}`, () => lineKind('begin', r.begin - d.line, d), d.start],
      ['end', r.end === d.end, () => `tvk ends at ${r.end}, parser at ${d.end}`, () => lineKind('end', r.end === null ? null : r.end - d.end, d), d.end],
    ];
    const cause = lexicalCause(this.F, d.start, d.end);
    const classify = (what, kind) => {
      if (kind === PARSER_KW) return [PARSER, `${what}: ${kind}`];
      if (d.err) return [PARSER, `${what}: ${kind} (function holds a syntax error)`];
      if (what === 'name' && d.inErr) return [PARSER, `${what}: ${kind} (inside a region the parser could not parse)`];
      // The scopes around a definition are those the file opens and closes
      // before it: after a region outside functions that the parser could
      // not parse, its own may be lost or left open.
      if (what === 'name' && /^qualification/.test(kind) && d.errBefore) {
        return [PARSER, `${what}: ${kind} (${LOST_SCOPES[d.errBefore]})`];
      }
      if (cause && /tvk counts|another|tvk (later|earlier)/.test(kind)) return [cause.side, `${what}: after ${cause.text}`];
      return [TVK, `${what}: ${kind}`];
    };
    for (const [what, ok, note, kind, line] of checks) {
      if (ok) {
        this.eq[what]++;
        continue;
      }
      const [side, text] = classify(what, kind());
      if (side === PARSER) this.parserEq[what]++;
      this.kinds.add(side, text, ex(note(), line));
    }
    const figs = [['lloc', r.lloc, d.lloc], ['ret', r.ret, d.ret], ['dec', r.cyclo, d.dec]];
    if (!d.err) this.clean.n++;
    for (const [what, t, p] of figs) {
      if (t === p) {
        this.eq[what]++;
        if (!d.err) this.clean[what]++;
        continue;
      }
      const label = { lloc: 'lLOC', ret: 'returns', dec: 'decisions' }[what];
      this.figKinds.add(...classify(label, figureKind(what, t - p, d)), ex(`${d.name}: tvk ${t}, parser ${p}${termNote(what, d)}`, d.start));
    }
  }

  extraRow(path, r, F) {
    const at = (x) => r.begin >= x.start && r.begin <= x.end;
    const ex = { file: path, line: r.begin, note: `tvk "${r.name}" ${r.ptext}` };
    const x = F.excluded.find((e) => e.line === r.begin) || F.excluded.find(at);
    if (x && x.reason === 'misparse') { this.parserRow('misread definitions (no declarator)', 'extra: the parser misreads this definition (no declarator)', ex); return; }
    if (x && x.reason === 'misnested') { this.parserRow('definitions nested in the one before', 'extra: the parser nests this definition in the one before it', ex); return; }
    const anon = F.anonBodies.find(([l]) => l === r.begin);
    if (anon) { this.kinds.add(TVK, `extra: tvk takes ${anon[1]} for a function`, ex); return; }
    if (x) { this.kinds.add(TVK, `extra: tvk reports a ${EXCLUDED_LABEL[x.reason] || x.reason}`, ex); return; }
    if (F.bareBlocks.includes(r.begin) || F.bareBlocks.includes(r.begin + 1)) {
      this.parserRow('macro-generated definitions (a call and a bare block)', 'extra: a macro-generated definition (the parser sees a call and a bare block)', ex);
      return;
    }
    if (F.errRanges.some(([a, b]) => r.begin >= a - 1 && r.begin <= b + 1)) {
      this.parserRow('in regions the parser could not read', 'extra: in a region the parser could not parse', ex);
      return;
    }
    const cause = lexicalCause(F, r.begin, r.end || r.begin);
    if (cause) { this.kinds.add(cause.side, `extra: after ${cause.text}`, ex); return; }
    const inFn = F.fns.find(at);
    if (inFn) { this.kinds.add(TVK, 'extra: tvk invents a function inside another function', ex); return; }
    const inClass = F.classes.find((c) => r.begin > c.line && r.begin <= c.end);
    if (inClass) { this.kinds.add(TVK, 'extra: tvk invents a function inside a class body', ex); return; }
    this.kinds.add(TVK, 'extra: tvk invents a function', ex);
  }

  // At the end of the run, with every #define of the run known (macros maps a
  // name to the file index and line of its first definition). A missed
  // function that a run of tvk over its file alone finds is lost to what the
  // files read before it hold (their names, above all): a kind of its own.
  // `rank` gives a file's place in the order tvk reads the list (headers
  // first).
  finish(macrosFn, macrosObj, rank) {
    const earlier = (m, x) => m && (rank(m[0]) < rank(x.index) || (m[0] === x.index && m[1] < x.d.start));
    // A head without a return type whose name is a function-like macro of an
    // earlier file (`TEST(a, b) {`) is a macro invocation: no function.
    this.misses = this.misses.filter((x) => {
      if (x.d.typed || !earlier(macrosFn.get(x.d.simple), x)) return true;
      this.tree--;
      this.exclude('macro invocation with a body (its name a function-like macro)');
      return false;
    });
    const alone = this.aloneRuns([...new Set(this.misses.map((x) => x.path))]);
    for (const x of this.misses) {
      const d = x.d;
      const ex = { file: x.path, line: d.start, note: d.name };
      let side = d.err ? PARSER : TVK;
      let kind;
      const found = alone.get(x.path);
      if (found && found.has(`${d.simple}\u0000${d.line}`)) {
        kind = 'lost in the whole run, found by a run of its file alone';
        if (earlier(macrosFn.get(d.simple), x)) kind += ' (its name is a function-like macro of an earlier file)';
      } else {
        kind = missKind(this.lang, d, x, earlier(macrosObj.get(d.simple), x), earlier(macrosFn.get(d.simple), x));
        if (x.cause && /^(other|follows another)/.test(kind)) { kind = `after ${x.cause.text}`; side = d.err ? side : x.cause.side; }
      }
      if (d.err) kind += ' (function holds a syntax error)';
      this.kinds.add(side, `missed: ${kind}`, ex);
    }
    this.misses = [];
  }

  // The functions (simple name and the line of the body's '{') that tvk
  // finds in each file run alone, with the settings of the main run (its
  // TVKHOME), by path.
  aloneRuns(paths) {
    const out = new Map();
    if (!this.tvk) return out;
    for (const path of paths) {
      let text = '';
      try {
        text = execFileSync(this.tvk, ['-fa', '-n', '-xNOWRAP', path], { encoding: 'latin1', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'ignore'] });
      } catch (e) {
        text = e.stdout || '';
      }
      const set = new Set();
      let begin = null;
      for (const line of text.split('\n')) {
        const m = /^  -+ Function Begin Line: (-?\d+) -+$/.exec(line);
        if (m) { begin = +m[1]; continue; }
        const n = begin !== null && /^  Function: ?(.*)$/.exec(line);
        if (n) { set.add(`${simpleName(n[1])}\u0000${begin}`); begin = null; }
      }
      out.set(path, set);
    }
    return out;
  }
}

// Whether a line between `from` and `to` (1-based, inclusive) of the file is
// an #else or #elif directive.
function splitByBranches(path, from, to) {
  for (let l = from; l <= to; l++) if (/^#\s*(else|elif)\b/.test(sourceLine(path, l))) return true;
  return false;
}

const PARSER_KW = "a keyword in a macro's arguments, which the parser reads as a name";

const EXCLUDED_LABEL = {
  nested: 'nested function', lambda: 'lambda body', accessor: 'C# accessor', arrow: "'=>' body",
  anonymous: "method of an anonymous or local class", if0: 'definition inside #if 0',
};

function keywordKind(k, d, F) {
  const more = d > 0 ? 'tvk counts more' : 'tvk counts fewer';
  if (k === 'lloc') {
    if (d === -F.eachFor && F.eachFor) return 'a for-each header takes a statement away';
    return more;
  }
  if (d < 0 && -d === F.glued[k]) return 'keyword glued to the character before or after it';
  if (k === 'if' && d < 0 && -d === F.constexprIf) return "'if constexpr', which tvk does not count as an if";
  if (d > 0 && d <= F.kwIdent[k]) return PARSER_KW;
  if (k === 'else' && d < 0 && -d === F.macroKw.else) return "'else' on a #define line is not counted";
  if (k === 'else' && d < 0 && -d === F.macroKw.else + F.glued.else) return "glued 'else' and 'else' on #define lines";
  return more;
}

function nameKind(lang, r, d) {
  if (!r.name) return 'tvk gives no name';
  if (r.simple === d.simple) {
    const t = qualifiedName(tvkName(lang, r.name));
    const p = qualifiedName(d.qual);
    return t.endsWith(`::${p}`) || t.endsWith(`.${p}`) ? 'qualification differs: tvk qualifies more'
      : p.endsWith(`::${t}`) || p.endsWith(`.${t}`) ? 'qualification differs: tvk qualifies less'
        : 'qualification differs';
  }
  if (/operator/.test(d.name)) return 'operator name';
  return r.name.includes('(') ? 'tvk name holds a parenthesis' : 'another name';
}

function paramsKind(lang, r, d) {
  const head = d.head;
  if (/Non-ANSI/.test(r.ptext)) {
    return lang === 'c' ? 'taken for a K&R definition' : "marked K&R (Non-ANSI), as after a declaration ending in 'throws X;' or 'const;'";
  }
  if (/\(\s*\*[^)]*\)\s*\(/.test(head)) return 'function-pointer parameter';
  if (/<[^<>()]*,[^<>()]*>/.test(head)) return 'template arguments with commas';
  if (/=/.test(head.slice(head.indexOf('(')))) return 'default values';
  if (r.params === 0 && d.params > 0) return 'tvk counts none';
  return r.params > d.params ? 'tvk counts more' : 'tvk counts fewer';
}

function lineKind(which, delta, d) {
  if (delta === null) return 'tvk gives no end';
  if (which === 'begin' && /\)\s*:/.test(d.head)) return `constructor initialiser list (tvk ${delta > 0 ? 'later' : 'earlier'})`;
  return `tvk ${delta > 0 ? 'later' : 'earlier'}`;
}

function figureKind(what, delta, d) {
  const more = delta > 0;
  const m = d.mac;
  const macro = { lloc: m.semi - m.forc, ret: m.kw.return + m.kw.goto, dec: m.kw.if + m.kw.for + m.kw.while + m.kw.case + m.kw.goto + m.cond }[what];
  const ident = { lloc: 0, ret: d.kwIdent.return + d.kwIdent.goto, dec: d.kwIdent.if + d.kwIdent.for + d.kwIdent.while + d.kwIdent.case + d.kwIdent.goto }[what];
  if (more && delta <= ident) return PARSER_KW;
  if (more && macro && delta <= macro) return 'a #define inside the function, whose body tvk counts';
  if (what === 'lloc') {
    if (!more && -delta === d.eachFor) return 'a for-each header takes a statement away';
    return more ? 'tvk counts more' : 'tvk counts fewer';
  }
  const glued = (ks) => ks.reduce((n, k) => n + d.glued[k], 0);
  if (what === 'ret') {
    if (!more && glued(['return', 'goto']) >= -delta) return 'return or goto glued to the character before or after it';
    return more ? 'tvk counts more' : 'tvk counts fewer';
  }
  if (!more && d.constexprIf >= -delta) return "'if constexpr', which tvk does not count as an if";
  if (!more && glued(['if', 'for', 'while', 'case', 'goto']) >= -delta) return 'keyword glued to the character before or after it';
  const q = d.q;
  const qn = Object.values(q).reduce((a, b) => a + b, 0);
  if (more && qn >= delta) {
    if ((q.wildcard || 0) >= delta) return "the '?' of a generic wildcard <?>";
    if ((q.nullable || 0) >= delta) return "the '?' of a nullable type (int?)";
    if ((q.access || 0) >= delta) return "the '?' of '?.' or '?['";
    return "a '?' that is no conditional (wildcard, nullable type, ?. ?[)";
  }
  if (more && d.oddAndOr >= delta) return "'&&' or '||' that is no logical operator";
  return more ? 'tvk counts more' : 'tvk counts fewer';
}

function termNote(what, d) {
  if (what === 'lloc') return ` (parser: ${d.semi} ';', ${d.forc} classic for, ${d.eachFor} for-each)`;
  if (what === 'ret') return ` (parser: return ${d.kw.return}, goto ${d.kw.goto}, exit calls ${d.exits})`;
  return ` (parser: if ${d.kw.if}, for ${d.kw.for}, while ${d.kw.while}, case ${d.kw.case}, ?: ${d.cond}, goto ${d.kw.goto}, &&/|| ${d.andor})`;
}

function missKind(lang, d, x, objectMacro, functionMacro) {
  const head = d.head;
  const before = d.before;
  const firstLine = head.split('\n')[0];
  if (functionMacro) return 'name is a function-like macro (#define NAME(...)) seen earlier';
  if (objectMacro) return 'name is an object-like macro (#define NAME ...) seen earlier';
  if (/operator\s*[^\s(]*=\s*\(/.test(head) && !/operator\s*(==|!=|<=|>=)/.test(head)) return 'operator= or a compound assignment operator';
  if (lang === 'cs' && /\bwhere\b/.test(head)) return "C# 'where' clause";
  if (lang === 'cs' && /\.[A-Za-z_]\w*(<[^>]*>)?\s*\($/.test(head.slice(0, head.indexOf('(') + 1))) return 'C# explicit interface implementation';
  if (lang === 'java' && /@\w+/.test(firstLine.replace(/"[^"]*"/g, ''))) return 'annotation on the header line';
  if (/operator\b/.test(head)) return 'operator function';
  if ((lang === 'cpp') && /\)\s*:\s*[\w:]+\s*[({]/.test(head)) return 'constructor with an initialiser list';
  if (/=/.test(head) && /^\s*static\b/.test(firstLine)) return "static function whose line holds '='";
  if (/=/.test(head.slice(head.indexOf('(')))) return 'default values in the parameter list';
  if (/\b(const|noexcept|override|final)\s*;\s*$|=\s*0\s*;\s*$|->\s*[\w:<>]+\s*;\s*$|\)\s*;\s*$/.test(before.replace(/\/\/[^\n]*|\/\*[\s\S]*?\*\//g, '').trimEnd())) {
    return 'follows a declaration ending in const; noexcept; = 0; or the like';
  }
  if (/^\s*template\b/.test(head)) return 'template function';
  if (lang === 'c' && /\(\s*[A-Za-z_]\w*(\s*,\s*[A-Za-z_]\w*)*\s*\)\s*[^{;]*;/.test(head)) return 'K&R definition';
  if (x.prevMissed) return 'follows another missed function in the file';
  if (x.errors) return 'other (the file has syntax errors)';
  return 'other';
}
