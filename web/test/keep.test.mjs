// A game kept in the page: every command kept in the browser's storage as it
// is typed, the game brought back on reload and on reopening, Undo, the saved
// transcript, Save game and Load game in the journal format, refusals of a
// kept or loaded game that cannot be replayed here, games kept by the page
// before, and the replay itself against the unbroken game for end-to-end cases
// cut at several turns. The page reads and writes journals, and hashes worlds,
// with the game's own code (sys/journal.cpp, whose unit tests hold the format
// itself), and the game tells it where each turn ends: these tests hold the
// page to the format through its storage and its files, read and written here
// by the test's own few lines.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  commandLine,
  endInput,
  linuxProgram,
  openGame,
  repoRoot,
  tabOrder,
  transcript,
  typeInput,
  useBrowser,
  useServer,
  waitForGameOver,
  waitForPrompt,
  withoutLinux,
} from './support.mjs';

const banner = 'Welcome to Escape from Duskmire - The exciting text based adventure game!!';
const prompt = '\n\n||Enter command >> ';

const server = useServer();
const browser = useBrowser();

const screenText = (page) =>
  page.evaluate(() => ['earlier', 'lines', 'tail'].map((id) => document.getElementById(id).textContent).join(''));
const journalOf = async (page) => Buffer.from(await page.evaluate(() => window.duskmire.journal()), 'base64');
const gameNumber = (page) => page.evaluate(() => window.duskmire.game.number);
const notice = (page) => page.textContent('#notice');

async function reload(page) {
  await page.reload();
  await waitForPrompt(page);
}

// Waits for the game that an action starts.
async function nextGame(page, action) {
  const number = await gameNumber(page);
  await action();
  await page.waitForFunction((previous) => window.duskmire.game.number > previous, number);
  await waitForPrompt(page);
}

// A journal read by the test's own reader: its header lines and its turns.
function readTurns(journal) {
  const text = journal.toString('latin1');
  const header = text.split('\n', 3);
  let at = header.join('\n').length + 1;
  const turns = [];
  while (at < text.length) {
    const end = text.indexOf('\n', at);
    const length = Number(/^turn (\d+)$/.exec(text.slice(at, end))[1]);
    turns.push(journal.subarray(end + 1, end + 1 + length));
    at = end + 1 + length + 1;
  }
  return { header, turns };
}

function writeJournal(header, turns) {
  const parts = [Buffer.from(header.join('\n') + '\n', 'latin1')];
  for (const turn of turns) parts.push(Buffer.from(`turn ${turn.length}\n`), turn, Buffer.from('\n'));
  return Buffer.concat(parts);
}

const asFiles = (files) =>
  Object.entries(files).map(([name, text]) => ({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(text) }));

// The first lines of the shipped world's route: a fight, items taken.
const routeStart = async () =>
  (await readFile(new URL('shipped_world_route.txt', import.meta.url), 'utf8')).split('\n').slice(0, 14).join('\n') + '\n';

test('a kept game: reloaded and reopened, the same screen, and it goes on as the unbroken game', async () => {
  const start = await routeStart();
  const page = await openGame(browser.context, server.url);
  await typeInput(page, Buffer.from(start));
  await waitForPrompt(page);
  const shown = await screenText(page);
  const streams = await transcript(page);
  assert.ok(shown.includes('get Turnip\n'), 'the typed lines are on the screen');

  await reload(page);
  assert.equal(await screenText(page), shown);
  assert.deepEqual(await transcript(page), streams);
  assert.equal(await notice(page), '');
  await typeInput(page, Buffer.from('health\ninv\n'));
  await waitForPrompt(page);
  const continued = await transcript(page);
  const finalScreen = await screenText(page);
  assert.match(continued.out.toString('utf8'), /You have \d+ health left[^]*Turnip/);
  await page.close();

  const reopened = await openGame(browser.context, server.url, { kept: true });
  assert.equal(await screenText(reopened), finalScreen);
  await reopened.close();

  const unbroken = await openGame(browser.context, server.url);
  await typeInput(unbroken, Buffer.from(start + 'health\ninv\n'));
  await waitForPrompt(unbroken);
  assert.deepEqual(await transcript(unbroken), continued);
  assert.equal(await screenText(unbroken), finalScreen);
  assert.deepEqual(unbroken.problems, []);
  await unbroken.close();
});

// Two rooms: the hall, and north of it an ogre that hits for 200 and more
// on nearly every roll. The other files are missing, which the game reports.
const deadlyWorld = {
  'rooms1.dat': '24 24\nHall\n~A bare hall.\n~\n1 0 0 0\n0\n25 24\nDen\n~It smells.\n~\n0 1 0 0\n0\n',
  'enemies3.dat': 'Ogre\n1000\n200 100\n1 s\n25 24\n',
};

test('undo after a fatal fight, again and again, from the buttons and the keyboard; kept on reload', async () => {
  const page = await openGame(browser.context, server.url);
  await nextGame(page, () => page.setInputFiles('#world-files', asFiles(deadlyWorld)));
  assert.ok(await page.isDisabled('#undo'), 'nothing to undo yet');
  // The world's hash, worked out by hand from the journal's format: two
  // files, two missing.
  assert.equal(readTurns(await journalOf(page)).header[2], 'world 65620adef62433c7');
  await typeInput(page, Buffer.from('n\n'));
  await waitForPrompt(page);
  const afterMove = await transcript(page);
  // The ogre's blows fall until the player dies, a few turns on.
  let beforeDeath;
  let dead = afterMove;
  for (let turn = 0; dead.status === null && turn < 10; turn += 1) {
    beforeDeath = dead;
    await typeInput(page, Buffer.from('health\n'));
    await waitForPrompt(page);
    dead = await transcript(page);
  }
  assert.match(dead.out.toString('utf8'), /Player dead: GAME OVER!$/);
  assert.equal(await page.textContent('#ending'), 'You died.');

  // The fatal command taken back: the game as it stood before it.
  await nextGame(page, () => page.click('#over-undo'));
  assert.deepEqual(await transcript(page), beforeDeath);
  assert.ok(await page.isHidden('#game-over'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
  // The same command again meets the same blows.
  await typeInput(page, Buffer.from('health\n'));
  await waitForGameOver(page);
  assert.deepEqual(await transcript(page), dead);

  // From the keyboard: Shift+Tab leads from the command line to Undo, and
  // Enter there takes back one command and hands the keys back to the line.
  await nextGame(page, () => page.click('#over-undo'));
  while (readTurns(await journalOf(page)).turns.length > 1) {
    // Shift+Tab from the command line, as often as it takes to reach Undo.
    const order = await tabOrder(page, commandLine(page), 'Shift+Tab');
    assert.ok(order.includes('Undo'), order.join(', '));
    await commandLine(page).focus();
    for (const name of order) {
      await page.keyboard.press('Shift+Tab');
      if (name === 'Undo') break;
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'undo');
    await nextGame(page, () => page.keyboard.press('Enter'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
  }
  assert.deepEqual(await transcript(page), afterMove);

  // The undone game is the kept one, on its own world.
  await reload(page);
  assert.deepEqual(await transcript(page), afterMove);
  assert.match(await page.textContent('#world-note'), /^Your world: /);
  await nextGame(page, () => page.click('#undo'));
  assert.equal(readTurns(await journalOf(page)).turns.length, 0);
  assert.ok(await page.isDisabled('#undo'));
  assert.ok((await transcript(page)).out.toString('utf8').endsWith(banner + '\n\nYou are in Hall\n\nA bare hall.\n' + prompt));
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The page's storage as the page has kept it since it first kept games: the
// world played last, a world of one's own with its files, and its game as a
// journal, a character for each byte. Such a game goes on where it was.
test('a game kept by the page before goes on where it was', async () => {
  const key = '65620adef62433c7'; // the deadly world's hash, below
  const journal = `duskmire-journal 1\nrandom emscripten\nworld ${key}\nturn 2\nn\n\nturn 7\nhealth\n\n`;
  const page = await openGame(browser.context, server.url);
  await page.evaluate(
    ({ key, files, journal }) => {
      localStorage.setItem('duskmire-world', key);
      localStorage.setItem('duskmire-own-worlds', JSON.stringify([key]));
      localStorage.setItem(`duskmire-files:${key}`, JSON.stringify(files));
      localStorage.setItem(`duskmire-game:${key}`, journal);
    },
    { key, files: deadlyWorld, journal },
  );
  await reload(page);
  assert.equal(await notice(page), '');
  assert.match(await page.textContent('#world-note'), /^Your world: /);
  assert.equal((await journalOf(page)).toString('latin1'), journal);
  // It goes on with the random numbers it was played with.
  await typeInput(page, Buffer.from('inv\n'));
  await waitForPrompt(page);
  assert.equal((await journalOf(page)).toString('latin1'), journal + 'turn 4\ninv\n\n');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// A game of the shipped world kept by the page when it drew the numbers of
// its own runtime ("emscripten"), and what that page showed as it went on:
// 120 lines of the route kept, then 80 more typed. Kept, reloaded, undone or
// saved and loaded, it plays on with those numbers; a new game draws the
// Linux game's.
test('a game kept with the old random numbers plays on exactly as before; a new game draws the Linux numbers', async () => {
  const journal = await readFile(new URL('old_numbers_game.journal', import.meta.url));
  const shown = await readFile(new URL('old_numbers_game.out', import.meta.url));
  const then = (await readFile(new URL('shipped_world_route.txt', import.meta.url), 'utf8')).split('\n').slice(120, 200).join('\n') + '\n';
  const page = await openGame(browser.context, server.url);
  await page.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), journal.toString('latin1'));
  await reload(page);
  assert.equal(await notice(page), '');
  assert.ok((await journalOf(page)).equals(journal));
  await typeInput(page, Buffer.from(then));
  await waitForPrompt(page);
  assert.ok((await transcript(page)).out.equals(shown), 'the old page\'s game');
  const played = await journalOf(page);
  assert.deepEqual(readTurns(played).header.slice(0, 2), ['duskmire-journal 1', 'random emscripten']);

  await reload(page);
  assert.ok((await transcript(page)).out.equals(shown), 'reloaded');
  await nextGame(page, () => page.click('#undo'));
  assert.ok((await journalOf(page)).equals(writeJournal(readTurns(played).header, readTurns(played).turns.slice(0, -1))), 'undone');
  await nextGame(page, () => page.getByLabel('Load game').setInputFiles({ name: 'old.journal', mimeType: 'application/octet-stream', buffer: played }));
  assert.ok((await transcript(page)).out.equals(shown), 'loaded');
  // Hint takes it too: the toolkit draws the old numbers for it, where it
  // refuses a journal of numbers it cannot draw.
  await page.click('#hint');
  await page.waitForFunction(() => window.duskmire.hinting === null && document.querySelector('.hint'));
  assert.match(await page.textContent('.hint'), /^This game can still be won\.\n/);

  await page.evaluate(() => localStorage.clear());
  await reload(page);
  await typeInput(page, Buffer.from('w\n'));
  await waitForPrompt(page);
  assert.equal(readTurns(await journalOf(page)).header[1], 'random glibc');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Ways a journal can be unfit for this page, and what the page says. The
// journals' first turn is "w" (its line at byte 55, after the header).
const unfit = [
  { name: 'another world', change: (j) => j.replace(/^world .*$/m, 'world 0123456789abcdef'), says: /another world/ },
  { name: 'the Windows game', change: (j) => j.replace('random glibc', 'random msvcrt'), says: /the game for Windows, whose random numbers differ/ },
  { name: 'a newer format', change: (j) => j.replace('duskmire-journal 1', 'duskmire-journal 2'), says: /newer version of the game \(format 2\)\./ },
  {
    name: 'a broken random line',
    change: (j) => j.replace('random glibc', 'random glibc x'),
    says: /it is damaged at byte 19: the line "random NAME" is not as expected\./,
  },
  { name: 'a broken turn line', change: (j) => j.replace('turn 2\n', 'turn two\n'), says: /it is damaged at byte 55: "turn LENGTH" expected for turn 1\./ },
  { name: 'not a journal', change: () => 'PK\u0003\u0004 zipped', says: /it is damaged at byte 0: the first line \("duskmire-journal 1"\) has no line end\./ },
  { name: 'a turn of no bytes', change: (j) => j.replace('turn 2\n', 'turn 0\n\nturn 2\n'), says: /it is damaged at byte 55: turn 1 holds no bytes\./ },
  { name: 'a turn longer than its bytes', change: (j) => j.replace('turn 2\nw\n', 'turn 3\nw\n'), says: /it is damaged at byte 65: turn 1 is not followed by a line end\./ },
  { name: 'a last line that is no turn', change: (j) => j + 'garbage', says: /it is damaged at byte \d+: the line of turn \d has no line end\./ },
];

test('a kept game that cannot be replayed is refused, and a new game is played and kept', async () => {
  const page = await openGame(browser.context, server.url);
  await typeInput(page, Buffer.from('w\nhealth\n'));
  await waitForPrompt(page);
  const journal = (await journalOf(page)).toString('latin1');
  const fresh = await openGame(browser.context, server.url);
  const freshOut = (await transcript(fresh)).out;
  await fresh.close();

  for (const { name, change, says } of unfit) {
    await page.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), change(journal));
    await reload(page);
    assert.match(await notice(page), /^Your kept game cannot go on: /, name);
    assert.match(await notice(page), says, name);
    assert.deepEqual((await transcript(page)).out, freshOut, name);
  }
  await typeInput(page, Buffer.from('look\n'));
  await waitForPrompt(page);
  const played = await transcript(page);
  await reload(page);
  assert.equal(await notice(page), '');
  assert.deepEqual(await transcript(page), played);

  // Cut in its last turn, here just before the line end after its bytes: it
  // goes on from the turn before.
  await page.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), journal.slice(0, -1));
  await reload(page);
  assert.match(await notice(page), /cut short in its last command/);
  const { turns } = readTurns(await journalOf(page));
  assert.deepEqual(turns.map(String), ['w\n']);
  // Cut inside the line that starts its next turn: nothing of that turn kept.
  await page.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), journal + 'turn 1');
  await reload(page);
  assert.match(await notice(page), /cut short in its last command/);
  assert.deepEqual(readTurns(await journalOf(page)).turns.map(String), ['w\n', 'health\n']);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('save transcript, save game and load game; a saved game that cannot be replayed is refused', async () => {
  const page = await openGame(browser.context, server.url);
  await typeInput(page, Buffer.from('w\nget Turnip\nfly away\nhealth\n'));
  await waitForPrompt(page);
  const shown = await screenText(page);
  const streams = await transcript(page);
  // The controls found as a screen reader names them.
  const saved = async (name) => {
    const button = page.getByRole('button', { name, exact: true });
    const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
    return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
  };

  const text = await saved('Save transcript');
  assert.equal(text.name, 'duskmire-transcript.txt');
  assert.equal(text.bytes.toString('utf8'), shown);
  const game = await saved('Save game');
  assert.ok(game.bytes.equals(await journalOf(page)));
  const { header, turns } = readTurns(game.bytes);
  assert.deepEqual(header.slice(0, 2), ['duskmire-journal 1', 'random glibc']);
  assert.match(header[2], /^world [0-9a-f]{16}$/);
  // A word that takes no object ends its turn at the blank after it.
  assert.deepEqual(turns.map(String), ['w\n', 'get Turnip\n', 'fly ', 'away\n', 'health\n']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line');

  await typeInput(page, Buffer.from('e\ninv\n'));
  await waitForPrompt(page);
  const load = (name, buffer) =>
    page.getByLabel('Load game').setInputFiles({ name, mimeType: 'application/octet-stream', buffer });
  // The notice says where the game loaded stands, once it is back.
  const noticeSays = (text) => page.waitForFunction((text) => document.getElementById('notice').textContent === text, text);
  await nextGame(page, () => load(game.name, game.bytes));
  await noticeSays(`${game.name} loaded (5 commands). You are in Kitchen Garden.`);
  assert.equal(await screenText(page), shown);
  assert.deepEqual(await transcript(page), streams);

  const number = await gameNumber(page);
  for (const [i, { name, change, says }] of unfit.entries()) {
    const file = `unfit-${i}.journal`;
    await load(file, Buffer.from(change(game.bytes.toString('latin1')), 'latin1'));
    await page.waitForFunction((file) => document.getElementById('notice').textContent.startsWith(file), file);
    assert.match(await notice(page), new RegExp(`^${file} cannot be loaded: `), name);
    assert.match(await notice(page), says, name);
  }
  assert.equal(await gameNumber(page), number, 'the game played on');
  assert.deepEqual(await transcript(page), streams);

  await nextGame(page, () => load('cut.journal', game.bytes.subarray(0, -2)));
  await noticeSays('cut.journal was cut short in its last command: loaded up to the command before (4 commands). You are in Kitchen Garden.');
  assert.deepEqual(readTurns(await journalOf(page)).turns.map(String), turns.slice(0, 4).map(String));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('play again keeps the finished game on the screen, and kept until the new game is; the end of input is not kept', async () => {
  const page = await openGame(browser.context, server.url);
  await typeInput(page, Buffer.from('w\nquit\n'));
  await waitForGameOver(page);
  const finished = await screenText(page);
  await nextGame(page, () => page.click('#again'));
  const both = await screenText(page);
  assert.ok(both.startsWith(finished), 'the finished game stays above');
  assert.equal(both.split(banner).length, 3);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-transcript')]);
  assert.equal(await readFile(await download.path(), 'utf8'), both);

  await reload(page);
  assert.equal(await screenText(page), finished, 'still the kept game');
  assert.ok(await page.isVisible('#game-over'));
  await nextGame(page, () => page.click('#again'));
  const newGame = await screenText(page);
  // Undo in the new game leaves the game above it in place.
  await typeInput(page, Buffer.from('n\n'));
  await waitForPrompt(page);
  await nextGame(page, () => page.click('#undo'));
  assert.equal(await screenText(page), newGame);
  await typeInput(page, Buffer.from('look\n'));
  await waitForPrompt(page);
  await reload(page);
  assert.deepEqual(readTurns(await journalOf(page)).turns.map(String), ['look\n']);
  assert.equal((await screenText(page)).split(banner).length, 2);

  // A game ended by Ctrl-D: the word it cut short is not kept, and the game
  // comes back at the prompt before it.
  const atPrompt = await transcript(page);
  await page.keyboard.type('in');
  await page.keyboard.press('Control+d');
  await endInput(page);
  await waitForGameOver(page);
  assert.match((await transcript(page)).out.toString('utf8'), /Thanks for quitting loser!\n\n$/);
  await reload(page);
  assert.deepEqual(readTurns(await journalOf(page)).turns.map(String), ['look\n']);
  assert.deepEqual(await transcript(page), atPrompt);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("an evening's game comes back whole: all its text to find and save, its first command's far above", async () => {
  const page = await openGame(browser.context, server.url);
  await page.evaluate(() => {
    const bytes = (text) => new TextEncoder().encode(text);
    const turns = [bytes('get Turnip\n'), ...Array.from({ length: 3000 }, (_, i) => bytes(['look\n', 'n\n', 's\n'][i % 3]))];
    localStorage.setItem('duskmire-game:shipped', latin1(formatJournal(window.duskmire.game.hash, turns)));
  });
  await reload(page);
  const shown = await page.evaluate(() => ({
    found: window.find('get Turnip', false, true),
    selected: getSelection().toString(),
    height: document.getElementById('terminal').scrollHeight / document.getElementById('terminal').clientHeight,
  }));
  assert.deepEqual([shown.found, shown.selected], [true, 'get Turnip']);
  assert.ok(shown.height > 500, `the text is ${shown.height} screens tall`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-transcript')]);
  const saved = await readFile(await download.path(), 'utf8');
  assert.equal(saved, await screenText(page));
  assert.equal(saved.split('||Enter command >> ').length, 3003);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a replayed game on a wide screen, then a narrow one: its paragraphs flow as in a game typed there', async () => {
  const input = Buffer.from((await routeStart()) + 'look\n');
  const paragraphs = (page) =>
    page.evaluate(() => [document.querySelectorAll('#lines .para').length, document.querySelectorAll('#lines .para.flow').length]);
  const typed = await openGame(browser.context, server.url, { viewport: { width: 390, height: 700 } });
  await typeInput(typed, input);
  await waitForPrompt(typed);
  const [paras, flowing] = await paragraphs(typed);
  assert.ok(flowing > 10 && flowing === paras, `${flowing} of ${paras} paragraphs flow on a phone`);
  const shown = await screenText(typed);
  assert.deepEqual(typed.problems, []);
  await typed.close();

  const page = await openGame(browser.context, server.url, { viewport: { width: 1280, height: 700 }, kept: true });
  assert.equal(await screenText(page), shown);
  assert.ok((await paragraphs(page))[0] < paras, 'the replayed text is laid out with fewer nodes where its lines fit');
  await page.setViewportSize({ width: 390, height: 700 });
  await page.waitForFunction((count) => document.querySelectorAll('#lines .para.flow').length === count, flowing);
  assert.deepEqual(await paragraphs(page), [paras, flowing]);
  assert.equal(await screenText(page), shown);
  assert.deepEqual(page.problems, []);
  await page.close();
});

const keptTurnsOf = async (page) => readTurns(await journalOf(page)).turns.map(String);
const storedTurns = async (page) =>
  readTurns(Buffer.from(await page.evaluate(() => localStorage.getItem('duskmire-game:shipped')), 'latin1')).turns.map(String);

test('two tabs on one world: the one opened last plays it, the other is told, takes it back, and no command is lost', async () => {
  const first = await openGame(browser.context, server.url);
  await typeInput(first, Buffer.from('w\nget Turnip\n'));
  await waitForPrompt(first);
  const second = await openGame(browser.context, server.url, { kept: true });
  assert.deepEqual(await keptTurnsOf(second), ['w\n', 'get Turnip\n']);
  const takeBack = (page) => page.locator('#lines .elsewhere').getByRole('button', { name: 'Play this game here' });
  await takeBack(first).waitFor();
  assert.match(await first.textContent('#lines .elsewhere'), /^This game is now played in another tab or window/);
  assert.ok(await commandLine(first).isHidden(), 'the first tab takes no more commands');
  assert.ok(await first.isDisabled('#undo'));

  await typeInput(second, Buffer.from('health\n'));
  await waitForPrompt(second);
  await nextGame(first, () => takeBack(first).click());
  assert.deepEqual(await keptTurnsOf(first), ['w\n', 'get Turnip\n', 'health\n']);
  assert.equal(await first.evaluate(() => document.activeElement.id), 'line');
  await takeBack(second).waitFor();
  await typeInput(first, Buffer.from('inv\n'));
  await waitForPrompt(first);
  assert.deepEqual(await storedTurns(first), ['w\n', 'get Turnip\n', 'health\n', 'inv\n']);
  const stored = await first.evaluate(() => localStorage.getItem('duskmire-game:shipped'));
  assert.equal(stored, (await journalOf(first)).toString('latin1'), 'kept a turn at a time, the same journal');

  // A game kept by another tab that has not said so yet (their words
  // crossed) is never written over: this tab stops keeping instead.
  const other = writeJournal(readTurns(await journalOf(first)).header, ['look\n'].map((turn) => Buffer.from(turn)));
  await first.evaluate((text) => localStorage.setItem('duskmire-game:shipped', text), other.toString('latin1'));
  await typeInput(first, Buffer.from('e\n'));
  await waitForPrompt(first);
  await takeBack(first).waitFor();
  assert.deepEqual(await storedTurns(first), ['look\n']);
  assert.deepEqual([...first.problems, ...second.problems], []);
  await Promise.all([first.close(), second.close()]);
});

// Storage that refuses every write while `window.storageFull` is set, as a
// full one does; a reload ends it.
const fillStorage = () => {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (window.storageFull && this === window.localStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
};

test('storage that refuses to keep: told once in the log, Save game, other worlds removed, nothing kept damaged', async () => {
  const page = await openGame(browser.context, server.url);
  await page.addInitScript(fillStorage);
  await reload(page);
  const otherWorld = 'duskmire-game:0123456789abcdef';
  await page.evaluate((key) => localStorage.setItem(key, 'duskmire-journal 1\nrandom emscripten\nworld 0123456789abcdef\nturn 2\nn\n\n'), otherWorld);
  await typeInput(page, Buffer.from('w\n'));
  await waitForPrompt(page);
  const full = (on) => page.evaluate((on) => (window.storageFull = on), on);
  const warnings = () => page.locator('#lines .unkept');
  await full(true);

  // A command, again and again: told once; the game kept before is whole.
  await typeInput(page, Buffer.from('get Turnip\nhealth\n'));
  await waitForPrompt(page);
  await warnings().waitFor();
  assert.equal(await warnings().count(), 1);
  assert.match(await warnings().textContent(), /^The browser's storage is full \(or switched off\): this game is no longer kept/);
  // Where it came: after the reply to the command it could not keep.
  const placed = async () => {
    const text = await page.textContent('#lines');
    const at = text.indexOf("The browser's storage");
    return [text.lastIndexOf('get Turnip\n') < at, at < text.lastIndexOf('health\n')];
  };
  assert.deepEqual(await placed(), [true, true]);
  assert.deepEqual(await storedTurns(page), ['w\n']);
  const [download] = await Promise.all([page.waitForEvent('download'), warnings().getByRole('button', { name: 'Save game' }).click()]);
  const saved = await readFile(await download.path());
  assert.deepEqual(readTurns(saved).turns.map(String), ['w\n', 'get Turnip\n', 'health\n']);

  // Undo and Load game: not kept either, and told so.
  await nextGame(page, () => page.click('#undo'));
  await warnings().waitFor();
  assert.equal(await warnings().count(), 1, 'told after Undo');
  assert.deepEqual(await placed(), [true, false], 'after the replayed game');
  assert.deepEqual(await storedTurns(page), ['w\n']);
  await nextGame(page, () => page.getByLabel('Load game').setInputFiles({ name: 'saved.journal', mimeType: 'application/octet-stream', buffer: saved }));
  const told = 'saved.journal loaded (3 commands). You are in Kitchen Garden. It is not kept in the browser, whose storage is full: Save game keeps it.';
  await page.waitForFunction((told) => document.getElementById('notice').textContent === told, told);
  await warnings().waitFor();
  assert.equal(await warnings().count(), 1, 'told after Load game');
  assert.deepEqual(await storedTurns(page), ['w\n']);

  // The games of other worlds listed, and one removed.
  await warnings().getByRole('button', { name: 'Kept games of other worlds' }).click();
  const remove = warnings().getByRole('button', { name: 'Remove Your world (0123456789abcdef)' });
  assert.match(await warnings().locator('li').first().textContent(), /^Your world \(0123456789abcdef\): 1 command, 1 KB/);
  await remove.click();
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), otherWorld), null);
  assert.equal(await warnings().count(), 1, 'still full');

  // Room again: the next command keeps the game, and the warning goes.
  await full(false);
  await typeInput(page, Buffer.from('inv\n'));
  await waitForPrompt(page);
  assert.equal(await warnings().count(), 0);
  assert.deepEqual(await storedTurns(page), ['w\n', 'get Turnip\n', 'health\n', 'inv\n']);

  // Full again, a command not kept, and the page reloaded: the game kept last.
  await full(true);
  await typeInput(page, Buffer.from('e\n'));
  await waitForPrompt(page);
  await reload(page);
  assert.deepEqual(await keptTurnsOf(page), ['w\n', 'get Turnip\n', 'health\n', 'inv\n']);
  assert.equal(await notice(page), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Replay is exact: a game played unbroken, then for several cut points k its
// first k turns loaded, the page reloaded and the rest of its input typed,
// prints the same bytes and ends with the same status. Where the cut falls at
// a line end, the screen is the same too (a cut inside a line shows the
// line's two parts where they were typed). The games: end-to-end cases, and a
// long game of random commands on the shipped world.
const casesDir = join(repoRoot, 'tests/e2e/cases');
const worldFiles = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];
const inCase = (name) => worldFiles.map((file) => join(casesDir, name, file)).filter((file) => existsSync(file));
const games = [
  ...['play_locked_door_answers', 'play_throw', 'unknown_words_each_cost_a_turn', 'walkthrough_shipped_world'].map(
    (name) => ({ name, files: inCase(name), input: () => readFile(join(casesDir, name, 'input')) }),
  ),
  { name: 'a random long game', files: inCase('walkthrough_shipped_world'), input: () => randomGame(400) },
];

for (const { name, files, input: makeInput } of games) {
  test(`replay is exact: ${name} cut at several turns`, async () => {
    const input = await makeInput();
    const page = await openGame(browser.context, server.url);
    // Typed as the line editor hands lines over, at once: the game reads
    // them as they come either way.
    const type = (bytes) =>
      page.evaluate((text) => window.duskmire.game.keyboard.type(new TextEncoder().encode(text)), bytes.toString('utf8'));

    await nextGame(page, () => page.setInputFiles('#world-files', files));
    await type(input);
    await endInput(page);
    await waitForGameOver(page);
    const unbroken = { screen: await screenText(page), streams: await transcript(page) };
    const { header, turns } = readTurns(await journalOf(page));
    const read = Buffer.concat(turns);
    assert.ok(read.equals(input.subarray(0, read.length)), 'the turns are the input');

    const cuts = [...new Set([1, 2, Math.floor(turns.length / 3), Math.floor((2 * turns.length) / 3), turns.length - 1])]
      .filter((k) => k > 0 && k < turns.length);
    for (const k of cuts) {
      const kept = writeJournal(header, turns.slice(0, k));
      await page.evaluate(() => localStorage.clear());
      await nextGame(page, () => page.setInputFiles('#world-files', files));
      await nextGame(page, () =>
        page.setInputFiles('#load-game', { name: 'cut.journal', mimeType: 'application/octet-stream', buffer: kept }),
      );
      await reload(page);
      await type(input.subarray(Buffer.concat(turns.slice(0, k)).length));
      await endInput(page);
      await waitForGameOver(page);
      assert.deepEqual(await transcript(page), unbroken.streams, `cut at turn ${k}`);
      if (turns[k - 1].at(-1) === 0x0a) assert.equal(await screenText(page), unbroken.screen, `cut at turn ${k}`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// `count` lines of random commands, the same at every run: mostly moves, and
// items taken, dropped, eaten and thrown, fights, questions answered either
// way (or met by the next command), words the game does not know. The player
// dies some 170 commands in; the lines after that are never read.
async function randomGame(count) {
  const route = await readFile(new URL('shipped_world_route.txt', import.meta.url), 'utf8');
  const items = [...route.matchAll(/^get (.+)$/gm)].map((match) => match[1]);
  let seed = 22;
  const random = (n) => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) % n;
  };
  const pick = (list) => list[random(list.length)];
  const commands = [
    () => pick(['n', 's', 'e', 'w', 'north', 'move south', 'move East']),
    () => pick(['n', 's', 'e', 'w']),
    () => `get ${pick(items)}`,
    () => `drop ${pick(items)}`,
    () => `${pick(['eat', 'drink', 'use', 'unlock'])} ${pick(items)}`,
    () => `${pick(['hit', 'kick'])}\n${random(3)}`,
    () => `throw ${pick(items)}\n${pick(['y', 'n', 'yes'])}\n${random(3)}`,
    () => pick(['y', 'n', 'CellarKey', 'look', 'inv', 'health', 'map', 'switch', 'fly away', 'jump sleep']),
  ];
  const lines = [];
  while (lines.length < count) lines.push(pick(commands)());
  return Buffer.from(lines.join('\n') + '\n');
}

// The Linux game at a console, run by the test.
const linuxGame = linuxProgram('duskmire');
const shippedWorld = join(repoRoot, 'worlds/duskmire');

// Runs the Linux game on the shipped world with `args` and `input` as its
// standard input; its standard output.
function atConsole(args, input) {
  const run = spawnSync(linuxGame, [...args, shippedWorld], { input, cwd: tmpdir(), maxBuffer: 1 << 26 });
  assert.equal(run.error, undefined);
  assert.equal(run.stderr.toString(), '');
  return run.stdout;
}

// A game moved between the page and the console plays on there as the
// unbroken game: the page's and the console's are one game, fights and all,
// so a journal saved in one goes on in the other.
test('a game saved in the page goes on at the console, and a console journal in the page, as the unbroken game', { skip: withoutLinux(linuxGame) }, async () => {
  const route = (await readFile(new URL('shipped_world_route.txt', import.meta.url), 'utf8')).split('\n');
  // Cut after a move, with fights before and after.
  const first = route.slice(0, 60).join('\n') + '\n';
  const then = route.slice(60, 130).join('\n') + '\n';
  const folder = await mkdtemp(join(tmpdir(), 'duskmire-journal-'));
  const file = join(folder, 'game.journal');
  try {
    const unbroken = atConsole(['--journal', join(folder, 'unbroken.journal')], first + then);
    const whole = await readFile(join(folder, 'unbroken.journal'));
    const turnsShown = (out) => out.toString('latin1').split(prompt);

    // Saved in the page, played on at the console.
    const page = await openGame(browser.context, server.url);
    await typeInput(page, Buffer.from(first));
    await waitForPrompt(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Save game', exact: true }).click()]);
    const saved = await readFile(await download.path());
    await writeFile(file, saved);
    const continued = atConsole(['--continue', '--journal', file], then);
    assert.ok((await readFile(file)).equals(whole), 'the console keeps the unbroken game');
    // The console shows where the game stands, then plays on: from there on,
    // turn by turn, what the unbroken game showed.
    assert.deepEqual(turnsShown(continued).slice(1), turnsShown(unbroken).slice(readTurns(saved).turns.length + 1));

    // Begun at the console, loaded in the page and played on there.
    await rm(file);
    atConsole(['--journal', file], first);
    await nextGame(page, () => page.getByLabel('Load game').setInputFiles(file));
    await typeInput(page, Buffer.from(then));
    await waitForPrompt(page);
    assert.ok((await journalOf(page)).equals(whole), 'the page keeps the unbroken game');
    const inPage = (await transcript(page)).out;
    // The same bytes, up to the end of input that ended the console's.
    assert.ok(unbroken.subarray(0, inPage.length).equals(inPage), 'the page shows the unbroken game');
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
});
