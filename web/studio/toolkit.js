// The page's side of the toolkit: runs duskmire-world command lines in a
// worker, one after the other, so the page never waits for them. The worker
// is made from the toolkit's text (studio-toolkit.js), which also works in a
// page opened from a disk. Where a worker cannot be made at all, the runs
// take place in the page itself.
/* global TOOLKIT_SCRIPT */
export class Toolkit {
  #worker = null;
  #pending = new Map(); // id -> { resolve, reject }
  #next = 0;
  #url = null;
  inPage = false;

  constructor() {
    this.#url = URL.createObjectURL(new Blob([TOOLKIT_SCRIPT], { type: 'text/javascript' }));
    this.#start();
  }

  #start() {
    try {
      this.#worker = new Worker(this.#url);
    } catch {
      this.#worker = inPageWorker();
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

// The worker's code run in the page: the same messages, without the thread.
function inPageWorker() {
  const port = { onmessage: null, terminate() {} };
  const scope = {
    postMessage: (data) => setTimeout(() => port.onmessage && port.onmessage({ data })),
    onmessage: null,
  };
  new Function('self', TOOLKIT_SCRIPT)(scope);
  port.postMessage = (data) => setTimeout(() => scope.onmessage({ data }));
  return port;
}
