// Names to pick instead of typing them: the saves in the game's folder,
// offered under the screen while the game asks "Save file" or "Load file",
// and the adventures the page holds, listed under the screen (the demo
// first). Choosing a save types its name; choosing an adventure at the
// name prompt types its name and Enter, and elsewhere starts the game anew
// with it, after asking. The keys are the game's: nothing is done that
// typing could not do. An adventure the player opened can be removed from
// the browser's storage.

import { DEMO_FILES, isSaveFile } from './folder.mjs';

const DEMO = DEMO_FILES[0].slice(0, -4);

export class Picks {
  #elements;
  #game;
  #keyboard;
  #confirm;
  #say;
  #prompt = null;
  #typeAtNamePrompt = null;  // the adventure a new run is to open
  #shownAdventures = '';
  #shownSaves = '';

  // elements: saves (the row shown at the file prompts) with its list
  // saveList, and adventureList; parts: game, keyboard, confirm (a
  // Confirmation), say (the status line).
  constructor(elements, { game, keyboard, confirm, say }) {
    this.#elements = elements;
    this.#game = game;
    this.#keyboard = keyboard;
    this.#confirm = confirm;
    this.#say = say;
  }

  // The adventures the page holds, the demo first.
  adventures() {
    const names = new Set();
    for (const name of this.#game.listing().keys()) {
      if (/\.(DAT|REF)$/.test(name)) names.add(name.slice(0, -4));
    }
    names.delete(DEMO);
    return [DEMO, ...[...names].sort()];
  }

  // Called at each wait for a key with the prompt the game waits at
  // ('save', 'load', 'adventure', 'command' or null).
  update(prompt) {
    this.#prompt = prompt;
    if (prompt === 'adventure' && this.#typeAtNamePrompt !== null) {
      const name = this.#typeAtNamePrompt;
      this.#typeAtNamePrompt = null;
      // Typed once the engine has gone to sleep, not from inside its wait.
      Promise.resolve().then(() => this.#keyboard.type(name + '\n'));
    }
    this.#showSaves(prompt === 'save' || prompt === 'load');
    this.#showAdventures();
  }

  // A new run, which opens adventure at its name prompt when the page holds
  // it (else the run stays at the prompt).
  startAnew(adventure) {
    this.#typeAtNamePrompt = adventure !== null && this.adventures().includes(adventure) ? adventure : null;
    this.#say('');
    this.#prompt = null;
    return this.#game.restart().catch((error) => this.#say('The interpreter could not start: ' + error.message));
  }

  #showSaves(shown) {
    const { saves, saveList } = this.#elements;
    const names = shown
      ? [...this.#game.listing()].filter(([name]) => isSaveFile(name))
        .sort(([, a], [, b]) => b - a).map(([name]) => name)
      : [];
    saves.hidden = names.length === 0;
    const key = names.join('\n');
    if (key === this.#shownSaves) return;
    this.#shownSaves = key;
    saveList.replaceChildren(...names.map((name) => item(button(name, () => {
      this.#keyboard.type(name);
      this.#keyboard.focus();
    }))));
  }

  #showAdventures() {
    const names = this.adventures();
    const key = names.join('\n');
    if (key === this.#shownAdventures) return;
    this.#shownAdventures = key;
    this.#elements.adventureList.replaceChildren(...names.map((name) => {
      const entry = item(button(name, () => this.#choose(name)));
      if (name !== DEMO) {
        const remove = button('Remove', () => this.#remove(name));
        remove.setAttribute('aria-label', `Remove ${name}`);
        remove.className = 'remove';
        entry.appendChild(remove);
      }
      return entry;
    }));
  }

  async #choose(name) {
    if (this.#prompt === 'adventure') {
      this.#keyboard.type(name + '\n');
    } else if (this.#game.ended || await this.#confirm.ask(
      `Leave this game to play ${name}? What is not saved is lost; the saves stay.`, `Play ${name}`)) {
      await this.startAnew(name);
    }
    this.#keyboard.focus();
  }

  async #remove(name) {
    const agreed = await this.#confirm.ask(`Remove ${name} from this browser? Its saves stay.`, 'Remove');
    this.#keyboard.focus();
    if (!agreed) return;
    this.#game.remove([name + '.DAT', name + '.REF']);
    const stored = await this.#game.store().then(() => true, () => false);
    this.#showAdventures();
    this.#say(stored ? `Removed ${name}.` : `Removed ${name} from this game; the browser refused to store that.`);
  }
}

function button(text, action) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = text;
  element.addEventListener('click', action);
  return element;
}

function item(child) {
  const element = document.createElement('li');
  element.appendChild(child);
  return element;
}
