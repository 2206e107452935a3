// The studio's worker: each message is one run of duskmire-world, in a fresh
// instance as one process at a terminal, with the world's files written into
// the folder it starts in. It answers with the exit status, the standard
// output and error as bytes, and the files it was asked to bring back (the
// map's picture). The toolkit's code is compiled once and instantiated anew
// for each run (in a worker of its own: the page's game is left alone where
// the runs take place in the page).
if (typeof WorkerGlobalScope !== 'undefined') {
  let compiled = null;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (source, imports) => {
    if (source instanceof WebAssembly.Module) return instantiate(source, imports);
    compiled ??= await WebAssembly.compile(source);
    return { module: compiled, instance: await instantiate(compiled, imports) };
  };
}

async function runToolkit({ args, files, outputs = [] }) {
  const out = [];
  const err = [];
  const tool = await createDuskmireWorld({
    preRun: [
      (module) => {
        module.FS.init(
          () => null,
          (byte) => byte !== null && out.push(byte),
          (byte) => byte !== null && err.push(byte),
        );
        module.FS.mkdir('/world');
        for (const [name, bytes] of Object.entries(files)) module.FS.writeFile('/world/' + name, bytes);
        module.FS.chdir('/world');
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  const status = tool.callMain(args);
  const produced = {};
  for (const name of outputs) {
    try {
      produced[name] = tool.FS.readFile(name, { encoding: 'utf8' });
    } catch {
      // not written: the status and standard error say why
    }
  }
  return { status, out: Uint8Array.from(out), err: Uint8Array.from(err), produced };
}

self.onmessage = async (event) => {
  const { id } = event.data;
  try {
    self.postMessage({ id, ...(await runToolkit(event.data)) });
  } catch (error) {
    self.postMessage({ id, failed: String(error) });
  }
};
