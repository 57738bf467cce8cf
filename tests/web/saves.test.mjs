// Saves live in the browser's storage: they survive a reload, a refused
// write leaves the earlier save as it was, and they move out and back in.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chooseFiles, downloadsOf, launch, openPage, playInPage, putStored, rows, scriptOfLines, serve, storedFile,
  storedRecord, storedZip, terminalConstants, waitIdle } from './support.mjs';
import { readZip } from '../../web/zip.mjs';

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

const START = ['DEMO', ' '];
const screenText = (shown) => shown.slice(0, 25).map((row) => row.trimEnd()).join('\n');
const statusLine = async (page) => (await rows(page))[24].trim();
const pageStatus = (page) => page.$eval('#status', (element) => element.textContent);

async function play(page, lines) {
  const shown = await playInPage(page, scriptOfLines(lines));
  return screenText(shown[shown.length - 1]);
}

test('a save survives reloading the page, and the game goes on where it was saved', async () => {
  const chromium = await launch();
  try {
    let page = await openPage(chromium.browser, server.url);
    await play(page, [...START, 'n', 'w', 'take hook', 'save', 'GAME']);
    const saved = await statusLine(page);
    assert.match(saved, /^Location:Boat Shed .* Moves: {3}4 /);
    await play(page, ['e', 'n']);
    await page.reload();
    await waitIdle(page);
    const text = await play(page, [...START, 'restore', 'GAME', 'i']);
    assert.match(text, />restore\nLoad fileGAME\nBoat Shed\n/);
    assert.match(text, /You are carrying:\n( {2}.*\n)* {2}a boathook\n/);
    assert.match(await statusLine(page), /^Location:Boat Shed .* Moves: {3}5 /);
  } finally {
    await chromium.close();
  }
});

test('a save whose storage write is refused fails through the error trap and leaves the earlier save', async () => {
  const chromium = await launch();
  try {
    let page = await openPage(chromium.browser, server.url);
    await play(page, [...START, 'n', 'save', 'GAME', 'w']);
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function refused() {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const failed = await play(page, ['save', 'GAME']);
    assert.match(failed, /<\*\*\* ERROR 75 has occured in line \d+ \*\*\*>\n\nPress ENTER to attempt recovery/);
    assert.match(await page.$eval('#status', (element) => element.textContent), /refused/);
    await page.reload();
    await waitIdle(page);
    await play(page, [...START, 'restore', 'GAME']);
    assert.match(await statusLine(page), /^Location:Keeper's Yard /);
  } finally {
    await chromium.close();
  }
});

test('Download saves and Upload save carry saves to a browser with empty storage', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-downloads-'));
  const first = await launch();
  try {
    const page = await openPage(first.browser, server.url);
    const session = await first.browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await play(page, [...START, 'n', 'e', 'save', 'TOWER', 'w', 'save', 'GAME.X']);
    await page.click('#download-saves');
    const archive = path.join(downloads, 'quorvan-saves.zip');
    for (let i = 0; i < 100 && !fs.existsSync(archive); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.ok(fs.existsSync(archive), 'the saves were downloaded');
  } finally {
    await first.close();
  }
  const second = await launch();
  try {
    const page = await openPage(second.browser, server.url);
    await chooseFiles(page, 'save-files', [path.join(downloads, 'quorvan-saves.zip')]);
    await page.waitForFunction(() => /Uploaded/.test(document.getElementById('status').textContent));
    assert.equal(await page.$eval('#status', (e) => e.textContent),
      'Uploaded TOWER.SAV, GAME.X: type the name at the "Load file" prompt.');
    await play(page, [...START, 'restore', 'TOWER']);
    assert.match(await statusLine(page), /^Location:Foot of the Tower /);
    await play(page, ['restore', 'GAME.X']);
    assert.match(await statusLine(page), /^Location:Keeper's Yard /);
    // An upload persists like a save.
    await page.reload();
    await waitIdle(page);
    await play(page, [...START, 'restore', 'TOWER']);
    assert.match(await statusLine(page), /^Location:Foot of the Tower /);
  } finally {
    await second.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

test('stored records the game\'s folder cannot hold are set aside, kept as they are, and the page starts', async () => {
  const chromium = await launch();
  try {
    const page = await openPage(chromium.browser, server.url);
    await play(page, [...START, 'n', 'save', 'GAME']);
    const save = await storedFile(page, 'GAME.SAV');
    const odd = ['saves/G.SAV', '', '.', '..'];
    await putStored(page, odd.map((key) => [key, save]));
    await page.reload();
    await waitIdle(page);
    const status = await pageStatus(page);
    assert.match(status, /^Set aside 4 stored files the game cannot use: /);
    for (const name of odd) assert.ok(status.includes(`"${name}"`), `${name} named in: ${status}`);
    await play(page, [...START, 'w', 'restore', 'GAME']);
    assert.match(await statusLine(page), /^Location:Keeper's Yard /);
    // Saving writes the folder back to the store: the records set aside stay as they were.
    await play(page, ['save', 'GAME']);
    for (const name of odd) assert.deepEqual(await storedFile(page, name), save, name);
    assert.deepEqual(page.errors, []);
  } finally {
    await chromium.close();
  }
});

test('an upload judges each save alone: unusable ones are named, the others taken, the largest a restore reads among them', async () => {
  const { saveSizeLimit } = terminalConstants();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-uploads-'));
  const chromium = await launch();
  try {
    const page = await openPage(chromium.browser, server.url);
    await play(page, [...START, 'n', 'save', 'GAME']);
    const save = await storedFile(page, 'GAME.SAV');
    // A restore reads blanks after the last item: the largest save it takes.
    const largest = Buffer.concat([save, Buffer.alloc(saveSizeLimit - save.length, 0x20)]);
    const tooLarge = Buffer.concat([largest, Buffer.from(' ')]);
    fs.writeFileSync(path.join(folder, 'saves.zip'), storedZip([['A.SAV', save], ['', save], ['B.SAV', save],
      ['BIG.SAV', tooLarge], ['LARGEST.SAV', largest], ['in/C.SAV', save]]));
    fs.writeFileSync(path.join(folder, 'HUGE.SAV'), tooLarge);
    await chooseFiles(page, 'save-files', [path.join(folder, 'saves.zip'), path.join(folder, 'HUGE.SAV')]);
    await page.waitForFunction(() => /Uploaded/.test(document.getElementById('status').textContent), { timeout: 5000 });
    const status = await pageStatus(page);
    assert.match(status, /^Uploaded A\.SAV, B\.SAV, LARGEST\.SAV: type the name at the "Load file" prompt\. Not taken: /);
    const refused = status.slice(status.indexOf('Not taken: '));
    for (const name of ['""', 'BIG.SAV', '"in/C.SAV"', 'HUGE.SAV']) assert.ok(refused.includes(name), `${name} in: ${status}`);
    assert.match(refused, /"BIG\.SAV" \(larger than a save can be\)/);

    await play(page, ['w', 'restore', 'B']);
    assert.match(await statusLine(page), /^Location:Keeper's Yard /);
    await play(page, ['w', 'restore', 'LARGEST']);
    assert.match(await statusLine(page), /^Location:Keeper's Yard /);
    for (const name of ['BIG.SAV', 'HUGE.SAV']) assert.equal(await storedFile(page, name), null, name);
    assert.deepEqual(await storedFile(page, 'LARGEST.SAV'), largest);
  } finally {
    await chromium.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('each save in the zip carries its own time, kept through storage, and an upload keeps it', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-dated-'));
  const earlier = new Date(2025, 2, 4, 5, 6, 8).getTime();  // even seconds: zip keeps two-second steps
  const first = await launch();
  try {
    const page = await openPage(first.browser, server.url);
    const downloads = await downloadsOf(first.browser);
    await play(page, [...START, 'n', 'save', 'GAME']);
    const saved = await storedRecord(page, 'GAME.SAV');
    assert.ok(Math.abs(saved.modified - Date.now()) < 60000, 'a save has the time it was written');
    await putStored(page, [['OLD.SAV', saved.bytes, earlier]]);
    await page.reload();
    await waitIdle(page);
    await page.click('#download-saves');
    const archive = (await downloads.next('.zip')).bytes;
    downloads.remove();
    const times = Object.fromEntries(readZip(new Uint8Array(archive)).map((entry) => [entry.name, entry.modified]));
    assert.deepEqual(times, { 'GAME.SAV': saved.modified - (saved.modified % 2000), 'OLD.SAV': earlier });
    fs.writeFileSync(path.join(folder, 'saves.zip'), archive);
  } finally {
    await first.close();
  }
  const second = await launch();
  try {
    const page = await openPage(second.browser, server.url);
    await chooseFiles(page, 'save-files', [path.join(folder, 'saves.zip')]);
    await page.waitForFunction(() => /Uploaded/.test(document.getElementById('status').textContent));
    assert.equal((await storedRecord(page, 'OLD.SAV')).modified, earlier);
  } finally {
    await second.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
