'use strict';

// What the page keeps in the browser's storage (storage.js): the game of each
// world as it is played, in the journal format; the files of the last few
// worlds of the player's own; which world was played last, to open the page
// on it. And whether a journal, kept or loaded, can go on here.

// Worlds of one's own kept with their files and games; the oldest goes first.
const OWN_WORLDS_KEPT = 8;

// The browser's storage holds about 5 MB for a page.
const LARGEST_KEPT = 4 * 1024 * 1024;

const gameKey = (key) => `duskmire-game:${key}`;
const filesKey = (key) => `duskmire-files:${key}`;

// Keeps `journal` (bytes) as the game of the world named `key` in the storage
// ('shipped', or the files' hash); false when the storage refuses it.
function keepGame(key, journal) {
  return store(gameKey(key), latin1(journal));
}

// Keeps the files of the world of one's own named `key` (`chosen`: a Map from
// file name to bytes), forgetting the oldest beyond OWN_WORLDS_KEPT, as the
// world played last; false when they are too large to keep.
function keepWorld(key, chosen) {
  // The browser keeps a few megabytes for a page: larger files are not
  // even turned into text for it (that alone took seconds).
  const size = [...chosen.values()].reduce((sum, bytes) => sum + bytes.length, 0);
  if (size > LARGEST_KEPT) return false;
  const files = Object.fromEntries([...chosen].map(([name, bytes]) => [name, latin1(bytes)]));
  let kept = [];
  try {
    kept = JSON.parse(stored('duskmire-own-worlds') ?? '[]').filter((old) => old !== key);
  } catch {
    // a list that is not one starts again
  }
  kept.push(key);
  for (const old of kept.splice(0, Math.max(0, kept.length - OWN_WORLDS_KEPT))) {
    forget(filesKey(old));
    forget(gameKey(old));
  }
  store('duskmire-own-worlds', JSON.stringify(kept));
  store(filesKey(key), JSON.stringify(files));
  keepLastWorld(key);
  return true;
}

function keepLastWorld(key) {
  store('duskmire-world', key);
}

// The world played last when it is one of one's own, kept whole: its key (the
// hash of its files) and its files (a Map from file name to bytes); else
// null: the shipped world.
function lastOwnWorld() {
  const key = stored('duskmire-world');
  if (!key || key === 'shipped') return null;
  try {
    const files = Object.entries(JSON.parse(stored(filesKey(key))));
    const chosen = new Map(files.map(([name, text]) => [name, fromLatin1(text)]));
    if (files.some(([name]) => !WORLD_FILES.includes(name)) || [...chosen.values()].includes(null)) return null;
    return { key, chosen };
  } catch {
    // files that are gone or broken: the shipped world
    return null;
  }
}

// The turns of the game kept for `game`'s world (game.key) when they can be
// replayed on its files (game.hash), the random numbers it drew then set as
// game.random; else no turns and a word on why, by `say`. A game cut short
// in its last command is kept again without it.
function keptTurns(game, shippedHash, say) {
  const text = stored(gameKey(game.key));
  if (text === null) return [];
  const refuse = (why) => say(`Your kept game cannot go on: ${why} A new game has started.`);
  const bytes = fromLatin1(text);
  const journal = bytes ? playableJournal(bytes, game.hash, shippedHash, refuse) : refuse('it is damaged (it holds characters that are not bytes).');
  if (!journal) return [];
  game.random = journal.random;
  if (journal.cut) {
    say('Your kept game was cut short in its last command: it goes on from the command before.');
    keepGame(game.key, formatJournal(game.hash, journal.turns, journal.random));
  }
  return journal.turns;
}

// The journal in `bytes` when it is a game the page can play on the world
// whose files have the hash `hash`; else null, after `refuse(why)`. A game of
// the shipped world (`shippedHash`, once known) is named as one.
function playableJournal(bytes, hash, shippedHash, refuse) {
  let journal;
  try {
    journal = readJournal(bytes);
  } catch (error) {
    if (!(error instanceof JournalError)) throw error;
    refuse(`it is ${error.message}.`);
    return null;
  }
  if (journal.version > JOURNAL_VERSION) {
    refuse(`it was saved by a newer version of the game (format ${journal.version}).`);
  } else if (!JOURNAL_RANDOMS.includes(journal.random)) {
    const builds = { msvcrt: 'the game for Windows' };
    const by = builds[journal.random] ?? `a game that draws the random numbers called "${journal.random}"`;
    refuse(`it was played by ${by}, whose random numbers differ from the page's, so it would not play the same here.`);
  } else if (journal.world !== hash) {
    const where = journal.world === shippedHash ? ' (it is a game of Duskmire itself: go back to Duskmire first)' : '';
    refuse(`it was played on another world, or on other versions of this world's files${where}.`);
  } else {
    return journal;
  }
  return null;
}
