// The world toolkit's side of the studio, linked as the functions that
// sys/platform_web.cpp declares. It reads no standard input (solve plays its
// script into the game through a stream of its own), so the input is empty,
// at its end; and no page lays out its text or keeps its games.
mergeInto(LibraryManager.library, {
  dusk_input_ready: function () {
    return 1;
  },
  dusk_input_read: function (buf, size) {
    return 0;
  },
  dusk_page_paragraph: function (begin, end, widest, softEnds, count) {},
  dusk_page_turn_ended: function (bytes, size) {},
  dusk_page_game_ended: function (how, size) {},
});
