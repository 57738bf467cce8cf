// Restart asks first, then starts the adventure being played anew, as a
// new run of the terminal edition with its name typed at the name prompt;
// an adventure chosen from the list during a game does the same for it.
// Refused, nothing changes; the saves stay either way.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { DEMO_DIR, HERE, buildAdventure, chooseFiles, openPage, pick, playInPage, playNatively, screenOf, scriptOfLines,
  sharedBrowser, waitIdle } from './support.mjs';

const shared = sharedBrowser();
let tiny;
before(() => {
  tiny = buildAdventure(path.join(HERE, 'fixtures/tiny.qdb'), 'TINY');
});
after(() => {
  fs.rmSync(tiny, { recursive: true, force: true });
});

const question = (page) => page.$eval('#confirm', (dialog) => (dialog.open ? dialog.querySelector('p').textContent : null));

// Answers the question; once it is gone the focus is the game's again.
async function answer(page, yes) {
  await page.click(yes ? '#confirm-yes' : '#confirm button[value="no"]');
  await page.waitForFunction(() => !document.getElementById('confirm').open && document.activeElement.id === 'keyboard');
  await waitIdle(page);
}

const sameScreens = (shown, expected) => {
  assert.equal(shown.length, expected.length);
  shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `at check ${i + 1}`));
};

test('Restart asks first; refused, the game goes on; agreed, the adventure starts anew and the saves stay', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const played = scriptOfLines(['DEMO', ' ', 'n', 'w', 'take hook', 'save', 'GAME']);
  const before = await playInPage(page, played);

  await page.click('#restart');
  assert.match(await question(page), /^Start DEMO anew\? /);
  await answer(page, false);
  assert.deepEqual(await screenOf(page), before.at(-1));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  const goneOn = await playInPage(page, scriptOfLines(['e']));
  sameScreens([...before, ...goneOn], playNatively(played + scriptOfLines(['e']), DEMO_DIR));

  await page.click('#restart');
  await answer(page, true);
  // A new run with DEMO typed at its name prompt: the introduction, then play from the start.
  const anew = await playInPage(page, 'check\n' + scriptOfLines([' ']));
  sameScreens(anew, playNatively(scriptOfLines(['DEMO', ' ']), DEMO_DIR));
  const restored = await playInPage(page, scriptOfLines(['restore', 'GAME']));
  assert.match(restored.at(-1)[24], /^Location:Boat Shed /);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an adventure chosen from the list during a game asks, then starts anew with it', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await chooseFiles(page, 'adventure-files', [path.join(tiny, 'TINY.DAT'), path.join(tiny, 'TINY.REF')]);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened TINY'));
  await waitIdle(page);
  const during = await playInPage(page, scriptOfLines(['DEMO', ' ', 'n']));
  await pick(page, 'TINY');
  assert.match(await question(page), /^Leave this game to play TINY\? /);
  await answer(page, false);
  assert.deepEqual(await screenOf(page), during.at(-1));
  await pick(page, 'TINY');
  await answer(page, true);
  sameScreens(await playInPage(page, 'check\ntype  \ncheck\n'), playNatively('type TINY\npress Enter\ncheck\ntype  \ncheck\n', tiny));
  assert.deepEqual(page.errors, []);
  await page.close();
});
