// The bell's sound: off until the player turns it on (a choice kept between
// visits); the button shows and switches it.

import { preference, setPreference } from './preferences.mjs';

export class Sound {
  #button;
  #on = preference('sound', 'off') === 'on';
  #audio = null;

  constructor(button) {
    this.#button = button;
    button.addEventListener('click', () => this.#toggle());
    this.#show();
  }

  beep() {
    if (!this.#on || !this.#audio) return;
    const audio = this.#audio;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.frequency.value = 800;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + 0.12);
  }

  #toggle() {
    this.#on = !this.#on;
    setPreference('sound', this.#on ? 'on' : 'off');
    // Browsers let a page make sound only after a click on it.
    if (this.#on && !this.#audio) this.#audio = new AudioContext();
    this.#show();
  }

  #show() {
    this.#button.textContent = this.#on ? 'Sound on' : 'Sound off';
    this.#button.setAttribute('aria-pressed', String(this.#on));
  }
}
