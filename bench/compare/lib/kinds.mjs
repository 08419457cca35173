// Disagreements grouped by kind, each with a count and its examples: every
// one (keep = Infinity), or a few kept by reservoir sampling (a fixed seed,
// so two runs show the same examples).
import fs from 'node:fs';

export const TVK = 'tvk';
export const PARSER = 'parser';
export const LIMIT = 'limit';

// Why a definition's enclosing scopes in the parser's tree may be lost
// (facts.mjs, scopesLost).
export const LOST_SCOPES = {
  after: 'after a region the parser could not parse', class: "in a class whose name the parser could not read",
};

// Something in the file before or inside a range that a line scanner easily
// gets wrong: a line longer than tvk reads whole (its documented limit), or a
// literal of the kinds listed in facts.mjs.
export function lexicalCause(F, from, to) {
  if (F.longLines.some((l) => l <= to)) return { side: LIMIT, text: 'a line over 2,047 bytes at or before it' };
  let before = null;
  for (const [l, h] of F.hazards) {
    if (l > to) break;
    if (l >= from) return { side: TVK, text: `${h} inside` };
    before = h;
  }
  return before ? { side: TVK, text: `${before} earlier in the file` } : null;
}

export class Kinds {
  constructor(keep = 5) {
    this.map = new Map();
    this.keep = keep;
    this.seed = 20261217;
  }

  rand() {
    this.seed = (Math.imul(this.seed, 1103515245) + 12345) >>> 0;
    return this.seed >>> 8;
  }

  // side: TVK (counted against tvk) or PARSER (the parser's gap, counted apart)
  add(side, kind, example) {
    const key = `${side}\u0000${kind}`;
    let k = this.map.get(key);
    if (!k) {
      k = { side, kind, count: 0, examples: [] };
      this.map.set(key, k);
    }
    k.count++;
    if (k.examples.length < this.keep) k.examples.push(example);
    else {
      const r = this.rand() % k.count;
      if (r < this.keep) k.examples[r] = example;
    }
  }

  list(side) {
    return [...this.map.values()].filter((k) => k.side === side).sort((a, b) => b.count - a.count || (a.kind < b.kind ? -1 : 1));
  }

  total(side) {
    let n = 0;
    for (const k of this.map.values()) if (k.side === side) n += k.count;
    return n;
  }
}

// Source lines for the examples, read when they are printed.
const cache = new Map();
export function sourceLine(path, line) {
  let lines = cache.get(path);
  if (!lines) {
    try {
      lines = fs.readFileSync(path, 'latin1').split('\n');
    } catch {
      lines = [];
    }
    if (cache.size > 200) cache.clear();
    cache.set(path, lines);
  }
  const text = (lines[line - 1] || '').replace(/\s+$/, '').replace(/\t/g, '    ');
  const trimmed = text.trim();
  return trimmed.length > 150 ? `${trimmed.slice(0, 147)}...` : trimmed;
}

export function pct(n, d) {
  return d > 0 ? `${((100 * n) / d).toFixed(2)}%` : '-';
}

// Pairs each unpaired tvk row with the unpaired parser item that accept()
// allows and whose line is nearest to the row's begin line.
export function pairNearest(rows, items, accept) {
  for (const r of rows) {
    if (r.paired) continue;
    let best = null;
    for (const d of items) {
      if (d.paired || !accept(r, d)) continue;
      if (!best || Math.abs(d.line - r.begin) < Math.abs(best.line - r.begin)) best = d;
    }
    if (best) { r.paired = best; best.paired = r; }
  }
}
