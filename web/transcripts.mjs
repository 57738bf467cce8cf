// The transcripts: the running text of the game the page shows, given as a
// .txt on Download transcript, and those of the last games, kept in the
// browser's storage (transcript-store.mjs) and listed under the screen to
// be downloaded later. A game is kept once an adventure has been named at
// its name prompt, and written again at each wait for a key that follows
// new text.

import { offerDownload, stamp } from './download.mjs';
import { GameText } from './game-text.mjs';
import { TranscriptStore } from './transcript-store.mjs';

export class Transcripts {
  #list;
  #keyboard;
  #store = new TranscriptStore();
  #stored = false;
  #game = new GameText();
  #key = null;          // the current game's record, once written
  #keptRevision = -1;   // the text's revision as last written
  #writing = null;      // the current game's first write, until it has its key

  // list: the element that lists the games kept; the focus goes back to
  // the keyboard after a download from it.
  constructor(list, keyboard) {
    this.#list = list;
    this.#keyboard = keyboard;
  }

  // Resolves to whether the browser keeps transcripts; lists those kept.
  async open() {
    this.#stored = await this.#store.open();
    await this.#show();
    return this.#stored;
  }

  // The game the page shows.
  get current() { return this.#game; }

  // A new game; the one before is written a last time.
  begin() {
    this.keep();
    const listed = this.#key !== null;
    this.#game = new GameText();
    this.#key = null;
    this.#keptRevision = -1;
    this.#writing = null;
    if (listed) this.#show();  // no longer "this game"
  }

  add(text, complete) { this.#game.add(text, complete); }

  // Writes the current game when it has changed since it was last written.
  keep() {
    const game = this.#game;
    if (!this.#stored || game.adventure === null) return;
    if (game.revision === this.#keptRevision && this.#key !== null) return;
    this.#keptRevision = game.revision;
    const record = { started: game.started, adventure: game.adventure, text: game.text };
    if (this.#key !== null) {
      this.#store.keep(record, this.#key).catch(() => {});
    } else if (this.#writing === null) {
      this.#writing = this.#store.keep(record).then((key) => {
        if (game === this.#game) this.#key = key;
        this.#show();
      }, () => { this.#writing = null; });
    }
    // A write asked for while the first is on its way follows it with its key.
    else this.#writing.then(() => { if (game === this.#game) this.keep(); });
  }

  download() {
    const game = this.#game;
    offerDownload(textBlob(game.text), fileName(game.adventure, game.started));
  }

  async #downloadKept({ key, adventure, started }) {
    const text = key === this.#key ? this.#game.text : await this.#store.text(key);
    if (text !== null) offerDownload(textBlob(text), fileName(adventure, started));
  }

  async #show() {
    if (!this.#stored) return;
    const games = await this.#store.list().catch(() => []);
    this.#list.replaceChildren(...games.map((game) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `${game.adventure}, ${new Date(game.started).toLocaleString()}` +
        (game.key === this.#key ? ' (this game)' : '');
      button.addEventListener('click', () => {
        this.#downloadKept(game);
        this.#keyboard.focus();
      });
      item.appendChild(button);
      return item;
    }));
    this.#list.closest('section').hidden = games.length === 0;
  }
}

const textBlob = (text) => new Blob([text], { type: 'text/plain;charset=utf-8' });
const fileName = (adventure, started) =>
  `quorvan-${(adventure || 'game').replace(/[^\w.-]+/g, '_')}-${stamp(started)}.txt`;
