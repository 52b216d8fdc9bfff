// SPDX-License-Identifier: MIT
// Without a mouse in the page: a beginner game from the menu through a best time's name to
// "Konec" played with the keyboard alone and with a gamepad alone (a scripted stand-in for
// navigator.getGamepads), each kept as a replay that the headless runner plays to the very
// picture the canvas showed; the arrow drawn where the keys put the pointer, until the mouse
// moves.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const h = require('./harness');

const KEY = h.storageKey('last.cfg');
const PREFIX = h.storageKey('replay/');
const BEGINNER_NAME = 42;
const COLS = 8, ROWS = 8, XOK = (640 - 15 * COLS) / 2, YOK = (480 - 15 * ROWS) / 2;
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The stand-in pad: the standard mapping's 17 buttons and 4 axes, changed by the test.
function standInPad() {
  const pad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0,
               buttons: [...Array(17)].map(() => ({pressed: false, touched: false, value: 0})), axes: [0, 0, 0, 0]};
  window.__pad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
  window.__connectPad = () => {
    const e = new Event('gamepadconnected');
    e.gamepad = pad;
    window.dispatchEvent(e);
  };
}

// The two ways of playing: the same controls by keys or by the pad's buttons.
const KEYS = {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', click: ' '};
const PAD = {up: 12, down: 13, left: 14, right: 15, click: 0};

function player(page, how) {
  if (how === 'keyboard')
    return {
      async press(what) { await page.keyboard.press(KEYS[what]); },
      async name(text) {
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
      },
    };
  const setButton = (i, on) => page.evaluate((i, on) => {
    Object.assign(window.__pad.buttons[i], {pressed: on, value: on ? 1 : 0});
    window.__pad.timestamp = performance.now();
  }, i, on);
  // A press lasts a few of the page's frames, as a thumb's does.
  const press = async what => {
    await setButton(PAD[what], true);
    await sleep(70);
    await setButton(PAD[what], false);
    await sleep(70);
  };
  return {press, async name() { await press('click'); }};
}

async function presses(io, what, n) {
  for (let i = 0; i < n; ++i) await io.press(what);
}

// The cells that win, each opening its empty area and rim, row by row.
function winningCells(mines) {
  const isMine = (i, j) => mines.some(([a, b]) => a === i && b === j);
  const count = (i, j) => {
    let n = 0;
    for (let a = i - 1; a <= i + 1; ++a) for (let b = j - 1; b <= j + 1; ++b) if (isMine(a, b)) ++n;
    return n;
  };
  const open = new Set(), cells = [];
  for (let j = 0; j < ROWS; ++j)
    for (let i = 0; i < COLS; ++i) {
      if (isMine(i, j) || open.has(i + ',' + j)) continue;
      cells.push([i, j]);
      const todo = [[i, j]];
      open.add(i + ',' + j);
      while (todo.length) {
        const [a, b] = todo.pop();
        if (count(a, b)) continue;
        for (let x = a - 1; x <= a + 1; ++x)
          for (let y = b - 1; y <= b + 1; ++y)
            if (x >= 0 && x < COLS && y >= 0 && y < ROWS && !open.has(x + ',' + y)) open.add(x + ',' + y), todo.push([x, y]);
      }
    }
  return cells;
}

function replayed(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-steer-'));
  fs.writeFileSync(path.join(dir, 'game.replay'), text);
  execFileSync(h.HEADLESS, ['--replay', 'game.replay', '--shot', 'end.png'], {cwd: dir, stdio: ['ignore', 'pipe', 'pipe']});
  return h.pngColours(path.join(dir, 'end.png'));
}

// The arrow the page draws for a steered pointer: shown, and its place in picture pixels.
async function drawnArrow(page) {
  return page.evaluate(() => {
    const a = document.querySelector('[data-steered-arrow]');
    const c = document.getElementById('screen');
    if (!a || a.style.display === 'none') return {shown: false, cursor: c.style.cursor};
    return {shown: true, x: Math.round(parseFloat(a.style.left) * 6.4), y: Math.round(parseFloat(a.style.top) * 4.8),
            cursor: c.style.cursor};
  });
}

for (const how of ['keyboard', 'gamepad']) {
  test(`a beginner game from the menu to Konec with the ${how} alone replays to its end picture`, async () => {
    const file = h.beginnerFile();
    const {time, mines} = h.beginnerLayout(file);
    const server = await h.serve();
    const browser = await h.launch();
    try {
      const page = await h.newPage(browser);
      if (how === 'gamepad') await page.evaluateOnNewDocument(standInPad);
      await page.goto(server.url + 'nothing-here');
      await page.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, file.toString('base64'));
      await page.goto(`${server.url}?time=${time}`);
      await h.settle(page);
      if (how === 'gamepad') await page.evaluate(() => window.__connectPad());
      const io = player(page, how);

      // The menu's column up to "Nova hra"; the dialog's "O.K." below it and to the left.
      await presses(io, 'up', 7);
      await io.press('click');
      await h.settle(page, 100);
      await io.press('down');
      await io.press('left');
      await io.press('click');
      await h.settle(page, 100);

      // The board: to the top left cell, then from cell to cell to each that wins.
      await presses(io, 'up', 8);
      await presses(io, 'left', 8);
      const arrow = await drawnArrow(page);
      assert.deepStrictEqual(arrow, {shown: true, x: XOK + 8, y: YOK + 8, cursor: 'none'},
                             'the arrow is drawn on the top left cell, the desktop cursor hidden');
      let x = 0, y = 0;
      for (const [i, j] of winningCells(mines)) {
        await presses(io, i > x ? 'right' : 'left', Math.abs(i - x));
        await presses(io, j > y ? 'down' : 'up', Math.abs(j - y));
        await io.press('click');
        x = i, y = j;
      }
      await h.settle(page, 150);
      await io.name('Pepa');
      await h.settle(page, 150);
      const end = await h.canvasColours(page);

      // "Do menu": the last column's top cell and up again; then the menu's "Konec", the lowest.
      await presses(io, 'right', 8);
      await presses(io, 'up', 9);
      await io.press('click');
      await h.settle(page, 100);
      // The page keeps the program's new replays in its storage once a second.
      await sleep(1500);
      await presses(io, 'down', 8);
      await io.press('click');
      await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 10000});

      const stored = await page.evaluate(prefix => {
        const out = {};
        for (let i = 0; i < localStorage.length; ++i) {
          const k = localStorage.key(i);
          if (k.startsWith(prefix)) out[k.slice(prefix.length)] = localStorage.getItem(k);
        }
        return out;
      }, PREFIX);
      const won = Object.keys(stored).filter(n => n.includes('-won-best-beginner'));
      assert.strictEqual(won.length, 1, `stored: ${Object.keys(stored).join(', ')}`);
      assert.ok(h.differences(replayed(stored[won[0]]), end).count === 0,
                'the runner replays the game to the end picture the canvas showed');
      const cfg = Buffer.from(await page.evaluate(key => localStorage.getItem(key), KEY), 'base64');
      // The keys that steered are not typed into the name; a pad's A ends the entry as Enter.
      const name = how === 'keyboard' ? 'Pepa' : '';
      assert.strictEqual(cfg.toString('latin1', BEGINNER_NAME, BEGINNER_NAME + 29), name.padEnd(29, ' '));
    } finally {
      await browser.close();
      await server.close();
    }
  });
}

test('a steered arrow gives way to the mouse at once and Shift steps on from where the mouse left it', async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url + 'nothing-here');
    await page.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, h.beginnerFile().toString('base64'));
    await page.goto(server.url);
    await h.settle(page);
    await page.keyboard.press('ArrowUp');
    await h.settle(page, 80);
    const steered = await drawnArrow(page);
    assert.strictEqual(steered.shown, true);
    assert.strictEqual(steered.cursor, 'none');
    const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    await page.mouse.move(left + 5.5, top + 470.5);
    await h.settle(page, 80);
    const mouse = await drawnArrow(page);
    assert.strictEqual(mouse.shown, false, 'the mouse took over');
    assert.notStrictEqual(mouse.cursor, 'none', 'the desktop cursor shows the arrow again');
    // Shift's small steps from where the mouse left the pointer (a browser may round the
    // mouse's place to the pixel on either side).
    const step = async () => {
      await page.keyboard.down('Shift');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.up('Shift');
      await h.settle(page, 80);
      return drawnArrow(page);
    };
    const first = await step(), second = await step();
    assert.ok(first.shown && Math.abs(first.x - 13) <= 1 && first.y === 470, JSON.stringify(first));
    assert.deepStrictEqual(second, {...first, x: first.x + 8});
  } finally {
    await browser.close();
    await server.close();
  }
});
