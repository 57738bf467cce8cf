// Undo in the page: the button takes back the last command that passed a
// turn, exactly (three undos give the rows and the saves of the three
// prompts before, and the game goes on as the terminal edition's without
// those commands); it is disabled where there is nothing to take back, it is
// reached from the keyboard through the toolbar, and no game key is taken.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { DEMO_DIR, HERE, NATIVE, autosaveRecord, openPage, playInPage, playNatively, screenOf, scriptOfLines,
  sharedBrowser, storedFile, terminalConstants, waitAutosaved, waitIdle } from './support.mjs';
import { UNDO_REQUEST } from '../../web/undo.mjs';

const shared = sharedBrowser();

const START = ['DEMO', ' '];
const walkthrough = fs.readFileSync(path.join(HERE, '../../examples/demo-walkthrough.txt'), 'utf8')
  .replace(/\n$/, '').split('\n').slice(START.length);

const undoDisabled = (page) => page.$eval('#undo', (button) => button.disabled);

async function undo(page) {
  await page.click('#undo');
  await waitIdle(page);
}

// The game at the prompt the page waits at, as its autosave holds it (the save file's text).
async function gameNow(page) {
  await waitAutosaved(page);
  return (await autosaveRecord(page)).game;
}

// The save file the terminal edition writes for lines typed, each ended by Enter.
function nativeSave(lines, name) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-save-'));
  try {
    for (const file of ['DEMO.DAT', 'DEMO.REF']) fs.copyFileSync(path.join(DEMO_DIR, file), path.join(work, file));
    execFileSync(NATIVE, [], { cwd: work, input: lines.map((line) => line + '\n').join('') });
    return fs.readFileSync(path.join(work, name));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

test('three undos give the rows and the saves of the three prompts before, and the game goes on without them', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const k = walkthrough.indexOf('take can');  // then "fill lamp" and "go east": the load, the oil, another room
  const before = walkthrough.slice(0, k);
  const prompts = [(await playInPage(page, scriptOfLines([...START, ...before]))).at(-1)];
  const games = [await gameNow(page)];
  for (const line of walkthrough.slice(k, k + 3)) {
    prompts.push((await playInPage(page, scriptOfLines([line])))[0]);
    games.push(await gameNow(page));
  }
  for (let i = 2; i >= 0; --i) {
    await undo(page);
    assert.deepEqual(await screenOf(page), prompts[i], `undo to the prompt before "${walkthrough[k + i]}"`);
    assert.deepEqual(await gameNow(page), games[i]);
  }

  const rest = ['save', 'GAME', ...walkthrough.slice(k)];
  const shown = await playInPage(page, scriptOfLines(rest));
  assert.deepEqual(await storedFile(page, 'GAME.SAV'), nativeSave([...START, ...before, 'save', 'GAME'], 'GAME.SAV'));
  const expected = playNatively(scriptOfLines([...START, ...before, ...rest]), DEMO_DIR);
  assert.deepEqual(shown.at(-1), expected.at(-1));
  assert.match(shown.at(-1).slice(0, 25).join('\n'), /Your final score is 100\./);
  assert.equal(await undoDisabled(page), true, 'nothing to undo once the game has ended');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Undo is disabled where nothing can be taken back; it is reached through the toolbar; F8 stays the game\'s', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  assert.equal(await undoDisabled(page), true, 'at the name prompt');
  await playInPage(page, scriptOfLines(START));
  assert.equal(await undoDisabled(page), true, 'at the first prompt');
  const [afterNorth] = await playInPage(page, scriptOfLines(['n']));
  assert.equal(await undoDisabled(page), false, 'after a turn');
  await playInPage(page, 'type save\npress Enter\ncheck\n');
  assert.equal(await undoDisabled(page), true, 'at "Save file"');
  await playInPage(page, scriptOfLines(['GAME', 'w']));
  assert.equal(await undoDisabled(page), false);

  // F8, which the game ignores, is no undo in the page.
  const [ignored] = await playInPage(page, 'press F8\ncheck\n');
  const typed = playNatively(scriptOfLines([...START, 'n', 'save', 'GAME', 'w']) + 'press F8\ncheck\n', DEMO_DIR);
  assert.deepEqual(ignored, typed.at(-1));

  const restored = (await playInPage(page, scriptOfLines(['restore', 'GAME']))).at(-1);
  assert.equal(await undoDisabled(page), true, 'right after a restore');
  await playInPage(page, scriptOfLines(['e']));
  // From the game's input, Shift+Tab goes back through the buttons to Undo; Enter there takes "e" back.
  let steps = 0;
  for (; steps < 20 && await page.evaluate(() => document.activeElement.id) !== 'undo'; ++steps) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'undo');
  await page.keyboard.press('Enter');
  await waitIdle(page);
  assert.deepEqual(await screenOf(page), restored);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard', 'the game has the focus again');
  assert.match(await page.$eval('#status', (element) => element.textContent), /^Took back the last command\./);
  assert.notDeepEqual(afterNorth, restored);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the undo request is the terminal edition\'s, and no key of the page gives it', () => {
  const { keys, undoRequest } = terminalConstants();
  assert.equal(UNDO_REQUEST, undoRequest);
  assert.ok(![...keys.values()].includes(undoRequest));
});
