// The page as a player and a world author use it: the shipped world won to
// its ending with both waits for Enter, the game-over panel and another game,
// the line editor's keys and history, a world of one's own through the file
// control and by dropping files, and a phone-sized screen.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  commandLine,
  launch,
  openGame,
  siteDir,
  transcript,
  typeInput,
  useBrowser,
  useServer,
  waitForGameOver,
  waitForPrompt,
} from './support.mjs';

const banner = 'Welcome to Escape from Duskmire - The exciting text based adventure game!!';
const prompt = '\n\n||Enter command >> ';

const server = useServer();
const browser = useBrowser();

const button = (page, name) => page.getByRole('button', { name, exact: true });
const ownWorldFiles = (page) => page.getByLabel('Play your own world');
const tail = (page) => page.textContent('#tail');
const typed = (page) => page.evaluate(() => [...document.querySelectorAll('#lines .typed')].map((e) => e.textContent).join(''));
const stdout = async (page) => (await transcript(page)).out.toString('utf8');

test('the shipped world won in the page: both waits for Enter, game over, another game', async () => {
  const page = await openGame(browser.context, server.url);
  assert.match(await page.textContent('#lines'), new RegExp(banner.replace(/[!]/g, '\\!')));
  assert.equal(await tail(page), '||Enter command >> ');
  assert.ok(await commandLine(page).evaluate((line) => line === document.activeElement));

  // The walkthrough's route without the ending's two waits, typed below: the
  // page draws the Linux game's numbers, so it plays as at the console (and
  // the wandering enemies stand off the route whatever the numbers, every
  // fight on it ending on the same command).
  const route = await readFile(new URL('shipped_world_route.txt', import.meta.url));
  await typeInput(page, route);
  await waitForPrompt(page);
  assert.equal(await tail(page), 'Press enter to continue...');
  assert.ok(!(await stdout(page)).includes('YOU HAVE ESCAPED'));
  assert.ok(await page.isHidden('#game-over'));

  await page.keyboard.press('Enter');
  await waitForPrompt(page);
  assert.equal(await tail(page), 'Press enter to exit...');
  assert.ok((await stdout(page)).endsWith('YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\nPress enter to exit...'));
  assert.ok(await page.isHidden('#game-over'));

  await page.keyboard.press('Enter');
  await waitForGameOver(page);
  const won = await transcript(page);
  assert.equal(won.status, 1);
  assert.equal(won.err.length, 0);
  assert.ok(!won.out.toString('utf8').includes('GAME OVER'));
  assert.ok(await page.isVisible('#game-over'));
  assert.ok(await commandLine(page).isHidden());
  assert.equal(await page.textContent('#ending'), 'You escaped from Duskmire: you have won.');
  assert.ok(await button(page, 'Play again').evaluate((again) => again === document.activeElement));

  await button(page, 'Play again').click();
  await waitForPrompt(page);
  const again = await transcript(page);
  assert.ok(again.out.toString('utf8').endsWith(prompt));
  assert.equal((await page.textContent('#lines')).split(banner).length, 2, 'the screen shows one game');
  assert.ok(await page.isHidden('#game-over'));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('line editing: keys edit the line, up and down recall it, a tab is pasted, Ctrl-D ends', async () => {
  const page = await openGame(browser.context, server.url);
  const field = () => commandLine(page).inputValue();

  await page.keyboard.type('ook');
  await page.keyboard.press('Home');
  await page.keyboard.type('l');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('healthy');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await page.keyboard.type('   ');
  await page.keyboard.press('Enter'); // blank: not kept
  await page.keyboard.type('health');
  await page.keyboard.press('Enter'); // the same again: kept once
  await page.keyboard.type('fly');
  await page.keyboard.insertText('\t'); // the Tab key moves the focus
  await page.keyboard.type('over');
  await page.keyboard.press('Enter');
  await waitForPrompt(page);
  assert.equal(await typed(page), 'look\nhealth\n   \nhealth\nfly\tover\n');
  const out = await stdout(page);
  assert.ok(!out.includes('Dunno how to ook'));
  assert.equal(out.split('You have 500 health left').length, 3);
  // The tab ends the word as a blank would: two unknown words, two turns.
  assert.ok(out.includes('Dunno how to fly') && out.includes('Dunno how to over'));

  await page.keyboard.type('in');
  const recalled = [];
  for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
    await page.keyboard.press(key);
    recalled.push(await field());
  }
  assert.deepEqual(recalled, ['fly\tover', 'health', 'look', 'look', 'health', 'fly\tover', 'in', 'in']);

  await page.keyboard.type('v');
  await page.keyboard.press('Control+d'); // the line without its line end
  await page.keyboard.press('Control+d'); // the end of input
  await waitForGameOver(page);
  const { out: end, status } = await transcript(page);
  assert.ok(end.toString('utf8').endsWith(prompt + '\nThanks for quitting loser!\n\n'));
  assert.equal(status, 0);
  assert.ok(end.toString('utf8').includes('There are no items in the you inventory.'), 'inv read whole');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// A world of two rooms and one item; its enemy file breaks and it has no
// switch file, so the load reports come on standard error.
const smallWorld = {
  'rooms1.dat': '24 24\nLantern Room\n~A lantern hangs from a hook.\n~\n1 0 0 0\n0\n' +
    '25 24\nStore Room\n~Empty shelves.\n~\n0 1 0 0\n0\n',
  'items1.dat': '25 24\n1\nLantern g\n',
  'enemies3.dat': 'Moth\nlots\n1 0\n1 s\n24 24\n',
  'notes.txt': 'not part of a world\n',
};
const smallWorldReports =
  'enemies3.dat:2: expected the enemy\'s health, a number; loading stopped here\n' +
  'Invalid data file passed to SwitchesReader!\n' +
  './switches3.dat: cannot be opened (missing, or not readable); no switches\n';

test('a world of your own through the file control: reports shown, played, played again', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'duskmire-world-'));
  try {
    for (const [name, text] of Object.entries(smallWorld)) await writeFile(join(dir, name), text);
    const page = await openGame(browser.context, server.url);
    await ownWorldFiles(page).setInputFiles(Object.keys(smallWorld).map((name) => join(dir, name)));
    await page.waitForFunction(() => document.body.classList.contains('own-world'));
    await waitForPrompt(page);
    assert.equal(
      await page.textContent('#world-note'),
      'Your world: rooms1.dat, items1.dat, enemies3.dat. Missing: switches3.dat. ' +
        'Not used (not a world file name): notes.txt.',
    );
    const loaded = await transcript(page);
    assert.equal(loaded.err.toString('utf8'), smallWorldReports);
    const shownErr = await page.evaluate(() => [...document.querySelectorAll('.err')].map((e) => e.textContent).join(''));
    assert.equal(shownErr, smallWorldReports);
    const [errColour, outColour] = await page.evaluate(() =>
      ['.err', '.out'].map((kind) => getComputedStyle(document.querySelector(kind)).color),
    );
    assert.notEqual(errColour, outColour);
    assert.match(loaded.out.toString('utf8'), /You are in Lantern Room\n\nA lantern hangs from a hook\.\n/);

    await typeInput(page, Buffer.from('n\nget lantern\nquit\n'));
    await waitForGameOver(page);
    const played = await transcript(page);
    assert.ok(played.out.toString('utf8').includes('You are in Store Room'));
    assert.equal(played.status, 1); // the lantern was carried out

    await button(page, 'Play again').click();
    await waitForPrompt(page);
    assert.match((await transcript(page)).out.toString('utf8'), /You are in Lantern Room/);
    assert.ok(await button(page, 'Back to Duskmire').isVisible());

    await button(page, 'Back to Duskmire').click();
    await waitForPrompt(page);
    assert.match((await transcript(page)).out.toString('utf8'), /You are in Crossroads/);
    assert.equal(await page.textContent('#world-note'), '');
    assert.ok(await button(page, 'Back to Duskmire').isHidden());
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});

test('files dropped on the page are played as a world', async () => {
  const page = await openGame(browser.context, server.url);
  const drop = await page.evaluateHandle((world) => {
    const data = new DataTransfer();
    for (const [name, text] of Object.entries(world)) data.items.add(new File([text], name));
    return data;
  }, smallWorld);
  await page.dispatchEvent('body', 'dragenter', { dataTransfer: drop });
  assert.ok(await page.isVisible('#drop-hint'));
  await page.dispatchEvent('body', 'drop', { dataTransfer: drop });
  await page.waitForFunction(() => document.body.classList.contains('own-world'));
  await waitForPrompt(page);
  assert.ok(await page.isHidden('#drop-hint'));
  assert.equal((await transcript(page)).err.toString('utf8'), smallWorldReports);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('on a phone-sized screen nothing runs off to the side', async () => {
  const page = await openGame(browser.context, server.url, { viewport: { width: 360, height: 640 } });
  await typeInput(page, Buffer.from('map\nlook\n'));
  await waitForPrompt(page);
  const layout = await page.evaluate(() => {
    const line = document.getElementById('line');
    return {
      overflow: document.documentElement.scrollWidth - window.innerWidth,
      lineRight: line.getBoundingClientRect().right,
      lineWidth: line.getBoundingClientRect().width,
      fontSize: parseFloat(getComputedStyle(line).fontSize),
    };
  });
  assert.ok(layout.overflow <= 0, `the page is ${layout.overflow}px wider than the screen`);
  assert.ok(layout.lineRight <= 360 && layout.lineWidth >= 60, 'the input field is on the screen');
  assert.ok(layout.fontSize >= 16, 'a phone would zoom into a smaller field');

  // The smallest text fits the map's 52 columns on one line, and is kept.
  const smaller = button(page, 'A− smaller text');
  while (await smaller.isEnabled()) await smaller.click();
  const mapRowLines = () =>
    page.evaluate(() => {
      const probe = document.createElement('span');
      probe.textContent = '*'.repeat(52);
      document.getElementById('lines').appendChild(probe);
      const rows = probe.getClientRects().length;
      probe.remove();
      return rows;
    });
  assert.equal(await mapRowLines(), 1);
  await page.reload();
  await waitForPrompt(page);
  assert.equal(await mapRowLines(), 1);
  assert.ok(await smaller.isDisabled());
  await page.evaluate(() => localStorage.clear()); // the next page starts at the usual size
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the built folder plays opened from the disk, without a web server', async () => {
  const page = await openGame(browser.context, pathToFileURL(`${siteDir}/index.html`).href);
  await typeInput(page, Buffer.from('w\nquit\n'));
  await waitForGameOver(page);
  const { out, status } = await transcript(page);
  assert.match(out.toString('utf8'), /You are in Kitchen Garden/);
  assert.equal(status, 0);
  // Nothing to install from a disk: no service worker keeps the files.
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a file far too large for a world or a saved game is refused unread; a binary world plays as its loaders say', async () => {
  const page = await openGame(browser.context, server.url);
  await page.evaluate(() => {
    const read = Blob.prototype.arrayBuffer;
    window.reads = 0;
    Blob.prototype.arrayBuffer = function () {
      window.reads += 1;
      return read.call(this);
    };
  });
  const number = await page.evaluate(() => window.duskmire.game.number);
  const dir = await mkdtemp(join(tmpdir(), 'duskmire-large-'));
  const file = async (name, bytes) => {
    await writeFile(join(dir, name), bytes);
    return join(dir, name);
  };
  const huge = Buffer.alloc(17 * 1024 * 1024, 0x2a);
  await ownWorldFiles(page).setInputFiles([await file('rooms1.dat', huge), await file('items1.dat', '24 24\n0\n')]);
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
  assert.match(await page.textContent('#notice'), /^rooms1\.dat is 17\.0 MB: far larger than any world's file/);
  await page.getByLabel('Load game').setInputFiles(await file('big.journal', huge));
  await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('big.journal'));
  assert.match(await page.textContent('#notice'), /^big\.journal cannot be loaded: it is 17\.0 MB/);
  assert.equal(await page.evaluate(() => window.reads), 0, 'neither file was read');
  assert.equal(await page.evaluate(() => window.duskmire.game.number), number, 'the game plays on');

  // One and a half megabytes of bytes that are no text, as every world file:
  // played, and too large for the browser's storage to keep.
  let seed = 7;
  const noise = Buffer.alloc(3 << 19, 0).map(() => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  const names = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];
  await ownWorldFiles(page).setInputFiles(await Promise.all(names.map((name) => file(name, noise))));
  await page.waitForFunction((previous) => window.duskmire.game.number > previous, number);
  await waitForPrompt(page);
  const { err } = await transcript(page);
  assert.match(err.toString('latin1'), /^rooms1\.dat:1: expected the room's cell/);
  assert.match(await page.textContent('#notice'), /^Your world's files are too large to keep in this browser/);
  assert.deepEqual(page.problems, []);
  await page.close();
  await rm(dir, { recursive: true, force: true });
});

test('with JavaScript switched off the page says so', async () => {
  const noScript = await launch({ javaScriptEnabled: false });
  try {
    const page = await noScript.context.newPage();
    await page.goto(server.url);
    assert.ok(await page.isHidden('#loading'));
    assert.match(await page.locator('main').innerText(), /played in the browser with JavaScript, which is switched off/);
  } finally {
    await noScript.close();
  }
});
