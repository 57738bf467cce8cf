// The autosave: reopening the page (a reload, a closed tab) resumes at the
// command prompt it was left at, with that screen, and the game goes on to
// the same end as without the break; a game that has ended leaves none. An
// autosave that cannot be used says so in the status line, is set aside,
// and the page starts anew.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { DEMO_DIR, HERE, autosaveRecord, buildAdventure, changeAutosave, chooseFiles, openPage, playInPage,
  playNatively, rows, screenOf, scriptOfLines, sharedBrowser, waitAutosaved, waitIdle } from './support.mjs';

const shared = sharedBrowser();
let tiny;
before(() => {
  tiny = buildAdventure(path.join(HERE, 'fixtures/tiny.qdb'), 'TINY');
});
after(() => {
  fs.rmSync(tiny, { recursive: true, force: true });
});

const START = ['DEMO', ' '];
const walkthrough = fs.readFileSync(path.join(HERE, '../../examples/demo-walkthrough.txt'), 'utf8')
  .replace(/\n$/, '').split('\n').slice(START.length);
const pageStatus = (page) => page.$eval('#status', (element) => element.textContent);
const atTitle = async (page) => (await rows(page))[14].startsWith('Adventure name');

async function reopen(page) {
  await waitAutosaved(page);
  await page.reload();
  await waitIdle(page);
}

test('a reload and a closed tab resume at the prompt with its screen, and the game goes on to the same end', async () => {
  const { browser } = shared.chromium;
  let page = await openPage(browser, shared.server.url);
  const half = Math.floor(walkthrough.length / 2);
  const first = await playInPage(page, scriptOfLines([...START, ...walkthrough.slice(0, half)]));
  await reopen(page);
  assert.deepEqual(await screenOf(page), first.at(-1));
  assert.equal(await pageStatus(page), 'The game goes on where you left it.');

  // Half typed, then the tab closed: the next page resumes at the prompt, the line dropped.
  const second = await playInPage(page, scriptOfLines(walkthrough.slice(half, half + 3)) + 'type look at\n');
  await waitAutosaved(page);
  await page.close();
  page = await browser.newPage();
  await page.goto(shared.server.url);
  await waitIdle(page);
  assert.deepEqual(await screenOf(page), second.at(-1));

  const rest = await playInPage(page, scriptOfLines(walkthrough.slice(half + 3)));
  const whole = playNatively(scriptOfLines([...START, ...walkthrough]), DEMO_DIR);
  assert.deepEqual(rest.at(-1), whole.at(-1));
  assert.match(rest.at(-1).slice(0, 25).join('\n'), /Your final score is 100\./);
  // The game has ended: the next visit starts at the title.
  await reopen(page);
  assert.equal(await atTitle(page), true);
  assert.equal(await autosaveRecord(page), null);
  await page.close();
});

test('an autosave that cannot be used is said so and set aside, and the page starts anew', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await chooseFiles(page, 'adventure-files', [path.join(tiny, 'TINY.DAT'), path.join(tiny, 'TINY.REF')]);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened TINY'));
  await waitIdle(page);
  const damages = {
    'it is damaged': () => 'not a record',
    'its adventure DEMO has changed': (record) => ({ ...record, fingerprint: 'another' }),
    // The engine's own refusal, of a state that is not one.
    'error 5 (Illegal function call) in line 421': (record) => ({ ...record, rest: new Uint8Array([1, 2, 3]).buffer }),
  };
  for (const [problem, damage] of Object.entries(damages)) {
    await playInPage(page, scriptOfLines([...START, 'n']));
    await waitAutosaved(page);
    const kept = await autosaveRecord(page);
    await changeAutosave(page, damage);
    await page.reload();
    await waitIdle(page);
    assert.ok(await atTitle(page), problem);
    assert.equal(await pageStatus(page), `The game kept when this page was last open could not be resumed: ${problem}.` +
      ' It is set aside in this browser\'s storage, and the game starts anew.');
    assert.equal((await autosaveRecord(page, 'set-aside')).problem, problem);
    if (problem !== 'it is damaged') assert.deepEqual((await autosaveRecord(page, 'set-aside')).game, kept.game);
  }

  // Its adventure gone from storage.
  await playInPage(page, scriptOfLines(['TINY', ' ', 'n']));
  await waitAutosaved(page);
  assert.equal((await autosaveRecord(page)).adventure, 'TINY');
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('quorvan', 1);
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      for (const name of ['TINY.DAT', 'TINY.REF']) transaction.objectStore('files').delete(name);
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
  }));
  await page.reload();
  await waitIdle(page);
  assert.ok(await atTitle(page));
  assert.match(await pageStatus(page), /could not be resumed: its adventure TINY is no longer in this browser's storage\./);
  assert.equal(await autosaveRecord(page), null);
  assert.deepEqual(page.errors, []);
  await page.close();
});
