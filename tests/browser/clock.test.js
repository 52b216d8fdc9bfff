// SPDX-License-Identifier: MIT
// The page's game clock: the time read-out is redrawn every second while nothing moves,
// as in the window and the headless runner.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const sleep = ms => new Promise(r => setTimeout(r, ms));

// The read-out "Vas cas: ..." sits at the top right of the game's screen.
const READOUT = {x1: 400, y1: 0, x2: 639, y2: 20};
function readout(colours) {
  let s = '';
  for (let y = READOUT.y1; y <= READOUT.y2; ++y)
    for (let x = READOUT.x1; x <= READOUT.x2; ++x) s += String.fromCharCode(97 + colours[y * h.W + x]);
  return s;
}

test('a game\'s time read-out changes every second with the pointer still', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await page.evaluate(key => localStorage.setItem(key, ''), h.storageKey('last.cfg'));
    await page.goto(server.url);  // an empty stored file opens straight into the menu
    await h.settle(page);
    const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    const click = async (x, y) => {
      await page.mouse.move(left + x + 0.5, top + y + 0.5);
      await page.mouse.down();
      await page.mouse.up();
      await h.settle(page, 100);
    };
    await click(300, 45);   // "Nova hra"
    await click(270, 290);  // "O.K.": the built-in 10 x 10 board
    // Parked beside the board, off every button; nothing moves from here on.
    await page.mouse.move(left + 600.5, top + 300.5);
    const events = await page.evaluate(() => {
      window.__inputs = 0;
      for (const t of ['pointermove', 'pointerdown', 'pointerup', 'keydown'])
        document.addEventListener(t, () => ++window.__inputs, true);
      return window.__inputs;
    });
    const seen = [];
    const started = Date.now();
    while (Date.now() - started < 4500) {
      seen.push(readout(await h.canvasColours(page)));
      await sleep(250);
    }
    assert.strictEqual(await page.evaluate(() => window.__inputs), events, 'an input event came');
    let changes = 0;
    for (let i = 1; i < seen.length; ++i) if (seen[i] !== seen[i - 1]) ++changes;
    // 4.5 s show at least the read-outs of seconds 1 to 4 after the one at the start.
    assert.ok(changes >= 3, `the read-out changed ${changes} times in 4.5 s`);
    assert.ok(new Set(seen).size >= 4, `${new Set(seen).size} different read-outs in 4.5 s`);
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});
