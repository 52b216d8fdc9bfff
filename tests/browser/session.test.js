// SPDX-License-Identifier: MIT
// One session played on the page and by the headless runner: the canvas must equal the
// runner's screenshots pixel for pixel at every shot.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const h = require('./harness');

const {cell, mineLayout, COLS, ROWS} = h;

// The session as one table: each step is done alike by both runs.
function session(layout) {
  const isMine = (i, j) => layout.mines.some(([a, b]) => a === i && b === j);
  let safe = null;
  for (let j = ROWS - 1; j >= 0 && !safe; --j)
    for (let i = COLS - 1; i >= 0 && !safe; --i) if (!isMine(i, j)) safe = [i, j];
  const flag = layout.mines.find(([i, j]) => i !== 0 || j !== 0);
  return [
    {key: 32},                                  // the missing-file message
    {move: [300, 45]}, {shot: 'menu-hover'},    // "Nova hra" lit
    {click: [300, 45]}, {shot: 'new-game'},
    {click: [270, 290]}, {shot: 'board', game: true},
    {click: cell(...safe)}, {shot: 'uncovered', game: true},
    {click: cell(...flag), button: 'right'}, {shot: 'flagged', game: true},
    {click: cell(0, 0)}, {shot: 'lost', game: true},
    {click: [375, 64]}, {shot: 'back-to-menu'},  // "Do menu"
    {click: [300, 285]}, {shot: 'colours'},
    {click: [60, 154]}, {click: [205, 310]}, {shot: 'background-preview'},
    {click: [125, 410]}, {shot: 'colours-in-new-background'},
    {click: [60, 354]}, {click: [300, 365]}, {shot: 'best-times'},
    {click: [225, 430]}, {move: [620, 10]}, {shot: 'menu-in-new-background'},
    {click: [300, 445]},                        // "Konec"
  ];
}

function headlessScript(layout, steps) {
  let s = `time ${layout.time}\n`;
  for (const step of steps) {
    if (step.key !== undefined) s += `key ${step.key}\n`;
    if (step.move) s += `move ${step.move.join(' ')}\n`;
    if (step.click) {
      const b = step.button || 'left';
      s += `move ${step.click.join(' ')}\npress ${b}\nrelease ${b}\n`;
    }
    if (step.shot) s += `shot ${step.shot}.png\n`;
  }
  return s;
}

test('a session on the page gives the headless runner\'s pictures', async () => {
  const layout = mineLayout();
  const steps = session(layout);
  const dir = h.runHeadless(headlessScript(layout, steps));

  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(`${server.url}?time=${layout.time}`);
    await h.settle(page);
    const rect = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    const at = ([x, y]) => [rect[0] + x + 0.5, rect[1] + y + 0.5];
    const shots = {};
    let gameStarted = 0, gameMs = 0;
    for (const step of steps) {
      if (step.key !== undefined) await page.keyboard.press(step.key === 32 ? ' ' : String.fromCharCode(step.key));
      if (step.move) await page.mouse.move(...at(step.move));
      if (step.click) {
        const button = step.button || 'left';
        await page.mouse.move(...at(step.click));
        await page.mouse.down({button});
        await page.mouse.up({button});
      }
      if (step.shot) {
        // Inside the game the clock runs: its shots are taken quickly, within the
        // game's first second, as the runner's are.
        await h.settle(page, step.game ? 60 : 150);
        if (step.game && !gameStarted) gameStarted = Date.now();
        if (step.shot === 'lost') gameMs = Date.now() - gameStarted;
        shots[step.shot] = await h.canvasColours(page);
      }
    }
    for (const [name, got] of Object.entries(shots)) {
      const want = h.pngColours(path.join(dir, `${name}.png`));
      const d = h.differences(got, want);
      assert.strictEqual(d.count, 0, `${name}: ${d.count} pixels differ, first ${JSON.stringify(d.first)}` +
                         (name === 'lost' ? ` (the game took ${gameMs} ms)` : ''));
    }
    // After "Konec" the text screen shows the farewell and the page offers a new start.
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 5000});
    await page.waitForSelector('#again:not([hidden])', {timeout: 5000});
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});
