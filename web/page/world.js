'use strict';

// Which world the page plays: the shipped one, or one of the player's own
// files (chosen, dropped, or shared in a link), named in the note under the
// controls; or, in a page published from the studio, that page's own world
// and no other.
class PlayedWorld {
  files = null; // null: the shipped world; else a Map from file name to bytes
  key = 'shipped'; // its name in the browser's storage: 'shipped' or its files' hash
  shippedHash = null; // the shipped world's files' hash, once a game has read them
  fixed = false; // a published page's: the world cannot be changed
  #note;

  constructor(note) {
    this.#note = note;
  }

  // The hash of the world's files, which a game that has begun reads with
  // `read(name)` (bytes, or null when missing).
  hashOf(read) {
    if (this.files) return this.key;
    return (this.shippedHash ??= worldHash(read));
  }

  // The player's own files (`chosen`: a Map from file name to bytes), and
  // the names of the files left out; `key`, their hash when it is known.
  useOwn(chosen, unused = [], key = worldHash((name) => chosen.get(name) ?? null)) {
    this.files = chosen;
    this.key = key;
    const missing = WORLD_FILES.filter((name) => !chosen.has(name));
    let note = 'Your world: ' + (chosen.size ? [...chosen.keys()].join(', ') : 'no world files');
    if (missing.length) note += `. Missing: ${missing.join(', ')}`;
    if (unused.length) note += `. Not used (not a world file name): ${unused.join(', ')}`;
    this.#note.textContent = note + '.';
    document.body.classList.add('own-world');
  }

  useShipped() {
    this.files = null;
    this.key = 'shipped';
    this.#note.textContent = '';
    document.body.classList.remove('own-world');
  }

  // The world of a published page (publishedWorld()), the page named after
  // it, and the controls that would play another world taken away.
  usePublished({ title, author, files }) {
    this.files = files;
    this.key = worldHash((name) => files.get(name) ?? null);
    this.fixed = true;
    document.title = title;
    document.querySelector('h1').textContent = title;
    this.#note.textContent = author ? `A world by ${author}.` : '';
    // Hint's toolkit is left out of the published page, to keep it small.
    const $ = (id) => document.getElementById(id);
    const others = [$('world-files').closest('label'), $('shipped'), $('hint'), $('own-world-help')];
    for (const control of others) control.style.display = 'none';
  }

  // A world shared in a link (`files`, from unpackWorld): which world it is
  // and the way to the studio, to see how it is made.
  noteShared(files) {
    const studio = document.createElement('a');
    studio.href = 'studio.html' + location.hash;
    studio.textContent = 'open it in the studio';
    const title = firstTitle(files.get(WORLD_FILES[0]));
    this.#note.replaceChildren(`A shared world${title ? `, starting in ${title}` : ''}: `, studio, ' to see how it is made.');
  }
}

// The world a page published from the studio holds (PUBLISHED_WORLD, put in
// by the studio's Publish: its title, author and four files as text), with
// its files as a Map from name to bytes; null on the game's own page.
function publishedWorld() {
  const published = typeof PUBLISHED_WORLD === 'undefined' ? null : PUBLISHED_WORLD;
  if (!published) return null;
  const encoder = new TextEncoder();
  const files = new Map();
  for (const name of WORLD_FILES) {
    if (typeof published.files[name] === 'string') files.set(name, encoder.encode(published.files[name]));
  }
  return { title: published.title || 'A Duskmire world', author: published.author || '', files };
}

// The world's files among `files` (File objects) as a Map from name to
// bytes, and the names of the others, left out; null after `say(why)` when a
// world file is far too large or cannot be read. Only files with the world's
// names are taken: a missing one is reported by the game, as it would be in a
// folder without it.
async function readOwnWorld(files, say) {
  const large = files.filter((file) => WORLD_FILES.includes(file.name) && file.size > LARGEST_FILE);
  if (large.length > 0) {
    const [file] = large;
    say(
      `${file.name} is ${megabytes(file.size)}: far larger than any world's file ` +
        `(the page takes up to ${megabytes(LARGEST_FILE)}), so it is not played. Is it the right file?`,
    );
    return null;
  }
  say('');
  const chosen = new Map();
  const unused = [];
  for (const file of files) {
    if (WORLD_FILES.includes(file.name)) {
      try {
        chosen.set(file.name, new Uint8Array(await file.arrayBuffer()));
      } catch (error) {
        say(`${file.name} cannot be read (${error.message}), so the world is not played.`);
        return null;
      }
    } else {
      unused.push(file.name);
    }
  }
  return { chosen, unused };
}
