// The page for every player, on a phone (390 x 844, touch) and on a desktop
// (1280 x 800): axe-core finds nothing wrong in the dark and the light theme;
// Tab leaves the command line, typed keys reach it from anywhere, and a button
// hands them back; the game's questions are read out in the log as they are
// asked; paragraphs flow to the screen's width while the map's rows stay
// whole; the prompt stays in view as the window gets shorter. Screenshots of
// both sizes go to build/web/screenshots for a person to look at.
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  assertSaidOnce,
  commandLine,
  hushed,
  openGame,
  recordSpeech,
  repoRoot,
  setUp,
  tabOrder,
  transcript,
  typeInput,
  useBrowser,
  useServer,
  waitForGameOver,
  waitForPrompt,
} from './support.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const shots = join(repoRoot, 'build/web/screenshots');

const sizes = [
  { name: 'phone', options: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true } },
  { name: 'desktop', options: { viewport: { width: 1280, height: 800 } } },
];

// A hall with a locked vault to the north and a den to the east, where a rat
// with a great deal of health waits; a stone to throw at it.
const questionWorld = {
  'rooms1.dat':
    '24 24\nHall\n~A bare hall.\n~\n1 0 1 0\n0\n' +
    '25 24\nVault\n~Ledgers.\n~\n0 1 0 0\n1\n' +
    '24 25\nDen\n~A den.\n~\n0 0 0 1\n0\n',
  'enemies3.dat': 'Rat\n1000\n3 0\n1 s\n24 25\n',
  'items1.dat': '24 24\n1\nStone g\n',
};

// One key and two locked doors: the key spent on the east one loses the game.
const deadEndDir = join(repoRoot, 'tests/authoring/solve/one_key_two_doors');

const server = useServer();
setUp(async () => {
  await mkdir(shots, { recursive: true });
});

const stdout = async (page) => (await transcript(page)).out.toString('utf8');
const onLine = (page) => commandLine(page).evaluate((line) => line === document.activeElement);

async function command(page, line) {
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
  await waitForPrompt(page);
}

async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  const { violations } = await page.evaluate(() => window.axe.run());
  return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

async function playWorld(page, files) {
  await page.evaluate((world) => window.duskmire.playOwnWorld(Object.entries(world).map(([name, text]) => new File([text], name))), files);
  await page.waitForFunction(() => document.body.classList.contains('own-world'));
  await waitForPrompt(page);
}

// The rows the text of `root` takes on the screen, checked word by word: a
// line end that is meant starts a row, and a row ends early only there; a
// row is otherwise broken where the next word would no longer fit. A soft line
// end of a paragraph that flows counts as a blank.
function rowProblems(selector) {
  const problems = [];
  for (const root of document.querySelectorAll(selector)) {
    const flows = root.classList.contains('flow');
    const right = root.closest('pre').getBoundingClientRect().right;
    const space = document.querySelector('.probe').getBoundingClientRect().width / 10;
    const words = [];
    let lineEnd = false;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (flows && node.parentElement.classList.contains('soft')) continue;
      for (const match of node.data.matchAll(/[^ \t\n]+|\n/g)) {
        if (match[0] === '\n') {
          lineEnd = true;
          continue;
        }
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        const rects = [...range.getClientRects()];
        words.push({ text: match[0], lineEnd, top: rects[0].top, right: rects.at(-1).right, width: rects.reduce((w, r) => w + r.width, 0) });
        lineEnd = false;
      }
    }
    for (let i = 1; i < words.length; i += 1) {
      const [before, word] = [words[i - 1], words[i]];
      const newRow = word.top > before.top + 1;
      if (word.lineEnd && !newRow) problems.push(`"${before.text} ${word.text}": a line end is lost`);
      if (!word.lineEnd && newRow && before.right + space + word.width <= right + 1) {
        problems.push(`"${before.text} | ${word.text}": the row ends where "${word.text}" still fits`);
      }
    }
  }
  return problems;
}

// Each row of the map on one row of the screen, the map inside its box.
function mapProblems() {
  const map = document.querySelector('#lines .map');
  if (!map) return ['no map'];
  const problems = [];
  const text = map.firstChild;
  let at = 0;
  for (const row of text.data.split('\n').slice(0, -1)) {
    const range = document.createRange();
    range.setStart(text, at);
    range.setEnd(text, at + row.length);
    const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    if (tops.size !== 1) problems.push(`row at ${at} takes ${tops.size} rows`);
    at += row.length + 1;
  }
  if (map.scrollWidth > map.clientWidth + 1) problems.push(`the map is ${map.scrollWidth - map.clientWidth}px wider than its box`);
  return problems;
}

// The accessibility tree seen by a screen reader, through the DevTools
// protocol: whether #tail is left out, and the log holding the text `text`.
async function accessibility(page, text) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#tail' });
    const [tail] = (await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false })).nodes;
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const found = nodes.filter((node) => node.role?.value === 'StaticText' && node.name?.value.includes(text));
    const logs = found.map((node) => {
      for (let up = byId.get(node.parentId); up; up = byId.get(up.parentId)) {
        if (up.role?.value === 'log') return Object.fromEntries((up.properties ?? []).map((p) => [p.name, p.value.value]));
      }
      return null;
    });
    return { tailLeftOut: Boolean(tail.ignored), logs };
  } finally {
    await cdp.detach();
  }
}

for (const { name, options } of sizes) {
  describe(`on a ${name}`, () => {
    const browser = useBrowser(options);
    const open = () => openGame(browser.context, server.url);
    const button = (page, name) => page.getByRole('button', { name, exact: true });
    const press = (control) => (options.hasTouch ? control.tap() : control.click());

    test('axe-core finds nothing in either theme, playing and at the end; the screenshots', async () => {
      const page = await open();
      const responses = [];
      page.on('response', (response) => responses.push(response.status()));
      await page.reload();
      await waitForPrompt(page);
      assert.ok(!responses.includes(404), 'nothing the page asks for is missing (the icon is in the page)');
      assert.ok(await page.isVisible('footer'), 'the help line shows');
      // The story is read from its start, not from the middle.
      const start = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.querySelector('#lines'));
        const terminal = document.querySelector('#terminal').getBoundingClientRect();
        const top = range.getClientRects()[0].top;
        return top >= terminal.top - 1 && top < terminal.bottom;
      });
      assert.ok(start, 'the screen opens at the start of the game');
      for (const scheme of ['dark', 'light']) {
        await page.emulateMedia({ colorScheme: scheme });
        await page.screenshot({ path: join(shots, `${name}-opening-${scheme}.png`) });
        assert.deepEqual(await axeViolations(page), [], `opening, ${scheme}`);
      }
      await typeInput(page, Buffer.from('look\nmap\n'));
      await waitForPrompt(page);
      await page.screenshot({ path: join(shots, `${name}-map-light.png`) });
      await page.emulateMedia({ colorScheme: 'dark' });
      await page.screenshot({ path: join(shots, `${name}-map-dark.png`) });
      assert.deepEqual(await axeViolations(page), [], 'the map');

      await typeInput(page, Buffer.from('quit\n'));
      await waitForGameOver(page);
      assert.equal(await page.textContent('#ending'), 'You quit the game.');
      assert.match(await page.textContent('#over-help'), /^Play again starts a new game of this world/);
      await page.screenshot({ path: join(shots, `${name}-over-dark.png`) });
      assert.deepEqual(await axeViolations(page), [], 'game over');
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test('keys: Tab leaves the line, typing anywhere goes to it, a button hands it back', async () => {
      const page = await open();
      const played = async (what) => (await stdout(page)).split(what).length - 1;
      await page.keyboard.type('lo');
      await page.keyboard.press('Tab');
      assert.ok(!(await onLine(page)), 'Tab leaves the line');
      assert.equal(await commandLine(page).inputValue(), 'lo', 'and types no tab');
      await page.keyboard.type('ok');
      assert.ok(await onLine(page), 'a letter typed elsewhere goes to the line');
      const ring = await commandLine(page).evaluate((line) => getComputedStyle(line).outlineStyle);
      assert.notEqual(ring, 'none', 'the command line shows its focus');
      // From a file control too, as after its dialog was cancelled.
      for (const control of ['Play your own world…', 'Load game…']) {
        await page.getByLabel(control).focus();
        await page.keyboard.type('k');
        assert.ok(await onLine(page), control);
        await page.keyboard.press('Backspace');
      }
      assert.equal(await commandLine(page).inputValue(), 'look');
      await page.keyboard.press('Enter');
      await waitForPrompt(page);
      assert.equal(await played('You take a look at the room'), 1);

      // Shift+Tab leads from the line back through the controls, the text
      // sizes first, then out of the page.
      assert.deepEqual(await tabOrder(page, commandLine(page), 'Shift+Tab'), [
        'Warn of dead ends',
        'A+ larger text',
        'A− smaller text',
        'Load game…',
        'Save game',
        'Save transcript',
        'Undo',
        'Hint',
        'Play your own world…',
      ]);
      // From the keyboard: Enter on A+ presses it once.
      await button(page, 'A+ larger text').focus();
      const size = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--text-size'));
      await page.keyboard.press('Enter');
      assert.equal(await size(), '18px');
      assert.ok(await onLine(page), 'the button hands the keys back');
      await command(page, 'health');
      assert.equal(await size(), '18px', 'Enter played the command, not the button again');
      assert.equal(await played('health left'), 1);

      // With a finger or the mouse: A+, then a command.
      await press(button(page, 'A+ larger text'));
      assert.equal(await size(), '20px');
      await command(page, 'health');
      assert.equal(await played('health left'), 2);

      // A click on the header, then a drag over the text: typing still plays.
      await page.click('h1');
      await command(page, 'health');
      assert.equal(await played('health left'), 3);
      if (options.hasTouch) {
        // A phone selects by a long press, which Chromium's touch emulation lacks.
        await page.evaluate(() => {
          document.activeElement.blur();
          getSelection().selectAllChildren(document.querySelector('#lines .para'));
        });
      } else {
        const box = await page.locator('#lines').boundingBox();
        await page.mouse.move(box.x + 5, box.y + 5);
        await page.mouse.down();
        await page.mouse.move(box.x + 120, box.y + 60, { steps: 4 });
        await page.mouse.up();
      }
      assert.notEqual(await page.evaluate(() => String(getSelection())), '', 'text is selected');
      await command(page, 'health');
      assert.equal(await played('health left'), 4);
      await page.evaluate(() => localStorage.clear()); // the next page starts at the usual size
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test('each question stands where it is asked for a screen reader to read; the command prompt does not', async () => {
      const page = await open();
      await playWorld(page, questionWorld);
      assert.deepEqual(await accessibility(page, '||Enter command'), { tailLeftOut: true, logs: [] }, 'the prompt');

      // A turn's text comes as new nodes after those on the screen (its
      // text's, in the blocks of a few turns that hold them).
      const textNodes = () => {
        const walker = document.createTreeWalker(document.querySelector('#lines'), NodeFilter.SHOW_TEXT);
        const nodes = [];
        for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
        return nodes;
      };
      const before = await page.evaluate((textNodes) => {
        window.textNodes = eval(textNodes);
        window.oldNodes = window.textNodes().map((node) => [node, node.data]);
        return window.oldNodes.length;
      }, `(${textNodes})`);
      const questions = [
        ['move north', 'Do you want to unlock it? y or n >>'],
        ['x', 'Do you want to unlock the door? y or n >>'],
        ['y', 'Enter key name: '],
        ['brasskey', null],
        ['get stone', null],
        ['e', null],
        ['hit', 'Enter the number of the enemy you want to hit>>'],
        ['0', null],
        ['throw stone', 'Do you want to throw it at the enemy?  (y/n) :> '],
        ['y', 'Enter the number of the enemy you want to throw it at>>'],
        ['0', null],
      ];
      for (const [line, question] of questions) {
        await command(page, line);
        if (question === null) continue;
        assert.equal(await page.textContent('#tail'), question);
        const { tailLeftOut } = await accessibility(page, question);
        assert.equal(tailLeftOut, false, question);
      }
      const kept = await page.evaluate(
        (count) => {
          const nodes = window.textNodes();
          return nodes.length > count && window.oldNodes.every(([node, text], i) => nodes[i] === node && node.data === text);
        },
        before,
      );
      assert.ok(kept, 'the nodes on the screen stay as they were, new ones follow');
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test("a hint and a lost game's notice are said once, and axe-core finds nothing with them", async () => {
      const page = await open();
      await page.evaluate(recordSpeech);
      const files = {};
      for (const name of ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat']) {
        files[name] = await readFile(join(deadEndDir, name), 'utf8');
      }
      await playWorld(page, files);
      await press(button(page, 'Hint'));
      await page.evaluate(() => window.duskmire.hinting);
      const read = async (text) => {
        await hushed(page);
        const said = await page.evaluate(() => window.heard);
        assert.equal(said.filter((record) => record.text.includes(text)).length, 1, `${text}: ${JSON.stringify(said)}`);
      };
      await read('This game can still be won.');
      await typeInput(page, Buffer.from('get OldKey\ne\ny\nOldKey\n'));
      await waitForPrompt(page);
      await read('This game can no longer be won: command 2 left no key for the Archive (24, 23).');
      assert.ok(await button(page, 'Undo to command 1').isVisible());
      for (const scheme of ['dark', 'light']) {
        await page.emulateMedia({ colorScheme: scheme });
        await page.screenshot({ path: join(shots, `${name}-lost-${scheme}.png`) });
        assert.deepEqual(await axeViolations(page), [], `a lost game, ${scheme}`);
      }
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test('paragraphs flow to the width of the screen; the inscription and the map as printed', async () => {
      const page = await open();
      await typeInput(page, Buffer.from('map\n'));
      await waitForPrompt(page);
      const shown = await page.evaluate(() => ({
        paras: document.querySelectorAll('#lines .para').length,
        flowing: document.querySelectorAll('#lines .para.flow').length,
        overflow: document.documentElement.scrollWidth - window.innerWidth,
      }));
      assert.ok(shown.paras >= 3, `the opening's paragraphs: ${shown.paras}`);
      // The phone's 38 columns or so are narrower than the text, the desktop's wider.
      assert.equal(shown.flowing, name === 'phone' ? shown.paras : 0);
      assert.ok(shown.overflow <= 0, `the page is ${shown.overflow}px wider than the screen`);
      assert.deepEqual(await page.evaluate(rowProblems, '#lines .para'), []);
      assert.deepEqual(await page.evaluate(mapProblems), []);
      // The inscription is no paragraph: each of its lines starts a row, and
      // each row it takes starts at its indent.
      const inscription = await page.evaluate(() => {
        const left = document.querySelector('#lines').getBoundingClientRect().left;
        const charWidth = document.querySelector('.probe').getBoundingClientRect().width / 10;
        return [...document.querySelectorAll('#lines .indented')].map((line) => {
          const range = document.createRange();
          range.selectNodeContents(line);
          const rows = new Map();
          for (const rect of range.getClientRects()) {
            const top = Math.round(rect.top);
            if (rect.width > 0) rows.set(top, Math.min(rows.get(top) ?? Infinity, rect.left));
          }
          const starts = [...rows.values()].map((start) => Math.round((start - left) / charWidth));
          return { text: line.textContent, rows: rows.size, starts };
        });
      });
      const lines = ['   DROP HERE THE RUBY, THE SAPPHIRE AND THE DIAMOND.\n', '   WHILE ALL THREE LIE HERE, WHOEVER STANDS HERE\n'];
      for (const line of lines) {
        const shown = inscription.find(({ text }) => text === line);
        assert.ok(shown, line);
        assert.deepEqual(shown.starts, [0, ...Array(shown.rows - 1).fill(3)], JSON.stringify(shown));
      }
      if (name === 'phone') assert.ok(inscription.some(({ rows }) => rows > 1), 'the inscription wraps on a phone');
      // Smaller text: more columns, and still every row as it should be.
      await press(button(page, 'A− smaller text'));
      await press(button(page, 'A− smaller text'));
      assert.deepEqual(await page.evaluate(rowProblems, '#lines .para'), []);
      assert.deepEqual(await page.evaluate(mapProblems), []);
      await page.evaluate(() => localStorage.clear());
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test('the prompt stays in view when the window gets shorter', async () => {
      const page = await open();
      await typeInput(page, Buffer.from('look\nw\nlook\n'));
      await waitForPrompt(page);
      // The turn's text scrolled into place first (at the next frame), as it
      // is long before a player's keyboard opens.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.setViewportSize({ width: options.viewport.width, height: 400 });
      await page.waitForFunction(() => {
        const line = document.getElementById('line').getBoundingClientRect();
        const terminal = document.getElementById('terminal').getBoundingClientRect();
        return line.top >= terminal.top && line.bottom <= terminal.bottom && terminal.bottom <= window.innerHeight;
      });
      await page.screenshot({ path: join(shots, `${name}-short.png`) });
      assert.deepEqual(page.problems, []);
      await page.close();
    });
  });
}

// What a screen reader hears, from the live regions: each new piece of the
// game once, a question when it is asked and never again, no typed answer and
// no command prompt; a game brought back (Undo, a reload, Load game) in one
// line, not read out again; the map in words.
describe('what a screen reader hears', () => {
  const browser = useBrowser({ viewport: { width: 1280, height: 800 } });

  test('a turn, a door question and its answer, a fight, the map, Undo, a reload and Load game', async () => {
    const page = await openGame(browser.context, server.url);
    await page.addInitScript(recordSpeech);
    await page.evaluate(recordSpeech);
    await playWorld(page, questionWorld);
    const forget = () =>
      page.evaluate(() => {
        window.heard = [];
      });
    // What is said after `line` is typed, or (null) since the last forget().
    const heard = async (line) => {
      if (line !== null) {
        await forget();
        await command(page, line);
      }
      await hushed(page);
      return page.evaluate(() => window.heard);
    };
    const questions = [
      'Do you want to unlock it? y or n >>',
      'Do you want to unlock the door? y or n >>',
      'Enter key name:',
      'Enter the number of the enemy you want to hit>>',
    ];
    const all = [];
    // Each line typed: one piece said, from the page's region, none of it
    // the prompt or the line typed back; a question at its end when asked.
    const steps = [
      ['get stone', 'You have taken the item from the room and put it in your inventory!', null],
      ['move north', 'That door is locked in that direction!', questions[0]],
      ['x', 'Please answer y or n!', questions[1]],
      ['y', null, questions[2]],
      ['brasskey', 'brasskey is not in your inventory!', null],
      ['jump', null, null],
      ['jump', null, null],
      ['e', 'You are in Den', null],
      ['hit', null, questions[3]],
      ['0', 'You attack, hitting the enemy with your fist!', null],
    ];
    for (const [line, text, question] of steps) {
      const said = await heard(line);
      all.push(...said);
      assertSaidOnce(said, line, text, question);
    }
    for (const question of questions) {
      assert.equal(all.filter(({ text }) => text.includes(question)).length, 1, question);
    }
    // The same turn twice is said twice, as text that differs (by a blank at
    // its end): a screen reader keeps quiet on a text the same as the last.
    const [first, again] = all.slice(5, 7);
    assert.equal(first.text.trimEnd(), again.text.trimEnd());
    assert.notEqual(first.text, again.text);

    // The map: in words, the drawing's stars not read out; the drawing is
    // named with the same words.
    const [map, ...more] = await heard('map');
    assert.deepEqual(more, []);
    const words =
      'You are at the X. 2 rooms seen, yours among them. Next to yours: west. Your row: 2 rooms from 1 west to yours. ' +
      'The map shows where rooms lie, not their doors.';
    assert.ok(map.text.includes(`Map: ${words}`), map.text);
    assert.ok(!map.text.includes('**'), map.text);
    assert.equal(await page.getByRole('img').getAttribute('aria-label'), `Map of the rooms you have visited. ${words}`);

    // Undo, a reload and Load game: one short line each.
    await forget();
    await page.getByRole('button', { name: 'Undo', exact: true }).click();
    assert.deepEqual(await heard(null), [{ region: 'said', live: 'polite', text: 'Took back "map": you are in Den.' }]);
    const journal = Buffer.from(await page.evaluate(() => window.duskmire.journal()), 'base64');

    await page.reload();
    const reloaded = await heard(null);
    assert.deepEqual(
      reloaded.filter(({ region }) => region === 'said'),
      [{ region: 'said', live: 'polite', text: 'Your game is back (6 commands): you are in Den.' }],
    );
    assert.ok(reloaded.every(({ text }) => text.length < 120), JSON.stringify(reloaded));
    // The lines typed come back with the game.
    await commandLine(page).focus();
    await page.keyboard.press('ArrowUp');
    assert.equal(await commandLine(page).inputValue(), '0');
    await page.keyboard.press('ArrowUp');
    assert.equal(await commandLine(page).inputValue(), 'hit');
    await commandLine(page).fill('');

    await forget();
    await page.getByLabel('Load game…').setInputFiles({ name: 'den.journal', mimeType: 'application/octet-stream', buffer: journal });
    await page.waitForFunction(() => document.querySelector('#notice').textContent !== '');
    assert.deepEqual(await heard(null), [{ region: 'notice', live: 'polite', text: 'den.journal loaded (6 commands). You are in Den.' }]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('the map in words: rows, runs, rooms apart from yours, and a drawing without an X', async () => {
    const page = await openGame(browser.context, server.url);
    // Drawings of the cells (north, east) from (24, 24), as the game draws them.
    const said = (cells) =>
      page.evaluate((cells) => {
        const rows = Array.from({ length: 50 }, () => [...' '.repeat(50)]);
        for (const [north, east, mark] of cells) rows[25 - north][24 + east] = mark;
        const frame = '*'.repeat(52);
        return mapInWords([frame, ...rows.map((row) => `*${row.join('')}*`), frame]);
      }, cells);
    const doors = ' The map shows where rooms lie, not their doors.';
    const cases = [
      [[[0, 0, 'X']], 'You are at the X. 1 room seen, yours among them. No room seen next to yours. Your row: one room, yours.'],
      [
        [[0, 0, 'X'], [1, 0, '*'], [1, 1, '*'], [0, -2, '*'], [-1, -1, '*']],
        'You are at the X. 5 rooms seen, yours among them. Next to yours: north. 1 north: 2 rooms from in line with yours to 1 east. ' +
          'Your row: one room, 2 west; one room, yours. 1 south: one room, 1 west. ' +
          'Not joined to yours: 1 room at 2 west; 1 room at 1 south and 1 west.',
      ],
      [[[0, 0, '*'], [0, 1, '*']], '2 rooms seen; where you are is not marked. Your row: 2 rooms from yours to 1 east.'],
    ];
    for (const [cells, words] of cases) assert.equal(await said(cells), words + doors, JSON.stringify(cells));
    assert.equal(await said([]), 'No room seen yet.');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});
