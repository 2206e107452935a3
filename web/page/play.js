'use strict';

// Games played one at a time on a Screen, typed into from a LineEditor, on
// the game's page and in the studio's game pane. Each game is a fresh one
// (runGame), its keyboard fed by the line editor, what it writes kept byte for
// byte and shown. Starting a game leaves the one before: nothing that one
// does reaches the screen or its hooks any more.
class Games {
  // The game being played: its keyboard and turns, what it wrote to each
  // stream (out, err: a ByteLog each), its exit status and where it stands
  // (state: 'loading' until it first waits, 'waiting' for the player, then
  // 'over'), with the fields it was started with.
  current = null;
  #screen;
  #editor;

  constructor(screen, editor) {
    this.#screen = screen;
    this.#editor = editor;
  }

  // Starts a game of `world` (null: the shipped world; else a Map from file
  // name to bytes) and makes it the current one. Its hooks are called only
  // while it is: `begin(game, read)` once its world is in place (runGame's
  // begin), `waiting(game)` when it waits for the player, `shown(game)` after
  // what it wrote or read reaches the screen, `over(game, status)` once it
  // has ended (status null: it stopped on an error, which the screen shows),
  // `lost(game, why, command)` when it can no longer be won (runGame's lost),
  // in its place among what it wrote. `load()`, when given, is awaited first
  // (the game's code, say).
  play(world, { fields = {}, load = null, begin = () => {}, waiting = () => {}, shown = () => {}, over = () => {}, lost = () => {} } = {}) {
    const game = {
      keyboard: new Keyboard(),
      turns: new Turns(),
      out: new ByteLog(),
      err: new ByteLog(),
      status: null,
      state: 'loading',
      ...fields,
    };
    this.current = game;
    this.#editor.attach(game.keyboard);
    game.keyboard.onWait = () => {
      game.state = 'waiting';
      if (this.current === game) waiting(game);
    };
    const output = (kind, bytes) => {
      if (this.current !== game) return;
      this.#screen.writeBytes(kind, bytes);
      // The streams are kept as bytes alone: the paragraphs in them are on
      // the screen, and an evening's game would hold them twice.
      delete bytes.paragraphs;
      if (kind !== 'typed') game[kind].push(bytes);
      shown(game);
    };
    const started = (read) => {
      if (this.current === game) begin(game, read);
    };
    const gameLost = (why, command) => {
      if (this.current === game) lost(game, why, command);
    };
    this.#run(game, { world, load, output, begin: started, over, lost: gameLost });
    return game;
  }

  async #run(game, { world, load, output, begin, over, lost }) {
    let status = null;
    try {
      if (load) await load();
      status = await runGame({ world, keyboard: game.keyboard, turns: game.turns, output, begin, lost });
    } catch (error) {
      if (this.current !== game) return;
      this.#screen.write('err', `\nThe game stopped: ${error}\n`);
    }
    if (this.current !== game) return;
    game.status = status;
    game.state = 'over';
    over(game, status);
  }
}

// The bytes of one stream as they come, in a buffer that grows to CHUNK
// bytes. An evening's game writes megabytes, mostly the same rooms again and
// again: each full CHUNK is kept compressed (deflate), where the browser can.
class ByteLog {
  static CHUNK = 1 << 18;
  #packed = []; // the full chunks, each a promise of its bytes compressed
  #chunk = new Uint8Array(4096);
  #length = 0; // of #chunk

  push(bytes) {
    for (let from = 0; from < bytes.length; ) {
      if (this.#length === this.#chunk.length) this.#grow();
      const part = bytes.subarray(from, from + this.#chunk.length - this.#length);
      this.#chunk.set(part, this.#length);
      this.#length += part.length;
      from += part.length;
    }
  }

  // All the bytes, in one piece (a promise of it).
  async bytes() {
    const last = this.#chunk.slice(0, this.#length);
    const unpack = async (packed) => (packing ? piped(await packed, new DecompressionStream('deflate')) : packed);
    const full = await Promise.all(this.#packed.map(unpack));
    return concatBytes([...full, last]);
  }

  #grow() {
    if (this.#chunk.length < ByteLog.CHUNK) {
      const grown = new Uint8Array(2 * this.#chunk.length);
      grown.set(this.#chunk);
      this.#chunk = grown;
      return;
    }
    this.#packed.push(packing ? piped(this.#chunk, new CompressionStream('deflate')) : this.#chunk);
    this.#chunk = new Uint8Array(ByteLog.CHUNK);
    this.#length = 0;
  }
}

// Whether the browser compresses (CompressionStream): an older one keeps a
// stream's bytes as they are.
const packing = typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';

// `bytes` through the transform `stream`, as bytes (a promise of them).
async function piped(bytes, stream) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}
