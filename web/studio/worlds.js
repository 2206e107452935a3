// The worlds an author can start from (STUDIO_WORLDS, put in by build.mjs),
// offered in the list beside Start, which shows the world the editor started
// from (or says that it holds files of the author's own); an author new to
// the studio starts from the first, the tutorial.
/* global STUDIO_WORLDS */
import { $, say } from './dom.js';
import { STUDIO_FILES } from './editor.js';

export function listWorlds() {
  for (const [index, world] of STUDIO_WORLDS.entries()) {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = world.name;
    $('start-world').append(option);
  }
  // Shown, not offered: there is nothing to start from.
  const own = new Option('your own files', '');
  own.disabled = true;
  own.hidden = true;
  $('start-world').append(own);
}

// Puts the world chosen in the list in `editor`, once the author says that
// what it holds may go; false when it stays.
export function startWorld(editor) {
  const chosen = $('start-world').value;
  const world = chosen === '' ? null : STUDIO_WORLDS[Number(chosen)];
  if (!world) return false;
  if (isChanged(editor) && !window.confirm(`Replace the files in the editor with ${world.name}'s?`)) return false;
  editor.setWorld(world.files, world.name);
  say(`Started from ${world.name}.`);
  return true;
}

// Puts the first world in `editor`.
export function startFirstWorld(editor) {
  const [first] = STUDIO_WORLDS;
  editor.setWorld(first.files, first.name);
}

// The list shows the world named `name` (null: files of the author's own).
export function showStartedFrom(name) {
  const index = STUDIO_WORLDS.findIndex((world) => world.name === name);
  $('start-world').value = index >= 0 ? String(index) : '';
}

// Whether the editor holds anything other than the world it started from.
function isChanged(editor) {
  const world = STUDIO_WORLDS.find((candidate) => candidate.name === editor.startedFrom);
  return !world || STUDIO_FILES.some((name) => editor.text(name) !== (world.files[name] ?? ''));
}
