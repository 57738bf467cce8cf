// The keys of a PC keyboard, as the engine takes them: code | scan << 8, a
// character code, or a scan code for a key that gives none. Browser key
// events are named as the tests and play-keys name them ("Enter",
// "Control+ArrowLeft", "Alt+KeyQ", "Shift+F1") and looked up in one table.
// The codes are the terminal edition's (src/console/Key.h and the curses
// back end's conversions); keys.test.mjs checks the table against them. No
// DOM: keyOf takes any object shaped like a KeyboardEvent.

export const character = (code) => code;
export const extended = (scan) => scan << 8;

// The codes by the terminal edition's names.
export const CODES = {
  CTRL_C: 3, BACKSPACE: 8, TAB: 9, ENTER: 13, ESC: 27,
  SCAN_BREAK: 0, SCAN_F1: 59, SCAN_HOME: 71, SCAN_UP: 72, SCAN_PAGE_UP: 73, SCAN_LEFT: 75, SCAN_RIGHT: 77,
  SCAN_END: 79, SCAN_DOWN: 80, SCAN_PAGE_DOWN: 81, SCAN_INSERT: 82, SCAN_DELETE: 83,
  SCAN_CTRL_LEFT: 115, SCAN_CTRL_RIGHT: 116, SCAN_CTRL_END: 117, SCAN_F11: 133, SCAN_F12: 134,
};

// The scan codes of the letter keys, Q to M along the PC keyboard's rows
// (Alt and a letter gives its scan code), and of Alt with the digits 1..0.
const LETTER_ROWS = [['QWERTYUIOP', 16], ['ASDFGHJKL', 30], ['ZXCVBNM', 44]];
const ALT_DIGIT_1 = 120;

// Keys whose PC codes only a PC keyboard gives; the terminal edition never
// receives them, so only the page names them.
const CTRL_HOME = 119;
const CTRL_PAGE_DOWN = 118;
const CTRL_PAGE_UP = 132;
const CTRL_UP = 141;
const CTRL_DOWN = 145;
const CTRL_INSERT = 146;
const CTRL_DELETE = 147;
const CTRL_ENTER = 10;
const CTRL_BACKSPACE = 127;
// F1..F10 with Shift, Ctrl and Alt; F11 and F12 with each.
const F1_WITH = { Shift: 84, Control: 94, Alt: 104 };
const F11_WITH = { Shift: 135, Control: 137, Alt: 139 };

function buildTable() {
  const c = CODES;
  const table = new Map([
    ['Enter', character(c.ENTER)], ['Backspace', character(c.BACKSPACE)], ['Tab', character(c.TAB)],
    ['Escape', character(c.ESC)],
    ['ArrowUp', extended(c.SCAN_UP)], ['ArrowDown', extended(c.SCAN_DOWN)],
    ['ArrowLeft', extended(c.SCAN_LEFT)], ['ArrowRight', extended(c.SCAN_RIGHT)],
    ['Home', extended(c.SCAN_HOME)], ['End', extended(c.SCAN_END)],
    ['PageUp', extended(c.SCAN_PAGE_UP)], ['PageDown', extended(c.SCAN_PAGE_DOWN)],
    ['Insert', extended(c.SCAN_INSERT)], ['Delete', extended(c.SCAN_DELETE)],
    ['Control+ArrowLeft', extended(c.SCAN_CTRL_LEFT)], ['Control+ArrowRight', extended(c.SCAN_CTRL_RIGHT)],
    ['Control+End', extended(c.SCAN_CTRL_END)], ['Control+Home', extended(CTRL_HOME)],
    ['Control+PageUp', extended(CTRL_PAGE_UP)], ['Control+PageDown', extended(CTRL_PAGE_DOWN)],
    ['Control+ArrowUp', extended(CTRL_UP)], ['Control+ArrowDown', extended(CTRL_DOWN)],
    ['Control+Insert', extended(CTRL_INSERT)], ['Control+Delete', extended(CTRL_DELETE)],
    ['Control+Enter', character(CTRL_ENTER)], ['Control+Backspace', character(CTRL_BACKSPACE)],
    ['Control+Cancel', extended(c.SCAN_BREAK)],
    ['F11', extended(c.SCAN_F11)], ['F12', extended(c.SCAN_F12)],
  ]);
  for (let n = 1; n <= 10; ++n) table.set(`F${n}`, extended(c.SCAN_F1 + n - 1));
  for (const [modifier, base] of Object.entries(F1_WITH)) {
    for (let n = 1; n <= 10; ++n) table.set(`${modifier}+F${n}`, extended(base + n - 1));
  }
  for (const [modifier, base] of Object.entries(F11_WITH)) {
    table.set(`${modifier}+F11`, extended(base));
    table.set(`${modifier}+F12`, extended(base + 1));
  }
  for (const [letters, first] of LETTER_ROWS) {
    [...letters].forEach((letter, i) => table.set(`Alt+Key${letter}`, extended(first + i)));
  }
  for (let digit = 0; digit <= 9; ++digit) {
    table.set(`Alt+Digit${digit}`, extended(ALT_DIGIT_1 + (digit + 9) % 10));
  }
  for (let letter = 65; letter <= 90; ++letter) {
    // Ctrl+V pastes: left to the browser (and typed through the paste event).
    if (letter !== 86) table.set(`Control+Key${String.fromCharCode(letter)}`, character(letter - 64));
  }
  return table;
}

// Every key the page takes from a key event, by name.
export const NAMED_KEYS = buildTable();

// The name of a key event in the table's terms, or null for one the page
// leaves to the browser. Alt is read by the physical key (event.code),
// since Alt changes the character some layouts give.
export function nameOf(event) {
  const key = event.key;
  if (key === 'Cancel' || (event.ctrlKey && (event.code === 'Pause' || key === 'Pause'))) return 'Control+Cancel';
  if (/^F([1-9]|1[0-2])$/.test(key)) {
    const modifier = event.altKey ? 'Alt+' : event.ctrlKey ? 'Control+' : event.shiftKey ? 'Shift+' : '';
    return modifier + key;
  }
  if (event.ctrlKey && !event.altKey && !event.metaKey) {
    return 'Control+' + (/^[a-z]$/i.test(key) ? 'Key' + key.toUpperCase() : key);
  }
  if (event.altKey && !event.ctrlKey && !event.metaKey) return 'Alt+' + event.code;
  if (event.metaKey) return null;
  // Shift+Tab is left to the browser: it takes the focus back to the
  // toolbar, so no one who plays by keyboard alone is kept in the game.
  if (key === 'Tab' && event.shiftKey) return null;
  return key;
}

// The bytes of the PC character set by the symbols the page shows for
// them. Until the engine has sent its table, keys typed during loading are
// taken as ASCII.
export class CodePage {
  #byteOfSymbol = new Map();

  constructor() { this.#addAscii(); }

  // symbols[byte]: the code point shown for each byte 0..255.
  adopt(symbols) {
    this.#byteOfSymbol.clear();
    for (let byte = 255; byte >= 1; --byte) this.#byteOfSymbol.set(String.fromCodePoint(symbols[byte]), byte);
    this.#addAscii();
  }

  // The byte of a symbol, or undefined for one the character set lacks.
  byteOf(symbol) { return this.#byteOfSymbol.get(symbol); }

  #addAscii() {
    for (let byte = 32; byte < 127; ++byte) this.#byteOfSymbol.set(String.fromCharCode(byte), byte);
  }
}

// The key of a keydown event: a PC key, null to leave the event to the
// browser, or undefined to swallow it (a symbol the character set lacks).
// With text selected, Ctrl+C copies it instead of breaking.
export function keyOf(event, codePage, hasSelection = false) {
  const name = nameOf(event);
  if (name === null) return null;
  if (name === 'Control+KeyC' && hasSelection) return null;
  if (NAMED_KEYS.has(name)) return NAMED_KEYS.get(name);
  // A combination the table lacks is the browser's; a symbol typed with
  // Ctrl and Alt together (AltGr) is named by itself, and typed.
  if (name !== event.key || [...name].length !== 1) return null;
  const byte = codePage.byteOf(event.key);
  return byte === undefined ? undefined : character(byte);
}

// The keys of typed or pasted text: a line break is Enter, and symbols the
// character set lacks are dropped.
export function keysOfText(text, codePage) {
  const keys = [];
  for (const ch of text.replace(/\r\n?/g, '\n')) {
    if (ch === '\n') keys.push(character(CODES.ENTER));
    else if (codePage.byteOf(ch) !== undefined) keys.push(character(codePage.byteOf(ch)));
  }
  return keys;
}
