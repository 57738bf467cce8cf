// The imports of the browser back end (src/displays/BrowserTerminal.cpp):
// each forwards to the page object handed to the module as `quorvanPage`,
// whose calls web/engine.mjs lists (the page's is web/game.mjs's, the
// bench's a quiet one).

mergeInto(LibraryManager.library, {
  quorvan_columns__sig: 'i',
  quorvan_columns: function () {
    return Module['quorvanPage'].columns();
  },

  quorvan_code_page__sig: 'vi',
  quorvan_code_page: function (symbols) {
    Module['quorvanPage'].codePage(Array.from(HEAPU32.subarray(symbols >> 2, (symbols >> 2) + 256)));
  },

  quorvan_show_row__sig: 'viii',
  quorvan_show_row: function (row, text, length) {
    Module['quorvanPage'].showRow(row, UTF8ToString(text, length));
  },

  quorvan_show_cursor__sig: 'viiii',
  quorvan_show_cursor: function (row, column, visible, width) {
    Module['quorvanPage'].showCursor(row, column, visible !== 0, width);
  },

  // A key at once when one is waiting; otherwise, when asked to wait, the
  // engine is suspended (nothing runs, no timer) until the page has a key.
  quorvan_read_key__sig: 'ii',
  // While the engine is resumed (rewinding) this import is called again and
  // must hand back the key that woke it, not take another.
  quorvan_read_key: function (wait) {
    var page = Module['quorvanPage'];
    if (Asyncify.state === Asyncify.State.Normal) {
      var key = page.takeKey();
      if (key >= 0 || !wait) return key;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      page.whenKey(wakeUp);
    });
  },

  quorvan_discard_keys__sig: 'v',
  quorvan_discard_keys: function () {
    Module['quorvanPage'].discardKeys();
  },

  quorvan_bell__sig: 'v',
  quorvan_bell: function () {
    Module['quorvanPage'].bell();
  },

  quorvan_transcript__sig: 'viii',
  quorvan_transcript: function (text, length, complete) {
    Module['quorvanPage'].transcript(UTF8ToString(text, length), complete !== 0);
  },

  quorvan_finish__sig: 'v',
  quorvan_finish: function () {
    Module['quorvanPage'].finish();
  },

  // fsync: the game waits until the page's folder has been written to the
  // browser's storage, and a storage that refuses it is reported as an I/O
  // error (the library's own version loses the error code on its way back).
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['quorvanPage'].persist(FS).then(function () { wakeUp(0); }, function () { wakeUp(29); });
    });
  },
});
