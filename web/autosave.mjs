// The autosave. At each command prompt the engine hands over the whole game
// there: the adventure's name, the game as a save file holds it, and the
// rest (the screen's rows, colours and cursor, the health, the room shown
// last, the chances). It is kept in the browser's storage as one record, all
// or nothing, with a fingerprint of the adventure's two files. When the page
// opens again, its first run resumes from it at that prompt with that
// screen. A record that cannot be used (damaged, its adventure gone from
// storage or changed, or refused by the engine) is said so in the status
// line and set aside: kept under a key of its own, never used again; the
// page starts anew. A game that ends, or is started anew, leaves no autosave.
//
// The store is a database of its own, "quorvan-autosave", apart from the
// game's folder. problemOf and fingerprint touch no DOM: the tests read them
// in Node.

import { isBytes, openDatabase } from './storage.mjs';

const DATABASE = 'quorvan-autosave';
const STORE = 'autosave';
const CURRENT = 'current';
const SET_ASIDE = 'set-aside';

// A short mark of the adventure's two files: their sizes and an FNV-1a hash
// of their bytes, which tells a changed or other adventure of the name apart.
export function fingerprint(dat, ref) {
  let hash = 0x811c9dc5;
  for (const bytes of [dat, ref]) {
    for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0;
  }
  return `${dat.length}.${ref.length}.${hash.toString(16)}`;
}


// Why a record cannot be resumed from, or null when it can. files: the
// folder the run would have (name -> { bytes }), the demo's included.
export function problemOf(record, files) {
  const shaped = record !== null && typeof record === 'object' && typeof record.adventure === 'string' &&
    record.adventure !== '' && typeof record.fingerprint === 'string' && isBytes(record.game) && isBytes(record.rest);
  if (!shaped) return 'it is damaged';
  const dat = files.get(record.adventure + '.DAT');
  const ref = files.get(record.adventure + '.REF');
  if (!dat || !ref) return `its adventure ${record.adventure} is no longer in this browser's storage`;
  if (fingerprint(dat.bytes, ref.bytes) !== record.fingerprint) return `its adventure ${record.adventure} has changed`;
  return null;
}

export class Autosave {
  #db = null;
  #say;
  #adventureFiles;
  #chain = Promise.resolve();
  #queued = null;       // a write not yet begun, whose record the next one replaces
  #pending = 0;         // writes asked for and not yet done
  #resumed = null;      // the record the run shown resumed from, until it reaches its prompt
  #marks = new WeakMap();  // a .DAT's bytes -> the fingerprint of it and its .REF

  // say: the status line; adventureFiles(name): the run's [dat, ref]
  // bytes of that adventure, or null.
  constructor({ say, adventureFiles }) {
    this.#say = say;
    this.#adventureFiles = adventureFiles;
  }

  // No write is waiting or under way: the last autosave handed over is in storage.
  get written() { return this.#pending === 0; }

  // Resolves to whether the browser keeps an autosave for the page.
  async open() {
    this.#db = await openDatabase(DATABASE, STORE);
    return this.#db !== null;
  }

  // What the first run resumes from: the engine's { adventure, game, rest },
  // or null. A record that cannot be used is set aside and said so.
  async resumption(files) {
    const record = await this.#get(CURRENT).catch(() => undefined);
    if (record === undefined) return null;
    const problem = problemOf(record, files);
    if (problem) {
      this.#setAside(record, problem);
      return null;
    }
    this.#resumed = record;
    return { adventure: record.adventure, game: new Uint8Array(record.game), rest: new Uint8Array(record.rest) };
  }

  // A run begins: a fresh one (not resuming) leaves the game before it behind.
  runStarts(resuming) {
    if (!resuming) {
      this.#resumed = null;
      this.#write((store) => store.delete(CURRENT));
    }
  }

  // The engine's state at a new command prompt.
  keep({ adventure, game, rest }) {
    const files = this.#adventureFiles(adventure);
    if (!files) return;
    if (this.#resumed !== null) {
      this.#resumed = null;
      this.#say('The game goes on where you left it.');
    }
    const record = { adventure, fingerprint: this.#mark(files), game: game.slice().buffer, rest: rest.slice().buffer,
      saved: Date.now() };
    if (this.#queued) {
      this.#queued.record = record;
      return;
    }
    const job = { record };
    this.#queued = job;
    this.#write((store) => {
      if (this.#queued === job) this.#queued = null;
      store.put(job.record, CURRENT);
    });
  }

  // The engine refused the state the run was to resume from.
  refused(reason) {
    const record = this.#resumed;
    this.#resumed = null;
    if (record) this.#setAside(record, reason);
  }

  // The game has ended: reopening the page starts anew.
  finished() { this.#write((store) => store.delete(CURRENT)); }

  #mark([dat, ref]) {
    const known = this.#marks.get(dat);
    if (known && known.ref === ref) return known.mark;
    const mark = fingerprint(dat, ref);
    this.#marks.set(dat, { ref, mark });
    return mark;
  }

  #setAside(record, problem) {
    this.#say(`The game kept when this page was last open could not be resumed: ${problem}. ` +
      'It is set aside in this browser\'s storage, and the game starts anew.');
    this.#write((store) => {
      store.put({ record, problem, setAside: Date.now() }, SET_ASIDE);
      store.delete(CURRENT);
    });
  }

  #get(key) {
    if (!this.#db) return Promise.resolve(undefined);
    return new Promise((resolve, reject) => {
      const request = this.#db.transaction(STORE, 'readonly').objectStore(STORE).get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // One transaction after the other, in the order asked; a refused write
  // leaves the store as it was (the next prompt's write tries again).
  #write(body) {
    if (!this.#db) return;
    ++this.#pending;
    const run = () => new Promise((resolve) => {
      try {
        const transaction = this.#db.transaction(STORE, 'readwrite');
        transaction.oncomplete = transaction.onerror = transaction.onabort = () => resolve();
        body(transaction.objectStore(STORE));
      } catch (e) {
        resolve();
      }
    });
    this.#chain = this.#chain.then(run).finally(() => { --this.#pending; });
  }
}
