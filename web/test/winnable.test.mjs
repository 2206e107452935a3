// Whether the game can still be won, on the page: the notice in the log on
// the turn a command leaves the game unwinnable (once a game, with a button
// that takes the game back to the command before it), the Hint button's three
// levels, answered by the world toolkit in a worker, and the setting that
// turns the notice off, kept in the browser's storage.
//
// The world: a hall with one key and two locked doors, the tape behind the
// west one. The key spent on the east door (the Larder) loses the game.
//
// The notice needs the game to tell the page (Module.onGameLost), and the
// hints need the toolkit's hint subcommand: both come with the game's and the
// toolkit's own changes for this.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import { openGame, repoRoot, transcript, typeInput, useBrowser, useServer, waitForGameOver, waitForPrompt } from './support.mjs';

const server = useServer();
const browser = useBrowser();

const worldDir = join(repoRoot, 'tests/authoring/solve/one_key_two_doors');
const worldFiles = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'].map((name) => join(worldDir, name));

// The key taken, then spent on the Larder: the one-word move reads its line
// end as the door's first answer, which it refuses, and asks again.
const losing = 'get OldKey\ne\ny\nOldKey\n';
const lostLine = 'This game can no longer be won: command 2 left no key for the Archive (24, 23).';
// From the key taken: the Archive opened, entered and its tape taken, and the
// ending's two Enters.
const winning = 'w\ny\nOldKey\nw\nget SecurityTape\n\n\n';
const fightsLine = 'Every fight ahead is counted as won: a fight may still be lost.';

const notes = (page, kind) => page.$$eval(`#lines .note.${kind}`, (nodes) => nodes.map((node) => node.textContent));
const gameNumber = (page) => page.evaluate(() => window.duskmire.game.number);

// The page, playing the world above from its start.
async function openWorld(options) {
  const page = await openGame(browser.context, server.url, options);
  await nextGame(page, () => page.setInputFiles('#world-files', worldFiles));
  return page;
}

async function nextGame(page, action) {
  const number = await gameNumber(page);
  await action();
  await page.waitForFunction((previous) => window.duskmire.game.number > previous, number);
  await waitForPrompt(page);
}

async function play(page, input) {
  await typeInput(page, Buffer.from(input));
  await waitForPrompt(page);
}

// Presses Hint and waits for its answer: the lines of the note it adds.
async function hint(page) {
  const before = (await notes(page, 'hint')).length + (await notes(page, 'lost')).length;
  await page.getByRole('button', { name: 'Hint', exact: true }).click();
  await page.evaluate(() => window.duskmire.hinting);
  const all = await page.$$eval('#lines .note', (nodes) => nodes.map((node) => node.textContent));
  assert.equal(all.length, before + 1, 'one answer a press');
  return all.at(-1).split('\n').filter((line) => line !== '');
}

test('the notice: once, in its place in the log; its button takes the game back, and it can be won', async () => {
  const page = await openWorld();
  await play(page, 'get OldKey\n');
  assert.deepEqual(await notes(page, 'lost'), [], 'the key taken: still winnable');
  await play(page, losing.slice('get OldKey\n'.length));
  const noticed = await notes(page, 'lost');
  assert.deepEqual(noticed, [lostLine + '\n' + 'Undo to command 1']);
  // Between the turn that lost the game and the prompt after it.
  assert.equal(await page.textContent('#tail'), '||Enter command >> ');
  const shown = await page.evaluate(() => document.getElementById('lines').textContent);
  assert.ok(shown.endsWith('You have unlocked the door!\nYou are in Hall\n\n\n\n' + noticed[0]), shown.slice(-200));
  // Nothing of it in the game's own streams.
  assert.doesNotMatch((await transcript(page)).err.toString(), /can no longer be won/);

  // Once: not on the turns after it, nor when the page brings the game back,
  // where it stays in its place.
  await play(page, 'look\nw\nn\n');
  assert.equal((await notes(page, 'lost')).length, 1);
  await page.reload();
  await waitForPrompt(page);
  assert.equal((await notes(page, 'lost')).length, 1);
  assert.match(await page.evaluate(() => document.getElementById('lines').textContent), /won: command 2 [^]*\|\|Enter command >> look\n/);

  // The button: back to the first command, the key in the pack.
  await nextGame(page, () => page.getByRole('button', { name: 'Undo to command 1' }).click());
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'the keys back on the command line');
  assert.deepEqual(await notes(page, 'lost'), []);
  const journal = Buffer.from(await page.evaluate(() => window.duskmire.journal()), 'base64').toString('latin1');
  assert.match(journal, /\nturn 11\nget OldKey\n\n$/);
  await typeInput(page, Buffer.from(winning));
  await waitForGameOver(page);
  assert.equal(await page.textContent('#ending'), 'You escaped from Duskmire: you have won.');
  assert.deepEqual(await notes(page, 'lost'), []);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Hint: the goal, then the way, then the commands, one press at a time; a new turn starts again', async () => {
  const page = await openWorld();
  const first = await hint(page);
  assert.equal(first.length, 3, first.join('\n'));
  assert.equal(first[0], 'This game can still be won.');
  assert.match(first[1], /^Next: take the OldKey in the Hall \(24, 24\)\.$/);
  assert.equal(first[2], fightsLine);
  assert.match((await hint(page))[1], /^Go to: .+\.$/);
  const commands = await hint(page);
  assert.match(commands[1], /^Type: .+$/);
  assert.deepEqual(await hint(page), commands, 'the commands again');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'Hint hands the keys back');

  // Played by the hints alone: each turn's commands, until the tape is taken.
  const tapeTaken = async () => (await transcript(page)).out.toString().includes('"Ha, ha!" you shout as you snatch the tape');
  let type = commands[1];
  for (let round = 0; round < 10 && !(await tapeTaken()); round += 1) {
    await play(page, type.replace(/^Type: /, '').split(' / ').join('\n') + '\n');
    if (await tapeTaken()) break;
    const [, goal] = await hint(page);
    assert.match(goal, /^Next: /, 'each turn starts again with the goal');
    await hint(page);
    [, type] = await hint(page);
  }
  assert.ok(await tapeTaken());
  // The ending asks for Enter: no hint is needed for it.
  if ((await page.evaluate(() => window.duskmire.game.state)) !== 'over') await play(page, '\n\n');
  await waitForGameOver(page);
  assert.equal(await page.textContent('#ending'), 'You escaped from Duskmire: you have won.');
  assert.ok(await page.isDisabled('#hint'), 'no hint for a game that is over');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Hint on a lost game: when it was lost and why, and the button back; typing goes on while it thinks', async () => {
  const page = await openWorld();
  await play(page, losing);
  const [said, ...rest] = await hint(page);
  assert.match(said, /^This game can no longer be won: command 2 \(.+\) left no key for the Archive \(24, 23\)\.$/);
  assert.deepEqual(rest, ['Undo to command 1'], 'the button, not a command line to type');

  // Pressed again with no command played since: the same notice is said
  // again, not added to the log again.
  const saidTimes = (times) =>
    page.waitForFunction(
      ([line, count]) => [...document.querySelectorAll('#said p')].filter((node) => node.textContent.includes(line)).length === count,
      [said, times],
    );
  await saidTimes(1);
  const shown = await notes(page, 'lost');
  await page.getByRole('button', { name: 'Hint', exact: true }).click();
  await page.evaluate(() => window.duskmire.hinting);
  await saidTimes(2);
  assert.deepEqual(await notes(page, 'lost'), shown);

  // A command typed while the toolkit answers is played at once; the answer,
  // about the game before it, is dropped.
  await page.evaluate(() => {
    document.getElementById('hint').click();
    window.duskmire.game.keyboard.type(new TextEncoder().encode('look\n'));
  });
  await waitForPrompt(page);
  assert.match((await transcript(page)).out.toString(), /You take a look at the room/);
  await page.evaluate(() => window.duskmire.hinting);
  assert.equal((await notes(page, 'lost')).length, 2, 'the notice and the first answer');
  // After a command, the answer is the notice again, where the game now is.
  assert.equal((await hint(page))[0], said);

  await nextGame(page, () => page.getByRole('button', { name: 'Undo to command 1' }).last().click());
  assert.equal((await hint(page))[0], 'This game can still be won.');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the notice turned off: none, the setting kept across a reload; turned on again', async () => {
  const page = await openWorld();
  const setting = page.getByRole('checkbox', { name: 'Warn of dead ends' });
  assert.ok(await setting.isChecked(), 'on unless turned off');
  await setting.click();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line', 'the keys back on the command line');
  await page.reload();
  await waitForPrompt(page);
  assert.ok(!(await setting.isChecked()), 'still off after a reload');
  await play(page, losing + 'look\n');
  assert.deepEqual(await notes(page, 'lost'), []);
  const quiet = await transcript(page);

  // On again: a game that loses tells it, its streams the same.
  await setting.click();
  await page.reload();
  await waitForPrompt(page);
  assert.ok(await setting.isChecked());
  assert.deepEqual(await notes(page, 'lost'), [lostLine + '\n' + 'Undo to command 1']);
  assert.deepEqual(await transcript(page), quiet);
  assert.deepEqual(page.problems, []);
  await page.close();
});
