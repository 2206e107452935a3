// What the browser tests share: the built page served on localhost, and
// Debian's Chromium driven by playwright-core (nothing downloads a browser),
// started before a test file's tests and closed after them; the game's page
// and the studio opened; the command line typed into; the keyboard's order
// through the controls.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

export const repoRoot = resolve(fileURLToPath(import.meta.url), '../../..');
// The built folder (cmake --preset web): DUSK_WEB_SITE names another.
export const siteDir = resolve(process.env.DUSK_WEB_SITE ?? join(repoRoot, 'build/web/site'));
export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

// A program of the Linux build, to hold the page to it: `name` (duskmire,
// authoring/duskmire-world) in the release build the web stage makes, or the
// dev build; null when neither has it. $DUSK_LINUX_BUILD names another build.
export function linuxProgram(name) {
  const builds = [process.env.DUSK_LINUX_BUILD, 'build/release', 'build/dev'].filter(Boolean);
  return builds.map((build) => resolve(repoRoot, build, name)).find((path) => existsSync(path)) ?? null;
}

// Why a test of the page against the Linux build cannot run here (null when
// it can, false): no such build, which under CI=true is a failure, not a skip.
export function withoutLinux(program) {
  if (program || process.env.CI === 'true') return false;
  return 'no Linux build of the game to compare with (cmake --preset release && cmake --build --preset release)';
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Serves `root` on 127.0.0.1 at a free port, as any static web server would.
export async function serve(root = siteDir) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    try {
      if (!file.startsWith(root) || !(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Whatever a browser still holds open is closed too.
    close: () =>
      new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
  };
}

// Headless Chromium with a fresh profile, kept off the network but for the
// page's own server. `options` are the browser context's (a phone's screen
// and touch, say).
export async function launch(options = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'duskmire-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...options,
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Runs `step` before the tests of the file, or of the suite (describe), that
// calls it, as node:test's before does, but only once the steps asked for
// before it are done: Node 20 starts a file's top-level before hooks side by
// side.
let settingUp = Promise.resolve();
export function setUp(step) {
  before(() => {
    const done = settingUp.then(step);
    settingUp = done.catch(() => {});
    return done;
  });
}

// The site served for the tests of the file, or of the suite (describe),
// that calls it: `url` once they run.
export function useServer() {
  const site = { url: null };
  let server;
  setUp(async () => {
    server = await serve();
    site.url = server.url;
  });
  after(async () => {
    await server?.close();
  });
  return site;
}

// A browser for the tests of the file, or of the suite, that calls it, with
// the context `options` of launch(): `context` once they run.
export function useBrowser(options = {}) {
  const browser = { context: null };
  let launched;
  setUp(async () => {
    launched = await launch(options);
    browser.context = launched.context;
  });
  after(async () => {
    await launched?.close();
  });
  return browser;
}

// A new page of `context` at `url`, its errors gathered in page.problems.
// The game's page and the studio keep what the player and the author do in
// the browser's storage, which the pages of a test file share: the page
// starts with it emptied unless `kept` (a reload of the page keeps it in
// either case).
export async function openPage(context, url, { viewport, kept = false } = {}) {
  const page = await context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  if (!kept) {
    await page.addInitScript(() => {
      if (sessionStorage.getItem('duskmire-test-page') === null) {
        localStorage.clear();
        sessionStorage.setItem('duskmire-test-page', 'opened');
      }
    });
  }
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  return page;
}

// The game's page, its first game waiting at the first prompt.
export async function openGame(context, url, options = {}) {
  const page = await openPage(context, url, options);
  await waitForPrompt(page);
  return page;
}

// The studio (studio.html, unless `url` says otherwise), once it has checked
// and drawn its first world.
export async function openStudio(context, url, options = {}) {
  const page = await openPage(context, url, options);
  await page.waitForFunction(() => window.studio && window.studio.checks > 0);
  return page;
}

// The game page's command line, found also while it is hidden at the end of
// a game.
export const commandLine = (page) => page.getByRole('textbox', { name: 'Your command', includeHidden: true });

// The names of the controls that `key` (Tab or Shift+Tab), pressed again and
// again from `start` (a locator), reaches in turn until the focus leaves the
// page or comes back to `start`.
export async function tabOrder(page, start, key = 'Tab') {
  await start.focus();
  const names = [];
  for (;;) {
    await page.keyboard.press(key);
    const left = await page.evaluate(() => document.activeElement === null || document.activeElement === document.body);
    if (left || (await start.evaluate((element) => element === document.activeElement))) return names;
    // The snapshot's first line: - ROLE "NAME"...
    const line = (await page.locator(':focus').ariaSnapshot()).split('\n')[0];
    const named = /^- \S+ "((?:[^"\\]|\\.)*)"/.exec(line);
    names.push(named ? JSON.parse(`"${named[1]}"`) : line);
    if (names.length > 100) throw new Error(`${key} goes round without end: ${names.join(', ')}`);
  }
}

// Waits until the current game, the page's or the studio's, waits for input
// (or has ended).
export async function waitForPrompt(page) {
  await page.waitForFunction(() => {
    const game = (window.duskmire ?? window.studio)?.game;
    return game && (game.state === 'waiting' && !game.keyboard.ready() || game.state === 'over');
  });
}

export async function waitForGameOver(page) {
  await page.waitForFunction(() => window.duskmire.game && window.duskmire.game.state === 'over');
}

// Records in window.heard what the page's live regions would have a screen
// reader say: each text added to the page, change by change, with the
// aria-live value in force where it was added (from the nearest element that
// has one, or a role that implies one), when that is not "off". Run in the
// page (page.evaluate, page.addInitScript).
export function recordSpeech() {
  window.heard = [];
  const liveOf = (node) => {
    for (let element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement; element; element = element.parentElement) {
      if (element.getAttribute('aria-hidden') === 'true') return null;
      const live = element.getAttribute('aria-live') ?? { log: 'polite', status: 'polite', alert: 'assertive' }[element.getAttribute('role')];
      if (live) return { live, region: element.id };
    }
    return null;
  };
  const observer = new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.type === 'characterData' ? [change.target] : change.addedNodes) {
        const where = liveOf(node);
        if (where && where.live !== 'off' && node.textContent.trim() !== '') window.heard.push({ ...where, text: node.textContent });
      }
    }
  });
  observer.observe(document, { subtree: true, childList: true, characterData: true });
}

// Waits until the game waits and all it had to say is said (the page says
// a piece once the text that came with it is in, a moment later).
export async function hushed(page) {
  await waitForPrompt(page);
  await page.evaluate(() => new Promise((done) => setTimeout(() => setTimeout(() => setTimeout(done, 0), 0), 0)));
}

// Asserts that what was `said` (window.heard) after `line` was typed is one
// piece, from the region of its own (#said), holding `text` and ending with
// `question` when they are given, and neither the command prompt nor `line`
// read back.
export function assertSaidOnce(said, line, text = null, question = null) {
  assert.equal(said.length, 1, `${line}: ${JSON.stringify(said)}`);
  const [{ region, live, text: words }] = said;
  assert.deepEqual([region, live], ['said', 'polite']);
  assert.ok(!words.includes('Enter command'), `${line}: the prompt is said`);
  assert.ok(!words.split('\n').includes(line), `${line}: the line typed is said back`);
  if (text) assert.ok(words.includes(text), `${line}: ${words}`);
  if (question) assert.ok(words.endsWith(question), `${line}: ${words}`);
}

// The current game's standard output and error as bytes, and its exit status.
export async function transcript(page) {
  const { out, err, status } = await page.evaluate(() => window.duskmire.transcript());
  return { out: Buffer.from(out, 'base64'), err: Buffer.from(err, 'base64'), status };
}

// Types `bytes` into the page as a player would at a terminal: each line and
// Enter; a last line without a line end and Ctrl-D. Only text a keyboard can
// type is allowed: UTF-8 without NUL or carriage return. A tab is pasted, as
// the Tab key moves the focus on a page.
export async function typeInput(page, bytes) {
  const text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  if (/[\0\r]/.test(text)) throw new Error('input holds a NUL or a carriage return: no key types it');
  await commandLine(page).focus();
  const lines = text.split('\n');
  const last = lines.pop();
  const type = async (line) => {
    const [first, ...rest] = line.split('\t');
    await page.keyboard.type(first);
    for (const part of rest) {
      await page.keyboard.insertText('\t');
      await page.keyboard.type(part);
    }
  };
  for (const line of lines) {
    await type(line);
    await page.keyboard.press('Enter');
  }
  if (last !== '') {
    await type(last);
    await page.keyboard.press('Control+d');
  }
}

// Ends the input as Ctrl-D on an empty line does.
export async function endInput(page) {
  await commandLine(page).focus();
  await page.keyboard.press('Control+d');
}
