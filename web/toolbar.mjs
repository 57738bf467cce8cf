// The toolbar and the page's drop target: Restart, Open adventure, Upload
// save, Download saves, Download transcript and Play again, each reporting
// in the status line and giving the focus back to the game. A button is
// one line of #wire; which buttons a state of the run shows is update's.

import { offerDownload } from './download.mjs';
import { openAdventure, savesArchive, uploadSaves } from './transfers.mjs';

export class Toolbar {
  #elements;
  #game;
  #keyboard;
  #say;
  #confirm;
  #transcripts;
  #startAnew;

  // elements: the buttons and file inputs by the page's ids (restart,
  // openAdventure, adventureFiles, uploadSave, saveFiles, downloadSaves,
  // downloadTranscript, playAgain, sound); parts: game, keyboard, say (the
  // status line), confirm (a Confirmation), transcripts, startAnew(adventure)
  // (a new run that opens the adventure named, or stays at the name prompt).
  constructor(elements, { game, keyboard, say, confirm, transcripts, startAnew }) {
    this.#elements = elements;
    this.#game = game;
    this.#keyboard = keyboard;
    this.#say = say;
    this.#confirm = confirm;
    this.#transcripts = transcripts;
    this.#startAnew = startAnew;
    keyboard.leadTabTo(elements.playAgain);
    this.#wire();
  }

  // The run's state ('starting', 'running', 'waiting' or 'ended').
  update(state) {
    // Shown at the end of a game, not focused: a key meant for the game must not start another.
    this.#elements.playAgain.hidden = state !== 'ended';
  }

  async #report(work) {
    const message = await work.catch((error) => 'The files could not be read: ' + error.message);
    this.#keyboard.focus();
    if (message) this.#say(message);
  }

  #downloadSaves() {
    const saves = savesArchive(this.#game);
    if (!saves) {
      this.#say('There are no saves yet.');
      return;
    }
    offerDownload(saves.archive, 'quorvan-saves.zip');
    this.#say('Downloaded ' + saves.count + (saves.count === 1 ? ' save.' : ' saves.'));
  }

  // The adventure being played starts anew; a game that has ended, or
  // that has not yet opened an adventure, has nothing to lose, so no
  // question is asked.
  async #restart() {
    const adventure = this.#transcripts.current.adventure;
    const asked = !this.#game.ended && adventure !== null;
    const agreed = !asked || await this.#confirm.ask(
      `Start ${adventure} anew? What is not saved is lost; the saves stay.`, 'Restart');
    this.#keyboard.focus();
    if (agreed) this.#startAnew(adventure);
  }

  #wire() {
    const e = this.#elements;
    const clicked = (button, action) => button.addEventListener('click', () => {
      action();
      this.#keyboard.focus();
    });
    // The files are copied out of the input before it is cleared for the next choice.
    const chosen = (input, take) => input.addEventListener('change', () => {
      this.#report(take(this.#game, [...input.files]));
      input.value = '';
    });
    e.restart.addEventListener('click', () => this.#restart());
    e.openAdventure.addEventListener('click', () => e.adventureFiles.click());
    chosen(e.adventureFiles, openAdventure);
    e.uploadSave.addEventListener('click', () => e.saveFiles.click());
    chosen(e.saveFiles, uploadSaves);
    clicked(e.downloadSaves, () => this.#downloadSaves());
    clicked(e.downloadTranscript, () => this.#transcripts.download());
    clicked(e.playAgain, () => this.#startAnew(null));
    clicked(e.sound, () => {});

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
