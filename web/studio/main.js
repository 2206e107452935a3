// Duskmire Studio: a world's four files in an editor, checked as the author
// types, its map drawn beside them, proven winnable or not, and played in the
// game's own screen, all by the same programs an author runs at a terminal
// (duskmire-world check, map --svg and solve, and the game), built for the
// browser. This puts the studio together; each part is a module of its own.
/* global WORLD_FILES, SHARE_PREFIX, download, onFilesChosen, onFilesDropped */
import { Checker } from './checking.js';
import { $, say } from './dom.js';
import { Draft } from './draft.js';
import { WorldEditor } from './editor.js';
import { parseFindings, showFindings } from './findings.js';
import { GamePane } from './game-pane.js';
import { drawMap, setUpMap } from './map.js';
import { folderFiles, openFiles } from './opening.js';
import { setUpPanes } from './panes.js';
import { Prover } from './proof.js';
import { copyLink, openShared, share } from './sharing.js';
import { listWorlds, startFirstWorld, startWorld } from './worlds.js';

const encoder = new TextEncoder();

// The world's folder as the toolkit names it (the map's title): the world
// it started from, or the author's own.
const folderName = () => (editor.startedFrom ?? 'my world').toLowerCase().replace(/[^a-z0-9]+/g, '-');
const world = () => ({ files: editor.files(), folder: folderName() });

const checker = new Checker({
  world,
  checked: ({ check, map }) => {
    api.findings = parseFindings(new TextDecoder().decode(check.out) + new TextDecoder().decode(check.err));
    editor.setFindings(api.findings);
    showFindings(api.findings, {
      list: $('finding-list'),
      summary: $('summary'),
      tabs: $('file-tabs'),
      goTo: (finding) => editor.goTo(finding),
    });
    drawMap(map);
  },
  failed: (why) => {
    $('summary').textContent = `the toolkit stopped: ${why}`;
  },
});
const prover = new Prover(world, { play: (script) => gamePane.play(editor.files(), script) });
const editor = new WorldEditor($('editor'), $('file-tabs'), {
  edited: ({ now = false }) => {
    prover.filesChanged();
    checker.soon({ now });
    draft.saveSoon();
  },
  shown: (name) => {
    $('download').textContent = `Download ${name}`;
  },
});
const draft = new Draft(editor);
const gamePane = new GamePane();

// What the tests and the measuring script read.
const api = {
  get checks() {
    return checker.checks; // worlds checked and drawn so far
  },
  get firstReadyAt() {
    return checker.firstReadyAt; // when the first world was checked and drawn
  },
  get lastTimes() {
    return checker.lastTimes; // how long the last check and drawing took, in milliseconds
  },
  findings: [],
  get proof() {
    return prover.proof;
  },
  get game() {
    return gamePane.game;
  },
  inPage: checker.inPage,
  text: (name) => editor.text(name),
  diagnostics: (name) => editor.diagnostics(name),
  cursor: () => editor.cursor(),
};
window.studio = api;

setUpMap((cell) => editor.goToRoom(cell));
setUpPanes();
listWorlds();

function downloadFile(name) {
  download(name, encoder.encode(editor.text(name)), 'application/octet-stream');
}

$('start').addEventListener('click', () => startWorld(editor));
onFilesChosen($('open-files'), (files) => {
  if (files.length > 0) openFiles(files, editor);
});
onFilesChosen($('open-folder'), (chosen) => {
  const files = folderFiles(chosen);
  if (files.length > 0) openFiles(files, editor);
  else say(`The folder holds none of a world's files (${WORLD_FILES.join(', ')}).`);
});
$('download').addEventListener('click', () => downloadFile(editor.current));
$('download-all').addEventListener('click', () => {
  for (const file of WORLD_FILES) downloadFile(file);
});
$('share').addEventListener('click', () => share(editor.files()));
$('copy-link').addEventListener('click', copyLink);
$('prove').addEventListener('click', () => prover.prove());
$('cancel').addEventListener('click', () => prover.cancel());
$('play').addEventListener('click', () => gamePane.play(editor.files()));
$('play-script').addEventListener('click', () => gamePane.play(editor.files(), prover.proof.script));
$('again').addEventListener('click', () => gamePane.play(editor.files()));
window.addEventListener('pagehide', () => draft.save());
onFilesDropped((files) => openFiles(files, editor));

async function open() {
  if (location.hash.startsWith(SHARE_PREFIX) && (await openShared(editor, draft))) return;
  if (draft.load()) return;
  startFirstWorld(editor);
}
open();
