// The demo played to game over by key events in the page, row for row as the
// terminal edition shows it; then the last screen stays and Play again starts
// over.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { DEMO_DIR, HERE, openPage, playInPage, playNatively, rows, scriptOfLines, sharedBrowser, waitIdle }
  from './support.mjs';

const shared = sharedBrowser();

const walkthrough = fs.readFileSync(path.join(HERE, '../../examples/demo-walkthrough.txt'), 'utf8')
  .replace(/\n$/, '').split('\n');

test('the demo walkthrough gives the terminal edition\'s rows after every line, to game over', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const script = 'check\n' + scriptOfLines(walkthrough);
  const expected = playNatively(script, DEMO_DIR);
  const shown = await playInPage(page, script);
  assert.equal(shown.length, walkthrough.length + 1);
  assert.equal(expected.length, shown.length);
  shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `after line ${i}: ${walkthrough[i - 1] ?? '(start)'}`));
  const last = shown[shown.length - 1].slice(0, 25).join('\n');
  assert.match(last, /The game is over\. {2}Your final score is 100\./);

  // The end: the last screen stays, with a button to play again.
  assert.equal(await page.$eval('body', (body) => body.dataset.state), 'ended');
  assert.equal(await page.$eval('#play-again', (button) => button.hidden), false);
  await page.keyboard.type('look\n');
  assert.deepEqual(await rows(page), shown[shown.length - 1].slice(0, 25));
  // The keys are the browser's again: Tab reaches Play again, and so does Shift+Tab.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
  await page.focus('#keyboard');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
  await page.keyboard.press('Enter');
  await waitIdle(page);
  const again = await rows(page);
  assert.equal(again[0].trim(), 'QUORVAN DATABASE INTERPRETER 2.1');
  assert.match(again[14], /^Adventure name {66}$/);
  assert.equal(await page.$eval('#play-again', (button) => button.hidden), true);
  assert.deepEqual(page.errors, []);
});

test('the live region receives the running text line by line, as the plain stream writes it', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await playInPage(page, scriptOfLines(walkthrough.slice(0, 4)));
  const log = await page.$$eval('#transcript > div', (lines) => lines.map((line) => line.textContent));
  const stream = fs.readFileSync(path.join(HERE, '../../examples/demo-walkthrough.transcript'), 'utf8').split('\n');
  // The stream's lines up to its third prompt, the page's open prompt line included.
  const prompts = stream.flatMap((line, i) => (line.startsWith('>') ? [i] : []));
  const upTo = prompts[2];
  assert.deepEqual(log.slice(0, upTo + 1), stream.slice(0, upTo + 1));
  assert.equal(log[log.length - 1], '>');
  assert.equal(await page.$eval('#transcript', (element) => element.getAttribute('role')), 'log');
  assert.equal(await page.$eval('#screen', (element) => element.getAttribute('aria-hidden')), 'true');
});
