// One run of the engine (quorvan.js and quorvan.wasm) in the game's
// folder, with the page object its imports call (quorvan-library.js). The
// page starts its runs here, and so does the bench in Node with a page of
// its own: no DOM.

import { fillFolder } from './folder.mjs';

// The page object: each call the engine makes, and what it means.
export const PAGE_CALLS = {
  columns: '() -> 80 or 40: the width to play at, chosen as the run starts',
  codePage: '(symbols) the code point shown for each byte 0..255',
  showRow: '(row, text) row 1..25 as it now stands, in UTF-8 symbols',
  showCursor: '(row, column, visible, width) where the typing goes',
  takeKey: '() -> a key typed ahead (code | scan << 8), or -1 when none is',
  whenKey: '(wake) the engine sleeps until wake(key) is called',
  discardKeys: '() drops the keys typed ahead',
  bell: '() the bell',
  transcript: '(text, complete) the running text; complete ends its line',
  finish: '() the game has ended; the last screen stays',
  persist: '(FS) -> promise: the folder is in lasting storage (a rejection fails the save)',
};

// A page that draws nothing and has no keys: a base for pages that need a few calls.
export function quietPage(calls = {}) {
  return {
    columns: () => 80, codePage() {}, showRow() {}, showCursor() {}, takeKey: () => -1, whenKey() {},
    discardKeys() {}, bell() {}, transcript() {}, finish() {}, persist: () => Promise.resolve(),
    ...calls,
  };
}

// Starts the engine on files (name -> bytes) in the folder; resolves to
// the module once it runs. onFolder(FS, refused) is called when the folder
// is filled, with the files it could not hold ([{ name, reason }]).
export function startEngine(createQuorvan, { page, files, onFolder = () => {}, onAbort, wasmBinary }) {
  const missing = Object.keys(PAGE_CALLS).filter((call) => typeof page[call] !== 'function');
  if (missing.length) throw new Error('the page object lacks ' + missing.join(', '));
  return createQuorvan({
    quorvanPage: page,
    ...(wasmBinary ? { wasmBinary } : {}),
    preRun: [(module) => onFolder(module.FS, fillFolder(module.FS, files))],
    print: () => {},
    printErr: (text) => console.error(text),
    ...(onAbort ? { onAbort } : {}),
  });
}
