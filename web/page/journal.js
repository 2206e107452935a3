'use strict';

// A kept game: the bytes the game read, turn by turn, in the journal format of
// docs/journal.md, which the console game shares. The page has no code of its
// own for the format: the game's module reads and writes journals and hashes
// worlds with the console game's own code (game/dusk_page.cpp), and the game
// tells the page where each turn ends. The page's game draws glibc's random
// numbers, as the Linux game does, so their journals go from one to the other;
// a game kept with the page's old numbers ("emscripten") plays on with them.

// An instance of the game's module (duskmire.js) whose code the functions
// below call: that of the latest game, as any one will do.
let gameCode = null;
let gameCodeComing = null;

// The format's version that the game reads and writes, the names of the
// random numbers it can draw, and the name of those a new game draws: the
// game's own, known once its code is.
let JOURNAL_VERSION = null;
let JOURNAL_RANDOMS = null;
let JOURNAL_RANDOM = null;

// The game's code for the functions below; runGame hands over each new game's.
function useGameCode(module) {
  gameCode = module;
  JOURNAL_VERSION = module._dusk_page_journal_version();
  JOURNAL_RANDOMS = cString(module, module._dusk_page_random_sources()).split('\n').filter((name) => name !== '');
  JOURNAL_RANDOM = JOURNAL_RANDOMS[0];
}

// Has the latest game, before it starts, draw the random numbers named
// `random` (one of JOURNAL_RANDOMS).
function useRandom(random) {
  withBytes(new TextEncoder().encode(random + '\0'), (at) => gameCode._dusk_page_use_random(at));
}

// Resolves once the functions below can be called: at once after the page's
// first game has started, else once an instance of the game's module of
// their own is up.
function journalReady() {
  if (gameCode) return Promise.resolve();
  gameCodeComing ??= createDuskmire({
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  }).then((module) => gameCode ?? useGameCode(module));
  return gameCodeComing;
}

// The world's files as the journal hashes them (16 hex digits). `read(name)`
// gives a file's bytes or null when it is missing; the game asks for the
// files it hashes.
function worldHash(read) {
  const fs = gameCode.FS;
  const folder = '/world-to-hash';
  fs.mkdir(folder);
  try {
    for (const name of WORLD_FILES) {
      const bytes = read(name);
      if (bytes) fs.writeFile(`${folder}/${name}`, bytes);
    }
    return withBytes(new TextEncoder().encode(folder + '\0'), (at) => cString(gameCode, gameCode._dusk_page_world_hash(at)));
  } finally {
    for (const name of fs.readdir(folder)) if (name !== '.' && name !== '..') fs.unlink(`${folder}/${name}`);
    fs.rmdir(folder);
  }
}

// Splits what a game reads into turns as it plays: the game tells where each
// turn ends (DuskKeeper::turnEnded), and how the game ended. An evening's
// game ends tens of thousands of turns: their bytes are kept one after
// another in one buffer that grows, with where each ends, not as a small
// array each.
class Turns {
  #ended = new Uint8Array(1024); // the bytes of the turns the game has ended
  #endedLength = 0;
  #ends = []; // where each of those turns ends in #ended
  #bytes = []; // read since, in the turn being played

  // How the game ended: 'won', 'dead', 'quit', or null while it is not over
  // (or when it stopped otherwise).
  ending = null;

  // A byte the game reads, or null for the end of input.
  read(byte) {
    if (byte !== null) this.#bytes.push(byte);
  }

  // The game has ended a turn, which read `bytes`.
  ended(bytes) {
    const length = this.#endedLength + bytes.length;
    this.#ended = withRoom(this.#ended, this.#endedLength, length);
    this.#ended.set(bytes, this.#endedLength);
    this.#endedLength = length;
    this.#ends.push(length);
    this.#bytes = [];
  }

  // The game has ended: a turn it did not end was one in which it met the end
  // of input, which is not kept, as the console leaves it out: replayed
  // without that end, its bytes would read otherwise (a word cut short by
  // Ctrl-D would run on into the next one typed).
  finish() {
    this.#bytes = [];
  }

  // How many bytes the game has read.
  get length() {
    return this.#endedLength + this.#bytes.length;
  }

  // How many turns the game has ended.
  get count() {
    return this.#ends.length;
  }

  // The turns the game has ended from the one numbered `from` (from 0),
  // without the one being played: each its bytes, which stay as they are.
  finished(from = 0) {
    const turns = [];
    for (let turn = from; turn < this.#ends.length; turn += 1) {
      turns.push(this.#ended.subarray(turn === 0 ? 0 : this.#ends[turn - 1], this.#ends[turn]));
    }
    return turns;
  }

  // The turns played from the one numbered `from`, the unfinished one last.
  list(from = 0) {
    const turns = this.finished(from);
    if (this.#bytes.length) turns.push(Uint8Array.from(this.#bytes));
    return turns;
  }
}

// The journal of `turns` played on the world whose hash is `world` by a game
// that drew the random numbers `random`, as bytes.
function formatJournal(world, turns, random = JOURNAL_RANDOM) {
  const lengths = new Uint32Array(turns.map((turn) => turn.length));
  return withBytes(new TextEncoder().encode(random + '\0'), (randomAt) =>
    withBytes(new TextEncoder().encode(world + '\0'), (worldAt) =>
      withBytes(concatBytes(turns), (bytesAt) =>
        withBytes(new Uint8Array(lengths.buffer), (lengthsAt) => {
          const at = gameCode._dusk_page_write_journal(randomAt, worldAt, bytesAt, lengthsAt, turns.length);
          return gameCode.HEAPU8.slice(at, at + gameCode._dusk_page_size());
        }),
      ),
    ),
  );
}

class JournalError extends Error {}

// Reads a journal: { version, random, world, turns, cut }, where `cut` tells
// that its last turn was cut short and left out. Throws a JournalError that
// says where a damaged one goes wrong.
function readJournal(bytes) {
  return withBytes(bytes, (at) => {
    const table = gameCode._dusk_page_read_journal(at, bytes.length) >> 2;
    const numbers = (count, from = 0) => [...gameCode.HEAPU32.subarray(table + from, table + from + count)];
    const [status, version, fault, offset, line] = numbers(5);
    const slice = ([start, size]) => gameCode.HEAPU8.slice(start, start + size);
    const text = (from) => latin1(slice(numbers(2, from)));
    const turns = [];
    for (let i = 0, count = numbers(1, 9)[0]; i < count; i += 1) turns.push(slice(numbers(2, 10 + 2 * i)));
    switch (journalStatuses[status]) {
      case 'newer':
        return { version, random: null, world: null, turns: [], cut: false };
      case 'damaged':
        throw new JournalError(`damaged at byte ${offset}: ${journalFault(journalFaults[fault], line, turns.length + 1)}`);
      default:
        return { version: JOURNAL_VERSION, random: text(5), world: text(7), turns, cut: journalStatuses[status] === 'cut' };
    }
  });
}

// journal::ReadResult's Status and Fault, in their order.
const journalStatuses = ['whole', 'cut', 'newer', 'damaged'];
const journalFaults = ['none', 'no line end', 'not as expected', 'empty turn', 'not ended'];

// What is wrong with a damaged journal, in the page's words: at the `line`-th
// line (the header's three first), or in turn `turn`.
function journalFault(fault, line, turn) {
  const header = ['the first line ("duskmire-journal 1")', 'the line "random NAME"', 'the line "world HASH"'][line - 1];
  if (fault === 'empty turn') return `turn ${turn} holds no bytes`;
  if (fault === 'not ended') return `turn ${turn} is not followed by a line end`;
  if (fault === 'no line end') return `${header ?? `the line of turn ${turn}`} has no line end`;
  return header ? `${header} is not as expected` : `"turn LENGTH" expected for turn ${turn}`;
}

// Calls `use` with the address of a copy of `bytes` in the game's memory,
// freed after.
function withBytes(bytes, use) {
  const at = gameCode._malloc(Math.max(bytes.length, 1));
  try {
    gameCode.HEAPU8.set(bytes, at);
    return use(at);
  } finally {
    gameCode._free(at);
  }
}

// The text that ends at the first NUL from `at` in `module`'s memory.
function cString(module, at) {
  const end = module.HEAPU8.indexOf(0, at);
  return latin1(module.HEAPU8.subarray(at, end));
}

// The pieces of bytes in `parts` (a list) as one.
function concatBytes(pieces) {
  const parts = [...pieces];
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

// `array` (a typed array, its first `used` elements in use) with room for
// `length`: itself when it has it, else a copy twice as large (or as large as
// asked), so that appending stays cheap however much is appended.
function withRoom(array, used, length) {
  if (length <= array.length) return array;
  const grown = new array.constructor(Math.max(length, 2 * array.length));
  grown.set(array.subarray(0, used));
  return grown;
}
