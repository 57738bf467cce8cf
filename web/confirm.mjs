// A question put to the player before something that cannot be taken back
// (a restart, an adventure removed): a modal dialog, answered by its
// button, or refused by Cancel or Esc.

export class Confirmation {
  #dialog;
  #question;
  #yes;

  // dialog: a <dialog> with a form of method "dialog", whose buttons give
  // the values "yes" and "no"; question and yes: its text and its yes button.
  constructor({ dialog, question, yes }) {
    this.#dialog = dialog;
    this.#question = question;
    this.#yes = yes;
  }

  get open() { return this.#dialog.open; }

  // Resolves to true when the player agrees.
  ask(question, yesLabel) {
    if (this.#dialog.open) return Promise.resolve(false);
    this.#question.textContent = question;
    this.#yes.textContent = yesLabel;
    this.#dialog.returnValue = '';
    return new Promise((resolve) => {
      this.#dialog.addEventListener('close', () => resolve(this.#dialog.returnValue === 'yes'), { once: true });
      this.#dialog.showModal();
    });
  }
}
