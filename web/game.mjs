// The runs of the interpreter on the page: each run's page object, wired to
// the screen, the keyboard, the live region and the storage; the player's
// files carried from run to run; a run replaced by the next (Play again, an
// adventure opened).

import { FOLDER, listFolder, readFolder, writeFile } from './folder.mjs';
import { startEngine } from './engine.mjs';

export class Game {
  #parts;
  #events;
  #run = null;           // { FS, ended } of the run the page shows
  #kept = new Map();     // the player's files, carried from run to run
  #demo = new Map();     // the bundled demo's files

  // parts: { createQuorvan, screen, transcript, keyboard, sound, storage };
  // events: onState(state) with 'starting', 'running', 'waiting' or
  // 'ended'; onEnded(message); onSetAside([{ name, reason }]) for files the
  // folder could not hold; onText(text, complete), the running text as the
  // live region gets it.
  constructor(parts, events) {
    this.#parts = parts;
    this.#events = { onState() {}, onEnded() {}, onSetAside() {}, onText() {}, ...events };
  }

  // Whether the run shown has ended (its last screen stays).
  get ended() { return this.#run !== null && this.#run.ended; }

  // The first run: the player's stored files beside the demo.
  begin(stored, demo) {
    this.#kept = stored;
    this.#demo = demo;
    return this.restart();
  }

  // A new run in place of the one shown; keys typed for the old one are dropped.
  restart() {
    const { createQuorvan, keyboard, transcript } = this.#parts;
    const current = { FS: null, ended: false };
    if (this.#run !== null) keyboard.discard();
    keyboard.stopWaiting();
    this.#run = current;
    keyboard.open();
    transcript.breakLine();
    this.#events.onState('starting');
    return startEngine(createQuorvan, {
      page: this.#pageFor(current),
      files: new Map([...this.#kept, ...this.#demo]),
      onFolder: (FS, refused) => {
        current.FS = FS;
        this.#leaveOut(refused);
      },
      onAbort: () => this.#end(current, 'The interpreter stopped unexpectedly. Play again starts anew.'),
    });
  }

  // The player's files (name -> { bytes, modified }) as they stand: the
  // running folder's, else the kept ones.
  files() { return this.#run && this.#run.FS ? readFolder(this.#run.FS) : new Map(this.#kept); }

  // The player's file names with their times (name -> modified), as files() has them.
  listing() {
    if (this.#run && this.#run.FS) return listFolder(this.#run.FS);
    return new Map([...this.#kept].map(([name, { modified }]) => [name, modified]));
  }

  // Puts files among the kept ones and, unless the next run is to have them
  // (intoRun false), into the running folder; returns those the folder
  // could not hold, [{ name, reason }].
  add(files, { intoRun = true } = {}) {
    const refused = [];
    for (const [name, file] of files) {
      try {
        if (intoRun && this.#run && this.#run.FS) writeFile(this.#run.FS, name, file);
        this.#kept.set(name, file);
      } catch (error) {
        refused.push({ name, reason: 'the file system refused it' });
      }
    }
    return refused;
  }

  has(name) { return this.#kept.has(name); }

  // Takes files out of the kept ones and the running folder; a file the
  // game has open stays readable to it until it closes the file.
  remove(names) {
    const FS = this.#run && this.#run.FS;
    for (const name of names) {
      this.#kept.delete(name);
      if (FS && FS.analyzePath(FOLDER + '/' + name).exists) FS.unlink(FOLDER + '/' + name);
    }
  }

  // Writes the kept files to the browser's storage.
  store() { return this.#parts.storage.persist(this.#kept); }

  #leaveOut(refused) {
    if (!refused.length) return;
    for (const { name } of refused) {
      this.#kept.delete(name);
      this.#parts.storage.setAside(name);
    }
    this.#events.onSetAside(refused);
  }

  #end(current, message) {
    if (current !== this.#run) return;
    current.ended = true;
    this.#parts.keyboard.close();
    this.#events.onState('ended');
    this.#events.onEnded(message);
  }

  #persist(current, FS) {
    const files = readFolder(FS || current.FS);
    if (current === this.#run) this.#kept = files;
    return this.#parts.storage.persist(files);
  }

  // A run that was replaced may still wake once (while it stored a save):
  // it draws nothing, gets no keys, and the folder it writes is no longer
  // the player's.
  #pageFor(current) {
    const { screen, keyboard, sound, transcript, storage } = this.#parts;
    const shown = () => current === this.#run;
    return {
      columns: () => screen.chooseColumns(),
      codePage: (symbols) => keyboard.adoptCodePage(symbols),
      showRow: (row, text) => { if (shown()) screen.showRow(row, text); },
      showCursor: (row, column, visible, width) => { if (shown()) screen.showCursor(row, column, visible, width); },
      takeKey: () => (shown() ? keyboard.take() : -1),
      whenKey: (wake) => {
        if (!shown()) return;  // a run that was replaced sleeps for good
        keyboard.whenKey((key) => {
          this.#events.onState('running');
          wake(key);
        });
        this.#events.onState('waiting');
        if (storage.failed) this.#persist(current).catch(() => {});
      },
      discardKeys: () => { if (shown()) keyboard.discard(); },
      bell: () => {
        if (!shown()) return;
        screen.flash();
        sound.beep();
      },
      transcript: (text, complete) => {
        if (!shown()) return;
        transcript.add(text, complete);
        this.#events.onText(text, complete);
      },
      finish: () => {
        if (!shown()) return;
        this.#kept = readFolder(current.FS);
        this.#end(current, 'The game has ended. Play again starts anew.');
      },
      persist: (FS) => (shown() ? this.#persist(current, FS) : Promise.resolve()),
    };
  }
}
