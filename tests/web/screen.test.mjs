// What fits decides the screen's width, as in the terminal: 80 columns where
// they are readable, 40 on a phone; a tap on the screen opens the keyboard.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DEMO_DIR, DESKTOP, PHONE, openPage, playInPage, playNatively, rows, scriptOfLines, sharedBrowser, waitIdle } from './support.mjs';

const shared = sharedBrowser();

const script = 'check\n' + scriptOfLines(['DEMO', ' ', 'n', 'w', 'take hook', 'i']);

test('the window\'s width chooses 80 or 40 columns, with the terminal edition\'s rows', async (t) => {
  const widths = [[DESKTOP, 80], [{ width: 700, height: 800 }, 80], [{ width: 560, height: 800 }, 40], [PHONE, 40]];
  for (const [viewport, columns] of widths) {
    await t.test(`${viewport.width} pixels wide: ${columns} columns`, async () => {
      const page = await openPage(shared.chromium.browser, shared.server.url, viewport);
      const shown = await playInPage(page, script);
      const expected = playNatively(script, DEMO_DIR, columns);
      shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `at check ${i + 1}`));
      assert.equal(shown[0][0].length, columns);
      // Every column is on the page, none cut off or wrapped.
      const fits = await page.$eval('#terminal', (element) => {
        const box = element.getBoundingClientRect();
        const rowsFit = [...element.querySelectorAll('.row')].every((row) => row.scrollWidth <= row.clientWidth);
        return box.right <= document.documentElement.clientWidth && rowsFit;
      });
      assert.ok(fits, 'the screen fits the window');
      const fontSize = await page.$eval('#terminal', (element) => parseFloat(getComputedStyle(element).fontSize));
      assert.ok(fontSize >= 12, `readable font (${fontSize}px)`);
      await page.close();
    });
  }
});

test('on a phone a tap on the screen gives the game the focus, and on-screen keyboards type into it', async (t) => {
  // On-screen keyboards send text as input events, not key events; some
  // compose a word at a time and send it growing until the word is done.
  const styles = {
    'text as it is typed': (element) => {
      element.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'DE' }));
      element.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'MO' }));
    },
    'a word composed': (element) => {
      element.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
      for (const word of ['D', 'DE', 'DEM', 'DEMO']) {
        element.value = word;
        element.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: word, isComposing: true }));
      }
      element.dispatchEvent(new CompositionEvent('compositionend', { data: 'DEMO' }));
    },
  };
  for (const [name, type] of Object.entries(styles)) {
    await t.test(name, async () => {
      const page = await openPage(shared.chromium.browser, shared.server.url, PHONE);
      await page.evaluate(() => document.activeElement.blur());
      await page.tap('#screen');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
      await page.$eval('#keyboard', type);
      await page.$eval('#keyboard', (element) => element.dispatchEvent(new InputEvent('input', { inputType: 'insertLineBreak' })));
      await waitIdle(page);
      const shown = await page.$$eval('#screen .row', (rows) => rows.map((row) => row.textContent.trim()));
      assert.equal(shown[0], 'One moment please...', shown.join('\n'));
      await page.close();
    });
  }
});

test('symbols of the PC character set typed at a prompt show as themselves', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  // An accent, a block, a box line, Greek: bytes 130, 176, 196, 225.
  const symbols = 'é░─ß';
  await page.keyboard.type(symbols);
  await waitIdle(page);
  assert.ok((await rows(page)).some((row) => row.startsWith(`Adventure name ${symbols}`)));
  await page.close();
});
