// The worlds an author can start from (STUDIO_WORLDS, put in by build.mjs),
// offered in the list beside Start.
/* global WORLD_FILES, STUDIO_WORLDS */
import { $, say } from './dom.js';

export function listWorlds() {
  for (const [index, world] of STUDIO_WORLDS.entries()) {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = world.name;
    $('start-world').append(option);
  }
}

// Puts the world chosen in the list in `editor`, once the author says that
// what it holds may go.
export function startWorld(editor) {
  const world = STUDIO_WORLDS[Number($('start-world').value)];
  if (!world) return;
  if (isChanged(editor) && !window.confirm(`Replace the four files in the editor with ${world.name}'s?`)) return;
  editor.setWorld(world.files, world.name);
  say(`Started from ${world.name}.`);
}

// Puts the first world in `editor`.
export function startFirstWorld(editor) {
  const [first] = STUDIO_WORLDS;
  editor.setWorld(first.files, first.name);
}

// Whether the editor holds anything other than the world it started from.
function isChanged(editor) {
  const world = STUDIO_WORLDS.find((candidate) => candidate.name === editor.startedFrom);
  return !world || WORLD_FILES.some((name) => editor.text(name) !== world.files[name]);
}
