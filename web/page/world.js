'use strict';

// Which world the page plays: the shipped one, or one of the player's own
// files (chosen, dropped, or shared in a link), named in the note under the
// controls.
class PlayedWorld {
  files = null; // null: the shipped world; else a Map from file name to bytes
  key = 'shipped'; // its name in the browser's storage: 'shipped' or its files' hash
  shippedHash = null; // the shipped world's files' hash, once a game has read them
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
