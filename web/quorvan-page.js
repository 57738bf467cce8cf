// The page of the browser edition: draws the interpreter's 25 rows, turns key
// events into the keys of a PC keyboard, keeps the game's folder in the
// browser's storage, and moves adventures and saves in and out.
'use strict';

(function () {
  const FOLDER = '/play';
  const ROWS = 25;
  const DEMO_FILES = ['DEMO.DAT', 'DEMO.REF'];
  // The smallest font, as a share of the browser's own size, at which 80
  // columns still count as readable; below it the screen has 40.
  const MIN_READABLE = 0.75;
  const PREFERRED = 1.125;

  const $ = (id) => document.getElementById(id);
  const screenElement = $('screen');
  const terminalElement = $('terminal');
  const cursorElement = $('cursor');
  const keyboard = $('keyboard');
  const transcriptElement = $('transcript');
  const statusElement = $('status');
  const playAgainButton = $('play-again');
  const soundButton = $('sound');

  function say(text) { statusElement.textContent = text; }

  // ---- The browser's storage: one IndexedDB store of the folder's files ----

  const storage = {
    db: null,
    stored: new Map(),      // name -> bytes as last written to the store
    chain: Promise.resolve(),
    failed: false,

    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open('quorvan', 1);
        } catch (e) {
          resolve(false);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore('files');
        request.onsuccess = () => { this.db = request.result; resolve(true); };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(false);
      });
    },

    loadAll() {
      if (!this.db) return Promise.resolve(new Map());
      return new Promise((resolve) => {
        const files = new Map();
        const transaction = this.db.transaction('files', 'readonly');
        const cursorRequest = transaction.objectStore('files').openCursor();
        cursorRequest.onsuccess = () => {
          const cursor = cursorRequest.result;
          if (!cursor) return;
          files.set(String(cursor.key), new Uint8Array(cursor.value));
          cursor.continue();
        };
        transaction.oncomplete = () => {
          for (const [name, bytes] of files) this.stored.set(name, bytes);
          resolve(files);
        };
        transaction.onerror = transaction.onabort = () => resolve(files);
      });
    },

    // Writes the folder as it stands into the store, in one transaction that
    // is complete on disk before the promise resolves: a refused write leaves
    // the store as it was. Calls run one after the other.
    persist(folder) {
      const run = () => this.write(folder);
      const result = this.chain.then(run, run);
      this.chain = result.catch(() => {});
      return result;
    },

    write(folder) {
      if (!this.db) return Promise.reject(new Error('no storage'));
      const changed = [];
      for (const [name, bytes] of folder) {
        if (!sameBytes(this.stored.get(name), bytes)) changed.push([name, bytes]);
      }
      const removed = [...this.stored.keys()].filter((name) => !folder.has(name));
      if (changed.length === 0 && removed.length === 0) return Promise.resolve();
      return new Promise((resolve, reject) => {
        let transaction;
        try {
          transaction = this.db.transaction('files', 'readwrite', { durability: 'strict' });
          const store = transaction.objectStore('files');
          for (const [name, bytes] of changed) store.put(bytes.slice().buffer, name);
          for (const name of removed) store.delete(name);
        } catch (e) {
          if (transaction) try { transaction.abort(); } catch (ignored) { /* already ended */ }
          this.refused();
          reject(e);
          return;
        }
        transaction.oncomplete = () => {
          for (const [name, bytes] of changed) this.stored.set(name, bytes.slice());
          for (const name of removed) this.stored.delete(name);
          if (this.failed) say('Saves are kept in this browser again.');
          this.failed = false;
          resolve();
        };
        transaction.onabort = () => { this.refused(); reject(transaction.error || new Error('aborted')); };
      });
    },

    refused() {
      this.failed = true;
      say('The browser refused to store the saves: they may be lost when this page closes.');
    },
  };

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The files of the game's folder, as kept between runs. The bundled demo is
  // part of the page, not of the player's storage.
  function folderFiles(FS) {
    const files = new Map();
    for (const name of FS.readdir(FOLDER)) {
      if (name === '.' || name === '..' || DEMO_FILES.includes(name)) continue;
      const path = FOLDER + '/' + name;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      files.set(name, FS.readFile(path));
    }
    return files;
  }

  function isAdventureFile(name) { return /\.(dat|ref)$/i.test(name); }
  function isSaveFile(name) { return !isAdventureFile(name) && !name.startsWith('.'); }

  // ---- The screen ----

  const rowElements = [];
  for (let row = 1; row <= ROWS; ++row) {
    const element = document.createElement('div');
    element.className = 'row';
    screenElement.appendChild(element);
    rowElements.push(element);
  }

  let charRatio = 0.6;  // width of a character per unit of font size
  let columnsShown = 80;

  function measureCharacter() {
    const probe = document.createElement('span');
    probe.className = 'probe';
    probe.textContent = 'M'.repeat(40);
    screenElement.appendChild(probe);
    const ratio = probe.getBoundingClientRect().width / 40 / parseFloat(getComputedStyle(probe).fontSize);
    probe.remove();
    if (ratio > 0) charRatio = ratio;
  }

  function baseFontSize() { return parseFloat(getComputedStyle(document.documentElement).fontSize) || 16; }

  // The width for the columns: the container's, less its padding and the screen's.
  function availableWidth() {
    const padding = (element) => {
      const style = getComputedStyle(element);
      return parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    };
    const container = terminalElement.parentElement;
    // The screen's padding is in em, so it scales with the font: counted at the preferred size.
    const own = padding(terminalElement) / parseFloat(getComputedStyle(terminalElement).fontSize);
    return Math.max(0, container.clientWidth - padding(container) - own * PREFERRED * baseFontSize());
  }

  // What fits decides: 80 columns when they fit at a readable size, else 40.
  function columnsThatFit() {
    const fit80 = availableWidth() / (80 * charRatio);
    return fit80 >= MIN_READABLE * baseFontSize() ? 80 : 40;
  }

  // The largest size up to the preferred one at which the columns fit the
  // width and, where that leaves a readable size, the 25 rows the height.
  function fitFont() {
    const base = baseFontSize();
    const byWidth = availableWidth() / (columnsShown * charRatio);
    const above = terminalElement.getBoundingClientRect().top + window.scrollY;
    const byHeight = (window.innerHeight - above) / (ROWS * 1.25 + 1);  // rows and padding, in em
    const size = Math.min(byWidth, Math.max(MIN_READABLE * base, Math.min(byHeight, PREFERRED * base)));
    terminalElement.style.fontSize = Math.max(size, 4) + 'px';
  }

  // Symbols other than ASCII stand in a cell of their own, so that a glyph
  // taken from a fallback font cannot shift the columns after it.
  function fillRow(element, text) {
    element.textContent = '';
    let plain = '';
    for (const ch of text) {
      if (ch.charCodeAt(0) < 128) {
        plain += ch;
        continue;
      }
      if (plain) element.appendChild(document.createTextNode(plain));
      plain = '';
      const cell = document.createElement('span');
      cell.className = 'cell';
      cell.textContent = ch;
      element.appendChild(cell);
    }
    if (plain) element.appendChild(document.createTextNode(plain));
  }

  function showCursor(row, column, visible, width) {
    if (width !== columnsShown) {
      columnsShown = width;
      fitFont();
    }
    cursorElement.hidden = !visible;
    cursorElement.dataset.row = String(row);
    cursorElement.dataset.column = String(column);
    cursorElement.style.top = (row - 1) * 1.25 + 'em';
    cursorElement.style.left = (Math.min(column, width) - 1) + 'ch';
    // A small window, or one half covered by an on-screen keyboard, scrolls
    // to where the typing is.
    const box = cursorElement.getBoundingClientRect();
    const view = window.visualViewport;
    if (box.bottom > (view ? view.height : window.innerHeight) || box.top < 0) {
      cursorElement.scrollIntoView({ block: 'nearest' });
    }
  }

  // ---- The running text, for screen readers ----

  const TRANSCRIPT_LINES = 400;
  let openLine = null;

  function transcript(text, complete) {
    if (!openLine) {
      openLine = document.createElement('div');
      transcriptElement.appendChild(openLine);
      while (transcriptElement.childElementCount > TRANSCRIPT_LINES) transcriptElement.firstElementChild.remove();
    }
    if (text) openLine.appendChild(document.createTextNode(text));
    if (complete) openLine = null;
  }

  // ---- The bell ----

  let sound = localStorage.getItem('quorvan-sound') === 'on';
  let audio = null;

  function showSound() {
    soundButton.textContent = sound ? 'Sound on' : 'Sound off';
    soundButton.setAttribute('aria-pressed', String(sound));
  }

  let bells = 0;

  function bell() {
    terminalElement.dataset.bells = String(++bells);
    terminalElement.classList.remove('bell');
    void terminalElement.offsetWidth;  // restarts the flash when bells follow each other
    terminalElement.classList.add('bell');
    if (!sound || !audio) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.frequency.value = 800;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + 0.12);
  }
  terminalElement.addEventListener('animationend', () => terminalElement.classList.remove('bell'));

  soundButton.addEventListener('click', () => {
    sound = !sound;
    localStorage.setItem('quorvan-sound', sound ? 'on' : 'off');
    if (sound && !audio) audio = new AudioContext();
    showSound();
    keyboard.focus();
  });

  // ---- Keys: code | scan << 8, as the PC keyboard reports them ----

  // Until the interpreter has sent its table, keys typed during loading
  // are taken as ASCII.
  const byteOfSymbol = new Map();
  for (let byte = 32; byte < 127; ++byte) byteOfSymbol.set(String.fromCharCode(byte), byte);
  const keys = [];
  let waiter = null;

  function codePage(symbols) {
    byteOfSymbol.clear();
    for (let byte = 255; byte >= 1; --byte) byteOfSymbol.set(String.fromCodePoint(symbols[byte]), byte);
    for (let byte = 32; byte < 127; ++byte) byteOfSymbol.set(String.fromCharCode(byte), byte);
  }

  function setState(state) { document.body.dataset.state = state; }

  function deliver(key) {
    if (run !== null && run.ended) return;
    if (waiter) {
      const wake = waiter;
      waiter = null;
      setState('running');
      wake(key);
    } else {
      keys.push(key);
    }
  }

  const character = (code) => code;
  const extended = (scan) => scan << 8;

  const PLAIN_KEYS = {
    Enter: character(13), Backspace: character(8), Tab: character(9), Escape: character(27),
    ArrowUp: extended(72), ArrowDown: extended(80), ArrowLeft: extended(75), ArrowRight: extended(77),
    Home: extended(71), End: extended(79), PageUp: extended(73), PageDown: extended(81),
    Insert: extended(82), Delete: extended(83),
  };
  const CONTROL_KEYS = {
    Enter: character(10), ArrowLeft: extended(115), ArrowRight: extended(116), End: extended(117),
    Home: extended(119), PageUp: extended(132), PageDown: extended(118), ArrowUp: extended(141),
    ArrowDown: extended(145), Insert: extended(146), Delete: extended(147), Backspace: character(127),
  };

  function functionKey(n, event) {
    if (n <= 10) {
      const base = event.altKey ? 104 : event.ctrlKey ? 94 : event.shiftKey ? 84 : 59;
      return extended(base + n - 1);
    }
    const base = event.altKey ? 139 : event.ctrlKey ? 137 : event.shiftKey ? 135 : 133;
    return extended(base + n - 11);
  }

  const ALT_LETTERS = 'QWERTYUIOPASDFGHJKLZXCVBNM';
  const ALT_SCANS = [16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                     44, 45, 46, 47, 48, 49, 50];

  function hasSelection() {
    const selection = window.getSelection();
    return selection && !selection.isCollapsed && String(selection).length > 0;
  }

  // The key of a keydown event, or null to leave the event to the browser.
  function keyOf(event) {
    const key = event.key;
    if (key === 'Cancel' || (event.ctrlKey && (event.code === 'Pause' || key === 'Pause'))) return 0;
    const f = /^F([1-9]|1[0-2])$/.exec(key);
    if (f) return functionKey(Number(f[1]), event);
    if (event.ctrlKey && !event.altKey && !event.metaKey) {
      if (key in CONTROL_KEYS) return CONTROL_KEYS[key];
      if (/^[a-z]$/i.test(key)) {
        const letter = key.toUpperCase();
        if (letter === 'C') return hasSelection() ? null : character(3);
        if (letter === 'V') return null;  // paste
        return character(letter.charCodeAt(0) - 64);
      }
      return null;
    }
    if (event.altKey && !event.ctrlKey && !event.metaKey) {
      const letter = /^Key([A-Z])$/.exec(event.code);
      if (letter) return extended(ALT_SCANS[ALT_LETTERS.indexOf(letter[1])]);
      const digit = /^Digit([0-9])$/.exec(event.code);
      if (digit) return extended(digit[1] === '0' ? 129 : 119 + Number(digit[1]));
      return null;
    }
    if (event.metaKey) return null;
    // Shift+Tab is left to the browser: it takes the focus back to the
    // toolbar, so no one who plays by keyboard alone is kept in the game.
    if (key === 'Tab' && event.shiftKey) return null;
    if (key in PLAIN_KEYS) return PLAIN_KEYS[key];
    if ([...key].length === 1) return byteOfSymbol.has(key) ? character(byteOfSymbol.get(key)) : undefined;
    return null;
  }

  function typeText(text) {
    for (const ch of text.replace(/\r\n?/g, '\n')) {
      if (ch === '\n') deliver(character(13));
      else if (byteOfSymbol.has(ch)) deliver(character(byteOfSymbol.get(ch)));
    }
  }

  function onKeyDown(event) {
    // After the end the keys are the browser's again: Tab reaches Play again.
    if (run !== null && run.ended) return;
    if (event.isComposing || event.keyCode === 229) return;  // an on-screen keyboard: see input
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    if (key !== undefined) deliver(key);
  }
  keyboard.addEventListener('keydown', onKeyDown);
  // Keys pressed while nothing has the focus (the page still loading, a
  // click beside the screen) are the game's too.
  document.addEventListener('keydown', (event) => {
    if (event.target !== document.body && event.target !== document.documentElement) return;
    keyboard.focus();
    onKeyDown(event);
  });
  keyboard.focus();

  // On-screen keyboards send text and edits as input events rather than keys;
  // those that compose a word at a time send it when the word is done.
  keyboard.addEventListener('input', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.inputType === 'deleteContentBackward') deliver(character(8));
    else if (event.inputType === 'insertLineBreak') deliver(character(13));
    else if (event.data) typeText(event.data);
    else if (keyboard.value) typeText(keyboard.value);
    keyboard.value = '';
  });

  keyboard.addEventListener('compositionend', (event) => {
    if (event.data) typeText(event.data);
    keyboard.value = '';
  });

  keyboard.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  });

  terminalElement.addEventListener('click', () => { if (!hasSelection()) keyboard.focus(); });

  // ---- One run of the interpreter ----

  let run = null;
  let firstScreenAt = null;  // the frame that first showed the title (performance.now())
  let demo = null;         // the bundled demo's files
  let kept = new Map();    // the player's files, carried from run to run

  function page(current) {
    return {
      columns() { measureCharacter(); columnsShown = columnsThatFit(); fitFont(); return columnsShown; },
      codePage,
      showRow(row, text) {
        if (current !== run) return;
        fillRow(rowElements[row - 1], text);
        if (row === 1 && firstScreenAt === null && text.trim()) {
          firstScreenAt = undefined;
          // The title is on the screen with the frame after the engine yields.
          requestAnimationFrame(() => { firstScreenAt = performance.now(); });
        }
      },
      showCursor(row, column, visible, width) { if (current === run) showCursor(row, column, visible, width); },
      // A run that was replaced while it stored a save may still wake once:
      // it gets no keys, and the folder it writes is no longer the player's.
      takeKey() { return current === run && keys.length ? keys.shift() : -1; },
      whenKey(wake) {
        if (current !== run) return;  // a run that was replaced sleeps for good
        waiter = wake;
        setState('waiting');
        if (storage.failed) persistFolder(current).catch(() => {});
      },
      discardKeys() { keys.length = 0; },
      bell() { if (current === run) bell(); },
      transcript(text, complete) { if (current === run) transcript(text, complete); },
      finish() {
        if (current !== run) return;
        current.ended = true;
        kept = folderFiles(current.FS);
        setState('ended');
        // Shown, not focused: a key meant for the game must not start another.
        playAgainButton.hidden = false;
        say('The game has ended. Play again starts anew.');
      },
      persist(FS) { return current === run ? persistFolder(current, FS) : Promise.resolve(); },
    };
  }

  function persistFolder(current, FS) {
    const files = folderFiles(FS || current.FS);
    if (current === run) kept = files;
    return storage.persist(files);
  }

  function startRun() {
    const current = { FS: null, ended: false };
    if (run !== null) keys.length = 0;  // keys meant for the run that is replaced
    run = current;
    waiter = null;
    openLine = null;
    playAgainButton.hidden = true;
    setState('starting');
    const files = kept;
    return createQuorvan({
      quorvanPage: page(current),
      preRun: [(module) => {
        const FS = module.FS;
        current.FS = FS;
        FS.mkdir(FOLDER);
        for (const [name, bytes] of files) FS.writeFile(FOLDER + '/' + name, bytes);
        for (const [name, bytes] of demo) FS.writeFile(FOLDER + '/' + name, bytes);
        FS.chdir(FOLDER);
      }],
      print: () => {},
      printErr: (text) => console.error(text),
      onAbort: () => {
        if (current !== run) return;
        current.ended = true;
        setState('ended');
        playAgainButton.hidden = false;
        say('The interpreter stopped unexpectedly. Play again starts anew.');
      },
    });
  }

  playAgainButton.addEventListener('click', () => {
    say('');
    startRun();
    keyboard.focus();
  });

  // ---- Adventures and saves in and out ----

  function currentFolderWrite(name, bytes) {
    if (run && run.FS) run.FS.writeFile(FOLDER + '/' + name, bytes);
    kept.set(name, bytes);
  }

  // NAME.DAT and NAME.REF, whatever the case of their extension, go into the
  // folder under the names the name prompt opens; the run starts afresh.
  async function openAdventure(fileList) {
    const files = [...fileList];
    const adventure = files.filter((file) => isAdventureFile(file.name));
    const others = files.filter((file) => !isAdventureFile(file.name));
    if (others.length) await uploadSaves(others);
    if (!adventure.length) return;
    const names = new Set();
    for (const file of adventure) {
      const base = file.name.slice(0, -4);
      const name = base + file.name.slice(-4).toUpperCase();
      kept.set(name, new Uint8Array(await file.arrayBuffer()));
      names.add(base);
    }
    const missing = [];
    for (const base of names) {
      for (const extension of ['.DAT', '.REF']) if (!kept.has(base + extension)) missing.push(base + extension);
    }
    await storage.persist(kept).catch(() => {});
    await startRun();
    const typed = [...names].join(' or ');
    say(missing.length
      ? 'Opened ' + typed + ', but ' + missing.join(' and ') + ' is missing: choose both files together.'
      : 'Opened ' + typed + ': type ' + typed + ' at the "Adventure name" prompt.');
    keyboard.focus();
  }

  async function uploadSaves(fileList) {
    const names = [];
    for (const file of fileList) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const entries = /\.zip$/i.test(file.name) ? zip.read(bytes) : [[file.name, bytes]];
      if (entries === null) {
        say(file.name + ' is not a file of saves this page wrote (an uncompressed zip).');
        continue;
      }
      for (const [name, data] of entries) {
        if (!isSaveFile(name) || name.includes('/')) continue;
        currentFolderWrite(name, data);
        names.push(name);
      }
    }
    keyboard.focus();
    if (!names.length) {
      say('No save files among them (adventures go through Open adventure).');
      return;
    }
    await storage.persist(kept).catch(() => {});
    say('Uploaded ' + names.join(', ') + ': type the name at the "Load file" prompt.');
    keyboard.focus();
  }

  function downloadSaves() {
    const files = run && run.FS ? folderFiles(run.FS) : kept;
    const saves = [...files].filter(([name]) => isSaveFile(name));
    if (!saves.length) {
      say('There are no saves yet.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([zip.write(saves)], { type: 'application/zip' }));
    link.download = 'quorvan-saves.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say('Downloaded ' + saves.length + (saves.length === 1 ? ' save.' : ' saves.'));
  }

  $('open-adventure').addEventListener('click', () => $('adventure-files').click());
  $('adventure-files').addEventListener('change', (event) => {
    openAdventure(event.target.files);
    event.target.value = '';
  });
  $('upload-save').addEventListener('click', () => $('save-files').click());
  $('save-files').addEventListener('change', (event) => {
    uploadSaves(event.target.files);
    event.target.value = '';
  });
  $('download-saves').addEventListener('click', () => { downloadSaves(); keyboard.focus(); });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    openAdventure(event.dataTransfer.files);
  });

  // ---- Uncompressed zip archives, for moving several saves at once ----

  const zip = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    const crc32 = (bytes) => {
      let c = 0xFFFFFFFF;
      for (const b of bytes) c = table[(c ^ b) & 0xFF] ^ (c >>> 8);
      return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const encoder = new TextEncoder();

    function write(files) {
      const parts = [];
      const central = [];
      let offset = 0;
      for (const [name, data] of files) {
        const nameBytes = encoder.encode(name);
        const crc = crc32(data);
        const local = new DataView(new ArrayBuffer(30));
        local.setUint32(0, 0x04034b50, true);
        local.setUint16(4, 10, true);
        local.setUint16(6, 0x0800, true);  // names in UTF-8
        local.setUint32(14, crc, true);
        local.setUint32(18, data.length, true);
        local.setUint32(22, data.length, true);
        local.setUint16(26, nameBytes.length, true);
        parts.push(new Uint8Array(local.buffer), nameBytes, data);
        const entry = new DataView(new ArrayBuffer(46));
        entry.setUint32(0, 0x02014b50, true);
        entry.setUint16(4, 10, true);
        entry.setUint16(6, 10, true);
        entry.setUint16(8, 0x0800, true);
        entry.setUint32(16, crc, true);
        entry.setUint32(20, data.length, true);
        entry.setUint32(24, data.length, true);
        entry.setUint16(28, nameBytes.length, true);
        entry.setUint32(42, offset, true);
        central.push(new Uint8Array(entry.buffer), nameBytes);
        offset += 30 + nameBytes.length + data.length;
      }
      const centralSize = central.reduce((sum, part) => sum + part.length, 0);
      const end = new DataView(new ArrayBuffer(22));
      end.setUint32(0, 0x06054b50, true);
      end.setUint16(8, files.length, true);
      end.setUint16(10, files.length, true);
      end.setUint32(12, centralSize, true);
      end.setUint32(16, offset, true);
      return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
    }

    // The stored (uncompressed) entries of an archive, or null when it holds
    // anything else or is damaged.
    function read(bytes) {
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const decoder = new TextDecoder();
      const entries = [];
      let at = 0;
      while (at + 4 <= bytes.length && view.getUint32(at, true) === 0x04034b50) {
        if (at + 30 > bytes.length) return null;
        const flags = view.getUint16(at + 6, true);
        const method = view.getUint16(at + 8, true);
        const size = view.getUint32(at + 18, true);
        const nameLength = view.getUint16(at + 26, true);
        const extraLength = view.getUint16(at + 28, true);
        const start = at + 30 + nameLength + extraLength;
        if (method !== 0 || (flags & 8) || start + size > bytes.length) return null;
        const name = decoder.decode(bytes.subarray(at + 30, at + 30 + nameLength));
        const data = bytes.slice(start, start + size);
        if (crc32(data) !== view.getUint32(at + 14, true)) return null;
        entries.push([name, data]);
        at = start + size;
      }
      return entries.length ? entries : null;
    }

    return { write, read };
  })();

  // ---- Start ----

  window.addEventListener('resize', fitFont);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', () => {
      if (!cursorElement.hidden) cursorElement.scrollIntoView({ block: 'nearest' });
    });
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function start() {
    showSound();
    const [demoData, demoText, opened] = await Promise.all([
      fetchBytes('DEMO.DAT'), fetchBytes('DEMO.REF'),
      storage.open().then((ok) => {
        if (!ok) say('This browser keeps no storage for this page: saves last only until it closes.');
        return storage.loadAll();
      }),
    ]);
    demo = new Map([['DEMO.DAT', demoData], ['DEMO.REF', demoText]]);
    kept = opened;
    keyboard.focus();
    await startRun();
  }

  // For tests and for tools that read the page: whether the interpreter waits
  // for a key with none queued.
  window.quorvan = {
    firstScreenAt: () => firstScreenAt ?? null,
    idle: () => (document.body.dataset.state === 'waiting' || document.body.dataset.state === 'ended') &&
                keys.length === 0,
  };

  start().catch((error) => say('The interpreter could not start: ' + error.message));
})();
