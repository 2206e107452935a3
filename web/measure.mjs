// Measures the page as a player gets it: the size of every file it downloads,
// raw and gzip-compressed (what a web server that compresses sends), and the
// time from the start of the page load to the game's first prompt in headless
// Chromium on localhost, over several fresh loads with the cache off: with no
// game kept, and with a long game kept, which the page replays first; and the
// time of each turn of a game typed a command at a time. The time of a Hint
// on the shipped world, once the toolkit has loaded, from the press to the
// answer in the log. Then the studio (studio.html): its size, the time from
// its load to the shipped world checked and drawn, how long check and the
// map take per edit, and the size of the shipped world published as one page
// (Publish). And the long evening: a kept game of 1,000 and of 10,000
// commands brought back by a reload, and a command typed in it.
//
//   node web/measure.mjs [--runs N] [--screenshots DIR] [--only page,hint,studio,long]
//
// --screenshots saves the page after a few commands, on a desktop-sized and
// a phone-sized screen, as DIR/desktop.png and DIR/phone.png. --only measures
// those parts alone (all three by default).
import { mkdir, readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { launch, openGame, repoRoot, serve, siteDir, typeInput, waitForPrompt } from './test/support.mjs';

const { values: options } = parseArgs({
  options: { runs: { type: 'string', default: '5' }, screenshots: { type: 'string' }, only: { type: 'string' } },
});
const runs = Number(options.runs);
const parts = (options.only ?? 'page,hint,studio,long').split(',');

const server = await serve();
const browser = await launch();
try {
  if (parts.includes('page')) await measurePage();
  if (parts.includes('hint')) await measureHint();
  if (parts.includes('studio')) await measureStudio();
  if (parts.includes('long')) await measureLongEvening();
} finally {
  await browser.close();
  await server.close();
}

async function measurePage() {
  const files = await downloads();
  report(files);
  const times = [];
  for (let i = 0; i < runs; i += 1) times.push(await timeToPrompt());
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(
    `\nPage load to the first prompt, ${runs} fresh loads: median ${ms(median)}, ` +
      `fastest ${ms(times[0])}, slowest ${ms(times[times.length - 1])} (target: under 1 s)`,
  );
  const kept = await keptGame();
  const keptTimes = [];
  for (let i = 0; i < runs; i += 1) keptTimes.push(await timeToPrompt());
  keptTimes.sort((a, b) => a - b);
  console.log(
    `Page load to the first prompt with the shipped world's route kept (${kept.turns} commands, ` +
      `a ${kb(kept.bytes)} journal, replayed): median ${ms(keptTimes[Math.floor(keptTimes.length / 2)])}, ` +
      `fastest ${ms(keptTimes[0])}, slowest ${ms(keptTimes[keptTimes.length - 1])}`,
  );
  const turns = await turnTimes();
  console.log(
    `A turn of the shipped world's route, typed (${turns.length} turns, from the line handed to the game to its ` +
      `text on the page and the game kept): median ${ms2(turns[Math.floor(turns.length / 2)])}, ` +
      `90th percentile ${ms2(turns[Math.floor(turns.length * 0.9)])}, slowest ${ms2(turns[turns.length - 1])}`,
  );
  if (options.screenshots) await screenshots(options.screenshots);
}

// Hint on the shipped world, `runs` presses at each of three points of the
// route (a new game, half the route played, and all of it but the tape
// taken), from the press until the answer is in the log: the toolkit replays
// the whole game kept so far at each. The first hint, which fetches the
// toolkit and starts its worker, is timed alone.
async function measureHint() {
  const route = (await readFile(new URL('test/shipped_world_route.txt', import.meta.url), 'utf8')).split('\n').filter((line) => line !== '');
  const page = await openGame(browser.context, server.url);
  const press = () =>
    page.evaluate(async () => {
      const start = performance.now();
      document.getElementById('hint').click();
      await window.duskmire.hinting;
      return performance.now() - start;
    });
  const type = async (lines) => {
    await page.evaluate((text) => window.duskmire.game.keyboard.type(new TextEncoder().encode(text)), lines.join('\n') + '\n');
    await waitForPrompt(page);
  };
  const first = await press();
  const points = [];
  let played = 0;
  for (const at of [0, Math.floor(route.length / 2), route.length - 1]) {
    await type(route.slice(played, at));
    played = at;
    const times = [];
    for (let i = 0; i < runs; i += 1) times.push(await press());
    times.sort((a, b) => a - b);
    points.push(`after ${at} commands: median ${ms(times[Math.floor(times.length / 2)])}, slowest ${ms(times[times.length - 1])}`);
  }
  const answers = await page.$$eval('#lines .note', (notes) => notes.map((note) => note.textContent.split('\n').slice(0, 2).join(' ')));
  await page.close();
  console.log(
    `\nHint on the shipped world, the toolkit loaded (${runs} presses at each point, from the press to the answer in the log; ` +
      `${answers.length} answers shown): ${points.join('; ')} (target: under 1 s). The first hint, the toolkit fetched and started: ${ms(first)}`,
  );
  console.log(`  The last answer: ${answers.at(-1)}`);
}

// The files the page fetched while loading and starting its first game (or
// until `ready` for another page).
async function downloads(url = server.url, ready = waitForPrompt) {
  const page = await browser.context.newPage();
  const fetched = new Set();
  // The site's own files: not the workers the studio makes from a text.
  page.on('response', (response) => {
    if (response.url().startsWith(server.url)) fetched.add(new URL(response.url()).pathname);
  });
  await page.goto(url);
  await ready(page);
  await page.close();
  const files = [];
  for (const path of fetched) {
    const name = path === '/' ? 'index.html' : path.slice(1);
    const bytes = await readFile(join(siteDir, name));
    files.push({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, bytes });
  }
  return files;
}

function report(files, { what = 'the page', target = 'under 1 MB compressed' } = {}) {
  console.log(`What ${what} downloads (raw bytes, gzip -9 bytes):`);
  for (const file of files) {
    console.log(`  ${file.name.padEnd(18)} ${kb(file.raw).padStart(10)} ${kb(file.gzip).padStart(10)}`);
  }
  const raw = files.reduce((sum, file) => sum + file.raw, 0);
  const gzip = files.reduce((sum, file) => sum + file.gzip, 0);
  console.log(`  ${'total'.padEnd(18)} ${kb(raw).padStart(10)} ${kb(gzip).padStart(10)}   (target: ${target})`);

  // duskmire.js carries the WebAssembly code (base64) and the shipped world
  // inside it: their own sizes, for comparison.
  const glue = files.find((file) => file.name === 'duskmire.js');
  if (!glue) return;
  const text = glue.bytes.toString('latin1');
  const prefix = 'wasmBinaryFile="data:application/octet-stream;base64,';
  const start = text.indexOf(prefix);
  if (start < 0) return;
  const base64 = text.slice(start + prefix.length, text.indexOf('"', start + prefix.length));
  const wasm = Buffer.from(base64, 'base64');
  const js = Buffer.from(text.slice(0, start) + text.slice(start + prefix.length + base64.length), 'latin1');
  console.log('  inside duskmire.js:');
  console.log(`    ${'WebAssembly'.padEnd(12)} ${kb(wasm.length).padStart(10)} ${kb(gzipSync(wasm, { level: 9 }).length).padStart(10)}   (${kb(base64.length)} as base64, the shipped world included)`);
  console.log(`    ${'JavaScript'.padEnd(12)} ${kb(js.length).padStart(10)} ${kb(gzipSync(js, { level: 9 }).length).padStart(10)}`);
}

// Milliseconds from the start of navigation until the game waits at its first
// prompt, with nothing cached.
async function timeToPrompt() {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.goto(server.url);
  await waitForPrompt(page);
  const time = await page.evaluate(() => window.duskmire.firstPromptAt);
  await page.close();
  return time;
}

// Plays the route of the shipped world's tests in a page, which keeps it for
// the pages opened after it; returns its number of commands and journal size.
async function keptGame() {
  const page = await openGame(browser.context, server.url);
  const route = await readFile(new URL('test/shipped_world_route.txt', import.meta.url), 'utf8');
  await page.evaluate((text) => window.duskmire.game.keyboard.type(new TextEncoder().encode(text)), route);
  await waitForPrompt(page);
  const journal = Buffer.from(await page.evaluate(() => window.duskmire.journal()), 'base64');
  await page.close();
  return { turns: journal.toString('latin1').match(/^turn /gm).length, bytes: journal.length };
}

// Each turn of the route, typed one line at a time into a fresh game, `runs`
// times: from the line handed to the game until the game waits again, its
// text on the page and the game kept in the storage. Sorted.
async function turnTimes() {
  const route = (await readFile(new URL('test/shipped_world_route.txt', import.meta.url), 'utf8')).split('\n');
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const page = await openGame(browser.context, server.url);
    times.push(
      ...(await page.evaluate(async (lines) => {
        const taken = [];
        for (const line of lines.filter((text) => text !== '')) {
          const { keyboard } = window.duskmire.game;
          const start = performance.now();
          await new Promise((done) => {
            const onWait = keyboard.onWait;
            keyboard.onWait = () => {
              onWait();
              keyboard.onWait = onWait;
              // After the page has taken the text, which it does in a microtask.
              queueMicrotask(() => queueMicrotask(done));
            };
            keyboard.type(new TextEncoder().encode(line + '\n'));
          });
          taken.push(performance.now() - start);
        }
        return taken;
      }, route)),
    );
    await page.close();
  }
  return times.sort((a, b) => a - b);
}

async function screenshots(dir) {
  await mkdir(dir, { recursive: true });
  for (const [name, viewport] of [
    ['desktop', { width: 1100, height: 760 }],
    ['phone', { width: 390, height: 760 }],
  ]) {
    const page = await openGame(browser.context, server.url, { viewport });
    await typeInput(page, Buffer.from('look\nw\nget Turnip\nmap\nfly\n'));
    await waitForPrompt(page);
    await page.keyboard.type('inv');
    const file = join(dir, `${name}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
    await page.close();
  }
}

// The studio: what it downloads, the time from the start of its load to the
// shipped world checked and its map drawn (kept as the draft, nothing cached:
// an author new to the studio starts on the tutorial), and the time of check
// and of the map's drawing after each of a run of edits to the shipped world
// (typed, each waited for); then the shipped world published.
async function measureStudio() {
  const url = server.url + 'studio.html';
  const ready = (page) => page.waitForFunction(() => window.studio && window.studio.checks > 0);
  const files = {};
  for (const name of ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat', 'accepted-warnings.txt']) {
    files[name] = await readFile(join(repoRoot, 'worlds/duskmire', name), 'utf8');
  }
  const shippedDraft = JSON.stringify({ from: 'Duskmire', file: 'rooms1.dat', files, title: 'Duskmire', author: '' });
  const keepShipped = (draft) => {
    localStorage.clear();
    localStorage.setItem('duskmire-studio-draft', draft);
  };
  console.log('');
  // Everything, the game that Play fetches included.
  const played = async (page) => {
    await ready(page);
    await page.click('#play');
    await page.waitForFunction(() => window.studio.game && window.studio.game.state === 'waiting');
  };
  report(await downloads(url, played), { what: 'the studio (and a game played)', target: 'under 600 KB compressed' });

  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.addInitScript(keepShipped, shippedDraft);
    await page.goto(url);
    await ready(page);
    times.push(await page.evaluate(() => window.studio.firstReadyAt));
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(
    `\nStudio load to the shipped world checked and drawn, ${runs} fresh loads: median ` +
      `${ms(times[Math.floor(times.length / 2)])}, fastest ${ms(times[0])}, slowest ${ms(times[times.length - 1])} ` +
      '(target: under 1 s)',
  );

  const page = await browser.context.newPage();
  await page.addInitScript(keepShipped, shippedDraft);
  await page.goto(url);
  await ready(page);
  await page.click('.cm-content');
  const edits = 2 * Math.max(Math.ceil(runs / 2), 5); // even: the last edit undoes the one before
  const check = [];
  const map = [];
  for (let i = 0; i < edits; i += 1) {
    const before = await page.evaluate(() => window.studio.checks);
    if (i % 2 === 0) await page.keyboard.type('x');
    else await page.keyboard.press('Backspace');
    await page.waitForFunction((count) => window.studio.checks > count, before);
    const last = await page.evaluate(() => window.studio.lastTimes);
    check.push(last.check);
    map.push(last.map);
  }

  // Prove it on the shipped world (as it was: the edits undid each other),
  // once: the whole search and the replay in the game.
  const started = await page.evaluate(() => performance.now());
  await page.click('#prove');
  await page.waitForFunction(() => window.studio.proof && window.studio.proof.state === 'done', null, { timeout: 120_000 });
  const proved = await page.evaluate((from) => ({ ms: performance.now() - from, status: window.studio.proof.status }), started);
  await page.click('[data-pane="publish-pane"]');
  await Promise.all([page.waitForEvent('download'), page.click('#publish-zip')]);
  const published = await page.evaluate(() => window.studio.published);
  await page.close();
  const line = (what, list) => {
    list.sort((a, b) => a - b);
    return `${what}: median ${ms(list[Math.floor(list.length / 2)])}, slowest ${ms(list[list.length - 1])}`;
  };
  console.log(`Per edit of the shipped world, ${edits} edits: ${line('check', check)} (target: under 100 ms); ${line('map --svg', map)}`);
  console.log(`Prove it on the shipped world: ${ms(proved.ms)} to the verdict (solve's status ${proved.status})`);
  console.log(
    `The shipped world published: ${kb(published.size)} as one page, ${kb(published.zipped)} in its zip ` +
      '(target: under 300 KB compressed)',
  );
}

// A game kept for the whole evening: `count` commands that change nothing
// (look, and a step north and back), written with the page's own journal
// code as the shipped world's kept game, then the page reloaded on it `runs`
// times: from the start of the load to the next prompt, and to the first
// screen laid out after it; then, each time, five commands typed: from each
// Enter to the reply laid out on the screen. Last, the memory of a tab opened
// on the game in a browser of its own, a few commands typed and the garbage
// collected: the renderer's private memory, the JavaScript heap and the nodes
// of the page. A fresh game (no command kept) for comparison.
async function measureLongEvening() {
  console.log('\nThe long evening: a kept game of many commands (look, n, s) on the shipped world, reloaded');
  const rows = [];
  for (const count of [0, 1000, 10000]) {
    const page = await openGame(browser.context, server.url);
    await page.evaluate((count) => {
      const words = ['look\n', 'n\n', 's\n'].map((word) => new TextEncoder().encode(word));
      const turns = Array.from({ length: count }, (_, i) => words[i % words.length]);
      localStorage.setItem('duskmire-game:shipped', latin1(formatJournal(window.duskmire.game.hash, turns)));
    }, count);
    // The first frame laid out once the game waits.
    await page.addInitScript(() => {
      new PerformanceObserver((list) => {
        if (list.getEntriesByName('duskmire-first-prompt').length === 0) return;
        requestAnimationFrame(() =>
          setTimeout(() => {
            window.laidOutAt = performance.now();
          }),
        );
      }).observe({ type: 'mark' });
    });
    const prompt = [];
    const laidOut = [];
    const reply = [];
    for (let i = 0; i < runs; i += 1) {
      await page.reload();
      await waitForPrompt(page);
      await page.waitForFunction(() => window.laidOutAt !== undefined);
      const times = await page.evaluate(() => [window.duskmire.firstPromptAt, window.laidOutAt]);
      prompt.push(times[0]);
      laidOut.push(times[1]);
      for (let command = 0; command < 5; command += 1) reply.push(await replyTime(page));
    }
    const journal = await page.evaluate(() => localStorage.getItem('duskmire-game:shipped'));
    await page.close();
    rows.push({ count, prompt, laidOut, reply, ...(await tabMemory(journal)) });
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const spread = (list, show = ms) => `median ${show(median(list))} (${show(Math.min(...list))}-${show(Math.max(...list))})`;
  for (const { count, prompt, laidOut, reply, metric, resident, screenLines } of rows) {
    console.log(`  ${count === 0 ? 'a fresh game' : `${count} commands kept`} (${runs} reloads, ${screenLines} lines on the screen):`);
    console.log(`    load to the next prompt: ${spread(prompt)}; to the screen laid out: ${spread(laidOut)}`);
    console.log(`    a command, from Enter to the reply laid out (${reply.length} commands): ${spread(reply, ms2)}`);
    console.log(
      `    memory: renderer ${resident === null ? 'unknown' : mb(resident)} private, JavaScript heap ${mb(metric.JSHeapUsedSize)}, ` +
        `${metric.Nodes} nodes, ${metric.LayoutObjects} layout objects`,
    );
  }
  const fresh = rows[0];
  const longest = rows[rows.length - 1];
  console.log(
    `  with ${longest.count} commands against a fresh game: a command ${(median(longest.reply) / median(fresh.reply)).toFixed(2)} times ` +
      `(target: 1.2 at most), memory ${longest.resident && fresh.resident ? (longest.resident / fresh.resident).toFixed(2) : '?'} times (target: 1.5 at most)`,
  );
}

// From the Enter of a command typed at the prompt to its reply on the screen,
// laid out.
async function replyTime(page) {
  await page.locator('#line').focus();
  await page.keyboard.type('look');
  await page.evaluate(() => {
    window.replied = new Promise((done) => {
      let start = null;
      addEventListener(
        'keydown',
        (event) => {
          if (event.key === 'Enter') start = performance.now();
        },
        { capture: true, once: true },
      );
      const { keyboard } = window.duskmire.game;
      const onWait = keyboard.onWait;
      keyboard.onWait = () => {
        onWait();
        keyboard.onWait = onWait;
        // Once the page has taken the text, which it does in a microtask,
        // laid out at once: the wait for the next frame would count too.
        queueMicrotask(() =>
          queueMicrotask(() => {
            void document.getElementById('line').getBoundingClientRect().top;
            done(performance.now() - start);
          }),
        );
      };
    });
  });
  await page.keyboard.press('Enter');
  return page.evaluate(() => window.replied);
}

// The memory of a tab of a browser of its own opened on the kept game
// `journal` (as the storage keeps it), a few commands typed and the garbage
// collected: `resident`, its renderer's private memory; `metric`, Chromium's
// counts (the JavaScript heap, the nodes); `screenLines`.
async function tabMemory(journal) {
  const own = await launch();
  try {
    await own.context.addInitScript((text) => {
      if (localStorage.getItem('duskmire-game:shipped') === null) localStorage.setItem('duskmire-game:shipped', text);
    }, journal);
    const tab = await openGame(own.context, server.url, { kept: true });
    for (let command = 0; command < 3; command += 1) await replyTime(tab);
    const cdp = await own.context.newCDPSession(tab);
    await cdp.send('HeapProfiler.collectGarbage');
    await cdp.send('Performance.enable');
    const metric = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
    const resident = await rendererMemory(own.profile);
    const screenLines = await tab.evaluate(() => document.getElementById('lines').textContent.split('\n').length);
    return { metric, resident, screenLines };
  } finally {
    await own.close();
  }
}

// The memory of the page's renderer process, in bytes: the private memory
// (read from /proc, on Linux) of the largest of the renderers of the browser
// started on `profile`, with a single page open. Null when it cannot be told.
async function rendererMemory(profile) {
  try {
    const processes = new Map();
    for (const pid of (await readdir('/proc')).filter((name) => /^\d+$/.test(name))) {
      try {
        const status = await readFile(`/proc/${pid}/status`, 'utf8');
        const cmdline = await readFile(`/proc/${pid}/cmdline`, 'utf8');
        const parent = /^PPid:\s+(\d+)/m.exec(status)?.[1];
        let resident = 0;
        if (cmdline.includes('--type=renderer')) {
          const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
          for (const [, kb] of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) resident += Number(kb) * 1024;
        }
        processes.set(pid, { parent, resident, cmdline });
      } catch {
        // gone meanwhile
      }
    }
    const ofBrowser = (pid) => {
      for (let at = processes.get(pid); at; at = processes.get(at.parent)) {
        if (at.cmdline.includes(profile)) return true;
      }
      return false;
    };
    let largest = 0;
    for (const [pid, { resident, cmdline }] of processes) {
      if (cmdline.includes('--type=renderer') && ofBrowser(pid)) largest = Math.max(largest, resident);
    }
    return largest || null;
  } catch {
    return null;
  }
}

function mb(bytes) {
  return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

function ms(value) {
  return `${Math.round(value)} ms`;
}

function ms2(value) {
  return `${value.toFixed(2)} ms`;
}
