// SPDX-License-Identifier: MIT
// Every screen played by the headless runner and by the page on its manual clock, the
// pictures compared at every moment the program waits for input (differential.js).
// A difference fails with a picture of it: the runner's, the page's, and the differing
// pixels in magenta.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');
const d = require('./differential');

const DIFF_DIR = process.env.PASTOLOVINA_DIFF_DIR || fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-screens-'));
fs.mkdirSync(DIFF_DIR, {recursive: true});

// ---- Where things are on the screens.
const MENU = {nova: [300, 45], nastaveni: [300, 125], informace: [300, 205], barvy: [300, 285],
              best: [300, 365], konec: [300, 445], empty: [620, 240]};
const SETTINGS = {beginner: [520, 100], intermediate: [520, 140], expert: [520, 180],
                  minesLess: [490, 260], minesMore: [550, 260], narrower: [490, 300], wider: [550, 300],
                  lower: [490, 340], higher: [550, 340], done: [320, 410]};
const NEW_GAME = {ok: [270, 290], back: [370, 290]};
const GAME = {konec: [605, 460], beside: [10, 240]};
const END = {again: [230, 65], menu: [375, 65]};
const BEST = {ok: [225, 430], reset: [340, 430]};
const INFO = {rules: [120, 74], controls: [120, 114], credits: [120, 154], back: [120, 194], ok: [320, 430]};
const COLOURS = {raised: [60, 54], pressed: [60, 104], background: [60, 154], digits: [60, 204],
                 text: [60, 254], defaults: [60, 304], back: [60, 354]};
const swatch = i => [30 + 35 * i, 310];
const change = r => [480, 90 + 50 * (r - 1)];      // "Zmenit" of row r in the three-row editors
const changeDigit = k => [430, 45 + 30 * (k - 1)];  // "Zmenit" of digit k
const EDITOR = {ok: [175, 410], back: [475, 410]};
const BACKGROUND_EDITOR = {ok: [125, 410], back: [425, 410]};
const RESTORE = {yes: [250, 170], no: [390, 170]};

// A stepper steps on the press, after 250 ms and every 60 ms after that. Held for ms
// after its press line, it is let go in the middle of the pause after its repeat n, so
// that the runner's reads during the repeats (about 0.8 ms each, which the page does not
// count) never carry a step across the release or a comparison. Up to seven repeats
// keep that drift well inside the 30 ms to either side.
const HOLD = n => 260 + 60 * n;

// A script of the runner's language, written line by line.
class Script {
  constructor(time) { this.lines = time === undefined ? [] : [`time ${time}`]; }
  add(...lines) { this.lines.push(...lines); return this; }
  move([x, y]) { return this.add(`move ${x} ${y}`); }
  click(at, button = 'left') { return this.move(at).add(`press ${button}`, `release ${button}`); }
  // Then a pause, since a stepper does not see a click that falls wholly inside its pauses.
  hold(at, ms, button = 'left') { return this.move(at).add(`press ${button}`, `wait ${ms}`, `release ${button}`, 'wait 300'); }
  wait(ms) { return this.add(`wait ${ms}`); }
  text() { return this.lines.join('\n') + '\n'; }
}

// ---- Boards: the cells of a w x h board, centred, and its mines, read from the runner.
function board(w, h_) {
  const xok = Math.trunc((640 - 15 * w) / 2), yok = Math.trunc((480 - 15 * h_) / 2);
  return {w, h: h_, cell: (i, j) => [xok + 15 * i + 7, yok + 15 * j + 7]};
}

// The game started by the clicks that end the script so far, found by the runner: the
// bottom row's cells clicked one by one until a mine ends the game, which shows every
// mine (a black disc). When the row holds none, the game starts a second later, with
// other mines. Returns the script with the start and the mines.
function startGame(script, b) {
  for (let seconds = 0; seconds < 40; ++seconds) {
    const start = new Script().wait(1000 * seconds).click(NEW_GAME.ok);
    const probe = new Script();
    for (let i = 0; i < b.w; ++i) probe.click(b.cell(i, b.h - 1));
    probe.wait(200);
    const p = d.plan(script.text() + start.text() + probe.text());
    const dir = h.runHeadless(d.runnerScript(p));
    const shots = fs.readdirSync(dir).filter(f => /^\d+\.png$/.test(f)).sort();
    const loss = h.pngColours(path.join(dir, shots[shots.length - 1]));
    const black = (x, y) => [[0, 0], [-2, 0], [2, 0], [0, -2], [0, 2]].every(([dx, dy]) => loss[(y + dy) * h.W + x + dx] === 0);
    // The board is the one asked for: its last cell's right edge, and the background
    // right of it and below.
    const [cx, cy] = b.cell(b.w - 1, b.h - 1);
    const at = (x, y) => loss[y * h.W + x];
    if (!at(cx + 7, cy) || at(cx + 8, cy) || !at(cx, cy + 7) || at(cx, cy + 8))
      throw new Error(`the game is not on a ${b.w} x ${b.h} board`);
    const mines = new Set();
    for (let i = 0; i < b.w; ++i)
      for (let j = 0; j < b.h; ++j)
        if (black(...b.cell(i, j))) mines.add(`${i},${j}`);
    fs.rmSync(dir, {recursive: true, force: true});
    if (![...mines].some(m => m.endsWith(`,${b.h - 1}`))) continue;
    script.add(...start.lines);
    return game(b, mines);
  }
  throw new Error(`no start in 40 seconds puts a mine in the bottom row of ${b.w} x ${b.h}`);
}

// The test's own model of a game: what a click uncovers.
function game(b, mines) {
  const mine = (i, j) => mines.has(`${i},${j}`);
  const around = (i, j) => {
    const out = [];
    for (let di = -1; di <= 1; ++di)
      for (let dj = -1; dj <= 1; ++dj)
        if ((di || dj) && i + di >= 0 && i + di < b.w && j + dj >= 0 && j + dj < b.h) out.push([i + di, j + dj]);
    return out;
  };
  const count = (i, j) => around(i, j).filter(([a, c]) => mine(a, c)).length;
  const open = new Set();
  const uncover = (i, j) => {
    const todo = [[i, j]];
    while (todo.length) {
      const [a, c] = todo.pop();
      if (open.has(`${a},${c}`)) continue;
      open.add(`${a},${c}`);
      if (count(a, c) === 0) todo.push(...around(a, c));
    }
  };
  const cells = [];
  for (let j = 0; j < b.h; ++j) for (let i = 0; i < b.w; ++i) cells.push([i, j]);
  return {
    b, mine, count, open, uncover, cells,
    safe: () => cells.filter(([i, j]) => !mine(i, j)),
    // A cell without a mine with the given count, uncovered or not as asked.
    find: (n, covered = true) => cells.find(([i, j]) => !mine(i, j) && count(i, j) === n &&
                                            (!covered || !open.has(`${i},${j}`))),
    someMine: () => cells.find(([i, j]) => mine(i, j)),
  };
}

// Flood fill, a number, a flag, its "?" and a flag again; a "?" and a flag on a mine.
function playAround(s, g) {
  const empty = g.find(0);
  s.click(g.b.cell(...empty));
  g.uncover(...empty);
  const number = g.find(2) || g.find(1);
  s.click(g.b.cell(...number));
  g.uncover(...number);
  // A press held on a covered cell and dragged over others before it is let go off the board.
  const [covered, other] = g.safe().filter(([i, j]) => !g.open.has(`${i},${j}`));
  s.move(g.b.cell(...covered)).add('press left').move(g.b.cell(...other)).move(GAME.beside).add('release left');
  const mine = g.someMine();
  s.click(g.b.cell(...other), 'right').click(g.b.cell(...other), 'right').click(g.b.cell(...other), 'right');
  s.click(g.b.cell(...mine), 'right').click(g.b.cell(...mine), 'right');
}

// ---- The scripts.
const SCRIPTS = [
  {
    name: 'menu-settings-information',
    ends: true,
    script() {
      const s = new Script(1000000000).add('key 32');
      // Hover over each button, and off.
      for (const at of [MENU.nova, MENU.nastaveni, MENU.informace, MENU.barvy, MENU.best, MENU.konec, MENU.empty])
        s.move(at);
      // A press dragged off its button and let go elsewhere chooses nothing; one dragged
      // off and back chooses.
      s.move(MENU.nova).add('press left').move(MENU.empty).move(MENU.nastaveni).add('release left');
      s.move(MENU.informace).add('press left').move([620, 205]).add('release left');
      s.move(MENU.nastaveni).add('press left').move([350, 500]).move(MENU.nastaveni).add('release left');
      // The settings: the presets, each stepper clicked and held through its pauses.
      s.click(SETTINGS.beginner).click(SETTINGS.intermediate).click(SETTINGS.expert);
      s.click(SETTINGS.minesLess).hold(SETTINGS.minesMore, HOLD(7)).click(SETTINGS.narrower);
      s.hold(SETTINGS.lower, HOLD(3)).click(SETTINGS.higher).hold(SETTINGS.wider, HOLD(7));
      s.hold(SETTINGS.minesLess, HOLD(7)).hold(SETTINGS.minesLess, HOLD(0));
      s.click(SETTINGS.done);
      // The new game dialog shows them; "Zpet" goes back.
      s.click(MENU.nova).click(NEW_GAME.back);
      // Best times, empty.
      s.click(MENU.best).click(BEST.ok);
      // The information menu: each entry lit, each screen, back.
      s.click(MENU.informace);
      for (const at of [INFO.rules, INFO.controls, INFO.credits, INFO.back, [400, 400]]) s.move(at);
      s.click(INFO.rules).click(INFO.ok).click(INFO.controls).click(INFO.ok).click(INFO.credits).click(INFO.ok);
      s.click(INFO.back);
      return s.click(MENU.konec);
    },
  },
  {
    name: 'games-won-lost-records',
    ends: true,
    script() {
      const s = new Script(1000000000).add('key 32');
      // The built-in 10 x 10 board: played, then lost.
      s.click(MENU.nova);
      let g = startGame(s, board(10, 10));
      playAround(s, g);
      s.click(g.b.cell(...g.someMine()));
      // "Znovu": another game, left through "Konec" and its dialog.
      s.click(END.again).click(board(10, 10).cell(9, 0), 'right').click(GAME.konec).click(END.menu);
      // The beginner's board won in a record time, the name typed with Czech letters and
      // mistakes taken back.
      s.click(MENU.nastaveni).click(SETTINGS.beginner).click(SETTINGS.done).click(MENU.nova);
      g = startGame(s, board(8, 8));
      const flag = g.someMine();
      s.click(g.b.cell(...flag), 'right');
      for (const [i, j] of g.safe()) {
        if (g.open.has(`${i},${j}`)) continue;
        s.click(g.b.cell(i, j));
        g.uncover(i, j);
      }
      s.add('type Jir', 'key 161 253 167', 'key 8 8', 'key 105', 'key 32', 'type Nov', 'key 160 253', 'key 8',
            'key 160 231', 'key 8', 'key 107', 'key 13');
      s.click(END.menu);
      // The record in the table, then the table emptied.
      s.click(MENU.best).click(BEST.reset).click(BEST.ok);
      s.click(MENU.best).click(BEST.ok);
      return s.click(MENU.konec);
    },
  },
  {
    name: 'games-16x16-30x16-40x25',
    ends: true,
    script() {
      const s = new Script(1000000000).add('key 32');
      s.click(MENU.nastaveni).click(SETTINGS.intermediate).click(SETTINGS.done).click(MENU.nova);
      let g = startGame(s, board(16, 16));
      playAround(s, g);
      s.click(GAME.konec).click(END.again);
      s.click(board(16, 16).cell(15, 15), 'right').click(GAME.konec).click(END.menu);
      s.click(MENU.nastaveni).click(SETTINGS.expert).click(SETTINGS.done).click(MENU.nova);
      g = startGame(s, board(30, 16));
      playAround(s, g);
      s.click(g.b.cell(...g.someMine())).click(END.menu);
      // The largest board, with fewer mines: the widest and highest the steppers allow.
      s.click(MENU.nastaveni).hold(SETTINGS.wider, HOLD(7)).hold(SETTINGS.wider, HOLD(7));
      s.hold(SETTINGS.higher, HOLD(7)).hold(SETTINGS.higher, HOLD(7));
      s.hold(SETTINGS.minesLess, HOLD(7)).click(SETTINGS.done).click(MENU.nova);
      g = startGame(s, board(40, 25));
      playAround(s, g);
      s.click(GAME.konec).click(END.menu);
      return s.click(MENU.konec);
    },
  },
  {
    name: 'colours-and-editors',
    ends: true,
    script() {
      const s = new Script(1000000000).add('key 32').click(MENU.barvy);
      for (const at of Object.values(COLOURS)) s.move(at);
      // The raised buttons' editor: each row chosen and given a colour, the palette
      // dragged across, O.K.
      s.click(COLOURS.raised);
      s.click(change(1)).click(swatch(4)).click(change(2)).click(swatch(14)).click(change(3));
      s.move(swatch(1)).add('press left').move(swatch(2)).move(swatch(3)).move(swatch(9)).add('release left');
      s.click(EDITOR.ok);
      // The pressed buttons' editor, given up with "Zpet".
      s.click(COLOURS.pressed).click(change(2)).click(swatch(12)).click(EDITOR.back);
      // The background: a swatch, O.K.
      s.click(COLOURS.background).click(swatch(1)).click(swatch(3)).click(BACKGROUND_EDITOR.ok);
      // The digits: each row given a colour.
      s.click(COLOURS.digits);
      for (let k = 1; k <= 8; ++k) s.click(changeDigit(k)).click(swatch((k * 5) % 16));
      s.click(EDITOR.ok);
      // The texts.
      s.click(COLOURS.text).click(change(1)).click(swatch(15)).click(change(3)).click(swatch(13)).click(EDITOR.ok);
      // The menu and a game in the new colours.
      s.click(COLOURS.back).move(MENU.nova).click(MENU.nova).click(NEW_GAME.ok).wait(300);
      s.click(board(10, 10).cell(4, 4), 'right').click(GAME.konec).click(END.menu);
      // The defaults: refused once, then restored.
      s.click(MENU.barvy).click(COLOURS.defaults).click(RESTORE.no);
      s.click(COLOURS.defaults).click(RESTORE.yes).click(COLOURS.back);
      return s.click(MENU.konec);
    },
  },
  {
    name: 'clock-with-nothing-moving',
    script() {
      const s = new Script(1000000000).add('key 32').click(MENU.nova).click(NEW_GAME.ok).move(GAME.beside);
      // The read-out counts on while the pointer stays still, a flag set now and then.
      s.wait(4500).click(board(10, 10).cell(0, 9), 'right').move(GAME.beside).wait(2600);
      return s;
    },
  },
];

let server = null, browser = null;
test.before(async () => {
  server = await h.serve();
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

for (const c of SCRIPTS) {
  test(`the page draws what the runner draws: ${c.name}`, {todo: c.todo}, async () => {
    const text = c.script().text();
    const r = await d.compare(browser, server.url, c.name, text, {ends: c.ends, diffDir: DIFF_DIR});
    const report = r.differences.map(x => `at ${x.at} ms, after ${x.after}: ${x.count} pixels differ, ` +
                                         `first ${JSON.stringify(x.first)}; picture ${x.picture}`);
    assert.deepStrictEqual(report, [], `${c.name}: the page's pictures differ from the runner's ` +
                                       `(${r.shots} compared; runner's folder ${r.dir})`);
    assert.deepStrictEqual(r.errors, []);
    if (c.ends) {
      assert.ok(r.files.page, `${c.name}: the page stored no last.cfg`);
      assert.deepStrictEqual([...r.files.page], [...r.files.runner], `${c.name}: last.cfg differs`);
    }
    fs.rmSync(r.dir, {recursive: true, force: true});
  });
}
