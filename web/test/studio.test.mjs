// The studio as an author uses it: a slip typed into a file shows at its
// line and goes with its fix, the map redrawn, a finding and a room in the
// map lead to their lines; a small world proven winnable, and the shipped one
// word for word as duskmire-world solve proves it at a Linux console,
// and its script played to the ending in the game pane; a world's dead ends
// listed and one played into; Prove it cancelled;
// a download byte for byte what the editor holds; a new author on the
// tutorial, and a draft kept over a reload; a world shared as a link, played
// by the game's page, and one too large refused; the studio opened from a
// disk; the acceptance file read with the world; long lines wrapped and the
// header steady; the map named after the world; a world published, its page
// won from a disk with no network, and its zip. Screenshots at 1280 x 800 go
// to build/web/screenshots for a person to look at.
import assert from 'node:assert/strict';
import { execFile as execFileCallback, spawnSync } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

import {
  assertSaidOnce,
  hushed,
  launch,
  linuxProgram,
  openGame,
  openStudio as openStudioPage,
  recordSpeech,
  repoRoot,
  setUp,
  siteDir,
  transcript,
  typeInput,
  useBrowser,
  useServer,
  waitForGameOver,
  withoutLinux,
} from './support.mjs';

const screenshots = join(repoRoot, 'build/web/screenshots');
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const viewport = { width: 1280, height: 800 };

const server = useServer();
const browser = useBrowser();
let world; // the small world of the toolkit's tests, with its exit into rock mended
setUp(async () => {
  await mkdir(screenshots, { recursive: true });
  world = await mkdtemp(join(tmpdir(), 'duskmire-studio-'));
  const small = join(repoRoot, 'tests/authoring/small');
  for (const name of ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat']) {
    let text = await readFile(join(small, name), 'utf8');
    if (name === 'rooms1.dat') {
      text = replaceOnce(
        text,
        'Hall\n~A draughty hall. The study is east, the yard south. A staircase north\nends in a brick wall.\nExits: north, south, east.\n~\n1 1 1 0',
        'Hall\n~A draughty hall. The study is east, the yard south.\nIts staircase north ends in a brick wall.\nExits: south, east.\n~\n0 1 1 0',
      );
    }
    await writeFile(join(world, name), text);
  }
});
after(async () => {
  if (world) await rm(world, { recursive: true, force: true });
});

// `text` with `from`, which it must hold exactly once, replaced by `to`: a
// fixture that has changed stops the tests here rather than leaving them to
// test another world.
function replaceOnce(text, from, to) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) {
    throw new Error(`the fixture no longer holds this text once, to be replaced: ${JSON.stringify(from)}`);
  }
  return text.slice(0, at) + to + text.slice(at + from.length);
}

// The studio at 1280 x 800, checked and drawn once, with the browser's
// storage emptied unless `kept`.
const openStudio = (url = server.url + 'studio.html', { kept = false } = {}) =>
  openStudioPage(browser.context, url, { viewport, kept });

const execFile = promisify(execFileCallback);
const button = (page, name) => page.getByRole('button', { name, exact: true });
const tab = (page, name) => page.getByRole('tab', { name });

// Opens the small world's files through the file control, and waits for
// them to be checked.
async function openSmallWorld(page) {
  const checks = await page.evaluate(() => window.studio.checks);
  const names = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];
  await page.getByLabel('Open files').setInputFiles(names.map((name) => join(world, name)));
  await page.waitForFunction((before) => window.studio.checks > before, checks);
}

// Starts from the world `name` of the list, and waits for it to be checked.
async function startFrom(page, name) {
  const checks = await page.evaluate(() => window.studio.checks);
  await page.getByLabel('Start from').selectOption({ label: name });
  await button(page, 'Start').click();
  await page.waitForFunction((before) => window.studio.checks > before, checks);
}

// Waits for the world to be checked again after `change()`.
async function checkedAfter(page, change) {
  const checks = await page.evaluate(() => window.studio.checks);
  await change();
  await page.waitForFunction((before) => window.studio.checks > before, checks);
}

const findings = (page, file) => page.evaluate((name) => window.studio.diagnostics(name), file);
const mapPicture = (page) => page.evaluate(() => document.querySelector('#map svg')?.outerHTML ?? null);

// Puts the cursor at the start of line `number` of the file in the editor
// (a long line wraps: the arrow goes down its rows first).
async function goToLine(page, number) {
  await page.click('.cm-content');
  await page.keyboard.press('Control+Home');
  while ((await page.evaluate(() => window.studio.cursor().line)) < number) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Home');
}

test('a slip shows at its line as it is typed, and goes with its fix; the map is drawn again', async () => {
  const page = await openStudio();
  await openSmallWorld(page);
  const clean = await mapPicture(page);
  assert.ok(clean.startsWith('<svg'));
  const errors = async () => (await findings(page, 'rooms1.dat')).filter((found) => found.severity === 'error');
  assert.deepEqual(await errors(), []);

  // The Hall's exits, line 16: north opened into the rock.
  await goToLine(page, 16);
  await page.keyboard.press('Delete');
  await page.keyboard.type('1');
  await page.waitForFunction(() => window.studio.diagnostics('rooms1.dat').some((found) => found.severity === 'error'));
  assert.deepEqual(await errors(), [
    { line: 16, severity: 'error', message: "the exit north of (25, 24) 'Hall' leads into rock at (26, 24)" },
  ]);
  assert.equal(await page.locator('.cm-gutter-lint .cm-lint-marker-error').count(), 1);
  assert.match(await page.textContent('#finding-list'), /rooms1\.dat:16: error: the exit north of \(25, 24\) 'Hall'/);
  const slipped = await mapPicture(page);
  assert.notEqual(slipped, clean);
  await page.screenshot({ path: join(screenshots, 'studio-finding.png') });

  // Undone, the finding goes and the picture is the clean one again.
  const checks = await page.evaluate(() => window.studio.checks);
  await page.keyboard.press('Control+z');
  await page.waitForFunction(
    (before) => window.studio.checks > before && !window.studio.diagnostics('rooms1.dat').some((found) => found.severity === 'error'),
    checks,
  );
  assert.equal(await page.evaluate(() => window.studio.text('rooms1.dat')), await readFile(join(world, 'rooms1.dat'), 'utf8'));
  assert.equal(await mapPicture(page), clean);
  assert.equal(await page.locator('.cm-lint-marker-error').count(), 0);

  // A finding in the list leads to its line in its file.
  await goToLine(page, 16);
  await page.keyboard.press('Delete');
  await page.keyboard.type('1');
  await page.waitForFunction(() => window.studio.diagnostics('rooms1.dat').some((found) => found.severity === 'error'));
  await tab(page, 'items1.dat').click();
  await page.getByRole('button', { name: /^rooms1\.dat:16: error: / }).click();
  assert.deepEqual(await page.evaluate(() => window.studio.cursor()), { file: 'rooms1.dat', line: 16 });
  assert.equal(await tab(page, 'rooms1.dat').getAttribute('aria-selected'), 'true');

  // A room in the map leads to its record.
  await page.click('#map [data-cell="24 23"]');
  assert.deepEqual(await page.evaluate(() => window.studio.cursor()), { file: 'rooms1.dat', line: 35 });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Prove it proves a small world, and its script played in the game pane wins it', async () => {
  const page = await openStudio();
  await openSmallWorld(page);
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof && window.studio.proof.state === 'done');
  const proof = await page.evaluate(() => window.studio.proof);
  assert.equal(proof.status, 0, proof.reasons);
  assert.match(proof.reasons, /Checked: the game, fed these commands, plays its ending\./);
  assert.ok(proof.script.endsWith('\n\n\n'), 'the two waits for Enter at the end');
  assert.match(await page.textContent('#verdict'), /^Winnable/);
  await page.screenshot({ path: join(screenshots, 'studio-proof.png') });

  // The script's game is not read out command by command: one line says
  // how it went.
  await page.evaluate(recordSpeech);
  await button(page, 'Play this script in the game').click();
  await page.waitForFunction(() => window.studio.game && window.studio.game.state === 'over');
  const out = await page.evaluate(async () => new TextDecoder().decode(await window.studio.game.out.bytes()));
  assert.match(out, /YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\nPress enter to exit\.\.\.$/);
  assert.ok(await page.isVisible('#game-end'));
  await hushed(page);
  assert.deepEqual(await page.evaluate(() => window.heard), [{ region: 'said', live: 'polite', text: 'The script played (16 commands): you have won.' }]);
  await page.screenshot({ path: join(screenshots, 'studio-game.png') });
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The studio's toolkit draws the numbers of the Linux build, so its proof of
// the shipped world, fights and all, is the command line's to the byte.
const linuxToolkit = linuxProgram('authoring/duskmire-world');
test('the shipped world is proven word for word as duskmire-world solve proves it on Linux', { skip: withoutLinux(linuxToolkit) }, async () => {
  const page = await openStudio();
  await startFrom(page, 'Duskmire');
  assert.equal(await page.evaluate(() => window.studio.text('rooms1.dat')), await readFile(join(repoRoot, 'worlds/duskmire/rooms1.dat'), 'utf8'));
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof && window.studio.proof.state === 'done');
  const proof = await page.evaluate(() => window.studio.proof);
  const solved = spawnSync(linuxToolkit, ['solve', '--explain', '--max-seconds', '60', join(repoRoot, 'worlds/duskmire')]);
  assert.equal(proof.status, solved.status);
  assert.equal(proof.script, solved.stdout.toString());
  assert.equal(proof.reasons, solved.stderr.toString());
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the tutorial world, started from the list, checks clean and is proven winnable', async () => {
  const page = await openStudio();
  await page.getByLabel('Start from').selectOption({ label: 'Tutorial' });
  const checks = await page.evaluate(() => window.studio.checks);
  await button(page, 'Start').click();
  await page.waitForFunction((before) => window.studio.checks > before, checks);
  assert.equal(
    await page.evaluate(() => window.studio.text('rooms1.dat')),
    await readFile(join(repoRoot, 'worlds/tutorial/rooms1.dat'), 'utf8'),
  );
  assert.equal(await page.textContent('#summary'), '0 errors, 0 warnings');
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof && window.studio.proof.state === 'done');
  assert.equal(await page.evaluate(() => window.studio.proof.status), 0);
  assert.match(await page.textContent('#verdict'), /^Winnable/);
  await page.waitForFunction(() => window.studio.proof.deadEnds?.state === 'done');
  assert.match(await page.textContent('#dead-ends-note'), /^No dead end: /);
  assert.equal(await page.locator('#dead-end-list li').count(), 0);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Prove it lists the dead ends, and Play into it plays one in the game pane', async () => {
  const page = await openStudio();
  const folder = join(repoRoot, 'tests/authoring/solve/one_key_two_doors');
  const checks = await page.evaluate(() => window.studio.checks);
  const names = ['rooms1.dat', 'items1.dat', 'enemies3.dat', 'switches3.dat'];
  await page.getByLabel('Open files').setInputFiles(names.map((name) => join(folder, name)));
  await page.waitForFunction((before) => window.studio.checks > before, checks);
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof?.deadEnds?.state === 'done');
  const { status, deadEnds } = await page.evaluate(() => window.studio.proof);
  assert.equal(status, 0);
  assert.equal(deadEnds.status, 1, deadEnds.summary);
  // One key and two locked doors: the key spent on the Larder leaves none
  // for the Archive, where the tape lies.
  const words = 'the OldKey spent on the Larder (24, 25) leaves no key for the Archive (24, 23)';
  assert.deepEqual(deadEnds.list.map((end) => end.words), [words]);
  assert.match(await page.textContent('#dead-ends-note'), /^One dead end: /);
  assert.equal(await page.textContent('#dead-end-list li p'), words);
  assert.ok(await button(page, 'Prove it').isEnabled());
  await page.screenshot({ path: join(screenshots, 'studio-dead-ends.png') });

  await page.evaluate(recordSpeech);
  await button(page, 'Play into it').click();
  const script = deadEnds.list[0].script;
  await page.waitForFunction(
    (length) => window.studio.game?.state === 'waiting' && window.studio.game.turns.length === length,
    new TextEncoder().encode(script).length,
  );
  const played = await page.evaluate(async () => ({
    read: new TextDecoder().decode(concatBytes(window.studio.game.turns.list())),
    out: new TextDecoder().decode(await window.studio.game.out.bytes()),
    state: window.studio.game.state,
  }));
  assert.equal(played.read, script);
  assert.match(played.out, /You have unlocked the door!\n/);
  assert.equal(played.state, 'waiting', 'the game goes on after the dead end, as it would');
  assert.ok(await page.isVisible('#game-pane'));

  // A screen reader hears the script in one line, then each turn typed once,
  // from the pane's own region, without the command prompt or the line typed.
  const heard = async (line) => {
    if (line !== null) {
      await page.evaluate(() => {
        window.heard = [];
      });
      await typeInput(page, new TextEncoder().encode(line + '\n'));
    }
    await hushed(page);
    return page.evaluate(() => window.heard);
  };
  assert.deepEqual(await heard(null), [{ region: 'said', live: 'polite', text: 'The script played (2 commands): you are in Hall.' }]);
  const question = 'Do you want to unlock it? y or n >>';
  const steps = [
    ['e', 'You are in Larder', null],
    ['w', 'You are in Hall', null],
    ['move west', 'That door is locked in that direction!', question],
    ['n', null, null],
  ];
  const all = [];
  for (const [line, text, asked] of steps) {
    const said = await heard(line);
    all.push(...said);
    assertSaidOnce(said, line, text, asked);
  }
  assert.equal(all.filter(({ text }) => text.includes(question)).length, 1, 'the question said once');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Cancel stops a proof at once, and the next one runs', async () => {
  const page = await openStudio();
  // The shipped world, whose proof takes long enough to be cancelled.
  await startFrom(page, 'Duskmire');
  await button(page, 'Prove it').click();
  await button(page, 'Cancel').click();
  await page.waitForFunction(() => window.studio.proof.state === 'cancelled');
  assert.equal(await page.textContent('#verdict'), 'Cancelled.');
  assert.ok(await button(page, 'Prove it').isEnabled());
  assert.ok(await button(page, 'Cancel').isDisabled());

  await openSmallWorld(page);
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof.state === 'done');
  assert.equal(await page.evaluate(() => window.studio.proof.status), 0);
  await page.close();
});

test('a download is byte for byte what the editor holds; Windows line ends come back as line feeds', async () => {
  const page = await openStudio();
  const crlf = join(world, 'crlf');
  await mkdir(crlf, { recursive: true });
  const items = (await readFile(join(world, 'items1.dat'), 'utf8')).replace(/\n/g, '\r\n');
  await writeFile(join(crlf, 'items1.dat'), items);
  await page.getByLabel('Open files').setInputFiles([join(crlf, 'items1.dat')]);
  await page.waitForFunction(() => window.studio.text('items1.dat').startsWith('24 23\n'));
  assert.match(await page.textContent('#notice'), /Windows line ends/);

  await tab(page, 'items1.dat').click();
  await goToLine(page, 3);
  await page.keyboard.type('Café ');
  const text = await page.evaluate(() => window.studio.text('items1.dat'));
  assert.ok(text.includes('Café RustyKey'), text);
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Download items1.dat').click()]);
  assert.equal(download.suggestedFilename(), 'items1.dat');
  const bytes = await readFile(await download.path());
  assert.deepEqual(bytes, Buffer.from(text, 'utf8'));
  assert.ok(!bytes.includes(0x0d));
  await page.close();
});

test('a new author starts on the tutorial; a draft is kept over a reload, and given up only when the author says so', async () => {
  const page = await openStudio();
  const list = page.getByLabel('Start from');
  const chosen = () => list.evaluate((select) => select.selectedOptions[0].textContent);
  assert.equal(
    await page.evaluate(() => window.studio.text('rooms1.dat')),
    await readFile(join(repoRoot, 'worlds/tutorial/rooms1.dat'), 'utf8'),
  );
  assert.equal(await chosen(), 'Tutorial');

  await startFrom(page, 'Duskmire');
  await goToLine(page, 2);
  await page.keyboard.type('Draft ');
  await page.waitForFunction(() => (localStorage.getItem('duskmire-studio-draft') ?? '').includes('Draft '));
  const text = await page.evaluate(() => window.studio.text('rooms1.dat'));
  await page.reload();
  await page.waitForFunction(() => window.studio && window.studio.checks > 0);
  assert.equal(await page.evaluate(() => window.studio.text('rooms1.dat')), text);
  assert.match(await page.textContent('#notice'), /draft/);
  assert.equal(await chosen(), 'Duskmire', 'the list shows the world the draft started from');

  // Start puts the shipped world back, once the author says the draft may go.
  const shipped = await readFile(join(repoRoot, 'worlds/duskmire/rooms1.dat'), 'utf8');
  page.once('dialog', (dialog) => dialog.dismiss());
  await button(page, 'Start').click();
  assert.equal(await page.evaluate(() => window.studio.text('rooms1.dat')), text);
  page.once('dialog', (dialog) => dialog.accept());
  await button(page, 'Start').click();
  assert.equal(await page.evaluate(() => window.studio.text('rooms1.dat')), shipped);

  // Files of the author's own, kept over a reload: the list says so.
  await openSmallWorld(page);
  await page.waitForFunction(() => (localStorage.getItem('duskmire-studio-draft') ?? '').includes('"from":null'));
  await page.reload();
  await page.waitForFunction(() => window.studio && window.studio.checks > 0);
  assert.equal(await chosen(), 'your own files');
  await page.close();
});

test('the studio works opened from a disk: checked, drawn, played and published', async () => {
  const page = await openStudio(pathToFileURL(join(siteDir, 'studio.html')).href);
  assert.equal(await page.evaluate(() => window.studio.inPage), false, 'the toolkit runs in a worker');
  assert.ok((await mapPicture(page)).startsWith('<svg'));
  assert.match(await page.textContent('#summary'), /warning/);
  await page.screenshot({ path: join(screenshots, 'studio-file.png') });
  await button(page, 'Play').click();
  await page.waitForFunction(() => window.studio.game && window.studio.game.state === 'waiting');
  assert.match(await page.textContent('#lines'), /Welcome to Escape from Duskmire/);
  // The page to publish comes as a script, which a page from a disk can load.
  await tab(page, 'Publish').click();
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Publish as one file').click()]);
  assert.equal(download.suggestedFilename(), 'tutorial.html');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("Share makes a link that the game's page plays, and that leads back to the studio", async () => {
  const page = await openStudio();
  // The world opened as a folder, whose folders are left alone.
  const checks = await page.evaluate(() => window.studio.checks);
  await page.getByLabel('Open folder').setInputFiles(world);
  await page.waitForFunction((before) => window.studio.checks > before, checks);
  assert.equal(await page.textContent('#notice'), 'Opened rooms1.dat, enemies3.dat, items1.dat, switches3.dat.');
  await button(page, 'Share').click();
  const shareLink = page.getByRole('textbox', { name: 'Link that plays this world' });
  await shareLink.waitFor();
  const link = await shareLink.inputValue();
  assert.ok(link.startsWith(server.url + 'index.html#world='), link);
  await page.close();

  const game = await openGame(browser.context, link);
  assert.match((await transcript(game)).out.toString('utf8'), /\nYou are in Yard\n/);
  assert.equal(
    await game.textContent('#world-note'),
    'A shared world, starting in Yard: open it in the studio to see how it is made.',
  );
  const back = await game.getAttribute('#world-note a', 'href');
  assert.equal(back, 'studio.html' + new URL(link).hash);
  await game.close();

  const studio = await openStudio(server.url + back);
  assert.equal(await studio.evaluate(() => window.studio.text('rooms1.dat')), await readFile(join(world, 'rooms1.dat'), 'utf8'));
  await studio.close();

  // A link cut short: the game's page says so and plays Duskmire.
  const cut = await openGame(browser.context, link.slice(0, link.length - 40));
  assert.match(await cut.textContent('#notice'), /^The link's world cannot be read: /);
  assert.match((await transcript(cut)).out.toString('utf8'), /Welcome to Escape from Duskmire/);
  await cut.close();
});

test('a world too large for a link is refused with the reason', async () => {
  const page = await openStudio();
  const large = join(world, 'large');
  await mkdir(large, { recursive: true });
  // Text that does not compress: random letters.
  let text = '';
  for (let i = 0; i < 120_000; i += 1) text += String.fromCharCode(97 + Math.floor(Math.random() * 26));
  await writeFile(join(large, 'rooms1.dat'), text + '\n');
  await page.getByLabel('Open files').setInputFiles([join(large, 'rooms1.dat')]);
  await page.waitForFunction(() => window.studio.text('rooms1.dat').length > 100_000);
  await button(page, 'Share').click();
  await page.waitForFunction(() => /too large/.test(document.getElementById('notice').textContent));
  assert.match(
    await page.textContent('#notice'),
    /^This world is too large to share as a link: it takes \d+ KB compressed, and a link takes up to 64 KB\. Share its four files instead \(Download all\)\.$/,
  );
  assert.ok(await page.isHidden('#share-box'));
  await page.close();
});

test("the shipped world opens with its acceptance file, which check reads as it is edited, and which downloads", async () => {
  const page = await openStudio();
  const shipped = join(repoRoot, 'worlds/duskmire');
  await checkedAfter(page, () => page.getByLabel('Open folder').setInputFiles(shipped));
  assert.equal(await page.textContent('#summary'), '0 errors, 0 warnings (4 accepted)');
  const accepted = await readFile(join(shipped, 'accepted-warnings.txt'), 'utf8');
  assert.equal(await page.evaluate(() => window.studio.text('accepted-warnings.txt')), accepted);

  // One acceptance made a comment: its warning is back, at its line.
  await tab(page, 'accepted-warnings.txt').click();
  const line = accepted.split('\n').findIndex((text) => text.startsWith('rooms1.dat:175 ')) + 1;
  await checkedAfter(page, async () => {
    await goToLine(page, line);
    await page.keyboard.type('# ');
  });
  assert.equal(await page.textContent('#summary'), '0 errors, 1 warning (3 accepted)');
  const warned = (await findings(page, 'rooms1.dat')).filter((found) => found.severity !== 'info');
  assert.deepEqual(
    warned.map((found) => [found.line, found.severity]),
    [[175, 'warning']],
  );
  const edited = await page.evaluate(() => window.studio.text('accepted-warnings.txt'));
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    button(page, 'Download accepted-warnings.txt').click(),
  ]);
  assert.equal(download.suggestedFilename(), 'accepted-warnings.txt');
  assert.equal(await readFile(await download.path(), 'utf8'), edited);

  // Another world's folder, without one: the shipped world's is not kept for it.
  await checkedAfter(page, () => page.getByLabel('Open folder').setInputFiles(world));
  assert.equal(await page.evaluate(() => window.studio.text('accepted-warnings.txt')), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("long lines wrap in the editor, and choosing a file's tab leaves the header as it is", async () => {
  const page = await openStudio();
  await startFrom(page, 'Duskmire');
  const layout = () =>
    page.evaluate(() => {
      const scroller = document.querySelector('#editor .cm-scroller');
      return {
        editorTop: document.getElementById('editor').getBoundingClientRect().top,
        headerHeight: document.querySelector('header').getBoundingClientRect().height,
        overflow: scroller.scrollWidth - scroller.clientWidth,
      };
    });
  const first = await layout();
  // The shipped world's descriptions are 76 columns wide, wider than the pane.
  assert.equal(first.overflow, 0, 'nothing runs off the pane');
  for (const name of ['items1.dat', 'enemies3.dat', 'switches3.dat', 'accepted-warnings.txt', 'rooms1.dat']) {
    await tab(page, name).click();
    assert.deepEqual(await layout(), first, name);
    assert.ok(await button(page, `Download ${name}`).isVisible());
  }
  await page.screenshot({ path: join(screenshots, 'studio-wrapped.png') });
  await page.close();
});

test("the map's title names the world: the one started from, a folder's, or the title the author gives", async () => {
  const page = await openStudio();
  const heading = () => page.textContent('#map svg .heading');
  assert.equal(await heading(), 'Duskmire world: Tutorial, 6 rooms, north up');
  await tab(page, 'Publish').click();
  await checkedAfter(page, () => page.getByLabel('Title').fill('The Sunken Keep'));
  assert.equal(await heading(), 'Duskmire world: The Sunken Keep, 6 rooms, north up');
  await checkedAfter(page, () => page.getByLabel('Open folder').setInputFiles(world));
  assert.equal(await page.getByLabel('Title').inputValue(), basename(world));
  assert.match(await heading(), new RegExp(`^Duskmire world: ${basename(world)}, \\d+ rooms, north up$`));
  await page.close();
});

test('Publish makes one file that plays the world from a disk with the network cut, and a zip that holds it', async (t) => {
  const page = await openStudio();
  await tab(page, 'Publish').click();
  await page.getByLabel('Title').fill('First Steps');
  await page.getByLabel('Author').fill('Ann Author');
  await button(page, 'Prove it').click();
  await page.waitForFunction(() => window.studio.proof?.state === 'done');
  const { script } = await page.evaluate(() => window.studio.proof);
  await tab(page, 'Publish').click();

  const publish = async (name) => {
    const [download] = await Promise.all([page.waitForEvent('download'), button(page, name).click()]);
    const path = join(world, download.suggestedFilename());
    await download.saveAs(path);
    return path;
  };
  const published = await publish('Publish as one file');
  assert.equal(basename(published), 'first-steps.html');
  const zip = await publish('Publish as a zip');
  assert.equal(basename(zip), 'first-steps.zip');
  assert.match(await page.textContent('#publish-note'), /^first-steps\.zip: First Steps, \d+ KB \(\d+ KB compressed/);
  const { stdout: listing } = await execFile('unzip', ['-Z1', zip]);
  assert.equal(listing, 'index.html\n');
  await execFile('unzip', ['-tq', zip]); // each entry's CRC-32 and size
  const { stdout: unzipped } = await execFile('unzip', ['-p', zip, 'index.html'], { encoding: 'buffer', maxBuffer: 1 << 24 });
  assert.deepEqual(unzipped, await readFile(published));

  // What the shipped world's page takes, published as the zip.
  await startFrom(page, 'Duskmire');
  await tab(page, 'Publish').click();
  await publish('Publish as a zip');
  const sizes = await page.evaluate(() => window.studio.published);
  t.diagnostic(`the shipped world published: ${sizes.size} bytes, ${sizes.zipped} in the zip`);
  assert.deepEqual(page.problems, []);
  await page.close();

  // Opened from the disk in a browser with no network at all.
  const offline = await launch({ offline: true });
  const requests = [];
  offline.context.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) requests.push(request.url());
  });
  try {
    // A browser of its own holds nothing yet: the page is opened without the
    // tests' emptying of the storage at the first load, which a page from a
    // disk, reloaded on a busy machine, could take for a first load again.
    const game = await openGame(offline.context, pathToFileURL(published).href, { kept: true });
    assert.equal(await game.title(), 'First Steps');
    assert.equal(await game.textContent('h1'), 'First Steps');
    assert.equal(await game.textContent('#world-note'), 'A world by Ann Author.');
    assert.ok(await game.isHidden('#hint'));
    await game.addScriptTag({ path: axePath });
    const { violations } = await game.evaluate(() => window.axe.run());
    assert.deepEqual(
      violations.map((v) => `${v.id}: ${v.help}`),
      [],
      'axe-core on the published page',
    );

    // The first commands, then the page opened again: the game goes on.
    const lines = script.split('\n');
    const start = lines.slice(0, 3).join('\n') + '\n';
    await typeInput(game, new TextEncoder().encode(start));
    // The game waits with all of them read and kept in the browser.
    const turnsAre = (length) =>
      game.waitForFunction((bytes) => {
        const played = window.duskmire.game;
        return played?.state === 'waiting' && played.turns.length === bytes && played.kept === bytes;
      }, length);
    await turnsAre(start.length);
    await game.reload();
    await turnsAre(start.length);
    await typeInput(game, new TextEncoder().encode(lines.slice(3).join('\n')));
    await waitForGameOver(game);
    assert.match((await transcript(game)).out.toString('utf8'), /YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\nPress enter to exit\.\.\.$/);
    assert.equal(await game.textContent('#ending'), 'You escaped from Duskmire: you have won.');
    assert.deepEqual(requests, []);
    assert.deepEqual(game.problems, []);
  } finally {
    await offline.close();
  }
});

test('axe-core finds nothing in the studio, in either theme and in each pane', async () => {
  const page = await openStudio();
  await page.addScriptTag({ path: axePath });
  const violations = async () => {
    const { violations: found } = await page.evaluate(() => window.axe.run());
    return found.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  };
  for (const colorScheme of ['dark', 'light']) {
    await page.emulateMedia({ colorScheme });
    for (const pane of ['Map', 'Proof']) {
      await tab(page, pane).click();
      assert.deepEqual(await violations(), [], `${pane}, ${colorScheme}`);
    }
  }
  await button(page, 'Play').click();
  await page.waitForFunction(() => window.studio.game && window.studio.game.state === 'waiting');
  assert.deepEqual(await violations(), [], 'the game');
  await page.close();
});
