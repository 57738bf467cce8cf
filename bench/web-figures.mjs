#!/usr/bin/env node
// The browser edition's figures, each beside its limit (bench/README.md):
//   1. the title screen within 300 ms of the page's load event (headless
//      Chromium on 127.0.0.1, performance.now() in the page);
//   2. everything the page downloads together under 1 MB before compression;
//   3. MAX's 100,000-command walkthrough in Node within 3 times the native
//      per-command time, both measured in this run;
//   4. no script while the game waits for a key;
//   5. while it waits, Chromium's processes together cost no more than on a
//      blank page plus 0.5% of a core over 10 s (once the page is at rest).
// Run through `make bench-web`, which builds what it needs; settings:
// QUORVAN_WEB_DIR, QUORVAN_NATIVE (the native quorvan), QUORVAN_MAX_DIR.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);
const webTests = path.join(here, '../tests/web');
const { launch, serve } = await import(path.join(webTests, 'support.mjs'));
const { firstScreenAfterLoad, waitIdle, waitResting } = await import(path.join(here, '../web/test-interface.mjs'));
const { quietPage, startEngine } = await import(path.join(here, '../web/engine.mjs'));
const { fileOf } = await import(path.join(here, '../web/folder.mjs'));
const puppeteerFound = fs.existsSync(path.join(webTests, 'node_modules'));
if (!puppeteerFound) throw new Error('run tests/web/install-packages first');

const WEB_DIR = process.env.QUORVAN_WEB_DIR;
const NATIVE = process.env.QUORVAN_NATIVE;
const MAX_DIR = process.env.QUORVAN_MAX_DIR;
const verdict = (ok) => (ok ? 'ok' : 'OVER THE LIMIT');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstScreen(url, loads = 20) {
  console.log('\n1. The title screen after the page\'s load event (headless Chromium, 127.0.0.1)');
  const chromium = await launch();
  const cold = [];
  const warm = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await chromium.browser.createBrowserContext();  // an empty cache each time
      for (const figures of [cold, warm]) {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load' });
        figures.push(await firstScreenAfterLoad(page));
        await page.close();
      }
      await context.close();
    }
  } finally {
    await chromium.close();
  }
  const worst = Math.max(...cold, ...warm);
  console.log(`   empty cache: median ${median(cold).toFixed(0)} ms, worst ${Math.max(...cold).toFixed(0)} ms;` +
    ` cached: median ${median(warm).toFixed(0)} ms, worst ${Math.max(...warm).toFixed(0)} ms (${loads} loads each)`);
  console.log(`   limit 300 ms   [${verdict(worst <= 300)}]`);
}

async function downloadSize(url) {
  console.log('\n2. What the page downloads, before compression');
  const chromium = await launch();
  const sizes = new Map();
  try {
    const page = await chromium.browser.newPage();
    page.on('response', async (response) => {
      if (response.url().startsWith(url)) sizes.set(new URL(response.url()).pathname, (await response.buffer()).length);
    });
    await page.goto(url, { waitUntil: 'networkidle0' });
    await waitIdle(page);
  } finally {
    await chromium.close();
  }
  const total = [...sizes.values()].reduce((a, b) => a + b, 0);
  console.log('   ' + [...sizes].map(([name, size]) => `${name} ${(size / 1024).toFixed(1)} KiB`).join(', '));
  console.log(`   together ${(total / 1024).toFixed(1)} KiB (${total} bytes)   limit 1 MB   [${verdict(total < 1e6)}]`);
}

// The engine in Node with a page that types the walkthrough's bytes as the
// plain stream does (a line feed is Enter) and draws nothing.
function webWalkthrough(input) {
  const createQuorvan = require(path.join(WEB_DIR, 'quorvan.js'));
  const bytes = fs.readFileSync(input);
  let next = 0;
  let lines = 0;
  return new Promise((resolve, reject) => {
    let started;
    const page = quietPage({
      takeKey() {
        if (next >= bytes.length) return -1;
        const byte = bytes[next++];
        if (byte === 10) ++lines;
        return byte === 10 ? 13 : byte === 127 ? 8 : byte;
      },
      whenKey() { resolve({ seconds: (performance.now() - started) / 1000, lines }); },
      finish() { reject(new Error('the walkthrough ended the game')); },
    });
    const files = new Map(['MAX.DAT', 'MAX.REF'].map((name) => [name, fileOf(fs.readFileSync(path.join(MAX_DIR, name)))]));
    startEngine(createQuorvan, {
      page,
      files,
      wasmBinary: fs.readFileSync(path.join(WEB_DIR, 'quorvan.wasm')),
      onFolder(FS, refused) {
        if (refused.length) reject(new Error('the folder refused ' + refused.map((file) => file.name).join(', ')));
        started = performance.now();
      },
    }).catch(reject);
  });
}

function nativeWalkthrough(input) {
  const started = performance.now();
  const result = spawnSync(NATIVE, [], { cwd: MAX_DIR, input: fs.readFileSync(input), maxBuffer: 1 << 30 });
  if (result.status !== 0) throw new Error('the native walkthrough failed');
  return (performance.now() - started) / 1000;
}

async function walkthrough() {
  console.log('\n3. MAX\'s 100,000-command walkthrough: WebAssembly in Node beside the native interpreter');
  const input = path.join(MAX_DIR, 'walkthrough.txt');
  const startup = path.join(MAX_DIR, 'startup.txt');
  const commands = fs.readFileSync(input, 'utf8').split('\n').length - 3;  // less the name, the space bar, the end
  const web = [];
  const native = [];
  for (let run = 0; run < 3; ++run) {  // taking turns
    web.push((await webWalkthrough(input)).seconds - (await webWalkthrough(startup)).seconds);
    native.push(nativeWalkthrough(input) - nativeWalkthrough(startup));
  }
  const webPer = (median(web) / commands) * 1e6;
  const nativePer = (median(native) / commands) * 1e6;
  const ratio = webPer / nativePer;
  console.log(`   ${commands} commands, start-up subtracted, median of 3: WebAssembly ${webPer.toFixed(1)} us a command` +
    ` (${median(web).toFixed(2)} s), native ${nativePer.toFixed(1)} us (${median(native).toFixed(2)} s)`);
  console.log(`   ratio ${ratio.toFixed(2)}   limit 3   [${verdict(ratio <= 3)}]`);
  console.log(`   Node ${process.version}; the page draws and speaks each turn besides (not counted here)`);
}

async function idle(url) {
  console.log('\n4. Processor use while the game waits for a key (3 s at the name prompt and at a command prompt)');
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.goto(url);
    await waitIdle(page);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const measure = async () => {
      const before = await metric();
      await new Promise((r) => setTimeout(r, 3000));
      const after = await metric();
      return { script: (after.ScriptDuration - before.ScriptDuration) * 1000, task: (after.TaskDuration - before.TaskDuration) * 1000 };
    };
    const prompt = await measure();
    await page.keyboard.type('DEMO\n \n');
    await waitIdle(page);
    const command = await measure();
    console.log(`   script time: name prompt ${prompt.script.toFixed(1)} ms, command prompt ${command.script.toFixed(1)} ms;` +
      ` all main-thread tasks (the cursor's blink included): ${prompt.task.toFixed(1)} ms, ${command.task.toFixed(1)} ms`);
    console.log(`   limit: no script runs while waiting (no timer polls)   [${verdict(prompt.script < 1 && command.script < 1)}]`);
  } finally {
    await chromium.close();
  }
}

// The processes of a browser: pid and its descendants, from /proc.
function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (e) {
      // gone meanwhile
    }
  }
  const all = [];
  const visit = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(root);
  return all;
}

// Nanoseconds every thread of those processes has run (schedstat's first field).
function processorTime(root) {
  let total = 0;
  for (const pid of processTree(root)) {
    let threads = [];
    try {
      threads = fs.readdirSync(`/proc/${pid}/task`);
    } catch (e) {
      continue;
    }
    for (const tid of threads) {
      try {
        total += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
      } catch (e) {
        // gone meanwhile
      }
    }
  }
  return total;
}

// The share of one core the browser used over seconds of waiting, in percent.
async function share(root, seconds = 10) {
  const before = processorTime(root);
  const started = performance.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return ((processorTime(root) - before) / 1e6 / (performance.now() - started)) * 100;
}

async function restCost(url, rounds = 5) {
  console.log('\n5. Chromium\'s processes while the game waits at a command prompt, 10 s at a time, against a blank page' +
    ` (${rounds} rounds taking turns; run time of every thread, /proc)`);
  const chromium = await launch();
  const blank = [];
  const resting = [];
  const blinking = [];
  try {
    const root = chromium.browser.process().pid;
    const page = await chromium.browser.newPage();
    for (let round = 0; round < rounds; ++round) {
      await page.goto('about:blank');
      await new Promise((resolve) => setTimeout(resolve, 5000));  // the game's renderer gone
      blank.push(await share(root));
      await page.goto(url);
      await waitIdle(page);
      await page.keyboard.type('DEMO\n \nn\n');
      await waitIdle(page);
      blinking.push(await share(root));  // the first 10 s after a key: the cursor blinks
      await waitResting(page);
      await new Promise((resolve) => setTimeout(resolve, 500));
      resting.push(await share(root));
    }
  } finally {
    await chromium.close();
  }
  const over = median(resting) - median(blank);
  const list = (values) => values.map((value) => value.toFixed(2)).join(', ');
  console.log(`   blank page: median ${median(blank).toFixed(2)}% of a core (${list(blank)})`);
  console.log(`   the page at rest: median ${median(resting).toFixed(2)}% (${list(resting)}): ${over.toFixed(2)} points over the blank page`);
  console.log(`   the first 10 s after a key, the cursor blinking: median ${median(blinking).toFixed(2)}% (${list(blinking)})`);
  console.log(`   limit: blank page + 0.5   [${verdict(over <= 0.5)}]`);
}

const server = await serve(WEB_DIR);
try {
  const wanted = process.argv.slice(2);
  const all = wanted.length === 0;
  if (all || wanted.includes('first')) await firstScreen(server.url);
  if (all || wanted.includes('size')) await downloadSize(server.url);
  if (all || wanted.includes('walkthrough')) await walkthrough();
  if (all || wanted.includes('idle')) await idle(server.url);
  if (all || wanted.includes('rest')) await restCost(server.url);
} finally {
  await server.close();
}
