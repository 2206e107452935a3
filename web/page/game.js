'use strict';

// One game: a fresh instance of the WebAssembly game (duskmire.js), so that
// each game starts with a new world in memory, as a new process would.
//
// `world` is null for the shipped world, which the game finds in its
// starting folder; otherwise a Map from file name to bytes, written to a
// folder of their own where the game starts instead. `output(kind, bytes)`
// gets what the game writes ('out' or 'err') and the typed bytes as the game
// starts reading them ('typed'), in the order they came; a piece of standard
// output carries, as `bytes.paragraphs`, the paragraphs in it whose line ends
// a terminal would join (Screen.writeBytes). `turns` (a Turns) learns what the
// game reads, where the game ends each turn and how it ends. `begin(read)` is
// called once the world is in place and before the game starts, with a
// function that reads a world file as the game will (null when missing).
// `lost(why, command)` hears that the game can no longer be won, and why: the
// command numbered `command` (from 1, over the whole kept game) left `why`.
// `environment` holds variables for the game's environment (none for a
// player). Resolves to the exit status.
async function runGame({ world, keyboard, turns, output, begin, lost = () => {}, environment = {} }) {
  const pending = [];
  let flushQueued = false;
  let written = 0; // bytes of standard output so far
  const paragraphs = []; // told by the game, where standard output's bytes count from its start
  let shownParagraphs = 0; // those before this one are on the screen
  // The game writes a byte at a time; the page takes them in one piece once
  // the game pauses (to wait for input, or at its end), which for a replayed
  // game is its whole text: kept as bytes meanwhile, in buffers that grow.
  const collect = (kind, byte) => {
    let last = pending[pending.length - 1];
    if (!last || last.kind !== kind) {
      last = { kind, bytes: new Uint8Array(256), length: 0, start: written };
      pending.push(last);
    }
    if (last.length === last.bytes.length) {
      const grown = new Uint8Array(2 * last.length);
      grown.set(last.bytes);
      last.bytes = grown;
    }
    last.bytes[last.length] = byte;
    last.length += 1;
    if (kind === 'out') written += 1;
    flushSoon();
  };
  const flushSoon = () => {
    if (!flushQueued) {
      flushQueued = true;
      queueMicrotask(flush);
    }
  };
  const flush = () => {
    flushQueued = false;
    for (const { kind, bytes, length, start, why, command } of pending.splice(0)) {
      if (kind === 'lost') {
        lost(why, command);
        continue;
      }
      const piece = bytes.subarray(0, length);
      if (kind === 'out') piece.paragraphs = paragraphsIn(start, start + piece.length);
      output(kind, piece);
    }
  };
  // The paragraphs that start in standard output's bytes from `start` to
  // `end`, counted from `start` and cut at `end`; the game tells of them
  // before the bytes come.
  // They come in their order: a replayed game's many thousands are taken
  // from the front, never searched.
  const paragraphsIn = (start, end) => {
    let last = shownParagraphs;
    while (last < paragraphs.length && paragraphs[last].begin < end) last += 1;
    const inside = paragraphs.slice(shownParagraphs, last);
    shownParagraphs = last;
    // Those shown are let go: all at once when none is left to show (a
    // replayed game's, once on the screen), or in a batch now and then.
    if (shownParagraphs === paragraphs.length) {
      paragraphs.length = 0;
      shownParagraphs = 0;
    } else if (shownParagraphs > 4096 && shownParagraphs * 2 > paragraphs.length) {
      paragraphs.splice(0, shownParagraphs);
      shownParagraphs = 0;
    }
    const at = (offset) => Math.min(offset, end) - start;
    return inside
      .filter((paragraph) => paragraph.begin >= start)
      .map(({ begin, end: last, widest, soft }) => ({
        begin: at(begin),
        end: at(last),
        widest,
        soft: soft.filter(([, after]) => after <= end).map(([first, after]) => [at(first), at(after)]),
      }));
  };
  keyboard.onRead = (byte) => turns.read(byte);
  keyboard.onEcho = (bytes) => {
    for (const byte of bytes) collect('typed', byte);
  };

  // The game tells of a lost game at the end of the turn that lost it,
  // perhaps before all of that turn's text has left its buffers: the page
  // hears of it at the next read, before which the game writes out all it has
  // to say, or at the game's end.
  let lostNews = null;
  const tellLost = () => {
    if (!lostNews) return;
    pending.push({ kind: 'lost', ...lostNews });
    lostNews = null;
    flushSoon();
  };

  const game = await createDuskmire({
    duskInput: {
      read: (give) => {
        tellLost();
        keyboard.read(give);
      },
    },
    onGameLost: (why, command) => {
      lostNews = { why: String(why), command: Number(command) };
    },
    duskGame: {
      paragraph: (paragraph) => paragraphs.push(paragraph),
      turnEnded: (bytes) => turns.ended(bytes),
      ended: (how) => {
        turns.ending = how;
      },
    },
    preRun: [
      (module) => {
        Object.assign(module.ENV, environment);
        // Bytes as they are, unbuffered: the game buffers and flushes itself.
        module.FS.init(
          () => null,
          (byte) => {
            if (byte !== null) collect('out', byte);
          },
          (byte) => {
            if (byte !== null) collect('err', byte);
          },
        );
        if (world) {
          module.FS.mkdir('/world');
          for (const [name, bytes] of world) module.FS.writeFile('/world/' + name, bytes);
          module.FS.chdir('/world');
        }
      },
    ],
    // The runtime's own complaints (never the game's text) go to the console.
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  useGameCode(game);
  begin((name) => {
    try {
      return game.FS.readFile(name);
    } catch {
      return null;
    }
  });
  try {
    return await game.ccall('main', 'number', [], [], { async: true });
  } finally {
    turns.finish();
    tellLost();
    flush();
  }
}
