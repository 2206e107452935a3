// Every end-to-end case of tests/e2e/cases played in the page: the case's data
// files given through the page's own-world control, which starts a game on
// them (a fresh one, as the page keeps none), its input typed line by line,
// and the page's standard output, standard error and exit status compared
// byte for byte with the case's expectations.
//
// The page draws the Linux build's random numbers, so every case gives the
// Linux bytes; a case whose course still differed in the page would carry
// expected.out.web (or .err.web, .status.web), and one that cannot be played
// there has web.skip, one line saying why. A case with a command line (a file `args`) is skipped: the page
// starts the game without one. DUSK_WEB_UPDATE=1 writes the .web files that differ from the
// Linux ones (read the diff before committing it).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { test } from 'node:test';
import { join } from 'node:path';

import {
  endInput,
  openGame,
  repoRoot,
  setUp,
  transcript,
  typeInput,
  useBrowser,
  useServer,
  waitForGameOver,
} from './support.mjs';

const casesDir = join(repoRoot, 'tests/e2e/cases');
const update = process.env.DUSK_WEB_UPDATE === '1';
const worldFiles = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];

const server = useServer();
const browser = useBrowser();
let page; // one page plays every case, each a game of its own
setUp(async () => {
  page = await openGame(browser.context, server.url);
});

const names = (await readdir(casesDir, { withFileTypes: true }))
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name)
  .sort();

for (const name of names) {
  const dir = join(casesDir, name);
  const skip = join(dir, 'web.skip');
  let reason = existsSync(skip) ? (await readFile(skip, 'utf8')).split('\n')[0] : false;
  if (!reason && existsSync(join(dir, 'args'))) reason = 'the page starts the game without a command line';
  test(name, { skip: reason }, async () => {
    // The page goes on with a game it keeps for the same files: none is kept.
    const previous = await page.evaluate(() => {
      localStorage.clear();
      return window.duskmire.game.number;
    });
    const files = worldFiles.map((file) => join(dir, file)).filter((file) => existsSync(file));
    if (files.length > 0) {
      await page.getByLabel('Play your own world').setInputFiles(files);
    } else {
      // A file picker gives at least one file; an empty folder is played
      // through the same function the control calls.
      await page.evaluate(() => window.duskmire.playOwnWorld([]));
    }
    await page.waitForFunction((number) => window.duskmire.game.number > number, previous);
    const input = join(dir, 'input');
    if (existsSync(input)) await typeInput(page, await readFile(input));
    await endInput(page);
    await waitForGameOver(page);
    const actual = await transcript(page);
    assert.deepEqual(page.problems.splice(0), []);
    await compare(dir, actual);
  });
}

async function compare(dir, actual) {
  const parts = { out: actual.out, err: actual.err, status: Buffer.from(`${actual.status}\n`) };
  const failures = [];
  for (const [part, bytes] of Object.entries(parts)) {
    const linux = join(dir, `expected.${part}`);
    const web = `${linux}.web`;
    if (update) {
      const same = existsSync(linux) && (await readFile(linux)).equals(bytes);
      if (same) await rm(web, { force: true });
      else await writeFile(web, bytes);
      continue;
    }
    const expected = await readFile(existsSync(web) ? web : linux);
    if (!expected.equals(bytes)) failures.push(`${part} differs:\n${firstDifference(expected, bytes)}`);
  }
  assert.ok(failures.length === 0, failures.join('\n'));
}

// The first line that differs, with the lines before it.
function firstDifference(expected, actual) {
  const a = expected.toString('latin1').split('\n');
  const b = actual.toString('latin1').split('\n');
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i += 1;
  const context = a.slice(Math.max(0, i - 3), i).map((line) => `  ${JSON.stringify(line)}`);
  return [
    `line ${i + 1}:`,
    ...context,
    `- ${i < a.length ? JSON.stringify(a[i]) : '(end)'}`,
    `+ ${i < b.length ? JSON.stringify(b[i]) : '(end)'}`,
  ].join('\n');
}
