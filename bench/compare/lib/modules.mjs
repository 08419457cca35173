// The parser packages live outside the repository, in the cache directory
// that compare.sh installs them into (TVK_COMPARE_MODULES).
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const dir = process.env.TVK_COMPARE_MODULES;
if (!dir) throw new Error('TVK_COMPARE_MODULES is not set: run bench/compare/compare.sh');
const req = createRequire(`${dir.replace(/\/$/, '')}/`);

export async function load(name) {
  return (await import(pathToFileURL(req.resolve(name)).href)).default;
}
