'use strict';

// Save transcript, Save game and Load game: the text on the screen and a
// game's journal as files to download, and a saved game's file read back.

function saveTranscript(screen) {
  download('duskmire-transcript.txt', new TextEncoder().encode(screen.text()), 'text/plain;charset=utf-8');
}

function saveGame(journal) {
  download('duskmire-game.journal', journal, 'application/octet-stream');
}

// The bytes of `file`, a saved game; null after `say(why)` when it is far
// too large to be one, unread.
async function readSavedGame(file, say) {
  if (file.size > LARGEST_FILE) {
    say(`${file.name} cannot be loaded: it is ${megabytes(file.size)}, far larger than any saved game.`);
    return null;
  }
  return new Uint8Array(await file.arrayBuffer());
}

// What the page says once the saved game `journal`, from `file`, is loaded.
function loadedWords(file, journal) {
  const commands = `${journal.turns.length} command${journal.turns.length === 1 ? '' : 's'}`;
  return journal.cut
    ? `${file.name} was cut short in its last command: loaded up to the command before (${commands}).`
    : `${file.name} loaded (${commands}).`;
}
