// Shared by the browser tests: serves the built page from 127.0.0.1, starts
// headless Chromium (Debian's chromium, found on PATH or through
// QUORVAN_CHROMIUM) with puppeteer-core, plays key scripts in the page and,
// through play-keys, against the terminal edition's memory terminal.
//
// Settings (run-web-tests sets them): QUORVAN_WEB_DIR (the built page),
// QUORVAN_PLAY_KEYS (the native helper), QUORVAN_NATIVE (the terminal
// edition), QUORVAN_QDB (the native qdb), QUORVAN_DEMO_DIR (the folder of
// DEMO.DAT and DEMO.REF).

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { waitIdle } from '../../web/test-interface.mjs';

export const WEB_DIR = process.env.QUORVAN_WEB_DIR;
export const PLAY_KEYS = process.env.QUORVAN_PLAY_KEYS;
export const NATIVE = process.env.QUORVAN_NATIVE;
export const QDB = process.env.QUORVAN_QDB;
export const DEMO_DIR = process.env.QUORVAN_DEMO_DIR;
export const HERE = path.dirname(new URL(import.meta.url).pathname);

function checkSettings() {
  for (const name of ['QUORVAN_WEB_DIR', 'QUORVAN_PLAY_KEYS', 'QUORVAN_NATIVE', 'QUORVAN_QDB', 'QUORVAN_DEMO_DIR']) {
    if (!process.env[name]) throw new Error(`${name} is not set: run the browser tests through make test-web`);
  }
}

export const DESKTOP = { width: 1280, height: 900 };
export const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// A static file server for the built page on a free port of 127.0.0.1.
export async function serve(root) {
  if (root === undefined) {
    checkSettings();
    root = WEB_DIR;
  }
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

function chromiumPath() {
  if (process.env.QUORVAN_CHROMIUM) return process.env.QUORVAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium not found: install Debian\'s chromium or set QUORVAN_CHROMIUM');
}

// A browser with a new, empty profile, which closes and removes it.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    defaultViewport: null, pipe: true });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One server and one browser for the tests of a file: registers the hooks
// that start and stop them; their fields are set once the tests run.
export function sharedBrowser() {
  const shared = { server: null, chromium: null };
  before(async () => {
    shared.server = await serve();
    shared.chromium = await launch();
  });
  after(async () => {
    await shared.chromium?.close();
    await shared.server?.close();
  });
  return shared;
}

export async function openPage(browser, url, viewport = DESKTOP) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await waitIdle(page);
  return page;
}

// The interpreter waits for a key with none queued (or the run has ended).
export { waitIdle };

export async function rows(page) {
  return page.$$eval('#screen .row', (elements) => elements.map((element) => element.textContent));
}

// The rows, then the cursor and the bells so far, in play-keys' form.
export async function screenOf(page) {
  const cursor = await page.$eval('#cursor', (element) => `cursor ${element.dataset.row} ${element.dataset.column}` +
    ` ${element.hidden ? 'hidden' : 'shown'} bells ${document.getElementById('terminal').dataset.bells || 0}`);
  return [...await rows(page), cursor];
}

export async function pressKey(page, name) {
  const parts = name.split('+');
  const key = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(key.startsWith('Key') ? key.slice(3).toLowerCase() : key);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

// Clicks the name offered under the screen (a save or an adventure).
export async function pick(page, name) {
  const button = (await page.evaluateHandle((text) => [...document.querySelectorAll('.picks li > button:first-child')]
    .find((element) => element.textContent === text && !element.closest('[hidden]')), name)).asElement();
  if (!button) throw new Error(`no name ${name} offered`);
  await button.click();
}

// The names offered under the screen: the saves (while shown) and the adventures.
export async function offered(page) {
  return page.evaluate(() => Object.fromEntries(['save-list', 'adventure-list'].map((id) => {
    const list = document.getElementById(id);
    const names = [...list.querySelectorAll('li > button:first-child')].map((button) => button.textContent);
    return [id === 'save-list' ? 'saves' : 'adventures', list.closest('[hidden]') ? null : names];
  })));
}

// Plays a script of "type", "press", "pick" (pick) and "check" steps; at
// each check, the rows, the cursor and the bells (screenOf).
export async function playInPage(page, script) {
  const screens = [];
  for (const line of script.split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    if (line === 'check') {
      await waitIdle(page);
      screens.push(await screenOf(page));
    } else if (line.startsWith('type ')) {
      await page.keyboard.type(line.slice(5));
    } else if (line.startsWith('press ')) {
      await pressKey(page, line.slice(6));
    } else if (line.startsWith('pick ')) {
      await pick(page, line.slice(5));
    } else {
      throw new Error(`unknown step: ${line}`);
    }
  }
  return screens;
}

// The same script against the terminal edition's memory terminal.
export function playNatively(script, folder, columns = 80) {
  const file = path.join(os.tmpdir(), `quorvan-script-${process.pid}-${Date.now()}.txt`);
  fs.writeFileSync(file, script);
  try {
    const out = execFileSync(PLAY_KEYS, [file, folder, String(columns)], { encoding: 'utf8' });
    const screens = [];
    const lines = out.split('\n');
    for (let i = 0; i < lines.length; ++i) {
      if (lines[i].startsWith('check ')) screens.push([...lines.slice(i + 1, i + 26), lines[i + 26]]);
    }
    return screens;
  } finally {
    fs.rmSync(file, { force: true });
  }
}

// The plain stream's text for lines typed, each ended by Enter: the
// terminal edition with them on its standard input, in a copy of folder
// (the saves it writes stay out of folder).
export function plainStream(lines, folder) {
  checkSettings();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-stream-'));
  try {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      if (entry.isFile()) fs.copyFileSync(path.join(folder, entry.name), path.join(work, entry.name));
    }
    return execFileSync(NATIVE, [], { cwd: work, input: lines.map((line) => line + '\n').join(''), encoding: 'utf8' });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Downloads of a browser into a folder of their own: next(extension)
// waits for the next complete file of that kind and returns its bytes (and
// removes it, so that a later download of the same name is the next one).
export async function downloadsOf(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  return {
    async next(extension, { timeout = 10000 } = {}) {
      for (const started = Date.now(); Date.now() - started < timeout;) {
        const name = fs.readdirSync(dir).find((file) => file.endsWith(extension));
        if (name) {
          const bytes = fs.readFileSync(path.join(dir, name));
          fs.rmSync(path.join(dir, name));
          return { name, bytes };
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      throw new Error(`no ${extension} downloaded`);
    },
    remove: () => fs.rmSync(dir, { recursive: true, force: true }),
  };
}

// What the page must share with the terminal edition, as play-keys prints
// it: the PC key of each browser key name, and the largest save a restore reads.
export function terminalConstants() {
  checkSettings();
  const keys = new Map();
  let saveSizeLimit = null;
  for (const line of execFileSync(PLAY_KEYS, ['--constants'], { encoding: 'utf8' }).split('\n')) {
    const [kind, ...fields] = line.split(' ');
    if (kind === 'key') keys.set(fields[0], Number(fields[1]));
    else if (kind === 'save-size-limit') saveSizeLimit = Number(fields[0]);
  }
  return { keys, saveSizeLimit };
}

// A script from lines typed at the keyboard, each ended by Enter, with a check after each.
export function scriptOfLines(lines) {
  return lines.map((line) => `type ${line}\npress Enter\ncheck\n`).join('');
}

// A folder with the adventure built from a qdb source, for both editions.
export function buildAdventure(source, name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvan-adventure-'));
  execFileSync(QDB, ['build', source, '-o', path.join(folder, name)]);
  return folder;
}

export async function chooseFiles(page, inputId, files) {
  const input = await page.$(`#${inputId}`);
  await input.uploadFile(...files);
}

// An uncompressed zip of [name, bytes] entries, written as archivers write
// one (local headers, central directory, end record), apart from the page's
// own codec.
export function storedZip(entries) {
  const locals = [];
  const central = [];
  let offset = 0;
  for (const [name, data] of entries) {
    const nameBytes = Buffer.from(name, 'utf8');
    const crc = zlib.crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(10, 4);
    local.writeUInt16LE(0x0800, 6);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    locals.push(local, nameBytes, data);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(10, 4);
    entry.writeUInt16LE(10, 6);
    entry.writeUInt16LE(0x0800, 8);
    entry.writeUInt32LE(crc, 16);
    entry.writeUInt32LE(data.length, 20);
    entry.writeUInt32LE(data.length, 24);
    entry.writeUInt16LE(nameBytes.length, 28);
    entry.writeUInt32LE(offset, 42);
    central.push(entry, nameBytes);
    offset += 30 + nameBytes.length + data.length;
  }
  const centralBytes = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(centralBytes.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, centralBytes, end]);
}

// The browser's store of the page's files (IndexedDB "quorvan", store
// "files"), read and written from inside the page as another tab would.
// A file's bytes (a record is { bytes, modified }, or bytes alone as
// earlier pages wrote them).
export async function storedFile(page, name) {
  return (await storedRecord(page, name))?.bytes ?? null;
}

// A file's record: { bytes, modified } (modified undefined for bytes alone), or null.
export async function storedRecord(page, name) {
  const record = await page.evaluate((key) => new Promise((resolve, reject) => {
    const request = indexedDB.open('quorvan', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const get = request.result.transaction('files').objectStore('files').get(key);
      get.onsuccess = () => {
        request.result.close();
        if (get.result === undefined) return resolve(null);
        const bytes = get.result instanceof ArrayBuffer ? get.result : get.result.bytes;
        let text = '';
        for (const byte of new Uint8Array(bytes)) text += String.fromCharCode(byte);
        resolve({ base64: btoa(text), modified: get.result.modified });
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
  return record === null ? null : { bytes: Buffer.from(record.base64, 'base64'), modified: record.modified };
}

// Puts records as they are, keys unchecked: [key, bytes] pairs, stored as
// bytes alone, or [key, bytes, modified], stored as a file with its time.
export async function putStored(page, records) {
  await page.evaluate((pairs) => new Promise((resolve, reject) => {
    const request = indexedDB.open('quorvan', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      const store = transaction.objectStore('files');
      for (const [key, base64, modified] of pairs) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer;
        store.put(modified == null ? bytes : { bytes, modified }, key);
      }
      transaction.oncomplete = () => { request.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), records.map(([key, bytes, modified]) => [key, Buffer.from(bytes).toString('base64'), modified]));
}
