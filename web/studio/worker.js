// The toolkit's worker (the studio's, and the game page's for its hints):
// each message is one run of duskmire-world, in a fresh instance as one
// process at a terminal, with the world's files written into the folder it
// starts in. It answers with the exit status, the standard output and error
// as bytes, and the files it was asked to bring back (the map's picture). The
// toolkit's code is compiled once, and the instance for the next run is made
// as soon as a run ends, while the author types or the player plays.
let binary = null;
if (typeof WorkerGlobalScope !== 'undefined') {
  // In a worker of its own only: the page's game is left alone where the
  // runs take place in the page.
  let compiled = null;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (source, imports) => {
    if (source instanceof WebAssembly.Module) return instantiate(source, imports);
    binary ??= source;
    compiled ??= await WebAssembly.compile(source);
    return { module: compiled, instance: await instantiate(compiled, imports) };
  };
}

// Where the running instance writes: the one run at a time.
let out = [];
let err = [];
let spare = null;

function newInstance() {
  return createDuskmireWorld({
    ...(binary ? { wasmBinary: binary } : {}),
    preRun: [
      (module) => {
        module.FS.init(
          () => null,
          (byte) => byte !== null && out.push(byte),
          (byte) => byte !== null && err.push(byte),
        );
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
}

async function runToolkit({ args, files, folder = 'world', outputs = [] }) {
  const tool = await (spare ?? newInstance());
  spare = null;
  out = [];
  err = [];
  const dir = '/' + folder;
  tool.FS.mkdir(dir);
  for (const [name, bytes] of Object.entries(files)) tool.FS.writeFile(`${dir}/${name}`, bytes);
  tool.FS.chdir(dir);
  const status = tool.callMain(args);
  const produced = {};
  for (const name of outputs) {
    try {
      produced[name] = tool.FS.readFile(name, { encoding: 'utf8' });
    } catch {
      // not written: the status and standard error say why
    }
  }
  spare = newInstance();
  return { status, out: Uint8Array.from(out), err: Uint8Array.from(err), produced };
}

// One run at a time, in the order asked.
let queue = Promise.resolve();
self.onmessage = (event) => {
  const { id } = event.data;
  queue = queue.then(async () => {
    try {
      self.postMessage({ id, ...(await runToolkit(event.data)) });
    } catch (error) {
      self.postMessage({ id, failed: String(error) });
    }
  });
};
