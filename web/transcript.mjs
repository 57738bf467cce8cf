// The running text, for screen readers: the engine's transcript line by
// line in a live region, the oldest lines dropped past a bound.

const LINES = 400;

export class Transcript {
  #element;
  #openLine = null;

  constructor(element) { this.#element = element; }

  // Text of the current line; complete ends it.
  add(text, complete) {
    if (!this.#openLine) {
      this.#openLine = document.createElement('div');
      this.#element.appendChild(this.#openLine);
      while (this.#element.childElementCount > LINES) this.#element.firstElementChild.remove();
    }
    if (text) this.#openLine.appendChild(document.createTextNode(text));
    if (complete) this.#openLine = null;
  }

  // A new run starts on a line of its own.
  breakLine() { this.#openLine = null; }
}
