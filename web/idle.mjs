// The page at rest: while the game waits and nothing is typed for a few
// seconds, the cursor stops blinking, as terminals' cursors do, and so does
// the hidden input's own caret (the input is made read-only, which hides
// its caret and keeps the focus). Each blink draws a frame; at rest the
// page draws none. The next key, click or tap wakes both before the key
// is read.

export const REST_AFTER = 10000;  // milliseconds, as GTK's terminals stop blinking

export class Idle {
  #root;
  #input;
  #timer = null;
  #resting = false;

  // root: the element whose "resting" class stops the cursor's blink;
  // input: the element that takes the typing.
  constructor(root, input) {
    this.#root = root;
    this.#input = input;
    // In the capture phase, so that the input is writable again before
    // the key reaches it.
    for (const type of ['keydown', 'pointerdown', 'compositionstart', 'paste']) {
      document.addEventListener(type, () => this.wake(), true);
    }
  }

  get resting() { return this.#resting; }

  // Something happened: the blink comes back, and rest is due again later.
  wake() {
    if (this.#resting) {
      this.#resting = false;
      this.#root.classList.remove('resting');
      this.#input.readOnly = false;
    }
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#rest(), REST_AFTER);
  }

  #rest() {
    this.#resting = true;
    this.#root.classList.add('resting');
    // An on-screen keyboard closes when its input becomes read-only: where
    // a touch screen may be typing, the input's caret goes on blinking.
    if (!matchMedia('(any-pointer: coarse)').matches) this.#input.readOnly = true;
  }
}
