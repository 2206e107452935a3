// The world toolkit's standard input in the studio: it reads none (solve
// plays its script into the game through a stream of its own), so the two
// functions that sys/platform_web.cpp declares find it empty, at its end.
mergeInto(LibraryManager.library, {
  dusk_input_ready: function () {
    return 1;
  },
  dusk_input_read: function (buf, size) {
    return 0;
  },
});
