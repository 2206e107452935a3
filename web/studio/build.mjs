// Puts the studio page's scripts together at build time (CMake runs it):
//
//   node build.mjs --site DIR --toolkit FILE --world NAME=DIR...
//
// studio.js: the game page's scripts that the studio shares (SHARED_SCRIPTS,
// from web/page/), then the studio's own code and the editor (CodeMirror),
// bundled by esbuild: one classic script, as a page opened from a disk can
// load it. The page's scripts stay classic ones at the top, whose names the
// studio's code finds as the game's page does.
// world-toolkit.js: the toolkit (duskmire-world built to WebAssembly) and the
// code of the worker that runs it, as one text, from which the studio and the
// game's page make their workers (a worker cannot be loaded from a file:
// address, but from a text it can). studio-worlds.js: the worlds an author can
// start from, as text.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error('studio: esbuild is not installed: run "npm ci" in web/ first');
  process.exit(1);
}

const here = fileURLToPath(new URL('.', import.meta.url));
const pageDir = join(here, '../page');

// The game page's scripts that the studio uses too, in the order the page
// loads them (index.html): each comes after those whose names it uses as it
// loads.
const SHARED_SCRIPTS = [
  'storage.js',
  'files.js',
  'download.js',
  'keyboard.js',
  'mapwords.js',
  'screen.js',
  'journal.js',
  'share.js',
  'game.js',
  'play.js',
  'toolkit.js',
];
const target = ['chrome100', 'firefox100', 'safari15'];
const { values } = parseArgs({
  options: {
    site: { type: 'string' },
    toolkit: { type: 'string' },
    world: { type: 'string', multiple: true, default: [] },
  },
});
if (!values.site || !values.toolkit) {
  console.error('usage: node build.mjs --site DIR --toolkit FILE --world NAME=DIR...');
  process.exit(2);
}

// The four file names, in the game's order, as the page's world-files.js has them.
const names = (await readFile(join(values.site, 'world-files.js'), 'utf8'))
  .match(/WORLD_FILES = \[([^\]]*)\]/)[1]
  .split(',')
  .map((name) => name.trim().slice(1, -1));

// Minified without a format, esbuild keeps the names a script declares at
// its top level, which the scripts after it use.
const shared = [];
for (const name of SHARED_SCRIPTS) {
  const source = await readFile(join(pageDir, name), 'utf8');
  const { code } = await esbuild.transform(source, { minify: true, target, sourcefile: name, logLevel: 'warning' });
  shared.push(code);
}
await esbuild.build({
  entryPoints: [join(here, 'main.js')],
  bundle: true,
  format: 'iife',
  minify: true,
  legalComments: 'linked',
  target,
  banner: { js: shared.join('') },
  outfile: join(values.site, 'studio.js'),
  logLevel: 'warning',
});

const toolkit = await readFile(values.toolkit, 'utf8');
const worker = await readFile(join(here, 'worker.js'), 'utf8');
await writeFile(
  join(values.site, 'world-toolkit.js'),
  "'use strict';\n\n// The world toolkit and its worker's code, from which the studio and the game's page make their workers.\n" +
    `const TOOLKIT_SCRIPT = ${JSON.stringify(toolkit + '\n' + worker)};\n`,
);

const worlds = [];
for (const entry of values.world) {
  const at = entry.indexOf('=');
  const files = {};
  for (const name of names) files[name] = await readFile(join(entry.slice(at + 1), name), 'utf8');
  worlds.push({ name: entry.slice(0, at), files });
}
await writeFile(
  join(values.site, 'studio-worlds.js'),
  "'use strict';\n\n// The worlds an author can start from, their four files as text.\n" +
    `const STUDIO_WORLDS = ${JSON.stringify(worlds, null, 1)};\n`,
);
