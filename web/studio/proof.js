// Prove it: duskmire-world solve on the world as it stands, in a worker of
// its own, with a time limit, and Cancel; its verdict, its reasons and the
// winning script in the proof pane. Then solve --dead-ends on the same files:
// each step after which the world can no longer be won, in words, with the
// commands that lead into it to be played in the game pane.
/* global Toolkit */
import { $ } from './dom.js';
import { showPane } from './panes.js';

// How long a proof may search before it gives up undecided.
const proofSeconds = 60;

const verdicts = {
  0: ['won', 'Winnable: the game, fed the script below, plays its ending.'],
  1: ['lost', 'This world cannot be won as it stands.'],
  2: ['lost', 'The world cannot be read: a file is missing or not a file.'],
  3: ['', 'Undecided: no way to win was found within the search’s limits.'],
};

// What solve --dead-ends puts in place of the commands into a dead end that
// it could not reach, fights and all, within its limits.
const noScript = '(no script found within the limits)';

// solve --dead-ends's standard output: for each dead end "dead end N: WORDS",
// then its commands, one line of input a line, each indented by two spaces,
// then an empty line. Returns [{ words, script }], the script as typed, or
// null when none was found.
export function parseDeadEnds(text) {
  const ends = [];
  let end = null;
  for (const line of text.split('\n')) {
    const head = /^dead end \d+: (.*)$/.exec(line);
    if (head) {
      end = { words: head[1], script: '' };
      ends.push(end);
    } else if (end && end.script === '' && line === `  ${noScript}`) {
      end.script = null;
    } else if (end && end.script !== null && line.startsWith('  ')) {
      end.script += line.slice(2) + '\n';
    } else {
      end = null;
    }
  }
  return ends;
}

// The last line of a run's standard error: what the search for dead ends
// found, or where it stopped.
const lastLine = (text) => text.trimEnd().split('\n').pop();

export class Prover {
  // The last proof: its state ('running', 'done', 'cancelled', 'failed'),
  // and once done the solver's status, script and reasons, and whether the
  // files have changed since (stale); its dead ends, once looked for, as
  // deadEnds: { state, status, list: [{ words, script }], summary }.
  proof = null;
  // Made at the first proof, not to slow the studio's opening; Cancel
  // replaces it.
  #toolkit = null;
  #world;
  #play;

  // `world()` gives the world to prove: { files (name -> bytes), folder };
  // `play(script)` plays the world with a script typed in first.
  constructor(world, { play }) {
    this.#world = world;
    this.#play = play;
  }

  async prove() {
    showPane('proof-pane');
    $('prove').disabled = true;
    $('cancel').disabled = false;
    setVerdict('', `Looking for a way to win (for up to ${proofSeconds} seconds)…`);
    $('play-script').hidden = true;
    $('reasons').textContent = '';
    $('script').textContent = '';
    $('reasons-title').hidden = true;
    $('script-title').hidden = true;
    showDeadEnds(null);
    this.proof = { state: 'running' };
    const started = performance.now();
    try {
      const args = ['solve', '--explain', '--max-seconds', String(proofSeconds)];
      this.#toolkit ??= new Toolkit();
      const world = this.#world();
      const result = await this.#toolkit.run(args, world.files, { folder: world.folder });
      const seconds = ((performance.now() - started) / 1000).toFixed(1);
      this.#show(result, seconds);
      // A world that cannot be won or read has no dead ends to tell.
      if (result.status !== 1 && result.status !== 2) await this.#lookForDeadEnds(world);
    } catch (error) {
      const state = error.cancelled ? 'cancelled' : 'failed';
      const words = error.cancelled ? 'Cancelled.' : `The toolkit stopped: ${error.message}`;
      if (this.proof.state === 'done') {
        this.proof.deadEnds = { state };
        showDeadEnds(words);
      } else {
        this.proof = { state };
        setVerdict('', words);
      }
    } finally {
      $('prove').disabled = false;
      $('cancel').disabled = true;
    }
  }

  cancel() {
    this.#toolkit?.cancel();
  }

  // A proof holds for the files it was made of.
  filesChanged() {
    if (this.proof && this.proof.state === 'done' && !this.proof.stale) {
      this.proof.stale = true;
      $('verdict').append(' The files have changed since: Prove it again.');
    }
  }

  #show({ status, out, err }, seconds) {
    const script = new TextDecoder().decode(out);
    const reasons = new TextDecoder().decode(err);
    this.proof = { state: 'done', status, script, reasons };
    const [kind, words] = verdicts[status] ?? ['', `The solver ended with status ${status}.`];
    setVerdict(kind, `${words} (${seconds} s)`);
    $('reasons').textContent = reasons;
    $('reasons-title').hidden = reasons === '';
    $('script').textContent = script;
    $('script-title').hidden = script === '';
    $('play-script').hidden = status !== 0;
  }

  async #lookForDeadEnds({ files, folder }) {
    this.proof.deadEnds = { state: 'running' };
    showDeadEnds('Looking for dead ends…');
    const args = ['solve', '--dead-ends', '--max-seconds', String(proofSeconds)];
    const { status, out, err } = await this.#toolkit.run(args, files, { folder });
    const list = status === 1 ? parseDeadEnds(new TextDecoder().decode(out)) : [];
    const summary = lastLine(new TextDecoder().decode(err));
    this.proof.deadEnds = { state: 'done', status, list, summary };
    const words = {
      0: 'No dead end: whatever a player does, the world can still be won (if every fight is won).',
      1:
        list.length === 1
          ? 'One dead end: after its last command, the world can no longer be won.'
          : `${list.length} dead ends: after the last command of each, the world can no longer be won.`,
      3: `The search for dead ends stopped: ${summary}.`,
    };
    showDeadEnds(words[status] ?? `The search for dead ends failed: ${summary}`, list, this.#play);
  }
}

function setVerdict(kind, text) {
  $('verdict').className = kind;
  $('verdict').textContent = text;
}

// The dead ends' part of the pane: `note` (none: the part hidden), then each
// dead end's words, its commands and a button that plays them (or, without
// commands, why there are none).
function showDeadEnds(note, list = [], play = null) {
  $('dead-ends-title').hidden = note === null;
  $('dead-ends-note').textContent = note ?? '';
  const items = list.map(({ words, script }, index) => {
    const item = document.createElement('li');
    const text = document.createElement('p');
    text.id = `dead-end-${index + 1}`;
    text.textContent = words;
    if (script === null) {
      const why = document.createElement('p');
      why.textContent = `${noScript}: a fight on the way may be too hard.`;
      item.append(text, why);
      return item;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Play into it';
    button.title = 'Play these commands in the game, up to the step that loses it';
    button.setAttribute('aria-describedby', text.id);
    button.addEventListener('click', () => play(script));
    const commands = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = 'The commands';
    const pre = document.createElement('pre');
    pre.textContent = script;
    commands.append(summary, pre);
    item.append(text, button, commands);
    return item;
  });
  $('dead-end-list').replaceChildren(...items);
}
