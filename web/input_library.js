// The page's side of the game, linked into the WebAssembly build as the
// functions that sys/platform_web.cpp declares: the game's standard input, and
// what the game tells the page beside its streams.
//
// `Module.duskInput` is the page's keyboard queue (web/page/keyboard.js):
// read(give) hands `give` one byte, or none at the end of input, at once when
// there is input and else once the player has typed some. `Module.duskGame`
// (web/page/game.js) hears of each paragraph whose line ends the page may
// join, each turn the game has read, and how the game ended; and
// `Module.onGameLost(why, command)`, when the page sets it, of the command
// that left the game unwinnable.
mergeInto(LibraryManager.library, {
  // Always "nothing waiting": the game then flushes its output before every
  // read, and the page gets what the game wrote before the typed line it
  // echoes after it.
  dusk_input_ready: function () {
    return 0;
  },

  // Suspends the game (Asyncify) only when it has to wait: a byte that is
  // already there is handed over at once, so a game replayed from its kept
  // input runs through without pausing.
  dusk_input_read__deps: ['$Asyncify'],
  dusk_input_read: function (buf, size) {
    return Asyncify.handleSleep((wakeUp) => {
      Module['duskInput'].read((bytes) => {
        HEAPU8.set(bytes.subarray(0, size), buf);
        wakeUp(Math.min(bytes.length, size));
      });
    });
  },

  // Offsets count the bytes of standard output from the game's start.
  dusk_page_paragraph: function (begin, end, widest, softEnds, count) {
    const soft = [];
    for (let i = 0; i < count; i += 1) {
      soft.push([HEAPU32[(softEnds >> 2) + 2 * i] >>> 0, HEAPU32[(softEnds >> 2) + 2 * i + 1] >>> 0]);
    }
    Module['duskGame'].paragraph({ begin: begin >>> 0, end: end >>> 0, widest: widest >>> 0, soft });
  },

  dusk_page_turn_ended: function (bytes, size) {
    Module['duskGame'].turnEnded(HEAPU8.slice(bytes, bytes + size));
  },

  dusk_page_game_ended: function (how, size) {
    Module['duskGame'].ended(String.fromCharCode(...HEAPU8.subarray(how, how + size)));
  },

  // Why in the words the screen shows the game's text in (UTF-8); the
  // command counted from 1 over the whole kept game. Heard only when the page
  // set Module.onGameLost.
  dusk_page_game_lost: function (why, size, command) {
    const hear = Module['onGameLost'];
    if (typeof hear !== 'function') return;
    hear(new TextDecoder().decode(HEAPU8.slice(why, why + size)), command >>> 0);
  },
});
