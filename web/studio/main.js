// Duskmire Studio: a world's four files in an editor, checked as the author
// types, its map drawn beside them, proven winnable or not, played in the
// game's own screen, all by the same programs an author runs at a terminal
// (duskmire-world check, map --svg and solve, and the game), built for the
// browser, and published as a page of its own. This puts the studio
// together; each part is a module of its own.
/* global WORLD_FILES, SHARE_PREFIX, download, onFilesChosen, onFilesDropped */
import { Checker } from './checking.js';
import { $, say } from './dom.js';
import { Draft } from './draft.js';
import { ACCEPTANCE_FILE, STUDIO_FILES, WorldEditor } from './editor.js';
import { parseFindings, showFindings } from './findings.js';
import { GamePane } from './game-pane.js';
import { drawMap, setUpMap } from './map.js';
import { folderFiles, openFiles } from './opening.js';
import { setUpPanes } from './panes.js';
import { Prover } from './proof.js';
import { Publisher } from './publish.js';
import { copyLink, openShared, share } from './sharing.js';
import { listWorlds, showStartedFrom, startFirstWorld, startWorld } from './worlds.js';

const encoder = new TextEncoder();

// The world's title and author, as the author writes them (the Publish
// pane): the map's title names the world, and a published page both.
const naming = {
  get: () => ({ title: $('world-title').value, author: $('world-author').value }),
  set({ title, author = naming.get().author }) {
    $('world-title').value = title;
    $('world-author').value = author;
  },
};
const untitled = 'Untitled world';

// The world's title, and the name of the folder the toolkit runs in, by
// which it names the world: a folder's name can be any title but for its
// slashes and control characters.
function titleOf() {
  const name = naming.get().title.replace(/[\0-\x1f/\\]+/g, ' ').trim();
  return name === '' || name === '.' || name === '..' ? untitled : name;
}
const world = () => ({ files: editor.files({ withAcceptances: true }), folder: titleOf() });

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
    if (now) showStartedFrom(editor.startedFrom);
    prover.filesChanged();
    checker.soon({ now });
    draft.saveSoon();
  },
  // The button keeps its width, as the header keeps its row.
  shown: (name) => {
    $('download').setAttribute('aria-label', `Download ${name}`);
  },
});
const draft = new Draft(editor, naming);
const gamePane = new GamePane();
const publisher = new Publisher(() => ({ texts: editor.texts(), title: titleOf(), author: naming.get().author.trim() }));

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
  get published() {
    return publisher.published; // the last page published: its file's name and sizes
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

// Files opened in place of a whole world are another world: untitled, or
// named after their folder, until the author names it.
async function openWorldFiles(files, folder = null) {
  if (!(await openFiles(files, editor))) return;
  if (folder !== null || WORLD_FILES.every((name) => files.some((file) => file.name === name))) {
    naming.set({ title: folder ?? '' });
    checker.soon({ now: true });
    draft.saveSoon();
  }
}

$('start').addEventListener('click', () => {
  if (startWorld(editor)) naming.set({ title: editor.startedFrom });
});
onFilesChosen($('open-files'), (files) => {
  if (files.length > 0) openWorldFiles(files);
});
onFilesChosen($('open-folder'), (chosen) => {
  const files = folderFiles(chosen);
  if (files.length > 0) openWorldFiles(files, files[0].webkitRelativePath.split('/')[0]);
  else say(`The folder holds none of a world's files (${WORLD_FILES.join(', ')}).`);
});
$('download').addEventListener('click', () => downloadFile(editor.current));
// The acceptance file only when it holds anything.
$('download-all').addEventListener('click', () => {
  for (const file of STUDIO_FILES) if (file !== ACCEPTANCE_FILE || editor.text(file) !== '') downloadFile(file);
});
for (const field of ['world-title', 'world-author']) {
  $(field).addEventListener('input', () => {
    checker.soon();
    draft.saveSoon();
  });
}
$('world-title').placeholder = untitled;
$('publish-file').addEventListener('click', () => publisher.publish('html'));
$('publish-zip').addEventListener('click', () => publisher.publish('zip'));
$('share').addEventListener('click', () => share(editor.files()));
$('copy-link').addEventListener('click', copyLink);
$('prove').addEventListener('click', () => prover.prove());
$('cancel').addEventListener('click', () => prover.cancel());
$('play').addEventListener('click', () => gamePane.play(editor.files()));
$('play-script').addEventListener('click', () => gamePane.play(editor.files(), prover.proof.script));
$('again').addEventListener('click', () => gamePane.play(editor.files()));
window.addEventListener('pagehide', () => draft.save());
onFilesDropped((files) => openWorldFiles(files));

async function open() {
  if (location.hash.startsWith(SHARE_PREFIX) && (await openShared(editor, draft))) {
    naming.set({ title: '' });
    return;
  }
  if (draft.load()) return;
  startFirstWorld(editor);
  naming.set({ title: editor.startedFrom });
}
open();
