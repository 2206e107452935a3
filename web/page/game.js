'use strict';

// One game: a fresh instance of the WebAssembly game (duskmire.js), so that
// each game starts with a new world in memory, as a new process would.
//
// `world` is null for the shipped world, which the game finds in its
// starting folder; otherwise a Map from file name to bytes, written to a
// folder of their own where the game starts instead. `output(stream, bytes)`
// gets what the game writes ('out' or 'err'). Resolves to the exit status.
async function runGame({ world, keyboard, output }) {
  const pending = [];
  let flushQueued = false;
  // The game writes a byte at a time; the page takes them in one piece once
  // the game pauses (to wait for input, or at its end).
  const collect = (stream) => (byte) => {
    if (byte === null) return;
    const last = pending[pending.length - 1];
    if (last && last.stream === stream) last.bytes.push(byte);
    else pending.push({ stream, bytes: [byte] });
    if (!flushQueued) {
      flushQueued = true;
      queueMicrotask(flush);
    }
  };
  const flush = () => {
    flushQueued = false;
    for (const { stream, bytes } of pending.splice(0)) output(stream, Uint8Array.from(bytes));
  };

  const game = await createDuskmire({
    duskInput: keyboard,
    preRun: [
      (module) => {
        // Bytes as they are, unbuffered: the game buffers and flushes itself.
        module.FS.init(() => null, collect('out'), collect('err'));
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
  try {
    return await game.ccall('main', 'number', [], [], { async: true });
  } finally {
    flush();
  }
}
