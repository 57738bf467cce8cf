// Names picked instead of typed: the saves offered at "Save file" and
// "Load file", the adventures listed under the screen. Choosing one types
// exactly its name (and Enter, for an adventure at the name prompt), so
// the rows are the terminal edition's for the same name typed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { DEMO_DIR, HERE, buildAdventure, chooseFiles, offered, openPage, playInPage, playNatively, sharedBrowser,
  storedFile, waitIdle } from './support.mjs';

const shared = sharedBrowser();
let tiny;
before(() => {
  tiny = buildAdventure(path.join(HERE, 'fixtures/tiny.qdb'), 'TINY');
});
after(() => {
  fs.rmSync(tiny, { recursive: true, force: true });
});

const line = (text) => `type ${text}\npress Enter\ncheck\n`;

// Plays steps ([script, look]) in the page, calling each look after its
// script; then the whole script natively, each pick typed instead, for the
// same rows at every check.
async function sameAsTyped(page, steps, folder, typed = (name) => `type ${name}`) {
  let script = '';
  const shown = [];
  for (const [part, look] of steps) {
    shown.push(...await playInPage(page, part));
    script += part;
    if (look) await look();
  }
  const expected = playNatively(script.replace(/^pick (.*)$/gm, (_, name) => typed(name)), folder);
  assert.equal(shown.length, expected.length);
  shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `at check ${i + 1}`));
  return shown.map((screen) => screen.join('\n'));
}

test('at "Save file" and "Load file" the saves are offered, newest first, and a pick types its name', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const saves = async (names) => assert.deepEqual((await offered(page)).saves, names);
  const shown = await sameAsTyped(page, [
    [line('DEMO') + line(' ') + line('n') + line('w') + line('save') + line('GAME') + line('e'), () => saves(null)],
    [line('save'), () => saves(['GAME.SAV'])],
    // The name only: Enter is the player's.
    ['pick GAME.SAV\ncheck\npress Enter\ncheck\n'],
    [line('w') + line('save') + line('SHED') + line('restore'), () => saves(['SHED.SAV', 'GAME.SAV'])],
    ['pick GAME.SAV\npress Enter\ncheck\n', () => saves(null)],
  ], DEMO_DIR);
  assert.match(shown[8], /\nSave fileGAME\.SAV {2}/);
  // GAME.SAV was written again, in the yard, by the pick at "Save file".
  assert.match(shown.at(-1), /Load fileGAME\.SAV {2}[^]*\nLocation:Keeper's Yard /);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the adventures are listed, the demo first; at the name prompt a pick types the name and Enter; one can be removed',
  async () => {
    const page = await openPage(shared.chromium.browser, shared.server.url);
    await chooseFiles(page, 'adventure-files', [path.join(tiny, 'TINY.DAT'), path.join(tiny, 'TINY.REF')]);
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened TINY'));
    await waitIdle(page);
    assert.deepEqual((await offered(page)).adventures, ['DEMO', 'TINY']);
    await sameAsTyped(page, [['check\npick TINY\ncheck\ntype  \ncheck\n']], tiny, (name) => `type ${name}\npress Enter`);

    const remove = () => page.click('#adventure-list button[aria-label="Remove TINY"]');
    await remove();
    assert.match(await page.$eval('#confirm-question', (element) => element.textContent), /^Remove TINY from this browser\?/);
    await page.click('#confirm button[value="no"]');
    assert.deepEqual((await offered(page)).adventures, ['DEMO', 'TINY'], 'kept when the question is refused');
    await remove();
    await page.click('#confirm-yes');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Removed TINY.');
    assert.deepEqual((await offered(page)).adventures, ['DEMO']);
    assert.equal(await storedFile(page, 'TINY.DAT'), null);
    assert.equal(await storedFile(page, 'TINY.REF'), null);
    // The game under way still reads its text file.
    const [shown] = await playInPage(page, line('n'));
    assert.match(shown.join('\n'), /Tiny Tower/);
    await page.reload();
    await waitIdle(page);
    assert.deepEqual((await offered(page)).adventures, ['DEMO']);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
