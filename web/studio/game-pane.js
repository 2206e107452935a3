// The game pane: the world as it stands in the editor played on the game
// page's own screen and line editor (Screen, LineEditor, Games), a script
// typed in first when one is given. A screen reader hears it as it hears the
// game's page (Speech): each new piece once, from a region of its own; a
// script is not read out command by command, but said in one line once it
// has played.
/* global Screen, LineEditor, Games, Speech */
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
  #speech = new Speech($('said'));
  #games = new Games(this.#screen, new LineEditor($('line'), $('line-form')));

  constructor() {
    this.#screen.heard = (kind, what) => this.#speech.hear(kind, what);
  }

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
    this.#speech.quiet = script !== null;
    this.#speech.place = null;
    let scripted = script !== null;
    // Once the script has played (the game first waits, or has ended), what
    // came of it: the game's text reaches the screen a moment after it waits.
    const played = (game, how) => {
      if (!scripted) return;
      scripted = false;
      setTimeout(() => {
        if (this.#games.current !== game) return;
        this.#speech.quiet = false;
        const count = game.turns.list().length;
        this.#speech.say(`The script played (${count} command${count === 1 ? '' : 's'}): ${how()}.`);
      }, 0);
    };
    this.#games.play(new Map(Object.entries(files)), {
      load: loadGameCode,
      begin: (game) => {
        if (script !== null) game.keyboard.type(encoder.encode(script));
      },
      waiting: (game) => played(game, () => this.#speech.where(this.#screen.tail.textContent)),
      shown: () => requestAnimationFrame(() => this.#screen.scrollToEnd()),
      over: (game, status) => {
        $('ending').textContent = status === null ? 'The game stopped.' : 'The game has ended.';
        $('game-end').hidden = false;
        document.body.classList.add('ended');
        played(game, () => endingOf(game, status));
      },
    });
    $('line').focus({ preventScroll: true });
  }
}

// How a game ended, as the game tells it.
function endingOf(game, status) {
  if (status === null) return 'the game stopped on an error';
  return { won: 'you have won', dead: 'you died', quit: 'you quit the game' }[game.turns.ending] ?? 'the game has ended';
}
