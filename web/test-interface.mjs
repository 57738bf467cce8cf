// window.quorvan: what tests and tools may read of a running page, declared
// here alone, with the readers that tests/web and bench/web-figures.mjs use
// from Node (puppeteer pages). A field added to SHAPE is added to both.
//
//   window.quorvan.idle()          -> boolean: the interpreter waits for a key
//                                     with none queued, or the run has ended
//   window.quorvan.firstScreenAt() -> number or null: performance.now() of the
//                                     frame that first showed the title
//   window.quorvan.prompt()        -> 'command', 'save', 'load', 'adventure' or
//                                     null: the prompt the game waits at
//   window.quorvan.resting()       -> boolean: the page is at rest (the cursor
//                                     no longer blinks)

export const SHAPE = {
  idle: 'the interpreter waits for a key with none queued, or the run has ended',
  firstScreenAt: 'performance.now() of the frame that first showed the title, or null',
  prompt: 'the prompt the game waits at: command, save, load, adventure, or null',
  resting: 'the page is at rest: the cursor no longer blinks, and nothing is drawn',
};

// In the page: sources holds a function for each field of SHAPE.
export function installTestInterface(sources) {
  const missing = Object.keys(SHAPE).filter((name) => typeof sources[name] !== 'function');
  if (missing.length) throw new Error('the test interface lacks ' + missing.join(', '));
  window.quorvan = Object.freeze(Object.fromEntries(Object.keys(SHAPE).map((name) => [name, sources[name]])));
}

// From Node, on a puppeteer page: until the page is idle.
export function waitIdle(page, { timeout = 30000 } = {}) {
  return page.waitForFunction(() => window.quorvan && window.quorvan.idle(), { timeout, polling: 20 });
}

// From Node: until the game waits at a prompt ('command', 'save', 'load', 'adventure').
export function waitPrompt(page, prompt, { timeout = 30000 } = {}) {
  return page.waitForFunction((wanted) => window.quorvan && window.quorvan.idle() && window.quorvan.prompt() === wanted,
    { timeout, polling: 20 }, prompt);
}

// From Node: until the page is at rest.
export function waitResting(page, { timeout = 30000 } = {}) {
  return page.waitForFunction(() => window.quorvan && window.quorvan.resting(), { timeout, polling: 200 });
}

// From Node: the milliseconds from the page's load event to the title on the screen.
export async function firstScreenAfterLoad(page) {
  await page.waitForFunction(() => window.quorvan && window.quorvan.firstScreenAt() !== null);
  return page.evaluate(() => window.quorvan.firstScreenAt() - performance.getEntriesByType('navigation')[0].loadEventStart);
}
