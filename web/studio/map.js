// The map pane: the picture as map --svg draws it, each room's box leading to
// its record, shown fitted to the pane or at its own size.
import { $ } from './dom.js';

// The status 1 with a word on standard error is a picture drawn all the
// same, of what could be loaded.
export function drawMap({ status, err, produced }) {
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

// A click on a room's box calls `goToRoom(cell)`, the cell as "X Y".
export function setUpMap(goToRoom) {
  $('map-size').addEventListener('click', () => {
    const actual = $('map').classList.toggle('actual');
    $('map-size').setAttribute('aria-pressed', String(actual));
  });
  $('map').addEventListener('click', (event) => {
    const target = event.target.closest && event.target.closest('[data-cell]');
    if (target) goToRoom(target.dataset.cell);
  });
}
