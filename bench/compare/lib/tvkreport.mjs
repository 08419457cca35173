// Reads tvk's text reports back: the detail report of the main run (begin
// and end lines of functions and classes, their figures, the per-file
// keyword table, the inheritance tree) and the class summaries of the runs
// whose member counts must agree.
import fs from 'node:fs';
import readline from 'node:readline';

const RE = {
  file: /^  File: (.*)$/,
  endFile: /^  End of File: /,
  fnBegin: /^  -+ Function Begin Line: (-?\d+) -+$/,
  fnEnd: /^  -+ Function End Line: (-?\d+) -+$/,
  fnName: /^  Function: ?(.*)$/,
  params: /^  Parameters: ?(.*)$/,
  complexity: /^  Complexity +Param (-?\d+) +Return (-?\d+) +Cyclo Vg (-?\d+) +Total +(-?\d+)$/,
  loc: /^  LOC (-?\d+) +eLOC (-?\d+) +lLOC (-?\d+) +Comment (-?\d+) +Lines +(-?\d+)$/,
  classBegin: /^  -+ (Nested )?(Class|Struct|Interface) Begin Line: (-?\d+) -+$/,
  classEnd: /^  -+ (Nested )?(Class|Struct|Interface) End Line: (-?\d+) -+$/,
  className: /^  (?:Nested )?(?:Class|Struct|Interface): ?(.*)$/,
  inheritance: /^  Inheritance: ?(.*)$/,
  attributes: /^  Attributes +Publ (-?\d+) +Prot (-?\d+) +Private (-?\d+) +Total +(-?\d+)$/,
  methods: /^  Methods +Publ (-?\d+) +Prot (-?\d+) +Private (-?\d+) +Total +(-?\d+)$/,
  kwPair: /(case, break|if, else|goto, return|do, while|switch, default) \.*:\s*(-?\d+),\s*(-?\d+)/g,
  kwFor: /^  for \.+:\s*(-?\d+)/,
  lloc: /Code Statement \(lLOC\):\s*(-?\d+)/,
  treeTitle: /~~ Class Inheritance Tree ~~/,
  treeRoot: /^ *\+ (.*) \[D(\d+)\.C(\d+)\]$/,
  treeNode: /^ *- (.*) \[D(\d+)\.C(\d+)\.P(\d+)\]$/,
  treeEnd: /^  Total Classes +: /,
};

function lines(path) {
  return readline.createInterface({ input: fs.createReadStream(path, { encoding: 'latin1' }), crlfDelay: Infinity });
}

// The main run: per file its functions, classes and keyword table; and the
// depths of the inheritance tree by class name.
export async function readDetail(path) {
  const files = new Map();
  const depths = new Map();
  let cur = null;
  let fn = null; // the function whose block is open
  let fnExpect = ''; // which line of the function block comes next
  const classes = []; // open classes, innermost last
  let clsNamePending = null;
  let inTree = false;

  for await (const line of lines(path)) {
    if (inTree) {
      let m = RE.treeNode.exec(line) || RE.treeRoot.exec(line);
      if (m) {
        const d = +m[2];
        const old = depths.get(m[1]);
        if (old === undefined || d > old) depths.set(m[1], d);
      } else if (RE.treeEnd.test(line)) inTree = false;
      continue;
    }
    let m;
    if ((m = RE.file.exec(line))) {
      cur = { fns: [], classes: [], kw: {}, lloc: null };
      files.set(m[1], cur);
      fn = null;
      classes.length = 0;
      continue;
    }
    if (RE.treeTitle.test(line)) { inTree = true; cur = null; continue; }
    if (!cur) continue;
    if (RE.endFile.test(line)) { cur = null; continue; }
    if ((m = RE.fnBegin.exec(line))) {
      fn = { name: null, begin: +m[1], end: null, params: null, ptext: '', ret: null, cyclo: null, lloc: null };
      cur.fns.push(fn);
      fnExpect = 'name';
      continue;
    }
    if (fn && (m = RE.fnEnd.exec(line))) { fn.end = +m[1]; fn = null; continue; }
    if (fn && fnExpect === 'name' && (m = RE.fnName.exec(line))) { fn.name = m[1]; fnExpect = 'params'; continue; }
    if (fn && fnExpect === 'params' && (m = RE.params.exec(line))) { fn.ptext = m[1]; fnExpect = ''; continue; }
    if (fn && (m = RE.complexity.exec(line))) { fn.params = +m[1]; fn.ret = +m[2]; fn.cyclo = +m[3]; continue; }
    if (fn && fn.lloc === null && (m = RE.loc.exec(line))) { fn.lloc = +m[3]; continue; }
    if ((m = RE.classBegin.exec(line))) {
      const c = {
        kind: m[2].toLowerCase(), nested: !!m[1], name: null, begin: +m[3], end: null,
        bases: null, acc: null,
      };
      cur.classes.push(c);
      classes.push(c);
      clsNamePending = c;
      continue;
    }
    if ((m = RE.classEnd.exec(line))) {
      const c = classes.pop();
      if (c) c.end = +m[3];
      continue;
    }
    if (clsNamePending && (m = RE.className.exec(line))) { clsNamePending.name = m[1]; clsNamePending = null; continue; }
    if (classes.length && (m = RE.inheritance.exec(line))) {
      const c = classes[classes.length - 1];
      if (c.bases === null && c.acc === null) c.bases = m[1];
      continue;
    }
    if (classes.length && (m = RE.attributes.exec(line))) {
      const c = classes[classes.length - 1];
      c.acc = [+m[1], +m[2], +m[3], 0, 0, 0];
      continue;
    }
    if (classes.length && (m = RE.methods.exec(line))) {
      const c = classes[classes.length - 1];
      if (c.acc) { c.acc[3] = +m[1]; c.acc[4] = +m[2]; c.acc[5] = +m[3]; }
      continue;
    }
    if (line.includes(':')) {
      for (const k of line.matchAll(RE.kwPair)) {
        const [a, b] = k[1].split(', ');
        cur.kw[a] = +k[2];
        cur.kw[b] = +k[3];
      }
      if ((m = RE.lloc.exec(line))) cur.lloc = +m[1];
      if ((m = RE.kwFor.exec(line))) cur.kw.for = +m[1];
    }
  }
  return { files, depths };
}

// The project class and interface summaries of a text report: name -> the
// six member counts (public, protected, private attributes, then methods).
export async function readClassSummary(path) {
  const out = new Map();
  let section = '';
  let name = null;
  let acc = null;
  for await (const line of lines(path)) {
    if (/~~ Project Class\/Struct Metrics ~~/.test(line)) { section = 'C'; continue; }
    if (/~~ Project Interface Metrics ~~/.test(line)) { section = 'I'; continue; }
    if (!section) continue;
    if (/^  Total: All /.test(line)) { section = ''; continue; }
    let m;
    if ((m = RE.className.exec(line))) { name = `${section}:${m[1]}`; acc = null; continue; }
    if (name && (m = RE.attributes.exec(line))) { acc = [+m[1], +m[2], +m[3]]; continue; }
    if (name && acc && (m = RE.methods.exec(line))) {
      out.set(name, acc.concat([+m[1], +m[2], +m[3]]).join(','));
      name = null;
    }
  }
  return out;
}

function csvFields(line) {
  const out = [];
  let i = 0;
  while (i <= line.length) {
    if (line[i] === '"') {
      let v = '';
      i++;
      for (;;) {
        if (i >= line.length) break;
        if (line[i] === '"') {
          if (line[i + 1] === '"') { v += '"'; i += 2; continue; }
          i++;
          break;
        }
        v += line[i++];
      }
      out.push(v);
      i = line.indexOf(',', i);
      if (i < 0) break;
      i++;
    } else {
      const e = line.indexOf(',', i);
      out.push(e < 0 ? line.slice(i) : line.slice(i, e));
      if (e < 0) break;
      i = e + 1;
    }
  }
  return out;
}

// The same from a CSV report (-C -o): its "Class," rows of the two project
// summaries (interfaces come after the "Project Interface Metrics" title).
export async function readClassSummaryCsv(path) {
  const out = new Map();
  let section = '';
  for await (const line of lines(path)) {
    if (line === 'Project Class Metrics') { section = 'C'; continue; }
    if (line === 'Project Interface Metrics') { section = 'I'; continue; }
    if (!section || !line.startsWith('Class,')) continue;
    const f = csvFields(line);
    if (f.length < 21 || ['Total', 'Average', 'Maximum', 'Minimum'].includes(f[1])) continue;
    // Public, Protected, Private Attributes are columns 18-20, the methods 14-16.
    out.set(`${section}:${f[1].replace(/^Interface-/, '')}`, [f[18], f[19], f[20], f[14], f[15], f[16]].map(Number).join(','));
  }
  return out;
}
