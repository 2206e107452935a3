// Prove it: duskmire-world solve on the world as it stands, in a worker of
// its own, with a time limit, and Cancel; its verdict, its reasons and the
// winning script in the proof pane.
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

export class Prover {
  // The last proof: its state ('running', 'done', 'cancelled', 'failed'),
  // and once done the solver's status, script and reasons, and whether the
  // files have changed since (stale).
  proof = null;
  // Made at the first proof, not to slow the studio's opening; Cancel
  // replaces it.
  #toolkit = null;
  #world;

  // `world()` gives the world to prove: { files (name -> bytes), folder }.
  constructor(world) {
    this.#world = world;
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
    this.proof = { state: 'running' };
    const started = performance.now();
    try {
      const args = ['solve', '--explain', '--max-seconds', String(proofSeconds)];
      this.#toolkit ??= new Toolkit();
      const { files, folder } = this.#world();
      const result = await this.#toolkit.run(args, files, { folder });
      const seconds = ((performance.now() - started) / 1000).toFixed(1);
      this.#show(result, seconds);
    } catch (error) {
      this.proof = { state: error.cancelled ? 'cancelled' : 'failed' };
      setVerdict('', error.cancelled ? 'Cancelled.' : `The toolkit stopped: ${error.message}`);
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
}

function setVerdict(kind, text) {
  $('verdict').className = kind;
  $('verdict').textContent = text;
}
