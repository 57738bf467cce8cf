// The transcripts of the last games in the browser's storage: a database
// of its own ("quorvan-transcripts"), apart from the game's folder, one
// record a game, { started, adventure, text }, under a number that grows
// with each game. Beyond the newest KEPT games the older ones are removed.
// Without storage nothing is kept, and the page still plays.

import { inTurn, openDatabase } from './storage.mjs';

const DATABASE = 'quorvan-transcripts';
const STORE = 'games';
export const KEPT = 5;

export class TranscriptStore {
  #db = null;

  async open() {
    this.#db = await openDatabase(DATABASE, STORE, { autoIncrement: true });
    return this.#db !== null;
  }

  // The games kept, newest first: [{ key, started, adventure }] (no texts).
  list() {
    return this.#queue(() => this.#request('readonly', (store, done) => {
      const games = [];
      const cursor = store.openCursor(null, 'prev');
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return done(games);
        const { started, adventure } = at.value || {};
        if (typeof started === 'number') games.push({ key: at.key, started, adventure: String(adventure ?? '') });
        at.continue();
      };
    }));
  }

  // The text of a game kept, or null when it is gone.
  text(key) {
    return this.#queue(() => this.#request('readonly', (store, done) => {
      const get = store.get(key);
      get.onsuccess = () => done(typeof get.result?.text === 'string' ? get.result.text : null);
    }));
  }

  // Writes a game's record, under key when it has one; resolves to its key.
  // A new game removes those beyond the newest KEPT.
  keep(game, key = null) {
    return this.#queue(() => this.#request('readwrite', (store, done) => {
      const put = key === null ? store.put(game) : store.put(game, key);
      put.onsuccess = () => {
        const written = put.result;
        if (key !== null) return done(written);
        const keys = store.getAllKeys();
        keys.onsuccess = () => {
          for (const old of keys.result.slice(0, Math.max(0, keys.result.length - KEPT))) store.delete(old);
          done(written);
        };
      };
    }));
  }

  // One call after the other, so that a game's first write has its key
  // before the next is asked for.
  #queue = inTurn();

  // Runs body(store, done) in a transaction; resolves with done's value
  // once the transaction is complete, rejects when it fails.
  #request(mode, body) {
    if (!this.#db) return Promise.reject(new Error('no storage'));
    return new Promise((resolve, reject) => {
      let value;
      const transaction = this.#db.transaction(STORE, mode);
      transaction.oncomplete = () => resolve(value);
      transaction.onerror = transaction.onabort = () => reject(transaction.error || new Error('aborted'));
      body(transaction.objectStore(STORE), (result) => { value = result; });
    });
  }
}
