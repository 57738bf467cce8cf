// The player's reading choices: text size and colours, kept across a
// reload; a phone held sideways with the toolbar and all 25 rows in view.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DEMO_DIR, openPage, playInPage, playNatively, scriptOfLines, sharedBrowser, waitIdle } from './support.mjs';

const shared = sharedBrowser();

const fontSize = (page) => page.$eval('#terminal', (element) => parseFloat(getComputedStyle(element).fontSize));
const colours = (page) => page.$eval('#terminal', (element) => {
  const style = getComputedStyle(element);
  return { theme: document.documentElement.dataset.theme, button: document.getElementById('theme').textContent,
    background: style.backgroundColor, text: style.color };
});
// The theme button goes round the themes.
async function chooseTheme(page, theme) {
  for (let i = 0; i < 3 && (await colours(page)).theme !== theme; ++i) await page.click('#theme');
}
// Every column on the page, none cut off or wrapped.
const columnsFit = (page) => page.$eval('#terminal', (element) => element.getBoundingClientRect().right <=
  document.documentElement.clientWidth && [...element.querySelectorAll('.row')].every((row) => row.scrollWidth <= row.clientWidth));

test('text size and colours are the player\'s, kept across a reload; the columns still fit', async () => {
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const page = await openPage(context, shared.server.url, { width: 1280, height: 700 });
    const fitting = await fontSize(page);
    const dark = await colours(page);
    await page.click('#text-smaller');
    assert.ok(await fontSize(page) < fitting, 'smaller');
    for (let i = 0; i < 12; ++i) if (!await page.$eval('#text-larger', (button) => button.disabled)) await page.click('#text-larger');
    const largest = await fontSize(page);
    assert.ok(largest > fitting, `larger: ${largest}px against ${fitting}px`);
    assert.ok(await columnsFit(page), 'the width holds the larger text to what fits');
    await chooseTheme(page, 'light');
    const light = await colours(page);
    assert.equal(light.theme, 'light');
    assert.equal(light.button, 'Colours: light');
    assert.notEqual(light.background, dark.background);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard', 'the game has the focus again');

    await page.reload();
    await waitIdle(page);
    assert.equal(await fontSize(page), largest);
    assert.deepEqual(await colours(page), light);
    await chooseTheme(page, 'contrast');
    await page.reload();
    await waitIdle(page);
    assert.equal((await colours(page)).theme, 'contrast');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a phone held sideways shows the toolbar and all 25 rows together, as the terminal edition\'s', async () => {
  const sideways = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
  const page = await openPage(shared.chromium.browser, shared.server.url, sideways);
  // Ends at "Save file", where the saves are offered beside the screen.
  const script = 'check\n' + scriptOfLines(['DEMO', ' ', 'n', 'save', 'GAME', 'w', 'take hook', 'e', 'i', 'save']);
  const shown = await playInPage(page, script);
  const columns = shown[0][0].length;
  playNatively(script, DEMO_DIR, columns).forEach((screen, i) => assert.deepEqual(shown[i], screen, `at check ${i + 1}`));
  const inView = await page.evaluate(() => {
    const within = (element) => {
      const box = element.getBoundingClientRect();
      return box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight && box.right <= window.innerWidth;
    };
    const buttons = [...document.querySelectorAll('.toolbar button, #save-list button')].filter((element) => !element.hidden);
    return { rows: [...document.querySelectorAll('#screen .row')].filter(within).length,
      buttons: buttons.filter((element) => !within(element)).map((element) => element.id || element.textContent),
      saves: document.querySelectorAll('#save-list button').length };
  });
  assert.deepEqual(inView, { rows: 25, buttons: [], saves: 1 });
  assert.ok(await fontSize(page) >= 12, `readable (${await fontSize(page)}px)`);
  assert.ok(await columnsFit(page));
  await page.close();
});
