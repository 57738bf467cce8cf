// The running text the page keeps of a game, in Node: what its open line
// says the game waits at, the adventure named, and the bound past which
// the oldest lines are dropped.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DROPPED, GameText, TEXT_LIMIT } from '../../web/game-text.mjs';

// The text as the engine sends it: pieces of the open line, and line ends.
function played(pieces) {
  const game = new GameText();
  for (const piece of pieces) {
    if (piece === '\n') game.add('', true);
    else game.add(piece, false);
  }
  return game;
}

test('the open line tells the prompt the game waits at; text typed after it is not part of it', () => {
  const cases = [
    ['the command prompt', ['You see a lamp.', '\n', '>'], 'command'],
    ['Save file', ['>save', '\n', 'Save file'], 'save'],
    ['Load file', ['>restore', '\n', 'Load', ' file'], 'load'],
    ['the name prompt, its blank held back', ['Thank you for playing!', '\n', '\n', 'Adventure name'], 'adventure'],
    ['a single key awaited on the bottom row', ['[Depress space bar to begin play.]', '\n'], null],
    ['a message that ends like a prompt', ['No Save file', '\n', '>'], 'command'],
    ['a prompt answered', ['Save file', ' GAME', '\n'], null],
  ];
  for (const [name, pieces, prompt] of cases) assert.equal(played(pieces).prompt, prompt, name);
});

test('the adventure is the name last answered at the name prompt', () => {
  const game = played(['Adventure name', ' TINY', '\n', 'ERROR 53', '\n']);
  assert.equal(game.adventure, 'TINY');
  game.add('Adventure name', false);
  assert.equal(game.adventure, 'TINY', 'not while the prompt waits');
  game.add(' DEMO', true);
  assert.equal(game.adventure, 'DEMO');
  assert.equal(played(['Adventure name', '\n']).adventure, null, 'Enter alone names none');
});

test('the text is the lines with line feeds and the open line; past the bound whole lines go from its start', () => {
  const game = played(['Title', '\n', '\n', 'Adventure name', ' DEMO', '\n', '>']);
  assert.equal(game.text, 'Title\n\nAdventure name DEMO\n>');
  const line = 'x'.repeat(99);
  for (let i = 0; i < TEXT_LIMIT / 100 + 10; ++i) game.add(`${i} ${line}`, true);
  const text = game.text;
  assert.ok(text.startsWith(DROPPED), 'says that text was dropped');
  assert.ok(text.length <= TEXT_LIMIT + DROPPED.length, `${text.length} characters`);
  const kept = text.slice(DROPPED.length).split('\n');
  assert.match(kept[0], /^\d+ x{99}$/, 'starts with a whole line');
  assert.equal(kept.at(-1), '', 'ends with the last line complete');
  assert.equal(game.adventure, 'DEMO');
});
