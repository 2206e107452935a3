// The game pane: the world as it stands in the editor played on the game
// page's own screen and line editor (Screen, LineEditor, Games), a script
// typed in first when one is given.
/* global Screen, LineEditor, Games */
import { $ } from './dom.js';
import { showPane } from './panes.js';

const encoder = new TextEncoder();

// The game's code is fetched when the first game starts: the studio opens
// without it.
let gameScript = null;
function loadGameCode() {
  gameScript ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'duskmire.js';
    script.onload = resolve;
    script.onerror = () => reject(new Error('duskmire.js could not be loaded'));
    document.head.append(script);
  });
  return gameScript;
}

export class GamePane {
  #screen = new Screen($('terminal'), $('earlier'), $('lines'), $('tail'));
  #games = new Games(this.#screen, new LineEditor($('line'), $('line-form')));

  // The game played in the pane (play.js).
  get game() {
    return this.#games.current;
  }

  // Plays the world `files` (name -> bytes), typing `script` first.
  play(files, script = null) {
    showPane('game-pane');
    this.#screen.clear({ all: true });
    $('game-end').hidden = true;
    document.body.classList.remove('ended');
    this.#games.play(new Map(Object.entries(files)), {
      load: loadGameCode,
      begin: (game) => {
        if (script !== null) game.keyboard.type(encoder.encode(script));
      },
      shown: () => requestAnimationFrame(() => this.#screen.scrollToEnd()),
      over: (game, status) => {
        $('ending').textContent = status === null ? 'The game stopped.' : 'The game has ended.';
        $('game-end').hidden = false;
        document.body.classList.add('ended');
      },
    });
    $('line').focus({ preventScroll: true });
  }
}
