'use strict';

// The page: one game at a time on the screen (play.js), the line editor
// feeding it, the game-over panel, and the controls that start the shipped
// world or a world of the player's own files (world.js), take a command back,
// save and load a game (saving.js).
//
// Every game is kept in the browser's storage as it is played, one per world
// (keeping.js): what the game has read, turn by turn, in the journal format.
// Opening the page again, or coming back to a world, replays that game into a
// fresh one with its text shown, so it goes on as if the page had never
// closed; Undo replays it without its last turn.
(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new Screen($('terminal'), $('earlier'), $('lines'), $('tail'));
  const editor = new LineEditor($('line'), $('line-form'));
  const games = new Games(screen, editor);
  const world = new PlayedWorld($('world-note'));
  const over = $('game-over');
  const notice = $('notice');

  // What tests and the measuring script read: the current game's streams,
  // byte for byte, its exit status, its journal, and when the first game first
  // waited.
  const api = {
    get game() {
      return games.current;
    },
    firstPromptAt: null,
    transcript() {
      const game = api.game;
      return game && { out: base64(game.out), err: base64(game.err), status: game.status };
    },
    journal() {
      const game = api.game;
      return game && game.hash && base64([journalOf(game)]);
    },
    playOwnWorld: (files) => playOwnWorld(files),
  };
  window.duskmire = api;

  let played = 0;

  // Starts a game of the current world. `replay` is the turns to replay
  // first, or 'kept' for the game kept for this world. `earlier` tells what
  // becomes of the games above on the screen: 'clear' them (another world),
  // 'keep' them (the same game again, undone or loaded), or 'add' the game
  // before to them (Play again).
  function play(replay = 'kept', { earlier = 'clear' } = {}) {
    played += 1;
    if (earlier === 'add') screen.keepAbove();
    else screen.clear({ all: earlier === 'clear' });
    say('');
    over.hidden = true;
    document.body.classList.remove('over');
    document.body.classList.add('loading');
    games.play(world.files, {
      // key: the world's name in the storage; kept: how many of the bytes
      // read are kept there.
      fields: { number: played, key: world.key, hash: null, kept: 0, replaying: false },
      begin: (game, read) => {
        game.hash = world.hashOf(read);
        const turns = replay === 'kept' ? keptTurns(game, world.shippedHash, say) : replay;
        const bytes = concatBytes(turns);
        game.kept = bytes.length;
        if (bytes.length > 0) {
          // The whole game at once is no news to a screen reader.
          game.replaying = true;
          $('log').setAttribute('aria-live', 'off');
          game.keyboard.type(bytes);
        }
      },
      waiting: (game) => {
        if (api.firstPromptAt === null) {
          api.firstPromptAt = performance.now();
          performance.mark('duskmire-first-prompt');
        }
        settle(game);
      },
      shown: (game) => {
        document.body.classList.remove('loading');
        scrollSoon(game.replaying);
      },
      over: finish,
    });
    showControls();
  }

  // Once for all the text that came at once, and before the screen shows it:
  // to the new turn's start when it is taller than the screen, else to the
  // end; a replayed game to its end, where it goes on.
  let scrollQueued = false;
  let scrollToEnd = false;
  function scrollSoon(toEnd) {
    scrollToEnd ||= toEnd;
    if (scrollQueued) return;
    scrollQueued = true;
    requestAnimationFrame(() => {
      scrollQueued = false;
      if (scrollToEnd) screen.scrollToEnd();
      else screen.scrollToTurn();
      scrollToEnd = false;
    });
  }

  function finish(game, status) {
    settle(game);
    document.body.classList.remove('loading');
    document.body.classList.add('over');
    $('ending').textContent = endingOf(game, status);
    over.hidden = false;
    screen.scrollToEnd();
    $('again').focus();
  }

  // How the game ended, in a player's words, as the game tells it.
  function endingOf(game, status) {
    if (status === null) return 'The game stopped on an error in the page.';
    if (game.turns.ending === 'won') return 'You escaped from Duskmire: you have won.';
    if (game.turns.ending === 'dead') return 'You died.';
    if (game.turns.ending === 'quit') {
      return game.keyboard.ended ? 'You ended the game (Ctrl-D on an empty line).' : 'You quit the game.';
    }
    return 'The game has ended.';
  }

  // The game waits for the player or has ended: what it has read is kept.
  function settle(game) {
    if (games.current !== game) return;
    if (game.replaying) {
      game.replaying = false;
      $('log').setAttribute('aria-live', 'polite');
    }
    if (game.turns.length !== game.kept) {
      if (keepGame(game.key, journalOf(game))) game.kept = game.turns.length;
      else say("The browser's storage is full or switched off: this game is not kept.");
    }
    showControls();
  }

  function journalOf(game) {
    return formatJournal(game.hash, game.turns.list());
  }

  function undo() {
    const game = games.current;
    if (!canUndo(game)) return;
    const turns = game.turns.list();
    turns.pop();
    keepGame(game.key, formatJournal(game.hash, turns));
    play(turns, { earlier: 'keep' });
  }

  const canUndo = (game) => game && game.state !== 'loading' && game.turns.length > 0;

  async function loadGame(file) {
    const game = games.current;
    if (!game || game.state === 'loading') return;
    const bytes = await readSavedGame(file, say);
    if (!bytes || games.current !== game) return;
    const journal = playableJournal(bytes, game.hash, world.shippedHash, (why) => say(`${file.name} cannot be loaded: ${why}`));
    if (!journal) return;
    keepGame(game.key, formatJournal(game.hash, journal.turns));
    play(journal.turns, { earlier: 'keep' });
    say(loadedWords(file, journal));
  }

  // While a game loads its buttons stay as they were, and do nothing: one
  // that turned disabled would lose the keyboard's focus.
  function showControls() {
    const game = games.current;
    const loading = !game || game.state === 'loading';
    if (!loading) {
      $('undo').disabled = !canUndo(game);
      $('over-undo').disabled = !canUndo(game);
    }
    $('save-game').disabled = loading;
    $('load-game').disabled = loading;
    $('load-game').parentElement.classList.toggle('disabled', loading);
  }

  // Starts a game on the chosen files, or goes on with the one kept for
  // them.
  async function playOwnWorld(files) {
    const own = await readOwnWorld(files, say);
    if (!own) return;
    await journalReady();
    world.useOwn(own.chosen, own.unused);
    const kept = keepWorld(world.key, own.chosen);
    play();
    if (!kept) {
      say("Your world's files are too large to keep in this browser: choose them again to go on with this game after the page is closed.");
    }
    focusLine();
  }

  function playShippedWorld() {
    world.useShipped();
    keepLastWorld('shipped');
    play();
    focusLine();
  }

  // The world played last: the shipped one unless a world of one's own is
  // kept with its files.
  function openLastWorld() {
    const last = lastOwnWorld();
    if (last) world.useOwn(last.chosen, [], last.key);
  }

  function say(text) {
    notice.textContent = text;
  }

  function focusLine() {
    const game = games.current;
    if (game && game.state !== 'over') $('line').focus({ preventScroll: true });
  }

  setUpTextSizes(screen, $('smaller'), $('larger'), focusLine);

  onFilesChosen($('world-files'), (files) => {
    if (files.length > 0) playOwnWorld(files);
  });
  onFilesChosen($('load-game'), ([file]) => {
    if (file) loadGame(file).then(focusLine);
  });
  $('shipped').addEventListener('click', playShippedWorld);
  $('again').addEventListener('click', () => {
    play([], { earlier: 'add' });
    focusLine();
  });
  handsBack($('undo'), undo, focusLine);
  // The panel goes away with the game over: the keys go back to the line.
  $('over-undo').addEventListener('click', () => {
    undo();
    focusLine();
  });
  handsBack($('save-transcript'), () => saveTranscript(screen), focusLine);
  handsBack(
    $('save-game'),
    () => {
      const game = games.current;
      if (game && game.hash) saveGame(journalOf(game));
    },
    focusLine,
  );
  keepFocusOnClicks($('terminal'), focusLine);
  typeAnywhere($('line'), focusLine);
  keepPromptInView(screen, $('line'));
  // Dropping files anywhere on the page plays them as a world.
  onFilesDropped(playOwnWorld);

  // A world shared from the studio as a link: played as a world of one's
  // own (kept with its game, by its files), with a word on which world it is
  // and the way to the studio, to see how it is made. A link that cannot be
  // read says why, and the page opens as it would without it.
  async function openSharedWorld() {
    let files = null;
    let refused = '';
    try {
      files = await unpackWorld(location.hash);
    } catch (error) {
      if (!(error instanceof ShareError)) throw error;
      refused = error.message;
    }
    if (!files) {
      openLastWorld();
      play();
      say(refused);
      focusLine();
      return;
    }
    await playOwnWorld([...files].map(([name, bytes]) => new File([bytes], name)));
    world.noteShared(files);
  }

  window.addEventListener('hashchange', () => {
    if (location.hash.startsWith(SHARE_PREFIX)) openSharedWorld();
  });

  if (location.hash.startsWith(SHARE_PREFIX)) {
    openSharedWorld();
  } else {
    openLastWorld();
    play();
    focusLine();
  }
})();

function base64(chunks) {
  let text = '';
  for (const chunk of chunks) text += latin1(chunk);
  return btoa(text);
}
