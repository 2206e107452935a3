// Publish: the world as a page of its own, the game's page with the game, its
// scripts, its look and the world inside one HTML file, which plays from a
// double click with no network and keeps its game in the browser as the
// game's page does; and the same page as index.html in a zip, as game portals
// take a game. The page's template (PUBLISH_PAGE, made at build time by
// build.mjs) is loaded the first time it is needed, as a script, which a
// studio opened from a disk can load too.
/* global PUBLISH_PAGE, WORLD_FILES, concatBytes, download, pipeBytes */
import { $ } from './dom.js';

// Where the template takes the world, its title and its author.
const WORLD_MARK = '/*@published-world@*/null';
const TITLE_MARK = '@published-title@';
const AUTHOR_MARK = '@published-author@';

// The Publish pane's buttons. `world()` gives what to publish: { texts
// (name -> text), title, author }.
export class Publisher {
  published = null; // the last page published: { name, size, zipped }
  #world;

  constructor(world) {
    this.#world = world;
  }

  // The page as one HTML file (`kind` 'html'), or as index.html in a zip
  // ('zip'), named after the world.
  async publish(kind) {
    const world = this.#world();
    const note = $('publish-note');
    let page;
    let zipped;
    try {
      page = new TextEncoder().encode(await publishedPage(world));
      zipped = await zipOf('index.html', page);
    } catch (error) {
      note.textContent = `Not published: ${error.message}.`;
      return;
    }
    const file = `${fileNameOf(world.title)}.${kind}`;
    if (kind === 'zip') download(file, zipped, 'application/zip');
    else download(file, page, 'text/html');
    this.published = { name: file, size: page.length, zipped: zipped.length };
    const kb = (size) => `${Math.ceil(size / 1024)} KB`;
    note.textContent =
      `${file}: ${world.title}, ${kb(page.length)} (${kb(zipped.length)} compressed, as the zip holds it). ` +
      'It plays this world in any browser, with no network, opened from a disk or put on a web site.';
  }
}

let template = null;

function loadTemplate() {
  template ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'publish-page.js';
    script.addEventListener('load', () => resolve(PUBLISH_PAGE));
    script.addEventListener('error', () => {
      template = null;
      script.remove();
      reject(new Error('the page to publish (publish-page.js) could not be loaded'));
    });
    document.head.append(script);
  });
  return template;
}

const htmlText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The published page for the world `texts` (name -> text), titled `title`,
// by `author`, as text.
export async function publishedPage({ texts, title, author }) {
  const page = await loadTemplate();
  const files = Object.fromEntries(WORLD_FILES.map((name) => [name, texts[name]]));
  // As a script's text: nothing in it can close the script or open a comment.
  const world = JSON.stringify({ title, author, files }).replace(/</g, '\\u003c');
  return page
    .replace(WORLD_MARK, () => world)
    .replaceAll(TITLE_MARK, () => htmlText(title))
    .replaceAll(AUTHOR_MARK, () => htmlText(author));
}

// A file name made of the world's title: "The Sunken Keep" is the-sunken-keep.
export function fileNameOf(title) {
  const name = title
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, '-')
    .replace(/^-+|-+$/g, '');
  return name || 'my-world';
}

// A zip archive of one file `name` holding `bytes`, deflated, as every unzip
// program and game portal reads it: a local header and the data, then the
// central directory of the one entry and its end.
export async function zipOf(name, bytes, when = new Date()) {
  const deflated = await pipeBytes(bytes, new CompressionStream('deflate-raw'), Infinity);
  const nameBytes = new TextEncoder().encode(name);
  const crc = crc32(bytes);
  const [time, date] = dosTime(when);
  // The fields that the local header and the directory's entry share, from
  // the version needed on: 2.0, names in UTF-8, deflated.
  const shared = (view, at) => {
    view.setUint16(at, 20, true);
    view.setUint16(at + 2, 0x0800, true);
    view.setUint16(at + 4, 8, true);
    view.setUint16(at + 6, time, true);
    view.setUint16(at + 8, date, true);
    view.setUint32(at + 10, crc, true);
    view.setUint32(at + 14, deflated.length, true);
    view.setUint32(at + 18, bytes.length, true);
    view.setUint16(at + 22, nameBytes.length, true);
  };
  const local = new Uint8Array(30);
  const localView = new DataView(local.buffer);
  localView.setUint32(0, 0x04034b50, true);
  shared(localView, 4);

  const entry = new Uint8Array(46);
  const entryView = new DataView(entry.buffer);
  entryView.setUint32(0, 0x02014b50, true);
  entryView.setUint16(4, 20, true); // made by: 2.0
  shared(entryView, 6);
  entryView.setUint32(42, 0, true); // the local header's offset

  const directoryAt = local.length + nameBytes.length + deflated.length;
  const end = new Uint8Array(22);
  const endView = new DataView(end.buffer);
  endView.setUint32(0, 0x06054b50, true);
  endView.setUint16(8, 1, true);
  endView.setUint16(10, 1, true);
  endView.setUint32(12, entry.length + nameBytes.length, true);
  endView.setUint32(16, directoryAt, true);
  return concatBytes([local, nameBytes, deflated, entry, nameBytes, end]);
}

// The date and time as a zip has them (MS-DOS's: two seconds at a time, from
// 1980).
function dosTime(when) {
  const year = Math.max(when.getFullYear(), 1980);
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const date = ((year - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  return [time, date];
}

let crcTable = null;

// CRC-32 (the polynomial of zip, gzip and PNG).
function crc32(bytes) {
  crcTable ??= Uint32Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}
