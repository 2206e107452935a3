// Makes the built site an app that installs and plays without the network,
// once every other file of it is in place (web/CMakeLists.txt runs it last):
//
// - the icons, drawn from the page's own icon (the SVG of index.html's
//   <link rel="icon">) by rsvg-convert: 192 and 512 pixels, and one for
//   launchers that cut icons to their own shape (maskable), its picture kept
//   inside the circle they always leave;
// - the web app manifest (manifest.webmanifest): its name, icons, start and
//   look;
// - the service worker (service-worker.js, web/service-worker.js with the list
//   of the site's files and their version put in): it keeps every file of
//   the folder as it is now, whatever made it, so a page once visited plays
//   offline, and a site whose files change is a new version that it fetches
//   whole.
//
// Usage: node offline.mjs --site DIR [--rsvg PROGRAM]. A file is written only when it
// changes, so running it again after a build that changed nothing changes
// nothing.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { site: { type: 'string' }, rsvg: { type: 'string', default: 'rsvg-convert' } } });
if (!values.site) throw new Error('usage: node offline.mjs --site DIR');
const site = values.site;

const WORKER = 'service-worker.js';
const MANIFEST = 'manifest.webmanifest';

// The page's colours (page/style.css): the dark screen, which is the icon's
// ground too, and the light theme's paper.
const DARK = '#12110f';

async function writeIfChanged(path, bytes) {
  if (existsSync(path) && (await readFile(path)).equals(Buffer.from(bytes))) return false;
  await writeFile(path, bytes);
  return true;
}

// The icon's SVG, as index.html gives it in a data: address.
async function pageIcon() {
  const html = await readFile(join(site, 'index.html'), 'utf8');
  const link = /<link rel="icon" href="data:image\/svg\+xml,([^"]+)">/.exec(html);
  if (!link) throw new Error('index.html has no <link rel="icon"> with an SVG in it');
  return decodeURIComponent(link[1]);
}

// The icon drawn on a full square of its ground, at 70% of its size: a
// maskable icon's picture must keep within the middle circle of 80%.
function maskable(svg) {
  const inner = /<svg[^>]*>([^]*)<\/svg>/.exec(svg)[1];
  const viewBox = /viewBox='([^']+)'/.exec(svg)[1];
  const [, , width, height] = viewBox.split(' ').map(Number);
  const scale = 0.7;
  return (
    `<svg xmlns='http://www.w3.org/2000/svg' viewBox='${viewBox}'><rect width='${width}' height='${height}' fill='${DARK}'/>` +
    `<svg x='${(width * (1 - scale)) / 2}' y='${(height * (1 - scale)) / 2}' width='${width * scale}' height='${height * scale}' viewBox='${viewBox}'>${inner}</svg></svg>`
  );
}

const icons = [
  { file: 'icon-192.png', size: 192, purpose: 'any' },
  { file: 'icon-512.png', size: 512, purpose: 'any' },
  { file: 'icon-maskable-512.png', size: 512, purpose: 'maskable' },
];

// Draws the icons again when the page's icon has changed since.
async function drawIcons() {
  const svg = await pageIcon();
  const fresh = await writeIfChanged(join(site, 'icon.svg'), svg);
  const maskableSvg = join(site, 'icon-maskable.svg');
  await writeIfChanged(maskableSvg, maskable(svg));
  for (const { file, size, purpose } of icons) {
    if (!fresh && existsSync(join(site, file))) continue;
    const from = purpose === 'maskable' ? maskableSvg : join(site, 'icon.svg');
    execFileSync(values.rsvg, ['--width', String(size), '--height', String(size), '--output', join(site, file), from]);
  }
}

function manifest() {
  return (
    JSON.stringify(
      {
        name: 'Escape from Duskmire',
        short_name: 'Duskmire',
        description: 'A text adventure: find the SecurityTape and escape from Duskmire.',
        lang: 'en',
        start_url: './',
        scope: './',
        display: 'standalone',
        background_color: DARK,
        theme_color: DARK,
        icons: [
          ...icons.map(({ file, size, purpose }) => ({ src: file, sizes: `${size}x${size}`, type: 'image/png', purpose })),
          { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
        ],
      },
      null,
      2,
    ) + '\n'
  );
}

async function siteFiles(folder = site) {
  const files = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) files.push(...(await siteFiles(path)));
    else if (entry.isFile()) files.push(relative(site, path).split('\\').join('/'));
  }
  return files.filter((file) => file !== WORKER).sort();
}

// The service worker with the site's files and their version: a hash of
// every file's name and bytes.
async function worker() {
  const files = await siteFiles();
  const hash = createHash('sha256');
  for (const file of files) hash.update(`${file}\n`).update(await readFile(join(site, file))).update('\n');
  const template = await readFile(new URL('service-worker.js', import.meta.url), 'utf8');
  return template
    .replace("const VERSION = 'unbuilt';", `const VERSION = '${hash.digest('hex').slice(0, 16)}';`)
    .replace('const FILES = [];', `const FILES = ${JSON.stringify(['./', ...files], null, 2)};`);
}

await drawIcons();
await writeIfChanged(join(site, MANIFEST), manifest());
await writeIfChanged(join(site, WORKER), await worker());
