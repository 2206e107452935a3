'use strict';

// The world toolkit (duskmire-world) run in a worker: command lines one after
// the other, so that the page never waits for them. The studio checks, draws
// and proves its worlds with it; the game's page asks it for hints. The
// worker is made from the toolkit's text (world-toolkit.js: TOOLKIT_SCRIPT),
// which also works in a page opened from a disk. Where a worker cannot be
// made at all, the runs take place in the page itself.
class Toolkit {
  #worker = null;
  #pending = new Map(); // id -> { resolve, reject }
  #next = 0;
  #url = null;
  inPage = false;

  // Once the toolkit's text is there (loadToolkit).
  constructor() {
    this.#url = URL.createObjectURL(new Blob([TOOLKIT_SCRIPT], { type: 'text/javascript' }));
    this.#start();
  }

  #start() {
    try {
      this.#worker = new Worker(this.#url);
    } catch {
      this.#worker = toolkitInPage();
      this.inPage = true;
    }
    this.#worker.onmessage = ({ data }) => {
      const job = this.#pending.get(data.id);
      if (!job) return;
      this.#pending.delete(data.id);
      if (data.failed) job.reject(new Error(data.failed));
      else job.resolve(data);
    };
    this.#worker.onerror = (event) => {
      event.preventDefault?.();
      const error = new Error(event.message || 'the toolkit stopped');
      for (const job of this.#pending.values()) job.reject(error);
      this.#pending.clear();
    };
  }

  // Runs `duskmire-world ARGS` on `files` (name -> bytes) in a folder named
  // `folder`; resolves to { status, out, err, produced } with the files
  // named in `outputs`.
  run(args, files, { folder, outputs = [] } = {}) {
    this.#next += 1;
    const id = this.#next;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      this.#worker.postMessage({ id, args, files, folder, outputs });
    });
  }

  // Stops whatever runs, at once, and starts a fresh worker for what comes next.
  cancel() {
    this.#worker.terminate();
    const error = new Error('cancelled');
    error.cancelled = true;
    for (const job of this.#pending.values()) job.reject(error);
    this.#pending.clear();
    this.#start();
  }
}

// Resolves once the toolkit's text is there: the studio loads it with the
// page; the game's page fetches it the first time it is needed, as most games
// never need it.
let toolkitComing = null;
function loadToolkit() {
  if (typeof TOOLKIT_SCRIPT !== 'undefined') return Promise.resolve();
  toolkitComing ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'world-toolkit.js';
    script.onload = () => resolve();
    script.onerror = () => {
      toolkitComing = null;
      script.remove();
      reject(new Error('world-toolkit.js could not be loaded'));
    };
    document.head.append(script);
  });
  return toolkitComing;
}

// The worker's code run in the page: the same messages, without the thread.
function toolkitInPage() {
  const port = { onmessage: null, terminate() {} };
  const scope = {
    postMessage: (data) => setTimeout(() => port.onmessage && port.onmessage({ data })),
    onmessage: null,
  };
  new Function('self', TOOLKIT_SCRIPT)(scope);
  port.postMessage = (data) => setTimeout(() => scope.onmessage({ data }));
  return port;
}
