// Adventures other than the demo, opened from files chosen or dropped: the
// name prompt opens them as in the terminal, and a damaged or half-chosen
// pair reaches the same error trap and messages as there.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { DEMO_DIR, HERE, buildAdventure, chooseFiles, openPage, playInPage, playNatively, reloadAnew, sharedBrowser,
  waitIdle }
  from './support.mjs';

const shared = sharedBrowser();
let tiny;
before(() => {
  tiny = buildAdventure(path.join(HERE, 'fixtures/tiny.qdb'), 'TINY');
});
after(() => {
  fs.rmSync(tiny, { recursive: true, force: true });
});

function folderWith(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-files-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
  return folder;
}

async function opened(page, status) {
  await page.waitForFunction((text) => document.getElementById('status').textContent.startsWith(text), {}, status);
  await waitIdle(page);
}

// Plays script in the page and natively in folder; both screens at every check.
async function sameAsTerminal(page, script, folder) {
  const shown = await playInPage(page, script);
  const expected = playNatively(script, folder);
  shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `at check ${i + 1}`));
  return shown.map((screen) => screen.slice(0, 25).map((row) => row.trimEnd()).join('\n'));
}

const PLAY_TINY = 'type TINY\npress Enter\ncheck\ntype  \ncheck\ntype n\npress Enter\ncheck\n';

test('a second adventure, chosen as NAME.DAT and NAME.REF, plays as in the terminal and stays after a reload', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await chooseFiles(page, 'adventure-files', [path.join(tiny, 'TINY.DAT'), path.join(tiny, 'TINY.REF')]);
  await opened(page, 'Opened TINY: type TINY');
  const screens = await sameAsTerminal(page, PLAY_TINY, tiny);
  assert.match(screens[1], /^Tiny Hall\nA hall no bigger than a cupboard\. ♥ A stair leads north\./);
  assert.match(screens[2], /Tiny Tower/);
  await reloadAnew(page);
  await sameAsTerminal(page, PLAY_TINY, tiny);
  await page.close();
});

test('files dropped onto the page open like chosen ones, whatever the case of the extension', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const lower = folderWith({ 'keep.dat': fs.readFileSync(path.join(tiny, 'TINY.DAT')),
    'keep.ref': fs.readFileSync(path.join(tiny, 'TINY.REF')) });
  // A drop carries its files in a DataTransfer, as a file manager's would.
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of files) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, ['keep.dat', 'keep.ref'].map((name) => [name, fs.readFileSync(path.join(lower, name)).toString('base64')]));
  await opened(page, 'Opened keep: type keep');
  const native = folderWith({ 'keep.DAT': fs.readFileSync(path.join(tiny, 'TINY.DAT')),
    'keep.REF': fs.readFileSync(path.join(tiny, 'TINY.REF')) });
  const screens = await sameAsTerminal(page, PLAY_TINY.replace('type TINY', 'type keep'), native);
  assert.match(screens[1], /^Tiny Hall/);
  for (const folder of [lower, native]) fs.rmSync(folder, { recursive: true, force: true });
  await page.close();
});

test('a damaged or half-chosen pair reaches the terminal edition\'s error trap and messages', async (t) => {
  const data = fs.readFileSync(path.join(DEMO_DIR, 'DEMO.DAT'));
  const text = fs.readFileSync(path.join(DEMO_DIR, 'DEMO.REF'));
  const cases = [
    ['a data file cut short', { 'CUT.DAT': data.subarray(0, 3000), 'CUT.REF': text }, 'CUT',
      /<\*\*\* ERROR 62 has occured in line \d+ \*\*\*>/],
    ['the data file alone', { 'HALF.DAT': data }, 'HALF', /ERROR - Object number mismatch/],
    ['the text file alone', { 'ONLY.REF': text }, 'ONLY', /<\*\*\* ERROR 53 has occured in line \d+ \*\*\*>/],
  ];
  for (const [name, files, base, shown] of cases) {
    await t.test(name, async () => {
      const page = await openPage(shared.chromium.browser, shared.server.url);
      const folder = folderWith(files);
      await chooseFiles(page, 'adventure-files', Object.keys(files).map((file) => path.join(folder, file)));
      await opened(page, `Opened ${base}`);
      const script = `type ${base}\npress Enter\ncheck\npress Enter\ncheck\npress Escape\ncheck\n`;
      const native = folderWith(files);
      const screens = await sameAsTerminal(page, script, native);
      assert.match(screens.join('\n'), shown);
      for (const dir of [folder, native]) fs.rmSync(dir, { recursive: true, force: true });
      await page.close();
    });
  }
});
