'use strict';

// The page: one game at a time on the screen, the line editor feeding it, the
// game-over panel, and the controls that start the shipped world or a world
// of the player's own files.
//
// Every game is kept in the browser's storage as it is played, one per world:
// what the game has read, turn by turn, in the journal format. Opening the page
// again, or coming back to a world, replays that game into a fresh one with
// its text shown, so it goes on as if the page had never closed; Undo replays
// it without its last turn.
(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new Screen($('terminal'), $('earlier'), $('lines'), $('tail'));
  const editor = new LineEditor($('line'), $('line-form'));
  const over = $('game-over');
  const worldNote = $('world-note');
  const notice = $('notice');

  let world = null; // null: the shipped world; else Map name -> bytes
  let worldKey = 'shipped'; // the world's name in the storage: 'shipped' or its files' hash
  let shippedHash = null; // the shipped world's files' hash, once a game has read them
  let session = null;

  // What tests and the measuring script read: the current game's streams,
  // byte for byte, its exit status, its journal, and when the first game first
  // waited.
  const api = {
    game: null,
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

  let games = 0;

  // Starts a game of the current world. `replay` is the turns to replay
  // first, or 'kept' for the game kept for this world. `earlier` tells what
  // becomes of the games above on the screen: 'clear' them (another world),
  // 'keep' them (the same game again, undone or loaded), or 'add' the game
  // before to them (Play again).
  function play(replay = 'kept', { earlier = 'clear' } = {}) {
    games += 1;
    const current = {
      number: games,
      keyboard: new Keyboard(),
      turns: new Turns(),
      out: [],
      err: [],
      status: null,
      state: 'loading',
      key: worldKey,
      hash: null,
      kept: 0, // how many of the bytes read are kept in the storage
      replaying: false,
    };
    session = current;
    api.game = current;
    if (earlier === 'add') screen.keepAbove();
    else screen.clear({ all: earlier === 'clear' });
    say('');
    over.hidden = true;
    document.body.classList.remove('over');
    document.body.classList.add('loading');
    editor.attach(current.keyboard);
    current.keyboard.onWait = () => {
      if (api.firstPromptAt === null) {
        api.firstPromptAt = performance.now();
        performance.mark('duskmire-first-prompt');
      }
      current.state = 'waiting';
      settle(current);
    };
    showControls();

    const begin = (read) => {
      if (session !== current) return;
      if (world) current.hash = worldKey;
      else current.hash = shippedHash ??= worldHash(read);
      const turns = replay === 'kept' ? keptTurns(current) : replay;
      const bytes = concatBytes(turns);
      current.kept = bytes.length;
      if (bytes.length > 0) {
        // The whole game at once is no news to a screen reader.
        current.replaying = true;
        $('log').setAttribute('aria-live', 'off');
        current.keyboard.type(bytes);
      }
    };
    const output = (kind, bytes) => {
      if (session !== current) return; // a game the player has left
      document.body.classList.remove('loading');
      if (kind !== 'typed') current[kind].push(bytes);
      screen.writeBytes(kind, bytes);
      scrollSoon(current.replaying);
    };
    runGame({ world, keyboard: current.keyboard, turns: current.turns, output, begin })
      .then((status) => finish(current, status))
      .catch((error) => {
        if (session !== current) return;
        screen.write('err', `\nThe game stopped: ${error}\n`);
        finish(current, null);
      });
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
    if (session !== game) return;
    game.status = status;
    game.state = 'over';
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
    if (session !== game) return;
    if (game.replaying) {
      game.replaying = false;
      $('log').setAttribute('aria-live', 'polite');
    }
    if (game.turns.length !== game.kept) {
      if (keep(game.key, journalOf(game))) game.kept = game.turns.length;
      else say("The browser's storage is full or switched off: this game is not kept.");
    }
    showControls();
  }

  function journalOf(game) {
    return formatJournal(game.hash, game.turns.list());
  }

  // The kept game of the world, when it can be replayed here; else no turns
  // and a word on why.
  function keptTurns(game) {
    const text = stored(gameKey(game.key));
    if (text === null) return [];
    const refuse = (why) => say(`Your kept game cannot go on: ${why} A new game has started.`);
    const bytes = fromLatin1(text);
    const journal = bytes ? readOrRefuse(bytes, game.hash, refuse) : refuse('it is damaged (it holds characters that are not bytes).');
    if (!journal) return [];
    if (journal.cut) {
      say('Your kept game was cut short in its last command: it goes on from the command before.');
      keep(game.key, formatJournal(game.hash, journal.turns));
    }
    return journal.turns;
  }

  // The journal in `bytes` when it is one of this page's games on the world
  // whose files have the hash `hash`; else null, after `refuse(why)`.
  function readOrRefuse(bytes, hash, refuse) {
    let journal;
    try {
      journal = readJournal(bytes);
    } catch (error) {
      if (!(error instanceof JournalError)) throw error;
      refuse(`it is ${error.message}.`);
      return null;
    }
    if (journal.version > JOURNAL_VERSION) {
      refuse(`it was saved by a newer version of the game (format ${journal.version}).`);
    } else if (journal.random !== JOURNAL_RANDOM) {
      const builds = { glibc: 'the game for Linux', msvcrt: 'the game for Windows' };
      const by = builds[journal.random] ?? `a game that draws the random numbers called "${journal.random}"`;
      refuse(`it was played by ${by}, whose random numbers differ from the page's, so it would not play the same here.`);
    } else if (journal.world !== hash) {
      const where = journal.world === shippedHash ? ' (it is a game of Duskmire itself: go back to Duskmire first)' : '';
      refuse(`it was played on another world, or on other versions of this world's files${where}.`);
    } else {
      return journal;
    }
    return null;
  }

  function undo() {
    const game = session;
    if (!canUndo(game)) return;
    const turns = game.turns.list();
    turns.pop();
    keep(game.key, formatJournal(game.hash, turns));
    play(turns, { earlier: 'keep' });
  }

  const canUndo = (game) => game && game.state !== 'loading' && game.turns.length > 0;

  async function loadGame(file) {
    const game = session;
    if (!game || game.state === 'loading') return;
    if (file.size > largestFile) {
      say(`${file.name} cannot be loaded: it is ${megabytes(file.size)}, far larger than any saved game.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (session !== game) return;
    const journal = readOrRefuse(bytes, game.hash, (why) => say(`${file.name} cannot be loaded: ${why}`));
    if (!journal) return;
    keep(game.key, formatJournal(game.hash, journal.turns));
    play(journal.turns, { earlier: 'keep' });
    const commands = `${journal.turns.length} command${journal.turns.length === 1 ? '' : 's'}`;
    say(
      journal.cut
        ? `${file.name} was cut short in its last command: loaded up to the command before (${commands}).`
        : `${file.name} loaded (${commands}).`,
    );
  }

  function saveTranscript() {
    download('duskmire-transcript.txt', new TextEncoder().encode(screen.text()), 'text/plain;charset=utf-8');
  }

  function saveGame() {
    const game = session;
    if (game && game.hash) download('duskmire-game.journal', journalOf(game), 'application/octet-stream');
  }

  // While a game loads its buttons stay as they were, and do nothing: one
  // that turned disabled would lose the keyboard's focus.
  function showControls() {
    const game = session;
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
  // them. Only files with the world's names are written for the game; a
  // missing one is reported by the game, as it would be in a folder without
  // it.
  async function playOwnWorld(files) {
    const large = files.filter((file) => WORLD_FILES.includes(file.name) && file.size > largestFile);
    if (large.length > 0) {
      const [file] = large;
      say(
        `${file.name} is ${megabytes(file.size)}: far larger than any world's file ` +
          `(the page takes up to ${megabytes(largestFile)}), so it is not played. Is it the right file?`,
      );
      return;
    }
    say('');
    const chosen = new Map();
    const unused = [];
    for (const file of files) {
      if (WORLD_FILES.includes(file.name)) {
        try {
          chosen.set(file.name, new Uint8Array(await file.arrayBuffer()));
        } catch (error) {
          say(`${file.name} cannot be read (${error.message}), so the world is not played.`);
          return;
        }
      } else {
        unused.push(file.name);
      }
    }
    await journalReady();
    useOwnWorld(chosen, unused);
    const kept = keepWorld(chosen);
    play();
    if (!kept) {
      say("Your world's files are too large to keep in this browser: choose them again to go on with this game after the page is closed.");
    }
    focusLine();
  }

  function useOwnWorld(chosen, unused = [], key = worldHash((name) => chosen.get(name) ?? null)) {
    world = chosen;
    worldKey = key;
    const missing = WORLD_FILES.filter((name) => !chosen.has(name));
    let note = 'Your world: ' + (chosen.size ? [...chosen.keys()].join(', ') : 'no world files');
    if (missing.length) note += `. Missing: ${missing.join(', ')}`;
    if (unused.length) note += `. Not used (not a world file name): ${unused.join(', ')}`;
    worldNote.textContent = note + '.';
    document.body.classList.add('own-world');
  }

  function playShippedWorld() {
    world = null;
    worldKey = 'shipped';
    store('duskmire-world', 'shipped');
    worldNote.textContent = '';
    document.body.classList.remove('own-world');
    play();
    focusLine();
  }

  // The storage keeps the games of the shipped world and of the last few
  // worlds of the player's own, with their files, and which world was played
  // last, to open the page on it.
  const ownWorldsKept = 8;
  const gameKey = (key) => `duskmire-game:${key}`;
  const filesKey = (key) => `duskmire-files:${key}`;

  function keep(key, journal) {
    return store(gameKey(key), latin1(journal));
  }

  function keepWorld(chosen) {
    // The browser keeps a few megabytes for a page: larger files are not
    // even turned into text for it (that alone took seconds).
    const size = [...chosen.values()].reduce((sum, bytes) => sum + bytes.length, 0);
    if (size > largestKept) return false;
    const files = Object.fromEntries([...chosen].map(([name, bytes]) => [name, latin1(bytes)]));
    let kept = [];
    try {
      kept = JSON.parse(stored('duskmire-own-worlds') ?? '[]').filter((key) => key !== worldKey);
    } catch {
      // a list that is not one starts again
    }
    kept.push(worldKey);
    for (const old of kept.splice(0, Math.max(0, kept.length - ownWorldsKept))) {
      forget(filesKey(old));
      forget(gameKey(old));
    }
    store('duskmire-own-worlds', JSON.stringify(kept));
    store(filesKey(worldKey), JSON.stringify(files));
    store('duskmire-world', worldKey);
    return true;
  }

  // The world played last: the shipped one unless a world of one's own is
  // kept with its files.
  function openLastWorld() {
    const key = stored('duskmire-world');
    if (!key || key === 'shipped') return;
    try {
      const files = Object.entries(JSON.parse(stored(filesKey(key))));
      const chosen = new Map(files.map(([name, text]) => [name, fromLatin1(text)]));
      if (files.some(([name]) => !WORLD_FILES.includes(name)) || [...chosen.values()].includes(null)) return;
      useOwnWorld(chosen, [], key);
    } catch {
      // files that are gone or broken: the shipped world
    }
  }

  function say(text) {
    notice.textContent = text;
  }

  function focusLine() {
    if (session && session.state !== 'over') $('line').focus({ preventScroll: true });
  }

  // A button hands the keys back to the command line once pressed, with the
  // mouse or from the keyboard, so that the next command typed is played
  // (and Enter does not press the button again).
  function control(id, action) {
    $(id).addEventListener('click', () => {
      action();
      focusLine();
    });
  }

  // Text sizes for the screen. The smallest fits the 52 columns of the map on
  // a phone held upright; the choice is kept for the next visit.
  const sizes = [10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24];
  let size = sizes.indexOf(Number(stored('duskmire-text-size')));
  if (size < 0) size = sizes.indexOf(16);
  const showSize = () => {
    document.documentElement.style.setProperty('--text-size', `${sizes[size]}px`);
    $('smaller').disabled = size === 0;
    $('larger').disabled = size === sizes.length - 1;
    screen.fit();
    screen.scrollToEnd();
  };
  const resize = (step) => {
    size = Math.min(sizes.length - 1, Math.max(0, size + step));
    store('duskmire-text-size', String(sizes[size]));
    showSize();
  };
  control('smaller', () => resize(-1));
  control('larger', () => resize(1));
  showSize();

  $('world-files').addEventListener('change', (event) => {
    const files = [...event.target.files];
    event.target.value = ''; // the same files again start the world again
    if (files.length > 0) playOwnWorld(files);
  });
  $('load-game').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) loadGame(file).then(focusLine);
  });
  $('shipped').addEventListener('click', playShippedWorld);
  $('again').addEventListener('click', () => {
    play([], { earlier: 'add' });
    focusLine();
  });
  control('undo', undo);
  // The panel goes away with the game over: the keys go back to the line.
  $('over-undo').addEventListener('click', () => {
    undo();
    focusLine();
  });
  control('save-transcript', saveTranscript);
  control('save-game', saveGame);
  // A click on the screen types into the line, unless it selected text.
  $('terminal').addEventListener('click', () => {
    if (String(window.getSelection()) === '') focusLine();
  });
  // A click on a button leaves the focus where it was (the line, and a
  // phone's keyboard stays open); the click itself still presses it.
  for (const button of document.querySelectorAll('button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }

  // A key that types a character, pressed anywhere on the page but in a
  // field of its own (the file controls), types it on the command line: after
  // a selection, a click on the header, or Tab to a button (whose own key,
  // the space, still presses it).
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target === $('line') || event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
    if (target.closest && target.closest('input, textarea, select, [contenteditable]')) return;
    if (event.key === ' ' && target.closest && target.closest('button, .button')) return;
    focusLine();
  });

  // The prompt stays in view as the window gets shorter (a phone's keyboard
  // opening): the page takes the height of the visual viewport, and goes to
  // the end while the player is typing.
  const viewport = window.visualViewport;
  const fitWindow = () => {
    if (viewport) document.documentElement.style.setProperty('--viewport-height', `${viewport.height * viewport.scale}px`);
    if (document.activeElement === $('line')) {
      screen.scrollToEnd();
      $('line').scrollIntoView({ block: 'nearest' });
    }
  };
  (viewport ?? window).addEventListener('resize', fitWindow);
  fitWindow();

  // Dropping files anywhere on the page plays them as a world.
  let dragDepth = 0;
  const dragging = (on) => document.body.classList.toggle('dragging', on);
  const hasFiles = (event) => [...event.dataTransfer.types].includes('Files');
  window.addEventListener('dragenter', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    dragDepth += 1;
    dragging(true);
  });
  window.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) dragging(false);
  });
  window.addEventListener('dragover', (event) => {
    if (hasFiles(event)) event.preventDefault();
  });
  window.addEventListener('drop', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    dragDepth = 0;
    dragging(false);
    if (event.dataTransfer.files.length > 0) playOwnWorld([...event.dataTransfer.files]);
  });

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
    const studio = document.createElement('a');
    studio.href = 'studio.html' + location.hash;
    studio.textContent = 'open it in the studio';
    const title = firstTitle(files.get(WORLD_FILES[0]));
    worldNote.replaceChildren(`A shared world${title ? `, starting in ${title}` : ''}: `, studio, ' to see how it is made.');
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

// A file larger than this is no world's file, nor a saved game: it is refused
// before it is read (the largest world that loads is about 5 MB).
const largestFile = 16 * 1024 * 1024;

// The browser's storage holds about 5 MB for a page.
const largestKept = 4 * 1024 * 1024;

const megabytes = (size) => `${(size / (1024 * 1024)).toFixed(1)} MB`;

// The browser's storage may be switched off (or refused to a file: page), or
// full.
function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

function forget(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // nothing kept to forget
  }
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

function base64(chunks) {
  let text = '';
  for (const chunk of chunks) text += latin1(chunk);
  return btoa(text);
}
