// Download transcript gives the game's running text as the terminal
// edition's plain stream writes it for the same keys; the transcripts of
// the last games stay in the browser's storage, to download later.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DEMO_DIR, downloadsOf, launch, openPage, plainStream, playInPage, scriptOfLines, sharedBrowser, serve, waitIdle }
  from './support.mjs';
import { KEPT } from '../../web/transcript-store.mjs';

const shared = sharedBrowser();

const START = ['DEMO', ' '];

async function until(condition, timeout = 5000) {
  for (const started = Date.now(); !(await condition());) {
    if (Date.now() - started > timeout) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The texts of the games kept in the browser's storage, newest first.
const storedTexts = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('quorvan-transcripts');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const all = request.result.transaction('games').objectStore('games').getAll();
    all.onsuccess = () => {
      request.result.close();
      resolve(all.result.map((game) => game.text).reverse());
    };
  };
}));
const MIDDLE = [...START, 'n', 'w', 'take hook', 'save', 'GAME', 'i', 'restore', 'GAME'];

test('the downloaded transcript is the plain stream\'s text of the same keys, commands included', async () => {
  const { browser } = shared.chromium;
  const downloads = await downloadsOf(browser);
  try {
    const page = await openPage(browser, shared.server.url);
    await playInPage(page, scriptOfLines(MIDDLE));
    await page.click('#download-transcript');
    const middle = (await downloads.next('.txt')).bytes.toString('utf8');
    // The page is at a prompt; the stream, at the end of its input, adds the bottom row.
    const stream = plainStream(MIDDLE, DEMO_DIR);
    assert.ok(stream.startsWith(middle), `the stream's text begins with the page's:\n${middle}`);
    assert.match(middle, />take hook\n[^]*Save fileGAME\n[^]*\n>$/);

    // To the end of the game, where both have the same last lines.
    const ended = [...MIDDLE, 'quit', 'quit'];
    await playInPage(page, scriptOfLines(ended.slice(MIDDLE.length)));
    assert.equal(await page.$eval('body', (body) => body.dataset.state), 'ended');
    await page.click('#download-transcript');
    const { name, bytes } = await downloads.next('.txt');
    assert.match(name, /^quorvan-DEMO-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
    assert.equal(bytes.toString('utf8'), plainStream(ended, DEMO_DIR));
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    downloads.remove();
  }
});

test(`the transcripts of the last ${KEPT} games stay in storage, newest first, each to download`, async () => {
  const server = await serve();
  const chromium = await launch();
  const downloads = await downloadsOf(chromium.browser);
  try {
    const page = await openPage(chromium.browser, server.url);
    // Each game a reload; a run that names no adventure is no game.
    for (let game = 1; game <= KEPT + 1; ++game) {
      await playInPage(page, scriptOfLines([...START, `call ${game}`]));
      // Written at the prompt that follows; the test waits for the write before the page goes.
      await until(async () => (await storedTexts(page))[0]?.includes(`>call ${game}\n`));
      await page.reload();
      await waitIdle(page);
    }
    await playInPage(page, scriptOfLines(['DEMO', ' ', 'call 7']));
    const listed = await page.$$eval('#transcript-list button', (buttons) => buttons.map((button) => button.textContent));
    assert.equal(listed.length, KEPT);
    assert.match(listed[0], /^DEMO, .* \(this game\)$/);
    assert.ok(listed.slice(1).every((label) => /^DEMO, /.test(label) && !label.includes('this game')), listed.join('\n'));
    // The oldest kept is the third game: the first two are gone.
    const buttons = await page.$$('#transcript-list button');
    await buttons[KEPT - 1].click();
    const oldest = (await downloads.next('.txt')).bytes.toString('utf8');
    assert.equal(oldest, plainStream([...START, 'call 3'], DEMO_DIR).replace(/\nLocation:.*\n$/, ''));
    await buttons[0].click();
    assert.match((await downloads.next('.txt')).bytes.toString('utf8'), /\n>call 7\n[^]*>$/);
  } finally {
    downloads.remove();
    await chromium.close();
    await server.close();
  }
});
