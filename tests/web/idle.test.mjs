// The page at rest: a while after the last key the cursor stops blinking
// and the input is read-only (its caret drawn no more), the focus staying
// the game's; the next key wakes both and is the game's. (What rest saves
// is measured by make bench-web.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DEMO_DIR, openPage, playInPage, playNatively, scriptOfLines, sharedBrowser } from './support.mjs';
import { waitResting } from '../../web/test-interface.mjs';

const shared = sharedBrowser();

const state = (page) => page.evaluate(() => ({
  resting: window.quorvan.resting(),
  blink: getComputedStyle(document.getElementById('cursor')).animationName,
  readOnly: document.getElementById('keyboard').readOnly,
  focus: document.activeElement.id,
}));

test('at rest the cursor stands still and the focus stays; the next key wakes it and reaches the game', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const first = scriptOfLines(['DEMO', ' ']);
  const shown = await playInPage(page, first);
  assert.deepEqual(await state(page), { resting: false, blink: 'blink', readOnly: false, focus: 'keyboard' });
  await waitResting(page);
  assert.deepEqual(await state(page), { resting: true, blink: 'none', readOnly: true, focus: 'keyboard' });
  const woken = await playInPage(page, scriptOfLines(['n']));
  assert.deepEqual(await state(page), { resting: false, blink: 'blink', readOnly: false, focus: 'keyboard' });
  assert.deepEqual([...shown, ...woken], playNatively(first + scriptOfLines(['n']), DEMO_DIR));
  await page.close();
});
