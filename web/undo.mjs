// The Undo button: takes back the last command that passed a turn. It sends
// the engine the undo request, a key that no keyboard gives (keys.mjs), so
// every key the game reads keeps its meaning; the engine puts back the game
// and the screen of the prompt before that command. The button is enabled
// only while the game waits at its command prompt with a step to take back
// (the engine tells the page so at each wait), and is reached from the
// keyboard through the toolbar like the other buttons.

import { CODES, extended } from './keys.mjs';

export const UNDO_REQUEST = extended(CODES.SCAN_UNDO);

export class Undo {
  #button;
  #keyboard;
  #say;
  #steps = -1;  // as the engine last told them: -1 away from the command prompt

  // button: the toolbar's Undo; parts: keyboard, say (the status line).
  constructor(button, { keyboard, say }) {
    this.#button = button;
    this.#keyboard = keyboard;
    this.#say = say;
    button.addEventListener('click', () => this.#undo());
    this.update('starting');
  }

  // The undos the game takes at the prompt it is about to wait at (-1: not the command prompt).
  prompt(steps) { this.#steps = steps; }

  // The run's state ('starting', 'running', 'waiting' or 'ended').
  update(state) {
    if (state !== 'waiting') this.#steps = -1;
    this.#button.disabled = this.#steps <= 0;
  }

  #undo() {
    if (this.#steps <= 0) return;
    this.#steps = -1;
    this.#button.disabled = true;
    this.#keyboard.deliver(UNDO_REQUEST);
    this.#keyboard.focus();
    this.#say('Took back the last command.');
  }
}
