'use strict';

// A world shared as a link: its four files, compressed, in the link's
// fragment (#world=...), which never leaves the browser, so no server is
// involved. The fragment holds a version byte, then each file of
// WORLD_FILES in order as its length (4 bytes, big-endian) and its bytes,
// the whole compressed with deflate and written in base64url.
const SHARE_PREFIX = '#world=';
const SHARE_VERSION = 1;
// Longer links are refused: chat programs and mail cut or refuse them, and
// a world that large is better shared as its files.
const SHARE_LARGEST_LINK = 64 * 1024;
// What a shared world may unpack to at most, as the page takes a world's files
// (files.js).
const SHARE_LARGEST_WORLD = LARGEST_FILE;

class ShareError extends Error {}

// The fragment for `files` (name -> bytes); a ShareError when it would make
// the link longer than SHARE_LARGEST_LINK.
async function packWorld(files) {
  const parts = [Uint8Array.of(SHARE_VERSION)];
  for (const name of WORLD_FILES) {
    const bytes = files[name] ?? new Uint8Array(0);
    const length = new Uint8Array(4);
    new DataView(length.buffer).setUint32(0, bytes.length);
    parts.push(length, bytes);
  }
  const packed = await pipeBytes(concatBytes(parts), new CompressionStream('deflate-raw'), Infinity);
  const fragment = SHARE_PREFIX + toBase64Url(packed);
  if (fragment.length > SHARE_LARGEST_LINK) {
    throw new ShareError(
      `This world is too large to share as a link: it takes ${Math.ceil(fragment.length / 1024)} KB ` +
        `compressed, and a link takes up to ${SHARE_LARGEST_LINK / 1024} KB. Share its four files instead ` +
        '(Download all).',
    );
  }
  return fragment;
}

// The files (a Map name -> bytes) of a fragment made by packWorld; null when
// the fragment shares no world; a ShareError when it is damaged.
async function unpackWorld(fragment) {
  if (!fragment.startsWith(SHARE_PREFIX)) return null;
  const damaged = (why) => new ShareError(`The link's world cannot be read: ${why}`);
  const packed = fromBase64Url(fragment.slice(SHARE_PREFIX.length));
  if (!packed) throw damaged('the link was cut or changed (it holds characters that no shared world has).');
  let bytes;
  try {
    bytes = await pipeBytes(packed, new DecompressionStream('deflate-raw'), SHARE_LARGEST_WORLD);
  } catch (error) {
    if (error instanceof ShareError) throw damaged(error.message);
    throw damaged('the link was cut or changed (its data does not unpack).');
  }
  if (bytes[0] !== SHARE_VERSION) throw damaged('it was made by a newer version of the studio.');
  const files = new Map();
  let at = 1;
  for (const name of WORLD_FILES) {
    if (at + 4 > bytes.length) throw damaged('the link was cut short.');
    const length = new DataView(bytes.buffer, bytes.byteOffset + at, 4).getUint32(0);
    at += 4;
    if (at + length > bytes.length) throw damaged('the link was cut short.');
    files.set(name, bytes.slice(at, at + length));
    at += length;
  }
  if (at !== bytes.length) throw damaged('the link holds more than a world.');
  return files;
}

// The title of the first room of a rooms file: the line after its first cell.
function firstTitle(rooms) {
  const lines = new TextDecoder().decode(rooms).split(/\r?\n/);
  const cell = lines.findIndex((line) => line.trim() !== '');
  return cell >= 0 && cell + 1 < lines.length ? lines[cell + 1].trim() : '';
}

// `bytes` through a compression stream, at most `largest` bytes out.
async function pipeBytes(bytes, transform, largest) {
  const writer = transform.writable.getWriter();
  writer.write(bytes).catch(() => {});
  writer.close().catch(() => {});
  const parts = [];
  let size = 0;
  const reader = transform.readable.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > largest) {
      reader.cancel().catch(() => {});
      throw new ShareError(`it unpacks to more than ${largest / (1024 * 1024)} MB, more than any world.`);
    }
    parts.push(value);
  }
  return concatBytes(parts);
}

function toBase64Url(bytes) {
  return btoa(latin1(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) return null;
  try {
    return fromLatin1(atob(text.replace(/-/g, '+').replace(/_/g, '/')));
  } catch {
    return null;
  }
}
