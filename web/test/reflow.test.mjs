// The page's rows are the terminal's. The shipped world's route is played to
// its end in the page at several widths, and the rows that the browser lays
// its text out in are compared with the rows that the same game writes for a
// terminal that many columns wide: the WebAssembly game itself, given
// DUSKMIRE_WRAP in its environment (sys/platform_web.cpp), which then wraps
// and joins its text with sys/wrap.cpp as the console game does at a terminal.
// The same build draws the same random numbers, so the two games are one.
// Only the game's own text is compared: the typed lines end their rows, but
// their letters are left out, since a terminal breaks an echoed line where it
// likes; trailing blanks are left out too, as a row shows none.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';

import { launch, openGame, serve, waitForGameOver } from './support.mjs';

const widths = [30, 40, 60, 100];

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The route and the ending's two Enters.
const route = async () => (await readFile(new URL('shipped_world_route.txt', import.meta.url), 'utf8')) + '\n\n';

// Makes the screen `columns` characters wide, with half a character to spare,
// and waits for the page to see it.
async function setColumns(page, columns) {
  for (let tries = 0; tries < 4; tries += 1) {
    const { rowWidth, charWidth, pageWidth } = await page.evaluate(() => ({
      rowWidth: document.getElementById('lines').clientWidth,
      charWidth: document.querySelector('.probe').getBoundingClientRect().width / 10,
      pageWidth: window.innerWidth,
    }));
    if (Math.floor(rowWidth / charWidth) === columns && rowWidth - columns * charWidth > charWidth / 4) break;
    await page.setViewportSize({ width: Math.round(pageWidth + (columns + 0.5) * charWidth - rowWidth), height: 700 });
  }
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The rows of the game's text as the page shows them: each row's characters,
// found by where the browser puts them. A line end that flows shows as a blank.
function shownRows() {
  const rows = [];
  let row = '';
  let top = null;
  const endRow = () => {
    rows.push(row.trimEnd());
    row = '';
    top = null;
  };
  const range = document.createRange();
  const place = (node, from, to) => {
    range.setStart(node, from);
    range.setEnd(node, to);
    return [...range.getClientRects()].filter((rect) => rect.width > 0);
  };
  // A row that starts further right (an indented line wrapped) starts with
  // as many blanks.
  const left = document.getElementById('lines').getBoundingClientRect().left;
  const charWidth = document.querySelector('.probe').getBoundingClientRect().width / 10;
  const put = (text, rect) => {
    if (top !== null && rect.top > top + 1) endRow();
    if (row === '') row = ' '.repeat(Math.max(0, Math.round((rect.left - left) / charWidth)));
    top = rect.top;
    row += text;
  };
  const walker = document.createTreeWalker(document.getElementById('lines'), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (parent.classList.contains('soft') && parent.closest('.para').classList.contains('flow')) {
      row += ' ';
      continue;
    }
    const typed = parent.closest('.typed') !== null;
    for (const match of node.data.matchAll(/\n|[ \t]+|[^ \t\n]+/g)) {
      const [text] = match;
      if (text === '\n') endRow();
      else if (typed) continue;
      else if (/^[ \t]/.test(text)) row += text;
      else {
        const rects = place(node, match.index, match.index + text.length);
        if (rects.every((rect) => Math.abs(rect.top - rects[0].top) <= 1)) put(text, rects[0]);
        // A word broken over rows: letter by letter.
        else for (let i = 0; i < text.length; i += 1) put(text[i], place(node, match.index + i, match.index + i + 1)[0]);
      }
    }
  }
  if (row !== '') endRow();
  return rows;
}

// The rows of the same game at a terminal `columns` wide: what it writes, the
// typed lines reduced to their line ends.
async function terminalRows({ input, columns }) {
  const keyboard = new Keyboard();
  const decoders = { out: new TextDecoder(), typed: new TextDecoder() };
  let text = '';
  await runGame({
    world: null,
    keyboard,
    turns: new Turns(),
    output: (kind, bytes) => {
      if (kind === 'err') return;
      const piece = decoders[kind].decode(bytes, { stream: true });
      text += kind === 'typed' ? piece.replace(/[^\n]/g, '') : piece;
    },
    begin: () => keyboard.type(new TextEncoder().encode(input)),
    environment: { DUSKMIRE_WRAP: String(columns) },
  });
  return text.split('\n').map((row) => row.trimEnd());
}

// The rows in blocks between empty rows, as paragraphs are, and how many of
// them differ between `shown` and `expected`.
function differingBlocks(shown, expected) {
  const blocks = (rows) => rows.join('\n').split(/\n{2,}/);
  const [a, b] = [blocks(shown), blocks(expected)];
  let differ = Math.abs(a.length - b.length);
  for (let i = 0; i < Math.min(a.length, b.length); i += 1) if (a[i] !== b[i]) differ += 1;
  return { differ, blocks: b.length };
}

test('the page breaks the rows of the shipped world where a terminal as wide does', async (t) => {
  const input = await route();
  for (const columns of widths) {
    const page = await openGame(browser.context, server.url);
    await setColumns(page, columns);
    await page.evaluate((text) => window.duskmire.game.keyboard.type(new TextEncoder().encode(text)), input);
    await waitForGameOver(page);
    assert.equal(await page.textContent('#ending'), 'You escaped from Duskmire: you have won.');
    const shown = await page.evaluate(shownRows);
    const expected = await page.evaluate(terminalRows, { input, columns });
    while (shown.at(-1) === '') shown.pop();
    while (expected.at(-1) === '') expected.pop();
    const flowing = await page.evaluate(() => document.querySelectorAll('#lines .para.flow').length);
    const { differ, blocks } = differingBlocks(shown, expected);
    t.diagnostic(`${columns} columns: ${expected.length} rows in ${blocks} blocks, ${flowing} paragraphs flowing; ${differ} blocks differ`);
    const first = shown.findIndex((row, i) => row !== expected[i]);
    if (first >= 0 || shown.length !== expected.length) {
      const at = first >= 0 ? first : Math.min(shown.length, expected.length);
      const context = (rows) => rows.slice(Math.max(0, at - 3), at + 3).map((row) => `  |${row}|`).join('\n');
      assert.fail(`${columns} columns: row ${at + 1} differs (${differ} of ${blocks} blocks)\npage:\n${context(shown)}\nterminal:\n${context(expected)}`);
    }
    assert.ok(flowing > 0 || columns >= 100, `${columns} columns: some paragraphs flow`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
