// The side's panes (map, proof, game), one shown at a time under its tab.
import { $ } from './dom.js';

export function showPane(id) {
  for (const tab of $('side-tabs').children) {
    const chosen = tab.dataset.pane === id;
    tab.setAttribute('aria-selected', String(chosen));
    $(tab.dataset.pane).hidden = !chosen;
  }
}

export function setUpPanes() {
  for (const tab of $('side-tabs').children) tab.addEventListener('click', () => showPane(tab.dataset.pane));
}
