// The 25 rows on the page: their text, the cursor, the bell's flash, and a
// font size that fits 80 columns (or 40, where 80 would not be readable)
// into the window, made smaller or larger by the player's choice.

export const ROWS = 25;
// The smallest font, as a share of the browser's own size, at which 80
// columns still count as readable; below it the screen has 40.
const MIN_READABLE = 0.75;
const PREFERRED = 1.125;
const ROW_HEIGHT = 1.25;  // em, as the style sheet sets it

export class Screen {
  #terminal;
  #screen;
  #rows = [];
  #cursor;
  #charRatio = 0.6;  // width of a character per unit of font size
  #columns = 80;
  #scale = 1;
  #bells = 0;
  #firstShownAt = null;  // undefined while the first frame is pending

  // terminal holds screen (the rows) and cursor.
  constructor({ terminal, screen, cursor }) {
    this.#terminal = terminal;
    this.#cursor = cursor;
    for (let row = 1; row <= ROWS; ++row) {
      const element = document.createElement('div');
      element.className = 'row';
      screen.appendChild(element);
      this.#rows.push(element);
    }
    this.#screen = screen;
    window.addEventListener('resize', () => this.#fitFont());
    // A window half covered by an on-screen keyboard keeps the typing in view.
    window.visualViewport?.addEventListener('resize', () => {
      if (!cursor.hidden) cursor.scrollIntoView({ block: 'nearest' });
    });
    terminal.addEventListener('animationend', () => terminal.classList.remove('bell'));
  }

  // performance.now() of the frame that first showed text in the top row
  // (the title), or null until then.
  get firstShownAt() { return this.#firstShownAt ?? null; }

  // The width to play at, chosen by what fits now.
  chooseColumns() {
    this.#measureCharacter();
    this.#columns = this.#columnsThatFit();
    this.#fitFont();
    return this.#columns;
  }

  showRow(row, text) {
    fillRow(this.#rows[row - 1], text);
    if (row === 1 && this.#firstShownAt === null && text.trim()) {
      this.#firstShownAt = undefined;
      // The title is on the screen with the frame after the engine yields.
      requestAnimationFrame(() => { this.#firstShownAt = performance.now(); });
    }
  }

  showCursor(row, column, visible, width) {
    if (width !== this.#columns) {
      this.#columns = width;
      this.#fitFont();
    }
    const cursor = this.#cursor;
    cursor.hidden = !visible;
    cursor.dataset.row = String(row);
    cursor.dataset.column = String(column);
    cursor.style.top = (row - 1) * ROW_HEIGHT + 'em';
    cursor.style.left = (Math.min(column, width) - 1) + 'ch';
    // A small window, or one half covered by an on-screen keyboard, scrolls
    // to where the typing is.
    const box = cursor.getBoundingClientRect();
    const view = window.visualViewport;
    if (box.bottom > (view ? view.height : window.innerHeight) || box.top < 0) {
      cursor.scrollIntoView({ block: 'nearest' });
    }
  }

  // The player's size, as a share of the size that fits; the columns
  // always fit the width.
  setScale(scale) {
    this.#scale = scale;
    this.#fitFont();
  }

  // The flash; the count of bells so far stands in data-bells for tests.
  flash() {
    const terminal = this.#terminal;
    terminal.dataset.bells = String(++this.#bells);
    terminal.classList.remove('bell');
    void terminal.offsetWidth;  // restarts the flash when bells follow each other
    terminal.classList.add('bell');
  }

  #measureCharacter() {
    const probe = document.createElement('span');
    probe.className = 'probe';
    // At one size whatever the screen's, so that the ratio does not depend on it.
    probe.style.fontSize = '100px';
    probe.textContent = 'M'.repeat(40);
    this.#screen.appendChild(probe);
    const ratio = probe.getBoundingClientRect().width / 40 / parseFloat(getComputedStyle(probe).fontSize);
    probe.remove();
    if (ratio > 0) this.#charRatio = ratio;
  }

  // The container's width inside its padding, and the screen's own
  // padding in em (which scales with the screen's font).
  #room() {
    const padding = (element) => {
      const style = getComputedStyle(element);
      return parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    };
    const terminal = this.#terminal;
    const container = terminal.parentElement;
    return {
      width: Math.max(0, container.clientWidth - padding(container)),
      own: padding(terminal) / parseFloat(getComputedStyle(terminal).fontSize),
    };
  }

  // The width for the columns at the preferred size: the room less the screen's padding at that size.
  #availableWidth() {
    const { width, own } = this.#room();
    return Math.max(0, width - own * PREFERRED * baseFontSize());
  }

  // The largest size at which the columns and the screen's padding fit the
  // room (less a pixel, for the rounding of the rows' widths).
  #sizeByWidth() {
    const { width, own } = this.#room();
    return Math.max(0, width - 1) / (this.#columns * this.#charRatio + own);
  }

  // What fits decides: 80 columns when they fit at a readable size, else 40.
  #columnsThatFit() {
    const fit80 = this.#availableWidth() / (80 * this.#charRatio);
    return fit80 >= MIN_READABLE * baseFontSize() ? 80 : 40;
  }

  // The largest size up to the preferred one at which the columns fit the
  // width and, where that leaves a readable size, the 25 rows the height;
  // then the player's scale, as far as the width allows.
  #fitFont() {
    const base = baseFontSize();
    const byWidth = this.#sizeByWidth();
    const above = this.#terminal.getBoundingClientRect().top + window.scrollY;
    const byHeight = (window.innerHeight - above) / (ROWS * ROW_HEIGHT + 1);  // rows and padding, in em
    const fits = Math.max(MIN_READABLE * base, Math.min(byHeight, PREFERRED * base));
    const size = Math.min(byWidth, fits * this.#scale);
    this.#terminal.style.fontSize = Math.max(size, 4) + 'px';
  }
}

function baseFontSize() { return parseFloat(getComputedStyle(document.documentElement).fontSize) || 16; }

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
