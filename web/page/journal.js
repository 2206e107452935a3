'use strict';

// A kept game: the bytes the game read, turn by turn, written and read in the
// journal format of docs/journal.md, which the console game shares. The page's
// game draws the random numbers of the WebAssembly C runtime, so its journals
// replay only here.
const JOURNAL_VERSION = 1;
const JOURNAL_RANDOM = 'emscripten';
const PROMPT = '\n\n||Enter command >> ';

// The world's files in the order the journal hashes them.
const JOURNAL_WORLD_FILES = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];

// The world's files as 16 hex digits of FNV-1a 64: each file's name, then "-"
// when it is missing or its size and bytes. `read(name)` gives the bytes or
// null. The 64-bit hash is kept in four 16-bit parts: a world of several
// megabytes hashes in a blink, where BigInt arithmetic took seconds.
function worldHash(read) {
  // The offset basis cbf29ce484222325, low part first.
  let h0 = 0x2325;
  let h1 = 0x8422;
  let h2 = 0x9ce4;
  let h3 = 0xcbf2;
  // Times the prime 100000001b3: 0x1b3 times each part, and 2^40 times the
  // two low parts (2^32 by place, 2^8 by shift); carries go up.
  const add = (bytes) => {
    for (let i = 0; i < bytes.length; i += 1) {
      h0 ^= bytes[i];
      const t0 = h0 * 0x1b3;
      const t1 = h1 * 0x1b3 + (t0 >>> 16);
      const t2 = h2 * 0x1b3 + (h0 << 8) + (t1 >>> 16);
      const t3 = h3 * 0x1b3 + (h1 << 8) + (t2 >>> 16);
      h0 = t0 & 0xffff;
      h1 = t1 & 0xffff;
      h2 = t2 & 0xffff;
      h3 = t3 & 0xffff;
    }
  };
  const encoder = new TextEncoder();
  for (const name of JOURNAL_WORLD_FILES) {
    const bytes = read(name);
    add(encoder.encode(`${name}\n${bytes ? bytes.length : '-'}\n`));
    if (bytes) add(bytes);
  }
  return [h3, h2, h1, h0].map((part) => part.toString(16).padStart(4, '0')).join('');
}

// Splits what a game reads into turns as it plays: a turn ends when the game
// has printed the command prompt since it last read. The game reads a byte at
// a time and flushes its output before every read (web/input_library.js), so
// the prompt is seen before the byte that follows it is read.
class Turns {
  #bytes = [];
  #ends = []; // where each finished turn ends in #bytes
  #matched = 0; // how much of the prompt the output ends with
  #prompted = false; // a prompt since the last read
  #endMet = false; // the game has read the end of input

  static #prompt = new TextEncoder().encode(PROMPT);
  // For each length matched, how much still matches after a mismatch
  // ('\n\n\n' still ends with '\n\n').
  static #fallback = (() => {
    const p = Turns.#prompt;
    const back = [0];
    for (let i = 1, k = 0; i < p.length; i += 1) {
      while (k > 0 && p[i] !== p[k]) k = back[k - 1];
      if (p[i] === p[k]) k += 1;
      back.push(k);
    }
    return back;
  })();

  // A byte the game wrote to standard output.
  wrote(byte) {
    const p = Turns.#prompt;
    let k = this.#matched;
    while (k > 0 && byte !== p[k]) k = Turns.#fallback[k - 1];
    if (byte === p[k]) k += 1;
    if (k === p.length) {
      this.#prompted = true;
      k = Turns.#fallback[k - 1];
    }
    this.#matched = k;
  }

  // A byte the game reads, or null for the end of input.
  read(byte) {
    if (this.#prompted) this.#end();
    if (byte === null) this.#endMet = true;
    else this.#bytes.push(byte);
  }

  // The game has ended: so has its last turn. A turn in which the game met
  // the end of input is left out, as the console leaves it out: replayed
  // without that end, its bytes would read otherwise (a word cut short by
  // Ctrl-D would run on into the next one typed).
  finish() {
    if (this.#endMet) this.#bytes.length = this.#ends.length ? this.#ends[this.#ends.length - 1] : 0;
    else this.#end();
  }

  #end() {
    this.#prompted = false;
    const last = this.#ends.length ? this.#ends[this.#ends.length - 1] : 0;
    if (this.#bytes.length > last) this.#ends.push(this.#bytes.length);
  }

  // How many bytes the game has read.
  get length() {
    return this.#bytes.length;
  }

  // The turns played, the unfinished one last.
  list() {
    const turns = [];
    let start = 0;
    for (const end of [...this.#ends, this.#bytes.length]) {
      if (end > start) turns.push(Uint8Array.from(this.#bytes.slice(start, end)));
      start = end;
    }
    return turns;
  }
}

function formatJournal(world, turns) {
  const encoder = new TextEncoder();
  const parts = [encoder.encode(`duskmire-journal ${JOURNAL_VERSION}\nrandom ${JOURNAL_RANDOM}\nworld ${world}\n`)];
  for (const turn of turns) parts.push(encoder.encode(`turn ${turn.length}\n`), turn, encoder.encode('\n'));
  return concatBytes(parts);
}

class JournalError extends Error {}

// Reads a journal: { version, random, world, turns, cut }, where `cut` tells
// that its last turn was cut short and left out. Throws a JournalError that
// says where a damaged one goes wrong.
function readJournal(bytes) {
  let at = 0;
  const line = (what) => {
    const end = bytes.indexOf(0x0a, at);
    if (end < 0) throw new JournalError(`damaged at byte ${at}: ${what} has no line end`);
    const text = latin1(bytes.subarray(at, end));
    const start = at;
    at = end + 1;
    return { text, start };
  };
  const header = (what, pattern) => {
    const { text, start } = line(what);
    const match = pattern.exec(text);
    if (!match) throw new JournalError(`damaged at byte ${start}: ${what} is not as expected`);
    return match[1];
  };

  const version = Number(header('the first line ("duskmire-journal 1")', /^duskmire-journal ([1-9][0-9]*)$/));
  // A newer format may go on otherwise: it is read no further.
  if (version > JOURNAL_VERSION) return { version, random: null, world: null, turns: [], cut: false };
  const random = header('the line "random NAME"', /^random ([^ ]+)$/);
  const world = header('the line "world HASH"', /^world ([0-9a-f]{16})$/);

  const turns = [];
  while (at < bytes.length) {
    // A journal cut inside a turn's own line ("t", "turn ", "turn 1") lost
    // only that turn, as one cut inside its bytes does.
    if (bytes.indexOf(0x0a, at) < 0 && /^(t|tu|tur|turn|turn [0-9]*)$/.test(latin1(bytes.subarray(at)))) {
      return { version, random, world, turns, cut: true };
    }
    const { text, start } = line(`the line of turn ${turns.length + 1}`);
    const match = /^turn ([0-9]+)$/.exec(text);
    if (!match) throw new JournalError(`damaged at byte ${start}: "turn LENGTH" expected for turn ${turns.length + 1}`);
    // Every kept command read at least one byte.
    if (Number(match[1]) === 0) throw new JournalError(`damaged at byte ${start}: turn ${turns.length + 1} holds no bytes`);
    const end = at + Number(match[1]);
    if (end + 1 > bytes.length) return { version, random, world, turns, cut: true };
    if (bytes[end] !== 0x0a) {
      throw new JournalError(`damaged at byte ${end}: turn ${turns.length + 1} is not followed by a line end`);
    }
    turns.push(bytes.slice(at, end));
    at = end + 1;
  }
  return { version, random, world, turns, cut: false };
}

function concatBytes(parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

// Bytes as a string of the characters 0 to 255, and back: how the browser's
// storage, which keeps strings, holds bytes.
function latin1(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return text;
}

function fromLatin1(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code > 255) return null;
    bytes[i] = code;
  }
  return bytes;
}
