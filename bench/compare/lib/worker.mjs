// A worker thread: parses the files it is handed with tree-sitter and sends
// back their facts. The main thread hands out batches of file indexes, so a
// few large files do not hold one worker back while the others wait.
import { parentPort, workerData } from 'node:worker_threads';
import fs from 'node:fs';
import { load } from './modules.mjs';
import { LANGS, fileFacts } from './facts.mjs';

const { lang, files, blankNames, timeoutSeconds } = workerData;
const Parser = await load('tree-sitter');
const grammar = await load(LANGS[lang].grammar);
const parser = new Parser();
parser.setLanguage(grammar);
parser.setTimeoutMicros(Math.round(timeoutSeconds * 1e6));

// Names the parser cannot expand (export and attribute macros) are blanked
// out, with a parenthesised argument list after them, keeping every line
// break so that line numbers stay those of the file.
const blankSet = new Set(blankNames);
const prefixes = [...new Set(blankNames.map((n) => n.slice(0, 2)))].map((p) => p.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
const blankRe = blankNames.length ? new RegExp(`\\b(?:${prefixes.join('|')})\\w*`, 'g') : null;

function blank(text) {
  // A UTF-8 byte order mark (read as three Latin-1 characters) is no code.
  const src = text.startsWith('\u00ef\u00bb\u00bf') ? `   ${text.slice(3)}` : text;
  if (!blankRe) return src;
  let out = '';
  let last = 0;
  blankRe.lastIndex = 0;
  for (let m; (m = blankRe.exec(src));) {
    if (!blankSet.has(m[0])) continue;
    let end = m.index + m[0].length;
    let j = end;
    while (j < src.length && (src[j] === ' ' || src[j] === '\t')) j++;
    if (src[j] === '(') {
      let d = 0;
      for (; j < src.length; j++) {
        if (src[j] === '(') d++;
        else if (src[j] === ')' && --d === 0) { end = j + 1; break; }
      }
    }
    out += src.slice(last, m.index) + src.slice(m.index, end).replace(/[^\n]/g, ' ');
    last = end;
    blankRe.lastIndex = end;
  }
  return out + src.slice(last);
}

let sinceGc = 0;
function one(index) {
  const path = files[index];
  let src;
  try {
    src = fs.readFileSync(path, 'latin1');
  } catch (e) {
    return { index, failed: `unreadable: ${e.code || e.message}` };
  }
  let tree;
  try {
    tree = parser.parse(blank(src), null, { bufferSize: Math.max(64 * 1024, src.length + 1) });
  } catch (e) {
    parser.reset();
    return { index, failed: `parser failed: ${e.message}` };
  }
  if (!tree) {
    parser.reset();
    return { index, failed: 'parser timed out' };
  }
  const facts = fileFacts(lang, tree, src);
  facts.index = index;
  if (++sinceGc >= 200 && global.gc) { global.gc(); sinceGc = 0; }
  return facts;
}

parentPort.on('message', (batch) => {
  if (batch === null) { process.exit(0); }
  parentPort.postMessage(batch.map(one));
});
parentPort.postMessage([]);
