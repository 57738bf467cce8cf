// The player's reading choices: the screen's text smaller or larger, and a
// colour theme (the page's own dark one, high contrast, or light, a button
// going round them), both kept between visits. The theme stands in the root
// element's data-theme for the style sheet. A click gives the focus back
// to the game; pressed from the keyboard, the buttons keep it, so that a
// choice can be pressed again.

import { preference, setPreference } from './preferences.mjs';

// Sizes as shares of the size that fits the window; 1 is that size.
export const SCALES = [0.6, 0.7, 0.8, 0.9, 1, 1.15, 1.3, 1.5, 1.75, 2];
export const THEMES = ['dark', 'contrast', 'light'];
const THEME_NAMES = { dark: 'dark', contrast: 'high contrast', light: 'light' };
const NORMAL = SCALES.indexOf(1);

export class Reading {
  #elements;
  #screen;
  #keyboard;
  #step;
  #theme;

  // elements: the smaller, larger and theme buttons.
  constructor(elements, { screen, keyboard }) {
    this.#elements = elements;
    this.#screen = screen;
    this.#keyboard = keyboard;
    const step = Number.parseInt(preference('text-size', String(NORMAL)), 10);
    this.#step = SCALES[step] === undefined ? NORMAL : step;
    const theme = preference('theme', THEMES[0]);
    this.#theme = THEMES.includes(theme) ? theme : THEMES[0];
    this.#wire();
    this.#applySize();
    this.#applyTheme();
  }

  #wire() {
    const { smaller, larger, theme } = this.#elements;
    const pressed = (button, action) => button.addEventListener('click', (event) => {
      action();
      if (event.detail > 0) this.#keyboard.focus();  // a click, not a key
    });
    const resize = (by) => {
      this.#step = Math.min(SCALES.length - 1, Math.max(0, this.#step + by));
      setPreference('text-size', String(this.#step));
      this.#applySize();
    };
    pressed(smaller, () => resize(-1));
    pressed(larger, () => resize(1));
    pressed(theme, () => {
      this.#theme = THEMES[(THEMES.indexOf(this.#theme) + 1) % THEMES.length];
      setPreference('theme', this.#theme);
      this.#applyTheme();
    });
  }

  // A button at its end of the sizes is disabled.
  #applySize() {
    const { smaller, larger } = this.#elements;
    smaller.disabled = this.#step === 0;
    larger.disabled = this.#step === SCALES.length - 1;
    this.#screen.setScale(SCALES[this.#step]);
  }

  #applyTheme() {
    document.documentElement.dataset.theme = this.#theme;
    this.#elements.theme.textContent = 'Colours: ' + THEME_NAMES[this.#theme];
  }
}
