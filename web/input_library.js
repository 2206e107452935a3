// The game's standard input in the page, linked into the WebAssembly build as
// the two functions that sys/platform_web.cpp declares. `Module.duskInput` is
// the page's keyboard queue (web/page/keyboard.js): read(give) hands `give`
// one byte, or none at the end of input, at once when there is input and else
// once the player has typed some.
mergeInto(LibraryManager.library, {
  // Always "nothing waiting": the game then flushes its output before every
  // read, and the page sees each prompt before the bytes read after it, which
  // is where it splits the game into turns.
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
});
