// The player's typing: key events, on-screen keyboards' input events and
// pastes on the page's input element, turned into PC keys (keys.mjs) and
// queued until the engine takes them.

import { CODES, CodePage, character, keyOf, keysOfText } from './keys.mjs';

export class Keyboard {
  #element;
  #codePage = new CodePage();
  #queue = [];
  #waiter = null;
  #open = true;
  #tabTo = null;

  // element: the input element that has the focus while the game does.
  constructor(element) {
    this.#element = element;
    this.#listen();
  }

  // Keys typed and not yet taken.
  get pending() { return this.#queue.length; }

  // Closed, the keys are the browser's again (after the game's end: Tab
  // reaches Play again); open, they are the game's.
  open() { this.#open = true; }
  close() {
    this.#open = false;
    this.stopWaiting();
  }

  // While closed, Tab from the game's input goes to element, when it is
  // shown, rather than to whatever follows in the page.
  leadTabTo(element) { this.#tabTo = element; }

  focus() { this.#element.focus(); }

  // The engine's character set: symbols[byte] is the code point shown for each byte.
  adoptCodePage(symbols) { this.#codePage.adopt(symbols); }

  // The next key typed, or -1 when none is.
  take() { return this.#queue.length ? this.#queue.shift() : -1; }

  // wake(key) is called with the next key typed.
  whenKey(wake) { this.#waiter = wake; }

  stopWaiting() { this.#waiter = null; }

  // Drops the keys typed ahead.
  discard() { this.#queue.length = 0; }

  // Text typed for the player (a name picked): its keys, a line break as Enter.
  type(text) { this.#type(text); }

  deliver(key) {
    if (!this.#open) return;
    if (this.#waiter) {
      const wake = this.#waiter;
      this.#waiter = null;
      wake(key);
    } else {
      this.#queue.push(key);
    }
  }

  #type(text) {
    for (const key of keysOfText(text, this.#codePage)) this.deliver(key);
  }

  #onKeyDown(event) {
    if (!this.#open) {
      const tabTo = this.#tabTo;
      if (event.key === 'Tab' && !event.shiftKey && tabTo && !tabTo.hidden) {
        event.preventDefault();
        tabTo.focus();
      }
      return;
    }
    if (event.isComposing || event.keyCode === 229) return;  // an on-screen keyboard: see input
    const key = keyOf(event, this.#codePage, hasSelection());
    if (key === null) return;
    event.preventDefault();
    if (key !== undefined) this.deliver(key);
  }

  #listen() {
    const element = this.#element;
    element.addEventListener('keydown', (event) => this.#onKeyDown(event));
    // Keys pressed while nothing has the focus (the page still loading, a
    // click beside the screen) are the game's too.
    document.addEventListener('keydown', (event) => {
      if (event.target !== document.body && event.target !== document.documentElement) return;
      element.focus();
      this.#onKeyDown(event);
    });
    // On-screen keyboards send text and edits as input events rather than
    // keys; those that compose a word at a time send it when it is done.
    element.addEventListener('input', (event) => {
      if (event.isComposing || event.inputType === 'insertCompositionText') return;
      if (event.inputType === 'deleteContentBackward') this.deliver(character(CODES.BACKSPACE));
      else if (event.inputType === 'insertLineBreak') this.deliver(character(CODES.ENTER));
      else if (event.data) this.#type(event.data);
      else if (element.value) this.#type(element.value);
      element.value = '';
    });
    element.addEventListener('compositionend', (event) => {
      if (event.data) this.#type(event.data);
      element.value = '';
    });
    element.addEventListener('paste', (event) => {
      event.preventDefault();
      this.#type(event.clipboardData.getData('text/plain'));
    });
  }
}

export function hasSelection() {
  const selection = window.getSelection();
  return Boolean(selection && !selection.isCollapsed && String(selection).length > 0);
}
