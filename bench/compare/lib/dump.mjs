// Prints what the parser finds in one file (facts, and with --tree the
// syntax tree), to check by hand how a disagreement comes about.
//   node dump.mjs c|cpp|java|cs FILE [--tree]
import fs from 'node:fs';
import { load } from './modules.mjs';
import { LANGS, fileFacts } from './facts.mjs';

const [lang, file, flag] = process.argv.slice(2);
const Parser = await load('tree-sitter');
const parser = new Parser();
parser.setLanguage(await load(LANGS[lang].grammar));
const src = fs.readFileSync(file, 'latin1');
const tree = parser.parse(src, null, { bufferSize: Math.max(65536, src.length + 1) });
if (flag === '--tree') {
  const c = tree.walk();
  let depth = 0;
  for (;;) {
    const field = c.currentFieldName;
    const leaf = c.currentNode.childCount === 0;
    console.log(`${'  '.repeat(depth)}${field ? field + ': ' : ''}${c.nodeIsNamed ? c.nodeType : JSON.stringify(c.nodeType)}` +
      ` ${c.startPosition.row + 1}-${c.endPosition.row + 1}${leaf && c.nodeIsNamed ? ' ' + JSON.stringify(c.nodeText) : ''}${c.nodeIsMissing ? ' MISSING' : ''}`);
    if (c.gotoFirstChild()) { depth++; continue; }
    while (!c.gotoNextSibling()) { if (!c.gotoParent()) { depth = -1; break; } depth--; }
    if (depth < 0) break;
  }
} else {
  console.log(JSON.stringify(fileFacts(lang, tree, src), null, 1));
}
