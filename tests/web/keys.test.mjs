// The keys of the line editor and of the single-key waits, pressed as key
// events in the page, against the terminal edition's memory terminal: the
// rows, the cursor (the editing position) and the bells after every key.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DEMO_DIR, openPage, playInPage, playNatively, rows, sharedBrowser, terminalConstants, waitIdle }
  from './support.mjs';

const shared = sharedBrowser();

const START = 'type DEMO\npress Enter\ntype  \ncheck\n';
const steps = (...lines) => lines.map((line) => `${line}\ncheck\n`).join('');

async function sameAsTerminal(script) {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const shown = await playInPage(page, script);
  const expected = playNatively(script, DEMO_DIR);
  assert.equal(shown.length, expected.length);
  shown.forEach((screen, i) => assert.deepEqual(screen, expected[i], `at check ${i + 1}`));
  assert.deepEqual(page.errors, []);
  return { page, shown };
}

test('editing keys give the same line, position and bells as in the terminal', async (t) => {
  const cases = {
    'moving and overwriting': steps('type take lamp', 'press Home', 'type m', 'press End', 'press ArrowLeft',
      'press ArrowLeft', 'type X', 'press ArrowRight', 'press ArrowRight', 'press ArrowRight'),
    'words: Ctrl+Left, Ctrl+Right, Ctrl+End': steps('type read the old log', 'press Control+ArrowLeft',
      'press Control+ArrowLeft', 'press Control+End', 'press Control+ArrowLeft', 'press Control+ArrowRight',
      'type book'),
    'insert mode, Del, Backspace': steps('type tke', 'press Home', 'press ArrowRight', 'press Insert', 'type a',
      'press End', 'press Backspace', 'press Home', 'press Delete', 'press Backspace', 'press Insert', 'type zz'),
    'Tab, Esc, refused and ignored keys': steps('type ab', 'press Tab', 'type c', 'press ArrowUp', 'press F1',
      'press F12', 'press Alt+KeyQ', 'press Escape', 'type n', 'press Enter'),
  };
  for (const [name, keys] of Object.entries(cases)) {
    await t.test(name, async () => {
      const { page } = await sameAsTerminal(START + keys);
      await page.close();
    });
  }
});

test('Break ends the run with the fatal report\'s prompt, by Ctrl+C and by Ctrl+Break', async (t) => {
  for (const key of ['Control+KeyC', 'Control+Cancel']) {
    await t.test(key, async () => {
      const { page, shown } = await sameAsTerminal(START + steps('type look', `press ${key}`, 'type x'));
      const text = shown[shown.length - 1].join('\n');
      assert.match(text, />look\*Break\*/);
      assert.match(text, /Hit any key to return to system/);
      assert.equal(await page.$eval('body', (body) => body.dataset.state), 'ended');
      await page.close();
    });
  }
});

test('Ctrl+C copies selected text instead of breaking', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.querySelector('#screen .row'));
    window.getSelection().removeAllRanges();
    window.getSelection().addRange(range);
  });
  const before = await rows(page);
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitIdle(page);
  assert.deepEqual(await rows(page), before);
  assert.equal(await page.$eval('body', (body) => body.dataset.state), 'waiting');
  await page.close();
});

test('the game\'s keys are kept from the browser while the game has the focus', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  await page.evaluate(() => {
    window.prevented = [];
    document.addEventListener('keydown', (event) => window.prevented.push(`${event.key}:${event.defaultPrevented}`));
  });
  for (const key of ['F1', 'F3', 'F5', 'F11', 'Tab', 'Backspace', 'Home', 'a']) await page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Control');
  const prevented = await page.evaluate(() => window.prevented.filter((entry) => !entry.startsWith('Control')));
  assert.deepEqual(prevented, ['F1', 'F3', 'F5', 'F11', 'Tab', 'Backspace', 'Home', 'a', 'ArrowLeft'].map((key) => `${key}:true`));
  await page.close();
});

test('Shift+Tab leaves the game for the toolbar, and Tab from there comes back', async () => {
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const before = await rows(page);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await waitIdle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'sound');
  assert.deepEqual(await rows(page), before);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  await page.close();
});

test('every key the terminal edition names has the same PC code in the page', async () => {
  const { keys } = terminalConstants();
  // Ctrl+V pastes in the browser; the pasted text reaches the game as keys.
  const expected = Object.fromEntries([...keys].map(([name, key]) => [name, name === 'Control+KeyV' ? null : key]));
  const page = await openPage(shared.chromium.browser, shared.server.url);
  const given = await page.evaluate(async (names) => {
    const { CodePage, keyOf } = await import('./keys.mjs');
    // The event a keyboard gives for a name: Control+ArrowLeft, Alt+KeyQ, Alt+Digit1, F5.
    const eventOf = (name) => {
      const parts = name.split('+');
      const code = parts.pop();
      const key = code.startsWith('Key') ? code.slice(3).toLowerCase() : code.startsWith('Digit') ? code.slice(5) : code;
      return new KeyboardEvent('keydown', { key, code, ctrlKey: parts.includes('Control'), altKey: parts.includes('Alt') });
    };
    return Object.fromEntries(names.map((name) => [name, keyOf(eventOf(name), new CodePage())]));
  }, Object.keys(expected));
  assert.deepEqual(given, expected);
  await page.close();
});
