// Checking and drawing, a moment after each change: duskmire-world check and
// map --svg on the world as it stands, each in a worker of its own, side by
// side. One run at a time; changes made while it runs are checked after it.
/* global Toolkit */

// How long the author's typing must pause before the world is checked again.
const checkDelay = 250;
// Check and the map take a fraction of a second on the largest worlds: one
// that runs this long is stopped, so the next change is checked anew.
const checkPatience = 20_000;

export class Checker {
  checks = 0; // worlds checked and drawn so far
  firstReadyAt = null; // when the first world was checked and drawn
  lastTimes = null; // how long the last check and drawing took, in milliseconds
  #checker = new Toolkit();
  #drawer = new Toolkit();
  #timer = null;
  #running = false;
  #again = false;
  #world;
  #checked;
  #failed;

  // `world()` gives the world to check: { files (name -> bytes), folder
  // (its folder's name) }. `checked({ check, map })` gets both runs' results
  // to show; `failed(why)` a toolkit that stopped.
  constructor({ world, checked, failed }) {
    this.#world = world;
    this.#checked = checked;
    this.#failed = failed;
  }

  // Whether the runs take place in the page, where no worker can be made.
  get inPage() {
    return this.#checker.inPage;
  }

  // Checks the world in a moment, or with `now` at once.
  soon({ now = false } = {}) {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#refresh(), now ? 0 : checkDelay);
  }

  async #refresh() {
    if (this.#running) {
      this.#again = true;
      return;
    }
    this.#running = true;
    try {
      do {
        this.#again = false;
        await this.#checkAndDraw();
      } while (this.#again);
    } finally {
      this.#running = false;
    }
  }

  async #checkAndDraw() {
    const started = performance.now();
    const { files, folder } = this.#world();
    let check;
    let map;
    let checked;
    let drawn;
    const watchdog = setTimeout(() => {
      this.#checker.cancel();
      this.#drawer.cancel();
    }, checkPatience);
    try {
      [check, map] = await Promise.all([
        this.#checker.run(['check'], files, { folder }).then((result) => {
          checked = performance.now();
          return result;
        }),
        this.#drawer.run(['map', '--svg', 'map.svg'], files, { folder, outputs: ['map.svg'] }).then((result) => {
          drawn = performance.now();
          return result;
        }),
      ]);
    } catch (error) {
      this.#failed(error.cancelled ? `it ran over ${checkPatience / 1000} seconds` : error.message);
      return;
    } finally {
      clearTimeout(watchdog);
    }
    this.#checked({ check, map });
    this.lastTimes = { check: checked - started, map: drawn - started, total: performance.now() - started };
    this.checks += 1;
    if (this.firstReadyAt === null) {
      this.firstReadyAt = performance.now();
      performance.mark('studio-first-ready');
    }
  }
}
