// The running text of one game, as the plain stream writes it (the lines
// the engine's transcript sends, commands included, each ended by a line
// feed), kept to be downloaded; and what its open line says the game waits
// at. No DOM: the tests read it in Node.

// Past this many characters the oldest lines are dropped (a game of a
// thousand commands is a few hundred thousand).
export const TEXT_LIMIT = 1 << 20;
export const DROPPED = '[The beginning of this transcript was dropped: it grew past 1 MiB.]\n';

// The prompts the page offers names at, as the open line shows them while
// the game waits (a prompt's trailing blank is held back until text follows).
const PROMPTS = new Map([['>', 'command'], ['Save file', 'save'], ['Load file', 'load'], ['Adventure name', 'adventure']]);
const NAME_LINE = /^Adventure name (.+)$/;

export class GameText {
  #done = '';       // the lines ended so far
  #open = '';       // the line not yet ended
  #dropped = false;
  #adventure = null;
  #revision = 0;

  constructor(started = Date.now()) { this.started = started; }

  // Text of the open line; complete ends it.
  add(text, complete) {
    if (text || complete) ++this.#revision;
    this.#open += text;
    if (!complete) return;
    const name = NAME_LINE.exec(this.#open);
    if (name) this.#adventure = name[1].trim() || this.#adventure;
    this.#done += this.#open + '\n';
    this.#open = '';
    if (this.#done.length > TEXT_LIMIT) this.#drop();
  }

  // The whole text so far, the open line included.
  get text() { return (this.#dropped ? DROPPED : '') + this.#done + this.#open; }

  get openLine() { return this.#open; }

  // A number that grows with each change of the text.
  get revision() { return this.#revision; }

  // The name last answered at "Adventure name ", or null before one is.
  get adventure() { return this.#adventure; }

  // 'command', 'save', 'load' or 'adventure' when the open line is that
  // prompt, else null. Meaningful while the game waits for a key: typing
  // adds nothing to the line until Enter ends it.
  get prompt() { return PROMPTS.get(this.#open) ?? null; }

  // Drops whole lines from the start down to nine tenths of the limit, so
  // that the next lines do not drop again at once.
  #drop() {
    const cut = this.#done.indexOf('\n', this.#done.length - Math.floor(TEXT_LIMIT * 0.9));
    this.#done = this.#done.slice(cut + 1);
    this.#dropped = true;
  }
}
