'use strict';

// The page: one game at a time on the screen, the line editor feeding it, the
// game-over panel, and the controls that start the shipped world or a world
// of the player's own files.
(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new Screen($('terminal'), $('lines'), $('tail'));
  const editor = new LineEditor($('line'), $('line-form'), (text) => screen.write('typed', text));
  const over = $('game-over');
  const worldNote = $('world-note');

  let world = null; // null: the shipped world; else Map name -> bytes
  let session = null;

  // What tests and the measuring script read: the current game's streams,
  // byte for byte, its exit status, and when the first game first waited.
  const api = {
    game: null,
    firstPromptAt: null,
    transcript() {
      const game = api.game;
      return game && { out: base64(game.out), err: base64(game.err), status: game.status };
    },
    playOwnWorld: (files) => playOwnWorld(files),
  };
  window.duskmire = api;

  let games = 0;

  function play() {
    games += 1;
    const current = { number: games, keyboard: new Keyboard(), out: [], err: [], status: null, state: 'loading' };
    session = current;
    api.game = current;
    screen.clear();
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
    };
    focusLine();

    const output = (stream, bytes) => {
      if (session !== current) return; // a game the player has left
      document.body.classList.remove('loading');
      current[stream].push(bytes);
      screen.writeBytes(stream, bytes);
    };
    runGame({ world, keyboard: current.keyboard, output })
      .then((status) => finish(current, status))
      .catch((error) => {
        if (session !== current) return;
        screen.write('err', `\nThe game stopped: ${error}\n`);
        finish(current, null);
      });
  }

  function finish(game, status) {
    if (session !== game) return;
    game.status = status;
    game.state = 'over';
    document.body.classList.remove('loading');
    document.body.classList.add('over');
    $('exit-status').textContent = status === null ? '' : `(exit status ${status})`;
    over.hidden = false;
    screen.scrollToEnd();
    $('again').focus();
  }

  // Starts a game on the chosen files. Only files with the world's names are
  // written for the game; a missing one is reported by the game, as it would
  // be in a folder without it.
  async function playOwnWorld(files) {
    const chosen = new Map();
    const unused = [];
    for (const file of files) {
      if (WORLD_FILES.includes(file.name)) {
        chosen.set(file.name, new Uint8Array(await file.arrayBuffer()));
      } else {
        unused.push(file.name);
      }
    }
    world = chosen;
    const missing = WORLD_FILES.filter((name) => !chosen.has(name));
    let note = 'Your world: ' + (chosen.size ? [...chosen.keys()].join(', ') : 'no world files');
    if (missing.length) note += `. Missing: ${missing.join(', ')}`;
    if (unused.length) note += `. Not used (not a world file name): ${unused.join(', ')}`;
    worldNote.textContent = note + '.';
    document.body.classList.add('own-world');
    play();
  }

  function playShippedWorld() {
    world = null;
    worldNote.textContent = '';
    document.body.classList.remove('own-world');
    play();
  }

  function focusLine() {
    if (session && session.state !== 'over') $('line').focus({ preventScroll: true });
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
    screen.scrollToEnd();
  };
  const resize = (step) => {
    size = Math.min(sizes.length - 1, Math.max(0, size + step));
    store('duskmire-text-size', String(sizes[size]));
    showSize();
  };
  $('smaller').addEventListener('click', () => resize(-1));
  $('larger').addEventListener('click', () => resize(1));
  showSize();

  $('world-files').addEventListener('change', (event) => {
    const files = [...event.target.files];
    event.target.value = ''; // the same files again start the world again
    if (files.length > 0) playOwnWorld(files);
  });
  $('shipped').addEventListener('click', playShippedWorld);
  $('again').addEventListener('click', play);
  // A click on the screen types into the line, unless it selected text.
  $('terminal').addEventListener('click', () => {
    if (String(window.getSelection()) === '') focusLine();
  });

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

  play();
})();

// The browser's storage may be switched off (or refused to a file: page).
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
  } catch {
    // the size then lasts for this visit only
  }
}

function base64(chunks) {
  let text = '';
  for (const chunk of chunks) {
    for (const byte of chunk) text += String.fromCharCode(byte);
  }
  return btoa(text);
}
