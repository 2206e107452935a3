// Duskmire Studio: a world's four files in an editor, checked as the author
// types, its map drawn beside them, proven winnable or not, and played in the
// game's own screen, all by the same programs an author runs at a terminal
// (duskmire-world check, map --svg and solve, and the game), built for the
// browser.
/* global WORLD_FILES, STUDIO_WORLDS, Screen, Keyboard, LineEditor, Turns, runGame, packWorld, unpackWorld,
   ShareError, SHARE_PREFIX */
import { forEachDiagnostic, lintGutter, setDiagnostics } from '@codemirror/lint';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { basicSetup } from 'codemirror';

import { parseFindings } from './findings.js';
import { Toolkit } from './toolkit.js';

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// How long the author's typing must pause before the world is checked again.
const checkDelay = 250;
// How long a proof may search before it gives up undecided.
const proofSeconds = 60;
// Check and the map take a fraction of a second on the largest worlds: one
// that runs this long is stopped, so the next change is checked anew.
const checkPatience = 20_000;
const draftKey = 'duskmire-studio-draft';

// Check and the map each in a worker of their own, side by side; solve in a
// third, made at the first proof (not to slow the studio's opening), which
// Cancel replaces.
const checker = new Toolkit();
const drawer = new Toolkit();
let prover = null;

// What the tests and the measuring script read.
const api = {
  checks: 0, // worlds checked and drawn so far
  firstReadyAt: null, // when the first world was checked and drawn
  lastTimes: null, // how long the last check and drawing took, in milliseconds
  findings: [],
  proof: null,
  game: null,
  inPage: checker.inPage,
  text: (name) => stateOf(name).doc.toString(),
  diagnostics: (name = current) => diagnosticsOf(name),
  cursor: () => ({ file: current, line: view.state.doc.lineAt(view.state.selection.main.head).number }),
};
window.studio = api;

// ---- The editor: one state per file, each with its own undo history. ----

const states = new Map();
let current = WORLD_FILES[0];
let startedFrom = null; // the starting world's name, or null for files of the author's own

const view = new EditorView({ parent: $('editor') });

// The file's state: the editor's own for the file it shows.
const stateOf = (name) => (name === current ? view.state : states.get(name));

function newState(name, text) {
  return EditorState.create({
    doc: text,
    extensions: [
      basicSetup,
      lintGutter(),
      // Named for a screen reader. Editable text is a stop of the Tab key
      // already; the tab index says so to the accessibility checkers too.
      EditorView.contentAttributes.of({ 'aria-label': name, tabindex: '0' }),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) edited();
      }),
    ],
  });
}

function showFile(name) {
  states.set(current, view.state);
  current = name;
  view.setState(states.get(name));
  applyFindings();
  for (const tab of $('file-tabs').children) tab.setAttribute('aria-selected', String(tab.dataset.file === name));
  $('download').textContent = `Download ${name}`;
}

function setWorld(files, from) {
  for (const name of WORLD_FILES) states.set(name, newState(name, files[name] ?? ''));
  startedFrom = from;
  view.setState(states.get(current));
  showFile(current);
  edited({ now: true });
}

const worldTexts = () => Object.fromEntries(WORLD_FILES.map((name) => [name, stateOf(name).doc.toString()]));

function worldFiles() {
  return Object.fromEntries(Object.entries(worldTexts()).map(([name, text]) => [name, encoder.encode(text)]));
}

for (const name of WORLD_FILES) {
  const tab = document.createElement('button');
  tab.type = 'button';
  tab.setAttribute('role', 'tab');
  tab.dataset.file = name;
  tab.append(name);
  tab.addEventListener('click', () => {
    showFile(name);
    view.focus();
  });
  $('file-tabs').append(tab);
}

// ---- Checking and drawing, a moment after each change. ----

let checkTimer = null;
let checking = false;
let checkAgain = false;

function edited({ now = false } = {}) {
  // A proof holds for the files it was made of.
  if (api.proof && api.proof.state === 'done' && !api.proof.stale) {
    api.proof.stale = true;
    $('verdict').append(' The files have changed since: Prove it again.');
  }
  clearTimeout(checkTimer);
  checkTimer = setTimeout(refresh, now ? 0 : checkDelay);
  saveDraftSoon();
}

async function refresh() {
  if (checking) {
    checkAgain = true;
    return;
  }
  checking = true;
  try {
    do {
      checkAgain = false;
      await checkAndDraw();
    } while (checkAgain);
  } finally {
    checking = false;
  }
}

async function checkAndDraw() {
  const started = performance.now();
  const files = worldFiles();
  const folder = folderName();
  let check;
  let map;
  let checked;
  let drawn;
  const watchdog = setTimeout(() => {
    checker.cancel();
    drawer.cancel();
  }, checkPatience);
  try {
    [check, map] = await Promise.all([
      checker.run(['check'], files, { folder }).then((result) => {
        checked = performance.now();
        return result;
      }),
      drawer.run(['map', '--svg', 'map.svg'], files, { folder, outputs: ['map.svg'] }).then((result) => {
        drawn = performance.now();
        return result;
      }),
    ]);
  } catch (error) {
    const why = error.cancelled ? `it ran over ${checkPatience / 1000} seconds` : error.message;
    $('summary').textContent = `the toolkit stopped: ${why}`;
    return;
  } finally {
    clearTimeout(watchdog);
  }
  api.findings = parseFindings(new TextDecoder().decode(check.out) + new TextDecoder().decode(check.err));
  applyFindings();
  showFindings();
  drawMap(map);
  api.lastTimes = { check: checked - started, map: drawn - started, total: performance.now() - started };
  api.checks += 1;
  if (api.firstReadyAt === null) {
    api.firstReadyAt = performance.now();
    performance.mark('studio-first-ready');
  }
}

// The world's folder as the toolkit names it (the map's title): the world
// it started from, or the author's own.
const folderName = () => (startedFrom ?? 'my world').toLowerCase().replace(/[^a-z0-9]+/g, '-');

const severities = { error: 'error', warning: 'warning', note: 'info' };

function diagnosticsOf(name) {
  const state = stateOf(name);
  const found = [];
  forEachDiagnostic(state, (diagnostic) => {
    found.push({
      line: state.doc.lineAt(diagnostic.from).number,
      severity: diagnostic.severity,
      message: diagnostic.message,
    });
  });
  return found;
}

// The findings of each file at their lines, in the gutter and underlined.
function applyFindings() {
  for (const name of WORLD_FILES) {
    const state = stateOf(name);
    const diagnostics = [];
    for (const finding of api.findings) {
      if (finding.file !== name || finding.line === null || finding.line > state.doc.lines) continue;
      const line = state.doc.line(finding.line);
      diagnostics.push({
        from: line.from,
        to: line.to,
        severity: severities[finding.severity],
        message: finding.message,
      });
    }
    const spec = setDiagnostics(state, diagnostics);
    if (name === current) view.dispatch(spec);
    else states.set(name, state.update(spec).state);
  }
}

// The findings as a list, each a button to its line; the summary apart.
function showFindings() {
  const list = $('finding-list');
  list.textContent = '';
  let summary = '';
  const counts = new Map();
  for (const finding of api.findings) {
    if (finding.severity === null && /^\d+ errors?, \d+ warnings?$/.test(finding.text)) {
      summary = finding.text;
      continue;
    }
    if (finding.file && finding.severity !== 'note') counts.set(finding.file, (counts.get(finding.file) ?? 0) + 1);
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = finding.severity ?? 'note';
    button.textContent = finding.text;
    button.addEventListener('click', () => goTo(finding));
    item.append(button);
    list.append(item);
  }
  $('summary').textContent = summary || (api.findings.length ? '' : 'nothing to report');
  for (const tab of $('file-tabs').children) {
    const count = counts.get(tab.dataset.file) ?? 0;
    tab.querySelector('.count')?.remove();
    if (count > 0) {
      const badge = document.createElement('span');
      badge.className = 'count';
      badge.textContent = String(count);
      badge.setAttribute('aria-label', `${count} finding${count === 1 ? '' : 's'}`);
      tab.append(badge);
    }
  }
}

function goTo({ file, line }) {
  if (!WORLD_FILES.includes(file)) return;
  if (file !== current) showFile(file);
  if (line !== null && line <= view.state.doc.lines) {
    const at = view.state.doc.line(line).from;
    view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: 'center' }) });
  }
  view.focus();
}

// The picture as map --svg draws it. The status 1 with a word on standard
// error is a picture drawn all the same, of what could be loaded.
function drawMap({ status, err, produced }) {
  const svg = produced['map.svg'];
  $('map-note').textContent = new TextDecoder().decode(err).trim();
  if (svg === undefined) return;
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  if (picture.nodeName !== 'svg') return;
  for (const script of picture.querySelectorAll('script, foreignObject')) script.remove();
  linkRooms(picture);
  $('map').replaceChildren(document.importNode(picture, true));
  $('map').dataset.status = String(status);
}

// A room's box leads to its record in rooms1.dat: a text of the box names
// its cell as "(x, y)", and the box is a group (<g>) of its own.
function linkRooms(picture) {
  for (const text of picture.querySelectorAll('text')) {
    const cell = /^\((\d+), (\d+)\)/.exec(text.textContent.trim());
    if (!cell) continue;
    const box = text.parentNode.nodeName === 'g' ? text.parentNode : text;
    box.classList.add('room-link');
    box.dataset.cell = `${cell[1]} ${cell[2]}`;
  }
}

$('map-size').addEventListener('click', () => {
  const actual = $('map').classList.toggle('actual');
  $('map-size').setAttribute('aria-pressed', String(actual));
});

$('map').addEventListener('click', (event) => {
  const target = event.target.closest && event.target.closest('[data-cell]');
  if (target) goToRoom(target.dataset.cell);
});

function goToRoom(cell) {
  const name = WORLD_FILES[0];
  const { doc } = stateOf(name);
  for (let number = 1; number <= doc.lines; number += 1) {
    if (doc.line(number).text.trim().replace(/\s+/g, ' ') === cell) {
      goTo({ file: name, line: number });
      return;
    }
  }
}

// ---- Prove it: solve, in a worker of its own, with a time limit and Cancel. ----

async function prove() {
  showPane('proof-pane');
  $('prove').disabled = true;
  $('cancel').disabled = false;
  setVerdict('', `Looking for a way to win (for up to ${proofSeconds} seconds)…`);
  $('play-script').hidden = true;
  $('reasons').textContent = '';
  $('script').textContent = '';
  $('reasons-title').hidden = true;
  $('script-title').hidden = true;
  api.proof = { state: 'running' };
  const started = performance.now();
  try {
    const args = ['solve', '--explain', '--max-seconds', String(proofSeconds)];
    prover ??= new Toolkit();
    const result = await prover.run(args, worldFiles(), { folder: folderName() });
    const seconds = ((performance.now() - started) / 1000).toFixed(1);
    showProof(result, seconds);
  } catch (error) {
    api.proof = { state: error.cancelled ? 'cancelled' : 'failed' };
    setVerdict('', error.cancelled ? 'Cancelled.' : `The toolkit stopped: ${error.message}`);
  } finally {
    $('prove').disabled = false;
    $('cancel').disabled = true;
  }
}

const verdicts = {
  0: ['won', 'Winnable: the game, fed the script below, plays its ending.'],
  1: ['lost', 'This world cannot be won as it stands.'],
  2: ['lost', 'The world cannot be read: a file is missing or not a file.'],
  3: ['', 'Undecided: no way to win was found within the search’s limits.'],
};

function showProof({ status, out, err }, seconds) {
  const script = new TextDecoder().decode(out);
  const reasons = new TextDecoder().decode(err);
  api.proof = { state: 'done', status, script, reasons };
  const [kind, words] = verdicts[status] ?? ['', `The solver ended with status ${status}.`];
  setVerdict(kind, `${words} (${seconds} s)`);
  $('reasons').textContent = reasons;
  $('reasons-title').hidden = reasons === '';
  $('script').textContent = script;
  $('script-title').hidden = script === '';
  $('play-script').hidden = status !== 0;
}

function setVerdict(kind, text) {
  $('verdict').className = kind;
  $('verdict').textContent = text;
}

// ---- Play: the game page's own screen and keyboard, on the editor's world. ----

const screen = new Screen($('terminal'), $('earlier'), $('lines'), $('tail'));
const lineEditor = new LineEditor($('line'), $('line-form'));

// The game's code is fetched when the first game starts: the studio opens
// without it.
let gameScript = null;
function loadGame() {
  gameScript ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'duskmire.js';
    script.onload = resolve;
    script.onerror = () => reject(new Error('duskmire.js could not be loaded'));
    document.head.append(script);
  });
  return gameScript;
}

function play(script = null) {
  showPane('game-pane');
  const game = { keyboard: new Keyboard(), turns: new Turns(), out: [], err: [], status: null, state: 'loading' };
  api.game = game;
  screen.clear({ all: true });
  $('game-end').hidden = true;
  document.body.classList.remove('ended');
  lineEditor.attach(game.keyboard);
  game.keyboard.onWait = () => {
    game.state = 'waiting';
  };
  const files = worldFiles();
  const world = new Map(Object.entries(files));
  const output = (kind, bytes) => {
    if (api.game !== game) return;
    if (kind !== 'typed') game[kind].push(bytes);
    screen.writeBytes(kind, bytes);
    requestAnimationFrame(() => screen.scrollToEnd());
  };
  const begin = () => {
    if (script !== null) game.keyboard.type(encoder.encode(script));
  };
  loadGame()
    .then(() => runGame({ world, keyboard: game.keyboard, turns: game.turns, output, begin }))
    .catch((error) => {
      screen.write('err', `\nThe game stopped: ${error}\n`);
      return null;
    })
    .then((status) => {
      if (api.game !== game) return;
      game.status = status;
      game.state = 'over';
      $('ending').textContent = status === null ? 'The game stopped.' : 'The game has ended.';
      $('game-end').hidden = false;
      document.body.classList.add('ended');
    });
  $('line').focus({ preventScroll: true });
}

function showPane(id) {
  for (const tab of $('side-tabs').children) {
    const chosen = tab.dataset.pane === id;
    tab.setAttribute('aria-selected', String(chosen));
    $(tab.dataset.pane).hidden = !chosen;
  }
}

for (const tab of $('side-tabs').children) tab.addEventListener('click', () => showPane(tab.dataset.pane));

// ---- Starting worlds, the author's own files, downloads and the draft. ----

for (const [index, world] of STUDIO_WORLDS.entries()) {
  const option = document.createElement('option');
  option.value = String(index);
  option.textContent = world.name;
  $('start-world').append(option);
}

function say(text) {
  $('notice').textContent = text;
}

function startWorld() {
  const world = STUDIO_WORLDS[Number($('start-world').value)];
  if (!world) return;
  if (isChanged() && !window.confirm(`Replace the four files in the editor with ${world.name}'s?`)) return;
  setWorld(world.files, world.name);
  say(`Started from ${world.name}.`);
}

// Whether the editor holds anything other than the world it started from.
function isChanged() {
  const world = STUDIO_WORLDS.find((candidate) => candidate.name === startedFrom);
  return !world || WORLD_FILES.some((name) => stateOf(name).doc.toString() !== world.files[name]);
}

// Files of the world's names replace those in the editor; any other file is
// named and left out. Windows line ends become the editor's line feeds.
async function openFiles(list) {
  const files = {};
  const unused = [];
  const notText = []; // not UTF-8: the editor shows what it can
  let crlf = false;
  for (const file of list) {
    if (!WORLD_FILES.includes(file.name)) {
      unused.push(file.name);
      continue;
    }
    if (file.size > 16 * 1024 * 1024) {
      say(`${file.name} is far larger than any world's file: it is not opened.`);
      return;
    }
    const bytes = await file.arrayBuffer();
    let text;
    try {
      text = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true }).decode(bytes);
    } catch {
      text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
      notText.push(file.name);
    }
    crlf ||= text.includes('\r\n');
    files[file.name] = text;
  }
  if (Object.keys(files).length === 0) {
    say(`None of these is a world's file (${WORLD_FILES.join(', ')}).`);
    return;
  }
  const merged = { ...worldTexts(), ...files };
  setWorld(merged, null);
  let words = `Opened ${WORLD_FILES.filter((file) => file in files).join(', ')}.`;
  if (unused.length) words += ` Not a world's file, left out: ${unused.join(', ')}.`;
  if (crlf) words += ' Windows line ends (CR LF) are kept as line feeds here, as the downloads will be.';
  if (notText.length) {
    words += ` Not UTF-8 text: ${notText.join(', ')}; what is not shows as \uFFFD here, and is downloaded so.`;
  }
  say(words);
}

function download(fileName) {
  const bytes = encoder.encode(stateOf(fileName).doc.toString());
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

// Share: a link to the game's page that plays the world as it stands.
async function share() {
  let fragment;
  try {
    fragment = await packWorld(worldFiles());
  } catch (error) {
    if (!(error instanceof ShareError)) throw error;
    $('share-box').hidden = true;
    say(error.message);
    return;
  }
  const link = new URL('index.html', location.href).href + fragment;
  $('share-link').value = link;
  $('open-link').href = link;
  $('share-box').hidden = false;
  say(`The link holds the four files, compressed (${Math.ceil(fragment.length / 1024)} KB): anyone who opens it plays this world.`);
}

async function copyLink() {
  $('share-link').select();
  try {
    await navigator.clipboard.writeText($('share-link').value);
    say('The link is copied.');
  } catch {
    say('Press Ctrl+C (or Cmd+C) to copy the selected link.');
  }
}

// A shared world's link opened in the studio: its files in the editor, in
// place of the draft, which the author is asked about when it holds changes.
async function openShared() {
  let files;
  try {
    files = await unpackWorld(location.hash);
  } catch (error) {
    if (!(error instanceof ShareError)) throw error;
    say(error.message);
    return false;
  }
  if (!files) return false;
  const texts = Object.fromEntries([...files].map(([file, bytes]) => [file, new TextDecoder().decode(bytes)]));
  const draft = readDraft();
  const same = draft && WORLD_FILES.every((file) => draft.files[file] === texts[file]);
  if (draft && !same && !window.confirm('Replace your draft in the editor with the shared world?')) return false;
  setWorld(texts, null);
  say('The shared world is in the editor.');
  return true;
}

let draftTimer = null;
function saveDraftSoon() {
  clearTimeout(draftTimer);
  draftTimer = setTimeout(saveDraft, 300);
}

function saveDraft() {
  clearTimeout(draftTimer);
  try {
    localStorage.setItem(draftKey, JSON.stringify({ from: startedFrom, file: current, files: worldTexts() }));
  } catch {
    say("The browser's storage is full or switched off: the draft is not kept. Download the files to keep them.");
  }
}

// The draft kept in the browser's storage, when there is a whole one.
function readDraft() {
  try {
    const draft = JSON.parse(localStorage.getItem(draftKey));
    if (!draft || typeof draft.files !== 'object' || draft.files === null) return null;
    return WORLD_FILES.every((file) => typeof draft.files[file] === 'string') ? draft : null;
  } catch {
    return null;
  }
}

function loadDraft() {
  const draft = readDraft();
  if (!draft) return false;
  if (WORLD_FILES.includes(draft.file)) current = draft.file;
  setWorld(draft.files, typeof draft.from === 'string' ? draft.from : null);
  say('Your draft, as you left it.');
  return true;
}

$('start').addEventListener('click', startWorld);
$('open-files').addEventListener('change', (event) => {
  const files = [...event.target.files];
  event.target.value = '';
  if (files.length > 0) openFiles(files);
});
$('open-folder').addEventListener('change', (event) => {
  // The folder's own files, not those of the folders in it.
  const files = [...event.target.files].filter(
    (file) => WORLD_FILES.includes(file.name) && file.webkitRelativePath.split('/').length <= 2,
  );
  event.target.value = '';
  if (files.length > 0) openFiles(files);
  else say(`The folder holds none of a world's files (${WORLD_FILES.join(', ')}).`);
});
$('download').addEventListener('click', () => download(current));
$('download-all').addEventListener('click', () => {
  for (const file of WORLD_FILES) download(file);
});
$('share').addEventListener('click', share);
$('copy-link').addEventListener('click', copyLink);
$('prove').addEventListener('click', prove);
$('cancel').addEventListener('click', () => prover?.cancel());
$('play').addEventListener('click', () => play());
$('play-script').addEventListener('click', () => play(api.proof.script));
$('again').addEventListener('click', () => play());
window.addEventListener('pagehide', saveDraft);

let dragDepth = 0;
const hasFiles = (event) => [...event.dataTransfer.types].includes('Files');
window.addEventListener('dragenter', (event) => {
  if (!hasFiles(event)) return;
  event.preventDefault();
  dragDepth += 1;
  document.body.classList.add('dragging');
});
window.addEventListener('dragleave', () => {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0) document.body.classList.remove('dragging');
});
window.addEventListener('dragover', (event) => {
  if (hasFiles(event)) event.preventDefault();
});
window.addEventListener('drop', (event) => {
  if (!hasFiles(event)) return;
  event.preventDefault();
  dragDepth = 0;
  document.body.classList.remove('dragging');
  if (event.dataTransfer.files.length > 0) openFiles([...event.dataTransfer.files]);
});

async function open() {
  if (location.hash.startsWith(SHARE_PREFIX) && (await openShared())) return;
  if (loadDraft()) return;
  const [first] = STUDIO_WORLDS;
  setWorld(first.files, first.name);
}
open();
