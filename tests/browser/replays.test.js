// SPDX-License-Identifier: MIT
// Replays in the page: a won game with a new holder, a lost one and an abandoned one played
// in Chromium, each kept in the browser's storage and played by the headless runner to the
// very picture the canvas showed at its end dialog; the list shows a holder's name as text,
// never as markup; and a stored replay plays again in the canvas to the same picture,
// changing nothing stored.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const h = require('./harness');
const {writeDifference} = require('./differential');

const KEY = 'pastolovina/last.cfg';
const PREFIX = 'pastolovina/replay/';
const NAME = '<img src=x onerror=alert(1)>';
const COLS = 8, ROWS = 8, XOK = (640 - 15 * COLS) / 2, YOK = (480 - 15 * ROWS) / 2;
const cell = (i, j) => [XOK + 15 * i + 7, YOK + 15 * j + 7];
const click = (x, y) => `move ${x} ${y}\npress left\nrelease left\n`;
const KONEC = [605, 460], DO_MENU = [375, 65];

async function clickAt(page, x, y, button = 'left', settle = true) {
  const [left, top] = await page.$eval('#screen', c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(left + x + 0.5, top + y + 0.5);
  await page.mouse.down({button});
  await page.mouse.up({button});
  if (settle) await h.settle(page, 80);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// The runner's end picture of a replay's text.
function replayed(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-replay-'));
  fs.writeFileSync(path.join(dir, 'game.replay'), text);
  execFileSync(h.HEADLESS, ['--replay', 'game.replay', '--shot', 'end.png'], {cwd: dir, stdio: ['ignore', 'pipe', 'pipe']});
  return h.pngColours(path.join(dir, 'end.png'));
}

test('games played in the page replay to their end pictures, and a holder stays text', async () => {
  const file = h.beginnerFile();
  const {time, mines} = h.beginnerLayout(file);
  const isMine = (i, j) => mines.some(([a, b]) => a === i && b === j);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    const dialogs = [];
    page.on('dialog', d => { dialogs.push(d.message()); d.dismiss(); });
    await page.goto(server.url + 'nothing-here');
    await page.evaluate((key, b64) => localStorage.setItem(key, b64), KEY, file.toString('base64'));
    await page.goto(`${server.url}?time=${time}`);
    await h.settle(page);
    const ends = [];

    // Won, with a new best time whose holder is typed; the dialog is held a while.
    await clickAt(page, 300, 45);
    await clickAt(page, 270, 290);
    for (let j = 0; j < ROWS; ++j)
      for (let i = 0; i < COLS; ++i)
        if (!isMine(i, j)) await clickAt(page, ...cell(i, j), 'left', false);
    await h.settle(page, 150);
    await page.keyboard.type(NAME);
    await page.keyboard.press('Enter');
    await h.settle(page, 150);
    ends.push(await h.canvasColours(page));
    await sleep(2500);
    await clickAt(page, ...DO_MENU);

    // Lost, after a flag put and taken away.
    await clickAt(page, 300, 45);
    await clickAt(page, 270, 290);
    await clickAt(page, ...cell(3, 3), 'right');
    await clickAt(page, ...cell(3, 3), 'right');
    await clickAt(page, ...cell(0, 0));
    ends.push(await h.canvasColours(page));
    await clickAt(page, ...DO_MENU);

    // Abandoned through "Konec".
    await clickAt(page, 300, 45);
    await clickAt(page, 270, 290);
    const free = [...Array(COLS * ROWS).keys()].map(k => [k % COLS, Math.floor(k / COLS)]).find(([i, j]) => !isMine(i, j));
    await clickAt(page, ...cell(...free));
    await sleep(1200);
    await clickAt(page, ...KONEC);
    ends.push(await h.canvasColours(page));
    await clickAt(page, ...DO_MENU);

    // Kept in the storage once the page has looked at the program's folder.
    await sleep(1500);
    const stored = await page.evaluate(prefix => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k.startsWith(prefix)) out[k.slice(prefix.length)] = localStorage.getItem(k);
      }
      return out;
    }, PREFIX);
    const names = Object.keys(stored).sort();
    assert.strictEqual(names.length, 3, names.join(', '));
    assert.ok(names.some(n => n.includes('-won-best-beginner')), names.join(', '));
    assert.ok(names.some(n => n.includes('-lost')), names.join(', '));
    assert.ok(names.some(n => n.includes('-abandoned')), names.join(', '));
    const pictures = names.map(n => replayed(stored[n]));

    // The game's animated picture, as the runner writes it, is a picture the browser shows.
    const filmDir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-film-'));
    fs.writeFileSync(path.join(filmDir, 'game.replay'), stored[names[0]]);
    execFileSync(h.HEADLESS, ['--replay', 'game.replay', '--apng', 'game.png'], {cwd: filmDir, stdio: 'ignore'});
    const film = fs.readFileSync(path.join(filmDir, 'game.png')).toString('base64');
    const size = await page.evaluate(async b64 => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, film);
    assert.deepStrictEqual(size, [640, 480]);
    ends.forEach((end, k) => {
      const matching = pictures.filter(p => h.differences(p, end).count === 0).length;
      // On a failure each replay's picture beside the game's, the differences marked.
      if (matching !== 1)
        pictures.forEach((p, n) => writeDifference(path.join(os.tmpdir(), `replay-game${k + 1}-against-${n + 1}.png`), p, end));
      assert.strictEqual(matching, 1, `game ${k + 1}: ${matching} replays end on its picture`);
    });

    // The list shows the holder as the characters typed; nothing of it runs.
    await page.click('#replays-button');
    const shown = await page.evaluate(() => ({
      holders: [...document.querySelectorAll('#replays .replay-holder')].map(e => e.textContent),
      images: document.querySelectorAll('#replays img').length,
      items: document.querySelectorAll('#replays li').length,
    }));
    assert.deepStrictEqual(shown.holders, [NAME]);
    assert.strictEqual(shown.images, 0);
    assert.strictEqual(shown.items, 3);
    const won = names.findIndex(n => n.includes('-won-'));
    const item = `#replays li[data-name="${names[won]}"]`;
    await page.click(`${item} button:nth-of-type(3)`);
    await page.waitForFunction(sel => document.querySelector(sel)?.textContent, {timeout: 10000}, `${item} pre`);
    const info = await page.$eval(`${item} pre`, e => e.textContent);
    assert.match(info, /^board: 8 x 8\nmines: 10\nresult: won\n/);
    assert.match(info, /\nexact time: \d+\.\d{3}\n3BV: \d+\nsolved 3BV: \d+\n3BV\/s: \d+\.\d{3}\nleft clicks: \d+\nright clicks: 0\n/);
    assert.match(info, /\nboth-button clicks: 0\nclicks: \d+\npresses beside the board: 0\n$/);
    assert.deepStrictEqual(dialogs, []);

    // Played again in the canvas: the title says so, and the end dialog comes back as
    // it was; nothing stored changes.
    const before = await page.evaluate(key => localStorage.getItem(key), KEY);
    await Promise.all([page.waitForNavigation(), page.click(`${item} button:nth-of-type(1)`)]);
    await page.waitForFunction(() => document.title === 'Pastolovina (replay)', {timeout: 10000});
    let seen = false;
    for (let k = 0; k < 200 && !seen; ++k) {
      await sleep(100);
      seen = h.differences(await h.canvasColours(page), ends[0]).count === 0;
    }
    assert.ok(seen, 'the replay never showed the end dialog as played');
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 20000});
    assert.strictEqual(await page.evaluate(key => localStorage.getItem(key), KEY), before);
    const after = await page.evaluate(prefix => Object.keys(localStorage).filter(k => k.startsWith(prefix)).length, PREFIX);
    assert.strictEqual(after, 3);
    assert.deepStrictEqual(dialogs, []);
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a replay file loaded from the disk plays in the canvas to its end', async () => {
  const file = h.beginnerFile();
  const {time} = h.beginnerLayout(file);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pastolovina-record-'));
  fs.writeFileSync(path.join(dir, 'last.cfg'), file);
  fs.writeFileSync(path.join(dir, 'script.txt'), `time ${time}\n` + click(300, 45) + click(270, 290) +
                   click(...cell(0, 0)) + 'shot lost.png\nwait 1500\n' + click(...DO_MENU) + click(300, 445));
  execFileSync(h.HEADLESS, ['--record', 'script.txt'], {cwd: dir, stdio: 'ignore'});
  const replay = path.join(dir, 'replays', fs.readdirSync(path.join(dir, 'replays'))[0]);
  const lost = h.pngColours(path.join(dir, 'lost.png'));
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser);
    await page.goto(server.url);
    await h.settle(page);
    await page.click('#replays-button');
    const input = await page.$('#replay-file');
    await Promise.all([page.waitForNavigation(), input.uploadFile(replay)]);
    await page.waitForFunction(() => document.title === 'Pastolovina (replay)', {timeout: 10000});
    let seen = false;
    for (let k = 0; k < 100 && !seen; ++k) {
      await sleep(100);
      seen = h.differences(await h.canvasColours(page), lost).count === 0;
    }
    assert.ok(seen, 'the loaded replay never showed its end dialog');
    await page.waitForFunction(() => document.getElementById('screen').pastolovina.ended(), {timeout: 20000});
    assert.deepStrictEqual(page.errors || [], []);
  } finally {
    await browser.close();
    await server.close();
  }
});
