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

// What this tab last kept, or found kept, as each world's game: a tab never
// writes over a game that another tab has kept since.
const lastKept = new Map();

// Keeps `text`, a journal as a character for each byte (latin1), as the
// game of the world named `key` in the storage ('shipped', or the files'
// hash): 'kept'; 'full' when the storage refuses it; 'taken' when another tab
// has kept that world's game since this one last did, which is left as it is.
function keepGame(key, text) {
  const now = stored(gameKey(key));
  if (now !== null && lastKept.has(key) && now !== lastKept.get(key)) return 'taken';
  if (!store(gameKey(key), text)) return 'full';
  lastKept.set(key, text);
  return 'kept';
}

// One world's kept game is played in one tab (or window) of the page at a
// time: the last one that started playing it. A tab that starts playing a
// world says so to the others (`claimGame`), by a BroadcastChannel and by the
// storage, as either may be missing (a page opened from a disk, storage that
// is full); the tab that played it hears `taken(key)`, and stops keeping it.
// Two tabs that start together: the later one plays.
class KeptGameClaims {
  #tab = `${Date.now()}-${Math.random()}`;
  #claims = new Map(); // world key -> { at, tab }: this tab's claims
  #heard = new Set();
  #channel = null;
  taken = () => {};

  constructor() {
    try {
      this.#channel = new BroadcastChannel('duskmire-kept-games');
      this.#channel.onmessage = ({ data }) => this.#hear(data);
    } catch {
      // none in this browser: the storage alone tells
    }
    window.addEventListener('storage', ({ key, newValue }) => {
      if (key !== CLAIM_KEY || !newValue) return;
      try {
        this.#hear(JSON.parse(newValue));
      } catch {
        // not a claim
      }
    });
  }

  // This tab plays the kept game of the world `key` from now on.
  claim(key) {
    const claim = { key, at: Date.now(), tab: this.#tab };
    this.#claims.set(key, claim);
    this.#tell(claim);
  }

  #tell(claim) {
    this.#channel?.postMessage(claim);
    store(CLAIM_KEY, JSON.stringify(claim));
  }

  #hear(claim) {
    const name = `${claim.tab} ${claim.at} ${claim.key}`;
    if (this.#heard.has(name) || claim.tab === this.#tab) return;
    this.#heard.add(name);
    const mine = this.#claims.get(claim.key);
    if (!mine) return;
    if (mine.at > claim.at || (mine.at === claim.at && mine.tab > claim.tab)) {
      // The other tab started before this one: it hears of this one again.
      this.#tell(mine);
      return;
    }
    this.#claims.delete(claim.key);
    lastKept.delete(claim.key);
    this.taken(claim.key);
  }
}

const CLAIM_KEY = 'duskmire-playing';

// The games kept for other worlds than `key`, which the player may remove to
// make room: each { key, name, commands, size } (size: characters kept),
// the largest first.
function otherKeptGames(key) {
  const others = [];
  for (const name of storedKeys()) {
    const world = /^duskmire-game:(.*)$/.exec(name)?.[1];
    if (world === undefined || world === key) continue;
    const journal = stored(name) ?? '';
    const files = stored(filesKey(world));
    let title = '';
    try {
      title = files ? firstTitle(fromLatin1(JSON.parse(files)['rooms1.dat'] ?? '') ?? new Uint8Array()) : '';
    } catch {
      // files that are not what the page kept: no name
    }
    others.push({
      key: world,
      name: world === 'shipped' ? 'Duskmire' : `Your world${title ? ` starting in ${title}` : ''} (${world})`,
      commands: (journal.match(/^turn /gm) ?? []).length,
      size: journal.length + (files?.length ?? 0),
    });
  }
  return others.sort((a, b) => b.size - a.size);
}

// Forgets the world `key`'s game, and its files when it is one of one's own.
function forgetWorld(key) {
  forget(gameKey(key));
  if (key === 'shipped') return;
  forget(filesKey(key));
  try {
    const kept = JSON.parse(stored('duskmire-own-worlds') ?? '[]');
    store('duskmire-own-worlds', JSON.stringify(kept.filter((old) => old !== key)));
  } catch {
    // a list that is not one is left
  }
}

// Keeps the files of the world of one's own named `key` (`chosen`: a Map from
// file name to bytes), forgetting the oldest beyond OWN_WORLDS_KEPT, as the
// world played last: true; else 'large' when they are too large to keep, or
// 'full' when the storage refuses them.
function keepWorld(key, chosen) {
  // The browser keeps a few megabytes for a page: larger files are not
  // even turned into text for it (that alone took seconds).
  const size = [...chosen.values()].reduce((sum, bytes) => sum + bytes.length, 0);
  if (size > LARGEST_KEPT) return 'large';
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
  // The files first: a list or a last world that names files not kept would
  // open the page on no world.
  if (!store(filesKey(key), JSON.stringify(files))) return 'full';
  store('duskmire-own-worlds', JSON.stringify(kept));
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
  lastKept.delete(game.key);
  if (text === null) return [];
  lastKept.set(game.key, text);
  const refuse = (why) => say(`Your kept game cannot go on: ${why} A new game has started.`);
  const bytes = fromLatin1(text);
  const journal = bytes ? playableJournal(bytes, game.hash, shippedHash, refuse) : refuse('it is damaged (it holds characters that are not bytes).');
  if (!journal) return [];
  game.random = journal.random;
  if (journal.cut) {
    say('Your kept game was cut short in its last command: it goes on from the command before.');
    keepGame(game.key, latin1(formatJournal(game.hash, journal.turns, journal.random)));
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
