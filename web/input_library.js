// The game's standard input in the page, linked into the WebAssembly build as
// the two functions that sys/platform_web.cpp declares. `Module.duskInput` is
// the page's keyboard queue (web/page/keyboard.js): ready() tells whether bytes
// or the end of input are waiting, read(max) resolves to up to `max` bytes
// (none at the end of input) once there are some.
mergeInto(LibraryManager.library, {
  dusk_input_ready: function () {
    return Module['duskInput'].ready() ? 1 : 0;
  },

  // Suspends the game (Asyncify) until the page has input for it.
  dusk_input_read__deps: ['$Asyncify'],
  dusk_input_read: function (buf, size) {
    return Asyncify.handleAsync(async () => {
      const bytes = await Module['duskInput'].read(size);
      HEAPU8.set(bytes, buf);
      return bytes.length;
    });
  },
});
