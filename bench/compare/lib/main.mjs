// Compares tvk's reports with what tree-sitter finds in the same files and
// prints the agreement per level. Run through compare.sh, which runs tvk
// and passes the reports here:
//
//   node main.mjs --lang L --list FILE --detail REPORT [--level all]
//        [--summary NAME=REPORT ...] [--blank FILE] [--jobs N]
//        [--examples N|all] [--title TEXT] [--tvk PATH]
//
// --tvk: the executable of the main run; the files with functions that the
// run misses are run through it alone (with the same TVKHOME).
import fs from 'node:fs';
import os from 'node:os';
import { Worker } from 'node:worker_threads';
import { fileURLToPath } from 'node:url';
import { KEYWORDS, LANGS } from './facts.mjs';
import { readDetail, readClassSummary, readClassSummaryCsv } from './tvkreport.mjs';
import { FunctionStats } from './functions.mjs';
import { ClassStats } from './classes.mjs';
import { sourceLine, pct, TVK, PARSER, LIMIT } from './kinds.mjs';

function parseArgs(argv) {
  const o = { level: 'all', summary: [], blank: [], jobs: Math.max(1, Math.min(6, os.cpus().length - 2)), examples: 3, timeout: 60, title: '' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const v = () => argv[++i];
    if (a === '--lang') o.lang = v();
    else if (a === '--list') o.list = v();
    else if (a === '--detail') o.detail = v();
    else if (a === '--level') o.level = v();
    else if (a === '--summary') o.summary.push(v());
    else if (a === '--blank') o.blank.push(v());
    else if (a === '--jobs') o.jobs = +v();
    else if (a === '--examples') { const n = v(); o.examples = n === 'all' ? Infinity : +n; }
    else if (a === '--timeout') o.timeout = +v();
    else if (a === '--title') o.title = v();
    else if (a === '--tvk') o.tvk = v();
    else throw new Error(`unknown argument ${a}`);
  }
  if (!LANGS[o.lang] || !o.list || !o.detail) throw new Error('needs --lang, --list and --detail');
  return o;
}

const opts = parseArgs(process.argv.slice(2));
const files = fs.readFileSync(opts.list, 'latin1').split('\n').filter(Boolean);
const blankNames = [];
for (const f of opts.blank) {
  for (const line of fs.readFileSync(f, 'latin1').split('\n')) {
    const name = line.replace(/\s+$/, '');
    if (name && /^[A-Za-z_]\w*$/.test(name)) blankNames.push(name);
  }
}
const levels = opts.level === 'all' ? new Set(['keywords', 'functions', 'classes']) : new Set(opts.level.split(','));
const started = Date.now();
const detail = await readDetail(opts.detail);
const tvkSeconds = (Date.now() - started) / 1000;

// Every example of a kind is kept with --examples all; else a few more than
// are printed, sampled over the whole run.
const keep = Number.isFinite(opts.examples) ? Math.max(5, opts.examples) : Infinity;
const fnStats = new FunctionStats(opts.lang, keep, opts.tvk);
const clsStats = new ClassStats(opts.lang, keep);
const macrosFn = new Map();
const macrosObj = new Map();
const failed = [];
let parsed = 0;
let withErrors = 0;
let noTvk = 0;
// Results arrive out of order; they are handled in the order of the list so
// that "defined earlier in the run" means what it means for tvk.
const pending = new Map();
let nextIndex = 0;
let done = 0;

function handle(F) {
  const path = files[F.index];
  if (F.failed) { failed.push(`${path}: ${F.failed}`); return; }
  parsed++;
  if (F.errors) withErrors++;
  for (const [name, line] of F.macrosFn) if (!macrosFn.has(name)) macrosFn.set(name, [F.index, line]);
  for (const [name, line] of F.macrosObj) if (!macrosObj.has(name)) macrosObj.set(name, [F.index, line]);
  const T = detail.files.get(path);
  if (!T) noTvk++;
  if (levels.has('keywords')) fnStats.keywords(path, F, T);
  if (levels.has('keywords') || levels.has('functions')) fnStats.file(F.index, path, F, T);
  if (levels.has('classes')) clsStats.file(F.index, path, F, T);
  detail.files.delete(path);
  done++;
  if (process.stderr.isTTY && done % 2000 === 0) process.stderr.write(`\r  ${done} of ${files.length} files compared`);
}

function drain() {
  while (pending.has(nextIndex)) {
    handle(pending.get(nextIndex));
    pending.delete(nextIndex);
    nextIndex++;
  }
}

await new Promise((resolve, reject) => {
  const batch = 16;
  let cursor = 0;
  let live = 0;
  const here = fileURLToPath(new URL('.', import.meta.url));
  for (let w = 0; w < Math.min(opts.jobs, files.length || 1); w++) {
    const worker = new Worker(`${here}worker.mjs`, {
      workerData: { lang: opts.lang, files, blankNames, timeoutSeconds: opts.timeout },
    });
    live++;
    worker.on('message', (results) => {
      for (const F of results) pending.set(F.index, F);
      drain();
      if (cursor < files.length) {
        const n = Math.min(batch, files.length - cursor);
        worker.postMessage(Array.from({ length: n }, (_, i) => cursor + i));
        cursor += n;
      } else worker.postMessage(null);
    });
    worker.on('error', reject);
    worker.on('exit', () => { if (--live === 0) resolve(); });
  }
  if (!files.length) resolve();
});
drain();
if (process.stderr.isTTY) process.stderr.write('\n');
// tvk reads the headers (an extension that begins with h or H) first.
const rank = (index) => (/\.[hH][^./]*$/.test(files[index]) ? index : index + files.length);
fnStats.finish(macrosFn, macrosObj, rank);
if (levels.has('classes')) clsStats.finish(detail.depths, rank, macrosFn);

// ---------------------------------------------------------------------------
const out = [];
const say = (s = '') => out.push(s);
const row = (label, n, d, extra = '') => say(`  ${label.padEnd(34)} ${pct(n, d).padStart(8)}  (${n} of ${d})${extra}`);

function printKinds(kinds, side, title, limit = Number.isFinite(opts.examples) ? 40 : Infinity) {
  const list = kinds.list(side);
  if (!list.length) return;
  say(`  ${title} (${kinds.total(side)}):`);
  for (const k of list.slice(0, limit)) {
    say(`    ${String(k.count).padStart(7)}  ${k.kind}`);
    for (const e of k.examples.slice(0, opts.examples)) {
      const src = e.line ? sourceLine(e.file, e.line) : '';
      say(`             ${e.file}${e.line ? `:${e.line}` : ''}: ${e.note}`);
      if (src) say(`               | ${src}`);
    }
  }
  if (list.length > limit) say(`    ... ${list.length - limit} more kinds`);
}

const L = opts.lang;
say(`tvk against tree-sitter: ${{ c: 'C', cpp: 'C++', java: 'Java', cs: 'C#' }[L]}${opts.title ? `, ${opts.title}` : ''}`);
say(`  files in the list                  ${files.length}`);
say(`  parsed by tree-sitter              ${parsed}  (${withErrors} with syntax errors, compared all the same; ${failed.length} not parsed)`);
say(`  files missing from tvk's report    ${noTvk}`);
for (const f of failed.slice(0, 10)) say(`    not parsed: ${f}`);
say(`  time: tvk report read in ${tvkSeconds.toFixed(1)} s, total ${((Date.now() - started) / 1000).toFixed(1)} s, ${opts.jobs} workers`);
say();

const F = fnStats;
if (levels.has('keywords')) {
  say('== Level 1: keyword counts and lLOC');
  say(`  files with tvk's keyword table     ${F.kwFiles}`);
  say('  per file, tvk equal to the parser:');
  for (const k of ['lloc', ...KEYWORDS]) row(k === 'lloc' ? 'lLOC' : `'${k}'`, F.kwEqual[k], F.kwFiles);
  row('all of them', F.kwFilesAllEqual, F.kwFiles);
  say(`  per paired function (${F.paired}; ${F.clean.n} hold no syntax error):`);
  row('lLOC', F.eq.lloc, F.paired, `   clean ${pct(F.clean.lloc, F.clean.n)}`);
  row('return points', F.eq.ret, F.paired, `   clean ${pct(F.clean.ret, F.clean.n)}`);
  row('decisions (cyclomatic complexity)', F.eq.dec, F.paired, `   clean ${pct(F.clean.dec, F.clean.n)}`);
  say();
  printKinds(F.kwKinds, TVK, 'per-file disagreements by kind');
  printKinds(F.kwKinds, LIMIT, "per-file disagreements in files with lines over tvk's 2,047 bytes");
  printKinds(F.kwKinds, PARSER, 'per-file disagreements in files the parser could not fully parse');
  printKinds(F.figKinds, TVK, 'per-function disagreements by kind');
  printKinds(F.figKinds, LIMIT, "per-function disagreements after lines over tvk's 2,047 bytes");
  printKinds(F.figKinds, PARSER, 'per-function disagreements in functions holding a syntax error');
  say();
}

if (levels.has('functions')) {
  say('== Level 2: functions');
  const excluded = [...F.excluded].map(([k, n]) => `${k} ${n}`).join(', ') || 'none';
  say(`  parser's definitions with a body   ${F.tree}`);
  say(`  left out (no disagreement)         ${excluded}`);
  say(`  tvk's function rows                ${F.tvkRows}  (${F.parserSideRows} where the parser fails, left out)`);
  const sides = [...F.parserSide].map(([k, n]) => `${k} ${n}`).join(', ');
  if (sides) say(`    left out where the parser fails: ${sides}`);
  say(`  paired                             ${F.paired}`);
  if (F.splitHeaders) say(`    of them, headers that #if branches split (tvk reads the first branch, the parser the last; lists and begin lines not compared): ${F.splitHeaders}`);
  row('recall', F.paired, F.tree);
  row('precision', F.paired, F.tvkRows - F.parserSideRows);
  // Over the pairs less those whose disagreement is the parser's (its tree
  // holds an error there).
  const left = (what) => (F.parserEq[what] ? `   (${F.parserEq[what]} on the parser's side left out)` : '');
  row('names equal (qualified)', F.eq.name, F.paired - F.parserEq.name, left('name'));
  row('parameter counts equal', F.eq.params, F.paired - F.parserEq.params, left('params'));
  row('begin lines equal', F.eq.begin, F.paired - F.parserEq.begin, left('begin'));
  row('end lines equal', F.eq.end, F.paired - F.parserEq.end, left('end'));
  say();
  printKinds(F.kinds, TVK, 'disagreements by kind');
  printKinds(F.kinds, LIMIT, "after lines over tvk's 2,047 bytes (its documented limit)");
  printKinds(F.kinds, PARSER, "the parser's side (not counted against tvk)");
  say();
}

if (levels.has('classes')) {
  const C = clsStats;
  say('== Level 3: classes, structs, unions and interfaces');
  const nc = [...C.notCompared].map(([k, n]) => `${k} ${n}`).join(', ') || 'none';
  say(`  parser's classes                   ${C.tree}  (local to functions, left out: ${C.local}; inside #if 0, left out: ${C.dead}; not compared: ${nc})`);
  say(`  tvk's classes                      ${C.tvk}  (${C.parserSide} where the parser fails, left out)`);
  say(`  paired                             ${C.paired}`);
  row('recall', C.paired, C.tree);
  row('precision', C.paired, C.tvk - C.parserSide);
  // Over the pairs less those whose disagreement is the parser's.
  const cleft = (what) => (C.parserEq[what] ? `   (${C.parserEq[what]} on the parser's side left out)` : '');
  const crow = (label, what) => row(label, C.eq[what], C.paired - C.parserEq[what], cleft(what));
  crow('qualified names equal', 'name');
  crow('begin lines equal', 'begin');
  crow('end lines equal', 'end');
  crow('member counts by access equal', 'members');
  crow('  attributes by access equal', 'attributes');
  crow('  methods by access equal', 'methods');
  crow('base lists equal', 'bases');
  row('inheritance depth equal', C.depthEq, C.depthN - C.parserEq.depth, cleft('depth'));
  if (opts.summary.length) {
    const runs = [];
    for (const s of opts.summary) {
      const [name, path] = s.split(/=(.*)/s);
      const map = /\.csv$/.test(path) ? await readClassSummaryCsv(path) : await readClassSummary(path);
      const norm = new Map();
      for (const [k, v] of map) norm.set(k.replace(/,/g, ' '), v);
      runs.push([name, norm]);
    }
    const names = new Set();
    for (const [, m] of runs) for (const k of m.keys()) names.add(k);
    let differ = 0;
    let missing = 0;
    const examples = [];
    for (const n of names) {
      const vals = runs.map(([, m]) => m.get(n));
      if (vals.some((v) => v === undefined)) { missing++; continue; }
      if (new Set(vals).size > 1) {
        differ++;
        if (examples.length < opts.examples) examples.push(`${n.slice(2)}: ${runs.map(([r], i) => `${r} ${vals[i]}`).join('; ')}`);
      }
    }
    say(`  member counts across ${runs.map(([r]) => r).join(', ')}:`);
    say(`    classes in the summaries ${names.size}; counts differ for ${differ}; missing from some run ${missing}`);
    for (const e of examples) say(`      ${e}`);
  }
  say();
  printKinds(C.kinds, TVK, 'disagreements by kind');
  printKinds(C.kinds, LIMIT, "after lines over tvk's 2,047 bytes (its documented limit)");
  printKinds(C.kinds, PARSER, "the parser's side (not counted against tvk)");
  say();
}

process.stdout.write(`${out.join('\n')}\n`);
