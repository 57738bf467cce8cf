// The toolbar and the page's drop target: Open adventure, Upload save,
// Download saves and Play again, each reporting in the status line and
// giving the focus back to the game.

import { openAdventure, savesArchive, uploadSaves } from './transfers.mjs';

export class Toolbar {
  #elements;
  #game;
  #keyboard;
  #say;

  // elements: the buttons and file inputs by the page's ids (openAdventure,
  // adventureFiles, uploadSave, saveFiles, downloadSaves, playAgain, sound).
  constructor(elements, { game, keyboard, say }) {
    this.#elements = elements;
    this.#game = game;
    this.#keyboard = keyboard;
    this.#say = say;
    this.#wire();
  }

  // Shown at the end of a game, not focused: a key meant for the game must not start another.
  showPlayAgain(shown) { this.#elements.playAgain.hidden = !shown; }

  async #report(work) {
    const message = await work.catch((error) => 'The files could not be read: ' + error.message);
    this.#keyboard.focus();
    if (message) this.#say(message);
  }

  #download() {
    const saves = savesArchive(this.#game);
    if (!saves) {
      this.#say('There are no saves yet.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(saves.archive);
    link.download = 'quorvan-saves.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    this.#say('Downloaded ' + saves.count + (saves.count === 1 ? ' save.' : ' saves.'));
  }

  #wire() {
    const e = this.#elements;
    // The files are copied out of the input before it is cleared for the next choice.
    const chosen = (input, take) => input.addEventListener('change', () => {
      this.#report(take(this.#game, [...input.files]));
      input.value = '';
    });
    e.openAdventure.addEventListener('click', () => e.adventureFiles.click());
    chosen(e.adventureFiles, openAdventure);
    e.uploadSave.addEventListener('click', () => e.saveFiles.click());
    chosen(e.saveFiles, uploadSaves);
    e.downloadSaves.addEventListener('click', () => {
      this.#download();
      this.#keyboard.focus();
    });
    e.playAgain.addEventListener('click', () => {
      this.#say('');
      this.#game.restart().catch((error) => this.#say('The interpreter could not start: ' + error.message));
      this.#keyboard.focus();
    });
    e.sound.addEventListener('click', () => this.#keyboard.focus());

    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      this.#report(openAdventure(this.#game, event.dataTransfer.files));
    });
  }
}
