'use strict';

// One game: a fresh instance of the WebAssembly game (duskmire.js), so that
// each game starts with a new world in memory, as a new process would.
//
// `world` is null for the shipped world, which the game finds in its
// starting folder; otherwise a Map from file name to bytes, written to a
// folder of their own where the game starts instead. `output(kind, bytes)`
// gets what the game writes ('out' or 'err') and the typed bytes as the game
// starts reading them ('typed'), in the order they came. `turns` (a Turns)
// learns what the game writes and reads. `begin(read)` is called once the
// world is in place and before the game starts, with a function that reads a
// world file as the game will (null when missing). Resolves to the exit
// status.
async function runGame({ world, keyboard, turns, output, begin }) {
  const pending = [];
  let flushQueued = false;
  // The game writes a byte at a time; the page takes them in one piece once
  // the game pauses (to wait for input, or at its end).
  const collect = (kind, byte) => {
    const last = pending[pending.length - 1];
    if (last && last.kind === kind) last.bytes.push(byte);
    else pending.push({ kind, bytes: [byte] });
    if (!flushQueued) {
      flushQueued = true;
      queueMicrotask(flush);
    }
  };
  const flush = () => {
    flushQueued = false;
    for (const { kind, bytes } of pending.splice(0)) output(kind, Uint8Array.from(bytes));
  };
  keyboard.onRead = (byte) => turns.read(byte);
  keyboard.onEcho = (bytes) => {
    for (const byte of bytes) collect('typed', byte);
  };

  const game = await createDuskmire({
    duskInput: keyboard,
    preRun: [
      (module) => {
        // Bytes as they are, unbuffered: the game buffers and flushes itself.
        module.FS.init(
          () => null,
          (byte) => {
            if (byte === null) return;
            turns.wrote(byte);
            collect('out', byte);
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
    flush();
  }
}
