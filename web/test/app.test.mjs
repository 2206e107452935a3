// The page as an app: the browser's own check finds nothing that stops it
// installing; once visited it plays with the network gone, the studio too; a
// new version served replaces the kept files, the player is told, and the
// games kept go on in it, one played with the page's old random numbers too.
// Each test has a browser of its own, as a service worker outlives its page,
// and a copy of the site, served, that the update test changes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { launch, openGame, openStudio, repoRoot, serve, siteDir, transcript, typeInput, waitForPrompt } from './support.mjs';

// The page under the copy of the site in `folder`, served, in a browser of
// its own, its first game waiting; `use(page, browser, server)`.
async function withSite(use) {
  const folder = await mkdtemp(join(tmpdir(), 'duskmire-site-'));
  await cp(siteDir, folder, { recursive: true });
  const server = await serve(folder);
  const browser = await launch();
  try {
    await use({ folder, server, browser });
  } finally {
    await browser.close();
    await server.close();
    await rm(folder, { recursive: true, force: true });
  }
}

// Waits until the page's files are kept and the page is served from them.
async function kept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

const version = (page) => page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('duskmire-')));

async function reload(page) {
  await page.reload();
  await waitForPrompt(page);
}

test('the page installs: no installability error, a manifest with its icons and colours', async () => {
  await withSite(async ({ server, browser }) => {
    const page = await openGame(browser.context, server.url);
    await kept(page);
    const session = await browser.context.newCDPSession(page);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { errors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, './');
    // Each icon the size it says, drawn from the page's own.
    for (const icon of manifest.icons.filter(({ type }) => type === 'image/png')) {
      const png = await page.evaluate(async (src) => [...new Uint8Array(await (await fetch(src)).arrayBuffer()).subarray(16, 24)], icon.src);
      const size = Buffer.from(png).readUInt32BE(0);
      assert.equal(`${size}x${Buffer.from(png).readUInt32BE(4)}`, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.icons.map(({ purpose }) => purpose).sort(), ['any', 'any', 'any', 'maskable']);
    // The browser's bar in the page's colours, dark and light.
    const themes = await page.evaluate(() => [...document.querySelectorAll('meta[name="theme-color"]')].map((meta) => [meta.media, meta.content]));
    assert.deepEqual(themes, [
      ['(prefers-color-scheme: dark)', '#12110f'],
      ['(prefers-color-scheme: light)', '#f7f4ec'],
    ]);
    assert.deepEqual(page.problems, []);
  });
});

test('once visited, the page and the studio open and play with the network gone', async () => {
  await withSite(async ({ server, browser }) => {
    const page = await openGame(browser.context, server.url);
    await kept(page);
    await typeInput(page, Buffer.from('w\n'));
    await waitForPrompt(page);
    const played = await transcript(page);
    await browser.context.setOffline(true);
    await server.close();

    await reload(page);
    assert.deepEqual(await transcript(page), played);
    await typeInput(page, Buffer.from('health\n'));
    await waitForPrompt(page);
    const goneOn = (await transcript(page)).out;
    assert.ok(goneOn.length > played.out.length && goneOn.subarray(0, played.out.length).equals(played.out));
    // Hint fetches the toolkit at its first press: kept too.
    await page.click('#hint');
    await page.waitForFunction(() => window.duskmire.hinting === null && document.querySelector('#lines .hint, #earlier .hint'));
    assert.match(await page.textContent('.hint'), /.+/);

    const studio = await openStudio(browser.context, server.url + 'studio.html');
    // Checked by the toolkit, kept with the rest.
    assert.match(await studio.textContent('#summary'), /^\d+ errors?, \d+ warnings?/);
    assert.deepEqual([...page.problems, ...studio.problems], []);
  });
});

test('a new version served replaces the kept files and says so; the games kept go on, one with the old numbers too', async () => {
  await withSite(async ({ folder, server, browser }) => {
    // An old-numbers game of Duskmire, and a game of a world of one's own,
    // played last.
    const oldGame = await readFile(new URL('old_numbers_game.journal', import.meta.url));
    const page = await openGame(browser.context, server.url);
    await kept(page);
    await page.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), oldGame.toString('latin1'));
    await reload(page);
    const oldShown = await transcript(page);
    const tutorial = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'].map((name) => join(repoRoot, 'worlds/tutorial', name));
    await page.getByLabel('Play your own world').setInputFiles(tutorial);
    await page.waitForFunction(() => window.duskmire.game.number === 2);
    await waitForPrompt(page);
    await typeInput(page, Buffer.from('look\ninv\n'));
    await waitForPrompt(page);
    const ownShown = await transcript(page);
    const [before] = await version(page);

    // The next version: a file changed, and the site made an app again.
    await appendFile(join(folder, 'style.css'), '/* the next version */\n');
    execFileSync(process.execPath, [new URL('../offline.mjs', import.meta.url).pathname, '--site', folder]);
    await reload(page);
    await page.waitForFunction(() => /new version/.test(document.getElementById('notice').textContent));
    assert.match(await page.textContent('#notice'), /reload the page to play it\. Your game goes on where it is\./);
    assert.deepEqual(await transcript(page), ownShown, 'the game plays on meanwhile');

    await reload(page);
    const after = await version(page);
    assert.equal(after.length, 1, 'the old version is dropped');
    assert.notEqual(after[0], before);
    assert.match(await page.evaluate(async () => (await fetch('style.css')).text()), /the next version/);
    assert.deepEqual(await transcript(page), ownShown);
    await page.click('#shipped');
    await page.waitForFunction(() => window.duskmire.game.number === 2);
    await waitForPrompt(page);
    assert.deepEqual(await transcript(page), oldShown);
    assert.deepEqual(page.problems, []);
  });
});
