// The page of the browser edition: puts its parts together and starts the
// first run. The parts: the screen, the live region, the keyboard, the
// bell's sound, the browser's storage, the runs of the interpreter (game),
// the toolbar, and the test interface (window.quorvan).

import { DEMO_FILES, listNames, nameProblem } from './folder.mjs';
import { Game } from './game.mjs';
import { Keyboard, hasSelection } from './keyboard.mjs';
import { Screen } from './screen.mjs';
import { Sound } from './sound.mjs';
import { FileStore } from './storage.mjs';
import { installTestInterface } from './test-interface.mjs';
import { Toolbar } from './toolbar.mjs';
import { Transcript } from './transcript.mjs';

const $ = (id) => document.getElementById(id);
const say = (text) => { $('status').textContent = text; };

// Files the game's folder cannot hold, from storage or refused by it:
// named in the status line, left in the store as they are.
const setAside = [];
function leaveOut(files) {
  setAside.push(...files);
  const count = setAside.length === 1 ? '1 stored file' : `${setAside.length} stored files`;
  say(`Set aside ${count} the game cannot use: ${listNames(setAside)}. They stay in this browser's storage as they are.`);
}

const storage = new FileStore({
  onRefused: () => say('The browser refused to store the saves: they may be lost when this page closes.'),
  onKeptAgain: () => say('Saves are kept in this browser again.'),
});
const screen = new Screen({ terminal: $('terminal'), screen: $('screen'), cursor: $('cursor') });
const keyboard = new Keyboard($('keyboard'));
const parts = {
  createQuorvan: globalThis.createQuorvan, screen, keyboard, storage,
  transcript: new Transcript($('transcript')), sound: new Sound($('sound')),
};
const game = new Game(parts, {
  onState(state) {
    document.body.dataset.state = state;
    if (state === 'starting') toolbar.showPlayAgain(false);
  },
  onEnded(message) {
    toolbar.showPlayAgain(true);
    say(message);
  },
  onSetAside: leaveOut,
});
const toolbar = new Toolbar({
  openAdventure: $('open-adventure'), adventureFiles: $('adventure-files'), uploadSave: $('upload-save'),
  saveFiles: $('save-files'), downloadSaves: $('download-saves'), playAgain: $('play-again'), sound: $('sound'),
}, { game, keyboard, say });

$('terminal').addEventListener('click', () => { if (!hasSelection()) keyboard.focus(); });
keyboard.focus();

installTestInterface({
  idle: () => ['waiting', 'ended'].includes(document.body.dataset.state) && keyboard.pending === 0,
  firstScreenAt: () => screen.firstShownAt,
});

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

async function start() {
  const [demo, stored] = await Promise.all([
    Promise.all(DEMO_FILES.map(fetchBytes)),
    storage.open().then((ok) => {
      if (!ok) say('This browser keeps no storage for this page: saves last only until it closes.');
      return storage.loadAll(nameProblem);
    }),
  ]);
  if (stored.setAside.length) leaveOut(stored.setAside);
  keyboard.focus();
  await game.begin(stored.files, new Map(DEMO_FILES.map((name, i) => [name, demo[i]])));
}

start().catch((error) => say('The interpreter could not start: ' + error.message));
