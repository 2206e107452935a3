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
//
// A world's kept game is played in one tab at a time (KeptGameClaims): a tab
// that opens on it takes it over, with all that was kept, and the tab that
// played it says so and stops keeping it, with a button to take it back, which
// goes on from the game kept meanwhile. When the storage refuses to keep the
// game (it is full), the log says so once, with Save game and the games of
// other worlds to remove, and the page tries again after every command.
//
// The game tells the page when a command has left it unwinnable: the page says
// so in the log, with a button that takes the game back to where it could
// still be won, unless the player has turned that notice off. Hint asks the
// world toolkit, in a worker, what to do next in the game as it stands.
(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new Screen($('terminal'), $('earlier'), $('lines'), $('tail'));
  const speech = new Speech($('said'));
  screen.heard = (kind, text) => speech.hear(kind, text);
  const editor = new LineEditor($('line'), $('line-form'));
  const games = new Games(screen, editor);
  const world = new PlayedWorld($('world-note'));
  const over = $('game-over');
  const notice = $('notice');

  // What tests and the measuring script read: the current game's streams,
  // byte for byte, its exit status, its journal, when the first game first
  // waited, and the hint being asked for (a promise, settled once it is shown
  // or dropped; null when none is).
  const api = {
    get game() {
      return games.current;
    },
    firstPromptAt: null,
    hinting: null,
    async transcript() {
      const game = api.game;
      if (!game) return null;
      const { status } = game;
      return { out: base64([await game.out.bytes()]), err: base64([await game.err.bytes()]), status };
    },
    journal() {
      const game = api.game;
      return game && game.hash && base64([journalOf(game)]);
    },
    playOwnWorld: (files) => playOwnWorld(files),
  };
  window.duskmire = api;

  let played = 0;

  const claims = new KeptGameClaims();
  claims.taken = (key) => {
    const game = games.current;
    if (game && game.key === key) gameTaken(game);
  };
  // The note that the game is no longer kept, while it is not.
  let unkeptNote = null;
  let unkept = false;

  // The notice of a lost game is on unless the player has turned it off.
  const NOTICE_KEY = 'duskmire-notice';
  const noticeSetting = $('notice-setting');
  noticeSetting.checked = stored(NOTICE_KEY) !== 'off';

  // Starts a game of the current world. `replay` is the turns to replay
  // first, or 'kept' for the game kept for this world; other turns are kept
  // as its game. `earlier` tells what becomes of the games above on the
  // screen: 'clear' them (another world), 'keep' them (the same game again,
  // undone or loaded), or 'add' the game before to them (Play again).
  // `random` names the random numbers that the turns were played with (a new
  // game's by default; a kept game's are its journal's). `begun(game)` is
  // called once its turns are replayed into it, and kept. A game brought back
  // is not read out again: once it waits, `back(where)` says so in one line,
  // `where` the place it stands in (the kept game's own line, by default,
  // when there is one). The line editor's history becomes the lines of a game
  // kept or loaded.
  function play(replay = 'kept', { earlier = 'clear', random = null, begun = () => {}, back = null } = {}) {
    played += 1;
    claims.claim(world.key);
    document.body.classList.remove('elsewhere');
    if (earlier === 'add') screen.keepAbove();
    else screen.clear({ all: earlier === 'clear' });
    say('');
    // A game moved up among those before takes its buttons with it no more.
    for (const button of $('earlier').querySelectorAll('.note button')) button.remove();
    over.hidden = true;
    document.body.classList.remove('over');
    document.body.classList.add('loading');
    games.play(world.files, {
      // key: the world's name in the storage; kept: how many of the bytes
      // read are kept there; read: the world's files as the game reads them;
      // lostTold: whether the player has been told that this game can no
      // longer be won; random: the random numbers it draws.
      // back: what to say once the game waits, see above; lostLine: the
      // notice told while it was being brought back.
      // taken: whether another tab plays it now; written: its journal's
      // finished turns as text (journalText).
      fields: {
        number: played,
        key: world.key,
        hash: null,
        kept: 0,
        replaying: false,
        read: null,
        lostTold: false,
        random: null,
        back: null,
        lostLine: null,
        taken: false,
        written: null,
      },
      begin: (game, read) => {
        game.hash = world.hashOf(read);
        game.read = read;
        game.random = random ?? JOURNAL_RANDOM;
        const turns = replay === 'kept' ? keptTurns(game, world.shippedHash, say) : replay;
        useRandom(game.random);
        const bytes = concatBytes(turns);
        game.kept = bytes.length;
        if (replay !== 'kept' && turns.length > 0) keep(game, latin1(formatJournal(game.hash, turns, game.random)), bytes.length);
        begun(game);
        screen.lean = bytes.length > 0;
        if (replay === 'kept' || back) editor.restore(linesOf(turns));
        game.back = back ?? (turns.length > 0 ? (where) => speech.say(`Your game is back (${commands(turns.length)}): ${where}.`) : null);
        // The whole game at once is no news to a screen reader.
        speech.quiet = game.back !== null;
        speech.place = null;
        if (bytes.length > 0) {
          game.replaying = true;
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
      lost: gameLost,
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
      // Once the replayed text is on the screen: what the player types from
      // here is laid out in full.
      afterText(game, () => {
        screen.lean = false;
      });
    }
    if (game.back) sayBack(game);
    if (game.turns.length !== game.kept && !game.taken) keep(game, journalText(game), game.turns.length);
    if (unkept) afterText(game, () => unkept && !unkeptNote?.isConnected && !game.taken && noteUnkept(game));
    showControls();
  }

  // Once all that the game brought back has reached the screen (its text
  // comes after the game starts waiting): where it stands, and its notice.
  function sayBack(game) {
    const back = game.back;
    game.back = null;
    setTimeout(() => {
      if (games.current !== game) return;
      speech.quiet = false;
      back(speech.where(screen.tail.textContent));
      if (game.lostLine) speech.say(game.lostLine);
    }, 0);
  }

  // Calls `then` once the text the game has written is on the screen, when
  // `game` is still played: the page takes it in a microtask queued as it
  // came, before the game waited. The page's notes go after the reply they
  // are about.
  function afterText(game, then) {
    queueMicrotask(() => {
      if (games.current === game) then();
    });
  }

  // Keeps `text` (the journal, a character for each byte), the first
  // `length` bytes `game` has read, as its world's game. A game the storage
  // refuses is tried again after the next command.
  function keep(game, text, length) {
    const result = keepGame(game.key, text);
    if (result === 'taken') {
      gameTaken(game);
      return false;
    }
    game.kept = result === 'kept' ? length : -1;
    if (result === 'kept' && unkept) {
      unkept = false;
      unkeptNote?.remove();
      unkeptNote = null;
    }
    unkept ||= result === 'full';
    return result === 'kept';
  }

  // The word in the log that `game` is not kept, with Save game and the games
  // of other worlds that take the room.
  function noteUnkept(game) {
    const note = document.createElement('span');
    note.className = 'unkept';
    const save = noteButton('Save game', 'Download this game, to load it later', () => saveGame(journalOf(game)));
    const room = noteButton('Kept games of other worlds', 'List the games of other worlds kept in this browser, to remove some', () =>
      listOtherGames(game, note),
    );
    note.append(
      "The browser's storage is full (or switched off): this game is no longer kept in the browser, and closing the page " +
        'would lose what you play from here. Save game keeps it in a file; removing the games of other worlds kept here ' +
        'makes room. The page tries again to keep it after every command.\n',
      save,
      ' ',
      room,
    );
    unkeptNote = note;
    screen.note(note);
    scrollSoon(true);
  }

  // Lists, in `note`, the games kept for other worlds, each with a button
  // that removes it; the game is kept again as soon as there is room.
  function listOtherGames(game, note) {
    note.querySelector('.others')?.remove();
    const list = document.createElement('ul');
    list.className = 'others';
    const others = otherKeptGames(game.key);
    if (others.length === 0) list.append(item('No game of another world is kept in this browser.'));
    for (const other of others) {
      const remove = noteButton(`Remove ${other.name}`, 'Forget this game, and the files of a world of your own', () => {
        forgetWorld(other.key);
        listOtherGames(game, note);
        if (games.current === game && !game.taken) keep(game, journalText(game), game.turns.length);
        focusLine();
      });
      const size = `${Math.max(1, Math.round(other.size / 1024))} KB`;
      list.append(item(`${other.name}: ${other.commands} command${other.commands === 1 ? '' : 's'}, ${size} `, remove));
    }
    note.append(list);
  }

  function item(...content) {
    const entry = document.createElement('li');
    entry.append(...content);
    return entry;
  }

  function noteButton(name, title, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.title = title;
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', action);
    return button;
  }

  // Another tab plays `game`'s world now: this one keeps it no more, says so,
  // and offers to take it back, from the game kept meanwhile.
  function gameTaken(game) {
    if (game.taken) return;
    game.taken = true;
    document.body.classList.add('elsewhere');
    showControls();
    afterText(game, () => noteTaken(game));
  }

  // The word in the log that another tab plays `game`, with the button that
  // takes it back.
  function noteTaken(game) {
    const note = document.createElement('span');
    note.className = 'elsewhere';
    const back = noteButton('Play this game here', 'Go on here with the game as the other tab kept it', () => {
      play('kept', { earlier: 'keep' });
      focusLine();
    });
    note.append(
      'This game is now played in another tab or window of this page, which keeps it from there: this tab no longer ' +
        'keeps it, and takes no more commands. Play this game here goes on with it here, from where the other left it.\n',
      back,
    );
    screen.note(note);
    scrollSoon(true);
    if (document.activeElement === $('line') || document.activeElement === document.body) back.focus();
  }

  function journalOf(game) {
    return formatJournal(game.hash, game.turns.list(), game.random);
  }

  // The journal of `game` as the storage keeps it (a character for each
  // byte), written out a turn at a time: an evening's game is not written
  // out whole again at every command. A turn is written as the journal of it
  // alone without its header.
  function journalText(game) {
    if (!game.written) {
      const text = latin1(formatJournal(game.hash, [], game.random));
      game.written = { count: 0, text, header: text.length };
    }
    const { written } = game;
    const bytesOf = (turns) => (turns.length > 0 ? latin1(formatJournal(game.hash, turns, game.random)).slice(written.header) : '');
    // Only the turns not yet written out: an evening's are tens of thousands.
    const turns = game.turns.list(written.count);
    const finished = game.turns.count - written.count;
    written.text += bytesOf(turns.slice(0, finished));
    written.count += finished;
    return written.text + bytesOf(turns.slice(finished));
  }

  function undo() {
    const game = games.current;
    if (canUndo(game)) undoTo(game, game.turns.list().length - 1);
  }

  // Takes `game` back to its first `count` commands, when it is still the
  // one played.
  function undoTo(game, count) {
    if (games.current !== game || !canUndo(game)) return;
    const turns = game.turns.list();
    if (count >= turns.length) return;
    const taken = turns.splice(count);
    const what = taken.length === 1 ? `"${linesOf(taken).join(', ')}"` : `${commands(taken.length)}, from "${linesOf(taken.slice(0, 1)).join(', ')}" on`;
    play(turns, { earlier: 'keep', random: game.random, back: (where) => speech.say(`Took back ${what}: ${where}.`) });
  }

  // The game's word that command `command` has left it unwinnable, and why.
  // Once a game (the game tells it once), and in a replayed game where it
  // came; nothing while the player has the notice turned off.
  function gameLost(game, why, command) {
    if (game.lostTold || !noticeSetting.checked) return;
    game.lostTold = true;
    const line = `This game can no longer be won: command ${command} left ${why}.`;
    // A game being brought back says it after the line that it is back.
    if (speech.quiet) game.lostLine = line;
    lostNote(game, line, command);
  }

  // `line` in the log, saying that command `command` of `game` has lost it,
  // with the button that takes the game back to the command before it.
  function lostNote(game, line, command) {
    const back = document.createElement('button');
    back.type = 'button';
    back.textContent = `Undo to command ${command - 1}`;
    back.title = `Take back command ${command} and every command after it`;
    back.addEventListener('mousedown', (event) => event.preventDefault());
    handsBack(back, () => undoTo(game, command - 1), focusLine);
    const note = document.createElement('span');
    note.className = 'lost';
    note.append(line + '\n', back);
    screen.note(note);
    scrollSoon(game.replaying);
  }

  // Hint: the next goal in words, then where to go for it, then the commands
  // to type, one more of them at each press while no command is played in
  // between (each new turn starts again with the goal). The toolkit replays
  // the game kept so far in a worker (its code fetched at the first hint), so
  // the player types on meanwhile; an answer that comes after the game has
  // gone on is no longer true, and is dropped.
  const HINT_JOURNAL = 'hint.journal';
  let toolkit = null;
  let hinted = { game: null, turns: 0, level: 0, lost: null };

  function hint() {
    const game = games.current;
    if (api.hinting || !game || game.state !== 'waiting') return;
    api.hinting = askHint(game).finally(() => {
      api.hinting = null;
    });
  }

  async function askHint(game) {
    const turns = game.turns.finished();
    const level = hinted.game === game && hinted.turns === turns.length ? Math.min(hinted.level + 1, 3) : 1;
    try {
      await loadToolkit();
      toolkit ??= new Toolkit();
      const files = { [HINT_JOURNAL]: formatJournal(game.hash, turns, game.random) };
      for (const name of WORLD_FILES) {
        const bytes = game.read(name);
        if (bytes) files[name] = bytes;
      }
      const args = ['hint', '--journal', HINT_JOURNAL, '--level', String(level), '.'];
      const answer = await toolkit.run(args, files, { folder: 'world' });
      if (games.current !== game || game.state === 'over' || game.turns.count !== turns.length) return;
      const told = hinted.game === game && hinted.turns === turns.length ? hinted.lost : null;
      hinted = { game, turns: turns.length, level, lost: showHint(game, answer, told) };
    } catch (error) {
      if (games.current === game) noteLines([`No hint now: ${error.message}.`]);
    }
  }

  // The toolkit's answer as it prints it; a game that can no longer be won
  // gets the page's button to go back, not the command line to type, and
  // that notice once: when `told` it since the last command, it is said
  // again, not added to the log again. Returns the notice, if it is one.
  function showHint(game, { status, out, err }, told) {
    const lines = (bytes) => new TextDecoder().decode(bytes).split('\n').filter((line) => line !== '');
    const said = lines(out);
    const lost = status === 1 && /^This game can no longer be won: command (\d+) /.exec(said[0] ?? '');
    if (lost && said[0] === told) speech.say(told);
    else if (lost) lostNote(game, said[0], Number(lost[1]));
    else noteLines(said.length > 0 ? said : lines(err));
    return lost ? said[0] : null;
  }

  function noteLines(lines) {
    const note = document.createElement('span');
    note.className = 'hint';
    note.textContent = lines.map((line) => line + '\n').join('');
    screen.note(note);
    scrollSoon(true);
  }

  const canUndo = (game) => game && game.state !== 'loading' && game.turns.length > 0 && !game.taken;

  async function loadGame(file) {
    const game = games.current;
    if (!game || game.state === 'loading') return;
    const bytes = await readSavedGame(file, say);
    if (!bytes || games.current !== game) return;
    const journal = playableJournal(bytes, game.hash, world.shippedHash, (why) => say(`${file.name} cannot be loaded: ${why}`));
    if (!journal) return;
    const loaded = loadedWords(file, journal);
    play(journal.turns, {
      earlier: 'keep',
      random: journal.random,
      back: (where) => {
        const now = games.current;
        const kept = now.kept !== -1 && !now.taken;
        say(`${loaded} ${where[0].toUpperCase()}${where.slice(1)}.` + (kept ? '' : " It is not kept in the browser, whose storage is full: Save game keeps it."));
      },
    });
  }

  // While a game loads its buttons stay as they were, and do nothing: one
  // that turned disabled would lose the keyboard's focus.
  function showControls() {
    const game = games.current;
    const loading = !game || game.state === 'loading';
    if (!loading) {
      $('undo').disabled = !canUndo(game);
      $('over-undo').disabled = !canUndo(game);
      $('hint').disabled = game.state === 'over';
    }
    const locked = loading || game.taken;
    $('save-game').disabled = loading;
    $('load-game').disabled = locked;
    $('load-game').parentElement.classList.toggle('disabled', locked);
  }

  // Starts a game on the chosen files, or goes on with the one kept for
  // them.
  async function playOwnWorld(files) {
    if (world.fixed) return;
    const own = await readOwnWorld(files, say);
    if (!own) return;
    await journalReady();
    world.useOwn(own.chosen, own.unused);
    const kept = keepWorld(world.key, own.chosen);
    play();
    if (kept !== true) {
      const why = kept === 'full' ? "cannot be kept in this browser, whose storage is full" : 'are too large to keep in this browser';
      say(`Your world's files ${why}: choose them again to go on with this game after the page is closed.`);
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
  handsBack($('hint'), hint, focusLine);
  noticeSetting.addEventListener('change', () => {
    if (noticeSetting.checked) forget(NOTICE_KEY);
    else store(NOTICE_KEY, 'off');
    focusLine();
  });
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
    if (location.hash.startsWith(SHARE_PREFIX) && !world.fixed) openSharedWorld();
  });

  // A page published from the studio plays its own world, and only that.
  const published = publishedWorld();
  if (published) {
    journalReady().then(() => {
      world.usePublished(published);
      play();
      focusLine();
    });
  } else if (location.hash.startsWith(SHARE_PREFIX)) {
    openSharedWorld();
  } else {
    openLastWorld();
    play();
    focusLine();
  }
})();

// The lines typed in `turns`, without their line ends.
function linesOf(turns) {
  const lines = new TextDecoder().decode(concatBytes(turns)).split('\n');
  if (lines.at(-1) === '') lines.pop();
  return lines;
}

function commands(count) {
  return `${count} command${count === 1 ? '' : 's'}`;
}

function base64(chunks) {
  let text = '';
  for (const chunk of chunks) text += latin1(chunk);
  return btoa(text);
}
