// Puts the studio page's scripts together at build time (CMake runs it):
//
//   node build.mjs --site DIR --toolkit FILE --game FILE --world NAME=DIR...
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
// start from, as text. publish-page.js: the game's page as one HTML file, its
// look, the game (duskmire.js, which holds the WebAssembly code) and its
// scripts inside it, which the studio's Publish fills with a world
// (publish.js).
import { readFileSync } from 'node:fs';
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
  'speech.js',
];
// The app's service worker keeps a site's files; a published page is one file
// and has none to keep.
const SITE_ONLY_SCRIPTS = new Set(['offline.js']);
const ACCEPTANCE_FILE = 'accepted-warnings.txt';
const target = ['chrome100', 'firefox100', 'safari15'];
const { values } = parseArgs({
  options: {
    site: { type: 'string' },
    toolkit: { type: 'string' },
    game: { type: 'string' },
    world: { type: 'string', multiple: true, default: [] },
  },
});
if (!values.site || !values.toolkit || !values.game) {
  console.error('usage: node build.mjs --site DIR --toolkit FILE --game FILE --world NAME=DIR...');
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
  // The warnings the world means, when it has any.
  try {
    files[ACCEPTANCE_FILE] = await readFile(join(entry.slice(at + 1), ACCEPTANCE_FILE), 'utf8');
  } catch (error) {
    if (error.code !== 'ENOENT') throw error;
  }
  worlds.push({ name: entry.slice(0, at), files });
}
await writeFile(
  join(values.site, 'studio-worlds.js'),
  "'use strict';\n\n// The worlds an author can start from, their four files as text.\n" +
    `const STUDIO_WORLDS = ${JSON.stringify(worlds, null, 1)};\n`,
);

await writeFile(
  join(values.site, 'publish-page.js'),
  "'use strict';\n\n// The game's page as one HTML file, for the studio's Publish to put a world in.\n" +
    `const PUBLISH_PAGE = ${JSON.stringify(await publishPage())};\n`,
);

// The game's page (index.html) with its style sheet and scripts inside it.
// The scripts move to the end of the body, in the page's order, where the
// elements they look for are there as they run, as they are for a deferred
// script; the world comes first, where publish.js puts it.
async function publishPage() {
  let page = await readFile(join(pageDir, 'index.html'), 'utf8');
  const sources = [];
  page = replaceEach(page, /[ \t]*<script defer src="([^"]+)"><\/script>\n/g, (name) => {
    if (!SITE_ONLY_SCRIPTS.has(name)) sources.push(name);
    return '';
  });
  // The comments on the scripts go with them; what only a site has (an app's
  // manifest and icons) stays with the site.
  page = page.replace(/[ \t]*<!-- [^\n]*-->\n/g, '');
  page = page.replace(/[ \t]*<link rel="(?:manifest|apple-touch-icon)"[^>]*>\n/g, '');
  page = replaceEach(page, /<link rel="stylesheet" href="([^"]+)">/g, (name) => `<style>${readSync(name)}</style>`);
  page = replaceEach(page, /<title>[^<]*<\/title>/g, () => '<title>@published-title@</title>\n  <meta name="author" content="@published-author@">');
  const scripts = ['<script>const PUBLISHED_WORLD = /*@published-world@*/null;</script>'];
  for (const name of sources) {
    let code;
    if (name === 'duskmire.js') code = await readFile(values.game, 'utf8');
    else if (name === 'world-files.js') code = await readFile(join(values.site, name), 'utf8');
    else code = (await esbuild.transform(readSync(name), { minify: true, target, sourcefile: name, logLevel: 'warning' })).code;
    scripts.push(`<script>${inScript(code)}</script>`);
  }
  return replaceEach(page, /<\/body>/g, () => scripts.join('\n') + '\n</body>');
}

// `text` with each match of `pattern` replaced by `by(group)`; there must be one.
function replaceEach(text, pattern, by) {
  let found = 0;
  const replaced = text.replace(pattern, (_, group) => {
    found += 1;
    return by(group);
  });
  if (found === 0) throw new Error(`studio: the game's page no longer holds ${pattern}`);
  return replaced;
}

function readSync(name) {
  return readFileSync(join(pageDir, name), 'utf8');
}

// A script's code as the text of a <script> element, where "</script" would
// end it and "<!--" change how the rest is read.
function inScript(code) {
  return code.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
}
