// The browser's storage of the game's folder: one IndexedDB store of files,
// name -> { bytes, modified } (bytes alone, as earlier pages wrote them,
// are taken as written when loaded). Records the page cannot use (a key
// that is no file name, a value that is no file) are set aside: left in
// the store as they are, never loaded, written or removed.

const DATABASE = 'quorvan';
const STORE = 'files';

// Opens (creating on first use) a database of one store; null when the
// browser gives the page no storage or refuses it.
export function openDatabase(name, store, storeOptions = undefined) {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(name, 1);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(store, storeOptions);
    request.onsuccess = () => resolve(request.result);
    request.onerror = request.onblocked = () => resolve(null);
  });
}

// A value that holds bytes as storage gives them back.
export const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);

// A queue of storage calls: each work runs once the one before has ended,
// whichever way it ended.
export function inTurn() {
  let chain = Promise.resolve();
  return (work) => {
    const result = chain.then(work, work);
    chain = result.catch(() => {});
    return result;
  };
}

export class FileStore {
  #db = null;
  #stored = new Map();  // name -> file as last written, for the records the page keeps
  #turn = inTurn();
  #failed = false;
  #onRefused;
  #onKeptAgain;

  // onRefused(): a write was refused; onKeptAgain(): one went through after that.
  constructor({ onRefused = () => {}, onKeptAgain = () => {} } = {}) {
    this.#onRefused = onRefused;
    this.#onKeptAgain = onKeptAgain;
  }

  // Whether the last write was refused (the next wait for a key tries again).
  get failed() { return this.#failed; }

  // Whether the browser gives the page a store at all.
  async open() {
    this.#db = await openDatabase(DATABASE, STORE);
    return this.#db !== null;
  }

  // Every record: { files: name -> file, setAside: [{ name, reason }] }.
  // nameProblem(name) says why the folder cannot hold a name, or null.
  loadAll(nameProblem) {
    const result = { files: new Map(), setAside: [] };
    if (!this.#db) return Promise.resolve(result);
    return new Promise((resolve) => {
      const transaction = this.#db.transaction(STORE, 'readonly');
      const cursorRequest = transaction.objectStore(STORE).openCursor();
      cursorRequest.onsuccess = () => {
        const cursor = cursorRequest.result;
        if (!cursor) return;
        const problem = recordProblem(cursor.key, cursor.value, nameProblem);
        if (problem) {
          result.setAside.push({ name: String(cursor.key), reason: problem });
        } else {
          const file = fileOfRecord(cursor.value);
          result.files.set(cursor.key, file);
          // Bytes without a time are written again, with one, by the next write.
          this.#stored.set(cursor.key, isBytes(cursor.value) ? { ...file, modified: NaN } : file);
        }
        cursor.continue();
      };
      transaction.oncomplete = () => resolve(result);
      transaction.onerror = transaction.onabort = () => resolve(result);
    });
  }

  // A record loaded that the game's folder turned out unable to hold: kept
  // in the store from now on, as if it had been set aside when loaded.
  setAside(name) { this.#stored.delete(name); }

  // Writes the folder as it stands into the store, in one transaction that
  // is complete on disk before the promise resolves: a refused write leaves
  // the store as it was. Calls run one after the other.
  persist(folder) { return this.#turn(() => this.#write(folder)); }

  #write(folder) {
    if (!this.#db) return Promise.reject(new Error('no storage'));
    const changed = [];
    for (const [name, file] of folder) {
      if (!sameFile(this.#stored.get(name), file)) changed.push([name, file]);
    }
    const removed = [...this.#stored.keys()].filter((name) => !folder.has(name));
    if (changed.length === 0 && removed.length === 0) return Promise.resolve();
    return new Promise((resolve, reject) => {
      let transaction;
      try {
        transaction = this.#db.transaction(STORE, 'readwrite', { durability: 'strict' });
        const store = transaction.objectStore(STORE);
        for (const [name, { bytes, modified }] of changed) store.put({ bytes: bytes.slice().buffer, modified }, name);
        for (const name of removed) store.delete(name);
      } catch (e) {
        if (transaction) try { transaction.abort(); } catch (ignored) { /* already ended */ }
        this.#refused();
        reject(e);
        return;
      }
      transaction.oncomplete = () => {
        for (const [name, { bytes, modified }] of changed) this.#stored.set(name, { bytes: bytes.slice(), modified });
        for (const name of removed) this.#stored.delete(name);
        if (this.#failed) this.#onKeptAgain();
        this.#failed = false;
        resolve();
      };
      transaction.onabort = () => { this.#refused(); reject(transaction.error || new Error('aborted')); };
    });
  }

  #refused() {
    this.#failed = true;
    this.#onRefused();
  }
}

function recordProblem(key, value, nameProblem) {
  if (typeof key !== 'string') return 'not a file name';
  const problem = nameProblem(key);
  if (problem) return problem;
  if (isBytes(value)) return null;
  const isFile = value !== null && typeof value === 'object' && isBytes(value.bytes) && Number.isFinite(value.modified);
  return isFile ? null : 'not a file\'s bytes';
}

function fileOfRecord(value) {
  if (isBytes(value)) return { bytes: bytesOf(value), modified: Date.now() };
  return { bytes: bytesOf(value.bytes), modified: value.modified };
}

function bytesOf(value) {
  return value instanceof ArrayBuffer ? new Uint8Array(value) : new Uint8Array(value.buffer, value.byteOffset, value.byteLength).slice();
}

function sameFile(a, b) {
  if (!a || a.modified !== b.modified || a.bytes.length !== b.bytes.length) return false;
  for (let i = 0; i < a.bytes.length; ++i) if (a.bytes[i] !== b.bytes[i]) return false;
  return true;
}
