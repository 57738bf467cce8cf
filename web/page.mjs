// The page of the browser edition: puts its parts together and starts the
// first run. The parts: the screen, the live region, the keyboard, the
// bell's sound, the browser's storage, the runs of the interpreter (game),
// the toolbar, the transcripts, the names to pick, the reading choices,
// the page at rest, the question before a restart, and the test interface
// (window.quorvan).

import { Confirmation } from './confirm.mjs';
import { DEMO_FILES, fileOf, listNames, nameProblem } from './folder.mjs';
import { Game } from './game.mjs';
import { Idle } from './idle.mjs';
import { Keyboard, hasSelection } from './keyboard.mjs';
import { Picks } from './picks.mjs';
import { Reading } from './reading.mjs';
import { Screen } from './screen.mjs';
import { Sound } from './sound.mjs';
import { FileStore } from './storage.mjs';
import { installTestInterface } from './test-interface.mjs';
import { Toolbar } from './toolbar.mjs';
import { Transcript } from './transcript.mjs';
import { Transcripts } from './transcripts.mjs';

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
const confirm = new Confirmation({ dialog: $('confirm'), question: $('confirm-question'), yes: $('confirm-yes') });
const transcripts = new Transcripts($('transcript-list'), keyboard);
const idle = new Idle(document.body, $('keyboard'));
const game = new Game(parts, {
  onState(state) {
    document.body.dataset.state = state;
    toolbar.update(state);
    if (state === 'running') return;  // a key was taken: the next wait tells what is asked
    if (state === 'starting') transcripts.begin();
    else transcripts.keep();
    picks.update(state === 'waiting' ? transcripts.current.prompt : null);
    if (state === 'waiting') idle.wake();
  },
  onEnded: say,
  onText: (text, complete) => transcripts.add(text, complete),
  onSetAside: leaveOut,
});
const picks = new Picks({ saves: $('saves'), saveList: $('save-list'), adventureList: $('adventure-list') },
  { game, keyboard, confirm, say });
new Reading({ smaller: $('text-smaller'), larger: $('text-larger'), theme: $('theme') }, { screen, keyboard });
const toolbar = new Toolbar({
  restart: $('restart'), openAdventure: $('open-adventure'), adventureFiles: $('adventure-files'),
  uploadSave: $('upload-save'), saveFiles: $('save-files'), downloadSaves: $('download-saves'),
  downloadTranscript: $('download-transcript'), playAgain: $('play-again'), sound: $('sound'),
}, { game, keyboard, say, confirm, transcripts, startAnew: (adventure) => picks.startAnew(adventure) });

$('terminal').addEventListener('click', () => { if (!hasSelection()) keyboard.focus(); });
keyboard.focus();

installTestInterface({
  idle: () => ['waiting', 'ended'].includes(document.body.dataset.state) && keyboard.pending === 0,
  firstScreenAt: () => screen.firstShownAt,
  prompt: () => (document.body.dataset.state === 'waiting' ? transcripts.current.prompt : null),
  resting: () => idle.resting,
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
    transcripts.open(),
  ]);
  if (stored.setAside.length) leaveOut(stored.setAside);
  keyboard.focus();
  await game.begin(stored.files, new Map(DEMO_FILES.map((name, i) => [name, fileOf(demo[i])])));
}

start().catch((error) => say('The interpreter could not start: ' + error.message));
